/*
 * Checks how a year's student and family files are counted and how the result is reported. The
 * fixture writes both files into a test school and opens them; a test then asks for the raw counts
 * or runs the analysis against scripted dialog answers. HandOverValue picks the route: 750 asks
 * for a silent count that comes back in the same field, while 999 leads to the message box and, on
 * Yes, to a printed page. The message, the silent count and the page share the records of
 * writeTenStudents, so a change there moves the figures in several tests.
 */
#include "reports/recordanalysis.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/monthlyrecord.h"
#include "office/mainmenu.h"
#include "records/studentschool.h"
#include "support/textorder.h"
#include "support/schoolenv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Classes[0] holds how many classes are taken and the slots after it hold the class numbers, so a
// count of 2 gives 2, 1, 2 in slots 0 to 2. A code that begins with "t" makes the student
// temporarily deleted.
StudentRecord student(int number, const char* codes, int family, int classes, int minutes) {
    StudentRecord r = makeStudent(number, QStringLiteral("Student %1, Ann").arg(number));
    r.Codes = legacy::padTo(QString::fromLatin1(codes), 4);
    r.FamilyNumber = int16_t(family);
    r.Classes[0] = int16_t(classes);
    for (int k = 1; k <= classes; ++k)
        r.Classes[std::size_t(k)] = int16_t(k);
    r.ClassMinutes = int16_t(minutes);
    return r;
}

// Member numbers go in from slot 1 upward, and slot 0 keeps the record's default. In the seven
// flag characters a "1" in second place marks the family as temporarily deleted.
FamilyRecord family(int number, std::initializer_list<int> members, const char* flags = "       ") {
    FamilyRecord f;
    f.Number = int16_t(number);
    f.Name = legacy::padTo(QStringLiteral("Family %1").arg(number), 30);
    int slot = 1;
    for (int m : members)
        f.Members[std::size_t(slot++)] = int16_t(m);
    f.Flags = QString::fromLatin1(flags);
    return f;
}

class RecordAnalysisTest : public ::testing::Test {
protected:
    // The records have to be on disk before the two opens. A failing ASSERT in here leaves this
    // helper but not the test that called it, so the test would run on without its files.
    void write(const QList<StudentRecord>& students, const QList<FamilyRecord>& families) {
        env.school.appendRecords(env.school.inYearStudio("STUDENTS.DAT"), students);
        env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"), families);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
    }
    // Ten students, two of them temporarily deleted; three families, one of
    // them deleted and without members.
    void writeTenStudents() {
        write({student(1, "A", 1, 2, 90), student(2, "B", 1, 1, 45), student(3, "t", 0, 0, 0),
               student(4, "tA", 0, 0, 0), student(5, "%", 2, 0, 0), student(6, "%", 0, 0, 0),
               student(7, "C", 0, 1, 60), student(8, "C", 0, 1, 60), student(9, "C", 0, 1, 60),
               student(10, "C", 0, 1, 60)},
              {family(1, {1, 2}), family(2, {5}), family(3, {}, " 1     ")});
    }
    SchoolEnv env;
};

} // namespace

TEST_F(RecordAnalysisTest, TheWholeMessageAndNoPrintout) {
    writeTenStudents();
    // Any change to this marker would show that the visible analysis had written to the hand-over
    // field; it is compared again at the end.
    env.state.handOver.HandOverValue = 999;
    // The figures follow from writeTenStudents. Classes add up to 2 + 1 + 4 = 7 and minutes to 90
    // + 45 + 4 x 60 = 375, which is 6.25 hours; 375 / 8 active students is 46.875, cut to 46.
    // Students 1, 2 and 5 have a family, leaving 7 without. The ledgers are those 7 plus 3
    // families, the deleted one included.
    const QString expected = QStringList{
        "STUDENTS",
        "   You have a total of 10 Student Records.     ",
        "   20.00% (2) are Temporarily Deleted.",
        "   Therefore, you have 8 Active Students.",
        "",
        "   3 of your students are in families.",
        "   7 are non-family students.",
        "",
        "FAMILIES",
        "   You have a total of 3 Family Records.",
        "   Of those, 1 are Temporarily Deleted.",
        "   Therefore, you have 2 Active Families.",
        "",
        "   1 families have no family members.",
        "",
        "ACCOUNT LEDGERS",
        "   There are 10 account ledgers --",
        "   7 are non-family accounts, and ",
        "   3 are family accounts.",
        "",
        "STUDENTS/CLASSES/HOURS",
        "   There are 7 student/classes",
        "   (students x number of classes taken).",
        "",
        "   Students are in 6.25 hours of classes;",
        "   an average of 46 minutes/active student.",
        "",
        "    4 of your students are in no classes.",
        "    2 of those 4 are temporarily deleted.",
        "    So, 2 active students are in no classes.",
        "",
        "                    (Print this Analysis?)"}
                                 .join("\r\n");
    env.fakes.dialogs.expectMessage("Record Analysis - 0000-00", Answer::No);
    RecordAnalysis(env.ctx);
    ASSERT_EQ(env.fakes.dialogs.shown().size(), 1u);
    EXPECT_EQ(env.fakes.dialogs.shown()[0].text, expected);
    EXPECT_EQ(env.fakes.dialogs.shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(env.state.handOver.HandOverValue, 999);
    EXPECT_TRUE(env.fakes.printing.documents().empty());
}

TEST_F(RecordAnalysisTest, HoursAverageAndShareTable) {
    struct Case {
        const char* name;
        QList<StudentRecord> students;
        QString hours;
        int64_t average;
        QString share;
    };
    // Minutes of deleted students count in the hours, but the average divides by active students:
    // 90 + 45 = 135 minutes over one active student is 135, over two it is 67.5 cut to 67. With no
    // active student the average is 0 instead of a division by zero, and with no student the share
    // is 0.00%. Hours keep up to 15 significant digits.
    const std::vector<Case> cases{
        {"one active", {student(1, "A", 0, 1, 90), student(2, "t", 0, 1, 45)}, "2.25", 135, "50.00%"},
        {"two active", {student(1, "A", 0, 1, 90), student(2, "B", 0, 1, 45)}, "2.25", 67, "0.00%"},
        {"100 minutes", {student(1, "A", 0, 1, 100)}, "1.66666666666667", 100, "0.00%"},
        {"no active student", {student(1, "t", 0, 0, 30)}, "0.5", 0, "100.00%"},
        {"no student", {}, "0", 0, "0.00%"},
    };
    for (const Case& c : cases) {
        RecordCounts counts;
        counts.N = int32_t(c.students.size());
        for (const StudentRecord& r : c.students) {
            counts.T += r.Codes.startsWith('t') ? 1 : 0;
            counts.M += r.ClassMinutes;
        }
        EXPECT_EQ(HoursText(counts), c.hours) << c.name;
        EXPECT_EQ(counts.minutesPerActiveStudent(), c.average) << c.name;
        EXPECT_EQ(DeletedShareText(counts), c.share) << c.name;
    }
}

TEST_F(RecordAnalysisTest, CountsAreThirtyTwoBitAndEveryRecordCounts) {
    // With 25 classes each, 1400 students make 35,000, more than a 16-bit integer holds. Even
    // numbers are deleted, giving 700. The 466 multiples of 3 have no family, so F is 934 and the
    // ledgers come to 1400 + 1 - 934 = 467.
    QList<StudentRecord> many;
    for (int n = 1; n <= 1400; ++n)
        many << student(n, n % 2 ? "A" : "tB", n % 3, 25, 30000);
    write(many, {family(1, {}, " 1     ")});
    const RecordCounts c = CountRecords(env.state);
    EXPECT_EQ(c.N, 1400);
    EXPECT_EQ(c.T, 700);
    EXPECT_EQ(c.SC, 35000); // past 32,767
    EXPECT_EQ(c.M, int64_t(1400) * 30000);
    EXPECT_EQ(c.F, 1400 - 466);
    EXPECT_EQ(c.TF, 1);
    EXPECT_EQ(c.NM, 1); // a deleted family without members still counts
    EXPECT_EQ(c.accountLedgers(), 1400 + 1 - c.F);
}

TEST_F(RecordAnalysisTest, HandOverValue750CountsSilently) {
    writeTenStudents();
    // The request code is overwritten by the answer: 10 students less 2 deleted gives 8.
    env.state.handOver.HandOverValue = 750;
    RecordAnalysis(env.ctx);
    EXPECT_EQ(env.state.handOver.HandOverValue, 8);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());

    // The main window's load records the same count for the month.
    env.fakes.clock.setToday(QDate(2024, 3, 5));
    ASSERT_EQ(FinishMainWindowLoad(env.ctx), Flow::Continue);
    const auto months =
        env.school.readRecords<MonthlyRecord>(env.school.inYearStudio("MonthlyRecord.dat"));
    // A load in March leaves three monthly records, so index 2 is the current month.
    ASSERT_EQ(months.size(), 3);
    EXPECT_EQ(months[2].ActiveStudents, 8);
    EXPECT_EQ(env.state.handOver.HandOverValue, 999);
}

TEST_F(RecordAnalysisTest, PrintsOnePageAndReadsBackFromThePdf) {
    writeTenStudents();
    env.state.config.SchoolName = "Brelvano Dance";
    // Without a printer the job goes through the "Printer Error" box to a file name, which lets
    // the real page be read back.
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    const QString pdf = out.filePath("analysis.pdf");
    env.fakes.dialogs.expectMessage("Record Analysis - 0000-00", Answer::Yes)
        .expectMessage("Ready to Print", Answer::OK, "Make sure your printer is ON and ready.")
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    RecordAnalysis(env.ctx);
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess p;
    // The final "-" sends the text to standard output. The tool must be installed, or the wait
    // returns false and the test stops.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so one form feed means one page.
    EXPECT_EQ(text.count('\f'), 1) << text.toStdString(); // one page
    EXPECT_FALSE(text.contains("* *")) << "no start heading";
    // Only wording and order are compared here, since the spacing depends on the layout pass. The
    // page words some lines differently from the message box, such as "of which" after the ledger
    // count.
    const QStringList order{"RECORD ANALYSIS 0000-00",
                            "STUDENTS",
                            "You have a total of 10 Student Records.",
                            "20.00% (2) are Temporarily Deleted.",
                            "Therefore, you have 8 Active Students.",
                            "3 of your students are in families.",
                            "7 are non-family students.",
                            "FAMILIES",
                            "You have a total of 3 Family Records.",
                            "Of those, 1 are Temporarily Deleted.",
                            "Therefore, you have 2 Active Families.",
                            "1 families have no family members.",
                            "ACCOUNT LEDGERS",
                            "There are 10 account ledgers, of which",
                            "7 are non-family accounts, and",
                            "3 are family accounts.",
                            "STUDENTS/CLASSES/HOURS",
                            "There are 7 \"student/classes\"",
                            "(students x the number of classes taken).",
                            "Students are in 6.25 hours of classes;",
                            "an average of 46 minutes/active student.",
                            "4 of your students are in no classes.",
                            "2 of those 4 are temporarily deleted.",
                            "So, 2 active students are in no classes.",
                            "Brelvano Dance, Tuesday, September 3, 2024"};
    EXPECT_TRUE(ContainsInOrder(text, order));

    // Columns 35, 40 and 48 in characters of the font: the left edges of
    // "You", "RECORD" and "STUDENTS" stand 5 and 13 columns apart.
    QProcess b;
    b.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(b.waitForFinished(30000));
    const QString html = QString::fromUtf8(b.readAllStandardOutput());
    // Gives the left edge of the first word that matches in full: the "<" after it keeps
    // "STUDENTS" from matching "STUDENTS/CLASSES/HOURS". A missing word gives -1, which the
    // ASSERTs on the first two words catch.
    auto xMin = [&](const QString& word) {
        const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>") + word + "<");
        const auto m = re.match(html);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    const double you = xMin("You"), record = xMin("RECORD"), students = xMin("STUDENTS");
    ASSERT_GT(you, 0);
    ASSERT_GT(record, you);
    // Comparing distances avoids having to know the width of a character: (48 - 35) / (40 - 35) =
    // 13 / 5. The next check takes a fifth of the second distance as one column and expects
    // "FAMILIES" 14 columns right of "You".
    EXPECT_NEAR((students - you) / (record - you), 13.0 / 5.0, 0.05);
    EXPECT_NEAR(xMin("FAMILIES") - you, (record - you) / 5 * 14, 0.5);
}
