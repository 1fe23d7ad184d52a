// The bulk card posting: transactions, records, the batch file and its copy,
// the reports and the restore point.

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/eft.h"
#include "income/moneyschool.h"
#include "receivables/cardlist.h"
#include "receivables/cardrun.h"
#include "records/cardonfile.h"
#include "records/studentdeletion.h"
#include "receivables/restorepoint.h"
#include "support/pdftext.h"
#include "support/folderbytes.h"
#include "support/fulldisk.h"
#include "support/syncorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace bv::test {
namespace {

using platform::Answer;

const QByteArray Heading = CardBatchHeadingBytes;
// Ten fields parted by tabs, with the amount third and the line ended by CR and LF. The run must
// write these exact bytes, so the tests compare without parsing.
const QByteArray JoLine = "auth\tauthpostauth\t108.25\tJo Smith\t12 Oak St\tSpringfield\tIL\t"
                          "62701\t4111111111111111\t12/25\r\n";
// The Bakers have no address, but its four empty fields keep their tabs, so the card number stays
// in the ninth field.
const QByteArray BakerLine = "auth\tauthpostauth\t10.00\tLee Baker\t\t\t\t\t6011000000000004\t"
                             "01/27\r\n";

// SHOP (5) is taxed at 0.0825. On the list: Jo (108.25 SHOP, 90 TUITION),
// Max (temporarily deleted, 30 SHOP) and the Bakers (10 SHOP); Ann owes 10
// SHOP but is off the list; S999 is not a student of this location.
struct CardRunSchool : MoneySchool {
    // The date is fixed because it shows up in results: 090324 in the batch file names, 09-03-2024
    // as the upload date and 03-Sep-2024 on the reports.
    QDate day{2024, 9, 3};
    CardRunSchool() {
        DirectPostingWrites setUp;
        CategoryItems items;
        // The names are bound by reference, so the edits to slot 5 land in items and are part of
        // what items.text() writes below.
        auto& [names, rates, kinds] = items.withTuitionRecitalCostumes();
        names[5] = " 5 SHOP     ";
        rates[5] = "0.0825";
        env.school.writeFile(env.school.inYearStudio("MONTHS.DAT"), items.text());
        auto all = env.school.readRecords<StudentRecord>(students());
        owe(all[0], "0000", 5, "10");
        // This balance includes tax: 100.00 at 0.0825 gives 8.25, together 108.25.
        owe(all[1], "1000", 5, "108.25");
        owe(all[1], "1000", 1, "90");
        owe(all[2], "1000", 5, "30");
        // Max has the mark, a balance and a card, so this code alone keeps the run from charging
        // him.
        all[2].Codes = "t   ";
        QByteArray b;
        for (const auto& r : all)
            b += r.encode();
        env.school.writeFile(students(), b);
        FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
        owe(f, "1000000", 5, "10");
        env.school.writeFile(families(), f.encode());
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        // The order differs from that of the postings: the Bakers' card comes before Jo's here,
        // yet Jo is posted first. S999 has to stay last, because withoutS999() cuts the file after
        // four records.
        env.school.appendRecords(
            cards(),
            QList<CreditCardOnFile>{cardOnFile("S", 60, "371449635398431", "10/26", "Max Cole"),
                                    cardOnFile("F", 45, "6011000000000004", "01/27", "Lee Baker"),
                                    cardOnFile("S", 57, "4111111111111111", "12/25", "Jo Smith"),
                                    cardOnFile("S", 58, "5500000000000004", "05/26", "Ann Able"),
                                    cardOnFile("S", 999, "3000000000000004", "05/26", "Gone")});
        st.config.ConfigOptions[1] = "1";
        st.print.PrintFontName = "Courier New";
        st.print.PrintFontSize = 8;
    }
    // A template, because student and family records share these three fields by name only as far
    // as this code needs. Flags is replaced whole on each call, so two calls for one account must
    // pass the same flags, as Jo's do.
    template <class R> static void owe(R& r, const char* flags, int c, const char* amount) {
        r.Flags = QString::fromLatin1(flags);
        r.Balances[c] = money(amount);
        r.Statuses[c] = "+";
    }
    QString cards() const { return env.school.inYearStudio("2811.dat"); }
    // The school without the card of S999, whose lookup would show its own box.
    static std::unique_ptr<CardRunSchool> withoutS999() {
        auto s = std::make_unique<CardRunSchool>();
        DirectPostingWrites setUp;
        // Four whole record lengths keep Max, the Bakers, Jo and Ann and drop S999, the fifth.
        // Another card added in the constructor would need this count changed.
        s->env.school.writeFile(s->cards(),
                                s->bytes(s->cards()).left(4 * CreditCardOnFile::Length));
        return s;
    }
    QString cc(const char* name) const {
        return QDir(st.folders.CardTransactionsFolder).filePath(QString::fromLatin1(name));
    }
    // Categories count from 1 in the tests but from 0 in CardRunSpecFor. Any category but 1 gets
    // the SHOP text, so just 1 and 5 make sense here; 118.25 is Jo's 108.25 plus the Bakers' 10.
    CardRunSpec spec(int category) {
        return CardRunSpecFor(ctx, category - 1,
                              category == 1 ? QStringLiteral(" 1 TUITION      $90.00")
                                            : QStringLiteral(" 5 SHOP        $118.25"));
    }
    // The box about S999 is scripted for each run, so a test that runs twice meets it twice. A
    // test that must not see it calls PostCardRun itself on a school from withoutS999().
    CardRunResult run(int category) {
        env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                        "can't find Student 999.");
        return PostCardRun(ctx, spec(category), cards(), day);
    }
    // The contents are keyed by file name, so two snapshots differ when a byte changes and also
    // when a file appears or goes, even an empty one. The card file itself is not among them.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> m;
        for (const QString& f : {students(), families(), trans()})
            m[QFileInfo(f).fileName()] = bytes(f);
        for (const QFileInfo& f :
             QDir(st.folders.CardTransactionsFolder).entryInfoList(QDir::Files))
            m[f.fileName()] = bytes(f.filePath());
        return m;
    }
};

TEST(CardRunTest, ChargesEachMarkedAccountWithABalance) {
    CardRunSchool s;
    const CardRunResult r = s.run(5);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.total, money("118.25"));
    // Each payment is added to the slot of its card brand: Jo's 4111 card to slot 0, which the
    // reports call Visa, and the Bakers' 6011 card to slot 3, called Disc. The slots add up to the
    // total.
    EXPECT_EQ(r.brands[0], money("108.25"));
    EXPECT_EQ(r.brands[1], Currency());
    EXPECT_EQ(r.brands[2], Currency());
    EXPECT_EQ(r.brands[3], money("10"));

    EXPECT_EQ(s.bytes(s.cc("PdSPScc090324.txt")), Heading + JoLine + BakerLine);
    // The copy differs from the batch in the card numbers alone: each digit becomes an x, so
    // length and layout stay the same.
    QByteArray masked = Heading + JoLine + BakerLine;
    masked.replace("4111111111111111", "xxxxxxxxxxxxxxxx")
        .replace("6011000000000004", "xxxxxxxxxxxxxxxx");
    EXPECT_EQ(s.bytes(s.cc("CopyPdSPScc090324.txt")), masked);
    EXPECT_EQ(s.st.config.UploadDate, "09-03-2024");

    const auto t = s.env.school.readRecords<TransactionRecord>(s.trans());
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].AccountRef, 57);
    EXPECT_EQ(t[0].Category, 5);
    EXPECT_EQ(t[0].TotalPaid, money("108.25"));
    EXPECT_EQ(t[0].Amount, money("108.25"));
    // The tax is taken out of the amount paid, not added to it: 108.25 / 1.0825 = 100.00, which
    // leaves 8.25.
    EXPECT_EQ(t[0].Tax, money("8.25"));
    EXPECT_EQ(t[0].Method, 5);
    EXPECT_EQ(t[0].Reference, legacy::padTo("Auto Credit Card", 16));
    EXPECT_EQ(t[0].TransDate, Sep3);
    EXPECT_EQ(t[0].ApportionClass[1], 0) << "only tuition is apportioned";
    // A family is stored as a negative account reference, which keeps family 45 apart from student
    // 45.
    EXPECT_EQ(t[1].AccountRef, -45);
    EXPECT_EQ(t[1].TotalPaid, money("10"));
    EXPECT_EQ(t[1].Amount, money("10"));
    EXPECT_EQ(t[1].Tax, money("10") - money("10").divideByOnePlusRate("0.0825"));

    EXPECT_EQ(s.stored(MoneySchool::Jo, 5), std::make_pair(Currency(), QString("Z")));
    // A run settles one category: Jo's tuition stays due though her SHOP balance is now zero with
    // status Z.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("90"), QString("+")));
    EXPECT_EQ(s.stored(MoneySchool::Max, 5), std::make_pair(money("30"), QString("+")));
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 5), std::make_pair(Currency(), QString("Z")));
    EXPECT_EQ(s.env.school.readRecords<StudentRecord>(s.students()).at(0).Balances[5], money("10"));

    EXPECT_EQ(r.byCard.size(), 2);
    const QString jo = legacy::padTo("Smith, Jo", 27);
    const QString holder = legacy::padTo("Jo Smith", 27);
    // The reports keep the first four digits, where the card list keeps the last four.
    EXPECT_TRUE(
        r.byCard.contains("4111xxxxxxxxxxxx 12/25  " + holder + "S-00057  " + jo + "  $108.25"))
        << r.byCard.join('\n').toStdString();
    EXPECT_TRUE(r.byName.contains(jo + " S-00057  4111xxxxxxxxxxxx 12/25 " + holder + "  $108.25"))
        << r.byName.join('\n').toStdString();
}

TEST(CardRunTest, TuitionIsApportionedAndMarkedPaid) {
    CardRunSchool s;
    const CardRunResult r = s.run(1);
    ASSERT_TRUE(r.ok);
    // Jo is the one marked account with tuition due in this school, so there is a single
    // transaction.
    EXPECT_EQ(r.count, 1);
    const auto t = s.env.school.readRecords<TransactionRecord>(s.trans());
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].Amount, money("90"));
    EXPECT_EQ(t[0].ApportionClass[1], 11);
    EXPECT_EQ(t[0].ApportionClass[3], 14);
    EXPECT_EQ(t[0].ApportionAmount[2], money("30"));
    // Paid tuition gets status P, where the paid SHOP balance got Z.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
}

TEST(CardRunTest, ASecondRunOfTheDayAddsItsOwnHeading) {
    CardRunSchool s;
    ASSERT_TRUE(s.run(5).ok);
    const CardRunResult again = s.run(5);
    ASSERT_TRUE(again.ok);
    // The first run left no SHOP balance on a marked account that can be charged. A run with
    // nothing to post still succeeds and still appends its heading, but adds no transaction.
    EXPECT_EQ(again.count, 0) << "nothing is due any more";
    EXPECT_EQ(s.bytes(s.cc("PdSPScc090324.txt")), Heading + JoLine + BakerLine + Heading);
    EXPECT_EQ(s.env.school.readRecords<TransactionRecord>(s.trans()).size(), 2);
}

// The run keeps every account's before-images first (one write of its
// journal), and all it wrote is on the disk before the journal goes; a stop
// at any write is taken back whole, heading and every account, at the next
// start.
TEST(CardRunTest, OneJournalForTheRunAndAStopAnywhereTakesItBackWhole) {
    int writes = 0;
    {
        auto s = CardRunSchool::withoutS999();
        int journalWrites = 0;
        // The hook is asked before a posting write and gets its path; None lets the write go
        // ahead. This first pass finds out how many writes a clean run makes, and the loop below
        // then stops at each in turn.
        s->ctx.postingWriteFault = [&](const QString& path) {
            ++writes;
            journalWrites += path.endsWith("POSTING.JNL");
            return WriteFault::None;
        };
        // The checker has to exist before the run starts, because it watches the order of writes
        // and syncs while the run goes on.
        SyncOrderCheck check;
        const CardRunResult r = PostCardRun(s->ctx, s->spec(5), s->cards(), s->day);
        ASSERT_TRUE(r.ok);
        EXPECT_GE(r.count, 2);
        EXPECT_EQ(journalWrites, 2); // the images, the removal
        EXPECT_EQ(check.problems(), QStringList());
        EXPECT_EQ(check.journalsRemoved(), 1);
        // The journal and its folder, one sync of the filesystem, the folder again.
        EXPECT_LE(check.syncs(), 4);
    }
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        auto s = CardRunSchool::withoutS999();
        const auto before = s->files();
        // The upload reminder is kept apart from files(), so it needs its own snapshot to prove
        // that it is taken back too.
        const QByteArray reminder = s->bytes(UploadReminderPath(s->st));
        int n = 0;
        // Each round has a fresh school and its own counter, so the stop hits exactly the k-th
        // write.
        s->ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Stop : WriteFault::None;
        };
        EXPECT_FALSE(PostCardRun(s->ctx, s->spec(5), s->cards(), s->day).ok);
        // The files are compared after this step, since it is the next start that undoes the
        // stopped run, not the run itself.
        ExpectTakenBackAtNextStart(s->env, "posting the card run of 9/3/2024.");
        EXPECT_EQ(s->files(), before);
        EXPECT_EQ(s->bytes(UploadReminderPath(s->st)), reminder);
    }
}

// A full disk at any write of the run leaves no garbage: no zero
// transaction in TRANS.DAT, no NUL or half line in the processor's file;
// every file is as a clean ending of the run leaves it.
TEST(CardRunTest, AFullDiskAtAnyWriteLeavesNoGarbage) {
    int writes = 0;
    // A new school for each call keeps the damage of one full disk out of the next trial.
    auto run = [&](int refuseAt, int fullFrom) {
        const auto s = CardRunSchool::withoutS999();
        return PostMeetingWrites(s->ctx, refuseAt, fullFrom, writes, s->env.school.dataRoot(),
                                 [&] { PostCardRun(s->ctx, s->spec(5), s->cards(), s->day); });
    };
    // The pass with 0 for both has to come first: it meets no full disk and settles writes, which
    // the next line uses as the number of places to try.
    run(0, 0);
    ExpectAFullDiskToLeaveNoGarbage(run, writes);
}

TEST(CardRunTest, AFaultAtAnyWriteLeavesEachAccountWholeOrUntouched) {
    int writes = 0;
    {
        auto s = CardRunSchool::withoutS999();
        s->ctx.postingWriteFault = [&](const QString&) {
            ++writes;
            return WriteFault::None;
        };
        ASSERT_TRUE(PostCardRun(s->ctx, s->spec(5), s->cards(), s->day).ok);
    }
    // If the hook were never called, the loop below would run zero times and prove nothing, so the
    // count is checked first.
    ASSERT_GT(writes, 5);
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        auto s = CardRunSchool::withoutS999();
        const auto before = s->files();
        int n = 0;
        s->ctx.postingWriteFault = [&](const QString&) {
            // Fail differs from Stop above: the run goes on after the refused write, tells the
            // user in a box and returns with ok false, so its files can be checked at once without
            // a new start.
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        s->env.fakes.dialogs.expectMessage("Data File Problem");
        const CardRunResult r = PostCardRun(s->ctx, s->spec(5), s->cards(), s->day);
        s->ctx.postingWriteFault = {};
        // Checked inside the loop, so that a missing box is blamed on the write that k names.
        s->env.fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(r.ok);
        const auto t = s->env.school.readRecords<TransactionRecord>(s->trans());
        // Even a failed run reports how many accounts it posted. That count must match both the
        // transactions and the payment lines, so no account is in one file and missing from the
        // other.
        EXPECT_EQ(static_cast<int>(t.size()), r.count);
        const QByteArray batch = s->bytes(s->cc("PdSPScc090324.txt"));
        // A payment line follows a line break, either the heading's or that of the payment before
        // it, so this counts the payments.
        EXPECT_EQ(batch.count("\nauth\t"), r.count);
        // Jo is posted first, so a transaction for her at the front means her balance is zero and
        // her line is in the batch. Otherwise she must still owe the full 108.25 with no line.
        const bool joPaid = !t.isEmpty() && t[0].AccountRef == 57;
        EXPECT_EQ(s->stored(MoneySchool::Jo, 5).first, joPaid ? Currency() : money("108.25"));
        EXPECT_EQ(batch.contains(JoLine), joPaid);
        EXPECT_EQ(s->stored(MoneySchool::Bakers, 5).first, money("10"))
            << "the last one never posted";
        // With no batch content nothing was posted, so all must be as before. That includes the
        // folder listing: an empty batch file left behind would fail here.
        if (batch.isEmpty()) {
            EXPECT_EQ(s->files(), before);
        }
    }
}

TEST(CardRunTest, ReportsNeverShowAWholeCardNumber) {
    CardRunSchool s;
    const CardRunResult r = s.run(5);
    ASSERT_TRUE(r.ok);
    s.env.fakes.printing.setHasPrinter(false);
    s.env.fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    const QString first = out.filePath("first.pdf");
    const QString second = out.filePath("second.pdf");
    // There are two reports, so the pair of boxes comes twice, and the order of the scripted
    // answers decides which file gets which report: by card first, by name second.
    s.env.fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", first)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", second);
    {
        PrintSupport print(s.ctx);
        EXPECT_TRUE(PrintCardRunReports(s.ctx, print, s.spec(5), r, s.day));
    }
    // Without a printer the PDF font is proportional: runs of blanks are compared as one.
    const QString byCard = PdfText(first).simplified();
    const QString byName = PdfText(second).simplified();
    for (const QString& text : {byCard, byName}) {
        EXPECT_TRUE(text.contains("Automatic Credit Card Payments Posted 03-Sep-2024"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Visa Total = $108.25"));
        EXPECT_TRUE(text.contains("Disc Total = $10.00"));
        EXPECT_TRUE(text.contains("Total SHOP Amounts Posted = $118.25 - 2 Transactions"));
        EXPECT_FALSE(text.contains("4111111111111111"));
        EXPECT_FALSE(text.contains("6011000000000004"));
    }
    EXPECT_TRUE(byCard.contains("Credit Card Num Exp Name of Holder"));
    // This report is ordered by card number, so 4111 comes before 6011; the other goes by name, so
    // Baker comes before Smith.
    EXPECT_LT(byCard.indexOf("4111xxxxxxxxxxxx"), byCard.indexOf("6011xxxxxxxxxxxx"));
    EXPECT_TRUE(byName.contains("Student/Family Name Act Num"));
    EXPECT_LT(byName.indexOf("Baker, Lee"), byName.indexOf("Smith, Jo"));
}

TEST(CardRunTest, GoingBackToTheCardPointUndoesTheRun) {
    CardRunSchool s;
    const auto before = s.files();
    // The point must be made before the run, as it holds the state to go back to.
    ASSERT_TRUE(MakeRestorePoint(s.ctx, RestoreKind::Card, QDateTime(s.day, QTime(9, 5))));
    ASSERT_TRUE(s.run(5).ok);
    QStringList removed;
    ASSERT_TRUE(GoBackToRestorePoint(s.ctx, RestoreKind::Card, &removed));
    EXPECT_EQ(s.files(), before);
    // The two removed files are the batch and its masked copy. They did not exist at the restore
    // point, so putting old contents back is not enough: they have to be deleted for the snapshots
    // to match.
    EXPECT_EQ(removed.size(), 2) << removed.join(',').toStdString();
}

} // namespace
} // namespace bv::test

namespace bv::test {
namespace {

// A card file that came with wider rights (0644) is the owner's alone after
// whichever card operation opens it first.
TEST(CardRunTest, EveryCardOperationLeavesTheCardFileOwnerOnly) {
    // The flag saysS999 stays false for the bulk run although the box appears there too, because
    // run() scripts it itself; setting it would expect the box twice. The last three operations
    // look at the card file without looking up the student.
    const struct {
        const char* what;
        std::function<void(CardRunSchool&)> run;
        bool saysS999 = false; // the card of S999, whom this location lacks, is named
    } operations[] = {
        {"bulk card run", [](CardRunSchool& s) { s.run(5); }},
        {"list", [](CardRunSchool& s) { BuildCardListing(s.ctx, s.cards(), false); }, true},
        {"expiry check", [](CardRunSchool& s) { CheckCardExpiry(s.ctx, s.cards(), s.day); }, true},
        {"client list", [](CardRunSchool& s) { ListCardClients(s.ctx, s.cards()); }, true},
        {"card status", [](CardRunSchool& s) { FindCardOnFile(s.cards(), "S", 57); }},
        {"card removal",
         [](CardRunSchool& s) {
             QString error;
             EXPECT_TRUE(RemoveCardsOnFile(s.cards(), "S", 999, &error));
         }},
        {"deletion check", [](CardRunSchool& s) { HasCardOnFile(s.st, false, 57); }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.what);
        CardRunSchool s;
        // The wider rights are set after the fixture has built the card file, so the operation
        // under test is what has to narrow them.
        ASSERT_TRUE(QFile::setPermissions(s.cards(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ReadGroup |
                                                         QFileDevice::ReadOther));
        if (op.saysS999)
            s.env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                              "can't find Student 999.");
        op.run(s);
        // Read rights for group and others are 0x0040 and 0x0004 in Qt, both inside the mask
        // 0x0077, so the 0644 set above would give 0x0044 here.
        EXPECT_EQ(QFile::permissions(s.cards()) & 0x0077, 0);
        // Taking away all rights would pass the check above, so the owner's right to read is
        // checked as well.
        EXPECT_TRUE(QFile::permissions(s.cards()) & QFileDevice::ReadOwner);
    }
}

} // namespace
} // namespace bv::test
