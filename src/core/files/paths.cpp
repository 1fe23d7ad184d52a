#include "core/files/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace bv {

QString resolveCase(const QString& folder, const QString& name) {
    QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    if (dir.exists()) {
        const auto entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entries) {
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(e);
        }
    }
    return dir.filePath(name);
}

QString resolvePath(const QString& folder, const QString& relative) {
    QString current = folder;
    const auto parts = QString(relative)
                           .replace(QLatin1Char('\\'), QLatin1Char('/'))
                           .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : parts)
        current = resolveCase(current, p);
    return current;
}

bool pathExists(const QString& path) {
    return QFileInfo::exists(path);
}
bool folderExists(const QString& path) {
    return QFileInfo(path).isDir();
}

bool replaceFileAtomically(const QString& path, const QByteArray& data, bool ownerOnly,
                           QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (ownerOnly)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(data) != data.size()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace bv
