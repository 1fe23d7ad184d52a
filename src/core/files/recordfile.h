#pragma once

#include "core/files/wholerecords.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace bv {

// A random-access file of fixed-length records numbered from 1. The count is
// the file length divided by the record length at the moment it is asked.
// A record file known by its name goes through the gate (wholerecords.h): one
// cut within a record is not opened, and records read that show it is not
// whole refuse the read; it is never appended to.
class RecordFile {
public:
    RecordFile(QString path, int recordLength);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing; creates the file empty when create is true.
    bool open(bool create = true);
    // Opens for reading and writing (made when missing) and reads the file
    // whole once: the read both checks it by its shape and is kept for the
    // first pass over it (keepWholeRead). Returns what makes it not whole (the
    // file left closed); empty when it is whole, and then opened says whether
    // it is open (errorString() says why not).
    QString openCheckedWhole(const RecordShape& shape, bool* opened);
    // Opens for reading only (reports, lookups in files of other years).
    bool openReadOnly();
    void close();
    bool isOpen() const { return file_.isOpen(); }

    const QString& path() const { return path_; }
    // The open file's descriptor, for positional reads beside it; -1 when closed.
    int handle() const { return file_.isOpen() ? file_.handle() : -1; }
    int recordLength() const { return length_; }
    int count() const;
    // Whether record n can be written: one of the file's records or the one
    // after the last (asked of the disk only past the records known).
    bool canWrite(int n) const;
    // The bytes of record n (1-based); nullopt past the end or on a read error.
    // Reading records in file order fetches the following ones with it, so a
    // pass over the file costs a few reads, not one per record.
    std::optional<QByteArray> read(int n);
    // Every whole record of the file, in one read.
    std::optional<QList<QByteArray>> readAllRecords();
    // Writes record n (1..count+1). A new record that fails (a full disk) is
    // cut away again, with any partial record that stood at the end.
    bool write(int n, const QByteArray& record);
    // Writes records first, first+1, ... in file order with one write (a pass
    // writing back what it read); first may be count+1. On a failure the file
    // keeps no more whole records than it had.
    bool writeRun(int first, const QList<QByteArray>& records);
    // Appends at count + 1 with the count taken now; returns the new number, 0 on
    // failure, when the file holds its whole records as before.
    int append(const QByteArray& record);
    // The same, each made durable before it returns (the file's bytes and
    // length on the disk): a record added that can not be made so is cut away
    // again, as one that can not be written is. For a record other files will
    // be told of, written outside a posting.
    bool writeDurably(int n, const QByteArray& record);
    int appendDurably(const QByteArray& record);
    QString errorString() const { return error_; }
    // A file kept read-only for the run (missing while other files refer to
    // it): every write fails with this reason, and it is never made.
    void refuseWrites(const QString& reason) { refusal_ = reason; }
    const QString& writeRefusal() const { return refusal_; }
    // A file there but not whole, held for the run as if it were missing: no
    // record of it is read or written (count 0), and it is never cut or made.
    void holdAsMissing(const QString& reason) {
        refusal_ = reason;
        heldAsMissing_ = true;
    }
    bool heldAsMissing() const { return heldAsMissing_; }
    // The whole file as the check at its opening read it, kept for the first
    // pass over it (one read, which both checks and serves); given back while
    // nothing in the program has written since and its size is the same.
    void keepWholeRead(QByteArray bytes);
    std::optional<QByteArray> keptWholeRead() const;
    // Open, checked whole, and still the file at its path with the records
    // this object knows of: not replaced, cut or added to by anything else.
    bool unchangedSinceChecked() const;

    // Tests watch every record write before it is made (posting data written
    // outside a posting is a programming error). Empty stops watching.
    using WriteWatch = std::function<void(const RecordFile& file, int n, const QByteArray& record)>;
    static void setWriteWatch(WriteWatch watch);
    // A file changed other than through a RecordFile (a posting put back):
    // records read ahead are read again, and record counts asked again.
    static void noteOutsideWrite();
    // The same for bytes written in place or after the end: no file shorter.
    static void noteOutsideWriteInPlace();

    // Record removal: every record the predicate keeps is copied to a temporary
    // file; the old file is kept as "CopyOf" + its name, and the temporary file
    // takes its place. Returns false (old file untouched) on any failure.
    static bool removeRecords(const QString& path, int recordLength,
                              const std::function<bool(int n, const QByteArray& rec)>& keep,
                              QString* error = nullptr);
    // Reads all whole records of a file (missing file = none).
    static QList<QByteArray> readAll(const QString& path, int recordLength);
    // Replaces a whole file of records atomically.
    static bool writeAll(const QString& path, const QList<QByteArray>& records,
                         bool ownerOnly = false, QString* error = nullptr);

private:
    bool openFor(QIODevice::OpenMode mode);
    bool writeRecords(int first, const QList<QByteArray>& records, bool durable);
    int appendRecord(const QByteArray& record, bool durable);
    // Records read (the first of them numbered firstRecord) that show the file
    // is not whole: the read is refused with the reason (true then).
    bool refuseDamaged(const QByteArray& bytes, int firstRecord);
    void dropReadAhead();
    // Records read ahead: their bytes and where they start. Any write in the
    // program through another RecordFile (or a whole-file replace) drops them
    // before they are used again; this one's own writes are copied into them.
    void noteWrite(qint64 offset, const QByteArray& bytes);

    QString path_;
    int length_;
    mutable QFile file_;
    QString error_;
    QString refusal_;
    bool heldAsMissing_ = false;
    bool checkedWhole_ = false; // read whole and found so by this object
    bool shapeAsked_ = false;
    QByteArray wholeRead_;
    quint64 wholeReadWrites_ = 0; // the program's write count when it was read
    bool wholeReadKept_ = false;
    std::optional<RecordShape> shape_; // what its records are checked by
    QByteArray ahead_;
    qint64 aheadStart_ = -1;
    quint64 aheadWrites_ = 0; // the program's write count when ahead_ was read
    int lastRead_ = 0;
    // Records the file held when last looked at: a file grows in place, and is
    // made shorter only by a put back, replace or removal, which the program notes.
    int knownCount_ = 0;
    quint64 countShrinks_ = 0;
    int knownCount() const; // 0 when one of those came since
    void noteCount(int atLeast, bool exact = false);
};

// A record file of one layout type R with static constexpr int Length,
// static R decode(const QByteArray&) and QByteArray encode() const.
template <class R> class TypedRecordFile : public RecordFile {
public:
    explicit TypedRecordFile(const QString& path) : RecordFile(path, R::Length) {}
    // The file held for the run with every write refused (refuseWrites).
    static std::unique_ptr<TypedRecordFile> refusingWrites(const QString& path,
                                                           const QString& reason) {
        auto file = std::make_unique<TypedRecordFile>(path);
        file->refuseWrites(reason);
        return file;
    }
    // The file held for the run as if missing (holdAsMissing).
    static std::unique_ptr<TypedRecordFile> heldAsMissing(const QString& path,
                                                          const QString& reason) {
        auto file = std::make_unique<TypedRecordFile>(path);
        file->holdAsMissing(reason);
        return file;
    }
    std::optional<R> get(int n) {
        auto b = read(n);
        if (!b)
            return std::nullopt;
        return R::decode(*b);
    }
    bool put(int n, const R& r) { return write(n, r.encode()); }
    // Every record of the file, decoded; nullopt when it cannot be read.
    std::optional<QList<R>> getAll() {
        auto all = readAllRecords();
        if (!all)
            return std::nullopt;
        QList<R> out;
        out.reserve(all->size());
        for (const QByteArray& b : *all)
            out.append(R::decode(b));
        return out;
    }
    int add(const R& r) { return append(r.encode()); }
    int addDurably(const R& r) { return appendDurably(r.encode()); }
};

} // namespace bv
