/*
 * Maps one print font record to and from 25 packed bytes, with decode and encode repeating the
 * same offsets.
 */
#include "core/files/layouts/printfontrecord.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

PrintFontRecord PrintFontRecord::decode(const QByteArray& b) {
    PrintFontRecord r;
    r.PrintJobId = getI16(b, 0);
    r.FontName = getText(b, 2, 15);
    // The float follows the 15 text bytes directly, at the odd offset 17, with no alignment
    // padding.
    r.FontSize = getF32(b, 17);
    r.VerticalAdjust = getI16(b, 21);
    r.HorizontalAdjust = getI16(b, 23);
    return r;
}

QByteArray PrintFontRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, PrintJobId);
    putText(b, 2, 15, FontName);
    putF32(b, 17, FontSize);
    putI16(b, 21, VerticalAdjust);
    putI16(b, 23, HorizontalAdjust);
    return b;
}

} // namespace bv
