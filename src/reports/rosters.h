#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/labelsheet.h"
#include "reports/masterlists.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// Class rosters of the lists window: the class list to choose from, the
// on-screen roster, the clipboard layouts, the roster files and printouts,
// and the birthday and who's-not-here lists.
namespace bv {

// --- the class list ----------------------------------------------------------------------

// A class list entry at full width: number right-aligned in 3, a blank, day
// (4), time (14), description (14), a blank, teacher (18), a blank and the
// number enrolled, "*" after it for a closed class.
QString RosterClassEntry(int classNumber, const ClassRecord& c);
// The list shows an entry cut after this many characters.
inline constexpr int RosterEntryWidth = 58;

struct RosterClassList {
    QStringList entries;             // as listed, cut
    std::vector<int> classNumbers;   // of each entry
    int ClassCount = 0;              // records of CLASS.DAT
};
// Every class that is not deleted, by class number or, chronological, by sort
// key (classes of one sort key by class number).
RosterClassList BuildRosterClassList(const QList<ClassRecord>& classes, bool chronological);
// The class number read back from the start of an entry.
int RosterEntryClassNumber(const QString& entry);

// A student is on a class's roster when any class slot 1..25 holds it.
bool OnRoster(const StudentRecord& s, int classNumber);
// The students of a class in record order (temporarily deleted ones too);
// reads each into StudentRec.
std::vector<StudentRecord> RosterMembers(ProgramState& state, int classNumber);
// The comment a class points to, trimmed; empty for none or a "Scro..." entry.
QString RosterClassComment(const ClassRecord& c, const QStringList& comments);

// --- on screen and on the clipboard ------------------------------------------------------

QString RosterScreenLine(const StudentRecord& s);
QStringList RosterScreenClipboardFields(const StudentRecord& s);
struct ScreenRoster {
    QStringList lines;  // sorted
    QString clipboard;  // the sorted clipboard lines, LF CR after each
};
ScreenRoster BuildScreenRoster(const std::vector<StudentRecord>& members);
// CLASSn.TXT: the prompt, a line of one blank, the roster lines.
QStringList ScreenRosterFileLines(const QString& prompt, const QStringList& lines);

// Clipboard layouts 1..7.
struct ClipboardRosterLayout {
    QString caption; // as in the menu, without "&"
    QStringList headings;
};
const ClipboardRosterLayout& ClipboardLayout(int layout);
QStringList ClipboardRosterFields(int layout, const StudentRecord& s, const QString& dateFormat);
// A sum of ages over a count, every decimal kept (up to 15 significant digits).
QString AverageAgeDigits(int64_t sum, int count);
// The whole text: the entry's first 54 characters trimmed, the headings, the
// students in sorted order and, for layout 5 with students, the average.
QString ClipboardRosterText(int layout, const QString& entry,
                            const std::vector<StudentRecord>& members, const QString& dateFormat);

// --- roster files and printouts (layouts 1..8) -------------------------------------------

struct RosterLayout {
    int printHeadingColumn = 0; // from HorizontalAdjust
    int fileHeadingColumn = 0;  // 0: no file
    int lineTab = 0;
    QString columnHeading;
};
const RosterLayout& RosterLayoutOf(int layout);
// Layout 8 only: the first address holding "@" of the student, else empty.
using EMailOf = std::function<QString(int studentNumber)>;
QString RosterStudentLine(int layout, const StudentRecord& s, const QString& dateFormat,
                          const QString& eMail = QString());
// The measurement sheet's printed line.
QString MeasurementRosterLine(const StudentRecord& s);
// The measurement sheet's title: number in 3, day, time, description, teacher
// and studio, each trimmed.
QString MeasurementRosterTitle(int classNumber, const ClassRecord& c);
// The class line on the printer, or in the files (description and teacher at
// full width, nothing between them).
QString RosterClassLine(int classNumber, const ClassRecord& c, bool fileForm);
// Deleted, or its enrolment (the last three characters) not above 0.
bool RosterClassPassedBy(const QString& classLine, const ClassRecord& c);
QString RosterAverageLine(int64_t sum, int count);

struct RosterLines {
    QStringList lines; // sorted
    int64_t ageSum = 0;
    int count() const { return int(lines.size()); }
};
RosterLines CollectRosterLines(int layout, const std::vector<StudentRecord>& members,
                               const QString& dateFormat, const EMailOf& eMailOf = {});
// Layout 8's lookup: StRD2.dat read once; a student's first record whose first
// address holds "@".
EMailOf RosterEMailLookup(const ProgramState& state);

QString RosterFileName(int layout, int classNumber);
QStringList RosterFileLines(int layout, int classNumber, const ClassRecord& c,
                            const RosterLines& lines, const QDate& today);
// Layouts 1, 2, 3, 5, 6, 7 and 8 on a lists-window printout.
PrintedList RosterPrintout(int layout, const RosterLines& lines, bool blankAfterEach);

// --- birthdays ---------------------------------------------------------------------------

// The month of the birth date; 0 when no birth date is set.
int BirthdayMonth(const StudentRecord& s);
QString BirthdayLine(const StudentRecord& s);          // display and print
QString BirthdayClipboardLine(const StudentRecord& s); // first name first
QString BirthdayTitle(int month);                      // "* Birthday List for April *"

struct BirthdayList {
    QStringList lines;         // display lines, sorted
    QStringList clipboardLines; // sorted: the empty line, the title, the students
    int count() const { return int(lines.size()); }
};
// Students not temporarily deleted born in the month, from the student file.
BirthdayList BuildBirthdayList(ProgramState& state, int month);
// The same of one class.
QStringList ClassBirthdayLines(ProgramState& state, int month, int classNumber);
// The birthday label runs, in name order.
std::vector<StudentRecord> BirthdayLabelStudents(ProgramState& state, int month);
std::vector<LabelLine> BirthdayLabelLines(const StudentRecord& s);
// "July Birthday List" and the class: number in 5, day, time, description.
QString ClassBirthdayTitle(int month, int classNumber, const ClassRecord& c);

// --- who's not here ----------------------------------------------------------------------

QString NotHereLine(const StudentRecord& s);
// The first 25 characters of the line and the record position.
QString NotHereLabelEntry(const QString& line, int position);
int NotHereEntryPosition(const QString& entry);

struct NotHereResult {
    bool ok = false;
    QString problem; // what could not be found or read
    QString folder;  // the earlier location folder
    QStringList lines;     // sorted, the count line first
    QStringList labelEntries; // sorted
    int count = 0;
};
// The year's entry of YearList matching the answer ignoring case, "" if none.
QString MatchYearListEntry(const QStringList& yearList, const QString& answer);
// The earlier year's student file against the open one, by student number.
NotHereResult FindWhoIsNotHere(ProgramState& state, const QString& yearEntry,
                               const QString& answerAsTyped,
                               const std::function<void(int done, int total)>& progress = {});

} // namespace bv
