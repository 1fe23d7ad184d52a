#pragma once

#include "core/files/wholerecords.h"

#include <QByteArray>
#include <QDirIterator>
#include <QMap>
#include <QRandomGenerator>
#include <QString>

namespace bv::test {

// Bytes of every value, the same for the same seed: what a damaged disk or a
// file filled with noise leaves.
inline QByteArray RandomBytes(int length, quint32 seed) {
    QByteArray out(length, '\0');
    QRandomGenerator random(seed);
    for (char& b : out)
        b = static_cast<char>(random.bounded(256));
    return out;
}

// Every record file under a folder (a name the gate knows the shape of), by
// its path there, with what the gate says of it: empty when it is whole.
inline QMap<QString, QString> RecordFileRefusalsUnder(const QString& folder) {
    QMap<QString, QString> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (RecordShapeOf(it.fileName()))
            out.insert(QDir(folder).relativeFilePath(path), RecordFileRefusal(path));
    }
    return out;
}

} // namespace bv::test
