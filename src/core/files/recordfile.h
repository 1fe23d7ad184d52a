#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

namespace bv {

// A random-access file of fixed-length records numbered from 1. The count is
// the file length divided by the record length at the moment it is asked;
// a trailing partial record is not counted and never read.
class RecordFile {
public:
    RecordFile(QString path, int recordLength);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing; creates the file empty when create is true.
    bool open(bool create = true);
    // Opens for reading only (reports, lookups in files of other years).
    bool openReadOnly();
    void close();
    bool isOpen() const { return file_.isOpen(); }

    const QString& path() const { return path_; }
    int recordLength() const { return length_; }
    int count() const;
    // The bytes of record n (1-based); nullopt past the end or on a read error.
    std::optional<QByteArray> read(int n);
    // Writes record n (1..count+1). A new record that fails (a full disk) is
    // cut away again, with any partial record that stood at the end.
    bool write(int n, const QByteArray& record);
    // Appends at count + 1 with the count taken now; returns the new number, 0 on
    // failure, when the file holds its whole records as before.
    int append(const QByteArray& record);
    QString errorString() const { return error_; }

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
    QString path_;
    int length_;
    mutable QFile file_;
    QString error_;
};

// A record file of one layout type R with static constexpr int Length,
// static R decode(const QByteArray&) and QByteArray encode() const.
template <class R> class TypedRecordFile : public RecordFile {
public:
    explicit TypedRecordFile(const QString& path) : RecordFile(path, R::Length) {}
    std::optional<R> get(int n) {
        auto b = read(n);
        if (!b)
            return std::nullopt;
        return R::decode(*b);
    }
    bool put(int n, const R& r) { return write(n, r.encode()); }
    int add(const R& r) { return append(r.encode()); }
};

} // namespace bv
