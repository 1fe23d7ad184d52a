#include "core/appcontext.h"
#include "core/files/paths.h"
#include "core/printsupport.h"
#include "core/windows/dialogwindows.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "office/windows/mainstartup.h"
#include "officewindows.h"
#include "platform/qt/curlmail.h"
#include "platform/qt/desktopkeys.h"
#include "platform/qt/qtdialogs.h"
#include "platform/qt/qtprinting.h"
#include "platform/qt/scrollbars.h"
#include "platform/qt/singleinstance.h"
#include "platform/qt/systemservices.h"
#include "platform/qt/windowstacking.h"

#include <QApplication>
#include <QDir>

// The office program. The program folder is the current folder at start: it
// holds UserPath.ini and BVWStud.ini.
int main(int argc, char** argv) {
    bv::UsePrivateFileMask();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BV81-S"));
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
    bv::Navigator navigator(state);
    bv::AppContext ctx{state, {&dialogs, &printing, &clock, &clipboard, &shell, &mail}, &navigator};
    bv::installDialogWindows(ctx);

    auto* mainWindow = new bv::frmMainMenu(ctx);
    QObject::connect(mainWindow, &bv::frmMainMenu::programEnd, &app, &QApplication::quit);
    // A work window that ends the program (a failed write, a saved tuition scale)
    // ends it once the loop runs. exit, not quit: quit asks every window to close,
    // and a window open over the disabled main window declines.
    bv::RegisterOfficeWindows(ctx, *mainWindow, [&app] {
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });

    // One running copy per data folder, held from the start on.
    bv::platform::SingleInstance instance;

    const bv::Flow flow = bv::Main(ctx, instance);
    if (flow == bv::Flow::EndProgram) {
        delete mainWindow;
        return 0;
    }
    const int code = app.exec();
    bv::PrintSupport::FinishOpenSheet(ctx); // a receipt sheet left open is not lost
    delete mainWindow;
    return code;
}
