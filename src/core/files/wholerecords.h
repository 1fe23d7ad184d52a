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

// Record removal: every record the predicate keeps is copied to a temporary
// file, which takes the old file's place. The old file is kept as copyName in
// the same folder ("CopyOf" + its name when empty) unless keepCopy is false.
// False, the old file untouched, on any failure (an unreadable file included).
bool RemoveRecords(const QString& path, int recordLength,
                   const std::function<bool(int n, const QByteArray& record)>& keep,
                   QString* error = nullptr, bool keepCopy = true,
                   const QString& copyName = QString());

} // namespace bv
