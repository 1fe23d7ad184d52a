#include "core/files/layouts/ledgerentry.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

AccountLedgerEntry AccountLedgerEntry::decode(const QByteArray& b) {
    AccountLedgerEntry e;
    e.EntryDate = getF64(b, 0);
    e.Category = getI16(b, 8);
    e.Amount = getCurrency(b, 10);
    e.Description = getText(b, 18, 16);
    return e;
}

QByteArray AccountLedgerEntry::encode() const {
    QByteArray b = blankRecord(Length);
    putF64(b, 0, EntryDate);
    putI16(b, 8, Category);
    putCurrency(b, 10, Amount);
    putText(b, 18, 16, Description);
    return b;
}

} // namespace bv
