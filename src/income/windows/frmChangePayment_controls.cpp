#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmChangePayment.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace bv {

frmChangePayment::frmChangePayment(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmChangePayment"));
    setWindowTitle(QStringLiteral("Change A Payment"));
    events_ = new ControlEvents(this);
    buildControls();
}

void frmChangePayment::buildControls() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Label2 = MakeLabel(
        this, QStringLiteral("Label2"),
        QStringLiteral("  Total Payment  Reference                 Memo              Amount"));
    Label2->setFont(fixed);
    txtCheckAmnt = MakeTextBox(
        this, QStringLiteral("txtCheckAmnt"),
        QStringLiteral(" Enter New Total Payment (To Void This Payment, Do NOT Change This Box "));
    txtCheckAmnt->setMaxLength(7);
    txtReference = MakeTextBox(this, QStringLiteral("txtReference"));
    txtReference->setMaxLength(16);
    txtMemo = MakeTextBox(this, QStringLiteral("txtMemo"));
    txtMemo->setMaxLength(12);
    txtPayment =
        MakeTextBox(this, QStringLiteral("txtPayment"),
                    QStringLiteral(" Enter The New Amount (To Delete The Payment, Enter Zero) "));
    txtPayment->setMaxLength(7);

    lstBalWindow = MakeList(this, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Double-Click The Category "));
    lstBalWindow->setFont(fixed);
    lstBalWindow->setMinimumHeight(twipsToPixels(2700));
    lstBalWindow->setMinimumWidth(twipsToPixels(4600));
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstBalWindow_DblClick(lstBalWindow->row(item)); });
    lblTrans = MakeLabel(this, QStringLiteral("lblTrans"));
    lblTodayDate = MakeLabel(this, QStringLiteral("lblTodayDate"), QString(),
                             QStringLiteral(" Right Click To Enter A Specific New Payment Date "));
    lblTodayDate->setWordWrap(true);

    cmdSave = MakeButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                         QStringLiteral(" Save The Changes "), [this] { cmdSave_Click(); });
    cmdEscape = MakeButton(this, QStringLiteral("cmdEscape"), QStringLiteral("Esc"), QString(),
                           [this] { cmdEscape_Click(); });
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QString(),
                         [this] { cmdHelp_Click(); });
    // The cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEscape_Click(); });

    // Every edit marks the payment changed; Enter moves on as Tab does.
    auto edited = [this](std::function<void()> change) {
        return [this, change] {
            if (!filling_)
                changed_ = true;
            if (change)
                change();
        };
    };
    events_->attach(
        txtCheckAmnt,
        EntryBoxHandlers(txtCheckAmnt, {.lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                        .change = edited([this] { txtCheckAmnt_Change(); })}));
    for (QLineEdit* b : {txtReference, txtMemo, txtPayment})
        events_->attach(b, EntryBoxHandlers(b, {.change = edited({})}));
    events_->attach(lstBalWindow, {.keyPress = EnterMovesOn()});
    events_->attach(lblTodayDate, {.click = [this] { lblTodayDate_Click(); },
                                   .rightClick = [this] { lblTodayDate_RightClick(); }});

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
