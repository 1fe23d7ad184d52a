/*
 * Checks how payments, charges and voids are posted by comparing the school's files with bytes and
 * balances worked out separately. Helpers build a payment and the 330 bytes expected for it;
 * AllocationRecord makes the record of one allocation and PostAllocation writes it. The postings
 * act on the account last given to show(), so each test shows an account before it posts. Later
 * tests make the writes of a posting fail or stop one after another, then run a long random mix
 * and recompute the balances from the files.
 */
#include "core/data/accountledger.h"
#include "core/data/transactionfile.h"
#include "core/files/layouts/ledgerentry.h"
#include "income/adjustments.h"
#include "income/chargechanges.h"
#include "income/charges.h"
#include "income/ledgerview.h"
#include "income/payments.h"
#include "income/transactions.h"
#include "moneyschool.h"
#include "support/syncorder.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <cstring>
#include <random>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// A transaction byte by byte, as the file holds it.
QByteArray transactionBytes(double day, int16_t account, const char* reference, int64_t total,
                            int16_t category, int64_t amount, int64_t tax, const char* memo,
                            int16_t method) {
    // Zeros to begin with, so the bytes from 66 on, which nothing below fills, are expected to be
    // zero in the stored record too.
    QByteArray b(330, '\0');
    // The fields lie packed, an 8-byte total at 26 for instance, so they are copied bytewise; n
    // must be the stored width or the next field is overwritten.
    auto put = [&](int at, const void* v, int n) { std::memcpy(b.data() + at, v, n); };
    auto text = [&](int at, const char* s, int width) {
        // leftJustified pads but does not cut, so a longer text is cut by put, which copies only
        // width bytes. An empty text becomes all spaces.
        QByteArray t = QByteArray(s).leftJustified(width, ' ');
        put(at, t.constData(), width);
    };
    put(0, &day, 8);
    put(8, &account, 2);
    text(10, reference, 16);
    put(26, &total, 8);
    put(34, &category, 2);
    put(36, &amount, 8);
    put(44, &tax, 8);
    text(52, memo, 12);
    put(64, &method, 2);
    return b;
}

// What the allocations of one payment have in common; category, amount and tax come from
// AllocationRecord.
TransactionRecord payment(const char* reference, const char* total, int method,
                          const char* memo = "") {
    TransactionRecord p;
    p.Reference = reference;
    p.TotalPaid = money(total);
    p.Method = static_cast<int16_t>(method);
    p.Memo = memo;
    return p;
}

// The rates the expected taxes rest on. Tax is contained in the amount paid: 107.00 at 0.07 is
// 100.00 and 7.00 of tax.
const char* rateOf(int category) {
    return category == 2 || category == 5 ? "0.07" : category == 3 ? "0.13" : "0";
}

// Returns what PostAllocation gives: the new transaction's number, counted from 1, so callers take
// anything above 0 as posted. The default payment totals 100 whatever is paid, as when only part
// of a check is allocated.
int allocate(MoneySchool& s, int category, const char* paid, const QString& status,
             const TransactionRecord& p = payment("1001", "100", Check)) {
    const TransactionRecord r =
        AllocationRecord(s.st, p, category, money(paid), QString::fromLatin1(rateOf(category)));
    return PostAllocation(s.ctx, r, money(paid), status);
}

// Keyed by name, so comparing two of these finds a file added or missing as well as changed bytes.
// Subfolders are not entered.
QMap<QString, QByteArray> folderFiles(const MoneySchool& s) {
    QMap<QString, QByteArray> out;
    QDir dir(s.env.school.yearStudioFolder());
    for (const QString& name : dir.entryList(QDir::Files))
        out.insert(name, s.bytes(dir.filePath(name)));
    return out;
}

} // namespace

// The 330 bytes of one allocation, and the record it leaves.
TEST(Payments, AnAllocationAsStored) {
    struct Case {
        MoneySchool::Account account;
        // The account as the file holds it: positive for a student, negative for a family.
        int16_t ref;
        int category;
        const char* paid;
        // In ten-thousandths, as stored: 70000 is 7.0000.
        int64_t tax;
        const char* rate;
    };
    // The last case needs rounding: 100 / 1.07 is 93.457944, which leaves 6.542056 of tax, stored
    // as 65421. Category 1 has no tax, so its 107.00 is stored with 0.
    const Case cases[] = {
        {MoneySchool::Jo, 57, 5, "107.00", 70000, "0.07"},
        {MoneySchool::Bakers, -45, 5, "107.00", 70000, "0.07"},
        {MoneySchool::Jo, 57, 1, "107.00", 0, "0"},
        {MoneySchool::Jo, 57, 2, "100.00", 65421, "0.07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // A new school for each case, so the transaction is number 1 and the file holds nothing
        // else.
        MoneySchool s;
        s.show(c.account);
        // Kept to show that a family's payment leaves the students' file alone.
        const QByteArray studentsBefore = s.bytes(s.students());
        const int n = allocate(s, c.category, c.paid, QStringLiteral("-"),
                               payment("Cash", c.paid, Cash));
        ASSERT_EQ(n, 1);
        EXPECT_EQ(s.st.files.TransactionCount, 1);
        // 107.00 is 1070000. The whole payment goes to one category, so the same figure is
        // expected as total and as amount.
        const int64_t raw = money(c.paid).raw();
        // Compares the whole file, so a second record or a stray byte after the method would fail
        // as well.
        EXPECT_EQ(s.bytes(s.trans()), transactionBytes(Sep3, c.ref, "Cash", raw,
                                                       static_cast<int16_t>(c.category), raw,
                                                       c.tax, "", Cash));
        const auto [balance, status] = s.stored(c.account, c.category);
        // Nothing was charged before, so all that is paid remains as a credit.
        EXPECT_EQ(balance, -money(c.paid));
        EXPECT_EQ(status, "-");
        if (c.account == MoneySchool::Bakers) {
            EXPECT_EQ(s.bytes(s.students()), studentsBefore);
        }
        EXPECT_FALSE(QFileInfo::exists(s.ledger(c.account))); // a payment writes no ledger entry
    }
}

TEST(Payments, StatusLettersAfterAPayment) {
    EXPECT_EQ(StatusAfterPayment(money("0.01"), false), "+");
    EXPECT_EQ(StatusAfterPayment(money("-0.01"), true), "-");
    EXPECT_EQ(StatusAfterPayment(Currency(), true), "Z");   // LATE FEE: never asked
    // An empty letter tells the caller that the balance came to zero and the user has to choose.
    EXPECT_EQ(StatusAfterPayment(Currency(), false), "");   // asked: P or Z
    std::array<QString, 21> names;
    IncomeCategories cats;
    // A name counts by containing LATE FEE: the one in slot 9 has a further character and still
    // matches. With no such name the result is 0, which is no category.
    cats.names[4] = " 4 LATE FEE ";
    cats.names[9] = " 9 LATE FEE2";
    EXPECT_EQ(LateFeeCategory(cats), 9); // the highest
    EXPECT_EQ(LateFeeCategory(IncomeCategories{}), 0);
}

// A total must be above 0 and at most 8000, both 0.01 and 8000 included. A comma is taken only
// where it parts thousands, so 1,500.00 passes and 1,50 does not.
TEST(Payments, TheTotalBoxAndTheOffers) {
    EXPECT_EQ(PaymentTotal("8000"), money("8000"));
    EXPECT_EQ(PaymentTotal("0.01"), money("0.01"));
    EXPECT_FALSE(PaymentTotal("8000.01"));
    EXPECT_FALSE(PaymentTotal("0"));
    EXPECT_FALSE(PaymentTotal("."));
    EXPECT_FALSE(PaymentTotal("-5"));
    EXPECT_FALSE(PaymentTotal("12abc"));
    EXPECT_EQ(PaymentTotal("1,500.00"), money("1500"));
    EXPECT_FALSE(PaymentTotal("1,50"));
    // While typed: the figure so far, what is no total yet left for the box's
    // leave to refuse; only a figure above 8000 is refused at once.
    EXPECT_EQ(PaymentTotalTyped("1,50"), money("1")); // on the way to 1,500
    EXPECT_EQ(PaymentTotalTyped("0"), Currency());    // on the way to 0.50
    EXPECT_EQ(PaymentTotalTyped("."), Currency());    // on the way to .5
    EXPECT_EQ(PaymentTotalTyped(".5"), money("0.5"));
    // Not a figure at all, yet it counts as zero and is not refused while the user is still
    // typing.
    EXPECT_EQ(PaymentTotalTyped("1.2."), Currency());
    EXPECT_EQ(PaymentTotalTyped("8000"), money("8000"));
    EXPECT_FALSE(PaymentTotalTyped("8000.01"));
    std::array<Currency, 21> balances{};
    // Two categories owe the same, to show that the lower number is taken.
    balances[3] = money("45");
    balances[7] = money("45");
    EXPECT_EQ(MatchingCategory(balances, money("45")), 3);
    EXPECT_EQ(MatchingCategory(balances, money("44.99")), 0);
    // Most balances here are zero, so a zero payment would match one of them if it were not ruled
    // out; 0 means no match.
    EXPECT_EQ(MatchingCategory(balances, Currency()), 0);
    // Judged by the text of the list line: dashes in place of the name mean not in use, while the
    // minus sign of a credit does not.
    EXPECT_TRUE(CategoryNotInUse(" 6 ---------    - 0 -"));
    EXPECT_FALSE(CategoryNotInUse(" 3 COSTUMES     -$25.00"));
}

// The equal split: not corrected to add up; a student's empty slots get 0, a
// family's stay empty; no classes, nothing.
TEST(Payments, EqualSharesOverTheClasses) {
    MoneySchool s;
    s.show(MoneySchool::Jo);
    TransactionRecord r;
    ApportionEqually(r, s.st, money("90"));
    EXPECT_EQ(r.ApportionClass[1], 11);
    EXPECT_EQ(r.ApportionClass[2], 12);
    EXPECT_EQ(r.ApportionClass[3], 14);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(r.ApportionAmount[i], money("30"));
    EXPECT_EQ(r.ApportionAmount[4], Currency());
    // Splits again over the same record, so the new shares must replace the 30s. 100 / 3 is cut to
    // 33.3333 and the three add up to 99.9999.
    ApportionEqually(r, s.st, money("100"));
    EXPECT_EQ(r.ApportionAmount[1], money("33.3333"));
    // The slots count from 1; slot 0 stays empty.
    EXPECT_EQ(r.ApportionClass[0], 0);
    // Compared as encoded bytes, so anything left in a stored field would show. It also empties
    // the record for the family below, whose unused slot must not show one of Jo's shares.
    ClearApportionment(r);
    EXPECT_EQ(r.encode(), TransactionRecord().encode());

    s.show(MoneySchool::Bakers); // classes {2, 21, 0, 23}
    // Only classes 21 and 23 share, so each gets 50 / 2 = 25. The gap between them is kept: 23
    // stays in slot 3.
    ApportionEqually(r, s.st, money("50"));
    EXPECT_EQ(r.ApportionClass[1], 21);
    EXPECT_EQ(r.ApportionAmount[1], money("25"));
    EXPECT_EQ(r.ApportionClass[2], 0);
    EXPECT_EQ(r.ApportionAmount[2], Currency());
    EXPECT_EQ(r.ApportionClass[3], 23);
    EXPECT_EQ(r.ApportionAmount[3], money("25"));

    s.show(MoneySchool::Max); // no classes
    // With no class there is no number to divide by, and the record must stay equal to a blank
    // one.
    TransactionRecord none;
    ApportionEqually(none, s.st, money("50"));
    EXPECT_EQ(none.encode(), TransactionRecord().encode());
}

TEST(Payments, AnEftReferenceMakesMethodSeven) {
    MoneySchool s;
    s.show(MoneySchool::Jo);
    // The reference EFT overrides the method given. It must match exactly: with a space after it
    // the payment stays Cash.
    EXPECT_EQ(AllocationRecord(s.st, payment("EFT", "5", Cash), 1, money("5"), "0").Method, Eft);
    EXPECT_EQ(AllocationRecord(s.st, payment("EFT ", "5", Cash), 1, money("5"), "0").Method,
              Cash);
}

// A void gives back exactly what the payment took, keeps the number, and
// touches only that transaction and the record.
TEST(Payments, AVoidRestoresTheBalanceExactly) {
    MoneySchool s;
    s.show(MoneySchool::Bakers);
    // 0.01 and then 10 in one category leave -10.01, so voiding the second must give back 10 and
    // leave -0.01.
    ASSERT_EQ(allocate(s, 3, "0.01", "-"), 1);
    ASSERT_EQ(allocate(s, 3, "10", "-"), 2);
    const QByteArray first = s.bytes(s.trans()).left(330);
    // Moves the clock past the day of payment, so the bytes below can tell the two apart: the
    // void's day goes into the reference, the transaction keeps its own date.
    s.env.fakes.clock.setNow(QDateTime(QDate(2024, 9, 9), QTime(9, 0)));
    ASSERT_TRUE(VoidPayment(s.ctx, 2));
    EXPECT_EQ(s.st.files.TransactionCount, 2);
    const QByteArray after = s.bytes(s.trans());
    // Still two records: a transaction's number is its place in the file, so a void overwrites its
    // record and does not remove it.
    ASSERT_EQ(after.size(), 660);
    EXPECT_EQ(after.left(330), first);
    // The account becomes 0 and the figures and category are cleared; the memo keeps whose payment
    // it was, and the method stays.
    EXPECT_EQ(after.mid(330), transactionBytes(Sep3, 0, "Void 09/09/2024", 0, 0, 0, 0,
                                               "Void F-45", Check));
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 3), std::make_pair(money("-0.01"), QString("-")));
    ASSERT_TRUE(VoidPayment(s.ctx, 1));
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 3), std::make_pair(Currency(), QString("Z")));

    // Not this account's: refused, nothing written.
    s.show(MoneySchool::Jo);
    // Transaction 1 is voided by now and carries account 0, which is not Jo's 57.
    const QByteArray before = s.bytes(s.trans());
    s.env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                      "NOT A PAYMENT FOR THIS ACCOUNT");
    EXPECT_FALSE(VoidPayment(s.ctx, 1));
    s.env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.bytes(s.trans()), before);
}

// A fault at each write of each posting of a payment or of the ledger window
// leaves every file of the folder byte for byte as before, and memory too;
// a stop at each write is taken back at the next start. Done, each posting
// has every file it wrote on the disk before its journal goes.
TEST(Payments, AFaultAtEachWriteOfEachPostingLeavesEveryFileAsBefore) {
    // One posting to try; run returns true only when it was posted.
    struct Posted {
        const char* what;
        std::function<bool(MoneySchool&)> run;
    };
    // They rely on what the school below holds: transaction 1 and ledger entry 1, both in category
    // 3. The reads are dereferenced unchecked, so that entry has to be there.
    const QList<Posted> postings = {
        {"an allocation", [](MoneySchool& s) { return allocate(s, 3, "25", "+") > 0; }},
        {"a charge from the payment window",
         [](MoneySchool& s) { return PostCharge(s.ctx, 5, money("12"), "SHOES"); }},
        {"a void", [](MoneySchool& s) { return VoidPayment(s.ctx, 1); }},
        {"a change",
         [](MoneySchool& s) {
             const auto t = ReadTransaction(s.ctx, 1);
             // Moves the payment from 40 in category 3 to 30 in category 5, so two balances change
             // in one posting.
             PaymentChange c{5, money("30"), "1002", money("30"), "MOVED", true};
             return t && ChangePayment(s.ctx, 1, *t, c, "0.07");
         }},
        {"change status",
         [](MoneySchool& s) { return ChangeCategoryStatus(s.ctx, 3, "*", money("-20.25")); }},
        {"delete all charges", [](MoneySchool& s) { return DeleteAllCharges(s.ctx); }},
        {"a changed charge",
         [](MoneySchool& s) {
             return ChangeCharge(s.ctx, 1, *ReadAccountLedgerEntry(s.st, 1), 5, money("12"),
                                 "SHOES", true);
         }},
        {"a voided charge",
         [](MoneySchool& s) { return VoidCharge(s.ctx, 1, *ReadAccountLedgerEntry(s.st, 1)); }},
        {"an adjustment",
         [](MoneySchool& s) {
             return PostAdjustment(s.ctx, *PrepareAdjustment(s.ctx, 3, money("10"), "FIX"));
         }},
    };
    // The school each posting starts from: Jo paid 40 of category 3 and was charged 15.
    auto school = [](MoneySchool& s) {
        // Leaves category 3 at 15 - 40 = -25, with one transaction and one ledger entry on file.
        s.show(MoneySchool::Jo);
        ASSERT_GT(allocate(s, 3, "40", "-"), 0);
        ASSERT_TRUE(PostCharge(s.ctx, 3, money("15"), "COSTUME"));
    };
    for (const Posted& p : postings) {
        // The first run only counts the writes; the count then tells how many places there are to
        // break the posting at.
        int writes = 0;
        {
            MoneySchool s;
            school(s);
            s.ctx.postingWriteFault = [&](const QString&) {
                ++writes;
                return WriteFault::None;
            };
            // Made after the school is set up, so it sees this posting alone and expects exactly
            // one journal removed.
            SyncOrderCheck check;
            ASSERT_TRUE(p.run(s)) << p.what;
            EXPECT_EQ(check.problems(), QStringList()) << p.what;
            EXPECT_EQ(check.journalsRemoved(), 1) << p.what;
        }
        EXPECT_GE(writes, 3) << p.what; // the journal, the data, the journal's removal
        // Fail is a write that reports an error: the posting shows a box and takes itself back at
        // once. Stop ends the posting there, without a box, and leaves the taking back to the next
        // start.
        for (const WriteFault kind : {WriteFault::Fail, WriteFault::Stop}) {
            // A posting of 3 writes gives 6 runs, each in a new school, and the last one breaks
            // the removal of the journal.
            for (int k = 1; k <= writes; ++k) {
                SCOPED_TRACE(std::string(p.what) + " write " + std::to_string(k) +
                             (kind == WriteFault::Stop ? " stopped" : " failed"));
                MoneySchool s;
                school(s);
                // Taken after the set-up and before the fault, so it is the state to come back to.
                const auto before = folderFiles(s);
                const auto balances = s.st.student.StudentBalances;
                const auto statuses = s.st.student.StudentStatuses;
                int n = 0;
                s.ctx.postingWriteFault = [&](const QString&) {
                    // Only write k is hit; the writes after it, those that take the posting back
                    // among them, go through.
                    return ++n == k ? kind : WriteFault::None;
                };
                if (kind == WriteFault::Fail)
                    s.env.fakes.dialogs.expectMessage("Data File Problem");
                EXPECT_FALSE(p.run(s));
                // Removed before the checks, so that nothing they write is counted or hit.
                s.ctx.postingWriteFault = {};
                if (kind == WriteFault::Fail) {
                    s.env.fakes.dialogs.verifyAllUsed();
                    EXPECT_EQ(s.st.student.StudentBalances, balances);
                    EXPECT_EQ(s.st.student.StudentStatuses, statuses);
                    // The one transaction is the payment of the set-up.
                    EXPECT_EQ(s.st.files.TransactionCount, 1);
                } else {
                    ExpectTakenBackAtNextStart(s.env, "Jo Smith (student 57)");
                }
                EXPECT_EQ(folderFiles(s), before);
            }
        }
    }
}

// Random charges, allocations (several per payment, over and under, exactly
// the balance, LATE FEE), voids, changed and voided charges and adjustments
// on two students and a family.
TEST(Payments, BalancesAlwaysEqualChargesLessPayments) {
    MoneySchool s;
    // A fixed seed, so a failing run can be repeated. The remainder is used because the standard
    // fixes the numbers of mt19937 but not those of its distributions.
    std::mt19937 rng(19);
    // Gives 0 to n - 1. n must not be 0, which is why empty ledgers and lists are skipped before a
    // pick.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const MoneySchool::Account accounts[] = {MoneySchool::Jo, MoneySchool::Max,
                                             MoneySchool::Bakers};
    const int categories[] = {1, 2, 3, 4, 5};
    const char* amounts[] = {"0.01", "2.50", "33.33", "100.00", "107.00", "0.07", "45.99"};
    auto ref = [](MoneySchool::Account a) { return a == MoneySchool::Jo ? 57 : a == MoneySchool::Max ? 60 : -45; };

    // Works the balances out anew from the files alone, ledger entries added and transactions
    // subtracted, then compares them with the stored records and the ledger window.
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        QMap<int, std::array<Currency, 21>> expected;
        for (auto a : accounts) {
            std::array<Currency, 21> sum{};
            for (const QByteArray& b : RecordFile::readAll(s.ledger(a), AccountLedgerEntry::Length)) {
                const auto e = AccountLedgerEntry::decode(b);
                sum[e.Category] += e.Amount;
            }
            expected[ref(a)] = sum;
        }
        for (const QByteArray& b : RecordFile::readAll(s.trans(), TransactionRecord::Length)) {
            const auto t = TransactionRecord::decode(b);
            // A voided transaction has account 0 and counts for nobody.
            if (t.AccountRef != 0)
                expected[t.AccountRef][t.Category] -= t.Amount;
        }
        for (auto a : accounts) {
            Currency total;
            for (int c = 1; c <= 20; ++c) {
                const auto [balance, status] = s.stored(a, c);
                EXPECT_EQ(balance, expected[ref(a)][c]) << "account " << ref(a) << " category " << c;
                if (balance > Currency())
                    EXPECT_EQ(status, "+");
                else if (balance < Currency())
                    EXPECT_EQ(status, "-");
                else
                    EXPECT_TRUE(status == "P" || status == "Z" || status == "V") << status.toStdString();
                total += balance;
            }
            // Changes the account shown, so every step of the run shows its own again.
            s.show(a);
            const auto view = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
            EXPECT_EQ(view.balance(), total);
        }
    };

    // The numbers of an account's transactions.
    auto accountTransactions = [&](MoneySchool::Account a) {
        // Records of other accounts and voided ones are counted too, since the number is the place
        // in the whole file.
        QList<int> mine;
        int number = 0;
        for (const QByteArray& b : RecordFile::readAll(s.trans(), TransactionRecord::Length)) {
            ++number;
            if (TransactionRecord::decode(b).AccountRef == ref(a))
                mine << number;
        }
        return mine;
    };

    for (int step = 0; step < 120; ++step) {
        const auto a = accounts[pick(3)];
        s.show(a);
        // A reference to the shown account's balances, so it follows each posting; the steps that
        // need the earlier figures take a copy.
        auto& balances = a == MoneySchool::Bakers ? s.st.family.FamilyBalances
                                                  : s.st.student.StudentBalances;
        const int category = categories[pick(5)];
        const QByteArray transBefore = s.bytes(s.trans());
        QMap<QString, QByteArray> ledgersBefore;
        for (auto other : accounts)
            ledgersBefore[s.ledger(other)] = s.bytes(s.ledger(other));
        // 0 is a charge, 1 and 2 a payment, 4 and 5 a changed and a voided charge, 6 an
        // adjustment, 7 a changed payment; 3 falls through to the void at the end.
        const int op = pick(8);
        if (op == 0) { // a charge
            ASSERT_TRUE(PostCharge(s.ctx, category, money(amounts[pick(7)]), "C"));
            EXPECT_EQ(s.bytes(s.trans()), transBefore);
        } else if (op == 1 || op == 2) { // a payment over one to three categories
            const int parts = 1 + pick(3);
            const TransactionRecord p = payment("1001", "150", Check);
            for (int i = 0; i < parts; ++i) {
                const int c = categories[pick(5)];
                // Exactly the balance half the time there is one.
                const Currency paid = balances[c] > Currency() && pick(2) == 0
                                          ? balances[c]
                                          : money(amounts[pick(7)]);
                // Worked out from the balance as the previous part left it, since the same
                // category can be picked twice. An empty letter is the question to the user,
                // answered here at random.
                QString status = StatusAfterPayment(balances[c] - paid, c == 4);
                if (status.isEmpty())
                    status = pick(2) ? "P" : "Z";
                const QByteArray before = s.bytes(s.trans());
                const TransactionRecord r = AllocationRecord(s.st, p, c, paid, rateOf(c));
                ASSERT_GT(PostAllocation(s.ctx, r, paid, status), 0);
                // An allocation is only appended; the records before it keep their bytes.
                EXPECT_EQ(s.bytes(s.trans()).left(before.size()), before);
            }
        } else if (op == 4 || op == 5) { // a changed or voided charge
            const QByteArray ledger = s.bytes(s.ledger(a));
            const int count = static_cast<int>(ledger.size() / 34);
            if (count == 0)
                continue;
            const int n = 1 + pick(count);
            const AccountLedgerEntry e = *ReadAccountLedgerEntry(s.st, n);
            // The bytes expected in place of entry n: the changed entry, or none, as a voided
            // charge is cut out of the ledger. EXPECT is used because ASSERT cannot stand in a
            // function that returns a value.
            const QByteArray after = [&] {
                if (op == 4) {
                    // A copy of the old entry, so the fields not set here must come through the
                    // change as they were.
                    AccountLedgerEntry changed = e;
                    changed.Category = static_cast<int16_t>(categories[pick(5)]);
                    changed.Amount = money(amounts[pick(7)]);
                    changed.Description = legacy::padTo("CHANGED", 16);
                    EXPECT_TRUE(ChangeCharge(s.ctx, n, e, changed.Category, changed.Amount,
                                             "CHANGED", false));
                    return changed.encode();
                }
                EXPECT_TRUE(VoidCharge(s.ctx, n, e));
                return QByteArray();
            }();
            // With n = 2 this is the first 34 bytes, the new entry, and all from byte 68 on.
            EXPECT_EQ(s.bytes(s.ledger(a)),
                      ledger.left((n - 1) * 34) + after + ledger.mid(n * 34));
            EXPECT_EQ(s.bytes(s.trans()), transBefore);
        } else if (op == 6) { // an adjustment, either sign
            const Currency amount = pick(2) ? money(amounts[pick(7)]) : -money(amounts[pick(7)]);
            // The question comes only when the adjustment brings the balance to exactly zero, so
            // it has to be announced before PrepareAdjustment is called.
            if (balances[category] + AdjustmentChange(balances[category], amount) == Currency())
                s.env.fakes.dialogs.expectMessage("Category Status?", pick(2) ? Answer::Yes : Answer::No);
            const auto adjustment = PrepareAdjustment(s.ctx, category, amount, "RANDOM");
            ASSERT_TRUE(adjustment);
            ASSERT_TRUE(PostAdjustment(s.ctx, *adjustment));
            s.env.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(s.bytes(s.trans()), transBefore);
        } else if (op == 7) { // a change of one of the account's transactions
            const QList<int> mine = accountTransactions(a);
            if (mine.isEmpty())
                continue;
            const int n = mine[pick(mine.size())];
            // Numbers count from 1, so transaction 3 starts at byte 660.
            const TransactionRecord t =
                TransactionRecord::decode(s.bytes(s.trans()).mid((n - 1) * 330, 330));
            const int c = categories[pick(5)];
            const Currency paid = money(amounts[pick(7)]);
            const auto before = balances;
            const int count = s.st.files.TransactionCount;
            ASSERT_TRUE(
                ChangePayment(s.ctx, n, t, {c, paid, "CHG", paid, "M", pick(2) == 0}, rateOf(c)));
            EXPECT_EQ(s.st.files.TransactionCount, count);
            auto moved = before;
            // The old amount goes back to its category before the new one is taken, which also
            // holds when both are the same: 100.00 changed to 45.99 raises that balance by 54.01.
            moved[t.Category] += t.Amount;
            moved[c] -= paid;
            EXPECT_EQ(balances, moved);
            const QByteArray after = s.bytes(s.trans());
            EXPECT_EQ(after.left((n - 1) * 330), transBefore.left((n - 1) * 330));
            EXPECT_EQ(after.mid(n * 330), transBefore.mid(n * 330));
            const TransactionRecord changed =
                TransactionRecord::decode(after.mid((n - 1) * 330, 330));
            // A change keeps the method and the shares of the classes.
            EXPECT_EQ(changed.Method, t.Method);
            EXPECT_EQ(changed.ApportionClass, t.ApportionClass);
            EXPECT_EQ(changed.ApportionAmount, t.ApportionAmount);
        } else { // a void of one of the account's transactions
            const QList<int> mine = accountTransactions(a);
            if (mine.isEmpty())
                continue;
            const int n = mine[pick(mine.size())];
            const auto before = balances;
            // Read before the void, which clears the amount in the file.
            const TransactionRecord t = TransactionRecord::decode(
                s.bytes(s.trans()).mid((n - 1) * 330, 330));
            const int count = s.st.files.TransactionCount;
            ASSERT_TRUE(VoidPayment(s.ctx, n));
            EXPECT_EQ(s.st.files.TransactionCount, count);
            auto restored = before;
            // Only this category may move; the comparison covers the whole array.
            restored[t.Category] += t.Amount;
            EXPECT_EQ(balances, restored);
            const QByteArray after = s.bytes(s.trans());
            EXPECT_EQ(after.left((n - 1) * 330), transBefore.left((n - 1) * 330));
            EXPECT_EQ(after.mid(n * 330), transBefore.mid(n * 330));
        }
        // Whatever was posted, the ledgers of the other two accounts must be untouched.
        for (auto other : accounts) {
            if (other != a) {
                EXPECT_EQ(s.bytes(s.ledger(other)), ledgersBefore[s.ledger(other)]);
            }
        }
        if (step % 20 == 19)
            check("after a run of postings");
    }
    // A step that found nothing to work on goes straight to the next and runs no check, so the end
    // state is checked here in any case.
    check("at the end");
}
