#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmChangeNonStudPay.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace bv {

frmChangeNonStudPay::frmChangeNonStudPay(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmChangeNonStudPay"));
    setWindowTitle(QStringLiteral("Change A Non Student Payment"));
    events_ = new ControlEvents(this);
    buildControls();
}

void frmChangeNonStudPay::buildControls() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Label2 = MakeLabel(this, QStringLiteral("Label2"),
                       QStringLiteral("  Total Payment  Reference                 Memo              "
                                      "Amount"));
    Label2->setFont(fixed);
    txtCheckAmnt = MakeTextBox(this, QStringLiteral("txtCheckAmnt"),
                               QStringLiteral(" Enter New Total Payment (To Void This Payment, Do "
                                              "NOT Change This Box "));
    txtCheckAmnt->setMaxLength(7);
    txtReference = MakeTextBox(this, QStringLiteral("txtReference"));
    txtReference->setMaxLength(16);
    txtMemo = MakeTextBox(this, QStringLiteral("txtMemo"));
    txtMemo->setMaxLength(12);
    txtPayment = MakeTextBox(this, QStringLiteral("txtPayment"),
                             QStringLiteral(" Enter The New Amount (To Delete The Payment, Enter "
                                            "Zero) "));
    txtPayment->setMaxLength(7);

    lstBalWindow = MakeList(this, QStringLiteral("lstBalWindow"));
    lstBalWindow->setFont(fixed);
    lstBalWindow->setMinimumHeight(QFontMetrics(fixed).lineSpacing() * 11); // all ten at once
    lstBalWindow->setMinimumWidth(twipsToPixels(4600));
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstBalWindow_DblClick(lstBalWindow->row(item)); });
    lblTrans = MakeLabel(this, QStringLiteral("lblTrans"));
    lblTodayDate = MakeLabel(this, QStringLiteral("lblTodayDate"));
    lblTodayDate->setStyleSheet(QStringLiteral("color: red;"));

    cmdSave = MakeButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                         QStringLiteral(" Save The Changes "), [this] { cmdSave_Click(); });
    cmdEscape = MakeButton(this, QStringLiteral("cmdEscape"), QStringLiteral("Esc"), QString(),
                           [this] { cmdEscape_Click(); });
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QString(),
                         [this] { cmdHelp_Click(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEscape_Click(); });

    // Enter moves on as Tab does; any edit once the boxes are filled is a change.
    auto changed = [this] {
        if (loaded_)
            recordChanged_ = true;
    };
    events_->attach(txtCheckAmnt,
                    EntryBoxHandlers(txtCheckAmnt, {.lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                                    .change = changed}));
    for (QLineEdit* box : {txtReference, txtMemo, txtPayment})
        events_->attach(box, EntryBoxHandlers(box, {.change = changed}));
    events_->attach(lstBalWindow, {.keyPress = EnterMovesOn()});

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
