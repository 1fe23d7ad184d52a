/*
 * Checks the payment, charge and income category queries against a small school whose accounts and
 * sums can be added up by hand. The fixture writes students, families, classes, transactions,
 * ledgers and category names to disk and opens the files. The tests queue the dialog answers, call
 * a query, and compare the lines it returns, the boxes it shows, the clipboard and, for the
 * printed report, a PDF. The last tests drive the same analysis through the frmQuery window. The
 * figures in the tests depend on each other through the fixture, so a changed record there changes
 * several expected totals.
 */
#include "reports/incomequeries.h"
#include "reports/windows/frmQuery.h"

#include "core/data/categoryfiles.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/transactionrecord.h"
#include "queryschool.h"
#include "support/pdftext.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

using namespace bv;
using namespace bv::test;
using namespace bv::queries;
using legacy::padTo;
using platform::Answer;

namespace {

// Builds one payment. The sign of the account tells whose it is: 21 is student 21, -1 is family 1
// and 0 is nobody on file. Reference and memo are padded to the 16 and 12 characters of their
// fields, and those blanks show up in the expected lines.
TransactionRecord trans(QDate d, int account, const char* ref, int category, int cents,
                        const char* memo) {
    TransactionRecord t;
    t.TransDate = legacy::toDayNumber(d);
    t.AccountRef = int16_t(account);
    t.Reference = padTo(QString::fromLatin1(ref), 16);
    t.Category = int16_t(category);
    t.Amount = Currency::fromCents(cents);
    t.TotalPaid = t.Amount;
    t.Memo = padTo(QString::fromLatin1(memo), 12);
    return t;
}

// Builds one ledger entry. A negative amount is a credit, as in the -500 cents that the reports
// show as -$5.00. The description is padded to 16 characters.
AccountLedgerEntry charge(QDate d, int category, int cents, const char* description) {
    AccountLedgerEntry e;
    e.EntryDate = legacy::toDayNumber(d);
    e.Category = int16_t(category);
    e.Amount = Currency::fromCents(cents);
    e.Description = padTo(QString::fromLatin1(description), 16);
    return e;
}

// Category 3 "3 TUITION" in use, the others not. Name order: Adams, Baker, Carter, Dunn, Ford.
//   21 Adams  non-family, codes "tA", class 3, status P
//   22 Baker  family 1, class 3          23 Carter non-family, classes 3 5, status V
//   24 Dunn   family 1, class 3          26 Ford   non-family, class 7, status "-"
// Families: 1 Baker status Z, 2 Evans status "+".
class IncomeQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SchoolFixture& school = env.school;
        const auto pupil = [](int n, const char* name, const char* codes, int family,
                              std::initializer_list<int> classes, const char* status) {
            StudentRecord r = QuerySchool::pupil(n, name, "9", "4", "2004", codes, classes, "G", "", family);
            // Statuses is indexed by category number, and element 3 belongs to the category the
            // tests analyse.
            r.Statuses[3] = QString::fromLatin1(status);
            return r;
        };
        // Neither the students nor the families are stored in name order, so a report that lists
        // Adams first or Baker before Evans has used the name order and not the file order.
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                             QList<StudentRecord>{pupil(26, "Ford, Fay", "C", 0, {7}, "-"),
                                                  pupil(21, "Adams, Amy", "tA", 0, {3}, "P"),
                                                  pupil(22, "Baker, Ben", "A", 1, {3}, "P"),
                                                  pupil(23, "Carter, Cy", "A", 0, {3, 5}, "V"),
                                                  pupil(24, "Dunn, Di", "A", 1, {3}, " ")});
        FamilyRecord baker = QuerySchool::household(1, "Baker", "", "       ");
        baker.Statuses[3] = "Z";
        FamilyRecord evans = QuerySchool::household(2, "Evans", "", "       ");
        evans.Statuses[3] = "+";
        school.appendRecords(school.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{evans, baker});
        QList<ClassRecord> classes;
        for (int c = 1; c <= 7; ++c)
            classes << makeClass(c, "Mon", " 4:00P- 5:00", c == 3 ? "Ballet I" : "Tap", "1*16", 60,
                                 "40.00");
        // Index 1 holds class 2, as the list counts from 0.
        classes[1].Number = "0   "; // class 2 was deleted
        school.appendRecords(school.inYearStudio("CLASS.DAT"), classes);
        // The position in this list is the "Tr" number of the reports, so the order matters. The
        // set covers a lower-case reference, a family, a payment with no student, an account 77
        // that no student has, and one payment outside category 3.
        school.appendRecords(
            school.inYearStudio("TRANS.DAT"),
            QList<TransactionRecord>{trans({2024, 9, 5}, 21, "CHK 1001", 3, 4500, "Sept tuit"),
                                     trans({2024, 9, 6}, -1, "chk 1002", 3, 6000, "Sept tuit"),
                                     trans({2024, 9, 7}, 0, "CASH", 21, 1000, "Sept shirt"),
                                     trans({2024, 10, 1}, 77, "CHK 1003", 3, 500, "Oct tuit"),
                                     trans({2024, 10, 2}, -2, "CHK 1004", 3, 3000, "Oct tuit")});
        // ST21.DAT is the ledger of student 21 and FM1.DAT that of family 1. The October entry has
        // no "Shoes" in its text and the last one is in category 5, so searching by text and
        // adding up by category pick different entries.
        school.appendRecords(school.inYearStudio("ST21.DAT"),
                             QList<AccountLedgerEntry>{charge({2024, 9, 1}, 3, 4500, "Sept Shoes"),
                                                       charge({2024, 10, 1}, 3, 4500, "Oct tuition"),
                                                       charge({2024, 9, 15}, 5, 2000, "Shoes")});
        // A family member's own ledger is not his account.
        school.appendRecords(school.inYearStudio("ST22.DAT"),
                             QList<AccountLedgerEntry>{charge({2024, 9, 1}, 3, 9900, "Shoes")});
        // The adjustment lowers the total of family 1 to $55.00 but is still an entry of its own,
        // which matters wherever entries are counted.
        school.appendRecords(school.inYearStudio("FM1.DAT"),
                             QList<AccountLedgerEntry>{charge({2024, 9, 2}, 3, 6000, "Sept Shoes"),
                                                       charge({2024, 9, 20}, 3, -500, "Adj Shoes")});
        school.appendRecords(school.inYearStudio("FM2.DAT"),
                             QList<AccountLedgerEntry>{charge({2024, 10, 3}, 3, 3000, "Oct Shoes")});
        std::array<QString, 21> names, rates, kinds;
        // The categories run from 1 to 20 and element 0 is left empty, hence arrays of 21. A name
        // made of dashes marks a category that is not in use.
        for (int i = 1; i <= 20; ++i) {
            names[std::size_t(i)] = QString::number(i).rightJustified(2) + " ---------";
            rates[std::size_t(i)] = "0";
            kinds[std::size_t(i)] = "V";
        }
        names[3] = " 3 TUITION ";  // the label keeps its number
        school.writeFile(school.inYearStudio("MONTHS.DAT"),
                         IncomeCategoryFileText(names, rates, kinds));
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        env.state.print.PrintFontName = "Courier New";
        env.state.print.PrintFontSize = 10;
    }

    FakeDialogs& boxes() { return env.fakes.dialogs; }
    // The window loaded and the analysis of category 3 shown in its frame.
    void analyseCategory3(frmQuery& w) {
        // The category number is queued before the OK click, because the click asks for it and
        // then opens the frame.
        w.Form_Load();
        w.optQ_Click(5);
        boxes().expectInput("? ? Analize What Category ? ?", "3");
        w.cmdOk_Click();
    }
    QString clipboard() { return env.fakes.clipboard.text(); }
    // The category as AskAnalysisCategory returns it for "3", ready-made so that the report tests
    // can skip the question.
    const AnalysedCategory tuition{3, "3 TUITION", "3"};
    SchoolEnv env;
};

} // namespace

// "CHK" finds transactions 1, 4 and 5 but not 2, whose reference is "chk 1002". Account 77 is
// listed although no such student exists, since this search labels accounts by number alone.
TEST_F(IncomeQueriesTest, ReferenceSearchIsCaseSensitiveAndLabelsTheAccount) {
    boxes().expectInput("? Find Transaction ?", "CHK");
    const QueryShown shown = FindPaymentsByReference(env.ctx);
    EXPECT_EQ(shown.list, ResultList::Lst2);
    EXPECT_EQ(shown.lines, (QStringList{" Transactions with CHK in Reference Field", "",
                                        "  (Double click an item to go to that SRD or FRD.)", "",
                                        "S-00021, Tr 1 - CHK 1001        ",
                                        "S-00077, Tr 4 - CHK 1003        ",
                                        "F-00002, Tr 5 - CHK 1004        "}));
    boxes().expectInput("? Find Transaction ?", "CASH");
    EXPECT_EQ(FindPaymentsByReference(env.ctx).lines.last(), "NonStud, Tr 3 - CASH            ");
    // The minus sign turns into the prefix F, and the number is written without it in five digits.
    EXPECT_EQ(ReferenceAccountLabel(-12), "F-00012");
}

// "tuit" matches four memos: 45 + 60 + 5 + 30 = $140.00. Unlike the reference search, each line
// carries a name, with "(not on file)" for account 77, so an unknown account still counts in the
// total.
TEST_F(IncomeQueriesTest, MemoSearchLabelsEveryAccountTotalsAndCopies) {
    boxes().expectInput("? Find Transaction ?", "tuit");
    boxes().expectMessage("Clipboard?", Answer::Yes);
    boxes().expectMessage("Summary", Answer::OK,
                          "There are 4 income transactions, for a total of $140.00.\r\n\r\nThis "
                          "report has been sent to Windows Clipboard.");
    const QueryShown shown = FindPaymentsByMemo(env.ctx, {});
    const QString title = "Transactions with \"tuit\" in the Memo Field";
    const QStringList lines{
        " Adams, Amy                S-00021, Tr 00001 - Sept tuit     $45.00",
        " Baker                     F-00001, Tr 00002 - Sept tuit     $60.00",
        " (not on file)             S-00077, Tr 00004 - Oct tuit       $5.00",
        " Evans                     F-00002, Tr 00005 - Oct tuit      $30.00"};
    EXPECT_EQ(shown.list, ResultList::Lst3);
    EXPECT_EQ(shown.lines, QStringList({QString(12, ' ') + title, " " + QString(66, '_')}) + lines);
    // The expected text uses "\n\r" after the title and at the end but "\n" between the lines. The
    // two heading lines of the window are replaced by the bare title.
    EXPECT_EQ(clipboard(), title + "\n\r" + lines.join("\n") + "\n" +
                               " \n     There are 4 transactions, for a total of $140.00.\n\r");
    // Each line's label gives its account back.
    EXPECT_EQ(AccountOfMemoLine(lines[1]).number, 1);
    EXPECT_TRUE(AccountOfMemoLine(lines[1]).family);
    EXPECT_EQ(AccountOfMemoLine(lines[2]).number, 77);

    boxes().expectInput("? Find Transaction ?", "shirt");
    // After No, the summary has a different ending and one more box follows it, which is why
    // expectDone-like handling is spelled out here.
    boxes().expectMessage("Clipboard?", Answer::No);
    boxes().expectMessage("Summary", Answer::OK, "Have A Nice Day.");
    boxes().expectMessage("Brelvano Ok . . .");
    EXPECT_EQ(FindPaymentsByMemo(env.ctx, {}).lines.last().toStdString(),
              " A Non-Student Transaction        , Tr 00003 - Sept shirt    $10.00");
}

// Searches the ledgers for "Shoes" in the description, whatever the category. All gives 45 + 20 +
// 60 - 5 + 30 = $150.00, and September alone gives $120.00. The $99.00 in ST22.DAT is in neither
// sum, because Baker's account is the family's.
TEST_F(IncomeQueriesTest, ChargesByMemoForAllOrOneMonthFromTheAccountsLedgers) {
    struct Case {
        QString month;
        int lines;
        QString total;
    };
    // The month is matched as text: "09" finds September while "9" finds nothing, and "All" works
    // only with its capital letter. An answer that matches nothing still gives a finished report
    // with a total of $0.00.
    const Case cases[] = {{"All", 5, "$150.00"}, {"09", 4, "$120.00"}, {"9", 0, "$0.00"},
                          {"all", 0, "$0.00"},  {"10", 1, "$30.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toStdString());
        boxes().expectMessage("Ledger Posting Analysis", Answer::OK, "Adjustments, just enter [ Adj ].");
        boxes().expectInput("Ledger Posting Analysis", "Shoes");
        boxes().expectInput("Query - Have Memo, Find Charges", c.month);
        boxes().expectMessage("Clipboard?", Answer::Yes);
        boxes().expectMessage("Total Shoes Charges", Answer::OK,
                              "Finished!  T O T A L = " + c.total.rightJustified(12));
        const QueryShown shown = FindChargesByMemo(env.ctx, {});
        EXPECT_EQ(shown.list, ResultList::Lst4);
        // The first two lines are the heading; the rest is one line per charge.
        EXPECT_EQ(shown.lines.size() - 2, c.lines);
        boxes().verifyAllUsed();
    }
    boxes().expectMessage("Ledger Posting Analysis", Answer::OK);
    boxes().expectInput("Ledger Posting Analysis", "Shoes");
    boxes().expectInput("Query - Have Memo, Find Charges", "All");
    boxes().expectMessage("Clipboard?", Answer::Yes);
    boxes().expectMessage("Total Shoes Charges");
    const QueryShown shown = FindChargesByMemo(env.ctx, {});
    // Students come first, then families, each by name. Within an account the entries keep the
    // order of the ledger file.
    const QStringList lines{
        "  2024-09/01   Adams, Amy            Sept Shoes             $45.00",
        "  2024-09/15   Adams, Amy            Shoes                  $20.00",
        "  2024-09/02   Baker                 Sept Shoes             $60.00",
        "  2024-09/20   Baker                 Adj Shoes              -$5.00",
        "  2024-10/03   Evans                 Oct Shoes              $30.00"};
    EXPECT_EQ(shown.lines.mid(2).join("|").toStdString(), lines.join("|").toStdString());
    EXPECT_EQ(clipboard().toStdString(), ("Accounts with Shoes Charges\n\r \r" + lines.join("\n") +
                                          "\n \nT O T A L =      $150.00")
                                             .toStdString());
    // An empty month beeps.
    const int beeps = boxes().beeps();
    boxes().expectMessage("Ledger Posting Analysis", Answer::OK);
    boxes().expectInput("Ledger Posting Analysis", "Shoes");
    boxes().expectInput("Query - Have Memo, Find Charges", "");
    EXPECT_EQ(FindChargesByMemo(env.ctx, {}).list, ResultList::None);
    EXPECT_EQ(boxes().beeps(), beeps + 1);
}

// Two ways to be refused: 21 lies beyond the last category and gives no message, while 4 exists
// but has a dashed name and gets the error box. For 3 the blanks around the stored name are
// removed.
TEST_F(IncomeQueriesTest, AnalysisCategoryMustBeInUse) {
    boxes().expectInput("? ? Analize What Category ? ?", "21");
    EXPECT_FALSE(AskAnalysisCategory(env.ctx));
    boxes().expectInput("? ? Analize What Category ? ?", "4");
    boxes().expectMessage("BrelvanoData Entry Problem", Answer::OK, "not a valid Income Category");
    EXPECT_FALSE(AskAnalysisCategory(env.ctx));
    boxes().expectInput("? ? Analize What Category ? ?", "3");
    const auto category = AskAnalysisCategory(env.ctx);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->number, 3);
    EXPECT_EQ(category->name, "3 TUITION");
}

// Each option lists the accounts with one status in category 3: P, V, Z and "-" for options 0 to
// 3. Students 22 and 24 belong to family 1 and are judged by its status, so Baker's own P does not
// put him on the paid list.
TEST_F(IncomeQueriesTest, StatusListsMarkTemporarilyDeletedStudentsAndGoToTheClipboard) {
    struct Case {
        int option;
        QStringList accounts;
    };
    const Case cases[] = {{0, {"t " + padTo("Adams, Amy", 25)}},
                          {1, {"  " + padTo("Carter, Cy", 25)}},
                          {2, {padTo("Baker", 25)}},
                          {3, {"  " + padTo("Ford, Fay", 25)}}};
    const char* titles[] = {"ACCOUNTS PAID FOR 3 TUITION", "ACCOUNTS NEVER POSTED FOR 3 TUITION",
                            "ACCOUNTS WITH A ZERO ($0.00) BALANCE FOR 3 TUITION",
                            "ACCOUNTS WITH A CREDIT BALANCE FOR 3 TUITION"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        boxes().expectMessage("? QUERY ?", Answer::OK,
                              "Finished!  This Report has been sent to Windows Clipboard.");
        const QueryShown shown = CategoryStatusList(env.ctx, tuition, c.option, false);
        const QString title = QString::fromLatin1(titles[c.option]);
        // Only Baker's Z is a family status here. Family lines have no two-character mark in
        // front, whereas student lines begin with "t " or two blanks.
        const bool family = c.option == 2;
        // Students, a blank line, families, a blank line, the total: an empty group still keeps
        // its blank line. The clipboard version has no blank lines at all.
        QStringList expected{title, ""};
        if (!family)
            expected += c.accounts;
        expected << "";
        if (family)
            expected += c.accounts;
        expected << "" << "TOTAL = 1";
        EXPECT_EQ(shown.lines, expected);
        EXPECT_EQ(clipboard(), title + "\n\r" + c.accounts[0] + "\rTOTAL = 1\r");
    }
}

TEST_F(IncomeQueriesTest, StatisticsCountEveryStatusAndEachChargeOfTheCategory) {
    // The counts of accounts charged are counts of entries. Adams has two category 3 entries of
    // $45.00, which makes 2 and $90.00; the families have 60, -5 and 30, which makes 3 and $85.00.
    // That adds up to 5 and $175.00, though only three accounts are involved. The $20.00 in
    // category 5 stays out.
    boxes().expectMessage(
        "Analysis of Category 3 TUITION", Answer::OK,
        "Accounts Paid = 1\r\nAccounts Never Posted = 1\r\nAccounts with A Zero Balance = 1\r\n"
        "Accounts with A Credit Balance = 1\r\nAccounts with A Balance Due = 1\r\n\r\n"
        "Student Accounts Charged = 2\r\nStudent Amount Charged =      $90.00\r\n\r\n"
        "Family Accounts Charged = 3\r\nFamily Amount Charged =      $85.00\r\n\r\n"
        "Total Amount Charged =     $175.00\r\n\r\n(A list of the 5 Accounts Charged\r\n"
        "has been sent to Windows ClipBoard.)");
    CategoryStatistics(env.ctx, tuition);
    // Adams and Baker appear twice in the list, once for each entry, so their lines are built once
    // and used again.
    const QString adams = QString(3, ' ') + padTo("Adams, Amy", 30) + "\t";
    const QString baker = QString(3, ' ') + padTo("Baker", 30) + "\t";
    EXPECT_EQ(clipboard(), "List of Accounts Charged for 3 TUITION\n\r" + adams + "     $45.00\r" +
                               adams + "     $45.00\r" + "  \r" + baker + "     $60.00\r" + baker +
                               "     -$5.00\r" + QString(3, ' ') + padTo("Evans", 30) +
                               "\t     $30.00\r" + "   \rTotal Charged:     $175.00\r" +
                               "Compiled: 9/3/2024\r");
}

TEST_F(IncomeQueriesTest, ClassPaymentAnalysisNeedsAFontAndAClassThatExists) {
    // The last argument says whether a font has been chosen. Without one the report stops before
    // it asks for a class, so only the error box is queued.
    boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, "Font/Font Size not selected.");
    ClassPaymentAnalysis(env.ctx, tuition, false);
    // Class 2 was deleted, 8 is one past the last class, 0 is below the first, and 99999 does not
    // fit in 16 bits. All four must end in the same message.
    for (const char* bad : {"2", "8", "0", "99999"}) {
        boxes().expectInput("Class Analysis", bad, "(1 thru Max 7)");
        boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, "No Such Class Number");
        ClassPaymentAnalysis(env.ctx, tuition, true);
    }
    boxes().expectInput("Class Analysis", "3");
    // Cancel at this point leaves the printer untouched: no document has been started yet.
    boxes().expectMessage("Class Analysis", Answer::Cancel, "This report is a printout only");
    ClassPaymentAnalysis(env.ctx, tuition, true);
    EXPECT_TRUE(env.fakes.printing.documents().empty());
}

// The $60.00 that family 1 paid once is shown for Baker and again for Dunn, so adding up the
// column would not give the money received. Carter is in class 3 without a payment and gets the
// star and 0.00. Ford is in class 7 and is left out.
TEST_F(IncomeQueriesTest, ClassPaymentAnalysisListsFamilyPaymentsForEachMemberAndMarksNonPayers) {
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    const QString pdf = env.school.inData("class3.pdf");
    boxes().expectInput("Class Analysis", "3");
    boxes().expectMessage("Class Analysis", Answer::OK);
    boxes().expectMessage("Printer Error", Answer::Yes);
    boxes().expectSaveFile("Save Printout As", pdf);
    boxes().expectMessage("? QUERY ?", Answer::OK,
                          "Finished.  A list of students registered in Class 3 with payments "
                          "credited to 3 TUITION has been printed and sent to the Clipboard.");
    ClassPaymentAnalysis(env.ctx, tuition, true);
    // The PDF text is compared with its blanks reduced to one; the exact column widths are checked
    // on the clipboard text below.
    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("3 Ballet I - Payments Received for 3 TUITION")) << text.toStdString();
    EXPECT_TRUE(text.contains("Adams, Amy 45.00 Sep-05")) << text.toStdString();
    EXPECT_TRUE(text.contains("Baker, Ben 60.00 Sep-06")) << text.toStdString();
    EXPECT_TRUE(text.contains("*Carter, Cy 0.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Dunn, Di 60.00 Sep-06")) << text.toStdString();
    EXPECT_FALSE(text.contains("Ford")) << text.toStdString();
    EXPECT_TRUE(text.contains("These students, registered in Class 3, have had these payments "
                              "credited to 3 TUITION."));
    EXPECT_EQ(clipboard(), "3 Ballet I - Payments Received for 3 TUITION\n\r" +
                               padTo("Adams, Amy", 30) + "     45.00  Sep-05\r" +
                               padTo("Baker, Ben", 30) + "     60.00  Sep-06\r" + " *" +
                               padTo("Carter, Cy", 30) + "      0.00\r" + padTo("Dunn, Di", 30) +
                               "     60.00  Sep-06\r");
}

// --- the analysis frame in the window --------------------------------------------------------

TEST_F(IncomeQueriesTest, AnalysisFrameKeepsItsCategoryAcrossReports) {
    // Runs three reports from one opened frame. The category is asked for once, so a report that
    // lost it would need an answer that is not queued.
    frmQuery w(env.ctx);
    analyseCategory3(w);
    EXPECT_TRUE(w.frameICA->isVisibleTo(&w));
    EXPECT_EQ(w.lblCategory->text(), "3 TUITION");
    EXPECT_FALSE(w.cmdOk->isEnabled());
    EXPECT_TRUE(w.optDP[1]->isEnabled());

    // Report 4 can only be displayed and report 5 only printed, so choosing one switches the
    // destination and disables the other button. Going on to 5 and then 0 shows that the choice is
    // set again each time and not left over.
    w.optICA_Click(4); // Display only
    EXPECT_TRUE(w.optDP[0]->isChecked());
    EXPECT_FALSE(w.optDP[1]->isEnabled());
    boxes().expectMessage("Analysis of Category 3 TUITION");
    w.cmdOk2_Click();
    // A report that shows only a box keeps the frame open for the next one. The list report
    // further down closes it, to make way for lst1.
    EXPECT_TRUE(w.frameICA->isVisibleTo(&w));

    w.optICA_Click(5); // Print only
    EXPECT_TRUE(w.optDP[1]->isChecked());
    EXPECT_FALSE(w.optDP[0]->isEnabled());
    boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, "Font/Font Size not selected.");
    w.cmdOk2_Click();

    w.optICA_Click(0);
    EXPECT_TRUE(w.optDP[0]->isChecked());
    boxes().expectMessage("? QUERY ?");
    w.cmdOk2_Click();
    EXPECT_FALSE(w.frameICA->isVisibleTo(&w));
    EXPECT_TRUE(w.lst1->isVisibleTo(&w));
    EXPECT_EQ(w.lst1->item(0)->text(), "ACCOUNTS PAID FOR 3 TUITION");
}

TEST_F(IncomeQueriesTest, AnalysisFrameHidesTheQueryOptionsBeneathIt) {
    frmQuery w(env.ctx);
    analyseCategory3(w);
    ASSERT_TRUE(w.frameICA->isVisibleTo(&w));
    // The frame's rectangle is converted to window coordinates, because the picture is taken of
    // the whole window.
    const QRect area(w.frameICA->mapTo(&w, QPoint(0, 0)), w.frameICA->size());
    // grab() draws the window into a picture even though it was never shown. Converting to RGB32
    // drops the alpha channel, so that only colours are compared.
    const auto seen = [&] { return w.grab().toImage().copy(area).convertToFormat(QImage::Format_RGB32); };
    const QImage overOptions = seen();
    // With the options behind it hidden, the frame's area must look exactly as before. Any
    // difference means that something of them showed through or was drawn over the frame.
    w.frmFrame0->hide();
    EXPECT_EQ(overOptions, seen());
}
