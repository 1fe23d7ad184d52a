/*
 * Checks how the weekly class schedule gets from class records to printed pages. A calendar file
 * supplies the row keys and labels, classes are laid into a grid of days by ten-minute rows for
 * one studio, and printing spreads that grid over two pages. ScheduleEnv puts the shipped calendar
 * and a font record into a school, and the failure tests then overwrite or remove those files.
 * Questions to the user are answered by fakes, so an expected message has to be set up before the
 * call that raises it.
 */
#include "records/weeklyschedule.h"

#include "core/files/layouts/printfontrecord.h"
#include "records/classlistschool.h"
#include "support/pdftext.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The school with the calendar file that ships with the system.
struct ScheduleEnv : SchoolEnv {
    ScheduleEnv() {
        QFile shipped(QStringLiteral(BV_SOURCE_DIR "/data/CALENDAR.DAT"));
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed open is recorded
        // and the setup goes on with an empty calendar file.
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        school.writeFile(school.inData("CALENDAR.DAT"), shipped.readAll());
        state.config.ConfigOptions[16] = "1";
        state.config.LocationNames = QStringList{"Main Street"};
        state.print.PrinterFonts = fakes.printing.fontNames();
        PrintFontRecord f;
        f.PrintJobId = -6;
        f.FontName = QStringLiteral("Courier New");
        f.FontSize = 8;
        // With a font on file, printing raises no Font Selection question; the last test empties
        // this file to get one.
        school.appendRecords(school.inData("LastFont.Dat"), QList<PrintFontRecord>{f});
    }
    Calendar calendar() {
        auto c = LoadCalendar(ctx);
        EXPECT_TRUE(c.has_value());
        // After a failed load the caller gets an empty Calendar, so check its size before
        // indexing.
        return c.value_or(Calendar{});
    }
};

// Turns a key of two hour digits and one tens-of-minutes digit into a row, six to the hour from
// 8:00: "165" gives (16 - 8) * 6 + 5 = 53. Nothing is range-checked, and "073" would give -3, so
// pass only keys from "080" to "235".
int row(const QString& key) {
    return (key.left(2).toInt() - 8) * 6 + key.right(1).toInt();
}

// The key joins the day's number, Monday 1 to Sunday 7, to the row key of the start time, so
// Monday at 4:00 PM is "1*160". Day, time and key are not compared here; a new case must keep them
// in step.
ClassRecord at(const QString& day, const QString& time, const QString& key,
               const QString& description, const QString& studio = "Studio 1") {
    return listedClass(1, day, time, description, "Miss Lee", studio, key, 3);
}

} // namespace

TEST(WeeklySchedule, ClassTimeKeys) {
    // The expected key is that of the end time on a 24-hour clock, with the last minute digit
    // dropped: 10:15 gives "101". Only the start carries A or P, so the end's half of the day is
    // worked out from it, and 11:30A to 1:00 gives "130". An end at midnight is "240", which sorts
    // after the other keys.
    const struct {
        const char* time;
        const char* key;
    } cases[] = {
        {"9:00A-10:15", "101"},  {"11:30A-1:00", "130"}, {"2:00P-3:00", "150"},
        {" 6:15P-7:45", "194"},  {"4:00P-5:00", "170"},  {"12:00P-12:45", "124"},
        {"11:00P-12:00", "240"}, {"10:00A-12:00", "120"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassTimeKey(c.time), c.key) << c.time;
}

TEST(WeeklySchedule, ShippedCalendarHasEveryRow) {
    ScheduleEnv env;
    const Calendar c = env.calendar();
    // Sixteen hours of six rows make 96. The sizes are asserted because the indexing below would
    // run off a shorter list.
    ASSERT_EQ(c.keys.size(), 96);
    ASSERT_EQ(c.labels.size(), 96);
    EXPECT_EQ(c.keys.first(), "080");
    EXPECT_EQ(c.keys[row("165")], "165");
    EXPECT_EQ(c.keys.last(), "235");
    EXPECT_EQ(c.labels.first(), " 8:00 AM");
    EXPECT_EQ(c.labels[54], " 5:00 PM");
    EXPECT_EQ(c.labels.last(), "11:50 PM");
}

TEST(WeeklySchedule, MissingOrShortCalendarPrintsNothing) {
    ScheduleEnv env;
    // Two keys fall far short of the 96 rows, and the load then returns nothing at all instead of
    // a partial calendar.
    env.school.writeFile(env.school.inData("CALENDAR.DAT"), "\"080\"\r\n\"081\"\r\n");
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "CALENDAR.DAT");
    EXPECT_FALSE(LoadCalendar(env.ctx).has_value());
    QFile::remove(env.school.inData("CALENDAR.DAT"));
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "CALENDAR.DAT");
    EXPECT_FALSE(LoadCalendar(env.ctx).has_value());
}

TEST(WeeklySchedule, ClassesTakeTheirRows) {
    ScheduleEnv env;
    const Calendar cal = env.calendar();
    const QList<ClassRecord> classes{
        at("Mon", " 4:00P-5:00", "1*160", "Tap I"),
        at("Tue", " 6:00P-6:10", "2*180", "Short Tap"),       // ten minutes
        at("Tue", " 7:30P-7:00", "2*193", "Backwards"),       // ends before it starts
        at("Wed", " 7:30A-8:30", "3*073", "Early Bird"),      // before the first row
        at("Thu", " 4:00P-5:00", "4*160", "Room Twelve", "Studio 12"),
        at("Sun", "11:00P-12:00", "7*230", "Night Owl"),      // runs to the last row
        at("Sat", "11:50P-12:00", "6*235", "Last Row"),       // no row for its teacher
    };
    // Days count from 0 in the grid, so g[0] is Monday, one less than the digit in the class key.
    // A class has its name in its first row, its teacher in the second and continuation marks
    // after that, stopping before the row of its end time.
    const ScheduleGrid g = BuildWeeklySchedule(classes, cal, ScheduleStudioKey("1"));
    const QString empty(12, ' ');
    const QString cont = ScheduleContinuationCell();
    ASSERT_EQ(cont, QString("   ") + QChar(168) + "    " + QChar(168) + "   ");
    const auto& mon = g[0];
    EXPECT_EQ(mon[row("155")], empty);
    EXPECT_EQ(mon[row("160")], "Tap I       ");
    EXPECT_EQ(mon[row("161")], "Miss Lee    ");
    for (const char* k : {"162", "163", "164", "165"})
        EXPECT_EQ(mon[row(k)], cont) << k;
    EXPECT_EQ(mon[row("170")], empty);

    const auto& tue = g[1];
    EXPECT_EQ(tue[row("180")], "Short Tap   ");
    // Ten minutes cover a single row, yet the teacher still gets the one after it.
    EXPECT_EQ(tue[row("181")], "Miss Lee    ");
    EXPECT_EQ(tue[row("182")], empty);
    EXPECT_EQ(tue[row("193")], "Backwards   ");
    EXPECT_EQ(tue[row("195")], empty);
    EXPECT_EQ(tue[row("235")], empty);

    for (const QString& cell : g[2])
        EXPECT_EQ(cell, empty); // 7:30 AM has no row
    for (const QString& cell : g[3])
        EXPECT_EQ(cell, empty); // room 12 is not room 1

    const auto& sun = g[6];
    EXPECT_EQ(sun[row("230")], "Night Owl   ");
    EXPECT_EQ(sun[row("231")], "Miss Lee    ");
    // The end key "240" works out as row 96, one past the grid, so the marks run through row 95.
    EXPECT_EQ(sun[row("235")], cont);
    EXPECT_EQ(g[5][row("235")], "Last Row    ");

    // The other room's own schedule holds its class.
    const ScheduleGrid twelve = BuildWeeklySchedule(classes, cal, ScheduleStudioKey("12"));
    EXPECT_EQ(twelve[3][row("160")], "Room Twelve ");
    EXPECT_EQ(twelve[0][row("160")], empty);
}

TEST(WeeklySchedule, TwoPagesReadBackFromPdf) {
    ScheduleEnv env;
    env.school.appendRecords(env.school.inYearStudio("CLASS.DAT"), ListSchoolClasses());
    // Having no printer raises Printer Error, and answering Yes leads to the save question. The
    // PDF must be a real one because its text is read back below.
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    env.fakes.printing.setDefaultOrientation(platform::Orientation::Landscape); // it is wide
    env.state.handOver.HandOverText = "1";
    const Calendar cal = env.calendar();
    QTemporaryDir out;
    const QString pdf = out.filePath("week.pdf");
    env.fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);
    ASSERT_TRUE(PrintWeeklySchedule(env.ctx, cal));
    const QStringList pages = PdfText(pdf).split('\f');
    ASSERT_GE(pages.size(), 2);
    const QString& one = pages[0];
    const QString& two = pages[1];
    EXPECT_TRUE(one.contains("Main Street, Studio 1")) << one.toStdString();
    EXPECT_TRUE(one.contains("Weekly Schedule - Page 1"));
    EXPECT_TRUE(one.contains(QRegularExpression("8AM - 5PM +MONDAY +TUESDAY +WEDNESDAY +THURSDAY +"
                                                "FRIDAY +SATURDAY +SUNDAY")));
    // The multiline option lets ^ and $ match at each printed line, which pins the time label to
    // both edges of one row.
    EXPECT_TRUE(one.contains(QRegularExpression("^ *8:00 AM \\|.*\\| +8:00 AM *$",
                                                QRegularExpression::MultilineOption)));
    EXPECT_TRUE(one.contains(QRegularExpression("4:00 PM \\| Tap I +\\|")));
    EXPECT_TRUE(one.contains("4:50 PM"));
    // Page one ends with row 53, 4:50 PM. Its heading says "5PM" without minutes, so it cannot
    // trip this check.
    EXPECT_FALSE(one.contains("5:00 PM"));
    EXPECT_FALSE(one.contains("TAP II")); // room 12
    EXPECT_TRUE(two.contains("Weekly Schedule - Page 2")) << two.toStdString();
    EXPECT_TRUE(two.contains(QRegularExpression("5PM - 12AM +MONDAY")));
    EXPECT_TRUE(two.contains("5:00 PM"));
    EXPECT_TRUE(two.contains("11:50 PM"));
    EXPECT_FALSE(two.contains("4:50 PM"));
    EXPECT_TRUE(two.contains(QRegularExpression("6:10 PM \\|.*\\| Jazz +\\|")));
}

TEST(WeeklySchedule, CancelledFontQuestionPrintsNothing) {
    ScheduleEnv env;
    // This has to come after the ScheduleEnv constructor, which wrote the font record being wiped
    // here.
    env.school.writeFile(env.school.inData("LastFont.Dat"), QByteArray());
    env.state.handOver.HandOverText = "1";
    const Calendar cal = env.calendar();
    env.fakes.dialogs.expectMessage("Font Selection", Answer::Cancel)
        .expectMessage("Print Problem", Answer::Cancel);
    EXPECT_FALSE(PrintWeeklySchedule(env.ctx, cal));
    EXPECT_EQ(env.state.print.MsgAnswer, 2);
    EXPECT_TRUE(env.fakes.printing.documents().empty());
}
