/*
 * Converts a NonStudRecord to and from its bytes with one walk, which decode, encode, the date
 * check and the width lookup share: first the common body, then 76 spare characters.
 */
#include "core/files/layouts/nonstudrecord.h"

#include "core/files/layouts/sharedfields.h"

namespace bv {

using namespace codec;

namespace {
// Another count would change the size of the arrays in the record, so the build stops until the
// layout is adjusted.
static_assert(NonStudRecord::CarriedNumberCount == 16 && NonStudRecord::CategorySlots == 21);
static_assert(NonStudBodyEnd + 76 == NonStudRecord::Length);

constexpr auto walk = [](auto& io, auto& r) {
    walkNonStudBody(io, r);
    io.text(NonStudBodyEnd, 76, r.Spare);
};
} // namespace

NonStudRecord NonStudRecord::decode(const QByteArray& b) {
    return decodeFields<NonStudRecord>(b, walk);
}

int NonStudRecord::unstorableDateAt(const QByteArray& bytes) {
    return firstUnstorableDate<NonStudRecord>(bytes, walk);
}

int NonStudRecord::textWidth(QString NonStudRecord::*field) {
    return textFieldWidth<NonStudRecord>(field, walk);
}

QByteArray NonStudRecord::encode() const {
    return encodeFields(*this, walk);
}

} // namespace bv
