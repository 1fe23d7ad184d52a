// The rows of the student, class and attendance printouts.

#include "everyprintout.h"

#include "core/data/studentfile.h"
#include "records/attendancereports.h"
#include "records/attendanceschool.h"
#include "records/classlistschool.h"
#include "records/classnote.h"
#include "records/classreports.h"
#include "records/studentprintout.h"
#include "records/tuition.h"
#include "records/tuitionscales.h"
#include "records/weeklyschedule.h"

#include "support/recordingcanvas.h"

#include <QFile>

namespace bv::test {
namespace {

using platform::Answer;

// The classes are on disk as soon as the object exists, so a printout that reads CLASS.DAT through
// the context finds them without further setup.
struct ClassSchool : SchoolEnv {
    ClassSchool() {
        school.appendRecords(school.inYearStudio("CLASS.DAT"), ListSchoolClasses());
    }
};

// Unlike the two lists below, the grid gets its rows as an argument, built here from the same
// classes and their comments. The heading goes in through the shared print state and has to be set
// before the call.
void ClassGrid(const AtFont& font) {
    ClassSchool s;
    font.start(s);
    s.state.print.ReportTitle = "Master List of Classes";
    const auto rows = ClassListRows(ListSchoolClasses(), ListSchoolComments(), {});
    ASSERT_TRUE(PrintClassGrid(s.ctx, rows));
    font.printed(s, {"TAP II", "Miss Lee", "Level 1"});
}

void NumericalClassList(const AtFont& font) {
    ClassSchool s;
    font.start(s);
    ASSERT_TRUE(PrintNumericalClassList(s.ctx));
    font.printed(s, {"TAP II", "Studio 12  (12)*"});
}

void ChronologicalClassList(const AtFont& font) {
    ClassSchool s;
    font.start(s);
    ASSERT_TRUE(PrintChronologicalClassList(s.ctx));
    font.printed(s, {"Monday", "TAP II", "Studio 12  (12)*"});
}

// Prints from the calendar file in the source tree, copied into the school's data folder. The
// copy, the location name and the hand-over text are all in place before LoadCalendar runs.
void WeeklySchedule(const AtFont& font) {
    ClassSchool s;
    QFile shipped(QStringLiteral(BV_SOURCE_DIR "/data/CALENDAR.DAT"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    s.school.writeFile(s.school.inData("CALENDAR.DAT"), shipped.readAll());
    s.state.config.LocationNames = QStringList{"Main Street"};
    s.state.handOver.HandOverText = "1";
    font.start(s);
    const auto calendar = LoadCalendar(s.ctx);
    // The result is dereferenced on the next line, so an empty one has to end the function here.
    ASSERT_TRUE(calendar);
    ASSERT_TRUE(PrintWeeklySchedule(s.ctx, *calendar));
    font.printed(s, {"SUNDAY", "Tap I"});
}

// A note typed as one paragraph, the way a letter is written.
void ClassNote(const AtFont& font) {
    SchoolEnv s;
    font.start(s);
    const QList<NoteAddress> addresses{
        {QStringLiteral("Zoe Zed"), QStringLiteral("9 Elm Rd"), QStringLiteral("Salem OR   97301"),
         false}};
    // The adjacent literals join into one string, so the whole paragraph is a single entry and the
    // printout has to wrap it. "teacher." is its last word; finding it on paper shows that the end
    // of the paragraph was not lost.
    const QStringList note{
        QStringLiteral("There is no class on Monday, October 14.  The make-up class will be held "
                       "on Saturday, October 19 at 10:00 in Studio 2, with the same teacher."),
        QStringLiteral("Miss Lee")};
    // The return value is the number of notes, one for the single address.
    ASSERT_EQ(PrintClassNotes(s.ctx, addresses, note, "Note to Class 12 - Tap - Sep 03 2024"), 1);
    font.printed(s, {"Zoe Zed", "make-up", "teacher.", "Miss Lee"});
}

// Twenty-five classes exist but the student is in the first ten, so "Class 10" is the last of her
// own classes.
void StudentRecordCopy(const AtFont& font) {
    SchoolEnv s;
    font.start(s);
    QList<ClassRecord> classes;
    for (int n = 1; n <= 25; ++n)
        classes << makeClass(n, "Mon", " 4:00P- 4:45", QString("Class %1").arg(n), "1*100", 45,
                             "10.00");
    StudentRecord ann = makeStudentInClasses(57, "Smith, Ann", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The text has 61 characters and is padded to the 64 of the field. The check below looks for
    // its tail, which would be missing if a long note were cut short.
    ann.Misc = legacy::padTo("Allergic to peanuts; picked up by her aunt on Tuesdays at six", 64);
    ASSERT_TRUE(PrintStudentRecord(s.ctx, ann, classes, "Beginner "));
    font.printed(s, {"Smith, Ann", "$45.50", "picked up by her aunt on Tuesdays at six",
                     "Class 10"});
}

void TuitionScaleOne(const AtFont& font) {
    SchoolEnv s;
    // Fourteen rates, one to a line. ReadTuitionScale1 has to run before the printing, because
    // PrintTuitionScale1 takes only the context and no rates.
    s.school.writeFile(s.school.inYearStudio("TuitionScale.dat"),
                       "50\r\n45\r\n40\r\n38\r\n36\r\n35\r\n30\r\n42\r\n40\r\n38\r\n36\r\n34\r\n"
                       "32\r\n30\r\n");
    ReadTuitionScale1(s.ctx);
    font.start(s);
    s.fakes.dialogs.expectMessage("Print Tuition Scale 1", Answer::OK);
    font.offer(s.fakes.dialogs);
    font.done(s.fakes.dialogs);
    PrintTuitionScale1(s.ctx);
    font.printed(s, {"$210.00", "$240.00"});
}

void TuitionScaleTwo(const AtFont& font) {
    SchoolEnv s;
    font.start(s);
    ScaleTexts boxes;
    // Fourteen different rates falling by one, from 130.00 at i = 0 to 117.00 at i = 13, so a rate
    // in the wrong place changes the amounts. The expected $2,808.00 is 24 times the last one.
    for (int i = 0; i < 14; ++i)
        boxes[i] = QString::number(130 - i) + ".00";
    s.fakes.dialogs.expectMessage("Print Tuition Scale 2", Answer::OK);
    font.offer(s.fakes.dialogs);
    font.done(s.fakes.dialogs);
    PrintTuitionScale2(s.ctx, boxes);
    font.printed(s, {"(720 min)", "$2,808.00"});
}

// Class 1 in the attendance printouts below. The pupils made with {1} and the sheets stored under
// 1 refer to it by that number, so the three must stay in step.
const ClassRecord Ballet =
    makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 25);

// Pupils are numbered from 1 and named with two digits, such as "Pupil, 01" and "Pupil, 25". The
// leading zero makes name order equal number order up to 99.
QList<StudentRecord> Pupils(int count, std::initializer_list<int> classes) {
    QList<StudentRecord> list;
    for (int n = 1; n <= count; ++n)
        list << AttendanceSchool::pupil(n, QString("Pupil, %1").arg(n, 2, 10, QChar('0')),
                                        classes);
    return list;
}

// Thirty dates, present at each: more than one band.
AttendanceRecord FullSheet(int pupils = 25) {
    QStringList dates;
    // Each month is given 28 days, which every month has: k = 0 is 09/01, k = 27 is 09/28, k = 28
    // is 10/01 and k = 29 is 10/02, the last date that the printouts look for.
    for (int k = 0; k < 30; ++k)
        dates << QString("%1/%2").arg(9 + k / 28, 2, 10, QChar('0')).arg(1 + k % 28, 2, 10,
                                                                         QChar('0'));
    AttendanceRecord sheet = AttendanceSchool::sheet(dates, {});
    for (int n = 1; n <= pupils; ++n) {
        // Pupil n sits in slot n - 1. Marks are indexed by date first and by that same slot
        // second, so both lines must use the same offset.
        sheet.Students[std::size_t(n - 1)] = int16_t(n);
        for (int k = 0; k < 30; ++k)
            sheet.Marks[std::size_t(k)][std::size_t(n - 1)] = "P ";
    }
    return sheet;
}

// The sheet is handed over directly and not stored in the school. The expected texts are the far
// corner of the grid, the last pupil and the last date, and the 100.0% that follows from a mark of
// P everywhere.
void AttendanceClassSheet(const AtFont& font) {
    AttendanceSchool s;
    s.students(Pupils(25, {1}));
    s.classes({Ballet});
    font.start(s);
    font.offer(s.fakes.dialogs);
    font.done(s.fakes.dialogs);
    PrintAttendanceGrid(s.ctx, 1, Ballet, FullSheet());
    font.printed(s, {"Pupil, 25", "10/02", "100.0% Attendance"});
}

// Ballet's roster and the blank one of a class nobody is in yet: a roster each.
void AttendanceRosters(const AtFont& font) {
    AttendanceSchool s;
    s.students(Pupils(30, {1}));
    s.classes({Ballet, makeClass(2, "Wed", " 5:00P-5:45", "Jazz I", "2*164", 45, "30.00", 0)});
    // Fixes today at a month before the September 2009 asked for below, so the result does not
    // depend on the day the test runs.
    s.fakes.clock.setToday(QDate(2009, 8, 1));
    font.start(s);
    // Two print offers, one for each class, but a single done box after both.
    font.offer(s.fakes.dialogs, 2);
    font.done(s.fakes.dialogs);
    ClassDateList dates;
    EXPECT_EQ(PrintAttendanceRosters(s.ctx, {1, 2}, {true, true, true, 9, 2009}, dates),
              font.prints());
    // Class 1 has 30 pupils and class 2 none, so the total over both rosters is 30.
    font.printed(s, {"Pupil, 30", "555-0102", "30 students this printout."});
}

// Three pupils present at every date of their one class; lines is given the
// school and makes the list printed.
void PerfectAttendance(const AtFont& font, const char* title,
                       const std::function<QStringList(AttendanceSchool&)>& lines, int column,
                       int linesLeft, const QStringList& texts) {
    AttendanceSchool s;
    s.students(Pupils(3, {1}));
    s.classes({Ballet});
    s.sheets({{1, FullSheet(3)}});
    font.start(s);
    font.offer(s.fakes.dialogs);
    font.done(s.fakes.dialogs);
    PrintSupport print(s.ctx);
    // The lines are made here, in the argument, once pupils, class and sheet are in the school; a
    // list made earlier would have nothing to find.
    PrintPerfectList(s.ctx, print, title, lines(s), column, linesLeft);
    font.printed(s, texts);
}

// The student's marks in her class, printed as the attendance window prints them.
void StudentAttendance(const AtFont& font) {
    AttendanceSchool s;
    s.students(Pupils(3, {1}));
    s.classes({Ballet});
    s.sheets({{1, FullSheet(3)}});
    font.start(s);
    RecordingCanvas window; // the window's own surface, not paper
    window.setOutsideWatcher({});
    PrintSupport print(s.ctx);
    // The caller opens the job and the record is then printed into it, so a null result must stop
    // the function. No offer or done box is queued, and the row has no SaysDone.
    ASSERT_NE(print.StartPrintJob("Attendance Record - 1 Pupil, 01"), nullptr);
    print.UsePrintFont();
    // Student 1 is drawn with the window's canvas, a callback that does nothing, and the print job
    // opened above. The text "10/02:P" is the last date joined to its mark.
    StudentAttendanceRecord(s.ctx, 1, {window, [] {}, &print});
    font.printed(s, {"Class 1 Tue", "10/02:P"});
}

} // namespace

namespace {
// SaysDone marks the rows whose functions queue a done box; the others end without a message.
const Printout kRecords[] = {
    {"ClassGrid", ClassGrid},
    {"NumericalClassList", NumericalClassList},
    {"ChronologicalClassList", ChronologicalClassList},
    {"WeeklySchedule", WeeklySchedule},
    {"ClassNote", ClassNote},
    {"StudentRecordCopy", StudentRecordCopy},
    {"TuitionScaleOne", TuitionScaleOne, SaysDone},
    {"TuitionScaleTwo", TuitionScaleTwo, SaysDone},
    {"AttendanceClassSheet", AttendanceClassSheet, SaysDone},
    {"AttendanceRosters", AttendanceRosters, SaysDone},
    {"PerfectAttendanceByClass",
     [](const AtFont& f) {
         // Both perfect attendance rows share one function and differ in the list maker, the
         // column and the lines left. Only this list names the class, so "Ballet I" is looked for
         // here and not in the next row.
         PerfectAttendance(
             f, "Perfect Attendance Report",
             [](AttendanceSchool& s) { return PerfectAttendanceByClass(s.ctx); }, 20, 5,
             {"Pupil, 03", "Ballet I"});
     },
     SaysDone},
    {"PerfectAttendanceAllClasses",
     [](const AtFont& f) {
         PerfectAttendance(
             f, "Perfect Attendance ALL CLASSES",
             [](AttendanceSchool& s) { return PerfectAttendanceAllClasses(s.state); }, 40, 3,
             {"Pupil, 03"});
     },
     SaysDone},
    {"StudentAttendanceRecord", StudentAttendance},
};
BV_PRINTOUT_TABLE(Records, kRecords);
} // namespace

} // namespace bv::test
