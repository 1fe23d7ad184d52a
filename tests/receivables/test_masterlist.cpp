/*
 * Checks the master accounts receivable list and the receivable mailing labels against a small
 * school with known balances. BuildMasterARList gathers the accounts for the checked categories,
 * and its result is then turned into screen lines, a total label, file bytes or a printout, so one
 * list can be compared across outputs. The label tests instead make one call to ARMailingLabels
 * and read what the fake printer recorded. Answers to dialogs are queued before the call that
 * shows them. Tests that add students write them first and then rebuild the name lists, which set
 * the order of the accounts.
 */
#include "receivables/arlabels.h"
#include "receivables/masterlist.h"
#include "receivables/runschool.h"
#include "support/pdftext.h"
#include "support/textorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The index is the category number itself, with no shift: checks({3}) sets c[3]. Categories not
// named stay false through the value initialisation.
CategoryChecks checks(std::initializer_list<int> categories) {
    CategoryChecks c{};
    for (int n : categories)
        c[std::size_t(n)] = true;
    return c;
}

// Students 100, 101, ... "Zed, Pupil <n>" (guardian "Guardian <n>"), each
// owing 10.00 in category 1.
void addPupils(RunSchool& s, int count) {
    // Numbers run from 100 to 99 + count, so 26 pupils end at 125 and 70 at 169. All are called
    // Zed, which sorts them after the school's own students and before the families.
    QList<StudentRecord> more;
    for (int n = 100; n < 100 + count; ++n) {
        StudentRecord r = makeStudent(n, QStringLiteral("Zed, Pupil %1").arg(n));
        r.Guardian = legacy::padTo(QStringLiteral("Guardian %1").arg(n), 30);
        for (auto& status : r.Statuses)
            status = "V";
        // Comes after the loop that fills the statuses, so the loop cannot overwrite the "+" given
        // here.
        RunSchool::owe(r, 1, "10", "+");
        more << r;
    }
    // The name lists are rebuilt after the write so that they take in the new pupils.
    s.write(more, {});
    BuildStudentsByName(s.state);
    BuildFamiliesByName(s.state);
}

} // namespace

// The screen lines and the total label, with and without credit balances.
TEST(MasterARList, ScreenLinesAndTotal) {
    RunSchool s;
    MasterARList list = BuildMasterARList(s.ctx, checks({1, 2, 3, 4, 5}), false);
    // Students come first and families after, each group by name. Max is listed although his 20.00
    // and -20.00 cancel out, so an account is kept for its entries and not for its sum.
    EXPECT_EQ(MasterARScreenLines(list),
              (QStringList{"Cole, Max            S-00060  1 20.00; 2 -20.00; ",
                           "Drew, Tia            S-00061  1 30.00; ",
                           "Evans, Kai           S-00062  1 -15.00; ",
                           "Fox, Lu              S-00063  1 40.00; ",
                           "Smith, Jo            S-00057  1 100.00; 3 25.00; ",
                           "Baker, Lee           F-00045  1 150.00; 3 12.50; ",
                           "Hill, Ada            F-00046  1 60.00; "}));
    // 0.00 + 30.00 - 15.00 + 40.00 + 125.00 + 162.50 + 60.00 = 402.50. Accounts with a credit or a
    // zero sum are counted among the 7 too.
    EXPECT_EQ(MasterARTotalLabel(list), "7 Accounts Owe a Total of $402.50");
    EXPECT_EQ(CreditNote(false), "Includes Credit Balances");

    s.state.config.ConfigOptions[18] = "1";
    ASSERT_TRUE(ExcludeCreditBalances(s.state));
    list = BuildMasterARList(s.ctx, checks({1, 2, 3, 4, 5}), true);
    const QStringList lines = MasterARScreenLines(list);
    ASSERT_EQ(lines.size(), 6); // Kai's credit is left out with his account
    EXPECT_EQ(lines[0], "Cole, Max            S-00060  1 20.00; ");
    // Dropping Max's -20.00 and Kai's -15.00 raises the total by 35.00, from 402.50 to 437.50. Max
    // stays because his 20.00 is still owed, which leaves 6 accounts.
    EXPECT_EQ(MasterARTotalLabel(list), "6 Accounts Owe a Total of $437.50");

    // A balance only in an unchecked category does not list the account.
    list = BuildMasterARList(s.ctx, checks({3}), false);
    EXPECT_EQ(MasterARScreenLines(list),
              (QStringList{"Smith, Jo            S-00057  3 25.00; ",
                           "Baker, Lee           F-00045  3 12.50; "}));
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());
}

// A damaged amount that overflows the total: the box names the account and
// the amount is left out; the list goes on.
TEST(MasterARList, AnOverflowingAmountIsLeftOut) {
    RunSchool s;
    StudentRecord jo = s.studentNo(57);
    // Five raw units below the largest 64-bit value. The accounts before Jo have already brought
    // the total to 55.00, so adding this amount must overflow.
    jo.Balances[2] = Currency::fromRaw(std::numeric_limits<int64_t>::max() - 5);
    {
        DirectPostingWrites setUp;
        ASSERT_TRUE(s.state.files.StudentFile->put(s.positionOf(57), jo));
    }
    s.fakes.dialogs.expectMessage("Serious Data Problem Detected", Answer::OK, "Smith, Jo account");
    const MasterARList list = BuildMasterARList(s.ctx, checks({1, 2, 3}), false);
    // This is the same 402.50 as for the undamaged school: Jo's 100.00 and 25.00 still count, and
    // only the damaged amount is dropped. Jo is the last student by name, and his two good entries
    // remain.
    EXPECT_EQ(list.total, cash("402.50"));
    EXPECT_EQ(list.students.last().entries.size(), 2);
    EXPECT_EQ(s.fakes.dialogs.beeps(), 0);
}

// "MasterARList.txt" byte for byte, for slot 18 = 0 and 1.
TEST(MasterARList, FileBytes) {
    RunSchool s;
    // The file carries its creation date, so the clock is fixed to keep the bytes repeatable. The
    // date is written without leading zeros.
    s.fakes.clock.setToday(QDate(2024, 9, 3));
    const ReceivableCategories cats = ReadReceivableCategories(s.ctx);
    const QString pad4 = "    ";
    // Only an account with more than one entry gets a "Total" line, and it is followed by two
    // empty lines where the others have one. The grand total is the 402.50 of all categories less
    // the 25.00 and 12.50 of category 3, which is not checked: 365.00.
    QStringList expected{
        "          Master Accounts Receivable List",
        "          File created 9/3/2024",
        "",
        "",
        pad4 + "   60 Cole, Max                   555-0101     555-0102     TUITION      20.00",
        pad4 + "                                                            RECITAL     -20.00",
        pad4 + "                                                                Total     0.00",
        "",
        "",
        pad4 + "   61 Drew, Tia              t    555-0101     555-0102     TUITION      30.00",
        "",
        pad4 + "   62 Evans, Kai             C    555-0101     555-0102     TUITION     -15.00",
        "",
        pad4 + "   63 Fox, Lu                B    555-0101     555-0102     TUITION      40.00",
        "",
        pad4 + "   57 Smith, Jo              AB   555-0101     555-0102     TUITION     100.00",
        "",
        "          Family Accounts",
        "",
        pad4 + "   45 Baker, Lee                  555-0900     --           TUITION     150.00",
        "",
        pad4 + "   46 Hill, Ada                   555-0900     --           TUITION      60.00",
        "",
        pad4 + "Total Accounts Receivable in this file is $365.00.",
        pad4 + "Income Categories 1 2",
    };
    MasterARList list = BuildMasterARList(s.ctx, checks({1, 2}), false);
    EXPECT_EQ(MasterARFileBytes(s.ctx, list, cats), (expected.join("\r\n") + "\r\n").toLatin1());

    // Credits left out: Max has one line and no total, Kai is gone.
    list = BuildMasterARList(s.ctx, checks({1, 2}), true);
    QStringList without = expected;
    // Lines are taken out from the back, so the earlier indexes stay valid. 11 and 10 are Kai and
    // the empty line before him; then 6, 5 and 5 again are Max's total, his RECITAL line and one
    // of the two empty lines after them. One empty line stays between Max and Tia.
    without.removeAt(11); // Kai
    without.removeAt(10);
    without.removeAt(6); // Max's second line, total and its empty line
    without.removeAt(5);
    without.removeAt(5);
    // The total is the last line but one, before the categories. 365.00 plus the dropped credits
    // of 20.00 and 15.00 gives 400.00.
    without[without.size() - 2] =
        pad4 + "Total Accounts Receivable excluding Credit Balances in this file is $400.00.";
    EXPECT_EQ(MasterARFileBytes(s.ctx, list, cats), (without.join("\r\n") + "\r\n").toLatin1());

    // Level 1: no total line.
    s.state.access.AccessLevel = 1;
    // The same list is used as above, so the access level counts when the bytes are made and not
    // when the list is built.
    const QByteArray level1 = MasterARFileBytes(s.ctx, list, cats);
    EXPECT_FALSE(level1.contains("Total Accounts Receivable"));
    EXPECT_TRUE(level1.endsWith("Income Categories 1 2\r\n"));
}

// The printout to PDF: the list breaks onto a second page headed by the
// title; the family heading, the total and the categories follow.
TEST(MasterARList, PrintoutToPdfWithAPageBreak) {
    RunSchool s;
    // Seventy pupils at 10.00 add 700.00 to the school's 365.00, which gives the 1,065.00 expected
    // below, and they are enough to overflow the first page.
    addPupils(s, 70);
    QTemporaryDir out;
    const QString pdf = out.filePath("master.pdf");
    s.fakes.printing.setHasPrinter(false);
    // A real PDF has to be written here, because PdfText reads the text back from the file on
    // disk.
    s.fakes.printing.setRealPdf(true);
    s.fakes.dialogs.expectMessage("Printer Error", Answer::Yes).expectSaveFile("Save Printout As", pdf);
    const MasterARList list = BuildMasterARList(s.ctx, checks({1, 2}), false);
    PrintSupport print(s.ctx);
    // The job must be started and its font chosen before the list is printed. PrintMasterARList
    // ends the job itself, so the PDF can be read right after it.
    ASSERT_NE(print.StartPrintJob("Accounts Receivable"), nullptr);
    print.UsePrintFont();
    PrintMasterARList(s.ctx, print, list, ReadReceivableCategories(s.ctx), true);
    const QString text = PdfText(pdf);
    // The order is the point: the second page's heading must fall between pupil 100 and pupil 169,
    // so the break lies inside the list.
    EXPECT_TRUE(ContainsInOrder(
        text, {"Accounts Receivable", "60 Cole, Max", "TUITION", "20.00", "RECITAL", "-20.00",
               "Total", "0.00", "57 Smith, Jo", "Zed, Pupil 100", "Accounts Receivable - Page 2",
               "Zed, Pupil 169", "Family Accounts", "45 Baker, Lee", "150.00", "46 Hill, Ada",
               "Total Accounts Receivable for this printout is $1,065.00.", "Categories 1 2"}))
        << text.toStdString();
}

// Printed lines at level 1: no total, still the categories; the blank line
// before each account when asked for.
TEST(MasterARList, PrintedLinesAtLevelOne) {
    RunSchool s;
    s.state.access.AccessLevel = 1;
    // No sideways shift, so the position checked below depends on the column alone.
    s.state.print.HorizontalAdjust = 0;
    const MasterARList list = BuildMasterARList(s.ctx, checks({1, 2}), false);
    PrintSupport print(s.ctx);
    ASSERT_NE(print.StartPrintJob("Accounts Receivable"), nullptr);
    print.UsePrintFont();
    PrintMasterARList(s.ctx, print, list, ReadReceivableCategories(s.ctx), false);
    const RecordingCanvas& doc = s.fakes.printing.lastDocument();
    const QStringList texts = doc.texts();
    EXPECT_FALSE(texts.join('\n').contains("Total Accounts Receivable"));
    EXPECT_EQ(texts.filter("Categories").value(0), "Categories 1 2");
    const auto* cole = doc.findText("   60 Cole, Max");
    ASSERT_NE(cole, nullptr);
    // Column 10 starts after nine characters. Each is kCharWidthEm times 10 points wide, and 20
    // turns points into twips.
    EXPECT_DOUBLE_EQ(cole->x, 9 * RecordingCanvas::kCharWidthEm * 10 * 20); // column h + 10 at 10 points
    EXPECT_TRUE(doc.findText("Family Accounts")->bold);
    EXPECT_TRUE(doc.ended());
}

// Labels: only "+" in a checked category, no leading "t", families by their
// mailing name; the 31st label starts page two in column one.
TEST(ARLabels, WhoGetsALabelAndWhere) {
    RunSchool s;
    StudentRecord paid = makeStudent(70, "Paid, Pat");
    StudentRecord zero = makeStudent(71, "Zero, Zoe");
    StudentRecord second = makeStudent(72, "Second, Sal");
    // The "t" stands second here, so Sal still gets a label; only a leading "t", as Tia has, stops
    // it. The blank guardian set next makes the label begin with the street.
    second.Codes = "At  ";
    second.Guardian = QString(30, ' ');
    for (StudentRecord* r : {&paid, &zero, &second})
        for (auto& status : r->Statuses)
            status = "V";
    RunSchool::owe(paid, 1, "5", "P");
    RunSchool::owe(zero, 1, "5", "Z");
    RunSchool::owe(second, 1, "5", "+");
    s.write({paid, zero, second}, {});
    BuildStudentsByName(s.state);
    BuildFamiliesByName(s.state);

    s.fakes.dialogs.expectMessage("AR Mailing Labels", Answer::OK)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    ASSERT_TRUE(ARMailingLabels(s.ctx, checks({1, 2, 3, 4, 5})));
    const RecordingCanvas& doc = s.fakes.printing.lastDocument();
    const QStringList texts = doc.texts();
    // Cole, Fox, Second, Smith, then the two families.
    EXPECT_TRUE(ContainsInOrder(texts.join('\n'),
                                {"Pat Parent", "12 Oak St", "Springfield IL  62701", "12 Oak St",
                                 "12 Oak St", "Pat Parent", "The Baker Family", "9 Elm Road",
                                 "Shelbyville IN  46176", "The Hill Family"}));
    // Four labels go to students but only three carry a guardian, since Sal's is blank. The four
    // streets also prove that the "P" and "Z" students, and Kai with his credit, got no label.
    EXPECT_EQ(texts.filter("Pat Parent").size(), 3);
    EXPECT_EQ(texts.filter("12 Oak St").size(), 4);
    EXPECT_EQ(doc.findText("Paid"), nullptr);
    EXPECT_TRUE(doc.ended());
}

TEST(ARLabels, PositionsAndTheThirtyFirstLabel) {
    // Each unit of HorizontalAdjust moves every column by 50, so with 2 the first column starts at
    // 405 and not at 305.
    for (int h : {0, 2}) {
        SCOPED_TRACE(h);
        RunSchool s;
        s.state.print.HorizontalAdjust = h;
        s.state.print.VerticalAdjust = 0;
        addPupils(s, 26); // 31 labels with the 5 of the school
        s.fakes.dialogs.expectMessage("AR Mailing Labels", Answer::OK)
            .expectMessage("Brelvano Ok . . .");
        ASSERT_TRUE(ARMailingLabels(s.ctx, checks({1})));
        const RecordingCanvas& doc = s.fakes.printing.lastDocument();
        // Label 1 (Cole) in column one, label 11 in column two, label 21 in three,
        // label 31 (the Hill family) on page 2 in column one at the first row.
        const auto* first = doc.findText("Pat Parent");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->page, 1);
        EXPECT_DOUBLE_EQ(first->x, 50.0 * h + 305);
        // Labels run down a column, ten to each. Cole, Fox and Smith take the first three places,
        // so pupil 100 is label 4, pupil 107 is label 11 at the top of column two, and pupil 117
        // is label 21 at the top of column three.
        const auto* eleventh = doc.findText("Guardian 107");
        ASSERT_NE(eleventh, nullptr);
        EXPECT_DOUBLE_EQ(eleventh->x, 50.0 * h + 4200);
        const auto* twentyFirst = doc.findText("Guardian 117");
        ASSERT_NE(twentyFirst, nullptr);
        EXPECT_DOUBLE_EQ(twentyFirst->x, 50.0 * h + 8200);
        const auto* last = doc.findText("The Hill Family");
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->page, 2);
        EXPECT_DOUBLE_EQ(last->x, 50.0 * h + 305);
        EXPECT_DOUBLE_EQ(last->y, 720); // 90v - 720 + 1440
        // The Baker family is label 30, the last place on page 1. Together with Hill on page 2
        // this fixes the break at exactly thirty labels.
        const auto* baker = doc.findText("The Baker Family");
        ASSERT_NE(baker, nullptr);
        EXPECT_EQ(baker->page, 1);
    }
}

// Cancel at the first box returns false before a print job is started, so there is no document at
// all, not even an empty one, and the user hears one beep.
TEST(ARLabels, CancelPrintsNothing) {
    RunSchool s;
    s.fakes.dialogs.expectMessage("AR Mailing Labels", Answer::Cancel);
    EXPECT_FALSE(ARMailingLabels(s.ctx, checks({1})));
    EXPECT_TRUE(s.fakes.printing.documents().empty());
    EXPECT_EQ(s.fakes.dialogs.beeps(), 1);
}
