/*
 * Builds the student window's controls, menus and status bar and ties their events to its
 * handlers. The constructor sets the order: buildWindow first, then the links and commands, which
 * need the controls and menu items in place, and the button bar last. Boxes, labels, captions,
 * widths and lengths share one field index, and the handlers receive that same index. Menu rows
 * carry their action here or are left bare and tied by name later, as buildCommands does for the
 * deletions. The class list, the code list and the picture stay outside the layout, hidden until
 * they are wanted.
 */
#include "core/data/lookups.h"
#include "core/messages.h"
#include "core/windows/clicklabel.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/pictures.h"
#include "core/windows/windowtables.h"
#include "records/windows/frmSRD.h"
#include "records/windows/recordwindowparts.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace bv {

namespace {

// Indexed by the field constants, so the order here must follow theirs: "Tuition" is entry 8,
// "Code(s)" 12 and the nine measurements run from 14 to 22. An entry too many does not compile,
// but one too few leaves a null pointer at the end and a field without a caption.
const std::array<const char*, StudentFieldCount> FieldCaptions{
    "Address", "City",    "State", "Postal Code", "Guardian", "Phone 1", "Phone 2",
    "Phone 3", "Tuition", "Year",  "BirthDate",   "Grade",    "Code(s)", "  Miscellaneous",
    " Bust",   " Waist",  " Hips", " Inseam",     " Outseam", " Girth",  " Height",
    " Size",   " Misc"};

// Filled by position, and nearly every member is a text. Two texts exchanged by mistake would
// still compile and simply show up in the wrong dialog.
const RecordWindow::RecordTexts StudentTexts{
    "Find/Display Another Student - Current Year/Location",
    "This operation will look for a student in the current year/studio.  Enter the Student "
    "Number or any part of the Name of the Student whose record you wish to find.  The search is "
    "NOT case sensitive.",
    "Found this Student - Ok?",
    "IS THIS THE CORRECT STUDENT?",
    false,
    "Brelvano will now re-order your students.",
    "Practice Year students have no E-Mail adresses."};

} // namespace

// The steps must keep this order. buildCommands, for one, sets the font of lst3 and attaches to a
// field label, pointers that are not valid until the controls have been built.
frmSRD::frmSRD(AppContext& ctx, QWidget* parent)
    : RecordWindow(ctx, QStringLiteral("frmSRD"), QStringLiteral("SRD - Student Record Display"),
                   StudentTexts, parent) {
    // Set before any control exists, so that city choice events fired while the window is being
    // built find the flag already up.
    cityChoiceBusy_ = true;
    buildWindow();
    wireLinks();
    buildCommands();
    enableButtonBar();
}

// Rows are added to the outer column from top to bottom: address and personal fields,
// measurements, class line, schedule, command buttons. Moving an addLayout or addWidget call on it
// therefore moves that row in the window.
void frmSRD::buildControls() {
    const Frame frame = startFrame(QStringLiteral(" To Change This Student's Name, Click Options"),
                                   QStringLiteral("lblStudNum"));
    QWidget* central = frame.central;
    QVBoxLayout* outer = frame.outer;
    lblStudNum = frame.number;
    // Made between startFrame and endNameRow because it belongs in the name row, which is still
    // open here. It starts hidden.
    lblClickForFRD = new ClickLabel(QStringLiteral("Click for the FRD"), central);
    lblClickForFRD->setObjectName(QStringLiteral("lblClickForFRD"));
    lblClickForFRD->setToolTip(QStringLiteral(" Click To Go To This FRD or Ctrl+F6"));
    lblClickForFRD->hide();
    frame.nameRow->addWidget(lblClickForFRD);
    endNameRow(frame);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // Makes the box and the label of a field in one pass, under the same index. Placing them in
    // the grids comes later, so this order does not decide where they appear.
    for (int i = 0; i < StudentFieldCount; ++i) {
        txtSRD[static_cast<std::size_t>(i)] =
            MakeFieldBox(central, QStringLiteral("txtSRD_%1").arg(i),
                         StudentFieldWidths[static_cast<std::size_t>(i)],
                         StudentFieldLengths[static_cast<std::size_t>(i)]);
        // Both branches give a QLabel pointer, so the label array can hold the clickable city
        // label beside the plain ones.
        auto* l = i == FieldCity ? new ClickLabel(QString::fromLatin1(FieldCaptions[i]), central)
                                 : new QLabel(QString::fromLatin1(FieldCaptions[i]), central);
        // The tuition label goes by Label3_0 and not by lblField_ and its index. A search by
        // object name has to allow for that exception.
        l->setObjectName(i == FieldTuition ? QStringLiteral("Label3_0")
                                           : QStringLiteral("lblField_%1").arg(i));
        lblField[static_cast<std::size_t>(i)] = l;
    }
    Label3_0 = lblField[FieldTuition];
    txtSRD[FieldTuition]->setToolTip(QStringLiteral(" Click The Label Above For Help"));
    // Keeps Qt's standard edit menu from opening on this box, so that a right click is left to
    // txtSRD_RightClick. The codes box gets the same treatment below.
    txtSRD[FieldTuition]->setContextMenuPolicy(Qt::NoContextMenu);
    txtSRD[FieldBirthDate]->setToolTip(QStringLiteral(" Use mm/dd/yyyy (USA)"));
    txtSRD[FieldCodes]->setToolTip(QStringLiteral(" See Appendix G"));
    txtSRD[FieldCodes]->setContextMenuPolicy(Qt::NoContextMenu);
    // This and the next assignment take over pointers made in the loop above, so they must stay
    // after it.
    phoneLabels_ = {lblField[FieldPhone1], lblField[FieldPhone2], lblField[FieldPhone3]};
    fields_ = txtSRD;

    // Left: address block; right: tuition and the student's own values.
    PlaceAddressFields(grid, lblField, txtSRD);
    // Rows 1 to 4 take the four fields that follow tuition, so row 1 is FieldTuition + 1, the
    // year, and row 4 is FieldTuition + 4, the codes. This holds only while those constants stay
    // consecutive.
    for (int row = 1; row <= 4; ++row) {
        const auto f = static_cast<std::size_t>(FieldTuition + row); // year, birth date, grade, codes
        PlaceField(grid, lblField[f], txtSRD[f], row, 5);
    }
    // Age and family are value labels and not boxes, so the user cannot type into them. They
    // continue the right-hand column in rows 5 and 6.
    const ValueLabels age = PlaceValueLabels(grid, central, 5, QStringLiteral("Age"),
                                             QStringLiteral("lblAgeCaption"), QStringLiteral("lblAge"));
    lblAgeCaption = age.caption;
    lblAge = age.value;
    lblAge->setToolTip(
        QStringLiteral(" Student Ages Are Updated Each Time You Run BVW - To Do It Yourself, "
                       "Click Refresh In The Main Window"));
    const ValueLabels family =
        PlaceValueLabels(grid, central, 6, QStringLiteral("Family"),
                         QStringLiteral("lblFamilyCaption"), QStringLiteral("lblFamilyNumber"));
    lblFamilyCaption = family.caption;
    // More than a display: MaintenancePrompt writes "0" into this label and then saves, in order
    // to detach the student from the family.
    lblFamilyNumber = family.value;
    PlaceField(grid, lblField[FieldMisc], txtSRD[FieldMisc], 7, 0, 6);

    auto* measures = new QGridLayout;
    outer->addLayout(measures);
    // Nine consecutive fields starting at FieldFirstMeasurement, one per column, with the label in
    // row 0 and the box beneath it in row 1. A grid of their own keeps their column widths
    // independent of the address fields above.
    for (int k = 0; k < 9; ++k) {
        const auto f = static_cast<std::size_t>(FieldFirstMeasurement + k);
        measures->addWidget(lblField[f], 0, k);
        measures->addWidget(txtSRD[f], 1, k);
    }

    lblWhatClasses = new QLabel(central);
    lblWhatClasses->setObjectName(QStringLiteral("lblWhatClasses"));
    // Class editing shows its hint in the schedule line's place (SetClassEditMode):
    // no row is added and nothing below moves.
    Label7 = new QLabel(QStringLiteral("Double Click to Select A Class or ..."), central);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->hide();
    auto* classLine = new QGridLayout;
    // Both labels go into the same cell, 0,0, so one takes the other's place. They would be drawn
    // over each other if both were visible.
    for (QLabel* l : {lblWhatClasses, Label7}) {
        // Never wider than the row allows, not even while the buttons change
        // over: the window keeps its width.
        l->setMinimumWidth(1);
        // sizePolicy() returns a copy, so the change has no effect until it is set back. Keeping
        // the size while hidden makes the cell fit the larger of the two labels at any time, and
        // the row does not jump when they change over.
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
        classLine->addWidget(l, 0, 0);
    }
    auto* classRow = new QHBoxLayout;
    classRow->addLayout(classLine);
    // The stretch takes up the spare width and keeps the buttons at the right edge, however many
    // of them are visible.
    classRow->addStretch();
    cmdAdd = new QPushButton(QStringLiteral("&+ Add"), central);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setToolTip(QStringLiteral(" Cick to Add This Student To A Class"));
    cmdDrop = new QPushButton(QStringLiteral("&- Drop"), central);
    cmdDrop->setObjectName(QStringLiteral("cmdDrop"));
    cmdDrop->setToolTip(QStringLiteral(" Click to Drop This Student From A Class"));
    cmdAll = new QPushButton(QStringLiteral("&All"), central);
    cmdAll->setObjectName(QStringLiteral("cmdAll"));
    cmdAll->setToolTip(QStringLiteral(" Click to Drop This Student From All Classes"));
    cmdCancel = new QPushButton(QStringLiteral("&Quit"), central);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDrop, &QPushButton::clicked, this, [this] { cmdDrop_Click(); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { cmdAll_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Add and Drop are what the user sees at first. A hidden button takes no room in the row, so
    // All and Quit can be added to it now and shown later.
    cmdAll->hide();
    cmdCancel->hide();
    for (QPushButton* b : {cmdAdd, cmdDrop, cmdAll, cmdCancel})
        classRow->addWidget(b);
    outer->addLayout(classRow);

    lstSchedule = new QListWidget(central);
    lstSchedule->setObjectName(QStringLiteral("lstSchedule"));
    lstSchedule->setToolTip(
        QStringLiteral(" Class No - Day - Time - Title - Teacher - No. Of Students - "
                       "Studio (Room) - Use Shift/F5 To Update"));
    // Schedule lines are made of columns and need a fixed-width font to line up. The class list
    // below uses the same font.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lstSchedule->setFont(fixed);
    outer->addWidget(lstSchedule);
    // Outside the layout: it opens over the fields (placeClassList).
    lstClasses = new QListWidget(central);
    lstClasses->setObjectName(QStringLiteral("lstClasses"));
    lstClasses->setToolTip(QStringLiteral("Double-Click the Class to Add"));
    lstClasses->setFont(fixed);
    // As a child of the central widget it would otherwise appear together with the window, on top
    // of the fields.
    lstClasses->hide();

    auto* buttons = new QGridLayout;
    // Captions and tips are matched by position, and that position is also the number
    // cmdMenu_Click receives. A button inserted in the middle would shift the meaning of those
    // after it.
    const std::array<const char*, 17> captions{
        "Ledger",  "Find",   "New", "",         "&AR", "",       "&Ledgers", "&Posting", ">",
        "Atte&nd", "Lis&ts", "<",   "&Recital", "",    "Adjust", "Pay",      "Charge"};
    const std::array<const char*, 17> tips{" Display This Student's Ledger",
                                           "",
                                           " Register A New Student",
                                           " Family Record Display",
                                           " Accounts Receivable",
                                           "",
                                           " Audits, Income Ledgers and Reports",
                                           " Income Categories/Posting",
                                           " Next Student - or use <Ctrl> + [X]",
                                           " Mark and Report Attendance",
                                           " Student Lists/Rosters/Reports",
                                           " Previous Student - or use <Ctrl> + [Z]",
                                           "",
                                           "",
                                           " Make An Adjustment To This Student's Ledger",
                                           " Post A Payment To This Student's Ledger",
                                           " Post A Charge To This Student's Ledger"};
    cmdMenu = MakeCommandButtons(central, captions, tips, [this](int i) { cmdMenu_Click(i); });
    // Button 13 is still created, so that 14 to 16 keep their numbers, but it is hidden and gets
    // no cell in the loop below.
    cmdMenu[13]->hide();
    // Buttons 0 to 8 fill the top row and 9 to 12 start the second one at column 0. After the gap
    // 10 is subtracted instead of 9, so button 14 lands in column 4 and 16 in column 6, which
    // leaves columns 7 and 8 to the Esc button.
    for (int i = 0; i < 17; ++i) {
        if (i != 13)
            buttons->addWidget(cmdMenu[static_cast<std::size_t>(i)], i < 9 ? 0 : 1,
                               i < 9 ? i : (i < 13 ? i - 9 : i - 10));
    }
    // The family button shows a picture in place of a caption.
    cmdMenu[3]->setIcon(QIcon(familyPicture(QSize(28, 20))));
    // Matches the size the picture was made in. Without it Qt would fit the picture to the style's
    // default icon size.
    cmdMenu[3]->setIconSize(QSize(28, 20));
    Command1 = MakeEscButton(central, QStringLiteral("Command1"), [this] { Command1_Click(); });
    // Spans the last two columns of the second row, the cells the loop left free.
    buttons->addWidget(Command1, 1, 7, 1, 2);
    outer->addLayout(buttons);

    // Shown on demand, over the other controls.
    buildCityPicker(central, QStringLiteral(" Scroll-Select-Then Press Enter"),
                    [this] { Command1_Click(); });
    // Left bare here: buildCommands adds its font and click handler, and mnuCodeList_Click its
    // lines and position.
    lst3 = new QListWidget(central);
    lst3->setObjectName(QStringLiteral("lst3"));
    lst3->hide();
    Picture1 = new QLabel(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();

    // The name list: entering or leaving it ends a hand-over in progress.
    auto handOverEnds = [this] { ctx_.state.handOver.HandOverValue = -1; };
    // Named members in such an initializer must follow the order in which ControlHandlers declares
    // them, so a new handler has to go in its proper place. This applies to the sets below as
    // well.
    events_->attach(cboName, {.gotFocus = handOverEnds,
                              .lostFocus = handOverEnds,
                              .change = [this] { cboName_Change(); }});
    // The function is given a box's index and returns the handlers for that box. The inner lambdas
    // take i by value, because it is gone by the time an event arrives.
    events_->attach(txtSRD, [this](int i) {
        ControlHandlers h{.gotFocus = [this, i] { txtSRD_GotFocus(i); },
                          .lostFocus = [this, i] { txtSRD_LostFocus(i); },
                          .keyPress = [this, i](int code) { return txtSRD_KeyPress(i, code); },
                          .rightClick = [this, i] { txtSRD_RightClick(i); },
                          .change = [this, i] { txtSRD_Change(i); }};
        // The city picker opens by a double-click, and with its list dropped by
        // Alt+Down (and by F4 where the window's Post an Adjustment, whose key
        // it is, is off).
        if (i == FieldCity)
            setCityBoxHandlers(h, [this, i] { txtSRD_DblClick(i); });
        // The codes box alone gets these two: typed text goes through CodesTyped with the current
        // profile, and a refused entry brings up a message.
        if (i == FieldCodes) {
            h.typedAs = [this](const QString& text) {
                return CodesTyped(ctx_.state.profile, text);
            };
            h.refused = [this] { NotACodeMessage(ctx_); };
        }
        // Comes last before the return, so that tuition_ is handed the set with the general
        // handlers already in it.
        if (i == FieldTuition)
            tuition_.attach(txtSRD[FieldTuition], h);
        return h;
    });
    // The counterpart of the tool tip on the tuition box, which sends the user to this label for
    // help.
    events_->attach(Label3_0, {.click = [this] { lblTuition_Click(); }});
    connect(lstClasses, &QListWidget::itemDoubleClicked, this, [this] { lstClasses_DblClick(); });
    connect(lstSchedule, &QListWidget::itemDoubleClicked, this, [this] { lstSchedule_DblClick(); });
    // Enter in either list calls the double-click methods directly, so classes can be added and
    // dropped from the keyboard as well.
    events_->attach(lstClasses, EnterRuns([this] { DoubleClickClassesList(); }));
    events_->attach(lstSchedule, EnterRuns([this] { DoubleClickScheduleList(); }));
    events_->attach(lblField[FieldCity], {.rightClick = [this] { lblCity_RightClick(); }});
}

// A menu's action runs as it opens; an item without one waits for its window or operation.
void frmSRD::buildMenus() {
    // A row gives name, parent, caption, shortcut and, where it has one, the action. An empty
    // parent puts it on the menu bar, and a "-" as caption makes a separator. The rows written out
    // here name a parent that stands further up.
    std::vector<MenuRow> rows{
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Opening(); }},
        {"mnuFRD", "mnuGoTo", "Family Record Display (FRD)", "F6"},
        {"mnuCurrentFRD", "mnuGoTo", "FRD of Current Family Student", "Ctrl+F6"},
    };
    // Items appear in the order of the rows, so the rows from the helpers are appended at the
    // point where they belong and not gathered at the end.
    AppendRows(rows, accountMenuRows("Student's Account Ledger"));
    AppendRows(rows, moveMenuRows("Find / &Select A Student", "&Next Student", "&Previous Student"));
    // mnuSearch is itself the parent of two rows and so opens as a submenu. The three deletion
    // items have no action here and get theirs in buildCommands.
    AppendRows(rows, {
        {"mnuGradeAdjust", "mnuGoTo", "Adjust Students' &Grade"},
        {"mnuApportion", "mnuGoTo", "Apport&ion", "Ctrl+I", [this] { mnuApportion_Click(); }},
        {"mnuPostingDate", "mnuGoTo", "Income / Ledger Posting &Date", "Ctrl+D"},
        {"mnuQuery", "mnuGoTo", "&Query", "Ctrl+Q"},
        {"mnuSearch", "mnuGoTo", "S&earch"},
        {"mnuSearchOneYear", "mnuSearch", "&1 Search in One Specific Year", "",
         [this] { mnuSearchOneYear_Click(); }},
        {"mnuSearchAllYears", "mnuSearch", "&2 Search in All Years", "",
         [this] { mnuSearchAllYears_Click(); }},
        {"mnuUnTemporarilyDeleteAll", "mnuGoTo", "&UnTemporarily Delete All Students"},
        {"", "mnuGoTo", "-"},
        {"mnuHelp", "mnuGoTo", "Help", "F1", [this] { mnuHelp_Click(); }},
        {"mnuOptions", "", "&Options", "", [this] { mnuOptions_Opening(); }},
        {"mnuRegister", "mnuOptions", "Register A &New Student", "Ctrl+N",
         [this] { mnuRegister_Click(); }},
        HelpMenuRow("mnuRegisterHelp", "mnuOptions", " ^ Help", help::RegisteringANewStudent),
        {"mnuTransfer", "mnuOptions", "&Transfer A Student", "Ctrl+T",
         [this] { mnuTransfer_Click(); }},
        HelpMenuRow("mnuTransferHelp", "mnuOptions", " ^ Help", help::TransferingAStudent),
        {"", "mnuOptions", "-"},
        {"mnuChangeName", "mnuOptions", "&Change This Student's Name", "",
         [this] { mnuChangeName_Click(); }},
        {"mnuPermanentDelete", "mnuOptions", "&Permanently Delete This Student", "Shift+Del"},
        {"mnuTemporaryDelete", "mnuOptions", "Temporarily &Delete This Student", "Ctrl+F5"},
        HelpMenuRow("mnuTemporaryDeleteHelp", "mnuOptions", " ^ Help", help::DeletingStudents),
        {"", "mnuOptions", "-"},
    });
    // These rows sit between two separators: the block before ends with one and the block after
    // begins with one.
    AppendRows(rows, cardMenuRows(help::AutomaticCreditCardPaymentSRD));
    AppendRows(rows, {
        {"", "mnuOptions", "-"},
        {"mnuAddMethod", "mnuOptions", "Adding A Student to A Class (&Method of)", "",
         [this] { mnuAddMethod_Click(); }},
        HelpMenuRow("mnuAddMethodHelp", "mnuOptions", " ^Help", help::TwoWaysToAddAStudentToAClass),
        {"mnuCodeList", "mnuOptions", "C&ode Definition List"},
        {"mnuCopy", "mnuOptions", "Cop&y", "Ctrl+C"},
        HelpMenuRow("mnuCopyHelp", "mnuOptions", " ^ Help", help::CopyingSRDData),
        {"mnuEMail", "mnuOptions", "&E-Mail (Addresses / Send)", "Ctrl+E"},
        {"", "mnuOptions", "-"},
        {"mnuRefresh", "mnuOptions", "&Refresh", "Shift+F5", [this] { mnuRefresh_Click(); }},
        HelpMenuRow("mnuRefreshHelp", "mnuOptions", " ^ Help", help::RefreshingTheSRD),
        UndoMenuRow("mnuOptions", [this] { mnuUndo_Click(); }),
        HelpMenuRow("mnuUndoHelp", "mnuOptions", " ^ Help", help::UnDoAnEditingMistake),
        {"mnuShowMoreInfo", "", "&Show More Info", "", [this] { mnuShowMoreInfo_Opening(); }},
        {"mnuCodeDefinition", "mnuShowMoreInfo", "C&ode Definition", "Ctrl+O"},
        {"mnuMemo1", "mnuShowMoreInfo", "Memo &1 (Show / Edit)", "Shift+F1"},
        {"mnuMemo2", "mnuShowMoreInfo", "Memo &2 (Show / Edit)", "Shift+F2"},
        {"mnuPicture", "mnuShowMoreInfo", "&Picture (Show/Hide)", "Ctrl+P"},
        HelpMenuRow("mnuPictureHelp", "mnuShowMoreInfo", " ^ Help", help::AboutStudentPictures),
        {"mnuPreviousStatement", "mnuShowMoreInfo", "Previo&us Statement", "Ctrl+U"},
        {"mnuRegistrationDate", "mnuShowMoreInfo", "Re&gistration Date (Show)", "Ctrl+G",
         [this] { mnuRegistrationDate_Click(); }},
    });
    // Comes after the last append, since rows is local and anything added later would not reach
    // the menus. wireItems and menus_.action then find the items by the names given above.
    buildRecordMenus(rows);
}

void frmSRD::buildStatusBar() {
    // One tip per panel, matched by position from 0 to 10, and the click handler receives the same
    // number. Panels 0 and 4 have no tip.
    const std::array<const char*, 11> tips{
        "",
        " ACCPL=Automatic Credit Card Payment | EFT=Electronic Funds Transfer ",
        " $ = Balance Due | Click For Acct Ledger ",
        " E = Has E-Mail Address | Click For Access ",
        "",
        " Click For Help  ",
        "Help",
        "Close Window",
        " Today Is . . .",
        " The Time Is . . .",
        " Click To Place A Phone Call "};
    buildRecordStatusBar(tips, [this](int p) { StatusBar1_PanelClick(p); });
    // Must follow buildRecordStatusBar, which sets up the panels. Panel 5 is the sixth from the
    // left, the one whose tip offers help on a click.
    StatusBar1[5]->setText(QStringLiteral("Total Cost"));
}

} // namespace bv
