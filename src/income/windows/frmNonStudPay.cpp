/*
 * Runs the entry of one non-student payment that is split over several categories. The user gives
 * a method and a total, then repeats amount, category and Save; a successful Save posts one
 * transaction and hands the amount to allocated, which the base class supplies along with the
 * total and the remaining balance. Once the payment counts as recorded, further use of the window
 * closes it instead of changing anything. Leaving goes through closeWindow, which returns to the
 * non-student income window and has this one unloaded.
 */
#include "income/windows/frmNonStudPay.h"

#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/twips.h"
#include "income/nonstudent.h"
#include "income/payments.h"
#include "income/transactions.h"
#include "income/windows/frmNonStudent.h"
#include "income/windows/paymentby.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// The name under which the window is unloaded; it must equal the name it is registered and opened
// with in the non-student income window.
const QString WindowName = QStringLiteral("frmNonStudPay");
// Above this the TOTAL box, when it is left, asks whether the amount is right.
constexpr Currency CheckedTotal = Currency::fromUnits(500);

} // namespace

void frmNonStudPay::Form_Load() {
    ProgramState& st = ctx_.state;
    resize(twipsToPixels(7400), twipsToPixels(5600));
    centreOnScreen(this);
    categories_ = ReadNonStudentCategoriesOrStart(NonStudentCategoryFilePath(st));
    lstBalWindow->clear();
    // Categories count from 1 and list rows from 0, so category 3 stands in row 2. CategoryChosen
    // relies on this order when it turns a row back into a number.
    for (int n = 1; n <= NonStudentCategories::Count; ++n)
        lstBalWindow->addItem(QLatin1Char(' ') + NonStudentListLine(categories_, n));
    // No line is current at the start, so Save is refused until the user has picked a category.
    lstBalWindow->setCurrentRow(-1);
    const QString date = legacy::formatDate(st.incomeDate(), st.config.DateFormat);
    if (incomeDateIsToday(ctx_)) {
        lblIncDate->setText(date);
    } else {
        lblIncDate->setText(QStringLiteral("Income Date\n") + date);
        lblIncDate->setStyleSheet(QStringLiteral("color: red;"));
    }
    OpenTransFile(ctx_);
    // Shows the number the next transaction will get: with 41 on file the label reads 42. The
    // count is read after the transaction file has been opened.
    lblTransNum->setText(QString::number(st.files.TransactionCount + 1));
    lblRemaining->setText(CurrencyText(remaining_));
}

// --- the payment method and the total --------------------------------------------

void frmNonStudPay::optCash_Click() {
    choosePaymentOption(PaymentOption::Cash);
}

void frmNonStudPay::optCheck_Click() {
    choosePaymentOption(PaymentOption::Check);
}

void frmNonStudPay::optCharge_Click() {
    choosePaymentOption(PaymentOption::Charge);
}

void frmNonStudPay::txtCheckAmnt_Change() {
    if (closeIfRecorded())
        return;
    total_ = TotalBoxChange(ctx_, txtCheckAmnt);
    wholeTotalLeft();
}

// A large total is asked about once, with the figure as typed; a total
// changed after the answer is asked about again.
void frmNonStudPay::txtCheckAmnt_LostFocus() {
    // closeWindow hides the window, which can take the focus from this box. Without the check on
    // leaving_, the large total question could come up over a window that is going away.
    if (recorded_ || leaving_)
        return;
    const bool kept = TotalBoxLeft(ctx_, txtCheckAmnt);
    // A total that cannot be read counts as zero here, which also keeps it below the limit for the
    // question.
    total_ = PaymentTotal(txtCheckAmnt->text()).value_or(Currency());
    wholeTotalLeft();
    // Exactly 500 passes without a question and 600 is asked about. After OK, leaving the box
    // again with 600 is silent, but 650 is asked about because it differs from confirmedTotal_.
    if (!kept || total_ <= CheckedTotal || total_ == confirmedTotal_)
        return;
    if (LargeTotalConfirmed(ctx_, txtCheckAmnt, total_, Buttons::OK))
        confirmedTotal_ = total_;
}

// --- choosing the category and saving --------------------------------------------

void frmNonStudPay::lstBalWindow_DblClick(int row) {
    if (closeIfRecorded())
        return;
    CategoryChosen(row);
}

// Turns a list row into category_, for a double click and for Save alike. A row outside the list,
// -1 included, gives 0, which means no category.
void frmNonStudPay::CategoryChosen(int row) {
    category_ = row >= 0 && row < lstBalWindow->count() ? row + 1 : 0;
    if (category_ == 0)
        return;
    // The test reads the text of the line, not the stored category. A category not in use sets
    // category_ back to 0, and that is how cmdSave_Click learns of the refusal.
    if (CategoryNotInUse(lstBalWindow->item(row)->text())) {
        category_ = 0;
        showHelpEnteringPayment();
        return;
    }
    cmdSave->setFocus();
}

// Posts one allocation. The checks run from amount to category to reference to balance, and a
// refusal returns before anything is written, leaving the entries as they are for correction.
void frmNonStudPay::cmdSave_Click() {
    ProgramState& st = ctx_.state;
    // saving_ is true for the length of this call, and its former value comes back on whichever
    // return is taken.
    const QScopedValueRollback saving(saving_, true);
    if (recorded_) {
        cmdEscape_Click();
        return;
    }
    const auto typed = Currency::parseAmount(txtPayment->text());
    if (!typed) { // no figure: refused before anything is asked
        showHelpEnteringPayment();
        return;
    }
    const int line = ControlEvents::ChosenLine(lstBalWindow);
    if (line < 0) { // no category chosen: refused, with the help
        ctx_.dialogs().beep();
        showHelpEnteringPayment();
        return;
    }
    // The line may have been selected without a double click, so the choice is made again here
    // from the current line instead of trusting an older category_.
    CategoryChosen(line);
    const Currency paymentAmount = *typed;
    if (category_ == 0) {
        ctx_.dialogs().beep();
        return;
    }
    const QString crlf = st.CrLf;
    if (!referenceGivenOrWaived())
        return;
    // With 50.00 remaining, an amount of 50.00 leaves zero and passes, while 60.00 leaves -10.00
    // and is asked about. Yes lets the larger amount through.
    if (remaining_ - paymentAmount < Currency()) {
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Amount Exceeds TOTAL PAID!"),
            QStringLiteral("You entered an amount greater than the TOTAL PAID!") + crlf + crlf +
                QStringLiteral("How can that be?  Are you sure?"),
            Icon::Exclamation, Buttons::YesNo});
        if (a != Answer::Yes)
            return;
    }
    if (paymentAmount.isZero() || !PaymentTotal(txtCheckAmnt->text())) {
        showHelpEnteringPayment();
        return;
    }

    // The rates are indexed by category number directly, without the step down by one that list
    // rows need.
    const QString rate = categories_.rates[category_];
    takeEntries(paymentAmount, rate);
    const TransactionRecord record =
        NonStudentAllocation(st, transaction_, category_, paymentAmount, rate);
    if (PostNonStudentAllocation(ctx_, record) == 0)
        return; // reported; nothing of this allocation counts

    lblTransNum->setText(QString::number(st.files.TransactionCount + 1));
    // Several allocations may make up one payment; the completion message waits for the one at
    // which allocated returns true.
    if (allocated(paymentAmount))
        OperationCompleteMessage(ctx_);
}

// --- help and leaving -----------------------------------------------------------

void frmNonStudPay::cmdEscape_Click() {
    if (leaving_)
        return;
    // Allocations already posted stay posted. OK gives up the part not yet allocated and closes
    // the window; any other answer keeps it open.
    if (!remaining_.isZero()) {
        ctx_.dialogs().beep();
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Warning!"),
            QStringLiteral("You have an") + ctx_.state.CrLf + QStringLiteral("Unallocated Balance!!"),
            Icon::Critical, Buttons::OKCancel, 2});
        if (a != Answer::OK)
            return;
    }
    closeWindow();
}

// leaving_ is set before hide, since the handlers that hiding can set off look at it. The return
// to the other window comes last because it unloads this one, and no member should be touched
// after it.
void frmNonStudPay::closeWindow() {
    if (leaving_)
        return;
    leaving_ = true; // its values go with it: the window is unloaded
    remaining_ = Currency();
    hide();
    ReturnToNonStudentWindow(ctx_, WindowName);
}

} // namespace bv
