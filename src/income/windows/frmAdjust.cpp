#include "income/windows/frmAdjust.h"

#include "core/data/lookups.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/frmHelp.h"
#include "core/windows/navigator.h"
#include "income/adjustments.h"
#include "income/categories.h"
#include "income/charges.h"
#include "income/payments.h"
#include "income/windows/postingwindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

namespace {

const QString WindowName = QStringLiteral("frmAdjust");

} // namespace

void frmAdjust::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmAdjust>(navigator, ctx, WindowName);
}

void frmAdjust::Form_Load() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR")); // its lists are rebuilt later
    setWindowTitle(QStringLiteral("Post an Adjustment for ") + PayerName(ctx_.state));
    resize(twipsToPixels(6600), twipsToPixels(4600));
    centreOnScreen(this, -320);
    fillCategoryList();
    category_ = 0;
}

void frmAdjust::fillCategoryList() {
    FillBalanceList(ctx_, lstBalWindow);
}

void frmAdjust::lstBalWindow_DblClick(int row) {
    category_ = row + 1;
}

void frmAdjust::txtCharge_LostFocus() {
    ChargeAmount = Currency::fromLeadingNumber(txtCharge->text());
}

void frmAdjust::cmdSave_Click() {
    txtCharge_LostFocus();
    lstBalWindow_DblClick(lstBalWindow->currentRow());
    cmdSave->setFocus();
    const QString line = category_ >= 1 && category_ <= 20
                             ? lstBalWindow->item(category_ - 1)->text()
                             : QString();
    const QString explanation = txtDescription->text();
    if (AdjustmentRefused(explanation, category_, line, ChargeAmount)) {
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
    // The EFT credit for an EFT account's lowered balance is asked here, before
    // anything is written, once the EFT accounts are part of the program.
    if (!PostAdjustment(ctx_, *adjustment))
        return; // reported; the entries stay for another try
    fillCategoryList();
    category_ = 0;
    ChargeAmount = Currency();
    txtCharge->clear();
    txtCharge->setFocus();
}

void frmAdjust::cmdMenu_Click(int index) {
    if (index != 1)
        return;
    frmHelp::showTopic(ctx_, 251, 268, QStringLiteral("Posting An Adjustment"));
    category_ = 0;
    ChargeAmount = Currency();
    lstBalWindow->setCurrentRow(0);
    txtCharge->clear();
    txtCharge->setFocus();
}

void frmAdjust::cmdEscape_Click() {
    if (leaving_)
        return;
    leaving_ = true;
    category_ = 0;
    lstBalWindow->clear();
    hide();
    LeavePostingWindow(ctx_, WindowName, false);
}

void frmAdjust::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdEscape_Click();
}

} // namespace bv
