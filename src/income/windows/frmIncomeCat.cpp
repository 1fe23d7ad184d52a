#include "income/windows/frmIncomeCat.h"

#include "core/data/familyfile.h"
#include "core/files/fileproblem.h"
#include "core/values/legacy.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/data/studentfile.h"
#include "core/windows/centring.h"
#include "core/windows/frmHelp.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {

const QString WindowName = QStringLiteral("frmIncomeCat");

bool countsAsLeave(Qt::FocusReason reason) {
    // The window losing the active state to a box or a menu is not a leave.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

struct HelpTopic {
    int first, last;
    const char* title;
};
constexpr HelpTopic CreateHelp{482, 501, "Creating and Naming Income Categories"};
constexpr HelpTopic LateFeeHelp{1398, 1429, "Creating A LATE FEE Category"};

const char* const PostToCaptions[7] = {
    "NonFamily &Student Accounts",  "&Family Accounts",
    "Accounts &Never Before Posted", "Accounts Marked as &Paid",
    "Accounts with A &Balance Due",  "Accounts with A &Zero Balance",
    "Accounts with a &Credit Balance"};

} // namespace

frmIncomeCat::frmIncomeCat(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(WindowName);
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
    followIncomeDate(ctx_, this,
                     [this](const QDate& date, bool isToday) { showIncomeDate(date, isToday); });
}

void frmIncomeCat::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmIncomeCat(ctx);
        w->Form_Load();
        return w;
    });
}

QAction* frmIncomeCat::action(const QString& name) const {
    return findChild<QAction*>(name);
}

// --- controls -----------------------------------------------------------------------

void frmIncomeCat::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    Label1[0] = new QLabel(QStringLiteral("Current Income Categories"), central);
    lst1 = new QListWidget(central);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lst1->setMinimumWidth(420);
    connect(lst1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lst1_DblClick(lst1->row(item)); });
    left->addWidget(Label1[0]);
    left->addWidget(lst1);

    auto* fields = new QGridLayout;
    const char* captions[4] = {"", "Category Name", "Tax Rate", "Type"};
    const int lengths[4] = {0, 9, 7, 6};
    const char* tips[4] = {"", " Enter An Income Category Name (we suggest UPPER CASE) ",
                           " Enter 0 For Non-Taxable or A Decimal Taxable Rate ",
                           " Enter T for Tuition, V for Variable, Or An Amount For Fixed "};
    for (int i = 1; i <= 3; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(captions[i]), central);
        Text1[i] = new QLineEdit(central);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setMaxLength(lengths[i]);
        Text1[i]->setToolTip(QString::fromLatin1(tips[i]));
        Text1[i]->installEventFilter(this);
        fields->addWidget(Label1[i], 0, i - 1);
        fields->addWidget(Text1[i], 1, i - 1);
    }
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    left->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("&Save"), central);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), central);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    btnEsc = new QPushButton(QStringLiteral("Esc"), central);
    btnEsc->setObjectName(QStringLiteral("btnEsc"));
    btnEsc->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(btnEsc, &QPushButton::clicked, this, [this] { btnEsc_Click(); });
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(btnEsc);
    left->addLayout(buttons);
    outer->addLayout(left);

    // The global charges' controls: present, waiting for their operations.
    auto* right = new QVBoxLayout;
    lblIncDate = new QLabel(central);
    lblIncDate->setObjectName(QStringLiteral("lblIncDate"));
    lblLabel3 = new QLabel(central);
    lblLabel3->setObjectName(QStringLiteral("lblLabel3"));
    right->addWidget(lblIncDate);
    right->addWidget(lblLabel3);
    Frame1 = new QGroupBox(QStringLiteral("< Post To >"), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame = new QVBoxLayout(Frame1);
    for (int i = 0; i < 7; ++i) {
        chkBox[i] = new QCheckBox(QString::fromLatin1(PostToCaptions[i]), Frame1);
        chkBox[i]->setObjectName(QStringLiteral("chkBox_%1").arg(i));
        frame->addWidget(chkBox[i]);
    }
    cmdOk = new QPushButton(QStringLiteral("O&k"), Frame1);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    Command1 = new QPushButton(QStringLiteral("?"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    frame->addWidget(cmdOk);
    frame->addWidget(Command1);
    Frame1->setEnabled(false);
    Frame1->hide();
    right->addWidget(Frame1);
    right->addStretch();
    outer->addLayout(right);
}

QAction* frmIncomeCat::addItem(QMenu* menu, const QString& name, const QString& caption,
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
        a->setEnabled(false); // the global charges come later
    return a;
}

void frmIncomeCat::buildMenus() {
    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    connect(mnuOptions, &QMenu::aboutToShow, this, [this] { mnuOptions_Opening(); });
    addItem(mnuOptions, QStringLiteral("mnuChange"), QStringLiteral("&Create / Change A Category"),
            QString(), [this] { mnuChange_Click(); });
    addItem(mnuOptions, QStringLiteral("mnuHelpCreate"),
            QStringLiteral("Help - &Create / Change Category"), QString(),
            [this] { showHelp(CreateHelp.first, CreateHelp.last, CreateHelp.title); });
    addItem(mnuOptions, QStringLiteral("mnuLateFeeCategoryHelp"),
            QStringLiteral("Help - &LATE FEE Category"), QString(),
            [this] { showHelp(LateFeeHelp.first, LateFeeHelp.last, LateFeeHelp.title); });
    mnuOptions->addSeparator();
    QMenu* post = mnuOptions->addMenu(QStringLiteral("&Post A Global Charge"));
    post->setObjectName(QStringLiteral("mnuPost"));
    post->setEnabled(false);
    addItem(post, QStringLiteral("mnuAll"), QStringLiteral("&1 All Students / Families"), {}, {});
    addItem(post, QStringLiteral("mnuGlobalHelp"), QStringLiteral(" ^ Help"), {}, {});
    addItem(post, QStringLiteral("mnuClass"),
            QStringLiteral("&2 All Students / Families in a Class"), {}, {});
    addItem(post, QStringLiteral("mnuInAClassHelp"), QStringLiteral(" ^ Help"), {}, {});
    addItem(post, QStringLiteral("mnuCode"), QStringLiteral("&3 Students with A Common Code"), {},
            {});
    addItem(post, QStringLiteral("mnuCommonCodeHelp"), QStringLiteral(" ^ Help"), {}, {});
    addItem(post, QStringLiteral("mnuLateFee"), QStringLiteral("&4 Late Fee"), {}, {});
    addItem(post, QStringLiteral("mnuLateFeeHelp"), QStringLiteral(" ^ Help"), {}, {});
    addItem(mnuOptions, QStringLiteral("mnuDeleteGlobalCharge"),
            QStringLiteral("&Delete A Global Charge"), {}, {});
    addItem(mnuOptions, QStringLiteral("mnuHelpDeleteGlobalCharge"), QStringLiteral(" ^ Help"), {},
            {});

    mnuGoTo = menuBar()->addMenu(QStringLiteral("&GoTo"));
    mnuGoTo->setObjectName(QStringLiteral("mnuGoTo"));
    addItem(mnuGoTo, QStringLiteral("mnuSRD"), QStringLiteral("&SRD"), QStringLiteral("F5"),
            [this] { mnuSRD_Click(); });
    addItem(mnuGoTo, QStringLiteral("mnuFRD"), QStringLiteral("&FRD"), QStringLiteral("F6"),
            [this] { mnuFRD_Click(); });
    addItem(mnuGoTo, QStringLiteral("mnuMainMenu"), QStringLiteral("Main &Window"),
            QStringLiteral("Ctrl+W"), [this] { mnuMainMenu_Click(); });
    connect(mnuGoTo, &QMenu::aboutToShow, this, [this] {
        Navigator* nav = ctx_.navigator;
        action(QStringLiteral("mnuSRD"))
            ->setEnabled(nav && nav->isRegistered(QStringLiteral("frmSRD")));
        action(QStringLiteral("mnuFRD"))
            ->setEnabled(nav && nav->isRegistered(QStringLiteral("frmFRD")));
    });

    QAction* date = menuBar()->addAction(QStringLiteral("Inc &Date"));
    date->setObjectName(QStringLiteral("mnuLedgerDate"));
    connect(date, &QAction::triggered, this, [this] { mnuLedgerDate_Click(); });
}

// --- load ---------------------------------------------------------------------------------

void frmIncomeCat::Form_Load() {
    ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Income Categories / Posting for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    FillList();
    OpenStudentFile(ctx_);
    LoadStudentNumbers(st);
    lst1->setEnabled(false);
    showEditFields(false);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    resize(twipsToPixels(9600), twipsToPixels(6200));
    centreOnScreen(this);
}

void frmIncomeCat::showIncomeDate(const QDate& date, bool isToday) {
    if (isToday) {
        lblIncDate->clear();
        lblLabel3->setText(legacy::formatDate(date, QStringLiteral("dddd, mmmm d, yyyy")));
    } else {
        lblIncDate->setText(QStringLiteral("Income Date\n") + incomeDateText(date));
        lblLabel3->setText(QStringLiteral("<< See Income Posting Date!"));
    }
}

void frmIncomeCat::FillList() {
    const QString path = IncomeCategoryFilePath(ctx_.state);
    categories_ = ReadIncomeCategories(path);
    lst1->clear();
    if (categories_.missing || !categories_.problems.isEmpty()) {
        // Nothing is ever written back from a file that did not read whole.
        DataEntryProblem(ctx_, categories_.missing
                                   ? QStringLiteral("MONTHS.DAT is missing.")
                                   : QStringLiteral("MONTHS.DAT is damaged: ") +
                                         categories_.problems.join(QStringLiteral("; ")));
        return;
    }
    for (int n = 1; n <= IncomeCategories::Count; ++n)
        lst1->addItem(IncomeCategoryListLine(categories_, n));
}

// --- options -------------------------------------------------------------------------------

void frmIncomeCat::mnuOptions_Opening() {
    FillList();
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    mode_.clear();
    Frame1->hide();
}

void frmIncomeCat::showEditFields(bool on) {
    for (int i = 1; i <= 3; ++i) {
        Label1[i]->setVisible(on);
        Text1[i]->setVisible(on);
    }
}

void frmIncomeCat::mnuChange_Click() {
    mode_ = QStringLiteral("C");
    lst1->setEnabled(true);
    showEditFields(true);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    Label1[0]->setText(QStringLiteral("Double Click the Category to change."));
    mnuOptions->setEnabled(false);
    category_ = 0;
}

void frmIncomeCat::lst1_DblClick(int row) {
    if (!lst1->isEnabled() || row < 0)
        return;
    category_ = row + 1;
    if (mode_ == QLatin1String("C"))
        Text1[1]->setFocus();
}

void frmIncomeCat::Text1_LostFocus(int index) {
    const QString kind = NormalizedKind(Text1[3]->text());
    if (kind != Text1[3]->text())
        Text1[3]->setText(kind);
    if (index != 1)
        return;
    const QString name = Text1[1]->text();
    if (IsUnusedCategoryName(name)) {
        Text1[2]->setText(QStringLiteral("0"));
        Text1[3]->setText(QStringLiteral("V"));
        cmdSave->setFocus();
    } else if (name.startsWith(QLatin1String("LATE FEE"))) {
        showHelp(LateFeeHelp.first, LateFeeHelp.last, LateFeeHelp.title);
    }
}

void frmIncomeCat::cmdSave_Click() {
    const QString name = Text1[1]->text();
    const QString rate = Text1[2]->text();
    const QString kind = NormalizedKind(Text1[3]->text());
    Text1[3]->setText(kind);
    const CategoryEntry check = CheckCategoryEntry(category_, name, rate, kind);
    switch (check) {
    case CategoryEntry::LateFeeTaxable:
    case CategoryEntry::LateFeeNoAmount:
    case CategoryEntry::LateFeeUnreasonable:
        DataEntryProblem(ctx_, CategoryEntryProblem(check));
        return;
    case CategoryEntry::Refused:
        ctx_.dialogs().beep();
        DataEntryProblem(ctx_,
                         QStringLiteral("Category creation error.  Press <Enter> for a Help Window."));
        showHelp(CreateHelp.first, CreateHelp.last, CreateHelp.title);
        return;
    case CategoryEntry::LateFeePercent:
        if (ctx_.dialogs().message(MessageSpec{
                QStringLiteral("LATE FEE Category"),
                QStringLiteral("Brelvano will create a LATE FEE Category for ") + kind +
                    QStringLiteral(" percent."),
                Icon::Question, Buttons::OKCancel, 1, false}) != Answer::OK)
            return;
        break;
    case CategoryEntry::Ok:
        break;
    }

    const QString path = IncomeCategoryFilePath(ctx_.state);
    IncomeCategories now = ReadIncomeCategories(path);
    if (now.missing || !now.problems.isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("MONTHS.DAT could not be read, so nothing was saved."));
        return;
    }
    ApplyCategoryEntry(now, category_, name, rate, kind);
    QString error;
    if (!WriteIncomeCategories(path, now, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return;
    }
    backToShowing();
}

void frmIncomeCat::backToShowing() {
    mode_.clear();
    showEditFields(false);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    FillList();
    lst1->setEnabled(false);
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    mnuOptions->setEnabled(true);
    category_ = 0;
}

void frmIncomeCat::cmdCancel_Click() {
    ctx_.dialogs().beep();
    Frame1->hide();
    cmdOk->hide();
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    showEditFields(false);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    lst1->setEnabled(false);
    mnuOptions->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    mode_.clear();
    category_ = 0;
}

void frmIncomeCat::mnuLedgerDate_Click() {
    frmSelectDate::open(ctx_, this, QStringLiteral("I"));
}

void frmIncomeCat::showHelp(int first, int last, const QString& title) {
    HelpState& h = ctx_.state.help;
    h.HelpFirstLine = first;
    h.HelpLastLine = last;
    h.HelpTitle = title;
    if (ctx_.helpWindow)
        ctx_.helpWindow();
}

// --- leaving -------------------------------------------------------------------------------------

void frmIncomeCat::ReloadRecordWindows() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ProgramState& st = ctx_.state;
    const QString caller = st.handOver.CallerCode;
    categories_ = IncomeCategories();
    category_ = 0;
    // The record windows are made again, so that they show the changed names.
    OpenStudentFile(ctx_);
    OpenFamilyFile(ctx_);
    if (Navigator* nav = ctx_.navigator) {
        for (const QString& name : {QStringLiteral("frmSRD"), QStringLiteral("frmFRD")}) {
            if (!nav->isRegistered(name))
                continue;
            nav->unload(name);
            if (QWidget* w = nav->window(name))
                w->hide();
        }
    }
    st.handOver.CallerCode = caller;
    QGuiApplication::restoreOverrideCursor();
}

void frmIncomeCat::leave(const QString& to) {
    if (leaving_)
        return;
    leaving_ = true;
    ReloadRecordWindows();
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    hide();
    if (nav) {
        if (to == QLatin1String("M"))
            st.handOver.CallerCode = QStringLiteral("M");
        if (st.files.StudentCount == 0 && to != QLatin1String("M") &&
            to != QLatin1String("F")) {
            st.handOver.CallerCode.clear();
            nav->returnToCaller(QStringLiteral("M"));
        } else {
            nav->returnToCaller(to);
        }
        nav->unload(WindowName);
    }
}

void frmIncomeCat::btnEsc_Click() {
    const QString code = ctx_.state.handOver.CallerCode;
    leave(code == QLatin1String("S") || code == QLatin1String("F") ? code : QStringLiteral("M"));
}

void frmIncomeCat::mnuSRD_Click() {
    leave(QStringLiteral("S"));
}

void frmIncomeCat::mnuFRD_Click() {
    leave(QStringLiteral("F"));
}

void frmIncomeCat::mnuMainMenu_Click() {
    leave(QStringLiteral("M"));
}

void frmIncomeCat::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    event->ignore();
    if (!leaving_)
        btnEsc_Click();
}

bool frmIncomeCat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        countsAsLeave(static_cast<QFocusEvent*>(event)->reason())) {
        for (int i = 1; i <= 3; ++i) {
            if (watched == Text1[i])
                Text1_LostFocus(i);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace bv
