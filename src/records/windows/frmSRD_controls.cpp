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

const std::array<const char*, StudentFieldCount> FieldCaptions{
    "Address", "City",    "State", "Postal Code", "Guardian", "Phone 1", "Phone 2",
    "Phone 3", "Tuition", "Year",  "BirthDate",   "Grade",    "Code(s)", "  Miscellaneous",
    " Bust",   " Waist",  " Hips", " Inseam",     " Outseam", " Girth",  " Height",
    " Size",   " Misc"};

} // namespace

frmSRD::frmSRD(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmSRD"));
    setWindowTitle(QStringLiteral("SRD - Student Record Display"));
    buildControls();
    buildMenus();
    buildStatusBar();
    wireLinks();
    buildCommands();
    enableButtonBar();
    connect(&ctx_.state, &ProgramState::incomeDateChanged, this, [this] { ShowIncomeDateLabel(); });
    connect(&ctx_.state, &ProgramState::phoneLabelsChanged, this, [this] { setPhoneLabels(); });
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });
    clock_->start(15000);
    updateClock();
}

void frmSRD::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto* outer = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    cboName = new QComboBox(central);
    cboName->setObjectName(QStringLiteral("cboName"));
    cboName->setEditable(true);
    cboName->setInsertPolicy(QComboBox::NoInsert);
    cboName->setCompleter(nullptr);
    cboName->setToolTip(QStringLiteral(" To Change This Student's Name, Click Options"));
    cboName->setMinimumWidth(260);
    connect(cboName, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { cboName_Click(i); });
    top->addWidget(cboName);
    lblStudNum = new QLabel(central);
    lblStudNum->setObjectName(QStringLiteral("lblStudNum"));
    top->addWidget(lblStudNum);
    lblClickForFRD = new ClickLabel(QStringLiteral("Click for the FRD"), central);
    lblClickForFRD->setObjectName(QStringLiteral("lblClickForFRD"));
    lblClickForFRD->setToolTip(QStringLiteral(" Click To Go To This FRD or Ctrl+F6"));
    lblClickForFRD->hide();
    top->addWidget(lblClickForFRD);
    top->addStretch();
    lblIncDate = new ClickLabel(central);
    lblIncDate->setObjectName(QStringLiteral("lblIncDate"));
    lblIncDate->setToolTip(QStringLiteral(" Double-Click Here To Set Income Posting Date"));
    lblIncDate->hide();
    top->addWidget(lblIncDate);
    outer->addLayout(top);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    for (int i = 0; i < StudentFieldCount; ++i) {
        auto* t = new QLineEdit(central);
        t->setObjectName(QStringLiteral("txtSRD_%1").arg(i));
        // The window keeps the system's size: the boxes share what there is.
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        t->setMinimumWidth(24);
        txtSRD[static_cast<std::size_t>(i)] = t;
        auto* l = i == FieldCity ? new ClickLabel(QString::fromLatin1(FieldCaptions[i]), central)
                                 : new QLabel(QString::fromLatin1(FieldCaptions[i]), central);
        l->setObjectName(i == FieldTuition ? QStringLiteral("Label3_0")
                                           : QStringLiteral("lblField_%1").arg(i));
        lblField[static_cast<std::size_t>(i)] = l;
    }
    Label3_0 = lblField[FieldTuition];
    txtSRD[FieldCity]->setToolTip(QStringLiteral(" Double-Click Text Box To Select A City/Code"));
    txtSRD[FieldGuardian]->setToolTip(
        QStringLiteral(" BVW Will Use This Name On Mailing Labels & Statements"));
    txtSRD[FieldTuition]->setToolTip(QStringLiteral(" Click The Label Above For Help"));
    txtSRD[FieldTuition]->setContextMenuPolicy(Qt::NoContextMenu);
    txtSRD[FieldBirthDate]->setToolTip(QStringLiteral(" Use mm/dd/yyyy (USA)"));
    txtSRD[FieldCodes]->setToolTip(QStringLiteral(" See Appendix G"));
    txtSRD[FieldCodes]->setContextMenuPolicy(Qt::NoContextMenu);
    for (int k = 0; k < 3; ++k)
        lblField[static_cast<std::size_t>(FieldPhone1 + k)]->setToolTip(
            QStringLiteral(" Change Phone Labels In Configuration In The Main Window"));

    // Left: address block; right: tuition and the student's own values.
    auto place = [&](int field, int row, int col, int span = 1) {
        grid->addWidget(lblField[static_cast<std::size_t>(field)], row, col);
        grid->addWidget(txtSRD[static_cast<std::size_t>(field)], row, col + 1, 1, span);
    };
    place(FieldAddress, 0, 0, 3);
    place(FieldCity, 1, 0);
    place(FieldState, 1, 2);
    place(FieldPostalCode, 2, 0);
    place(FieldGuardian, 3, 0, 3);
    place(FieldPhone1, 4, 0);
    place(FieldPhone2, 5, 0);
    place(FieldPhone3, 6, 0);
    place(FieldTuition, 0, 5);
    place(FieldYear, 1, 5);
    place(FieldBirthDate, 2, 5);
    place(FieldGrade, 3, 5);
    place(FieldCodes, 4, 5);
    lblAgeCaption = new QLabel(QStringLiteral("Age"), central);
    lblAgeCaption->setObjectName(QStringLiteral("lblAgeCaption"));
    lblAge = new QLabel(central);
    lblAge->setObjectName(QStringLiteral("lblAge"));
    lblAge->setToolTip(
        QStringLiteral(" Student Ages Are Updated Each Time You Run BVW - To Do It Yourself, "
                       "Click Refresh In The Main Window"));
    grid->addWidget(lblAgeCaption, 5, 5);
    grid->addWidget(lblAge, 5, 6);
    lblFamilyCaption = new QLabel(QStringLiteral("Family"), central);
    lblFamilyCaption->setObjectName(QStringLiteral("lblFamilyCaption"));
    lblFamilyNumber = new QLabel(central);
    lblFamilyNumber->setObjectName(QStringLiteral("lblFamilyNumber"));
    grid->addWidget(lblFamilyCaption, 6, 5);
    grid->addWidget(lblFamilyNumber, 6, 6);
    place(FieldMisc, 7, 0, 6);

    auto* measures = new QGridLayout;
    outer->addLayout(measures);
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
    for (QLabel* l : {lblWhatClasses, Label7}) {
        // Never wider than the row allows, not even while the buttons change
        // over: the window keeps its width.
        l->setMinimumWidth(1);
        QSizePolicy p = l->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        l->setSizePolicy(p);
        classLine->addWidget(l, 0, 0);
    }
    auto* classRow = new QHBoxLayout;
    classRow->addLayout(classLine);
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
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lstSchedule->setFont(fixed);
    outer->addWidget(lstSchedule);
    // Outside the layout: it opens over the fields (placeClassList).
    lstClasses = new QListWidget(central);
    lstClasses->setObjectName(QStringLiteral("lstClasses"));
    lstClasses->setToolTip(QStringLiteral("Double-Click the Class to Add"));
    lstClasses->setFont(fixed);
    lstClasses->hide();

    auto* buttons = new QGridLayout;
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
    for (int i = 0; i < 17; ++i) {
        auto* b =
            new QPushButton(QString::fromLatin1(captions[static_cast<std::size_t>(i)]), central);
        b->setObjectName(QStringLiteral("cmdMenu_%1").arg(i));
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumWidth(20);
        b->setToolTip(QString::fromLatin1(tips[static_cast<std::size_t>(i)]));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMenu_Click(i); });
        cmdMenu[static_cast<std::size_t>(i)] = b;
        if (i == 13)
            b->hide();
        else
            buttons->addWidget(b, i < 9 ? 0 : 1, i < 9 ? i : (i < 13 ? i - 9 : i - 10));
    }
    // The family button shows a picture in place of a caption.
    cmdMenu[3]->setIcon(QIcon(familyPicture(QSize(28, 20))));
    cmdMenu[3]->setIconSize(QSize(28, 20));
    Command1 = new QPushButton(QStringLiteral("Esc"), central);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Close Window"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The key the button is named after; an open city picker goes first.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (!cboCity->isHidden())
            cboCity_Close();
        else
            Command1_Click();
    });
    Command1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    buttons->addWidget(Command1, 1, 7, 1, 2);
    outer->addLayout(buttons);

    // Shown on demand, over the other controls.
    cboCity = new QComboBox(central);
    cboCity->setObjectName(QStringLiteral("cboCity"));
    cboCity->setEditable(true);
    cboCity->setInsertPolicy(QComboBox::NoInsert);
    cboCity->setToolTip(QStringLiteral(" Scroll-Select-Then Press Enter"));
    cboCity->hide();
    lst3 = new QListWidget(central);
    lst3->setObjectName(QStringLiteral("lst3"));
    lst3->hide();
    Picture1 = new QLabel(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();

    events_ = new ControlEvents(this);
    // The name list: entering or leaving it ends a hand-over in progress.
    auto handOverEnds = [this] { ctx_.state.handOver.HandOverValue = -1; };
    events_->attach(cboName, {.gotFocus = handOverEnds,
                              .lostFocus = handOverEnds,
                              .change = [this] { cboName_Change(); }});
    events_->attach(txtSRD, [this](int i) {
        ControlHandlers h{.gotFocus = [this, i] { txtSRD_GotFocus(i); },
                          .lostFocus = [this, i] { txtSRD_LostFocus(i); },
                          .keyPress = [this, i](int code) { return txtSRD_KeyPress(i, code); },
                          .rightClick = [this, i] { txtSRD_RightClick(i); },
                          .change = [this, i] { txtSRD_Change(i); }};
        if (i == FieldCity)
            h.dblClick = [this, i] { txtSRD_DblClick(i); };
        return h;
    });
    events_->attach(Label3_0, {.click = [this] { lblTuition_Click(); }});
    connect(lstClasses, &QListWidget::itemDoubleClicked, this, [this] { lstClasses_DblClick(); });
    connect(lstSchedule, &QListWidget::itemDoubleClicked, this, [this] { lstSchedule_DblClick(); });
    events_->attach(lstClasses, EnterRuns([this] { DoubleClickClassesList(); }));
    events_->attach(lstSchedule, EnterRuns([this] { DoubleClickScheduleList(); }));
    events_->attach(lblField[FieldCity], {.rightClick = [this] { lblCity_RightClick(); }});
    events_->attach(cboCity, {.keyDown = [this](int key, Qt::KeyboardModifiers) {
                        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
                            return false;
                        cboCity_Choose();
                        return true;
                    }});
}

// A menu's action runs as it opens; an item without one waits for its window or operation.
void frmSRD::buildMenus() {
    const std::vector<MenuRow> rows{
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Opening(); }},
        {"mnuFRD", "mnuGoTo", "Family Record Display (FRD)", "F6"},
        {"mnuCurrentFRD", "mnuGoTo", "FRD of Current Family Student", "Ctrl+F6"},
        {"mnuMainWindow", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainWindow_Click(); }},
        {"", "mnuGoTo", "-"},
        {"mnuPostCharge", "mnuGoTo", "Post a Charge", "F2", [this] { mnuPostCharge_Click(); }},
        {"mnuPostPayment", "mnuGoTo", "Post a Payment", "F3", [this] { mnuPostPayment_Click(); }},
        {"mnuPostAdjustment", "mnuGoTo", "Post an Adjustment", "F4",
         [this] { mnuPostAdjustment_Click(); }},
        {"mnuLedger", "mnuGoTo", "Student's Account Ledger", "Ctrl+L",
         [this] { mnuLedger_Click(); }},
        {"", "mnuGoTo", "-"},
        {"mnuFind", "mnuGoTo", "Find / &Select A Student", "Ctrl+F", [this] { mnuFind_Click(); }},
        {"mnuNext", "mnuGoTo", "&Next Student", "Ctrl+X", [this] { mnuNext_Click(); }},
        {"mnuPrevious", "mnuGoTo", "&Previous Student", "Ctrl+Z", [this] { mnuPrevious_Click(); }},
        {"", "mnuGoTo", "-"},
        {"mnuGradeAdjust", "mnuGoTo", "Adjust Students' &Grade"},
        {"mnuApportion", "mnuGoTo", "Apport&ion", "Ctrl+I", [this] { mnuApportion_Click(); }},
        {"mnuPostingDate", "mnuGoTo", "Income / Ledger Posting &Date", "Ctrl+D"},
        {"mnuQuery", "mnuGoTo", "&Query", "Ctrl+Q"},
        {"mnuSearch", "mnuGoTo", "&Search"},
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
        {"mnuCardStatus", "mnuOptions", "&Credit Card Status - Edit", "Ctrl+F3"},
        HelpMenuRow("mnuCardStatusHelp", "mnuOptions", " ^Help", help::AutomaticCreditCardPaymentSRD),
        {"mnuEftStatus", "mnuOptions", "EFT Status - Edit", "Ctrl+Shift+F3"},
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
        {"mnuUndo", "mnuOptions", "&Undo", "Alt+Backspace", [this] { mnuUndo_Click(); }},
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
    };
    ShowHelpFn help;
    if (ctx_.helpWindow)
        help = [this](int first, int last, const QString& title) { showHelp(first, last, title); };
    menus_ = BuildMenus(menuBar(), rows, help);
    // The window's own help item, which the help window must be there for.
    menus_.action(QStringLiteral("mnuHelp"))->setEnabled(static_cast<bool>(ctx_.helpWindow));
    mnuGoTo = menus_.menu(QStringLiteral("mnuGoTo"));
    mnuOptions = menus_.menu(QStringLiteral("mnuOptions"));
    mnuShowMoreInfo = menus_.menu(QStringLiteral("mnuShowMoreInfo"));
    for (QAction* a : menus_.actions)
        a->setShortcutContext(Qt::WindowShortcut);
}

void frmSRD::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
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
    StatusBar1 = BuildStatusPanels(bar, tips, [this](int p) { StatusBar1_PanelClick(p); });
    StatusBar1[5]->setText(QStringLiteral("Total Cost"));
    StatusBar1[7]->setText(QStringLiteral("Esc"));
}

} // namespace bv
