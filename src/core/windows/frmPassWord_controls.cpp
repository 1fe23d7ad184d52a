/*
 * Builds the login dialog: its window settings, its controls, their layout and the hooks that lead
 * input to the checks. The constructor creates the controls first and then runs Form_Load. After
 * that, the entry's lost focus and key presses go through ControlEvents to the txtEntry handlers,
 * while the button calls Command1_Click directly.
 */
#include "core/windows/controlevents.h"
#include "core/windows/frmPassWord.h"
#include "core/windows/pictures.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

frmPassWord::frmPassWord(AppContext& ctx, QWidget* mainPicture, QWidget* parent,
                         std::function<void()> onLevel2)
    : QDialog(parent), ctx_(ctx), mainPicture_(mainPicture), onLevel2_(std::move(onLevel2)) {
    setObjectName(QStringLiteral("frmPassWord"));
    setWindowTitle(QStringLiteral("Brelvano PassWord"));
    // No close box; a dialog of its owner, not a window of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The control pointers have no initial value in the class, so nothing may use them before
    // buildControls has run; Form_Load must stay after it.
    buildControls();
    Form_Load();
}

void frmPassWord::buildControls() {
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Enter A Password"));
    Label1->setAlignment(Qt::AlignCenter);

    txtEntry =
        MakeTextBox(this, QStringLiteral("txtEntry"),
                    QStringLiteral(" Click Here Then Enter A Level 1 Or A Level 2 Password "));
    txtEntry->setEchoMode(QLineEdit::Password);
    // The style sheet takes the mask as a character code: 42 is the asterisk.
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtEntry->setAlignment(Qt::AlignCenter);
    // QLineEdit refuses a ninth character: typing ABCDEFGHIJ leaves ABCDEFGH in the entry.
    txtEntry->setMaxLength(8);
    // Only typed keys reach the entry: no pasting or dropping.
    txtEntry->setContextMenuPolicy(Qt::NoContextMenu);
    txtEntry->setAcceptDrops(false);

    // Enter belongs to the entry; it must never press Esc (MakeButton's buttons
    // are never the default).
    Command1 = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("Esc"),
                          QStringLiteral(" Click Here If You Do Not Wish To Run Brelvano "),
                          [this] { Command1_Click(); });

    lblWhatLevel = MakeLabel(this, QStringLiteral("lblWhatLevel"));
    lblWhatLevel->setAlignment(Qt::AlignCenter);

    const QSize lock(twipsToPixels(900), twipsToPixels(900));
    Image1 = MakeLabel(this, QStringLiteral("Image1"), {},
                       QStringLiteral(" Enter A Level 1 Or A Level 2 Password "));
    Image1->setPixmap(padlockPicture(lock, false));
    Image2 = MakeLabel(this, QStringLiteral("Image2"));
    Image2->setPixmap(padlockPicture(lock, true));
    // Both pictures share one row between two stretches. A hidden widget takes no room in a
    // layout, so whichever is shown alone stays centred.
    Image2->hide();

    auto* pictures = new QHBoxLayout;
    pictures->addStretch();
    pictures->addWidget(Image1);
    pictures->addWidget(Image2);
    pictures->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(txtEntry, 1);
    row->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
    layout->addWidget(Label1);
    layout->addLayout(row);
    layout->addWidget(lblWhatLevel);
    setFixedSize(twipsToPixels(4200), twipsToPixels(2900));

    // Attached last, so nothing done to the entry while it is being built can reach the handlers,
    // which capture this dialog.
    events_ = new ControlEvents(this, ctx_);
    events_->attach(txtEntry, {.lostFocus = [this] { txtEntry_LostFocus(); },
                               .keyPress = [this](int code) { return txtEntry_KeyPress(code); }});
}

} // namespace bv
