/*
 * Converts a transaction between its fixed byte layout and its struct fields, using literal
 * offsets for the leading fields and shared derived ones for the apportion arrays and the spare
 * text.
 */
#include "core/layouts/transactionrecord.h"

#include "core/recordcodec.h"

namespace bv {

using namespace codec;

namespace {
constexpr int ClassOffset = 66;
// The amounts start after the last two-byte class, so the slot count sets where both they and
// Spare lie.
constexpr int AmountOffset = ClassOffset + 2 * TransactionRecord::ApportionSlots;
constexpr int SpareOffset = AmountOffset + 8 * TransactionRecord::ApportionSlots;
// Ties the slot count to the record size: 66 + 10 * ApportionSlots + 4 must equal Length, or the
// build stops.
static_assert(SpareOffset + 4 == TransactionRecord::Length);
} // namespace

TransactionRecord TransactionRecord::decode(const QByteArray& b) {
    TransactionRecord r;
    r.TransDate = getF64(b, 0);
    r.AccountRef = getI16(b, 8);
    r.Reference = getText(b, 10, 16);
    r.TotalPaid = getCurrency(b, 26);
    r.Category = getI16(b, 34);
    r.Amount = getCurrency(b, 36);
    r.Tax = getCurrency(b, 44);
    r.Memo = getText(b, 52, 12);
    r.Method = getI16(b, 64);
    // Class and amount with the same index belong together though they are stored in separate
    // blocks, 2 and 8 bytes apart per slot.
    for (int i = 0; i < ApportionSlots; ++i) {
        r.ApportionClass[i] = getI16(b, ClassOffset + 2 * i);
        r.ApportionAmount[i] = getCurrency(b, AmountOffset + 8 * i);
    }
    r.Spare = getText(b, SpareOffset, 4);
    return r;
}

QByteArray TransactionRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putF64(b, 0, TransDate);
    putI16(b, 8, AccountRef);
    putText(b, 10, 16, Reference);
    putCurrency(b, 26, TotalPaid);
    putI16(b, 34, Category);
    putCurrency(b, 36, Amount);
    putCurrency(b, 44, Tax);
    putText(b, 52, 12, Memo);
    putI16(b, 64, Method);
    for (int i = 0; i < ApportionSlots; ++i) {
        putI16(b, ClassOffset + 2 * i, ApportionClass[i]);
        putCurrency(b, AmountOffset + 8 * i, ApportionAmount[i]);
    }
    putText(b, SpareOffset, 4, Spare);
    return b;
}

} // namespace bv
