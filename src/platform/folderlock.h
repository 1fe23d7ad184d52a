#pragma once

#include <QString>

namespace bv::platform {

// The lock files of the two programs in the data folder. The names-file
// program also takes the office program's lock while it writes a student file.
// The two programs, as each names itself in the lock it holds.
inline const QString OfficeProgram = QStringLiteral("BV81-S");
inline const QString NamesProgram = QStringLiteral("BV81-N");
inline const QString OfficeLockName = OfficeProgram + QStringLiteral(".lock");
inline const QString NamesLockName = NamesProgram + QStringLiteral(".lock");

// Who holds a lock, as the holder wrote it into the lock file.
struct LockHolder {
    QString program; // empty when the holder has not written it yet
    qint64 process = 0;
    QString host;
};

// An OS lock (flock) on a file in a folder, taken without waiting. It is held
// while this object lives or until unlock(), and the system drops it when the
// process ends however it ends, so a lock file left behind never keeps anyone
// out. Each open of the file locks on its own: a second lock in the same
// process is refused as one in another process is.
class FolderLock {
public:
    enum class Result { Locked, Held, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock file `name` in `folder` (made when missing) and writes
    // `program`, this process and this machine into it. Held: another holds
    // it, holder() says who, and nothing was written. Failed: error() says
    // why. A lock already held here on the same file stays held; one on
    // another file is given up once the new one is taken.
    Result tryLock(const QString& folder, const QString& name, const QString& program);
    void unlock();

    bool isLocked() const { return fd_ >= 0; }
    // The lock file last tried.
    const QString& path() const { return path_; }
    const LockHolder& holder() const { return holder_; }
    const QString& error() const { return error_; }

private:
    int fd_ = -1;
    QString path_;
    QString lockedPath_; // canonical, while locked
    LockHolder holder_;
    QString error_;
};

} // namespace bv::platform
