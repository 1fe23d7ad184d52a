#include "core/files/layouts/backuplogrecord.h"

#include "core/files/recordcodec.h"

#include <algorithm>

namespace bv {

using namespace codec;

BackupLogRecord BackupLogRecord::decode(const QByteArray& b) {
    BackupLogRecord r;
    r.BackupDate = getText(b, 0, 8);
    r.Year = getText(b, 8, 7);
    r.Location = getI16(b, 15);
    // A damaged length never reads past the record.
    const int n = std::clamp<int>(getI16(b, 17), 0, NoteRoom);
    r.Note = getText(b, 19, n);
    return r;
}

QByteArray BackupLogRecord::encode() const {
    QByteArray b(Length, '\0');
    putText(b, 0, 8, BackupDate);
    putText(b, 8, 7, Year);
    putI16(b, 15, Location);
    const QString note = Note.left(NoteRoom);
    putI16(b, 17, static_cast<int16_t>(note.size()));
    putText(b, 19, static_cast<int>(note.size()), note);
    return b;
}

} // namespace bv
