/*
 * Builds the controls, menus and status bar of the family window and ties them to handlers that
 * are defined elsewhere. The constructor lets the base class run the three build steps and only
 * then connects the record commands, because those need the finished labels and menu items. Boxes,
 * captions, buttons and panels are held in arrays, and the position in the array is what a handler
 * receives, so the tables here and the handlers must agree on the numbering. Mouse clicks on
 * buttons and members arrive through Qt signals, while focus, typing and keyboard choices go
 * through the shared event object.
 */
#include "core/windows/clicklabel.h"
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "records/windows/frmFRD.h"
#include "records/windows/recordwindowparts.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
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

// Indexed by the same field numbers as txtFRD and the Fam constants, so position 1 is the city, 5
// to 7 the phones and 8 the tuition. The order must follow those constants. Too many entries do
// not compile, but too few leave null pointers at the end and thus blank captions.
const std::array<const char*, FamilyFieldCount> FieldCaptions{
    "Address       ", "City",    "State",   "Postal Code",        "Mailing Name",
    "Phone 1",        "Phone 2", "Phone 3", "    Family Tuition", " Miscellaneous"};

// The members are filled by position. Neighbouring literals without a comma are joined into one
// text, as in the long search prompt, so a comma lost between two texts would merge them and move
// every later one up a place.
const RecordWindow::RecordTexts FamilyTexts{
    "Find/Display Another Family - Current Year/Location",
    "This operation will look for a family in the current Year/Location.  Enter the Family "
    "Number or any part of the Name of the Family whose record you wish to find.  The search is "
    "NOT case sensitive.",
    "Found this Family - Ok?",
    "IS THIS THE CORRECT FAMILY?",
    true,
    "Brelvano will now re-order your families.",
    "Practice Year families have no e-mail adresses."};

// The type hint makes Qt fall back on another typewriter face where Courier New is not installed,
// so that characters keep one width in the member list and the pick list.
QFont fixedFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

} // namespace

// tuition_ is set up by its initialiser in the class before this body runs, so buildControls can
// already attach it to the tuition box.
frmFRD::frmFRD(AppContext& ctx, QWidget* parent)
    : RecordWindow(ctx, QStringLiteral("frmFRD"), QStringLiteral("FRD - Family Record Display"),
                   FamilyTexts, parent) {
    // Called here and not in the base constructor because a virtual call made there would not yet
    // reach this class's build methods. It must come before wireRecordCommands, which connects
    // lblTempDeleted and looks menu items up by name.
    buildWindow();
    updateOpeners();
    wireRecordCommands();
}

// Widgets are added from the top of the window to the bottom, and the event handlers are attached
// last, when every control they refer to exists. The widgets created here have central as their
// parent, so Qt deletes them with it and the pointers kept in the class own nothing.
void frmFRD::buildControls() {
    const Frame frame = startFrame(QStringLiteral(" To Change This Family's Name, Click Options"),
                                   QStringLiteral("lblFamNum"));
    endNameRow(frame);
    lblFamNum = frame.number;
    QWidget* central = frame.central;
    QVBoxLayout* outer = frame.outer;

    // Starts hidden, as no family is on show yet. Its double-click is connected in
    // wireRecordCommands, not here.
    lblTempDeleted =
        new ClickLabel(QStringLiteral("INFORMATION: This family is Temporarily Deleted."), central);
    lblTempDeleted->setObjectName(QStringLiteral("lblTempDeleted"));
    lblTempDeleted->setToolTip(
        QStringLiteral(" Double-Click Here To Restore This Family To Active Status"));
    lblTempDeleted->hide();
    outer->addWidget(lblTempDeleted);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    // One box and one caption for each field, both stored under the field's number.
    for (int i = 0; i < FamilyFieldCount; ++i) {
        txtFRD[static_cast<std::size_t>(i)] =
            MakeFieldBox(central, QStringLiteral("txtFRD_%1").arg(i),
                         FamilyFieldWidths[static_cast<std::size_t>(i)],
                         FamilyFieldLengths[static_cast<std::size_t>(i)]);
        // The captions of city and tuition have to be ClickLabels because mouse handlers for help
        // are attached to them at the end of this method. The other captions take no clicks and
        // stay plain labels.
        QLabel* l = i == FamCity || i == FamTuition
                        ? new ClickLabel(QString::fromLatin1(FieldCaptions[i]), central)
                        : new QLabel(QString::fromLatin1(FieldCaptions[i]), central);
        // The phone captions are numbered from 1 within their own group. Field 6, the second
        // phone, gives 6 - 5 + 1 = 2 and so the name Label1_2, while its box is called txtFRD_6.
        l->setObjectName(i >= FamPhone1 && i <= FamPhone3
                             ? QStringLiteral("Label1_%1").arg(i - FamPhone1 + 1)
                             : QStringLiteral("lblField_%1").arg(i));
        lblField[static_cast<std::size_t>(i)] = l;
    }
    // The base class works on its own copies of these pointers. They can be taken only after the
    // loop, since before it the arrays hold nothing but null pointers.
    phoneLabels_ = {lblField[FamPhone1], lblField[FamPhone2], lblField[FamPhone3]};
    fields_ = txtFRD;
    PlaceAddressFields(grid, lblField, txtFRD);
    lblBasedUpon = new ClickLabel(central);
    lblBasedUpon->setObjectName(QStringLiteral("lblBasedUpon"));
    // Starts at row 1, column 5 and covers two rows and two columns.
    grid->addWidget(lblBasedUpon, 1, 5, 2, 2);
    lblTotalFamilyMinutes = PlaceValueLabels(grid, central, 3, QStringLiteral("Family Minutes"),
                                             QStringLiteral("lblFamilyMinutesCaption"),
                                             QStringLiteral("lblTotalFamilyMinutes"))
                                .value;
    PlaceField(grid, lblField[FamMisc], txtFRD[FamMisc], 7, 0, 6);

    // The stretch after Label4 pushes the hint and the buttons to the right edge. A hidden widget
    // takes no room in this layout, so hiding Add and Drop makes way for the hint and Quit in the
    // same row.
    auto* memberRow = new QHBoxLayout;
    Label4 = new QLabel(QStringLiteral("Family Members: Classes"), central);
    Label4->setObjectName(QStringLiteral("Label4"));
    memberRow->addWidget(Label4);
    memberRow->addStretch();
    // The ampersand makes the next character the Alt key of the button: the plus sign here, the
    // minus sign for Drop and Q for Quit.
    cmdAdd = new QPushButton(QStringLiteral("&+ Add"), central);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setToolTip(QStringLiteral(" Click To Add A Student To This Family"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    cmdDrop = new QPushButton(QStringLiteral("&- Drop"), central);
    cmdDrop->setObjectName(QStringLiteral("cmdDrop"));
    cmdDrop->setToolTip(QStringLiteral(" Click To Drop A Student From This Family"));
    connect(cmdDrop, &QPushButton::clicked, this, [this] { cmdDrop_Click(); });
    cmdCancel = new QPushButton(QStringLiteral("&Quit"), central);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->hide();
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Dropping shows the hint beside Quit in the row of the buttons it hides,
    // so that the member list below stays where the user aims at it.
    Label7 = new QLabel(QStringLiteral(" Double Click to      select a member     or"), central);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->hide();
    memberRow->addWidget(Label7);
    // Never wider than the row allows, not even while the buttons change
    // over: the window keeps its width.
    for (QLabel* l : {Label4, Label7})
        l->setMinimumWidth(1);
    for (QPushButton* b : {cmdAdd, cmdDrop, cmdCancel})
        memberRow->addWidget(b);
    outer->addLayout(memberRow);
    cboStudNames = new QComboBox(central);
    cboStudNames->setObjectName(QStringLiteral("cboStudNames"));
    cboStudNames->setFont(fixedFont());
    cboStudNames->hide();

    lstMembers = new QListWidget(central);
    lstMembers->setObjectName(QStringLiteral("lstMembers"));
    lstMembers->setFont(fixedFont());
    lstMembers->setToolTip(
        QStringLiteral(" Members Of This Family And Their Class Numbers Are In This List Box"));
    // 1310 twips, at 1440 to the inch, are about 0.91 inch, or some 87 pixels on a screen with 96
    // dots to the inch.
    lstMembers->setFixedHeight(twipsToPixels(1310));
    // Qt hands over the item, the handlers want its row. The first half of a double-click also
    // arrives as a click, so lstMembers_Click is called for the row before lstMembers_DblClick is.
    connect(lstMembers, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstMembers_Click(lstMembers->row(item)); });
    connect(lstMembers, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstMembers_DblClick(lstMembers->row(item)); });
    outer->addWidget(lstMembers);
    lblGoToSRD = new QLabel(central);
    lblGoToSRD->setObjectName(QStringLiteral("lblGoToSRD"));
    // The pick list waits in the hint's place (showPickList).
    auto* underMembers = new QGridLayout;
    // The list type is written out because the compiler cannot deduce one common type from a label
    // pointer and a combo box pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{lblGoToSRD, cboStudNames}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true); // the line keeps its height either way
        w->setSizePolicy(p);
    }
    // Both widgets share one cell, so only one of the two should be visible at a time.
    underMembers->addWidget(lblGoToSRD, 0, 0);
    underMembers->addWidget(cboStudNames, 0, 0, Qt::AlignTop);
    outer->addLayout(underMembers);

    auto* buttons = new QGridLayout;
    // The position is the number that cmdMenu_Click receives, and tips below uses the same
    // positions. Entries 3 and 5 are blank here: 3 gets its text after the buttons are made, and 5
    // is hidden because the Esc button takes its cell. Moving an entry changes what its button
    // does unless cmdMenu_Click changes as well.
    const std::array<const char*, 16> captions{
        "Ledger", "Adjust",  "Pay",    "",  "&AR",    "",  "&Ledgers", "&Posting",
        "Find",   "Atte&nd", "Lis&ts", "<", "Charge", ">", "&Recital", "New"};
    const std::array<const char*, 16> tips{" Display This Family's Ledger",
                                           " Post An Adjustment To This Family's Ledger",
                                           " Post A Payment To This Family's Ledger",
                                           " Student Record Display",
                                           " Accounts Receivable",
                                           "",
                                           " Income Ledgers and Reports",
                                           " Income Categories/Posting",
                                           " Find A FRD For A Family",
                                           " Mark & Report Attendance",
                                           " Student & Family Lists/Class Rosters/Reports",
                                           " Previous Family - or use <Ctrl> + [Z]",
                                           " Post A Charge To This Family's Ledger",
                                           " Next Family - or use <Ctrl> + [X]",
                                           "",
                                           " Register A New Family"};
    cmdMenu = MakeCommandButtons(central, captions, tips, [this](int i) { cmdMenu_Click(i); });
    cmdMenu[3]->setText(QStringLiteral("SRD"));
    cmdMenu[5]->hide();
    // The first eight buttons fill row 0 and the rest row 1. Button 11, the previous family, lands
    // in row 1 at column 11 - 8 = 3, and button 13, the next family, at column 5, right below Esc.
    for (int i = 0; i < 16; ++i) {
        if (i != 5)
            buttons->addWidget(cmdMenu[static_cast<std::size_t>(i)], i < 8 ? 0 : 1, i < 8 ? i : i - 8);
    }
    cmdEsc = MakeEscButton(central, QStringLiteral("cmdEsc"), [this] { cmdEsc_Click(); });
    // Fills row 0, column 5, the cell the loop left free by passing over button 5.
    buttons->addWidget(cmdEsc, 0, 5);
    outer->addLayout(buttons);

    buildCityPicker(central, QStringLiteral("Scroll-Select-Then Press Enter"),
                    [this] { cmdEsc_Click(); });

    // Enter and Space on a member do what the mouse does there: a click shows
    // the student, a double-click in drop mode removes the member.
    events_->attach(lstMembers, {.choose = [this] {
                                     // currentRow gives -1 while no member is current, and that
                                     // value is handed on as it is, so both handlers have to cope
                                     // with a row of -1.
                                     const int row = lstMembers->currentRow();
                                     if (DropMode)
                                         lstMembers_DblClick(row);
                                     else
                                         lstMembers_Click(row);
                                 }});
    // Entering the name box clears the undo target, since the name is not one of the txtFRD boxes.
    // Otherwise the target would still be the field that had the focus before.
    events_->attach(cboName, {.gotFocus = [this] { undoTarget_ = -1; },
                              .change = [this] { cboName_Change(); }});
    // The function given here is called with a field number and returns that box's handlers. The
    // number is captured by value, because the handlers run long after this call has ended.
    events_->attach(txtFRD, [this](int i) {
        ControlHandlers h{.gotFocus = [this, i] { txtFRD_GotFocus(i); },
                          .lostFocus = [this, i] { txtFRD_LostFocus(i); },
                          .keyPress = [this, i](int code) { return txtFRD_KeyPress(i, code); },
                          .change = [this, i] { txtFRD_Change(i); }};
        // The city picker opens by a double-click, and with its list dropped by
        // Alt+Down (and by F4 where the window's Post an Adjustment, whose key
        // it is, is off).
        if (i == FamCity)
            setCityBoxHandlers(h, [this, i] { txtFRD_DblClick(i); });
        // Like the city box above, the tuition box needs more than the common handlers, so
        // tuition_ gets hold of h before it is returned.
        if (i == FamTuition)
            tuition_.attach(txtFRD[FamTuition], h);
        return h;
    });
    // Shared by the tuition caption and lblBasedUpon, so that a click on either opens the same
    // help topic.
    const auto tuitionHelp = [this] {
        ShowHelpTopic(ctx_, help::AboutFamilyTuition);
    };
    events_->attach(lblField[FamTuition], {.click = tuitionHelp});
    events_->attach(lblBasedUpon, {.click = tuitionHelp});
    events_->attach(lblField[FamCity], {.rightClick = [this] {
                        ShowHelpTopic(ctx_, help::EnteringTheCityAndThePostalCode);
                    }});
}

// Items whose windows or operations are not built stay present and disabled.
void frmFRD::buildMenus() {
    // A row gives the item's name, the name of its parent menu, the caption, the shortcut and the
    // handler. An empty parent makes a menu of its own in the bar, and a caption of "-" a
    // separator. Named items without a handler, such as mnuSearch or mnuMemo, get theirs in
    // wireRecordCommands, which finds them by name; a name changed here must be changed there too,
    // and in updateRecordItems where that uses it.
    std::vector<MenuRow> rows{
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Opening(); }},
        {"mnuSRD", "mnuGoTo", "Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
    };
    // The rows for the account and for moving between families come ready-made and need only this
    // window's wording. They are added at this point so that they stand between the SRD item and
    // Apportion.
    AppendRows(rows, accountMenuRows("Family's Account Ledger"));
    AppendRows(rows, moveMenuRows("&Find / Select A Family Record", "&Next Family",
                                  "&Previous Family"));
    AppendRows(rows, {
        {"mnuApportion", "mnuGoTo", "Apport&ion", "Ctrl+I", [this] { mnuApportion_Click(); }},
        {"mnuPostingDate", "mnuGoTo", "Income / Ledger Posting &Date", "Ctrl+D"},
        {"mnuQuery", "mnuGoTo", "&Query", "Ctrl+Q"},
        {"mnuSearch", "mnuGoTo", "&Search", "Ctrl+S"},
        {"", "mnuGoTo", "-"},
        {"mnuHelp", "mnuGoTo", "&Help", "F1", [this] { mnuHelp_Click(); }},
        {"mnuOptions", "", "&Options", "", [this] { mnuOptions_Opening(); }},
        {"mnuRegister", "mnuOptions", "&Register A New Family", "Ctrl+N"},
        HelpMenuRow("mnuRegisterHelp", "mnuOptions", " ^ Help", help::RegisteringANewFamily),
        {"mnuTransfer", "mnuOptions", "&Transfer A Family", "Ctrl+T"},
        HelpMenuRow("mnuTransferHelp", "mnuOptions", " ^ Help", help::TransferingAFamily),
        {"", "mnuOptions", "-"},
        {"mnuChangeName", "mnuOptions", "&Change This Family's Name"},
        {"mnuPermanentDelete", "mnuOptions", "Permamently &Delete This Family", "Shift+Del"},
        {"mnuTemporaryDelete", "mnuOptions", "Temporarily Delete This Family"},
        HelpMenuRow("mnuTemporaryDeleteHelp", "mnuOptions", " ^Help", help::DeletingFamilies),
        {"", "mnuOptions", "-"},
        {"mnuAddMethod", "mnuOptions", "Adding A Student (&Method of)", "",
         [this] { mnuAddMethod_Click(); }},
        HelpMenuRow("mnuAddMethodHelp", "mnuOptions", " ^Help", help::TwoWaysToAddAStudentToAFamily),
        {"", "mnuOptions", "-"},
    });
    // The list is split here so that the card rows fall between the help on adding a student and
    // the e-mail item.
    AppendRows(rows, cardMenuRows(help::AutomaticCreditCardPaymentFRD));
    AppendRows(rows, {
        {"mnuEMail", "mnuOptions", "&E-Mail (Addresses / Send)", "Ctrl+E"},
        {"", "mnuOptions", "-"},
        {"mnuRefresh", "mnuOptions", "Re&fresh", "Shift+F6", [this] { mnuRefresh_Click(); }},
        HelpMenuRow("mnuRefreshHelp", "mnuOptions", " ^Help", help::FRDRefresh),
        UndoMenuRow("mnuOptions", [this] { mnuUndo_Click(); }),
        {"mnuCopy", "mnuOptions", "Copy", "Ctrl+C", [this] { mnuCopy_Click(); }},
        HelpMenuRow("mnuCopyHelp", "mnuOptions", " ^ Help", help::CopyingFRDFamilyData),
        {"mnuShowMoreInfo", "", "&Show More Info", "", [this] { mnuShowMoreInfo_Opening(); }},
        {"mnuMemo", "mnuShowMoreInfo", "&Memo (Show / Edit)", "Ctrl+M"},
        {"mnuPreviousStatement", "mnuShowMoreInfo", "Pre&vious Statement", "Ctrl+V"},
        {"mnuRegistrationDate", "mnuShowMoreInfo", "Re&gristration Date", "Ctrl+G"},
    });
    // Handed over in one piece, so a new row has to be appended before this call.
    buildRecordMenus(rows);
}

void frmFRD::buildStatusBar() {
    // The position is the panel number passed to StatusBar1_PanelClick. Other methods rely on the
    // same numbers: EMailPanel_Click presses panel 3 in, and TempDelPanel_Click reads the text of
    // panel 5.
    const std::array<const char*, 11> tips{
        "",
        " ACCPL=Automatic Credit Card Payment | EFT=Electronic Funds Transfer Payment",
        " $ = Balance Due | Click For Acct Ledger",
        " E = Has E-Mail Address | Click To Access",
        "",
        " Important Information About This Family",
        "Help",
        "Close Window",
        "",
        "",
        " Click To Place A Phone Call"};
    buildRecordStatusBar(tips, [this](int p) { StatusBar1_PanelClick(p); });
    // Has to follow the call above, which sets up the panels.
    StatusBar1[6]->setText(QStringLiteral("Help"));
}

} // namespace bv
