/*
 * Takes one payment on an account and spreads it over the account's categories, posting one
 * allocation per save. The total box feeds total_. A chosen list row sets category_, categoryName_
 * and paymentAmount_, which cmdSave_Click checks, turns into a record and posts together with its
 * card or EFT line. PayAssist fills the same members itself when a category matches the total,
 * then calls the save directly. Categories are numbered from 1 and list rows from 0, with
 * category_ 0 meaning none chosen. Every way out ends in ClosePaymentWindow, which sends summed
 * card and EFT totals before it clears the state.
 */
#include "income/windows/frmPayment.h"

#include "core/data/transactionfile.h"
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
#include "income/transactions.h"
#include "income/windows/paymentby.h"
#include "income/windows/postingwindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <utility>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Used both to register the window and to leave it through LeavePostingWindow, so the two must
// stay the same name.
const QString WindowName = QStringLiteral("frmPayment");
// What Esc and the close box answer a question none of whose buttons is safe
// to take for them: no button shows it, and the window stays as it was.
constexpr Answer StayAnswer = Answer::Ignore;

} // namespace

void frmPayment::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmPayment>(navigator, ctx, WindowName);
}

void frmPayment::Form_Load() {
    ProgramState& st = ctx_.state;
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR")); // its lists are rebuilt later
    setWindowTitle(QStringLiteral("Enter A Payment for ") + PayerName(st));
    resize(twipsToPixels(7400), twipsToPixels(6200));
    centreOnScreen(this);
    LoadPaymentCategories();
    OpenTransFile(ctx_);
    // The number the next transaction would get: a TransactionCount of 120 shows as 121.
    // cmdSave_Click sets it again after each posted allocation.
    txtTransNum->setText(QStringLiteral(" ") + QString::number(st.files.TransactionCount + 1));
    showBalance();
    // The callback puts the words "Income Date" above the date only when it is not today's, so
    // that a differing date stands out.
    followIncomeDate(ctx_, this, [this](const QDate& date, bool isToday) {
        lblIncDate->setText(isToday ? incomeDateText(date)
                                    : QStringLiteral("Income Date\n") + incomeDateText(date));
    });
}

// Runs at load and again after each posted charge or allocation, because both change the balances
// in the list. rates_ and kinds_ are indexed by category number, not by row: row 0 of the list
// goes with slot 1.
void frmPayment::LoadPaymentCategories() {
    FillBalanceList(ctx_, lstBalWindow);
    const IncomeCategories cats = ReadIncomeCategories(IncomeCategoryFilePath(ctx_.state));
    lateFee_ = LateFeeCategory(cats);
    rates_ = cats.rates;
    kinds_ = cats.kinds;
}

void frmPayment::nothingRecorded() {
    if (anyRecorded_)
        return; // the caption says what is left of what was recorded
    // Lets cmdEscape_Click leave without its warning. The flag is dropped again as soon as an
    // allocation is posted.
    refusedWithNoneRecorded_ = true;
    setWindowTitle(QStringLiteral("Nothing Was Recorded - Enter A Payment for ") +
                   PayerName(ctx_.state));
    // The longer caption shows whole, the window on the screen.
    widenForCaption(this);
    KeepOnScreen(this);
}

// Called at load and once the whole payment is allocated; after a partial allocation the label
// keeps its earlier figure.
void frmPayment::showBalance() {
    lblBalance->setText(QStringLiteral(" Balance ") + CurrencyText(BuildCategoryLines(ctx_).total));
}

// --- the payment method and the total --------------------------------------------------

void frmPayment::optCash_Click() {
    // The card and EFT modes are left alone unless choosePaymentOption returns true; the same
    // holds for the other two options.
    if (choosePaymentOption(PaymentOption::Cash))
        cardOption(false);
}

void frmPayment::optCheck_Click() {
    if (choosePaymentOption(PaymentOption::Check))
        cardOption(false);
}

void frmPayment::optCharge_Click() {
    if (choosePaymentOption(PaymentOption::Charge))
        cardOption(true);
}

void frmPayment::txtCheckAmnt_Change() {
    total_ = TotalBoxChange(ctx_, txtCheckAmnt);
    wholeTotalLeft();
}

void frmPayment::txtCheckAmnt_LostFocus() {
    // When the box is not accepted the total goes back to zero, and wholeTotalLeft is told so,
    // before anything can be allocated from the old figure.
    if (!TotalBoxLeft(ctx_, txtCheckAmnt)) {
        total_ = Currency();
        wholeTotalLeft();
        return;
    }
    // Strictly above LargePayment: a total equal to it raises no question. One Yes covers later
    // totals too, while a No returns before the focus moves on.
    if (total_ > LargePayment && !largeConfirmed_) {
        if (!LargeTotalConfirmed(ctx_, txtCheckAmnt, total_, Buttons::YesNo))
            return;
        largeConfirmed_ = true; // for the rest of the window
    }
    // Read afresh from the box, after the checks and the question above. Text that gives no valid
    // total counts as zero.
    total_ = PaymentTotal(txtCheckAmnt->text()).value_or(Currency());
    wholeTotalLeft();
    const QString reference = txtReference->text();
    // These are the exact texts that cardOption and EftReferenceCheck put in the box, so the
    // reference is already settled and the focus goes past it to the memo.
    if (reference == QLatin1String("CC Pay") || reference == QLatin1String("EFT"))
        txtMemo->setFocus();
}

void frmPayment::txtReference_LostFocus() {
    // On a failed check the focus has already been put back in the reference box and must not be
    // moved to the memo.
    if (!EftReferenceCheck())
        return;
    // Reset before the focus moves, since reaching the memo runs PayAssist, which stays silent
    // while offerMade_ is set.
    offerMade_ = false;
    txtMemo->setFocus();
}

void frmPayment::txtMemo_GotFocus() {
    PayAssist();
}

// Offers to put the whole total on the category MatchingCategory finds. Card and EFT payments are
// left out, as is a configuration whose option 14 is 0, and the offer is made once until the
// reference box is left again.
void frmPayment::PayAssist() {
    const ProgramState& st = ctx_.state;
    const QString reference = txtReference->text();
    if (reference == QLatin1String("CC Pay") || reference == QLatin1String("EFT") ||
        cardMode_ > 0 || eftMode_ > 0 || legacy::Val(st.config.ConfigOptions[14]) == 0 ||
        offerMade_)
        return;
    // A category number counted from 1, with 0 for no match: an answer of 4 means row 3 of the
    // list, hence the n - 1 below.
    const int n = MatchingCategory(AccountBalances(st), total_);
    if (n == 0)
        return;
    const QString crlf = st.CrLf;
    // Set before the box opens, so that the focus coming back to the memo afterwards does not ask
    // the same question again.
    offerMade_ = true;
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Apply Payment?"),
                    QStringLiteral("There is an amount due in Category ") +
                        lstBalWindow->item(n - 1)->text().left(13).trimmed() +
                        QStringLiteral(" of ") + CurrencyText(total_) + QStringLiteral(".") + crlf +
                        crlf + QStringLiteral("Would you like Brelvano to apply this payment of ") +
                        CurrencyText(total_) + crlf + QStringLiteral("to that balance for you?"),
                    Icon::Question, Buttons::YesNo, 1, true});
    if (a != Answer::Yes)
        return;
    // From here on this does the work of CategoryChecks. autoApplied_ makes cmdSave_Click skip
    // both the payment box, which may be empty, and those checks, and use the members set here.
    lstBalWindow->setCurrentRow(n - 1);
    category_ = n;
    categoryName_ = lstBalWindow->item(n - 1)->text().mid(3, 9).trimmed();
    paymentAmount_ = total_;
    autoApplied_ = true;
    cmdSave_Click();
}

// --- choosing the category -------------------------------------------------------------

void frmPayment::lstBalWindow_DblClick(int row) {
    if (closeIfRecorded())
        return;
    // The result is not needed, as no save is under way. cmdSave_Click runs the same checks again
    // on the chosen line.
    CategoryChecks(row);
}

// Reads the row and the payment box into the members that the save uses. Stop does not by itself
// end a save: the cases that must end it also set category_ to 0, which cmdSave_Click tests next.
frmPayment::Checked frmPayment::CategoryChecks(int row) {
    ProgramState& st = ctx_.state;
    // Row 0 becomes category 1 and row 4 category 5; -1 or a row past the end becomes 0, no
    // category.
    category_ = row >= 0 && row < lstBalWindow->count() ? row + 1 : 0;
    paymentAmount_ = Currency::parseAmount(txtPayment->text()).value_or(Currency());
    if (category_ == 0)
        return Checked::Go;
    const QString line = lstBalWindow->item(row)->text();
    // The name is the nine characters after the first three of the list line, so it depends on the
    // layout of the lines FillBalanceList makes.
    categoryName_ = line.mid(3, 9).trimmed();
    if (CategoryNotInUse(line)) {
        ctx_.dialogs().beep();
        showHelpEnteringPayment();
        category_ = 0;
        return Checked::Stop;
    }
    const QString status = AccountStatuses(st)[category_];
    const QString crlf = st.CrLf;
    if (status == QLatin1String("P")) {
        const Answer a =
            ctx_.dialogs().message(MessageSpec{QStringLiteral("A Reminder"),
                                               QStringLiteral("This category has been paid.") +
                                                   crlf + crlf + QStringLiteral("Continue anyway?"),
                                               Icon::None, Buttons::OKCancel, 1, true});
        // Both answers return Stop. OK keeps category_, so a save goes on to take a further
        // payment on the paid category; any other answer clears it.
        if (a != Answer::OK)
            category_ = 0;
        return Checked::Stop;
    }
    if (status == QLatin1String("V") || status == QLatin1String("Z")) {
        const Answer a = NoChargeDueWarning(ctx_);
        if (a == Answer::Yes)
            return OfferCharge();
        // No goes on without a charge, to the same end as a category with a balance. Any answer
        // besides Yes and No drops the category.
        if (a != Answer::No) {
            category_ = 0;
            return Checked::Stop;
        }
    }
    cmdSave->setFocus();
    return Checked::Go;
}

// Proposes an amount from the category's kind: "T" offers the account's tuition, and a kind
// starting with a positive number, such as "25.00", offers that number. Other kinds, and a No to
// either offer, lead to a typed amount.
frmPayment::Checked frmPayment::OfferCharge() {
    const ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    const QString kind = kinds_[category_].trimmed();
    // An empty result means No and lets the typed amount follow. Any other result ends the offer
    // and is handed on to the caller.
    auto ask = [&](const QString& text, Currency amount) -> std::optional<Checked> {
        MessageSpec question{QStringLiteral("Post A Charge?"), text, Icon::None,
                             Buttons::YesNoCancel, 1, true};
        // Cancel closes the window, and with it the allocation being typed:
        // Esc and the close box stay instead, with everything as typed and no
        // category chosen, as Cancel on the warning before leaves it.
        question.escape = StayAnswer;
        const Answer a = ctx_.dialogs().message(question);
        if (a == Answer::Yes)
            return PostChargeFromPayment(amount) ? Checked::Stop : Checked::Refused;
        if (a == StayAnswer) {
            category_ = 0;
            return Checked::Stop;
        }
        if (a != Answer::No) {
            ClosePaymentWindow();
            return Checked::Closed;
        }
        return std::nullopt;
    };
    if (kind.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0) {
        const Currency tuition = AccountTuition(st);
        if (auto done = ask(QStringLiteral("This is a Tuition Category.") + crlf + PayerName(st) +
                                QStringLiteral("'s tuition is ") + CurrencyText(tuition) +
                                QStringLiteral(".") + crlf + QStringLiteral("Post that amount?"),
                            tuition))
            return *done;
    } else if (const Currency fixed = Currency::fromLeadingNumber(kind); fixed > Currency()) {
        if (auto done = ask(QStringLiteral("This is a Fixed Category.  The fixed amount is") +
                                crlf + CurrencyText(fixed) + QStringLiteral(".") + crlf +
                                QStringLiteral("Post that amount?"),
                            fixed))
            return *done;
    }
    const auto answer = ctx_.dialogs().input(platform::AmountInput(
        QStringLiteral("Enter A Charge"),
        QStringLiteral("Carefully, enter a valid charge for ") +
            lstBalWindow->item(category_ - 1)->text().mid(3, 9) + crlf + crlf +
            QStringLiteral("Entering an invalid amount or pressing <Esc> will "
                           "terminate the Payment Window.")));
    const Currency charge =
        answer ? Currency::parseAmount(*answer).value_or(Currency()) : Currency();
    // Both limits are themselves accepted. Text that is no amount was turned into zero above and
    // is judged by the same range; a refused entry closes the window, as the prompt says.
    if (!answer || answer->isEmpty() || charge < LeastCharge || charge > GreatestCharge) {
        ctx_.dialogs().beep();
        ClosePaymentWindow();
        return Checked::Closed;
    }
    // Once the charge is posted, Stop lets a save go on and take the payment against it, with
    // category_ still set.
    return PostChargeFromPayment(charge) ? Checked::Stop : Checked::Refused;
}

bool frmPayment::PostChargeFromPayment(Currency chargeAmount) {
    const int category = category_;
    if (!PostCharge(ctx_, category, chargeAmount, txtMemo->text())) {
        // Said in its box; no payment is taken over a charge that is not there.
        nothingRecorded();
        return false;
    }
    // Refilled so that the new charge shows in the balances. The row is then chosen again from the
    // category number: category 4 is row 3.
    LoadPaymentCategories();
    lstBalWindow->setCurrentRow(category - 1);
    return true;
}

// --- saving an allocation --------------------------------------------------------------

void frmPayment::cmdSave_Click() {
    ProgramState& st = ctx_.state;
    // saving_ is true for the whole handler and goes back to its former value on every return, the
    // early ones included.
    const QScopedValueRollback saving(saving_, true);
    // With the payment recorded there is nothing left to post, so the button leaves the window
    // instead.
    if (recorded_) {
        cmdEscape_Click();
        return;
    }
    // An amount that is no figure is refused before any question about the category.
    if (!autoApplied_ && !Currency::parseAmount(txtPayment->text())) {
        ctx_.dialogs().beep();
        showHelpEnteringPayment();
        return;
    }
    if (!autoApplied_) {
        const int line = ControlEvents::ChosenLine(lstBalWindow);
        if (line < 0) { // no category chosen: refused, with the help
            ctx_.dialogs().beep();
            showHelpEnteringPayment();
            return;
        }
        const Checked checked = CategoryChecks(line);
        // Closed means the window's state has been cleared, so nothing below may use it. Stop
        // passes here and is sorted out by the category_ test that follows.
        if (checked == Checked::Closed || checked == Checked::Refused)
            return;
    }
    // A card on file of no known kind waits for one to be picked.
    if (category_ == 0 || (cardMode_ > 0 && cboCharge->currentIndex() < 0)) {
        ctx_.dialogs().beep();
        return;
    }
    const QString crlf = st.CrLf;
    if (!referenceGivenOrWaived())
        return;
    // With 100.00 remaining, a payment of 100.00 passes without a question, while 120.00 leaves
    // -20.00 and asks. Anything but Yes returns to the payment box with nothing posted.
    if (remaining_ - paymentAmount_ < Currency()) {
        const Answer a = ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Amount Exceeds TOTAL PAID - You sure?"),
                        QStringLiteral("You are attempting to record a payment amount") + crlf +
                            QStringLiteral("greater than the TOTAL PAID!") + crlf + crlf +
                            QStringLiteral("How can that be?  Are you sure?"),
                        Icon::Critical, Buttons::YesNo, 2, true});
        if (a != Answer::Yes) {
            txtPayment->setFocus();
            return;
        }
    }
    // The last test before the record is built: it refuses a zero payment, which includes a box
    // that could not be read, and a total box holding no valid total.
    if (paymentAmount_.isZero() || category_ == 0 || !PaymentTotal(txtCheckAmnt->text())) {
        ctx_.dialogs().beep();
        showHelpEnteringPayment();
        return;
    }

    const bool lateFee = category_ == lateFee_;
    // Judged on the balance after this payment: 100.00 owed less 40.00 gives 60.00. An empty
    // status means the balance does not settle it, so the user decides between "P" and "Z".
    QString status = StatusAfterPayment(AccountBalances(st)[category_] - paymentAmount_, lateFee);
    if (status.isEmpty())
        status =
            AskRecordCategoryPaid(ctx_) == Answer::Yes ? QStringLiteral("P") : QStringLiteral("Z");
    // Only for a tuition category other than the late fee one, with option 1 set to 1. It has to
    // come before AllocationRecord, which takes transaction_ with any split already in it.
    if (!lateFee && legacy::Val(st.config.ConfigOptions[1]) == 1 &&
        kinds_[category_].trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        ApportionPayment();

    const QString rate = rates_[category_];
    takeEntries(paymentAmount_, rate);
    const TransactionRecord record =
        AllocationRecord(st, transaction_, category_, paymentAmount_, rate);
    transaction_.Method = record.Method;
    // Made once, at the first allocation; later allocations add their lines under the same
    // heading.
    if (receipt_.heading.isEmpty())
        receipt_.heading = ReceiptHeading(st, Label6->text(), txtReference->text());
    // LinesOfAllocation adds to the totals and may end a summed mode before anything is posted.
    // These copies let a refused posting put modes and totals back, so that the amount is not
    // counted twice on a retry.
    const int modes[2] = {cardMode_, eftMode_};
    const Currency totals[2] = {cardTotal_, eftTotal_};
    const Lines lines = LinesOfAllocation(paymentAmount_);
    const int number = PostAllocation(ctx_, record, paymentAmount_, status,
                                      [&](Posting& p) { return WriteLines(p, lines); });
    // Cleared whether or not the posting succeeded, so that one allocation's split does not carry
    // over into the next.
    ClearApportionment(transaction_);
    autoApplied_ = false;
    if (number == 0) {
        // Reported; nothing of this allocation counts, its line neither.
        cardMode_ = modes[0];
        eftMode_ = modes[1];
        cardTotal_ = totals[0];
        eftTotal_ = totals[1];
        nothingRecorded();
        return;
    }
    anyRecorded_ = true;
    refusedWithNoneRecorded_ = false;
    LinesWritten(lines);
    if (ReceiptOptionOn(st))
        AddReceiptLine(receipt_, total_, number, categoryName_, record.Amount);
    LoadPaymentCategories();

    txtTransNum->setText(QStringLiteral(" ") + QString::number(st.files.TransactionCount + 1));
    // The exchange hands over the amount and leaves zero behind. On false, part of the payment is
    // still to be allocated and the boxes stay open for the next one.
    if (!allocated(std::exchange(paymentAmount_, Currency()))) {
        txtPayment->setFocus();
        return;
    }
    for (QLineEdit* box : {txtCheckAmnt, txtReference, txtMemo, txtPayment})
        box->setEnabled(false);
    showBalance();
    if (!ReceiptOptionOn(st))
        return;
    ctx_.dialogs().beep();
    const Answer print = ctx_.dialogs().message(QStringLiteral("Receipt"),
                                                QStringLiteral("Do you want to Print A Receipt?"),
                                                Icon::None, Buttons::YesNo);
    // Only No leaves the receipt unprinted. A printed one is cleared, and an unprinted one stays
    // readable through receipt() until the window closes.
    if (print != Answer::No) {
        PrintPaymentReceipt(ctx_, receipt_);
        receipt_.clear();
    }
}

// Asks whether to divide the payment over the classes and changes transaction_ only on Yes.
// Without that, the payment is posted undivided.
void frmPayment::ApportionPayment() {
    const ProgramState& st = ctx_.state;
    const int classes = AccountClassCount(st);
    if (classes <= 0)
        return; // nothing to divide by
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Apportion?"),
                    QStringLiteral("Allocate this payment equally among ") +
                        (ChargesFamily(st) ? QStringLiteral("the family's ")
                                           : QStringLiteral("the student's ")) +
                        QString::number(classes) + QStringLiteral(" classes?"),
                    Icon::Question, Buttons::YesNo});
    if (a == Answer::Yes)
        ApportionEqually(transaction_, st, paymentAmount_);
}

// --- help and leaving ------------------------------------------------------------------

void frmPayment::showHelpEnteringPayment() {
    // Cleared first, so that a refused entry leaves no amount behind for a later step to use.
    paymentAmount_ = Currency();
    PaymentWindow::showHelpEnteringPayment();
}

void frmPayment::cmdEscape_Click() {
    if (leaving_)
        return;
    // After a refusal with none of the payment on file there is nothing for
    // the audit to miss: the window just closes.
    if (!remaining_.isZero() && !refusedWithNoneRecorded_) {
        const QString crlf = ctx_.state.CrLf;
        const QString rest = CurrencyText(remaining_);
        const Answer warned = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("WARNING - Important Message - WARNING"),
            QStringLiteral("You are trying to exit this transaction") + crlf +
                QStringLiteral("without allocating all of this person's payment!") + crlf + crlf +
                QStringLiteral("You must allocate the ") + rest + QStringLiteral(" or else") +
                crlf + QStringLiteral("your Daily Audit will not balance!") + crlf + crlf +
                QStringLiteral("This is a serious accounting error!") + crlf + crlf +
                QStringLiteral("Click Cancel to allocate the remaining ") + rest +
                QStringLiteral("."),
            Icon::Critical, Buttons::OKCancel, 2, true});
        ctx_.dialogs().beep();
        if (warned != Answer::OK)
            return;
        const Answer sure = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Unallocated Balance"), QStringLiteral("You sure you want to exit?"),
            Icon::Question, Buttons::YesNo, 2});
        if (sure != Answer::Yes) {
            ctx_.dialogs().beep();
            return;
        }
    }
    ClosePaymentWindow();
}

// The one place where the window is left. It asks nothing about unallocated money; that belongs to
// cmdEscape_Click.
void frmPayment::ClosePaymentWindow() {
    if (leaving_)
        return;
    // Set before anything else, because SendPendingTotals can open message boxes and a second
    // close during them must do nothing.
    leaving_ = true;
    // Has to run before the state is cleared and the window left, as it still needs the modes, the
    // totals and the account.
    SendPendingTotals();
    rates_ = {};
    kinds_ = {};
    remaining_ = Currency();
    category_ = 0;
    recorded_ = false;
    receipt_.clear();
    lstBalWindow->clear();
    hide();
    LeavePostingWindow(ctx_, WindowName);
}

void frmPayment::closeWindow() {
    ClosePaymentWindow();
}

} // namespace bv
