/*
 * Checks which classes each list picks, how its rows become text for the clipboard, a file or a
 * printout, and what reaches the page. ClassListRows turns the class records into rows, and the
 * clipboard, file and grid formatters take those same rows; the numerical and chronological lists
 * are built straight from the records. Tests that write or print start from ListEnv, which stores
 * the classes and the remembered fonts first. A dialog has to be announced to the fakes before the
 * call that raises it. Many expected texts are spelled out blank for blank, so a changed column
 * width shows here.
 */
#include "records/classreports.h"

#include "core/files/layouts/printfontrecord.h"
#include "income/apportionreports.h"
#include "receivables/classlist.h"
#include "receivables/receivables.h"
#include "records/classdata.h"
#include "records/classlists.h"
#include "records/classmeasure.h"
#include "records/enrolment.h"
#include "records/classlistschool.h"
#include "support/pdftext.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The bar keeps column edges and padding visible in a failure message, and a row that ends in a
// bar has an empty last column.
QStringList joined(const QList<ClassListRow>& rows) {
    QStringList out;
    for (const ClassListRow& r : rows)
        out << r.columns().join(QLatin1Char('|'));
    return out;
}

ClassListChoice choose(ClassListKind kind, const QString& text = QString(), int index = 0) {
    return ClassListChoice{kind, text, index};
}

// The class school with its fonts remembered, so a printout asks nothing.
struct ListEnv : SchoolEnv {
    ListEnv() {
        school.appendRecords(school.inYearStudio("CLASS.DAT"), ListSchoolClasses());
        state.config.ConfigOptions[16] = "1";
        state.print.PrinterFonts = fakes.printing.fontNames();
        QList<PrintFontRecord> fonts;
        for (int job : {1, 2, 6, 71}) {
            PrintFontRecord f;
            // The remembered font is filed under the negated job number, so the grid printout, job
            // 71, finds its font in the record with -71.
            f.PrintJobId = static_cast<int16_t>(-job);
            f.FontName = QStringLiteral("Courier New");
            f.FontSize = job == 6 ? 8 : 10;
            fonts << f;
        }
        school.appendRecords(school.inData("LastFont.Dat"), fonts);
    }
};

} // namespace

TEST(ClassLists, EachListsRowsAndTitle) {
    const QList<ClassRecord> classes = ListSchoolClasses();
    const QStringList comments = ListSchoolComments();
    // Columns run sort key, number, day, time, description, teacher, room, count, comment. The key
    // 1*160 is Monday, hour 16, minute tens 0, which is 4:00P.
    const QString r1 = "1*160|  1|Mon | 4:00P-5:00   |Tap I         |Miss Lee          | 1 |10|";
    const QString r2 = "2*090|  2|Tue | 9:00A-10:15  |TAP II        |Miss Lee          | 12|12|";
    // Class 4 stops before its count because the lists differ there: the list of all classes shows
    // 00, the narrower lists two blanks. Each case adds its own ending.
    const QString r4 = "3*170|  4|Wed | 5:00P-5:45   |Ballet        | Mr Cole          | 1 |";
    const QString r5 = "4*181|  5|Thu | 6:15P-7:45   |Jazz          |Miss Lee          | 1 | 5|";
    struct Case {
        ClassListChoice choice;
        QString title;
        QStringList rows;
    };
    // The description is matched without regard to case, so "tap" finds both "Tap I" and "TAP II",
    // and its title is put in capitals. The comment title keeps the blanks around " Level 2 ",
    // hence the double blanks, while the row shows the comment trimmed.
    const Case cases[] = {
        {choose(ClassListKind::All), "Master List of Classes",
         {r1 + "Level 1", r2, r4 + "00|", r5 + "Level 2"}},
        {choose(ClassListKind::Teacher, "Miss Lee"), "Miss Lee - List of Classes",
         {r1 + "Level 1", r2, r5 + "Level 2"}},
        {choose(ClassListKind::Teacher, "Mr Cole"), "Mr Cole - List of Classes", {r4 + "  |"}},
        // Room 1 only: room 12's field merely contains it.
        {choose(ClassListKind::Studio, "Studio 1"), "List of Classes in Studio Studio 1",
         {r1 + "Level 1", r4 + "  |", r5 + "Level 2"}},
        {choose(ClassListKind::Description, "tap"), "List of TAP Classes",
         {r1 + "Level 1", r2}},
        {choose(ClassListKind::Comment, " Level 2 ", 2), "List of  LEVEL 2  Classes",
         {r5 + "Level 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(ClassListTitle(c.choice), c.title);
        EXPECT_EQ(joined(ClassListRows(classes, comments, c.choice)), c.rows);
    }
}

TEST(ClassLists, PickersHoldEveryDistinctName) {
    QList<ClassRecord> classes = ListSchoolClasses();
    EXPECT_EQ(ClassTeacherNames(classes), (QStringList{"Miss Lee", "Mr Cole"}));
    EXPECT_EQ(ClassStudioEntries(classes), (QStringList{"Studio 1", "Studio 12"}));
    // The room code is what remains of a picker entry without "Studio ", and it has to be the
    // whole code: 1 and 12 are different rooms.
    EXPECT_EQ(StudioEntryRoomCode("Studio 1"), "1");
    EXPECT_EQ(StudioEntryRoomCode("Studio 12"), "12");
    QStringList picked;
    // The number in front is the comment's index, starting at 1, and the text keeps its outer
    // blanks as stored.
    for (const ClassCommentEntry& e : ClassCommentPickerEntries(ListSchoolComments()))
        picked << QString::number(e.index) + ":" + e.text;
    EXPECT_EQ(picked, (QStringList{"1:Level 1", "2: Level 2 ", "3:Scroll later"}));
    // Past the 80th teacher every name is still there.
    for (int i = 0; i < 100; ++i)
        classes << listedClass(10 + i, "Fri", " 1:00P-2:00", "Hip Hop",
                               QStringLiteral("Teacher %1").arg(i, 3, 10, QLatin1Char('0')),
                               "Studio 2", "5*130", 1);
    // 100 added teachers plus Miss Lee and Mr Cole make 102. The three-digit padding makes text
    // order and number order agree, so Teacher 099 is last.
    EXPECT_EQ(ClassTeacherNames(classes).size(), 102);
    EXPECT_EQ(ClassTeacherNames(classes).last(), "Teacher 099");
}

TEST(ClassLists, TeacherSummary) {
    const auto lee = ClassListRows(ListSchoolClasses(), ListSchoolComments(),
                                   choose(ClassListKind::Teacher, "Miss Lee"));
    // Miss Lee's classes hold 10, 12 and 5 students: 27 in 3 classes, an average of 9.00.
    EXPECT_EQ(TeacherSummaryText(lee),
              "Number of Classes = 3\r\n\r\nTotal Students = 27\r\n\r\nAverage Class Size = 9.00 "
              "students");
    const auto cole = ClassListRows(ListSchoolClasses(), ListSchoolComments(),
                                    choose(ClassListKind::Teacher, "Mr Cole"));
    // Mr Cole's only class shows a blank count, so there is nothing to average and no text comes
    // back; an empty list of rows ends the same way.
    EXPECT_EQ(TeacherSummaryText(cole), std::nullopt);
    EXPECT_EQ(TeacherSummaryText({}), std::nullopt);
}

TEST(ClassLists, ClipboardTextsAndFileBytes) {
    const auto rows = ClassListRows(ListSchoolClasses(), ListSchoolComments(),
                                    choose(ClassListKind::All));
    // The second and third rows are classes 2 and 4. The true flag asks for padded columns, where
    // a star after the count marks a closed class. Lines end in \n\r, in that order.
    EXPECT_EQ(AllClassesClipboardText(rows.mid(1, 2), true),
              "  2 Tue   9:00A-10:15   TAP II         Miss Lee           Studio 12 12 *\n\r"
              "  4 Wed   5:00P-5:45    Ballet          Mr Cole           Studio 1  00 \n\r");
    // With false, tabs part the fields and the star is left out, though the padding inside each
    // field stays.
    EXPECT_EQ(AllClassesClipboardText(rows.mid(1, 2), false),
              "  2\tTue \t 9:00A-10:15  \tTAP II        \tMiss Lee          \tStudio 12\t12\t\n\r"
              "  4\tWed \t 5:00P-5:45   \tBallet        \t Mr Cole          \tStudio 1 \t00\t\n\r");
    // The grid copy starts with headings and a row of single blanks. Here the room stands as its
    // bare code, without "Studio", and the sort key is left out.
    EXPECT_EQ(GridClipboardText(rows.mid(3, 1)),
              "No\tDay\t Time\tDescription\tTeacher\tStudio\tSize\tComments\n\r"
              " \t \t \t \t \t \t \t \n\r"
              "  5\tThu \t 6:15P-7:45   \tJazz          \tMiss Lee          \t 1 \t 5\tLevel 2\t\n\r");
    // The file uses \r\n, unlike the clipboard texts, and writes the date without leading zeros.
    EXPECT_EQ(GridFileBytes("Master List of Classes", QDate(2024, 9, 3), rows.mid(0, 1)),
              QByteArray("Master List of Classes - 9/3/2024\r\n\r\n"
                         "   1  Mon    4:00P-5:00     Tap I           Miss Lee             1   "
                         "10  Level 1  \r\n"));
    // A print line is the file's line with four more blanks in front and no line end.
    EXPECT_EQ(GridPrintLines(rows.mid(0, 1)),
              QStringList{"       1  Mon    4:00P-5:00     Tap I           Miss Lee             1  "
                          " 10  Level 1  "});
}

TEST(ClassLists, ExportFileNameKeepsToTheFolder) {
    // A slash, colon, star, question mark or apostrophe each becomes one hyphen, while dots,
    // commas and blanks stay. "../x/Miss Lee" therefore turns into "..-x-Miss Lee", a single file
    // name with no folder part.
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"Master List of Classes", "Master List of Classes.txt"},
        {"../x/Miss Lee - List of Classes", "..-x-Miss Lee - List of Classes.txt"},
        {"List of TAP/JAZZ: A*B? Classes", "List of TAP-JAZZ- A-B- Classes.txt"},
        {"O'Hara, J. - List of Classes", "O-Hara, J. - List of Classes.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridFileName(c.title), c.file) << c.title;

    ListEnv env;
    // The report title serves twice: the file name gets a hyphen for the slash, while the heading
    // inside the file keeps the slash.
    env.state.print.ReportTitle = "a/b - List of Classes";
    const auto rows = ClassListRows(ListSchoolClasses(), ListSchoolComments(),
                                    choose(ClassListKind::All));
    ASSERT_TRUE(WriteClassGridFile(env.ctx, rows));
    const QString path = env.school.inYearStudio("a-b - List of Classes.txt");
    EXPECT_TRUE(env.school.readFile(path).startsWith("a/b - List of Classes - 9/3/2024\r\n\r\n"));

    // A file that cannot be written is named; nothing else is said.
    env.state.print.ReportTitle = "Blocked";
    // A folder that already bears the file's name makes opening it for writing fail.
    QDir().mkpath(env.school.inYearStudio("Blocked.txt"));
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "Blocked.txt");
    EXPECT_FALSE(WriteClassGridFile(env.ctx, rows));
}

TEST(ClassLists, GridPrintoutWithoutTheCodeColumn) {
    ListEnv env;
    env.state.print.ReportTitle = "Master List of Classes";
    const auto rows = ClassListRows(ListSchoolClasses(), ListSchoolComments(),
                                    choose(ClassListKind::All));
    ASSERT_TRUE(PrintClassGrid(env.ctx, rows));
    const auto& doc = env.fakes.printing.lastDocument();
    EXPECT_EQ(env.state.print.PrintJobId, 71);
    const QStringList texts = doc.texts();
    // The whole grid line must appear as one text of the document. The next check joins all texts,
    // so a sort key printed anywhere would be found.
    EXPECT_TRUE(texts.contains(GridPrintLines(rows)[0]));
    EXPECT_FALSE(texts.join("\n").contains("1*160"));
    EXPECT_EQ(doc.findText("Tap I")->fontName, "Courier New");
}

TEST(ClassLists, NumericalAndChronologicalLines) {
    const QList<ClassRecord> classes = ListSchoolClasses();
    EXPECT_EQ(NumericalListLines(classes)[0],
              "  1  Mon   4:00P-5:00   Tap I          Miss Lee           Studio 1   (10)");
    EXPECT_EQ(NumericalListLines(classes)[1],
              "  2  Tue   9:00A-10:15  TAP II         Miss Lee           Studio 12  (12)*");
    // Class 4 is the fourth line here, so the record before it has a line too, whereas
    // ClassListRows goes straight from class 2 to class 4. Its blank count keeps the brackets two
    // wide.
    EXPECT_EQ(NumericalListLines(classes)[3],
              "  4  Wed   5:00P-5:45   Ballet          Mr Cole           Studio 1   (  )");
    const QStringList chrono = ChronologicalListLines(classes);
    EXPECT_EQ(chrono[0],
              "1*160  1    4:00P-5:00    Tap I          Miss Lee           Studio 1   (10)");
    // The number field follows the sort key with no gap: this line has the key 3*170 and a number
    // field that begins with 0.
    EXPECT_TRUE(chrono[3].startsWith("3*1700     ")) << chrono[3].toStdString();
}

// Every list and printout naming a class keeps its description, teacher, room and
// count apart, each field cut to its column at most, and shows a count of three
// figures whole.
TEST(ClassLists, EveryClassLineKeepsItsColumnsApart) {
    // Description and teacher are longer than their columns: 15 letters are cut to 14, and "Mrs.
    // Alexandra Vandermeer" to the 18 of "Mrs. Alexandra Van". The count of 190 needs all three
    // figures.
    const ClassRecord c = listedClass(1, "Sat", "10:00A-11:30", "Musical Theatre",
                                      "Mrs. Alexandra Vandermeer", "Studio D", "6*100", 190, 0, true);
    const QList<ClassRecord> one{c};
    // Only the ending is compared, because the lists start differently. value() gives an empty
    // string when a line is missing, so that case fails without stopping the others.
    const struct {
        const char* list;
        QString line;
        QString ending;
    } cases[] = {
        {"schedule and class pickers", ClassListLine(1, c), "Musical Theatr Mrs. Alexandra Van 190 D "},
        {"measurement picker", MeasurePickerLines(one).value(1), "Musical Theatr Mrs. Alexandra Van Studio D "},
        {"enrolment picker", EnrolmentPickerLines(one, false).value(0), "Musical Theatr Mrs. Alexandra Van  190*"},
        {"numerical printout", NumericalListLines(one).value(0),
         "Musical Theatr Mrs. Alexandra Van Studio D   (190)*"},
        {"chronological printout", ChronologicalListLines(one).value(0),
         "Musical Theatr Mrs. Alexandra Van Studio D   (190)*"},
        {"receivables class picker", ARClassPickerLines(one, false).value(0),
         "Musical Theatr Mrs. Alexandra   190*"},
        {"class AR list title", ClassARDescription(one, 1), "Musical Theatr Mrs. Alexandra Van"},
        {"apportionment class line", ApportionClassLine(1, c), "Musical Theatr Mrs. Alexandra Van"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.list);
        EXPECT_TRUE(k.line.endsWith(k.ending)) << k.line.toStdString();
    }
}

TEST(ClassLists, PrintedListsReadBackFromPdf) {
    ListEnv env;
    // Enough classes to need a second page.
    QList<ClassRecord> more;
    for (int i = 6; i <= 80; ++i)
        more << listedClass(i, "Sat", "10:00A-11:00", QStringLiteral("Acro %1").arg(i), "Miss Lee",
                            "Studio 2", "6*100", 3);
    env.school.appendRecords(env.school.inYearStudio("CLASS.DAT"), more);
    // Without a printer the printout is offered as a file: first the error box, answered Yes, then
    // the save dialog. A real PDF is needed because the text is read back from disk.
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    const QString numerical = out.filePath("numerical.pdf");
    const QString chrono = out.filePath("chrono.pdf");

    env.fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", numerical);
    ASSERT_TRUE(PrintNumericalClassList(env.ctx));
    const QString n = PdfText(numerical);
    EXPECT_TRUE(n.contains("List of Classes - Numerical Order")) << n.toStdString();
    EXPECT_TRUE(n.contains(QRegularExpression("1 +Mon +4:00P-5:00 +Tap I +Miss Lee +Studio 1 +\\(10\\)")));
    EXPECT_TRUE(n.contains(QRegularExpression("TAP II +Miss Lee +Studio 12 +\\(12\\)\\*")));
    EXPECT_TRUE(n.contains("List of Classes - Numerical Order - Page 2")) << n.toStdString();
    EXPECT_FALSE(n.contains("Deleted"));

    env.fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", chrono);
    ASSERT_TRUE(PrintChronologicalClassList(env.ctx));
    const QString c = PdfText(chrono);
    EXPECT_TRUE(c.contains("List of Classes - Chronological Order - Page 2")) << c.toStdString();
    EXPECT_FALSE(c.contains("Deleted"));
    // Friday is left out because no class falls on it, and a day after Monday without classes gets
    // no heading.
    const QStringList days{"Monday", "Tuesday", "Wednesday", "Thursday", "Saturday"};
    // Starting at -1 makes a missing heading fail as well, since indexOf then gives -1, which is
    // not greater than any position seen so far.
    qsizetype at = -1;
    for (const QString& day : days) {
        // The anchors accept the day only when it stands alone on its line, so a day's name inside
        // other text does not count.
        const qsizetype next = c.indexOf(QRegularExpression("^ *" + day + " *$", QRegularExpression::MultilineOption));
        EXPECT_GT(next, at) << day.toStdString();
        at = next;
    }
    EXPECT_FALSE(c.contains("Friday"));
    EXPECT_TRUE(c.contains(QRegularExpression("1 +4:00P-5:00 +Tap I +Miss Lee")));
}

TEST(ClassLists, ChronologicalListStartsWithMonday) {
    ListEnv env;
    QList<ClassRecord> classes = ListSchoolClasses();
    classes.removeFirst(); // no Monday class left
    // ListEnv has already stored all the classes, so the file is emptied before the shorter list
    // is appended.
    env.school.writeFile(env.school.inYearStudio("CLASS.DAT"), QByteArray());
    env.school.appendRecords(env.school.inYearStudio("CLASS.DAT"), classes);
    ASSERT_TRUE(PrintChronologicalClassList(env.ctx));
    const auto& doc = env.fakes.printing.lastDocument();
    const QStringList texts = doc.texts();
    const qsizetype monday = texts.indexOf("Monday");
    ASSERT_GE(monday, 0);
    EXPECT_TRUE(doc.findText("Monday")->underline);
    // Monday's heading is printed even with no class under it. The empty line after it adds no
    // text, so Tuesday is the very next text, two line steps of 230 lower.
    EXPECT_EQ(texts.indexOf("Tuesday"), monday + 1);
    // An empty line between.
    EXPECT_EQ(doc.findText("Tuesday")->y - doc.findText("Monday")->y, 2 * 230);
    EXPECT_FALSE(doc.findText("TAP II")->underline);
}
