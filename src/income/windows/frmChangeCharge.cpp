/*
 * Changes or removes one posted charge of the current account. Loading reads the entry given by
 * the hand-over value and fills the boxes; Save takes the highlighted category and the typed
 * amount, then removes the entry at zero or rewrites it otherwise. The wording of the date label
 * doubles as state: as long as it contains "unless", no new date is asked for. A finished save and
 * Esc both end in btnEsc_Click, which sends the user back to the ledger.
 */
#include "income/windows/frmChangeCharge.h"

#include "core/data/lookups.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmHelp.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "core/windows/windowtables.h"
#include "income/categories.h"
#include "income/chargechanges.h"
#include "income/charges.h"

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

// Has to occur in the text of showEntryDate and stay out of the one lblTodayDate_Click writes,
// because Save reads the date choice from it.
const QLatin1String Unless("unless");

} // namespace

void frmChangeCharge::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmChangeCharge>(navigator, ctx, QStringLiteral("frmChangeCharge"));
}

void frmChangeCharge::Form_Load() {
    ProgramState& st = ctx_.state;
    placeWindow(QStringLiteral("Change A Posted Charge"), 4500, -650);
    FillBalanceList(ctx_, lstBalWindow);
    entryNumber_ = st.handOver.HandOverValue;
    if (const auto e = ReadAccountLedgerEntry(st, entryNumber_))
        entry_ = *e;
    showEntryDate();
    txtDescription->setText(entry_.Description.trimmed());
    showAmount(entry_.Amount);
    // The charge's own category is highlighted, and Save keeps it unless
    // another line is highlighted: a new amount alone stays where it was.
    if (entry_.Category >= 1 && entry_.Category <= 20)
        lstBalWindow->setCurrentRow(entry_.Category - 1);
    // Rows start at 0 and categories at 1, so row 4 is category 5.
    category_ = ControlEvents::ChosenLine(lstBalWindow) + 1;
    st.RecordChanged = 0;
    ctx_.dialogs().beep();
}

void frmChangeCharge::showEntryDate() {
    lblTodayDate->setText(QStringLiteral("The charge will be dated ") +
                          incomeDateText(legacy::dateFromDayNumber(entry_.EntryDate)) +
                          QStringLiteral(" unless you click here."));
}

void frmChangeCharge::lstBalWindow_DblClick(int row) {
    if (row < 0)
        return;
    category_ = row + 1;
    txtDescription->setFocus();
}

void frmChangeCharge::lblTodayDate_Click() {
    // Only the first click changes the text: the new wording lacks the word, so further clicks
    // leave it alone.
    if (lblTodayDate->text().contains(Unless))
        lblTodayDate->setText(QStringLiteral("This changed Charge Date will be ") +
                              incomeDateText(ctx_.state.incomeDate()) + QStringLiteral("."));
}

void frmChangeCharge::lblTodayDate_RightClick() {
    AskPostingDate(ctx_); // the record windows' date labels follow the income date
    // Puts "unless" back, which undoes an earlier click; the date just asked for applies only
    // after another click.
    showEntryDate();
}

void frmChangeCharge::cmdSave_Click() {
    ProgramState& st = ctx_.state;
    txtCharge_LostFocus(); // the amount as the box holds it now
    // What the list shows highlighted is what is saved, however it came to be.
    category_ = ControlEvents::ChosenLine(lstBalWindow) + 1;
    // Without a usable line the text stays empty and the balance zero, so neither the list nor the
    // balances are read with a bad index.
    const bool chosen = category_ >= 1 && category_ <= 20;
    const QString line = chosen ? lstBalWindow->item(category_ - 1)->text() : QString();
    const Currency balance = chosen ? AccountBalances(st)[category_] : Currency();
    // A refusal clears the category, the amount and the highlight, so the next Save needs a fresh
    // choice; the description and the date line stay.
    if (amountNoFigure_ || ChangedChargeRefused(category_, line, balance, ChargeAmount)) {
        ctx_.dialogs().beep();
        showHelp();
        category_ = 0;
        ChargeAmount = Currency();
        ChooseNoLine(lstBalWindow);
        txtCharge->clear();
        txtCharge->setFocus();
        return;
    }
    if (ChargeAmount.isZero()) {
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Void A Charge"),
            QStringLiteral("Remove (delete) posted charge No. ") + QString::number(entryNumber_) +
                QStringLiteral("?"),
            Icon::Question, Buttons::YesNo, 2, false});
        if (a != Answer::Yes)
            return;
        if (!VoidCharge(ctx_, entryNumber_, entry_))
            return; // reported; the window stays for another try
    } else if (!ChangeCharge(ctx_, entryNumber_, entry_, category_, ChargeAmount,
                             txtDescription->text(), !lblTodayDate->text().contains(Unless))) {
        // The window stays open with what was typed.
        return;
    }
    FillBalanceList(ctx_, lstBalWindow);
    OperationCompleteMessage(ctx_);
    btnEsc_Click();
}

void frmChangeCharge::showHelp() {
    frmHelp::showTopic(ctx_, help::ChangingACharge);
}

void frmChangeCharge::cmdMenu_Click(int index) {
    if (index == 1)
        showHelp();
}

void frmChangeCharge::btnEsc_Click() {
    // Once the window is leaving, a repeated call must not touch the hand-over values again.
    if (leaving_)
        return;
    entryNumber_ = 0;
    // Always opened from the ledger, which is loaded afresh.
    ctx_.state.handOver.CallerCode2 = QStringLiteral("Ledger");
    leave();
}

} // namespace bv
