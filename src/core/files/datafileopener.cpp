#include "core/files/datafileopener.h"

#include "platform/plainfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv {

namespace {

struct DataFolder {
    QString named;                       // as the settings name it, made absolute
    QString real;                        // its links followed
    QHash<QString, QString> realFolders; // folders of files asked about -> their real place
};

DataFolder& dataFolder() {
    static DataFolder folder;
    return folder;
}

// The test seams: a file refusing writes, and with what; one refusing every open.
QString& refusingPath() {
    static QString path;
    return path;
}
int refusingCode = 0;
QString& closedPath() {
    static QString path;
    return path;
}
int closedCode = 0;

// The seams' refusal of an open of path, writing or not; empty when none.
QString seamRefusal(const QString& path, bool writing) {
    if (writing && !refusingPath().isEmpty() && QDir::cleanPath(path) == refusingPath())
        return QString::fromLocal8Bit(std::strerror(refusingCode));
    if (!closedPath().isEmpty() && QDir::cleanPath(path) == closedPath())
        return QString::fromLocal8Bit(std::strerror(closedCode));
    return QString();
}

const QString RefusalStart = QStringLiteral("it is a link leading out of the data folder");
const QString NotAFileEnd = QStringLiteral(", not a file");
const QString DanglingEnd = QStringLiteral(", which is not there");

// What a file's mode says it is, when it is no plain file.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("something other");
}

QString notAFile(mode_t mode) {
    return QStringLiteral("it is ") + kindOf(mode) + NotAFileEnd;
}

bool within(const QString& path, const QString& folder) {
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

QString realPath(const QString& path) {
    char buf[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buf))
        return QString();
    return QFile::decodeName(buf);
}

bool writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_TRUNC | O_APPEND)) != 0;
}

QString joined(const QString& folder, const QStringList& rest) {
    return rest.isEmpty() ? folder
                          : QDir::cleanPath(folder + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

QString realPlace(const QString& path, int hops) {
    if (hops > 40)
        return QString(); // a loop of links
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    for (;;) {
        struct stat st {};
        if (::lstat(QFile::encodeName(at).constData(), &st) == 0) {
            const QString real = realPath(at);
            if (!real.isEmpty())
                return joined(real, rest);
            if (!S_ISLNK(st.st_mode))
                return QString();
            // A link to what is not there yet: where it points.
            const QString target = QFile::symLinkTarget(at);
            return target.isEmpty() ? QString() : realPlace(joined(target, rest), hops + 1);
        }
        if (errno != ENOENT && errno != ENOTDIR) // not there, or under a file
            return QString();
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            return QString();
        rest.prepend(QFileInfo(at).fileName());
        at = parent;
    }
}

} // namespace

QString RealPlace(const QString& path) {
    return realPlace(path, 0);
}

void SetDataFolder(const QString& folder) {
    DataFolder& d = dataFolder();
    d.named = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    d.real = folder.isEmpty() ? QString() : realPath(folder);
    d.realFolders.clear();
}

QString NotAPlainFile(const QString& path) {
    if (path.isEmpty())
        return QString();
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // stat never opens what it asks about: a pipe is not waited on.
    if (::stat(name.constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? QString() : notAFile(st.st_mode);
    if (errno == ENOENT && ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A link to nothing: a write would make a file where it points, or
        // take the link's place; neither is the school's file.
        return QStringLiteral("it is a link to ") +
               QDir::toNativeSeparators(QFile::symLinkTarget(path)) + DanglingEnd;
    }
    return QString();
}

bool IsNotAPlainFile(const QString& reason) {
    return reason.startsWith(QLatin1String("it is ")) &&
           (reason.endsWith(NotAFileEnd) || reason.endsWith(DanglingEnd));
}

namespace {

// named: what lstat says of the path, null when it is not there.
QString linkOutRefusal(const QString& path, const struct stat* named) {
    DataFolder& d = dataFolder();
    if (d.real.isEmpty() || path.isEmpty())
        return QString();
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!within(file, d.named) && !within(file, d.real))
        return QString();
    if (file == d.named || file == d.real)
        return QString();
    QString real;
    if (named && S_ISLNK(named->st_mode)) {
        // A link to a file not made yet: writing would make it where it points.
        real = RealPlace(file);
        if (real.isEmpty())
            return RefusalStart + QStringLiteral(" (where it leads cannot be told)");
    } else {
        const QString folder = QFileInfo(file).path();
        auto it = d.realFolders.constFind(folder);
        if (it == d.realFolders.cend()) {
            const QString realFolder = realPath(folder);
            if (realFolder.isEmpty())
                return QString(); // no such folder: the open says so
            it = d.realFolders.insert(folder, realFolder);
        }
        real = *it + QLatin1Char('/') + QFileInfo(file).fileName();
    }
    if (within(real, d.real))
        return QString();
    return RefusalStart + QStringLiteral(", to ") + QDir::toNativeSeparators(real);
}

} // namespace

namespace {

// DataFileRefusal, with what is there: plain, when given, is what the name
// leads to when it is a plain file (its links followed), and there whether it is.
QString dataFileRefusal(const QString& path, struct stat* plain, bool* there) {
    if (there)
        *there = false;
    if (path.isEmpty())
        return QString();
    // One look at the name serves both checks unless it is a link.
    struct stat named {};
    const QByteArray name = QFile::encodeName(path);
    const bool found = ::lstat(name.constData(), &named) == 0;
    const bool nothingThere = !found && errno == ENOENT;
    if (QString outside = linkOutRefusal(path, found ? &named : nullptr); !outside.isEmpty())
        return outside;
    if (found && !S_ISLNK(named.st_mode)) {
        if (!S_ISREG(named.st_mode))
            return notAFile(named.st_mode);
        if (plain)
            *plain = named;
        if (there)
            *there = true;
        return QString();
    }
    if (nothingThere)
        return QString();
    QString refusal = NotAPlainFile(path);
    if (refusal.isEmpty() && (plain || there)) {
        struct stat led {};
        if (::stat(name.constData(), &led) == 0 && S_ISREG(led.st_mode)) {
            if (plain)
                *plain = led;
            if (there)
                *there = true;
        }
    }
    return refusal;
}

} // namespace

QString DataFileRefusal(const QString& path) {
    return dataFileRefusal(path, nullptr, nullptr);
}

bool DataFileReadable(const QString& path, QString* reason, qint64* size) {
    struct stat plain {};
    bool there = false;
    QString refusal = dataFileRefusal(path, &plain, &there);
    if (refusal.isEmpty())
        refusal = seamRefusal(path, false);
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        errno = EACCES; // after the text is made, which may set it
        return false;
    }
    if (!there) {
        errno = ENOENT;
        return false;
    }
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0) {
        const int code = errno;
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(code));
        errno = code;
        return false;
    }
    if (size)
        *size = plain.st_size;
    return true;
}

bool IsDataFileRefusal(const QString& reason) {
    return reason.startsWith(RefusalStart) || IsNotAPlainFile(reason);
}

int OpenDataFile(const QString& path, int flags, QString* reason, int mode, qint64* size) {
    QString refusal = DataFileRefusal(path);
    if (refusal.isEmpty())
        refusal = seamRefusal(path, writes(flags));
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        errno = EACCES; // after the text is made, which may set it
        return -1;
    }
    // Not waiting on what the name turned into since it was asked about: a
    // pipe opened so returns at once (or fails, with no reader), and is refused.
    unsigned found = 0;
    const int fd = platform::OpenPlainFile(path, flags, mode, &found, size);
    if (fd < 0) {
        const int code = errno;
        if (reason)
            *reason = found ? notAFile(found) : QString::fromLocal8Bit(std::strerror(code));
        errno = code;
    }
    return fd;
}

bool OpenDataFile(QFile& file, QIODevice::OpenMode mode, QString* reason, qint64* size) {
    QString refusal = DataFileRefusal(file.fileName());
    if (refusal.isEmpty())
        refusal = seamRefusal(file.fileName(), (mode & QIODevice::WriteOnly) != 0);
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return false;
    }
    if (!file.open(mode)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    // What was asked about above is what was opened.
    struct stat st {};
    if (::fstat(file.handle(), &st) == 0 && !S_ISREG(st.st_mode)) {
        file.close();
        if (reason)
            *reason = notAFile(st.st_mode);
        return false;
    }
    if (size)
        *size = st.st_size;
    return true;
}

std::optional<QByteArray> ReadOpenDataFile(int fd, qint64 size, QString* reason) {
    QByteArray bytes(qsizetype(std::max<qint64>(size, 0)), Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        ssize_t n;
        if (have < bytes.size()) {
            n = ::pread(fd, bytes.data() + have, size_t(bytes.size() - have), off_t(have));
        } else {
            // Full as sized: its end is asked with a small read, not a buffer
            // twice the file's length.
            char more[4096];
            n = ::pread(fd, more, sizeof more, off_t(have));
            if (n > 0)
                bytes.append(more, n);
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (reason)
                *reason = QString::fromLocal8Bit(std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0)
            break;
        have += n;
    }
    bytes.truncate(have);
    return bytes;
}

std::optional<QByteArray> ReadDataFileBytes(const QString& path, QString* reason) {
    // Sized once from the open file.
    qint64 size = 0;
    // Left non-blocking, which a plain file does not heed: one call fewer.
    const int fd = OpenDataFile(path, O_RDONLY | O_NONBLOCK, reason, 0666, &size);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes = ReadOpenDataFile(fd, size, reason);
    ::close(fd);
    return bytes;
}

bool RemoveDataFile(const QString& path, QString* reason) {
    if (!refusingPath().isEmpty() && QDir::cleanPath(path) == refusingPath() &&
        QFileInfo::exists(path)) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(refusingCode));
        return false;
    }
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    const int code = errno;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(code));
    errno = code;
    return false;
}

QString FolderWriteRefusal(const QString& folder) {
    if (!refusingPath().isEmpty() && QDir::cleanPath(folder) == refusingPath())
        return QString::fromLocal8Bit(std::strerror(refusingCode));
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return QString();
    const int code = errno;
    if (code != EROFS && code != EACCES && code != EPERM)
        return QString();
    return QString::fromLocal8Bit(std::strerror(code));
}

DataFileRefusesOpening::DataFileRefusesOpening(const QString& path, int code) {
    closedPath() = QDir::cleanPath(path);
    closedCode = code;
}

DataFileRefusesOpening::~DataFileRefusesOpening() {
    closedPath().clear();
    closedCode = 0;
}

DataFileRefusesWrites::DataFileRefusesWrites(const QString& path, int code) {
    refusingPath() = QDir::cleanPath(path);
    refusingCode = code;
}

DataFileRefusesWrites::~DataFileRefusesWrites() {
    refusingPath().clear();
    refusingCode = 0;
}

} // namespace bv
