#include "platform/folderlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bv::platform {

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

LockHolder readHolder(int fd) {
    char buffer[512];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    LockHolder holder;
    if (n <= 0)
        return holder;
    const QStringList lines =
        QString::fromUtf8(buffer, static_cast<qsizetype>(n)).split(QLatin1Char('\n'));
    holder.program = lines.value(0).trimmed();
    holder.process = lines.value(1).trimmed().toLongLong();
    holder.host = lines.value(2).trimmed();
    return holder;
}

void writeHolder(int fd, const QString& program) {
    const QByteArray text = program.toUtf8() + '\n' + QByteArray::number(qint64(::getpid())) +
                            '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    // Who holds it is only told to a copy that is refused; a failed write
    // leaves the lock as good as ever.
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.constData(), size_t(text.size()), 0);
}

} // namespace

FolderLock::~FolderLock() {
    unlock();
}

void FolderLock::unlock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor drops the lock
    fd_ = -1;
    lockedPath_.clear();
}

FolderLock::Result FolderLock::tryLock(const QString& folder, const QString& name,
                                       const QString& program) {
    path_ = QDir(folder).filePath(name);
    holder_ = {};
    error_.clear();
    const QString canonical = QFileInfo(path_).canonicalFilePath();
    if (fd_ >= 0 && !canonical.isEmpty() && canonical == lockedPath_)
        return Result::Locked;

    const QByteArray encoded = QFile::encodeName(path_);
    // Never through a link: the lock must be the folder's own file. Nor waited
    // on: a named pipe in its place would hold a blocking open for good.
    int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                    0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        error_ = errorText(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            holder_ = readHolder(fd);
        else
            error_ = errorText(error);
        ::close(fd);
        return error == EWOULDBLOCK ? Result::Held : Result::Failed;
    }
    unlock();
    fd_ = fd;
    lockedPath_ = QFileInfo(path_).canonicalFilePath();
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR)
        writeHolder(fd, program);
    return Result::Locked;
}

} // namespace bv::platform
