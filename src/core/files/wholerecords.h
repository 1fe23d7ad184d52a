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

// Every whole record as one block (a trailing partial record left out), for
// passes that look at the records where they stand; nullopt with the reason when
// the file cannot be opened or read.
std::optional<QByteArray> ReadRecordBlock(const QString& path, int recordLength,
                                          QString* error = nullptr);

// How a file of fixed-length records is judged whole: its record length, the
// kind its box names ("student": "a whole student record") and, where the
// layout can tell, where a record's bytes show they were never such a record
// (-1 when they may be one).
struct RecordShape {
    int length = 0;
    QString kind;
    int (*notARecordAt)(const QByteArray& record) = nullptr;
};

// The one wholeness check of a record file, for the start-up and the restore:
// how the file is damaged ("it ends with 300 bytes that are not a whole
// student record", "its record 3 holds bytes that are not a student record"),
// empty when it is whole. A missing or empty file is whole here; one that
// cannot be opened or read is left to the opening that reports it.
QString RecordFileDamage(const QString& path, const RecordShape& shape);
// The same over bytes already read.
QString RecordBytesDamage(const QByteArray& bytes, const RecordShape& shape);
// The shapes of the files the office and names-file programs keep records in.
RecordShape StudentFileShape();
RecordShape FamilyFileShape();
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
