#pragma once

#include "core/appcontext.h"
#include "core/data/registrationdates.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/flow.h"
#include "records/studentlist.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Registering a student or family, the registration date, renaming, bringing
// one over from another year or location, and looking for a name in other
// years: the record windows' commands without the windows.
namespace bv {

// --- registration -----------------------------------------------------------------

// When a student (family) of the open file has a number above lastNumber, the
// warning that lastNumber + 1 is probably not correct: its answer (1 OK,
// 2 Cancel); 0 when no warning was needed.
int CheckNextNumber(AppContext& ctx, AccountKind kind, int lastNumber);
inline int CheckNextStudentNumber(AppContext& ctx, int lastNumber) {
    return CheckNextNumber(ctx, AccountKind::Student, lastNumber);
}

// The record a registration appends for a name from the new-student dialog.
StudentRecord NewStudentRecord(const QString& name, int number, const ProgramState& state,
                               const QDate& today);

// The record a family registration appends: the name, "--" in the text
// fields, the default city, state and postal code, no members, nothing owed.
FamilyRecord NewFamilyRecord(const QString& name, int number, const ProgramState& state);

struct RegisteredAccount {
    Flow flow = Flow::Continue; // EndProgram after a failed write of the student file
    int number = 0;             // 0: no number could be taken, nothing written
    int position = 0;           // where the record went; 0 when it was not written
    bool dateWritten = false;   // its registration date is in StRD.dat (FmRD.dat)
};
using RegisteredStudent = RegisteredAccount;
// Takes the next number, appends the record after the last one of the open
// student (family) file and its registration date to StRD.dat (FmRD.dat), in
// that order; the number and the record are each on the disk before the next
// step. Each failure is reported naming its file and nothing after it runs.
RegisteredAccount AppendNewAccount(AppContext& ctx, AccountKind kind, const QString& name);
inline RegisteredStudent AppendNewStudentRecord(AppContext& ctx, const QString& name) {
    return AppendNewAccount(ctx, AccountKind::Student, name);
}

// Name-list entries equal to the name (trimmed, without regard to case).
int CountEqualNames(const QList<NameListEntry>& entries, const QString& name);
// The warning that the student (family) just registered was registered already.
void WarnSecondRegistration(AppContext& ctx, AccountKind kind, const QString& name);
inline void WarnSecondStudent(AppContext& ctx, const QString& name) {
    WarnSecondRegistration(ctx, AccountKind::Student, name);
}
// The note that the new student is also in the names file; true when shown.
bool NoteAlsoInNamesFile(AppContext& ctx, const QString& name);

// --- the new-student and new-family dialogs -------------------------------------------

enum class NameBox { LastName, StudentFirstName, FamilyFirstName };
// The characters each box of the dialogs takes: letters A-Z and a-z, blank
// and "'" everywhere; "-" and "ñ" in the last name; "." in the first names;
// "&" in a family's first names.
bool NameCharacterAllowed(NameBox box, QChar c);
// The name the dialogs hand back is the last name, ", " and the first names,
// and the record keeps a whole name of NameLength characters: one box may
// hold what that leaves beside the other box's text.
int NameLength(AccountKind kind);
int NameBoxRoom(AccountKind kind, const QString& otherBox);
// The dialogs' Ok: empty when both entries are right (each at least two
// characters, not beginning with a blank, every character allowed), else the
// refusal's line.
QString NewNameProblem(NameBox firstNameBox, const QString& lastName, const QString& firstName);

// --- the registration date ----------------------------------------------------------

struct RegistrationDateAnswer {
    enum class Kind { Help, Date, WrongFormat, WrongDate };
    Kind kind = Kind::WrongFormat;
    QDate date;
};
// An answer beginning with H or h asks for help; ten characters MM/DD/YYYY that
// make a date are a date; Cancel, nothing and other ten characters are the
// wrong format; any other length is a wrong date.
RegistrationDateAnswer ParseRegistrationDateAnswer(const std::optional<QString>& answer);

// Shows the student's registration date and offers to change it (a family's
// is only shown), or offers to enter one when there is none; writes StRD.dat
// (FmRD.dat) only for a valid date.
void ShowRegistrationDate(AppContext& ctx, AccountKind kind, int number, const QString& name);
inline void ShowRegistrationDate(AppContext& ctx, int studentNumber, const QString& name) {
    ShowRegistrationDate(ctx, AccountKind::Student, studentNumber, name);
}

// --- renaming ----------------------------------------------------------------------

// Asks for the new name. nullopt when nothing was entered or the name was
// refused (after its message); the name exactly as typed otherwise.
std::optional<QString> AskNewName(AppContext& ctx, AccountKind kind);
inline std::optional<QString> AskNewStudentName(AppContext& ctx) {
    return AskNewName(ctx, AccountKind::Student);
}

// --- transfer ----------------------------------------------------------------------

// The record as it arrives from another year or location: no tuition, no
// classes or minutes, no family, every balance 0 and never posted.
StudentRecord TransferredCopy(const StudentRecord& record);
// A family as it arrives: no tuition, members, classes, minutes or balances;
// name, addresses, mailing name, phones, flags and previous statement kept.
FamilyRecord TransferredCopy(const FamilyRecord& record);

struct TransferredStudent {
    Flow flow = Flow::Continue;
    int position = 0; // the record's position in the current file; 0 when none came
};
// Asks for the number, the year and the location, finds the student there
// (read only) and, when the user agrees, appends the copy to the open file.
TransferredStudent TransferStudent(AppContext& ctx);
// The same for a family, appended to the open family file.
TransferredStudent TransferFamily(AppContext& ctx);

// --- searching other years ----------------------------------------------------------

// Looks for a name in every location of one year, or of all years but the
// practice year, asking at each hit. Only reads. True when the search ran to
// its end (the student window is then read afresh); false when it was not
// started or the user took a hit.
bool SearchOneYear(AppContext& ctx);
bool SearchAllYears(AppContext& ctx);
// The family window's search of every year and location; what could not be
// read is named in the closing box. True when it ran to its end.
bool SearchFamiliesInAllYears(AppContext& ctx);

} // namespace bv
