/*
 * Runs the window that prints the ledgers of one class. The navigator's factory builds it and
 * calls Form_Load before handing it over. Printing checks the typed class first, and the font
 * choice is left in the shared print state. Esc and the close box leave by one path, guarded so
 * that it runs once.
 */
#include "income/windows/frmStudentFamilyLedgers.h"

#include "core/printsupport.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "income/classledgers.h"
#include "income/windows/incomeyearswindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace bv {

namespace {

const QString WindowName = QStringLiteral("frmStudentFamilyLedgers");

const char* const HelpLines[] = {
    " This operation prints the Account Ledger of each student in a specified class.",
    "   If a student in the class is a Family Student, then the Family Ledger of that",
    "  student will be printed.",
    "",
    "  Enter Class No., set font selection, then click the Print Button.",
    "",
    "  (You can also print and/or E-Mail individual complete and partial Account",
    "   Ledgers from each Student/Family Account Ledger display.)",
};

} // namespace

void frmStudentFamilyLedgers::registerWith(Navigator& navigator, AppContext& ctx) {
    // ctx is captured by reference, so it must outlive the registration.
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmStudentFamilyLedgers(ctx);
        w->Form_Load();
        return w;
    });
}

void frmStudentFamilyLedgers::Form_Load() {
    QStringList help;
    for (const char* line : HelpLines)
        help << QString::fromLatin1(line);
    lblHelp->setText(help.join(QLatin1Char('\n')));
    // The help text decides the size, so it is set before fitting, and fitting comes before
    // centring.
    adjustSize();
    centreOnScreen(this, 1000);
}

void frmStudentFamilyLedgers::cmdFontSelection_Click() {
    auto& p = ctx_.state.print;
    PrintSupport print(ctx_);
    p.SuggestedFontName = QStringLiteral("Courier New");
    p.SuggestedFontSize = 10;
    p.PrintFontSize = 10;
    // An answer of 2 or a size of 100 puts the size back to 10, whatever was chosen.
    if (print.ConfirmFontSelection() == 2 || p.PrintFontSize == 100)
        p.PrintFontSize = 10;
    if (p.PrintFontSize == 0 || p.PrintFontName.isEmpty()) {
        print.InvalidFontMessage();
        ctx_.dialogs().beep();
    }
}

void frmStudentFamilyLedgers::cmdPrint_Click() {
    // Zero means no class to print; the focus returns to the box either way.
    if (const int number = CheckLedgerClass(ctx_, txtClass->text())) {
        WaitCursor wait;
        PrintClassLedgers(ctx_, number);
    }
    txtClass->setFocus();
}

void frmStudentFamilyLedgers::CancelButton_Click() {
    if (leaving_)
        return;
    leaving_ = true;
    LeaveForOpener(ctx_, this, opener_, WindowName);
}

void frmStudentFamilyLedgers::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window itself; CancelButton_Click does the
    // leaving.
    event->ignore();
    CancelButton_Click();
}

} // namespace bv
