/*
 * Starts the names-file program. The services, state and contexts are locals of main that point to
 * one another, so their declaration order is also their lifetime: the window, declared last, goes
 * first. Start-up runs before the window exists, and either it or Form_Load can end the program
 * before the event loop begins.
 */
#include "core/appcontext.h"
#include "core/files/paths.h"
#include "core/windows/dialogwindows.h"
#include "core/windows/runningcopy.h"
#include "namesfile/namesstartup.h"
#include "namesfile/windows/frmMainMenu.h"
#include "platform/qt/qtdialogs.h"
#include "platform/qt/qtprinting.h"
#include "platform/qt/scrollbars.h"
#include "platform/qt/qtserial.h"
#include "platform/qt/singleinstance.h"
#include "platform/qt/curlmail.h"
#include "platform/qt/desktopkeys.h"
#include "platform/qt/systemservices.h"
#include "platform/qt/windowstacking.h"

#include <QApplication>
#include <QDir>

// The names-file program. The program folder is the current folder at start:
// it holds UserPath.ini, BVWStud.ini and BVWMail.INI, which only the office
// program writes.
int main(int argc, char** argv) {
    bv::UsePrivateFileMask();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BV81-N"));
    // The loop ends through the main window's programEnd signal, not because the last visible
    // window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    bv::platform::KeepEnabledWindowInFront();
    bv::platform::UseDesktopKeys();
    bv::platform::UseClearScrollBars();

    bv::platform::QtDialogs dialogs;
    bv::platform::BeepUnusedKeysThrough(&dialogs);
    bv::platform::QtPrinting printing;
    bv::platform::SystemClock clock;
    bv::platform::QtClipboard clipboard;
    bv::platform::QtShell shell;
    bv::platform::CurlMailFactory mail;

    bv::ProgramState state;
    state.folders.ProgramFolder = QDir::currentPath();
    bv::UseNamesFileProfile(state);
    // The last value is the navigator. It is null here, so code run with this context must not
    // follow ctx.navigator.
    bv::AppContext ctx{state, {&dialogs, &printing, &clock, &clipboard, &shell, &mail}, nullptr};
    bv::installDialogWindows(ctx);
    bv::NamesFileState names;
    bv::platform::QtSerialLine serial;
    bv::NamesContext nc{ctx, names, &serial};

    // One running copy per data folder, before anything in it is read or
    // written: a second start brings the running copy forward and ends.
    bv::platform::SingleInstance instance;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The lambda captures by reference, so DataRoot is read when StartNamesFile calls it, not when
    // it is passed.
    const bv::Flow started = bv::StartNamesFile(nc, [&] {
        // Qt stacks override cursors: each set needs one restore. This pair leaves the depth
        // unchanged for the restore after StartNamesFile.
        QApplication::restoreOverrideCursor();
        const bool held = bv::HoldDataFolder(ctx, instance, state.folders.DataRoot);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return held;
    });
    QApplication::restoreOverrideCursor();
    if (started == bv::Flow::EndProgram)
        return 0;

    bv::names::frmMainMenu mainWindow(nc);
    QObject::connect(&mainWindow, &bv::names::frmMainMenu::programEnd, &app, &QApplication::quit);
    QObject::connect(&instance, &bv::platform::SingleInstance::activationRequested, &mainWindow,
                     [&mainWindow] {
                         // raise and activateWindow do not bring back a minimized window.
                         if (mainWindow.isMinimized())
                             mainWindow.showNormal();
                         mainWindow.raise();
                         mainWindow.activateWindow();
                     });
    // A quit before exec has no effect, so an early end must come back as the return value.
    if (mainWindow.Form_Load() == bv::Flow::EndProgram)
        return 0;
    return app.exec();
}
