/*
 * Checks the text of the student lists, the block and column forms of one record, the start
 * position in name order, and the grid's print and file lines. The fixture writes four records,
 * opens the student file and fills the number and name tables before a test body runs. The page
 * tests then build or lay out a list, send it through a print job and read the text back from the
 * recorded document, so expected strings describe printed columns. The remaining tests call the
 * formatting and lookup functions directly. Lists and print settings share the state held in the
 * environment.
 */
#include "reports/masterlists.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/printsupport.h"
#include "records/familyfields.h"
#include "records/familyschool.h"
#include "records/studentlist.h"
#include "records/studentschool.h"
#include "reports/listsschool.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// Spells column gaps as counts, so the widths in the expected lines can be added up.
QString sp(int n) {
    return QString(n, QLatin1Char(' '));
}

// Four students in file order: one temporarily deleted, one without codes, one
// in a family without classes.
class MasterListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The arguments after the name are the codes, the family number and the classes; family 0
        // is printed as 0, not left blank.
        StudentRecord amy = pupil(11, "Adams, Amy", "AB", 0, {4, 7});
        amy.Age = "9 ";
        StudentRecord jo = pupil(12, "Baker-Smith, Jo", "A", 3, {});
        jo.Age = "6 ";
        // Only Jo's tuition is set here. The other records keep the helper's amount, which list 5
        // prints as $45.50.
        jo.Tuition = Currency::fromCents(1000);
        StudentRecord tia = pupil(14, "Temp, Tia", "tA", 0, {2});
        StudentRecord cy = pupil(13, "Cole, Cy", "%", 0, {5});
        cy.Age = "  ";
        // The order of this list fixes the file positions that GetStudent takes: Jo is 2 and Cy is
        // 4, although their student numbers are 12 and 13.
        env.school.appendRecords(env.school.inYearStudio("STUDENTS.DAT"),
                                 QList<StudentRecord>{amy, jo, tia, cy});
        // A failed open ends SetUp as a fatal failure, and the test body is then not run on empty
        // tables.
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        LoadStudentNumbers(env.state);
        BuildStudentsByName(env.state);
    }

    // The printed page of a list, the job's heading and footer left out.
    QStringList printed(PrintedList list) {
        // Each call runs a print job of its own and ends it before reading, so the last document
        // is the one just printed. Only page 1 is returned; a test of later pages must read the
        // document itself.
        PrintSupport print(env.ctx);
        EXPECT_NE(print.StartPrintJob("Master Student List"), nullptr);
        PrintListLines(env.ctx, print, list);
        print.EndPrintJob();
        QStringList lines = env.fakes.printing.lastDocument().pageLines(1);
        lines.removeFirst(); // location and year
        lines.removeFirst(); // title
        lines.removeLast();  // footer
        return lines;
    }

    SchoolEnv env;
};

} // namespace

TEST_F(MasterListsTest, PrintedListsLineByLine) {
    // One box is filled and three are empty. Each empty box still appears as a blank between the
    // "and" words of the selection line. Codes AB, A and tA match, so the temporarily deleted Tia
    // is listed here though the list of all students omits her; "%" does not match.
    const CodeSelection byA = CodeSelection::FromBoxes({"A", "", "", ""}, false);
    struct Case {
        int list;
        bool byCodes;
        int adjust;
        QStringList lines; // heading, data lines and closing lines as printed
    };
    // The name fills 32 columns (10 + 22 here, 15 + 17 for Jo, 8 + 24 for Cy), followed by the
    // student number and the family number, each right-aligned in five.
    const QString amy1 = "Adams, Amy" + sp(22) + "   11" + sp(4) + "    0" + sp(4);
    const QString jo1 = "Baker-Smith, Jo" + sp(17) + "   12" + sp(4) + "    3" + sp(4);
    const QString cy1 = "Cole, Cy" + sp(24) + "   13" + sp(4) + "    0" + sp(4);
    const QString address = "Pat Parent" + sp(21) + "12 Oak St" + sp(22) + "Springfield" +
                            sp(5) + "IL  " + sp(1) + "62701     ";
    // Each phone takes 12 columns, and a missing one is printed as "--" padded to that width.
    const QString phones = "Pat Parent" + sp(21) + "555-0101    " + sp(1) + "555-0102    " +
                           sp(1) + "--          ";
    // In list 1 the left margin is five blanks plus the adjustment: none at -5, five at 0. List
    // 5's total is 45.50 + 10.00 + 45.50 = 101.00, again without Tia.
    const std::vector<Case> cases{
        // List 1 of all students: no count line; the adjustment -9 is raised to -5.
        {1, false, -9,
         {sp(6) + "Name" + sp(24) + "No.   Family    Code  Classes", amy1 + "AB    4 7",
          jo1 + "A    ", cy1 + "%     5"}},
        {1, true, 0,
         {sp(11) + "Name" + sp(24) + "No.   Family    Code  Classes",
          sp(5) + "(Selected List by Code: A and   and   and  .)",
          sp(5) + amy1 + "AB   4 7", sp(5) + jo1 + "A   ", sp(5) + "Temp, Tia" + sp(23) +
              "   14" + sp(4) + "    0" + sp(4) + "tA   2",
          sp(5) + "There are 3 students on this list."}},
        // List 2: the code where the family stands, the name one character wider.
        {2, false, -1,
         {sp(6) + "Name" + sp(17) + "No.    Fam  Guardian" + sp(23) + "Address",
          "Adams, Amy" + sp(14) + " " + "   11" + sp(2) + "    0" + sp(2) + address}},
        {2, true, -1,
         {sp(6) + "Name" + sp(17) + " No. Code   Guardian" + sp(23) + "Address",
          "(Selected List by Code: A and   and   and  .)",
          "Adams, Amy" + sp(15) + " " + "   11" + sp(2) + "AB  " + sp(2) + address}},
        // List 3 at -9: raised to -7, the lines at column 1.
        {3, false, -9,
         {sp(6) + "Name" + sp(20) + "No.    Fam  Guardian" + sp(23) +
              "Phone 1      Phone 2      Phone 3",
          "Adams, Amy" + sp(17) + " " + "   11" + sp(2) + "    0" + sp(2) + phones}},
        {5, false, -5,
         {sp(6) + "Name" + sp(24) + "No.   Family     Tuition", amy1 + "  $45.50",
          jo1 + "  $10.00", cy1 + "  $45.50", "3 students; $101.00 total tuition."}},
        // List 8: a blank age counts 0; (9 + 6 + 0) / 3 = 5.0.
        {8, false, -5,
         {sp(6) + "Name" + sp(24) + "No.   Code    BirthDate       Age",
          "Adams, Amy" + sp(22) + "   11" + sp(3) + "AB  " + sp(4) + "12-Mar-2015" + sp(6) + "09",
          "Baker-Smith, Jo" + sp(17) + "   12" + sp(3) + "A   " + sp(4) + "12-Mar-2015" + sp(6) +
              "06",
          "Cole, Cy" + sp(24) + "   13" + sp(3) + "%   " + sp(4) + "12-Mar-2015" + sp(6) + "  ",
          "Average Age = 05.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.list << (c.byCodes ? " by codes" : ""));
        // Set anew for every case, because a value raised for one list stays in the state and
        // would shift the next.
        env.state.print.HorizontalAdjust = c.adjust;
        PrintedList list = BuildMasterList(env.state, c.list,
                                           c.byCodes ? std::optional(byA) : std::nullopt);
        QStringList lines = printed(list);
        // Trailing blanks of a printed line are invisible; compare without them.
        for (QString& l : lines)
            l = legacy::rtrim(l);
        QStringList expected = c.lines;
        for (QString& l : expected)
            l = legacy::rtrim(l);
        // Only as many lines as the case gives are compared, so lists 2 and 3 can state just Amy's
        // row. Further printed lines go unnoticed except where the size is checked below.
        EXPECT_EQ(lines.mid(0, expected.size()), expected);
        if (c.list == 1 && !c.byCodes) {
            EXPECT_EQ(lines.size(), expected.size()) << "no count line";
        }
        if (c.list == 3) {
            EXPECT_EQ(env.state.print.HorizontalAdjust, -7) << "the raised adjustment stays";
        }
    }
}

// Ages 7 and 8 give 15 / 2 = 7.5, printed with two digits before the point. With no students, list
// 8 has no average to show and gives no closing line, while list 5 still prints its zero totals.
TEST_F(MasterListsTest, ListEightAverageAndItsEmptyCase) {
    MasterListTotals t;
    StudentRecord r = makeStudent(1, "A");
    r.Age = "7 ";
    t.add(r);
    r.Age = "8 ";
    t.add(r);
    EXPECT_EQ(MasterListClosingLines(8, false, t), QStringList{"Average Age = 07.5"});
    EXPECT_TRUE(MasterListClosingLines(8, true, MasterListTotals{}).isEmpty());
    EXPECT_EQ(MasterListClosingLines(5, true, MasterListTotals{}),
              QStringList{"0 students; $0.00 total tuition."});
}

TEST_F(MasterListsTest, BlankLinesAndPageBreaksFollowTheBreakRule) {
    // Sixty lines on a page of 15120 twips at 10 points (230 twips a line).
    PrintedList list = MasterListLayout(5, false);
    for (int i = 0; i < 60; ++i)
        list.lines << QString("line %1").arg(i);
    // The blanks force the second page: 15120 / 230 leaves room for about 65 lines, enough for 60
    // data lines alone but not for the 120 they take with blanks.
    list.blankAfterEach = true;
    env.state.print.PrintFontSize = 10;
    env.state.print.ReportTitle = "Master Student List";
    printed(list);
    const RecordingCanvas& doc = env.fakes.printing.lastDocument();
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList page2 = doc.pageLines(2);
    EXPECT_EQ(page2.value(0).trimmed(), "Master Student List - Page 2");
    EXPECT_TRUE(page2.value(1).trimmed().startsWith("Name")) << "the column heading repeats";
    // The data line after the heading follows the last line of page 1.
    const QStringList page1 = doc.pageLines(1);
    // The filter drops headings and blanks, and mid(5) cuts off "line " to leave the number.
    const int lastOnPage1 = page1.filter("line ").last().trimmed().mid(5).toInt();
    EXPECT_EQ(page2.value(2).trimmed(), QString("line %1").arg(lastOnPage1 + 1));
    // No line below the page.
    for (const auto& item : doc.items(RecordingCanvas::Kind::Text))
        EXPECT_LE(item.y, doc.pageHeight()) << item.text.toStdString() << " page " << item.page;
}

TEST_F(MasterListsTest, ListFourBlockAndAllInfoColumns) {
    GetStudent(env.state, 2); // Baker-Smith, Jo: in family 3, no classes
    // This refers to the shared record, not a copy. The next GetStudent overwrites it, so every
    // check on Jo must come before Cy is loaded.
    const StudentRecord& jo = env.state.files.StudentRec;
    const QStringList block = MasterList4Block(jo, "mmm dd yyyy");
    EXPECT_EQ(block, QStringList({
                         "Baker-Smith, Jo" + sp(15) + "  " + "   12" + "  Family:     3  Class: ",
                         "12 Oak St" + sp(21) + "  Springfield    " + "  IL    62701       Year: 2023",
                         "Pat Parent" + sp(20) + "  555-0101    " + "  555-0102    " + "  --" + sp(10),
                         "BirthDate: Mar 12 2015  Age: 6   Grade: 4   Tuition: $10.00  Code: A   ",
                         "Bst: 24   Wst: 22   Hps: 26   Insm: 20   Outsm: 30   Grth: 48   Hght: 50  "
                         "  Sz: M   ",
                         "Msc: likes tap" + sp(55),
                     }));
    const QStringList info = AllInfoFields(jo, "mmm dd yyyy");
    // Stops the test on a wrong size, since the indexes below run up to 20.
    ASSERT_EQ(info.size(), 21);
    ASSERT_EQ(AllInfoHeading().size(), 21);
    EXPECT_EQ(info[1], "   12");
    EXPECT_EQ(info[2], "    3");
    EXPECT_EQ(info[15], "$10.00");
    EXPECT_EQ(info[16], "A   ");
    EXPECT_EQ(info[17], block[4]);
    EXPECT_EQ(info[18], block[5]);
    EXPECT_EQ(info[19], " ") << "no classes: one blank";
    EXPECT_EQ(info[20], "0");
    GetStudent(env.state, 4); // Cole, Cy: code "%"
    // The "%" that list 1 prints as it stands becomes an empty field here.
    EXPECT_EQ(AllInfoFields(env.state.files.StudentRec, "mmm dd yyyy")[16], "");
    EXPECT_EQ(AllInfoFields(env.state.files.StudentRec, "mmm dd yyyy")[19], "  5");
}

TEST_F(MasterListsTest, StartNumberInNameOrder) {
    // Name order: Adams 11, Baker-Smith 12, Cole 13, Temp 14.
    struct Case {
        // Answers are student numbers and results are positions: 13 is Cole, third by name.
        // Whatever matches no student starts at 1. The value 4294967309 is 2^32 + 13, so cutting
        // it to 32 bits would wrongly find Cole, and dropping the sign of -12 would find
        // Baker-Smith.
        const char* answer;
        bool lower;
        int start;
    } cases[] = {{"All", false, 1},   {"ALL", false, 1}, {"all", true, 1}, {"13", false, 3},
                 {"14", false, 4},    {"99", false, 1},  {"70000", false, 1},
                 {"4294967309", false, 1}, {"-12", false, 1}, {"x", false, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(StartInNameOrder(env.state, c.answer, c.lower), c.start) << c.answer;
}

TEST_F(MasterListsTest, GridPrintAndFileFollowTheRows) {
    const GridRows rows{{"00012", "Baker-Smith, Jo And A Very Long Name", "3", "A   "},
                        {"00011", "Adams, Amy", "0", "AB  "}};
    // The printed name is cut to 22 characters, which keeps the codes in place: 9 + 5 + 2 + 22 + 1
    // + 1 + 6 = 46 characters stand before them.
    EXPECT_EQ(GridPrintLine(rows[0]),
              sp(9) + "00012  Baker-Smith, Jo And A " + sp(1) + "3" + sp(6) + "A   ");
    EXPECT_EQ(GridPrintLine(rows[1]).indexOf("AB"), 46) << "codes at column 47";
    // The file form keeps the full name and the order of the rows, with 12 before 11.
    EXPECT_EQ(GridFileLines(rows),
              QStringList({"00012", "     Name    Baker-Smith, Jo And A Very Long Name",
                           "     Fam No.    3", "     Code(s)    A   ", "00011",
                           "     Name    Adams, Amy", "     Fam No.    0",
                           "     Code(s)    AB  "}));
}
