/*
 * Puts written bytes and changed folder entries on the disk, and counts and logs the syncs that do
 * so. Each fsync, fdatasync and syncfs called here hands its result to done, which counts it and
 * may turn it into a failure; a successful one is then passed to NoteFileEvent, which adds it to
 * the live logs. PendingSyncs gathers paths through data, entry and renamed until makeDurable
 * syncs them together. The counter, the log chain and the failure settings are shared by the whole
 * program.
 */
#include "core/files/filesync.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv {

namespace {

std::atomic<uint64_t> syncs{0};
FileEventLog* activeLog = nullptr;
int failingSyncs = 0;
uint64_t failFrom = 0; // the syncs counted before the first that fails

// Must follow the sync directly, since the reason is read from errno. A sync counts even when it
// fails.
bool done(int result, QString* error) {
    // With failFrom 12, syncs 11 and 12 keep their own result and 13 is the first made to fail.
    if (++syncs > failFrom && failingSyncs > 0) {
        result = -1;
        errno = EIO;
    }
    if (result == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

bool SyncFile(int fd, const QString& path, bool whole, QString* error) {
    const int r = whole ? ::fsync(fd) : ::fdatasync(fd);
    const bool ok = done(r, error);
    if (ok)
        NoteFileEvent(FileEventKind::SyncFile, path, fd);
    return ok;
}

namespace {

// Opens path, syncs it as sync does and notes the sync as kind.
bool syncOpened(const QString& path, int flags, int (*sync)(int), FileEventKind kind,
                QString* error) {
    const int fd = ::open(encoded(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // done has already turned errno into text, so the close below cannot spoil the reason.
    const bool ok = done(sync(fd), error);
    if (ok)
        NoteFileEvent(kind, path, fd);
    ::close(fd);
    return ok;
}

} // namespace

bool SyncFolder(const QString& folder, QString* error) {
    return syncOpened(folder, O_RDONLY | O_DIRECTORY, ::fsync, FileEventKind::SyncFolder, error);
}

bool SyncFileSystem(const QString& path, QString* error) {
    return syncOpened(path, O_RDONLY, ::syncfs, FileEventKind::SyncFileSystem, error);
}

bool CommitSaveFile(QSaveFile& file, QString* error) {
    const QString path = file.fileName();
    // QSaveFile::commit syncs too but renames whatever the sync says: a disk
    // that failed it would get a file in place that is not known to be there.
    if (!SyncFile(file.handle(), path, false, error)) {
        file.cancelWriting();
        file.commit(); // only removes the temporary file
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    NoteFileEvent(FileEventKind::Rename, path);
    return true;
}

uint64_t SyncCount() {
    return syncs.load();
}

uint64_t DeviceOf(const QString& path) {
    struct stat s {};
    if (::stat(encoded(path).constData(), &s) == 0)
        return static_cast<uint64_t>(s.st_dev);
    // A file not made yet, or already removed, is on the filesystem of its folder.
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != path && ::stat(encoded(folder).constData(), &s) == 0)
        return static_cast<uint64_t>(s.st_dev);
    return 0;
}

void PendingSyncs::data(const QString& path, uint64_t device) {
    if (!data_.contains(path)) {
        data_.insert(path, device);
        anchor(device, path);
    }
}

void PendingSyncs::data(const QString& path) {
    if (!data_.contains(path))
        data(path, DeviceOf(path));
}

void PendingSyncs::entry(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!folders_.contains(folder)) {
        const uint64_t device = DeviceOf(folder);
        folders_.insert(folder, device);
        // Passes path, not folder: anchor takes the parent of what it is given, which is this
        // folder.
        anchor(device, path);
    }
}

void PendingSyncs::renamed(const QString& from, const QString& to) {
    // A rename stays within one filesystem, so the device noted for the old name still holds. If
    // from was never noted, to is noted all the same and gets synced.
    const uint64_t device = data_.value(from, DeviceOf(to));
    data_.remove(from);
    data_.insert(to, device);
    entry(to);
}

QString PendingSyncs::makeDurable(QString* reason) {
    // Two files in one folder make 3 and are synced each; three files in one folder make 4 and
    // take one syncfs for each filesystem. Files go before folders, so that a new name is not
    // forced to the disk ahead of its bytes.
    if (data_.size() + folders_.size() <= SyncEachUpTo) {
        for (auto it = data_.cbegin(); it != data_.cend(); ++it) {
            // Not waited on should a named pipe have taken the file's place.
            const int fd = ::open(encoded(it.key()).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0 && errno == ENOENT)
                continue; // renamed away or removed: its folder is synced
            if (fd < 0) {
                *reason = QString::fromLocal8Bit(std::strerror(errno));
                return it.key();
            }
            const bool ok = SyncFile(fd, it.key(), false, reason);
            ::close(fd);
            if (!ok)
                return it.key();
        }
        for (auto it = folders_.cbegin(); it != folders_.cend(); ++it) {
            if (!QFileInfo::exists(it.key()))
                continue; // never made: no entry of it changed
            if (!SyncFolder(it.key(), reason))
                return it.key();
        }
    } else {
        for (auto it = anchors_.cbegin(); it != anchors_.cend(); ++it) {
            if (!SyncFileSystem(it.value(), reason))
                return it.value();
        }
    }
    // Reached only when every sync succeeded. A failure returns earlier and keeps all that was
    // noted, so a later call tries the whole set again.
    data_.clear();
    folders_.clear();
    anchors_.clear();
    return QString();
}

void PendingSyncs::anchor(uint64_t device, const QString& path) {
    if (!anchors_.contains(device))
        anchors_.insert(device, QFileInfo(path).absolutePath());
}

void NoteFileEvent(FileEventKind kind, const QString& path, int fd, const QString& from) {
    if (!activeLog)
        return;
    FileEvent e;
    e.kind = kind;
    e.path = QFileInfo(path).absoluteFilePath();
    if (!from.isEmpty())
        e.from = QFileInfo(from).absoluteFilePath();
    struct stat s {};
    if (fd >= 0 && ::fstat(fd, &s) == 0)
        e.device = static_cast<uint64_t>(s.st_dev);
    else
        e.device = DeviceOf(path);
    // Walks from the innermost log outwards, so an outer log also gets what happens while an inner
    // one lives.
    for (FileEventLog* log = activeLog; log; log = log->previous_)
        log->events_.push_back(e);
}

FileEventLog::FileEventLog() : previous_(activeLog) {
    activeLog = this;
}

// Logs must end in the reverse order of their making, or activeLog would point to one already
// gone.
FileEventLog::~FileEventLog() {
    activeLog = previous_;
}

SyncsFail::SyncsFail(uint64_t after) : previousFrom_(failFrom) {
    // Counted from now: after 10 syncs, an after of 2 gives 12. A nested SyncsFail replaces this
    // limit until its destructor restores it.
    failFrom = syncs.load() + after;
    ++failingSyncs;
}

SyncsFail::~SyncsFail() {
    --failingSyncs;
    failFrom = previousFrom_;
}

} // namespace bv
