/*
 * Builds the classes window's widgets and menu and ties their events to the handlers of
 * frmClasses. Tables give the boxes, buttons and help lines; loops turn the rows into widgets, and
 * the named members are then picked out by row index, so the order of a table is part of the code.
 * The widgets must exist before ControlEvents is created and the handlers are attached. Edits in
 * the entry boxes meet the rest of the window through the shared RecordChanged mark, and the
 * Options menu leads to several of the same handlers as the buttons.
 */
#include "records/windows/frmClasses.h"

#include "core/messagebox.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/windowtables.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

namespace {

// One entry box with its label. The row's place is its grid column and its index in the local
// fields array, so moving a row also means changing the txt assignments and the widths in
// buildControls.
struct FieldRow {
    const char* name;
    const char* caption;
    int maxLength;
    const char* tip;
};

// The entry fields, in the order Enter moves through them.
const std::array<FieldRow, 7> FieldRows{{
    {"txtDay", "Day", 3, " Press 1 for Mon ... 7 for Sun"},
    {"txtTime", "Time", 12, " 9:00A-10:15   11:30A-1:00   2:00P-3:00   6:15P-7:45"},
    {"txtDesc", "Description", 14, ""},
    {"txtTeacher", "Teacher", 18, ""},
    {"txtStudio", "Room", 2, ""},
    {"txtLength", "Length", 3, ""},
    {"txtAmount", "Amount", 5, ""},
}};

// One button of the bottom row. The handler is a pointer to a member function, called on the
// window that builds the button.
struct ButtonRow {
    const char* name;
    const char* caption;
    void (frmClasses::*click)(); // null: its window comes with its own part of the program
};

// The order is the order on screen and the index buildControls uses for the cmd members. Index 8
// also gets a double share of the width, so a row put in before it shifts both.
const std::array<ButtonRow, 10> ButtonRows{{
    {"cmdAdd", "&New", &frmClasses::cmdAdd_Click},
    {"cmdSave", "&Save", &frmClasses::cmdSave_Click},
    {"cmdDelete", "&Delete", &frmClasses::cmdDelete_Click},
    {"cmdEmpty", "&Empty", &frmClasses::cmdEmpty_Click},
    {"cmdClose", "&Close", &frmClasses::cmdClose_Click},
    {"cmdGoTo", "&GoTo", &frmClasses::cmdGoTo_Click},
    {"cmdPrevious", "<", &frmClasses::mnuPrevious_Click},
    {"cmdNext", ">", &frmClasses::mnuNext_Click},
    {"cmdListClasses", "&Lists of Classes", &frmClasses::mnuLists_Click},
    {"cmdEscape", "Esc", &frmClasses::cmdEscape_Click},
}};

// lblHelp texts by index; [6] is the refresh reminder, set on load.
const std::array<const char*, 10> HelpTexts{
    "To add a new class, use &New; enter data in each field, then use Save.",
    "To Change a class, change the field, then use &Save.",
    "To Delete a class, use &Delete when the class to be deleted is displayed.",
    "To Remove all students from a class, use &Empty when the class you wish to empty is "
    "displayed.",
    "To Close a class, use &Close when the class is displayed.  An asterisk signifies a closed "
    "class.",
    "To re-open a closed class, click &Close when the class is displayed.",
    "",
    "The Amount is optional: the cost of the class.",
    "The Length is the number of minutes the class meets.",
    "To choose a comment, double-click the Comments box, then pick one from the list or type a "
    "new one.",
};

} // namespace

// Lays the window out from top to bottom: class number and count, the entry grid, the comment row,
// the help lines and the buttons. The handlers are attached at the end, once the widgets they
// refer to exist.
void frmClasses::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(central, QStringLiteral("lblClassCaption"), QStringLiteral("Class")));
    lblClassNum = MakeLabel(central, QStringLiteral("lblClassNum"));
    lblClassNum->setFrameShape(QFrame::Panel);
    lblClassNum->setFrameShadow(QFrame::Sunken);
    lblClassNum->setMinimumWidth(50);
    top->addWidget(lblClassNum);
    top->addWidget(
        MakeLabel(central, QStringLiteral("lblStudentsCaption"), QStringLiteral("Students")));
    lblNumInClass = MakeLabel(central, QStringLiteral("lblNumInClass"));
    lblNumInClass->setFrameShape(QFrame::Panel);
    lblNumInClass->setFrameShadow(QFrame::Sunken);
    lblNumInClass->setMinimumWidth(50);
    top->addWidget(lblNumInClass);
    top->addStretch();
    Label2 = MakeLabel(central, QStringLiteral("Label2"));
    top->addWidget(Label2);
    outer->addLayout(top);

    auto* grid = new QGridLayout;
    // Holds the boxes by row index, for the named members, the first colouring and the handlers
    // further down.
    std::array<QLineEdit*, 7> fields{};
    for (std::size_t i = 0; i < FieldRows.size(); ++i) {
        const FieldRow& row = FieldRows[i];
        QLabel* label = MakeLabel(central, ArrayName(QStringLiteral("Label1"), i),
                                  QString::fromLatin1(row.caption));
        // With an ignored width the caption's text does not widen its column; the column stretches
        // below decide the share.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLineEdit* t =
            MakeTextBox(central, QString::fromLatin1(row.name), QString::fromLatin1(row.tip));
        t->setMaxLength(row.maxLength);
        // The window keeps the system's size: the boxes share what there is.
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        t->setMinimumWidth(24);
        grid->addWidget(label, 0, static_cast<int>(i));
        grid->addWidget(t, 1, static_cast<int>(i));
        fields[i] = t;
    }
    txtDay = fields[0];
    txtTime = fields[1];
    txtDesc = fields[2];
    txtTeacher = fields[3];
    txtStudio = fields[4];
    txtLength = fields[5];
    txtAmount = fields[6];
    // Each box as wide as what it holds.
    const int widths[] = {4, 10, 12, 14, 3, 4, 5};
    // The stretches are relative shares. They add up to 52, so the teacher column aims at 14/52 of
    // the width, about 27 percent, and the room column at 3/52, about 6 percent.
    for (int i = 0; i < 7; ++i)
        grid->setColumnStretch(i, widths[i]);
    outer->addLayout(grid);
    for (QLineEdit* t : fields)
        setFieldColours(t, false);

    auto* commentRow = new QHBoxLayout;
    lblComments = MakeLabel(central, QStringLiteral("lblComments"), QStringLiteral("Comments"),
                            QStringLiteral(" Click for Help - Right-Click to Reset the List"));
    commentRow->addWidget(lblComments);
    txtComments = MakeTextBox(central, QStringLiteral("txtComments"),
                              QStringLiteral(" Double-Click to Choose or Create a Comment"));
    // Typing here is blocked, so a comment is changed through Combo1, which sits in the same row
    // and starts hidden. A double-click on this box is what asks for the list.
    txtComments->setReadOnly(true);
    commentRow->addWidget(txtComments, 1);
    Combo1 = new QComboBox(central);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Pressing Enter in an editable combo box would by default add the typed text to its items;
    // here the list changes by code alone.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes typed text from its items by default, which could turn a new
    // comment into an existing one. This has to follow setEditable, since the completer belongs to
    // the line edit that call creates.
    Combo1->setCompleter(nullptr);
    Combo1->hide();
    commentRow->addWidget(Combo1, 1);
    outer->addLayout(commentRow);

    auto* helpBox = new QVBoxLayout;
    helpBox->setSpacing(1);
    for (std::size_t i = 0; i < lblHelp.size(); ++i) {
        QLabel* l = MakeLabel(central, ArrayName(QStringLiteral("lblHelp"), i),
                              QString::fromLatin1(HelpTexts[i]));
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        helpBox->addWidget(l);
        lblHelp[i] = l;
    }
    // The palette and the font are copies, so each is changed and then set back on the label. The
    // reminder gets its look here and stays hidden until it is needed.
    QPalette reminder = lblHelp[6]->palette();
    reminder.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lblHelp[6]->setPalette(reminder);
    QFont bold = lblHelp[6]->font();
    bold.setBold(true);
    lblHelp[6]->setFont(bold);
    lblHelp[6]->hide();
    outer->addLayout(helpBox);
    outer->addStretch();

    auto* buttons = new QHBoxLayout;
    std::array<QPushButton*, 10> made{};
    for (std::size_t i = 0; i < ButtonRows.size(); ++i) {
        const ButtonRow& row = ButtonRows[i];
        // The handler pointer is copied into the lambda and called on this window. A row without a
        // handler gives the button an empty function, and the button is disabled below.
        QPushButton* b = MakeButton(central, QString::fromLatin1(row.name),
                                    QString::fromLatin1(row.caption), QString(),
                                    row.click ? std::function<void()>([this, click = row.click] {
                                        (this->*click)();
                                    })
                                              : std::function<void()>());
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumWidth(20);
        b->setEnabled(row.click != nullptr);
        // Keeps whether the button has an operation apart from its enabled state, which can change
        // while the window is in use.
        b->setProperty("built", row.click != nullptr);
        // The long caption gets the room it needs.
        buttons->addWidget(b, i == 8 ? 2 : 1);
        made[i] = b;
    }
    // These indexes follow ButtonRows row by row; a change of order there must be repeated here.
    cmdAdd = made[0];
    cmdSave = made[1];
    cmdDelete = made[2];
    cmdEmpty = made[3];
    cmdClose = made[4];
    cmdGoTo = made[5];
    cmdPrevious = made[6];
    cmdNext = made[7];
    cmdListClasses = made[8];
    cmdEscape = made[9];
    // The tips name the keys, but the keys themselves belong to the mnuNext and mnuPrevious items
    // in buildMenus.
    cmdNext->setToolTip(QStringLiteral(" Next Class - or use <Ctrl> + [X]"));
    cmdPrevious->setToolTip(QStringLiteral(" Previous Class - or use <Ctrl> + [Z]"));
    cmdEscape->setToolTip(QStringLiteral("Close Window"));
    outer->addLayout(buttons);
    // A shortcut of the window rather than a key handler of one box, so Esc works whichever of the
    // window's controls has the focus.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEscape_Click(); });

    events_ = new ControlEvents(this, ctx_);
    for (QLineEdit* t : fields) {
        // The change handler sets the RecordChanged mark to -1 for the seven entry boxes. The
        // comment box and Combo1 get no such handler, so a comment chosen there has to be noticed
        // by other means.
        ControlHandlers h{.gotFocus = [this, t] { Field_GotFocus(t); },
                          .lostFocus = [this, t] { Field_LostFocus(t); },
                          .keyPress = [this, t](int code) { return Field_KeyPress(t, code); },
                          .change = [this] { ctx_.state.RecordChanged = -1; }};
        // The amount takes a pasted figure whole or refuses it. Tab and
        // Shift+Tab leave it for the next box either way, as in every box.
        if (t == txtAmount) {
            // Notes whether the last key pressed in the amount was a plain Tab or Shift+Tab. Qt
            // reports Shift+Tab as Key_Backtab, so Shift is not excluded, while Ctrl+Tab and
            // Alt+Tab leave the flag false. Returning false lets the key go on to its usual
            // effect.
            h.keyDown = [this](int key, Qt::KeyboardModifiers modifiers) {
                tabbing_ = (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
                           !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
                return false;
            };
            // Wraps the complete handler set, so it must come after keyDown has been filled in; a
            // handler set later would replace what FigureBox put there.
            h = FigureBox([this] { ClassAmountMessage(ctx_); }, std::move(h));
        }
        events_->attach(t, std::move(h));
    }
    // The comment list opens by Enter, Space, F4 and Alt+Down as by a double-click.
    events_->attach(txtComments, {.dblClick = [this] { txtComments_DblClick(); },
                                  .dropDown = [this] { txtComments_DblClick(); }});
    events_->attach(Combo1, {.lostFocus = [this] { Combo1_LostFocus(); },
                             .keyPress = [this](int code) { return Combo1_KeyPress(code); }});
    events_->attach(lblComments, {.click = [this] { lblComments_Click(); },
                                  .rightClick = [this] { lblComments_RightClick(); }});
    // The handler ignores the index: a click on one of the ten help lines opens the same help as a
    // click on the Comments label.
    events_->attach(lblHelp, [this](int) {
        return ControlHandlers{.click = [this] { lblComments_Click(); }};
    });
}

// Describes the menu as rows of name, parent, caption, shortcut and action. The row with an empty
// parent is the menu itself, and the others hang under it by its name, so that name must match in
// each of them.
void frmClasses::buildMenus() {
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options"},
        {"mnuAddStudentsToaClass", "mnuOptions", "&Add Students to A Class", "",
         [this] { mnuAddStudentsToaClass_Click(); }},
        {"mnuEnterMeasurements", "mnuOptions", "&Enter Measurements for A Class", "",
         [this] { mnuEnterMeasurements_Click(); }},
        {"mnuRefresh", "mnuOptions", "&Refresh", "F7", [this] { mnuRefresh_Click(); }},
        {"mnuWriteAndPrintMemo", "mnuOptions", "&Write && Print A Note to This Class", "",
         [this] { mnuWriteAndPrintMemo_Click(); }},
        {"mnuCommentsHelp", "mnuOptions", "&Help for Comments", "F1",
         [this] { lblComments_Click(); }},
        {"mnuRemoveCommentsFromAllClasses", "mnuOptions", "&Delete Comments from All Classes", "",
         [this] { mnuRemoveCommentsFromAllClasses_Click(); }},
        {"mnuLists", "mnuOptions", "&Lists of Classes", "Ctrl+L", [this] { mnuLists_Click(); }},
        {"mnuNext", "mnuOptions", "&Next Class", "Ctrl+X", [this] { mnuNext_Click(); }},
        {"mnuPrevious", "mnuOptions", "&Previous Class", "Ctrl+Z", [this] { mnuPrevious_Click(); }},
    };
    menus_ = BuildMenus(menuBar(), rows);
    mnuOptions = menus_.menu(QStringLiteral("mnuOptions"));
    // What a new class disables comes back with the items that have their operation.
    for (const MenuRow& row : rows) {
        // A row without an action, such as the menu's own, is marked false if it has a QAction at
        // all.
        if (QAction* a = menus_.action(row.name))
            a->setProperty("built", static_cast<bool>(row.action));
    }
}

} // namespace bv
