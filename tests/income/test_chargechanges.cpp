/*
 * Posts charges in a throwaway school, then changes, voids or adjusts them, and compares the
 * ledger file byte for byte and the stored balance and status with written-out values. The posting
 * functions take the context and no account, so an account has to be set up in it before they are
 * called. ChangeCharge and VoidCharge also want the entry as it was read, with its number. The
 * refusal tests need no school: they call the checks directly with the list line, the balance and
 * the amount as plain values.
 */
#include "core/files/layouts/ledgerentry.h"
#include "income/adjustments.h"
#include "income/chargechanges.h"
#include "income/charges.h"
#include "moneyschool.h"

#include <QFileInfo>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Jo's ledger: 1 TUITION 90 "Sept", 2 COSTUMES 40 "COSTUME", 3 TUITION 10 "Books".
void chargeJo(MoneySchool& s) {
    // PostCharge is given no account, so Jo must be shown before the first charge.
    s.show(MoneySchool::Jo);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(PostCharge(s.ctx, 1, money("90"), "Sept"));
    ASSERT_TRUE(PostCharge(s.ctx, 3, money("40"), "COSTUME"));
    ASSERT_TRUE(PostCharge(s.ctx, 1, money("10"), "Books"));
}

// These bytes come from the program's own encoder, so the comparisons prove the fields and the
// order of entries, not the byte layout itself.
QByteArray entryBytes(double day, int category, const char* amount, const char* memo) {
    return entry(day, category, amount, memo).encode();
}

} // namespace

// A charge changed in place or voided, as the ledger file and the record hold it.
TEST(ChargeChanges, ChangeAndVoidOfACharge) {
    struct Case {
        const char* what;
        int n;
        int category;
        const char* amount;
        bool incomeDate;
        QByteArray ledger; // expected file
        // Category, balance and status to look up in the record. Only the categories that matter
        // to the case are listed.
        std::vector<std::tuple<int, const char*, const char*>> stored;
    };
    const QByteArray e1 = entryBytes(Sep3, 1, "90", "Sept");
    const QByteArray e3 = entryBytes(Sep3, 1, "10", "Books");
    // 3 September plus 17 days is the 20 September that each case sets as the income date.
    const double Sep20 = Sep3 + 17;
    // Before each case category 1 holds 90 + 10 = 100 and category 3 holds 40. A change takes the
    // old amount out of its old category and adds the new one: moving entry 2 to category 5 as 25
    // leaves 40 - 40 = 0 with status Z in category 3 and 25 in category 5. Voiding entry 1 leaves
    // 100 - 90 = 10 in category 1.
    const std::vector<Case> cases = {
        {"40.00 to 25.00 in its category", 2, 3, "25", false,
         e1 + entryBytes(Sep3, 3, "25", "NEW MEMO") + e3, {{3, "25", "+"}, {1, "100", "+"}}},
        {"moved to another category as 25.00", 2, 5, "25", false,
         e1 + entryBytes(Sep3, 5, "25", "NEW MEMO") + e3, {{3, "0", "Z"}, {5, "25", "+"}}},
        {"dated with the income date", 2, 3, "40", true,
         e1 + entryBytes(Sep20, 3, "40", "NEW MEMO") + e3, {{3, "40", "+"}}},
        {"the first moved so that the category is in credit", 1, 5, "8000", false,
         entryBytes(Sep3, 5, "8000", "NEW MEMO") + entryBytes(Sep3, 3, "40", "COSTUME") + e3,
         {{1, "10", "+"}, {5, "8000", "+"}}},
        {"void of the middle entry", 2, 3, "0", false, e1 + e3, {{3, "0", "Z"}, {1, "100", "+"}}},
        {"void of the first entry", 1, 1, "0", false,
         entryBytes(Sep3, 3, "40", "COSTUME") + e3, {{1, "10", "+"}, {3, "40", "+"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneySchool s;
        chargeJo(s);
        // Set after the charges are posted, so that they keep 3 September and only the case with
        // incomeDate true moves to the 20th.
        s.st.setIncomeDate(QDate(2024, 9, 20));
        const QByteArray trans = s.bytes(s.trans());
        // Dereferenced without a check: n must be one of the three entries that chargeJo posted.
        const AccountLedgerEntry e = *ReadAccountLedgerEntry(s.st, c.n);
        // The text is compared, not the value: only the exact string "0" takes the void path,
        // which ignores the category of the case.
        const bool ok = QByteArray(c.amount) == "0"
                            ? VoidCharge(s.ctx, c.n, e)
                            : ChangeCharge(s.ctx, c.n, e, c.category, money(c.amount), "NEW MEMO",
                                           c.incomeDate);
        ASSERT_TRUE(ok);
        // The whole file is compared, so the neighbouring entries must keep their bytes and their
        // order.
        EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), c.ledger);
        for (const auto& [category, balance, status] : c.stored)
            EXPECT_EQ(s.stored(MoneySchool::Jo, category),
                      std::make_pair(money(balance), QString(status)))
                << "category " << category;
        // A correction adds nothing here: the snapshot already holds whatever the three charges
        // wrote.
        EXPECT_EQ(s.bytes(s.trans()), trans);
        EXPECT_FALSE(QFileInfo::exists(s.env.school.inYearStudio("ST57.TMP")));
    }
}

TEST(ChargeChanges, VoidOfTheOnlyEntryLeavesAnEmptyFile) {
    MoneySchool s;
    s.show(MoneySchool::Bakers);
    ASSERT_TRUE(PostCharge(s.ctx, 2, money("40"), ""));
    ASSERT_TRUE(VoidCharge(s.ctx, 1, *ReadAccountLedgerEntry(s.st, 1)));
    // Existence is checked apart from the content, so a void that deleted the ledger would fail.
    EXPECT_TRUE(QFileInfo::exists(s.ledger(MoneySchool::Bakers)));
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Bakers)), QByteArray());
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 2), std::make_pair(Currency(), QString("Z")));
}

// The save's refusals; the 8900 test counts the charge being changed.
TEST(ChargeChanges, Refusals) {
    // The category's line as the balance list shows it. Dashes in place of a name mean that the
    // category is not in use.
    const QString inUse = " 3 COSTUMES      $40.00";
    const QString notInUse = " 6 ---------      $0.00";
    struct Case {
        int category;
        QString line;
        const char* balance;
        const char* amount;
        bool refused;
    };
    // The old charge stays in the balance for the limit: 8880 + 20 = 8900 passes and 8880 + 20.01
    // = 8900.01 does not, although replacing the 40 would give less. A single amount may reach
    // 8000, and category 0 with an empty line means nothing is chosen.
    const Case cases[] = {
        {3, inUse, "40", "25", false},     {3, inUse, "40", "0", false}, // a void
        {3, inUse, "40", "-0.01", true},   {0, QString(), "0", "25", true},
        {6, notInUse, "0", "25", true},    {3, inUse, "40", "8000", false},
        {3, inUse, "40", "8000.01", true}, {3, inUse, "8880", "20", false},
        {3, inUse, "8880", "20.01", true}, // lowered from 40, refused all the same
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangedChargeRefused(c.category, c.line, money(c.balance), money(c.amount)),
                  c.refused)
            << c.category << " " << c.balance << " " << c.amount;
}

TEST(Adjustments, TheChangeTheStatusAndTheEntry) {
    struct Case {
        const char* what;
        const char* balance;
        const char* status;
        const char* amount;
        Answer paid; // Cancel: not asked
        const char* after;
        const char* afterStatus;
        const char* entryAmount;
    };
    // A positive amount moves the balance toward zero or from zero into credit, and the entry
    // holds the signed change: 50 less 20 is 30 with entry -20, while -50 becomes -30 with entry
    // 20. A negative amount on a debt raises it: 20 with -15 gives 35 and entry 15.
    const Case cases[] = {
        {"50 due less 20", "50", "+", "20", Answer::Cancel, "30", "+", "-20"},
        {"50 in credit, 20 toward zero", "-50", "-", "20", Answer::Cancel, "-30", "-", "20"},
        {"0 into a credit", "0", "V", "20", Answer::Cancel, "-20", "-", "-20"},
        {"20 due paid off, Yes", "20", "+", "20", Answer::Yes, "0", "P", "-20"},
        {"20 due paid off, No", "20", "+", "20", Answer::No, "0", "Z", "-20"},
        {"20 due raised by -15", "20", "+", "-15", Answer::Cancel, "35", "+", "15"},
        {"-9000 has no limit", "0", "Z", "-9000", Answer::Cancel, "9000", "+", "9000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneySchool s;
        s.setStored(MoneySchool::Max, 3, c.balance, c.status);
        // Only a result of zero brings the question, and the answer picks the status: Yes gives P,
        // No gives Z.
        if (c.paid != Answer::Cancel)
            s.env.fakes.dialogs.expectMessage("Category Status?", c.paid,
                                              "The resulting balance is zero.\r\n\r\nRecord this "
                                              "category as PAID?");
        const auto adjustment = PrepareAdjustment(s.ctx, 3, money(c.amount), "Overbilled");
        ASSERT_TRUE(adjustment);
        ASSERT_TRUE(PostAdjustment(s.ctx, *adjustment));
        s.env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(s.stored(MoneySchool::Max, 3), std::make_pair(money(c.after), QString(c.afterStatus)));
        // The balance in memory has to follow the record.
        EXPECT_EQ(s.st.student.StudentBalances[3], money(c.after));
        EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Max)),
                  entryBytes(Sep3, 3, c.entryAmount, "AdjOverbilled"));
        EXPECT_EQ(s.bytes(s.trans()), QByteArray());
    }
}

TEST(Adjustments, RefusalsAndTheDescription) {
    const QString inUse = " 3 COSTUMES      $40.00";
    EXPECT_TRUE(AdjustmentRefused("", 3, inUse, money("20")));
    EXPECT_TRUE(AdjustmentRefused("Why", 3, inUse, money("0")));
    EXPECT_TRUE(AdjustmentRefused("Why", 3, inUse, money("8000.01")));
    EXPECT_TRUE(AdjustmentRefused("Why", 0, QString(), money("20")));
    EXPECT_TRUE(AdjustmentRefused("Why", 6, " 6 ---------      $0.00", money("20")));
    EXPECT_FALSE(AdjustmentRefused("Why", 3, inUse, money("8000")));
    // The 8000 limit holds for positive amounts only.
    EXPECT_FALSE(AdjustmentRefused("Why", 3, inUse, money("-9000")));
    EXPECT_EQ(AdjustmentDescription("Twelve chars", false), "AdjTwelve chars");
    // The description is cut at 16 characters: AdjEFT takes 6, which leaves 10 of the 12 typed.
    // Adj alone takes 3, so all 12 fit in the line before.
    EXPECT_EQ(AdjustmentDescription("Twelve chars", true), "AdjEFTTwelve cha");
}
