#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

class QSaveFile;

namespace bv {

// Every fsync, fdatasync and syncfs of the program goes through these: the
// count is what the bench prints beside a pass's time, and a test can log the
// order of writes, syncs and removals. A failure carries the system's reason.

// The file's bytes and length on the disk (fdatasync); whole also syncs the
// rest of its metadata (fsync).
bool SyncFile(int fd, const QString& path, bool whole = false, QString* error = nullptr);
// A folder's entries (files made, renamed, removed) on the disk.
bool SyncFolder(const QString& folder, QString* error = nullptr);
// Everything written to the filesystem that holds path (a file or a folder):
// one sync for any number of files (syncfs).
bool SyncFileSystem(const QString& path, QString* error = nullptr);
// The file synced, then QSaveFile::commit renames it into place. A failed
// sync (with its reason in error) leaves the old file as it was.
bool CommitSaveFile(QSaveFile& file, QString* error = nullptr);

// Syncs made by the program so far.
uint64_t SyncCount();

// The filesystem a path is on (a missing file: its folder's); 0 when unknown.
uint64_t DeviceOf(const QString& path);

// What a pass wrote without syncing, to be made durable at once: when that is
// a few files and folders they are synced each; more (a run over every
// account, each with its own file) by one sync of each filesystem they are
// on, so that the syncs never grow with the accounts. Each sync of a file
// that grew costs about one commit of the filesystem's own journal, as one
// syncfs does on a quiet disk: past a few, the one syncfs is cheaper, and up
// to a few a small pass does not wait for other programs' writes.
class PendingSyncs {
public:
    // Bytes written to path (or its length changed).
    void data(const QString& path, uint64_t device);
    void data(const QString& path);
    // path made, renamed into place or removed: its folder's entry changed.
    void entry(const QString& path);
    // from was renamed over to: its bytes are to's now.
    void renamed(const QString& from, const QString& to);
    // Everything noted made durable and forgotten. The file or folder that
    // could not be synced, with the reason; empty when everything is on the disk.
    QString makeDurable(QString* reason);

private:
    static constexpr int SyncEachUpTo = 3;
    void anchor(uint64_t device, const QString& path);
    QHash<QString, uint64_t> data_;    // file -> its filesystem
    QHash<QString, uint64_t> folders_; // folder -> its filesystem
    QHash<uint64_t, QString> anchors_; // filesystem -> a folder on it
};

// --- tests ---------------------------------------------------------------------------

// Begin: a posting's journal made, or one found and about to be taken back;
// what was written before it is not the posting's.
enum class FileEventKind { Write, Rename, Remove, SyncFile, SyncFolder, SyncFileSystem, Begin };
struct FileEvent {
    FileEventKind kind = FileEventKind::Write;
    QString path;        // the file, or the folder synced
    uint64_t device = 0; // the filesystem it is on
    QString from;        // a rename: the file renamed over path, when known
};

// The file layer notes what it does here; nothing is kept unless a log lives.
void NoteFileEvent(FileEventKind kind, const QString& path, int fd = -1,
                   const QString& from = QString());

// While one lives, every write, rename, removal and sync of the program is
// logged in order (in every log that lives, when they nest).
class FileEventLog {
public:
    FileEventLog();
    ~FileEventLog();
    FileEventLog(const FileEventLog&) = delete;
    FileEventLog& operator=(const FileEventLog&) = delete;
    const std::vector<FileEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    friend void NoteFileEvent(FileEventKind, const QString&, int, const QString&);
    std::vector<FileEvent> events_;
    FileEventLog* previous_;
};

// While one lives, every sync fails as a failing disk makes it fail (EIO);
// the first `after` syncs made while it lives still succeed (the last step
// of a posting met alone).
class SyncsFail {
public:
    explicit SyncsFail(uint64_t after = 0);
    ~SyncsFail();
    SyncsFail(const SyncsFail&) = delete;
    SyncsFail& operator=(const SyncsFail&) = delete;

private:
    uint64_t previousFrom_;
};

} // namespace bv
