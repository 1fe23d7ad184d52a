/*
 * Builds the reminder window: two text boxes, a row of buttons and a red banner that starts
 * hidden. The constructor sets up the event handling first, then the widgets, then runs Form_Load
 * on the finished window. Button clicks go straight to the cmd..._Click methods, while focus
 * changes, the Enter key and leaving a box pass through events_. Typing in either box goes to
 * typedWithNoneShown.
 */
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/pictures.h"
#include "core/windows/windowtables.h"
#include "office/windows/frmReminder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace bv {

frmReminder::frmReminder(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmReminder"));
    setWindowTitle(QStringLiteral("BVW Reminder . . ."));
    // buildControls calls events_ to attach the boxes and the Esc key, so this object has to exist
    // first; Form_Load comes last because the controls must be there by then.
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    Form_Load();
}

void frmReminder::buildControls() {
    lblNumber = MakeLabel(this, QStringLiteral("lblNumber"), QStringLiteral("0"));
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Date"));
    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("Reminder Message"));
    txtDate = MakeTextBox(this, QStringLiteral("txtDate"));
    txtDate->setMaxLength(11);
    txtDate->setAlignment(Qt::AlignCenter);
    // Measured in the window's own font, so the box fits at any font size: a wide sample of 12
    // characters against the limit of 11, plus 16 pixels for the frame.
    txtDate->setFixedWidth(txtDate->fontMetrics().horizontalAdvance(QStringLiteral("WWW 00 00000")) + 16);
    txtReminder = MakeTextBox(this, QStringLiteral("txtReminder"));
    txtReminder->setMaxLength(62);
    // The width of 62 letters "n" matches the length limit; as a minimum it still lets the box
    // grow with the window.
    txtReminder->setMinimumWidth(txtReminder->fontMetrics().horizontalAdvance(QString(62, QLatin1Char('n'))) + 16);

    // Two equal labels, one for each side of Image1 in the banner. The bold font is 4 points above
    // the default, so 9 becomes 13.
    lblReminder = MakeArray<QLabel, 2>([this](std::size_t i) {
        QLabel* l = MakeLabel(this, ArrayName(QStringLiteral("lblReminder"), i), QStringLiteral("Reminder!"));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 4);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: red;"));
        l->hide();
        return l;
    });
    Image1 = MakeLabel(this, QStringLiteral("Image1"));
    Image1->setPixmap(stagePicture(QSize(72, 48)));
    Image1->hide();

    auto button = [this](const char* name, const char* caption, const char* tip,
                         std::function<void()> click) {
        return MakeButton(this, QString::fromLatin1(name), QString::fromLatin1(caption),
                          QString::fromLatin1(tip), std::move(click));
    };
    cmdAdd = button("cmdAdd", "&Add", " Create A New Reminder ", [this] { cmdAdd_Click(); });
    cmdDelete = button("cmdDelete", "&Delete", " Delete The Currently Displayed Reminder ",
                       [this] { cmdDelete_Click(); });
    cmdChange = button("cmdChange", "&Change", " Change The Currently Displayed Reminder ",
                       [this] { cmdChange_Click(); });
    cmdPrevious = button("cmdPrevious", "<", " Previous Reminder ", [this] { cmdPrevious_Click(); });
    cmdNext = button("cmdNext", ">", " Next Reminder ", [this] { cmdNext_Click(); });
    cmdSave = button("cmdSave", "&Save", " Save This Data ", [this] { cmdSave_Click(); });
    // Starts disabled, so a new window offers nothing to save until other code enables it.
    cmdSave->setEnabled(false);
    cmdHelp = button("cmdHelp", "", "Help", [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdExit = button("cmdExit", "Esc", "Close Window", [this] { cmdExit_Click(); });
    // Enter presses the button that has the focus (the message box hands it to "&Save").
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdChange, cmdPrevious, cmdNext, cmdSave, cmdHelp, cmdExit})
        b->setAutoDefault(true);
    for (QPushButton* b : {cmdPrevious, cmdNext})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("<<")) + 24);
    // The caption "Esc" on cmdExit is plain text and binds no key; this shortcut makes the key
    // work and leads to the same method as the button.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &frmReminder::cmdExit_Click);
    // Esc and the close box may save what was typed: the box in hand is left first.
    events_->leaveBefore(esc);
    events_->leaveBeforeClosing();

    events_->attach(txtDate, {.gotFocus = [this] { txtDate_GotFocus(); },
                              .lostFocus = [this] { txtDate_LostFocus(); },
                              .keyPress = EnterMovesOn()});
    events_->attach(txtReminder, {.gotFocus = [this] { txtReminder_GotFocus(); },
                                  .lostFocus = [this] { txtReminder_LostFocus(); },
                                  .keyPress = EnterMovesOn()});

    // textEdited fires for the user's typing but not for setText, so filling the boxes from code
    // does not count as typing.
    for (QLineEdit* box : {txtDate, txtReminder})
        connect(box, &QLineEdit::textEdited, this, [this, box] { typedWithNoneShown(box); });

    // Equal stretches at both ends keep the banner centred. Its three labels are hidden at first,
    // and a layout gives hidden widgets no room.
    auto* banner = new QHBoxLayout;
    banner->addStretch();
    banner->addWidget(lblReminder[0]);
    banner->addWidget(Image1);
    banner->addWidget(lblReminder[1]);
    banner->addStretch();

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(lblNumber, 0, 1, Qt::AlignRight);
    fields->addWidget(txtDate, 1, 0, 1, 2, Qt::AlignLeft);
    fields->addWidget(Label3, 2, 0, 1, 2);
    fields->addWidget(txtReminder, 3, 0, 1, 2);

    // The order on screen differs from the order of creation; the stretch pushes Help and Esc to
    // the right edge.
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdPrevious, cmdNext, cmdAdd, cmdChange, cmdSave, cmdDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(banner);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setTabOrder(txtDate, txtReminder);
    // While cmdSave is disabled, Tab passes over it to the next control.
    setTabOrder(txtReminder, cmdSave);
}

} // namespace bv
