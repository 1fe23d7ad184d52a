#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/backuplogrecord.h"
#include "core/flow.h"
#include "office/restoremarker.h"
#include "platform/folderlock.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Bringing one backup folder back over the live files: all of it or none of it.
// The files are first copied into a staging folder; a marker in the data folder
// then lists them, and only then is each live file moved aside into a dated
// "PreRestore" folder and the staged one renamed into its place. A marker found
// at the next start finishes the renames.
namespace bv {

struct FolderState;

enum class BackupKind { None, Location, DataFolder, Music, NamesFile };

// By the folder's own name prefix; None for any other folder.
BackupKind KindOfBackupFolder(const QString& folderName);
// Where a kind goes: the current location, the data folder, its Music or NonStud.
QString RestoreTarget(BackupKind kind, const FolderState& folders);
// The log beside a dated folder: "Backup " + the name's last 8 characters + ".log".
QString BackupLogPath(const QString& datedFolder);
// Record 1 of a log, read only; nullopt when there is no log, or, with
// problem set, when it is not whole ("is damaged (it ends with 8 bytes that
// are not a whole backup log record)") or can not be read ("can not be read
// (...)"). An empty log reads as a blank record.
std::optional<BackupLogRecord> ReadBackupLog(const QString& path, QString* problem = nullptr);

// What one restore will copy: file paths relative to the target.
struct RestorePlan {
    BackupKind kind = BackupKind::None;
    QString source;
    QString target;
    QString dataRoot;
    QStringList files;
    QStringList sources; // the backup's file of each, full path
    // Non-empty when the folder holds something that must not be restored
    // (a link, a device, a name that would leave the target): nothing is done.
    QString refusal;
};
RestorePlan PlanRestore(BackupKind kind, const QString& source, const FolderState& folders);

// The names-file program keeps the contacts it shows and writes them back over
// its file: a restore of its folder while it runs would be undone. For such a
// plan this takes that program's running-copy lock in the data folder, so that
// it can not start while the lock is held. Held: it runs on this data folder
// (lock.holder() says where), and nothing may be restored. Locked also for a
// plan that leaves the names file alone, with no lock taken.
platform::FolderLock::Result KeepNamesFileProgramOut(const RestorePlan& plan,
                                                     platform::FolderLock& lock);

struct RestoreProblem {
    QString file;
    QString reason;
};

// The record files of a plan's backup that are not whole (the wholeness check
// of the start-up): each one's path in the backup and how it is damaged.
QList<RestoreProblem> DamagedRecordFiles(const RestorePlan& plan);

// For tests: asked before each staging copy (true: it fails) and before each
// live file is moved aside (true: the run stops there, as at a power cut).
enum class RestoreStep { StagingCopy, MoveAside };
using RestoreFault = std::function<bool(RestoreStep step, const QString& path)>;

// Runs a plan. progress(done, total). stamp names the PreRestore folder.
bool RunRestore(const RestorePlan& plan, const QString& stamp,
                const std::function<void(int, int)>& progress, RestoreProblem* problem,
                const RestoreFault& fault = {});

// At start, before any data file is opened: finishes a restore whose marker is
// found. Completed names the PreRestore folder that keeps the replaced files.
// A marker that cannot be read or names places outside the data folder is not
// followed: it is set aside (SetAside, keptAs; staging folder with it) and
// nothing is moved. A staging folder without a marker is what a restore
// stopped while copying left: it is removed (Abandoned).
struct InterruptedRestore {
    enum class Outcome { None, Completed, Failed, SetAside, Abandoned } outcome = Outcome::None;
    QString preRestoreFolder;
    RestoreProblem problem; // Failed, SetAside: the file and why; Abandoned: a removal that failed
    QString keptAs;         // SetAside: the marker's new name (empty when it could not be moved)
    QString stagingKeptAs;  // SetAside: the staging folder's new name, when there was one
};
InterruptedRestore CompleteInterruptedRestore(const QString& dataRoot);
// The same at the office program's start, said in a box; EndProgram when a
// restore could not be finished (the data files are not opened half-restored).
Flow FinishInterruptedRestore(AppContext& ctx);

} // namespace bv
