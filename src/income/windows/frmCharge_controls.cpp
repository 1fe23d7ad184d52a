#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmCharge.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace bv {

frmCharge::frmCharge(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Post A Charge to An Account Ledger"));
    events_ = new ControlEvents(this);
    buildControls();
    followIncomeDate(ctx_, this, [this](const QDate& date, bool) {
        lblLabelDate->setText(QStringLiteral("The date of this charge will be ") +
                              incomeDateText(date) + QStringLiteral("."));
    });
}

void frmCharge::buildControls() {
    auto* grid = new QGridLayout(this);
    auto* amountCaption = MakeLabel(this, QStringLiteral("Label1"),
                                    QStringLiteral("Amount of Charge:"));
    txtCharge = MakeTextBox(this, QStringLiteral("txtCharge"),
                            QStringLiteral(" Enter Amount Of Charge "));
    auto* memoCaption = MakeLabel(this, QStringLiteral("Label2"),
                                  QStringLiteral("Memo (<Tab> to bypass):"));
    txtDescription = MakeTextBox(this, QStringLiteral("txtDescription"),
                                 QStringLiteral(" Optional Memo "));
    txtDescription->setMaxLength(16);
    lstBalWindow = MakeList(this, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Double-Click The Category "));
    lstBalWindow->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstBalWindow->setMinimumHeight(twipsToPixels(2400));
    lstBalWindow->setMinimumWidth(twipsToPixels(4200));
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstBalWindow_DblClick(lstBalWindow->row(item)); });
    cmdSave = MakeButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                         QStringLiteral(" Save The Charge "), [this] { cmdSave_Click(); });
    cmdEscape = MakeButton(this, QStringLiteral("cmdEscape"), QStringLiteral("Esc"),
                           QStringLiteral("Close Window"), [this] { cmdEscape_Click(); });
    // The cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEscape_Click(); });
    cmdMenu[1] = MakeButton(this, ArrayName(QStringLiteral("cmdMenu"), 1), QStringLiteral("?"),
                            QStringLiteral("Help"), [this] { cmdMenu_Click(1); });
    lblLabelDate = MakeLabel(this, QStringLiteral("lblLabelDate"));

    // Enter moves on as Tab does; the entry boxes show where the typing goes.
    const auto enterMovesOn = EnterMovesOn();
    events_->attach(txtCharge, {.gotFocus = [this] { ShowEntryFocus(txtCharge, true); },
                                .lostFocus =
                                    [this] {
                                        ShowEntryFocus(txtCharge, false);
                                        txtCharge_LostFocus();
                                    },
                                .keyPress = enterMovesOn});
    events_->attach(txtDescription,
                    {.gotFocus = [this] { ShowEntryFocus(txtDescription, true); },
                     .lostFocus = [this] { ShowEntryFocus(txtDescription, false); },
                     .keyPress = enterMovesOn});
    events_->attach(lstBalWindow, {.keyPress = enterMovesOn});

    grid->addWidget(amountCaption, 0, 0);
    grid->addWidget(txtCharge, 0, 1);
    grid->addWidget(cmdSave, 0, 2);
    grid->addWidget(memoCaption, 1, 0);
    grid->addWidget(txtDescription, 1, 1);
    grid->addWidget(cmdEscape, 1, 2);
    grid->addWidget(lstBalWindow, 2, 0, 1, 3);
    grid->addWidget(lblLabelDate, 3, 0, 1, 2);
    grid->addWidget(cmdMenu[1], 3, 2);
    setTabOrder(txtCharge, txtDescription);
    setTabOrder(txtDescription, lstBalWindow);
    setTabOrder(lstBalWindow, cmdSave);
}

} // namespace bv
