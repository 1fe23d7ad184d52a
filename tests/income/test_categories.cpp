/*
 * Checks how the twenty income categories become the lines of a list with their total, and how the
 * two category files are read. An Account holds the program state, with statuses and balances set
 * in memory, while the category names come from a MONTHS.DAT that a test writes or leaves out.
 * BuildCategoryLines joins the two, taking the student's or the family's figures by CallerCode,
 * and reports trouble through the scripted dialogs, so expected messages are queued before the
 * call. The file tests call the readers directly, without an Account.
 */
#include "income/categories.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::platform::Icon;
using bv::test::FakeServices;
using bv::test::SchoolFixture;

namespace {

Currency money(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}

// A category line: the stored name, two blanks, the 9-character amount column.
QString line(const char* name, const char* column) {
    return QString::fromLatin1(name) + QStringLiteral("  ") + QString::fromLatin1(column);
}

// MONTHS.DAT as the categories window writes it: quoted names, bare rates, quoted kinds.
QByteArray monthsFile(int lines = 60) {
    QByteArray out;
    for (int n = 1; n <= 20; ++n) {
        QByteArray name = QString::number(n).rightJustified(2).toLatin1() + ' ';
        name += n == 1 ? "TUITION  " : n == 3 ? "COSTUMES " : n == 4 ? "LATE FEE " : "---------";
        out += '"' + name + "\"\r\n";
    }
    for (int n = 1; n <= 20; ++n)
        out += n == 3 ? "7E-02\r\n" : n == 2 ? ".13\r\n" : "0\r\n";
    for (int n = 1; n <= 20; ++n)
        out += n == 1 ? "\"T\"\r\n" : n == 4 ? "\"10\"\r\n" : "\"V\"\r\n";
    QList<QByteArray> all = out.split('\n');
    QByteArray cut;
    for (int i = 0; i < lines; ++i)
        cut += all[i] + '\n';
    return cut;
}

// Members are built in the order they stand: ctx takes state and the fake services, so both must
// come before it.
struct Account {
    SchoolFixture fixture;
    ProgramState state;
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    Account() {
        fixture.applyTo(state);
        state.handOver.CallerCode = "S";
        // V on all twenty keeps a category out of the total until a test sets it.
        for (int n = 1; n <= 20; ++n)
            state.student.StudentStatuses[n] = "V";
    }
    QString months() const { return fixture.inYearStudio("MONTHS.DAT"); }
    void set(int n, const char* status, const char* balance) {
        state.student.StudentStatuses[n] = status;
        state.student.StudentBalances[n] = money(balance);
    }
};

} // namespace

TEST(CategoryLines, EachStatusLetter) {
    Account a;
    a.fixture.writeFile(a.months(), monthsFile());
    a.set(1, "+", "125.5");
    a.set(2, "V", "50"); // shown as nothing due, not added
    a.set(3, "P", "40"); // shown as paid, not added
    a.set(4, "-", "-20");
    a.set(5, "Z", "0");
    const CategoryLines lines = BuildCategoryLines(a.ctx);
    EXPECT_EQ(lines.lines[1], line(" 1 TUITION  ", "  $125.50"));
    EXPECT_EQ(lines.lines[2], line(" 2 ---------", "    - 0 -"));
    EXPECT_EQ(lines.lines[3], line(" 3 COSTUMES ", "     Paid"));
    EXPECT_EQ(lines.lines[4], line(" 4 LATE FEE ", "  -$20.00"));
    EXPECT_EQ(lines.lines[5], line(" 5 ---------", "    $0.00"));
    EXPECT_EQ(lines.lines[20], line("20 ---------", "    - 0 -"));
    EXPECT_EQ(lines.total, money("105.5"));
    EXPECT_TRUE(a.fake.dialogs.shown().empty());
}

TEST(CategoryLines, TheFamilysValuesWhenCalledFromTheFamilyWindow) {
    Account a;
    a.fixture.writeFile(a.months(), monthsFile());
    a.state.handOver.CallerCode = "F";
    a.set(1, "+", "999"); // the student's: not used
    // Z still shows and adds whatever balance is there: 80 + 5.25 = 85.25.
    for (int n = 1; n <= 20; ++n)
        a.state.family.FamilyStatuses[n] = "Z";
    a.state.family.FamilyBalances[1] = money("80");
    a.state.family.FamilyBalances[7] = money("5.25");
    const CategoryLines lines = BuildCategoryLines(a.ctx);
    EXPECT_EQ(lines.lines[1], line(" 1 TUITION  ", "   $80.00"));
    EXPECT_EQ(lines.total, money("85.25"));
}

TEST(CategoryLines, AnAmountTooWideForItsColumnIsNeverCut) {
    // The column is nine wide and gives up first the dollar sign, then the commas. -1234.56 with
    // both would need ten characters, so it loses the $; -12345.67 loses the comma too. -123456.78
    // needs ten even when bare and is left too long rather than shortened. 0.005 rounds up to a
    // cent.
    const std::pair<const char*, QString> cases[] = {
        {"8900", "$8,900.00"},      {"-1234.56", "-1,234.56"},  {"12345.67", "12,345.67"},
        {"-12345.67", "-12345.67"}, {"123456.78", "123456.78"}, {"-123456.78", "-123456.78"},
        {"0.005", "    $0.01"},
    };
    for (const auto& [balance, column] : cases)
        EXPECT_EQ(CategoryAmountColumn(money(balance)), column) << balance;

    Account a;
    a.fixture.writeFile(a.months(), monthsFile());
    a.set(1, "-", "-123456.78");
    EXPECT_EQ(BuildCategoryLines(a.ctx).lines[1], line(" 1 TUITION  ", "-123456.78"));
}

TEST(CategoryLines, MissingFileIsReportedAndNotMade) {
    Account a;
    a.set(1, "+", "10");
    a.fake.dialogs.expectMessage("Data File Problem", Answer::OK, "the file is missing");
    const CategoryLines lines = BuildCategoryLines(a.ctx);
    // Without the file the name is empty, but the amount is still shown and added.
    EXPECT_EQ(lines.lines[1], line("", "   $10.00"));
    EXPECT_EQ(lines.total, money("10"));
    EXPECT_FALSE(QFileInfo::exists(a.months()));
}

TEST(CategoryLines, DamagedOrShortFileIsReportedAndLeftAsItIs) {
    Account a;
    QByteArray damaged = monthsFile(15);
    // The search texts must match monthsFile byte for byte, as replace does nothing, without
    // notice, when it finds no match.
    damaged.replace("\" 3 COSTUMES \"", "\" 3 COSTUMES \",\"X\"");
    damaged.replace("\" 5 ---------\"", "\"garbage\"");
    a.fixture.writeFile(a.months(), damaged);
    a.fake.dialogs.expectMessage("Data File Problem", Answer::OK,
                                 "line 3 holds more than one value; line 16 is missing");
    const CategoryLines lines = BuildCategoryLines(a.ctx);
    EXPECT_TRUE(a.fake.dialogs.shown()[0].text.contains("line 5 does not name category 5"));
    EXPECT_EQ(lines.lines[3], line(" 3 COSTUMES ", "    - 0 -"));
    EXPECT_EQ(lines.lines[16], line("", "    - 0 -"));
    EXPECT_EQ(a.fixture.readFile(a.months()), damaged);
}

TEST(CategoryLines, AnOverflowingTotalAsksOnceAndGoesOn) {
    Account a;
    a.fixture.writeFile(a.months(), monthsFile());
    a.state.student.StudentStatuses[1] = "+";
    // INT64_MAX / 2 + 1 is 2^62. The first fits; adding the second would make 2^63, one more than
    // the type holds, and so would the third. Only one question is asked, and the total stays at
    // the first amount.
    a.state.student.StudentBalances[1] = Currency::fromRaw(INT64_MAX / 2 + 1);
    a.state.student.StudentStatuses[2] = "+";
    a.state.student.StudentBalances[2] = Currency::fromRaw(INT64_MAX / 2 + 1);
    a.state.student.StudentStatuses[3] = "+";
    a.state.student.StudentBalances[3] = Currency::fromRaw(INT64_MAX / 2 + 1);
    a.fake.dialogs
        .expectMessage("Serious Data Problem Detected", Answer::Yes,
                       "Do you want Brelvano to try now to fix the problem?")
        .expectMessage("Brelvano Response", Answer::OK, "Brelvano can not fix this problem.");
    const CategoryLines lines = BuildCategoryLines(a.ctx);
    const auto& box = a.fake.dialogs.shown()[0];
    EXPECT_EQ(box.icon, Icon::Critical);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(lines.total, Currency::fromRaw(INT64_MAX / 2 + 1));
    EXPECT_FALSE(lines.lines[20].isEmpty());
}

TEST(CategoryLines, NothingForAnotherCaller) {
    Account a;
    // No MONTHS.DAT is written here, yet no message appears: for this caller the missing file is
    // not reported.
    a.state.handOver.CallerCode = "M";
    const CategoryLines lines = BuildCategoryLines(a.ctx);
    EXPECT_TRUE(lines.lines[1].isEmpty());
    EXPECT_TRUE(a.fake.dialogs.shown().empty());
}

TEST(CategoryFiles, ReadsNamesRatesAndKinds) {
    SchoolFixture f;
    f.writeFile(f.inYearStudio("MONTHS.DAT"), monthsFile());
    const IncomeCategories c = ReadIncomeCategories(f.inYearStudio("MONTHS.DAT"));
    EXPECT_TRUE(c.problems.isEmpty()) << c.problems.join("; ").toStdString();
    EXPECT_EQ(c.names[3], " 3 COSTUMES ");
    EXPECT_EQ(c.rates[2], ".13");
    // The exponent form 7E-02 is rewritten as plain decimals, while .13 stays as stored, without a
    // leading zero.
    EXPECT_EQ(c.rates[3], "0.07");
    EXPECT_EQ(c.rates[5], "0");
    EXPECT_EQ(c.kinds[1], "T");
    EXPECT_EQ(c.kinds[4], "10");

    // This layout is shorter: ten names without numbers, then ten rates, and no kinds.
    f.writeFile(f.inYearStudio("NSIC.DAT"), "\"---------\"\r\n\"BOOKS\"\r\n\"---------\"\r\n"
                                            "\"---------\"\r\n\"---------\"\r\n\"---------\"\r\n"
                                            "\"---------\"\r\n\"---------\"\r\n\"---------\"\r\n"
                                            "\"---------\"\r\n0\r\n.05\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                                            "0\r\n0\r\n0\r\n");
    const NonStudentCategories n = ReadNonStudentCategories(f.inYearStudio("NSIC.DAT"));
    EXPECT_TRUE(n.problems.isEmpty());
    EXPECT_EQ(n.names[2], "BOOKS");
    EXPECT_EQ(n.rates[2], ".05");
}

TEST(CategoryFiles, RateTexts) {
    // Exponents are written out with their digits kept, blanks are trimmed, and text that is no
    // number counts as 0. Plain decimals keep their form, so .07 does not become 0.07.
    const std::pair<const char*, const char*> cases[] = {
        {".07", ".07"}, {"0.07", "0.07"}, {"7E-02", "0.07"},  {"7.000001E-02", "0.07000001"},
        {"0", "0"},     {"abc", "0"},     {" 0.13 ", "0.13"},
    };
    for (const auto& [stored, exact] : cases)
        EXPECT_EQ(RateText(stored), exact) << stored;
}
