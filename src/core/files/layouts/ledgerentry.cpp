/*
 * Converts the 34-byte ledger entry to and from its fields. decode fills keptBytes along with the
 * description and encode needs them again, so change a decoded entry in place; a new one given
 * only the visible fields is written without them.
 */
#include "core/files/layouts/ledgerentry.h"

#include "core/files/layouts/storedfields.h"

namespace bv {

using namespace codec;

AccountLedgerEntry AccountLedgerEntry::decode(const QByteArray& b) {
    AccountLedgerEntry e;
    e.EntryDate = getF64(b, LedgerEntryAt::EntryDate);
    e.Category = getI16(b, LedgerEntryAt::Category);
    e.Amount = getCurrency(b, LedgerEntryAt::Amount);
    e.Description = getTypedText(b, LedgerEntryAt::Description, DescriptionWidth, &e.keptBytes);
    return e;
}

QByteArray AccountLedgerEntry::encode() const {
    QByteArray b = blankRecord(Length);
    putF64(b, LedgerEntryAt::EntryDate, EntryDate);
    putI16(b, LedgerEntryAt::Category, Category);
    putCurrency(b, LedgerEntryAt::Amount, Amount);
    putTypedText(b, LedgerEntryAt::Description, DescriptionWidth, Description, keptBytes);
    return b;
}

} // namespace bv
