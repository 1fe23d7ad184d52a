/*
 * Runs the postings that touch many accounts at once (global charges, late fees, taking a charge
 * back, adjustments) and checks who is changed, by how much, and that a run is done completely or
 * not at all. Tests give a GlobalSchool its balances and statuses, call one posting function on
 * its context, and compare the result count, records, ledgers and, for charges, the clipboard
 * list. In the last part the same five runs are repeated with writes refused or stopped through
 * postingWriteFault. The school's files must then equal their state before the run, and balances
 * must agree with the ledger entries after it. Balances set without matching entries would break
 * that last check.
 */
#include "core/data/postingjournal.h"
#include "globalschool.h"
#include "income/globalpostings.h"
#include "support/syncorder.h"

#include <QFileInfo>
#include <random>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The list that a charge run leaves on the clipboard begins with this, %1 being the category name.
// The heading ends in "\n\r" while the account lines end in "\r\n", so the two must not be made
// alike.
const QString Header = QStringLiteral("Charges Posted to %1 on 9/3/2024 10:00:00 AM\n\r \n\r");

// Each letter's place in "VP+Z-" is its index in the statuses: "+-" ticks boxes 2 and 4. Only
// these five letters may be passed, because any other gives the index -1.
PostToBoxes boxes(bool students, bool families, const char* statuses) {
    PostToBoxes b;
    b.students = students;
    b.families = families;
    const QString letters = QStringLiteral("VP+Z-");
    for (QChar c : QString::fromLatin1(statuses))
        b.statuses[static_cast<std::size_t>(letters.indexOf(c))] = true;
    return b;
}

// The school with a status letter of its own in category 1 for each student:
// Pat "P", Pam "+" (50), Zoe "Z", Mo "-" (-100); the family Em "-" (-80).
void setStatuses(GlobalSchool& s) {
    // set takes the position in the file, counted from 1, not the account number: position 2 is
    // Pat, student 11. Val at position 1 is left alone and so stays "V", never posted.
    s.set(false, 2, 1, "0", "P");
    s.set(false, 3, 1, "50", "+");
    s.set(false, 4, 1, "0", "Z");
    s.set(false, 5, 1, "-100", "-");
    s.set(true, 3, 1, "-80", "-");
}

// Balances and statuses of every account must agree with their ledgers: each
// category's balance is the sum of its entries (the school starts at 0, with no
// transactions).
void expectLedgersAgree(const GlobalSchool& s) {
    // Adds up one account's ledger by category and compares each sum with the stored balance. A
    // balance without entries fails just as entries without a balance do.
    auto check = [&](bool family, int number, const CategoryBalances& balances) {
        // 21 places, so that categories 1 to 20 serve as indexes directly.
        std::array<Currency, 21> sum{};
        for (const AccountLedgerEntry& e : s.entries(family, number))
            sum[static_cast<std::size_t>(e.Category)] += e.Amount;
        for (int c = 1; c <= 20; ++c)
            EXPECT_EQ(balances[c], sum[static_cast<std::size_t>(c)])
                << (family ? "family " : "student ") << number << " category " << c;
    };
    for (const StudentRecord& r : s.studentRecords())
        check(false, r.Number, r.Balances);
    for (const FamilyRecord& r : s.familyRecords())
        check(true, r.Number, r.Balances);
    // With no transactions file, the entries alone must explain every balance, and none of the
    // runs may create one.
    EXPECT_FALSE(QFileInfo::exists(s.env.school.inYearStudio("TRANS.DAT")));
}

} // namespace

// Each status box alone, the modes, families in a class, the per-member
// posting to families: who is charged, in which order, and how much.
TEST(GlobalCharges, WhoIsCharged) {
    // The expected lines list students first and then families, each in file order. For category 1
    // every account is charged its own tuition, 100.00 for the students and 80.00 for Em. Category
    // 2 has the fixed price 40, and category 3 takes the amount given with the charge.
    struct Case {
        const char* what;
        GlobalChargeMode mode;
        int category;
        const char* statuses;
        bool students, families;
        QStringList lines;
        int classNumber = 0;
        const char* code = "";
        // Whether a family is charged once, or once for each member in the class. Class 2 has two
        // members of Ken's family, so false gives him two lines of 40.00.
        bool once = true;
        // Selects PostChargePerMember, which charges families by their members. Ken gets two lines
        // and Em, who has none, is passed over, though an ordinary family charge includes her.
        bool perMember = false;
        const char* amount = "0";
    };
    const auto All = GlobalChargeMode::All, Class = GlobalChargeMode::Class,
               Code = GlobalChargeMode::Code;
    // Codes are compared with case: "A" finds Val and Ken's family, "a" finds Pat. Status boxes
    // limit the per-member posting as well, so with only "P" ticked nobody is charged.
    const Case cases[] = {
        {"balance due only", All, 1, "+", true, false, {"Plus, Pam\t100.00"}},
        {"never posted only; tuition 0 passed over",
         All,
         1,
         "V",
         true,
         false,
         {"Vee, Val\t100.00"}},
        {"paid only", All, 1, "P", true, false, {"Pay, Pat\t100.00"}},
        {"zero only", All, 1, "Z", true, false, {"Zed, Zoe\t100.00"}},
        {"credit only", All, 1, "-", true, false, {"Minus, Mo\t100.00"}},
        {"family credit only", All, 1, "-", false, true, {"Empty, Em\t80.00"}},
        {"fixed, everyone",
         All,
         2,
         "VP+Z-",
         true,
         true,
         {"Vee, Val\t40.00", "Pay, Pat\t40.00", "Plus, Pam\t40.00", "Zed, Zoe\t40.00",
          "Minus, Mo\t40.00", "Nil, Ned\t40.00", "Kid, Ken\t40.00", "Empty, Em\t40.00"}},
        {"class 2, each member",
         Class,
         2,
         "V",
         true,
         true,
         {"Vee, Val\t40.00", "Kid, Ken\t40.00", "Kid, Ken\t40.00"},
         2,
         "",
         false},
        {"class 2, once", Class, 2, "V", true, true, {"Vee, Val\t40.00", "Kid, Ken\t40.00"}, 2},
        {"class 3", Class, 2, "V", true, true, {"Kid, Ken\t40.00"}, 3},
        {"code A", Code, 2, "V", true, true, {"Vee, Val\t40.00", "Kid, Ken\t40.00"}, 0, "A"},
        {"code a", Code, 2, "V", true, true, {"Pay, Pat\t40.00"}, 0, "a"},
        {"variable, families once",
         All,
         3,
         "V",
         false,
         true,
         {"Kid, Ken\t12.50", "Empty, Em\t12.50"},
         0,
         "",
         true,
         false,
         "12.50"},
        {"variable, families per member",
         All,
         3,
         "V",
         false,
         true,
         {"Kid, Ken\t12.50", "Kid, Ken\t12.50"},
         0,
         "",
         true,
         true,
         "12.50"},
        {"per member in class 3",
         Class,
         3,
         "V",
         false,
         true,
         {"Kid, Ken\t12.50"},
         3,
         "",
         true,
         true,
         "12.50"},
        {"per member with code A",
         Code,
         3,
         "V",
         false,
         true,
         {"Kid, Ken\t12.50"},
         0,
         "A",
         true,
         true,
         "12.50"},
        {"per member, status box not ticked",
         All,
         3,
         "P",
         false,
         true,
         {},
         0,
         "",
         true,
         true,
         "12.50"},
    };
    // Both tables are indexed by category number, so place 0 is only a filler.
    const char* names[] = {"", "TUITION", "RECITAL", "COSTUMES"};
    const char* kinds[] = {"", "T", "40", "V"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new school for each case, because a charge changes the balances and statuses that
        // decide who is charged next.
        GlobalSchool s;
        setStatuses(s);
        GlobalCharge g;
        g.mode = c.mode;
        g.category = c.category;
        g.categoryName = QString::fromLatin1(names[c.category]);
        g.kind = QString::fromLatin1(kinds[c.category]);
        g.amount = money(c.amount);
        g.classNumber = c.classNumber;
        g.code = QString::fromLatin1(c.code);
        g.description = "Fall";
        g.boxes = boxes(c.students, c.families, c.statuses);
        g.familyPostOnce = c.once;
        const GlobalRunResult r =
            c.perMember ? PostChargePerMember(s.ctx, g) : PostGlobalCharge(s.ctx, g);
        EXPECT_TRUE(r.ok);
        // Counts charges, not accounts: a family charged for two members counts twice.
        EXPECT_EQ(r.count, c.lines.size());
        QString list = Header.arg(QString::fromLatin1(names[c.category]));
        for (const QString& l : c.lines)
            list += l + "\r\n";
        EXPECT_EQ(s.env.fakes.clipboard.text(), list);
        EXPECT_EQ(s.env.fakes.clipboard.history().size(), 2); // cleared, then set once
        // The journal exists only while a posting is under way; one left behind would have the
        // posting taken back at the next start.
        EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(s.env.school.yearStudioFolder())));
    }
}

// The bytes of the entry and the record; "T" to minus the tuition.
TEST(GlobalCharges, EntriesAndRecordsAsStored) {
    GlobalSchool s;
    setStatuses(s);
    // The records as they were become the pattern for the expected files, so that only the
    // intended changes need to be written out.
    const auto studentsBefore = s.studentRecords();
    const auto familiesBefore = s.familyRecords();
    GlobalCharge g;
    g.category = 1;
    g.categoryName = "TUITION";
    g.kind = "T";
    g.description = legacy::padTo("Fall tuition", 16);
    // Ticks balance due and credit: that is Pam with 50, Mo with -100 and the family Em with -80.
    g.boxes = boxes(true, true, "+-");
    ASSERT_TRUE(PostGlobalCharge(s.ctx, g).ok);

    AccountLedgerEntry e;
    e.EntryDate = Sep3;
    e.Category = 1;
    e.Amount = money("100");
    e.Description = "Fall tuition    ";
    EXPECT_EQ(s.env.school.readFile(s.ledger(false, 12)), e.encode()); // Pam
    EXPECT_EQ(s.env.school.readFile(s.ledger(false, 14)), e.encode()); // Mo
    e.Amount = money("80");
    EXPECT_EQ(s.env.school.readFile(s.ledger(true, 42)), e.encode()); // Em
    // Val has never been posted and that box is not ticked, so no ledger file may appear for her
    // number 10.
    EXPECT_FALSE(QFileInfo::exists(s.ledger(false, 10)));

    QList<StudentRecord> students = studentsBefore;
    // 50 owed plus 100 tuition. The status "+" was right already and stays.
    students[2].Balances[1] = money("150");
    students[4].Balances[1] = Currency(); // minus the tuition: paid
    students[4].Statuses[1] = "P";
    QByteArray expected;
    for (const auto& r : students)
        expected += r.encode();
    // The whole file is compared, so a change to any other record or field would show too.
    EXPECT_EQ(s.env.school.readFile(s.students()), expected);
    QList<FamilyRecord> families = familiesBefore;
    families[2].Balances[1] = Currency();
    families[2].Statuses[1] = "+"; // a family is never marked paid by a global charge
    expected.clear();
    for (const auto& r : families)
        expected += r.encode();
    EXPECT_EQ(s.env.school.readFile(s.families()), expected);
}

// One damaged ledger stops a global charge before anything stays posted: the
// box names the file, the account it belongs to and the way out (that
// account's ledger window and its Delete All Charges); every file is as
// before, the damaged one included.
TEST(GlobalCharges, ADamagedLedgerNamesItsAccountAndTheWayOut) {
    struct Case {
        bool family;
        int number;
        const char* file;
        const char* account;
    };
    for (const Case& c : {Case{false, 12, "ST12.DAT", "Pam Plus (student 12)"},
                          Case{true, 42, "FM42.DAT", "Em Empty (family 42)"}}) {
        SCOPED_TRACE(c.file);
        GlobalSchool s;
        // A readable entry followed by one of category 25, outside 1 to 20. The ledger is damaged
        // only in part, and the run must still stop.
        s.addEntry(c.family, c.number, entry(Sep3, 1, "10", "Lesson"));
        s.addEntry(c.family, c.number, entry(Sep3, 25, "5", "bad"));
        const auto before = s.files();
        GlobalCharge g;
        g.category = 3;
        g.categoryName = "COSTUMES";
        g.kind = "V";
        g.amount = money("12.5");
        // All boxes are ticked for students and families, so accounts ahead of the damaged one are
        // due a charge as well and must come out unchanged.
        g.boxes = boxes(true, true, "VP+Z-");
        s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                          QString(c.file) + " is damaged (");
        EXPECT_FALSE(PostGlobalCharge(s.ctx, g).ok);
        s.env.fakes.dialogs.verifyAllUsed();
        const QString text = s.env.fakes.dialogs.shown().back().text;
        EXPECT_TRUE(text.contains(QString("The charges ledger of %1 is damaged").arg(c.account)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString("(the Ledger button of the %1 window, or Ctrl+L there)")
                                      .arg(c.family ? "family" : "student")))
            << text.toStdString();
        EXPECT_TRUE(text.contains("choose Delete All Charges, which clears the ledger"))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith("so every account is as it was before.")) << text.toStdString();
        auto after = s.files();
        // Leaves the journal out of the comparison; only the school's own files have to match.
        after.remove("POSTING.JNL");
        EXPECT_EQ(after, before);
    }
}

// --- the late fee ---------------------------------------------------------------------------

TEST(LateFee, FeeOnAnAmountDue) {
    // A percentage is rounded to the cent with halves going up: 1.5% of 11.00 is 0.165 and becomes
    // 0.17, and 10% of 0.35 is 0.035 and becomes 0.04. A fixed fee ignores the amount due, so 0.35
    // and 5000 both cost 10.00.
    struct Case {
        bool percent;
        const char* value;
        const char* due;
        const char* fee;
    };
    const Case cases[] = {
        {true, "1.5", "123.45", "1.85"}, {true, "1.5", "10.00", "0.15"},
        {true, "1.5", "11.00", "0.17"},  {true, "10", "0.35", "0.04"},
        {false, "10", "0.35", "10.00"},  {false, "10", "5000", "10.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due);
        LateFee fee{4, c.percent, money(c.value)};
        EXPECT_EQ(LateFeeOn(fee, money(c.due)), money(c.fee));
    }
    EXPECT_EQ(LateFeeText(LateFee{4, true, money("1.5")}), "1.50% of the amount due");
    EXPECT_EQ(LateFeeText(LateFee{4, false, money("10")}), "10.00");
}

TEST(LateFee, TheCategoryAndTheDescription) {
    // The percent sign in the category's name makes the fee a percentage, and the 1.5 becomes its
    // value.
    GlobalSchool s(" 4 LATE FEE%", "1.5");
    IncomeCategories cats = ReadIncomeCategories(IncomeCategoryFilePath(s.st));
    const auto fee = FindLateFee(cats);
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->category, 4);
    EXPECT_TRUE(fee->percent);
    EXPECT_EQ(fee->value, money("1.5"));
    EXPECT_EQ(LateFeeDescription(IncomeCategoryListLine(cats, 3)), "(3 COSTUMES)");
    EXPECT_EQ(LateFeeDescription(IncomeCategoryListLine(cats, 12)), "(2 EXAMS)");
    // The late fee category is found by its name. With the name replaced by dashes there is none,
    // and the answer is empty.
    cats.names[4] = " 4 ---------";
    EXPECT_FALSE(FindLateFee(cats));
}

// Skip Yes and No with a LATE FEE balance of 5.00, a credit and 0; students in
// a family only through their family.
TEST(LateFee, WhoGetsTheFee) {
    // skip decides about accounts that already owe a late fee: true passes them over, false adds
    // another.
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        GlobalSchool s;
        for (int p : {1, 2, 3, 4})
            s.set(false, p, 1, "50", "+"); // all four owe tuition
        s.set(false, 7, 1, "50", "+");     // Kim, in a family
        s.set(true, 1, 1, "200", "+");     // Ken owes
        s.set(false, 2, 4, "5", "+");      // Pat owes a late fee
        s.set(false, 3, 4, "-3", "-");     // Pam has a late-fee credit
        s.set(false, 4, 4, "0", "Z");      // Zoe none
        // A fixed fee of 10 in category 4, charged for tuition owed in category 1.
        const LateFee fee{4, false, money("10")};
        const GlobalRunResult r =
            PostLateFee(s.ctx, fee, 1, " " + QStringLiteral(" 1 TUITION  "), skip);
        ASSERT_TRUE(r.ok);
        const auto st = s.studentRecords();
        EXPECT_EQ(st[0].Balances[4], money("10"));              // Val: no fee before
        // Pat already owes 5 in late fees: it stays 5 when skipping, otherwise 5 + 10 = 15.
        EXPECT_EQ(st[1].Balances[4], money(skip ? "5" : "15")); // Pat
        EXPECT_EQ(st[2].Balances[4], money("-3"));              // Pam: credit, never
        EXPECT_EQ(st[3].Balances[4], money("10"));              // Zoe
        EXPECT_EQ(st[4].Balances[4], Currency());               // Mo owes nothing
        EXPECT_EQ(st[6].Balances[4], Currency());               // Kim: in a family
        EXPECT_EQ(st[0].Statuses[4], "+");
        // Ken's family is charged for its own tuition debt, while Kim's debt as a student counts
        // for nothing because she belongs to a family.
        EXPECT_EQ(s.familyRecords()[0].Balances[4], money("10")); // Ken
        // Val, Zoe and Ken make 3; Pat is the fourth when nothing is skipped.
        EXPECT_EQ(r.count, skip ? 3 : 4);
        const auto e = s.entries(false, 10);
        ASSERT_EQ(e.size(), 1);
        // The category the fee was charged for, in brackets and padded to the 16 places of a
        // ledger description.
        EXPECT_EQ(e[0].Description, "(1 TUITION)     ");
        EXPECT_EQ(e[0].Category, 4);
        EXPECT_EQ(e[0].EntryDate, Sep3);
    }
}

// --- taking back a global charge -----------------------------------------------------------

TEST(DeleteGlobalCharge, RefusedAnswers) {
    // Single digits for month and day are refused for their form. 13/45/2009 has the right form
    // but is no date, and gets the other text. An empty answer means accepted.
    EXPECT_EQ(GlobalChargeDateProblem("7/3/2009"), "You did not enter a correct date.");
    EXPECT_EQ(GlobalChargeDateProblem("13/45/2009"), "You did not enter a correct date format.");
    EXPECT_EQ(GlobalChargeDateProblem("09/03/2024"), "");
    GlobalSchool s;
    const IncomeCategories cats = ReadIncomeCategories(IncomeCategoryFilePath(s.st));
    int category = 0;
    EXPECT_EQ(GlobalChargeCategoryProblem("0", cats, &category),
              "Category numbers are between 1 and 20.");
    EXPECT_EQ(GlobalChargeCategoryProblem("21", cats, &category),
              "Category numbers are between 1 and 20.");
    // In range but not in use, which is told apart from a number outside 1 to 20.
    EXPECT_EQ(GlobalChargeCategoryProblem("7", cats, &category), "That is not a valid category.");
    // A refused answer leaves the caller's category untouched; it is set only together with the
    // empty answer below.
    EXPECT_EQ(category, 0);
    EXPECT_EQ(GlobalChargeCategoryProblem("2", cats, &category), "");
    EXPECT_EQ(category, 2);
}

TEST(DeleteGlobalCharge, EmptiesTheEntriesOfOwingAccounts) {
    // Both kinds of account first, then students alone, where the family's charge has to survive.
    for (LedgerAccounts which : {LedgerAccounts::Both, LedgerAccounts::Students}) {
        GlobalSchool s;
        // Pam: the global charge and an individual one of the same day, one of
        // another day and one of another category.
        for (const auto& e : {entry(Sep3, 1, "100", "Global"), entry(Sep3, 1, "30", "Single"),
                              entry(Sep3 + 1, 1, "20", "Later"), entry(Sep3, 2, "40", "Recital")})
            s.addEntry(false, 12, e);
        // Agrees with the entries above: 100 + 30 + 20 in category 1, and 40 in category 2.
        s.set(false, 3, 1, "150", "+");
        s.set(false, 3, 2, "40", "+");
        // Her balance in category 1 was never raised, so she owes nothing, and her matching entry
        // has to stay as it is.
        s.addEntry(false, 13, entry(Sep3, 1, "100", "Global")); // Zoe has paid: untouched
        s.addEntry(true, 40, entry(Sep3, 1, "100", "Global"));  // Ken owes 100
        s.set(true, 1, 1, "100", "+");
        const auto zoe = s.env.school.readFile(s.ledger(false, 13));
        std::vector<std::pair<int, int>> progress;
        const GlobalRunResult r = DeleteGlobalCharge(
            s.ctx, QDate(2024, 9, 3), 1, which, [&](int d, int t) { progress.emplace_back(d, t); });
        ASSERT_TRUE(r.ok);
        const auto pam = s.entries(false, 12);
        // Entries are emptied in place, not removed, so there are still four in the same order.
        ASSERT_EQ(pam.size(), 4);
        EXPECT_EQ(pam[0].Amount, Currency());
        EXPECT_EQ(pam[0].Description, "Posting Error   ");
        // The individual charge goes too. Date and category decide what is taken back, not the
        // description.
        EXPECT_EQ(pam[1].Amount, Currency());
        EXPECT_EQ(pam[2].Amount, money("20"));
        EXPECT_EQ(pam[3].Amount, money("40"));
        // 150 less the two emptied charges, 100 and 30, leaves 20, so Pam still owes and keeps
        // "+".
        EXPECT_EQ(s.studentRecords()[2].Balances[1], money("20"));
        EXPECT_EQ(s.studentRecords()[2].Statuses[1], "+");
        EXPECT_EQ(s.env.school.readFile(s.ledger(false, 13)), zoe);
        const bool families = which == LedgerAccounts::Both;
        EXPECT_EQ(s.familyRecords()[0].Balances[1], families ? Currency() : money("100"));
        // A family balance that comes down to nothing is marked "Z"; left out of the run, it keeps
        // "+".
        EXPECT_EQ(s.familyRecords()[0].Statuses[1], families ? "Z" : "+");
        EXPECT_EQ(s.entries(true, 40)[0].Amount, families ? Currency() : money("100"));
        // Counts accounts, not entries: Pam is one although two of her charges were emptied.
        EXPECT_EQ(r.count, families ? 2 : 1);
        // Progress goes by records read, ten students and three families, whether or not an
        // account has anything to take back.
        const int total = families ? 13 : 10;
        ASSERT_EQ(progress.size(), std::size_t(total));
        EXPECT_EQ(progress.back(), std::make_pair(total, total));
    }
}

// --- global adjustments ------------------------------------------------------------------------

TEST(GlobalAdjustment, AnswersAccepted) {
    // From 1 to 9000, both ends included. A comma is accepted only where it marks thousands, so
    // "1,250.00" is 1250 and "1,50" is refused.
    EXPECT_FALSE(AdjustmentAmount(""));
    EXPECT_FALSE(AdjustmentAmount("0.50"));
    EXPECT_FALSE(AdjustmentAmount("9000.01"));
    EXPECT_EQ(AdjustmentAmount("9000"), money("9000"));
    EXPECT_EQ(AdjustmentAmount("1"), money("1"));
    EXPECT_EQ(AdjustmentAmount("1,250.00"), money("1250"));
    EXPECT_FALSE(AdjustmentAmount("12abc"));
    EXPECT_FALSE(AdjustmentAmount("1,50"));
    // The second argument is the number of classes, and 0 means the answer was not accepted.
    EXPECT_EQ(ClassNumberAnswer("0", 3), 0);
    EXPECT_EQ(ClassNumberAnswer("4", 3), 0);
    EXPECT_EQ(ClassNumberAnswer("2.4", 3), 2);
    // "Adj " and the first twelve characters of the text fill the 16 places of a description.
    EXPECT_EQ(AdjustmentDescription("Overcharge in Septem"), "Adj Overcharge i");
}

TEST(GlobalAdjustment, WhoIsAdjusted) {
    struct Case {
        AdjustOperation op;
        // Counts only for the two class operations; the others pass 0.
        int classNumber;
        // Val 100, Pat 10, Pam 0, Zoe -30, Gus 50 (deleted), Kim 50 (in a family),
        // Ken 60, Al 60 (deleted family), Em 0.
        const char* expected; // balances of Val, Pat, Pam, Zoe, Gus, Kim, Ken, Al, Em
        int count;
    };
    // 25 is taken from each account that owes, even if it owes less: Pat goes from 10 to -15. Pam
    // with nothing owing and Zoe with a credit are left alone, as are Gus, who is deleted, and
    // Kim, who is in a family.
    const Case cases[] = {
        {AdjustOperation::Students, 0, "75 -15 0 -30 50 50 60 60 0", 2},
        {AdjustOperation::Families, 0, "100 10 0 -30 50 50 35 35 0", 2},
        {AdjustOperation::StudentsInClass, 2, "75 10 0 -30 50 50 60 60 0", 1},
        {AdjustOperation::FamiliesInClass, 2, "100 10 0 -30 50 50 35 60 0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.op));
        GlobalSchool s;
        s.set(false, 1, 3, "100", "+");
        s.set(false, 2, 3, "10", "+");
        s.set(false, 4, 3, "-30", "-");
        s.set(false, 6, 3, "50", "+");
        s.set(false, 7, 3, "50", "+");
        s.set(true, 1, 3, "60", "+");
        s.set(true, 2, 3, "60", "+");
        const GlobalRunResult r = PostGlobalAdjustment(s.ctx, c.op, c.classNumber, 3, money("25"),
                                                       "Overcharge in Septem");
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.count, c.count);
        const auto st = s.studentRecords();
        const auto fm = s.familyRecords();
        QStringList got;
        // Positions here count from 0, one less than in set. Index 4 is left out because Mo takes
        // no part in this test.
        for (int p : {0, 1, 2, 3, 5, 6})
            got << st[p].Balances[3].toPlain();
        for (int p : {0, 1, 2})
            got << fm[p].Balances[3].toPlain();
        EXPECT_EQ(got.join(' '), c.expected);
        if (c.op == AdjustOperation::Students) {
            EXPECT_EQ(st[0].Statuses[3], "+");
            // The status follows the new balance: -15 is a credit.
            EXPECT_EQ(st[1].Statuses[3], "-");
            const auto e = s.entries(false, 10);
            ASSERT_EQ(e.size(), 1);
            // Stored as a negative charge in the same category, so the sum of the entries still
            // gives the balance.
            EXPECT_EQ(e[0].Amount, money("-25"));
            EXPECT_EQ(e[0].Description, "Adj Overcharge i");
            EXPECT_EQ(e[0].Category, 3);
        }
        if (c.op == AdjustOperation::FamiliesInClass) {
            EXPECT_EQ(s.entries(true, 40).size(), 1); // once, with two members in the class
        }
    }
}

// --- all or nothing
// ----------------------------------------------------------------------------------

namespace {

using Run = std::function<GlobalRunResult(GlobalSchool&)>;

// The school with something owing, for every kind of run to change.
void owing(GlobalSchool& s) {
    // Each balance gets an entry of the same amount below. Without that, expectLedgersAgree would
    // fail before any run had done something wrong.
    s.set(false, 1, 1, "100", "+");
    s.set(false, 3, 1, "50", "+");
    s.set(true, 1, 1, "150", "+");
    s.addEntry(false, 10, entry(Sep3, 1, "100", "Fall"));
    s.addEntry(false, 12, entry(Sep3, 1, "50", "Fall"));
    s.addEntry(true, 40, entry(Sep3, 1, "150", "Fall"));
}

// The five kinds of run, each callable on any school. The parameterised test picks them by index,
// so a run added here also needs a wider range at INSTANTIATE_TEST_SUITE_P.
std::vector<std::pair<const char*, Run>> runs() {
    // Builds either charge run from the same data; the per-member one leaves the students box off
    // because it posts to families only.
    auto charge = [](bool perMember) {
        return [perMember](GlobalSchool& s) {
            GlobalCharge g;
            g.category = 3;
            g.categoryName = "COSTUMES";
            g.kind = "V";
            g.amount = money("12.5");
            g.boxes = boxes(!perMember, true, "VP+Z-");
            return perMember ? PostChargePerMember(s.ctx, g) : PostGlobalCharge(s.ctx, g);
        };
    };
    return {
        {"global charge", charge(false)},
        {"per member", charge(true)},
        {"late fee",
         [](GlobalSchool& s) {
             return PostLateFee(s.ctx, LateFee{4, false, money("10")}, 1, "  1 TUITION  ", false);
         }},
        {"delete",
         [](GlobalSchool& s) {
             return DeleteGlobalCharge(s.ctx, QDate(2024, 9, 3), 1, LedgerAccounts::Both);
         }},
        {"adjustment",
         [](GlobalSchool& s) {
             return PostGlobalAdjustment(s.ctx, AdjustOperation::Students, 0, 1, money("5"),
                                         "Discount");
         }},
    };
}

} // namespace

// A write refused at each point of each run, and a stop there: every file as
// before the run, one box naming the file and the accounts taken back, or the
// posting taken back at the next start.
class GlobalRunsAllOrNothing : public ::testing::TestWithParam<int> {};

TEST_P(GlobalRunsAllOrNothing, EveryWrite) {
    {
        // Takes a copy of the pair, since the vector returned by runs() is gone after this
        // statement.
        const auto [what, run] = runs()[static_cast<std::size_t>(GetParam())];
        SCOPED_TRACE(what);
        // A first run without faults only counts the writes, so that the loops below can fail each
        // of them without a fixed number here.
        int writes = 0;
        {
            GlobalSchool s;
            owing(s);
            s.ctx.postingWriteFault = [&](const QString&) {
                ++writes;
                return WriteFault::None;
            };
            ASSERT_TRUE(run(s).ok);
            expectLedgersAgree(s);
        }
        // Fewer would mean that some writes do not pass through the fault hook, and the loops
        // would then prove little.
        ASSERT_GE(writes, 4); // journal, ledger, record, journal removed
        // Fail is a write refused while the program goes on, so it can take the posting back
        // itself. Stop stands for the program ending there, which leaves that work to the next
        // start.
        for (WriteFault kind : {WriteFault::Fail, WriteFault::Stop}) {
            for (int k = 1; k <= writes; ++k) {
                SCOPED_TRACE(k);
                // A new school for every write tried, so that each starts from the same files.
                GlobalSchool s;
                owing(s);
                const auto before = s.files();
                int n = 0;
                s.ctx.postingWriteFault = [&](const QString&) {
                    return ++n == k ? kind : WriteFault::None;
                };
                // Only a refused write shows a box. After a stop nothing is left running that
                // could show one.
                if (kind == WriteFault::Fail)
                    s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                                      "has been taken back from all");
                const GlobalRunResult r = run(s);
                EXPECT_FALSE(r.ok);
                if (kind == WriteFault::Stop)
                    ExpectTakenBackAtNextStart(s.env);
                auto after = s.files();
                // The journal is not one of the accounts' files, so it plays no part in the
                // comparison.
                after.remove("POSTING.JNL");
                EXPECT_EQ(after, before);
                s.env.fakes.dialogs.verifyAllUsed();
            }
        }
    }
}

// Global charge, per member, late fee, deletion, adjustment.
INSTANTIATE_TEST_SUITE_P(GlobalRuns, GlobalRunsAllOrNothing, ::testing::Range(0, 5));

// Each run keeps every account's before-images first, in one write of the
// journal, and everything it wrote is on the disk before the journal goes.
TEST(GlobalRuns, OneJournalWriteAndEveryFileOnTheDiskBeforeTheJournalGoes) {
    for (const auto& [what, run] : runs()) {
        SCOPED_TRACE(what);
        GlobalSchool s;
        owing(s);
        int journalWrites = 0;
        s.ctx.postingWriteFault = [&](const QString& path) {
            // Adds 1 when the path is the journal's and 0 otherwise.
            journalWrites += path.endsWith("POSTING.JNL");
            return WriteFault::None;
        };
        // Made after the school is set up, so that it sees only the file activity of the run
        // itself.
        SyncOrderCheck check;
        const GlobalRunResult r = run(s);
        ASSERT_TRUE(r.ok);
        // A run that found nobody to charge would meet the checks below without proving anything.
        EXPECT_GE(r.count, 1);
        EXPECT_EQ(journalWrites, 2); // the images, the removal
        EXPECT_EQ(check.problems(), QStringList());
        EXPECT_EQ(check.journalsRemoved(), 1);
        // An upper limit for the whole run, so that forcing files to the disk can not quietly grow
        // with every entry written.
        EXPECT_LE(check.syncs(), 12);
        expectLedgersAgree(s);
    }
}

// Random runs on the small school, some stopped at a random write and taken
// back: the ledgers and the balances always agree.
TEST(GlobalRuns, LedgersAndBalancesAgreeOverRandomRuns) {
    // A fixed seed gives the same sequence on every run, so a failing step can be repeated.
    std::mt19937 random(39);
    // One school for all forty steps: charges, fees and deletions build on each other, and states
    // come up that no single test sets.
    GlobalSchool s;
    const auto all = runs();
    for (int step = 0; step < 40; ++step) {
        const auto& [what, run] = all[random() % all.size()];
        SCOPED_TRACE(step);
        const bool stop = random() % 3 == 0;
        // From 1 to 12. A run with fewer writes than that is not stopped at all and simply
        // succeeds.
        const int at = 1 + int(random() % 12);
        int n = 0;
        s.ctx.postingWriteFault = [&](const QString&) {
            // The count moves only when this step is meant to stop, because && does not evaluate
            // the rest otherwise.
            return stop && ++n == at ? WriteFault::Stop : WriteFault::None;
        };
        const auto before = s.files();
        const GlobalRunResult r = run(s);
        // Cleared before anything is taken back, so that the recovery's own writes are not stopped
        // as well.
        s.ctx.postingWriteFault = {};
        if (!r.ok) {
            ExpectTakenBackAtNextStart(s.env);
            EXPECT_EQ(s.files(), before);
            // The next start has put old contents back on the disk, so both files are opened again
            // before the following step uses them.
            OpenStudentFile(s.ctx);
            OpenFamilyFile(s.ctx);
        }
        // Checked after every step, stopped or not, so the first one that breaks the agreement is
        // the one reported.
        expectLedgersAgree(s);
    }
}
