#include "records/windows/frmSRD.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/fieldfocus.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "records/codedefinitions.h"
#include "records/tuition.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace bv {

namespace {

constexpr int kWidthTwips = 9650;
constexpr int kHeightTwips = 7400;

// The busy window for one operation, when the program has one.
class Busy {
public:
    explicit Busy(AppContext& ctx) {
        if (ctx.busy)
            busy_ = ctx.busy();
        if (busy_)
            busy_->showFor();
    }
    ~Busy() { close(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    void close() {
        if (busy_)
            busy_->closeBusy();
        busy_.reset();
    }

private:
    std::unique_ptr<BusyIndicator> busy_;
};

const std::array<const char*, StudentFieldCount> FieldCaptions{
    "Address", "City",    "State", "Postal Code", "Guardian", "Phone 1", "Phone 2",
    "Phone 3", "Tuition", "Year",  "BirthDate",   "Grade",    "Code(s)", "  Miscellaneous",
    " Bust",   " Waist",  " Hips", " Inseam",     " Outseam", " Girth",  " Height",
    " Size",   " Misc"};

// Buttons whose operations this window has; the others wait for their windows.
constexpr std::array<int, 3> BuiltButtons{1, 8, 11};

} // namespace

frmSRD::frmSRD(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmSRD"));
    setWindowTitle(QStringLiteral("SRD - Student Record Display"));
    buildControls();
    buildMenus();
    buildStatusBar();
    connect(&ctx_.state, &ProgramState::incomeDateChanged, this, [this] { ShowIncomeDateLabel(); });
    connect(&ctx_.state, &ProgramState::phoneLabelsChanged, this, [this] { setPhoneLabels(); });
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });
    clock_->start(15000);
    updateClock();
}

frmSRD::~frmSRD() = default;

void frmSRD::registerWith(Navigator& navigator, AppContext& ctx, std::function<void()> endProgram) {
    navigator.registerWindow(QStringLiteral("frmSRD"), [&ctx, endProgram] {
        auto* w = new frmSRD(ctx);
        QObject::connect(w, &frmSRD::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        w->Form_Load();
        return w;
    });
    navigator.setCallerWindow(QStringLiteral("S"), QStringLiteral("frmSRD"), [&navigator] {
        if (auto* w = qobject_cast<frmSRD*>(navigator.window(QStringLiteral("frmSRD"))))
            w->ReturnFromCaller();
    });
}

// --- controls -------------------------------------------------------------------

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
    cboName->installEventFilter(this);
    cboName->lineEdit()->installEventFilter(this);
    connect(cboName, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { cboName_Click(i); });
    connect(cboName->lineEdit(), &QLineEdit::textEdited, this, [this] { cboName_Change(); });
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
        t->installEventFilter(this);
        // The window keeps the system's size: the boxes share what there is.
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        t->setMinimumWidth(24);
        connect(t, &QLineEdit::textChanged, this, [this, i] { txtSRD_Change(i); });
        txtSRD[static_cast<std::size_t>(i)] = t;
        auto* l = i == FieldCity ? new ClickLabel(QString::fromLatin1(FieldCaptions[i]), central)
                                 : new QLabel(QString::fromLatin1(FieldCaptions[i]), central);
        l->setObjectName(i == FieldTuition ? QStringLiteral("Label3_0")
                                           : QStringLiteral("lblField_%1").arg(i));
        lblField[static_cast<std::size_t>(i)] = l;
    }
    Label3_0 = lblField[FieldTuition];
    Label3_0->installEventFilter(this);
    lblField[FieldCity]->installEventFilter(this);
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
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(lblWhatClasses);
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
    // Enrolment and dropping come with the classes of a student.
    cmdAdd->setEnabled(false);
    cmdDrop->setEnabled(false);
    cmdAll->hide();
    cmdCancel->hide();
    for (QPushButton* b : {cmdAdd, cmdDrop, cmdAll, cmdCancel})
        classRow->addWidget(b);
    outer->addLayout(classRow);
    Label7 = new QLabel(QStringLiteral("Double Click to Select A Class or ..."), central);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->hide();
    outer->addWidget(Label7);

    lstSchedule = new QListWidget(central);
    lstSchedule->setObjectName(QStringLiteral("lstSchedule"));
    lstSchedule->setToolTip(
        QStringLiteral(" Class No - Day - Time - Title - Teacher - No. Of Students - "
                       "Studio (Room) - Use Shift/F5 To Update"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lstSchedule->setFont(fixed);
    outer->addWidget(lstSchedule);
    lstClasses = new QListWidget(central);
    lstClasses->setObjectName(QStringLiteral("lstClasses"));
    lstClasses->setToolTip(QStringLiteral("Double-Click the Class to Add"));
    lstClasses->setFont(fixed);
    lstClasses->hide();
    outer->addWidget(lstClasses);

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
        b->setEnabled(std::find(BuiltButtons.begin(), BuiltButtons.end(), i) != BuiltButtons.end());
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMenu_Click(i); });
        cmdMenu[static_cast<std::size_t>(i)] = b;
        if (i == 13)
            b->hide();
        else
            buttons->addWidget(b, i < 9 ? 0 : 1, i < 9 ? i : (i < 13 ? i - 9 : i - 10));
    }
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
    cboCity->installEventFilter(this);
    cboCity->lineEdit()->installEventFilter(this);
    cboCity->hide();
    lst3 = new QListWidget(central);
    lst3->setObjectName(QStringLiteral("lst3"));
    lst3->hide();
    Picture1 = new QLabel(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
}

QAction* frmSRD::addItem(QMenu* menu, const QString& name, const QString& caption,
                         const QString& shortcut, std::function<void()> handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    if (handler)
        connect(a, &QAction::triggered, this, [handler] { handler(); });
    else
        a->setEnabled(false); // its window or operation comes later
    return a;
}

void frmSRD::addHelpItem(QMenu* menu, const QString& name, int first, int last,
                         const QString& title, const QString& caption) {
    QAction* a = addItem(menu, name, caption, QString(),
                         [this, first, last, title] { showHelp(first, last, title); });
    a->setEnabled(static_cast<bool>(ctx_.helpWindow));
}

void frmSRD::buildMenus() {
    mnuGoTo = menuBar()->addMenu(QStringLiteral("&GoTo"));
    mnuGoTo->setObjectName(QStringLiteral("mnuGoTo"));
    connect(mnuGoTo, &QMenu::aboutToShow, this, [this] { mnuGoTo_Opening(); });
    addItem(mnuGoTo, QStringLiteral("mnuFRD"), QStringLiteral("Family Record Display (FRD)"),
            QStringLiteral("F6"), {});
    addItem(mnuGoTo, QStringLiteral("mnuCurrentFRD"),
            QStringLiteral("FRD of Current Family Student"), QStringLiteral("Ctrl+F6"), {});
    addItem(mnuGoTo, QStringLiteral("mnuMainWindow"), QStringLiteral("Main &Window"),
            QStringLiteral("Ctrl+W"), [this] { mnuMainWindow_Click(); });
    mnuGoTo->addSeparator();
    addItem(mnuGoTo, QStringLiteral("mnuPostCharge"), QStringLiteral("Post a Charge"),
            QStringLiteral("F2"), {});
    addItem(mnuGoTo, QStringLiteral("mnuPostPayment"), QStringLiteral("Post a Payment"),
            QStringLiteral("F3"), {});
    addItem(mnuGoTo, QStringLiteral("mnuPostAdjustment"), QStringLiteral("Post an Adjustment"),
            QStringLiteral("F4"), {});
    addItem(mnuGoTo, QStringLiteral("mnuLedger"), QStringLiteral("Student's Account Ledger"),
            QStringLiteral("Ctrl+L"), {});
    mnuGoTo->addSeparator();
    addItem(mnuGoTo, QStringLiteral("mnuFind"), QStringLiteral("Find / &Select A Student"),
            QStringLiteral("Ctrl+F"), [this] { mnuFind_Click(); });
    addItem(mnuGoTo, QStringLiteral("mnuNext"), QStringLiteral("&Next Student"),
            QStringLiteral("Ctrl+X"), [this] { mnuNext_Click(); });
    addItem(mnuGoTo, QStringLiteral("mnuPrevious"), QStringLiteral("&Previous Student"),
            QStringLiteral("Ctrl+Z"), [this] { mnuPrevious_Click(); });
    mnuGoTo->addSeparator();
    addItem(mnuGoTo, QStringLiteral("mnuGradeAdjust"), QStringLiteral("Adjust Students' &Grade"),
            QString(), {});
    addItem(mnuGoTo, QStringLiteral("mnuApportion"), QStringLiteral("Apport&ion"),
            QStringLiteral("Ctrl+I"), {});
    addItem(mnuGoTo, QStringLiteral("mnuPostingDate"),
            QStringLiteral("Income / Ledger Posting &Date"), QStringLiteral("Ctrl+D"), {});
    addItem(mnuGoTo, QStringLiteral("mnuQuery"), QStringLiteral("&Query"), QStringLiteral("Ctrl+Q"),
            {});
    QMenu* search = mnuGoTo->addMenu(QStringLiteral("&Search"));
    search->setObjectName(QStringLiteral("mnuSearch"));
    addItem(search, QStringLiteral("mnuSearchOneYear"),
            QStringLiteral("&1 Search in One Specific Year"), QString(), {});
    addItem(search, QStringLiteral("mnuSearchAllYears"), QStringLiteral("&2 Search in All Years"),
            QString(), {});
    addItem(mnuGoTo, QStringLiteral("mnuUnTemporarilyDeleteAll"),
            QStringLiteral("&UnTemporarily Delete All Students"), QString(), {});
    mnuGoTo->addSeparator();
    QAction* help = addItem(mnuGoTo, QStringLiteral("mnuHelp"), QStringLiteral("Help"),
                            QStringLiteral("F1"), [this] { mnuHelp_Click(); });
    help->setEnabled(static_cast<bool>(ctx_.helpWindow));

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    connect(mnuOptions, &QMenu::aboutToShow, this, [this] { mnuOptions_Opening(); });
    addItem(mnuOptions, QStringLiteral("mnuRegister"), QStringLiteral("Register A &New Student"),
            QStringLiteral("Ctrl+N"), {});
    addHelpItem(mnuOptions, QStringLiteral("mnuRegisterHelp"), 919, 935,
                QStringLiteral("Registering A New Student "));
    addItem(mnuOptions, QStringLiteral("mnuTransfer"), QStringLiteral("&Transfer A Student"),
            QStringLiteral("Ctrl+T"), {});
    addHelpItem(mnuOptions, QStringLiteral("mnuTransferHelp"), 457, 478,
                QStringLiteral("Transfering A Student"));
    mnuOptions->addSeparator();
    addItem(mnuOptions, QStringLiteral("mnuChangeName"),
            QStringLiteral("&Change This Student's Name"), QString(), {});
    addItem(mnuOptions, QStringLiteral("mnuPermanentDelete"),
            QStringLiteral("&Permanently Delete This Student"), QStringLiteral("Shift+Del"), {});
    addItem(mnuOptions, QStringLiteral("mnuTemporaryDelete"),
            QStringLiteral("Temporarily &Delete This Student"), QStringLiteral("Ctrl+F5"), {});
    addHelpItem(mnuOptions, QStringLiteral("mnuTemporaryDeleteHelp"), 944, 962,
                QStringLiteral("Deleting Students"));
    mnuOptions->addSeparator();
    addItem(mnuOptions, QStringLiteral("mnuCardStatus"),
            QStringLiteral("&Credit Card Status - Edit"), QStringLiteral("Ctrl+F3"), {});
    addHelpItem(mnuOptions, QStringLiteral("mnuCardStatusHelp"), 1810, 1828,
                QStringLiteral("Automatic Credit Card Payment (SRD)"), QStringLiteral(" ^Help"));
    addItem(mnuOptions, QStringLiteral("mnuEftStatus"), QStringLiteral("EFT Status - Edit"),
            QStringLiteral("Ctrl+Shift+F3"), {});
    mnuOptions->addSeparator();
    addItem(mnuOptions, QStringLiteral("mnuAddMethod"),
            QStringLiteral("Adding A Student to A Class (&Method of)"), QString(), {});
    addHelpItem(mnuOptions, QStringLiteral("mnuAddMethodHelp"), 1634, 1650,
                QStringLiteral("Two Ways to Add a Student to a Class"), QStringLiteral(" ^Help"));
    addItem(mnuOptions, QStringLiteral("mnuCodeList"), QStringLiteral("C&ode Definition List"),
            QString(), {});
    addItem(mnuOptions, QStringLiteral("mnuCopy"), QStringLiteral("Cop&y"),
            QStringLiteral("Ctrl+C"), {});
    addHelpItem(mnuOptions, QStringLiteral("mnuCopyHelp"), 987, 990,
                QStringLiteral("Copying SRD Data"));
    addItem(mnuOptions, QStringLiteral("mnuEMail"), QStringLiteral("&E-Mail (Addresses / Send)"),
            QStringLiteral("Ctrl+E"), {});
    mnuOptions->addSeparator();
    // Refresh is built (Find runs it) but offered with the classes of a student.
    addItem(mnuOptions, QStringLiteral("mnuRefresh"), QStringLiteral("&Refresh"),
            QStringLiteral("Shift+F5"), {});
    addHelpItem(mnuOptions, QStringLiteral("mnuRefreshHelp"), 963, 973,
                QStringLiteral("Refreshing the SRD"));
    addItem(mnuOptions, QStringLiteral("mnuUndo"), QStringLiteral("&Undo"),
            QStringLiteral("Alt+Backspace"), [this] { mnuUndo_Click(); });
    addHelpItem(mnuOptions, QStringLiteral("mnuUndoHelp"), 974, 986,
                QStringLiteral("UnDo An Editing Mistake"));

    mnuShowMoreInfo = menuBar()->addMenu(QStringLiteral("&Show More Info"));
    mnuShowMoreInfo->setObjectName(QStringLiteral("mnuShowMoreInfo"));
    connect(mnuShowMoreInfo, &QMenu::aboutToShow, this, [this] { mnuShowMoreInfo_Opening(); });
    addItem(mnuShowMoreInfo, QStringLiteral("mnuCodeDefinition"),
            QStringLiteral("C&ode Definition"), QStringLiteral("Ctrl+O"), {});
    addItem(mnuShowMoreInfo, QStringLiteral("mnuMemo1"), QStringLiteral("Memo &1 (Show / Edit)"),
            QStringLiteral("Shift+F1"), {});
    addItem(mnuShowMoreInfo, QStringLiteral("mnuMemo2"), QStringLiteral("Memo &2 (Show / Edit)"),
            QStringLiteral("Shift+F2"), {});
    addItem(mnuShowMoreInfo, QStringLiteral("mnuPicture"), QStringLiteral("&Picture (Show/Hide)"),
            QStringLiteral("Ctrl+P"), {});
    addHelpItem(mnuShowMoreInfo, QStringLiteral("mnuPictureHelp"), 1573, 1596,
                QStringLiteral("About Student Pictures"));
    addItem(mnuShowMoreInfo, QStringLiteral("mnuPreviousStatement"),
            QStringLiteral("Previo&us Statement"), QStringLiteral("Ctrl+U"), {});
    addItem(mnuShowMoreInfo, QStringLiteral("mnuRegistrationDate"),
            QStringLiteral("Re&gistration Date (Show)"), QStringLiteral("Ctrl+G"), {});
}

void frmSRD::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Without a grip the last panel would end on the window's edge, under its frame.
    bar->setContentsMargins(0, 0, 4, 0);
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
    for (int p = 1; p <= 10; ++p) {
        auto* panel = new ClickLabel(bar);
        panel->setObjectName(QStringLiteral("StatusBar1_%1").arg(p));
        panel->setToolTip(QString::fromLatin1(tips[static_cast<std::size_t>(p)]));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Room for a short mark or picture; longer texts widen their panel.
        panel->setMinimumWidth(24);
        connect(panel, &ClickLabel::clicked, this, [this, p] { StatusBar1_PanelClick(p); });
        bar->addWidget(panel, p == 4 ? 1 : 0);
        StatusBar1[static_cast<std::size_t>(p)] = panel;
    }
    StatusBar1[5]->setText(QStringLiteral("Total Cost"));
    StatusBar1[7]->setText(QStringLiteral("Esc"));
}

QAction* frmSRD::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void frmSRD::setPhoneLabels() {
    const QString labels = ctx_.state.config.ConfigOptions[13];
    for (int k = 0; k < 3; ++k)
        lblField[static_cast<std::size_t>(FieldPhone1 + k)]->setText(PhoneLabelCaption(labels, k));
}

void frmSRD::updateClock() {
    const QDateTime now = ctx_.clock().now();
    StatusBar1[8]->setText(legacy::formatDate(now.date(), QStringLiteral("mm/dd/yyyy")));
    StatusBar1[9]->setText(legacy::formatDateTime(now, QStringLiteral("h:mm AM/PM")));
}

void frmSRD::showHelp(int first, int last, const QString& title) {
    HelpState& h = ctx_.state.help;
    h.HelpFirstLine = first;
    h.HelpLastLine = last;
    h.HelpTitle = title;
    h.HelpTopTwips = 0;
    if (ctx_.helpWindow)
        ctx_.helpWindow();
}

void frmSRD::sizeAndCentre() {
    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSRD::endProgram(Flow flow) {
    if (flow != Flow::EndProgram || ended_)
        return;
    ended_ = true;
    emit programEnd();
}

// Entering a field while another still counts as entered (the focus moved
// while the window was not active) leaves that one first.
void frmSRD::enterField(int index) {
    if (enteredField_ == index)
        return;
    if (enteredField_ >= 0) {
        const int previous = enteredField_;
        enteredField_ = -1;
        txtSRD_LostFocus(previous);
    }
    enteredField_ = index;
    txtSRD_GotFocus(index);
}

int frmSRD::fieldIndexOf(QObject* watched) const {
    for (int i = 0; i < StudentFieldCount; ++i) {
        if (txtSRD[static_cast<std::size_t>(i)] == watched)
            return i;
    }
    return -1;
}

// --- load -------------------------------------------------------------------------

Flow frmSRD::Form_Load() {
    ProgramState& st = ctx_.state;
    setPhoneLabels();
    setWindowTitle(StudentWindowCaption(st));

    LoadClasses();
    if (ended_)
        return Flow::EndProgram;
    FillStudentNameList();
    if (ended_)
        return Flow::EndProgram;
    ShowIncomeDateLabel();
    BuildStudentsByName(st);
    BuildStudentNumbers(st);

    st.RecordChanged = -1;
    SaveStudentRecord();
    if (ended_)
        return Flow::EndProgram;

    EnsureCodesFile(ctx_);
    ReadCodeDefinitions(st);

    sizeAndCentre();
    writeCitiesList();
    return ended_ ? Flow::EndProgram : Flow::Continue;
}

void frmSRD::ReturnFromCaller() {
    setEnabled(true);
    show();
    raise();
    ShowStudentRecord(cboName->currentIndex());
}

void frmSRD::LoadClasses() {
    endProgram(LoadClassLists(ctx_, classLists_));
    lstClasses->clear();
    lstClasses->addItems(classLists_.PickerLines);
}

void frmSRD::FillStudentNameList() {
    ProgramState& st = ctx_.state;
    WaitCursor wait;
    if (OpenStudentFile(ctx_) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    {
        const QSignalBlocker block(cboName);
        cboName->clear();
    }
    nameList_.clear();
    shownValid_ = false;
    st.student.CurrentStudentListIndex = -1;
    QStringList upperNames;
    QList<NameListEntry> entries;
    if (ReadStudentNameList(ctx_, entries, upperNames) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    nameList_ = entries;
    {
        const QSignalBlocker block(cboName);
        for (const NameListEntry& e : nameList_)
            cboName->addItem(e.text, e.position);
    }
    if (!nameList_.isEmpty())
        ShowStudentRecord(0);
    if (st.files.DuplicateNamesChecked == 0) {
        st.files.DuplicateNamesChecked = -1;
        WarnEqualNames(ctx_, upperNames);
    }
}

void frmSRD::ShowIncomeDateLabel() {
    const QDate income = ctx_.state.incomeDate();
    if (!income.isValid() || income == ctx_.clock().today()) {
        lblIncDate->clear();
        lblIncDate->hide();
        return;
    }
    lblIncDate->setText(QStringLiteral("Income Date = ") +
                        legacy::formatDate(income, ctx_.state.config.DateFormat));
    lblIncDate->show();
}

void frmSRD::writeCitiesList() {
    WriteCitiesList(ctx_);
}

// --- showing and saving -----------------------------------------------------------------

void frmSRD::ShowStudentRecord(int listIndex) {
    ProgramState& st = ctx_.state;
    CurrentStudentState& cur = st.student;
    if (ended_ || st.files.StudentCount == 0 || nameList_.isEmpty() || !st.files.StudentFile)
        return;
    if (listIndex < 0)
        listIndex = 0;
    if (listIndex >= nameList_.size())
        return;
    enteredField_ = -1; // a field of the record before is no longer in hand

    // 1. The record into the window's own buffer.
    cur.StudentClassFees = Currency();
    const int position = nameList_[listIndex].position;
    const auto read = st.files.StudentFile->get(position);
    if (!read)
        return;
    const StudentRecord& r = *read;
    const bool tempDeleted = IsTemporarilyDeleted(r.Codes);
    const StudentFieldTexts texts = StudentFieldTextsOf(r, st.config.DateFormat);
    shown_ = ShownStudent{r, texts};
    shownValid_ = true;

    // 2. Where it is.
    cur.CurrentStudentListIndex = listIndex;
    {
        const QSignalBlocker block(cboName);
        cboName->setCurrentIndex(listIndex);
        cboName->setEditText(nameList_[listIndex].text);
    }
    cur.CurrentStudentNumber = r.Number;
    cur.CurrentStudentRecord = position;
    StatusBar1[4]->setText(RecordPanelText(position, st.files.StudentCount));
    lblStudNum->setText(StudentNumberLabel(r.Number));

    // 3. The fields; filling them marks the record changed.
    for (int i = 0; i < StudentFieldCount; ++i)
        txtSRD[static_cast<std::size_t>(i)]->setText(texts.fields[static_cast<std::size_t>(i)]);
    lblAge->setText(texts.age);
    for (std::size_t s = 0; s < cur.StudentSchedule.size(); ++s)
        cur.StudentSchedule[s] = r.Classes[s];
    lblFamilyNumber->setText(texts.familyNumber);

    // 4. A family member's account is the family's.
    const bool familyMember = r.FamilyNumber > 0;
    setTuitionColour(familyMember);
    lblClickForFRD->setVisible(familyMember);

    // 5. The tuition heading.
    const TuitionHeadingKind heading = TuitionHeadingFor(st.tuition);
    Label3_0->setText(TuitionHeadingText(heading));
    QFont f = Label3_0->font();
    f.setBold(heading == TuitionHeadingKind::Plain);
    Label3_0->setFont(f);
    QPalette lp = Label3_0->palette();
    lp.setColor(QPalette::WindowText,
                heading == TuitionHeadingKind::Plain ? QColor(0, 0, 128) : QColor(255, 128, 128));
    Label3_0->setPalette(lp);

    // 7. Account flags and the previous statement.
    cur.StudentFlags = r.Flags;
    cur.StudentPrevStatementDate = r.PrevStatementDate;
    cur.StudentPrevStatementAmount = r.PrevStatementAmount;
    if (OnAutomaticCardList(r.Flags)) {
        StatusBar1[1]->setText(QStringLiteral("ACCPL"));
        StatusBar1[1]->setToolTip(QStringLiteral("Automatic Credit Card Payment"));
    } else {
        StatusBar1[1]->clear();
        StatusBar1[1]->setToolTip(QStringLiteral(
            " ACCPL=Automatic Credit Card Payment | EFT=Electronic Funds Transfer "));
    }

    // 8. Undo texts.
    for (std::size_t i = 0; i < cur.StudentUndoValues.size(); ++i)
        cur.StudentUndoValues[i] = txtSRD[i]->text();
    StatusBar1[2]->clear();
    StatusBar1[3]->clear();

    // 9. Balances.
    cur.StudentBalances = r.Balances;
    cur.StudentStatuses = r.Statuses;
    if (HasBalanceDue(r))
        StatusBar1[2]->setText(QStringLiteral("$"));

    // 10. The schedule in sort-key order, and the class fees.
    lstSchedule->clear();
    const StudentScheduleView schedule = BuildStudentSchedule(classLists_, cur.StudentSchedule);
    lstSchedule->addItems(schedule.lines);
    cur.StudentClassFees = schedule.fees;

    // 11. The scale in use.
    StatusBar1[5]->setText(ScalePanelText(st.tuition));

    // 12. E-mail.
    if (StudentHasEMailAddress(st, r.Number))
        StatusBar1[3]->setText(QStringLiteral("E"));

    // 13. Temporarily deleted, or the schedule's totals.
    if (tempDeleted) {
        lblWhatClasses->setText(QStringLiteral("Temporarily Deleted"));
        // Its own minutes, not those of the student shown before.
        cur.StudentClassMinutes = r.ClassMinutes;
        for (int i = 0; i < StudentFieldCount; ++i)
            txtSRD[static_cast<std::size_t>(i)]->setEnabled(i == FieldCodes);
    } else {
        if (r.Classes[0] <= 0) {
            cur.StudentClassMinutes = 0;
            lblWhatClasses->setText(ScheduleLabelText(0, 0));
        } else {
            cur.StudentClassMinutes = r.ClassMinutes;
            lblWhatClasses->setText(ScheduleLabelText(r.Classes[0], r.ClassMinutes));
        }
        for (QLineEdit* t : txtSRD)
            t->setEnabled(true);
    }

    // 14. EFT.
    if (StudentHasEftAccount(st, r.Number)) {
        StatusBar1[1]->setText(QStringLiteral("EFT Account"));
        StatusBar1[1]->setToolTip(QStringLiteral("Electronic Funds Transfer"));
    }

    // 15. Income date.
    ShowIncomeDateLabel();

    // 16. What the filling changed is written back.
    if (st.RecordChanged == -1)
        SaveStudentRecord();
}

void frmSRD::setTuitionColour(bool familyMember) {
    tuitionFamilyMember_ = familyMember;
    QPalette p = txtSRD[FieldTuition]->palette();
    p.setColor(QPalette::Text, familyMember ? QColor(192, 192, 192) : QColor(0, 64, 0));
    txtSRD[FieldTuition]->setPalette(p);
}

void frmSRD::setFieldFocusColours(int index, bool focused) {
    QLineEdit* t = txtSRD[static_cast<std::size_t>(index)];
    // The normal colour per state, from the style: a field left while the
    // window is being disabled must not keep the disabled colour.
    const QPalette normal = QApplication::palette(t);
    QPalette p = t->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base,
                   focused ? QColor(255, 255, 192) : normal.color(group, QPalette::Base));
    t->setPalette(p);
}

void frmSRD::SaveStudentRecord() {
    ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || st.RecordChanged != -1)
        return;
    // Nothing shown means nothing to write (and no record to write it to).
    if (!shownValid_ || st.student.CurrentStudentRecord < 1)
        return;
    for (int i = FieldFirstMeasurement; i < StudentFieldCount; ++i) {
        QLineEdit* t = txtSRD[static_cast<std::size_t>(i)];
        if (t->text().startsWith(QLatin1String("--")))
            t->clear();
    }
    StudentFieldTexts now;
    // The list may already stand on the entry being moved to: the name is the
    // shown entry's, never the next student's.
    const int shownIndex = st.student.CurrentStudentListIndex;
    now.name =
        shownIndex >= 0 && shownIndex < nameList_.size() && cboName->currentIndex() != shownIndex
            ? nameList_[shownIndex].text
            : cboName->currentText();
    for (int i = 0; i < StudentFieldCount; ++i)
        now.fields[static_cast<std::size_t>(i)] = txtSRD[static_cast<std::size_t>(i)]->text();
    now.age = lblAge->text();
    now.familyNumber = lblFamilyNumber->text();
    st.files.StudentRec = StudentRecordFromFields(now, shown_, st.student, ctx_.clock().today());
    if (PutStudent(ctx_, st.student.CurrentStudentRecord) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    st.RecordChanged = 0;
}

// --- moving between students ----------------------------------------------------------

void frmSRD::cboName_Click(int index) {
    if (ctx_.state.files.StudentCount == 0 || index < 0)
        return;
    SaveStudentRecord();
    ShowStudentRecord(index);
}

void frmSRD::cboName_Change() {
    ProgramState& st = ctx_.state;
    if (st.handOver.LoopIndex == -1)
        return;
    ctx_.dialogs().beep();
    const int i = st.student.CurrentStudentListIndex;
    const QString name = i >= 0 && i < nameList_.size() ? nameList_[i].text : QString();
    const QSignalBlocker block(cboName);
    cboName->setEditText(name);
}

void frmSRD::moveBy(int step) {
    if (ctx_.state.files.StudentCount == 0 || nameList_.isEmpty())
        return;
    SaveStudentRecord();
    const int n = static_cast<int>(nameList_.size());
    int i = cboName->currentIndex() + step;
    if (i >= n)
        i = 0;
    if (i < 0)
        i = n - 1;
    ShowStudentRecord(i);
    Picture1->hide();
    Picture1->clear();
}

void frmSRD::mnuNext_Click() {
    moveBy(1);
}
void frmSRD::mnuPrevious_Click() {
    moveBy(-1);
}

bool frmSRD::ShowStudentAtPosition(int position) {
    const int i = NameListIndexOfPosition(nameList_, position);
    if (i < 0)
        return false;
    SaveStudentRecord();
    ShowStudentRecord(i);
    return true;
}

bool frmSRD::ShowStudentByNumber(int number) {
    const auto& numbers = ctx_.state.files.StudentNumbers;
    const int last =
        std::min<int>(ctx_.state.files.StudentCount, static_cast<int>(numbers.size()) - 1);
    for (int pos = 1; pos <= last; ++pos) {
        if (numbers[static_cast<std::size_t>(pos)] == number)
            return ShowStudentAtPosition(pos);
    }
    return false;
}

// --- Find -------------------------------------------------------------------------------

void frmSRD::showHit(int listIndex) {
    ProgramState& st = ctx_.state;
    ShowStudentRecord(listIndex);
    Refresh();
    if (ended_)
        return;
    cboName->setFocus();
    ShowStudentRecord(listIndex);
    GetStudent(st, st.student.CurrentStudentRecord);
    SaveStudentRecord();
}

void frmSRD::mnuFind_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.StudentCount == 0)
        return;
    SaveStudentRecord();
    const FindRequest request = ParseFindAnswer(ctx_.dialogs().input(InputSpec{
        QStringLiteral("Find/Display Another Student - Current Year/Location"),
        QStringLiteral(
            "This operation will look for a student in the current year/studio.  Enter the "
            "Student Number or any part of the Name of the Student whose record you wish to "
            "find.  The search is NOT case sensitive.") +
            CrLf + CrLf +
            QStringLiteral("Enter one or two letters to jump to that section of the list.") + CrLf +
            CrLf +
            QStringLiteral(
                "(To search other years and other studios, use the Search function in the GoTo "
                "Menu option above.)"),
        QString(), false}));
    if (request.kind == FindRequest::Kind::Nothing)
        return;
    st.files.DuplicateNamesChecked = 0;

    if (request.kind == FindRequest::Kind::Number) {
        st.handOver.SelectedNumber = request.number;
        const auto& numbers = st.files.StudentNumbers;
        const int last = std::min<int>(st.files.StudentCount, static_cast<int>(numbers.size()) - 1);
        for (int pos = 1; pos <= last; ++pos) {
            if (numbers[static_cast<std::size_t>(pos)] != request.number)
                continue;
            // The entry that shows this record, not the first whose name holds its name.
            const int i = NameListIndexOfPosition(nameList_, pos);
            if (i >= 0) {
                showHit(i);
                return;
            }
        }
        RecordNotFoundMessage(ctx_);
        return;
    }

    const QString text = request.text;
    const QString upper = text.toUpper();
    for (int i = 0; i < nameList_.size() && !ended_; ++i) {
        if (!FindTextMatches(nameList_[i].text, text))
            continue;
        showHit(i);
        if (text.size() <= 2)
            return;
        const Answer a = ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Found this Student - Ok?"),
                        QStringLiteral("IS THIS THE CORRECT STUDENT?") + CrLf + CrLf +
                            QStringLiteral("(If No, Brelvano will continue the search for ") +
                            upper + QStringLiteral(")."),
                        Icon::None, Buttons::YesNo});
        if (a == Answer::Yes)
            return;
    }
    if (ended_)
        return;
    QString fragment = text;
    NameNotFoundSearchNames(ctx_, fragment);
}

void frmSRD::Refresh() {
    ProgramState& st = ctx_.state;
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    LoadClasses();
    if (ended_)
        return;
    WaitCursor wait;
    SaveStudentRecord();
    sizeAndCentre();
    st.RecordChanged = -1;
    SaveStudentRecord();
    ShowStudentRecord(cboName->currentIndex());
    StatusBar1[1]->setText(st.folders.CurrentYear + QStringLiteral("  |  Location ") +
                           QString::number(st.folders.CurrentLocation));
    ReadCodeDefinitions(st);
    if (RecomputeTuition(ctx_) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    ctx_.dialogs().beep();
    SaveStudentRecord();
    ctx_.dialogs().beep();
}

// --- fields ---------------------------------------------------------------------------

void frmSRD::txtSRD_GotFocus(int index) {
    ProgramState& st = ctx_.state;
    if (ended_ || index < 0 || index >= StudentFieldCount)
        return;
    QLineEdit* t = txtSRD[static_cast<std::size_t>(index)];
    if (index != FieldCity) {
        cboCity->hide();
        cboCity->clear();
    }
    QString& slot5 = st.config.ConfigOptions[5];
    if (index == FieldTuition && (slot5 == QLatin1String("11") || slot5 == QLatin1String("21"))) {
        ctx_.dialogs().beep();
        showHelp(1679, 1707, QStringLiteral("The Student Tuition Field"));
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Student Tuition Help Reminder"),
            QStringLiteral("Do you want Brelvano to display that Help Window Reminder again?"),
            Icon::None, Buttons::YesNo});
        if (a == Answer::No) {
            slot5 = slot5 == QLatin1String("11") ? QStringLiteral("10") : QStringLiteral("20");
            SaveConfiguration(ctx_);
        }
    }
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    if (index == FieldPostalCode) {
        t->setSelection(0, std::min<int>(10, static_cast<int>(t->text().size())));
        PostalCodeChanged = false;
    }
    setFieldFocusColours(index, true);
    const QString todayText = legacy::formatDate(ctx_.clock().today(), st.config.DateFormat);
    const QString text = FocusedFieldText(index, t->text(), todayText);
    if (text != t->text())
        t->setText(text);
    st.handOver.HandOverValue = index;
}

void frmSRD::txtSRD_Change(int index) {
    ctx_.state.RecordChanged = -1;
    if (index == FieldPostalCode)
        PostalCodeChanged = true;
}

bool frmSRD::txtSRD_KeyPress(int index, int charCode) {
    if (charCode == 13) {
        focusNextPrevChild(true);
        return true;
    }
    if (index == FieldCodes && CodeKeyRefused(charCode)) {
        QLineEdit* t = txtSRD[FieldCodes];
        t->clear();
        ctx_.dialogs().beep();
        t->insert(QStringLiteral("%"));
        return true;
    }
    return false;
}

void frmSRD::txtSRD_LostFocus(int index) {
    ProgramState& st = ctx_.state;
    if (ended_ || leaving_ || index < 0 || index >= StudentFieldCount)
        return;
    const QScopedValueRollback<bool> guard(leaving_, true);
    QLineEdit* t = txtSRD[static_cast<std::size_t>(index)];
    QLineEdit* postal = txtSRD[FieldPostalCode];

    setFieldFocusColours(index, false);
    if (index == FieldPostalCode && !PostalCodeChanged)
        return;
    st.handOver.HandOverValue = -1;

    if (FillsEmptyWithDashes(index)) {
        if (t->text().isEmpty())
            t->setText(QStringLiteral("--"));
        if (PostalCodeNeedsZeros(postal->text()))
            postal->setText(QStringLiteral("00000"));
    }

    if (index == FieldTuition) {
        const TuitionLeave r = TuitionLeaveRule(t->text());
        t->setText(r.text);
        if (r.refused) {
            ctx_.dialogs().beep();
            return;
        }
    }

    if (index == FieldBirthDate) {
        const BirthDateLeave r =
            BirthDateLeaveRule(t->text(), ctx_.clock().today(), st.config.DateFormat);
        t->setText(r.text);
        if (r.kind == BirthDateLeave::Kind::Refused) {
            ctx_.dialogs().beep();
            lblAge->setText(r.age);
            ctx_.dialogs().message(MessageSpec{
                QStringLiteral("Entering A Birth Date"),
                QStringLiteral(
                    "You must enter a birthdate.  If you do not, it will default to today's "
                    "date.  When entering a birthdate, use the format for your country setting "
                    "defined in the International Section of the Control Panel.  You must enter "
                    "two digits for both the Month and Day; and four digits for any year "
                    "through 2099."),
                Icon::None, Buttons::OK});
            return;
        }
        if (r.kind == BirthDateLeave::Kind::Date && lblAge->text() != r.age) {
            lblAge->setText(r.age);
            st.RecordChanged = -1;
            SaveStudentRecord();
        }
    }

    if (index == FieldCodes && t->text().isEmpty()) {
        t->setText(QStringLiteral("%"));
        SaveStudentRecord();
        ShowStudentRecord(cboName->currentIndex());
        return;
    }

    if (index == FieldCity && cboCity->isHidden()) {
        Busy busy(ctx_);
        SaveStudentRecord();
        WaitCursor wait;
        writeCitiesList();
    }

    if (index == FieldPostalCode) {
        WaitCursor wait;
        SaveStudentRecord();
        if (PostalCodeNeedsZeros(postal->text()))
            postal->setText(QStringLiteral("00000"));
        Busy busy(ctx_);
        cboCity->clear();
        writeCitiesList();
    }

    setFieldFocusColours(index, false);
    SaveStudentRecord();
}

void frmSRD::txtSRD_DblClick(int index) {
    if (index != FieldCity || ended_)
        return;
    cboCity->clear();
    for (const auto& [city, postal] : ReadCitiesList(ctx_.state))
        cboCity->addItem(CityPickerEntry(city, postal));
    // No entry current, so that the arrow keys can reach the first one too.
    cboCity->setCurrentIndex(-1);
    cboCity->setEditText(txtSRD[FieldCity]->text());
    const QRect r = txtSRD[FieldCity]->geometry();
    cboCity->setGeometry(r.x(), r.y(), std::max(r.width(), 200), r.height());
    cboCity->show();
    cboCity->raise();
    cboCity->setFocus();
}

void frmSRD::cboCity_Choose() {
    const auto choice = CityPickerChoice(cboCity->currentText(), txtSRD[FieldCity]->text(),
                                         txtSRD[FieldPostalCode]->text());
    if (!choice) {
        ctx_.dialogs().beep();
        return;
    }
    Busy busy(ctx_);
    ctx_.dialogs().beep();
    txtSRD[FieldCity]->setText(choice->first);
    txtSRD[FieldPostalCode]->setText(choice->second);
    {
        WaitCursor wait;
        cboCity->hide();
        cboCity->clear();
        writeCitiesList();
        SaveStudentRecord();
    }
    busy.close();
    txtSRD[FieldState]->setFocus();
}

void frmSRD::cboCity_Close() {
    cboCity->hide();
    cboCity->clear();
    txtSRD[FieldCity]->setFocus();
}

void frmSRD::txtSRD_RightClick(int index) {
    if (index == FieldTuition) {
        ctx_.dialogs().beep();
        showHelp(1679, 1707, QStringLiteral("Student Tuition Field Reminder"));
    }
    // The codes field's definition list comes with the window's commands.
}

void frmSRD::lblTuition_Click() {
    showHelp(1679, 1707, QStringLiteral("The Student Tuition Field"));
}

void frmSRD::lblCity_RightClick() {
    showHelp(3280, 3298, QStringLiteral("Entering the City and the Postal Code"));
}

void frmSRD::mnuUndo_Click() {
    const int h = ctx_.state.handOver.HandOverValue;
    if (h < 0 || h >= StudentFieldCount)
        return;
    txtSRD[static_cast<std::size_t>(h)]->setText(
        ctx_.state.student.StudentUndoValues[static_cast<std::size_t>(h)]);
}

void frmSRD::mnuHelp_Click() {
    showHelp(1879, 1901, QStringLiteral("Student Record Display (SRD)"));
}

// --- menus, buttons, panels --------------------------------------------------------------

void frmSRD::mnuGoTo_Opening() {
    if (ctx_.state.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    SaveStudentRecord();
}

void frmSRD::mnuOptions_Opening() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    SaveStudentRecord();
}

void frmSRD::mnuShowMoreInfo_Opening() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
}

void frmSRD::cmdMenu_Click(int index) {
    Picture1->hide();
    Picture1->clear();
    if (index != 0 && index != 4 && ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    switch (index) {
    case 1:
        mnuFind_Click();
        break;
    case 8:
        mnuNext_Click();
        break;
    case 11:
        mnuPrevious_Click();
        break;
    default:
        break; // the other buttons open windows of their own
    }
}

void frmSRD::StatusBar1_PanelClick(int panel) {
    switch (panel) {
    case 6:
        mnuHelp_Click();
        break;
    case 7:
        Command1_Click();
        break;
    default:
        break;
    }
}

void frmSRD::SetClassEditMode(int panelSwitch) {
    const bool on = panelSwitch == 1;
    cboName->setEnabled(on);
    for (QLineEdit* t : txtSRD)
        t->setEnabled(on);
    lstSchedule->setEnabled(on);
    mnuGoTo->setEnabled(on);
    mnuOptions->setEnabled(on);
    mnuShowMoreInfo->setEnabled(on);
    lblFamilyNumber->setEnabled(on);
    cmdAdd->setVisible(on);
    cmdDrop->setVisible(on);
    PanelSwitch = panelSwitch == 1 ? 0 : -1;
    Label7->setVisible(!on);
}

// --- leaving ------------------------------------------------------------------------------

void frmSRD::Command1_Click() {
    ProgramState& st = ctx_.state;
    cboCity->hide();
    cboCity->clear();
    if (!lstClasses->isHidden()) {
        lstClasses->hide();
        cmdCancel->hide();
        st.RecordChanged = -1;
        PanelSwitch = 1;
        SetClassEditMode(PanelSwitch);
        for (int i : BuiltButtons)
            cmdMenu[static_cast<std::size_t>(i)]->setEnabled(true);
        SaveStudentRecord();
        ShowStudentRecord(cboName->currentIndex());
        return;
    }
    mnuMainWindow_Click();
}

void frmSRD::mnuMainWindow_Click() {
    ProgramState& st = ctx_.state;
    SaveStudentRecord();
    if (ended_)
        return;
    Navigator* nav = ctx_.navigator;
    if (nav)
        nav->unload(QStringLiteral("frmAR"));
    if (OpenStudentFile(ctx_) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    st.handOver.CallerCode.clear();
    setEnabled(false);
    hide();
    if (nav && nav->isRegistered(QStringLiteral("frmFRD"))) {
        if (QWidget* frd = nav->window(QStringLiteral("frmFRD"))) {
            frd->setEnabled(false);
            frd->hide();
        }
    }
    if (nav)
        nav->returnToCaller(QStringLiteral("M"));
}

void frmSRD::closeEvent(QCloseEvent* event) {
    if (ended_) {
        event->accept();
        return;
    }
    // The close box leaves the window loaded and runs Esc.
    event->ignore();
    Command1_Click();
}

void frmSRD::showEvent(QShowEvent* event) {
    // Leaving disables the hidden window; whoever shows it again uses it.
    setEnabled(true);
    QMainWindow::showEvent(event);
}

// --- events ----------------------------------------------------------------------------------

bool frmSRD::eventFilter(QObject* watched, QEvent* event) {
    const int index = fieldIndexOf(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's menu keys (Ctrl+X, Ctrl+Z, ...) win over the text box's own.
        auto* ke = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(ke->keyCombination());
        for (QAction* a : findChildren<QAction*>()) {
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn: {
        const bool clicked = index >= 0 && watched == clickedField_;
        if (clicked)
            clickedField_ = nullptr;
        if (!CountsAsFieldFocus(static_cast<QFocusEvent*>(event)->reason(), clicked))
            break;
        if (index >= 0)
            enterField(index);
        else if (watched == cboName || watched == cboName->lineEdit())
            ctx_.state.handOver.HandOverValue = -1;
        break;
    }
    case QEvent::FocusOut:
        if (!CountsAsFieldFocus(static_cast<QFocusEvent*>(event)->reason(), false))
            break;
        if (index >= 0) {
            if (enteredField_ == index)
                enteredField_ = -1;
            txtSRD_LostFocus(index);
        } else if (watched == cboName || watched == cboName->lineEdit()) {
            ctx_.state.handOver.HandOverValue = -1;
        }
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (watched == cboCity || watched == cboCity->lineEdit()) {
            if (enter || ke->key() == Qt::Key_Tab) {
                cboCity_Choose();
                return true;
            }
            break;
        }
        if (index < 0)
            break;
        // Keys without a character (arrows, Delete), Tab and Esc are not typed keys.
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab || ke->key() == Qt::Key_Escape)
            break;
        int code = -1;
        if (enter)
            code = 13;
        else if (ke->key() == Qt::Key_Backspace)
            code = 8;
        else if (!ke->text().isEmpty())
            code = ke->text().at(0).unicode();
        if (code >= 0 && txtSRD_KeyPress(index, code))
            return true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (index == FieldCity) {
            txtSRD_DblClick(index);
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            if (index >= 0) {
                txtSRD_RightClick(index);
                return true;
            }
            if (watched == lblField[FieldCity]) {
                lblCity_RightClick();
                return true;
            }
        } else if (me->button() == Qt::LeftButton && watched == Label3_0) {
            lblTuition_Click();
            return true;
        } else if (me->button() == Qt::LeftButton && index >= 0 &&
                   !txtSRD[static_cast<std::size_t>(index)]->hasFocus()) {
            // In a window not yet active the focus comes later, as an activation.
            clickedField_ = watched;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace bv
