/*
 * Opens a report window found by its name and disables this ledger window behind it; a missing or
 * differently typed window changes nothing.
 */
#include "core/windows/navigator.h"
#include "income/windows/frmAuditLedgers.h"
#include "income/windows/incomeyearswindow.h"

namespace bv {

void frmAuditLedgers::openIncomeReport(const QString& windowName) {
    Navigator* nav = ctx_.navigator;
    auto* report = nav ? qobject_cast<IncomeYearsWindow*>(nav->window(windowName)) : nullptr;
    if (!report)
        return;
    report->setOpener(this);
    setEnabled(false);
    report->show();
    report->raise();
    report->activateWindow();
}

} // namespace bv
