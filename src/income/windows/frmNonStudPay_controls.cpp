#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmNonStudPay.h"
#include "income/windows/paymentby.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace bv {

frmNonStudPay::frmNonStudPay(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmNonStudPay"));
    setWindowTitle(QStringLiteral("Enter A Non Student Payment"));
    events_ = new ControlEvents(this);
    buildControls();
}

void frmNonStudPay::buildControls() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    const PaymentByControls by = MakePaymentBy(this);
    fraPaymentBy = by.fraPaymentBy;
    optCheck = by.optCheck;
    optCash = by.optCash;
    optCharge = by.optCharge;
    cboCharge = by.cboCharge;
    connect(optCheck, &QRadioButton::clicked, this, [this] { optCheck_Click(); });
    connect(optCash, &QRadioButton::clicked, this, [this] { optCash_Click(); });
    connect(optCharge, &QRadioButton::clicked, this, [this] { optCharge_Click(); });
    connect(cboCharge, &QComboBox::activated, this, [this](int i) { cboCharge_Click(i); });

    Label4 = MakeTotalLabel(this, QStringLiteral("Label4"));
    txtCheckAmnt = MakeTextBox(this, QStringLiteral("txtCheckAmnt"),
                               QStringLiteral(" Enter The Total Amount Of The Payment "));
    Label1 = MakeLabel(this, QStringLiteral("Label1"),
                       QStringLiteral("Reference                    Transaction   Unallocated"));
    txtReference = MakeTextBox(this, QStringLiteral("txtReference"),
                               QStringLiteral(" Enter Check OR Credit Card Number "));
    txtReference->setMaxLength(16);
    lblTransNum = MakeLabel(this, QStringLiteral("lblTransNum"));
    lblRemaining = MakeLabel(this, QStringLiteral("lblRemaining"), QString(),
                             QStringLiteral(" Amount Of Total Payment As Yet To Be Allocated To A "
                                            "Category "));
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Memo                    Amount"));
    txtMemo = MakeTextBox(this, QStringLiteral("txtMemo"));
    txtMemo->setMaxLength(12);
    txtPayment = MakeTextBox(this, QStringLiteral("txtPayment"),
                             QStringLiteral(" Enter Amount Of Payment To A Category "));
    txtPayment->setMaxLength(8);
    for (QLabel* heading : {Label1, Label2})
        heading->setFont(fixed);

    lstBalWindow = MakeList(this, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Double-Click The Category "));
    lstBalWindow->setFont(fixed);
    lstBalWindow->setMinimumHeight(QFontMetrics(fixed).lineSpacing() * 11); // all ten at once
    lstBalWindow->setMinimumWidth(twipsToPixels(4600));
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstBalWindow_DblClick(lstBalWindow->row(item)); });
    connect(lstBalWindow, &QListWidget::itemPressed, this, [this] { closeIfRecorded(); });
    Label3 = MakeLabel(this, QStringLiteral("Label3"));
    lblIncDate = MakeLabel(this, QStringLiteral("lblIncDate"), QString(),
                           QStringLiteral(" Payment Will Be Dated "));

    cmdSave = MakeButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), QString(),
                         [this] { cmdSave_Click(); });
    cmdEscape = MakeButton(this, QStringLiteral("cmdEscape"), QStringLiteral("Esc"), QString(),
                           [this] { cmdEscape_Click(); });
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QString(),
                         [this] { cmdHelp_Click(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEscape_Click(); });

    // Enter moves on as Tab does; the entry boxes show where the typing goes.
    // Once the payment is recorded, touching any of them closes the window.
    auto closeIfRecordedNow = [this] { closeIfRecorded(); };
    events_->attach(txtCheckAmnt,
                    EntryBoxHandlers(txtCheckAmnt, {.gotFocus = closeIfRecordedNow,
                                                    .lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                                    .change = [this] { txtCheckAmnt_Change(); }}));
    events_->attach(txtReference, EntryBoxHandlers(txtReference, {.gotFocus = closeIfRecordedNow}));
    events_->attach(txtMemo, EntryBoxHandlers(txtMemo, {.change = closeIfRecordedNow}));
    events_->attach(txtPayment, EntryBoxHandlers(txtPayment, {.gotFocus = closeIfRecordedNow,
                                                              .change = closeIfRecordedNow}));
    events_->attach(lstBalWindow, {.keyPress = EnterMovesOn()});
    // Leaving the card list goes to the TOTAL box.
    events_->attach(cboCharge, {.lostFocus = [this] { txtCheckAmnt->setFocus(); }});

    auto* grid = new QGridLayout(this);
    grid->addWidget(fraPaymentBy, 0, 0, 1, 3);
    grid->addWidget(Label4, 0, 3);
    grid->addWidget(txtCheckAmnt, 0, 4);
    grid->addWidget(Label1, 1, 0, 1, 3);
    grid->addWidget(txtReference, 2, 0);
    grid->addWidget(lblTransNum, 2, 1);
    grid->addWidget(lblRemaining, 2, 2);
    grid->addWidget(Label2, 3, 0, 1, 3);
    grid->addWidget(txtMemo, 4, 0);
    grid->addWidget(txtPayment, 4, 1);
    grid->addWidget(cmdSave, 2, 4);
    grid->addWidget(cmdEscape, 3, 4);
    grid->addWidget(cmdHelp, 4, 4);
    grid->addWidget(lstBalWindow, 5, 0, 1, 5);
    grid->addWidget(Label3, 6, 0, 1, 5);
    grid->addWidget(lblIncDate, 7, 0, 1, 5);
    KeepColumnsSteady(grid, 2, lblRemaining, {lblTransNum, Label3, lblIncDate});
    SetTabOrder({optCheck, optCash, optCharge, cboCharge, txtCheckAmnt, txtReference, txtMemo,
                 txtPayment, lstBalWindow, cmdSave, cmdEscape, cmdHelp});
}

} // namespace bv
