#include "platform/plainfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv::platform {

int OpenPlainFile(const QString& path, int flags, int mode, unsigned* notPlain, qint64* size) {
    if (notPlain)
        *notPlain = 0;
    const int fd =
        ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) {
        // Only a pipe that nobody reads refuses a non-blocking open for writing so.
        if (errno == ENXIO && notPlain)
            *notPlain = S_IFIFO;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (notPlain)
            *notPlain = st.st_mode;
        errno = EACCES;
        return -1;
    }
    if (size)
        *size = st.st_size;
    // Only the status flags change: those asked for, without the one added here.
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool OpenPlainFile(QFile& file, QIODevice::OpenMode mode, int createMode) {
    const int flags = (mode & QIODevice::Append) ? O_WRONLY | O_CREAT | O_APPEND : O_RDONLY;
    const int fd = OpenPlainFile(file.fileName(), flags, createMode);
    if (fd < 0)
        return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace bv::platform
