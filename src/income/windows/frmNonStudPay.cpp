#include "income/windows/frmNonStudPay.h"

#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/twips.h"
#include "income/nonstudent.h"
#include "income/payments.h"
#include "income/transactions.h"
#include "income/windows/frmNonStudent.h"
#include "income/windows/paymentby.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

const QString WindowName = QStringLiteral("frmNonStudPay");
// Above this the TOTAL box asks at every change whether the amount is right.
constexpr Currency CheckedTotal = Currency::fromUnits(500);

} // namespace

void frmNonStudPay::Form_Load() {
    ProgramState& st = ctx_.state;
    resize(twipsToPixels(7400), twipsToPixels(5600));
    centreOnScreen(this);
    categories_ = ReadNonStudentCategoriesOrStart(NonStudentCategoryFilePath(st));
    lstBalWindow->clear();
    for (int n = 1; n <= NonStudentCategories::Count; ++n)
        lstBalWindow->addItem(QLatin1Char(' ') + NonStudentListLine(categories_, n));
    lstBalWindow->setCurrentRow(-1);
    const QString date = legacy::formatDate(st.incomeDate(), st.config.DateFormat);
    if (incomeDateIsToday(ctx_)) {
        lblIncDate->setText(date);
    } else {
        lblIncDate->setText(QStringLiteral("Income Date\n") + date);
        lblIncDate->setStyleSheet(QStringLiteral("color: red;"));
    }
    OpenTransFile(ctx_);
    lblTransNum->setText(QString::number(st.files.TransactionCount + 1));
    lblRemaining->setText(CurrencyText(remaining_));
}

bool frmNonStudPay::closeIfRecorded() {
    if (!recorded_)
        return false;
    CloseWindow();
    return true;
}

// --- the payment method and the total --------------------------------------------

void frmNonStudPay::optCash_Click() {
    if (!closeIfRecorded())
        ChoosePaymentOption(PaymentOption::Cash, txtReference, cboCharge, Label4,
                            transaction_.Method);
}

void frmNonStudPay::optCheck_Click() {
    if (!closeIfRecorded())
        ChoosePaymentOption(PaymentOption::Check, txtReference, cboCharge, Label4,
                            transaction_.Method);
}

void frmNonStudPay::optCharge_Click() {
    if (!closeIfRecorded())
        ChoosePaymentOption(PaymentOption::Charge, txtReference, cboCharge, Label4,
                            transaction_.Method);
}

void frmNonStudPay::cboCharge_Click(int index) {
    if (closeIfRecorded() || index < 0)
        return;
    transaction_.Method = CardKindMethod(index);
}

void frmNonStudPay::txtCheckAmnt_Change() {
    if (closeIfRecorded())
        return;
    total_ = TotalBoxChange(ctx_, txtCheckAmnt);
    if (total_ > CheckedTotal)
        ctx_.dialogs().message(MessageSpec{QStringLiteral("Check Amount?"),
                                           QStringLiteral("Check Amount is ") + total_.toPlain() +
                                               QStringLiteral(".") + ctx_.state.CrLf +
                                               QStringLiteral("Are you sure?")});
    remaining_ = total_;
    lblRemaining->setText(CurrencyText(remaining_));
}

void frmNonStudPay::txtCheckAmnt_LostFocus() {
    if (recorded_ || leaving_)
        return;
    total_ = PaymentTotal(txtCheckAmnt->text()).value_or(Currency());
    remaining_ = total_;
    lblRemaining->setText(CurrencyText(remaining_));
}

// --- choosing the category and saving --------------------------------------------

void frmNonStudPay::lstBalWindow_DblClick(int row) {
    if (closeIfRecorded())
        return;
    CategoryChosen(row);
}

void frmNonStudPay::CategoryChosen(int row) {
    category_ = row >= 0 && row < lstBalWindow->count() ? row + 1 : 0;
    if (category_ == 0)
        return;
    if (CategoryNotInUse(lstBalWindow->item(row)->text())) {
        category_ = 0;
        showHelpEnteringPayment();
        return;
    }
    cmdSave->setFocus();
}

void frmNonStudPay::cmdSave_Click() {
    ProgramState& st = ctx_.state;
    if (recorded_) {
        cmdEscape_Click();
        return;
    }
    CategoryChosen(lstBalWindow->currentRow());
    const Currency paymentAmount = Currency::fromLeadingNumber(txtPayment->text());
    if (category_ == 0) {
        ctx_.dialogs().beep();
        return;
    }
    const QString crlf = st.CrLf;
    if (!optCash->isChecked() && txtReference->text().isEmpty()) {
        if (!SaveWithoutReference(ctx_)) {
            txtReference->setFocus();
            return;
        }
    }
    if (remaining_ - paymentAmount < Currency()) {
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Amount Exceeds TOTAL PAID!"),
            QStringLiteral("You entered an amount greater than the TOTAL PAID!") + crlf + crlf +
                QStringLiteral("How can that be?  Are you sure?"),
            Icon::Exclamation, Buttons::YesNo});
        if (a != Answer::Yes)
            return;
    }
    if (paymentAmount.isZero() || legacy::Val(txtCheckAmnt->text()) == 0) {
        showHelpEnteringPayment();
        return;
    }

    transaction_.Reference = txtReference->text();
    transaction_.TotalPaid = total_;
    transaction_.Memo = txtMemo->text();
    const QString rate = categories_.rates[category_];
    const TransactionRecord record =
        NonStudentAllocation(st, transaction_, category_, paymentAmount, rate);
    Label3->setText(TaxSplitText(SplitTax(paymentAmount, rate), rate));
    if (PostNonStudentAllocation(ctx_, record) == 0)
        return; // reported; nothing of this allocation counts

    remaining_ -= paymentAmount;
    lblRemaining->setText(CurrencyText(remaining_));
    lblTransNum->setText(QString::number(st.files.TransactionCount + 1));
    cboCharge->setEnabled(false);
    if (remaining_ > Currency()) {
        txtCheckAmnt->setEnabled(false);
        txtReference->setEnabled(false);
        txtMemo->clear();
        txtMemo->setFocus();
        setWindowTitle(CurrencyText(remaining_) +
                       QStringLiteral(" Unallocated Balance - Enter an Additional Payment"));
        return;
    }
    setWindowTitle(QStringLiteral("This Payment Has Been Recorded"));
    cmdSave->setEnabled(false);
    cmdEscape->setFocus();
    recorded_ = true;
    OperationCompleteMessage(ctx_);
}

// --- help and leaving -----------------------------------------------------------

void frmNonStudPay::showHelpEnteringPayment() {
    HelpEnteringPayment(ctx_);
    lstBalWindow->setCurrentRow(0);
    txtPayment->clear();
}

void frmNonStudPay::cmdHelp_Click() {
    showHelpEnteringPayment();
}

void frmNonStudPay::cmdEscape_Click() {
    if (leaving_)
        return;
    if (!remaining_.isZero()) {
        ctx_.dialogs().beep();
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Warning!"),
            QStringLiteral("You have an") + ctx_.state.CrLf + QStringLiteral("Unallocated Balance!!"),
            Icon::Critical, Buttons::OKCancel, 2});
        if (a != Answer::OK)
            return;
    }
    CloseWindow();
}

void frmNonStudPay::CloseWindow() {
    if (leaving_)
        return;
    leaving_ = true; // its values go with it: the window is unloaded
    remaining_ = Currency();
    hide();
    ReturnToNonStudentWindow(ctx_, WindowName);
}

void frmNonStudPay::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdEscape_Click();
}

void frmNonStudPay::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    closeIfRecorded();
}

} // namespace bv
