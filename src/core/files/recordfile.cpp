#include "core/files/recordfile.h"

#include "core/files/datafileopener.h"
#include "core/files/filesync.h"
#include "core/files/paths.h"
#include "core/files/wholerecords.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace bv {

namespace {

// Records fetched with one read when a file is read in order.
constexpr int ReadAheadRecords = 64;

// Writes through any RecordFile of the program and whole-file replaces, counted,
// so that records one file object read ahead are never used after another
// object changed the file.
quint64 programWrites = 0;
// Of those, the ones that may have made a file shorter (a file put back,
// replaced or removed): a record count known before one is asked again.
quint64 programShrinks = 0;

RecordFile::WriteWatch& writeWatch() {
    static RecordFile::WriteWatch watch;
    return watch;
}

} // namespace

void RecordFile::setWriteWatch(WriteWatch watch) {
    writeWatch() = std::move(watch);
}

void RecordFile::noteOutsideWrite() {
    ++programWrites;
    ++programShrinks;
}

void RecordFile::noteOutsideWriteInPlace() {
    ++programWrites;
}

int RecordFile::knownCount() const {
    return countShrinks_ == programShrinks ? knownCount_ : 0;
}

void RecordFile::noteCount(int atLeast, bool exact) {
    knownCount_ = exact ? atLeast : std::max(knownCount(), atLeast);
    countShrinks_ = programShrinks;
}

RecordFile::RecordFile(QString path, int recordLength)
    : path_(std::move(path)), length_(recordLength), file_(path_) {}

RecordFile::~RecordFile() {
    close();
}

bool RecordFile::openFor(QIODevice::OpenMode mode) {
    close();
    // Unbuffered: every write reaches the file at once, and reads are sized here.
    qint64 size = 0;
    if (!OpenDataFile(file_, mode | QIODevice::Unbuffered, &error_, &size))
        return false;
    // A file cut within a record is neither read nor written (the gate; the
    // records' bytes are checked as they are read).
    if (const QString cut = RecordLengthRefusal(path_, size, length_); !cut.isEmpty()) {
        file_.close();
        error_ = cut;
        return false;
    }
    noteCount(heldAsMissing_ || size <= 0 ? 0 : static_cast<int>(size / length_), true);
    return true;
}

bool RecordFile::refuseDamaged(const QByteArray& bytes, int firstRecord) {
    if (!shapeAsked_) {
        shape_ = RecordShapeFor(path_, length_);
        shapeAsked_ = true;
    }
    if (!shape_)
        return false;
    const QString damage = RecordBytesDamage(bytes, *shape_, firstRecord);
    if (damage.isEmpty())
        return false;
    error_ = DamageRefusal(path_, damage);
    dropReadAhead();
    return true;
}

bool RecordFile::open(bool create) {
    if (!refusal_.isEmpty() && (heldAsMissing_ || !QFileInfo::exists(path_))) {
        close();
        error_ = refusal_;
        return false;
    }
    if (!create && !QFileInfo::exists(path_)) {
        close();
        error_ = QStringLiteral("File not found");
        return false;
    }
    return openFor(QIODevice::ReadWrite);
}

QString RecordFile::openCheckedWhole(const RecordShape& shape, bool* opened) {
    *opened = false;
    // One open serves both: the file is read through the descriptor it is kept open by.
    if (open(true)) {
        if (std::optional<QByteArray> all =
                ReadOpenDataFile(file_.handle(), static_cast<qint64>(knownCount()) * length_)) {
            if (QString damage = RecordBytesDamage(*all, shape); !damage.isEmpty()) {
                close();
                return damage;
            }
            keepWholeRead(std::move(*all));
            *opened = true;
            return QString();
        }
        close();
    }
    // Not opened, or not read so: checked as its name reads, then opened if whole.
    QByteArray whole;
    if (QString damage = RecordFileDamage(path_, shape, &whole); !damage.isEmpty())
        return damage;
    if (!open(true))
        return QString();
    keepWholeRead(std::move(whole));
    *opened = true;
    return QString();
}

bool RecordFile::openReadOnly() {
    if (heldAsMissing_) {
        close();
        error_ = refusal_;
        return false;
    }
    return openFor(QIODevice::ReadOnly);
}

void RecordFile::close() {
    if (file_.isOpen())
        file_.close();
    dropReadAhead();
}

void RecordFile::dropReadAhead() {
    ahead_.clear();
    aheadStart_ = -1;
    lastRead_ = 0;
}

void RecordFile::keepWholeRead(QByteArray bytes) {
    wholeRead_ = std::move(bytes);
    wholeReadWrites_ = programWrites;
    wholeReadKept_ = true;
    checkedWhole_ = true;
}

std::optional<QByteArray> RecordFile::keptWholeRead() const {
    if (!wholeReadKept_ || wholeReadWrites_ != programWrites ||
        QFileInfo(path_).size() != wholeRead_.size())
        return std::nullopt;
    return wholeRead_;
}

bool RecordFile::unchangedSinceChecked() const {
    if (!checkedWhole_ || heldAsMissing_ || !refusal_.isEmpty() || !file_.isOpen())
        return false;
    struct stat open {};
    struct stat named {};
    if (::fstat(file_.handle(), &open) != 0 ||
        ::stat(QFile::encodeName(path_).constData(), &named) != 0)
        return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino &&
           named.st_size == static_cast<qint64>(knownCount()) * length_ &&
           countShrinks_ == programShrinks;
}

bool RecordFile::canWrite(int n) const {
    return n >= 1 && (n <= knownCount() + 1 || n <= count() + 1);
}

int RecordFile::count() const {
    if (heldAsMissing_)
        return 0;
    qint64 size = file_.isOpen() ? file_.size() : QFileInfo(path_).size();
    if (size <= 0)
        return 0;
    return static_cast<int>(size / length_);
}

std::optional<QByteArray> RecordFile::read(int n) {
    if (!file_.isOpen() && !openReadOnly())
        return std::nullopt;
    if (n < 1)
        return std::nullopt;
    const qint64 offset = static_cast<qint64>(n - 1) * length_;
    const bool inOrder = n == lastRead_ + 1;
    lastRead_ = n;
    if (aheadStart_ >= 0 && aheadWrites_ == programWrites && offset >= aheadStart_ &&
        offset + length_ <= aheadStart_ + ahead_.size())
        return ahead_.mid(offset - aheadStart_, length_);

    // A record on its own, unless the file is being read in order.
    const int records = inOrder ? ReadAheadRecords : 1;
    ahead_.clear();
    aheadStart_ = -1;
    if (!file_.seek(offset)) {
        error_ = file_.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file_.read(static_cast<qint64>(records) * length_);
    // Past the end, or a trailing partial record: not a record.
    if (bytes.size() < length_) {
        error_ = bytes.isEmpty() && file_.error() == QFileDevice::NoError
                     ? QStringLiteral("Past the end of the file")
                     : file_.errorString();
        return std::nullopt;
    }
    bytes.truncate(bytes.size() / length_ * length_);
    if (refuseDamaged(bytes, n))
        return std::nullopt;
    noteCount(n + static_cast<int>(bytes.size() / length_) - 1);
    ahead_ = bytes;
    aheadStart_ = offset;
    aheadWrites_ = programWrites;
    return ahead_.left(length_);
}

std::optional<QList<QByteArray>> RecordFile::readAllRecords() {
    if (heldAsMissing_)
        return QList<QByteArray>(); // as a missing file: no records
    if (!file_.isOpen() && !openReadOnly())
        return std::nullopt;
    if (!file_.seek(0)) {
        error_ = file_.errorString();
        return std::nullopt;
    }
    const QByteArray all = file_.readAll();
    if (file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        return std::nullopt;
    }
    if (refuseDamaged(all, 1))
        return std::nullopt;
    checkedWhole_ = true;
    QList<QByteArray> out;
    out.reserve(all.size() / length_);
    for (qsizetype off = 0; off + length_ <= all.size(); off += length_)
        out.append(all.mid(off, length_));
    noteCount(static_cast<int>(out.size()), true);
    return out;
}

void RecordFile::noteWrite(qint64 offset, const QByteArray& bytes) {
    const bool aheadCurrent = aheadWrites_ == programWrites;
    ++programWrites;
    if (aheadStart_ < 0)
        return;
    if (!aheadCurrent) {
        dropReadAhead();
        return;
    }
    // The bytes written replace what was read ahead of them.
    const qint64 from = std::max(offset, aheadStart_);
    const qint64 to = std::min(offset + bytes.size(), aheadStart_ + ahead_.size());
    if (from < to)
        std::memcpy(ahead_.data() + (from - aheadStart_), bytes.constData() + (from - offset),
                    static_cast<std::size_t>(to - from));
    aheadWrites_ = programWrites;
}

bool RecordFile::write(int n, const QByteArray& record) {
    return writeRecords(n, {record}, false);
}

bool RecordFile::writeDurably(int n, const QByteArray& record) {
    return writeRecords(n, {record}, true);
}

bool RecordFile::writeRun(int first, const QList<QByteArray>& records) {
    return writeRecords(first, records, false);
}

bool RecordFile::writeRecords(int first, const QList<QByteArray>& records, bool durable) {
    if (!refusal_.isEmpty()) {
        error_ = refusal_;
        return false;
    }
    QByteArray bytes;
    bytes.reserve(records.size() * length_);
    for (const QByteArray& r : records) {
        if (r.size() != length_) {
            error_ = QStringLiteral("Record of the wrong length");
            return false;
        }
        bytes.append(r);
    }
    if (!file_.isOpen() || !file_.isWritable()) {
        if (!open(true))
            return false;
    }
    // Records are written where records are, or right after the last: never a gap.
    if (first > knownCount() + 1)
        noteCount(count(), true);
    if (first < 1 || first > knownCount() + 1) {
        error_ = QStringLiteral("Bad record number");
        return false;
    }
    if (writeWatch()) {
        for (int i = 0; i < records.size(); ++i)
            writeWatch()(*this, first + i, records[i]);
    }
    const qint64 offset = static_cast<qint64>(first - 1) * length_;
    const int last = first - 1 + static_cast<int>(records.size());
    // Only a write past the records known to be there can leave a part of one
    // (a file the program made shorter since is asked again: knownCount).
    const int wholeBefore = last > knownCount() ? count() : knownCount();
    bool written = file_.seek(offset);
    if (!written)
        error_ = file_.errorString();
    else
        written = writeFully(file_, bytes, &error_);
    if (written && durable)
        written = SyncFile(file_.handle(), path_, false, &error_);
    if (!written) {
        // Records that could not be added whole (a full disk), or made durable,
        // are not left in part, nor is a partial record that stood at the end.
        if (last > wholeBefore)
            file_.resize(static_cast<qint64>(wholeBefore) * length_);
        dropReadAhead();
        ++programWrites;
        return false;
    }
    noteCount(last);
    noteWrite(offset, bytes);
    return true;
}

int RecordFile::append(const QByteArray& record) {
    return appendRecord(record, false);
}

int RecordFile::appendDurably(const QByteArray& record) {
    return appendRecord(record, true);
}

int RecordFile::appendRecord(const QByteArray& record, bool durable) {
    if (!refusal_.isEmpty()) {
        error_ = refusal_;
        return 0;
    }
    if (!file_.isOpen() || !file_.isWritable()) {
        if (!open(true))
            return 0;
    }
    // Appended only to a whole file: a partial record at the end, or records
    // that were never such records, are kept as they are (the gate). The
    // whole file is read once for it; this object's own writes keep it whole.
    if (!checkedWhole_) {
        if (const QString refusal = RecordFileRefusal(path_, length_); !refusal.isEmpty()) {
            error_ = refusal;
            return 0;
        }
        checkedWhole_ = true;
    }
    noteCount(count(), true);
    const int n = knownCount() + 1;
    return writeRecords(n, {record}, durable) ? n : 0;
}

QList<QByteArray> RecordFile::readAll(const QString& path, int recordLength) {
    QList<QByteArray> out;
    // A file that is not whole gives no records: nothing is computed from it.
    const QByteArray all = ReadRecordBlock(path, recordLength).value_or(QByteArray());
    out.reserve(all.size() / recordLength);
    for (qsizetype off = 0; off + recordLength <= all.size(); off += recordLength)
        out.append(all.mid(off, recordLength));
    return out;
}

bool RecordFile::writeAll(const QString& path, const QList<QByteArray>& records, bool ownerOnly,
                          QString* error) {
    // A file that is not whole is kept as it is: what would replace it was
    // read from it, or stands in for what it holds.
    if (const QString refusal = RecordFileRefusal(path); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QByteArray data;
    for (const auto& r : records)
        data.append(r);
    ++programWrites;
    return replaceFileAtomically(path, data, ownerOnly, error);
}

bool RecordFile::removeRecords(const QString& path, int recordLength,
                               const std::function<bool(int, const QByteArray&)>& keep,
                               QString* error) {
    return RemoveRecords(path, recordLength, keep, error);
}

std::optional<QList<QByteArray>> ReadAllRecordsMade(const QString& path, int recordLength,
                                                    QString* error) {
    RecordFile f(path, recordLength);
    std::optional<QList<QByteArray>> all;
    if (f.open(true))
        all = f.readAllRecords();
    if (!all && error)
        *error = f.errorString();
    return all;
}

namespace {

std::optional<QByteArray> readChecked(const QString& path, int recordLength, QString* error) {
    QString reason;
    std::optional<QByteArray> all = ReadDataFileBytes(path, &reason);
    if (!all) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    // The read checks what it read: a file that is not whole is refused.
    if (const QString refusal = RecordBytesRefusal(path, *all, recordLength); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return std::nullopt;
    }
    return all;
}

} // namespace

std::optional<QByteArray> ReadDataFile(const QString& path, QString* error) {
    return readChecked(path, 0, error);
}

std::optional<QByteArray> ReadRecordBlock(const QString& path, int recordLength,
                                          QString* error) {
    auto all = readChecked(path, recordLength, error);
    if (!all)
        return std::nullopt;
    all->truncate(all->size() / recordLength * recordLength);
    return all;
}

bool RemoveRecords(const QString& path, int recordLength,
                   const std::function<bool(int, const QByteArray&)>& keep, QString* error,
                   bool keepCopy, const QString& copyName) {
    const bool exists = QFileInfo::exists(path);
    QList<QByteArray> all;
    if (exists) {
        // A file that cannot be read is never replaced by what little was read of it.
        const auto bytes = ReadRecordBlock(path, recordLength, error);
        if (!bytes)
            return false;
        for (qsizetype off = 0; off + recordLength <= bytes->size(); off += recordLength)
            all.append(bytes->mid(off, recordLength));
    }
    QList<QByteArray> kept;
    for (int i = 0; i < all.size(); ++i) {
        if (keep(i + 1, all[i]))
            kept.append(all[i]);
    }
    QFileInfo info(path);
    if (exists && keepCopy) {
        const QString copy = resolveCase(
            info.absolutePath(),
            copyName.isEmpty() ? QStringLiteral("CopyOf") + info.fileName() : copyName);
        QFile::remove(copy);
        if (!QFile::copy(path, copy)) {
            if (error)
                *error = QStringLiteral("Could not keep a copy of ") + info.fileName();
            return false;
        }
    }
    QFile::Permissions perms = exists ? QFile(path).permissions() : QFile::Permissions();
    bool ownerOnly =
        exists && !(perms & QFileDevice::ReadOther) && !(perms & QFileDevice::ReadGroup);
    return RecordFile::writeAll(path, kept, ownerOnly, error);
}

} // namespace bv
