/*
 * Drives one window that prints an income spreadsheet, either for a calendar year or for several
 * year folders added together, the kind being fixed at construction. Leaving the count box settles
 * years_, and leaving a year box stores its checked text in slots_. OK reads those two members and
 * not the boxes, so the focus handlers have to run before it. refusing_ and leaving_ silence the
 * handlers while the window itself moves the focus or goes away. Cancel and the window's close
 * event share one way out, which gives control back to the opener.
 */
#include "income/windows/incomeyearswindow.h"

#include "core/data/yearfolders.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "income/incomeyears.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace bv {

namespace {

// Both roles are set so that one helper serves labels and radio buttons, whichever role the style
// draws the caption with.
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

const QColor DarkGreen(0, 64, 0);

} // namespace

void frmIncTaxYear::registerWith(Navigator& navigator, AppContext& ctx) {
    // The lambda keeps a reference to ctx, so ctx must outlive the registration. The constructor
    // builds the controls; Form_Load then gives the window its size, place and first entries.
    navigator.registerWindow(QStringLiteral("frmIncTaxYear"), [&ctx] {
        auto* w = new frmIncTaxYear(ctx);
        w->Form_Load();
        return w;
    });
}

void frmCombineYears::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmCombineYears"), [&ctx] {
        auto* w = new frmCombineYears(ctx);
        w->Form_Load();
        return w;
    });
}

QString IncomeYearsWindow::windowName() const {
    return combined() ? QStringLiteral("frmCombineYears") : QStringLiteral("frmIncTaxYear");
}

void IncomeYearsWindow::Form_Load() {
    const QString suffix = ctx_.state.config.LocationCaptionSuffix;
    setWindowTitle(combined() ? QStringLiteral("Income Report-Combined Years") + suffix
                              : QStringLiteral("Calendar (Tax Year) Income Report") + suffix);
    // The layout's size is taken first and then frozen; in the other order the window would be
    // fixed at a size not measured from its controls.
    adjustSize();
    setFixedSize(size());
    centreOnScreen(this, combined() ? 0 : 500);
    // The boxes start with the same 1 to 4 that slots_ starts with.
    setBoxesToIndexes(4);
    if (!combined()) {
        setTextColour(optStudio[0], QColor(0, 0, 0xC0));
        setTextColour(optStudio[1], QColor(0, 0, 0x80));
    }
}

// Changes the text of the boxes and leaves slots_ alone. Element 0 of the arrays is null, so the
// count starts at 1.
void IncomeYearsWindow::setBoxesToIndexes(int upTo) {
    for (int i = 1; i <= upTo && i <= 4; ++i)
        txtYear[std::size_t(i)]->setText(QString::number(i));
}

void IncomeYearsWindow::txtHowManyYears_GotFocus() {
    for (std::size_t i = 1; i <= 4; ++i) {
        lblYear[i]->setEnabled(true);
        lblYear[i]->show();
        txtYear[i]->setEnabled(true);
        txtYear[i]->show();
    }
    setBoxesToIndexes(4);
}

// A refusal puts the caret back in a box: the box the focus was going to
// is not left by the user, and runs no check of its own.
void IncomeYearsWindow::refuse(const QString& problem, QLineEdit* emptied) {
    // The flag covers the message as well as the focus move, and falls back on return so that the
    // next leave by the user is checked.
    const QScopedValueRollback<bool> quiet(refusing_, true);
    DataEntryProblem(ctx_, problem);
    if (emptied)
        emptied->clear();
    txtHowManyYears->setFocus();
}

void IncomeYearsWindow::txtHowManyYears_LostFocus() {
    if (refusing_ || leaving_)
        return;
    // Halves go to the even neighbour: 2.5 counts as 2, and 4.5 as 4, which still passes.
    const auto n = legacy::roundHalfEven(legacy::Val(txtHowManyYears->text()));
    // For combined years, zero or less means no answer yet: the box is emptied without a message,
    // and OK refuses later because years_ is 0.
    if (combined() && n <= 0) {
        years_ = 0;
        txtHowManyYears->clear();
        return;
    }
    if (n < 1 || n > 4) {
        years_ = 0;
        refuse(QStringLiteral("You must enter 1 thru 4."));
        return;
    }
    years_ = int(n);
    // With 2 typed, boxes 1 and 2 are enabled and emptied, while 3 and 4 are disabled and keep
    // their text.
    for (int i = 1; i <= 4; ++i) {
        const bool used = i <= years_;
        lblYear[std::size_t(i)]->setEnabled(used);
        txtYear[std::size_t(i)]->setEnabled(used);
        if (used)
            txtYear[std::size_t(i)]->clear();
        if (used && combined())
            setTextColour(lblYear[std::size_t(i)], DarkGreen);
    }
    if (combined())
        setTextColour(Label1, DarkGreen);
}

void IncomeYearsWindow::txtYear_LostFocus(int index) {
    if (refusing_ || leaving_)
        return;
    QLineEdit* box = txtYear[std::size_t(index)];
    const QString year = box->text().toUpper();
    box->setText(year);
    if (IsListedYear(ctx_.state.config.YearList, year)) {
        // Boxes count from 1 and slots from 0, so box 3 fills slots_[2]. A refused year leaves its
        // slot as it was.
        slots_[index - 1] = year;
        return;
    }
    refuse(QStringLiteral("That is not a valid year."), box);
}

void IncomeYearsWindow::cmdOk_Click() {
    ProgramState& st = ctx_.state;
    IncomeSheetRequest request;
    if (!combined()) {
        if (txtWhatYear->text().isEmpty()) {
            ctx_.dialogs().beep();
            txtWhatYear->setFocus();
        }
        const QString problem = CalendarYearProblem(st, txtWhatYear->text());
        if (!problem.isEmpty()) {
            DataEntryProblem(ctx_, problem);
            return;
        }
        request.calendarYear = txtWhatYear->text();
    }
    // Without a number of years the report would print the school's income as nothing.
    if (years_ < 1) {
        DataEntryProblem(ctx_, QStringLiteral("You must enter 1 thru 4."));
        txtHowManyYears->setFocus();
        return;
    }
    if (const auto refusal = YearSlotsProblem(st, slots_, years_)) {
        DataEntryProblem(ctx_, refusal->text);
        // With two years asked for, duplicates renumber all four boxes, another refusal just boxes
        // 1 and 2.
        setBoxesToIndexes(refusal->duplicates ? 4 : years_);
        return;
    }
    request.years = slots_.mid(0, years_);
    request.allStudios = optStudio[1]->isChecked();
    SpreadsheetPrintout printout;
    if (combined()) {
        printout.title = QStringLiteral("Combined Year Spreadsheet");
        printout.suggestedFont = QStringLiteral("Courier New");
        printout.suggestedSize = 7;
    } else {
        printout.title =
            QStringLiteral("Calendar Year ") + request.calendarYear + QStringLiteral(" Spreadsheet");
        printout.suggestedFont = QStringLiteral("Courier New  or  Condensed");
        printout.suggestedSize = 8;
    }
    // An empty result ends here without the completion message, and the window stays open with its
    // entries.
    const auto reads = RunIncomeSpreadsheet(ctx_, printout, request);
    if (!reads)
        return;
    ReportFolderReads(ctx_, *reads);
    OperationCompleteMessage(ctx_);
    if (combined())
        cmdCancel_Click();
}

void IncomeYearsWindow::cmdHelp_Click() {
    if (combined())
        ShowHelpTopic(ctx_, help::CombinedAcademicYearReport);
    else
        ShowHelpTopic(ctx_, help::CalendarTaxYearReport);
}

void IncomeYearsWindow::cmdCancel_Click() {
    if (leaving_)
        return;
    // Set before the window is hidden, since hiding takes the focus from a box and its check would
    // otherwise run. It also makes a second call do nothing.
    leaving_ = true;
    LeaveForOpener(ctx_, this, opener_, windowName());
}

void LeaveForOpener(AppContext& ctx, QWidget* window, QWidget* opener, const QString& name) {
    window->hide();
    if (opener) {
        // The opener is enabled before it is activated, as a disabled window cannot take the
        // keyboard.
        opener->setEnabled(true);
        opener->activateWindow();
    }
    if (Navigator* nav = ctx.navigator)
        nav->unload(name);
    else
        window->deleteLater();
}

void IncomeYearsWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdCancel_Click();
}

} // namespace bv
