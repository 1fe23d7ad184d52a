#include "core/files/recordfile.h"

#include "core/files/paths.h"

#include <QDir>
#include <QFileInfo>

namespace bv {

RecordFile::RecordFile(QString path, int recordLength)
    : path_(std::move(path)), length_(recordLength), file_(path_) {}

RecordFile::~RecordFile() {
    close();
}

bool RecordFile::open(bool create) {
    close();
    if (!create && !QFileInfo::exists(path_)) {
        error_ = QStringLiteral("File not found");
        return false;
    }
    // Unbuffered: a write fails where it is made, not at a later flush.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

bool RecordFile::openReadOnly() {
    close();
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

void RecordFile::close() {
    if (file_.isOpen())
        file_.close();
}

int RecordFile::count() const {
    qint64 size = file_.isOpen() ? file_.size() : QFileInfo(path_).size();
    if (size <= 0)
        return 0;
    return static_cast<int>(size / length_);
}

std::optional<QByteArray> RecordFile::read(int n) {
    if (!file_.isOpen() && !openReadOnly())
        return std::nullopt;
    if (n < 1 || n > count())
        return std::nullopt;
    if (!file_.seek(static_cast<qint64>(n - 1) * length_)) {
        error_ = file_.errorString();
        return std::nullopt;
    }
    QByteArray b = file_.read(length_);
    if (b.size() != length_) {
        error_ = file_.errorString();
        return std::nullopt;
    }
    return b;
}

bool RecordFile::write(int n, const QByteArray& record) {
    if (record.size() != length_) {
        error_ = QStringLiteral("Record of the wrong length");
        return false;
    }
    if (!file_.isOpen() || !file_.isWritable()) {
        if (!open(true))
            return false;
    }
    if (n < 1 || n > count() + 1) {
        error_ = QStringLiteral("Bad record number");
        return false;
    }
    const qint64 offset = static_cast<qint64>(n - 1) * length_;
    const bool extends = n == count() + 1;
    if (!file_.seek(offset)) {
        error_ = file_.errorString();
        return false;
    }
    if (!writeFully(file_, record, &error_)) {
        // A record that could not be added whole is not left in part.
        if (extends)
            file_.resize(offset);
        return false;
    }
    return true;
}

int RecordFile::append(const QByteArray& record) {
    if (!file_.isOpen() || !file_.isWritable()) {
        if (!open(true))
            return 0;
    }
    // A partial record at the end (a damaged file) is overwritten, not extended.
    int n = count() + 1;
    return write(n, record) ? n : 0;
}

QList<QByteArray> RecordFile::readAll(const QString& path, int recordLength) {
    QList<QByteArray> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray all = f.readAll();
    for (qsizetype off = 0; off + recordLength <= all.size(); off += recordLength)
        out.append(all.mid(off, recordLength));
    return out;
}

bool RecordFile::writeAll(const QString& path, const QList<QByteArray>& records, bool ownerOnly,
                          QString* error) {
    QByteArray data;
    for (const auto& r : records)
        data.append(r);
    return replaceFileAtomically(path, data, ownerOnly, error);
}

bool RecordFile::removeRecords(const QString& path, int recordLength,
                               const std::function<bool(int, const QByteArray&)>& keep,
                               QString* error) {
    const QList<QByteArray> all = readAll(path, recordLength);
    QList<QByteArray> kept;
    for (int i = 0; i < all.size(); ++i) {
        if (keep(i + 1, all[i]))
            kept.append(all[i]);
    }
    QFileInfo info(path);
    const QString copy = info.dir().filePath(QStringLiteral("CopyOf") + info.fileName());
    if (QFileInfo::exists(path)) {
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) {
            if (error)
                *error = QStringLiteral("Could not keep a copy of ") + info.fileName();
            return false;
        }
    }
    QFile::Permissions perms =
        QFileInfo::exists(path) ? QFile(path).permissions() : QFile::Permissions();
    bool ownerOnly = QFileInfo::exists(path) && !(perms & QFileDevice::ReadOther) &&
                     !(perms & QFileDevice::ReadGroup);
    return writeAll(path, kept, ownerOnly, error);
}

} // namespace bv
