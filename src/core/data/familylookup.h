#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/familyrecord.h"

#include <QStringList>
#include <functional>
#include <vector>

// Family numbers to record positions, and the member list of a family with the
// repair of a member that no longer has a student record.
namespace bv {

// The record position of a family number: the first of FamilyNumbers
// 1..FamilyCount that holds it; 0 when none does, with DataEntryProblem unless
// ModeCode is 64. LookupFailed is left alone.
int FmRecordNum(AppContext& ctx, int familyNumber);

// FamilyNumbers[position]: the number of the family at each record position of
// the open family file (BuildFamilyNumbers of the family window, also used by
// the student window).
void BuildFamilyNumbers(ProgramState& state);

// The member list of a family as the family window shows it.
struct FamilyMemberList {
    QStringList lines; // "00012 Jane Smith: 4 7 "
    // [0] = the members' total class count, then their class numbers in order
    // (FamilyClasses).
    std::vector<int> classes{0};
    int memberCount = 0; // member slots 1..5 holding a number above 0
    // The first member whose student record could not be found or read; 0 = none.
    // Listing stops there.
    int missingMember = 0;
};
// Looks up each member (slots 1..5) with StRecordNum (its not-found message
// included, unless quiet), reads the student into StudentRec, and builds the
// lines and classes.
FamilyMemberList ListFamilyMembers(AppContext& ctx, const FamilyRecord& family,
                                   bool quiet = false);

enum class FamilyRepair {
    Fixed,    // the missing member was taken out, the record written and shown again
    Declined, // the user said No: the family is not to be shown (the user was told)
    Failed,   // the record could not be read or written back (reported)
};
// What the family window does when a member cannot be listed: reports the
// problem, offers to take the missing member out of the family record at
// `position`, writes it back, calls showAgain, then tells the user to check.
FamilyRepair RepairFamilyMember(AppContext& ctx, int position, int missingMember,
                                const std::function<void()>& showAgain = {});

} // namespace bv
