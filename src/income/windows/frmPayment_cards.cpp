// The payment window's card on file and EFT debits.

#include "core/data/postingjournal.h"
#include "core/values/legacy.h"
#include "income/cardbatch.h"
#include "income/charges.h"
#include "income/eft.h"
#include "income/payments.h"
#include "income/windows/frmPayment.h"
#include "income/windows/paymentby.h"
#include "records/cardonfile.h"
#include "records/studentfields.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Goes with the "F" or "S" given to FindCardOnFile. Both must follow ChargesFamily, or a family's
// number would be looked up among the students.
int accountNumber(const ProgramState& st) {
    return ChargesFamily(st) ? st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber;
}

// Only Yes counts as true, so any other way of ending the box is taken as No.
bool askYesNo(AppContext& ctx, const QString& title, const QString& text) {
    return ctx.dialogs().message(MessageSpec{title, text, Icon::None, Buttons::YesNo}) ==
           Answer::Yes;
}

} // namespace

void frmPayment::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and are no new opening. cardAsked_ keeps later shows from asking again.
    if (event->spontaneous() || cardAsked_)
        return;
    cardAsked_ = true;
    // Asked once the window stands on screen, so that the question stands over
    // it.
    QTimer::singleShot(0, this, [this] {
        // The timer fires on a later turn of the event loop, by which time the window may have
        // been hidden or left.
        if (isVisible() && !leaving_)
            CardOnFileQuestion();
    });
}

// Clears every card and EFT mode first, so that each early return leaves an ordinary payment with
// no extra lines. Only a Yes to the first question turns the card on.
void frmPayment::CardOnFileQuestion() {
    ProgramState& st = ctx_.state;
    cardAsked_ = true;
    payerRecord_ = 0;
    cardMode_ = 0;
    acceptedCardMode_ = 0;
    eftMode_ = 0;
    const bool family = ChargesFamily(st);
    if (!QFileInfo::exists(CardFilePath(st)))
        return; // no card on file; the file is not made by a look
    const CardOnFile found = FindCardOnFile(
        CardFilePath(st), family ? QStringLiteral("F") : QStringLiteral("S"), accountNumber(st));
    if (!found.readOk || found.position == 0)
        return;
    // Kept even if the card is then declined; with cardMode_ at 0 no card line is made from it.
    payerRecord_ = found.position;
    const QString crlf = st.CrLf;
    if (!askYesNo(ctx_, QStringLiteral("Credit Card Account"),
                  QStringLiteral("This Account has a Credit Card on file.") + crlf + crlf +
                      QStringLiteral("Will this be a Credit Card Payment?")))
        return;
    // Yes gives 2, one card line for the sum, and No gives 1, a line per allocation. It must be
    // set before cardOption(true), which does nothing while it is 0.
    acceptedCardMode_ = askYesNo(ctx_, QStringLiteral("Multiple CC Transactions?"),
                                 QStringLiteral("Will there be MULTIPLE Transactions for ") +
                                     PayerName(st) + QStringLiteral("?"))
                            ? 2
                            : 1;
    optCharge->setChecked(true);
    ChoosePaymentOption(PaymentOption::Charge, txtReference, cboCharge, Label6,
                        transaction_.Method);
    cardOption(true);
    txtCheckAmnt->setFocus();
}

// Cash or Check (keep false) leave the card and EFT modes and drop their
// totals; Charge (keep true) takes up the card on file again once accepted.
void frmPayment::cardOption(bool keep) {
    if (!keep) {
        cardMode_ = 0;
        eftMode_ = 0;
        cardTotal_ = Currency();
        eftTotal_ = Currency();
        return;
    }
    if (acceptedCardMode_ == 0)
        return;
    cardMode_ = acceptedCardMode_;
    txtReference->setText(QStringLiteral("CC Pay"));
    Label6->setText(QStringLiteral("TOTAL Charge"));
    const CardOnFile found =
        FindCardOnFile(CardFilePath(ctx_.state),
                       ChargesFamily(ctx_.state) ? QStringLiteral("F") : QStringLiteral("S"),
                       accountNumber(ctx_.state));
    // The method doubles as the row in the card list, except that 6 stands in row 3 and is still
    // stored as 6. With -1 no row is chosen and Method is left as it was, so cmdSave_Click waits
    // until a card is picked.
    const int16_t method =
        found.readOk && found.position > 0 ? CardMethodOf(found.card.clearNumber()) : int16_t(-1);
    // The card list: Visa, MasterCard, Discover, Amer Exp; none for another
    // number.
    const int index = method == 6 ? 3 : method;
    cboCharge->setCurrentIndex(index);
    if (index >= 0)
        transaction_.Method = method;
}

// Finds "EFT" anywhere in the reference, in any case, so "eft 12" becomes plain "EFT", the text
// other methods compare with. The mode is worked out anew each time, so a reference without it
// turns EFT off. False means the entry was refused and the focus is back in the box.
bool frmPayment::EftReferenceCheck() {
    ProgramState& st = ctx_.state;
    eftMode_ = 0;
    if (!txtReference->text().contains(QLatin1String("EFT"), Qt::CaseInsensitive))
        return true;
    eftMode_ = 1;
    if (!AccountHasEftAccount(st, ChargesFamily(st), accountNumber(st))) {
        ctx_.dialogs().message(MessageSpec{QStringLiteral("Entry Problem"),
                                           QStringLiteral("Sorry, this is not one of your EFT "
                                                          "Accounts."),
                                           Icon::None, Buttons::OK});
        eftMode_ = 0;
        txtReference->clear();
        txtReference->setFocus();
        return false;
    }
    txtReference->setText(QStringLiteral("EFT"));
    if (askYesNo(ctx_, QStringLiteral("Multiple EFT Transactions?"),
                 QStringLiteral("Will there be MULTIPLE Transactions for ") + PayerName(st) +
                     QStringLiteral("?"))) {
        eftMode_ = 2;
        Label6->setText(QStringLiteral("TOTAL Charge"));
    }
    return true;
}

// Works out what to send with this allocation and asks its questions before the posting begins. In
// mode 2, allocations of 40.00 and 60.00 give nothing for the first, answered No, and 100.00 for
// the second, answered Yes. The mode then drops to 1, so a further allocation gets its own line.
frmPayment::Lines frmPayment::LinesOfAllocation(Currency amount) {
    ProgramState& st = ctx_.state;
    Lines lines;
    // A summed mode adds the allocation and asks whether it is the last one.
    auto sent = [&](int& mode, Currency& total, const QString& title) {
        if (mode == 2) {
            total += amount;
            if (!askYesNo(ctx_, title,
                          QStringLiteral("Is this the FINAL Transaction for ") + PayerName(st) +
                              QStringLiteral("?")))
                return Currency();
            mode = 1;
            const Currency all = total;
            total = Currency();
            return all;
        }
        return mode == 1 ? amount : Currency();
    };
    lines.eft = sent(eftMode_, eftTotal_, QStringLiteral("Last EFT Payment Transaction?"));
    if (lines.eft > Currency()) {
        lines.eftAccount =
            EftAccountOrMessage(ctx_, EftReference(ChargesFamily(st), accountNumber(st)));
        // An EFT amount may stand only beside an account, because WriteLines dereferences
        // eftAccount whenever the amount is above zero.
        if (lines.eftAccount)
            EftDebitNotice(ctx_);
        else
            lines.eft = Currency();
    }
    lines.card = sent(cardMode_, cardTotal_, QStringLiteral("Last CC Payment Transaction?"));
    if (payerRecord_ == 0)
        lines.card = Currency();
    return lines;
}

// Writes into a posting that the caller owns and completes. False at the first line that fails
// tells the caller not to go on; with neither line due it returns true.
bool frmPayment::WriteLines(Posting& posting, const Lines& lines) {
    const QDate today = ctx_.clock().today();
    if (lines.eft > Currency() &&
        !SaveTheEFT(ctx_, posting, *lines.eftAccount, lines.eft, categoryName_))
        return false;
    return lines.card <= Currency() || WriteCardPayment(ctx_, posting, CardFilePath(ctx_.state),
                                                        payerRecord_, lines.card, today);
}

// Called only once the posting has gone through, so the notices never announce a line that was not
// stored.
void frmPayment::LinesWritten(const Lines& lines) {
    if (lines.eft > Currency())
        EftAppendedNotice(ctx_);
    if (lines.card > Currency())
        CardAppendedNotice(ctx_, lines.card);
}

// Covers a summed mode whose final question was never answered Yes: if 75.00 was added up and the
// window is closed, that sum is sent here in a posting of its own.
void frmPayment::SendPendingTotals() {
    Lines pending;
    if (eftMode_ == 2 && eftTotal_ > Currency()) {
        pending.eftAccount = EftAccountOrMessage(
            ctx_, EftReference(ChargesFamily(ctx_.state), accountNumber(ctx_.state)));
        if (pending.eftAccount) {
            pending.eft = eftTotal_;
            EftDebitNotice(ctx_);
        }
    }
    if (cardMode_ == 2 && payerRecord_ > 0)
        pending.card = cardTotal_;
    // Emptied before the posting, since the amounts now live in pending and a second call must
    // find nothing to send.
    eftTotal_ = cardTotal_ = Currency();
    eftMode_ = cardMode_ = 0;
    if (pending.eft <= Currency() && pending.card <= Currency())
        return;
    Posting posting(ctx_,
                    PostingAccountName(ctx_.state, QStringLiteral("the summed payment line")));
    // commit is tried only when every due line was written, and the notices follow only a commit
    // that succeeded.
    if (WriteLines(posting, pending) && posting.commit())
        LinesWritten(pending);
}

} // namespace bv
