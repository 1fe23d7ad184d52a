#pragma once

#include "core/appcontext.h"
#include "core/data/postingjournal.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// Family membership: a student joining a family (its ledger, balances and
// transactions move into the family's account), a member leaving (and, for the
// last one, the family's account moving back), the family's class count,
// minutes and tuition, and the address block the members share.
namespace bv {

inline constexpr int MaxFamilySize = 5;

// The first empty member slot 1..5, or nullopt.
std::optional<int> FindFreeMemberSlot(const FamilyRecord& family);
// Members 1..5 kept packed: the members after `slot` move one slot down, slot 5 empties.
void CloseMemberGap(FamilyRecord& family, int slot);

// The status of a category after two accounts' balances in it were put
// together (a join, or the family's account going to its last member):
// "+" above 0, "-" below. At exactly 0 the postings behind each side decide,
// not the letters (files of earlier versions hold "V" beside postings): "V"
// when neither side was ever posted in the category; "P" when each side that
// was is recorded as paid; otherwise "Z" (posted, nothing due).
QString StatusAfterJoin(Currency balance, const QString& kept, bool keptPosted,
                        const QString& joining, bool joiningPosted);

// The family's address block copied into a member: address, city, state,
// postal code, phones, and the mailing name's first 30 characters as guardian.
void CopyFamilyAddress(const FamilyRecord& family, StudentRecord& student);
// FamShare/Tuition (option slot 5) 10 or 11: members share the family's address.
bool MembersShareAddress(const ProgramState& state);

// Class count and minutes summed over the members, then the tuition of the
// scale in use (scale 2 after scale 1 when both are). The "Z" exemption is not
// consulted here. Members without a student record count with nothing.
void RecomputeFamilyTotals(AppContext& ctx, FamilyRecord& family);

// A student joining a family: the family record at familyPosition and the
// student at studentPosition in the open files. Every write goes through one
// posting: the student's ledger entries after the family's (the student's
// file deleted only after that), the student's category balances 1..20 added
// to the family's and its own set to 0 "V", its family number (and, when the
// address is shared, the family's address block), the family's member slot,
// class count, minutes and tuition, and every transaction of the student
// re-pointed to the family. Refused with a message, nothing written, when the
// family is full, the student is in a family already, or a file it writes is
// damaged or not writable. False when refused or taken back.
bool JoinFamily(AppContext& ctx, int familyPosition, int studentPosition);

// A member leaving a family. With transferLedger (the last member), the
// family's ledger file becomes the student's (a student ledger still there is
// kept as "CopyOf" + its name), the family's balances 0..20 go to the student
// (added to whatever the student still holds, statuses as a join combines
// them) and the family's become 0 "V", and the family's transactions are
// re-pointed to the student. The student's family number becomes 0; the
// members close up and the family's totals are recomputed. One posting.
bool RemoveFamilyMember(AppContext& ctx, int familyPosition, int studentPosition,
                        bool transferLedger);

// The categories 1..20 an account was ever posted in (index 0 unused).
using PostedCategories = std::array<bool, 21>;

// An account's transactions: where each stands in TRANS.DAT, and the
// categories they were posted in (a void's category is 0: none).
struct AccountTransactions {
    QList<int> numbers;
    QList<TransactionRecord> records;
    PostedCategories posted{};
};
// The transactions of accounts a and b, TRANS.DAT read once; a missing file
// holds none. False when it could not be read (the posting is undone).
bool ReadTransactionsOf(AppContext& ctx, Posting& posting, int a, AccountTransactions& ofA, int b,
                        AccountTransactions& ofB);
// Every transaction read gets account `to`, each written back in place
// through the posting. The join's re-pointing.
bool RepointTransactions(AppContext& ctx, Posting& posting, const AccountTransactions& from,
                         int to);

// On Refresh with a shared address: each member's student record gets the
// family's address block. False when a write failed (reported).
bool ShareFamilyAddress(AppContext& ctx, const FamilyRecord& family);

// The alternate adding method's pick list: every student whose name does not
// begin with a blank and who is in no family, in name order, shown as the
// first 20 characters of the name, three blanks and the number.
struct PickListEntry {
    QString text;
    int position = 0; // record position in the student file
    int number = 0;
};
QList<PickListEntry> StudentPickList(const ProgramState& state);

} // namespace bv
