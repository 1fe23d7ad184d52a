#include "reports/windows/frmLists.h"

#include "core/windows/navigator.h"

#include <QListWidget>

namespace bv {

// The record and schedule cards window; this window waits disabled behind it.
void frmLists::mnuCards_Click() {
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(QStringLiteral("frmCards")))
        return;
    lst3->hide();
    if (QWidget* cards = nav->window(QStringLiteral("frmCards"))) {
        setEnabled(false);
        cards->show();
        cards->activateWindow();
    }
}

} // namespace bv
