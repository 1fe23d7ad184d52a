/*
 * Converts the 82-byte e-mail address record to and from its fields: the number in bytes 0..1,
 * then two 40-byte addresses that fill the rest exactly.
 */
#include "core/files/layouts/emailaddressrecord.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

EMailAddressRecord EMailAddressRecord::decode(const QByteArray& b) {
    EMailAddressRecord r;
    r.Number = getI16(b, 0);
    r.Address1 = getText(b, 2, 40);
    r.Address2 = getText(b, 42, 40);
    return r;
}

QByteArray EMailAddressRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, Number);
    putText(b, 2, 40, Address1);
    putText(b, 42, 40, Address2);
    return b;
}

} // namespace bv
