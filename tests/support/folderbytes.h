#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace bv::test {

// Every file under a folder, its subfolders too, by path relative to it.
inline QMap<QString, QByteArray> BytesUnder(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A named pipe is never opened: nothing would write to it.
        if (!QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) {
            out.insert(QDir(folder).relativeFilePath(path), QByteArray("(not a file)"));
            continue;
        }
        QFile f(path);
        out.insert(QDir(folder).relativeFilePath(path),
                   f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
    }
    return out;
}

} // namespace bv::test
