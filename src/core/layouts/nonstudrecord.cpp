/*
 * Converts a NonStudRecord between its fixed byte layout and its struct fields, with decode and
 * encode mirroring each other. The fields up to Comments use literal offsets, while the later ones
 * use offsets derived from the array sizes, so both directions share them.
 */
#include "core/layouts/nonstudrecord.h"

#include "core/recordcodec.h"

namespace bv {

using namespace codec;

namespace {
// Each offset is the previous one plus the size of the block before it, so changing a slot count
// moves what follows.
constexpr int CarriedOffset = 251;
constexpr int EMailOffset = CarriedOffset + 2 * NonStudRecord::CarriedNumberCount;
constexpr int BalanceOffset = EMailOffset + 52;
constexpr int StatusOffset = BalanceOffset + 8 * NonStudRecord::CategorySlots;
constexpr int SpareOffset = StatusOffset + NonStudRecord::CategorySlots;
// Pins the derived offsets. They hold only with 16 carried numbers (251 + 32 = 283) and 21
// category slots (335 + 168 = 503); another count stops the build instead of shifting stored
// fields.
static_assert(EMailOffset == 283 && BalanceOffset == 335 && StatusOffset == 503);
// Spare starts at 524 and closes the record, which makes Length 600.
static_assert(SpareOffset + 76 == NonStudRecord::Length);
} // namespace

NonStudRecord NonStudRecord::decode(const QByteArray& b) {
    NonStudRecord r;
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
    r.DateEntered = getF64(b, 169);
    r.FamilyNumber = getI16(b, 177);
    r.Codes = getText(b, 179, 4);
    r.YearEntered = getText(b, 183, 4);
    r.Comments = getText(b, 187, 64);
    for (int i = 0; i < CarriedNumberCount; ++i)
        r.CarriedNumbers[i] = getI16(b, CarriedOffset + 2 * i);
    r.EMail = getText(b, EMailOffset, 52);
    // One loop fills two separate blocks: all balances come first, then all statuses. Slot 1 has
    // its balance at 343 and its status at 504.
    for (int i = 0; i < CategorySlots; ++i) {
        r.Balances[i] = getCurrency(b, BalanceOffset + 8 * i);
        r.Statuses[i] = getText(b, StatusOffset + i, 1);
    }
    r.Spare = getText(b, SpareOffset, 76);
    return r;
}

QByteArray NonStudRecord::encode() const {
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
    for (int i = 0; i < CarriedNumberCount; ++i)
        putI16(b, CarriedOffset + 2 * i, CarriedNumbers[i]);
    putText(b, EMailOffset, 52, EMail);
    for (int i = 0; i < CategorySlots; ++i) {
        putCurrency(b, BalanceOffset + 8 * i, Balances[i]);
        putText(b, StatusOffset + i, 1, Statuses[i]);
    }
    putText(b, SpareOffset, 76, Spare);
    return b;
}

} // namespace bv
