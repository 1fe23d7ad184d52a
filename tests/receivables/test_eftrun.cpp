// The bulk EFT posting, its restore point, the daily report and the forms.

#include "core/data/familylookup.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/eft.h"
#include "receivables/eftschool.h"
#include "receivables/eftlists.h"
#include "receivables/eftrun.h"
#include "receivables/restorepoint.h"
#include "records/studentfields.h"
#include "support/folderbytes.h"
#include "support/fulldisk.h"
#include "support/syncorder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace bv::test {
namespace {

using platform::Answer;

// Two accounts pay and three transactions result: Jo owes 100 in category 1 and 20 in category 3,
// the Bakers owe 50 in category 1, together 170. The Bakers' credit of 10 in category 3 is neither
// taken nor set against their 50.
TEST(EftRunTest, PostsEachAccountWholeOnALocationFixture) {
    EftSchool s;
    const EftRunSpec spec = s.spec();
    EXPECT_EQ(spec.label, "TUITION");
    EXPECT_EQ(spec.selectedText, "; #1 TUITION      $100.00; #3 COSTUMES      $20.00");
    const EftRunResult r = PostEftRun(s.ctx, spec, s.day);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.total, money("170"));

    // The transactions stand in posting order: Jo's two categories one after the other, then the
    // family. This is the order of the account list and not the name order of the report further
    // down.
    const auto t = s.env.school.readRecords<TransactionRecord>(s.trans());
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].AccountRef, 57);
    EXPECT_EQ(t[0].Category, 1);
    EXPECT_EQ(t[0].Amount, money("100"));
    // TotalPaid is the amount of this one transaction, 100, and not the 120 that Jo pays in the
    // whole run.
    EXPECT_EQ(t[0].TotalPaid, money("100"));
    EXPECT_EQ(t[0].Method, 7);
    EXPECT_EQ(t[0].Reference, legacy::padTo("Auto EFT", 16));
    EXPECT_EQ(t[0].ApportionClass[1], 11);
    EXPECT_EQ(t[0].ApportionClass[3], 14);
    // The 100 is split into equal thirds kept to four decimals, so a share is 33.3333 and the
    // shares add up to 99.9999. The slot after the last share stays zero.
    EXPECT_EQ(t[0].ApportionAmount[1], money("33.3333"));
    EXPECT_EQ(t[0].ApportionAmount[3], money("33.3333"));
    EXPECT_EQ(t[0].ApportionAmount[4], Currency());
    EXPECT_EQ(t[1].Category, 3);
    EXPECT_EQ(t[1].Amount, money("20"));
    // The tax is contained in the amount and not added to it: at a rate of 0.13 the net part of 20
    // is 20 / 1.13, about 17.70, which leaves about 2.30 as tax. The account still pays exactly
    // 20.
    EXPECT_EQ(t[1].Tax, money("20") - money("20").divideByOnePlusRate("0.13"));
    EXPECT_EQ(t[1].ApportionClass[1], 0) << "only tuition is apportioned";
    // A family is stored as a negative account number, so F45 becomes -45, while student S57 is
    // stored as plain 57.
    EXPECT_EQ(t[2].AccountRef, -45);
    EXPECT_EQ(t[2].Amount, money("50"));
    EXPECT_EQ(t[2].ApportionClass[1], 21);
    EXPECT_EQ(t[2].ApportionAmount[1], money("50"));

    // Paying a category off changes its status letter as well as its balance, to P in category 1
    // and to Z in category 3. Balances the run does not take keep both amount and status, as Max's
    // 30 and the Bakers' -10 show.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(Currency(), QString("Z")));
    EXPECT_EQ(s.stored(MoneySchool::Max, 1), std::make_pair(money("30"), QString("+")));
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 1), std::make_pair(Currency(), QString("P")));
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 3), std::make_pair(money("-10"), QString("+")));

    // The upload file has one line for each account and not one for each category: Jo's 100 and 20
    // go to the bank as a single debit of 120.00. The day's log counted below names the categories
    // instead, so TUITION appears there once for each of the two accounts.
    EXPECT_EQ(s.bytes(s.eft("PdSPSEFT09-03-24St1.txt")),
              QByteArray("\"Jo Smith\",\"123456789\",\"11112222\",\"120.00\",\"\",\"CHK\",\"0\","
                         "\"S57\",\"Debit\",\"09/03/2024\"\r\n"
                         "\"Lee Baker\",\"123456789\",\"33334444\",\"50.00\",\"\",\"Savings\",\"0\","
                         "\"F45\",\"Debit\",\"09/03/2024\"\r\n"));
    // The upload file needs the whole bank account number, but its copy keeps only the last four
    // digits, so 11112222 must not turn up there.
    EXPECT_TRUE(s.bytes(s.eft("CopyPdSPSEFT09-03-24St1.txt")).contains("\"xxxx2222\""));
    EXPECT_FALSE(s.bytes(s.eft("CopyPdSPSEFT09-03-24St1.txt")).contains("11112222"));
    EXPECT_EQ(s.bytes(s.eft("PdEFT09-03-24Studio1.tmp")).count("\"TUITION\""), 2);
    EXPECT_EQ(s.st.config.UploadDate, "09-03-2024");

    // The report in name order, to a real PDF.
    const QString text = printedToPdf(s.env, [&] {
        PrintSupport print(s.ctx);
        EXPECT_TRUE(PrintEftRunReport(s.ctx, print, spec, r, s.day));
    });
    EXPECT_TRUE(text.contains("TUITION Global EFT Posting Tuesday, September 3, 2024")) << text.toStdString();
    const int baker = text.indexOf("Baker, Lee");
    const int smith = text.indexOf("Smith, Jo");
    EXPECT_TRUE(baker > 0 && smith > baker);
    EXPECT_TRUE(text.contains("120.00"));
    EXPECT_TRUE(text.contains("Total = $170.00; #1 TUITION      $100.00; #3 COSTUMES      $20.00; to 2 Accounts") ||
                text.contains("Total = $170.00"));
    EXPECT_TRUE(text.contains("to 2 Accounts"));
}

// The records are read ahead; an account listed again is read afresh, so
// that it finds its balances paid and pays nothing twice.
TEST(EftRunTest, AnAccountListedTwicePaysOnce) {
    EftSchool s;
    // Both paying accounts now stand in the list twice, the second time in the other order. The
    // first meeting takes 120 from Jo and 50 from the Bakers; the second finds nothing due, so the
    // count stays at 2, the total at 170 and the transactions at 3.
    s.env.school.appendRecords(
        s.env.school.inData("EFTRec.dat"),
        QList<EftAccount>{eftEntry("Lee Baker", "33334444", "S", "Baker, Lee", "F45"),
                          eftEntry("Jo Smith", "11112222", "C", "Smith, Jo", "S57")});
    const EftRunResult r = PostEftRun(s.ctx, s.spec(), s.day);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.total, money("170"));
    EXPECT_EQ(s.env.school.readRecords<TransactionRecord>(s.trans()).size(), 3);
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 1), std::make_pair(Currency(), QString("P")));
    EXPECT_EQ(s.bytes(s.eft("PdEFT09-03-24Studio1.tmp")).count("\"TUITION\""), 2);
}

// What a walk hands on: each account's list place and first balance.
QStringList walkedBalances(EftSchool& s, const std::vector<AutoPayAccount>& walk,
                           AutoPayRecords& ahead) {
    QStringList seen;
    // The record parameter is generic so that one body serves both StudentRecord and FamilyRecord.
    // Each visit is noted as place and balance, for example 0:$100.00 for the first account in the
    // list.
    auto note = [&](int i, const auto& record) {
        seen << QString::number(i) + ":" + CurrencyText(record.Balances[1]);
        return true;
    };
    // The walk takes the records out of ahead as it uses them, so the caller can look afterwards
    // at what was left over.
    EXPECT_TRUE(WalkAutoPayAccounts(
        s.ctx, walk, false, {}, [&](int i, int, const StudentRecord& r) { return note(i, r); },
        [&](int i, int, const FamilyRecord& r) { return note(i, r); }, &ahead));
    return seen;
}

// The walk is handed the records the check of who may pay read, each once:
// Jo met first is as the check found him, met again as the file holds him now.
TEST(EftRunTest, TheWalkTakesTheCheckedRecordsOnceAndReadsAnAccountMetAgain) {
    EftSchool s;
    // The flag says whether the number belongs to a family: these are student 57, family 45 and
    // student 57 again.
    const std::vector<AutoPayAccount> walk{{false, 57}, {true, 45}, {false, 57}};
    AutoPayRecords ahead;
    const std::vector<AutoPayAccount> mayPay = AccountsThatMayPay(
        s.ctx, walk, [](const StudentRecord&) { return true; },
        [](const FamilyRecord&) { return true; }, &ahead);
    // The list of payers keeps the repeated account and so has three entries, while the records
    // read ahead are held once for each account, one student and one family.
    EXPECT_EQ(mayPay.size(), 3u);
    EXPECT_EQ(ahead.students.size(), 1u);
    EXPECT_EQ(ahead.families.size(), 1u);
    {
        // The balances change between the check and the walk, which makes the source of a record
        // visible: 100 and 50 can only come from the records read ahead, 40 and 7 only from the
        // file. The setUp object lives just for this block and is gone before the walk begins.
        DirectPostingWrites setUp;
        s.setStored(MoneySchool::Jo, 1, "40", "+");
        s.setStored(MoneySchool::Bakers, 1, "7", "+");
    }
    const QStringList seen = walkedBalances(s, walk, ahead);
    // The walk visits the students first and then the families, so place 2 comes before place 1.
    // Jo's first visit shows the 100 read ahead and his second the 40 now on file; the Bakers, met
    // once, still show 50 although the file holds 7.
    EXPECT_EQ(seen, QStringList({"0:$100.00", "2:$40.00", "1:$50.00"}));
    EXPECT_TRUE(ahead.students.empty() && ahead.families.empty());
}

// An account the check found unable to pay is passed over unread at every
// meeting: only the run writes the files during the walk, and only the
// accounts it pays.
TEST(EftRunTest, TheWalkPassesOverAnAccountTheCheckFoundUnableToPay) {
    EftSchool s;
    const std::vector<AutoPayAccount> walk{{false, 57}, {true, 45}, {true, 45}};
    AutoPayRecords ahead;
    QStringList checked;
    // The check asks its question once for each account, however often the account is listed. A
    // refusal drops both entries of family 45 from the result, keeps no record of it and notes it
    // among the families that cannot pay.
    const std::vector<AutoPayAccount> mayPay = AccountsThatMayPay(
        s.ctx, walk, [](const StudentRecord&) { return true; },
        [&](const FamilyRecord& r) {
            checked << CurrencyText(r.Balances[1]) + r.Statuses[1];
            return false;
        },
        &ahead);
    ASSERT_EQ(mayPay.size(), 1u);
    EXPECT_EQ(mayPay[0].number, 57);
    EXPECT_EQ(checked, QStringList({"$50.00+"})) << "asked once of the family listed twice";
    EXPECT_TRUE(ahead.families.empty());
    EXPECT_EQ(ahead.familiesThatCannotPay.size(), 1u);
    {
        // Were the walk to read the family, it would find this.
        DirectPostingWrites setUp;
        s.setStored(MoneySchool::Bakers, 1, "7", "+");
    }
    // The walk gets the full list and not mayPay, so it is the note in ahead that makes it skip
    // the family. Without that note it would read the file and add 1:$7.00 and 2:$7.00.
    const QStringList seen = walkedBalances(s, walk, ahead);
    EXPECT_EQ(seen, QStringList({"0:$100.00"}));
}

// A temporarily deleted student is passed over by the walk: the check counts
// him out, so that the run keeps no record of his.
TEST(EftRunTest, ATemporarilyDeletedStudentCannotPay) {
    EftSchool s;
    {
        DirectPostingWrites setUp;
        // The file is addressed by position and not by student number. The assertion makes sure
        // that position 2 really holds student 57 before the record is changed and written back.
        auto jo = s.st.files.StudentFile->get(2);
        ASSERT_TRUE(jo && jo->Number == 57);
        jo->Codes = "t";
        ASSERT_TRUE(s.st.files.StudentFile->put(2, *jo));
    }
    AutoPayRecords ahead;
    // Both questions answer yes, so only the check's own look at the Codes field can keep Jo out.
    const std::vector<AutoPayAccount> mayPay = AccountsThatMayPay(
        s.ctx, {{false, 57}}, [](const StudentRecord&) { return true; },
        [](const FamilyRecord&) { return true; }, &ahead);
    EXPECT_TRUE(mayPay.empty());
    EXPECT_EQ(ahead.studentsThatCannotPay.size(), 1u);
}

TEST(EftRunTest, ASecondRunAppendsAndAnEmptySelectionPostsNothing) {
    EftSchool s;
    ASSERT_TRUE(PostEftRun(s.ctx, s.spec(), s.day).ok);
    const QByteArray first = s.bytes(s.eft("PdSPSEFT09-03-24St1.txt"));
    {
        DirectPostingWrites setUp;
        // Only Jo owes again, 40 in category 1. The Bakers were paid off by the first run, so the
        // second run counts one account and adds one line after the bytes already in the upload
        // file.
        s.setStored(MoneySchool::Jo, 1, "40", "+");
    }
    const EftRunResult again = PostEftRun(s.ctx, s.spec(), s.day);
    EXPECT_EQ(again.count, 1);
    EXPECT_TRUE(s.bytes(s.eft("PdSPSEFT09-03-24St1.txt")).startsWith(first));
    EXPECT_TRUE(s.bytes(s.eft("PdSPSEFT09-03-24St1.txt")).endsWith("\"40.00\",\"\",\"CHK\",\"0\",\"S57\",\"Debit\",\"09/03/2024\"\r\n"));

    // With no category selected there is nothing to collect from anyone: the count is 0 and the
    // files stay exactly as the second run left them.
    EftRunSpec none = s.spec();
    none.categories.clear();
    const auto before = s.state();
    EXPECT_EQ(PostEftRun(s.ctx, none, s.day).count, 0);
    EXPECT_EQ(s.state(), before);
}

TEST(EftRunTest, AFaultAtEachWriteLeavesEachAccountWholeOrUntouched) {
    // Each round lets one more write succeed before the failure, on a fresh school. The loop ends
    // at the first run that comes out ok, so 24 is only an upper bound and not the number of
    // writes.
    for (int k = 1; k <= 24; ++k) {
        SCOPED_TRACE(k);
        EftSchool s;
        const auto before = s.env.school.readRecords<StudentRecord>(s.students());
        int n = 0;
        // Only write number k fails and the ones after it go through again. That lets the run put
        // the current account back itself, which is why the files are checked right away, without
        // a next start.
        s.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        s.env.fakes.dialogs.expectMessage("Data File Problem");
        const EftRunResult r = PostEftRun(s.ctx, s.spec(), s.day);
        // The hook holds references to this round's counters, so it is cleared as soon as the run
        // is over.
        s.ctx.postingWriteFault = {};
        if (r.ok) { // k past the run's last write
            s.env.fakes.dialogs.verifyAllUsed();
            break;
        }
        s.env.fakes.dialogs.verifyAllUsed();
        const auto box = s.env.fakes.dialogs.shown().back().text;
        // Stopped before any account was posted: nothing to take back, and said so.
        if (r.count == 0) {
            EXPECT_TRUE(box.contains(QStringLiteral("no account was posted before this one, which "
                                                    "is as it was, so there is nothing to take "
                                                    "back")))
                << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("restore point"))) << box.toStdString();
        } else {
            EXPECT_TRUE(box.contains(QStringLiteral("%1 accounts were posted").arg(r.count)));
        }
        const auto t = s.env.school.readRecords<TransactionRecord>(s.trans());
        const QByteArray upload = s.bytes(s.eft("PdSPSEFT09-03-24St1.txt"));
        // Jo owed 100 and the Bakers 50 before the run, so a zero balance in category 1 means that
        // the account was posted.
        const bool joPosted = s.stored(MoneySchool::Jo, 1).first.isZero();
        const bool bakersPosted = s.stored(MoneySchool::Bakers, 1).first.isZero();
        // All files must tell the same story about each account. If Jo was posted and the Bakers
        // were not, the count is 1, there are 2 transactions, the upload holds 120.00 but not
        // 50.00, and the copy and the log have one line each.
        EXPECT_EQ(r.count, int(joPosted) + int(bakersPosted));
        EXPECT_EQ(t.size(), (joPosted ? 2 : 0) + (bakersPosted ? 1 : 0));
        EXPECT_EQ(upload.contains("\"120.00\""), joPosted);
        EXPECT_EQ(upload.contains("\"50.00\""), bakersPosted);
        EXPECT_EQ(s.bytes(s.eft("CopyPdSPSEFT09-03-24St1.txt")).count('\n'), r.count);
        EXPECT_EQ(s.bytes(s.eft("PdEFT09-03-24Studio1.tmp")).count('\n'), r.count);
        // An account that was not posted must keep its whole record and not just its balances, so
        // the encoded bytes are compared. Index 1 is Jo, the second record of the student file.
        if (!joPosted) {
            EXPECT_EQ(s.env.school.readRecords<StudentRecord>(s.students()).at(1).encode(),
                      before.at(1).encode());
        }
        // The transaction count held in memory must follow the file, also when transactions were
        // taken back.
        EXPECT_EQ(s.st.files.TransactionCount, t.size());
    }
}

// The next start takes back the run a stop left, and says so.
void TakeBackAtNextStart(EftSchool& s) {
    ExpectTakenBackAtNextStart(s.env, "posting the EFT run of 9/3/2024.");
}

// The run keeps every account's before-images first (one write of its
// journal), and all it wrote is on the disk before the journal goes; a stop
// at any write is taken back whole, every account, at the next start.
TEST(EftRunTest, OneJournalForTheRunAndAStopAnywhereTakesItBackWhole) {
    // The clean run below counts the writes, and that count then sets how many places the second
    // part stops at, so a write added to the run is covered without changing the test.
    int writes = 0;
    {
        EftSchool s;
        int journalWrites = 0;
        s.ctx.postingWriteFault = [&](const QString& path) {
            ++writes;
            journalWrites += path.endsWith("POSTING.JNL");
            return WriteFault::None;
        };
        SyncOrderCheck check;
        ASSERT_EQ(PostEftRun(s.ctx, s.spec(), s.day).count, 2);
        EXPECT_EQ(journalWrites, 2); // the images, the removal
        EXPECT_EQ(check.problems(), QStringList());
        EXPECT_EQ(check.journalsRemoved(), 1);
        // The journal and its folder, one sync of the filesystem, the folder again.
        EXPECT_LE(check.syncs(), 4);
    }
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        EftSchool s;
        const auto before = s.state();
        // The reminder file is compared on its own, in addition to the state of the school.
        const QByteArray reminder = s.bytes(UploadReminderPath(s.st));
        int n = 0;
        s.ctx.postingWriteFault = [&](const QString&) {
            // Unlike a failed write, a stop leaves the run no chance to clean up after itself. The
            // files may be half posted here, and only the next start, working from the journal,
            // brings them back.
            return ++n == k ? WriteFault::Stop : WriteFault::None;
        };
        EXPECT_FALSE(PostEftRun(s.ctx, s.spec(), s.day).ok);
        TakeBackAtNextStart(s);
        EXPECT_EQ(s.state(), before);
        EXPECT_EQ(s.bytes(UploadReminderPath(s.st)), reminder);
    }
}

// The run keeps the records of only the accounts that may pay: Ann, listed
// with nothing due, and Max, temporarily deleted (the walk passes him over),
// are not in the journal, Jo is; a stop after the journal's write is taken
// back byte for byte.
TEST(EftRunTest, TheJournalKeepsOnlyTheAccountsThatMayPay) {
    EftSchool s;
    const StudentRecord ann = s.env.school.readRecords<StudentRecord>(s.students()).at(0);
    // Ann must owe nothing in categories 1 and 3, the two the run collects; otherwise she would
    // rightly be in the journal and the test would prove nothing.
    ASSERT_TRUE(ann.Balances[1].isZero() && ann.Balances[3].isZero());
    const QByteArray reference = "S" + QByteArray::number(ann.Number);
    s.env.school.appendRecords(
        s.env.school.inData("EFTRec.dat"),
        QList<EftAccount>{eftEntry("Ann Baker", "99990000", "C", "Baker, Ann", reference.constData())});
    const auto before = s.state();
    const QString folder = s.st.folders.YearStudioFolder;
    QByteArray journal;
    int n = 0;
    s.ctx.postingWriteFault = [&](const QString&) {
        // The first write puts the images into the journal. Its bytes are picked up at the second
        // write, when the journal is complete and no data file has been changed yet, and the stop
        // there leaves it for the next start.
        if (++n < 2)
            return WriteFault::None; // the journal's images
        journal = s.bytes(Posting::JournalPath(folder));
        return WriteFault::Stop; // the first data write
    };
    EXPECT_FALSE(PostEftRun(s.ctx, s.spec(), s.day).ok);
    const PostingJournalText text = ParsePostingJournal(folder, journal);
    ASSERT_EQ(text.problem, QString());
    QList<std::pair<qint64, qsizetype>> kept;
    // The journal also holds images of other files and of other kinds. Only stretches of bytes
    // from the student file tell whose records were kept.
    for (const Posting::Image& im : text.images) {
        if (im.kind == Posting::Image::Bytes &&
            QFileInfo(im.path).fileName() == QFileInfo(s.students()).fileName())
            kept.append({im.offset, im.bytes.size()});
    }
    // One record is expected, starting one record length into the file, which is the second
    // student, Jo. An image of Ann, the first student, would start at offset 0.
    EXPECT_EQ(kept, (QList<std::pair<qint64, qsizetype>>{{StudentRecord::Length,
                                                          StudentRecord::Length}}));

    TakeBackAtNextStart(s);
    EXPECT_EQ(s.state(), before);
}

// A full disk at any write of the run leaves no garbage: no zero
// transaction in TRANS.DAT, no NUL or half line in the upload files; every
// file is as a clean ending of the run leaves it.
TEST(EftRunTest, AFullDiskAtAnyWriteLeavesNoGarbage) {
    int writes = 0;
    // Each call builds its own school, so what one round left on the disk cannot affect the next.
    // The writes counter is shared by reference and outlives the calls.
    auto run = [&](int refuseAt, int fullFrom) {
        EftSchool s;
        return PostMeetingWrites(s.ctx, refuseAt, fullFrom, writes, s.env.school.dataRoot(),
                                 [&] { PostEftRun(s.ctx, s.spec(), s.day); });
    };
    // This round comes first because it fills writes, which the check below needs to know how many
    // places to try.
    run(0, 0);
    ExpectAFullDiskToLeaveNoGarbage(run, writes);
}

TEST(EftRestorePointTest, GoingBackPutsEveryFileBackByteForByte) {
    EftSchool s;
    // An earlier single credit of the day stays; the run's lines go.
    {
        // The credit is committed before the point is made, so the day's upload files already
        // exist and are part of the point. Going back must therefore shorten them to the credit's
        // line and not delete them.
        Posting p(s.ctx, "a credit");
        EftTransfer credit;
        credit.amount = money("5");
        credit.credit = true;
        credit.accountName = "Smith, Jo";
        credit.achDescription = credit.logDescription = "Adj x";
        ASSERT_TRUE(WriteEftTransfer(s.ctx, p, ReadEftAccounts(s.st).at(0), credit, s.day));
        ASSERT_TRUE(p.commit());
    }
    const auto before = s.state();
    ASSERT_TRUE(MakeRestorePoint(s.ctx, RestoreKind::Eft, QDateTime(s.day, QTime(9, 5))));
    const auto point = ReadRestorePoint(s.st, RestoreKind::Eft);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->date, "09-03-24");
    EXPECT_EQ(point->time, "09:05");
    ASSERT_TRUE(PostEftRun(s.ctx, s.spec(), s.day).ok);
    s.st.config.EftProcessorCode = "ACH"; // a second set of files the point never held
    {
        Posting p(s.ctx, "a debit");
        EftTransfer debit;
        debit.amount = money("1");
        debit.accountName = "Smith, Jo";
        ASSERT_TRUE(WriteEftTransfer(s.ctx, p, ReadEftAccounts(s.st).at(0), debit, s.day));
        ASSERT_TRUE(p.commit());
    }
    ASSERT_NE(s.state(), before);

    QStringList removed;
    ASSERT_TRUE(GoBackToRestorePoint(s.ctx, RestoreKind::Eft, &removed));
    EXPECT_EQ(s.state(), before);
    // Only the files that the changed processor code brought into being are removed, since the
    // point knows nothing of them. The files of the run itself were in the point and are put back
    // instead.
    EXPECT_EQ(removed, QStringList({"PdEFT09-03-24Studio1.CSV", "CopyPdEFT09-03-24Studio1.txt"}));
    // The counts in memory go back with the files: the run's three transactions are gone, and the
    // three students are still there.
    EXPECT_EQ(s.st.files.TransactionCount, 0);
    EXPECT_EQ(s.st.files.StudentCount, 3);
    EXPECT_TRUE(ReadRestorePoint(s.st, RestoreKind::Eft)) << "the point can be taken again";
}

TEST(EftRestorePointTest, ACardRunTakesTheEftDateAndADamagedCopyChangesNothing) {
    EftSchool s;
    ASSERT_TRUE(MakeRestorePoint(s.ctx, RestoreKind::Eft, QDateTime(s.day, QTime(9, 5))));
    // The two kinds share one restore point: making the card point leaves no EFT point to read.
    // The kinds also write their date differently, 09-03-24 for EFT and 090324 for cards.
    ASSERT_TRUE(MakeRestorePoint(s.ctx, RestoreKind::Card, QDateTime(s.day, QTime(9, 6))));
    EXPECT_FALSE(ReadRestorePoint(s.st, RestoreKind::Eft));
    EXPECT_EQ(ReadRestorePoint(s.st, RestoreKind::Card)->date, "090324");

    ASSERT_TRUE(PostEftRun(s.ctx, s.spec(), s.day).ok);
    const auto after = s.state();
    // One extra byte at the end of a single saved copy is enough to refuse the whole way back. The
    // run's results must then stay in place in all files, with none of the others restored.
    QFile trans(QDir(RestorePointFolder(s.st)).filePath("Trans.dat"));
    ASSERT_TRUE(trans.open(QIODevice::Append));
    trans.write("x");
    trans.close();
    s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "Trans.dat");
    EXPECT_FALSE(GoBackToRestorePoint(s.ctx, RestoreKind::Card, nullptr));
    EXPECT_EQ(s.state(), after);
}

TEST(EftDayReportTest, TotalsAndLinesToPdf) {
    EftSchool s;
    // The key takes dashes or slashes but wants two digits for month and day, and shortens the
    // year to two. Anything else gives an empty key, because the key becomes part of the log's
    // file name.
    EXPECT_EQ(EftDayKey("09-03-2024"), "09-03-24");
    EXPECT_EQ(EftDayKey("09/03/2024"), "09-03-24");
    EXPECT_EQ(EftDayKey("9/3/2024"), "");
    EXPECT_EQ(EftDayKey("../../x/2024"), "");
    EXPECT_FALSE(ReadEftDayLog(s.st, "09-03-24"));
    EXPECT_FALSE(QFile::exists(s.eft("PdEFT09-03-24Studio1.tmp"))) << "no log is created";

    // The transfer of 0 moves no money but still makes a line, so there are 3 lines with 50 in
    // debits. The credit of 20 is summed as -20.
    for (const auto& [amount, credit] : {std::pair{"50", false}, {"20", true}, {"0", false}})
        ASSERT_TRUE(s.transfer(amount, credit, credit ? "Adj refund COSTUMES" : "TUITION"));
    const auto report = ReadEftDayLog(s.st, "09-03-24");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->lines.size(), 3);
    EXPECT_EQ(report->debits, money("50"));
    EXPECT_EQ(report->credits, money("-20"));

    const QString text = printedToPdf(s.env, [&] {
        PrintSupport print(s.ctx);
        EXPECT_TRUE(PrintEftDayReport(s.ctx, print, *report, "09/03/2024", "09-03-24"));
    });
    EXPECT_TRUE(text.contains("EFT Transactions Posted 09/03/2024"));
    // The pattern accepts any white space before the date, so a line break in the text taken from
    // the PDF does not matter.
    EXPECT_TRUE(text.contains(QRegularExpression(R"(Total EFT Debit Transactions Posted\s+09-03-24 = \$50\.00)")));
    EXPECT_TRUE(text.contains("Total EFT Credit Transactions Posted 09-03-24 = -$20.00"));
    EXPECT_TRUE(text.contains("Total Transactions = 3"));
    EXPECT_TRUE(text.contains("Adj refund COSTUMES"));
}

TEST(EftFormsTest, CopiesAndOneDocumentEach) {
    EXPECT_EQ(EftFormCopies(std::nullopt), std::nullopt);
    // Whole numbers from 1 to 50 are accepted. The last text is larger than a 64-bit integer can
    // hold and must be refused, not wrapped round to some number in range.
    for (const char* refused : {"0", "51", "x", "-3", "", "99999999999999999999"})
        EXPECT_EQ(EftFormCopies(QString(refused)), std::nullopt) << refused;
    EXPECT_EQ(EftFormCopies(QString("50")), 50);
    EXPECT_EQ(EftFormCopies(QString("1")), 1);

    EftSchool s;
    s.st.config.SchoolName = "Studio Nine";
    EXPECT_EQ(PrintEftRegistrationForms(s.ctx, 50), 50);
    ASSERT_EQ(s.env.fakes.printing.documents().size(), 50u);
    // Each copy is a document of its own, and index 49 is the last of the 50.
    const auto& form = s.env.fakes.printing.document(49);
    EXPECT_TRUE(form.findText("Electronic Payment (EFT) Registration Form"));
    EXPECT_TRUE(form.findText("Studio Nine") && form.findText("Studio Nine")->bold);
    EXPECT_TRUE(form.findText("company")->italic);
    EXPECT_TRUE(form.findText("CHECKING / SAVINGS")->underline);
    EXPECT_TRUE(form.findText("for Studio Nine: ____"));

    const QString text =
        printedToPdf(s.env, [&] { EXPECT_EQ(PrintPrivacyPolicies(s.ctx, 1), 1); });
    EXPECT_TRUE(text.contains("Studio Nine Privacy Policy"));
    EXPECT_TRUE(text.contains("Information Quality"));
    EXPECT_TRUE(text.contains("Printouts do not include a complete Account Number."));
    EXPECT_TRUE(text.contains("Printed: Tuesday, September 3, 2024"));
}

TEST(EftListingTest, MaskedRowsMarksAndPrintLines) {
    EftSchool s;
    LoadStudentNumbers(s.st);
    BuildFamilyNumbers(s.st);
    const EftListing l = BuildEftListing(s.st, false);
    ASSERT_EQ(l.rows.size(), 4);
    EXPECT_EQ(l.rows[0], (std::array<QString, 7>{"1", "Smith, Jo", "Jo Smith", "S57", "xxxx2222",
                                                  "C", "123456789"}));
    // The fourth entry refers to student 999, who is not on file: the reference gets a star and is
    // counted in notFound, but the row stays in the list.
    EXPECT_EQ(l.rows[3][3], "S999*");
    EXPECT_EQ(l.notFound, 1);
    EXPECT_TRUE(l.clipboard.startsWith("Smith, Jo, Jo Smith, S57, xxxx2222, C, 123456789\n\r"));
    EXPECT_FALSE(l.clipboard.contains("11112222"));
    EXPECT_EQ(l.prints[0], "Smith, Jo            Jo Smith             S57       123456789    C     xxxx2222            ");
    // The second argument hides the account number completely, so that not even the last four
    // digits show.
    EXPECT_EQ(BuildEftListing(s.st, true).rows[0][4], "xxxxx");

    const QString text = printedToPdf(s.env, [&] {
        PrintSupport print(s.ctx);
        EXPECT_TRUE(PrintEftAccountList(s.ctx, print, l.prints));
    });
    EXPECT_TRUE(text.contains("Electronic Fund Transfer List"));
    EXPECT_TRUE(text.contains("xxxx2222"));
    EXPECT_FALSE(text.contains("11112222"));
    // The rows keep the order of the account file, with Smith first, whereas the printed list is
    // sorted by name.
    EXPECT_LT(text.indexOf("Away, Gone"), text.indexOf("Smith, Jo")) << "name order";
    EXPECT_TRUE(text.contains("There are 4 EFT Accounts on this list."));
}

} // namespace
} // namespace bv::test

namespace bv::test {
namespace {

// EFTRec.dat and an upload file of the day that came with wider rights (0644)
// are the owner's alone after whichever EFT operation opens them first.
TEST(EftRunTest, EveryEftOperationLeavesTheBankFilesOwnerOnly) {
    const struct {
        const char* what;
        // The function returns nothing because ASSERT_TRUE needs that. A failed assertion leaves
        // only the lambda, and the permission checks in the loop still run.
        std::function<void(EftSchool&)> run;
        bool upload; // the day's upload file is opened too
    } operations[] = {
        {"bulk EFT run", [](EftSchool& s) { ASSERT_TRUE(PostEftRun(s.ctx, s.spec(), s.day).ok); },
         true},
        {"account list", [](EftSchool& s) { ReadEftAccounts(s.st); }, false},
        {"deletion check", [](EftSchool& s) { AccountHasEftAccount(s.st, true, 45); }, false},
        {"student window link", [](EftSchool& s) { StudentLinks().hasEftAccount(s.st, 57); },
         false},
        {"account saved",
         [](EftSchool& s) { ASSERT_TRUE(WriteEftAccount(s.ctx, 1, ReadEftAccounts(s.st).at(0))); },
         false},
    };
    const auto wide = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther;
    for (const auto& op : operations) {
        SCOPED_TRACE(op.what);
        EftSchool s;
        const QString accounts = s.env.school.inData("EFTRec.dat");
        const QString upload = s.eft("PdSPSEFT09-03-24St1.txt");
        // The folder and an empty upload file are made by hand, since the rights can only be
        // widened on a file that exists before the operation opens it.
        QDir().mkpath(s.st.folders.EftTransactionsFolder);
        s.env.school.writeFile(upload, QByteArray());
        ASSERT_TRUE(QFile::setPermissions(accounts, wide));
        ASSERT_TRUE(QFile::setPermissions(upload, wide));
        op.run(s);
        // In Qt's permission flags the two lowest hex digits belong to group and others. The wide
        // rights set 0x0044 there, and nothing may be left of it.
        EXPECT_EQ(QFile::permissions(accounts) & 0x0077, 0);
        if (op.upload) {
            EXPECT_EQ(QFile::permissions(upload) & 0x0077, 0);
        }
    }
}

} // namespace
} // namespace bv::test

namespace bv::test {
namespace {

// A damaged EFTRec.dat is said and no EFT payment is posted from it: the
// records, transactions and upload files keep their bytes.
TEST(EftRunTest, ADamagedAccountFileIsSaidAndPaysNobody) {
    // The two cases reach different checks. The fixture's 4 accounts of 120 bytes make 480, so one
    // extra byte gives 481 and fails on length. Noise over bytes 120 to 239 keeps the length at
    // 480, and only the content of account 2 gives it away.
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> damage;
        const char* said;
    } cases[] = {
        {"a byte slipped in", [](const QByteArray& b) { return "x" + b; },
         "is damaged: its length (481 bytes) is not a whole number of 120-byte accounts.\r\n\r\n"
         "Brelvano will not post EFT payments until the file is mended, and has changed "
         "nothing.  Put EFTRec.dat back from your backup."},
        {"an account of noise",
         [](const QByteArray& b) { return b.left(120) + QByteArray(120, '\x7f') + b.mid(240); },
         "is damaged: account 2 of 4 holds no student or family number or no bank routing "
         "number.\r\n\r\nBrelvano will not post EFT payments until the file is mended, and has "
         "changed nothing.  Correct or delete those accounts in the EFT window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EftSchool s;
        const QString accounts = s.env.school.inData("EFTRec.dat");
        const QByteArray damaged = c.damage(s.env.school.readFile(accounts));
        s.env.school.writeFile(accounts, damaged);
        // The state is taken after the damage was done, so equality at the end also means that the
        // run did not try to mend anything.
        const auto before = s.state();
        s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                          QString("The EFT account file\r\n\r\n") + accounts +
                                              "\r\n\r\n" + c.said);
        const EftRunResult r = PostEftRun(s.ctx, s.spec(), s.day);
        s.env.fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.count, 0);
        EXPECT_EQ(s.state(), before);
        // The account file itself is compared with its damaged bytes, since mending it is left to
        // the user.
        EXPECT_EQ(s.env.school.readFile(accounts), damaged);
    }
}

} // namespace
} // namespace bv::test
