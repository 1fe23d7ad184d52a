/*
 * Builds what the lists window shows, once, from the constructor: first the grids, list boxes,
 * labels and panels, then the menu bar. Grids, lists and panels start hidden and partly share the
 * same area, so a handler has to place or show the one it needs. Clicks and keys reach the member
 * handlers through events_ or through Qt connections, and events_ must exist before anything is
 * attached to it. The menus come from one table of rows, which also decides what goes into
 * notBuilt_.
 */
#include "reports/windows/frmLists.h"

#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "platform/qt/desktopkeys.h"
#include "platform/qt/gridcontrol.h"

#include <QAction>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace bv {

namespace {

// The style hint tells Qt to look for a typewriter face when Courier New is not installed. Text
// laid out in columns with spaces needs characters of equal width to line up.
QFont courierNew() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// Makes a hidden grid with its headings in row 0. The widths are read by the same index as the
// headings, with no check, so widthsTwips needs at least as many entries as headings. The caller
// sets the position and attaches the handlers.
platform::GridControl* makeReportView(QWidget* parent, const QString& name,
                                      const QStringList& headings,
                                      const std::vector<int>& widthsTwips) {
    auto* grid = new platform::GridControl(parent);
    grid->setObjectName(name);
    // With no fixed columns the first column is ordinary data, so the number column scrolls and is
    // selected with the rest of the row.
    grid->setFixedCols(0);
    grid->setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        grid->setColWidth(c, widthsTwips[std::size_t(c)]);
    }
    // A click anywhere in a line selects the whole line, so the grid reads as a list of records
    // and not of cells.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setShowGrid(false);
    grid->hide();
    return grid;
}

} // namespace

// ctx_ is bound before the body runs, because both build steps use it. The controls come before
// the menus, so a menu action can't run before the control it works on exists.
frmLists::frmLists(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmLists"));
    buildControls();
    buildMenus();
}

// Nothing is deleted by hand: the widgets created here have a parent inside this window, and Qt
// deletes children with their parent.
frmLists::~frmLists() = default;

// Creates the controls in an order that matters: events_ before the first attach, the general
// position of the lists before the exception for lst3, and the roster controls last.
void frmLists::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Everything below that calls attach goes through this object, so it can't be moved further
    // down.
    events_ = new ControlEvents(this, ctx_);

    // Four headings and four widths, matched by position; a new column needs an entry in both
    // lists.
    ListViewStudents = makeReportView(central, QStringLiteral("ListViewStudents"),
                                      {QStringLiteral("No."), QStringLiteral("Name"),
                                       QStringLiteral("Fam No."), QStringLiteral("Code(s)")},
                                      {800, 2700, 900, 900});
    ListViewStudents->setToolTip(QStringLiteral(
        " Click A Column Header To Change The Sort | Double-click A Name To Go To That SRD"));
    connect(ListViewStudents, &platform::GridControl::headingClicked, this,
            &frmLists::ListViewStudents_ColumnClick);
    events_->attach(ListViewStudents, {.dblClick = [this] { ListViewStudents_DblClick(); }});
    // The window's eventFilter sees this grid's events before the grid does. The other grid,
    // ListView1, has no such filter.
    ListViewStudents->installEventFilter(this);

    // Only its headings respond here: no double-click is attached, unlike ListViewStudents. It
    // also gets its fixed place at once.
    ListView1 = makeReportView(central, QStringLiteral("ListView1"),
                               {QStringLiteral("No."), QStringLiteral("Name"),
                                QStringLiteral("Day & Time")},
                               {800, 2700, 1800});
    ListView1->setFont(courierNew());
    ListView1->setGeometry(rectInTwips(2000, 95, 5400, 6200));
    connect(ListView1, &platform::GridControl::headingClicked, this,
            &frmLists::ListView1_ColumnClick);

    lst1 = MakeList(central, QStringLiteral("lst1"));
    lst2 = MakeList(central, QStringLiteral("lst2"));
    lst3 = MakeList(central, QStringLiteral("lst3"));
    lst4 = MakeList(central, QStringLiteral("lst4"));
    lst5 = MakeList(central, QStringLiteral("lst5"));
    // The five lists are stacked on one area and hidden, so only the one being shown should be
    // visible. A handler may move its list first, as WhoIsNotHere does with lst2 and
    // BirthdayListForMonth with lst4.
    for (QListWidget* l : {lst1, lst2, lst3, lst4, lst5}) {
        l->setFont(courierNew());
        l->setGeometry(rectInTwips(5, 485, 9480, 4830));
        l->hide();
    }
    // Narrows lst3 from 9480 to 3000 twips. It has to follow the loop, which would otherwise set
    // the full width again.
    lst3->setGeometry(rectInTwips(5, 485, 3000, 4830));
    // Of the five lists only lst3 gets its handler here; lst1 gets its own in buildRosterControls.
    events_->attach(lst3, {.dblClick = [this] { lst3_DblClick(); }});

    Label1 = MakeLabel(central, QStringLiteral("Label1"));
    // Serves as the heading line above the lists, ending at 450 where they begin at 485.
    // buildRosterControls also makes it clickable.
    Label1->setGeometry(rectInTwips(5, 150, 9480, 300));
    Label1->hide();
    lblComments = MakeLabel(central, QStringLiteral("lblComments"));
    lblComments->setGeometry(rectInTwips(5, 5400, 9480, 600));
    // The comment area is 600 twips high, twice the height of Label1, so longer text can run over
    // more than one line.
    lblComments->setWordWrap(true);
    lblComments->hide();

    btnEsc = MakeButton(central, QStringLiteral("btnEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { btnEsc_Click(); });
    btnEsc->setGeometry(rectInTwips(8500, 6400, 900, 375));
    // The key and the button share one handler. The shortcut belongs to the window, so Esc works
    // whichever control in it has the focus.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { btnEsc_Click(); });

    // The code panel.
    fraCodes = new QGroupBox(QStringLiteral(" < Master List by Code > "), central);
    fraCodes->setObjectName(QStringLiteral("fraCodes"));
    // A first size only: the width is checked against the caption just below, and the frame grows
    // to the left when the caption needs more room, while its right edge stays at 9550.
    fraCodes->setGeometry(rectInTwips(7450, 0, 2100, 6300));
    // Its caption whole, closing ">" included, in the face the screen has: the
    // frame reaches further left where the caption needs it.
    if (const int lacking = fraCodes->minimumSizeHint().width() - fraCodes->width(); lacking > 0)
        fraCodes->setGeometry(fraCodes->geometry().adjusted(-lacking, 0, 0, 0));
    // Indexes run from 0 to 3, but the captions count from 1, so index 0 reads "Code 1". Each row
    // lies 450 twips below the last, which puts the labels at 330, 780, 1230 and 1680.
    lblCodes = MakeArray<QLabel, 4>([&](std::size_t i) {
        QLabel* l = MakeLabel(fraCodes, ArrayName(QStringLiteral("lblCodes"), i),
                              QStringLiteral("Code %1").arg(i + 1));
        l->setGeometry(rectInTwips(150, 330 + int(i) * 450, 750, 330));
        return l;
    });
    // Uses the same 450 step as the labels. The last box starts at 1650 and ends at 2010, clear of
    // the And/Or frame at 2150; a fifth row would run into that frame.
    txtCodes = MakeArray<QLineEdit, 4>([&](std::size_t i) {
        QLineEdit* t = MakeTextBox(fraCodes, ArrayName(QStringLiteral("txtCodes"), i));
        t->setMaxLength(4);
        t->setGeometry(rectInTwips(950, 300 + int(i) * 450, 800, 360));
        return t;
    });
    // Called with a box's index to make that box's handlers. The index is captured by value
    // because the handlers run long after this call has ended. The key handler returns a code, so
    // txtCodes_KeyPress can answer with a different key from the one typed.
    events_->attach(txtCodes, [this](int i) {
        return ControlHandlers{.gotFocus = [this, i] { txtCodes_GotFocus(i); },
                               .lostFocus = [this, i] { txtCodes_LostFocus(i); },
                               .keyPress = [this, i](int c) { return txtCodes_KeyPress(i, c); }};
    });
    // A frame of its own inside the code panel, so Qt treats Or and And as one exclusive pair. The
    // positions of the two buttons are measured from this frame and not from fraCodes.
    fraAndOr = new QGroupBox(QStringLiteral(" And/Or"), fraCodes);
    fraAndOr->setObjectName(QStringLiteral("fraAndOr"));
    fraAndOr->setGeometry(rectInTwips(120, 2150, 1850, 650));
    optOr = new QRadioButton(QStringLiteral("&Or"), fraAndOr);
    optOr->setObjectName(QStringLiteral("optOr"));
    optOr->setGeometry(rectInTwips(150, 280, 750, 300));
    optAnd = new QRadioButton(QStringLiteral("&And"), fraAndOr);
    optAnd->setObjectName(QStringLiteral("optAnd"));
    optAnd->setGeometry(rectInTwips(950, 280, 800, 300));
    // And is the choice until the user changes it, so one of the two is checked from the start.
    optAnd->setChecked(true);
    // The underlined letter is K, because O already belongs to the Or button in the same panel.
    cmdOk = MakeButton(fraCodes, QStringLiteral("cmdOk"), QStringLiteral("O&k"), {},
                       [this] { cmdOk_Click(); });
    cmdOk->setGeometry(rectInTwips(120, 2950, 880, 400));
    cmdCancel = MakeButton(fraCodes, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), {},
                           [this] { cmdCancel_Click(); });
    cmdCancel->setGeometry(rectInTwips(1090, 2950, 880, 400));
    // Stands below Ok and Cancel at the full width of the panel: 1850 twips, the same as the
    // And/Or frame.
    cmdCodeList = MakeButton(fraCodes, QStringLiteral("cmdCodeList"), QStringLiteral("(Code List)"),
                             QStringLiteral(" Display A List Of All Of Your Codes"),
                             [this] { cmdCodeList_Click(); });
    cmdCodeList->setGeometry(rectInTwips(120, 3450, 1850, 400));
    lblInstructions = MakeLabel(
        fraCodes, QStringLiteral("lblInstructions"),
        QStringLiteral(" Select AND or OR; enter up to 4     codes.  Enter only a lower case     "
                       "     (t) for a list of temporarily                   deleted students."));
    // The text is longer than one line of the 1850 twip width, so it needs wrapping to be readable
    // in full.
    lblInstructions->setWordWrap(true);
    lblInstructions->setGeometry(rectInTwips(120, 3950, 1850, 1800));
    // Hiding the frame hides the labels, boxes and buttons inside it, so they need no hide of
    // their own.
    fraCodes->hide();
    // Comes last because it attaches handlers to lst1 and Label1, which must already exist.
    buildRosterControls(central);
}

// Describes the whole menu bar as data and passes it to BuildMenus. To add an entry, add a row: a
// name, the name of its parent, the caption, and if wanted a shortcut and an action.
void frmLists::buildMenus() {
    // What a menu's opening clears goes once the menu is up: hiding the
    // display while the menu bar opens it would take the menu down again.
    auto opening = [this](std::function<void()> clear) {
        // Four top menus use this wrapper: the student lists, the rosters, the other lists and
        // GoTo. The clearing function is moved in, since it is not needed here afterwards.
        return platform::MenuOpening::onceUp(this, std::move(clear));
    };
    // The year is read once, while the menu is built, so the title keeps the year that was current
    // then.
    const QString browseTitle =
        QStringLiteral("Browse ") + ctx_.state.folders.CurrentYear + QStringLiteral(" Brelvano Files");
    // An empty parent puts a row on the menu bar, and a parent's row stands above its children's.
    // Many rows share a handler and differ only in the argument: mnuPrintMaster_Click(5) is the
    // tuition list, and mnuDeletedList_Click(true, false) displays deleted families where (false,
    // true) prints deleted students. The two card entries call the same handler with no argument.
    // Note rows carry an empty lambda, which still counts as an action in the test after the
    // table.
    const std::vector<MenuRow> rows{
        // name                         parent                caption                                   shortcut  action
        {"mnuMasterStudentLists", "", "&Master Student Lists", "", opening([this] { mnuMasterStudentLists_Click(); })},
        {"mnuCopyToClipBoard", "mnuMasterStudentLists", "Co&py to Windows ClipBoard"},
        {"mnuCopyByCodes", "mnuCopyToClipBoard", "by &Code(s)", "", [this] { mnuCopyByCodes_Click(); }},
        {"mnuCopyAllStudents", "mnuCopyToClipBoard", "&All Students", "", [this] { mnuCopyAllStudents_Click(); }},
        {"mnuAllInfoClipBoard", "mnuCopyToClipBoard", "All Students && All &Info", "", [this] { mnuAllInfoClipBoard_Click(); }},
        HelpMenuRow("mnuCopyHelp", "mnuCopyToClipBoard", "&Help", help::ExportingTheStudentDataToClipBoard),
        {"mnuDisplay", "mnuMasterStudentLists", "&Display . . ."},
        {"mnuDisplayByCodes", "mnuDisplay", "by &Code(s)", "", [this] { mnuDisplayByCodes_Click(); }},
        {"mnuDisplayAllStudents", "mnuDisplay", "&All Students", "", [this] { mnuDisplayAllStudents_Click(); }},
        HelpMenuRow("mnuDisplayHelp", "mnuDisplay", "&Help", help::DisplayingTheMasterStudentList),
        {"mnuPrint", "mnuMasterStudentLists", "P&rint . . .", "", [this] { mnuPrint_Click(); }},
        {"mnuPrint1", "mnuPrint", "&1 Name / Code / Classes *", "", [this] { mnuPrintMaster_Click(1); }},
        {"mnuPrint2", "mnuPrint", "&2 Name / Guardian / Address *", "", [this] { mnuPrintMaster_Click(2); }},
        {"mnuPrint3", "mnuPrint", "&3 Name / Guardian / Phones *", "", [this] { mnuPrintMaster_Click(3); }},
        {"mnuPrint4", "mnuPrint", "&4 All Registration Information", "", [this] { mnuPrint4_Click(); }},
        {"mnuPrint5", "mnuPrint", "&5 Name / Tuition *", "", [this] { mnuPrintMaster_Click(5); }},
        {"mnuNonFamilyStudents", "mnuPrint", "&6 Non-Family Students / Code / Code Def", "", [this] { mnuPrintCodeDefinitions_Click(true); }},
        {"mnuStudentsCodeDefinition", "mnuPrint", "&7 All Students / Code / Code Definition", "", [this] { mnuPrintCodeDefinitions_Click(false); }},
        {"mnuPrint8BirthDateAge", "mnuPrint", "&8 Students / Code / B'Date / Age / Average Age *", "", [this] { mnuPrintMaster_Click(8); }},
        {"", "mnuPrint", "-"},
        {"mnuPrintNote1", "mnuPrint", "All Above Lists Contain Stud && Fam Nos.", "", [] {}},
        {"mnuPrintNote2", "mnuPrint", "    * = Option to print this list by Selected Code", "", [] {}},

        {"mnuRosters", "", "&Rosters", "", opening([this] { mnuRosters_Click(); })},
        {"DisplayOnlyClassRoster", "mnuRosters", "&Display Only", "", [this] { mnuDisplayClassRoster_Click(false); }},
        {"DisplayAndClipboardClassRoster", "mnuRosters", "Display && Send To &Clipboard", "", [this] { mnuDisplayClassRoster_Click(true); }},
        {"mnuFileRosters", "mnuRosters", "&Make Class Roster Files"},
        {"mnuFileRoster1", "mnuFileRosters", "&1 Name / Number / Family / Code", "", [this] { mnuFileRoster_Click(1); }},
        {"mnuFileRoster2", "mnuFileRosters", "&2 Name / Family / Guardian / Address", "", [this] { mnuFileRoster_Click(2); }},
        {"mnuFileRoster3", "mnuFileRosters", "&3 Name / Family / Guardian / Phones", "", [this] { mnuFileRoster_Click(3); }},
        {"mnuFileRoster4", "mnuFileRosters", "&4 Name / Measurements", "", [this] { mnuFileRoster_Click(4); }},
        {"mnuFileRoster5", "mnuFileRosters", "&5 Name / B'Date / Age / Average Age", "", [this] { mnuFileRoster_Click(5); }},
        {"mnuFileRoster6", "mnuFileRosters", "&6 Name / Number / 2Phones / Age", "", [this] { mnuFileRoster_Click(6); }},
        {"mnuFileRoster7", "mnuFileRosters", "&7 Name / Address (street only) / Phones", "", [this] { mnuFileRoster_Click(7); }},
        {"mnuRosterPrint", "mnuRosters", "&Print Class Rosters", "", [this] { mnuRosterPrint_Click(); }},
        {"mnuPrntRoster1", "mnuRosterPrint", "&1 Name / Number / Family / Code", "", [this] { mnuPrntRoster_Click(1); }},
        {"mnuPrntRoster2", "mnuRosterPrint", "&2 Name / Family / Guardian / Address", "", [this] { mnuPrntRoster_Click(2); }},
        {"mnuPrntRoster3", "mnuRosterPrint", "&3 Name / Family / Guardian / Phones", "", [this] { mnuPrntRoster_Click(3); }},
        {"mnuPrntRoster4", "mnuRosterPrint", "&4 Measurement Sheet", "", [this] { mnuPrntRoster_Click(4); }},
        {"mnuPrntRoster5", "mnuRosterPrint", "&5 Name / B'Date / Age / Average Age", "", [this] { mnuPrntRoster_Click(5); }},
        {"mnuPrntRoster6", "mnuRosterPrint", "&6 Name / Number / 2Phones / Age", "", [this] { mnuPrntRoster_Click(6); }},
        {"mnuPrntRoster7", "mnuRosterPrint", "&7 Name / Address (street only) / Phones", "", [this] { mnuPrntRoster_Click(7); }},
        {"mnuPrntRoster8", "mnuRosterPrint", "&8 Name / 3Phones / E-Mail Address", "", [this] { mnuPrntRoster_Click(8); }},
        {"mnuForm", "mnuRosters", "&Roster Attendance Sheet", "", [this] { mnuForm_Click(); }},
        {"mnuClipBoardRosters", "mnuRosters", "&Send Class Roster To Clipboard"},
        {"mnuClipBoardRoster1", "mnuClipBoardRosters", "&1 Name / Family / Code", "", [this] { mnuClipBoardRoster_Click(1); }},
        {"mnuClipBoardRoster2", "mnuClipBoardRosters", "&2 Name / Family / Guardian / Address", "", [this] { mnuClipBoardRoster_Click(2); }},
        {"mnuClipBoardRoster3", "mnuClipBoardRosters", "&3 Name / Guardian / Phones", "", [this] { mnuClipBoardRoster_Click(3); }},
        {"mnuClipBoardRoster4", "mnuClipBoardRosters", "&4 Name / Measurements", "", [this] { mnuClipBoardRoster_Click(4); }},
        {"mnuClipBoardRoster5", "mnuClipBoardRosters", "&5 Name / B'Date / Age / Average Age", "", [this] { mnuClipBoardRoster_Click(5); }},
        {"mnuClipBoardRoster6", "mnuClipBoardRosters", "&6 Name / Number / 3Phones / Age", "", [this] { mnuClipBoardRoster_Click(6); }},
        {"mnuClipBoardRoster7", "mnuClipBoardRosters", "&7 Name / Address (street only) / Phones", "", [this] { mnuClipBoardRoster_Click(7); }},
        {"mnuRosterClipboardHelp", "mnuClipBoardRosters", "&Help", "", [this] { mnuRosterClipboardHelp_Click(); }},
        {"mnuRosterHelp", "mnuRosters", "&Help", "", [this] { ShowHelpTopic(ctx_, help::ClassRosters, 2000); }},

        {"mnuOtherLists", "", "O&ther Lists", "", opening([this] { mnuOtherLists_Click(); })},
        {"mnuBirthdays", "mnuOtherLists", "&Birthdays"},
        {"mnuDisplayBirthday", "mnuBirthdays", "&Display && Send to ClipBoard", "", [this] { mnuBirthdayList_Click(QStringLiteral("DB")); }},
        {"mnuBirthdayLabels", "mnuBirthdays", "&Labels", "", [this] { mnuBirthdayList_Click(QStringLiteral("BL")); }},
        {"mnuPrintBirthdays", "mnuBirthdays", "&Print"},
        {"PrintAllBirthdays", "mnuPrintBirthdays", "&All", "", [this] { mnuBirthdayList_Click(QStringLiteral("PB")); }},
        {"mnuPrintBirthdaysByClass", "mnuPrintBirthdays", "by &Class", "", [this] { mnuPrintBirthdaysByClass_Click(); }},
        HelpMenuRow("mnuBirthdayHelp", "mnuBirthdays", "&Help", help::Birthdays),
        {"mnuWhoseNotHere", "mnuOtherLists", "&Who's Not Here?", "", [this] { WhoIsNotHere(); }},
        {"mnuEMailAddresses", "mnuOtherLists", "&E-Mail Addresses"},
        {"mnuEMailAsciiTextFile", "mnuEMailAddresses", "&1 ASCII Text/CSV Files", "", [this] { mnuEMailAsciiTextFile_Click(); }},
        {"mnuEMailDisplayPrint", "mnuEMailAddresses", "&2 Display/Print", "", [this] { mnuEMailDisplayPrint_Click(); }},
        {"mnuNoEMailAddresses", "mnuEMailAddresses", "No E-Mail Address", "", [this] { mnuNoEMailAddresses_Click(); }},
        {"mnuASCIITextFile", "mnuOtherLists", "&ASCII Text File"},
        {"mnuAsciiStudentNames", "mnuASCIITextFile", "&1 Student Name only", "", [this] { mnuAsciiFile_Click(QStringLiteral("1names only.")); }},
        {"mnuAsciiStudentAddresses", "mnuASCIITextFile", "&2 Student Name / Address", "", [this] { mnuAsciiFile_Click(QStringLiteral("2names and addresses.")); }},
        {"mnuAsciiGuardianAddresses", "mnuASCIITextFile", "&3 Guardian Name / Address", "", [this] { mnuAsciiFile_Click(QStringLiteral("3names and addresses.")); }},
        {"mnuAsciiFamilyAddresses", "mnuASCIITextFile", "&4 Family Name / Address ", "", [this] { mnuAsciiFile_Click(QStringLiteral("4names and addresses.")); }},
        {"mnuAsciiDeletedStudents", "mnuASCIITextFile", "&5 Temp Deleted Student Name / Address", "", [this] { mnuAsciiFile_Click(QStringLiteral("5names and addresses.")); }},
        HelpMenuRow("mnuASCIIHelp", "mnuOtherLists", " ^&Help", help::MakingAnASCIITextFileClipboardTabFile),
        {"mnuFamilies", "mnuOtherLists", "&Families"},
        {"mnuDisplayFamilies", "mnuFamilies", "&1 Display", "", [this] { mnuDisplayFamilies_Click(); }},
        {"mnuPrintFamilies", "mnuFamilies", "&2 Print", "", [this] { mnuPrintFamilies_Click(); }},
        {"mnuCreateFamilyASCIIFile", "mnuFamilies", "&3 Create ASCII Text File", "", [this] { mnuCreateFamilyASCIIFile_Click(); }},
        {"mnuRecordAnalysis", "mnuOtherLists", "&Record Analysis"},
        {"mnuRecordAnalysisCurrent", "mnuRecordAnalysis", "&Current", "", [this] { mnuRecordAnalysisCurrent_Click(); }},
        {"mnuRecordAnalysisByMonth", "mnuRecordAnalysis", "by &Month", "", [this] { mnuRecordAnalysisByMonth_Click(); }},
        {"mnuRegistrationDateAndStudents", "mnuOtherLists", "Registration Da&te / Students", "", [this] { mnuRegistrationDateAndStudents_Click(); }},
        {"mnuStudentsAndHours", "mnuOtherLists", "Students && &Number of Hours", "", [this] { mnuStudentsAndHours_Click(); }},
        {"mnuStudentsByDayTime", "mnuOtherLists", "Students by Day && Time", "", [this] { mnuStudentsByDayTime_Click(); }},
        {"mnuDeletedFamilies", "mnuOtherLists", "&Deleted Families", "", [this] { mnuDeletedFamilies_Click(); }},
        {"mnuDisplayDeletedFamilies", "mnuDeletedFamilies", "&Display", "", [this] { mnuDeletedList_Click(true, false); }},
        {"mnuPrintDeletedFamilies", "mnuDeletedFamilies", "&Print", "", [this] { mnuDeletedList_Click(true, true); }},
        {"mnuDeletedStudents", "mnuOtherLists", "Deleted &Students"},
        {"mnuDisplayDeletedStudents", "mnuDeletedStudents", "&Display", "", [this] { mnuDeletedList_Click(false, false); }},
        {"mnuPrintDeletedStudents", "mnuDeletedStudents", "&Print", "", [this] { mnuDeletedList_Click(false, true); }},
        {"mnuBrowse", "mnuOtherLists", "Br&owse", "", [this] { mnuBrowse_Click(); }},
        HelpMenuRow("mnuBrowseHelp", "mnuOtherLists", " ^Hel&p", help::BrowseBrelvanoFiles, {}, browseTitle),
        {"mnuExplorer", "mnuOtherLists", "E&xplorer", "", [this] { mnuExplorer_Click(); }},
        {"mnuSRC", "mnuOtherLists", "Student Record &Card (SRC)", "", [this] { mnuCards_Click(); }},
        {"mnuSSC", "mnuOtherLists", "Student Schedu&le Card (SSC)", "", [this] { mnuCards_Click(); }},

        {"mnuGoTo", "", "&GoTo", "", opening([this] { mnuGoTo_Click(); })},
        {"mnuCodeDefinitionList", "mnuGoTo", "C&ode Definition List", "Ctrl+O", [this] { mnuCodeDefinitionList_Click(); }},
        {"mnuSRD", "mnuGoTo", "&Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "&Family Record Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuMainWindow", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainWindow_Click(); }},
        {"mnuFontSelection", "mnuGoTo", "Fo&nt Selection", "Ctrl+F", [this] { mnuFontSelection_Click(); }},
        {"mnuPrinterAdjustment", "mnuGoTo", "Printer &Adjustment", "", [this] { mnuPrinterAdjustment_Click(); }},

        {"mnuCopy", "", "Cop&y", "", [this] { mnuCopy_Click(); }},
        {"mnuCopyGrid", "mnuCopy", "&Copy Grid to Clipboard", "Ctrl+C", [] {}},
        HelpMenuRow("mnuCopyMenuHelp", "mnuCopy", "&Help", help::ExportingTheStudentDataToClipBoard),
        {"mnuPrintThisGrid", "", "Pr&int This Grid", "", [this] { mnuPrintThisGrid_Click(); }},
        {"mnuPrintToFile", "", "&Save to a File", "", [this] { mnuPrintToFile_Click(); }},
    };
    for (const MenuRow& r : rows) {
        // Collects rows with no action and no help topic, leaving out separators. Headings that
        // only open a submenu, such as mnuBirthdays, have no action and so go in too.
        // mnuPrintNote1 stays out, because its empty lambda is still an action.
        if (!r.action && r.helpFirst == 0 && r.caption != QLatin1String("-"))
            notBuilt_.insert(r.name);
    }
    // Without a help window an empty function is passed in place of the callback. Both branches
    // name ShowHelpFn, because a lambda and an empty function have no common type for the
    // conditional to pick.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow ? ShowHelpFn([this](int f, int l, const QString& t) {
                            showHelp(f, l, t);
                        })
                                        : ShowHelpFn{});
}

} // namespace bv
