/*
 * Checks how income transactions are kept in a school year's TRANS.DAT, working on real files in a
 * test folder. A Year bundles that folder, the program state and fake services; tests add records
 * through one-posting helpers or put raw bytes on disk, then compare the file's bytes, the
 * transaction count in the state and the messages shown. Expected messages are queued before the
 * calls that cause them, and the total shown is checked where staying silent is part of the rule.
 * Many of the cases are files that must be refused: cut, holding bad bytes, not openable, full, or
 * gone while the ledgers still show payments.
 */
#include "core/data/ledgerfile.h"
#include "core/data/postingjournal.h"
#include "core/data/transactionfile.h"
#include "core/data/transactionpass.h"
#include "core/files/datafileopener.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/recordgate.h"
#include "support/unwritableforms.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace bv;
using bv::platform::Answer;
using bv::test::FakeServices;
using bv::test::SchoolFixture;

namespace {

// The same sum goes into TotalPaid and Amount, so the whole payment falls on one category, and Tax
// keeps its default. account has to fit 16 bits, as it is narrowed to int16_t; a negative one
// means a family. amount has to be text that Currency::parse accepts, because its result is
// dereferenced unchecked.
TransactionRecord payment(int account, const char* reference, const char* amount) {
    TransactionRecord r;
    r.TransDate = 45538; // 3 Sep 2024
    r.AccountRef = int16_t(account);
    r.Reference = reference;
    r.TotalPaid = *Currency::parse(amount);
    r.Category = 1;
    r.Amount = *Currency::parse(amount);
    r.Memo = "memo";
    r.Method = 3;
    return r;
}

// Each write as a posting of its own.
int AppendTransaction(AppContext& ctx, const TransactionRecord& r) {
    // Shares its name with the bv function; the tests reach this one by passing two arguments. If
    // the append gives 0 or less, commit is not called and the posting ends uncommitted. A refused
    // append and a failed commit both come back as 0.
    Posting posting(ctx, QStringLiteral("a payment"));
    const int n = bv::AppendTransaction(ctx, posting, r);
    return n > 0 && posting.commit() ? n : 0;
}
bool RewriteTransaction(AppContext& ctx, int number, const TransactionRecord& r) {
    Posting posting(ctx, QStringLiteral("a change"));
    // The && stops at a refused rewrite, so commit runs only after a successful one; true means
    // that both steps succeeded.
    return bv::RewriteTransaction(ctx, posting, number, r) && posting.commit();
}

// Members are built in the order declared and destroyed in reverse. ctx has to come after state
// and fake, from which it is built, and fileLayer comes first so that it is in force for as long
// as the other members exist.
struct Year {
    DirectPostingWrites fileLayer; // the file itself, below any posting
    SchoolFixture fixture;
    ProgramState state;
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    // ctx works on this same state, not on a copy: a count changed by a call through ctx is read
    // back from state in the tests.
    Year() { fixture.applyTo(state); }
    QString trans() const { return fixture.inYearStudio("TRANS.DAT"); }
    // Reads the disk anew each time, so bytes kept from before a call can be compared with those
    // after it.
    QByteArray bytes() const { return fixture.readFile(trans()); }
};

} // namespace

TEST(TransactionFile, OpenMakesAnEmptyFile) {
    Year y;
    // A stale count from some earlier file; opening has to replace it with the 0 that the new file
    // really holds.
    y.state.files.TransactionCount = 7;
    EXPECT_TRUE(OpenTransFile(y.ctx));
    EXPECT_TRUE(QFileInfo::exists(y.trans()));
    EXPECT_EQ(y.state.files.TransactionCount, 0);
}

TEST(TransactionFile, PassVisitsEveryTransactionInNumberOrder) {
    Year y;
    ASSERT_TRUE(OpenTransFile(y.ctx));
    // Account i goes into transaction i, so a record read under the wrong number shows up as the
    // wrong account.
    for (int i = 1; i <= 70; ++i)
        ASSERT_EQ(AppendTransaction(y.ctx, payment(i, "ref", "10.25")), i);
    // Only record 66 changes. The pass must meet it in its old place, giving -3 as the 66th
    // account, with the total still 70.
    ASSERT_TRUE(RewriteTransaction(y.ctx, 66, payment(-3, "void", "0")));
    QList<int> numbers, accounts;
    ASSERT_TRUE(ForEachTransaction(y.ctx, [&](int n, const TransactionRecord& t) {
        numbers << n;
        accounts << t.AccountRef;
    }));
    // Stops here on a wrong count, because the loop below indexes both lists up to 69. The two
    // lists grow together in the callback, so one size check serves both.
    ASSERT_EQ(numbers.size(), 70);
    for (int i = 1; i <= 70; ++i) {
        EXPECT_EQ(numbers[i - 1], i);
        EXPECT_EQ(accounts[i - 1], i == 66 ? -3 : i);
    }
}

// Read in place, each number is what the whole decode gives; a torn last record is no transaction.
TEST(TransactionFile, InPlacePassReadsTheNumbersOfEachRecord) {
    Year y;
    // Account, amounts and method are negative, the sum uses all four decimals and the date below
    // has a quarter of a day, so a reader that drops a sign or a fraction gives a different value.
    TransactionRecord refund = payment(-1475, "refund", "-12345.6789");
    refund.TransDate = 45900.25;
    refund.Category = 23;
    // One ten-thousandth is the smallest step Currency stores, so this is a raw value of -1.
    refund.Tax = *Currency::parse("-0.0001");
    refund.Method = -2;
    // The largest amounts a transaction may hold.
    TransactionRecord big = payment(32767, "big", "1");
    // As stored, 1,000,000,000 units are 10,000,000,000,000 ten-thousandths, far beyond 32 bits,
    // so reading only half of the eight bytes would show.
    big.Amount = Currency::fromUnits(1000000000);
    big.TotalPaid = -Currency::fromUnits(1000000000);
    big.Category = 0;
    // The apportioned class and amount are not compared singly below; the check on the whole
    // re-encoded record covers them.
    big.ApportionClass[1] = 400;
    big.ApportionAmount[25] = *Currency::parse("1.5");
    const QList<TransactionRecord> table = {payment(1, "ref", "10.25"), refund, big};
    QByteArray bytes;
    for (const TransactionRecord& r : table)
        bytes += r.encode();
    // Written straight to disk without a posting, so the pass reads exactly the bytes that encode
    // gave. The close below flushes them before the pass opens the file.
    QFile f(y.trans());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    int seen = 0;
    ASSERT_TRUE(ForEachStoredTransaction(y.ctx, [&](int n, const StoredTransaction& t) {
        ++seen;
        // A failed ASSERT leaves only this call of the callback, but it does so before table is
        // indexed with a wrong number. A pass that stops early, or never calls back, is caught by
        // the check of seen afterwards.
        ASSERT_EQ(n, seen);
        const TransactionRecord& r = table[n - 1];
        EXPECT_EQ(t.transDate(), r.TransDate) << n;
        EXPECT_EQ(t.accountRef(), r.AccountRef) << n;
        EXPECT_EQ(t.totalPaid(), r.TotalPaid) << n;
        EXPECT_EQ(t.category(), r.Category) << n;
        EXPECT_EQ(t.amount(), r.Amount) << n;
        EXPECT_EQ(t.tax(), r.Tax) << n;
        EXPECT_EQ(t.method(), r.Method) << n;
        EXPECT_EQ(t.record().encode(), r.encode()) << n;
    }));
    EXPECT_EQ(seen, 3);
}

TEST(TransactionFile, AppendReadAndRewriteInPlace) {
    Year y;
    ASSERT_TRUE(OpenTransFile(y.ctx));
    EXPECT_EQ(AppendTransaction(y.ctx, payment(45, "1001", "100")), 1);
    EXPECT_EQ(AppendTransaction(y.ctx, payment(-12, "1002", "25.5")), 2);
    EXPECT_EQ(y.state.files.TransactionCount, 2);
    // The file is nothing but records laid end to end, with no header: record n starts at (n - 1)
    // * 330, so the second starts at byte 330.
    EXPECT_EQ(y.bytes(),
              payment(45, "1001", "100").encode() + payment(-12, "1002", "25.5").encode());

    auto second = ReadTransaction(y.ctx, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->AccountRef, -12);
    EXPECT_EQ(second->Amount, *Currency::parse("25.5"));

    second->AccountRef = 45; // a family turned back into its one student
    ASSERT_TRUE(RewriteTransaction(y.ctx, 2, *second));
    // The first record and the total length are as before, so the rewrite touched record 2 alone
    // and appended nothing.
    EXPECT_EQ(y.bytes(), payment(45, "1001", "100").encode() + second->encode());

    // Opening again takes the count from the file's length: 660 bytes / 330 = 2.
    ASSERT_TRUE(OpenTransFile(y.ctx));
    EXPECT_EQ(y.state.files.TransactionCount, 2);
}

TEST(TransactionFile, ANumberOutsideTheFileIsNeitherReadNorWritten) {
    Year y;
    ASSERT_EQ(AppendTransaction(y.ctx, payment(45, "1001", "100")), 1);
    const QByteArray before = y.bytes();
    // One message for the read and one for the rewrite. Number 2 is just past the single record,
    // and a rewrite there must not turn into an append.
    y.fake.dialogs.expectMessage("Data File Problem", Answer::OK, "no such transaction")
        .expectMessage("Data File Problem", Answer::OK, "no such transaction");
    EXPECT_FALSE(ReadTransaction(y.ctx, 2));
    EXPECT_FALSE(RewriteTransaction(y.ctx, 2, payment(1, "x", "1")));
    EXPECT_EQ(y.bytes(), before);
}

TEST(TransactionFile, APartialRecordIsReportedAndNothingIsWritten) {
    Year y;
    // 330 + 100 = 430 bytes: one whole record and the start of another.
    const QByteArray damaged = payment(45, "1001", "100").encode() + QByteArray(100, 'x');
    y.fixture.writeFile(y.trans(), damaged);
    y.fake.dialogs
        .expectMessage("Data File Problem", Answer::OK,
                       "is damaged: its length (430 bytes) is not a whole number of 330-byte")
        .expectMessage("Data File Problem", Answer::OK, "Brelvano will not record income")
        .expectMessage("Data File Problem", Answer::OK, "Brelvano will not change a transaction");
    EXPECT_FALSE(OpenTransFile(y.ctx));
    EXPECT_EQ(y.state.files.TransactionCount, 0);
    EXPECT_EQ(AppendTransaction(y.ctx, payment(7, "1003", "5")), 0);
    // Record 1 is itself whole, yet it may not be changed, because damage anywhere holds the
    // entire file.
    EXPECT_FALSE(RewriteTransaction(y.ctx, 1, payment(7, "1003", "5")));
    EXPECT_EQ(y.bytes(), damaged);
    // Held: no transaction is read from it either (its damage was said).
    EXPECT_FALSE(ReadTransaction(y.ctx, 1));
    y.fake.dialogs.verifyAllUsed();
    // Four calls but three messages: the opening, the append and the rewrite each speak, and the
    // read after them adds none.
    EXPECT_EQ(y.fake.dialogs.shown().size(), 3u);
}

// Records no posting writes (a control character in a reference or a memo,
// noise of the file's whole length) hold the file as a cut one is: no
// transaction is read from it (said once a run), nothing is added to it, and
// each posting asked for says why.
TEST(TransactionFile, ARecordNoPostingWritesHoldsTheFile) {
    const QByteArray two = payment(45, "1001", "100").encode() + payment(46, "1002", "50").encode();
    QByteArray escape = two;
    // The second record starts at Length and its memo at 52 within it, so this replaces the "e" of
    // "memo".
    escape[TransactionRecord::Length + 52 + 1] = '\x1b';
    QByteArray tab = two;
    // The reference starts at 10 and "1002" fills 10 to 13, so the tab lands just behind the text:
    // the unused rest of the field is checked too.
    tab[TransactionRecord::Length + 10 + 4] = '\t';
    // These files are 2, 2 and 3 whole records long, so their length raises no objection and only
    // their contents can be refused.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* damage;
    } cases[] = {
        {"an escape in a memo", escape,
         "its record 2 holds bytes that are not an income transaction record"},
        {"a tab in a reference", tab,
         "its record 2 holds bytes that are not an income transaction record"},
        {"noise of its whole length", test::RandomBytes(3 * TransactionRecord::Length, 330),
         "its record 1 holds bytes that are not an income transaction record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Year for each case begins a new run, so the damage is said afresh.
        Year y;
        y.fixture.writeFile(y.trans(), c.bytes);
        const QString damage = QString::fromLatin1(c.damage);
        // Four messages for five calls: the first of the two passes, each of the two appends, and
        // the opening to post. The second pass is refused in silence.
        y.fake.dialogs.expectMessage("Data File Problem", Answer::OK, damage)
            .expectMessage("Data File Problem", Answer::OK, damage)
            .expectMessage("Data File Problem", Answer::OK, damage)
            .expectMessage("Data File Problem", Answer::OK, damage);
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_FALSE(ForEachTransaction(y.ctx, [](int, const TransactionRecord&) {}));
        EXPECT_EQ(AppendTransaction(y.ctx, payment(7, "1003", "5")), 0);
        EXPECT_EQ(AppendTransaction(y.ctx, payment(7, "1003", "5")), 0);
        EXPECT_FALSE(OpenTransFileToPost(y.ctx));
        y.fake.dialogs.verifyAllUsed();
        EXPECT_EQ(y.fake.dialogs.shown().size(), 4u);
        EXPECT_EQ(y.bytes(), c.bytes);
    }
}

// Every window that takes up income opens the file: its damage is said at the
// first opening of the run only, while each refused write or posting asked for
// still says why. Put
// right and then damaged anew, it is said again.
TEST(TransactionFile, ADamagedFileIsSaidOnceARunAndAgainAfterARepair) {
    Year y;
    const QByteArray whole = payment(45, "1001", "100").encode();
    // 330 + 2 = 332 bytes, the length named in the message.
    y.fixture.writeFile(y.trans(), whole + "xx");
    y.fake.dialogs.expectMessage("Data File Problem", Answer::OK,
                                 "is damaged: its length (332 bytes)");
    for (int open = 0; open < 3; ++open) {
        EXPECT_FALSE(OpenTransFile(y.ctx));
        EXPECT_EQ(y.state.files.TransactionCount, 0);
    }
    // Checked before more messages are queued, so this one must have come from the three openings
    // and not from a later call.
    y.fake.dialogs.verifyAllUsed();
    // An append and an opening to post word their refusal differently, two of each. The plain
    // opening made between them has no message queued, since the damage was already said.
    y.fake.dialogs.expectMessage("Data File Problem", Answer::OK, "Brelvano will not record income")
        .expectMessage("Data File Problem", Answer::OK, "Brelvano will not record income")
        .expectMessage("Data File Problem", Answer::OK, "Brelvano will not record or change income")
        .expectMessage("Data File Problem", Answer::OK, "Brelvano will not record or change income");
    EXPECT_EQ(AppendTransaction(y.ctx, payment(7, "1003", "5")), 0);
    EXPECT_EQ(AppendTransaction(y.ctx, payment(7, "1003", "5")), 0);
    EXPECT_FALSE(OpenTransFile(y.ctx));
    // A posting asked for (a run) is told each time.
    EXPECT_FALSE(OpenTransFileToPost(y.ctx));
    EXPECT_FALSE(OpenTransFileToPost(y.ctx));
    y.fake.dialogs.verifyAllUsed();
    EXPECT_EQ(y.bytes(), whole + "xx");

    y.fixture.writeFile(y.trans(), whole);
    EXPECT_TRUE(OpenTransFile(y.ctx));
    // The intact file was opened once between the two damages, so this one, of 333 bytes, counts
    // as new. It is said at the first of the two openings below.
    y.fixture.writeFile(y.trans(), whole + "yyy");
    y.fake.dialogs.expectMessage("Data File Problem", Answer::OK,
                                 "is damaged: its length (333 bytes)");
    EXPECT_FALSE(OpenTransFile(y.ctx));
    EXPECT_FALSE(OpenTransFile(y.ctx));
    y.fake.dialogs.verifyAllUsed();
    // 1 for the first damage, 4 for the refused appends and postings, 1 for the second damage.
    EXPECT_EQ(y.fake.dialogs.shown().size(), 6u);
}

// A file that cannot be opened (read-only, or a link leading out of the data
// folder) is said once a run too, naming it and why, however many windows
// read it; a posting asked for on it still says why not each time.
TEST(TransactionFile, AFileThatCannotBeOpenedIsSaidOnceARun) {
    for (const auto& c : test::UnwritableForms) {
        SCOPED_TRACE(c.what);
        Year y;
        QTemporaryDir home;
        const QString letter = QDir(home.path()).filePath("letter.txt");
        const QByteArray whole = payment(45, "1001", "100").encode();
        // Empty for the link form. Otherwise it is filled inside the branch but lives to the end
        // of the round, so the refusal of writes covers every opening below and ends before Year
        // is destroyed.
        std::optional<DataFileRefusesWrites> readOnly;
        if (!c.link) {
            y.fixture.writeFile(y.trans(), whole);
            readOnly.emplace(y.trans(), EACCES);
        } else {
            y.fixture.writeFile(letter, whole);
            // TRANS.DAT becomes a link to a file in another temporary folder. It must not exist
            // yet, as QFile::link does not overwrite.
            ASSERT_TRUE(QFile::link(letter, y.trans()));
        }
        y.fake.dialogs.expectMessage("Data File Problem", Answer::OK, c.says);
        for (int open = 0; open < 33; ++open)
            EXPECT_FALSE(OpenTransFile(y.ctx));
        y.fake.dialogs.verifyAllUsed();
        EXPECT_TRUE(y.fake.dialogs.shown().back().text.contains(
            QDir::toNativeSeparators(y.trans())));
        y.fake.dialogs.expectMessage("Data File Problem", Answer::OK, c.says)
            .expectMessage("Data File Problem", Answer::OK, c.says);
        EXPECT_FALSE(OpenTransFileToPost(y.ctx));
        EXPECT_FALSE(OpenTransFileToPost(y.ctx));
        y.fake.dialogs.verifyAllUsed();
        EXPECT_EQ(y.fake.dialogs.shown().size(), 3u);
        // Only the link form writes letter.txt. If it reads as empty, TRANS.DAT itself is
        // compared, so in both forms the one record must still be there unchanged.
        EXPECT_EQ(y.fixture.readFile(letter).isEmpty() ? y.bytes() : y.fixture.readFile(letter),
                  whole);
    }
}

TEST(TransactionFile, AFullFileRefusesTheNextTransaction) {
    Year y;
    {
        // Resizing gives 32,767 * 330 = 10,813,110 bytes without writing a record. The block
        // closes the file before the append opens it.
        QFile f(y.trans());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(MaxTransactions) * TransactionRecord::Length));
    }
    y.fake.dialogs.expectMessage("Transaction File Full", Answer::OK,
                                 "holds 32,767 transactions, the most it can hold.");
    EXPECT_EQ(AppendTransaction(y.ctx, payment(45, "1001", "100")), 0);
    EXPECT_EQ(QFileInfo(y.trans()).size(), qint64(MaxTransactions) * TransactionRecord::Length);
    // The count is taken from the file even though the append was refused.
    EXPECT_EQ(y.state.files.TransactionCount, MaxTransactions);
}

TEST(AccountLedgerFile, NamedByKindAndNumber) {
    Year y;
    EXPECT_EQ(AccountLedgerFilePath(y.state, false, 45), y.fixture.inYearStudio("ST45.DAT"));
    EXPECT_EQ(AccountLedgerFilePath(y.state, true, 12), y.fixture.inYearStudio("FM12.DAT"));
    // A file already there under a lower-case name is used by that name; with no such file the
    // path is made up in capitals, as in the two checks above.
    y.fixture.writeFile(y.fixture.inYearStudio("fm7.dat"), QByteArray());
    EXPECT_EQ(AccountLedgerFilePath(y.state, true, 7), y.fixture.inYearStudio("fm7.dat"));
}

// TRANS.DAT gone or emptied while the ledgers show payments is neither made
// again nor written: said once, and no income is recorded into a new file.
// Where nothing shows a payment, a missing file is made empty without a word.
TEST(TransactionFile, AMissingFileTheLedgersReferToIsSaidAndNotMade) {
    const struct {
        const char* what;
        std::optional<QByteArray> file; // nullopt: missing
        const char* balance;            // student 7's stored balance in category 1
        bool refused;
    } cases[] = {
        {"missing, balance below the charges", std::nullopt, "40", true},
        {"empty, credit after a payment", QByteArray(), "-10", true},
        {"missing, balance as charged", std::nullopt, "100", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Year y;
        StudentRecord jo;
        jo.Number = 7;
        jo.Name = "Smith, Jo";
        // The ledger below charges 100 in category 1, so a balance of 40 shows 60 paid and -10
        // shows 110 paid. A balance of 100 shows no payment, and then a new file loses nothing.
        jo.Balances[1] = *Currency::parse(QString::fromLatin1(c.balance));
        y.fixture.appendRecords(y.fixture.inYearStudio("STUDENTS.DAT"), QList<StudentRecord>{jo});
        AccountLedgerEntry charge;
        charge.EntryDate = 45538;
        charge.Category = 1;
        charge.Amount = *Currency::parse("100");
        y.fixture.appendRecords(y.fixture.inYearStudio("ST7.DAT"),
                                QList<AccountLedgerEntry>{charge});
        // nullopt leaves no file at all, while an empty array makes one of zero bytes; both are
        // tried with a balance that shows a payment.
        if (c.file)
            y.fixture.writeFile(y.trans(), *c.file);
        if (c.refused)
            y.fake.dialogs.expectMessage(
                "Data File Problem", Answer::OK,
                "is missing or empty, but the ledger of Smith, Jo (student 7) holds 100.00 in "
                "category 1 while its balance there is " +
                    Currency::parse(QString::fromLatin1(c.balance))->toFixed2() + ".");
        EXPECT_EQ(OpenTransFile(y.ctx), !c.refused);
        EXPECT_EQ(OpenTransFile(y.ctx), !c.refused); // said once
        y.fake.dialogs.verifyAllUsed();
        if (!c.refused) {
            EXPECT_TRUE(QFileInfo::exists(y.trans()));
            continue;
        }
        // The refusal leaves the disk as it was: an absent file stays absent and an empty one
        // stays there. The same is checked again after the append and the opening to post.
        EXPECT_EQ(QFileInfo::exists(y.trans()), c.file.has_value());
        // A payment or a run asked for is told why not.
        y.fake.dialogs
            .expectMessage("Data File Problem", Answer::OK,
                           "Brelvano could not record income in the file")
            .expectMessage("Data File Problem", Answer::OK,
                           "Brelvano could not record income in the file");
        EXPECT_EQ(AppendTransaction(y.ctx, payment(7, "100", "10.00")), 0);
        EXPECT_FALSE(OpenTransFileToPost(y.ctx));
        y.fake.dialogs.verifyAllUsed();
        EXPECT_EQ(QFileInfo::exists(y.trans()), c.file.has_value());
        if (c.file) {
            EXPECT_EQ(y.bytes(), *c.file);
        }
    }
}
