#include "records/windows/frmClasses.h"

#include "core/windows/navigator.h"
#include "records/windows/frmClassList.h"

#include <QPushButton>

namespace bv {

// The class lists take over: this window waits disabled until they are left.
void frmClasses::mnuLists_Click() {
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(QStringLiteral("frmClassList")))
        return;
    auto* lists = qobject_cast<frmClassList*>(nav->window(QStringLiteral("frmClassList")));
    if (!lists)
        return;
    setEnabled(false);
    lists->setEnabled(true);
    lists->cmdEscape->show();
    lists->show();
    lists->raise();
    lists->activateWindow();
}

} // namespace bv
