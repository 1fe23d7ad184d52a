#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/classrecord.h"
#include "platform/printcanvas.h"
#include "records/attendance.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The attendance reports: the printed sheet of a class, one student's marks,
// the perfect-attendance lists and the blank rosters.
namespace bv {

class PrintSupport;

// A new page with the title, " - Page " and the page number in bold, centred,
// and an empty line.
void AttendancePageBreak(AppContext& ctx, PrintSupport& print, const QString& title);

// The band ends of the class sheet: at 8 points 15, then every 17 dates; else
// every 17 dates; never past 55.
QList<int> AttendanceBandEnds(double fontSize);
// P / (A + P) x 100 as "#0.0"; "0" when neither was counted.
QString AttendancePercentText(int absent, int present);
// The class sheet as printed (copies, font, the bands, the percentage line).
void PrintAttendanceGrid(AppContext& ctx, int classNumber, const ClassRecord& cls,
                         const AttendanceRecord& sheet);

// The student's marks in every class, printed on the window's text surface and,
// when paper is given, on paper too. clearWindow empties the surface.
struct StudentRecordOutput {
    platform::PrintCanvas& window;
    std::function<void()> clearWindow;
    PrintSupport* paper = nullptr;
};
// Asks nothing: the number belongs to a current student at position.
void StudentAttendanceRecord(AppContext& ctx, int position, StudentRecordOutput out);

// The lines of perfect attendance class by class (a " " line between classes).
QStringList PerfectAttendanceByClass(AppContext& ctx);
// The names of the students with perfect attendance in all their classes.
QStringList PerfectAttendanceAllClasses(ProgramState& state);
// The list printed under its title, each line at the print column, a new page
// when fewer than `linesLeft` line heights remain.
void PrintPerfectList(AppContext& ctx, PrintSupport& print, const QString& title,
                      const QStringList& lines, int column, int linesLeft);

// --- rosters ------------------------------------------------------------------------

// The roster window's class list: one line per class that is not deleted.
QStringList RosterClassLines(const QList<ClassRecord>& classes);

struct RosterOptions {
    bool phones = false;
    bool codes = false;
    bool dates = false;
    int month = 0; // 1..12; 0 = none chosen
    int year = 0;
};
// One print job per class, in the order given. dates keeps the class dates of
// the last class printed. False when a roster was not printed (cancelled, no
// month, no printer and no PDF file, a file not written): the run stops there.
bool PrintAttendanceRosters(AppContext& ctx, const QList<int>& classNumbers,
                            const RosterOptions& options, ClassDateList& dates);

} // namespace bv
