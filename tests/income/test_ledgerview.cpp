/*
 * Checks the ledger functions without a window, against real files that a fixture writes for a
 * small school. A shown account is read into rows, totals and print lines, first from whole files
 * and then from damaged ones, with the expected dialogs queued before the call that raises them.
 * Later tests run the functions that write: posting, changing, voiding and deleting charges, and
 * setting a category's status. These compare file bytes and stored balances, so a refusal has to
 * leave both untouched. The order in which records are appended matters throughout, because a
 * row's key is its entry's place in its file.
 */
#include "core/data/accountledger.h"
#include "core/data/transactionfile.h"
#include "core/files/layouts/ledgerentry.h"
#include "income/chargechanges.h"
#include "income/charges.h"
#include "income/ledgerview.h"
#include "income/payments.h"
#include "income/transactions.h"
#include "moneyschool.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Starting files for each test: Jo's ledger holds two charges, the later date first, so file order
// and date order differ. Of the five transactions, records 1 and 4 are Jo's (account 57), while a
// family's payment, a void and account 58 take up the other places. Changing the order or number
// of these records shifts the keys, such as "»4", that the tests expect.
struct LedgerTest : ::testing::Test {
    MoneySchool s;
    void SetUp() override {
        // Lives until SetUp returns, so the test bodies run after it is gone; tests that write
        // files directly again open a block with another one.
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.ledger(MoneySchool::Jo),
                                   QList<AccountLedgerEntry>{entry(Sep3 + 2, 1, "90", "Sept"),
                                                             entry(Sep3, 3, "1234.5", "COSTUME")});
        // In each record the first amount is the part paid to that category and the second is the
        // whole payment: records 1 and 4 put 60 and 40 towards payments of 100 each.
        s.env.school.appendRecords(
            s.trans(),
            QList<TransactionRecord>{
                transaction(Sep3 + 1, 57, 1, "60", "100", Check, "1001", "first"),
                transaction(Sep3 + 1, -45, 1, "70", "70", Cash, "Cash", ""),
                transaction(Sep3 + 1, 0, 0, "0", "0", Check, "Void 09/04/2024", "Void S-57"),
                transaction(Sep3 + 2, 57, 3, "40", "100", Visa, "4111", "rest"),
                transaction(Sep3 + 3, 58, 1, "5", "5", Cash, "Cash", "")});
    }
};

} // namespace

// Charges from the ledger file, payments of this account from TRANS.DAT (never
// a void or another account's), their totals and the print lines.
TEST_F(LedgerTest, RowsTotalsAndPrintLines) {
    s.show(MoneySchool::Jo);
    // The account is not an argument: the read goes by the one last put in the context with
    // show().
    const AccountLedgerView v = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    ASSERT_EQ(v.rows.size(), 4);
    // Rows keep file order, charges before payments, so the charge of the 5th comes ahead of the
    // one of the 3rd. Text is padded to fixed widths, amounts to eight characters aligned right.
    EXPECT_EQ(v.rows[0].columns,
              (std::array<QString, 9>{"1", "2024-09/05", " 1 TUITION  ", "   90.00", "", "", "",
                                      "", "Sept            "}));
    EXPECT_EQ(v.rows[1].columns[3], "1,234.50");
    // The payment's part goes in column 4 and its whole amount in column 5; column 3 stays empty
    // because it belongs to charges.
    EXPECT_EQ(v.rows[2].columns,
              (std::array<QString, 9>{"\u00BB1", "2024-09/04", " 1 TUITION  ", "", "   60.00",
                                      "  100.00", "Check     ", "1001            ",
                                      "first       "}));
    // The number is the record's place in TRANS.DAT, not a count of Jo's payments: records 2 and 3
    // are passed over but still counted.
    EXPECT_EQ(v.rows[3].columns[0], "\u00BB4");
    EXPECT_EQ(v.rows[3].columns[6], "Visa      ");
    EXPECT_EQ(v.totalCharges, money("1324.5"));
    // Only the parts are added, 60 + 40; adding the whole amounts would give 200.
    EXPECT_EQ(v.totalPayments, money("100"));
    EXPECT_EQ(v.balance(), money("1224.5"));
    const QString blanks43(43, ' '), blanks14(14, ' ');
    // Unlike the rows, the print lines run by date. Both kinds share one grid: a charge's 43
    // blanks span the payment columns, so the memo starts at index 78 in either kind of line.
    EXPECT_EQ(v.printLines,
              (QStringList{
                  "2024-09/03  " " 3 COSTUMES " "   " "1,234.50" + blanks43 + "COSTUME         ",
                  "2024-09/04  " " 1 TUITION  " "-" + blanks14 + "   60.00" " " "  100.00" "    "
                  "1001            " "  " "first       ",
                  "2024-09/05  " " 1 TUITION  " "   " "   90.00" + blanks43 + "Sept            ",
                  "2024-09/05  " " 3 COSTUMES " "-" + blanks14 + "   40.00" " " "  100.00" "    "
                  "4111            " "  " "rest        "}));
    // Amounts end in column 30 (charges), 42 and 51 (payments) from the sixth character on.
    EXPECT_EQ(v.printLines[0].indexOf("1,234.50") + 8 - 5, 30);
    EXPECT_EQ(v.printLines[1].indexOf("60.00") + 5 - 5, 42);
    EXPECT_EQ(v.printLines[1].indexOf("100.00") + 6 - 5, 51);
    // Reference and memo are checked by where they start, not where they end: index 60, plus 1 to
    // count from one, less the 5 skipped characters, gives 56.
    EXPECT_EQ(v.printLines[1].indexOf("1001") + 1 - 5, 56);
    EXPECT_EQ(v.printLines[1].indexOf("first") + 1 - 5, 74);

    s.show(MoneySchool::Bakers); // payments by the negated family number; no ledger file yet
    const AccountLedgerView f = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    ASSERT_EQ(f.rows.size(), 1);
    EXPECT_EQ(f.rows[0].columns[0], "\u00BB2");
    // With no charges at all, the balance is the payment of 70 taken from zero.
    EXPECT_EQ(f.balance(), money("-70"));
    EXPECT_TRUE(QFileInfo::exists(s.ledger(MoneySchool::Bakers))); // made empty by the read

    s.show(MoneySchool::Max);
    EXPECT_TRUE(ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st)).rows.isEmpty());
}

// A date the ledger can not show (after the year 9999, before the year 100)
// is damage: asked once; Yes shows the rest, No stops reading the charges.
TEST_F(LedgerTest, DamagedEntries) {
    {
        DirectPostingWrites setUp;
        // These follow the two charges of SetUp, so they are entries 3 to 6; 3 and 5 carry the
        // impossible dates.
        s.env.school.appendRecords(s.ledger(MoneySchool::Jo),
                                   QList<AccountLedgerEntry>{entry(2990000, 1, "5", "bad"),
                                                             entry(Sep3, 2, "40", "RECITAL"),
                                                             entry(-700000, 2, "1", "bad date"),
                                                             entry(Sep3, 0, "3", "no category")});
    }
    s.show(MoneySchool::Jo);
    s.env.fakes.dialogs
        .expectMessage("Data File Problem", Answer::Yes,
                       "Brelvano has detected serious corruption in the St57 charges data file.")
        .expectMessage("Data File Problem", Answer::OK, "Brelvano will check each posted charge.");
    AccountLedgerView v = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    s.env.fakes.dialogs.verifyAllUsed();
    QStringList keys;
    for (const auto& r : v.rows)
        keys << r.columns[0];
    // Skipped entries leave gaps in the keys and the rest are not renumbered, so a key still
    // points at its entry in the file.
    EXPECT_EQ(keys, (QStringList{"1", "2", "4", "6", "\u00BB1", "\u00BB4"}));
    EXPECT_EQ(v.rows[3].columns[2], ""); // category 0: no name
    // 90 + 1234.50 + 40 + 3; the 5 and the 1 of the skipped entries are left out.
    EXPECT_EQ(v.totalCharges, money("1367.5"));
    EXPECT_TRUE(v.chargesTotalShown);

    // Nothing carries the first answer over to this read, so it asks again. No stops at entry 3,
    // and the total of charges is then withheld.
    s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::No);
    v = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    s.env.fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(v.chargesTotalShown);
    EXPECT_EQ(v.rows.size(), 4); // two charges, then the payments
}

namespace {

// Seventeen charges of 10.00 as postings write them, with damage put in at
// entry 6 or after them.
QByteArray chargesAround(const QByteArray& damage, bool atEnd) {
    QByteArray b;
    for (int i = 0; i < 17; ++i) {
        // Goes in ahead of the sixth charge, so the damage becomes entry 6 and the later charges
        // become 7 to 18. At the end it is entry 18 instead.
        if (i == 5 && !atEnd)
            b += damage;
        b += entry(Sep3 + i, 1, "10", "Lesson").encode();
    }
    return atEnd ? b + damage : b;
}

} // namespace

// A ledger file that is not whole (an entry no posting writes, a cut-off end)
// is read for showing: the damage question at its first damaged entry; Yes
// shows every entry that can be read and skips the rest, No stops there;
// either way no total of charges or balance is made from it. A window's
// rebuilds go by the answer given when it opened. The file is kept byte for byte.
TEST_F(LedgerTest, ALedgerThatIsNotWholeIsReadForShowing) {
    QByteArray tabbed = entry(Sep3, 1, "10", "Adj late").encode();
    // Overwrites the blank between "Adj" and "late", leaving the rest of the entry as it was
    // encoded.
    tabbed[18 + 3] = '\t';
    const struct {
        const char* what;
        QByteArray damage;
        bool atEnd;
    } cases[] = {
        {"an entry of category 25", entry(Sep3, 25, "5", "bad").encode(), false},
        {"a tab in a memo", tabbed, false},
        {"an entry of zero bytes", QByteArray(AccountLedgerEntry::Length, '\0'), false},
        {"an end cut within an entry", entry(Sep3, 1, "10", "Lesson").encode().left(20), true},
    };
    const auto names = LedgerCategoryNames(s.st);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = chargesAround(c.damage, c.atEnd);
        {
            DirectPostingWrites setUp;
            s.env.school.writeFile(s.ledger(MoneySchool::Jo), bytes);
        }
        s.show(MoneySchool::Jo);
        // Shared by both reads of the loop below. Only one question and its follow-up are queued,
        // so the second read has to take its answer from here.
        LedgerFileSaid opening;
        s.env.fakes.dialogs
            .expectMessage("Data File Problem", Answer::Yes,
                           "Brelvano has detected serious corruption in the St57 charges data file.")
            .expectMessage("Data File Problem", Answer::OK, "Brelvano will check each posted charge.");
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            const AccountLedgerView v = ReadAccountLedger(s.ctx, names, &opening);
            QStringList keys;
            for (const auto& r : v.rows)
                keys << r.columns[0];
            QStringList expected;
            for (int n = 1; n <= 18; ++n) {
                // Drops the damaged entry's number: 6 is missing between 5 and 7, while with a cut
                // end the list simply stops at 17.
                if (n != (c.atEnd ? 18 : 6))
                    expected << QString::number(n);
            }
            EXPECT_EQ(keys, expected + QStringList({"\u00BB1", "\u00BB4"}));
            EXPECT_EQ(v.totalPayments, money("100"));
            EXPECT_EQ(ShownChargesText(v), "");
            EXPECT_EQ(ShownBalanceText(v), "");
            EXPECT_TRUE(v.chargesDamaged.startsWith("ST57.DAT is damaged ("))
                << v.chargesDamaged.toStdString();
        }
        s.env.fakes.dialogs.verifyAllUsed();

        s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::No,
                                          "St57 charges data file");
        const AccountLedgerView stopped = ReadAccountLedger(s.ctx, names);
        s.env.fakes.dialogs.verifyAllUsed();
        // Seventeen whole charges stand before a cut end but only five before entry 6; Jo's two
        // payments are added either way, giving 19 or 7 rows.
        EXPECT_EQ(stopped.rows.size(), (c.atEnd ? 17 : 5) + 2);
        EXPECT_EQ(ShownChargesText(stopped), "");
        EXPECT_EQ(ShownBalanceText(stopped), "");
        EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), bytes);
    }
}

// A ledger file that is not whole takes no entry and no change of one (each
// refused with a box naming it); Delete All Charges is its way out: the file
// goes (its bytes kept beside it), the balances are made from the payments,
// and the ledger takes new charges again.
TEST_F(LedgerTest, DeleteAllChargesIsTheWayOutOfADamagedLedger) {
    const QByteArray damaged = chargesAround(entry(Sep3, 25, "5", "bad").encode(), false);
    {
        DirectPostingWrites setUp;
        s.env.school.writeFile(s.ledger(MoneySchool::Jo), damaged);
    }
    s.setStored(MoneySchool::Jo, 1, "70", "+");
    // Kept to show that a refused posting leaves the stored balances alone as well as the ledger.
    const QByteArray students = s.bytes(s.students());
    // Equal to entry 1 of the damaged file, so the change and the void are refused for the damage
    // further on, not because the entry fails to match.
    const AccountLedgerEntry first = entry(Sep3, 1, "10", "Lesson");
    const struct {
        const char* what;
        std::function<bool()> post;
        const char* box;
    } refused[] = {
        {"a charge", [&] { return PostCharge(s.ctx, 1, money("25"), "Sept"); }, "add to"},
        {"a changed charge",
         [&] { return ChangeCharge(s.ctx, 1, first, 1, money("25"), "Sept", false); },
         "write entry 1 of"},
        {"a void", [&] { return VoidCharge(s.ctx, 1, first); }, "remove entry 1 of"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                          QString("Brelvano could not %1 the file").arg(r.box));
        EXPECT_FALSE(r.post());
        s.env.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(s.env.fakes.dialogs.shown().back().text.contains("ST57.DAT is damaged ("));
        EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), damaged);
        EXPECT_EQ(s.bytes(s.students()), students);
    }

    ASSERT_TRUE(DeleteAllCharges(s.ctx));
    EXPECT_FALSE(QFileInfo::exists(s.ledger(MoneySchool::Jo)));
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo) + ".damaged"), damaged);
    // The stored 70 is replaced, not adjusted: Jo's only payment in category 1 is 60, which leaves
    // a credit of 60. Category 2 has no payment and goes to zero with status "V".
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("-60"), QString("-")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(money("-40"), QString("-")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 2), std::make_pair(Currency(), QString("V")));

    ASSERT_TRUE(PostCharge(s.ctx, 1, money("25"), "Sept"));
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), entry(Sep3, 1, "25", "Sept").encode());
    const AccountLedgerView v = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    EXPECT_EQ(ShownChargesText(v), "$25.00");
    // The new charge of 25 less the payments of 60 and 40.
    EXPECT_EQ(ShownBalanceText(v), "-$75.00");
    s.env.fakes.dialogs.verifyAllUsed();

    // A name that is no file is kept as it is.
    ASSERT_TRUE(QDir().mkpath(s.ledger(MoneySchool::Max)));
    // The folder just made stands where Max's ledger file would be; the delete has to fail and
    // leave it there.
    s.show(MoneySchool::Max);
    s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "there is a folder, not a file");
    EXPECT_FALSE(DeleteAllCharges(s.ctx));
    s.env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(QFileInfo(s.ledger(MoneySchool::Max)).isDir());
}

// The two parsers signal a refusal by value, 0 for a category and an empty string for a status, so
// a caller must test for these. A category is rounded to the nearest whole number ("2.6" gives 3),
// and a status is a single letter or sign, accepted in lower case.
TEST_F(LedgerTest, ChangeStatus) {
    const auto names = LedgerCategoryNames(s.st);
    EXPECT_EQ(StatusCategory("3", names), 3);
    EXPECT_EQ(StatusCategory("2.6", names), 3);
    EXPECT_EQ(StatusCategory("6", names), 0); // not in use
    EXPECT_EQ(StatusCategory("21", names), 0);
    EXPECT_EQ(StatusCategory("x", names), 0);
    EXPECT_EQ(StatusAnswer("p"), "P");
    EXPECT_EQ(StatusAnswer("*"), "*");
    EXPECT_EQ(StatusAnswer("Q"), "");
    EXPECT_EQ(StatusAnswer("PZ"), "");
    EXPECT_EQ(CategoryStatusText("+"), "Balance Due");
    EXPECT_EQ(CategoryStatusText("-"), "Credit Balance");
    EXPECT_EQ(CategoryStatusText("V"), "Natural State");
    EXPECT_EQ(CategoryStatusText("?"), "");

    s.setStored(MoneySchool::Jo, 1, "90", "+");
    const QByteArray ledger = s.bytes(s.ledger(MoneySchool::Jo));
    const QByteArray trans = s.bytes(s.trans());
    // The amount passed is stored as given, so zero has to come with "P" to clear the 90.
    ASSERT_TRUE(ChangeCategoryStatus(s.ctx, 1, "P", Currency()));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
    ASSERT_TRUE(ChangeCategoryStatus(s.ctx, 3, "-", money("-20.25")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(money("-20.25"), QString("-")));
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), ledger); // no entry, no transaction
    EXPECT_EQ(s.bytes(s.trans()), trans);
}

// Deleting charges rebuilds every category from the payments alone. Category 1 goes from 40 owed
// to a credit of 50, from payments of 30 and 20. Category 3 has a stored 15 with neither charge
// nor payment behind it, and has to end at zero too.
TEST_F(LedgerTest, DeleteAllCharges) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(
            s.trans(), QList<TransactionRecord>{
                           transaction(Sep3, 60, 1, "30", "30", Cash, "Cash", ""),
                           transaction(Sep3, 60, 1, "20", "20", Cash, "Cash", "")});
        s.env.school.appendRecords(s.ledger(MoneySchool::Max),
                                   QList<AccountLedgerEntry>{entry(Sep3, 1, "90", "Sept")});
    }
    s.setStored(MoneySchool::Max, 1, "40", "+");
    s.setStored(MoneySchool::Max, 3, "15", "+");
    const QByteArray trans = s.bytes(s.trans());
    ASSERT_TRUE(DeleteAllCharges(s.ctx));
    EXPECT_FALSE(QFileInfo::exists(s.ledger(MoneySchool::Max)));
    EXPECT_EQ(s.stored(MoneySchool::Max, 1), std::make_pair(money("-50"), QString("-")));
    for (int c = 2; c <= 20; ++c)
        EXPECT_EQ(s.stored(MoneySchool::Max, c), std::make_pair(Currency(), QString("V")));
    EXPECT_EQ(s.bytes(s.trans()), trans);
}
