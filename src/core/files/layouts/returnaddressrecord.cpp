/*
 * Converts the return address record to and from its three text fields and tells from the first
 * whether it is to print.
 */
#include "core/files/layouts/returnaddressrecord.h"

#include "core/files/recordcodec.h"
#include "core/values/legacy.h"

namespace bv {

using namespace codec;

bool ReturnAddressRecord::isOn() const {
    return legacy::padTo(Line1, 3) != QLatin1String("   ");
}

ReturnAddressRecord ReturnAddressRecord::decode(const QByteArray& b) {
    ReturnAddressRecord r;
    r.Line1 = getText(b, 0, FieldWidth);
    r.Line2 = getText(b, 34, FieldWidth);
    r.Telephone = getText(b, 68, FieldWidth);
    return r;
}

QByteArray ReturnAddressRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putText(b, 0, FieldWidth, Line1);
    putText(b, 34, FieldWidth, Line2);
    putText(b, 68, FieldWidth, Telephone);
    return b;
}

} // namespace bv
