#include "income/windows/frmChangeNonStudPay.h"

#include "core/data/transactionfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "income/nonstudent.h"
#include "income/payments.h"
#include "income/windows/frmNonStudent.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

const QString WindowName = QStringLiteral("frmChangeNonStudPay");

} // namespace

void frmChangeNonStudPay::Form_Load() {
    ProgramState& st = ctx_.state;
    resize(twipsToPixels(7800), twipsToPixels(4400));
    centreOnScreen(this);
    categories_ = ReadNonStudentCategoriesOrStart(NonStudentCategoryFilePath(st));
    lstBalWindow->clear();
    for (int n = 1; n <= NonStudentCategories::Count; ++n)
        lstBalWindow->addItem(QLatin1Char(' ') + NonStudentListLine(categories_, n));
    lblTodayDate->setText(QStringLiteral("This changed payment will be dated ") +
                          legacy::formatDate(st.incomeDate(), st.config.DateFormat) +
                          QStringLiteral("."));
    number_ = st.handOver.HandOverValue;
    const auto read = ReadTransaction(ctx_, number_);
    if (!read) {
        number_ = 0; // reported; there is nothing to change
        cmdSave->setEnabled(false);
        return;
    }
    transaction_ = *read;
    lblTrans->setText(QStringLiteral("Trans No \n") + QString::number(number_));
    filling_ = true;
    txtMemo->setText(legacy::rtrim(transaction_.Memo));
    txtCheckAmnt->setText(transaction_.TotalPaid.toPlain());
    txtReference->setText(legacy::rtrim(transaction_.Reference));
    txtPayment->setText(transaction_.Amount.toPlain());
    filling_ = false;
    lstBalWindow->setCurrentRow(transaction_.Category - NonStudentCategoryBase - 1);
    acceptedTotal_ = txtCheckAmnt->text();
    loaded_ = shownChange();
    chosen_ = false;
}

bool frmChangeNonStudPay::recordChanged() const {
    return chosen_ || shownChange() != loaded_;
}

void frmChangeNonStudPay::showHelp() {
    ShowHelpTopic(ctx_, help::ChangingANonStudentPayment);
}

bool frmChangeNonStudPay::categoryInUse(int row) const {
    return row >= 0 && row < lstBalWindow->count() &&
           !CategoryNotInUse(lstBalWindow->item(row)->text());
}

// A total above 8000 is emptied as it is typed, as in every TOTAL box.
void frmChangeNonStudPay::txtCheckAmnt_Change() {
    TotalBoxChange(ctx_, txtCheckAmnt);
}

// A total the box can not keep is refused: the box gets back the total it
// held before, the other boxes stay as they are, and the help says why.
void frmChangeNonStudPay::txtCheckAmnt_LostFocus() {
    if (leaving_)
        return;
    if (PaymentTotal(txtCheckAmnt->text(), transaction_.TotalPaid)) {
        acceptedTotal_ = txtCheckAmnt->text();
        return;
    }
    refuseTotal(ctx_, acceptedTotal_);
    showHelp();
}

void frmChangeNonStudPay::lstBalWindow_DblClick(int row) {
    chosen_ = true;
    if (!categoryInUse(row)) {
        ctx_.dialogs().beep();
        showHelp();
        return;
    }
    txtMemo->setFocus();
}

void frmChangeNonStudPay::cmdHelp_Click() {
    showHelp();
}

void frmChangeNonStudPay::cmdSave_Click() {
    if (number_ == 0)
        return;
    const int row = ControlEvents::ChosenLine(lstBalWindow);
    if (!recordChanged()) {
        ctx_.dialogs().beep();
        txtCheckAmnt->setFocus();
        return;
    }
    const auto typed = Currency::parseAmount(txtPayment->text(), transaction_.Amount);
    // A total the box can not keep (emptied, and left by Esc) is never saved.
    const auto total = PaymentTotal(txtCheckAmnt->text(), transaction_.TotalPaid);
    const Currency amount = typed.value_or(Currency());
    // A category not in use is refused too: its income would drop out of every report.
    if (!typed || amount < Currency() || !categoryInUse(row) ||
        (!amount.isZero() && !total)) {
        ctx_.dialogs().beep();
        showHelp();
        return;
    }
    if (amount.isZero()) {
        ctx_.dialogs().beep();
        const Answer a = ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Void A Payment"),
                        QStringLiteral("About to Void this Payment Transaction!"), Icon::Question,
                        Buttons::OKCancel, 2});
        if (a != Answer::OK || !VoidNonStudentPayment(ctx_, number_, transaction_))
            return;
    } else {
        TransactionRecord changed = transaction_;
        changed.Reference = txtReference->text();
        changed.TotalPaid = *total;
        changed.Memo = txtMemo->text();
        const int category = row + 1;
        changed = NonStudentAllocation(ctx_.state, changed, category, amount,
                                       categories_.rates[category]);
        if (!RewriteNonStudentPayment(ctx_, number_, changed))
            return; // reported; the transaction is as it was
    }
    OperationCompleteMessage(ctx_);
    CloseWindow();
}

void frmChangeNonStudPay::cmdEscape_Click() {
    // An edit not saved is saved, let go or kept by the user's answer.
    if (!leaving_ && recordChanged() &&
        !LeaveUnsavedPaymentChange(ctx_, [this] { cmdSave_Click(); }))
        return;
    CloseWindow();
}

void frmChangeNonStudPay::CloseWindow() {
    if (leaving_)
        return;
    leaving_ = true; // its values go with it: the window is unloaded
    OpenTransFile(ctx_);
    hide();
    ReturnToNonStudentWindow(ctx_, WindowName);
}

void frmChangeNonStudPay::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdEscape_Click();
}

} // namespace bv
