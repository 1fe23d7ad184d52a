/*
 * Tests the printed attendance sheets, the perfect attendance lists and the class rosters. A test
 * stores students, classes and sheets in the temporary school, prints, and then looks at the
 * result in one of two ways. Text is read back out of a real PDF where wording matters, and the
 * recorded drawing calls are examined where positions, lines, font size or page breaks matter.
 * Dialogs have to be scripted before the print call that shows them.
 */
#include "records/attendancereports.h"

#include "core/printsupport.h"
#include "records/attendanceschool.h"
#include "support/pdftext.h"
#include "support/recordingcanvas.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;
using Kind = RecordingCanvas::Kind;

namespace {

// Makes distinct dates by giving each month 28 days: index 0 is 09/01, index 27 is 09/28 and index
// 28 is 10/01. They must be distinct because a later test finds a column by its date. Counts up to
// 112 stay within December.
QStringList Dates(int count) {
    QStringList d;
    for (int k = 0; k < count; ++k)
        d << QString("%1/%2").arg(9 + k / 28, 2, 10, QChar('0')).arg(1 + k % 28, 2, 10, QChar('0'));
    return d;
}

class AttendanceReports : public ::testing::Test {
protected:
    // Fixes the font and school name, so the layout does not depend on whatever defaults the state
    // starts with.
    void SetUp() override {
        env.state.print.PrintFontName = "Courier New";
        env.state.print.PrintFontSize = 10;
        env.state.config.SchoolName = "Lakeside Dance";
    }
    const ClassRecord ballet = makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 2);
    AttendanceSchool env;
};

} // namespace

TEST(AttendancePercent, TenthsHalfUp) {
    // Absences come first and attendances second: 5 of 6 is 83.3. With nothing counted the result
    // is a plain "0", without a decimal, and there is no division by zero.
    EXPECT_EQ(AttendancePercentText(1, 5), "83.3");
    EXPECT_EQ(AttendancePercentText(0, 0), "0");
    EXPECT_EQ(AttendancePercentText(0, 3), "100.0");
    EXPECT_EQ(AttendancePercentText(3, 0), "0.0");
    EXPECT_EQ(AttendancePercentText(1, 1), "50.0");
    EXPECT_EQ(AttendancePercentText(7, 1), "12.5");
    EXPECT_EQ(AttendancePercentText(2, 1), "33.3");
    // These are the last date numbers of the bands the 55 dates are split into. At size 8 the
    // bands hold 15, 17, 17 and 6 dates; at size 7 they hold 17, 17, 17 and 4.
    EXPECT_EQ(AttendanceBandEnds(8), (QList<int>{15, 32, 49, 55}));
    EXPECT_EQ(AttendanceBandEnds(7), (QList<int>{17, 34, 51, 55}));
}

TEST_F(AttendanceReports, ClassSheetToPdfWithItsPercentage) {
    env.students({makeStudent(5, "Adams, Amy"), makeStudent(6, "Baker, Bo")});
    env.classes({ballet});
    env.deletedLog("\"Gone, Girl, No. 12, 03-04-2009\"\r\n");
    // The marks make five P and one A, hence the 83.3% looked for below. Student 12 has no marks
    // and adds nothing to either count.
    const AttendanceRecord sheet = AttendanceSchool::sheet(
        {"09/01", "09/08", "09/15"}, {5, 6, 12}, {{"P", "P", "A"}, {"P", "P", "P"}, {"", "", ""}});
    env.rememberFont(44, 10);
    QTemporaryDir out;
    const QString pdf = env.printToPdf(out.filePath("sheet.pdf"));
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    PrintAttendanceGrid(env.ctx, 1, ballet, sheet);
    env.fakes.dialogs.verifyAllUsed();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Attendance Record - Class 1")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("09/01 09/08 09/15"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Adams, Amy +P +P +A"))) << text.toStdString();
    // Student 12 is found in the deleted log alone, so the name is printed with a star, which the
    // note in the last pattern explains.
    EXPECT_TRUE(text.contains(QRegularExpression("\\*Gone, Girl +No\\. 12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(
        "Tue +4:00P-4:45 Ballet I Miss Lee +83\\.3% Attendance +\\(\\* = Deleted Student\\)")))
        << text.toStdString();
}

TEST_F(AttendanceReports, BandsOfDatesAndThePageBreak) {
    QList<StudentRecord> list;
    for (int n = 1; n <= 25; ++n)
        list << makeStudent(n, QString("Pupil, %1").arg(n, 2, 10, QChar('0')));
    env.students(list);
    ClassRecord big = ballet;
    big.Enrolled = 25;
    env.classes({big});
    struct Case {
        double size;
        int dates;
        QList<int> firsts; // the first date of each band heading
        int pageBreakBefore; // the band that starts a new page, 0 = none
    };
    // The first dates follow from the band ends: a band ending at 15 is followed by one starting
    // at 16, and ends of 17 and 34 give 18 and 35. With 25 students two bands fit on a page, so
    // the third band starts page 2.
    for (const Case& c : std::vector<Case>{{8, 30, {1, 16}, 0}, {7, 30, {1, 18}, 0}, {7, 40, {1, 18, 35}, 3}}) {
        SCOPED_TRACE(c.size);
        AttendanceRecord sheet = AttendanceSchool::sheet(Dates(c.dates), {});
        for (int n = 1; n <= 25; ++n)
            sheet.Students[std::size_t(n - 1)] = int16_t(n);
        const QFileInfo fonts(env.school.inData("LastFont.Dat"));
        // The remembered font of the previous case has to go, or its size could be used again for
        // this one.
        QFile::remove(fonts.filePath());
        env.rememberFont(44, c.size);
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
        PrintAttendanceGrid(env.ctx, 1, big, sheet);
        auto& doc = env.fakes.printing.lastDocument();
        QList<int> firsts;
        int breakBand = 0;
        for (const auto& item : doc.items()) {
            // A band heading is recognised by 25 leading blanks, where the rows have their names,
            // together with a slash from its dates.
            if (item.kind != Kind::Text || !item.text.startsWith(QString(25, ' ')) ||
                !item.text.contains('/'))
                continue;
            const QString first = item.text.trimmed().left(5);
            firsts << int(Dates(c.dates).indexOf(first)) + 1;
            // Keeps the number of the first band found past page 1; later bands on that page must
            // not replace it.
            if (item.page > 1 && breakBand == 0)
                breakBand = int(firsts.size());
        }
        EXPECT_EQ(firsts, c.firsts);
        EXPECT_EQ(breakBand, c.pageBreakBefore);
        if (c.pageBreakBefore) {
            EXPECT_TRUE(doc.texts().contains("Attendance Record - Class 1 - Page 2"));
        }
        EXPECT_EQ(doc.findText("Pupil, 01")->fontSize, c.size);
    }
}

TEST_F(AttendanceReports, PerfectAttendanceByClassAndInAllClasses) {
    env.students({AttendanceSchool::pupil(5, "Adams, Amy", {1, 2}),
                  AttendanceSchool::pupil(6, "Baker, Bo", {1}),
                  AttendanceSchool::pupil(7, "Cole, Cy", {3}),
                  AttendanceSchool::pupil(8, "Dunn, Di", {1})});
    env.classes({ballet, makeClass(2, "Wed", " 5:00P-5:45", "Tap", "3*175", 45, "30.00"),
                 makeClass(3, "Fri", " 6:00P-6:45", "Jazz", "5*186", 45, "30.00")});
    // In class 1 student 5 has two P, student 6 an A and student 8 no marks at all, so one name
    // remains. The third date, "00/00", is unused and does not count as a missed class.
    env.sheets({{1, AttendanceSchool::sheet({"09/01", "09/08", "00/00"}, {5, 6, 8},
                                            {{"P", "P"}, {"P", "A"}, {"", ""}})},
                {2, AttendanceSchool::sheet({"09/02", "09/09"}, {5}, {{"P", "L"}})},
                // One date only: never listed by class.
                {3, AttendanceSchool::sheet({"09/04"}, {7}, {{"P"}})}});
    const QStringList byClass = PerfectAttendanceByClass(env.ctx);
    // Names are widened to 25 characters, and a line with one blank follows the names of a class.
    // In class 2 an L still counts as attended, which is where this list differs from the one for
    // all classes. Class 3 adds neither a name nor a blank line.
    EXPECT_EQ(byClass, (QStringList{"Adams, Amy" + QString(15, ' ') + "  Tue  4:00P-4:45   Ballet I      ",
                                    " ",
                                    "Adams, Amy" + QString(15, ' ') + "  Wed  5:00P-5:45   Tap           ",
                                    " "}));
    // The L mark of class 2 keeps Amy off; Cy's single date counts here.
    EXPECT_EQ(PerfectAttendanceAllClasses(env.state), QStringList{"Cole, Cy"});
}

TEST_F(AttendanceReports, RostersOneJobPerClass) {
    QList<StudentRecord> list;
    for (int n = 1; n <= 40; ++n) {
        // Pupils 1 to 3 go to class 1 and the other 37 to class 3, which leaves class 2 without
        // students.
        StudentRecord s = AttendanceSchool::pupil(n, QString("Pupil, %1").arg(n, 2, 10, QChar('0')), {n <= 3 ? 1 : 3});
        s.Codes = n == 2 ? "%   " : "AB  ";
        list << s;
    }
    env.students(list);
    ClassRecord three = makeClass(3, "Fri", " 6:00P-6:45", "Jazz", "5*186", 45, "30.00", 37);
    env.classes({makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 3),
                 makeClass(2, "Wed", " 5:00P-5:45", "Tap", "3*175", 45, "30.00", 0), three});
    env.fakes.clock.setToday(QDate(2009, 8, 1));
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    ClassDateList dates;
    // One call prints three separate documents, in the order of the class list.
    ASSERT_TRUE(PrintAttendanceRosters(env.ctx, {1, 2, 3}, {false, true, true, 9, 2009}, dates));
    env.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(env.fakes.printing.documents().size(), 3u);

    // Class 1: heading, dates over the columns, rows with codes, the count.
    auto& one = env.fakes.printing.document(0);
    EXPECT_TRUE(one.findText("Attendance-1 Tue  4:00P-4:45 Ballet I Miss Lee Studio A1"));
    const auto* first = one.findText("09/01");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 4130);
    // Date columns are 750 apart, so the ninth starts at 4130 + 8 * 750 = 10130.
    EXPECT_EQ(one.findText("10/27")->x, 4130 + 8 * 750);
    EXPECT_TRUE(one.texts().contains(legacy::padTo("Pupil, 01", 19) + " AB       1"));
    // Pupil 2 has the code "%", which is left out of the row; blanks keep the number in its
    // column.
    EXPECT_TRUE(one.texts().contains(legacy::padTo("Pupil, 02", 19) + "          2"));
    EXPECT_TRUE(one.texts().contains(" 3 students this printout."));
    // The dates are handed back through the last argument and are worked out afresh for each
    // class, so the caller is left with those of the last one.
    EXPECT_EQ(dates[0], "09/04"); // class 3, a Friday, printed last

    // Class 2: no students, no heading, 25 ruled rows and more, the count 0.
    auto& two = env.fakes.printing.document(1);
    EXPECT_FALSE(two.findText("Attendance-2"));
    EXPECT_TRUE(two.texts().contains(" 0 students this printout."));
    const auto twoLines = two.items(Kind::Line);
    const auto across = std::count_if(twoLines.begin(), twoLines.end(), [](const auto& l) {
        // Picks the level lines that run the full width of the table.
        return l.x == 490 && l.x2 == 10850 && l.y == l.y2;
    });
    EXPECT_GE(across, 25);
    const auto down = std::count_if(twoLines.begin(), twoLines.end(), [](const auto& l) { return l.x == l.x2; });
    // Nine date columns need ten upright rules: from 4100, nine steps of 750 end at 10850, the
    // right end of the level lines.
    EXPECT_EQ(down, 10);

    // Class 3: 37 rows run onto a second page; the column rules on both pages.
    auto& big = env.fakes.printing.document(2);
    EXPECT_TRUE(big.texts().contains("Attendance-3 Fri  6:00P-6:45 Jazz Miss Lee Studio A1 - Page 2"));
    EXPECT_TRUE(big.texts().contains(" 37 students this printout."));
    int page1 = 0, page2 = 0;
    for (const auto& l : big.items(Kind::Line))
        if (l.x == l.x2 && l.x == 4100)
            (l.page == 1 ? page1 : page2) += 1;
    EXPECT_EQ(page1, 1);
    EXPECT_EQ(page2, 1);
}

TEST_F(AttendanceReports, RosterToPdfAndTheMonthCheck) {
    env.students({AttendanceSchool::pupil(1, "Adams, Amy", {1})});
    env.classes({makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 1)});
    ClassDateList dates;
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "You must select a month by scrolling");
    // The third option asks for dates and the month is 0, so the call is refused before any
    // document is started.
    EXPECT_FALSE(PrintAttendanceRosters(env.ctx, {1}, {false, false, true, 0, 2009}, dates));
    EXPECT_TRUE(env.fakes.printing.documents().empty());

    QTemporaryDir out;
    const QString pdf = env.printToPdf(out.filePath("roster.pdf"));
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    // Without dates the month is not needed, and 0 is accepted. This run prints the phone numbers
    // instead, as checked below.
    ASSERT_TRUE(PrintAttendanceRosters(env.ctx, {1}, {true, false, false, 0, 2009}, dates));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression("Attendance-1 Tue +4:00P-4:45 Ballet I Miss Lee Studio A1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Adams, Amy +1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("555-0101 +555-0102"))) << text.toStdString();
    EXPECT_TRUE(text.contains("1 students this printout.")) << text.toStdString();
}
