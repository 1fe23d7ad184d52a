/*
 * Tests the income side of the studio program: which transactions an audit, category ledger or
 * master ledger takes, how a row is worded, and what reaches the grid, clipboard, text file and
 * printer. Every fixture test starts from a fresh AuditSchool, whose small transaction file gives
 * the amounts and row numbers expected throughout. Tests that print first script the dialog
 * answers in the order the questions come, then run the printout and read back the texts the
 * recording canvas kept. Documents are numbered in the order they were printed, so an audit is
 * document 0 and its deposit slip document 1. The totals are tied to each other across grid,
 * summary page and slip, so a changed amount in the school's data moves many expectations at once.
 */
#include "auditschool.h"
#include "income/auditprint.h"
#include "income/audits.h"
#include "income/incomeexport.h"
#include "support/recordingcanvas.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

struct AuditRulesTest : ::testing::Test {
    // Must stay the first member: boxes is bound to a part of s, and categories is read from its
    // state, and C++ initialises members in the order they are declared.
    AuditSchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    AuditCategoryNames categories = ReadAuditCategoryNames(s.st);

    RecordingCanvas& document(std::size_t i) { return s.env.fakes.printing.document(i); }
    // The printed texts of a document that start with a right-aligned transaction number.
    QStringList printedRows(RecordingCanvas& p) {
        // The size test comes first so that the slices below lie inside the text. Headings and
        // totals drop out because their first five characters are no number. A deposit slip line
        // such as "09/03  Smith, Jo" has the two blanks in the right place, but "09/03" converts
        // to 0 and is dropped too.
        QStringList out;
        for (const auto& item : p.items(RecordingCanvas::Kind::Text))
            if (item.text.size() > 7 && item.text.left(5).trimmed().toInt() > 0 &&
                item.text.mid(5, 2) == "  ")
                out << item.text;
        return out;
    }
    QList<int> numbers(const IncomeGrid& grid) {
        QList<int> out;
        for (const auto& row : grid.rows)
            out << row.number;
        return out;
    }
};

} // namespace

TEST_F(AuditRulesTest, CategoryNamesFromBothFiles) {
    // The array is indexed by category number, so slot 0 stays empty. An entry is twelve
    // characters: the number right-aligned in two, a blank, and the name padded to nine. Printouts
    // show just the nine-character name, which is why categories 5 and 21, both SHOP, look alike
    // there.
    EXPECT_EQ(categories[0], "");
    EXPECT_EQ(categories[1], " 1 TUITION  ");
    EXPECT_EQ(categories[6], " 6 ---------");
    EXPECT_EQ(categories[21], "21 SHOP     ");
    EXPECT_EQ(categories[24], "24 RENTALS  ");
    EXPECT_TRUE(CategoryLeftOutOfReports(categories[22]));
}

TEST_F(AuditRulesTest, AccountLabelsAndNames) {
    AccountNames names;
    names.addStudent(123, legacy::padTo("Washington-Smythe, Alexandra", 30));
    names.addFamily(45, legacy::padTo("Baker, Lee", 30));
    // The sign of the reference picks the account: positive is a student, negative a family, 0 a
    // non-student. Known names are padded or cut to 15 characters for the short form and 23 for
    // the long one. The last two rows pin a difference: an unknown student has "UnKnown..." in
    // both forms, an unknown family has a blank long name.
    const struct {
        int ref;
        const char *label, *shortName, *longName;
    } cases[] = {
        {123, "S-00123", "Washington-Smyt", "Washington-Smythe, Alex"},
        {-45, "F-00045", "Baker, Lee     ", "Baker, Lee             "},
        {0, "NonStud", "               ", "NonStud                "},
        {99, "S-00099", "UnKnown...", "UnKnown...             "},
        {-77, "F-00077", "UnKnown...", "               "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        const AccountDescription d = DescribeTransactionAccount(names, c.ref);
        EXPECT_EQ(d.label, c.label);
        EXPECT_EQ(d.shortName, c.shortName);
        EXPECT_EQ(d.longName, c.longName);
    }
}

TEST_F(AuditRulesTest, RangeSixths) {
    // The count is divided by six and each range starts one past the end of the one before: 1200 /
    // 6 = 200, so the second runs from 201 to 400.
    EXPECT_EQ(RangeCaptions(1200), (QStringList{"1 to 200", "201 to 400", "401 to 600",
                                                "601 to 800", "801 to 1000", "1001 to 1200"}));
    // Halves round to the even neighbour, so 50.5 goes down to 50 while 53.5 below goes up to 54.
    // The last range takes up the difference by ending at the count itself: for 303 it starts at 5
    // x 50 + 1 = 251 and holds 53 transactions instead of 50.
    EXPECT_EQ(RangeSixth(303), 50); // 50.5 to the even neighbour
    EXPECT_EQ(RangeCaptions(303).last(), "251 to 303");
    EXPECT_EQ(RangeSixth(321), 54); // 53.5
    // The sixths are counted from 0 here, so index 0 gives the first range, 1 to 200.
    EXPECT_EQ(RangeOfSixth(1200, 0), std::make_pair(1, 200));
    EXPECT_TRUE(RangePanelShown(303, true, 0));
    EXPECT_FALSE(RangePanelShown(300, true, 0));
    EXPECT_FALSE(RangePanelShown(1200, false, 1200)); // a daily or monthly audit
    EXPECT_TRUE(RangePanelShown(1200, false, 0));     // a category ledger
}

TEST_F(AuditRulesTest, AuditPromptAnswers) {
    EXPECT_TRUE(CheckDailyKey("01/03/2001").ok);
    EXPECT_EQ(CheckDailyKey("1/03/2001").refusal, "That is not a valid date format.");
    EXPECT_TRUE(CheckDailyKey("99/99/9999").ok); // only its length is checked
    EXPECT_TRUE(CheckMonthlyKey("09").ok);
    for (const char* bad : {"13", "9", "00", "009"})
        EXPECT_EQ(CheckMonthlyKey(bad).refusal,
                  "That is not a valid month format.\r\n\r\nUse 01 thru 12.")
            << bad;
    // The second argument is the highest transaction number. The optional third is a number the
    // answer must exceed: with 5 given, "5" is refused although it lies within 1 to 13, and "6"
    // passes.
    EXPECT_EQ(CheckSpecialNumber("5", 13).value, 5);
    EXPECT_EQ(CheckSpecialNumber("5", 13, 5).refusal, "5 is not a valid transaction number.");
    EXPECT_TRUE(CheckSpecialNumber("6", 13, 5).ok);
    EXPECT_FALSE(CheckSpecialNumber("14", 13).ok);
    EXPECT_FALSE(CheckSpecialNumber("0", 13).ok);
}

TEST_F(AuditRulesTest, WhichTransactionsEachDisplayTakes) {
    // The request is taken by value, so filling in an open end here leaves the caller's copy
    // alone. A last of 0 stands for the whole file in these tests.
    auto grid = [&](IncomeGridRequest r) {
        r.last = r.last ? r.last : s.st.files.TransactionCount;
        return BuildIncomeGrid(s.ctx, categories, r);
    };
    IncomeGridRequest daily;
    daily.audit = {AuditKind::Daily, "09/03/2024"};
    const IncomeGrid d = grid(daily);
    // Transactions 7, 12 and 13 carry other dates, so they are missing here. The list also shows
    // that a voided transaction, number 3, still gets its row.
    EXPECT_EQ(numbers(d), (QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11}));
    EXPECT_EQ(d.cash, money("25"));    // the voided cash payment adds 0
    // 50.00 for check 1001 plus 80.00 and 20.00 for the two rows paid by check 2002. Adding the
    // whole check once per row would count its 100.00 twice.
    EXPECT_EQ(d.checks, money("150")); // both allocations of check 2002
    EXPECT_EQ(d.total, money("202.70"));
    EXPECT_EQ(GridTotalText(d.total), "Total: $202.70");
    // The clipboard text is built on request; the flag is left unset here and set in
    // AuditRowsToTheClipboard.
    EXPECT_TRUE(d.clipboardText.isEmpty());

    IncomeGridRequest monthly;
    monthly.audit = {AuditKind::Monthly, "09"};
    // The month adds 7 and 13 to the day's list. Number 12 stays out because it is dated 1
    // October.
    EXPECT_EQ(numbers(grid(monthly)), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
    // The changed key stays in the request, and the label check at the end of this test relies on
    // it: it expects "Month 13", not "Month 09".
    monthly.audit.key = "13";
    EXPECT_TRUE(grid(monthly).rows.isEmpty());

    IncomeGridRequest special;
    // The bounds are given twice: inside the audit, where they decide what is selected and worded
    // in the label, and as first and last, which limit the rows read.
    special.audit = {AuditKind::Special, QString(), 5, 6};
    special.first = 5;
    special.last = 6;
    EXPECT_EQ(numbers(grid(special)), (QList<int>{5, 6}));

    IncomeGridRequest category;
    // A ledger category takes the place of an audit. Rows of category 1 are picked from the whole
    // file whatever their date, so the October payment, number 12, is included.
    category.ledgerCategory = 1;
    EXPECT_EQ(numbers(grid(category)), (QList<int>{1, 4, 8, 9, 11, 12, 13}));

    IncomeGridRequest master;
    master.master = true;
    master.first = 4;
    master.last = 6;
    const IncomeGrid m = grid(master);
    EXPECT_EQ(numbers(m), (QList<int>{4, 5, 6}));
    // The taxed costume row: the amount less its tax, and its tax.
    const IncomeGridColumns& costume = m.rows[1].columns;
    // Net and tax add up to this row's share, 17.70 + 2.30 = 20.00, while the $100.00 after the
    // method is the whole of check 2002, which also paid transaction 4. The account label appears
    // twice, as the first column and again before the name.
    EXPECT_EQ(costume, (IncomeGridColumns{"F-00045", "    5", "2024-09-03", "F-00045",
                                          "Baker, Lee     ", " 3 COSTUMES ", "$17.70", "$2.30",
                                          "Check  ", "$100.00", "2002            ",
                                          "Costume     "}));
    // A real payment whose memo says "Void" keeps its account and category.
    EXPECT_EQ(m.rows[2].columns[3], "S-00060");
    EXPECT_EQ(m.rows[2].columns[5], " 5 SHOP     ");
    EXPECT_EQ(AuditLabel(special.audit), "Special Audit\nTrans 5 to 6");
    EXPECT_EQ(AuditLabel(monthly.audit), "Monthly Audit\n Month 13");
}

// A transaction without a date (day 0) shows no date in the grid and falls in
// no day's or month's audit, not in December's.
TEST(AuditRules, ATransactionWithoutADateIsInNoDayOrMonth) {
    // In the serial day count used here, day 0 is 12/30/1899. A plain conversion would therefore
    // match both the month "12" and the day key tried below, so the missing date has to be caught
    // before the comparison. A special audit goes by number and still takes the transaction.
    const TransactionRecord t = transaction(0, 57, 1, "10", "10", Cash, "Cash", "");
    EXPECT_FALSE(AuditSelects({AuditKind::Monthly, "12"}, 1, t));
    EXPECT_FALSE(AuditSelects({AuditKind::Daily, "12/30/1899"}, 1, t));
    EXPECT_TRUE(AuditSelects({AuditKind::Special, QString(), 1, 1}, 1, t));
    const IncomeGridColumns row = IncomeGridRow(1, t, AccountDescription{"S-00057", "Smith, Jo", ""},
                                                " 1 TUITION  ", "Cash   ");
    EXPECT_EQ(row[2], "");
    // The date field is left empty but its tab is kept, so the columns after it do not shift.
    EXPECT_TRUE(IncomeExportFields(t, AccountDescription{"S-00057", "Smith, Jo", ""}, " 1 TUITION  ",
                                   "Cash   ")
                    .startsWith("\tS-00057"));
}

// The shared split stores the amount paid, so that the audit's category sums
// add up to the money received; the tax is what the net leaves of it.
TEST_F(AuditRulesTest, TaxSplitAsStored) {
    // The amount paid already contains the tax, so the net is paid / (1 + rate), kept to four
    // decimals: 20 / 1.13 = 17.6991, and the tax is the rest, 2.3009. Taking the tax as the
    // remainder makes net and tax add up to the payment exactly, even for 0.01, where 0.0088 +
    // 0.0012 = 0.01.
    const struct {
        const char *paid, *rate, *net, *tax;
    } cases[] = {{"100", "0.07", "93.4579", "6.5421"},
                 {"107", "0.07", "100", "7"},
                 {"0.01", "0.13", "0.0088", "0.0012"},
                 {"20", "0.13", "17.6991", "2.3009"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        const TaxSplit split = SplitTax(money(c.paid), c.rate);
        EXPECT_EQ(split.amount, money(c.paid));
        EXPECT_EQ(split.net, money(c.net));
        EXPECT_EQ(split.tax, money(c.tax));
    }
}

// --- exports --------------------------------------------------------------------------

namespace {

// The first three transactions: Jo's check, the RENTALS cash, the voided one.
const QString Row1 = "2024-09-03\tS-00057\tSmith, Jo      \t 1 TUITION  \t$50.00\t$0.00\t Check  "
                     "\t$50.00\t 1001            \tSept        ";
// A non-student has no name, but the field keeps its 15 blanks. The method and the reference carry
// a leading blank in the exports.
const QString Row2 = "2024-09-03\tNonStud\t" + blanks(15) +
                     "\t24 RENTALS  \t$25.00\t$0.00\t Cash   \t$25.00\t Cash            \tHall        ";
// A void is exported as a non-student with an empty category and zero amounts. Its reference, with
// the void date, and its memo are what still identify it. The printed ledger and audit differ:
// they leave the account column blank instead of showing NonStud.
const QString Row3 = "2024-09-03\tNonStud\t" + blanks(15) +
                     "\t\t$0.00\t$0.00\t Cash   \t$0.00\t Void 09/02/2024 \tVoid        ";

} // namespace

TEST_F(AuditRulesTest, MasterLedgerToTheClipboard) {
    // The clipboard function takes no range and goes by the file's count, so lowering the count
    // limits it to the three rows defined above.
    s.st.files.TransactionCount = 3;
    const auto text = MasterLedgerClipboardText(s.ctx, categories);
    ASSERT_TRUE(text);
    // Three line formats must be kept apart. The master ledger has a heading, and its lines end
    // with a tab before "\n\r". The audit rows have neither heading nor closing tab but the same
    // "\n\r". The text file uses "\r\n".
    EXPECT_EQ(*text, "Date\tNo.\tName\tCategory\tAmount\tTax\tPay Method\tTotal Paid\tReference\t"
                     "Memo\t\n\r" +
                         Row1 + "\t\n\r" + Row2 + "\t\n\r" + Row3 + "\t\n\r");
}

TEST_F(AuditRulesTest, AuditRowsToTheClipboard) {
    IncomeGridRequest r;
    r.audit = {AuditKind::Special, QString(), 1, 3};
    r.first = 1;
    r.last = 3;
    r.clipboard = true;
    EXPECT_EQ(BuildIncomeGrid(s.ctx, categories, r).clipboardText,
              Row1 + "\n\r" + Row2 + "\n\r" + Row3 + "\n\r");
}

TEST_F(AuditRulesTest, MasterLedgerToATextFileNeverReplacesAnOldOne) {
    const QString folder = s.st.folders.YearStudioFolder;
    // The two existing files block the first two draws. The second is in capitals, so the name
    // check has to ignore case even where the file system does not.
    s.env.school.writeFile(folder + "/Inc5.txt", "an earlier export");
    s.env.school.writeFile(folder + "/INC7.TXT", "another");
    // The number source is passed in, which makes the draws predictable: 5 and 7 are taken, 9 is
    // free. A fourth draw would find the list empty, so the choice has to stop at the first free
    // name.
    QList<int> draws{5, 7, 9};
    const QString path = ChooseIncomeFileName(folder, [&] { return draws.takeFirst(); });
    EXPECT_EQ(path, folder + "/Inc9.txt");
    QString error;
    ASSERT_TRUE(WriteIncomeTextFile(s.ctx, categories, path, 1, 3, &error)) << error.toStdString();
    EXPECT_EQ(s.bytes(path), (Row1 + "\r\n" + Row2 + "\r\n" + Row3 + "\r\n").toLatin1());
    EXPECT_EQ(s.bytes(folder + "/Inc5.txt"), "an earlier export");
    EXPECT_EQ(s.bytes(folder + "/INC7.TXT"), "another");
    // Looks for stray files under the names that were not drawn, since trying out a name must not
    // leave a file behind.
    for (int n = 1; n <= 9000; ++n)
        if (n != 5 && n != 7 && n != 9) {
            ASSERT_FALSE(QFile::exists(folder + QString("/Inc%1.txt").arg(n))) << n;
        }
}

TEST_F(AuditRulesTest, ATextFileThatCannotBeWrittenSaysSo) {
    // The folder is never created, so opening the file fails. The function has to report this
    // through its result and the error text, and must not create the folder itself.
    const QString path = s.st.folders.YearStudioFolder + "/missing folder/Inc1.txt";
    QString error;
    EXPECT_FALSE(WriteIncomeTextFile(s.ctx, categories, path, 1, 3, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// --- printouts ------------------------------------------------------------------------

TEST_F(AuditRulesTest, PrintRanges) {
    // Both ends are included and must lie within 1 to the count, here 13, with first not above
    // last. A single transaction, 7 to 7, is a valid range.
    const struct {
        int first, last;
        bool ok;
    } cases[] = {{1, 13, true}, {0, 5, false}, {5, 4, false}, {1, 14, false}, {7, 7, true}};
    for (const auto& c : cases)
        EXPECT_EQ(PrintRangeValid(c.first, c.last, 13), c.ok) << c.first << " " << c.last;
}

TEST_F(AuditRulesTest, MasterLedgerTenToTwelve) {
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    // Category 0 asks for the master ledger; a category number from 1 up gives that category's own
    // ledger.
    ASSERT_TRUE(PrintIncomeLedger(s.ctx, categories, 0, 10, 12));
    RecordingCanvas& p = document(0);
    EXPECT_EQ(p.title(), "Master Income Ledger");
    const auto* heading = p.findText("No.  Date    S/F No.");
    ASSERT_TRUE(heading);
    EXPECT_TRUE(heading->bold);
    // Builds a row for Jo with no tax and no memo, which is what 10 to 12 have in common. The
    // fixed parts, " 0.00" and twelve blanks, would have to become parameters for other rows.
    auto line = [](const char* number, const char* date, const char* category, const char* net,
                   const char* method, const char* reference, const char* running) {
        return QString(number).rightJustified(5) + blanks(2) + date + blanks(2) + "S-00057" +
               blanks(2) + category + blanks(2) + QString(net).rightJustified(8) + blanks(2) +
               " 0.00" + blanks(3) + method + blanks(2) + legacy::padTo(reference, 16) + blanks(2) +
               blanks(12) + blanks(2) + QString(running).rightJustified(10);
    };
    // The running total starts at the first printed row, not at the start of the file: 3.00, then
    // 5.00, then 9.00. Category 6 is not in use, yet its payment is listed and counted, with the
    // dashes as its name.
    EXPECT_EQ(printedRows(p),
              (QStringList{line("10", "Sep-03", "---------", "3.00", "AmEx   ", "8888", "3.00"),
                           line("11", "Sep-03", "TUITION  ", "2.00", "MstrCrd", "CC Pay", "5.00"),
                           line("12", "Oct-01", "TUITION  ", "4.00", "Dscover", "6011", "9.00")}));
    ASSERT_TRUE(p.findText("   10  Sep-03"));
    EXPECT_EQ(p.findText("   10  Sep-03")->x, 700);
    EXPECT_EQ(p.pageCount(), 1);
}

TEST_F(AuditRulesTest, MasterLedgerShowsNetAndTaxAndBlanksForAVoid) {
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    ASSERT_TRUE(PrintIncomeLedger(s.ctx, categories, 0, 3, 5));
    const QStringList rows = printedRows(document(0));
    ASSERT_EQ(rows.size(), 3);
    // The void's account and category are blanks of full width, 7 and 9 characters, so the columns
    // after them stay in line.
    EXPECT_EQ(rows[0], "    3  Sep-03" + blanks(2) + blanks(7) + blanks(2) + blanks(9) + blanks(2) +
                           "    0.00" + blanks(2) + " 0.00" + blanks(3) + "Cash   " + blanks(2) +
                           "Void 09/02/2024 " + blanks(2) + "Void        " + blanks(2) +
                           "      0.00");
    EXPECT_TRUE(rows[2].startsWith("    5  Sep-03  F-00045  COSTUMES      17.70   2.30   Check  "));
    // The running total adds what was paid, net plus tax: 0.00 + 80.00 + 17.70 + 2.30 = 100.00.
    // Adding the net alone would give 97.70.
    EXPECT_TRUE(rows[2].endsWith("    100.00"));
}

TEST_F(AuditRulesTest, CategoryLedgerAcrossTwoPages) {
    // Eighty more rows are enough to push the ledger past one page, and at 1.00 each they are easy
    // to check in the final total.
    QList<TransactionRecord> many;
    for (int i = 0; i < 80; ++i)
        many << transaction(Sep3, 57, 1, "1", "1", Cash, "Cash", "");
    s.env.school.appendRecords(s.trans(), many);
    // The records were appended to the file on disk, so it is opened again to bring the
    // transaction count up to date. The print call below takes that count as its last row.
    OpenTransFile(s.ctx);
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    ASSERT_TRUE(PrintIncomeLedger(s.ctx, categories, 1, 1, s.st.files.TransactionCount));
    RecordingCanvas& p = document(0);
    EXPECT_EQ(p.title(), " 1 TUITION   Income Ledger");
    ASSERT_EQ(p.pageCount(), 2);
    const QString heading = "No.  Date  Stud/Fam  Category     Amount  Method  Reference         "
                            "Memo               Total";
    EXPECT_EQ(p.texts(1).count(heading), 1);
    const QStringList second = p.texts(2);
    ASSERT_GE(second.size(), 2);
    // The exact text matters: the category ledger writes "Page2" without a blank, while the audit
    // and master headings in PageHeadings have "Page 2".
    EXPECT_EQ(second[0], " 1 TUITION   Income Ledger - Studio 1 - Page2");
    EXPECT_EQ(second[1], heading);
    const QStringList rows = printedRows(p);
    ASSERT_EQ(rows.size(), 87); // 7 of the school's and the 80 added
    EXPECT_EQ(rows[0], "    1  Sep-03  S-00057  TUITION  " + blanks(2) + "   50.00" + blanks(1) +
                           "Check  " + blanks(2) + "1001            " + blanks(2) + "Sept        " +
                           blanks(2) + "     50.00");
    EXPECT_TRUE(rows.last().endsWith("    234.00")); // 154.00 of the school's and 80 x 1.00
}

TEST_F(AuditRulesTest, PageHeadings) {
    // The audit heading is built from the stored report title, so that has to be set first. The
    // master ledger heading has its own wording and does not use it.
    s.st.print.ReportTitle = "Daily Audit - 09/03/2024";
    EXPECT_EQ(LedgerPageHeadingText(s.st, {true, false, {}}, 2),
              "Daily Audit - 09/03/2024 - Studio 1 - Page 2");
    EXPECT_EQ(LedgerPageHeadingText(s.st, {false, true, {}}, 2),
              "Master Income Ledger - Studio 1 - Page 2");
}

namespace {

// The daily audit of 3 Sep 2024: ten transactions, two checks and a cash payment among them.
const QString AuditHeading = "No.  Date  Stud/Fam  Name . . . . .   Category     Amount  Method  "
                             "Reference         Memo               Total";

// Lays out one audit row of 111 characters, blank-padded to fixed widths. The method is the one
// text not padded here, so callers must pass it with its full seven characters, as in "Visa   ".
// The amount is the payment with its tax, unlike the ledger, which prints net and tax separately.
QString auditLine(int number, const QString& label, const QString& name, const QString& category,
                  const char* amount, const QString& method, const QString& reference,
                  const QString& memo, const char* running) {
    return QString::number(number).rightJustified(5) + blanks(2) + "09/03" + blanks(2) +
           legacy::padTo(label, 7) + blanks(2) + legacy::padTo(name, 15) + blanks(2) +
           legacy::padTo(category, 9) + blanks(2) + QString(amount).rightJustified(8) + blanks(2) +
           method + blanks(1) + legacy::padTo(reference, 16) + blanks(2) + legacy::padTo(memo, 12) +
           blanks(2) + QString(running).rightJustified(10);
}

} // namespace

TEST_F(AuditRulesTest, DailyAuditWithSummaryAndDepositSlip) {
    // The answers are used in this order: additional data, then the deposit slip, then the closing
    // message. Answering Yes to the second is what produces the second document.
    boxes.expectMessage("Include Additional Data?", Answer::No)
        .expectMessage("Daily Audit", Answer::Yes, "Do you want to include a Deposit Slip?")
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    ASSERT_TRUE(PrintAuditReport(s.ctx, categories, {AuditKind::Daily, "09/03/2024"}));
    boxes.verifyAllUsed();
    ASSERT_EQ(s.env.fakes.printing.documents().size(), 2u);

    RecordingCanvas& audit = document(0);
    EXPECT_EQ(audit.title(), "Daily Audit - 09/03/2024");
    EXPECT_TRUE(audit.findText(AuditHeading)->bold);
    const QStringList rows = printedRows(audit);
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0], auditLine(1, "S-00057", "Smith, Jo", "TUITION", "50.00", "Check  ", "1001",
                                 "Sept", "50.00"));
    EXPECT_EQ(rows[2], auditLine(3, "", "", "", "0.00", "Cash   ", "Void 09/02/2024", "Void",
                                 "75.00"));
    EXPECT_EQ(rows[3], auditLine(4, "F-00045", "Baker, Lee", "TUITION", "80.00", "Check  ", "2002",
                                 "Oct", "155.00"));
    EXPECT_EQ(rows[4], auditLine(5, "F-00045", "Baker, Lee", "COSTUMES", "20.00", "Check  ", "2002",
                                 "Costume", "175.00"));
    EXPECT_EQ(rows[5], auditLine(6, "S-00060", "Cole, Max", "SHOP", "10.70", "Visa   ", "4111",
                                 "Void shoes", "185.70"));
    // Index 6 holds transaction 8, because number 7 belongs to another day. Its student is not in
    // the files, so the row shows the number with "UnKnown..." and the payment is still counted.
    EXPECT_EQ(rows[6], auditLine(8, "S-00099", "UnKnown...", "TUITION", "5.00", "Auto CC",
                                 "Auto Credit Card", "", "190.70"));
    EXPECT_EQ(rows[9], auditLine(11, "S-00057", "Smith, Jo", "TUITION", "2.00", "MstrCrd",
                                 "CC Pay", "", "202.70"));
    // A Courier character is 0.6 of the font size wide, and a point is 20 units on the canvas: 0.6
    // x 8 x 20 = 96 units, so column 8 starts at 7 x 96 = 672.
    const double courier8 = 0.6 * 8 * 20; // a column of Courier New 8 on the recorder
    EXPECT_EQ(audit.findText(rows[0])->x, 7 * courier8); // column 8

    // The summary page: the categories in use, the totals, the methods used.
    ASSERT_EQ(audit.pageCount(), 2);
    QStringList summary = audit.texts(2);
    summary.removeLast(); // the closing line
    // A category in use is listed even at $0.00, whereas a payment method without receipts is left
    // out, which is why Discover is missing on this day. SHOP appears twice because categories 5
    // and 21 share the name. TUITION is 50 + 80 + 5 + 7 + 2 = 144.
    const QStringList expected{
        "Analysis and Summary of Daily Audit - 09/03/2024 - Studio 1",
        "Category         Amount          Tax          Total",
        "TUITION    " + blanks(3) + "  $144.00" + blanks(7) + " $0.00" + blanks(6) + "  $144.00",
        "RECITAL    " + blanks(3) + "    $0.00" + blanks(7) + " $0.00" + blanks(6) + "    $0.00",
        "COSTUMES   " + blanks(3) + "   $17.70" + blanks(7) + " $2.30" + blanks(6) + "   $20.00",
        "LATE FEE   " + blanks(3) + "    $0.00" + blanks(7) + " $0.00" + blanks(6) + "    $0.00",
        "SHOP       " + blanks(3) + "   $10.00" + blanks(7) + " $0.70" + blanks(6) + "   $10.70",
        "SHOP       " + blanks(3) + "    $0.00" + blanks(7) + " $0.00" + blanks(6) + "    $0.00",
        "RENTALS    " + blanks(3) + "   $25.00" + blanks(7) + " $0.00" + blanks(6) + "   $25.00",
        "Totals" + blanks(7) + "   $196.70" + blanks(6) + "  $3.00" + blanks(5) + "   $199.70",
        "Total Visa Charges            $10.70",
        "Total MasterCard Charges       $2.00",
        "Total Check Receipts         $150.00",
        "Total Cash Receipts           $25.00",
        "Total Auto CC Payments         $5.00",
        "Total Amer Exp Charges         $3.00",
        "Total EFT Payments             $7.00",
        "Total Income                 $202.70"};
    EXPECT_EQ(summary, expected);
    // Closure: the printed categories (199.70) and category 6, not in use (3.00),
    // make the total income, which is the audit's last running total.
    EXPECT_TRUE(rows.last().endsWith("202.70"));
    EXPECT_EQ(audit.findText("Category         Amount")->x, 11 * courier8);

    // The slip: each check once with its whole total, then checks + cash.
    RecordingCanvas& slip = document(1);
    EXPECT_EQ(slip.title(), "Daily Deposit Slip - 09/03/2024");
    // Check 2002 paid transactions 4 and 5, so it has one line of 80.00 + 20.00 = 100.00. Cards,
    // EFT and automatic payments are not deposited and do not appear.
    const QStringList expectedSlip{
        "09/03  Smith, Jo" + blanks(14) + "     50.00  Check  1001            ",
        "09/03  Baker, Lee" + blanks(13) + "    100.00  Check  2002            ",
        "Total Check Receipts =       $150.00",
        "Total Cash Receipts =         $25.00",
        "Total Deposit =              $175.00"};
    QStringList slipTexts = slip.texts(1);
    // The slip's headings come before the first check, so the block is located by that line and
    // compared from there, which also proves that the five lines follow each other.
    const int first = int(slipTexts.indexOf(expectedSlip[0]));
    ASSERT_GE(first, 0) << slipTexts.join("|").toStdString();
    EXPECT_EQ(slipTexts.mid(first, 5), expectedSlip);
    EXPECT_EQ(slip.findText(expectedSlip[0])->fontSize, 10);
    EXPECT_EQ(slip.findText(expectedSlip[0])->x, 23 * 0.6 * 10 * 20); // column 24 of Courier 10
    EXPECT_TRUE(slip.findText("Total Deposit")->bold);
}

TEST_F(AuditRulesTest, AuditWithTheAdditionalData) {
    // Stores balances of 30 and 20 for category 1, one for a student and one for a family.
    // Together they make the $50.00 receivable expected on the TUITION line.
    s.setStored(MoneySchool::Jo, 1, "30", "+");
    s.setStored(MoneySchool::Bakers, 1, "20", "+");
    boxes.expectMessage("Include Additional Data?", Answer::Yes)
        .expectMessage("Daily Audit", Answer::No)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    ASSERT_TRUE(PrintAuditReport(s.ctx, categories, {AuditKind::Daily, "09/03/2024"}));
    ASSERT_EQ(s.env.fakes.printing.documents().size(), 1u);
    const QStringList summary = document(0).texts(2);
    EXPECT_TRUE(summary.contains("Category         Amount          Tax          Total            "
                                 "To Date*         Receivable*"));
    // The year to date is the whole file's; the receivables of Jo and the Bakers.
    EXPECT_TRUE(summary.contains("TUITION    " + blanks(3) + "  $144.00" + blanks(7) + " $0.00" +
                                 blanks(6) + "  $144.00" + blanks(9) + "    $154.00" + blanks(9) +
                                 "     $50.00"));
    EXPECT_TRUE(summary.contains("RENTALS    " + blanks(3) + "   $25.00" + blanks(7) + " $0.00" +
                                 blanks(6) + "   $25.00" + blanks(9) + "     $25.00" + blanks(9) +
                                 "      $0.00"));
    EXPECT_TRUE(summary.contains(
        "  * = as of Printout Date below - Receivable data includes Credit Balances."));
}

// "Courier New" 11, kept at the font question, is too large for the audit's
// and the ledger's columns on a portrait page: they print smaller and whole,
// Memo and Total included, instead of running off the paper.
TEST_F(AuditRulesTest, AuditAndLedgerKeptAtElevenPointsPrintWholeOnThePage) {
    // An audit row of 111 characters is about 733 points wide at size 11 and 533 at size 8, while
    // a sheet 8.5 inches wide has 612.
    s.rememberFonts(0, 11);
    boxes.expectMessage("Include Additional Data?", Answer::Yes)
        .expectMessage("Daily Audit", Answer::No)
        .expectMessage("Brelvano Ok . . .", Answer::OK)
        // The ledger warns of the size the audit left, and prints all the same.
        .expectMessage("Print Problem", Answer::OK, "The current font configuration is not valid.")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    ASSERT_TRUE(PrintAuditReport(s.ctx, categories, {AuditKind::Daily, "09/03/2024"}));
    // Has to run after the audit: the extra "Print Problem" message scripted above comes from the
    // font size that the audit leaves behind.
    ASSERT_TRUE(PrintIncomeLedger(s.ctx, categories, 0, 1, s.st.files.TransactionCount));
    boxes.verifyAllUsed();
    RecordingCanvas& audit = document(0);
    RecordingCanvas& ledger = document(1);
    const QStringList rows = printedRows(audit);
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0], auditLine(1, "S-00057", "Smith, Jo", "TUITION", "50.00", "Check  ", "1001",
                                 "Sept", "50.00"));
    EXPECT_TRUE(rows.last().endsWith("202.70")); // the Total column
    // Every row smaller than asked, no smaller than the audit's own 8 points;
    // the recorder fails the test for anything printed past the page's edge.
    for (RecordingCanvas* doc : {&audit, &ledger}) {
        SCOPED_TRACE(doc->title().toStdString());
        const QStringList printed = printedRows(*doc);
        // Guards the loop below, which would pass without checking anything if no rows were
        // recognised.
        EXPECT_GE(printed.size(), 10);
        for (const QString& row : printed) {
            const auto* item = doc->findText(row);
            ASSERT_NE(item, nullptr);
            EXPECT_LT(item->fontSize, 11) << row.toStdString();
            EXPECT_GE(item->fontSize, 8) << row.toStdString();
        }
    }
    EXPECT_NE(audit.findText("To Date*         Receivable*"), nullptr);
}

TEST_F(AuditRulesTest, AtLevelOneTheAdditionalDataIsNotOffered) {
    // At this level the first question must not be asked, so the script starts directly with the
    // slip question. The summary accordingly has the short heading, without the To Date and
    // Receivable columns.
    s.st.access.AccessLevel = 1;
    boxes.expectMessage("Daily Audit", Answer::No).expectMessage("Brelvano Ok . . .", Answer::OK);
    ASSERT_TRUE(PrintAuditReport(s.ctx, categories, {AuditKind::Monthly, "10"}));
    RecordingCanvas& audit = document(0);
    EXPECT_EQ(audit.title(), "Monthly Audit - Month 10");
    // Transaction 12, dated 1 October, is the one row of this month.
    EXPECT_EQ(printedRows(audit).size(), 1);
    EXPECT_TRUE(audit.texts(2).contains("Category         Amount          Tax          Total"));
}

TEST_F(AuditRulesTest, SpecialAuditSlipListsItsOwnChecks) {
    boxes.expectMessage("Include Additional Data?", Answer::No)
        .expectMessage("Daily Audit", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    ASSERT_TRUE(PrintAuditReport(s.ctx, categories, {AuditKind::Special, QString(), 2, 5}));
    EXPECT_EQ(document(0).title(), "Special Audit -- from Transaction No. 2 to 5");
    EXPECT_EQ(printedRows(document(0)).size(), 4);
    RecordingCanvas& slip = document(1);
    EXPECT_EQ(slip.title(), "Special Deposit Slip -- from Transaction No. 2");
    // The slip is limited to the audited range, not to the day. Jo's check from 3 September is
    // outside 2 to 5, which leaves check 2002 and the cash: 100.00 + 25.00 = 125.00.
    EXPECT_EQ(slip.findText("Smith, Jo"), nullptr); // check 1001 is transaction 1
    EXPECT_NE(slip.findText("Baker, Lee"), nullptr);
    EXPECT_NE(slip.findText("Total Deposit =              $125.00"), nullptr);
}

TEST_F(AuditRulesTest, CancelledCopiesQuestionPrintsNothing) {
    // With these two settings the printout asks about the copies. The question comes after the
    // audit's own, and Cancel has to stop everything before a document is begun, including the
    // slip already agreed to.
    s.st.config.ConfigOptions[16] = "0";
    s.st.print.PrinterCopies = 2;
    boxes.expectMessage("Include Additional Data?", Answer::No)
        .expectMessage("Daily Audit", Answer::Yes)
        .expectMessage("Printer Configuration Validation", Answer::Cancel);
    EXPECT_FALSE(PrintAuditReport(s.ctx, categories, {AuditKind::Daily, "09/03/2024"}));
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
    // The earlier Cancel is not remembered: the ledger asks again and needs its own answer.
    boxes.expectMessage("Printer Configuration Validation", Answer::Cancel);
    EXPECT_FALSE(PrintIncomeLedger(s.ctx, categories, 0, 1, 3));
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
}

// Without a printer the audit goes to a PDF file, read back as text.
TEST_F(AuditRulesTest, DailyAuditToPdf) {
    s.env.fakes.printing.setHasPrinter(false);
    // Makes the fake printing write an actual PDF file, since the text is read back from disk
    // instead of from a recording canvas.
    s.env.fakes.printing.setRealPdf(true);
    const QString pdf = s.env.school.inData("audit.pdf");
    boxes.expectMessage("Include Additional Data?", Answer::No)
        .expectMessage("Daily Audit", Answer::No)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    ASSERT_TRUE(PrintAuditReport(s.ctx, categories, {AuditKind::Daily, "09/03/2024"}));
    QProcess p;
    // Needs the pdftotext program on the search path; if it cannot be started, the wait below
    // returns false and the test fails. The layout option keeps the columns of a row on one line,
    // and the final dash sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList lines = text.split('\n');
    // Returns the first line with the given start, its runs of blanks reduced to one, because the
    // spacing pdftotext produces is not the printed spacing. Without a match it returns an empty
    // string, which then fails the comparison.
    auto line = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.simplified().startsWith(start))
                return l.simplified();
        return QString();
    };
    EXPECT_TRUE(text.contains("Daily Audit - 09/03/2024")) << text.toStdString();
    EXPECT_EQ(line("1 09/03"), "1 09/03 S-00057 Smith, Jo TUITION 50.00 Check 1001 Sept 50.00");
    EXPECT_EQ(line("5 09/03"),
              "5 09/03 F-00045 Baker, Lee COSTUMES 20.00 Check 2002 Costume 175.00");
    EXPECT_EQ(line("Totals"), "Totals $196.70 $3.00 $199.70");
    EXPECT_EQ(line("Total Income"), "Total Income $202.70");
}

// Over every method, taxed and untaxed, voided and non-student rows: the
// categories printed and the one not in use add up to the eight tallies and to
// the last running total; on the slip, checks and cash make the deposit.
TEST_F(AuditRulesTest, AuditTotalsCloseOverEveryMethod) {
    boxes.expectMessage("Include Additional Data?", Answer::No)
        .expectMessage("Daily Audit", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    ASSERT_TRUE(PrintAuditReport(s.ctx, categories, {AuditKind::Special, QString(), 1, 13}));
    // Takes the last word of the first line that starts with the label, so for "Totals" it reads
    // the Total column and not the net or the tax. Dollar signs and commas are removed before
    // parsing. A missing line fails the test and counts as zero.
    auto amountAfter = [](const QStringList& texts, const QString& label) {
        for (const QString& t : texts)
            if (t.startsWith(label))
                return *Currency::parse(t.mid(label.size()).simplified().split(' ').last().remove(
                    QRegularExpression("[$,]")));
        ADD_FAILURE() << label.toStdString();
        return Currency();
    };
    const QStringList summary = document(0).texts(2);
    const Currency income = amountAfter(summary, "Total Income");
    const Currency printed = amountAfter(summary, "Totals");
    Currency tallies;
    // Transactions 1 to 13 use all eight methods, so each of these lines must be present. Discover
    // comes from transaction 12, which the daily audit does not include.
    for (const char* method : {"Total Visa", "Total MasterCard", "Total Discover", "Total Check",
                               "Total Cash", "Total Auto CC", "Total Amer Exp", "Total EFT"})
        tallies += amountAfter(summary, method);
    // The day's 202.70, plus 4.00 by Discover and 46.00 in cash from transactions 7 and 13.
    EXPECT_EQ(income, money("252.70"));
    EXPECT_EQ(printed + money("3"), income); // category 6 is not in use
    EXPECT_EQ(tallies, income);
    EXPECT_TRUE(printedRows(document(0)).last().endsWith("    252.70"));
    const QStringList slip = document(1).texts();
    EXPECT_EQ(amountAfter(slip, "Total Check Receipts =") + amountAfter(slip, "Total Cash Receipts ="),
              amountAfter(slip, "Total Deposit ="));
    EXPECT_EQ(amountAfter(slip, "Total Deposit ="), money("221")); // 150 checks, 71 cash
}
