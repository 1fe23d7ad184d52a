/*
 * Decodes and encodes the three older record layouts by handing one field walk per layout to both
 * decodeFields and encodeFields, so reading and writing cannot disagree about an offset.
 */
#include "core/files/layouts/oldrecords.h"

#include "core/files/layouts/sharedfields.h"

namespace bv {

using namespace codec;

namespace {
// With 16 class slots the measurements start at 299, the balances at 335 and the statuses at 503,
// so the body ends at 524 and the 6 flag bytes fill 530.
static_assert(studentBodyEnd(std::tuple_size_v<decltype(OldStudentRecord::Classes)>) + 6 ==
              OldStudentRecord::Length);
static_assert(66 + 10 * OldTransactionRecord::ApportionSlots + 4 == OldTransactionRecord::Length);
static_assert(NonStudBodyEnd + 6 == OldNonStudRecord::Length);

constexpr auto walkStudent = [](auto& io, auto& r) {
    walkStudentBody(io, r);
    // 524 is studentBodyEnd(16); a changed slot count would move it.
    io.text(524, 6, r.Flags);
};
constexpr auto walkTrans = [](auto& io, auto& r) { walkTransaction(io, r); };
constexpr auto walkNonStud = [](auto& io, auto& r) {
    walkNonStudBody(io, r);
    io.text(NonStudBodyEnd, 6, r.Spare);
};
} // namespace

OldStudentRecord OldStudentRecord::decode(const QByteArray& b) {
    return decodeFields<OldStudentRecord>(b, walkStudent);
}

QByteArray OldStudentRecord::encode() const {
    return encodeFields(*this, walkStudent);
}

OldTransactionRecord OldTransactionRecord::decode(const QByteArray& b) {
    return decodeFields<OldTransactionRecord>(b, walkTrans);
}

QByteArray OldTransactionRecord::encode() const {
    return encodeFields(*this, walkTrans);
}

OldNonStudRecord OldNonStudRecord::decode(const QByteArray& b) {
    return decodeFields<OldNonStudRecord>(b, walkNonStud);
}

QByteArray OldNonStudRecord::encode() const {
    return encodeFields(*this, walkNonStud);
}

} // namespace bv
