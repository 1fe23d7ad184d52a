/*
 * Builds the income analysis once into a table and uses it for both the on-screen list and the
 * printed spreadsheet. BuildIncomeAnalysis is the shared step: the analysis menu prints the lines
 * it left in lstAnalysis, while the spreadsheet menu hands it an already prepared print job. The
 * remaining handlers show a message or open the student and family ledgers over this window.
 */
#include "core/busyindicator.h"
#include "core/printsupport.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "income/incomeanalysis.h"
#include "income/windows/frmAuditLedgers.h"
#include "income/windows/frmStudentFamilyLedgers.h"

#include <QListWidget>
#include <QTreeWidget>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

void frmAuditLedgers::BuildIncomeAnalysis(PrintSupport* spreadsheet) {
    WaitCursor wait;
    IncomeAnalysis analysis;
    {
        // The busy state covers only the building of the tables; it ends with this block, before
        // the list is filled and anything is printed.
        BusyGuard busy(ctx_.busy);
        BuildIncomeAnalysisTables(ctx_, analysis);
    }
    lstAnalysis->clear();
    lstAnalysis->addItems(IncomeAnalysisLines(analysis, categories_));
    lstAnalysis->scrollToTop();
    ListView1->hide();
    lstAnalysis->show();
    lstAnalysis->raise();
    if (spreadsheet)
        PrintIncomeSpreadsheet(ctx_, *spreadsheet, analysis, categories_);
}

void frmAuditLedgers::mnuAnalysis_Click() {
    BuildIncomeAnalysis();
    ctx_.dialogs().beep();
    const Answer answer = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Income Analysis"),
                    QStringLiteral("Would you like this analysis sent to your printer?"),
                    Icon::Question, Buttons::YesNo});
    if (answer != Answer::Yes)
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(IncomeAnalysisPrintJob, QStringLiteral("Courier New"), 12))
        return;
    // The printed lines are read back from the list, so the paper matches the screen without
    // building the tables again.
    QStringList lines;
    for (int i = 0; i < lstAnalysis->count(); ++i)
        lines << lstAnalysis->item(i)->text();
    PrintIncomeAnalysis(print, lines);
}

void frmAuditLedgers::mnuSpreadsheet_Click() {
    const double size = ctx_.state.print.PrintFontSize;
    if (size == 0 || size > 11) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Print Problem"),
                               QStringLiteral("The current font configuration is not valid."));
    }
    PrintSupport print(ctx_);
    // The job is settled before the tables are built, so a refused job leaves the window as it
    // was.
    if (!print.PrepareJob(IncomeSpreadsheetPrintJob, QStringLiteral("Courier New"), 7))
        return;
    BuildIncomeAnalysis(&print);
}

void frmAuditLedgers::mnuTuitionPotential_Click() {
    WaitCursor wait;
    const TuitionPotential potential = SumTuitionPotential(ctx_.state);
    // Without this the wait cursor would last until the function ends, and so stay on while the
    // message is open.
    wait.restore();
    ctx_.dialogs().message(QStringLiteral("Tuition Potential Analysis"),
                           TuitionPotentialText(ctx_.state, potential));
}

void frmAuditLedgers::mnuPandL_Click() {
    ctx_.dialogs().message(QStringLiteral("Profit/Loss Reports"),
                           QStringLiteral("As of Version 6.0, Profit/Loss reports are available "
                                          "from the Expenses/Payroll module."));
}

void frmAuditLedgers::mnuStudent_Family_Ledgers_Click() {
    Navigator* nav = ctx_.navigator;
    auto* ledgers =
        nav ? qobject_cast<frmStudentFamilyLedgers*>(nav->window(QStringLiteral("frmStudentFamilyLedgers")))
            : nullptr;
    // A null navigator and a window of another type both end here, before this window is disabled.
    if (!ledgers)
        return;
    ledgers->setOpener(this);
    setEnabled(false);
    ledgers->show();
    ledgers->raise();
    ledgers->activateWindow();
}

} // namespace bv
