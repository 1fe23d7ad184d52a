/*
 * Settles which folder holds the data files and does the start-up chores that depend on it.
 * ChooseDataPath gets a path into UserPath.ini, asking the user when it holds none, and
 * ReadDataRoot then turns that line into DataRoot. PopulateNewPath fills a newly chosen folder
 * from the program folder. The later functions work on DataRoot, the year-and-location folder and
 * the settings in the shared state, so those must be loaded first. Where the start cannot go on,
 * the two path functions hand back Flow::EndProgram and leave the ending to their caller.
 */
#include "core/startup.h"

#include "core/data/reminderfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/wholerecords.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace bv {

namespace {

// Copies one file over any file of the same name.
bool copyOver(const QString& from, const QString& to) {
    // Without this test the remove below would delete the source itself when both names lead to
    // one file. Two missing files both give an empty canonical path and so compare equal, which is
    // why the target must also exist.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath() &&
        QFileInfo::exists(to))
        return true;
    // QFile::copy refuses to write over an existing file, so the old one has to go first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

// Copies a folder's files and sub-folders into another folder, overwriting.
// Reports each file that could not be copied.
void copyTree(AppContext& ctx, const QString& from, const QString& to) {
    QDir source(from);
    // The result is not tested: if the folder cannot be made, each file meant for it fails to copy
    // and is reported below.
    QDir().mkpath(to);
    // Hidden entries are copied too. Leaving out "." and ".." keeps the recursion from entering
    // the same folder or its parent.
    const auto entries =
        source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString target = resolveCase(to, e.fileName());
        // A link to a folder is neither followed nor copied, so a link pointing back up the tree
        // cannot make the recursion endless. A link to a plain file passes the isFile test and its
        // contents are copied.
        if (e.isDir() && !e.isSymLink()) {
            copyTree(ctx, e.filePath(), target);
        } else if (e.isFile() && !copyOver(e.filePath(), target)) {
            // A failed file is only reported; the rest of the tree is still copied.
            ReportFileProblem(ctx, QStringLiteral("copy"), e.filePath(),
                              QStringLiteral("to ") + QDir::toNativeSeparators(target));
        }
    }
}

// Files directly in a folder whose names end with the given suffix, any letter case.
void copyFilesEnding(AppContext& ctx, const QString& from, const QString& to,
                     const QString& suffix) {
    const auto entries = QDir(from).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& e : entries) {
        // Plain files only, as in copyTree: a copy would wait on a named pipe.
        if (!e.isFile() || !e.fileName().endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString target = resolveCase(to, e.fileName());
        if (!copyOver(e.filePath(), target))
            ReportFileProblem(ctx, QStringLiteral("copy"), e.filePath(),
                              QStringLiteral("to ") + QDir::toNativeSeparators(target));
    }
}

bool sameFolder(const QString& a, const QString& b) {
    // The canonical path is empty for a folder that does not exist, so two missing folders never
    // count as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Asks for a new data folder until one exists (or is made) or the user gives none.
std::optional<QString> askNewPath(AppContext& ctx) {
    auto& dialogs = ctx.dialogs();
    const QString programFolder = ctx.state.folders.ProgramFolder;
    // Leaves only with a folder that exists or with nothing. Answering No, or a folder that could
    // not be made, goes round to the question again.
    for (;;) {
        const auto typed = dialogs.input(InputSpec{
            QStringLiteral("Enter A New Path"),
            QStringLiteral(
                "Carefully enter the New Path.  For example, F:\\BVW would mean that your "
                "data files are on your F Drive in a BVW Folder."),
            QString(), false});
        // Cancel and a blank entry are treated alike: no path was given.
        if (!typed || typed->trimmed().isEmpty())
            return std::nullopt;
        // A relative entry is taken from the program folder, not from the working directory: with
        // the program in C:/BVW, "Data" becomes C:/BVW/Data. A full path stays as typed, apart
        // from the cleaning of doubled slashes and dots.
        const QString path =
            QDir::cleanPath(QDir(programFolder).absoluteFilePath(typed->trimmed()));
        if (folderExists(path))
            return path;
        const Answer make = dialogs.message(MessageSpec{
            QStringLiteral("New Path Not Found"),
            QStringLiteral("The folder") + CrLf + CrLf + QDir::toNativeSeparators(path) + CrLf +
                CrLf + QStringLiteral("does not exist.  Do you want Brelvano to make it?") + CrLf +
                CrLf + QStringLiteral("Click No to enter the path again."),
            Icon::Question, Buttons::YesNo, 1, true});
        if (make == Answer::Yes) {
            // mkpath also makes missing parent folders, so a path several levels deep needs no
            // work beforehand.
            if (QDir().mkpath(path))
                return path;
            dialogs.message(MessageSpec{QStringLiteral("New Path Not Found"),
                                        QStringLiteral("Brelvano could not make the folder") +
                                            CrLf + CrLf + QDir::toNativeSeparators(path) + CrLf +
                                            CrLf + QStringLiteral("Please enter another path."),
                                        Icon::Critical, Buttons::OK, 1, true});
        }
    }
}

} // namespace

QString FolderBeforeDataPath(const ProgramState& state) {
    // Changes no file and asks nothing, so it can be used before ReadDataRoot has set DataRoot.
    // The isFile test comes first so that only a plain file is opened; an unreadable file, an
    // empty one or a folder that is gone falls back to the program folder.
    if (QFileInfo(UserPathFilePath(state)).isFile()) {
        const auto named = ReadUserPath(state);
        if (named && !named->trimmed().isEmpty() && folderExists(*named))
            return *named;
    }
    return state.folders.ProgramFolder;
}

// The path is written only as the last step. Every earlier way out leaves UserPath.ini without a
// path, or as it was, so a user who backs out is asked again at the next run.
DataPathChoice ChooseDataPath(AppContext& ctx, const std::function<bool(const QString&)>& hold) {
    ProgramState& st = ctx.state;
    auto& dialogs = ctx.dialogs();
    DataPathChoice choice;
    const QString userPath = UserPathFilePath(st);
    // What is no plain file (a named pipe would hold the read for good) is
    // neither read nor made anew: nothing tells where the data files are.
    if (ReportNotAFile(ctx, userPath, QString(),
                       QStringLiteral(", then run Brelvano again: it will ask where your data "
                                      "files are."))) {
        choice.flow = Flow::EndProgram;
        return choice;
    }
    // Making the empty file now shows whether the program folder can be written before the user is
    // asked anything. The file object closes at the end of this block, ahead of the read below.
    if (!QFileInfo::exists(userPath)) {
        QFile f(userPath);
        QString why;
        if (!OpenDataFile(f, QIODevice::WriteOnly, &why)) {
            ReportFileProblem(ctx, QStringLiteral("make"), userPath, why);
            choice.flow = Flow::EndProgram;
            return choice;
        }
    }
    // A file that is there but cannot be read is no first run: nothing is written over it.
    QString readError;
    const auto current = ReadUserPath(st, &readError);
    if (!current) {
        ReportFileProblem(ctx, QStringLiteral("read"), userPath, readError);
        choice.flow = Flow::EndProgram;
        return choice;
    }
    // A path already on file ends the matter here: hold is not called and the folder is not looked
    // for. Whether it still exists is tested by ReadDataRoot.
    if (!current->trimmed().isEmpty())
        return choice;

    dialogs.beep();
    const Answer change = dialogs.message(MessageSpec{
        QStringLiteral("Date File Path - Set Configuration"),
        QStringLiteral(
            "Brelvano believes that your data files are in the following Directory Path:") +
            CrLf + QDir::toNativeSeparators(st.folders.ProgramFolder) + QStringLiteral(".") +
            CrLf + CrLf +
            QStringLiteral(
                "Do you want to change that path?  Ninty eight percent (98%) of Brelvano Users "
                "should leave the path as it is.  Unless you are certain that you have a "
                "valid reason to change it, you MUST click the NO button!"),
        Icon::Question, Buttons::YesNo, 2});
    // Answering No keeps this value, so the program folder itself is written to UserPath.ini and
    // the question does not return.
    QString path = st.folders.ProgramFolder;
    if (change == Answer::Yes) {
        const Answer ready = dialogs.message(MessageSpec{
            QStringLiteral("Enter A New Path"),
            QStringLiteral(
                "Brelvano will now ask you to enter the New Path where your data files are "
                "located.  You should enter a complete path, including the Drive and a "
                "Folder.") +
                CrLf + CrLf +
                QStringLiteral(
                    "We strongly recommend that you have your data files in a folder named BVW, "
                    "as opposed to just having them in the root directory of a Drive.  For "
                    "example, if you are saving your data files on a Flash Drive so that you "
                    "can carry them back an forth from studio to home, and if your Flash "
                    "Drive is F:, then enter the New Path as F:\\BVW instead of just plain "
                    "F:.") +
                CrLf + CrLf +
                QStringLiteral(
                    "IMPORTANT: Make certain that the folder BVW actuallly exists on the "
                    "drive.  If it does not exist, an error will result.") +
                CrLf + CrLf +
                QStringLiteral(
                    "(To make a folder on a Drive, open the drive, then click File, then click "
                    "New, then click Folder.  Type in the name of the folder, ie. BVW.)") +
                CrLf + CrLf + QStringLiteral("ARE YOU READY TO ENTER YOUR NEW PATH?"),
            Icon::Question, Buttons::YesNo});
        if (ready != Answer::Yes) {
            dialogs.beep();
            choice.flow = Flow::EndProgram;
            return choice;
        }
        const auto typed = askNewPath(ctx);
        if (!typed) {
            dialogs.beep();
            choice.flow = Flow::EndProgram;
            return choice;
        }
        path = *typed;
        // Set only for a typed path, not when the program folder is kept; newPath is the folder
        // PopulateNewPath would fill.
        choice.newPathChosen = true;
        choice.newPath = path;
    }
    // The caller's hold on the folder comes after the choice but before the write, so a refused
    // folder is never recorded. An empty function is skipped, since calling one would throw.
    if (hold && !hold(path)) {
        choice.flow = Flow::EndProgram;
        return choice;
    }
    QString error;
    // After a failed write newPathChosen can still be true, so flow has to be looked at before the
    // other fields.
    if (!WriteUserPath(st, path, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), userPath, error);
        choice.flow = Flow::EndProgram;
    }
    return choice;
}

Flow ReadDataRoot(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const auto path = ReadUserPath(st);
    // A file that is missing or unreadable is handled as an empty path, and all of these end in
    // the one message below.
    const QString root = path ? *path : QString();
    if (root.trimmed().isEmpty() || !folderExists(root)) {
        // At most 200 characters of the line are shown, so a damaged file with a very long line
        // cannot swell the box.
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Data Path Problem"),
            QStringLiteral("Brelvano can not find the folder of your data files named in") + CrLf +
                CrLf + QDir::toNativeSeparators(UserPathFilePath(st)) + CrLf + CrLf +
                QStringLiteral("It reads:") + CrLf + CrLf + QStringLiteral("\"") + root.left(200) +
                QStringLiteral("\"") + CrLf + CrLf +
                QStringLiteral(
                    "If your data files are on a drive that is not connected, connect it and "
                    "run Brelvano again.  To choose the folder again, remove UserPath.ini from "
                    "the program folder; Brelvano will then ask for it."),
            Icon::Critical, Buttons::OK, 1, true});
        return Flow::EndProgram;
    }
    // The state and the file layer are given the same folder together; on the failure path above
    // neither is touched.
    st.folders.DataRoot = root;
    SetDataFolder(root);
    return Flow::Continue;
}

void PopulateNewPath(AppContext& ctx, const QString& newPath) {
    ProgramState& st = ctx.state;
    // The source is always the program folder, whatever DataRoot holds.
    const QString programFolder = st.folders.ProgramFolder;
    const Answer a = ctx.dialogs().message(MessageSpec{
        QStringLiteral("Populate New Path?"),
        QStringLiteral("Do you want Brelvano to copy appropriate data files from the Old Path (") +
            programFolder + QStringLiteral(") to your New Path (") + newPath +
            QStringLiteral(")?") + CrLf + CrLf +
            QStringLiteral("Brelvano will overwrite any files of the same name in the New Path.") +
            CrLf + CrLf +
            QStringLiteral(
                "It will not copy any of your Year/Studio Folders or Files, other than the "
                "0000-00 Year and the NonStud Folder so that Brelvano can access Kellory. You "
                "will need to manually copy whatever years you wish to have in this new path."),
        Icon::Question, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    // The same folder typed again: every file is already in place.
    if (sameFolder(programFolder, newPath))
        return;

    // The indicator is optional twice over: ctx.busy may be empty and may also return nothing, so
    // each use tests the pointer.
    std::unique_ptr<BusyIndicator> busy = ctx.busy ? ctx.busy() : nullptr;
    auto progress = [&](int v) {
        if (busy)
            busy->setProgress(v);
    };
    // The scale runs from 0 to 100, but the steps are fixed marks between the stages and do not
    // measure the files copied.
    if (busy)
        busy->showFor(QString(), 0, 100);

    // Only files directly in the program folder are taken, in any letter case, so both "StRD2.dat"
    // and "ATTEND.DAT" match. The ini files match neither suffix and stay behind, UserPath.ini
    // among them.
    copyFilesEnding(ctx, programFolder, newPath, QStringLiteral(".dat"));
    progress(20);
    copyFilesEnding(ctx, programFolder, newPath, QStringLiteral(".txt"));
    progress(35);

    // The practice year is the one the settings fall back to when a year-and-location folder is
    // missing, so the new path gets its folder even if there is nothing to copy into it.
    const QString practice = resolvePath(newPath, PracticeYear + QStringLiteral("/STUDIO1"));
    if (!folderExists(practice))
        QDir().mkpath(practice);
    const QString oldPractice =
        resolvePath(programFolder, PracticeYear + QStringLiteral("/STUDIO1"));
    if (folderExists(oldPractice))
        copyTree(ctx, oldPractice, practice);
    progress(45);

    const QString nonStud = resolveCase(newPath, QStringLiteral("NonStud"));
    if (!folderExists(nonStud))
        QDir().mkpath(nonStud);
    progress(50);
    const QString oldNonStud = resolveCase(programFolder, QStringLiteral("NonStud"));
    // A missing source is told to the user but does not stop the work; the new NonStud folder made
    // above then stays as it is.
    if (folderExists(oldNonStud)) {
        progress(70);
        copyTree(ctx, oldNonStud, nonStud);
        progress(80);
    } else {
        ctx.dialogs().beep();
        ctx.dialogs().message(
            MessageSpec{QStringLiteral("Problem"),
                        QStringLiteral("Brelvano was not able to copy the NonStud "
                                       "Directory (Kellory)"),
                        Icon::None, Buttons::OK});
    }
    progress(95);
    if (busy)
        busy->closeBusy();
}

int FixFileAttributes(AppContext& ctx) {
    ProgramState& st = ctx.state;
    int count = 0;
    // Both folder names must already be in the state. Only the files directly in them are handled,
    // not those in sub-folders.
    for (const QString& folder : {st.folders.YearStudioFolder, st.folders.DataRoot}) {
        const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& e : entries) {
            // Setting permissions through a link would change the file it points to, which may lie
            // outside these folders.
            if (e.isSymLink())
                continue;
            // Read and write rights for the owner and user are added to those already there, so no
            // existing right is taken away.
            QFile::setPermissions(e.filePath(), e.permissions() | QFileDevice::ReadOwner |
                                                    QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser);
            ++count;
        }
    }
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Status of Problem"),
        QStringLiteral("Brelvano has fixed the attributes for ") + QString::number(count) +
            QStringLiteral(" files.") + CrLf + CrLf +
            QStringLiteral("Brelvano will exit now so that you can run it with the fixed files."),
        Icon::None, Buttons::OK});
    // Both signs of the problem are cleared together: the marker file, which LoadConfiguration
    // checks at start, and the flag in the state. The exit announced in the message is left to the
    // caller.
    QFile::remove(InYearStudio(st, QStringLiteral("Err75.tmp")));
    st.config.DataFileProblemLogged = 0;
    return count;
}

bool UpdateReminderDue(const ProgramState& state, const QDate& today) {
    const auto last = SettingsDate(state.config.ConfigOptions[11]);
    // More than 30 days must have passed: after a reminder on March 1, March 31 is day 30 and not
    // due, while April 1 is day 31 and due. A slot with no date set, or a date in the future,
    // gives false.
    return last && last->daysTo(today) > 30;
}

void ShowUpdateReminder(AppContext& ctx) {
    // The date is taken once, so the title and the stored date agree even if the box stays open
    // past midnight.
    const QDate today = ctx.clock().today();
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("From: ") + ProductWebSite + QStringLiteral(" - ") +
            legacy::dayName(today.dayOfWeek()) + QStringLiteral(", ") +
            legacy::formatDate(today, QStringLiteral("mmmm d, yyyy")),
        QStringLiteral("It's important to keep your version of Brelvano current!") + CrLf + CrLf +
            QStringLiteral(
                "It's time to check the Brelvano Web Site for the latest Updates and news.") +
            CrLf + CrLf +
            QStringLiteral("Visit the Updates page and the \"Keeping In Touch\" page.") + CrLf +
            CrLf + QStringLiteral("Be sure to upgrade to the latest Version.") + CrLf + CrLf +
            QStringLiteral(
                "To connect to the web site, click File, then About Brelvano.  Click the "
                "Brelvano web link.") +
            CrLf + CrLf +
            QStringLiteral("Thank you for keeping your version of Brelvano current.") + CrLf +
            CrLf + QStringLiteral("Take care . . ."),
        Icon::Critical, Buttons::OK});
    // Starts the next 30 days of quiet for UpdateReminderDue. The save rewrites the whole settings
    // file from the state, so the settings must have been loaded before this is called.
    ctx.state.config.ConfigOptions[11] = SettingsDateText(today);
    SaveConfiguration(ctx);
}

bool FindReminderDueToday(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // Zero means that no reminder is due. The flag below is only ever set here; a day without one
    // leaves it as it was.
    if (FirstDueReminder(ReadReminders(ReminderFilePath(st)), ctx.clock().today()) == 0)
        return false;
    ctx.dialogs().beep();
    st.files.ReminderDueToday = true;
    return true;
}

void EnsureMemoFile(AppContext& ctx) {
    const QString path = InYearStudio(ctx.state, QStringLiteral("Memo2.txt"));
    // An existing memo must not reach the open below, because opening for writing alone would
    // empty it. A failure is reported and the program goes on.
    if (QFileInfo::exists(path))
        return;
    QFile f(path);
    QString why;
    if (!OpenDataFile(f, QIODevice::WriteOnly, &why))
        ReportFileProblem(ctx, QStringLiteral("make"), path, why);
}

void SayHeldDataFiles(AppContext& ctx) {
    const ProgramState& st = ctx.state;
    // The flag picks the folder: true for DataRoot, false for the year-and-location folder.
    static const struct {
        const char* name;
        bool inDataRoot;
    } files[] = {
        {"EFTRec.dat", true},  {"2811.dat", false}, {"ATTEND.DAT", false},
        {"StRD2.dat", true},   {"FmRD2.dat", true}, {"sMemo.dat", true},
        {"fMemo.dat", true},   {"Reminder.DAT", true}, {"PERFORMS.DAT", false},
    };
    // What a name is, whether it can be read (one there that can not, for
    // want of rights, is said as well) and its length, asked of the name
    // alone; it is not opened here. False when nothing is there.
    const auto say = [&ctx](const QString& path) {
        QString refusal;
        qint64 size = 0;
        // A readable file has its length checked as well, and an empty refusal means there is
        // nothing to say. errno must be read straight after the failed call, before other work can
        // change it, and ENOENT counts as missing only when the text is not one of the data file
        // refusals.
        if (DataFileReadable(path, &refusal, &size))
            refusal = RecordLengthRefusal(path, size);
        else if (errno == ENOENT && !IsDataFileRefusal(refusal))
            return false;
        if (!refusal.isEmpty())
            ReportFileProblemOnce(ctx, QStringLiteral("read"), path, refusal);
        return true;
    };
    // The system's spelling first; a folder is read for other spellings only
    // of the names not there, once for all of them.
    QStringList missingInRoot, missingInYear;
    for (const auto& f : files) {
        const QString& folder = f.inDataRoot ? st.folders.DataRoot : st.folders.YearStudioFolder;
        const QString name = QLatin1String(f.name);
        // Names not found are gathered by folder, so a complete set of files costs no folder
        // listing at all.
        if (!say(QDir(folder).filePath(name)))
            (f.inDataRoot ? missingInRoot : missingInYear) << name;
    }
    for (const bool inDataRoot : {true, false}) {
        const QString& folder = inDataRoot ? st.folders.DataRoot : st.folders.YearStudioFolder;
        const QStringList& names = inDataRoot ? missingInRoot : missingInYear;
        if (names.isEmpty())
            continue;
        // The paths come back in the order of the names, which lets the loop below pair them by
        // index.
        const QStringList paths = resolveCases(folder, names, true);
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A path equal to the first spelling was already tried and found missing, so only a
            // different spelling is worth asking about. If that is not there either, nothing is
            // said.
            if (paths[i] != QDir(folder).filePath(names[i]))
                say(paths[i]);
        }
    }
}

} // namespace bv
