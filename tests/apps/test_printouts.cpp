// The test of every printout, and the rows of the receivables printouts.

#include "everyprintout.h"
#include "core/data/returnaddress.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "receivables/cardlist.h"
#include "receivables/cardrun.h"
#include "receivables/classlist.h"
#include "receivables/creditlist.h"
#include "receivables/eftlists.h"
#include "receivables/eftrun.h"
#include "receivables/eftschool.h"
#include "receivables/masterlist.h"
#include "receivables/receivables.h"
#include "receivables/runschool.h"
#include "receivables/statement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace bv::test {
namespace {

using platform::Answer;

// --- receivables -------------------------------------------------------------

void EftPostingReport(const AtFont& font) {
    // ASSERT_ macros return from the function they stand in, which is why the printout functions
    // are void. A posting that failed stops here before its result is printed, while an EXPECT_
    // that fails still lets the printed texts be checked. The expected total is the sum of the two
    // rows, 120.00 + 50.00 = 170.00.
    EftSchool s;
    font.start(s.env);
    const EftRunSpec spec = s.spec();
    const EftRunResult r = PostEftRun(s.ctx, spec, s.day);
    ASSERT_TRUE(r.ok);
    PrintSupport print(s.ctx);
    EXPECT_TRUE(PrintEftRunReport(s.ctx, print, spec, r, s.day));
    font.printed(s.env, {"Smith, Jo", "120.00", "Baker, Lee", "50.00", "Total = $170.00"});
}

// Jo (57) and the Bakers (45) on the automatic card list with their cards:
// Jo's tuition 1,085.00 and 108.25 SHOP due on Visa, the Bakers' 10.00 SHOP on Discover.
struct CardSchool : MoneySchool {
    CardSchool() {
        {
            // setUp lives until the closing brace of this block, so every raw file write happens
            // while it exists and the files are opened only after it is gone.
            DirectPostingWrites setUp;
            auto all = env.school.readRecords<StudentRecord>(students());
            // Index 1 is Jo's row, so the base school must supply at least two students.
            all[1].Flags = "1000";
            all[1].Tuition = money("1085");
            all[1].Balances[5] = money("108.25");
            all[1].Statuses[5] = "+";
            QByteArray b;
            // All the students are encoded again in the order they were read, so each keeps its
            // position in the file.
            for (const auto& r : all)
                b += r.encode();
            env.school.writeFile(students(), b);
            FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
            f.Flags = "1000000";
            f.Balances[5] = money("10");
            f.Statuses[5] = "+";
            // The family file is written from this one record alone, so the Bakers are its only
            // family.
            env.school.writeFile(families(), f.encode());
            env.school.appendRecords(
                cards(),
                QList<CreditCardOnFile>{
                    cardOnFile("F", 45, "6011000000000004", "01/29", "Lee Baker"),
                    cardOnFile("S", 57, "4111111111111111", "12/29", "Jo Smith")});
        }
        // The files are opened after the rewrite, so the open files start from the changed
        // balances. The checks are EXPECT_ because a constructor can't use the ASSERT_ macros.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    }
    QString cards() const { return env.school.inYearStudio("2811.dat"); }
};

void CardPostingReports(const AtFont& font) {
    CardSchool s;
    font.start(s.env);
    const QDate day(2024, 9, 3);
    // The text carries category 5 and the sum of what both cards owe in it: 108.25 + 10.00 =
    // 118.25. Jo's tuition of 1,085.00 is not part of this run.
    const CardRunSpec spec = CardRunSpecFor(s.ctx, 4, QStringLiteral(" 5 SHOP        $118.25"));
    const CardRunResult r = PostCardRun(s.ctx, spec, s.cards(), day);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.count, 2);
    PrintSupport print(s.ctx);
    EXPECT_TRUE(PrintCardRunReports(s.ctx, print, spec, r, day));
    font.printed(s.env, {"Smith, Jo", "108.25", "Baker, Lee", "10.00", "$118.25"});
}

void EftDayReport(const AtFont& font) {
    EftSchool s;
    font.start(s.env);
    // The transfers come before the log is read, because the report prints what the log holds for
    // that day. The two totals are expected apart, $50.00 and -$20.00, not netted to $30.00.
    ASSERT_TRUE(s.transfer("50", false, "TUITION"));
    ASSERT_TRUE(s.transfer("20", true, "Adj refund COSTUMES"));
    const auto report = ReadEftDayLog(s.st, "09-03-24");
    // The report is dereferenced below, so an empty answer has to end the test here.
    ASSERT_TRUE(report);
    PrintSupport print(s.ctx);
    EXPECT_TRUE(PrintEftDayReport(s.ctx, print, *report, "09/03/2024", "09-03-24"));
    font.printed(s.env, {"Adj refund COSTUMES", "50.00", "= $50.00", "= -$20.00"});
}

void EftAccountList(const AtFont& font) {
    EftSchool s;
    font.start(s.env);
    // Student and family numbers are both set up in s.st before the listing is built from that
    // same state.
    LoadStudentNumbers(s.st);
    BuildFamilyNumbers(s.st);
    PrintSupport print(s.ctx);
    EXPECT_TRUE(PrintEftAccountList(s.ctx, print, BuildEftListing(s.st, false).prints));
    // One number is expected with only its last four digits showing, xxxx2222.
    font.printed(s.env, {"Smith, Jo", "xxxx2222", "123456789", "There are 4 EFT Accounts"});
}

// forms: PrintEftRegistrationForms or PrintPrivacyPolicies.
void EftForm(const AtFont& font, int (*forms)(AppContext&, int), const QStringList& texts) {
    EftSchool s;
    s.st.config.SchoolName = "Brelvano School of Dance and Performing Arts";
    font.start(s.env);
    // One copy is asked for, and the function must answer 1.
    EXPECT_EQ(forms(s.ctx, 1), 1);
    font.printed(s.env, texts);
}

void CardPaymentList(const AtFont& font) {
    CardSchool s;
    font.start(s.env);
    const CardListing listing = BuildCardListing(s.ctx, s.cards(), true);
    PrintSupport print(s.ctx);
    ASSERT_TRUE(PrintCardList(s.ctx, print, listing));
    // The total is 1,085.00 + 120.00 = 1,205.00. The SHOP amounts that CardSchool sets, 108.25 and
    // 10.00, are not in it. The Bakers' 120.00 comes from the base school's family record, since
    // CardSchool changes only their flags and SHOP slot.
    font.printed(s.env, {"Smith, Jo", "1,085.00", "Baker, Lee", "120.00", "$1,205.00"});
}

CategoryChecks AllCategories() {
    // The braces start every slot as false. The loop then sets 1 to 5, because slots go by
    // category number, and slot 0 stays false.
    CategoryChecks c{};
    for (int n = 1; n <= 5; ++n)
        c[std::size_t(n)] = true;
    return c;
}

void MasterReceivablesList(const AtFont& font) {
    RunSchool s;
    font.start(s);
    const MasterARList list = BuildMasterARList(s.ctx, AllCategories(), false);
    PrintSupport print(s.ctx);
    // PrintMasterARList is given a job that is already open, so the test starts it and picks the
    // font first. A null answer means there is no job to print on, and the test ends.
    ASSERT_NE(print.StartPrintJob("Accounts Receivable"), nullptr);
    print.UsePrintFont();
    PrintMasterARList(s.ctx, print, list, ReadReceivableCategories(s.ctx), true);
    font.printed(s, {"Smith, Jo", "100.00", "25.00", "Baker, Lee", "150.00", "12.50",
                     "Total Accounts Receivable"});
}

void CreditBalanceList(const AtFont& font) {
    RunSchool s;
    font.start(s);
    // The same 0 goes to the builder, the title and the printer, so all three speak of the same
    // choice of categories.
    const MasterARList list = BuildCreditBalanceList(s.ctx, 0);
    const ReceivableCategories categories = ReadReceivableCategories(s.ctx);
    PrintSupport print(s.ctx);
    ASSERT_NE(print.StartPrintJob(CreditReportTitle(0, categories)), nullptr);
    print.UsePrintFont();
    PrintCreditBalanceList(s.ctx, print, list, categories, 0, false);
    font.printed(s, {"Evans, Kai", "-15.00", "Cole, Max", "-20.00"});
}

void ClassReceivablesLists(const AtFont& font) {
    RunSchool s;
    font.start(s);
    const QList<ClassARList> lists = BuildClassARLists(s.ctx, {3, 11}, AllCategories());
    PrintSupport print(s.ctx);
    // The printer gets the same category checks the lists were built with.
    ASSERT_TRUE(PrintClassARLists(s.ctx, print, lists, ReadReceivableCategories(s.ctx),
                                  AllCategories(), true));
    font.printed(s, {"Smith, Jo", "100.00", "25.00", "Fox, Lu", "40.00"});
}

// Jo owes tuition and costumes and holds a shop credit; the Bakers owe two categories.
struct StatementSchool : ARSchool {
    // Both statement tests pass this as the last argument of PrintOneStatement, and neither checks
    // its value.
    Currency billed;
    // A template, because student and family records are separate types with the same two arrays.
    // Amount and status are set together so that a slot's sign and status agree: "+" for money
    // owed, "-" for a credit.
    template <class R> static void owe(R& r, int n, const char* amount, const char* status) {
        r.Balances[std::size_t(n)] = money(amount);
        r.Statuses[std::size_t(n)] = status;
    }
    StatementSchool() {
        state.config.LocationNames = QStringList{"Brelvano Dance Studio"};
        state.config.StatementDate = "Sep 03 2024";
        state.config.StatementDueDate = "Oct 01 2024";
        StudentRecord jo = studentNo(57);
        owe(jo, 1, "1100", "+");
        owe(jo, 3, "25", "+");
        // This credit is left out of the amount the student test passes: 1100 + 25 = 1125, not
        // 1115.
        owe(jo, 5, "-10", "-");
        FamilyRecord f = familyNo(45);
        owe(f, 1, "150", "+");
        owe(f, 3, "12.5", "+");
        // Lives to the end of the constructor, so it covers both puts and the return address.
        DirectPostingWrites setUp;
        // Records are put by their position in the file, not by student or family number. Family
        // 45 goes to position 1, which FamilyStatement uses again.
        EXPECT_TRUE(state.files.StudentFile->put(positionOf(57), jo));
        EXPECT_TRUE(state.files.FamilyFile->put(1, f));
        ReturnAddressRecord r;
        r.Line1 = "Brelvano School of Dance";
        r.Line2 = "12 Pine Street, Springfield";
        r.Telephone = "555-0199";
        // Stored here so that options() can read it back.
        EXPECT_TRUE(WriteReturnAddress(ctx, r));
    }
    StatementOptions options() {
        StatementOptions o;
        // Category 4 stays unchecked; no balance is set in it here.
        for (int n : {1, 2, 3, 5})
            o.checked[std::size_t(n)] = true;
        o.balanceDue = true;
        o.categories = ReadReceivableCategories(ctx);
        o.returnAddress = ReadReturnAddress(state);
        o.lateFeeBox = true;
        o.LateFeeAmount = *Currency::parse("10");
        o.StatementMessageLine1 = "Thank you for your prompt payment.";
        return o;
    }
};

void StudentStatement(const AtFont& font) {
    StatementSchool s;
    font.start(s);
    PrintSupport print(s.ctx);
    // The record is named by kind and file position. The late fee from options() comes on top of
    // the amount passed in: 1,125.00 + 10.00 = 1,135.00.
    EXPECT_EQ(PrintOneStatement(s.ctx, print, s.options(),
                                {'S', s.positionOf(57), money("1125")}, s.billed),
              StatementOutcome::Printed);
    font.printed(s, {"Smith, Jo", "$1,100.00", "$25.00", "$1,125.00 + Late Fee", "$10.00",
                     "$1,135.00", "Thank you for your prompt payment."});
}

void FamilyStatement(const AtFont& font) {
    StatementSchool s;
    font.start(s);
    PrintSupport print(s.ctx);
    // The amount is the sum of the two balances, 150 + 12.5 = 162.5, and the late fee of 10 makes
    // it 172.50.
    EXPECT_EQ(PrintOneStatement(s.ctx, print, s.options(), {'F', 1, money("162.5")}, s.billed),
              StatementOutcome::Printed);
    font.printed(s, {"Baker-Smith, Jo", "$150.00", "$12.50", "$172.50"});
}

// A printout is tested only if it has a row here, since this table is what the macro at the end
// hands to the tests.
const Printout kReceivables[] = {
    {"EftPostingReport", EftPostingReport},
    {"CardPostingReports", CardPostingReports},
    {"EftDayReport", EftDayReport},
    {"EftAccountList", EftAccountList},
    {"EftRegistrationForm",
     [](const AtFont& f) {
         // EftForm takes two more arguments than a row's function may have, so a lambda fills them
         // in.
         EftForm(f, PrintEftRegistrationForms,
                 {"Electronic Payment (EFT) Registration Form", "CHECKING / SAVINGS"});
     }},
    {"PrivacyPolicy",
     [](const AtFont& f) {
         EftForm(f, PrintPrivacyPolicies, {"Privacy Policy", "Information Quality"});
     }},
    {"CardPaymentList", CardPaymentList},
    {"MasterReceivablesList", MasterReceivablesList},
    {"CreditBalanceList", CreditBalanceList},
    {"ClassReceivablesLists", ClassReceivablesLists},
    {"StudentStatement", StudentStatement},
    {"FamilyStatement", FamilyStatement},
};

} // namespace

TEST_P(EveryPrintout, KeepsEveryLineOnThePage) {
    // The checks themselves are made inside the printout's function, through the AtFont it is
    // given.
    const auto& [printout, size] = GetParam();
    printout.print(AtFont{size});
}

// No printer: "Operation has been completed." comes only after the PDF file
// was written, never after the offer was refused or the file cancelled.
TEST_P(WithoutAPrinter, SaysItIsDoneOnlyWhenTheFileWasWritten) {
    const auto& [printout, answer] = GetParam();
    // The folder and its contents are deleted when this object goes, so it must outlive the print
    // call.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    printout.print(AtFont{0, answer, folder.path()});
}

namespace {
// Unnamed namespaces in one source file are the same namespace, so kReceivables from the first one
// is visible here.
BV_PRINTOUT_TABLE(Receivables, kReceivables);
} // namespace
} // namespace bv::test
