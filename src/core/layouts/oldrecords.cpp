/*
 * Converts the three Old record types between fixed byte layouts and struct fields. Each type has
 * a decode and an encode that repeat the same literal offsets, so the two must be changed
 * together. Array fields go through helpers that take a start offset, plus a width for text. Much
 * of each layout matches the record of the same name without Old, but the parts that differ make
 * the two unsuitable for each other's bytes.
 */
#include "core/layouts/oldrecords.h"

#include "core/layouts/fieldarrays.h"

namespace bv {

using namespace codec;

// Matches StudentRecord up to the classes at 267. From the measurements on, the fields sit 20
// bytes earlier than there, and Flags is 6 wide instead of 4.
OldStudentRecord OldStudentRecord::decode(const QByteArray& b) {
    OldStudentRecord r;
    r.Number = getI16(b, 0);
    r.Name = getText(b, 2, 30);
    r.Address = getText(b, 32, 30);
    r.City = getText(b, 62, 15);
    r.State = getText(b, 77, 4);
    r.PostalCode = getText(b, 81, 10);
    r.Guardian = getText(b, 91, 30);
    r.Phone1 = getText(b, 121, 12);
    r.Phone2 = getText(b, 133, 12);
    r.Phone3 = getText(b, 145, 12);
    r.BirthDate = getF64(b, 157);
    r.Age = getText(b, 165, 2);
    r.Grade = getText(b, 167, 2);
    r.Tuition = getCurrency(b, 169);
    r.FamilyNumber = getI16(b, 177);
    r.Codes = getText(b, 179, 4);
    r.Year = getText(b, 183, 4);
    r.Misc = getText(b, 187, 64);
    r.PrevStatementDate = getF64(b, 251);
    r.PrevStatementAmount = getCurrency(b, 259);
    // The space up to 299 holds 16 two-byte classes; the 36 bytes after it hold 9 measurements of
    // 4 characters.
    getI16s(b, 267, r.Classes);
    getTexts(b, 299, 4, r.Measurements);
    // 21 balances of 8 bytes end at 503, where 21 one-character statuses begin and run up to Flags
    // at 524.
    getCurrencies(b, 335, r.Balances);
    getTexts(b, 503, 1, r.Statuses);
    r.Flags = getText(b, 524, 6);
    return r;
}

// Writes the same map that decode reads. Flags ends at byte 530, and no class minutes or spare
// text follow it as they do in StudentRecord.
QByteArray OldStudentRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, Number);
    putText(b, 2, 30, Name);
    putText(b, 32, 30, Address);
    putText(b, 62, 15, City);
    putText(b, 77, 4, State);
    putText(b, 81, 10, PostalCode);
    putText(b, 91, 30, Guardian);
    putText(b, 121, 12, Phone1);
    putText(b, 133, 12, Phone2);
    putText(b, 145, 12, Phone3);
    putF64(b, 157, BirthDate);
    putText(b, 165, 2, Age);
    putText(b, 167, 2, Grade);
    putCurrency(b, 169, Tuition);
    putI16(b, 177, FamilyNumber);
    putText(b, 179, 4, Codes);
    putText(b, 183, 4, Year);
    putText(b, 187, 64, Misc);
    putF64(b, 251, PrevStatementDate);
    putCurrency(b, 259, PrevStatementAmount);
    putI16s(b, 267, Classes);
    putTexts(b, 299, 4, Measurements);
    putCurrencies(b, 335, Balances);
    putTexts(b, 503, 1, Statuses);
    putText(b, 524, 6, Flags);
    return b;
}

// The first 66 bytes are laid out as in TransactionRecord; the apportion arrays after them sit at
// literal offsets here instead of derived ones.
OldTransactionRecord OldTransactionRecord::decode(const QByteArray& b) {
    OldTransactionRecord r;
    r.TransDate = getF64(b, 0);
    r.AccountRef = getI16(b, 8);
    r.Reference = getText(b, 10, 16);
    r.TotalPaid = getCurrency(b, 26);
    r.Category = getI16(b, 34);
    r.Amount = getCurrency(b, 36);
    r.Tax = getCurrency(b, 44);
    r.Memo = getText(b, 52, 12);
    r.Method = getI16(b, 64);
    // Classes and amounts are two parallel blocks, not interleaved pairs: 16 two-byte classes fill
    // 66 to 98, and 16 eight-byte amounts fill 98 to 226. Entry 1 is therefore at 68 and 106.
    getI16s(b, 66, r.ApportionClass);
    getCurrencies(b, 98, r.ApportionAmount);
    r.Spare = getText(b, 226, 4);
    return r;
}

QByteArray OldTransactionRecord::encode() const {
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
    putI16s(b, 66, ApportionClass);
    putCurrencies(b, 98, ApportionAmount);
    putText(b, 226, 4, Spare);
    return b;
}

// Has the same offsets as NonStudRecord up to Spare at 524, which is 6 characters wide here and 76
// there.
OldNonStudRecord OldNonStudRecord::decode(const QByteArray& b) {
    OldNonStudRecord r;
    r.Number = getI16(b, 0);
    r.Name = getText(b, 2, 30);
    r.Address = getText(b, 32, 30);
    r.City = getText(b, 62, 15);
    r.State = getText(b, 77, 4);
    r.PostalCode = getText(b, 81, 10);
    r.Guardian = getText(b, 91, 30);
    r.HomePhone = getText(b, 121, 12);
    r.WorkPhone = getText(b, 133, 12);
    r.Phone3 = getText(b, 145, 12);
    r.BirthDate = getF64(b, 157);
    r.Age = getText(b, 165, 2);
    r.Grade = getText(b, 167, 2);
    // OldStudentRecord keeps a currency in these 8 bytes, so the two kinds can't be decoded for
    // one another although the fields before this point line up.
    r.DateEntered = getF64(b, 169);
    r.FamilyNumber = getI16(b, 177);
    r.Codes = getText(b, 179, 4);
    r.YearEntered = getText(b, 183, 4);
    r.Comments = getText(b, 187, 64);
    // 16 two-byte numbers end at 283, where EMail starts.
    getI16s(b, 251, r.CarriedNumbers);
    r.EMail = getText(b, 283, 52);
    getCurrencies(b, 335, r.Balances);
    getTexts(b, 503, 1, r.Statuses);
    r.Spare = getText(b, 524, 6);
    return r;
}

// Every offset must stay equal to the one in decode, or a record read and written back would have
// its fields shifted.
QByteArray OldNonStudRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putI16(b, 0, Number);
    putText(b, 2, 30, Name);
    putText(b, 32, 30, Address);
    putText(b, 62, 15, City);
    putText(b, 77, 4, State);
    putText(b, 81, 10, PostalCode);
    putText(b, 91, 30, Guardian);
    putText(b, 121, 12, HomePhone);
    putText(b, 133, 12, WorkPhone);
    putText(b, 145, 12, Phone3);
    putF64(b, 157, BirthDate);
    putText(b, 165, 2, Age);
    putText(b, 167, 2, Grade);
    putF64(b, 169, DateEntered);
    putI16(b, 177, FamilyNumber);
    putText(b, 179, 4, Codes);
    putText(b, 183, 4, YearEntered);
    putText(b, 187, 64, Comments);
    putI16s(b, 251, CarriedNumbers);
    putText(b, 283, 52, EMail);
    putCurrencies(b, 335, Balances);
    putTexts(b, 503, 1, Statuses);
    putText(b, 524, 6, Spare);
    return b;
}

} // namespace bv
