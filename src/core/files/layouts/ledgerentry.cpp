#include "core/files/layouts/ledgerentry.h"

#include "core/files/layouts/storedfields.h"

namespace bv {

using namespace codec;

AccountLedgerEntry AccountLedgerEntry::decode(const QByteArray& b) {
    AccountLedgerEntry e;
    e.EntryDate = getF64(b, LedgerEntryAt::EntryDate);
    e.Category = getI16(b, LedgerEntryAt::Category);
    e.Amount = getCurrency(b, LedgerEntryAt::Amount);
    e.Description = getText(b, LedgerEntryAt::Description, 16);
    return e;
}

QByteArray AccountLedgerEntry::encode() const {
    QByteArray b = blankRecord(Length);
    putF64(b, LedgerEntryAt::EntryDate, EntryDate);
    putI16(b, LedgerEntryAt::Category, Category);
    putCurrency(b, LedgerEntryAt::Amount, Amount);
    putText(b, LedgerEntryAt::Description, 16, Description);
    return b;
}

} // namespace bv
