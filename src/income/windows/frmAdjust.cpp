/*
 * Posts a correction to one category balance of the current student or family, optionally with a
 * matching EFT credit to the bank account. Saving runs in a fixed order: read the entries, refuse
 * bad ones, prepare the adjustment, offer the credit, then post. A refusal or a missing EFT entry
 * ends it before anything is written. category_ and ChargeAmount carry the entries between the
 * handlers and are reset after a posting or a refusal.
 */
#include "income/windows/frmAdjust.h"

#include "core/data/lookups.h"
#include "core/helptopics.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmHelp.h"
#include "core/windows/navigator.h"
#include "core/windows/windowtables.h"
#include "income/adjustments.h"
#include "income/categories.h"
#include "income/charges.h"
#include "income/eft.h"
#include "income/payments.h"
#include "records/studentfields.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

void frmAdjust::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmAdjust>(navigator, ctx, QStringLiteral("frmAdjust"));
}

void frmAdjust::Form_Load() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR")); // its lists are rebuilt later
    placeWindow(QStringLiteral("Post an Adjustment for ") + PayerName(ctx_.state), 4600, -320);
    FillBalanceList(ctx_, lstBalWindow);
    category_ = 0;
}

// Turns a zero-based row into a category counted from 1: row 0 is category 1. Zero is kept for
// "none chosen".
void frmAdjust::lstBalWindow_DblClick(int row) {
    category_ = row + 1;
}

void frmAdjust::cmdSave_Click() {
    // Called directly, so that reading the amount does not depend on the focus having left the
    // box. It has to come before amountNoFigure_ and ChargeAmount are used below.
    txtCharge_LostFocus();
    lstBalWindow_DblClick(ControlEvents::ChosenLine(lstBalWindow));
    cmdSave->setFocus();
    // The range check keeps item() from being asked for a row when nothing is chosen. Category 3
    // reads row 2; outside 1 to 20 the line stays empty and is judged with the other entries.
    const QString line = category_ >= 1 && category_ <= 20
                             ? lstBalWindow->item(category_ - 1)->text()
                             : QString();
    const QString explanation = txtDescription->text();
    if (amountNoFigure_ || AdjustmentRefused(explanation, category_, line, ChargeAmount)) {
        ctx_.dialogs().beep();
        cmdMenu_Click(1);
        return;
    }
    const auto adjustment = PrepareAdjustment(ctx_, category_, ChargeAmount, explanation);
    if (!adjustment) {
        ctx_.dialogs().beep();
        cmdMenu_Click(1);
        return;
    }
    // The EFT credit for an EFT account's lowered balance: asked before anything is written.
    const auto eft = OfferEftCredit(adjustment->change);
    if (eft && !*eft)
        return; // no entry for the account: said so, nothing written
    // A copy, because the description changes when an EFT credit goes along with the adjustment.
    Adjustment posted = *adjustment;
    std::function<bool(Posting&)> credit;
    if (eft) {
        posted.description = AdjustmentDescription(explanation, true);
        EftCreditNotice(ctx_);
        // Captures locals by reference, so it may run only while this method does, as it does
        // inside PostAdjustment. Without an EFT credit the function stays empty.
        credit = [&](Posting& posting) {
            return DoTheEft(ctx_, posting, **eft, posted.change, explanation,
                            line.mid(3, 9).trimmed());
        };
    }
    if (!PostAdjustment(ctx_, posted, credit))
        return; // reported; the entries stay for another try
    if (eft)
        EftAppendedNotice(ctx_);
    FillBalanceList(ctx_, lstBalWindow);
    category_ = 0;
    ChargeAmount = Currency();
    txtCharge->clear();
    txtCharge->setFocus();
}

// The result has three states: empty outside means no credit is wanted or possible, empty inside
// means the account has no usable entry, and a full value is the account to credit. The caller
// must test both levels.
std::optional<std::optional<EftAccount>> frmAdjust::OfferEftCredit(Currency change) {
    ProgramState& st = ctx_.state;
    const bool family = ChargesFamily(st);
    const int number = family ? st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber;
    // Only a lowered balance can be credited: a change of -25 goes on to the question, which shows
    // it as 25, while 0 or more returns here.
    if (change >= Currency() || !AccountHasEftAccount(st, family, number))
        return std::nullopt;
    const QString who = family ? QStringLiteral("family") : QStringLiteral("student");
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("EFT Account"),
        QStringLiteral("This %1 is an EFT Account.  Brelvano can make an EFT Transaction\r\n"
                       "to credit this %1's bank account with the %2?\r\n\r\n"
                       "Would you like Brelvano to do that in addition to crediting the Account "
                       "Ledger?")
            .arg(who, CurrencyText(-change)),
        Icon::Question, Buttons::YesNo);
    if (a != Answer::Yes)
        return std::nullopt;
    return EftAccountOrMessage(ctx_, EftReference(family, number));
}

// Index 1 shows the help and then clears the choice and the amount; the explanation stays as
// typed. cmdSave_Click uses it for refused entries too.
void frmAdjust::cmdMenu_Click(int index) {
    if (index != 1)
        return;
    showHelp();
    category_ = 0;
    ChargeAmount = Currency();
    ChooseNoLine(lstBalWindow);
    txtCharge->clear();
    txtCharge->setFocus();
}

void frmAdjust::showHelp() {
    frmHelp::showTopic(ctx_, help::PostingAnAdjustment);
}

void frmAdjust::cmdEscape_Click() {
    if (leaving_)
        return;
    lstBalWindow->clear();
    leave(false); // the ledger closes too
}

} // namespace bv
