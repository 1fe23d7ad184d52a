/*
 * Lays out the recital window and ties its widgets and menu items to the methods that answer them.
 * The constructor runs buildControls and then buildMenus. Widgets are placed in twips, partly from
 * small tables where one index picks a widget's place, its text and the argument its handler gets,
 * so tables and handlers must keep the same order. The pop-up lists, the student grid and the
 * ordering label wait hidden until a command needs them. The menus come from one table of rows,
 * and opening a top-level menu first puts away whatever list is still showing.
 */
#include "recital/windows/frmRecital.h"

#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QTimer>

namespace bv {

namespace {

// Left, top, width in twips; one row high.
struct Place {
    int left, top, width;
};

// Name, number, classes 1 to 4, costume, source, music, comments.
const std::array<Place, 10> FieldPlaces{{
    {120, 330, 4200},
    {4440, 330, 800},
    {1560, 2100, 600},
    {2280, 2100, 600},
    {3000, 2100, 600},
    {3720, 2100, 600},
    {120, 1050, 3000},
    {3240, 1050, 2000},
    {5360, 1050, 2000},
    {120, 1650, 7240},
}};
// The most characters each field accepts, in the same order as FieldPlaces: index 0, the name,
// takes 25 and index 1, the number, takes 4. A class field takes 6, enough for "999999", which is
// more than 16 bits hold, so typedClasses has to clamp it.
const std::array<int, 10> FieldWidths{25, 4, 6, 6, 6, 6, 30, 20, 25, 70};

// The position here is the index cmdChange_Click switches on: 0 starts a change, 1 saves a new
// dance, 2 cancels, 3 saves changes. Other methods enable and disable the buttons by these numbers
// too, so a caption can't be moved on its own.
const std::array<const char*, 4> ChangeCaptions{"&Change", "&Save New Dance", "&Cancel",
                                                "&Save Changes"};
const std::array<const char*, 4> ChangeTips{" Change Some Of This Data", " Save This New Dance",
                                            " Cancel The Current Operation", " Save These Changes"};
// The position is passed to cmdMenu_Click, so reordering the captions alone would leave buttons
// doing something other than they say. Button 0 also receives the focus when a click on Label7
// ends the ordering.
const std::array<const char*, 10> MenuCaptions{"&New", "&Del", "&Order", "&ASCII", "Find",
                                               "SRD",  "FRD",  "<",      ">",      "?"};
// Matched to MenuCaptions by index; a button added to one array needs its entry in the other.
const std::array<const char*, 10> MenuTips{" Enter A New Dance",
                                           " Delete This Dance",
                                           " Change The Order Of The Dances",
                                           " Make Text Files Of This Cast",
                                           " Find A Student/Number",
                                           " Student Record Display",
                                           " Family Record Display",
                                           " Previous Dance - or Use <Ctrl> + [Z]",
                                           " Next Dance - or Use <Ctrl> + [X]",
                                           "Help"};

// Everything below the performance caption.
QRect belowCaption(int left, int top, int width, int height) {
    // Tops in FieldPlaces and in most calls are counted from below the caption, so 240 twips are
    // added here: the name field's 330 becomes 570. The pop-up lists call rectInTwips directly and
    // give window positions, without this shift.
    return rectInTwips(left, top + 240, width, height);
}

} // namespace

frmRecital::frmRecital(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmRecital"));
    // Closing only hides the window; the object, its widgets and the current dance stay in memory
    // for the next time it is shown.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
}

frmRecital::~frmRecital() = default;

// Creation order matters for what covers what: Qt puts a new child above its earlier siblings, so
// lists made after the text boxes and the cast list lie over them when shown.
void frmRecital::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Must exist before the first attach call below, since the text boxes, the lists and Label7
    // register their handlers with it.
    events_ = new ControlEvents(this, ctx_);

    Label5 = MakeLabel(central, "Label5", {}, " Name Of This Performance");
    Label5->setGeometry(rectInTwips(120, 0, 7240, 260));
    Label2 = MakeLabel(central, "Label2",
                       "  Name of Dance                          Dance No.");
    Label2->setGeometry(belowCaption(120, 120, 5200, 220));
    Label1 = MakeLabel(central, "Label1",
                       "  Costume                                    Costume Source             Music");
    Label1->setGeometry(belowCaption(120, 840, 7240, 220));
    Label3 = MakeLabel(central, "Label3", "  Comments");
    Label3->setGeometry(belowCaption(120, 1440, 3000, 220));
    Label8 = MakeLabel(central, "Label8", "Classes . . . .");
    Label8->setGeometry(belowCaption(120, 2100, 1400, 300));
    Label4 = MakeLabel(central, "Label4", "Dance Cast");
    Label4->setGeometry(belowCaption(120, 2460, 3000, 220));

    // The lambda runs once per index. Indexes 2 to 5 are the four class fields and get the tip
    // about classes; the other fields get an empty one. The same index then reads the place and
    // the length limit.
    txtRecital = MakeArray<QLineEdit, 10>([&](std::size_t i) {
        auto* t = MakeTextBox(central, ArrayName(QStringLiteral("txtRecital"), i),
                              i >= 2 && i <= 5 ? QStringLiteral(" What Classes Are In This Dance")
                                               : QString());
        const Place& p = FieldPlaces[i];
        t->setGeometry(belowCaption(p.left, p.top, p.width, 300));
        t->setMaxLength(FieldWidths[i]);
        return t;
    });
    // Ten fields share four methods; each set of handlers captures its own i by value, so a method
    // learns from its argument which field it serves. Text set by the program counts as a change
    // as well, which is why mnuNewDance_Click raises filling_ around its setText.
    events_->attach(txtRecital, [this](int i) {
        return ControlHandlers{.gotFocus = [this, i] { txtRecital_GotFocus(i); },
                               .lostFocus = [this, i] { txtRecital_LostFocus(i); },
                               .keyPress = [this, i](int c) { return txtRecital_KeyPress(i, c); },
                               .change = [this, i] { txtRecital_Change(i); }};
    });

    lstDancers = MakeList(central, "lstDancers", " These Students Are In This Dance");
    // A fixed-pitch font keeps columns that are padded with spaces in line.
    lstDancers->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // With the caption shift the list runs from 2940 to 5840 twips and stops 100 short of the
    // button row at 5940.
    lstDancers->setGeometry(belowCaption(120, 2700, 7240, 2900));

    lstPerformances = MakeList(central, "lstPerformances");
    // Covers 690 to 2280 twips, so while it is open it hides part of the dance fields and ends
    // just above the class row at 2340.
    lstPerformances->setGeometry(rectInTwips(1075, 690, 3855, 1590));
    lstPerformances->hide();
    // The signal hands over an item while the method wants a row number, hence the lookup; this is
    // the mouse route, and the keyboard route is attached separately below.
    connect(lstPerformances, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstPerformances_Click(lstPerformances->row(item)); });
    // Enter or Space on the highlighted line chooses it too (HERE included); the
    // line the caret only stands on is no choice.
    events_->attach(lstPerformances, {.choose = [this] {
                                          lstPerformances_Click(
                                              ControlEvents::ChosenLine(lstPerformances));
                                      }});

    lstMisc = MakeList(central, "lstMisc");
    lstMisc->setGeometry(rectInTwips(360, 690, 6735, 4600));
    lstMisc->hide();
    // A single click does nothing here: a line is chosen by double-click or, through the attach
    // below, from the keyboard.
    connect(lstMisc, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstMisc_DblClick(lstMisc->row(item)); });
    // Unlike the performance list, this one takes the current row even when it isn't highlighted,
    // because showOrderList sets the caret on the first dance without selecting it. With no
    // current row the value is -1, which lstMisc_DblClick turns away.
    events_->attach(lstMisc, {.choose = [this] { lstMisc_DblClick(lstMisc->currentRow()); }});
    lstTemp = MakeList(central, "lstTemp", " Double-click To Go Away; Right-click To Print");
    lstTemp->hide();
    events_->attach(lstTemp, ControlHandlers{.dblClick = [this] { lstTemp_DblClick(); },
                                             .rightClick = [this] { lstTemp_RightClick(); }});
    ListViewStudents = new QTreeWidget(central);
    ListViewStudents->setObjectName(QStringLiteral("ListViewStudents"));
    ListViewStudents->setColumnCount(2);
    ListViewStudents->setHeaderLabels(
        {QStringLiteral("Student . . ."), QStringLiteral(". . . is in these Dances")});
    // The grid is a flat list of students and dances, so no room is kept for expand arrows.
    ListViewStudents->setRootIsDecorated(false);
    ListViewStudents->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListViewStudents->setColumnWidth(0, twipsToPixels(2600));
    ListViewStudents->hide();
    // Both the instruction and the control that ends the ordering. It gets no geometry here;
    // showOrderList sizes, shows and raises it each time the order list is built.
    Label7 = MakeLabel(central, "Label7",
                       "Double Click the dance whose order you wish to change.  Click HERE to end.");
    Label7->hide();
    events_->attach(Label7, ControlHandlers{.click = [this] { Label7_Click(); }});
    ControlEvents::TakeKeysAsClicks(Label7); // the only way to end the ordering

    // Even indexes form the left column at 4440 and odd ones the right at 5560; 0 and 1 are the
    // upper row, 2 and 3 the lower. Save Changes, index 3, therefore lands at 5560 across and 2400
    // down before the caption shift, 1800 wide.
    cmdChange = MakeArray<QPushButton, 4>([&](std::size_t i) {
        auto* b = MakeButton(central, ArrayName(QStringLiteral("cmdChange"), i),
                             ChangeCaptions[i], ChangeTips[i],
                             [this, i] { cmdChange_Click(int(i)); });
        // All four start disabled; the methods that start, save or cancel an entry then switch on
        // just the ones that fit.
        b->setEnabled(false);
        return b;
    });
    // Change and Cancel are short; the right column is wide enough for "Save New Dance".
    // The lower row ends where the cast list starts.
    for (std::size_t i = 0; i < 4; ++i)
        cmdChange[i]->setGeometry(belowCaption(i % 2 ? 5560 : 4440, i < 2 ? 2080 : 2400,
                                               i % 2 ? 1800 : 1040, 300));

    cmdMenu = MakeArray<QPushButton, 10>([&](std::size_t i) {
        auto* b = MakeButton(central, ArrayName(QStringLiteral("cmdMenu"), i), MenuCaptions[i],
                             MenuTips[i], [this, i] { cmdMenu_Click(int(i)); });
        // A step of 660 with a width of 640 leaves 20 twips between buttons. The tenth starts at
        // 120 + 9 * 660 = 6060 and ends at 6700, which leaves cmdEsc its place at 6720; a further
        // button would not fit without narrowing the step.
        b->setGeometry(belowCaption(120 + int(i) * 660, 5700, 640, 360));
        return b;
    });
    cmdEsc = MakeButton(central, "cmdEsc", "Esc", "Close Window", [this] { cmdEsc_Click(); });
    cmdEsc->setGeometry(belowCaption(6720, 5700, 640, 360));
    // A shortcut on the window answers Escape whichever of its controls has the focus, and takes
    // the same route as the Esc button.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });
}

void frmRecital::buildMenus() {
    auto closeAll = [this] { closeLists(); };
    // Each row gives a name, the parent's name, a caption, a shortcut and an action. An empty
    // parent makes a top-level menu, a caption of "-" a separator, and the trailing fields may be
    // left off. Parents are listed before their children. The names are looked up as text
    // elsewhere, for instance by setMenusEnabled, so renaming one means changing those lookups
    // too. The three label items differ only in the number they give PrintCastLabels.
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "Op&tions", "", [this] {
             // Also the way out of the ordering: closeLists ends that mode if it is on, which fits
             // the prompt in lstMisc_DblClick telling the user to go to Options when done.
             closeLists();
             for (QPushButton* b : cmdChange)
                 b->show();
             // This can't switch the bar back on in the middle of an entry, because setEditing
             // greys the Options menu for as long as the entry is open.
             setBarButtons(true);
         }},
        {"mnuNewDance", "mnuOptions", "Create A &New Dance", "Ctrl+N",
         [this] { mnuNewDance_Click(); }},
        {"mnuDeleteDance", "mnuOptions", "&Delete This Dance", "Shift+Del",
         [this] { mnuDeleteDance_Click(); }},
        {"mnuOrder", "mnuOptions", "Change &Order of Dances", "Ctrl+O",
         [this] { mnuOrder_Click(); }},
        // Opening the item runs the dialog; its two sub-items have no action of their own.
        {"mnuAddDancer", "mnuOptions", "&Add A Dancer", "", [this] {
             // A delay of zero lets the submenu finish opening before anything else happens. The
             // menu is then hidden and only after that the dialog asks its question; run directly,
             // the dialog would come up while the popup still held the mouse and keyboard. Passing
             // this as context drops the call if the window is destroyed first.
             QTimer::singleShot(0, this, [this] {
                 if (QMenu* m = menu(QStringLiteral("mnuOptions")))
                     m->hide();
                 mnuAddDancer_Click();
             });
         }},
        {"mnuAddHere", "mnuAddDancer", "from &This Location"},
        {"mnuAddElsewhere", "mnuAddDancer", "from &Another Location"},
        {"mnuCutDancer", "mnuOptions", "&Cut A Dancer", "", [this] { mnuCutDancer_Click(); }},
        {"mnuRefresh", "mnuOptions", "&Refresh", "", [this] { mnuRefresh_Click(); }},
        {"mnuPerformances", "", "&Performances", "", closeAll},
        {"mnuNewPerformance", "mnuPerformances", "Create A &New Performance", "",
         [this] { mnuNewPerformance_Click(); }},
        {"mnuSelectPerformance", "mnuPerformances", "&Select A Performance", "",
         [this] { mnuSelectPerformance_Click(); }},
        {"mnuChangeLabel", "mnuPerformances", "&Change This Performance Label", "",
         [this] { mnuChangeLabel_Click(); }},
        {"mnuLists", "", "&Lists and Labels", "", [this] {
             // The grid isn't covered by closeLists, so it is put away through its own method
             // first.
             if (ListViewStudents->isVisible())
                 hideParticipationGrid();
             closeLists();
             // A heading left by an earlier list must not carry over to the next one.
             ctx_.state.print.ColumnHeading.clear();
             for (QPushButton* b : cmdChange)
                 b->show();
             // Turning the other menus on is right here because Lists itself is greyed during an
             // entry and during the ordering, so it can't be opened in either state.
             setMenusEnabled(true);
         }},
        {"mnuDanceList", "mnuLists", "&1 List of All Dances"},
        {"mnuDanceListDisplay", "mnuDanceList", "&Display", "", [this] { mnuDanceListDisplay_Click(); }},
        {"mnuDanceListPrint", "mnuDanceList", "&Print", "", [this] { mnuDanceListPrint_Click(); }},
        {"mnuVendor", "mnuLists", "&2 Dances for A Vendor"},
        {"mnuVendorDisplay", "mnuVendor", "&Display", "", [this] { mnuVendorDisplay_Click(); }},
        {"mnuVendorPrint", "mnuVendor", "&Print", "", [this] { mnuVendorPrint_Click(); }},
        {"mnuParticipation", "mnuLists", "&3 Participation Report"},
        {"mnuParticipationDisplay", "mnuParticipation", "&Display", "",
         [this] { mnuParticipationDisplay_Click(); }},
        {"mnuParticipationPrint", "mnuParticipation", "&Print", "",
         [this] { mnuParticipationPrint_Click(); }},
        {"mnuParticipationClipboard", "mnuParticipation", "Send to &Clipboard", "",
         [this] { mnuParticipationClipboard_Click(); }},
        {"mnuFamilies", "mnuParticipation", "&Families", "", [this] { mnuFamilies_Click(); }},
        {"mnuCostumeCost", "mnuParticipation", "&Student / Costume / Cost", "",
         [this] { mnuCostumeCost_Click(); }},
        {"mnuParticipationHelp", "mnuParticipation", " ^&Help", "", [this] {
             ShowHelpTopic(ctx_, help::ParticipationReports, 2640);
         }},
        {"mnuCast", "mnuLists", "&4 Dance Cast"},
        {"mnuCastPrint", "mnuCast", "&1 Names Only-This Dance - Print", "",
         [this] { mnuCastPrint_Click(); }},
        {"mnuCastClipboard", "mnuCast", "   Names Only-This Dance - &Clipboard", "",
         [this] { mnuCastClipboard_Click(); }},
        {"mnuCastPrintAll", "mnuCast", "&2 Names Only-All Dances - Print", "",
         [this] { mnuCastPrintAll_Click(); }},
        {"mnuCastSep1", "mnuCast", "-"},
        {"mnuDataFile", "mnuCast", "1 All Data-All Dances - 1 &File", "",
         [this] { NamesAllDancesOneFile(); }},
        {"mnuDataFiles", "mnuCast", "2 All Data-All Dances - &Multiple Files", "",
         [this] { mnuDataFiles_Click(); }},
        {"mnuCastSep2", "mnuCast", "-"},
        {"mnuMeasurementsPrint", "mnuCast", "&3 Measurements-this dance", "",
         [this] { mnuMeasurementsPrint_Click(); }},
        {"mnuMeasurementsFile", "mnuCast", "   Measurements-this dance-File", "",
         [this] { mnuMeasurementsFile_Click(); }},
        {"mnuMeasurementsPrintAll", "mnuCast", "&4 Measurements-all dances", "",
         [this] { mnuMeasurementsPrintAll_Click(); }},
        {"mnuMeasurementsFileAll", "mnuCast", "   Measurements-all dances-File", "",
         [this] { mnuMeasurementsFileAll_Click(); }},
        {"mnuCastSep3", "mnuCast", "-"},
        {"mnuAges", "mnuCast", "&5 Name/B'Day/Average Age-this dance", "",
         [this] { mnuAges_Click(); }},
        {"mnuAgesNote", "mnuCast", "   ^Printout Only^"},
        {"mnuCastTextFiles", "mnuLists", "&5 Make Cast Text Files", "",
         [this] { mnuCastTextFiles_Click(); }},
        {"mnuLabels", "mnuLists", "&6 Print Labels"},
        {"mnuLabelsHelp", "mnuLabels", "&Help for Labels", "", [this] { mnuLabelsHelp_Click(); }},
        {"mnuDotMatrix", "mnuLabels", "15/16\" &Continuous Form", "", [this] { PrintCastLabels(0); }},
        {"mnuLaser1", "mnuLabels", "1\" x &4\" Laser / Ink Jet", "", [this] { PrintCastLabels(1); }},
        {"mnuLaser2", "mnuLabels", "1\" x &2 5/8\" Laser / Ink Jet", "",
         [this] { PrintCastLabels(2); }},
        {"mnuListsSep", "mnuLists", "-"},
        {"mnuListsPrinterAdjustment", "mnuLists", "Printer &Adjustment", "",
         [this] { mnuPrinterAdjustment_Click(); }},
        HelpMenuRow("mnuListsHelp", "mnuLists", "&Help", help::RecitalListsAndLabels),
        {"mnuGoTo", "", "&GoTo", "", [this] {
             // Comes first because it may end the ordering and show the current dance again, so
             // that the items below, such as Next Dance, start from the normal display.
             closeLists();
             for (QPushButton* b : cmdChange)
                 b->show();
             // The bar follows the Options menu: if that is greyed, the buttons are left as they
             // are instead of being switched on behind its back.
             if (menus_.menu(QStringLiteral("mnuOptions"))->isEnabled())
                 setBarButtons(true);
         }},
        {"mnuNextDance", "mnuGoTo", "&Next Dance", "Ctrl+X", [this] { mnuNextDance_Click(); }},
        {"mnuPreviousDance", "mnuGoTo", "&Previous Dance", "Ctrl+Z",
         [this] { mnuPreviousDance_Click(); }},
        {"mnuSRD", "mnuGoTo", "&Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "&FamilyRecord Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuMainWindow", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainWindow_Click(); }},
        {"mnuFind", "mnuGoTo", "F&ind A Student / Number", "Ctrl+F", [this] { mnuFind_Click(); }},
        {"mnuTickets", "mnuGoTo", "&Ticket Printing", "", [this] { mnuTickets_Click(); }},
        {"mnuGoToPrinterAdjustment", "mnuGoTo", "Printer &Adjustment", "",
         [this] { mnuPrinterAdjustment_Click(); }},
        {"mnuHelp", "mnuGoTo", "&Help", "F1", [this] { mnuHelp_Click(); }},
    };
    // The result is kept because menus are later found by name through it. Without a help window
    // an empty function is passed in place of one that would call ShowHelpTopic.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow
                            ? ShowHelpFn([this](int first, int last, const QString& title) {
                                  ShowHelpTopic(ctx_, first, last, title, 2590);
                              })
                            : ShowHelpFn{});
}

} // namespace bv
