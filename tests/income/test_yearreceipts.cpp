/*
 * Checks calendar-year receipts from the stored payments to the printed page and the PDF. Payments
 * are written to TRANS.DAT in a year's folder, ReadReceiptFolders loads the folders,
 * CollectAccount sums them for one account, and the sums go to the screen lines or to
 * PrintOfficialReceipt; PrintReceiptRun does all this for a list of accounts. Dialogs, printer and
 * clock are fakes, so expected boxes are queued before the call that shows them. Tests that change
 * the current student or family file open it afterwards, before asking for an account.
 */
#include "core/printsupport.h"
#include "income/yearreceipts.h"
#include "support/pdftext.h"
#include "yearsschool.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// boxes and printing refer into s, so s has to stay the first member: members are built in the
// order they are declared.
struct YearReceiptsTest : ::testing::Test {
    YearsSchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    FakePrinting& printing = s.env.fakes.printing;

    // The default categories are the ones MONTHS.DAT has in use. A category number is itself the
    // index into checked, so request({}) chooses nothing. The address lines keep their padding to
    // 34 when printed.
    ReceiptRequest request(std::initializer_list<int> checked = {1, 2, 3, 5}) const {
        ReceiptRequest r;
        r.calendarYear = "2024";
        r.categories = ReadReceiptCategories(s.st);
        for (int n : checked)
            r.checked[std::size_t(n)] = true;
        r.returnLine1 = legacy::padTo("12 Main Street", 34);
        r.returnLine2 = legacy::padTo("Springfield, IL 62701", 34);
        return r;
    }
};

using T = TransactionRecord;

// In the payments a negative account is a family, as paid() expects, while number is positive here
// and family tells which is meant. listed holds category and sum in the expected order, without
// tuition, which has its own field. An empty second means that no second year is named.
struct CollectionCase {
    const char* what;
    QList<T> current;
    QList<T> second; // in 2023-24
    int number;
    bool family;
    std::vector<int> checked;
    const char* tuition;
    QList<QPair<int, const char*>> listed;
    const char* total;
};

} // namespace

TEST_F(YearReceiptsTest, CollectsTheCalendarYearsPaymentsOfOneAccount) {
    const auto p = &YearsSchool::paid;
    // Worked through for the row with two folders: 10 and 15 make 25 for category 3, the 60 of
    // category 1 is tuition, and together they give 85. The last row uses student 58 because the
    // 2023-24 STUDENTS.DAT lists 57 and 60 only, so the 15 stored there for 58 is not added to the
    // 10.
    const std::vector<CollectionCase> cases{
        {"31 December in, 1 January of the next year out, same folder",
         {p(2024, 12, 31, 57, 3, "10"), p(2025, 1, 1, 57, 3, "20"), p(2023, 12, 31, 57, 3, "40")},
         {}, 57, false, {1, 3}, "0", {{3, "10"}}, "10"},
        {"two tuition categories make one line",
         {p(2024, 3, 1, 57, 1, "100"), p(2024, 4, 1, 57, 2, "50")},
         {}, 57, false, {1, 2, 3}, "150", {}, "150"},
        {"a payment and its reversal leave no line",
         {p(2024, 3, 1, 57, 3, "30"), p(2024, 3, 2, 57, 3, "-30"), p(2024, 3, 2, 57, 5, "5")},
         {}, 57, false, {1, 3, 5}, "0", {{5, "5"}}, "5"},
        {"a negative tuition sum is shown and added",
         {p(2024, 3, 1, 57, 1, "-20"), p(2024, 3, 1, 57, 3, "50")},
         {}, 57, false, {1, 3}, "-20", {{3, "50"}}, "30"},
        {"a family's payments are not the student's of the same number",
         {p(2024, 5, 1, -57, 3, "40"), p(2024, 5, 1, 57, 3, "5")},
         {}, 57, false, {3}, "0", {{3, "5"}}, "5"},
        {"and the student's are not the family's",
         {p(2024, 5, 1, -45, 3, "40"), p(2024, 5, 1, 45, 3, "5")},
         {}, 45, true, {3}, "0", {{3, "40"}}, "40"},
        {"an unchecked tuition category is ignored",
         {p(2024, 3, 1, 57, 1, "100"), p(2024, 4, 1, 57, 2, "70")},
         {}, 57, false, {1}, "100", {}, "100"},
        {"the second folder adds once for an account it holds",
         {p(2024, 9, 1, 57, 3, "10")},
         {p(2024, 2, 1, 57, 3, "15"), p(2024, 2, 1, 57, 1, "60")},
         57, false, {1, 3}, "60", {{3, "25"}}, "85"},
        {"and nothing for one it does not hold",
         {p(2024, 9, 1, 58, 3, "10")}, {p(2024, 2, 1, 58, 3, "15")}, 58, false, {3}, "0",
         {{3, "10"}}, "10"},
    };
    for (const CollectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one school, so both TRANS.DAT files are emptied first; otherwise payments
        // of earlier rows would be added to this one.
        s.env.school.writeFile(s.trans(), QByteArray());
        s.env.school.writeFile(QDir(s.folder("2023-24")).filePath("TRANS.DAT"), QByteArray());
        s.addTransactions(s.env.school.yearStudioFolder(), c.current);
        s.addTransactions(s.folder("2023-24"), c.second);
        ReceiptRequest r = request({});
        for (int n : c.checked)
            r.checked[std::size_t(n)] = true;
        const ReceiptFolders folders =
            ReadReceiptFolders(s.st, r, c.second.isEmpty() ? QString() : "2023-24", c.family);
        const ReceiptSums sums = CollectAccount(r, folders, c.number, c.family);
        EXPECT_EQ(sums.tuition, money(c.tuition));
        // Pairing each listed category with its sum lets one comparison cover order, amounts and
        // unwanted lines. In the reversal row 30 - 30 leaves category 3 at zero, and it must not
        // appear at all.
        QList<QPair<int, Currency>> listed;
        for (int n : sums.listed)
            listed << qMakePair(n, sums.sums[std::size_t(n)]);
        QList<QPair<int, Currency>> expected;
        for (const auto& [n, amount] : c.listed)
            expected << qMakePair(n, money(amount));
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(sums.total, money(c.total));
        EXPECT_TRUE(folders.reads.clean());
    }
}

TEST_F(YearReceiptsTest, ANumberTwiceInTheSecondFolderCountsOnce) {
    // Family 45 is the first record of this file, so appending a copy of record 0 makes the file
    // hold it twice. A sum taken per matching record would give 30 instead of 15.
    s.env.school.appendRecords(QDir(s.folder("2023-24")).filePath("FAMILY.DAT"),
                               QList<FamilyRecord>{s.env.school.readRecords<FamilyRecord>(
                                   QDir(s.folder("2023-24")).filePath("FAMILY.DAT"))[0]});
    s.addTransactions(s.folder("2023-24"), {YearsSchool::paid(2024, 2, 1, -45, 3, "15")});
    const ReceiptRequest r = request({3});
    const ReceiptFolders folders = ReadReceiptFolders(s.st, r, "2023-24", true);
    EXPECT_EQ(CollectAccount(r, folders, 45, true).total, money("15"));
}

TEST_F(YearReceiptsTest, AMissingFolderAndAStrangeCategoryAddNothingAndAreTold) {
    // Only the 10 may count. Categories 31 and -2 lie outside the range of the sums, so both
    // payments are skipped and counted in leftOut. The year 2025-26 is in the year list but has no
    // folder.
    s.addTransactions(s.env.school.yearStudioFolder(),
                      {YearsSchool::paid(2024, 3, 1, 57, 3, "10"),
                       YearsSchool::paid(2024, 3, 1, 57, 31, "99"),
                       YearsSchool::paid(2024, 3, 1, 57, -2, "99")});
    const ReceiptRequest r = request({3});
    const ReceiptFolders folders = ReadReceiptFolders(s.st, r, "2025-26", false);
    EXPECT_EQ(CollectAccount(r, folders, 57, false).total, money("10"));
    EXPECT_EQ(folders.reads.leftOut, 2);
    ASSERT_EQ(folders.reads.missingFolders.size(), 1);
    EXPECT_TRUE(folders.reads.missingFolders[0].endsWith(QString("2025-26") + QDir::separator() + "STUDIO1"));
    // Reading only gathers the problems in folders.reads; the box appears when ReportFolderReads
    // is called, and it tells of both the folder and the payments.
    boxes.expectMessage("Not Everything Was Read", Answer::OK, "2025-26");
    ReportFolderReads(s.ctx, folders.reads);
    EXPECT_TRUE(boxes.shown().back().text.contains(
        "2 transaction(s) with a category outside 0 to 30 were left out."));
    EXPECT_FALSE(QFileInfo::exists(s.env.school.dataRoot() + "/2025-26"));
}

TEST_F(YearReceiptsTest, OnScreenLines) {
    ReceiptSums sums;
    sums.tuition = money("150");
    sums.sums[3] = money("1234.5");
    sums.sums[5] = money("7");
    sums.listed = {3, 5};
    sums.total = money("1391.5");
    EXPECT_EQ(ReceiptDisplayLines(request(), "Jo Smith", sums, "0000-00", QString()),
              (QStringList{" ", "  Payments for Calendar Year 2024", " ", "Jo Smith",
                           " TUITION        $150.00", " COSTUMES     $1,234.50",
                           " SHOP             $7.00", " Total Amount Paid =  $1,391.50", " "}));
    // mid(4) drops the four heading lines compared above. Empty sums still give a tuition line,
    // but no other category.
    EXPECT_EQ(ReceiptDisplayLines(request(), "Jo Smith", ReceiptSums{}, "0000-00", "2023-24")
                  .mid(4),
              (QStringList{" TUITION          $0.00", " Total Amount Paid =      $0.00", " ",
                           " (From years 0000-00 and 2023-24)"}));
}

// --- the printed receipt ---------------------------------------------------------------------

TEST_F(YearReceiptsTest, AFamilyReceiptListsItsMembersInSlotOrder) {
    // Family 45: Ann (58) in slot 1, Max (60) in slot 3.
    {
        DirectPostingWrites setUp;
        FamilyRecord f = s.env.school.readRecords<FamilyRecord>(s.families())[0];
        f.Members[3] = 60;
        f.MailingName = legacy::padTo("The Baker Family", 35);
        s.env.school.writeFile(s.families(), f.encode());
    }
    // Opened after the record was rewritten, so that the new member and mailing name are used
    // below.
    OpenFamilyFile(s.ctx);
    s.addTransactions(s.env.school.yearStudioFolder(),
                      {YearsSchool::paid(2024, 3, 1, -45, 1, "80"),
                       YearsSchool::paid(2024, 3, 1, -45, 5, "10.7")});
    s.env.fakes.clock.setNow(QDateTime(QDate(2025, 1, 15), QTime(14, 5, 9)));
    const ReceiptRequest r = request();
    // The 1 is the family's place in the file, not its number 45. The account comes without its
    // payments, so the sums are filled in before printing.
    auto receipt = FamilyReceiptAccount(s.ctx, 1);
    ASSERT_TRUE(receipt);
    receipt->sums = CollectAccount(r, ReadReceiptFolders(s.st, r, QString(), true), 45, true);
    PrintSupport print(s.ctx);
    ASSERT_TRUE(PrintOfficialReceipt(s.ctx, print, r, *receipt, QString()));
    const RecordingCanvas& doc = printing.lastDocument();
    EXPECT_EQ(doc.title(), "Official Tax Receipt for Dance Class Payments - Tax Year 2024");
    // Where each piece stands: a column is 120 twips at 10 points, 144 at 12.
    auto at = [&](const QString& text) {
        // A text that is not found gives x = -1, which equals none of the positions below, so the
        // comparison fails too.
        const auto* item = doc.findText(text);
        EXPECT_TRUE(item) << text.toStdString();
        return item ? std::make_tuple(item->text, item->x, item->fontSize, item->bold,
                                      item->underline)
                    : std::make_tuple(QString(), -1.0, 0.0, false, false);
    };
    using P = std::tuple<QString, double, double, bool, bool>;
    // (80 - 34) / 2 + 1 = column 24.
    EXPECT_EQ(at("Family No."), P("Family No. 45  -  The Baker Family", 23 * 144, 12, true, false));
    EXPECT_EQ(at("Paid to"), P("Paid to: ", 12 * 120, 10, true, false));
    // The value directly follows its label: "Paid to: " has 9 characters, and 12 + 9 = 21. The 22
    // characters of "Name of Family Payer: " likewise put the payer at 12 + 22 = 34.
    EXPECT_EQ(at("Starlight"), P("Starlight Dance   ", 21 * 120, 10, false, true));
    EXPECT_EQ(at("12 Main"), P(legacy::padTo("12 Main Street", 34), 21 * 120, 10, false, false));
    EXPECT_EQ(at("Name of Family Payer"), P("Name of Family Payer: ", 12 * 120, 10, true, false));
    EXPECT_EQ(at("The Baker Family "), P(legacy::padTo("The Baker Family", 35), 34 * 120, 10, false, true));
    EXPECT_EQ(at("Names of Children"), P("Names of Children: ", 12 * 120, 10, false, false));
    // Children are recognised by their x alone. 25 * 120 = 3000 is no multiple of 144, so no
    // 12-point column falls on it.
    QStringList children;
    for (const auto& item : doc.items())
        if (item.x == 25 * 120)
            children << item.text;
    EXPECT_EQ(children, (QStringList{"Ann Able", "Max Cole"}));
    EXPECT_EQ(at("Mar 12 2015"), P("Mar 12 2015 ", 66 * 120, 10, false, true));
    EXPECT_EQ(at("Category"), P("Category", 29 * 144, 12, true, false));
    EXPECT_EQ(at("TUITION"), P("TUITION", 29 * 144, 12, false, false));
    EXPECT_EQ(at("$80.00"), P("   $80.00", 46 * 144, 12, false, false));
    EXPECT_EQ(at("SHOP"), P("SHOP     ", 29 * 144, 12, false, false));
    // Column 17 on a one-folder family receipt.
    EXPECT_EQ(at("Total Amount"), P("Total Amount Paid in 2024 = ", 16 * 144, 12, false, false));
    EXPECT_EQ(at("$90.70"), P("   $90.70", 46 * 144, 12, false, false));
    EXPECT_FALSE(doc.findText("Compiled"));
    // At 9 points a column is 108 twips, in step with 120 at 10 points, so the footer also starts
    // at column 13.
    EXPECT_EQ(at("Printed for"),
              P("Printed for Starlight Dance, Wednesday, January 15, 2025, 2:05:09 PM", 12 * 108, 9,
                false, false));
    EXPECT_EQ(doc.findText("Printed for")->fontName, "Arial");
    EXPECT_TRUE(doc.ended());
}

TEST_F(YearReceiptsTest, AMissingMemberStopsTheRunWithoutAPartialReceipt) {
    {
        DirectPostingWrites setUp;
        FamilyRecord f = s.env.school.readRecords<FamilyRecord>(s.families())[0];
        f.Members[2] = 99; // no such student
        FamilyRecord g = f;
        // Adams is written after Baker but comes first by name. The copy has its member slots
        // cleared, so the missing Student 99 affects the Bakers' receipt only.
        g.Number = 46;
        g.Name = legacy::padTo("Adams, Ada", 30); // before Baker by name
        g.Members = {};
        s.env.school.writeFile(s.families(), f.encode() + g.encode());
    }
    OpenFamilyFile(s.ctx);
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK, "can't find Student 99.")
        .expectMessage("Serious Problem", Answer::OK, "Student not found in your database.");
    EXPECT_FALSE(PrintReceiptRun(s.ctx, request(), ReceiptAccounts::Families, QString()));
    // The Adams receipt came first and is whole; the Bakers' never began.
    ASSERT_EQ(printing.documents().size(), 1u);
    EXPECT_TRUE(printing.document(0).ended());
    EXPECT_TRUE(printing.document(0).findText("Family No. 46"));
    EXPECT_EQ(s.st.handOver.SelectedNumber, 99);
}

TEST_F(YearReceiptsTest, ARunPrintsEveryNonFamilyStudentThenEveryFamilyByName) {
    s.addTransactions(s.env.school.yearStudioFolder(),
                      {YearsSchool::paid(2024, 3, 1, 57, 1, "80"),
                       YearsSchool::paid(2024, 3, 1, 60, 3, "5"),
                       YearsSchool::paid(2024, 3, 1, -45, 1, "120")});
    EXPECT_TRUE(PrintReceiptRun(s.ctx, request(), ReceiptAccounts::StudentsAndFamilies, QString()));
    QStringList headings;
    for (const auto& doc : printing.documents())
        headings << doc->texts()[2];
    // Student 58 gets no receipt of her own because she belongs to family 45. Cole (60) stands
    // before Smith (57) by name, and the family heading ends after the dash because no mailing
    // name is set here.
    EXPECT_EQ(headings, (QStringList{"Student No. 60  -  Max Cole", "Student No. 57  -  Jo Smith",
                                     "Family No. 45  -  "}));
    EXPECT_TRUE(printing.document(2).findText("Total Amount Paid in 2024 = "));
    EXPECT_TRUE(boxes.shown().empty());
}

// Items g and k as PDF files: the heading's column follows its length.
TEST_F(YearReceiptsTest, ReceiptHeadingsCentreByCharactersInThePdf) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.students(), QList<StudentRecord>{
                                                     YearsSchool::student(5, "Jo"),
                                                     YearsSchool::student(6, "Joe")});
    }
    OpenStudentFile(s.ctx);
    // Without a printer the program offers to save the printout, so each receipt needs an answer
    // and a file name queued before it. Real PDF output is needed because the files are read back
    // below.
    printing.setHasPrinter(false);
    printing.setRealPdf(true);
    s.st.print.DefaultFontName = "Courier New";
    s.st.print.DefaultFontSize = 10;
    QTemporaryDir dir;
    double headingX[2] = {0, 0}, categoryX[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const QString pdf = dir.filePath(QString("receipt%1.pdf").arg(i));
        boxes.expectMessage("Printer Error", Answer::Yes).expectSaveFile("Save Printout As", pdf);
        // 4 + i is a place in the student file: the two appended records are fourth and fifth
        // there and carry the numbers 5 and 6.
        auto receipt = StudentReceiptAccount(s.ctx, 4 + i);
        ASSERT_TRUE(receipt);
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintOfficialReceipt(s.ctx, print, request(), *receipt, QString()));
        const QString text = PdfText(pdf);
        // The extracted text may hold any number of blanks around the dash. The line end after the
        // name keeps Jo from matching Joe.
        EXPECT_TRUE(text.contains(QRegularExpression(i == 0 ? "Student No. 5 +- +Jo\n"
                                                            : "Student No. 6 +- +Joe\n")));
        EXPECT_TRUE(text.contains(QRegularExpression("Total Amount Paid in 2024 = +\\$0.00")));
        QProcess p;
        // The pdftotext program must be installed; if it cannot start, waitForFinished returns
        // false and the test stops. With -bbox it gives the edges of each word in points.
        p.start("pdftotext", {"-bbox", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        auto xOf = [&](const QString& word) {
            const QRegularExpression re("<word xMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
            const auto m = re.match(html);
            return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
        };
        headingX[i] = xOf("Student");
        categoryX[i] = xOf("Category");
        ASSERT_GT(headingX[i], 0);
        ASSERT_GT(categoryX[i], 0);
    }
    // 20 characters start at column 31, 21 at column 30 (30.5 to the even
    // neighbour), where "Category" stands; a 12-point Courier column is 7.2 points.
    EXPECT_NEAR(headingX[0] - categoryX[0], 7.2, 0.3);
    // The tolerance of 0.3 points is far below a column of 7.2, so a heading off by one column
    // fails.
    EXPECT_NEAR(headingX[1] - categoryX[1], 0.0, 0.3);
    // A family's receipt (item k) with its child.
    const QString pdf = dir.filePath("family.pdf");
    boxes.expectMessage("Printer Error", Answer::Yes).expectSaveFile("Save Printout As", pdf);
    s.addTransactions(s.env.school.yearStudioFolder(), {YearsSchool::paid(2024, 3, 1, -45, 3, "40")});
    const ReceiptRequest r = request();
    auto family = FamilyReceiptAccount(s.ctx, 1);
    ASSERT_TRUE(family);
    family->sums = CollectAccount(r, ReadReceiptFolders(s.st, r, QString(), true), 45, true);
    PrintSupport print(s.ctx);
    ASSERT_TRUE(PrintOfficialReceipt(s.ctx, print, r, *family, QString()));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Names of Children:"));
    EXPECT_TRUE(text.contains(QRegularExpression("Ann Able +Birthday: Mar 12 2015")));
    EXPECT_TRUE(text.contains(QRegularExpression("COSTUMES +\\$40.00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Total Amount Paid in 2024 = +\\$40.00")));
}
