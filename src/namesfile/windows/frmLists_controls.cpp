/*
 * Builds the menus and controls of the lists window and ties them to its handlers. The menus come
 * from one table of rows, and the results and the two option panels share a single row of the
 * layout, most of them hidden at first. Names given here matter elsewhere, since ShowCodePanel
 * finds menus by them. The grid's columns must match the cells that fillGrid sends and
 * gridRowClicked reads.
 */
#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "namesfile/nameshelp.h"
#include "namesfile/windows/frmLists.h"
#include "platform/qt/gridcontrol.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv::names {

// Only builds the window; no contact is read and nothing is shown until Form_Load.
frmLists::frmLists(NamesContext& nc, QWidget* parent) : QMainWindow(parent), nc_(nc) {
    setObjectName(QStringLiteral("frmLists"));
    setWindowTitle(QStringLiteral("Lists of Kellory"));
    buildControls();
    buildMenus();
}

void frmLists::buildMenus() {
    // Wraps a handler without arguments so that it can stand in the table. Handlers that need a
    // list number or a kind get a lambda of their own.
    auto act = [this](void (frmLists::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    // A row gives the name, the parent's name, the caption, the shortcut and the handler; an empty
    // parent marks a top menu. Each parent stands above its children here. Renaming mnuMaster,
    // mnuGoTo or mnuOther means changing ShowCodePanel too.
    const std::vector<MenuRow> rows{
        {"mnuMaster", "", "&Master Lists", "", act(&frmLists::mnuTopMenu_Opening)},
        {"mnuDisplay", "mnuMaster", "&Display . . ."},
        {"mnuDisplayCodes", "mnuDisplay", "by &Code(s)", "", act(&frmLists::mnuDisplayCodes_Click)},
        {"mnuDisplayAll", "mnuDisplay", "&All Records", "", act(&frmLists::mnuDisplayAll_Click)},
        HelpMenuRow("mnuHelp", "mnuDisplay", "&Help", nameshelp::DisplayMasterList),
        {"mnuPrint", "mnuMaster", "&Print . . .", "", act(&frmLists::mnuPrint_Opening)},
        {"mnuPrint1", "mnuPrint", "&1 Name / Code", "", [this] { mnuPrintList_Click(1); }},
        {"mnuPrint2", "mnuPrint", "&2 Name / Guardian / Address", "", [this] { mnuPrintList_Click(2); }},
        {"mnuPrint3", "mnuPrint", "&3 Name / Guardian / Phones", "", [this] { mnuPrintList_Click(3); }},
        {"mnuOther", "", "O&ther Lists", "", [this] {
             mnuTopMenu_Opening();
             // Forgets an earlier Deleted Records choice, so Ok on a Display/Print panel left open
             // does nothing until that command is chosen again.
             DeletedListKind.clear();
         }},
        {"mnuAscii", "mnuOther", "&ASCII Text Files"},
        {"mnuAsciiNameOnly", "mnuAscii", "&1 Name only", "", [this] { mnuAsciiFile_Click(1); }},
        {"mnuAsciiNameAddress", "mnuAscii", "&2 Name and Complete Address", "",
         [this] { mnuAsciiFile_Click(2); }},
        {"mnuAsciiGuardianNameAddress", "mnuAscii", "&3 Guardian Name and Complete Address", "",
         [this] { mnuAsciiFile_Click(3); }},
        {"mnuxzzxx", "mnuAscii",
         "(A Tab Delimited file of each of the above will also be sent to Windows ClipBoard)", "",
         [] {}},
        {"mnuBrowse", "mnuOther", "Bro&wse", "", act(&frmLists::mnuBrowse_Click)},
        {"mnuDeletedStudents", "mnuOther", "&Deleted Records", "",
         act(&frmLists::mnuDeletedStudents_Click)},
        {"mnuEmail", "mnuOther", "&E-Mail Addresses"},
        {"mnuEmailASCII", "mnuEmail", "&ASCII File", "", act(&frmLists::mnuEmailASCII_Click)},
        {"mnuEmailDisplayPrint", "mnuEmail", "&Display/Print", "",
         act(&frmLists::mnuEmailDisplayPrint_Click)},
        {"mnuRecordAnalysis", "mnuOther", "&Record Analysis", "", act(&frmLists::mnuRecordAnalysis_Click)},
        {"mnuGoTo", "", "&GoTo", "", act(&frmLists::mnuTopMenu_Opening)},
        {"mnuFonts", "mnuGoTo", "&Font Selection", "Ctrl+F", act(&frmLists::mnuFonts_Click)},
        {"mnuNudge", "mnuGoTo", "Printer &Adjustment", "", act(&frmLists::mnuNudge_Click)},
    };
    // The built set is kept because ShowCodePanel and menuAction look up menus and actions in it
    // by name.
    menus_ = BuildMenus(menuBar(), rows, [this](int first, int last, const QString& title) {
        ShowHelpTopic(nc_.app, first, last, title);
    });
}

// The visible controls are created with Qt parents, which delete them with the window, so the
// member pointers own nothing.
void frmLists::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* events = new ControlEvents(this, nc_.app);

    auto* grid = new platform::GridControl(central);
    grid->setObjectName(QStringLiteral("ListViewStudents"));
    grid->setFixedCols(0);
    // Four columns for the four tab-separated cells of a row: number, name, codes and record
    // position.
    grid->setCols(4);
    const QStringList headings{QStringLiteral("ID Number"), QStringLiteral("Name"), QStringLiteral("Code"),
                               QString()};
    const int widths[] = {1400, 2600, 600, 0};
    // Row 0 holds the headings, which is why contacts start at row 1 and emptying the grid means
    // setting it to one row.
    for (int c = 0; c < 4; ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        grid->setColWidth(c, widths[c]);
    }
    // Hidden but still needed: gridRowClicked takes the position from column 3 to find the record.
    grid->setColumnHidden(3, true); // the record position of the row
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setShowGrid(false);
    // A list of rows: the arrows move in it, Tab goes on to the next control.
    grid->setTabKeyNavigation(false);
    grid->setToolTip(QStringLiteral(" Single Click The ID Number To Go To That Record "));
    grid->hide();
    connect(grid, &platform::GridControl::headingClicked, grid, &platform::GridControl::sortRows);
    // The column is ignored, so a click on the name or the codes opens the record just as one on
    // the number does.
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int) { gridRowClicked(row); });
    // Enter and Space on the current row do what a click on it does.
    events->attach(grid, {.choose = [this] {
                       // On the heading row the key sorts by the current column. With no current
                       // cell the row is -1, which gridRowClicked ignores.
                       const int row = ListViewStudents->currentRow();
                       if (row == 0)
                           ListViewStudents->sortRows(ListViewStudents->currentColumn());
                       else
                           gridRowClicked(row);
                   }});
    ListViewStudents = grid;

    fraCodes = new QGroupBox(QStringLiteral(" < Master List by Code >"), central);
    fraCodes->setObjectName(QStringLiteral("fraCodes"));
    // Radio buttons exclude each other within one parent, so this box of their own makes And and
    // Or a pair.
    auto* andOr = new QGroupBox(QStringLiteral(" And/Or"), fraCodes);
    optAnd = new QRadioButton(QStringLiteral("&And"), andOr);
    optAnd->setObjectName(QStringLiteral("optAnd"));
    optOr = new QRadioButton(QStringLiteral("&Or"), andOr);
    optOr->setObjectName(QStringLiteral("optOr"));
    // And is the starting choice; cmdOk_Click looks only at whether Or is checked.
    optAnd->setChecked(true);
    auto* andOrLayout = new QHBoxLayout(andOr);
    andOrLayout->addWidget(optAnd);
    andOrLayout->addWidget(optOr);
    auto* codeLayout = new QGridLayout(fraCodes);
    codeLayout->addWidget(andOr, 0, 0, 1, 2);
    // Row 0 of the layout is taken by And/Or, so box 0 goes to row 1 as "Code 1" and box 3 to row
    // 4 as "Code 4". The note and the buttons follow in rows 5 and 6; more boxes would run into
    // them.
    for (std::size_t i = 0; i < txtCode.size(); ++i) {
        txtCode[i] = MakeTextBox(fraCodes, ArrayName(QStringLiteral("txtCode"), i));
        txtCode[i]->setMaxLength(4);
        codeLayout->addWidget(new QLabel(QStringLiteral("Code %1").arg(i + 1), fraCodes), int(i) + 1, 0);
        codeLayout->addWidget(txtCode[i], int(i) + 1, 1);
        // Gives each box its unfocused colours from the start, before any focus event has come.
        setCodeBoxColours(txtCode[i], false);
    }
    events->attach(txtCode, [this](int i) {
        // The lambdas keep this pointer by value, so each box recolours itself long after the
        // index is gone.
        QLineEdit* box = txtCode[std::size_t(i)];
        return ControlHandlers{.gotFocus = [this, box] { setCodeBoxColours(box, true); },
                               .lostFocus = [this, box] { setCodeBoxColours(box, false); },
                               .keyPress = [this](int c) {
                                   // 13 is the Enter key. It moves the focus on as Tab would, so
                                   // codes can be typed one after another; other characters are
                                   // left to the box.
                                   if (c != 13)
                                       return false;
                                   focusNextPrevChild(true);
                                   return true;
                               }};
    });
    auto* note = new QLabel(QStringLiteral(" Select AND or OR; enter up to 4    codes.  Enter only a lower "
                                           "case     (t) for a list of temporarily deleted   records."),
                            fraCodes);
    note->setWordWrap(true);
    codeLayout->addWidget(note, 5, 0, 1, 2);
    cmdOk = MakeButton(fraCodes, QStringLiteral("cmdOk"), QStringLiteral("O&k"),
                       QStringLiteral(" Accept Your Selections "), [this] { cmdOk_Click(); });
    cmdCancel = MakeButton(fraCodes, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                           QStringLiteral(" Cancel This Operation "), [this] { cmdCancel_Click(); });
    codeLayout->addWidget(cmdOk, 6, 0);
    codeLayout->addWidget(cmdCancel, 6, 1);
    fraCodes->hide();

    fraDisplayPrint = new QGroupBox(central);
    fraDisplayPrint->setObjectName(QStringLiteral("fraDisplayPrint"));
    optDisplay = new QRadioButton(QStringLiteral("&Display"), fraDisplayPrint);
    optDisplay->setObjectName(QStringLiteral("optDisplay"));
    optPrint = new QRadioButton(QStringLiteral("&Print"), fraDisplayPrint);
    optPrint->setObjectName(QStringLiteral("optPrint"));
    // Display is the starting choice, so cmdOk2_Click shows the deleted names unless the user
    // picks Print.
    optDisplay->setChecked(true);
    cmdOk2 = MakeButton(fraDisplayPrint, QStringLiteral("cmdOk2"), QStringLiteral("O&k"),
                        QStringLiteral(" Accept Your Selection "), [this] { cmdOk2_Click(); });
    auto* dpLayout = new QVBoxLayout(fraDisplayPrint);
    dpLayout->addWidget(optDisplay);
    dpLayout->addWidget(optPrint);
    dpLayout->addWidget(cmdOk2);
    fraDisplayPrint->hide();

    lstDeleted = MakeList(central, QStringLiteral("lstDeleted"));
    lstDeleted->hide();
    lstEMail = MakeList(central, QStringLiteral("lstEMail"));
    // A fixed-pitch font keeps the names and addresses in columns. It is set before any lines
    // arrive, so mnuEmailDisplayPrint_Click measures the width with the right font.
    lstEMail->setFont(QFont(QStringLiteral("Courier New"), 9));
    lstEMail->hide();

    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), {},
                        [this] { CloseListsWindow(); });
    // Esc is the window's Esc button, with the code panel shown too.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut and the button both end in CloseListsWindow, whose own mark keeps a second call
    // from signalling twice.
    connect(esc, &QShortcut::activated, this, [this] { CloseListsWindow(); });

    // Hidden widgets take no room in a Qt layout, so whichever result is shown gets the space. The
    // three results have stretch 1 and grow with the window; the panels have none and keep to
    // their natural width.
    auto* results = new QHBoxLayout;
    results->addWidget(fraCodes);
    results->addWidget(fraDisplayPrint);
    results->addWidget(ListViewStudents, 1);
    results->addWidget(lstDeleted, 1);
    results->addWidget(lstEMail, 1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(results, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch takes the free width and pushes Esc to the far end of the row.
    buttons->addStretch();
    buttons->addWidget(cmdEsc);
    layout->addLayout(buttons);
    // A twip is 1/1440 of an inch, so 9600 by 6950 is about 6.7 by 4.8 inches.
    resize(twipsToPixels(9600), twipsToPixels(6950));
}

// White on dark red marks the box with the focus; dark blue on white is the resting state.
// Starting from the box's own palette keeps its other colours.
void frmLists::setCodeBoxColours(QLineEdit* box, bool focused) {
    QPalette p = box->palette();
    // Both groups are set so that the colours hold when another window becomes active. The
    // disabled colours are not touched.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, focused ? QColor(128, 0, 0) : QColor(Qt::white));
        p.setColor(group, QPalette::Text, focused ? QColor(Qt::white) : QColor(0, 0, 64));
    }
    box->setPalette(p);
}

} // namespace bv::names
