#include "core/data/accountledger.h"
#include "core/data/accountrecord.h"
#include "core/data/postingjournal.h"
#include "core/values/legacy.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/filesync.h"
#include "support/recordgate.h"
#include "support/schoolenv.h"
#include "support/syncorder.h"
#include "support/unwritableforms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace bv;
using namespace bv::test;

namespace {

AccountLedgerEntry entry(int category, const char* amount, const char* memo, int day = 45538) {
    AccountLedgerEntry e;
    e.EntryDate = day;
    e.Category = static_cast<int16_t>(category);
    e.Amount = *Currency::parse(QString::fromLatin1(amount));
    e.Description = QString::fromLatin1(memo);
    return e;
}

QByteArray bytesOf(const QList<AccountLedgerEntry>& entries) {
    QByteArray b;
    for (const auto& e : entries)
        b += e.encode();
    return b;
}

StudentRecord student(int number, const char* name) {
    StudentRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = QString::fromLatin1(name);
    for (auto& s : r.Statuses)
        s = QStringLiteral("V");
    return r;
}

// A year folder with two students (the second shown), and ledgers that one
// posting touches in every way: ST7 gets an entry, FM3 is made, ST9 loses its
// second entry, ST8 is deleted, then the shown student's balances are saved.
struct JournalTest : ::testing::Test {
    SchoolEnv env;
    ProgramState& st = env.state;
    QMap<QString, QByteArray> before;

    void SetUp() override {
        env.school.appendRecords(env.school.inYearStudio("STUDENTS.DAT"),
                                 QList<StudentRecord>{student(4, "Able, Ann"),
                                                      student(7, "Smith, Jo")});
        env.school.appendRecords(env.school.inYearStudio("ST7.DAT"),
                                 QList<AccountLedgerEntry>{entry(3, "25", "COSTUME"),
                                                           entry(1, "90", "Tuition")});
        env.school.appendRecords(env.school.inYearStudio("ST9.DAT"),
                                 QList<AccountLedgerEntry>{entry(1, "1", "one"),
                                                           entry(1, "2", "two"),
                                                           entry(1, "3", "three")});
        env.school.appendRecords(env.school.inYearStudio("ST8.DAT"),
                                 QList<AccountLedgerEntry>{entry(2, "5", "gone")});
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_TRUE(GetStudent(st, 2));
        st.student.CurrentStudentRecord = 2;
        st.student.CurrentStudentNumber = 7;
        st.student.StudentBalances = st.files.StudentRec.Balances;
        st.student.StudentStatuses = st.files.StudentRec.Statuses;
        before = files();
    }

    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> out;
        QDir dir(env.school.yearStudioFolder());
        for (const QString& name : dir.entryList(QDir::Files))
            out.insert(name, env.school.readFile(dir.filePath(name)));
        return out;
    }

    // The posting; true when it committed.
    bool post() {
        Posting posting(env.ctx, QStringLiteral("a charge to the account of Jo Smith (student 7)"));
        posting.restoreOnUndo(st.student.StudentBalances);
        posting.restoreOnUndo(st.student.StudentStatuses);
        st.student.StudentBalances[3] += Currency::fromCents(2500);
        st.student.StudentStatuses[3] = QStringLiteral("+");
        KeepAccountRecord(env.ctx, posting, false);
        AccountLedgerFile st7(st, false, 7), fm3(st, true, 3), st9(st, false, 9), st8(st, false, 8);
        st7.append(posting, entry(3, "25", "COSTUME")) && fm3.append(posting, entry(5, "10", "")) &&
            st9.remove(posting, 2) && st8.removeAll(posting) &&
            SavePostedBalances(env.ctx, posting, false);
        return posting.commit();
    }
};

} // namespace

TEST_F(JournalTest, ACommittedPostingWritesEveryFileAndLeavesNoJournal) {
    ASSERT_TRUE(post());
    auto after = files();
    EXPECT_FALSE(after.contains("POSTING.JNL"));
    EXPECT_FALSE(after.contains("ST9.TMP"));
    EXPECT_FALSE(after.contains("ST8.DAT"));
    EXPECT_EQ(after["ST7.DAT"], before["ST7.DAT"] + entry(3, "25", "COSTUME").encode());
    EXPECT_EQ(after["FM3.DAT"], entry(5, "10", "").encode());
    EXPECT_EQ(after["ST9.DAT"], bytesOf({entry(1, "1", "one"), entry(1, "3", "three")}));
    // Only the balance and status of category 3 changed in the second record.
    StudentRecord expected = student(7, "Smith, Jo");
    expected.Balances[3] = Currency::fromCents(2500);
    expected.Statuses[3] = "+";
    EXPECT_EQ(after["STUDENTS.DAT"], student(4, "Able, Ann").encode() + expected.encode());
    EXPECT_EQ(st.RecordChanged, 0);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST_F(JournalTest, LeavingWithoutCommitPutsEverythingBack) {
    {
        Posting posting(env.ctx, QStringLiteral("a test"));
        posting.restoreOnUndo(st.student.StudentBalances);
        st.student.StudentBalances[1] = Currency::fromCents(100);
        AccountLedgerFile(st, false, 7).append(posting, entry(1, "1", "x"));
        EXPECT_TRUE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(st.student.StudentBalances[1], Currency());
}

// A failure injected at each write in turn: the files are as they were, the
// balances in memory too, and the box names the file that failed.
TEST_F(JournalTest, AFailedWriteAtAnyPointTakesThePostingBack) {
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        QString failing;
        env.ctx.postingWriteFault = [&](const QString& path) {
            if (++n != k)
                return WriteFault::None;
            failing = path;
            return WriteFault::Fail;
        };
        env.fakes.dialogs.expectMessage("Data File Problem");
        EXPECT_FALSE(post());
        env.fakes.dialogs.verifyAllUsed();
        ASSERT_FALSE(failing.isEmpty());
        EXPECT_TRUE(env.fakes.dialogs.shown().back().text.contains(
            QDir::toNativeSeparators(failing)));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(st.student.StudentBalances[3], Currency());
        EXPECT_EQ(st.student.StudentStatuses[3], "V");
        ASSERT_TRUE(GetStudent(st, 2)); // the open student file reads the restored record
        EXPECT_EQ(st.files.StudentRec.encode(), student(7, "Smith, Jo").encode());
    }
    // journal, ST7, journal, FM3, journal, ST9.TMP, journal, ST8, STUDENTS.DAT, journal removal
    int writes = 0;
    env.ctx.postingWriteFault = [&](const QString&) {
        ++writes;
        return WriteFault::None;
    };
    EXPECT_TRUE(post());
    EXPECT_EQ(writes, 10);
}

// The program stopped at each write in turn (half of that write on disk):
// the next start takes the posting back and says whose it was.
TEST_F(JournalTest, APostingStoppedAtAnyPointIsTakenBackAtTheNextStart) {
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        {
            int n = 0;
            env.ctx.postingWriteFault = [&](const QString&) {
                return ++n == k ? WriteFault::Stop : WriteFault::None;
            };
            EXPECT_FALSE(post());
            env.ctx.postingWriteFault = {};
        }
        EXPECT_TRUE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
        ExpectTakenBackAtNextStart(env, "posting a charge to the account of Jo Smith (student 7).");
        EXPECT_EQ(files(), before);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    }
}

TEST_F(JournalTest, NoJournalNoMessage) {
    EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST_F(JournalTest, APostingBesideAnUnfinishedOneIsRefused) {
    env.school.writeFile(Posting::JournalPath(env.school.yearStudioFolder()), "x");
    before = files();
    env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, "POSTING.JNL");
    EXPECT_FALSE(post());
    EXPECT_EQ(files(), before);
}

// The posting's writes (and the undo's, when a write fails) are on the disk
// before its journal goes.
TEST_F(JournalTest, EveryFileWrittenIsOnTheDiskBeforeTheJournalGoes) {
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        if (k > 0)
            env.fakes.dialogs.expectMessage("Data File Problem");
        SyncOrderCheck check;
        EXPECT_EQ(post(), k == 0);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(check.problems(), QStringList());
        EXPECT_EQ(check.journalsRemoved(), 1);
        EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
        if (k > 0) {
            EXPECT_EQ(files(), before);
        }
        env.school.writeFile(env.school.inYearStudio("ST7.DAT"), before["ST7.DAT"]);
        env.school.writeFile(env.school.inYearStudio("ST8.DAT"), before["ST8.DAT"]);
        env.school.writeFile(env.school.inYearStudio("ST9.DAT"), before["ST9.DAT"]);
        env.school.writeFile(env.school.inYearStudio("STUDENTS.DAT"), before["STUDENTS.DAT"]);
        QFile::remove(env.school.inYearStudio("FM3.DAT"));
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(files(), before);
        st.student.StudentBalances[3] = Currency();
        st.student.StudentStatuses[3] = QStringLiteral("V");
    }
}

// A posting over many files keeps every before-image first (one journal
// write) and makes its files durable with the same few syncs whether it
// wrote ten ledgers or four hundred.
TEST_F(JournalTest, TheSyncsOfAPostingDoNotGrowWithItsFiles) {
    std::map<int, int> syncs;
    for (int ledgers : {10, 400}) {
        SCOPED_TRACE(ledgers);
        int journalWrites = 0;
        env.ctx.postingWriteFault = [&](const QString& path) {
            journalWrites += path.endsWith("POSTING.JNL");
            return WriteFault::None;
        };
        SyncOrderCheck check;
        const uint64_t before = SyncCount();
        auto ledger = [&](int i) {
            return env.school.inYearStudio(QStringLiteral("FM%1.DAT").arg(ledgers * 10 + i));
        };
        {
            Posting posting(env.ctx, QStringLiteral("a test"));
            for (int i = 0; i < ledgers; ++i)
                posting.keepFile(ledger(i));
            for (int i = 0; i < ledgers; ++i)
                ASSERT_EQ(AccountLedgerFile(ledger(i)).append(posting, entry(1, "5", "fee")), 1);
            ASSERT_TRUE(posting.commit());
        }
        syncs[ledgers] = static_cast<int>(SyncCount() - before);
        EXPECT_EQ(check.syncs(), syncs[ledgers]);
        EXPECT_EQ(check.problems(), QStringList());
        EXPECT_EQ(journalWrites, 2); // the images once, the removal once
        for (int i = 0; i < ledgers; ++i)
            ASSERT_EQ(env.school.readFile(ledger(i)), entry(1, "5", "fee").encode());
    }
    EXPECT_EQ(syncs[10], syncs[400]);
    EXPECT_LE(syncs[400], 5);
}

// A file replaced whole is kept under a second name until the posting ends,
// not copied into the journal: the journal stays small however large the
// file, and a stop or a failure at any write still puts the file back.
TEST_F(JournalTest, AFileReplacedWholeIsKeptByNameNotCopiedIntoTheJournal) {
    const QString big = env.school.inYearStudio("BIG.DAT");
    const QString temp = env.school.inYearStudio("BIG.TMP");
    const QString journal = Posting::JournalPath(env.school.yearStudioFolder());
    QByteArray old;
    for (int i = 0; i < 20000; ++i)
        old += QByteArray::number(i).rightJustified(16, '.');
    const QByteArray after = old.mid(16 * 7000);
    env.school.writeFile(big, old);
    before = files();
    auto replace = [&] {
        Posting posting(env.ctx, QStringLiteral("a replacement of BIG.DAT"));
        return posting.replace(big, after, temp) && posting.commit();
    };
    // journal, BIG.TMP, the journal's removal; 0: none fails
    for (const WriteFault fault : {WriteFault::Fail, WriteFault::Stop}) {
        for (int k = 0; k <= 3; ++k) {
            SCOPED_TRACE(testing::Message() << (fault == WriteFault::Stop ? "stop" : "fail")
                                            << " at " << k);
            int n = 0;
            qint64 journalSize = -1;
            env.ctx.postingWriteFault = [&](const QString& path) {
                if (path == temp)
                    journalSize = QFileInfo(journal).size();
                return ++n == k ? fault : WriteFault::None;
            };
            if (k > 0 && fault == WriteFault::Fail)
                env.fakes.dialogs.expectMessage("Data File Problem");
            SyncOrderCheck check;
            EXPECT_EQ(replace(), k == 0);
            env.ctx.postingWriteFault = {};
            env.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(check.problems(), QStringList());
            if (k == 0 || k > 1) {
                EXPECT_GT(journalSize, 0);
                EXPECT_LT(journalSize, 1000);
            }
            if (k == 0) {
                auto expected = before;
                expected["BIG.DAT"] = after;
                EXPECT_EQ(files(), expected);
                env.school.writeFile(big, old);
                continue;
            }
            if (fault == WriteFault::Stop) {
                ASSERT_TRUE(QFileInfo::exists(journal));
                env.fakes.dialogs.expectMessage("Posting Taken Back", platform::Answer::OK,
                                                "a replacement of BIG.DAT");
                EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
                env.fakes.dialogs.verifyAllUsed();
            }
            EXPECT_EQ(files(), before); // no second name left either
        }
    }
    // Kept ahead, then written in place before it is replaced: its bytes are
    // kept then, so that a stop anywhere still puts back the file as it was.
    for (int k = 0; k <= 6; ++k) {
        SCOPED_TRACE(testing::Message() << "written in place, stop at " << k);
        int n = 0;
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Stop : WriteFault::None;
        };
        bool done = false;
        {
            Posting posting(env.ctx, QStringLiteral("a replacement of BIG.DAT"));
            posting.keepForReplace(big, temp);
            done = posting.put(big, 16, 2, QByteArray(16, 'x')) &&
                   posting.replace(big, after, temp) && posting.commit();
        }
        env.ctx.postingWriteFault = {};
        EXPECT_EQ(done, k == 0 || k > n);
        if (done) {
            auto expected = before;
            expected["BIG.DAT"] = after;
            EXPECT_EQ(files(), expected);
            env.school.writeFile(big, old);
            continue;
        }
        env.fakes.dialogs.expectMessage("Posting Taken Back");
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(files(), before);
    }
    // A second name that is not the file's own (another file there by then)
    // is never renamed over the file; one left by a stop is replaced.
    env.school.writeFile(big + ".KEPT", "left by a stop");
    int n = 0;
    env.ctx.postingWriteFault = [&](const QString&) {
        return ++n == 2 ? WriteFault::Stop : WriteFault::None;
    };
    EXPECT_FALSE(replace());
    env.ctx.postingWriteFault = {};
    ASSERT_TRUE(QFile::remove(big + ".KEPT"));
    env.school.writeFile(big + ".KEPT", "another file");
    env.fakes.dialogs.expectMessage("Posting Taken Back");
    EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(files(), before);
}

// A disk that fails a sync: the posting is not done, the box says so, and
// what was written is taken back (at the next start when even the take-back
// cannot be made sure of).
TEST_F(JournalTest, AFailedSyncIsNeverTakenForAPosting) {
    struct Case {
        const char* when;
        bool atCommit = false;
        QStringList boxes; // a text each box holds, in order
        bool journalKept = false;
    };
    const Case cases[] = {
        {"the journal's", false, {"POSTING.JNL"}, false},
        // Not even the note of the kept journal reaches the disk.
        {"the commit's",
         true,
         {"put back", "note the state of the files named in", "save to the disk the changes in"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        for (const QString& text : c.boxes)
            env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, text);
        {
            Posting posting(env.ctx, QStringLiteral("a charge to Jo Smith"));
            std::optional<SyncsFail> failing;
            if (!c.atCommit)
                failing.emplace();
            AccountLedgerFile(st, false, 7).append(posting, entry(3, "25", "COSTUME"));
            if (c.atCommit)
                failing.emplace();
            EXPECT_FALSE(posting.commit());
        }
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())),
                  c.journalKept);
        if (c.journalKept)
            env.fakes.dialogs.expectMessage("Posting Taken Back", platform::Answer::OK,
                                            "posting a charge to Jo Smith.");
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(files(), before);
    }
}

// The journal removed, the posting stands; only the sync of its folder after
// that fails. The box says the posting is recorded and names the folder and
// the reason; the records stay, and nothing is taken back afterwards.
TEST_F(JournalTest, AFailedSyncAfterTheJournalIsRemovedSaysThePostingIsRecorded) {
    const QString ledger = env.school.inYearStudio("ST7.DAT");
    const QString recs = env.school.inYearStudio("RECS.DAT");
    env.school.writeFile(recs, QByteArray(32, '.'));
    const auto charge = [&](const char* memo) {
        Posting posting(env.ctx, QStringLiteral("a charge to the account of Jo Smith (student 7)"));
        AccountLedgerFile(st, false, 7).append(posting, entry(3, "25", memo));
        return posting.commit();
    };
    const auto run = [&](char letter) {
        PostingRun r(env.ctx, QStringLiteral("the card run of 3/4/2025"));
        r.keepRecords(recs, 16, {1, 2});
        for (int n : {1, 2}) {
            Posting account(r, QStringLiteral("record %1").arg(n));
            if (!account.put(recs, 16, n, QByteArray(16, letter)) || !account.commit())
                return false;
        }
        return r.finish();
    };
    struct Case {
        const char* what;
        std::function<bool(int)> post; // the n-th time
        QString recorded;
    };
    const Case cases[] = {
        {"a posting", [&](int n) { return charge(n == 1 ? "FIRST" : "SECOND"); },
         "a charge to the account of Jo Smith (student 7)"},
        {"a run", [&](int n) { return run(n == 1 ? 'a' : 'b'); }, "the card run of 3/4/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The syncs of one posting of this shape: the second fails only its last.
        const uint64_t start = SyncCount();
        ASSERT_TRUE(c.post(1));
        const uint64_t syncs = SyncCount() - start;
        ASSERT_GE(syncs, 2u);
        env.fakes.dialogs.expectMessage(
            "Posting Recorded", platform::Answer::OK,
            "Brelvano has recorded " + c.recorded +
                ".\r\n\r\nThe disk then reported an error while it saved the changes in the "
                "folder\r\n\r\n" +
                QDir::toNativeSeparators(env.school.yearStudioFolder()) +
                "\r\n\r\n(Input/output error)\r\n\r\nDo not post it again");
        bool posted = false;
        {
            SyncsFail last(syncs - 1);
            posted = c.post(2);
        }
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(posted);
        EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
        const QMap<QString, QByteArray> after = files();
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue); // no box: nothing to take back
        EXPECT_EQ(files(), after);
    }
    EXPECT_EQ(env.school.readFile(ledger).right(2 * AccountLedgerEntry::Length),
              bytesOf({entry(3, "25", "FIRST"), entry(3, "25", "SECOND")}));
    EXPECT_EQ(env.school.readFile(recs), QByteArray(32, 'b'));
}

// Posting data written past the journal is caught in the tests.
TEST_F(JournalTest, WritesOutsideAPostingAreReported) {
    QStringList problems;
    WatchPostingWrites([&](const QString& p) { problems << p; });
    RecordFile ledger(env.school.inYearStudio("ST7.DAT"), AccountLedgerEntry::Length);
    ledger.append(entry(1, "1", "x").encode());
    st.files.StudentRec.Name = "Smith, Joanna";
    PutStudent(env.ctx, 2); // a name is not posting data
    st.files.StudentRec.Balances[2] = Currency::fromCents(1);
    PutStudent(env.ctx, 2);
    {
        Posting posting(env.ctx, QStringLiteral("a test"));
        SavePostedBalances(env.ctx, posting, false);
        posting.commit();
    }
    WatchPostingWrites([](const QString& p) { ADD_FAILURE() << p.toStdString(); });
    EXPECT_EQ(problems, QStringList({"record 3 of ST7.DAT written outside a posting",
                                     "record 2 of STUDENTS.DAT written outside a posting"}));
}

// A ledger the posting cannot write (read-only, or a link leading out of the
// data folder): the posting is refused with a box naming it and why, no file
// changed (the link's target neither), and no journal is left to block the
// year: the next start says nothing and the posting then goes through.
TEST_F(JournalTest, ALedgerThatCannotBeWrittenLeavesNoJournal) {
    const QString st7 = env.school.inYearStudio("ST7.DAT");
    QTemporaryDir home;
    const QString letter = QDir(home.path()).filePath("letter.txt");
    for (const auto& c : test::UnwritableForms) {
        SCOPED_TRACE(c.what);
        const bool link = c.link;
        std::optional<DataFileRefusesWrites> readOnly;
        if (link) {
            env.school.writeFile(letter, before["ST7.DAT"]);
            QFile::remove(st7);
            ASSERT_TRUE(QFile::link(letter, st7));
        } else {
            readOnly.emplace(st7, EACCES);
        }
        env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, c.says);
        EXPECT_FALSE(post());
        env.fakes.dialogs.verifyAllUsed();
        const QString box = env.fakes.dialogs.shown().back().text;
        EXPECT_TRUE(box.contains(QDir::toNativeSeparators(st7))) << box.toStdString();
        EXPECT_EQ(files(), before);
        EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
        if (link) {
            EXPECT_EQ(env.school.readFile(letter), before["ST7.DAT"]);
            QFile::remove(st7);
            env.school.writeFile(st7, before["ST7.DAT"]);
        }
        readOnly.reset();
        // Writable again: nothing to take back, and the posting goes through.
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        EXPECT_TRUE(post());
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(st7), before["ST7.DAT"] + entry(3, "25", "COSTUME").encode());
        for (const auto& [name, bytes] : before.asKeyValueRange())
            env.school.writeFile(env.school.inYearStudio(name), bytes);
        QFile::remove(env.school.inYearStudio("FM3.DAT"));
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(files(), before);
    }
}

// --- the ledger file ------------------------------------------------------------------

TEST_F(JournalTest, LedgerOperations) {
    const QString path = env.school.inYearStudio("ST9.DAT");
    AccountLedgerFile ledger(st, false, 9);
    EXPECT_EQ(ledger.path(), path);
    EXPECT_EQ(ledger.tempPath(), env.school.inYearStudio("ST9.TMP"));
    EXPECT_EQ(ledger.count(), 3);
    EXPECT_EQ(ledger.read(2)->Description, "two             ");
    EXPECT_FALSE(ledger.read(4));

    struct Case {
        const char* what;
        std::function<bool(Posting&)> change;
        QList<AccountLedgerEntry> result;
    };
    const QList<Case> cases = {
        {"append", [&](Posting& p) { return ledger.append(p, entry(4, "4", "four")) == 4; },
         {entry(1, "1", "one"), entry(1, "2", "two"), entry(1, "3", "three"),
          entry(4, "4", "four")}},
        {"rewrite", [&](Posting& p) { return ledger.rewrite(p, 1, entry(2, "9", "nine")); },
         {entry(2, "9", "nine"), entry(1, "2", "two"), entry(1, "3", "three")}},
        {"remove last", [&](Posting& p) { return ledger.remove(p, 3); },
         {entry(1, "1", "one"), entry(1, "2", "two")}},
        {"remove first", [&](Posting& p) { return ledger.remove(p, 1); },
         {entry(1, "2", "two"), entry(1, "3", "three")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.school.writeFile(path, before["ST9.DAT"]);
        Posting posting(env.ctx, QStringLiteral("a test"));
        EXPECT_TRUE(c.change(posting));
        EXPECT_TRUE(posting.commit());
        EXPECT_EQ(env.school.readFile(path), bytesOf(c.result));
        EXPECT_EQ(ledger.entries().size(), c.result.size());
    }
    {
        Posting posting(env.ctx, QStringLiteral("a test"));
        EXPECT_FALSE(ledger.rewrite(posting, 4, entry(1, "1", "x"))); // no entry 4
        EXPECT_TRUE(ledger.removeAll(posting));
        EXPECT_TRUE(posting.commit());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(JournalTest, OpeningMakesTheFileAndDropsALeftoverTmp) {
    AccountLedgerFile ledger(st, true, 12);
    env.school.writeFile(ledger.tempPath(), "half");
    EXPECT_EQ(ledger.open(), 0);
    EXPECT_TRUE(QFileInfo::exists(ledger.path()));
    EXPECT_FALSE(QFileInfo::exists(ledger.tempPath()));
}

// A ledger that is not whole (cut within an entry, noise of its whole length,
// an entry holding what no posting writes) is held: not opened, and a charge
// posted to it is refused with a box naming it and why; nothing is written and
// the balance it would have moved is as it was. Each posting asked for says so.
TEST_F(JournalTest, ALedgerThatIsNotWholeIsKeptAndNotPostedTo) {
    const QByteArray noise = RandomBytes(17 * AccountLedgerEntry::Length, 18);
    QByteArray bell = before["ST7.DAT"];
    bell[AccountLedgerEntry::Length + 18 + 2] = '\a';
    const struct {
        const char* what;
        QByteArray bytes;
        const char* damage;
    } cases[] = {
        {"cut within an entry", entry(1, "1", "one").encode() + QByteArray(20, 'x'),
         "it ends with 20 bytes that are not a whole ledger record"},
        {"noise of its whole length", noise,
         "its record 1 holds bytes that are not a ledger record"},
        {"an entry in category 25", bytesOf({entry(3, "25", "COSTUME"), entry(25, "90", "")}),
         "its record 2 holds bytes that are not a ledger record"},
        {"a bell in a memo", bell, "its record 2 holds bytes that are not a ledger record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AccountLedgerFile st7(st, false, 7);
        env.school.writeFile(st7.path(), c.bytes);
        const auto unchanged = files();
        const auto balances = st.student.StudentBalances;
        const auto statuses = st.student.StudentStatuses;
        QString why;
        EXPECT_EQ(st7.open(&why), -1);
        EXPECT_EQ(why.toStdString(),
                  std::string("ST7.DAT is damaged (") + c.damage + "); put it back from your backup");
        for (int posting = 0; posting < 2; ++posting) {
            env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"),
                                            platform::Answer::OK, QString::fromLatin1(c.damage));
            EXPECT_FALSE(post());
        }
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(files(), unchanged);
        EXPECT_EQ(st.student.StudentBalances, balances);
        EXPECT_EQ(st.student.StudentStatuses, statuses);
    }
}

// A run keeps the records it writes, a run of neighbours as one image, and
// never the records between them: the journal grows with the accounts a run
// reaches, not with the file. Stopped at each write, it is taken back exactly.
TEST_F(JournalTest, ARunKeepsOnlyTheRecordsItWrites) {
    const QString recs = env.school.inYearStudio("RECS.DAT");
    const QString journal = Posting::JournalPath(env.school.yearStudioFolder());
    QByteArray old;
    for (int i = 1; i <= 20; ++i)
        old += QByteArray::number(i).rightJustified(16, '.');
    env.school.writeFile(recs, old);
    before = files();
    const QList<int> written{8, 2, 3, 6, 4, 3};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        std::optional<PostingJournalText> kept;
        env.ctx.postingWriteFault = [&](const QString&) {
            if (++n != k)
                return WriteFault::None;
            QFile f(journal);
            if (f.open(QIODevice::ReadOnly))
                kept = ParsePostingJournal(env.school.yearStudioFolder(), f.readAll());
            return WriteFault::Stop;
        };
        {
            PostingRun run(env.ctx, QStringLiteral("a run over RECS.DAT"));
            run.keepRecords(recs, 16, written);
            for (int position : written) {
                Posting account(run, QStringLiteral("record %1").arg(position));
                if (!account.put(recs, 16, position, QByteArray(16, 'x')) || !account.commit())
                    break;
            }
        }
        env.ctx.postingWriteFault = {};
        if (k > 1) {
            ASSERT_TRUE(kept.has_value());
            EXPECT_EQ(kept->problem, QString());
            std::vector<std::pair<qint64, qsizetype>> regions;
            for (const Posting::Image& im : kept->images)
                if (im.kind == Posting::Image::Bytes && im.path == recs)
                    regions.emplace_back(im.offset, im.bytes.size());
            EXPECT_EQ(regions, (std::vector<std::pair<qint64, qsizetype>>{
                                   {16, 48}, {80, 16}, {112, 16}}));
        }
        ASSERT_TRUE(QFileInfo::exists(journal));
        env.fakes.dialogs.expectMessage("Posting Taken Back");
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(files(), before);
    }
    {
        PostingRun run(env.ctx, QStringLiteral("a run over RECS.DAT"));
        run.keepRecords(recs, 16, written);
        for (int position : written) {
            Posting account(run, QStringLiteral("record %1").arg(position));
            ASSERT_TRUE(account.put(recs, 16, position, QByteArray(16, 'x')) && account.commit());
        }
        ASSERT_TRUE(run.finish());
    }
    QByteArray after = old;
    for (int position : written)
        after.replace((position - 1) * 16, 16, QByteArray(16, 'x'));
    EXPECT_EQ(env.school.readFile(recs), after);
}

// An account of a run that fails is put back to what the accounts before it
// left: also where they wrote the same record or made the file longer, and
// where nothing wrote its records since the run kept them.
TEST_F(JournalTest, AFailedAccountOfARunIsPutBackAsTheAccountsBeforeItLeftTheFile) {
    const QString recs = env.school.inYearStudio("RECS.DAT");
    QByteArray old;
    for (int i = 1; i <= 20; ++i)
        old += QByteArray::number(i).rightJustified(16, '.');
    // Each account's writes: the record and the letter it is filled with.
    const std::vector<std::vector<std::pair<int, char>>> accounts{
        {{2, 'a'}}, {{3, 'b'}, {4, 'c'}}, {{21, 'd'}}, {{3, 'e'}, {2, 'f'}}, {{22, 'g'}, {5, 'h'}}};
    for (std::size_t failing = 1; failing < accounts.size(); ++failing) {
        SCOPED_TRACE(failing);
        env.school.writeFile(recs, old);
        int failAt = 0;
        for (std::size_t a = 0; a <= failing; ++a)
            failAt += static_cast<int>(accounts[a].size());
        int writes = 0;
        env.ctx.postingWriteFault = [&](const QString& path) {
            return path == recs && ++writes == failAt ? WriteFault::Fail : WriteFault::None;
        };
        env.fakes.dialogs.expectMessage("Data File Problem");
        {
            RecordFile file(recs, 16);
            ASSERT_TRUE(file.open(true));
            PostingRun run(env.ctx, QStringLiteral("a run over RECS.DAT"));
            run.keepRecords(recs, 16, {2, 3, 4, 5});
            for (const auto& account : accounts) {
                Posting posting(run, QStringLiteral("an account"));
                bool ok = true;
                for (const auto& [n, letter] : account)
                    ok = ok && posting.put(file, n, QByteArray(16, letter));
                if (!ok || !posting.commit())
                    break;
            }
            EXPECT_TRUE(run.finish());
        }
        env.ctx.postingWriteFault = {};
        env.fakes.dialogs.verifyAllUsed();
        QByteArray expected = old;
        for (std::size_t a = 0; a < failing; ++a) {
            for (const auto& [n, letter] : accounts[a]) {
                if ((n - 1) * 16 == expected.size())
                    expected += QByteArray(16, letter);
                else
                    expected.replace((n - 1) * 16, 16, QByteArray(16, letter));
            }
        }
        EXPECT_EQ(env.school.readFile(recs), expected);
        EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
    }
}
