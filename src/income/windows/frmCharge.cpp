#include "income/windows/frmCharge.h"

#include "core/helptopics.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmHelp.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "income/categories.h"
#include "income/charges.h"
#include "income/payments.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

void frmCharge::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmCharge>(navigator, ctx, QStringLiteral("frmCharge"));
}

void frmCharge::Form_Load() {
    ProgramState& st = ctx_.state;
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR")); // its lists are rebuilt later
    placeWindow(QStringLiteral("Post A Charge for ") + PayerName(st), 4575, -310);
    FillCategoryList();
}

void frmCharge::FillCategoryList() {
    FillBalanceList(ctx_, lstBalWindow);
    const IncomeCategories cats = ReadIncomeCategories(IncomeCategoryFilePath(ctx_.state));
    kinds_ = cats.kinds;
}

void frmCharge::lstBalWindow_DblClick(int row) {
    category_ = row + 1;
    if (row < 0)
        return;
    txtDescription->setFocus();
    // Only an empty box, or one holding 0, is given the proposed amount.
    if (Currency::parseAmount(txtCharge->text()) != Currency())
        return;
    if (auto proposed = ProposedCharge(kinds_[category_], AccountTuition(ctx_.state))) {
        // What the box shows is what is posted.
        txtCharge->setText(proposed->toFixed2());
        ChargeAmount = Currency::parseAmount(txtCharge->text()).value_or(Currency());
    }
}

void frmCharge::cmdSave_Click() {
    // The amount as the box holds it now, even when the box still has the focus.
    txtCharge_LostFocus();
    lstBalWindow_DblClick(ControlEvents::ChosenLine(lstBalWindow));
    const QString line = category_ >= 1 ? lstBalWindow->item(category_ - 1)->text() : QString();
    const Currency balance = category_ >= 1 ? AccountBalances(ctx_.state)[category_] : Currency();
    if (amountNoFigure_ || ChargeRefused(category_, line, balance, ChargeAmount)) {
        showHelp();
        return;
    }
    if (!PostCharge(ctx_, category_, ChargeAmount, txtDescription->text()))
        return; // reported; the entries stay for another try
    FillCategoryList();
    category_ = 0;
    ChargeAmount = Currency();
    txtDescription->clear();
    txtCharge->clear();
    txtCharge->setFocus();
}

void frmCharge::showHelp() {
    frmHelp::showTopic(ctx_, help::PostingAnIndividualCharge, 2600);
}

void frmCharge::cmdMenu_Click(int index) {
    if (index == 1)
        showHelp();
}

void frmCharge::cmdEscape_Click() {
    leave();
}

} // namespace bv
