/*
 * Converts a student record between its fixed byte layout and its struct fields. Both directions
 * spell out the same literal offsets, so an edit to one needs the same edit in the other.
 */
#include "core/layouts/studentrecord.h"

#include "core/layouts/fieldarrays.h"

namespace bv {

using namespace codec;

StudentRecord StudentRecord::decode(const QByteArray& b) {
    StudentRecord r;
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
    // The 52 bytes up to 319 hold 26 classes, against 16 in OldStudentRecord. That is why the
    // measurements, balances and statuses all sit 20 bytes further on than in that layout.
    getI16s(b, 267, r.Classes);
    getTexts(b, 319, 4, r.Measurements);
    // 21 balances take 168 bytes and end at 523; the 21 statuses after them end at 544, where
    // Flags begins.
    getCurrencies(b, 355, r.Balances);
    getTexts(b, 523, 1, r.Statuses);
    r.Flags = getText(b, 544, 4);
    r.ClassMinutes = getI16(b, 548);
    r.Spare = getText(b, 550, 50);
    return r;
}

// Fills a blank record of full Length. The last field, Spare, runs from 550 to 600 and is written
// back as it was read, so its text is carried through.
QByteArray StudentRecord::encode() const {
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
    putTexts(b, 319, 4, Measurements);
    putCurrencies(b, 355, Balances);
    putTexts(b, 523, 1, Statuses);
    putText(b, 544, 4, Flags);
    putI16(b, 548, ClassMinutes);
    putText(b, 550, 50, Spare);
    return b;
}

} // namespace bv
