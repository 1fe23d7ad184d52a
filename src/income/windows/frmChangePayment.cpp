/*
 * Changes or voids one saved payment transaction. Form_Load reads the record, fills the boxes and
 * then takes a snapshot, against which changed() decides whether there is anything to save. Two
 * fields follow the total box: total_ holds its figure and acceptedTotal_ the text to fall back
 * on, while the wording of the date label carries the date choice. Save checks, asks and writes,
 * and both Save and Escape finish through leave(), which does its work once.
 */
#include "income/windows/frmChangePayment.h"

#include "core/data/lookups.h"
#include "core/data/transactionfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "income/categories.h"
#include "income/charges.h"
#include "income/payments.h"
#include "income/windows/paymentby.h"
#include "income/windows/postingwindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Registering and leaving both use this name, so they can't drift apart.
const QString WindowName = QStringLiteral("frmChangePayment");

} // namespace

void frmChangePayment::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmChangePayment>(navigator, ctx, WindowName);
}

void frmChangePayment::Form_Load() {
    ProgramState& st = ctx_.state;
    resize(twipsToPixels(7400), twipsToPixels(5200));
    centreOnScreen(this);
    setWindowTitle(QStringLiteral("Change A Payment"));
    fillCategories();
    // The rates are looked up by category number, not by list row.
    rates_ = ReadIncomeCategories(IncomeCategoryFilePath(st)).rates;
    number_ = st.handOver.HandOverValue;
    OpenTransFile(ctx_);
    if (auto t = ReadTransaction(ctx_, number_))
        transaction_ = *t;
    showPaymentDate();
    lblTrans->setText(QStringLiteral("Trans No \n ") + QString::number(number_));
    // Setting the total's text would run txtCheckAmnt_Change as if the user had typed; the flag
    // holds that back.
    filling_ = true;
    txtMemo->setText(legacy::rtrim(transaction_.Memo));
    txtCheckAmnt->setText(transaction_.TotalPaid.toPlain());
    txtReference->setText(legacy::rtrim(transaction_.Reference));
    txtPayment->setText(transaction_.Amount.toPlain());
    filling_ = false;
    // The change handler was held back during filling, so the figure is worked out here; a total
    // that is refused counts as zero.
    total_ = PaymentTotal(txtCheckAmnt->text(), transaction_.TotalPaid).value_or(Currency());
    acceptedTotal_ = txtCheckAmnt->text();
    const int category = transaction_.Category;
    // Category 1 is row 0 and category 20 is row 19; a number outside that range highlights no
    // line.
    lstBalWindow->setCurrentRow(category >= 1 && category <= 20 ? category - 1 : -1);
    // Taken only after the boxes, the date line and the category line are set, since whatever
    // changed later would pass for the user's edit.
    loaded_ = shownChange();
    chosen_ = false;
    ctx_.dialogs().beep();
}

bool frmChangePayment::changed() const {
    return chosen_ || shownChange() != loaded_;
}

void frmChangePayment::fillCategories() {
    // The row is kept across the refill so that the same category stays highlighted.
    const int row = lstBalWindow->currentRow();
    FillBalanceList(ctx_, lstBalWindow);
    lstBalWindow->setCurrentRow(row);
}

void frmChangePayment::showPaymentDate() {
    lblTodayDate->setText(QStringLiteral("The payment date will be ") +
                          incomeDateText(legacy::dateFromDayNumber(transaction_.TransDate)) +
                          QStringLiteral(" unless you click here."));
}

// --- editing ------------------------------------------------------------------------

void frmChangePayment::txtCheckAmnt_Change() {
    // Save passes total_ on rather than the text, so it has to follow each edit of the box.
    total_ = TotalBoxChange(ctx_, txtCheckAmnt);
}

// A total the box can not keep is refused: the box gets back the total it
// held before, the other boxes stay as they are, and the help says why.
void frmChangePayment::txtCheckAmnt_LostFocus() {
    // Hiding the window can take the focus from this box, and a refusal or the help would then be
    // out of place.
    if (leaving_)
        return;
    if (PaymentTotal(txtCheckAmnt->text(), transaction_.TotalPaid)) {
        acceptedTotal_ = txtCheckAmnt->text();
        return;
    }
    refuseTotal(ctx_, acceptedTotal_);
    // The box has its earlier text again, so the figure is worked out from that same text to agree
    // with it.
    total_ = PaymentTotal(acceptedTotal_, transaction_.TotalPaid).value_or(Currency());
    showHelpChangingPayment();
}

void frmChangePayment::lstBalWindow_DblClick(int row) {
    if (row < 0 || row >= lstBalWindow->count())
        return;
    // Set before the checks below, so even a refused category makes changed() true.
    chosen_ = true;
    const ProgramState& st = ctx_.state;
    if (CategoryNotInUse(lstBalWindow->item(row)->text())) {
        ctx_.dialogs().beep();
        showHelpChangingPayment();
        return;
    }
    // Statuses go by category number: row 4 reads entry 5.
    const QString status = AccountStatuses(st)[row + 1];
    if (status == QLatin1String("V") || status == QLatin1String("Z") ||
        status == QLatin1String("P")) {
        // This is only a notice: the choice stands and the focus moves on to the memo.
        ctx_.dialogs().beep();
        ctx_.dialogs().message(
            QStringLiteral("Changing A Payment Category . . ."),
            QStringLiteral(
                "You are changing this payment to a category which has no balance due,") +
                st.CrLf +
                QStringLiteral("so you might want to post a charge after making this change."));
    }
    txtMemo->setFocus();
}

void frmChangePayment::lblTodayDate_Click() {
    // A second click does nothing. Save looks for the same word to learn whether the date is to
    // change, so the texts and both tests must agree on it.
    if (!lblTodayDate->text().contains(QLatin1String("unless")))
        return;
    lblTodayDate->setText(QStringLiteral("This changed Payment Date\nwill be ") +
                          incomeDateText(ctx_.state.incomeDate()) + QStringLiteral("."));
}

void frmChangePayment::lblTodayDate_RightClick() {
    // The record windows' income-date labels follow the new date by themselves.
    AskPostingDate(ctx_);
    // Shows the payment's own date again, so an earlier click is undone and the new income date
    // needs another one.
    showPaymentDate();
}

// --- help, save and leaving -------------------------------------------------------------

// The help alone: what the boxes hold is the user's, and stays.
void frmChangePayment::showHelpChangingPayment() {
    ShowHelpTopic(ctx_, help::ChangingAPayment);
}

void frmChangePayment::cmdHelp_Click() {
    showHelpChangingPayment();
}

void frmChangePayment::cmdSave_Click() {
    const ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    const int category = ControlEvents::ChosenLine(lstBalWindow) + 1;
    if (!changed()) {
        ctx_.dialogs().beep();
        txtCheckAmnt->setFocus();
        return;
    }
    const auto typed = Currency::parseAmount(txtPayment->text(), transaction_.Amount);
    if (!typed) { // no figure: refused before anything is asked
        ctx_.dialogs().beep();
        showHelpChangingPayment();
        return;
    }
    const Currency amount = *typed;
    if (amount != transaction_.Amount) {
        // A void asks again before it is done; anything else can be cancelled
        // here. The last line names the box whose Cancel it means.
        const bool change = amount != Currency();
        // An amount of 50.00 changed to 40.00 offers OK and Cancel; changed to 0 it offers OK
        // alone, and the answer is not looked at.
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("WARNING! - Apportionment Warning!"),
            QStringLiteral("Remember, if this transaction has been apportioned, and you change the "
                           "amount of the payment, you may also need to change the "
                           "apportionment.") +
                crlf + crlf +
                QStringLiteral("If you Void this transaction, you will not be able to change the "
                               "apportionment because you cannot change the apportionment of "
                               "voided transactions!") +
                crlf + crlf +
                (change ? QStringLiteral("If you wish to cancel this change, click the Cancel "
                                         "button in this Dialog Box.")
                        : QStringLiteral("If you wish to cancel this change, click the Cancel "
                                         "button in the next Dialog Box.")),
            Icon::Exclamation, change ? Buttons::OKCancel : Buttons::OK});
        if (change && a != Answer::OK)
            return;
    }
    // Besides refusing a negative amount, this keeps the list and the rates below from being read
    // when no line is chosen.
    if (amount < Currency() || category < 1) {
        ctx_.dialogs().beep();
        showHelpChangingPayment();
        return;
    }

    bool saved = false;
    if (amount > Currency()) {
        // A change keeps a total the box can hold, in a category in use.
        if (!PaymentTotal(txtCheckAmnt->text(), transaction_.TotalPaid) ||
            CategoryNotInUse(lstBalWindow->item(category - 1)->text())) {
            ctx_.dialogs().beep();
            showHelpChangingPayment();
            txtCheckAmnt->setFocus();
            return;
        }
        // The last field is true once a click has removed "unless" from the label.
        const PaymentChange change{
            category, amount,          txtReference->text(),
            total_,   txtMemo->text(), !lblTodayDate->text().contains(QLatin1String("unless"))};
        saved = ChangePayment(ctx_, number_, transaction_, change, rates_[category]);
    } else {
        ctx_.dialogs().beep();
        const Answer a = ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Void A Payment"),
                        QStringLiteral("About to Void this Payment Transaction!"), Icon::Question,
                        Buttons::OKCancel, 2});
        if (a != Answer::OK)
            return;
        saved = VoidPayment(ctx_, number_);
    }
    if (!saved)
        return; // reported; the window stays with what was typed
    fillCategories();
    OperationCompleteMessage(ctx_);
    leave();
}

void frmChangePayment::cmdEscape_Click() {
    // An edit not saved is saved, let go or kept by the user's answer.
    if (!leaving_ && changed() && !LeaveUnsavedPaymentChange(ctx_, [this] { cmdSave_Click(); }))
        return;
    OpenTransFile(ctx_);
    leave();
}

void frmChangePayment::leave() {
    // Save, run from the question Escape asks, may already have left the window; the second call
    // then stops here.
    if (leaving_)
        return;
    // Must come before hide(), because txtCheckAmnt_LostFocus checks the flag when the focus goes.
    leaving_ = true;
    hide();
    LeavePostingWindow(ctx_, WindowName);
}

void frmChangePayment::closeEvent(QCloseEvent* event) {
    // The close itself is turned down and handled as Escape, so closing the window also asks about
    // unsaved edits; it then disappears through hide().
    event->ignore();
    cmdEscape_Click();
}

} // namespace bv
