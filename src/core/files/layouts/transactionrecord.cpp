/*
 * Reads and writes a transaction record, passing the same shared walk to decode and encode.
 */
#include "core/files/layouts/transactionrecord.h"

#include "core/files/layouts/sharedfields.h"

namespace bv {

using namespace codec;

// With 26 slots the apportioned amounts start at 118 and the spare at 326, ending the record at
// 330.
static_assert(66 + 10 * TransactionRecord::ApportionSlots + 4 == TransactionRecord::Length);

TransactionRecord TransactionRecord::decode(const QByteArray& b) {
    return decodeFields<TransactionRecord>(b, [](auto& io, auto& r) { walkTransaction(io, r); });
}

QByteArray TransactionRecord::encode() const {
    return encodeFields(*this, [](auto& io, auto& r) { walkTransaction(io, r); });
}

} // namespace bv
