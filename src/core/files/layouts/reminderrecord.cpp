/*
 * Maps a dated note to and from 70 bytes: an 8-byte date, then 62 bytes of text.
 */
#include "core/files/layouts/reminderrecord.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

ReminderRecord ReminderRecord::decode(const QByteArray& b) {
    ReminderRecord r;
    r.Date = getF64(b, 0);
    r.Message = getText(b, 8, 62);
    return r;
}

QByteArray ReminderRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putF64(b, 0, Date);
    putText(b, 8, 62, Message);
    return b;
}

} // namespace bv
