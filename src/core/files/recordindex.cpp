#include "core/files/recordindex.h"

#include "core/files/recordfile.h"

#include <QFile>
#include <ctime>
#include <sys/stat.h>

namespace bv {

namespace {

// Longer than the coarsest time stamp of a file system the data may live on
// (two seconds on FAT): a write this long after another always changes the times.
constexpr qint64 SettleNs = 2'000'000'000;

qint64 nanoseconds(const timespec& t) {
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

} // namespace

RecordFileIndex::Stamp RecordFileIndex::stampOf(const QString& path) {
    RecordFileIndex::Stamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = static_cast<quint64>(st.st_dev);
    s.inode = static_cast<quint64>(st.st_ino);
    s.size = static_cast<qint64>(st.st_size);
    s.modified = nanoseconds(st.st_mtim);
    s.changed = nanoseconds(st.st_ctim);
    return s;
}

RecordFileIndex::RecordFileIndex(int recordLength, KeyOf keyOf)
    : length_(recordLength), keyOf_(std::move(keyOf)) {}

bool RecordFileIndex::contains(const QString& path, const QString& key) {
    // The clock is read before the stamp: a write after this moment is later than it.
    const qint64 now = nowNs();
    const Stamp stamp = stampOf(path);
    if (!read_ || path != path_ || stamp != stamp_ || !settled_) {
        readKeys(path);
        path_ = path;
        stamp_ = stamp;
        settled_ = now - std::max(stamp.modified, stamp.changed) >= SettleNs;
    }
    return keys_.contains(key);
}

void RecordFileIndex::readKeys(const QString& path) {
    QList<QByteArray> records = RecordFile::readAll(path, length_);
    // The same records as the keys were read from: the same keys.
    if (read_ && path == path_ && records == records_)
        return;
    keys_.clear();
    for (const QByteArray& r : records) {
        const QString k = keyOf_(r);
        if (!k.isEmpty())
            keys_.insert(k);
    }
    records_ = std::move(records);
    read_ = true;
}

void RecordFileIndex::drop() {
    read_ = false;
    path_.clear();
    stamp_ = Stamp();
    settled_ = false;
    records_.clear();
    keys_.clear();
}

} // namespace bv
