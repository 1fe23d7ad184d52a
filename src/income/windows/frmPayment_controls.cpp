#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmPayment.h"
#include "income/windows/paymentby.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace bv {

frmPayment::frmPayment(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmPayment"));
    setWindowTitle(QStringLiteral("Enter A Payment"));
    events_ = new ControlEvents(this);
    buildControls();
}

void frmPayment::buildControls() {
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

    Label6 = MakeTotalLabel(this, QStringLiteral("Label6"));
    txtCheckAmnt = MakeTextBox(this, QStringLiteral("txtCheckAmnt"),
                               QStringLiteral(" Enter The Total Amount Of The Payment "));
    Label2 = MakeLabel(this, QStringLiteral("Label2"),
                       QStringLiteral("Reference                   Transaction   Unallocated"));
    txtReference = MakeTextBox(this, QStringLiteral("txtReference"),
                               QStringLiteral(" Enter Check Or Credit Card Number or EFT "));
    txtReference->setMaxLength(16);
    txtTransNum = MakeTextBox(this, QStringLiteral("txtTransNum"),
                              QStringLiteral(" Income Transaction Number "));
    txtTransNum->setReadOnly(true);
    txtTransNum->setFocusPolicy(Qt::NoFocus);
    lblRemaining = MakeLabel(this, QStringLiteral("lblRemaining"));
    Label4 = MakeLabel(this, QStringLiteral("Label4"),
                       QStringLiteral("Memo                    Amount"));
    txtMemo = MakeTextBox(this, QStringLiteral("txtMemo"), QStringLiteral(" Enter Optional Memo "));
    txtMemo->setMaxLength(12);
    txtPayment = MakeTextBox(this, QStringLiteral("txtPayment"),
                             QStringLiteral(" Enter Amount Of Payment To A Category "));
    txtPayment->setMaxLength(8);
    for (QLabel* heading : {Label2, Label4})
        heading->setFont(fixed);

    lstBalWindow = MakeList(this, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Double-Click The Category "));
    lstBalWindow->setFont(fixed);
    lstBalWindow->setMinimumHeight(twipsToPixels(2700));
    lstBalWindow->setMinimumWidth(twipsToPixels(4600));
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstBalWindow_DblClick(lstBalWindow->row(item)); });
    connect(lstBalWindow, &QListWidget::itemPressed, this, [this] { closeIfRecorded(); });
    lblBalance = MakeLabel(this, QStringLiteral("lblBalance"));
    Label3 = MakeLabel(this, QStringLiteral("Label3"));
    lblIncDate = MakeLabel(this, QStringLiteral("lblIncDate"), QString(),
                           QStringLiteral(" Payment Will Be Dated "));

    cmdSave = MakeButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"), QString(),
                         [this] { cmdSave_Click(); });
    cmdEscape = MakeButton(this, QStringLiteral("cmdEscape"), QStringLiteral("Esc"), QString(),
                           [this] { cmdEscape_Click(); });
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QString(),
                         [this] { cmdHelp_Click(); });
    // The cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEscape_Click(); });

    // Enter moves on as Tab does; the entry boxes show where the typing goes.
    events_->attach(txtCheckAmnt,
                    EntryBoxHandlers(txtCheckAmnt, {.lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                                    .change = [this] { txtCheckAmnt_Change(); }}));
    events_->attach(txtReference,
                    EntryBoxHandlers(txtReference, {.lostFocus = [this] { txtReference_LostFocus(); }}));
    events_->attach(txtMemo, EntryBoxHandlers(txtMemo, {.gotFocus = [this] { txtMemo_GotFocus(); }}));
    events_->attach(txtPayment, EntryBoxHandlers(txtPayment));
    events_->attach(lstBalWindow, {.keyPress = EnterMovesOn()});
    // Leaving the card list goes to the TOTAL box.
    events_->attach(cboCharge, {.lostFocus = [this] { txtCheckAmnt->setFocus(); }});

    auto* grid = new QGridLayout(this);
    grid->addWidget(fraPaymentBy, 0, 0, 1, 3);
    grid->addWidget(Label6, 0, 3);
    grid->addWidget(txtCheckAmnt, 0, 4);
    grid->addWidget(Label2, 1, 0, 1, 3);
    grid->addWidget(txtReference, 2, 0);
    grid->addWidget(txtTransNum, 2, 1);
    grid->addWidget(lblRemaining, 2, 2);
    grid->addWidget(Label4, 3, 0, 1, 3);
    grid->addWidget(txtMemo, 4, 0);
    grid->addWidget(txtPayment, 4, 1);
    grid->addWidget(cmdSave, 2, 4);
    grid->addWidget(cmdEscape, 3, 4);
    grid->addWidget(cmdHelp, 4, 4);
    grid->addWidget(lstBalWindow, 5, 0, 1, 5);
    grid->addWidget(lblBalance, 6, 0, 1, 2);
    grid->addWidget(Label3, 6, 2, 1, 3);
    grid->addWidget(lblIncDate, 7, 0, 1, 5);
    KeepColumnsSteady(grid, 2, lblRemaining, {lblBalance, Label3, lblIncDate});
    SetTabOrder({optCheck, optCash, optCharge, cboCharge, txtCheckAmnt, txtReference, txtMemo,
                 txtPayment, lstBalWindow, cmdSave, cmdEscape, cmdHelp});
}

} // namespace bv
