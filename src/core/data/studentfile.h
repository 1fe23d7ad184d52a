#pragma once

#include "core/appcontext.h"
#include "core/flow.h"
#include "core/messages.h" // RecordNotFoundMessage

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace bv {

// STUDENTS.DAT of the current year and location, in the spelling found on disk.
QString StudentFilePath(const ProgramState& state);

// Closes the open student file and opens STUDENTS.DAT of the year-and-location
// folder (created empty when missing) as the one file every part reads and
// writes; StudentCount becomes its record count. A missing folder resets the
// settings to the practice year and ends the program; a file that cannot be
// opened is logged and reported, and the program ends so that the next start
// can repair it. A file that is not whole (cut within a record, or holding
// bytes that were never student records) is held as a missing one is: kept
// as it is, said once, and no student is read from it or written to it.
Flow OpenStudentFile(AppContext& ctx);

// What refers to the students of a year-and-location folder, for the box that
// refuses to make its missing STUDENTS.DAT anew: the first of a family member,
// a class enrolment, a student ledger, a student's transaction and a dancer of
// a cast ("family 1 (Abernathy, Claire) names student 1 among its members").
// Empty when nothing does.
QString StudentsReferredTo(const QString& yearStudioFolder);
// Why STUDENTS.DAT is neither made nor written this run (missing or empty while
// other files refer to students, or not whole); empty when it may be. Nothing is computed
// from the missing students meanwhile: no count, tuition, list or cast.
QString StudentFileRefusal(const ProgramState& state);

// Reads record n of the open student file into StudentRec; false past the end
// or when it cannot be read.
bool GetStudent(ProgramState& state, int position);
// Writes StudentRec as record n. A failed write is logged for the next start
// and reported; EndProgram then.
Flow PutStudent(AppContext& ctx, int position);
// The logging of a failed write or open of the student file: a line in
// Err75.tmp, the system's message naming the file and the operation.
// Always EndProgram: the next start repairs the file attributes.
Flow LogStudentFileProblem(AppContext& ctx, const QString& operation, const QString& detail);

// numbers[position] = the 16-bit number at the start of each record of a
// student or family file; index 0 unused.
void LoadRecordNumbers(RecordFile* file, NumberPositions& numbers);
// The same from the records read as one block.
void LoadRecordNumbers(const QByteArray& block, int recordLength, NumberPositions& numbers);
// StudentNumbers[position] for every record of the open file.
void LoadStudentNumbers(ProgramState& state);
// The record position of a student number, 0 when no record has it; then,
// unless ModeCode is 64, the not-found message names SelectedNumber and
// LookupFailed becomes 1.
int StRecordNum(AppContext& ctx, int studentNumber);

// The first record position after `after` whose number is `number` in a
// [position] -> number list of `count` records; 0 when there is none. No message.
int PositionOfNumber(const NumberPositions& numbers, int count, int number, int after = 0);
// The same over the student file's numbers.
int StudentPosition(const ProgramState& state, int studentNumber, int after = 0);

// Age in whole years on the given day; the birthday itself counts. 0 for no date.
int16_t ComputeAge(const QDate& birthDate, const QDate& today);
// The same for many birth dates on one day, the day taken apart once.
class AgesOn {
public:
    explicit AgesOn(const QDate& today);
    int16_t of(const QDate& birthDate) const;
    // The same for a stored birth date's day number (see legacy::dateFromDayNumber).
    int16_t ofDayNumber(double day) const;

private:
    bool valid_ = false;
    int year_ = 0, month_ = 0, day_ = 0;
    // [a]: the last day number born on that is a years old today, for the
    // ages met most, found without a date conversion.
    static constexpr int LastAge = 127;
    std::vector<qint64> lastBirthDay_;
};
// The age field's text: the number without blanks, cut to two characters.
QString AgeFieldText(int age);

// Leaving the birth date field of either program's record window.
struct BirthDateLeave {
    enum class Kind { EmptyToday, Date, Refused };
    Kind kind = Kind::Refused;
    QString text; // the field's new text
    QString age;  // the age label's new text (Date: the computed age; Refused: "0")
};
// Ten characters or more that make a date are shown in dateFormat with the
// age on today; an empty field becomes today; anything else is refused.
BirthDateLeave BirthDateLeaveRule(const QString& text, const QDate& today,
                                  const QString& dateFormat);
// The box a refused birth date gets.
void BirthDateMessage(AppContext& ctx);

// StudentCodeText from the code field of StudentRec and the code lines 1..54
// of CodeDefinitions: each defined code's text and a blank.
void BuildCodeText(ProgramState& state);

} // namespace bv
