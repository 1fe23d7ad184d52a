/*
 * Converts the 8-byte monthly record to and from its fields: the count in bytes 0..1, then six
 * spare characters carried through unchanged.
 */
#include "core/files/layouts/monthlyrecord.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

MonthlyRecord MonthlyRecord::decode(const QByteArray& b) {
    MonthlyRecord r;
    r.ActiveStudents = getI16(b, 0);
    r.Spare = getText(b, 2, 6);
    return r;
}

QByteArray MonthlyRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, ActiveStudents);
    putText(b, 2, 6, Spare);
    return b;
}

} // namespace bv
