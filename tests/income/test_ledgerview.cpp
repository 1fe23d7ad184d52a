#include "core/data/accountledger.h"
#include "core/data/transactionfile.h"
#include "core/files/layouts/ledgerentry.h"
#include "income/charges.h"
#include "income/ledgerview.h"
#include "income/payments.h"
#include "income/transactions.h"
#include "moneyschool.h"

#include <QFileInfo>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

struct LedgerTest : ::testing::Test {
    MoneySchool s;
    void SetUp() override {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.ledger(MoneySchool::Jo),
                                   QList<AccountLedgerEntry>{entry(Sep3 + 2, 1, "90", "Sept"),
                                                             entry(Sep3, 3, "1234.5", "COSTUME")});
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
    const AccountLedgerView v = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    ASSERT_EQ(v.rows.size(), 4);
    EXPECT_EQ(v.rows[0].columns,
              (std::array<QString, 9>{"1", "2024-09/05", " 1 TUITION  ", "   90.00", "", "", "",
                                      "", "Sept            "}));
    EXPECT_EQ(v.rows[1].columns[3], "1,234.50");
    EXPECT_EQ(v.rows[2].columns,
              (std::array<QString, 9>{"\u00BB1", "2024-09/04", " 1 TUITION  ", "", "   60.00",
                                      "  100.00", "Check     ", "1001            ",
                                      "first       "}));
    EXPECT_EQ(v.rows[3].columns[0], "\u00BB4");
    EXPECT_EQ(v.rows[3].columns[6], "Visa      ");
    EXPECT_EQ(v.totalCharges, money("1324.5"));
    EXPECT_EQ(v.totalPayments, money("100"));
    EXPECT_EQ(v.balance(), money("1224.5"));
    const QString blanks43(43, ' '), blanks14(14, ' ');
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
    EXPECT_EQ(v.printLines[1].indexOf("1001") + 1 - 5, 56);
    EXPECT_EQ(v.printLines[1].indexOf("first") + 1 - 5, 74);

    s.show(MoneySchool::Bakers); // payments by the negated family number; no ledger file yet
    const AccountLedgerView f = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    ASSERT_EQ(f.rows.size(), 1);
    EXPECT_EQ(f.rows[0].columns[0], "\u00BB2");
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
    EXPECT_EQ(keys, (QStringList{"1", "2", "4", "6", "\u00BB1", "\u00BB4"}));
    EXPECT_EQ(v.rows[3].columns[2], ""); // category 0: no name
    EXPECT_EQ(v.totalCharges, money("1367.5"));
    EXPECT_TRUE(v.chargesTotalShown);

    s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::No);
    v = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
    s.env.fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(v.chargesTotalShown);
    EXPECT_EQ(v.rows.size(), 4); // two charges, then the payments

    // An entry no posting writes (a category outside 0 to 20) holds the file:
    // said once, no charge shown, nothing written.
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.ledger(MoneySchool::Jo),
                                   QList<AccountLedgerEntry>{entry(Sep3, 25, "5", "bad")});
    }
    const QByteArray held = s.bytes(s.ledger(MoneySchool::Jo));
    s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                      "its record 7 holds bytes that are not a ledger record");
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        v = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.st));
        EXPECT_EQ(v.rows.size(), 2); // the payments
    }
    s.env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), held);
}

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
    ASSERT_TRUE(ChangeCategoryStatus(s.ctx, 1, "P", Currency()));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
    ASSERT_TRUE(ChangeCategoryStatus(s.ctx, 3, "-", money("-20.25")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(money("-20.25"), QString("-")));
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), ledger); // no entry, no transaction
    EXPECT_EQ(s.bytes(s.trans()), trans);
}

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
