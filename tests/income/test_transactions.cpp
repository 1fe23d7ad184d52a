/*
 * Checks the arithmetic and record handling behind payments: splitting tax out of an amount paid,
 * storing transactions, turning one into a void and naming payment methods. The central rule is
 * that a record's Amount holds the whole sum paid, so adding it back on a void restores a balance
 * exactly. Most cases call the functions directly; the pay-and-void test also goes through a
 * transaction file, where each append or rewrite has its own committed Posting.
 */
#include "core/data/postingjournal.h"
#include "core/data/transactionfile.h"
#include "income/transactions.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace bv;
using bv::test::FakeServices;
using bv::test::SchoolFixture;

namespace {
// The parse result is dereferenced unchecked, so the text must be a valid amount.
Currency money(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}
} // namespace

TEST(TaxSplit, TableOfRatesAndAmounts) {
    struct Case {
        const char* rate;
        const char* paid;
        const char* net;
        const char* tax;
    };
    // The price includes the tax: net is paid / (1 + rate), rounded to four decimals, and tax is
    // the remainder. At 0.07, 100 / 1.07 gives 93.4579 and leaves 6.5421. At 0.13, 100 / 1.13 =
    // 88.49557 becomes 88.4956, so it is rounded, not cut off.
    const Case cases[] = {
        {"0", "0.01", "0.01", "0"},
        {"0", "2.50", "2.50", "0"},
        {"0", "100.00", "100.00", "0"},
        {"0", "107.00", "107.00", "0"},
        {"0.07", "0.01", "0.0093", "0.0007"},
        {"0.07", "2.50", "2.3364", "0.1636"},
        {"0.07", "100.00", "93.4579", "6.5421"},
        {"0.07", "107.00", "100", "7"},
        {"0.13", "0.01", "0.0088", "0.0012"},
        {"0.13", "2.50", "2.2124", "0.2876"},
        {"0.13", "100.00", "88.4956", "11.5044"},
        {"0.13", "107.00", "94.6903", "12.3097"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " of " + c.paid);
        const TaxSplit s = SplitTax(money(c.paid), QString::fromLatin1(c.rate));
        EXPECT_EQ(s.net, money(c.net));
        EXPECT_EQ(s.tax, money(c.tax));
        EXPECT_EQ(s.amount, money(c.paid)); // always what was paid
        EXPECT_EQ(s.net + s.tax, s.amount);
    }
}

TEST(TaxSplit, ShownAfterSavingOnlyWhenTaxed) {
    const TaxSplit s = SplitTax(money("100"), QStringLiteral("0.07"));
    // The text rounds to cents for display; the split itself keeps four decimals.
    EXPECT_EQ(TaxSplitText(s, QStringLiteral("0.07")), " Amount: $93.46 + Tax: $6.54");
    EXPECT_EQ(TaxSplitText(SplitTax(money("100"), "0"), QStringLiteral("0")), "");
    // A rate of -1 would make the divisor 1 + rate zero; the split then reports no tax.
    EXPECT_EQ(SplitTax(money("5"), QStringLiteral("-1")).tax, Currency()); // never divides by 0
}

// A payment lowers the category balance by what was paid; voiding it gives back
// the stored amount. The two must be the same to the ten-thousandth.
TEST(TaxSplit, PayThenVoidRestoresTheBalanceExactly) {
    SchoolFixture fixture;
    ProgramState state;
    fixture.applyTo(state);
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    ASSERT_TRUE(OpenTransFile(ctx));

    const Currency start = money("250.00");
    Currency balance = start;
    std::vector<int> numbers;
    for (const char* rate : {"0", "0.07", "0.13"}) {
        for (const char* paid : {"0.01", "2.50", "100.00", "107.00"}) {
            const TaxSplit s = SplitTax(money(paid), QString::fromLatin1(rate));
            TransactionRecord r;
            r.AccountRef = 45;
            r.Category = 2;
            r.TotalPaid = money(paid);
            // The full sum goes in, not the net. With the net, voiding 100.00 at 0.07 would give
            // back 93.4579.
            r.Amount = s.amount;
            r.Tax = s.tax;
            Posting posting(ctx, QStringLiteral("a payment"));
            const int n = AppendTransaction(ctx, posting, r);
            ASSERT_GT(n, 0);
            ASSERT_TRUE(posting.commit());
            numbers.push_back(n);
            balance -= money(paid);
        }
    }
    for (int n : numbers) {
        auto r = ReadTransaction(ctx, n);
        ASSERT_TRUE(r);
        // The amount must be taken before MakeVoid, which sets it to zero.
        balance += r->Amount;
        MakeVoid(*r, QDate(2024, 9, 3), VoidMemo(r->AccountRef));
        Posting posting(ctx, QStringLiteral("a void"));
        ASSERT_TRUE(RewriteTransaction(ctx, posting, n, *r));
        ASSERT_TRUE(posting.commit());
    }
    EXPECT_EQ(balance, start);
    // Three rates times four amounts make 12 records. Voids rewrite records in place, so the count
    // doesn't grow.
    EXPECT_EQ(state.files.TransactionCount, 12);
}

TEST(VoidForm, KeepsDateMethodAndApportionmentAndClearsTheRest) {
    TransactionRecord r;
    r.TransDate = 45500;
    r.AccountRef = -12;
    r.Reference = "Check 1001";
    r.TotalPaid = money("300");
    r.Category = 3;
    r.Amount = money("100");
    r.Tax = money("6.5421");
    r.Memo = "June";
    r.Method = 3;
    r.ApportionClass[1] = 8;
    r.ApportionAmount[1] = money("100");
    r.Spare = "ABCD";

    // The void is made on a copy, so the kept fields can be compared with the original.
    TransactionRecord v = r;
    MakeVoid(v, QDate(2024, 9, 3), VoidMemo(r.AccountRef));
    EXPECT_EQ(v.TransDate, 45500);
    EXPECT_EQ(v.Method, 3);
    EXPECT_EQ(v.ApportionClass, r.ApportionClass);
    EXPECT_EQ(v.ApportionAmount, r.ApportionAmount);
    EXPECT_EQ(v.Spare, "ABCD");
    EXPECT_EQ(v.AccountRef, 0);
    EXPECT_EQ(v.Category, 0);
    EXPECT_EQ(v.TotalPaid, Currency());
    EXPECT_EQ(v.Amount, Currency());
    EXPECT_EQ(v.Tax, Currency());
    const QByteArray b = v.encode();
    // Fixed-width fields are filled with blanks: the reference has 16 bytes from offset 10, the
    // memo 12 from offset 52.
    EXPECT_EQ(b.mid(10, 16), QByteArray("Void 09/03/2024 "));
    EXPECT_EQ(b.mid(52, 12), QByteArray("Void F-12   "));
}

// The sign of the account picks the letter, S for positive and F for negative, and is dropped from
// the number. Zero has no account to name.
TEST(VoidForm, Memos) {
    EXPECT_EQ(VoidMemo(45), "Void S-45");
    EXPECT_EQ(VoidMemo(12345), "Void S-12345");
    EXPECT_EQ(VoidMemo(-12), "Void F-12");
    EXPECT_EQ(VoidMemo(0), "Void");
}

// Audit names are seven characters wide for codes 0 to 7. Ledger names fill ten for codes 0 to 5,
// but 6 and 7 come without padding. Code 8 gives an empty name in both.
TEST(PaymentMethods, LedgerAndAuditNames) {
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "Visa      ", "Visa   "}, {1, "MstrCrd   ", "MstrCrd"}, {2, "Discover  ", "Dscover"},
        {3, "Check     ", "Check  "}, {4, "Cash      ", "Cash   "}, {5, "Auto CCPay", "Auto CC"},
        {6, "AmEx", "AmEx   "},       {7, "EFT Pay", "EFT Pay"},    {8, "", ""},
    };
    for (const auto& [code, ledger, audit] : cases) {
        EXPECT_EQ(MethodLedgerName(code), ledger) << code;
        EXPECT_EQ(MethodAuditName(code), audit) << code;
    }
}
