/*
 * Checks which accounts a statement run bills, in what order and for what total, and then the
 * texts and message file that go with such a run. In the account tests a RunSchool supplies the
 * records, the settings and fake dialogs and printing. Options and a choice of accounts go into
 * the run, which adds what it bills to a Currency variable passed in by the test. Dialog answers
 * are queued before the run, and the results are read from the school afterwards. The message
 * tests call free functions and compare the strings or file bytes they give.
 */
#include "receivables/runschool.h"
#include "receivables/statementrun.h"

#include "support/pdftext.h"
#include "support/textorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// gtest builds a new fixture for each test, so s and billed start fresh. Tests that loop over
// cases make a RunSchool per case instead, because a run writes to the records.
struct StatementRunTest : ::testing::Test {
    RunSchool s;
    Currency billed;

    // Boxes are numbered from 1, so index 0 is left alone. The StatementRunChoice has a credit
    // flag of its own besides the one set here; YouSelectAnswers turns on both.
    StatementOptions options(bool credit) {
        StatementOptions o;
        for (int n = 1; n <= 5; ++n)
            o.checked[std::size_t(n)] = true;
        o.balanceDue = true;
        o.creditBalance = credit;
        o.categories = ReadReceivableCategories(s.ctx);
        return o;
    }
};

} // namespace

// Which accounts each kind of run bills, and the total billed.
TEST_F(StatementRunTest, RunsBillTheAccountsTheyChoose) {
    struct Case {
        const char* name;
        StatementRunChoice choice;
        const char* skipSetting;
        QStringList accounts;
        const char* total;
    };
    const auto all = [](bool credit) {
        StatementRunChoice c;
        c.mode = "AS";
        c.students = c.families = true;
        c.creditBalance = credit;
        return c;
    };
    // The ends are whole names. Drew, Tia and Evans, Kai lie between them but stay out, one
    // temporarily deleted and the other a credit, which leaves 0.00 + 40.00.
    StatementRunChoice range = all(false);
    range.families = false;
    range.rangeOn = true;
    range.rangeFrom = "Cole, Max";
    range.rangeTo = "Fox, Lu";
    StatementRunChoice codeB;
    codeB.mode = "BC";
    codeB.students = true;
    codeB.code = "B";
    // The copy keeps mode BC and the student flag. Code t reaches the temporarily deleted Tia,
    // whom the all-accounts rows pass over, hence S61 and 30.00.
    StatementRunChoice codeT = codeB;
    codeT.code = "t";
    StatementRunChoice codeLower = codeB;
    codeLower.code = "b"; // the case counts
    const Case cases[] = {
        // Max's +20/-20 qualifies with 0.00; Tia is temporarily deleted; Kai's
        // credit needs box 4.
        {"all", all(false), "20", {"S60", "S63", "S57", "F45", "F46"}, "387.50"},
        {"all with credits", all(true), "20", {"S60", "S62", "S63", "S57", "F45", "F46"}, "372.50"},
        {"skip e-mail accounts", all(false), "11", {"S60", "S57", "F45"}, "287.50"},
        {"skip setting 21", all(false), "21", {"S60", "S57", "F45"}, "287.50"},
        {"range, both ends included", range, "20", {"S60", "S63"}, "40.00"},
        {"code B", codeB, "20", {"S63", "S57"}, "165.00"},
        {"code t", codeT, "20", {"S61"}, "30.00"},
        {"code b", codeLower, "20", {}, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSchool school;
        // StatementsSkipEMail judges by the settings whether e-mail accounts are left out. With 11
        // or 21 here S63 and F46 drop out, 387.50 - 40.00 - 60.00 = 287.50; with 20 they stay.
        school.state.config.ConfigOptions[15] = c.skipSetting;
        Currency total;
        StatementOptions o;
        for (int n = 1; n <= 5; ++n)
            o.checked[std::size_t(n)] = true;
        o.balanceDue = true;
        o.creditBalance = c.choice.creditBalance;
        o.categories = ReadReceivableCategories(school.ctx);
        PrintSupport print(school.ctx);
        StatementRun run(school.ctx, print, o, total);
        // Has to come before RunAccounts, since an account already billed can no longer be left
        // out.
        if (StatementsSkipEMail(school.state))
            run.SkipEMailAccounts();
        // True even for code b, where no account matches: an empty run still counts as completed.
        // Refusing the PDF offer gives false, as a later test shows.
        EXPECT_TRUE(run.RunAccounts(c.choice));
        EXPECT_EQ(school.statementAccounts(), c.accounts);
        EXPECT_EQ(total, cash(c.total));
        // Counts statements, not money, so Max's 0.00 is one of the 5 in the first row.
        EXPECT_EQ(run.Printed(), c.accounts.size());
        EXPECT_TRUE(school.fakes.dialogs.shown().empty());
    }
}

// "You Select" asks about every qualifying account, the temporarily deleted
// and credits included; Cancel ends the students but the families are asked.
TEST_F(StatementRunTest, YouSelectAnswers) {
    // Queued in the order the run asks: students by name, then families. After Cancel at Fox, Lu
    // there is no question about Smith, Jo, and Baker, Lee comes next.
    s.fakes.dialogs.expectMessage("Print A Statement for . . .", Answer::Yes, "Cole, Max - Balance Due: 0.00")
        .expectMessage("Print A Statement for . . .", Answer::No, "Drew, Tia - Balance Due: 30.00")
        .expectMessage("Print A Statement for . . .", Answer::Yes, "Evans, Kai - Balance Due: -15.00")
        .expectMessage("Print A Statement for . . .", Answer::Cancel, "Fox, Lu")
        .expectMessage("Print A Statement for . . .", Answer::No, "Baker, Lee - Balance Due: 162.50")
        .expectMessage("Print A Statement for . . .", Answer::Yes, "Hill, Ada - Balance Due: 60.00");
    StatementRunChoice c;
    c.mode = "YS";
    c.students = c.families = c.creditBalance = true;
    PrintSupport print(s.ctx);
    StatementRun run(s.ctx, print, options(true), billed);
    EXPECT_TRUE(run.RunAccounts(c));
    EXPECT_EQ(s.statementAccounts(), (QStringList{"S60", "S62", "F46"}));
    // Only the accounts answered with Yes add up: 0.00 for Max, -15.00 for Kai and 60.00 for
    // family 46.
    EXPECT_EQ(billed, cash("45"));
    EXPECT_EQ(s.fakes.dialogs.shown()[0].defaultButton, 2);
    EXPECT_EQ(s.fakes.dialogs.beeps(), 1);
}

// Classes 3 and 11: family 45 once through either member, Jo once though in
// both, Max's 0.00 and Al's nothing give no statement, family 46 through Bo.
TEST_F(StatementRunTest, ClassesBillEachAccountOnce) {
    PrintSupport print(s.ctx);
    StatementRun run(s.ctx, print, options(false), billed);
    QList<int> seen;
    // Gets the place of the class in the list, counted from 0, and not its number: classes 3 and
    // 11 report 0 and 1.
    run.progress = [&seen](int v) { seen << v; };
    EXPECT_TRUE(run.RunClasses({3, 11}));
    // Class 3 gives F45, S63 and S57, and class 11 adds only F46. Each amount is counted once:
    // 162.50 + 40.00 + 125.00 + 60.00 = 387.50.
    EXPECT_EQ(s.statementAccounts(), (QStringList{"F45", "S63", "S57", "F46"}));
    EXPECT_EQ(billed, cash("387.50"));
    EXPECT_EQ(seen, (QList<int>{0, 1}));
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());
}

// A member whose family is not on file: the lookup's message, the student
// skipped, nothing else read or billed.
TEST_F(StatementRunTest, AClassMemberWithoutAFamily) {
    StudentRecord orphan = makeMember(66, "Ives, Ola", 77, {3}, 45);
    // With a +10 entry the orphan has something to bill, so its absence from the result comes from
    // the missing family and not from an empty account.
    RunSchool::owe(orphan, 1, "10", "+");
    s.write({orphan}, {});
    BuildStudentsByName(s.state);
    BuildFamiliesByName(s.state);
    const QByteArray families = s.school.readFile(s.path("FAMILY.DAT"));
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "FmRecordNum");
    PrintSupport print(s.ctx);
    StatementRun run(s.ctx, print, options(false), billed);
    EXPECT_TRUE(run.RunClasses({3}));
    EXPECT_EQ(s.statementAccounts(), (QStringList{"F45", "S63", "S57"}));
    // Only the length is compared: it shows that the failed lookup added no family record to the
    // file.
    EXPECT_EQ(s.school.readFile(s.path("FAMILY.DAT")).size(), families.size());
}

// One student or family by number.
TEST_F(StatementRunTest, OneAccount) {
    struct Case {
        QChar kind;
        const char* typed;
        const char* box; // nullptr: none
        QStringList accounts;
    };
    const Case cases[] = {
        {'S', "57", nullptr, {"S57"}},
        {'S', "62", nullptr, {"S62"}}, // a credit: box 4 is always on here
        {'S', "58", "Brelvano Data Entry Problem", {}}, // a family student
        {'S', "999", "Brelvano Data Entry Problem", {}},
        {'S', "64", nullptr, {}}, // nothing owed: nothing, no message
        {'F', "45", nullptr, {"F45"}},
        {'F', "47", "Brelvano Data Entry Problem", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RunSchool school;
        if (c.box)
            school.fakes.dialogs.expectMessage(c.box);
        StatementOptions o;
        for (int n = 1; n <= 5; ++n)
            o.checked[std::size_t(n)] = true;
        o.balanceDue = o.creditBalance = true;
        o.categories = ReadReceivableCategories(school.ctx);
        PrintSupport print(school.ctx);
        Currency total;
        StatementForOneAccount(school.ctx, print, o, c.kind, c.typed, total);
        EXPECT_EQ(school.statementAccounts(), c.accounts);
        // The refusals share one box title, so only the text can show that 58 was turned down as a
        // family student and not as an unknown number.
        if (c.typed == QLatin1String("58")) {
            EXPECT_TRUE(school.fakes.dialogs.shown()[0].text.contains("This is a Family Student."));
        }
    }
}

// Without a printer the PDF offer is made once; each statement is its own file.
TEST_F(StatementRunTest, NoPrinterAsksOncePerRun) {
    QTemporaryDir out;
    s.fakes.printing.setHasPrinter(false);
    s.fakes.printing.setRealPdf(true);
    const QString pdf = out.filePath("statements.pdf");
    // The question and the file dialog are each queued once for two statements. The second file
    // takes its name from the first, with -2 before the extension.
    s.fakes.dialogs.expectMessage("Printer Error", Answer::Yes).expectSaveFile("Save Printout As", pdf);
    StatementRunChoice c;
    c.mode = "BC";
    c.students = true;
    c.code = "B";
    PrintSupport print(s.ctx);
    StatementRun run(s.ctx, print, options(false), billed);
    EXPECT_TRUE(run.RunAccounts(c));
    EXPECT_EQ(s.fakes.printing.pdfPaths(),
              (QStringList{pdf, out.filePath("statements-2.pdf")}));
    EXPECT_EQ(billed, cash("165"));
    // Billing also stores the amount in the student's record: tuition 100.00 plus costumes 25.00.
    EXPECT_EQ(s.studentNo(57).PrevStatementAmount, cash("125"));
    const QString fox = PdfText(pdf);
    const QString jo = PdfText(out.filePath("statements-2.pdf"));
    // The order matters: the first $40.00 belongs to the tuition line, the second to the amount
    // due below it.
    EXPECT_TRUE(ContainsInOrder(fox, {"00063 Fox, Lu", "TUITION Tuition", "$40.00",
                                      "Current Amount Due", "$40.00"}))
        << fox.toStdString();
    EXPECT_TRUE(ContainsInOrder(jo, {"00057 Smith, Jo", "TUITION Tuition", "$100.00", "COSTUMES",
                                     "$25.00", "Current Amount Due", "$125.00"}))
        << jo.toStdString();
    EXPECT_FALSE(fox.contains("Smith"));
}

// No to the PDF offer: nothing printed, nothing billed, one question.
TEST_F(StatementRunTest, NoPrinterRefusedStopsTheRun) {
    s.fakes.printing.setHasPrinter(false);
    s.fakes.dialogs.expectMessage("Printer Error", Answer::No);
    // Read before the run, so that the byte comparison shows whether a refused run left any
    // billing in the student records.
    const QByteArray before = s.school.readFile(s.path("STUDENTS.DAT"));
    StatementRunChoice c;
    c.mode = "AS";
    c.students = c.families = true;
    PrintSupport print(s.ctx);
    StatementRun run(s.ctx, print, options(false), billed);
    EXPECT_FALSE(run.RunAccounts(c));
    EXPECT_EQ(s.school.readFile(s.path("STUDENTS.DAT")), before);
    EXPECT_EQ(billed, Currency());
}

TEST(StatementMessageTest, SplitsIntoTwoLines) {
    const QString w65 = QString(65, 'a');
    const QString blank40 = QString(39, 'b') + ' ' + QString(26, 'c'); // 66, blank at 40
    const QString noBlank70 = QString(70, 'd');
    const QString long131 = QString(60, 'e') + ' ' + QString(70, 'f');
    struct Case {
        QString text;
        QString line1;
        QString line2;
    } cases[] = {
        {w65, w65, ""},
        {blank40, QString(39, 'b'), QString(26, 'c')},
        {noBlank70, QString(65, 'd'), QString(5, 'd')},
        {long131, QString(60, 'e'), QString(69, 'f')}, // cut to 130 first
        {"Payment is due upon receipt.", "Payment is due upon receipt.", ""},
    };
    for (const Case& c : cases) {
        const StatementMessageLines l = SplitStatementMessage(c.text);
        EXPECT_EQ(l.line1, c.line1) << c.text.toStdString();
        EXPECT_EQ(l.line2, c.line2) << c.text.toStdString();
    }
}

TEST(StatementMessageTest, SummaryLines) {
    RunSchool s;
    ConfigState& cfg = s.state.config;
    cfg.PleaseReturnOn = 1;
    cfg.ReturnAddressOn = 0;
    cfg.StatementDueDate = "Oct 01 2024";
    StatementRunChoice c;
    c.mode = "AS";
    const QString crlf = s.state.CrLf;
    // The whole text is compared, including the empty lines and the blank at the end of "press Esc
    // after you ".
    EXPECT_EQ(StatementRunSummary(s.state, c, StatementSkipNote),
              QStringList({"Ready?", "", "BVW is ready to print", "account statements",
                           "as selected in check", "boxes to the right.", "",
                           "Click the Print buton", "to Print, or the", "Send button to E-Mail.",
                           "", "\"Please return...\" is on.", "", "Statement Date:",
                           "Sep 03 2024", "", "Return Adress is OFF.", "", "Due Date is:",
                           "Oct 01 2024", "", StatementSkipNote, "", "If all this is not Ok,",
                           "press Esc after you ", "leave this dialog box!", "",
                           "[Will Bypass Temp", "Deleted Students]"})
                  .join(crlf));
    // Both switches are flipped, the due date is emptied and a code run replaces all accounts. The
    // skip note is passed in again, but the text expected for this run does not contain it.
    cfg.PleaseReturnOn = 0;
    cfg.ReturnAddressOn = 1;
    cfg.StatementDueDate.clear();
    c.mode = "BC";
    // Code t changes the closing lines too, from bypassing temporarily deleted students to
    // printing only them.
    c.code = "t";
    EXPECT_EQ(StatementRunSummary(s.state, c, StatementSkipNote),
              QStringList({"Code: t.", "", "BVW is ready to print", "account statements",
                           "as selected in check", "boxes to the right.", "",
                           "Click the Print buton", "to Print, or the", "Send button to E-Mail.",
                           "", "\"Please return...\" is off.", "", "Statement Date:",
                           "Sep 03 2024", "", "Return Address is ON.", "",
                           "There is no Due Date.", "", "If all this is not Ok,",
                           "press Esc after you ", "leave this dialog box!", "",
                           "[Print Only Temp", "Deleted Students]"})
                  .join(crlf));
    // The first line: class, class list, range and You Select.
    const struct {
        const char* mode;
        int classNumber;
        bool range;
        QString first;
    } firsts[] = {
        {"AS", 7, false, "Class 7."},
        {"CL", 7, false, "Specified Class(es)"},
        {"AS", 0, true, "From:" + crlf + " Cole, Max" + crlf + crlf + "To:" + crlf + " Fox, Lu"},
        {"YS", 0, false, "You select . . ."},
    };
    // Two rows share class number 7, and mode CL wins over it. The range names are set in each row
    // but show only with rangeOn.
    for (const auto& f : firsts) {
        StatementRunChoice choice;
        choice.mode = f.mode;
        choice.selectedClassNumber = f.classNumber;
        choice.rangeOn = f.range;
        choice.rangeFrom = "Cole, Max";
        choice.rangeTo = "Fox, Lu";
        EXPECT_TRUE(StatementRunSummary(s.state, choice, QString()).startsWith(f.first + crlf + crlf + "BVW"))
            << f.mode;
    }
}

// The defaults after maintenance, byte for byte, and a new message appended
// with its double quotes made single.
TEST(StatementMessageTest, MessageFileBytes) {
    RunSchool s;
    const QString path = StatementMessageFilePath(s.state);
    // Reading comes first because it creates the missing file, which the next check looks for.
    EXPECT_TRUE(ReadStatementMessages(s.ctx).isEmpty());
    EXPECT_TRUE(QFile::exists(path)); // made empty
    // Gives the reset something to remove: afterwards the file must hold the five defaults alone.
    ASSERT_TRUE(AppendStatementMessage(s.ctx, "Our \"Spring Show\" is May 3."));
    ASSERT_TRUE(ResetStatementMessages(s.ctx));
    const QByteArray defaults =
        "\"Payment is due upon receipt.\"\r\n"
        "\"Please call the number listed above if you have any questions.\"\r\n"
        "\"Thank you for trusting us with your child's dance training.\"\r\n"
        "\"Thank you for your prompt payment.\"\r\n"
        "\"Your child's dance experience is our #1 concern.\"\r\n";
    EXPECT_EQ(s.school.readFile(path), defaults);
    ASSERT_TRUE(AppendStatementMessage(s.ctx, "Our \"Spring Show\" is May 3."));
    // Double quotes mark where a message starts and ends in the file, so those inside it are
    // turned into single ones.
    EXPECT_EQ(s.school.readFile(path), defaults + "\"Our 'Spring Show' is May 3.\"\r\n");
    const QStringList read = ReadStatementMessages(s.ctx);
    ASSERT_EQ(read.size(), 6);
    EXPECT_EQ(read[1], "Please call the number listed above if you have any questions.");
    EXPECT_EQ(read[5], "Our 'Spring Show' is May 3.");
}
