#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/labelsheet.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

// The printouts of the labels window: who gets a label, the lines of each
// label, and the questions each job asks before it prints.
namespace bv::labels {

// The label rows of each printout.
std::vector<LabelLine> FamilyLines(const FamilyRecord& f);
// Non-family students by name, the two ranges, and the held one-student labels
// (held labels are always addressed to the student).
std::vector<LabelLine> StudentLines(const StudentRecord& s, bool toGuardian);
std::vector<LabelLine> PostalStudentLines(const StudentRecord& s, bool toGuardian);
std::vector<LabelLine> CodeLines(const StudentRecord& s, bool toGuardian, bool showCode,
                                 double printFontSize);
// classOption 0..3: "Name and Number", "Name and Address", "Name, Number, Class,
// Phone", "Name, Number, Class No.".
std::vector<LabelLine> ClassLines(const StudentRecord& s, int classOption, int classNumber);
std::vector<LabelLine> OneClassLines(const StudentRecord& s, int classNumber);

// A student's code field (four characters as stored) holds any one of the typed
// characters, a blank included.
bool CodesMatch(const QString& codeField, const QString& typedCodes);
// First character "t": temporarily deleted.
bool TemporarilyDeleted(const StudentRecord& s);

// Who has an e-mail address and is skipped, when option slot 15 says so (10 or
// 11): the numbers of StRD2.dat (students) or FmRD2.dat (families) whose first
// address holds "@". A missing file is made empty. With skipping off, nothing.
struct EMailSkip {
    std::unordered_set<int> numbers;
    bool skipping() const { return !numbers.empty(); }
};
EMailSkip ReadEMailSkip(AppContext& ctx, bool families);
enum class SkipWording { Families, StudentsByName, StudentsByPostalCode };
// The sentence the confirmations show.
QString EMailSkipText(const EMailSkip& skip, SkipWording wording);

// Record positions ordered by the postal-code field as stored (the sorted list
// box's order: text, not case sensitive; equal codes in file order).
std::vector<int> PostalOrder(const std::vector<QString>& postalCodes);

// The number at the start of a typed text, kept wide: "99999" stays 99999.
int64_t WideNumber(const QString& text);
// A class answer "34" or "12-28", read as wide numbers.
struct ClassRange {
    int64_t first = 0;
    int64_t last = 0;
};
ClassRange ParseClassAnswer(const QString& answer);

// --- the jobs: each asks its questions and prints; a cancelled question prints nothing.
void PrintFamilyLabels(AppContext& ctx, LabelKind kind, bool byPostalCode);
void PrintNonFamilyLabels(AppContext& ctx, LabelKind kind, bool byPostalCode);
// Its labels on a sheet, without the question or the closing message; false
// when the document could not be opened.
bool PlaceNonFamilyLabels(AppContext& ctx, LabelSheet& sheet, bool byPostalCode, bool toGuardian,
                          const EMailSkip& skip);
void PrintCodeLabels(AppContext& ctx, LabelKind kind, const QString& typedCodes);
void PrintClassLabels(AppContext& ctx, LabelKind kind, int classOption, int firstClass,
                      int lastClass);
void PrintOneClassLabels(AppContext& ctx, LabelKind kind);
// Non-family, not temporarily deleted students of the given record positions,
// after the guardian question (without the e-mail sentence).
void PrintRangeLabels(AppContext& ctx, LabelKind kind, const std::vector<int>& positions);
void PrintHeldLabels(AppContext& ctx, LabelKind kind, const std::vector<int>& positions);

// The two ranges of the student frame. A refusal has been shown when !ok;
// clearBoxes says whether the window empties the boxes and starts again.
struct RangeCheck {
    bool ok = false;
    bool clearBoxes = false;
    std::vector<int> positions; // record positions to label, in order
};
// [SN]: two non-family student numbers, the From name strictly before the To name.
RangeCheck CheckStudentRange(AppContext& ctx, const QString& fromText, const QString& toText);
// [RN]: two record numbers of non-family students, From not above To.
RangeCheck CheckRecordRange(AppContext& ctx, const QString& fromText, const QString& toText);

// The record position of a student number (positions 1..StudentCount), 0 when none.
int LookupLabelStudent(const ProgramState& state, int64_t number);

// Makes sure the name orders of the open files are there (they are built by
// the record windows, which may not have loaded yet).
void EnsureNameOrders(ProgramState& state);
// The students of the open file in name order, read once (StudentRec is left
// holding the last).
std::vector<StudentRecord> StudentsInNameOrder(ProgramState& state);
std::vector<FamilyRecord> FamiliesInNameOrder(ProgramState& state);

} // namespace bv::labels
