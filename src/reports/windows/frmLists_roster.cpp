#include "reports/windows/frmLists.h"

#include "core/windows/navigator.h"

#include <QListWidget>

namespace bv {

// The attendance roster window; this window waits disabled behind it.
void frmLists::mnuForm_Click() {
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(QStringLiteral("frmAttendRoster")))
        return;
    lst1->hide();
    if (QWidget* roster = nav->window(QStringLiteral("frmAttendRoster"))) {
        setEnabled(false);
        roster->show();
        roster->activateWindow();
    }
}

} // namespace bv
