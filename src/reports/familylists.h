#pragma once

#include "core/appcontext.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The family list, the deleted-records logs and the small analyses of the
// student file that the lists window shows.
namespace bv {

// The active families in name order, each with its members and a blank line.
struct FamilyList {
    QStringList lines;
    std::vector<int> positions; // the family's record position, one per line
    int count = 0;              // families listed
    // A member number that names no student: the family and the number.
    int problemFamily = 0;
    int problemMember = 0;
};
// Looks every member up with StRecordNum (its not-found message included);
// listing stops at the first member that names no student.
FamilyList BuildFamilyList(AppContext& ctx);
// Family List.txt: the title after ten blanks, an empty line, each list line
// after four blanks.
QStringList FamilyListFileLines(const QString& title, const QStringList& lines);

// XSTUDENT.DAT / XFAMILY.DAT of the year-and-location folder.
QString DeletedLogPath(const ProgramState& state, bool families);
// Made empty when missing; false with the reason when it could not be made.
bool EnsureDeletedLog(const QString& path, QString* error);
// Each line's text without its quotes.
QStringList ReadDeletedLog(const QString& path);

// The monthly analysis: the two heading lines, a blank line and the twelve
// month lines from MonthlyRecord.dat (made empty when missing).
QStringList MonthlyCountLines(const ProgramState& state);

// The registration-date list: the shown lines in date order (names in order
// among the same date) and its clipboard text (LF ends, the last LF CR).
struct RegistrationDateList {
    QStringList keys;
    QStringList shown;
};
RegistrationDateList BuildRegistrationDateList(ProgramState& state);
QString RegistrationDateClipboard(const QStringList& shown, const QString& today);

// The weekly-minutes list of the students without "t" in their codes, sorted
// as the line texts: by name or by minutes.
QStringList MinutesLines(ProgramState& state, bool byName);

// The day-and-time grid: one row (number "00000", trimmed name, day and time)
// per class of each student in file order.
std::vector<std::array<QString, 3>> DayAndTimeRows(ProgramState& state);

} // namespace bv
