/*
 * Puts a dated backup folder back over the live files in such a way that a stop partway can be
 * recovered. A plan is made first: it lists the files, or refuses the whole folder at the first
 * unfit entry, and changes nothing. Running the plan copies the files into a staging folder,
 * writes a marker with the paths and file names, and only then renames the copies into place. The
 * marker divides the stops: before it the copies are dropped, after it the renames are carried
 * through. The start-up check reads these leftovers and tells the user the outcome.
 */
#include "office/restore.h"

#include "core/data/lastnumbers.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/wholerecords.h"
#include "core/programstate.h"
#include "office/backup.h"
#include "platform/folderlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bv {

namespace {

// The last part of the pre-restore folder's name, so that the user can see which kind of restore
// set those files aside.
QString kindLabel(BackupKind kind) {
    switch (kind) {
    case BackupKind::Location:
        return QStringLiteral("Location");
    case BackupKind::DataFolder:
        return QStringLiteral("Data Folder");
    case BackupKind::Music:
        return QStringLiteral("Music");
    case BackupKind::NamesFile:
        return QStringLiteral("Kellory");
    case BackupKind::None:
        break;
    }
    return QString();
}

// Names of the restore's own folders and marker, and of the running-copy
// locks, which no restored file may take.
bool reservedName(const QString& name) {
    // Case is ignored because, on a file system that ignores it, a differently cased name would
    // still be the same file. The pre-restore folders are matched by prefix, since a stamp and a
    // label follow it.
    return name.compare(RestoreMarkerName, Qt::CaseInsensitive) == 0 ||
           name.compare(platform::OfficeLockName, Qt::CaseInsensitive) == 0 ||
           name.compare(platform::NamesLockName, Qt::CaseInsensitive) == 0 ||
           name.compare(RestoreStagingName, Qt::CaseInsensitive) == 0 ||
           name.startsWith(PreRestorePrefix, Qt::CaseInsensitive);
}

bool renameOver(const QString& from, const QString& to, QString* error) {
    // On POSIX systems std::rename replaces an existing destination in one step, where
    // QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Each staged file renamed into its place, the live one first moved aside;
// then the modes, and the marker and staging folder gone. Safe to run again
// after any stop: what was done already is seen and skipped.
bool finishRestore(const RestoreMarker& m, const QString& markerPath, RestoreProblem* problem,
                   const std::function<void()>& step, const RestoreFault& fault = {}) {
    // The staged copy is the record of what is left to do: if it is gone, the file is already in
    // place. After a stop between the two renames the staged copy is there but the live file is
    // not, so the next run skips the move aside and does only the second rename.
    for (const QString& rel : m.files) {
        const QString staged = QDir(m.staging).filePath(rel);
        const QString live = QDir(m.target).filePath(rel);
        if (QFileInfo::exists(staged)) {
            if (fault && fault(RestoreStep::MoveAside, live)) {
                *problem = {live, QStringLiteral("stopped")};
                return false;
            }
            QString error;
            // exists() follows links and is false for one that points nowhere, so links are asked
            // for separately. The rename then moves the link itself and leaves what it points to
            // alone.
            if (QFileInfo(live).exists() || QFileInfo(live).isSymLink()) {
                const QString aside = QDir(m.preRestore).filePath(rel);
                // An empty error afterwards means that mkpath failed, since renameOver fills it
                // whenever it fails; the message is chosen by that.
                if (!QDir().mkpath(QFileInfo(aside).absolutePath()) ||
                    !renameOver(live, aside, &error)) {
                    *problem = {live, error.isEmpty() ? QStringLiteral("The folder ") +
                                                            m.preRestore +
                                                            QStringLiteral(" can not be made.")
                                                      : error};
                    return false;
                }
            }
            if (!renameOver(staged, live, &error)) {
                *problem = {live, error};
                return false;
            }
        }
        // Counted for skipped files too, so that the number of steps depends only on the length of
        // the list.
        step();
    }
    // A loop of its own over the whole list, so that files put in place by an earlier, stopped run
    // get their modes as well.
    for (const QString& rel : m.files)
        KeepOwnerOnly(QDir(m.target).filePath(rel)); // never through a link
    // The staging folder before the marker: a staging folder found without a
    // marker is then always one whose files never reached their places.
    QDir(m.staging).removeRecursively();
    // When this fails the files are already in place; a later run finds nothing staged and has
    // only the modes and the marker left to deal with.
    if (!QFile::remove(markerPath)) {
        *problem = {markerPath, QStringLiteral("The marker can not be removed.")};
        return false;
    }
    return true;
}

// The larger of the live and the restored number of each kind, so that a
// number given since the backup is never given again.
bool keepHigherNumbers(const QString& staged, const QString& live, RestoreProblem* problem) {
    // With no live file there is no number to protect, and the backup's copy stays as it is.
    if (!QFileInfo::exists(live))
        return true;
    const auto restored = ReadLastNumbers(staged);
    const auto current = ReadLastNumbers(live);
    if (!current)
        return true; // a damaged live file gives way to the backup's
    // Starts from the live numbers, so a backup copy that can not be read is overwritten with
    // them. With both readable, restored 120 and 45 against live 133 and 41 gives student 133 and
    // family 45.
    LastNumbers merged = *current;
    if (restored) {
        merged.student = std::max(restored->student, current->student);
        merged.family = std::max(restored->family, current->family);
    }
    QString error;
    // Written to the staged copy, never to the live file, which must stay untouched until the
    // marker exists.
    if (!WriteLastNumbers(staged, merged, &error)) {
        *problem = {staged, error};
        return false;
    }
    // A lock file beside the staged copy is no part of the restore; only the files listed in the
    // plan are moved out of staging.
    QFile::remove(staged + QStringLiteral(".lock"));
    return true;
}

} // namespace

// The prefixes are compared with case and the first match wins. None makes RestoreTarget return an
// empty path, which PlanRestore then refuses.
BackupKind KindOfBackupFolder(const QString& folderName) {
    if (folderName.startsWith(LocationBackupPrefix))
        return BackupKind::Location;
    if (folderName.startsWith(DataFolderBackupPrefix))
        return BackupKind::DataFolder;
    if (folderName.startsWith(MusicBackupPrefix))
        return BackupKind::Music;
    if (folderName.startsWith(NamesFileBackupPrefix))
        return BackupKind::NamesFile;
    return BackupKind::None;
}

// A location goes back into the year and location that are current now, not into those the backup
// was taken from; the other kinds depend on DataRoot alone.
QString RestoreTarget(BackupKind kind, const FolderState& folders) {
    switch (kind) {
    case BackupKind::Location:
        return folders.YearStudioFolder;
    case BackupKind::DataFolder:
        return folders.DataRoot;
    case BackupKind::Music:
        return resolveCase(folders.DataRoot, QStringLiteral("Music"));
    case BackupKind::NamesFile:
        return resolveCase(folders.DataRoot, QStringLiteral("NonStud"));
    case BackupKind::None:
        break;
    }
    return QString();
}

QString BackupLogPath(const QString& datedFolder) {
    const QFileInfo fi(datedFolder);
    // The last eight characters of the folder's name pick the log beside it: a name ending in
    // 12345678 gives "Backup 12345678.log". A shorter name is used whole.
    return QDir(fi.absolutePath())
        .filePath(QStringLiteral("Backup ") + fi.fileName().right(8) + QStringLiteral(".log"));
}

std::optional<BackupLogRecord> ReadBackupLog(const QString& path, QString* problem) {
    const QFileInfo fi(path);
    // A log that is simply not there returns nullopt with problem left as it was, while an
    // unreadable or damaged one sets it; that is how a caller tells them apart. A link pointing
    // nowhere counts as present and goes on to the opener.
    if (!fi.exists() && !fi.isSymLink())
        return std::nullopt;
    // Through the opener: a pipe in its place is said, never waited on.
    QString reason;
    const std::optional<QByteArray> bytes = ReadDataFileBytes(path, &reason);
    QString said;
    if (!bytes)
        said = QStringLiteral("can not be read (") + reason + QStringLiteral(")");
    else if (const QString damage = RecordBytesDamage(*bytes, BackupLogShape()); !damage.isEmpty())
        said = QStringLiteral("is damaged (") + damage + QStringLiteral(")");
    if (!said.isEmpty()) {
        if (problem)
            *problem = said;
        return std::nullopt;
    }
    // Only the first record is decoded. left() returns fewer bytes when the file is shorter, and
    // the padding gives decode its full Length in any case.
    QByteArray first = bytes->left(BackupLogRecord::Length);
    first.resize(BackupLogRecord::Length, '\0');
    return BackupLogRecord::decode(first);
}

// files and sources run in parallel: files[i] is the path relative to the target, sources[i] the
// absolute path in the backup. RunRestore and DamagedRecordFiles rely on the shared index, so the
// two lists must grow and be cleared together.
RestorePlan PlanRestore(BackupKind kind, const QString& source, const FolderState& folders) {
    RestorePlan plan;
    plan.kind = kind;
    plan.source = source;
    plan.target = RestoreTarget(kind, folders);
    plan.dataRoot = folders.DataRoot;
    // Changes the plan itself and also returns a copy of it. addFolder can therefore ignore the
    // result and return false, and its caller returns the plan with the refusal already in it.
    // Clearing the lists keeps a refused plan from being run in part.
    auto refuse = [&plan](const QString& path, const QString& why) {
        plan.refusal = QDir::toNativeSeparators(path) + QStringLiteral(" ") + why;
        plan.files.clear();
        plan.sources.clear();
        return plan;
    };

    // Plain files of one folder of the backup into one folder of the target.
    auto addFolder = [&](const QString& from, const QString& to, const QString& prefix) -> bool {
        // Hidden and System bring in hidden files, broken links and special files, so that these
        // are met below and refused rather than silently left out.
        const QFileInfoList entries = QDir(from).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& fi : entries) {
            const QString name = fi.fileName();
            // Asked before isDir, which follows links: a link to a folder would otherwise be
            // passed over as a folder instead of refused.
            if (fi.isSymLink()) {
                refuse(fi.filePath(), QStringLiteral("is a link, not a file."));
                return false;
            }
            if (fi.isDir())
                continue; // handled by the caller, or not restored
            if (!fi.isFile()) {
                refuse(fi.filePath(), QStringLiteral("is not a plain file."));
                return false;
            }
            // Reserved names matter only at the top level, where the target can be DataRoot
            // itself, the home of the marker and the staging folder. One bad name refuses the
            // whole backup, not just that file.
            if (HasControlCharacter(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                (prefix.isEmpty() && reservedName(name))) {
                refuse(fi.filePath(), QStringLiteral("has a name that can not be restored."));
                return false;
            }
            const QString dest = resolveCase(to, name);
            const QFileInfo destInfo(dest);
            // The destination must lie directly in the target folder. An existing folder of the
            // same name is refused too, because finishRestore would move it aside with all its
            // contents to make room for the file.
            if (destInfo.absolutePath() != QFileInfo(to).absoluteFilePath() || destInfo.isDir()) {
                refuse(fi.filePath(), QStringLiteral("would not land in ") +
                                          QDir::toNativeSeparators(to) + QStringLiteral("."));
                return false;
            }
            // The name listed is the one resolveCase returned, not the backup's own, so that the
            // later renames act on that very file.
            plan.files << prefix + destInfo.fileName();
            plan.sources << fi.absoluteFilePath();
        }
        return true;
    };

    // Empty for kind None, and also when the folder settings have no path for the kind.
    if (plan.target.isEmpty())
        return refuse(source, QStringLiteral("is not a Brelvano backup folder."));
    if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink())
        return refuse(source, QStringLiteral("is not a folder."));
    if (!addFolder(source, plan.target, QString()))
        return plan;
    if (kind == BackupKind::Location) {
        for (const QString& sub : LocationSubFolders()) {
            const QFileInfo from(QDir(source).filePath(sub));
            const QString to = resolveCase(plan.target, sub);
            // A sub-folder missing on either side, or linked, is passed over without a refusal. It
            // has to exist in the target because finishRestore makes no folders there, and a
            // rename into a missing one would fail.
            if (!from.isDir() || from.isSymLink() || !QFileInfo(to).isDir() || QFileInfo(to).isSymLink())
                continue;
            // The prefix has the form "Sub/", so the same relative path serves under staging,
            // target and pre-restore folder, and its slash marks the file as lying in a
            // sub-folder.
            if (!addFolder(from.filePath(), to, QFileInfo(to).fileName() + QLatin1Char('/')))
                return plan;
        }
    }
    return plan;
}

platform::FolderLock::Result KeepNamesFileProgramOut(const RestorePlan& plan,
                                                     platform::FolderLock& lock) {
    // For the other kinds Locked only means that the restore may go on; no lock has been taken.
    if (plan.kind != BackupKind::NamesFile)
        return platform::FolderLock::Result::Locked;
    return lock.tryLock(plan.dataRoot, platform::NamesLockName, platform::OfficeProgram);
}

// Reads the backup's own files, so it can run before anything is copied. It gathers every damaged
// file rather than stopping at the first, and leaves the decision to the caller.
QList<RestoreProblem> DamagedRecordFiles(const RestorePlan& plan) {
    QList<RestoreProblem> out;
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        // The record files lie in the folder itself, not in its sub-folders.
        if (plan.files[i].contains(QLatin1Char('/')))
            continue;
        const auto shape = RecordShapeOf(plan.files[i]);
        if (!shape)
            continue;
        if (const QString damage = RecordFileDamage(plan.sources[i], *shape); !damage.isEmpty())
            out.append({QDir::toNativeSeparators(plan.sources[i]), damage});
    }
    return out;
}

bool RunRestore(const RestorePlan& plan, const QString& stamp,
                const std::function<void(int, int)>& progress, RestoreProblem* problem,
                const RestoreFault& fault) {
    // Each file counts twice, once copied and once put in place, and the marker and the end count
    // once each: 3 files give 8 steps.
    const int total = 2 * static_cast<int>(plan.files.size()) + 2;
    int done = 0;
    auto step = [&] { progress(++done, total); };

    RestoreMarker m;
    // Made absolute because the marker may be followed by a later run started from another working
    // directory.
    m.target = QFileInfo(plan.target).absoluteFilePath();
    m.staging = QDir(plan.dataRoot).filePath(RestoreStagingName);
    m.files = plan.files;
    const QString base = QDir(plan.dataRoot).filePath(PreRestorePrefix + QLatin1Char(' ') + stamp +
                                                      QLatin1Char(' ') + kindLabel(plan.kind));
    QString pre = base;
    // A name already taken gets " (2)", then " (3)" and so on, so that files kept by an earlier
    // restore are never replaced. The folder is not made here but by finishRestore, when the first
    // live file has to move aside.
    for (int n = 2; QFileInfo::exists(pre); ++n)
        pre = base + QStringLiteral(" (%1)").arg(n);
    m.preRestore = pre;

    // (1) Everything into the staging folder; any failure leaves the live files untouched.
    QDir staging(m.staging);
    if (staging.exists() && !staging.removeRecursively()) {
        *problem = {m.staging, QStringLiteral("An earlier staging folder can not be removed.")};
        return false;
    }
    // Only for stops before the marker exists. Once it is written, the staging folder holds the
    // files still to be put in place, and removing it would lose them.
    auto abandon = [&](const QString& file, const QString& reason) {
        QDir(m.staging).removeRecursively();
        *problem = {QDir::toNativeSeparators(file), reason};
        return false;
    };
    if (!QDir().mkpath(m.staging))
        return abandon(m.staging, QStringLiteral("The folder can not be made."));
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        const QString staged = QDir(m.staging).filePath(plan.files[i]);
        if (!QDir().mkpath(QFileInfo(staged).absolutePath()))
            return abandon(staged, QStringLiteral("The folder can not be made."));
        QString error;
        if (fault && fault(RestoreStep::StagingCopy, staged))
            return abandon(plan.sources[i], QString::fromLocal8Bit(std::strerror(EIO)));
        if (!copyFileWhole(plan.sources[i], staged, &error))
            return abandon(plan.sources[i], error);
        // The numbers are merged while the file is still staged, so a failed merge abandons the
        // restore just as a failed copy does.
        if (plan.kind == BackupKind::DataFolder) {
            const QString name = QFileInfo(staged).fileName();
            if (name.compare(QStringLiteral("LastNums.DAT"), Qt::CaseInsensitive) == 0 ||
                name.compare(QStringLiteral("0000-00.DAT"), Qt::CaseInsensitive) == 0) {
                RestoreProblem merge;
                if (!keepHigherNumbers(staged, QDir(m.target).filePath(plan.files[i]), &merge))
                    return abandon(merge.file, merge.reason);
            }
        }
        step();
    }

    // (2) The marker: from here on a stop is finished at the next start.
    const QString markerPath = QDir(plan.dataRoot).filePath(RestoreMarkerName);
    QString error;
    // Written only after the last copy has succeeded: its presence tells the next start that the
    // staging folder was complete. If the writing fails, the restore can still be abandoned.
    if (!replaceFileAtomically(markerPath, EncodeRestoreMarker(m), true, &error))
        return abandon(markerPath, error);
    step();

    // (3) and (4).
    if (!finishRestore(m, markerPath, problem, step, fault))
        return false;
    step();
    return true;
}

// The two leftovers decide the case. With neither there is nothing to do; a staging folder alone
// is dropped; a marker that can be read is carried through to the end; one that can not is set
// aside. It must run before a new restore, which would clear the staging folder.
InterruptedRestore CompleteInterruptedRestore(const QString& dataRoot) {
    InterruptedRestore out;
    const QString markerPath = QDir(dataRoot).filePath(RestoreMarkerName);
    const QString stagingPath = QDir(dataRoot).filePath(RestoreStagingName);
    // A marker that is a link pointing nowhere does not count as missing; it goes on to be refused
    // below.
    if (!QFileInfo::exists(markerPath) && !QFileInfo(markerPath).isSymLink()) {
        // Stopped while copying: no live file was touched, the copies are dropped.
        const QFileInfo staging(stagingPath);
        if (!staging.exists() && !staging.isSymLink())
            return out;
        out.outcome = InterruptedRestore::Outcome::Abandoned;
        // A link or a plain file is removed as such. removeRecursively on a link would empty the
        // folder it points to.
        const bool removed = staging.isSymLink() || !staging.isDir()
                                 ? QFile::remove(stagingPath)
                                 : QDir(stagingPath).removeRecursively();
        // The outcome stays Abandoned, since the live files are untouched either way; the filled
        // problem only tells the message that the copies are still there.
        if (!removed)
            out.problem = {stagingPath, QStringLiteral("The folder can not be removed.")};
        return out;
    }
    QFile f(markerPath);
    std::optional<RestoreMarker> m;
    QString refusal;
    if (QFileInfo(markerPath).isSymLink() || !QFileInfo(markerPath).isFile())
        refusal = QStringLiteral("It is not a plain file.");
    else if (QString why; !OpenDataFile(f, QIODevice::ReadOnly, &why))
        refusal = QStringLiteral("It can not be read: ") + why;
    else
        m = ReadRestoreMarker(f.readAll(), dataRoot, &refusal);
    f.close();
    if (!m) {
        // Not followed: set aside with its staging folder, so that it is neither
        // followed nor met again; nothing else is moved.
        out.outcome = InterruptedRestore::Outcome::SetAside;
        out.problem = {markerPath, refusal};
        // If this rename fails, keptAs stays empty and the marker will be met again at the next
        // start.
        const QString kept = DamagedCopyName(markerPath);
        if (QFile::rename(markerPath, kept))
            out.keptAs = kept;
        // Left under its own name without a marker, the staging folder would be taken at the next
        // start for an unfinished copy and deleted, though it may hold files that never reached
        // their places.
        if (QFileInfo::exists(stagingPath)) {
            const QString stagingKept = DamagedCopyName(stagingPath);
            if (QFile::rename(stagingPath, stagingKept))
                out.stagingKeptAs = stagingKept;
        }
        return out;
    }
    // The folder named in the marker is used again, so files moved aside before and after the stop
    // end up together.
    out.preRestoreFolder = m->preRestore;
    // There is no progress to show, so the step does nothing. A failure leaves the marker in
    // place, and the next start tries again.
    out.outcome = finishRestore(*m, markerPath, &out.problem, [] {})
                      ? InterruptedRestore::Outcome::Completed
                      : InterruptedRestore::Outcome::Failed;
    return out;
}

// Only Failed ends the program: the target may then hold a mix of old and restored files, and the
// marker is still there for the next start. Every other outcome lets the program go on, after a
// message if there was anything to say.
Flow FinishInterruptedRestore(AppContext& ctx) {
    const InterruptedRestore done = CompleteInterruptedRestore(ctx.state.folders.DataRoot);
    const QString& n = ctx.state.CrLf;
    switch (done.outcome) {
    case InterruptedRestore::Outcome::None:
        return Flow::Continue;
    case InterruptedRestore::Outcome::Completed:
        ctx.dialogs().message(platform::MessageSpec{
            QStringLiteral("Restore Completed"),
            QStringLiteral("Brelvano has finished a restore that was interrupted.") + n + n +
                QStringLiteral("The files it replaced are kept in ") +
                QDir::toNativeSeparators(done.preRestoreFolder) + QStringLiteral("."),
            platform::Icon::Information, platform::Buttons::OK, 1, true});
        return Flow::Continue;
    case InterruptedRestore::Outcome::Abandoned:
        ctx.dialogs().message(platform::MessageSpec{
            QStringLiteral("Restore Abandoned"),
            QStringLiteral("A restore was stopped while Brelvano was copying the backup, before "
                           "any of your files were replaced.") +
                n + n +
                QStringLiteral("That restore has been abandoned and nothing was changed.  Your "
                               "files are as they were before it.") +
                n + n +
                (done.problem.file.isEmpty()
                     ? QStringLiteral("The copies it had made have been removed.")
                     : QStringLiteral("Brelvano could not remove the copies it had made in ") +
                           QDir::toNativeSeparators(done.problem.file) +
                           QStringLiteral("; you may delete that folder.")) +
                n + n + QStringLiteral("To restore that backup, start the restore again."),
            platform::Icon::Information, platform::Buttons::OK, 1, true});
        return Flow::Continue;
    case InterruptedRestore::Outcome::SetAside: {
        QString kept = done.keptAs.isEmpty()
                           ? QStringLiteral("Brelvano could not move it aside: remove ") +
                                 QDir::toNativeSeparators(done.problem.file) +
                                 QStringLiteral(" yourself, or Brelvano will say this again.")
                           : QStringLiteral("It has been kept as ") +
                                 QDir::toNativeSeparators(done.keptAs) + QStringLiteral(".");
        // Empty both when there was no staging folder and when it could not be moved; in either
        // case the message leaves it out.
        if (!done.stagingKeptAs.isEmpty())
            kept += QStringLiteral("  The files that were being restored have been kept in ") +
                    QDir::toNativeSeparators(done.stagingKeptAs) + QStringLiteral(".");
        ctx.dialogs().message(platform::MessageSpec{
            QStringLiteral("Restore Problem"),
            QStringLiteral("Brelvano found the marker of a restore that was interrupted, but it "
                           "will not follow it:") +
                n + n + QDir::toNativeSeparators(done.problem.file) + n + n + done.problem.reason +
                n + n + QStringLiteral("No file was moved.  ") + kept + n + n +
                QStringLiteral("Some of your files may already be the restored ones and others not "
                               "yet.  Before you go on working, restore the same backup again.  "
                               "The files a restore replaces are kept in the PreRestore folders "
                               "of ") +
                QDir::toNativeSeparators(ctx.state.folders.DataRoot) + QStringLiteral("."),
            platform::Icon::Critical, platform::Buttons::OK, 1, true});
        return Flow::Continue;
    }
    case InterruptedRestore::Outcome::Failed:
        break;
    }
    // Only Failed gets here, as each of the other cases has returned.
    ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Restore Problem"),
        QStringLiteral("Brelvano could not finish a restore that was interrupted: ") +
            QDir::toNativeSeparators(done.problem.file) + n + n + done.problem.reason + n + n +
            QStringLiteral("Brelvano will try again when it starts next.  It will now terminate."),
        platform::Icon::Critical, platform::Buttons::OK, 1, true});
    return Flow::EndProgram;
}

} // namespace bv
