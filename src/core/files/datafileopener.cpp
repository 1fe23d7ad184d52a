#include "core/files/datafileopener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// The test seam: a file refusing writes, and with what.
QString& refusingPath() {
    static QString path;
    return path;
}
int refusingCode = 0;

const QString RefusalStart = QStringLiteral("it is a link leading out of the data folder");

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

QString DataFileRefusal(const QString& path) {
    DataFolder& d = dataFolder();
    if (d.real.isEmpty() || path.isEmpty())
        return QString();
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!within(file, d.named) && !within(file, d.real))
        return QString();
    if (file == d.named || file == d.real)
        return QString();
    struct stat st {};
    QString real;
    if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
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

bool IsDataFileRefusal(const QString& reason) {
    return reason.startsWith(RefusalStart);
}

int OpenDataFile(const QString& path, int flags, QString* reason, int mode) {
    QString refusal = DataFileRefusal(path);
    if (refusal.isEmpty() && writes(flags) && !refusingPath().isEmpty() &&
        QDir::cleanPath(path) == refusingPath())
        refusal = QString::fromLocal8Bit(std::strerror(refusingCode));
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        errno = EACCES; // after the text is made, which may set it
        return -1;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
    if (fd < 0 && reason) {
        const int code = errno;
        *reason = QString::fromLocal8Bit(std::strerror(code));
        errno = code;
    }
    return fd;
}

bool OpenDataFile(QFile& file, QIODevice::OpenMode mode, QString* reason) {
    QString refusal = DataFileRefusal(file.fileName());
    if (refusal.isEmpty() && (mode & QIODevice::WriteOnly) && !refusingPath().isEmpty() &&
        QDir::cleanPath(file.fileName()) == refusingPath())
        refusal = QString::fromLocal8Bit(std::strerror(refusingCode));
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return false;
    }
    if (file.open(mode))
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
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

DataFileRefusesWrites::DataFileRefusesWrites(const QString& path, int code) {
    refusingPath() = QDir::cleanPath(path);
    refusingCode = code;
}

DataFileRefusesWrites::~DataFileRefusesWrites() {
    refusingPath().clear();
    refusingCode = 0;
}

} // namespace bv
