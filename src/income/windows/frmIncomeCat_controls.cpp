/*
 * Builds the income category window and wires its controls and menus to handlers defined elsewhere
 * in the class. The constructor makes the event hub first, because buildControls attaches the list
 * and the entry boxes to it. buildControls fills a left column for the categories and their
 * editing and a right column for the dates and the global charge choices. buildMenus then turns a
 * table of rows into the menu bar. Mouse, keyboard and button routes to the same action end in one
 * handler, so the state checks belong in the handlers and not here.
 */
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/twips.h"
#include "income/categories.h"
#include "income/windows/frmIncomeCat.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

frmIncomeCat::frmIncomeCat(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmIncomeCat"));
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    buildMenus();
    // Subscribing comes last: the callback goes to showIncomeDate, and the labels beside the list
    // must exist by the time it can run.
    followIncomeDate(ctx_, this,
                     [this](const QDate& date, bool isToday) { showIncomeDate(date, isToday); });
}

void frmIncomeCat::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    Label1[0] = MakeLabel(central, ArrayName(QStringLiteral("Label1"), 0),
                          QStringLiteral("Current Income Categories"));
    lst1 = MakeList(central, QStringLiteral("lst1"));
    lst1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Its lines need far less; the room beside it is the Post To frame's.
    lst1->setMinimumWidth(twipsToPixels(5400));
    // Twenty lines of text plus one spare, measured in the list's own font; the fixed-width font
    // must therefore be set before this line.
    lst1->setMinimumHeight(QFontMetrics(lst1->font()).lineSpacing() * 21); // all twenty at once
    connect(lst1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lst1_DblClick(lst1->row(item)); });
    // The keyboard choice passes the current row, which is -1 when no line is current, so
    // lst1_DblClick can receive -1 from here, though not from a real double click.
    events_->attach(lst1, {.choose = [this] { lst1_DblClick(lst1->currentRow()); }});
    left->addWidget(Label1[0]);
    left->addWidget(lst1);

    // The three tables run parallel to Label1 and Text1. Entry 0 is a filler, because Label1[0] is
    // already the heading over the list and Text1[0] has no box.
    const char* captions[4] = {"", "Category Name", "Tax Rate", "Type"};
    // These limits cap what can be typed. A fixed amount has six characters in all, so 125.50 just
    // fits while 1250.00, with seven, does not.
    const int lengths[4] = {0, 9, 7, 6};
    const char* tips[4] = {"", " Enter An Income Category Name (we suggest UPPER CASE) ",
                           " Enter 0 For Non-Taxable or A Decimal Taxable Rate ",
                           " Enter T for Tuition, V for Variable, Or An Amount For Fixed "};
    auto* fields = new QGridLayout;
    // Starts at 1 to keep the array index equal to the field number used by Text1_LostFocus; the
    // grid column is one less, so field 3 stands in column 2.
    for (std::size_t i = 1; i <= 3; ++i) {
        Label1[i] = MakeLabel(central, ArrayName(QStringLiteral("Label1"), i),
                              QString::fromLatin1(captions[i]));
        Text1[i] = MakeTextBox(central, ArrayName(QStringLiteral("Text1"), i),
                               QString::fromLatin1(tips[i]));
        Text1[i]->setMaxLength(lengths[i]);
        fields->addWidget(Label1[i], 0, static_cast<int>(i) - 1);
        fields->addWidget(Text1[i], 1, static_cast<int>(i) - 1);
    }
    // The function is asked for handlers by index. Text1[0] stays null, so index 0 gets an empty
    // set and the others get handlers that know their own number.
    events_->attach(Text1, [this](int i) {
        if (i == 0)
            return ControlHandlers{};
        // The index is captured by value because the handler runs long after this function has
        // returned; a reference to i would dangle.
        ControlHandlers h{.lostFocus = [this, i] { Text1_LostFocus(i); }};
        // The type is T, V or a figure; a paste of anything else is refused whole.
        if (i == 3) {
            // T and V are compared after NormalizedKind has worked on the text, whereas the figure
            // test sees the text as it came. Passing any one of the three tests is enough.
            h.takesWhole = [](const QString& text) {
                return NormalizedKind(text) == QLatin1String("T") ||
                       NormalizedKind(text) == QLatin1String("V") || IsFigure(text);
            };
            h.refused = [this] { categoryRefused(); };
        }
        return h;
    });
    left->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    cmdSave = MakeButton(central, QStringLiteral("cmdSave"), QStringLiteral("&Save"), {},
                         [this] { cmdSave_Click(); });
    cmdCancel = MakeButton(central, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), {},
                           [this] { cmdCancel_Click(); });
    btnEsc = MakeButton(central, QStringLiteral("btnEsc"), QStringLiteral("Esc"), {},
                        [this] { btnEsc_Click(); });
    // The shortcut belongs to the window, so Escape reaches btnEsc_Click whichever control of the
    // window has the keyboard, not just when the Esc button has it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { btnEsc_Click(); });
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(btnEsc);
    left->addLayout(buttons);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    lblIncDate = MakeLabel(central, QStringLiteral("lblIncDate"));
    lblLabel3 = MakeLabel(central, QStringLiteral("lblLabel3"));
    right->addWidget(lblIncDate);
    right->addWidget(lblLabel3);

    // The global charge's "< Post To >" frame: shown between the choice of a
    // category and Ok.
    const char* postTo[7] = {"NonFamily &Student Accounts",    "&Family Accounts",
                             "Accounts &Never Before Posted",  "Accounts Marked as &Paid",
                             "Accounts with A &Balance Due",   "Accounts with A &Zero Balance",
                             "Accounts with a C&redit Balance"};
    Frame1 = new QGroupBox(QStringLiteral("< Post To >"), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame = new QVBoxLayout(Frame1);
    // One index ties together the caption in postTo, the object name and the place in chkBox.
    // Reordering the captions therefore changes what a given chkBox element means to code that
    // reads it by number.
    chkBox = MakeArray<QCheckBox, 7>([&](std::size_t i) {
        auto* c = new QCheckBox(QString::fromLatin1(postTo[i]), Frame1);
        c->setObjectName(ArrayName(QStringLiteral("chkBox"), i));
        frame->addWidget(c);
        return c;
    });
    cmdOk = MakeButton(Frame1, QStringLiteral("cmdOk"), QStringLiteral("O&k"), {},
                       [this] { cmdOk_Click(); });
    Command1 = MakeButton(Frame1, QStringLiteral("Command1"), QStringLiteral("?"), {},
                          [this] { Command1_Click(); });
    frame->addWidget(cmdOk);
    frame->addWidget(Command1);
    // Its room is kept while it is hidden, so that the window keeps its size and
    // nothing beside it moves when it appears.
    QSizePolicy keepRoom = Frame1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Frame1->setSizePolicy(keepRoom);
    // The frame starts hidden. Its OK button and its help button are children of it, so they
    // appear and vanish with it and need no handling of their own.
    Frame1->hide();
    right->addWidget(Frame1);
    right->addStretch();
    outer->addLayout(right);
}

// A row gives the entry's name, the name of its parent, the caption, the shortcut and the handler.
// An empty parent puts the entry on the menu bar, and mnuPost is both a child of mnuOptions and
// the parent of the posting entries. The names are also the keys by which menus are looked up
// afterwards, so renaming a row means changing its lookups as well.
void frmIncomeCat::buildMenus() {
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options", "", [this] { mnuOptions_Opening(); }},
        {"mnuChange", "mnuOptions", "&Create / Change A Category", "",
         [this] { mnuChange_Click(); }},
        HelpMenuRow("mnuHelpCreate", "mnuOptions", "&Help - Create / Change Category", help::CreatingAndNamingIncomeCategories),
        HelpMenuRow("mnuLateFeeCategoryHelp", "mnuOptions", "Help - &LATE FEE Category", help::CreatingALATEFEECategory),
        {"", "mnuOptions", "-"},
        {"mnuPost", "mnuOptions", "&Post A Global Charge", "", [this] { mnuPost_Opening(); }},
        {"mnuAll", "mnuPost", "&1 All Students / Families", "", [this] { mnuAll_Click(); }},
        HelpMenuRow("mnuGlobalHelp", "mnuPost", " ^ Help", help::GlobalPosting),
        {"mnuClass", "mnuPost", "&2 All Students / Families in a Class", "",
         [this] { mnuClass_Click(); }},
        HelpMenuRow("mnuInAClassHelp", "mnuPost", " ^ Help", help::PostingToStudentsFamiliesInAClass),
        {"mnuCode", "mnuPost", "&3 Students with A Common Code", "", [this] { mnuCode_Click(); }},
        HelpMenuRow("mnuCommonCodeHelp", "mnuPost", " ^ Help", help::PostingToStudentsWithACommonCode),
        {"mnuLateFee", "mnuPost", "&4 Late Fee", "", [this] { mnuLateFee_Click(); }},
        HelpMenuRow("mnuLateFeeHelp", "mnuPost", " ^ Help", help::PostingToTheLATEFEECategory),
        {"mnuDeleteGlobalCharge", "mnuOptions", "&Delete A Global Charge", "",
         [this] { mnuDeleteGlobalCharge_Click(); }},
        HelpMenuRow("mnuHelpDeleteGlobalCharge", "mnuOptions", " ^ Help", help::DeletingAGlobalPosting),
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Opening(); }},
        {"mnuSRD", "mnuGoTo", "&SRD", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "&FRD", "F6", [this] { mnuFRD_Click(); }},
        {"mnuMainMenu", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainMenu_Click(); }},
        {"mnuLedgerDate", "", "Inc &Date", "", [this] { mnuLedgerDate_Click(); }},
    };
    // Whether there is a help window is decided once, when the menus are built; one set in the
    // context later is not noticed here. The lambda is wrapped in ShowHelpFn because both sides of
    // the conditional need a common type, and the other side is an empty function.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow ? ShowHelpFn([this](int f, int l, const QString& t) {
                            showHelp(f, l, t);
                        })
                                        : ShowHelpFn{});
    mnuOptions = menus_.menu(QStringLiteral("mnuOptions"));
    mnuGoTo = menus_.menu(QStringLiteral("mnuGoTo"));
    // The same handler runs whenever GoTo opens. Running it once now puts its entries in order
    // before F5, F6 or Ctrl+W can be pressed without the menu ever having been opened.
    mnuGoTo_Opening();
}

} // namespace bv
