/*
 * Prints single statements for a student or a family and checks the text, the row positions, the
 * billed total and the bytes left in the data files. The fixture stores known balances, options()
 * gathers the choices for a statement, and print() hands both to PrintOneStatement. Results are
 * read from the recording canvas, from a real PDF turned back into text, or from the records
 * themselves. A return address has to be written before options() is called, because options()
 * copies the address as it reads at that moment.
 */
#include "core/data/returnaddress.h"
#include "receivables/statement.h"
#include "receivables/arschool.h"
#include "support/pdftext.h"
#include "support/textorder.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// GoogleTest builds a new fixture for each test, so balances, print settings and the billed total
// do not carry over from one test to another.
struct StatementTest : ::testing::Test {
    ARSchool s;
    QTemporaryDir out;
    // Passed by reference to PrintOneStatement, which adds to it, so it sums the statements of one
    // test.
    Currency billed;

    void SetUp() override {
        ConfigState& c = s.state.config;
        c.LocationNames = QStringList{"Brelvano Dance Studio"};
        c.StatementDate = "Sep 03 2024";
        c.ConfigOptions[16] = "1";
        PrintState& p = s.state.print;
        p.PrintFontName = "Courier New";
        p.PrintFontSize = 10;
        p.DefaultFontName = "Courier New";
        // Jo: tuition and costumes due, the recital paid, a shop credit.
        StudentRecord jo = s.studentNo(57);
        // The "+" categories make the balances the tests pass in: 100 + 25 = 125 for Jo, and 150 +
        // 12.50 = 162.50 for the family below.
        setBalance(jo, 1, "100", "+");
        setBalance(jo, 2, "40", "P");
        setBalance(jo, 3, "25", "+");
        setBalance(jo, 5, "-10", "-");
        putStudent(jo);
        FamilyRecord f = s.familyNo(45);
        setBalance(f, 1, "150", "+");
        setBalance(f, 3, "12.5", "+");
        putFamily(f);
    }

    // A template, because student and family records share the Balances and Statuses names; n is
    // the category number, used directly as the index.
    template <class R> static void setBalance(R& r, int n, const char* amount, const char* status) {
        r.Balances[std::size_t(n)] = cash(amount);
        r.Statuses[std::size_t(n)] = status;
    }
    void putStudent(const StudentRecord& r) {
        DirectPostingWrites setUp;
        // A failing ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(s.state.files.StudentFile->put(s.positionOf(r.Number), r));
    }
    void putFamily(const FamilyRecord& r) {
        DirectPostingWrites setUp;
        // Writes to position 1 whatever the record's number is, so it fits family 45 and would
        // overwrite that family if given another.
        ASSERT_TRUE(s.state.files.FamilyFile->put(1, r));
    }
    // Takes category numbers, not positions in a list. Credits and the late fee keep their
    // defaults; tests that need them set them afterwards.
    StatementOptions options(std::initializer_list<int> checked) {
        StatementOptions o;
        for (int n : checked)
            o.checked[std::size_t(n)] = true;
        o.balanceDue = true;
        o.categories = ReadReceivableCategories(s.ctx);
        o.returnAddress = ReadReturnAddress(s.state);
        return o;
    }
    void returnAddress(const char* line1) {
        ReturnAddressRecord r;
        r.Line1 = line1;
        r.Line2 = "12 Pine Street, Springfield";
        r.Telephone = "555-0199";
        ASSERT_TRUE(WriteReturnAddress(s.ctx, r));
    }
    // Position is the record's place in the file. The balance is the caller's figure and is
    // printed as given, so a test can pass an amount that the stored categories do not add up to.
    StatementOutcome print(const StatementOptions& o, QChar kind, int position, const char* balance) {
        PrintSupport support(s.ctx);
        return PrintOneStatement(s.ctx, support, o, {kind, position, cash(balance)}, billed);
    }
    // Prints to a real PDF file and reads it back.
    QString printToPdf(const StatementOptions& o, QChar kind, int position, const char* balance,
                       const QString& name) {
        // Without a printer, the code asks whether to save the printout instead; the Yes and the
        // file name queued below lead it to the PDF. Both switches stay set for the rest of the
        // test.
        s.fakes.printing.setHasPrinter(false);
        s.fakes.printing.setRealPdf(true);
        const QString pdf = out.filePath(name);
        s.fakes.dialogs.expectMessage("Printer Error", Answer::Yes).expectSaveFile("Save Printout As", pdf);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a QString.
        EXPECT_EQ(print(o, kind, position, balance), StatementOutcome::Printed);
        EXPECT_TRUE(QFile::exists(pdf));
        return PdfText(pdf);
    }
};

} // namespace

TEST_F(StatementTest, AStudentReadsBackFromThePdf) {
    returnAddress("Brelvano School of Dance");
    ConfigState& c = s.state.config;
    c.StatementDueDate = "Oct 01 2024";
    // -1 asks for the previous statement line; its date and amount come from Jo's stored record.
    c.PreviousStatementLineOn = -1;
    c.PleaseReturnOn = 1;
    StatementOptions o = options({1, 2, 3, 5});
    o.lateFeeBox = true;
    o.LateFeeAmount = cash("10");
    o.StatementMessageLine1 = "Thank you for your prompt payment.";
    const QString text = printToPdf(o, 'S', s.positionOf(57), "125", "jo.pdf");
    // The order matters as well as the text. The late fee is added at the foot, 125 + 10 = 135,
    // while the balance at the top stays 125 with a note of the fee.
    EXPECT_TRUE(ContainsInOrder(
        text, {"Brelvano Dance Studio", "S T A T E M E N T - Sep 03 2024",
               "Brelvano School of Dance", "12 Pine Street, Springfield", "Phone: 555-0199",
               "Class 3 11 (AB)", "Pat Parent", "00057 Smith, Jo", "12 Oak St",
               "Springfield", "62701", "Balance", "$125.00 + Late Fee", "09-03", "Smith, Jo",
               "(Previous Statement Aug 01 2024, Balance $12.50)", "TUITION Tuition", "$100.00",
               "COSTUMES", "$25.00", "Late Fee", "$10.00", "Current Amount Due by Oct 01 2024",
               "$135.00", "Thank you for your prompt payment.",
               "(Please return the top part of the statement with your payment.", "Thank you!)"}))
        << text.toStdString();
    // The paid recital and the shop credit are not billed lines.
    EXPECT_FALSE(text.contains("RECITAL"));
    EXPECT_FALSE(text.contains("SHOP"));
    // The late fee is not part of the billed amount: 125, not 135.
    EXPECT_EQ(billed, cash("125"));
}

TEST_F(StatementTest, AFamilyOfTwoWithTheReturnAddressOff) {
    // Leading blanks in the first line turn the return address off, as ReturnAddressOn shows after
    // the read.
    returnAddress("   School of Dance");
    ReturnAddressRecord ra = ReadReturnAddress(s.state);
    EXPECT_EQ(s.state.config.ReturnAddressOn, 0);
    StatementOptions o = options({1, 3});
    o.returnAddress = ra;
    const QString text = printToPdf(o, 'F', 1, "162.5", "family.pdf");
    EXPECT_TRUE(ContainsInOrder(
        text, {"S T A T E M E N T - Sep 03 2024", "The Baker Family", "Family 00045",
               "9 Elm Road", "Shelbyville", "46176", "Balance", "$162.50",
               "00058 Baker-Smith, Jo Class(es) 3 5", "00059 Able, Ann Class(es) 11",
               "TUITION Tuition", "$150.00", "COSTUMES", "$12.50", "Current Amount Due",
               "$162.50"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("School of Dance"));
    EXPECT_FALSE(text.contains("Phone:"));
    EXPECT_FALSE(text.contains("Brelvano Dance Studio"));
    EXPECT_FALSE(text.contains("Please return"));
    EXPECT_FALSE(text.contains("Class 3")); // no class row for a family
}

// A credit: box 4 prints the "-" categories, " (Credit)" and no late fee.
TEST_F(StatementTest, ACreditBalanceWithBoxFour) {
    StudentRecord max = s.studentNo(60);
    // The "-" status marks a credit, which creditBalance lets onto the statement.
    setBalance(max, 3, "-20", "-");
    putStudent(max);
    StatementOptions o = options({1, 3});
    o.creditBalance = true;
    // The fee is asked for here so that its absence below comes from the credit.
    o.lateFeeBox = true;
    o.LateFeeAmount = cash("10");
    ASSERT_EQ(print(o, 'S', s.positionOf(60), "-20"), StatementOutcome::Printed);
    const RecordingCanvas& doc = s.fakes.printing.lastDocument();
    const QStringList lines = doc.pageLines(1);
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("Balance  -$20.00 (Credit)")) << all.toStdString();
    EXPECT_TRUE(all.contains("Class ()")) << all.toStdString(); // no classes, no codes
    EXPECT_FALSE(all.contains("Late Fee"));
    EXPECT_TRUE(ContainsInOrder(all, {"COSTUMES", "-$20.00", "Current Amount Due", "-$20.00"}));
    EXPECT_TRUE(doc.ended());
}

// The balance's label and amount never run together, however wide the amount;
// the usual amounts keep their nine-character column.
TEST_F(StatementTest, TheBalanceStandsApartFromItsLabel) {
    // "$125.00" has seven characters, so two blanks fill the nine-character column. "$9,999.99"
    // fills it and "$99,999.99" exceeds it, and both still get one blank after the label.
    const struct {
        const char* balance;
        QString line;
    } cases[] = {{"125", "Balance  $125.00"},
                 {"9999.99", "Balance $9,999.99"},
                 {"99999.99", "Balance $99,999.99"},
                 {"-99999.99", "Balance -$99,999.99 (Credit)"}};
    StatementOptions o = options({1, 3});
    o.creditBalance = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        ASSERT_EQ(print(o, 'S', s.positionOf(57), c.balance), StatementOutcome::Printed);
        const QString all = s.fakes.printing.lastDocument().pageLines(1).join('\n');
        EXPECT_TRUE(all.contains(c.line)) << all.toStdString();
    }
    const QString text = printToPdf(o, 'S', s.positionOf(57), "99999.99", "wide.pdf");
    // Accepts one or more blanks, since text taken from a PDF need not keep their number.
    EXPECT_TRUE(text.contains(QRegularExpression("Balance +\\$99,999\\.99"))) << text.toStdString();
    EXPECT_FALSE(text.contains("Balance$")) << text.toStdString();
}

// Billing writes the 16 bytes of PreviousStatementData and nothing else; a
// second statement the same day has no previous line and keeps the new amount.
TEST_F(StatementTest, TheRecordAfterAndASecondStatementTheSameDay) {
    s.state.config.PreviousStatementLineOn = -1;
    const QString students = s.path("STUDENTS.DAT");
    const int pos = s.positionOf(57);
    // The whole file is read, so a change to another student's record would show as well.
    const QByteArray before = s.school.readFile(students);
    ASSERT_EQ(print(options({1, 3}), 'S', pos, "125"), StatementOutcome::Printed);
    const QByteArray after = s.school.readFile(students);
    ASSERT_EQ(before.size(), after.size());
    // Positions count from 1, so the record at position 1 begins at byte 0 and its statement data
    // at byte 251. The 16 bytes hold the previous date and amount.
    const int start = (pos - 1) * StudentRecord::Length + 251;
    for (int i = 0; i < before.size(); ++i) {
        if (i < start || i >= start + 16) {
            ASSERT_EQ(before[i], after[i]) << "byte " << i;
        }
    }
    EXPECT_NE(before.mid(start, 16), after.mid(start, 16));
    StudentRecord jo = s.studentNo(57);
    // The stored date is the configured statement date, not the clock's.
    EXPECT_EQ(jo.PrevStatementDate, legacy::toDayNumber(QDate(2024, 9, 3)));
    EXPECT_EQ(jo.PrevStatementAmount, cash("125"));
    EXPECT_TRUE(s.fakes.printing.document(0).findText("(Previous Statement Aug 01 2024"));

    // The first print stored Sep 03 2024, equal to the statement date, so the previous line is
    // dropped this time.
    ASSERT_EQ(print(options({1}), 'S', pos, "100"), StatementOutcome::Printed);
    EXPECT_EQ(s.fakes.printing.document(1).findText("(Previous"), nullptr);
    EXPECT_EQ(s.studentNo(57).PrevStatementAmount, cash("100"));
    // 125 + 100: the second statement adds to the total even though it replaces the stored amount.
    EXPECT_EQ(billed, cash("225"));
}

// A never-billed account and a damaged date: no previous line for the first,
// today's date for the second; both billed.
TEST_F(StatementTest, PreviousDatesNeverBilledOrNoDate) {
    s.state.config.PreviousStatementLineOn = -1;
    // Two days after the statement date, so a line showing today's date can be told from one
    // showing the statement date, and the same-day rule does not hide it.
    s.fakes.clock.setToday(QDate(2024, 9, 5));
    const struct {
        double stored;
        // 0 means never billed. NaN, infinity and 1e300 are not usable day numbers, so they fall
        // back to today.
        const char* line; // nullptr: none
    } cases[] = {{0, nullptr},
                 {std::nan(""), "(Previous Statement Sep 05 2024, Balance $12.50)"},
                 {1e300, "(Previous Statement Sep 05 2024, Balance $12.50)"},
                 {-std::numeric_limits<double>::infinity(),
                  "(Previous Statement Sep 05 2024, Balance $12.50)"}};
    for (const auto& c : cases) {
        StudentRecord jo = s.studentNo(57);
        // Set again for each case, because the print before it stored the statement date here.
        jo.PrevStatementDate = c.stored;
        jo.PrevStatementAmount = cash("12.5");
        putStudent(jo);
        ASSERT_EQ(print(options({1}), 'S', s.positionOf(57), "100"), StatementOutcome::Printed);
        const auto* found = s.fakes.printing.lastDocument().findText("(Previous");
        if (c.line) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->text, c.line);
        } else {
            EXPECT_EQ(found, nullptr);
        }
        EXPECT_EQ(s.studentNo(57).PrevStatementDate, legacy::toDayNumber(QDate(2024, 9, 3)));
    }
}

// A member not on file: the not-found message, nothing printed, nothing billed.
TEST_F(StatementTest, AMissingMemberLeavesTheFamilyAsItWas) {
    FamilyRecord f = s.familyNo(45);
    f.Members[2] = 99;
    putFamily(f);
    // Read after the changed family is stored, so the comparison below covers just the print.
    const QByteArray before = s.school.readFile(s.path("FAMILY.DAT"));
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "Brelvano can't find Student 99.");
    EXPECT_EQ(print(options({1}), 'F', 1, "150"), StatementOutcome::Skipped);
    // No document was even started, so the members are looked up before printing begins.
    EXPECT_TRUE(s.fakes.printing.documents().empty());
    EXPECT_EQ(s.school.readFile(s.path("FAMILY.DAT")), before);
    EXPECT_EQ(billed, Currency());
}

// Where the rows stand for two shifts, and a shift left of -4 raised to -4.
TEST_F(StatementTest, RowPositionsFollowTheAdjustments) {
    returnAddress("Brelvano School of Dance");
    // One vertical step moves a row by 90: 680 becomes 860 at 2. One horizontal step moves the
    // heading and class texts by 20 and the address and account columns by 120, so at -3 they
    // stand at 5740, 5540, 240 and 5040. A shift of -6 counts as -4, which puts the address at 600
    // - 480 = 120.
    const struct {
        int v, h;
        double top, heading, classX, classY, addressY, addressX, accountX;
        int hAfter;
    } cases[] = {
        {0, 0, 680, 5800, 5600, 2100, 3300, 600, 5400, 0},
        {2, -3, 860, 5740, 5540, 2280, 3480, 240, 5040, -3},
        {0, -6, 680, 5720, 5520, 2100, 3300, 120, 4920, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        // Both shifts are set for each case, because printing may change HorizontalAdjust.
        s.state.print.VerticalAdjust = c.v;
        s.state.print.HorizontalAdjust = c.h;
        ASSERT_EQ(print(options({1}), 'S', s.positionOf(57), "100"), StatementOutcome::Printed);
        const RecordingCanvas& doc = s.fakes.printing.lastDocument();
        const auto* location = doc.findText("Brelvano Dance Studio");
        const auto* heading = doc.findText("S T A T E M E N T");
        const auto* classes = doc.findText("Class 3 11");
        const auto* guardian = doc.findText("Pat Parent");
        const auto* account = doc.findText("00057 Smith, Jo");
        // Checked together before use, since findText gives a null pointer for text that was not
        // printed.
        ASSERT_TRUE(location && heading && classes && guardian && account);
        EXPECT_EQ(location->y, c.top);
        EXPECT_EQ(location->x, 360); // column 4 is not shifted
        EXPECT_TRUE(location->bold);
        EXPECT_EQ(heading->x, c.heading);
        EXPECT_EQ(heading->y, c.top);
        EXPECT_EQ(classes->x, c.classX);
        EXPECT_EQ(classes->y, c.classY);
        EXPECT_FALSE(classes->bold);
        EXPECT_EQ(guardian->y, c.addressY);
        EXPECT_EQ(guardian->x, c.addressX);
        EXPECT_EQ(account->x, c.accountX);
        // The raised shift is written back to the print state, so later printing sees -4 rather
        // than -6.
        EXPECT_EQ(s.state.print.HorizontalAdjust, c.hAfter);
        const auto* due = doc.findText("Current Amount Due");
        ASSERT_TRUE(due);
        EXPECT_TRUE(due->bold);
    }
}
