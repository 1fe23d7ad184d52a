/*
 * Carries out two utilities on the data folder: forgetting its path, and copying its general files
 * into the program folder. The first removes the stored path file and tells the caller through
 * Flow whether the program is to end. The second asks, then runs CopyDataFolderFiles, where a
 * Copier walks the folders and gathers failures as lines of text instead of stopping at the first.
 * UpdateInstallationFolder turns that list into a box, so the copying itself needs no dialogs.
 */
#include "core/datafolder.h"

#include "core/busyindicator.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bv {

Flow ChangeDataFilePath(AppContext& ctx) {
    const ProgramState& st = ctx.state;
    ctx.dialogs().beep();
    if (ctx.dialogs().message(MessageSpec{
            QStringLiteral("Change Data File Path?"),
            QStringLiteral("Your current Data File Path is: ") + QDir::toNativeSeparators(st.folders.DataRoot) +
                QStringLiteral(".") + CrLf + CrLf +
                QStringLiteral("Are you certain that you want to change the path to your data files?") + CrLf +
                CrLf +
                QStringLiteral("If you do, click YES and Brelvano will terminate.  You should then run it "
                               "again, and you will be asked to enter a New Path (or you can keep the "
                               "Current Path)."),
            Icon::Question, Buttons::YesNo, 2, false}) != Answer::Yes)
        return Flow::Continue;
    ctx.dialogs().message(QStringLiteral("Set New Data File Path"),
                          QStringLiteral("Brelvano will now shut down.  You should run it again to "
                                         "access the Set Path Operation."));
    const QString path = UserPathFilePath(st);
    QFile file(path);
    // A path file that is already missing counts as forgotten; only a removal that fails keeps the
    // program running.
    if (file.exists() && !file.remove()) {
        // The next start would not ask: the program goes on rather than pretend.
        ReportFileProblem(ctx, QStringLiteral("remove"), path, file.errorString());
        return Flow::Continue;
    }
    return Flow::EndProgram;
}

namespace {

// Copies files and folder trees and goes on after a failure. Failures at any depth end up in the
// one failed list, which the caller reads once the copying is over.
class Copier {
public:
    QStringList failed;

    // The plain files of from matching the pattern (letter case ignored) into to.
    void files(const QString& from, const QString& pattern, const QString& to) {
        const QFileInfoList entries = QDir(from, pattern, QDir::Name,
                                           QDir::Files | QDir::Hidden | QDir::System)
                                          .entryInfoList();
        for (const QFileInfo& fi : entries) {
            // On Unix QDir::System also lists broken links, pipes and devices; only plain files
            // may reach the copy.
            if (fi.isSymLink() || !fi.isFile())
                continue;
            copy(fi.filePath(), to);
        }
    }

    // Each sub-folder of from, whole, into to; links are not followed.
    void folders(const QString& from, const QString& to) {
        const QFileInfoList entries =
            QDir(from).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& fi : entries) {
            // Skipping links also keeps the recursion finite: a link to a parent folder would be
            // descended into again and again.
            if (fi.isSymLink())
                continue;
            const QString target = resolveCase(to, fi.fileName());
            // Without its folder nothing below can be copied, so the whole branch is left out and
            // shows as one line in failed, not one per file.
            if (!makeFolder(target))
                continue;
            files(fi.filePath(), QStringLiteral("*"), target);
            folders(fi.filePath(), target);
        }
    }

    bool makeFolder(const QString& path) {
        if (folderExists(path))
            return true;
        if (QDir().mkpath(path))
            return true;
        failed << QDir::toNativeSeparators(path) + QStringLiteral(" (the folder can not be made)");
        return false;
    }

private:
    void copy(const QString& from, const QString& toFolder) {
        // resolveCase picks the spelling already on disk, so that a.dat replaces an existing A.DAT
        // instead of landing beside it.
        const QString to = resolveCase(toFolder, QFileInfo(from).fileName());
        QString error;
        if (!copyFileWhole(from, to, &error))
            failed << QDir::toNativeSeparators(from) + QStringLiteral(" (") + error + QLatin1Char(')');
    }
};

} // namespace

QStringList CopyDataFolderFiles(const QString& dataRoot, const QString& programFolder,
                                const std::function<void(int)>& progress) {
    auto step = [&](int value) {
        if (progress)
            progress(value);
    };
    Copier c;
    c.files(dataRoot, QStringLiteral("*.dat"), programFolder);
    step(25);
    c.files(dataRoot, QStringLiteral("*.txt"), programFolder);
    step(50);
    const QString from = resolveCase(dataRoot, QStringLiteral("NonStud"));
    const QString to = resolveCase(programFolder, QStringLiteral("NonStud"));
    // A data folder without NonStud is no failure; the progress then goes from 50 straight to 90.
    if (folderExists(from) && c.makeFolder(to)) {
        c.folders(from, to);
        step(75);
        c.files(from, QStringLiteral("*"), to);
    }
    step(90);
    return c.failed;
}

void UpdateInstallationFolder(AppContext& ctx) {
    const FolderState& f = ctx.state.folders;
    // Canonical paths have links and dot parts resolved, so one folder reached by two spellings is
    // recognised and its files are not copied onto themselves.
    if (QFileInfo(f.DataRoot).canonicalFilePath() == QFileInfo(f.ProgramFolder).canonicalFilePath()) {
        ctx.dialogs().message(QStringLiteral("Selection Error"),
                              QStringLiteral("Not applicable - your Current Drive is the same as the BVWPath."));
        return;
    }
    const QString dataRoot = QDir::toNativeSeparators(f.DataRoot);
    const QString current = QDir::toNativeSeparators(f.ProgramFolder);
    if (ctx.dialogs().message(
            QStringLiteral("Update Files"),
            QStringLiteral("This operation will copy the files in the ") + dataRoot +
                QStringLiteral("Path to the ") + current + QStringLiteral("Path.") + CrLf + CrLf +
                QStringLiteral("It will not copy or backup data in any year/location folders.  You can "
                               "use the Brelvano Backup operation for that.") +
                CrLf + CrLf +
                QStringLiteral("You would use this operation when you take you Flash Drive containing "
                               "your Data Files to your 2nd Computer so that computer has the latest "
                               "files in its C:\\Program Files\\BVW folder."),
            Icon::None, Buttons::YesNo) != Answer::Yes) {
        ctx.dialogs().beep();
        return;
    }
    QStringList failed;
    {
        // The inner block destroys the guard before either closing box opens. Within it the
        // progress runs 0, 25, 50, 75, 90, 95.
        BusyGuard busy(ctx.busy);
        busy.setRange(0, 100);
        busy.setProgress(0);
        failed = CopyDataFolderFiles(f.DataRoot, f.ProgramFolder, [&busy](int v) { busy.setProgress(v); });
        busy.setProgress(95);
    }
    // Files that did copy stay in place; the box names only the rest, and the completion message
    // is kept for a run without failures.
    if (!failed.isEmpty()) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Update Files"),
            QStringLiteral("These files could not be copied:") + CrLf + CrLf + failed.join(CrLf),
            Icon::Exclamation, Buttons::OK, 1, true});
        return;
    }
    OperationCompleteMessage(ctx);
}

} // namespace bv
