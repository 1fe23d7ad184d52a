/*
 * Builds the controls and menus of the window for marking class attendance and connects them to
 * handlers defined elsewhere in the class. The constructor first lays out the controls by fixed
 * positions in twips: a drawing surface, lists, a grid with a separate text box as its cell
 * editor, and a row of buttons. It then builds the menus from a table of rows. Grid and editor
 * work as a pair: entering or clicking a cell brings the editor into play, and scrolling hides it.
 */
#include "records/windows/frmAttend.h"

#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "platform/qt/desktopkeys.h"
#include "platform/qt/gridcontrol.h"
#include "records/windows/attendsurface.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

namespace bv {

namespace {
// The lists, the grid and the cell editor share this face, so text set out in columns lines up and
// a mark looks the same while it is edited. The hint finds another typewriter face if Courier New
// is missing.
QFont FixedFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}
} // namespace

frmAttend::frmAttend(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAttend"));
    // Closing must leave the object alive, so its lifetime stays with whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
}

// The order of creation matters in two ways: events_ has to exist before anything is attached to
// it, and in Qt a later sibling lies on top of an earlier one.
void frmAttend::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    events_ = new ControlEvents(this, ctx_);

    surface = new AttendSurface(central);
    surface->setObjectName(QStringLiteral("surface"));
    // Spans 360 to 5660 twips, the same area as the lists and the grid. Being made first, it lies
    // beneath them.
    surface->setGeometry(rectInTwips(0, 360, 9600, 5300));

    Label1 = MakeLabel(central, QStringLiteral("Label1"));
    Label1->setGeometry(rectInTwips(120, 60, 9300, 300));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    lblMenu = MakeLabel(central, QStringLiteral("lblMenu"),
                        QStringLiteral(" Select an operation from the menus above."));
    lblMenu->setGeometry(rectInTwips(120, 5560, 6000, 300));

    lblList1 = MakeLabel(central, QStringLiteral("lblList1"));
    lblList1->setGeometry(rectInTwips(840, 420, 7815, 300));
    lblList1->setAlignment(Qt::AlignHCenter);

    lstClasses = MakeList(central, QStringLiteral("lstClasses"));
    lstClasses->setFont(FixedFont());
    lstClasses->setGeometry(rectInTwips(2485, 720, 4850, 3390));
    lst1 = MakeList(central, QStringLiteral("lst1"));
    lst1->setFont(FixedFont());
    // Same rectangle as lstClasses; being made later, lst1 would cover it if both were showing.
    lst1->setGeometry(rectInTwips(2485, 720, 4850, 3390));
    lstPerfect = MakeList(central, QStringLiteral("lstPerfect"), QStringLiteral(" Perfect Attendance! "));
    lstPerfect->setFont(FixedFont());
    events_->attach(lstClasses, {.dblClick = [this] { lstClasses_DblClick(); }});
    events_->attach(lst1, {.dblClick = [this] { lst1_DblClick(); }});

    Grid1 = new platform::GridControl(central);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setGeometry(rectInTwips(0, 420, 9490, 5100));
    Grid1->setFont(FixedFont());
    connect(Grid1, &platform::GridControl::enterCell, this,
            [this](int r, int c) { Grid1_EnterCell(r, c); });
    connect(Grid1, &platform::GridControl::leaveCell, this,
            [this](int r, int c) { Grid1_LeaveCell(r, c); });
    connect(Grid1, &platform::GridControl::keyPress, this,
            [this](QKeyEvent* e) { Grid1_KeyPress(e); });
    // The editor is a sibling of the grid, not part of it, so it would stay put while its cell
    // scrolled away. Text1 is created further down, so nothing here may scroll the grid before
    // then.
    connect(Grid1, &platform::GridControl::scrolled, this, [this] { Text1->hide(); });
    // A click on the current cell shows the editor there too.
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int r, int c) {
        // Row 0 and column 0 take no marks: a click at row 3, column 0 does nothing, while one at
        // row 3, column 2 brings back an editor hidden by scrolling. While busy_ is set, clicks
        // are ignored.
        if (!busy_ && r >= 1 && c >= 1 && Text1->isHidden())
            placeEditor();
    });

    Text1 = MakeTextBox(central, QStringLiteral("Text1"),
                        QStringLiteral(" Type An Attendance Mark Then Enter OR Arrow Key To Another Cell "));
    // A mark has at most two characters. The frame is dropped below so that the box can pass for
    // the cell it covers.
    Text1->setMaxLength(2);
    Text1->setFrame(false);
    Text1->setFont(FixedFont());
    // Modifiers are dropped, so Text1_KeyDown sees the same key with or without Ctrl or Shift.
    // Pasted text has its own pair of handlers, since it does not arrive key by key.
    events_->attach(Text1, {.keyDown = [this](int key, Qt::KeyboardModifiers) { return Text1_KeyDown(key); },
                            .keyPress = [this](int c) { return Text1_KeyPress(c); },
                            .change = [this] { Text1_Change(); },
                            .typedAs = [this](const QString& text) { return Text1_Pasted(text); },
                            .refused = [this] { Text1_PasteRefused(); }});

    // Captions, tips and widths belong together by position, and that position is the number
    // cmdButton_Click receives. Moving an entry means moving it in all three arrays and in that
    // handler.
    const std::array<const char*, 8> captions{"&Save Changes", "&Print this Report", "&Delete Student",
                                              "&Add Student",  "Add &Class Date",    "C&hange Date",
                                              "<",             ">"};
    // The last two tips name Ctrl+Z and Ctrl+X, which are set in buildMenus; a change there has to
    // be repeated here.
    const std::array<const char*, 8> tips{
        " Save Changes You Have Made ",
        " Print The Grid - Use 7 or 8 point ",
        " Remove A Student From This Attendance File ",
        " Add A Student To This Attendance File ",
        " Add A Class Date To This Attendance File ",
        " Change One Of The Class Dates On In This Attendance File ",
        " Previous Class - or Use <Ctrl> + [Z]",
        " Next Class - or Use <Ctrl> + [X] "};
    const std::array<int, 8> widths{1500, 1500, 1400, 1300, 1400, 1300, 350, 350};
    // Each button is at least as wide as its caption needs, so the row may run wider than the
    // twips suggest; Esc then follows ">" and the window widens to hold it, rather than one
    // button covering another.
    const QRect row = rectInTwips(0, 5900, 0, 400);
    int left = 0;
    // left carries the running position from one button to the next, so the buttons must be made
    // in index order. If 1500 twips came to 100 pixels and the caption needed 112, the button
    // would take 112 and the next would start at 113, one pixel clear.
    cmdButton = MakeArray<QPushButton, 8>([&](std::size_t i) {
        QPushButton* b = MakeButton(central, ArrayName(QStringLiteral("cmdButton"), i),
                                    QString::fromLatin1(captions[i]), QString::fromLatin1(tips[i]),
                                    [this, i] { cmdButton_Click(int(i)); });
        const int width = std::max(twipsToPixels(widths[i]), b->sizeHint().width());
        b->setGeometry(left, row.top(), width, row.height());
        left += width + 1;
        return b;
    });
    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { cmdEsc_Click(); });
    const int escWidth = std::max(twipsToPixels(600), cmdEsc->sizeHint().width());
    // The smallest button widths already add up to 9100 twips, past 8900, so in practice Esc is
    // placed by the end of the row plus a gap of 60.
    const int escLeft = std::max(twipsToPixels(8900), left + twipsToPixels(60));
    cmdEsc->setGeometry(escLeft, row.top(), escWidth, row.height());
    // Keeps the user from narrowing the window until Esc is cut off.
    setMinimumWidth(escLeft + escWidth + twipsToPixels(60));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });
}

void frmAttend::buildMenus() {
    // What a menu's opening does runs once the menu is up.
    auto opening = [this](std::function<void()> run) {
        return platform::MenuOpening::onceUp(this, std::move(run));
    };
    // A row gives the menu's name, its parent's name, the caption, the shortcut and the action. A
    // row with no action, such as mnuPerfect, serves as the heading of a submenu. Display and
    // print entries share a handler and differ in its flag, where true prints. Options and GoTo
    // run the same opening step. A doubled ampersand shows as a single one.
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options", "", opening([this] { mnuOptions_Opening(); })},
        {"mnuGlobal", "mnuOptions", "&Add Class Dates (Globally)", "", [this] { mnuGlobal_Click(); }},
        {"mnuClassRecord", "mnuOptions", "&Class Attendance Record", "", [this] { mnuClassRecord_Click(); }},
        {"mnuInitialize", "mnuOptions", "&Initialize A Class", "", [this] { mnuInitialize_Click(); }},
        {"mnuPerfect", "mnuOptions", "&1 Perfect Attendance Class Records"},
        {"mnuDisplayPerfect", "mnuPerfect", "  &Display (&& Send to Clipboard)", "", [this] { mnuPerfect_Click(false); }},
        {"mnuPrintPerfect", "mnuPerfect", "  &Print", "", [this] { mnuPerfect_Click(true); }},
        {"mnuAbsolutePerfect", "mnuOptions", "&2 Perfect Attendance ALL Classes"},
        {"mnuDisplayAbsolutePerfect", "mnuAbsolutePerfect", "&Display (&& Send to Clipboard)", "", [this] { mnuAbsolutePerfect_Click(false); }},
        {"mnuPrintAbsolutePerfect", "mnuAbsolutePerfect", "&Print", "", [this] { mnuAbsolutePerfect_Click(true); }},
        {"mnuPerfectAttendHelp", "mnuOptions", " &Perfect Attendance - Help", "", [this] { mnuPerfectAttendHelp_Click(); }},
        {"mnuStudentRecord", "mnuOptions", "&Student Attendance Record"},
        {"mnuDisplayStudent", "mnuStudentRecord", "&Display", "", [this] { mnuStudent_Click(false); }},
        {"mnuPrintStudent", "mnuStudentRecord", "&Print", "", [this] { mnuStudent_Click(true); }},
        HelpMenuRow("mnuHelp", "", "H&elp", help::MarkingClassAttendance, "F1"),
        {"mnuGoTo", "", "&GoTo", "", opening([this] { mnuOptions_Opening(); })},
        {"mnuSRD", "mnuGoTo", "&Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "&Family Record Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuTitle", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuTitle_Click(); }},
        {"mnuFind", "mnuGoTo", "F&ind A Student / Number", "Ctrl+F", [this] { mnuFind_Click(); }},
        {"mnuNextClass", "mnuGoTo", "&Next Class", "Ctrl+X", [this] { mnuNextClass_Click(); }},
        {"mnuPreviousClass", "mnuGoTo", "&Previous Class", "Ctrl+Z", [this] { mnuPreviousClass_Click(); }},
        {"mnuAnotherClass", "mnuGoTo", "Select Another &Class", "Ctrl+A", [this] { mnuAnotherClass_Click(); }},
        // Under GoTo, as in the other report windows: "&Add Class Dates" keeps its A in Options.
        {"mnuNudge", "mnuGoTo", "Printer &Adjustment", "", [this] { mnuNudge_Click(); }},
    };
    // Whether help is available is decided once, here: without a help window at this moment the
    // menus get an empty function, and setting one later does not change that.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow ? ShowHelpFn([this](int f, int l, const QString& t) {
                            ShowHelpTopic(ctx_, f, l, t);
                        })
                                        : ShowHelpFn{});
}

} // namespace bv
