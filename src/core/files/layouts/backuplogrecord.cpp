/*
 * Converts the 30-byte backup log record to and from its fields and tests whether raw bytes could
 * be one. decode takes whatever it is given and only limits the note length, while notALogAt is
 * the strict test and returns the offset of the first byte or field that does not fit.
 */
#include "core/files/layouts/backuplogrecord.h"

#include "core/files/recordcodec.h"

#include <algorithm>

namespace bv {

using namespace codec;

BackupLogRecord BackupLogRecord::decode(const QByteArray& b) {
    BackupLogRecord r;
    r.BackupDate = getText(b, 0, 8);
    r.Year = getTypedText(b, 8, 7);
    r.Location = getI16(b, 15);
    // A damaged length never reads past the record.
    const int n = std::clamp<int>(getI16(b, 17), 0, NoteRoom);
    r.Note = getText(b, 19, n);
    return r;
}

int BackupLogRecord::notALogAt(const QByteArray& b) {
    // The date is checked by form alone: "99-99-99" passes, "01/15/24" returns 2.
    for (int i = 0; i < 8; ++i) {
        const char c = b[i];
        if (i == 2 || i == 5 ? c != '-' : !(c >= '0' && c <= '9'))
            return i;
    }
    if (const int at = controlByteAt(b, 8, 7); at >= 0)
        return at;
    if (getI16(b, 15) < 1)
        return 15;
    // Checked before the note's characters, because this length is the width of the last scan.
    const int16_t note = getI16(b, 17);
    if (note < 0 || note > NoteRoom)
        return 17;
    return controlByteAt(b, 19, note, false); // as long as its length says
}

QByteArray BackupLogRecord::encode() const {
    QByteArray b(Length, '\0');
    putText(b, 0, 8, BackupDate);
    putText(b, 8, 7, Year);
    putI16(b, 15, Location);
    // Cut before its length is stored, so the stored length is at most 11.
    const QString note = Note.left(NoteRoom);
    putI16(b, 17, static_cast<int16_t>(note.size()));
    putText(b, 19, static_cast<int>(note.size()), note);
    return b;
}

} // namespace bv
