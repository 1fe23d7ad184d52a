#include "office/windows/frmMainMenu.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "office/windows/clicklabel.h"
#include "office/windows/frmPassWord.h"
#include "office/windows/pictures.h"
#include "records/tuition.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace bv {

namespace {

constexpr int kWidthTwips = 9650;
constexpr int kHeightTwips = 7400;

// The medium date the date question offers: "03-Sep-24".
QString mediumDate(const QDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(legacy::monthShortName(d.month()))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

std::optional<QDate> readDateAnswer(const QString& text) {
    static const QRegularExpression medium(
        QStringLiteral("^(\\d{1,2})-([A-Za-z]{3})-(\\d{2}|\\d{4})$"));
    const auto m = medium.match(text.trimmed());
    if (m.hasMatch())
        return legacy::parseDate(m.captured(2) + QLatin1Char(' ') + m.captured(1) +
                                 QLatin1Char(' ') + m.captured(3));
    return legacy::parseDate(text);
}

} // namespace

frmMainMenu::frmMainMenu(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMainMenu"));
    buildControls();
    buildMenus();
    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &frmMainMenu::Timer1_Timer);
    Timer1->start();

    connect(&ctx_.state, &ProgramState::accessChanged, this, &frmMainMenu::showAccessLabels);
    connect(&ctx_.state, &ProgramState::operationCompleted, this, [this] { Image1->show(); });
}

void frmMainMenu::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralSurface"));
    setCentralWidget(central);

    auto label = [&](const char* name, const QString& text = QString()) {
        auto* l = new ClickLabel(text, central);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblTN = label("lblTN");
    lblTN->setAlignment(Qt::AlignCenter);
    QFont big = lblTN->font();
    big.setPointSize(16);
    big.setBold(true);
    lblTN->setFont(big);
    lblUseBy = label("lblUseBy");
    lblUseBy->setAlignment(Qt::AlignCenter);
    lblDateTime = label("lblDateTime");
    lblDateTime->setAlignment(Qt::AlignCenter);
    lblAccessLevel = label("lblAccessLevel");
    lblAccessLevel->setFrameShape(QFrame::Panel);
    lblCreditCardAccess = label("lblCreditCardAccess");
    lblCreditCardAccess->setFrameShape(QFrame::Panel);
    lblAlarmSet = label("lblAlarmSet", QStringLiteral("Brelvano Alarm Clock is Off"));
    lblQEL = label("lblQEL");
    lblQEL->setAlignment(Qt::AlignCenter);
    Label1 = label("Label1");
    Label1->setAlignment(Qt::AlignCenter);

    const QSize pictureSize(twipsToPixels(6600), twipsToPixels(3600));
    Image1 = label("Image1");
    Image1->setPixmap(stagePicture(pictureSize));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(pictureSize / 2);

    auto list = [&](const char* name) {
        auto* l = new QListWidget(central);
        l->setObjectName(QString::fromLatin1(name));
        l->hide();
        return l;
    };
    lstYears = list("lstYears");
    lstYears->setToolTip(QStringLiteral(" Double-Click The Year You Want To Access "));
    lstStudios = list("lstStudios");
    lstStudios->setToolTip(QStringLiteral(" Double-Click The Studio You Want To Access "));
    lstBadCards = list("lstBadCards");
    lst1 = list("lst1");
    lstPrint = list("lstPrint");
    lblClickHere = label("lblClickHere", QStringLiteral("After viewing the list click HERE."));
    lblClickHere->hide();

    // The picture, with the lists that are shown over it in its place.
    auto* middle = new QWidget(central);
    auto* stack = new QGridLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(Image1, 0, 0);
    for (QListWidget* l : {lstYears, lstStudios, lstBadCards, lst1, lstPrint})
        stack->addWidget(l, 0, 0);
    stack->addWidget(lblClickHere, 1, 0);

    auto* buttons = new QHBoxLayout;
    const auto defs = MainMenuButtons();
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(defs[i].caption), central);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setToolTip(QString::fromLatin1(defs[i].tip));
        b->setAutoDefault(false);
        // Narrower than the style's usual button, so that the nine fit the window.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 14);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        buttons->addWidget(b);
        Command1[static_cast<std::size_t>(i)] = b;
    }

    auto* access = new QHBoxLayout;
    access->addWidget(lblAccessLevel);
    access->addStretch();
    access->addWidget(lblAlarmSet);
    access->addStretch();
    access->addWidget(lblCreditCardAccess);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(buttons);
    layout->addWidget(lblTN);
    layout->addWidget(lblUseBy);
    layout->addWidget(lblDateTime);
    layout->addWidget(middle, 1);
    layout->addWidget(Label1);
    layout->addLayout(access);
    layout->addWidget(lblQEL);

    connect(lblAccessLevel, &ClickLabel::clicked, this, [this] { AccessLevelInfo(ctx_); });
    connect(lblCreditCardAccess, &ClickLabel::clicked, this, [this] { CardAccessInfo(ctx_); });
    connect(lblDateTime, &ClickLabel::clicked, this, &frmMainMenu::lblDateTime_Click);
    connect(lblTN, &ClickLabel::clicked, this, [this] { PracticeYearMessage(ctx_); });
    connect(Label1, &ClickLabel::clicked, this, [this] { PracticeYearMessage(ctx_); });
    connect(lblAlarmSet, &ClickLabel::clicked, this, [this] {
        unsetCursor();
        runMenuItem(QStringLiteral("mnuAlarmClock"));
    });
    connect(lblQEL, &ClickLabel::clicked, this,
            [this] { runMenuItem(QStringLiteral("mnuAboutBrelvano")); });
    for (ClickLabel* l : {lblTN, lblDateTime, lblCreditCardAccess, Label1})
        connect(l, &ClickLabel::doubleClicked, this, [this] { unsetCursor(); });
}

void frmMainMenu::buildMenus() {
    for (const MenuItemDef& d : MainMenuItems()) {
        const QString name = QString::fromLatin1(d.name);
        const QString caption = QString::fromLatin1(d.caption);
        const QString parentName = QString::fromLatin1(d.parent);
        QMenu* parent = parentName.isEmpty() ? nullptr : menus_.value(parentName);
        QAction* action = nullptr;
        if (d.action == MenuAction::TopMenu || d.action == MenuAction::SubMenu) {
            QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            m->setObjectName(name);
            menus_.insert(name, m);
            action = m->menuAction();
            if (d.action == MenuAction::TopMenu)
                connect(m, &QMenu::aboutToShow, this, [this, name] { topMenuOpening(name); });
        } else {
            action = parent ? parent->addAction(caption) : menuBar()->addAction(caption);
            connect(action, &QAction::triggered, this, [this, name] { runMenuItem(name); });
        }
        action->setObjectName(name);
        if (*d.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        actions_.insert(name, action);
    }
}

void frmMainMenu::registerWith(Navigator& navigator) {
    navigator.registerWindow(QStringLiteral("frmMainMenu"), [this] { return this; });
    navigator.setCallerWindow(QStringLiteral("M"), QStringLiteral("frmMainMenu"),
                              [this] { returnedFromWorkWindow(); });
}

void frmMainMenu::returnedFromWorkWindow() {
    for (QPushButton* b : Command1)
        b->show();
    setFocus();
}

// --- the load -----------------------------------------------------------------

Flow frmMainMenu::Form_Load() {
    // Nothing opens from the menus before the login has been passed, not even
    // while the opening animation yields to the event loop.
    running_ = true;
    const Flow flow = loadSteps();
    running_ = false;
    return flow;
}

Flow frmMainMenu::loadSteps() {
    ProgramState& s = ctx_.state;
    LoadDateText = legacy::formatDate(ctx_.clock().today(), QStringLiteral("mm-dd-yy"));
    const bool fromSwitch = s.handOver.HandOverValue == 1000;
    if (!fromSwitch)
        setWindowState(Qt::WindowMinimized);
    SetMainWindowCaptions();
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    setWindowState(Qt::WindowNoState);
    show();
    if (s.mainWindow.MainWindowLoaded == 0) {
        ExplodeForm(20, 2);
        s.mainWindow.MainWindowLoaded = 1;
        if (splash_)
            splash_->close();
    }
    updateMenuStates();
    if (!fromSwitch) {
        if (ShowLogin(ctx_, Image1, this) == Flow::EndProgram)
            return Flow::EndProgram;
        // The login window had the keyboard; without this the menu keys (F5)
        // reach no window until the user clicks on this one.
        raise();
        activateWindow();
    }
    s.handOver.HandOverValue = 0;
    s.handOver.HandOverValue = 999;
    showAccessLabels();
    return FinishMainWindowLoad(ctx_);
}

void frmMainMenu::SetMainWindowCaptions() {
    const ProgramState& s = ctx_.state;
    setWindowTitle(MainWindowCaption(s));
    if (QAction* a = actions_.value(QStringLiteral("mnu0000Help")))
        a->setEnabled(IsPracticeYear(s));
    lblUseBy->setText(UseByText(s));
    lblQEL->setText(QStringLiteral(
        "Brelvano 8.1 keeps the office of your dance school.  Click here to learn more."));
    lblDateTime->setText(ClockText(ctx_.clock().now()));
    if (s.handOver.HandOverValue == 1000)
        setWindowState(Qt::WindowNoState);
    lblTN->setText(s.config.SchoolName);
    Label1->setText(IsPracticeYear(s) ? QStringLiteral("Practice Year 0000-00: click here for help")
                                      : QString());
}

void frmMainMenu::showAccessLabels() {
    lblAccessLevel->setText(AccessLevelText(ctx_.state));
    lblCreditCardAccess->setText(CardAccessText(ctx_.state));
}

void frmMainMenu::ExplodeForm(int steps, int /*unused*/) {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized) || steps <= 0)
        return;
    QRect final = geometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        final.moveCenter(screen->availableGeometry().center());
    for (int i = 1; i <= steps; ++i) {
        const QDateTime began = ctx_.clock().now();
        QRect r(0, 0, final.width() * i / steps, final.height() * i / steps);
        r.moveCenter(final.center());
        setGeometry(r);
        show();
        repaint();
        const qint64 spent = began.msecsTo(ctx_.clock().now());
        if (spent < 9)
            ctx_.clock().wait(static_cast<int>(9 - spent));
    }
    setGeometry(final);
    mnuRefresh_Click();
}

void frmMainMenu::mnuRefresh_Click() {
    Image1->show();
    if (RecalculateTuition(ctx_, ctx_.state.mainWindow.MainWindowLoaded != 0) == Flow::EndProgram)
        exitProgram();
}

// --- menus --------------------------------------------------------------------

bool frmMainMenu::itemAvailable(const MenuItemDef& d) const {
    const QString window = QString::fromLatin1(d.window);
    const bool registered =
        ctx_.navigator && !window.isEmpty() && ctx_.navigator->isRegistered(window);
    switch (d.action) {
    case MenuAction::TopMenu:
    case MenuAction::SubMenu:
    case MenuAction::Nothing:
        return true;
    case MenuAction::NotBuilt:
        return false;
    case MenuAction::Help:
        return static_cast<bool>(ctx_.helpWindow);
    case MenuAction::Own:
        if (QLatin1String(d.name) == QLatin1String("mnu0000Help"))
            return IsPracticeYear(ctx_.state);
        return window.isEmpty() || registered;
    case MenuAction::OpenAsMain:
    case MenuAction::OpenDisabling:
    case MenuAction::OpenModal:
    case MenuAction::OpenPosting:
    case MenuAction::StudentWindow:
    case MenuAction::FamilyWindow:
        return registered;
    }
    return false;
}

void frmMainMenu::updateMenuStates() {
    for (const MenuItemDef& d : MainMenuItems()) {
        if (QAction* a = actions_.value(QString::fromLatin1(d.name)))
            a->setEnabled(itemAvailable(d));
    }
    const auto defs = MainMenuButtons();
    for (int i = 0; i < 9; ++i) {
        const MenuItemDef* d = FindMainMenuItem(QString::fromLatin1(defs[i].menuItem));
        Command1[static_cast<std::size_t>(i)]->setEnabled(d && itemAvailable(*d));
    }
}

void frmMainMenu::Command1_Click(int index) {
    if (index < 0 || index > 8)
        return;
    runMenuItem(QString::fromLatin1(MainMenuButtons()[index].menuItem));
}

void frmMainMenu::topMenuOpening(const QString& name) {
    updateMenuStates();
    if (name == QLatin1String("mnuFile")) {
        lstYears->clear();
        lstYears->hide();
    } else if (name == QLatin1String("mnuEMailOperations")) {
        lstBadCards->clear();
    } else if (name == QLatin1String("mnuIncome")) {
        CardListOnScreen = false;
    }
    const MenuItemDef* d = FindMainMenuItem(name);
    if (d && d->hidesList)
        hideList();
}

void frmMainMenu::hideList() {
    lstBadCards->hide();
    lblClickHere->hide();
}

void frmMainMenu::runMenuItem(const QString& name) {
    const MenuItemDef* d = FindMainMenuItem(name);
    if (!d || running_ || !itemAvailable(*d))
        return;
    running_ = true;
    if (d->hidesList)
        hideList();
    if (PassMenuGuards(ctx_, *d, hooks_))
        act(*d);
    running_ = false;
}

void frmMainMenu::act(const MenuItemDef& d) {
    ProgramState& s = ctx_.state;
    Navigator* nav = ctx_.navigator;
    const QString window = QString::fromLatin1(d.window);
    switch (d.action) {
    case MenuAction::OpenAsMain:
        if (QLatin1String(d.name) == QLatin1String("mnuAttendance"))
            s.handOver.HandOverValue = 0;
        nav->open(this, window, QStringLiteral("M"));
        break;
    case MenuAction::OpenDisabling:
        nav->open(this, window, s.handOver.CallerCode);
        break;
    case MenuAction::OpenModal:
        if (QWidget* w = nav->window(window))
            ctx_.dialogs().execModal(w);
        break;
    case MenuAction::OpenPosting:
        for (QPushButton* b : Command1)
            b->hide();
        nav->open(this, window, QStringLiteral("M"));
        hide();
        break;
    case MenuAction::StudentWindow:
    case MenuAction::FamilyWindow: {
        const bool student = d.action == MenuAction::StudentWindow;
        nav->open(this, window, s.handOver.CallerCode);
        if ((student ? s.files.StudentCount : s.files.FamilyCount) > 0) {
            s.RecordChanged = -1;
            nav->refreshCaller(student ? QStringLiteral("S") : QStringLiteral("F"));
        }
        break;
    }
    case MenuAction::Help:
        s.help.HelpFirstLine = d.helpFirst;
        s.help.HelpLastLine = d.helpLast;
        s.help.HelpTitle = QString::fromLatin1(d.helpTitle);
        if (ctx_.helpWindow)
            ctx_.helpWindow();
        break;
    case MenuAction::Own:
        ownAction(d);
        break;
    case MenuAction::TopMenu:
    case MenuAction::SubMenu:
    case MenuAction::Nothing:
    case MenuAction::NotBuilt:
        break;
    }
}

void frmMainMenu::ownAction(const MenuItemDef& d) {
    const QLatin1String name(d.name);
    if (name == QLatin1String("mnuMinimize")) {
        showMinimized();
    } else if (name == QLatin1String("mnuPrinterSetup")) {
        PrinterSetup();
    } else if (name == QLatin1String("mnuRefresh")) {
        mnuRefresh_Click();
    } else if (name == QLatin1String("mnuExit1") || name == QLatin1String("mnuExit2")) {
        if (ConfirmExit(ctx_))
            exitProgram();
    } else if (name == QLatin1String("mnu0000Help")) {
        PracticeYearMessage(ctx_);
    } else if (name == QLatin1String("mnuIncomeDate")) {
        ctx_.state.handOver.DateCallerCode = QStringLiteral("M");
        ctx_.navigator->open(this, QString::fromLatin1(d.window), ctx_.state.handOver.CallerCode);
    }
}

// --- clock, date and printer ----------------------------------------------------

void frmMainMenu::Timer1_Timer() {
    lblDateTime->setText(ClockText(ctx_.clock().now()));
}

void frmMainMenu::lblDateTime_Click() {
    const QString& crlf = ctx_.state.CrLf;
    if (ctx_.dialogs().message(
            QStringLiteral("System Date & Time"),
            QStringLiteral(
                "Brelvano gets this date and time from your computer's operating system.") +
                crlf +
                QStringLiteral(
                    "If the system date or time is not correct, you can change it here.") +
                crlf + crlf +
                QStringLiteral("Do you want to change your computer's system date and/or time?"),
            Icon::None, Buttons::YesNo) != Answer::Yes)
        return;
    const auto answer = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Change the System DATE"),
        QStringLiteral("Enter the correct date.  Use the format below.") + crlf + crlf +
            QStringLiteral("(You may have to wait 5 seconds until Brelvano syncronizes your "
                           "computer's time.)"),
        mediumDate(ctx_.clock().today())});
    if (!answer || answer->isEmpty())
        return;
    if (!readDateAnswer(*answer)) {
        ctx_.dialogs().beep();
        DataEntryProblem(ctx_, QStringLiteral("You entered an incorrect date format."));
        return;
    }
    // The program has no right to set the machine's clock: that is the
    // system's own setting. Setting it fails, as the system reports it.
    ctx_.dialogs().beep();
    DataEntryProblem(ctx_, QStringLiteral("You entered an incorrect time format."));
}

void frmMainMenu::PrinterSetup() {
    ProgramState& s = ctx_.state;
    const QString& crlf = s.CrLf;
    if (s.print.PrinterCopies == 0) {
        ctx_.dialogs().message(
            QStringLiteral("Printer Driver Configuration - INFORMATION"),
            QStringLiteral("Sorry, your Default Printer Driver will not allow Brelvano to") + crlf +
                QStringLiteral("change the default printer settings."),
            Icon::Information);
        return;
    }
    platform::Printing* printing = ctx_.services.printing;
    const QString printerName = printing ? printing->printerName() : QString();
    const QString text = QStringLiteral("Your Default Printer is ") + printerName +
                         QStringLiteral(".") + crlf + crlf +
                         QStringLiteral("Number of Copies is set at ") +
                         QString::number(s.print.PrinterCopies) + QStringLiteral(".") + crlf +
                         crlf + QStringLiteral("Printer Orientation is set for ") +
                         (s.print.PrinterOrientation == 1 ? QStringLiteral("Portrait.")
                                                          : QStringLiteral("Landscape.")) +
                         crlf + crlf + QStringLiteral("Is all this Ok?");
    if (ctx_.dialogs().message(QStringLiteral("Brelvano Current Printer Configuration"), text,
                               Icon::Information, Buttons::YesNo) == Answer::Yes)
        return;
    if (!printing)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool goOn = PrintSupport(ctx_).LoadPrinterFonts();
    QApplication::restoreOverrideCursor();
    // No printer and the user chose not to go on: the program ends, as at start.
    if (!goOn) {
        exitProgram();
        return;
    }

    QPrinter printer;
    printer.setCopyCount(std::max(1, s.print.PrinterCopies));
    printer.setPageOrientation(s.print.PrinterOrientation == 2 ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
    QPrintDialog setup(&printer, this);
    setup.setObjectName(QStringLiteral("PrinterSetupDialog"));
    setup.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (ctx_.dialogs().execModal(&setup) == QDialog::Accepted) {
        printing->setDefaultCopies(std::max(1, printer.copyCount()));
        printing->setDefaultOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                                            ? platform::Orientation::Landscape
                                            : platform::Orientation::Portrait);
    }
    s.print.PrinterCopies = printing->defaultCopies();
    s.print.PrinterOrientation = static_cast<int>(printing->defaultOrientation());
}

// --- exit -----------------------------------------------------------------------

void frmMainMenu::exitProgram() {
    ending_ = true;
    // Every change was written when it was made; the open files only close.
    ctx_.state.files.StudentFile.reset();
    ctx_.state.files.FamilyFile.reset();
    emit programEnd();
    close();
}

void frmMainMenu::closeEvent(QCloseEvent* event) {
    if (ending_) {
        event->accept();
        return;
    }
    // A work window is open over a disabled main window and may hold an edit
    // not yet written: as with any disabled window, its close box does nothing.
    if (running_ || !isEnabled() || !CloseReminder(ctx_)) {
        event->ignore();
        return;
    }
    ending_ = true;
    ctx_.state.files.StudentFile.reset();
    ctx_.state.files.FamilyFile.reset();
    emit programEnd();
    event->accept();
}

void frmMainMenu::mousePressEvent(QMouseEvent* event) {
    // A click on the window's empty surface.
    ctx_.dialogs().beep();
    unsetCursor();
    QMainWindow::mousePressEvent(event);
}

} // namespace bv
