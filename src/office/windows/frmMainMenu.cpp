/*
 * Drives the main window from start-up to exit: the load with its login, the menus and nine
 * buttons, the clock, the printer set-up and the closing. A button or menu choice goes through
 * runMenuItem, which checks availability and guards and then lets act open a work window through
 * the navigator, or lets ownAction call one of the window's own handlers. The flags running_,
 * bulkRunning_ and ending_ are shared by these paths and decide whether a new item or a close is
 * accepted. ProgramState carries values such as HandOverValue and the caller codes between the
 * steps.
 */
#include "office/windows/frmMainMenu.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/frmPassWord.h"
#include "core/windows/waitcursor.h"
#include "records/tuition.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace bv {

namespace {

// The medium date the date question offers: "03-Sep-24".
QString mediumDate(const QDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(legacy::monthShortName(d.month()))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

// Accepts the medium form that mediumDate offers and otherwise whatever legacy::parseDate
// understands. An empty result means that the text could not be read as a date.
std::optional<QDate> readDateAnswer(const QString& text) {
    static const QRegularExpression medium(
        QStringLiteral("^(\\d{1,2})-([A-Za-z]{3})-(\\d{2}|\\d{4})$"));
    const auto m = medium.match(text.trimmed());
    // parseDate gets the month first: "03-Sep-24" is captured as 03, Sep and 24 and passed on as
    // "Sep 03 24". A four-digit year goes through unchanged.
    if (m.hasMatch())
        return legacy::parseDate(m.captured(2) + QLatin1Char(' ') + m.captured(1) +
                                 QLatin1Char(' ') + m.captured(3));
    return legacy::parseDate(text);
}

} // namespace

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
    // loadSteps has an early return for an ended login; wrapping it here clears running_ on that
    // path too.
    const Flow flow = loadSteps();
    running_ = false;
    return flow;
}

Flow frmMainMenu::loadSteps() {
    ProgramState& s = ctx_.state;
    LoadDateText = legacy::formatDate(ctx_.clock().today(), QStringLiteral("mm-dd-yy"));
    s.mainWindow.MainWindowDate = LoadDateText;
    // Read before the steps below, because the end of the load overwrites HandOverValue. The value
    // 1000 skips the minimized start and the login.
    const bool fromSwitch = s.handOver.HandOverValue == 1000;
    if (!fromSwitch)
        setWindowState(Qt::WindowMinimized);
    SetMainWindowCaptions();
    // A load without the 1000 mark was minimized just above and skips this. With the mark,
    // SetMainWindowCaptions has put the window back to normal, so the fixed size and the centring
    // apply.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        resizeInTwips(this, kWidthTwips, kHeightTwips);
        centreOnScreen(this);
    }
    show();
    // ExplodeForm returns at once for a minimized window, so the normal state has to be restored
    // before it is called.
    setWindowState(Qt::WindowNoState);
    show();
    if (s.mainWindow.MainWindowLoaded == 0) {
        // MainWindowLoaded is still 0 while the animation runs, so the mnuRefresh_Click at its end
        // passes false to RecalculateTuition. Setting it to 1 afterwards also keeps later loads
        // from repeating the animation.
        ExplodeForm(20);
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
    // With 999 left behind, the next Form_Load shows the login again unless HandOverValue is set
    // to 1000 first.
    s.handOver.HandOverValue = 999;
    showAccessLabels();
    return FinishMainWindowLoad(ctx_);
}

void frmMainMenu::SetMainWindowCaptions() {
    const ProgramState& s = ctx_.state;
    setWindowTitle(MainWindowCaption(s));
    // The item is tied to the practice year here and again in itemAvailable. Both tests have to
    // agree, or updateMenuStates would undo this one.
    if (QAction* a = menus_.action(QStringLiteral("mnu0000Help")))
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
    lblCreditCardAccess->setText(LabelCaption(CardAccessText(ctx_.state)));
}

// Grows the window from its centre in even steps and finishes with a refresh. A minimized or
// maximized window, or a step count of zero or less, returns before any of this, the refresh
// included.
void frmMainMenu::ExplodeForm(int steps) {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized) || steps <= 0)
        return;
    QRect final = geometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        final.moveCenter(screen->availableGeometry().center());
    for (int i = 1; i <= steps; ++i) {
        const QDateTime began = ctx_.clock().now();
        // Multiplying before dividing keeps the last step exact: for a width of 630 and 20 steps,
        // step 1 gives 31, step 10 gives 315 and step 20 the full 630.
        QRect r(0, 0, final.width() * i / steps, final.height() * i / steps);
        r.moveCenter(final.center());
        setGeometry(r);
        show();
        repaint();
        const qint64 spent = began.msecsTo(ctx_.clock().now());
        // Each step is stretched to about 9 milliseconds: one that took 4 waits 5 more, and one
        // that took 12 goes straight on. Twenty steps therefore last about 180 milliseconds or
        // longer.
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
    // While a bulk run sends, its pauses included, no other e-mail operation starts.
    if (bulkRunning_ && (QLatin1String(d.name) == QLatin1String("mnuEMailOperations") ||
                         QLatin1String(d.parent) == QLatin1String("mnuEMailOperations") ||
                         QLatin1String(d.parent) == QLatin1String("mnuDeleteEMails")))
        return false;
    // While a year or location list is open, File and GoTo are off, keys included.
    if (PanelSwitch == 0) {
        for (const char* menu : {"mnuFile", "mnuGoTo"})
            if (QLatin1String(d.name) == QLatin1String(menu) ||
                QLatin1String(d.parent) == QLatin1String(menu))
                return false;
    }
    const QString window = QString::fromLatin1(d.window);
    // Without a navigator no window counts as registered; act relies on this when it uses the
    // navigator pointer unchecked.
    const bool registered =
        ctx_.navigator && !window.isEmpty() && ctx_.navigator->isRegistered(window);
    switch (d.action) {
    case MenuAction::TopMenu:
    case MenuAction::SubMenu:
    case MenuAction::Nothing:
        return true;
    case MenuAction::Disabled:
        return false;
    case MenuAction::Help:
        return static_cast<bool>(ctx_.helpWindow);
    case MenuAction::Own:
        if (QLatin1String(d.name) == QLatin1String("mnu0000Help"))
            return IsPracticeYear(ctx_.state);
        // An own action without a window name needs nothing more; one that names a window depends
        // on that window being registered.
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
        if (QAction* a = menus_.action(QString::fromLatin1(d.name)))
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
    // Registered windows, the bulk run and PanelSwitch can change between two openings, so the
    // enabled states are worked out afresh before the menu's own clean-up.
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
    // Tested ahead of running_, which is set while a bulk run started from a menu item sends; the
    // check below would simply drop the exit request.
    if (bulkRunning_ && d && (name == QLatin1String("mnuExit1") || name == QLatin1String("mnuExit2"))) {
        afterRun_ = name; // the exit waits for the run to end
        return;
    }
    // The name can arrive without a click on an enabled item, so availability is tested again.
    // running_ stops a second item from starting while a dialog of the first one processes events.
    if (!d || running_ || !itemAvailable(*d))
        return;
    running_ = true;
    if (d->hidesList)
        hideList();
    // A refused guard skips act, yet the list is already hidden by then and running_ is still
    // cleared below.
    if (PassMenuGuards(ctx_, *d, hooks_))
        act(*d);
    running_ = false;
}

void frmMainMenu::act(const MenuItemDef& d) {
    ProgramState& s = ctx_.state;
    // Not checked for null in the window cases: runMenuItem has called itemAvailable, which
    // accepts those actions only with a navigator and a registered window. Another caller of act
    // would have to make the same check first.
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
        // The nine buttons stay hidden until returnedFromWorkWindow runs for caller code "M".
        for (QPushButton* b : Command1)
            b->hide();
        nav->open(this, window, QStringLiteral("M"));
        hide();
        break;
    case MenuAction::StudentWindow:
    case MenuAction::FamilyWindow: {
        const bool student = d.action == MenuAction::StudentWindow;
        nav->open(this, window, s.handOver.CallerCode);
        // The refresh needs at least one record of the kind: with StudentCount 0 the student
        // window still opens, but RecordChanged stays as it was.
        if ((student ? s.files.StudentCount : s.files.FamilyCount) > 0) {
            s.RecordChanged = -1;
            nav->refreshCaller(student ? QStringLiteral("S") : QStringLiteral("F"));
        }
        break;
    }
    case MenuAction::Help:
        // The line range and title are in place before the callback runs, since helpWindow takes
        // no arguments.
        s.help.HelpFirstLine = d.help.first;
        s.help.HelpLastLine = d.help.last;
        s.help.HelpTitle = QString::fromLatin1(d.help.title);
        if (ctx_.helpWindow)
            ctx_.helpWindow();
        break;
    case MenuAction::Own:
        ownAction(d);
        break;
    case MenuAction::TopMenu:
    case MenuAction::SubMenu:
    case MenuAction::Nothing:
    case MenuAction::Disabled:
        break;
    }
}

void frmMainMenu::ownAction(const MenuItemDef& d) {
    const QLatin1String name(d.name);
    // A helper that returns true has taken the item, so nothing below is tried. The || also keeps
    // cardListItem from seeing a name that the first helper took.
    if (yearsAndLocationsItem(QString::fromLatin1(d.name)) ||
        cardListItem(QString::fromLatin1(d.name)))
        return;
    if (dataFolderItem(QString::fromLatin1(d.name)))
        return;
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
    } else if (name == QLatin1String("mnuAlarmClock")) {
        mnuAlarmClock_Click();
    } else if (name == QLatin1String("mnuEMailAllStudents")) {
        mnuEMailAllStudents_Click();
    } else if (name == QLatin1String("mnuEMailStudentsByCode")) {
        mnuEMailStudentsByCode_Click();
    } else if (name == QLatin1String("mnuEMailStudentsInAClass")) {
        mnuEMailStudentsInAClass_Click();
    } else if (name == QLatin1String("mnuEMailMultipleClasses")) {
        mnuEMailMultipleClasses_Click();
    } else if (name == QLatin1String("mnuDeleteBulkSentEMails")) {
        mnuDeleteBulkSentEMails_Click();
    } else if (name == QLatin1String("mnuDeleteIndividualSentEMails")) {
        mnuDeleteIndividualSentEMails_Click();
    } else if (name == QLatin1String("mnuEmptyImapLogFile")) {
        mnuEmptyImapLogFile_Click();
    } else if (name == QLatin1String("mnuOtherEMailOperations")) {
        mnuOtherEMailOperations_Click();
    } else if (name == QLatin1String("mnuIncomeDate")) {
        ctx_.state.handOver.DateCallerCode = QStringLiteral("M");
        ctx_.navigator->open(this, QString::fromLatin1(d.window), ctx_.state.handOver.CallerCode);
    }
}

// --- clock, date and printer ----------------------------------------------------

void frmMainMenu::Timer1_Timer() {
    lblDateTime->setText(ClockText(ctx_.clock().now()));
    RingAlarm();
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
    // The parsed date serves only as a check of the format; its value is not used further.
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
    // A copy count of 0 stands for a driver whose settings cannot be changed, so the rest is
    // skipped.
    if (s.print.PrinterCopies == 0) {
        ctx_.dialogs().message(
            QStringLiteral("Printer Driver Configuration - INFORMATION"),
            QStringLiteral("Sorry, your Default Printer Driver will not allow Brelvano to") + crlf +
                QStringLiteral("change the default printer settings."),
            Icon::Information);
        return;
    }
    platform::Printing* printing = ctx_.services.printing;
    // Without a printing service the name stays empty but the settings are still shown; only the
    // steps after the question need the service.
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
    bool goOn = false;
    {
        WaitCursor wait;
        goOn = PrintSupport(ctx_).LoadPrinterFonts();
    }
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
    // Read back after a cancelled dialog too, so the state matches what the service holds. The
    // enum's numbers must agree with the 1 for portrait and 2 for landscape tested above.
    s.print.PrinterCopies = printing->defaultCopies();
    s.print.PrinterOrientation = static_cast<int>(printing->defaultOrientation());
}

// --- exit -----------------------------------------------------------------------

void frmMainMenu::exitProgram() {
    // Must come before close(), which calls closeEvent at once. With ending_ still false, that
    // would ignore the close while running_ is set, or ask CloseReminder.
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
    if (bulkRunning_) {
        afterRun_ = QStringLiteral("close"); // asked again once the run has ended
        event->ignore();
        return;
    }
    // The tests run from left to right, so CloseReminder is asked only when no item is running and
    // the window is enabled.
    if (running_ || !isEnabled() || !CloseReminder(ctx_)) {
        event->ignore();
        return;
    }
    // The same shutdown as in exitProgram but without close(), as the window is already closing
    // here.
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
