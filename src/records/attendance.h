#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/classrecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

// The attendance sheets of ATTEND.DAT (one per class, the record number being
// the class number) and the rules of changing them; the attendance windows
// only show and ask.
namespace bv {

// ATTEND.DAT of the year-and-location folder, in the spelling found on disk.
QString AttendFilePath(const ProgramState& state);

// Record n of ATTEND.DAT. A record past the file's end (or no file) reads as
// the zero bytes of a sheet never written: no dates, no students.
AttendanceRecord ReadAttendance(const ProgramState& state, int classNumber);
// Every sheet of ATTEND.DAT read at once, for the passes over many classes.
class AttendanceSheets {
public:
    explicit AttendanceSheets(const ProgramState& state);
    // As ReadAttendance.
    AttendanceRecord sheet(int classNumber) const;

private:
    QList<QByteArray> records_;
};
// The sheets given, each at its class number, written by replacing the file
// whole; records between the old end and a new one are zero bytes. A failure
// is reported naming ATTEND.DAT and nothing is written; false then.
bool WriteAttendanceSheets(AppContext& ctx, const std::map<int, AttendanceRecord>& sheets);
bool WriteAttendance(AppContext& ctx, int classNumber, const AttendanceRecord& sheet);

// --- dates --------------------------------------------------------------------------

// "MM/DD" with a month 01..12 and a day 01..31.
bool IsClassDateText(const QString& text);
// A date column that takes marks: its text is not "00/00".
bool IsMarkedColumn(const QString& date);
// What typing a text into a mark cell leaves there: its letters as capitals;
// nothing when it holds anything but the letters A to Z (a-z).
std::optional<QString> MarkTyped(const QString& text);
// A date that the student record and the all-classes list count: its text
// begins with a number above 0.
bool IsCountedDate(const QString& date);
// A date that a new date may take: "00/00" or a text without "/" (blanks included).
bool IsFreeDate(const QString& date);

// The first free date takes the date; its index (0-based), -1 when none is free.
int AddDateToSheet(AttendanceRecord& sheet, const QString& date);

// The answer of "Change A Class Date": the column number, a colon and the new date.
struct DateChange {
    enum class Kind { Nothing, BadFormat, Change };
    Kind kind = Kind::Nothing;
    int column = 0; // 1..55
    QString date;
};
// Nothing for an empty answer or a column outside 1..55; the date after the
// colon must be "MM/DD", "00/00" (no date) or five blanks (an empty entry).
DateChange ParseDateChange(const QString& answer);

// --- students -----------------------------------------------------------------------

// The occupied slots (they run from slot 1 without gaps).
int OccupiedSlots(const AttendanceRecord& sheet);
// The slot (0-based) holding the number; -1 when none does.
int SlotOfStudent(const AttendanceRecord& sheet, int number);
// The number goes into the first free slot; false when all 55 are taken.
bool AddStudentToSheet(AttendanceRecord& sheet, int number);
// The students after the slot move up one slot with all their marks; the last
// slot becomes free with blank marks.
void RemoveSlotFromSheet(AttendanceRecord& sheet, int slot);
// The first `rows` slots in ascending order of their shown names (bubble sort,
// equal names keep their order), each student's marks moving along.
void SortSheetRows(AttendanceRecord& sheet, const QStringList& shownNames, int rows);

// Every class of the list given a new sheet: every date "00/00", every slot
// free, every mark blank; then every student of the open student file holding
// the class, in name order, once for each class slot that holds it. The sheets
// are written in one replace of the file; the students past the 55th of a
// class are counted and left out. The count, or -1 after a reported failure.
int InitializeSheets(AppContext& ctx, const QList<int>& classNumbers);

// Who a row's number belongs to: a student of the open file (its record
// position), a line of the deleted-students log (the name, ", No. " and the
// number), or no one.
struct RowStudent {
    enum class Kind { Current, Deleted, Missing };
    Kind kind = Kind::Missing;
    int position = 0;
    QString text; // Deleted: the log text; Missing: "No Such Student " and the number
};
// The lines of XSTUDENT.DAT (empty when there is none).
QStringList ReadDeletedStudentLog(const ProgramState& state);
// No messages; see MissingStudentMessages.
RowStudent FindRowStudent(const ProgramState& state, const QStringList& deletedLog, int number);
// The two boxes about a number that belongs to no one.
void MissingStudentMessages(AppContext& ctx, int number);
// FindRowStudent and, for no one, its messages.
RowStudent GetStudentName(AppContext& ctx, const QStringList& deletedLog, int number);

// --- class dates --------------------------------------------------------------------

using ClassDateList = std::array<QString, 9>;
// The days of a month of the year and of the next month on the weekday named
// by day ("Sun".."Sat", exactly): up to five of the first month, then the
// second month's days fill entries 5..9 that are still empty. "MM/DD" each.
ClassDateList WeekdayDatesInMonth(int year, int month, const QString& day);
// The entries go into the sheet's free dates in order, an empty entry making
// its date five blanks; the entries used.
int AppendClassDates(AttendanceRecord& sheet, const ClassDateList& dates);
// "You must select a month by scrolling ...".
void NoMonthChosenMessage(AppContext& ctx);
// For the classes from..to: each with students enrolled gets the dates of its
// weekday appended; the sheets are written in one replace. False after a
// reported failure.
bool AppendClassDatesToClasses(AppContext& ctx, int from, int to, int year, int month);

} // namespace bv
