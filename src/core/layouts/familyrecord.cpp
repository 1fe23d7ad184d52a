/*
 * Converts a family record between its fixed byte layout and its struct fields. The two directions
 * repeat the same offsets and widths, so a field moved or resized in one must change in the other
 * as well, along with the fields behind it.
 */
#include "core/layouts/familyrecord.h"

#include "core/layouts/fieldarrays.h"

namespace bv {

using namespace codec;

FamilyRecord FamilyRecord::decode(const QByteArray& b) {
    FamilyRecord r;
    r.Number = getI16(b, 0);
    r.Name = getText(b, 2, 30);
    r.Address = getText(b, 32, 30);
    r.City = getText(b, 62, 15);
    r.State = getText(b, 77, 4);
    r.PostalCode = getText(b, 81, 10);
    r.MailingName = getText(b, 91, 35);
    r.Phone1 = getText(b, 126, 12);
    r.Phone2 = getText(b, 138, 12);
    r.Phone3 = getText(b, 150, 12);
    r.Tuition = getCurrency(b, 162);
    r.Misc = getText(b, 170, 60);
    r.MemberClasses = getI16(b, 230);
    r.PrevStatementDate = getF64(b, 232);
    r.PrevStatementAmount = getCurrency(b, 240);
    // The offsets leave room for 7 two-byte members (248 to 262), 21 eight-byte balances (262 to
    // 430) and 21 one-character statuses (430 to 451).
    getI16s(b, 248, r.Members);
    getCurrencies(b, 262, r.Balances);
    getTexts(b, 430, 1, r.Statuses);
    r.Flags = getText(b, 451, 7);
    r.ClassMinutes = getI16(b, 458);
    return r;
}

// Starts from a blank record of full Length, so each field is written at its fixed place whatever
// the others hold.
QByteArray FamilyRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, Number);
    putText(b, 2, 30, Name);
    putText(b, 32, 30, Address);
    putText(b, 62, 15, City);
    putText(b, 77, 4, State);
    putText(b, 81, 10, PostalCode);
    putText(b, 91, 35, MailingName);
    putText(b, 126, 12, Phone1);
    putText(b, 138, 12, Phone2);
    putText(b, 150, 12, Phone3);
    putCurrency(b, 162, Tuition);
    putText(b, 170, 60, Misc);
    putI16(b, 230, MemberClasses);
    putF64(b, 232, PrevStatementDate);
    putCurrency(b, 240, PrevStatementAmount);
    putI16s(b, 248, Members);
    putCurrencies(b, 262, Balances);
    putTexts(b, 430, 1, Statuses);
    putText(b, 451, 7, Flags);
    putI16(b, 458, ClassMinutes);
    return b;
}

} // namespace bv
