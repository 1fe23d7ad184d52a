#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmChangeNonStudPay.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

frmChangeNonStudPay::frmChangeNonStudPay(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmChangeNonStudPay"));
    setWindowTitle(QStringLiteral("Change A Non Student Payment"));
    events_ = new ControlEvents(this, ctx_);
    buildControls();
}

void frmChangeNonStudPay::buildControls() {
    MakePaymentChangeControls(this, *this, QString(),
                              [this](int row) { lstBalWindow_DblClick(row); },
                              {.save = [this] { cmdSave_Click(); },
                               .escape = [this] { cmdEscape_Click(); },
                               .help = [this] { cmdHelp_Click(); }});
    // All ten categories at once.
    lstBalWindow->setMinimumHeight(QFontMetrics(lstBalWindow->font()).lineSpacing() * 11);
    lblTodayDate->setStyleSheet(QStringLiteral("color: red;"));

    // Enter moves on as Tab does.
    // In the money boxes a letter typed beeps and is not typed, and a paste
    // that is no figure gets the help; the box keeps what it held.
    const auto amountHelp = [this] { showHelp(); };
    events_->attach(txtCheckAmnt, PaymentMoneyBox(ctx_, txtCheckAmnt, amountHelp,
                                                  {.lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                                   .change = [this] {
                                                       if (!filling_)
                                                           txtCheckAmnt_Change();
                                                   }}));
    for (QLineEdit* box : {txtReference, txtMemo})
        events_->attach(box, EntryBoxHandlers(box));
    events_->attach(txtPayment, PaymentMoneyBox(ctx_, txtPayment, amountHelp));
    // Enter (or Space) chooses the category as a double-click does, and moves on to the memo.
    events_->attach(lstBalWindow, {.choose = [this] {
                                       lstBalWindow_DblClick(ControlEvents::ChosenLine(lstBalWindow));
                                   }});

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0, 1, 4);
    grid->addWidget(txtCheckAmnt, 1, 0);
    grid->addWidget(txtReference, 1, 1);
    grid->addWidget(txtMemo, 1, 2);
    grid->addWidget(txtPayment, 1, 3);
    grid->addWidget(lstBalWindow, 2, 0, 3, 3);
    grid->addWidget(lblTrans, 2, 3);
    grid->addWidget(cmdSave, 3, 3);
    grid->addWidget(cmdEscape, 4, 3);
    grid->addWidget(cmdHelp, 5, 3);
    grid->addWidget(lblTodayDate, 5, 0, 1, 3);
    SetTabOrder({txtCheckAmnt, txtReference, txtMemo, txtPayment, lstBalWindow, cmdSave, cmdEscape,
                 cmdHelp});
}

} // namespace bv
