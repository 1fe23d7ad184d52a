/*
 * Builds the widgets and menus of the class list window and ties each one to its handler. The
 * grid, the two pickers and the Esc button share one central widget and all start hidden, so the
 * menu bar is what the user first sees and works from. Widget signals and menu rows run small
 * lambdas that call the class's handlers, which then read what they need from the controls and
 * members set here. The lists have to exist before their keys are attached, and the menus before
 * the export title can be switched off.
 */
#include "records/windows/frmClassList.h"

#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "platform/qt/desktopkeys.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

namespace bv {

// The central widget is the Qt parent of the grid, pickers and button and destroys them with the
// window, so the member pointers must not be deleted by hand.
void frmClassList::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);

    // Its columns are fitted to their headings and texts as each list is shown.
    ListViewClasses = MakeReportView(central, QStringLiteral("ListViewClasses"),
                                     ClassListHeadings(),
                                     {700, 500, 600, 1400, 1500, 1900, 700, 550, 1400});
    ListViewClasses->setToolTip(QStringLiteral(" Right Click Anyplace For Chronological Sort "));
    // Positions are given in twips and converted. At 15 twips to a pixel, for instance, a width of
    // 9000 comes to 600 pixels.
    ListViewClasses->setGeometry(twipsToPixels(100), twipsToPixels(95), twipsToPixels(9000),
                                 twipsToPixels(5200));
    // QHeaderView emits sectionClicked only for clickable sections, so the heading handler depends
    // on this.
    ListViewClasses->header()->setSectionsClickable(true);
    ListViewClasses->header()->setSectionsMovable(false);
    // With this policy Qt emits customContextMenuRequested instead of handling the right click
    // itself. The mouse position is dropped, so the handler does not depend on which row was hit.
    ListViewClasses->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListViewClasses->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListViewClasses_ColumnClick(column); });
    connect(ListViewClasses, &QWidget::customContextMenuRequested, this,
            [this] { ListViewClasses_RightClick(); });
    ListViewClasses->hide();

    // Both pickers lie over the upper left of the grid and nearly cover each other: this one spans
    // 1000 to 3700 twips across, the other 1320 to 3735. Being created after the grid, they are
    // stacked above it when shown.
    lstDsply1 = MakeList(central, QStringLiteral("lstDsply1"));
    lstDsply1->setGeometry(twipsToPixels(1000), 0, twipsToPixels(2700), twipsToPixels(2500));
    lstDsply1->hide();
    lstDsply2 = MakeList(central, QStringLiteral("lstDsply2"));
    // Entries sort themselves as they are added, so a row number here says nothing about the order
    // in which names were put in.
    lstDsply2->setSortingEnabled(true);
    lstDsply2->setGeometry(twipsToPixels(1320), 0, twipsToPixels(2415), twipsToPixels(2500));
    lstDsply2->hide();
    connect(lstDsply1, &QListWidget::itemDoubleClicked, this, [this] { lstDsply1_DblClick(); });
    connect(lstDsply2, &QListWidget::itemDoubleClicked, this, [this] { lstDsply2_DblClick(); });

    cmdEscape = MakeButton(central, QStringLiteral("cmdEscape"), QStringLiteral("Esc"),
                           QStringLiteral("Close Window"), [this] { cmdEscape_Click(); });
    cmdEscape->setGeometry(twipsToPixels(8160), twipsToPixels(5400), twipsToPixels(940),
                           twipsToPixels(375));
    cmdEscape->hide(); // the opener shows it
    // The shortcut belongs to the window and not to the button, so the Escape key works even while
    // cmdEscape is hidden.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEscape_Click(); });

    // Enter in a picker chooses, as a double-click does.
    events_ = new ControlEvents(this, ctx_);
    events_->attach(lstDsply1, EnterRuns([this] { lstDsply1_DblClick(); }));
    events_->attach(lstDsply2, EnterRuns([this] { lstDsply2_DblClick(); }));
}

// Describes both menus as one table of rows, then has BuildMenus turn it into actions kept in
// menus_.
void frmClassList::buildMenus() {
    // The second field names the parent row, and an empty one puts the menu on the bar:
    // mnuPrntChrono sits under mnuOtherPrintOptions, that under mnuAllClasses, and that under
    // mnuOptions. A single & marks the access key, while && shows one ampersand. The export help
    // appears in both menus under two names but runs one handler.
    const std::vector<MenuRow> rows{
        // What the opening clears goes once the menu is up: taking the lists and
        // the export title away while the bar opens the menu would take it down again.
        {"mnuOptions", "", "&Options", "",
         platform::MenuOpening::onceUp(this, [this] { mnuOptions_Opening(); })},
        {"mnuAllClasses", "mnuOptions", "&All Classes"},
        {"mnuDisplayOnly", "mnuAllClasses", "Display &Only", "", [this] { mnuDisplayOnly_Click(); }},
        {"mnuDisplayAndSendToClipBoard2", "mnuAllClasses",
         "Display && Send to ClipBoard - &Spreadsheet/Database", "",
         [this] { mnuDisplayAndSendToClipBoard2_Click(); }},
        {"mnuDisplayAndSendToClipBoard", "mnuAllClasses",
         "Display && Send to ClipBoard - &Word Processing", "",
         [this] { mnuDisplayAndSendToClipBoard_Click(); }},
        {"mnuOtherPrintOptions", "mnuAllClasses", "Other Print Options"},
        {"mnuPrntChrono", "mnuOtherPrintOptions", "&Chronological", "",
         [this] { mnuPrntChrono_Click(); }},
        {"mnuPrntNum", "mnuOtherPrintOptions", "&Numerical", "", [this] { mnuPrntNum_Click(); }},
        HelpMenuRow("mnuAllClassesHelp", "mnuAllClasses", "&Help", help::DisplayingAndPrintingClassLists, "F1"),
        {"mnuByComments", "mnuOptions", "by &Comments", "", [this] { mnuByComments_Click(); }},
        {"mnuByDescription", "mnuOptions", "by &Description", "",
         [this] { mnuByDescription_Click(); }},
        {"mnuByStudio", "mnuOptions", "by &Studio", "", [this] { mnuByStudio_Click(); }},
        {"mnuByTeacher", "mnuOptions", "by &Teacher", "", [this] { mnuByTeacher_Click(); }},
        {"", "mnuOptions", "-"},
        {"mnuCalendar", "mnuOptions", "&Weekly Schedule", "", [this] { mnuCalendar_Click(); }},
        {"", "mnuOptions", "-"},
        {"mnuHelpPrintGrid2", "mnuOptions", "Export This Grid - &Help", "",
         [this] { mnuHelpPrintGrid_Click(); }},
        {"mnuNudge", "mnuOptions", "&Printer Adjustment", "", [this] { mnuNudge_Click(); }},
        HelpMenuRow("mnuHelp", "mnuOptions", "H&elp", help::DisplayingAndPrintingClassLists),
        {"mnuExit", "mnuOptions", "E&xit", "", [this] { mnuExit_Click(); }},
        {"mnuPrintThisGrid", "", "&Export this Grid"},
        {"mnuPrintGridToPrinter", "mnuPrintThisGrid", "To Your &Printer", "",
         [this] { mnuPrintGridToPrinter_Click(); }},
        {"mnuPrintGridToFile", "mnuPrintThisGrid", "To A &File", "",
         [this] { mnuPrintGridToFile_Click(); }},
        {"mnuPrintGridToClipboard", "mnuPrintThisGrid", "To The &Clipboard", "",
         [this] { mnuPrintGridToClipboard_Click(); }},
        {"mnuHelpPrintGrid", "mnuPrintThisGrid", "&Help", "", [this] { mnuHelpPrintGrid_Click(); }},
    };
    // Stays empty when the context has no help window. The test is made once, while the menus are
    // built.
    ShowHelpFn help;
    if (ctx_.helpWindow)
        help = [this](int first, int last, const QString& title) { showHelp(first, last, title); };
    menus_ = BuildMenus(menuBar(), rows, help);
    mnuOptions = menus_.menu(QStringLiteral("mnuOptions"));
    // No list has been shown yet, so there is nothing to export.
    setExportEnabled(false);
    // Keys such as F1 work from any control of this window, but not while another independent
    // window is active.
    for (QAction* a : menus_.actions)
        a->setShortcutContext(Qt::WindowShortcut);
}

} // namespace bv
