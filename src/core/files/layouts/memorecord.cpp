/*
 * Converts the 300-byte memo record to and from its fields: the number in bytes 0..1, then 298
 * characters of text.
 */
#include "core/files/layouts/memorecord.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

MemoRecord MemoRecord::decode(const QByteArray& b) {
    MemoRecord r;
    r.Number = getI16(b, 0);
    r.Memo = getText(b, 2, 298);
    return r;
}

QByteArray MemoRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, Number);
    putText(b, 2, 298, Memo);
    return b;
}

} // namespace bv
