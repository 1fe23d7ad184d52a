#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// Record 1 of a backup's log file: what the backup holds, for the restore.
struct BackupLogRecord {
    static constexpr int Length = 30;
    // The note is a 16-bit length and its characters, in what is left after byte 19.
    static constexpr int NoteRoom = Length - 19;

    QString BackupDate; // 8, "mm-dd-yy"
    QString Year;       // 7
    int16_t Location = 0;
    QString Note; // always empty when written by the backup

    static BackupLogRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
    // Where a record's bytes show it was never written by a backup (a date
    // not "mm-dd-yy", a control byte in the year or note, a location below 1,
    // a note longer than its room); -1 when it may be one.
    static int notALogAt(const QByteArray& record);
};

} // namespace bv
