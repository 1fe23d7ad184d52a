/*
 * Maps a registration date record to and from its 60 bytes, with matching offsets in decode and
 * encode.
 */
#include "core/files/layouts/registrationdaterecord.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

RegistrationDateRecord RegistrationDateRecord::decode(const QByteArray& b) {
    RegistrationDateRecord r;
    r.Number = getI16(b, 0);
    r.RegistrationDate = getF64(b, 2);
    r.OldEMail = getText(b, 10, 40);
    // The spare is read as well, so encoding a decoded record writes its value back instead of
    // blanks.
    r.Spare = getText(b, 50, 10);
    return r;
}

QByteArray RegistrationDateRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, Number);
    putF64(b, 2, RegistrationDate);
    putText(b, 10, 40, OldEMail);
    putText(b, 50, 10, Spare);
    return b;
}

} // namespace bv
