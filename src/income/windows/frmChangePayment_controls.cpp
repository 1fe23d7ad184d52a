#include "core/helptopics.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmChangePayment.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

frmChangePayment::frmChangePayment(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmChangePayment"));
    setWindowTitle(QStringLiteral("Change A Payment"));
    events_ = new ControlEvents(this, ctx_);
    buildControls();
}

void frmChangePayment::buildControls() {
    MakePaymentChangeControls(this, *this, QStringLiteral(" Double-Click The Category "),
                              [this](int row) { lstBalWindow_DblClick(row); },
                              {.save = [this] { cmdSave_Click(); },
                               .escape = [this] { cmdEscape_Click(); },
                               .help = [this] { cmdHelp_Click(); }});
    lstBalWindow->setMinimumHeight(twipsToPixels(2700));
    lblTodayDate->setToolTip(QStringLiteral(" Right Click To Enter A Specific New Payment Date "));
    lblTodayDate->setWordWrap(true);

    // Enter moves on as Tab does.
    // In the money boxes a letter typed beeps and is not typed, and a paste
    // that is no figure gets the help; the box keeps what it held.
    const auto amountHelp = [this] { ShowHelpTopic(ctx_, help::ChangingAPayment); };
    events_->attach(txtCheckAmnt, PaymentMoneyBox(ctx_, txtCheckAmnt, amountHelp,
                                                  {.lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                                   .change = [this] {
                                                       if (!filling_)
                                                           txtCheckAmnt_Change();
                                                   }}));
    for (QLineEdit* b : {txtReference, txtMemo})
        events_->attach(b, EntryBoxHandlers(b));
    events_->attach(txtPayment, PaymentMoneyBox(ctx_, txtPayment, amountHelp));
    // Enter (or Space) chooses the category as a double-click does, and moves on to the memo.
    events_->attach(lstBalWindow, {.choose = [this] {
                                       lstBalWindow_DblClick(ControlEvents::ChosenLine(lstBalWindow));
                                   }});
    events_->attach(lblTodayDate, {.click = [this] { lblTodayDate_Click(); },
                                   .rightClick = [this] { lblTodayDate_RightClick(); }});
    // The only way to date the change: the keys reach it as the mouse does.
    ControlEvents::TakeKeysAsClicks(lblTodayDate);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label2, 0, 0, 1, 4);
    grid->addWidget(txtCheckAmnt, 1, 0);
    grid->addWidget(txtReference, 1, 1);
    grid->addWidget(txtMemo, 1, 2);
    grid->addWidget(txtPayment, 1, 3);
    grid->addWidget(lblTrans, 0, 4, 2, 1);
    grid->addWidget(lstBalWindow, 2, 0, 3, 4);
    grid->addWidget(cmdSave, 2, 4);
    grid->addWidget(cmdEscape, 3, 4);
    grid->addWidget(cmdHelp, 4, 4);
    grid->addWidget(lblTodayDate, 5, 0, 1, 5);
    SetTabOrder({txtCheckAmnt, txtReference, txtMemo, txtPayment, lstBalWindow, cmdSave, cmdEscape,
                 cmdHelp});
}

} // namespace bv
