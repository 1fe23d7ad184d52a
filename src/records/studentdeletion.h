#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"

#include <QDate>
#include <QString>

// Taking a student off the lists for a while (codes "t"), putting every such
// student back, and removing a student for good.
namespace bv {

enum class DeletionKind { Temporary, Permanent };

// What keeps a student from being deleted, in the order it is checked.
enum class DeletionBlock { None, Accpl, CardData, Eft };

// 2811.DAT of the year-and-location folder holds a card of kind "S" (family:
// "F") for the number.
bool HasCardOnFile(const ProgramState& state, bool family, int number);
inline bool StudentHasCardOnFile(const ProgramState& state, int number) {
    return HasCardOnFile(state, false, number);
}
DeletionBlock FindDeletionBlock(const ProgramState& state, bool family, int number,
                                const QString& flags);
inline DeletionBlock FindDeletionBlock(const ProgramState& state, const StudentRecord& student) {
    return FindDeletionBlock(state, false, student.Number, student.Flags);
}
// The block's box (with its beep); true when a block stops the deletion.
bool RefuseBlockedDeletion(AppContext& ctx, const StudentRecord& student, DeletionKind kind);
// The same before a family is deleted for good.
bool RefuseBlockedFamilyDeletion(AppContext& ctx, const FamilyRecord& family);

// XSTUDENT.DAT (or XFAMILY.DAT) of the year-and-location folder, in the
// spelling found on disk.
QString DeletedRecordsLogPath(const ProgramState& state, bool family);
// One line of the deleted-records log: the stored name without trailing
// blanks, ", No. ", the number, ", " and the date "mm-dd-yyyy", quoted, CR LF.
// A double quote in the name would end the quoted text early: it becomes "'".
QByteArray DeletedRecordsLogLine(const QString& storedName, int number, const QDate& date);

// The code field of a temporarily deleted student.
inline const QString TemporarilyDeletedCodes = QStringLiteral("t");
// The records of the open student file whose code field holds "t".
int CountTemporarilyDeletedStudents(ProgramState& state);
// Every such record gets the code field "%" and is written back; the number
// of records changed, or -1 after a failed write (reported; the program ends).
int ReinstateTemporarilyDeletedStudents(AppContext& ctx);

// The student's two e-mail addresses from the first record for the number in
// StRD2.dat; empty when there is none.
struct StudentEMailPair {
    QString first;
    QString second;
};
StudentEMailPair FirstEMailAddresses(const ProgramState& state, int number);

// A copy of the student in StudentRec appended to the names file (codes
// "ZZZZ", the deletion note and the second address in its comments). False
// after a reported failure.
bool CopyStudentToNamesFile(AppContext& ctx);

// The student (family) at `position` of the open file taken out, as one
// posting: STUDENTS.DAT (FAMILY.DAT) kept as CopyOfSTUDENTS.DAT
// (CopyOfFAMILY.DAT), rebuilt without the record (through a .TMP renamed
// over), the log line added, the ledger file deleted. On a failure every file
// is put back and the box names the file. The file is closed; the caller
// opens it again either way.
bool RemoveAccountRecord(AppContext& ctx, bool family, int position, int number,
                         const QString& storedName);
inline bool RemoveStudentRecord(AppContext& ctx, int position, const StudentRecord& student) {
    return RemoveAccountRecord(ctx, false, position, student.Number, student.Name);
}

// Every record of StRD2.dat (FmRD2.dat) for the number removed (the old file
// kept as CopyOf...). False after a reported failure; the file is then untouched.
bool RemoveEMailAddresses(AppContext& ctx, bool family, int number);
inline bool RemoveStudentEMailAddresses(AppContext& ctx, int number) {
    return RemoveEMailAddresses(ctx, false, number);
}

} // namespace bv
