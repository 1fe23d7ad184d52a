#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Whole-file work on a file of fixed-length records, beside RecordFile.
namespace bv {

// Every whole record, telling a failure from an empty file: nullopt with the
// reason when the file cannot be opened or read; a missing file is made empty first.
std::optional<QList<QByteArray>> ReadAllRecordsMade(const QString& path, int recordLength,
                                                    QString* error = nullptr);

// A data file read whole through the gate: what the opener refuses (a link
// leading out of the data folder, a name that is no plain file), then, for a
// record file known by its name (RecordShapeOf), its wholeness; nullopt with
// the reason (the system's, when it is there but cannot be read or is missing).
std::optional<QByteArray> ReadDataFile(const QString& path, QString* error = nullptr);

// Every whole record as one block (a trailing partial record left out), for
// passes that look at the records where they stand; nullopt with the reason when
// the file cannot be opened or read.
std::optional<QByteArray> ReadRecordBlock(const QString& path, int recordLength,
                                          QString* error = nullptr);

// How a file of fixed-length records is judged whole: its record length, the
// kind its box names ("student": "a whole student record") and, where the
// layout can tell, where a record's bytes show they were never such a record
// (-1 when they may be one).
// A record of zero bytes alone (what a power cut leaves at the end of a file)
// is no record either, unless the layout says a record never written reads so.
struct RecordShape {
    int length = 0;
    QString kind;
    int (*notARecordAt)(const QByteArray& record) = nullptr;
    bool zerosAreARecord = false;
};

// The one wholeness check of a record file, for every reader and writer:
// how the file is damaged ("it ends with 300 bytes that are not a whole
// student record", "its record 3 holds bytes that are not a student record"),
// empty when it is whole. A missing or empty file is whole here; one that
// cannot be opened or read is left to the opening that reports it.
QString RecordFileDamage(const QString& path, const RecordShape& shape);
// bytesRead: given, it receives the whole
// file as read (for the reader that checked it to use: no second read).
QString RecordFileDamage(const QString& path, const RecordShape& shape, QByteArray* bytesRead);
// The same over bytes already read, the first of them record firstRecord.
QString RecordBytesDamage(const QByteArray& bytes, const RecordShape& shape, int firstRecord = 1);
// The test it makes of each record: whether the shape.length bytes at
// record were never such a record.
bool NotARecord(const char* record, const RecordShape& shape);

// The reason every read and write of a file that is not whole is refused
// with, naming it: "TRANS.DAT is damaged (its record 3 holds bytes that are
// not an income transaction record); put it back from your backup".
QString DamageRefusal(const QString& path, const QString& damage);
bool IsDamageRefusal(const QString& reason);

// The gate of a file read whole: the damage refusal when it is a record file
// known by its name (RecordShapeOf) whose bytes, as read, are not whole; empty
// otherwise. The read that uses the bytes checks them: no second pass.
// recordLength: the length the reader reads it with (a file read with another
// length is not judged by the name's shape).
QString RecordBytesRefusal(const QString& path, const QByteArray& bytes, int recordLength,
                           int firstRecord = 1);
// The shape a file is judged by when read with recordLength: its name's
// (RecordShapeOf), when that is of the same length.
std::optional<RecordShape> RecordShapeFor(const QString& path, int recordLength);
// The gate of a record file as it is on the disk now: what the opener refuses
// (a link leading out of the data folder, a name that is no plain file), then
// its wholeness, read whole; the system's reason when it is there but cannot
// be read. Empty when it may be read and written, or is missing.
// recordLength 0: the length of the name's shape.
QString RecordFileRefusal(const QString& path, int recordLength = 0);
// Only what its length tells (a file cut within a record), without reading it.
QString RecordLengthRefusal(const QString& path, qint64 size, int recordLength = 0);
// The shapes of the files the office and names-file programs keep records in.
RecordShape StudentFileShape();
RecordShape FamilyFileShape();
// An account's ledger, ST<n>.DAT or FM<n>.DAT.
RecordShape LedgerFileShape();
// The log a backup writes beside its dated folders, one record.
RecordShape BackupLogShape();
// The shape of a record file known by its name (STUDENTS.DAT, ST12.DAT,
// 3PERFORM.DAT, ..., letter case ignored); nullopt for any other file.
std::optional<RecordShape> RecordShapeOf(const QString& fileName);

// Record removal: every record the predicate keeps is copied to a temporary
// file, which takes the old file's place. The old file is kept as copyName in
// the same folder ("CopyOf" + its name when empty) unless keepCopy is false.
// False, the old file untouched, on any failure (an unreadable file included).
bool RemoveRecords(const QString& path, int recordLength,
                   const std::function<bool(int n, const QByteArray& record)>& keep,
                   QString* error = nullptr, bool keepCopy = true,
                   const QString& copyName = QString());

} // namespace bv
