#include "records/windows/frmClasses.h"

#include "core/messagebox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {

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

struct ButtonRow {
    const char* name;
    const char* caption;
    void (frmClasses::*click)(); // null: its window comes with its own part of the program
};

const std::array<ButtonRow, 10> ButtonRows{{
    {"cmdAdd", "&New", &frmClasses::cmdAdd_Click},
    {"cmdSave", "&Save", &frmClasses::cmdSave_Click},
    {"cmdDelete", "&Delete", &frmClasses::cmdDelete_Click},
    {"cmdEmpty", "&Empty", &frmClasses::cmdEmpty_Click},
    {"cmdClose", "&Close", &frmClasses::cmdClose_Click},
    {"cmdGoTo", "&GoTo", &frmClasses::cmdGoTo_Click},
    {"cmdPrevious", "<", &frmClasses::mnuPrevious_Click},
    {"cmdNext", ">", &frmClasses::mnuNext_Click},
    {"cmdListClasses", "&Lists of Classes", nullptr},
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

void frmClasses::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setSpacing(4);

    auto* top = new QHBoxLayout;
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, central);
        top->addWidget(l);
        return l;
    };
    caption(QStringLiteral("Class"))->setObjectName(QStringLiteral("lblClassCaption"));
    lblClassNum = new QLabel(central);
    lblClassNum->setObjectName(QStringLiteral("lblClassNum"));
    lblClassNum->setFrameShape(QFrame::Panel);
    lblClassNum->setFrameShadow(QFrame::Sunken);
    lblClassNum->setMinimumWidth(50);
    top->addWidget(lblClassNum);
    caption(QStringLiteral("Students"))->setObjectName(QStringLiteral("lblStudentsCaption"));
    lblNumInClass = new QLabel(central);
    lblNumInClass->setObjectName(QStringLiteral("lblNumInClass"));
    lblNumInClass->setFrameShape(QFrame::Panel);
    lblNumInClass->setFrameShadow(QFrame::Sunken);
    lblNumInClass->setMinimumWidth(50);
    top->addWidget(lblNumInClass);
    top->addStretch();
    Label2 = new QLabel(central);
    Label2->setObjectName(QStringLiteral("Label2"));
    top->addWidget(Label2);
    outer->addLayout(top);

    auto* grid = new QGridLayout;
    std::array<QLineEdit*, 7> fields{};
    for (std::size_t i = 0; i < FieldRows.size(); ++i) {
        const FieldRow& row = FieldRows[i];
        auto* label = new QLabel(QString::fromLatin1(row.caption), central);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* t = new QLineEdit(central);
        t->setObjectName(QString::fromLatin1(row.name));
        t->setMaxLength(row.maxLength);
        t->setToolTip(QString::fromLatin1(row.tip));
        t->installEventFilter(this);
        // The window keeps the system's size: the boxes share what there is.
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        t->setMinimumWidth(24);
        connect(t, &QLineEdit::textEdited, this, [this] { ctx_.state.RecordChanged = -1; });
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
    for (int i = 0; i < 7; ++i)
        grid->setColumnStretch(i, widths[i]);
    outer->addLayout(grid);
    for (QLineEdit* t : fields)
        setFieldColours(t, false);

    auto* commentRow = new QHBoxLayout;
    lblComments = new QLabel(QStringLiteral("Comments"), central);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    lblComments->setToolTip(QStringLiteral(" Click for Help - Right-Click to Reset the List"));
    lblComments->installEventFilter(this);
    commentRow->addWidget(lblComments);
    txtComments = new QLineEdit(central);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setReadOnly(true);
    txtComments->setToolTip(QStringLiteral(" Double-Click to Choose or Create a Comment"));
    txtComments->installEventFilter(this);
    commentRow->addWidget(txtComments, 1);
    Combo1 = new QComboBox(central);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    Combo1->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    Combo1->hide();
    commentRow->addWidget(Combo1, 1);
    outer->addLayout(commentRow);

    auto* helpBox = new QVBoxLayout;
    helpBox->setSpacing(1);
    for (std::size_t i = 0; i < lblHelp.size(); ++i) {
        auto* l = new QLabel(QString::fromLatin1(HelpTexts[i]), central);
        l->setObjectName(QStringLiteral("lblHelp_%1").arg(i));
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->installEventFilter(this);
        helpBox->addWidget(l);
        lblHelp[i] = l;
    }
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
        auto* b = new QPushButton(QString::fromLatin1(row.caption), central);
        b->setObjectName(QString::fromLatin1(row.name));
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumWidth(20);
        b->setEnabled(row.click != nullptr);
        b->setProperty("built", row.click != nullptr);
        if (row.click)
            connect(b, &QPushButton::clicked, this, [this, click = row.click] { (this->*click)(); });
        // The long caption gets the room it needs.
        buttons->addWidget(b, i == 8 ? 2 : 1);
        made[i] = b;
    }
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
    cmdNext->setToolTip(QStringLiteral(" Next Class - or use <Ctrl> + [X]"));
    cmdPrevious->setToolTip(QStringLiteral(" Previous Class - or use <Ctrl> + [Z]"));
    cmdEscape->setToolTip(QStringLiteral("Close Window"));
    outer->addLayout(buttons);

}

void frmClasses::buildMenus() {
    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    struct ItemRow {
        const char* name;
        const char* caption;
        const char* shortcut;
        std::function<void()> handler; // empty: its window comes later
    };
    const std::vector<ItemRow> rows{
        {"mnuAddStudentsToaClass", "&Add Students to A Class", "", {}},
        {"mnuEnterMeasurements", "&Enter Measurements for A Class", "", {}},
        {"mnuRefresh", "&Refresh", "F7", [this] { mnuRefresh_Click(); }},
        {"mnuWriteAndPrintMemo", "&Write && Print A Note to This Class", "", {}},
        {"mnuCommentsHelp", "&Help for Comments", "F1", [this] { lblComments_Click(); }},
        {"mnuRemoveCommentsFromAllClasses", "&Delete Comments from All Classes", "",
         [this] { mnuRemoveCommentsFromAllClasses_Click(); }},
        {"mnuLists", "&Lists of Classes", "Ctrl+L", {}},
        {"mnuNext", "&Next Class", "Ctrl+X", [this] { mnuNext_Click(); }},
        {"mnuPrevious", "&Previous Class", "Ctrl+Z", [this] { mnuPrevious_Click(); }},
    };
    for (const ItemRow& row : rows) {
        QAction* a = mnuOptions->addAction(QString::fromLatin1(row.caption));
        a->setObjectName(QString::fromLatin1(row.name));
        if (*row.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setProperty("built", static_cast<bool>(row.handler));
        if (row.handler)
            connect(a, &QAction::triggered, this, [h = row.handler] { h(); });
        else
            a->setEnabled(false);
    }
}

} // namespace bv
