/*
 * Runs the main window from login to program end and opens the codes, records, lists and labels
 * windows from it. Opening one of them disables this window, and the signal that hands control
 * back enables it again. That disabled state is also the rule that another window is open:
 * runMenuItem and closeEvent both refuse to act on it. Ending sets ending_, releases the contacts
 * file and emits programEnd.
 */
#include "namesfile/windows/frmMainMenu.h"

#include "core/values/legacy.h"
#include "core/windows/frmPassWord.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/windows/centring.h"
#include "namesfile/contacts.h"
#include "namesfile/namesclock.h"
#include "namesfile/namesstartup.h"
#include "namesfile/windows/frmCode.h"
#include "namesfile/windows/frmLabels.h"
#include "namesfile/windows/frmLists.h"
#include "namesfile/windows/frmSRD.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace bv::names {

namespace {

// The hourglass for one step.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so guards may nest. The destructor takes off one
    // cursor on each way out of the block.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Calls the timer's handler directly, so the date and time are there before the first tick.
void frmMainMenu::SetCaptions() {
    lblTN->setText(SchoolCaption(nc_.state()));
    Timer1_Timer();
}

void frmMainMenu::Timer1_Timer() {
    // Read once, so the date and the time belong to the same moment even around midnight.
    const QDateTime now = nc_.app.clock().now();
    Label1->setText(legacy::formatDate(now.date(), QStringLiteral("dddd, mmmm d, yyyy")));
    lblTime->setText(ClockText(now.time()));
}

void frmMainMenu::placeWindow() {
    resize(twipsToPixels(9600), twipsToPixels(7350));
    centreOnScreen(this);
}

// The records window is loaded and this one shown before the login. If the login ends the program,
// the refresh is skipped and the caller gets EndProgram.
Flow frmMainMenu::Form_Load() {
    nc_.names.StartDateText =
        legacy::formatDate(nc_.app.clock().today(), QStringLiteral("mm-dd-yy"));
    SetCaptions();
    placeWindow();
    records_->Form_Load();
    show();
    Timer1->start();

    const Flow login = ShowLogin(nc_.app, Image1, this, [this] {
        WaitCursor wait;
        RefreshAges(nc_);
    });
    if (login == Flow::EndProgram)
        return Flow::EndProgram;
    mnuRefresh_Click();
    return Flow::Continue;
}

// Also puts the window back to its starting size and place, undoing any move by the user.
void frmMainMenu::mnuRefresh_Click() {
    placeWindow();
    WaitCursor wait;
    RefreshAges(nc_); // without records it beeps

}

void frmMainMenu::mnuPrinter_Click() {
    QPrinter printer;
    QPrintDialog setup(&printer, this);
    setup.setObjectName(QStringLiteral("PrinterSetupDialog"));
    setup.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    nc_.app.dialogs().execModal(&setup);
    WaitCursor wait;
    // The dialog's answer is not looked at, so the fonts are loaded again after Cancel too.
    LoadPrinterFonts(nc_.app);
}

void frmMainMenu::cmdMenu_Click(int index) {
    switch (index) {
    case 0: {
        setEnabled(false);
        auto* codes = new frmCode(nc_, this);
        connect(codes, &frmCode::closed, this, &frmMainMenu::codesClosed);
        codes->show();
        break;
    }
    case 1:
        // Goes through the menu's own path, so the button asks the same exit question.
        runMenuItem(QStringLiteral("mnuClose"));
        break;
    case 2:
        setEnabled(false);
        records_->ShowFromMain();
        break;
    case 10:
        // Checked before the window is disabled, so that without records it stays usable.
        if (nc_.names.RecordCount <= 0) {
            NoRecordsMessage(nc_.app);
            break;
        }
        // With "M" the lists window closes back to this one, unless a click on a contact changes
        // it to "S".
        nc_.state().handOver.CallerCode = QStringLiteral("M");
        setEnabled(false);
        openLists();
        break;
    case 15:
        if (nc_.names.RecordCount <= 0) {
            NoRecordsMessage(nc_.app);
            break;
        }
        nc_.state().handOver.CallerCode = QStringLiteral("M");
        setEnabled(false);
        labels_ = new frmLabels(nc_);
        connect(labels_, &frmLabels::closed, this, [this] {
            setEnabled(true);
            show();
            activateWindow();
        });
        // deleteLater waits for the event loop, so the window is not destroyed while it is still
        // emitting closed.
        connect(labels_, &frmLabels::closed, labels_, &QObject::deleteLater);
        labels_->show();
        break;
    default:
        break;
    }
}

void frmMainMenu::codesClosed() {
    setEnabled(true);
    show();
    activateWindow();
}

frmLists* frmMainMenu::lists() const {
    return lists_;
}

frmLabels* frmMainMenu::labels() const {
    return labels_;
}

void frmMainMenu::openLists() {
    if (lists_)
        return;
    lists_ = new frmLists(nc_);
    // The signals are connected before Form_Load, which shows the window and makes it possible to
    // close.
    connect(lists_, &frmLists::closedToMain, this, [this] {
        setEnabled(true);
        show();
        activateWindow();
    });
    // On this path nothing here enables the main window; it stays disabled while the records
    // window takes over, until recordsClosed.
    connect(lists_, &frmLists::closedToRecords, records_, &frmSRD::ReturnFromList);
    // The window is gone once it has handed back.
    connect(lists_, &frmLists::closedToMain, lists_, &QObject::deleteLater);
    connect(lists_, &frmLists::closedToRecords, lists_, &QObject::deleteLater);
    lists_->Form_Load();
}

void frmMainMenu::recordsClosed() {
    setEnabled(true);
    show();
    activateWindow();
    Image1->setVisible(true);
}

// Ignored while another window is open over this one. A name that matches no branch does nothing.
void frmMainMenu::runMenuItem(const QString& name) {
    if (!isEnabled())
        return;
    if (name == QLatin1String("mnuMini"))
        showMinimized();
    else if (name == QLatin1String("mnuPrinter"))
        mnuPrinter_Click();
    else if (name == QLatin1String("mnuRefresh"))
        mnuRefresh_Click();
    else if (name == QLatin1String("mnuAbout"))
        AboutBox(nc_.app);
    else if (name == QLatin1String("mnuConfig"))
        AddressDefaultsMessage(nc_.app);
    else if (name == QLatin1String("mnuClose") && ExitQuestion(nc_.app))
        exitProgram();
}

// Asks nothing itself; callers ask first. The mark must be set before close(), or closeEvent would
// ask again and emit programEnd twice.
void frmMainMenu::exitProgram() {
    ending_ = true;
    nc_.names.File.reset();
    emit programEnd();
    close();
}

void frmMainMenu::closeEvent(QCloseEvent* event) {
    if (ending_) {
        event->accept();
        return;
    }
    // A window open over this one keeps it: its own Esc returns here first.
    if (!isEnabled() || !ExitQuestion(nc_.app)) {
        event->ignore();
        return;
    }
    // The same steps as exitProgram but without close(), since this event already is the closing.
    ending_ = true;
    nc_.names.File.reset();
    emit programEnd();
    event->accept();
}

} // namespace bv::names
