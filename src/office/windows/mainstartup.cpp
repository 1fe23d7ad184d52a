#include "office/windows/mainstartup.h"

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/values/legacy.h"
#include "office/windows/frmMainMenu.h"
#include "core/mailsettings.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "core/windows/runningcopy.h"
#include "core/windows/waitcursor.h"
#include "office/restore.h"
#include "office/windows/frmBusyStart.h"
#include "office/windows/frmMainMenu.h"
#include "platform/qt/singleinstance.h"
#include "records/classdata.h"
#include "records/tuition.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace bv {

namespace {

using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

// --- Routines and windows of other parts, each called from this one place ---

// A settings file that cannot be read or written, or is damaged, is said at
// once; the values read stay, and a damaged file is not written over.
void LoadMailSettings(AppContext& ctx) {
    const QString& n = ctx.state.CrLf;
    const QString path = MailSettingsFilePath(ctx.state.folders.ProgramFolder);
    QString error;
    MailSettingsDamage damage;
    if (!bv::LoadMailSettings(ctx.state.mail, ctx.state.folders.ProgramFolder, &error, &damage)) {
        ctx.dialogs().message(QStringLiteral("E-Mail Configuration"),
                              QStringLiteral("Brelvano could not read or write the mail settings "
                                             "file") +
                                  n + n + QDir::toNativeSeparators(path) + n + n + error,
                              Icon::Critical);
        return;
    }
    if (damage.text.isEmpty())
        return;
    ctx.dialogs().message(
        QStringLiteral("E-Mail Configuration"),
        QStringLiteral("The mail settings file") + n + n + QDir::toNativeSeparators(path) + n + n +
            QStringLiteral("is damaged: ") + damage.text + QStringLiteral(".") + n + n +
            QStringLiteral("Brelvano has not changed it, and has kept a copy of it as") + n + n +
            QDir::toNativeSeparators(damage.keptAs) + n + n +
            QStringLiteral("Check your mail settings in Configuration, on the E-Mail tab, and save "
                           "them: that writes the file anew."),
        Icon::Exclamation);
}

bool LoadPrinterFonts(AppContext& ctx) {
    return PrintSupport(ctx).LoadPrinterFonts();
}

// A window of the program loaded hidden, when the program has it.
void LoadHidden(AppContext& ctx, const QString& name) {
    if (ctx.navigator && ctx.navigator->isRegistered(name))
        ctx.navigator->window(name);
}

// The main window, which closes the splash window on its first load; the
// reminder window over it when a reminder falls on today.
Flow ShowMainWindow(AppContext& ctx, QWidget* splash) {
    QWidget* w = ctx.navigator ? ctx.navigator->window(QStringLiteral("frmMainMenu")) : nullptr;
    auto* mainWindow = qobject_cast<frmMainMenu*>(w);
    if (!mainWindow) {
        // Nothing to show: the run ends with the splash window.
        if (splash)
            splash->close();
        return Flow::EndProgram;
    }
    mainWindow->setStartupSplash(splash);
    if (mainWindow->Form_Load() == Flow::EndProgram)
        return Flow::EndProgram;
    if (ctx.state.files.ReminderDueToday &&
        ctx.navigator->isRegistered(QStringLiteral("frmReminder"))) {
        mainWindow->setEnabled(false);
        QWidget* reminder = ctx.navigator->window(QStringLiteral("frmReminder"));
        reminder->setEnabled(true);
        reminder->show();
        reminder->raise();
    }
    return Flow::Continue;
}

} // namespace

Flow StartupDataWork(AppContext& ctx, const std::function<void(StartupStep)>& before,
                     bool atStart, bool postingsRecovered) {
    ProgramState& st = ctx.state;
    before(StartupStep::StudentFiles);
    // A posting stopped half-way is taken back before any file is read.
    if (!postingsRecovered && RecoverPostings(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    if (OpenStudentFile(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    // The student and class files are read once here for every pass of the start-up.
    PassFiles files(ctx);
    files.loadStudentNumbers();

    before(StartupStep::FamilyFiles);
    if (OpenFamilyFile(ctx) == Flow::EndProgram)
        return Flow::EndProgram;

    before(StartupStep::Ages);
    // A file of a single record keeps its stored age.
    if (st.files.StudentCount > 1 && UpdateStudentAges(ctx, files) == Flow::EndProgram)
        return Flow::EndProgram;

    before(StartupStep::ClassFiles);
    // A damaged class file is said once, and nothing is computed from it.
    const bool classesWhole = ClassesToComputeFrom(ctx, &files.classes());
    if (classesWhole) {
        files.dropStale();
        CountClassEnrolments(ctx, &files.students().bytes(), &files.classes(),
                             &files.counted());
    }

    before(StartupStep::ClassData);
    if (atStart)
        FindReminderDueToday(ctx);
    LoadClassComments(ctx);
    if (classesWhole)
        CheckClassData(ctx, &files.classes());

    before(StartupStep::Memo);
    EnsureMemoFile(ctx);
    SayHeldDataFiles(ctx);

    before(StartupStep::Tuition);
    if (!classesWhole)
        return Flow::Continue;
    return RecomputeTuition(ctx, files, [&](int offset) {
        if (offset == 50)
            before(StartupStep::TuitionHalfway);
    });
}

Flow YearSwitchWork(AppContext& ctx, const std::function<void(StartupStep)>& before) {
    ProgramState& st = ctx.state;
    if (LoadConfiguration(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    st.setIncomeDate(ctx.clock().today());
    st.config.DateFormat = QStringLiteral("mmm dd yyyy");
    return StartupDataWork(ctx, before, false);
}

Flow Main(AppContext& ctx, platform::SingleInstance& instance) {
    const StartupRun run = RunStartupSequence(ctx, instance);
    if (run.flow == Flow::EndProgram)
        return Flow::EndProgram;
    return ShowMainWindow(ctx, run.splash);
}

StartupRun RunStartupSequence(AppContext& ctx, platform::SingleInstance& instance) {
    ProgramState& st = ctx.state;
    StartupRun run;
    auto& dialogs = ctx.dialogs();

    if (st.folders.ProgramFolder.isEmpty())
        st.folders.ProgramFolder = QDir::currentPath();
    // One running copy per data folder, before any file is read or written; a
    // folder chosen at a first start is held before it is written down.
    if (!HoldDataFolder(ctx, instance, FolderBeforeDataPath(st)))
        return run;
    const DataPathChoice path = ChooseDataPath(
        ctx, [&](const QString& chosen) { return HoldDataFolder(ctx, instance, chosen); });
    if (path.flow == Flow::EndProgram)
        return run;
    if (ReadDataRoot(ctx) == Flow::EndProgram ||
        !HoldDataFolder(ctx, instance, st.folders.DataRoot) || ReportUnwritableDataFolder(ctx))
        return run;
    // A restore stopped half-way is finished before any data file is read, and
    // only by the copy that holds the folder.
    if (FinishInterruptedRestore(ctx) == Flow::EndProgram)
        return run;
    if (path.newPathChosen)
        PopulateNewPath(ctx, path.newPath);

    QPointer<frmBusyStart> splash = new frmBusyStart(ctx);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    auto endWithSplash = [&]() {
        if (splash)
            splash->close();
        return run;
    };

    st.config.ThemeCode = ReadThemeCode(st);
    WaitCursor cursor(false);
    cursor.set();
    st.CrLf = QStringLiteral("\r\n");
    st.config.PageWidthChars = 80;
    st.config.StatementDueDate.clear();
    st.config.TabChar = QStringLiteral("\t");

    if (LoadConfiguration(ctx) == Flow::EndProgram)
        return endWithSplash();
    // A posting stopped half-way is taken back as soon as the year-and-location
    // folder is known: before any box that can end the start.
    if (RecoverPostings(ctx) == Flow::EndProgram)
        return endWithSplash();

    if (st.config.DataFileProblemLogged == 1) {
        dialogs.message(MessageSpec{
            QStringLiteral("Data File problem"),
            QStringLiteral("Brelvano has found some of your data files with "
                           "incorrect attributes.") +
                st.CrLf + st.CrLf + QStringLiteral("It will attempt to fix the problem."),
            Icon::None, Buttons::OK});
        FixFileAttributes(ctx);
        return endWithSplash();
    }

    if (UpdateReminderDue(st, ctx.clock().today()))
        ShowUpdateReminder(ctx);

    // The timed steps of the splash window.
    auto step = [&](const QString& caption, int progress, int waitMs) {
        splash->setStep(caption);
        splash->setProgress(progress);
        ctx.clock().wait(waitMs);
    };

    splash->setRange(0, 1200);
    step(QStringLiteral("Loading Configuration"), 100, 1200);

    step(QStringLiteral("Checking E-Mail Configuration"), 100, 1200);
    st.config.EftProcessorCode = legacy::Val(st.config.ConfigOptions[17]) == 2.0
                                     ? QStringLiteral("ACH")
                                     : QStringLiteral("SPS");
    LoadMailSettings(ctx);
    splash->setRange(0, 1200);
    splash->setProgress(200);

    step(QStringLiteral("Loading Printer Fonts"), 200, 800);
    if (!LoadPrinterFonts(ctx))
        return endWithSplash();
    splash->setProgress(300);
    st.setIncomeDate(ctx.clock().today());
    st.config.DateFormat = QStringLiteral("mmm dd yyyy");

    const Flow data = StartupDataWork(ctx, [&](StartupStep s) {
        switch (s) {
        case StartupStep::StudentFiles:
            step(QStringLiteral("Checking Student Files"), 350, 1000);
            splash->setProgress(475);
            break;
        case StartupStep::FamilyFiles:
            step(QStringLiteral("Checking Family Files"), 475, 1300);
            break;
        case StartupStep::Ages:
            splash->setProgress(750);
            step(QStringLiteral("Updating Student Ages"), 750, 1000);
            break;
        case StartupStep::ClassFiles:
            splash->setProgress(900);
            step(QStringLiteral("Checking Class Files"), 900, 1200);
            splash->setProgress(1000);
            break;
        case StartupStep::ClassData:
            step(QStringLiteral("Loading Class Data"), 1000, 900);
            break;
        case StartupStep::Memo:
            splash->setProgress(1050);
            step(QString(), 1050, 1400);
            break;
        case StartupStep::Tuition:
            step(QStringLiteral("Checking Tuition Values"), 1120, 400);
            break;
        case StartupStep::TuitionHalfway:
            if (splash)
                splash->setProgress(1150);
            break;
        }
    }, true, true);
    if (data == Flow::EndProgram)
        return endWithSplash();
    // Loaded on the files as the start left them: their class lines show the
    // enrolment counts just written, not those of the last run.
    LoadHidden(ctx, QStringLiteral("frmSRD"));
    LoadHidden(ctx, QStringLiteral("frmFRD"));

    cursor.restore();
    splash->setProgress(1200);
    run.flow = Flow::Continue;
    run.splash = splash;
    return run;
}

} // namespace bv
