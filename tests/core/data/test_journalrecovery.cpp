#include "core/data/accountledger.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "support/folderbytes.h"
#include "support/pipeinplace.h"
#include "support/schoolenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <functional>

using namespace bv;
using namespace bv::test;

namespace {

AccountLedgerEntry entry(int category, const char* amount, const char* memo) {
    AccountLedgerEntry e;
    e.EntryDate = 45538;
    e.Category = static_cast<int16_t>(category);
    e.Amount = *Currency::parse(QString::fromLatin1(amount));
    e.Description = QString::fromLatin1(memo);
    return e;
}

// A journal line as the program writes it: the fields, then a checksum.
QByteArray line(const QByteArray& body) {
    return body + '\t' + QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex().left(8) +
           '\n';
}

// A charge to two ledgers stopped at its last write: the journal is left
// beside half-written files, as after a power cut. Beside the data folder
// lies a file that a planted journal could aim at.
struct StoppedPosting : ::testing::Test {
    SchoolEnv env;
    QTemporaryDir elsewhere;
    QString outside;
    QString journal;
    QByteArray journalBytes;
    QMap<QString, QByteArray> before; // the data folder before the charge

    void SetUp() override {
        {
            DirectPostingWrites setUp;
            env.school.appendRecords(env.school.inYearStudio("ST7.DAT"),
                                     QList<AccountLedgerEntry>{entry(3, "25", "COSTUME")});
        }
        outside = QDir(elsewhere.path()).filePath("notes.txt");
        env.school.writeFile(outside, "the user's own file\r\n");
        journal = Posting::JournalPath(env.school.yearStudioFolder());
        before = BytesUnder(env.school.dataRoot());
        int writes = 0;
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++writes == 3 ? WriteFault::Stop : WriteFault::None;
        };
        {
            Posting posting(env.ctx, QStringLiteral("a charge to the account of Jo Smith"));
            posting.keepFile(env.school.inYearStudio("ST7.DAT"));
            posting.keepFile(env.school.inYearStudio("ST8.DAT"));
            AccountLedgerFile(env.state, false, 7).append(posting, entry(1, "90", "Tuition"));
            AccountLedgerFile(env.state, false, 8).append(posting, entry(1, "90", "Tuition"));
            posting.commit();
        }
        env.ctx.postingWriteFault = {};
        ASSERT_TRUE(QFileInfo::exists(journal));
        journalBytes = env.school.readFile(journal);
    }

    // Recovery refuses the journal with a box that says said, and changes no
    // file of the data folder.
    void expectRefusedUnchanged(const char* said) {
        const auto files = BytesUnder(env.school.dataRoot());
        env.fakes.dialogs.expectMessage("Posting Journal Problem", platform::Answer::OK, said);
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(BytesUnder(env.school.dataRoot()), files);
    }

    // A posting in the year and location: refused while the journal stays,
    // with the one box that says what helps. A journal that cannot be taken
    // back gets the box of the start again (a new start would not help); one
    // that can, but whose take-back failed, waits for the next start.
    void expectPostingsWait(bool refused = true) {
        const QString files = QDir::toNativeSeparators(journal);
        if (refused)
            env.fakes.dialogs.expectMessage("Posting Journal Problem", platform::Answer::OK,
                                            files);
        else
            env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, files);
        {
            Posting posting(env.ctx, QStringLiteral("another charge"));
            EXPECT_TRUE(posting.failed());
        }
        env.fakes.dialogs.verifyAllUsed();
        ASSERT_FALSE(env.fakes.dialogs.shown().empty());
        const QString box = env.fakes.dialogs.shown().back().text;
        if (refused) {
            EXPECT_TRUE(box.contains("restore the data folder from the latest backup"))
                << box.toStdString();
            EXPECT_FALSE(box.contains("start Brelvano again")) << box.toStdString();
        } else {
            EXPECT_TRUE(box.contains("start Brelvano again")) << box.toStdString();
        }
    }
};

} // namespace

// A journal that cannot be used is kept and changes nothing, inside the data
// folder or out of it; the box names the journal and says why, and postings
// wait. Only a last line cut short, the normal end of a stopped journal, is
// left out.
TEST_F(StoppedPosting, AJournalThatCannotBeUsedChangesNothing) {
    const QStringList lines = QString::fromLatin1(journalBytes).split('\n');
    ASSERT_GE(lines.size(), 4); // the header, the images, the last line's end
    struct Case {
        const char* what;
        std::function<QByteArray()> journal; // what POSTING.JNL holds
        std::function<void()> prepare = [] {};
        const char* says = ""; // a text of the box, beside the journal's path
    };
    auto withLine = [&](const QByteArray& body) { return journalBytes + line(body); };
    const QByteArray outsidePath = QFile::encodeName(outside).toPercentEncoding();
    const QString link = env.school.inYearStudio("ST50.DAT");
    const Case cases[] = {
        {"a damaged checksum in the middle",
         [&] {
             QByteArray j = journalBytes;
             const int second = j.indexOf('\n') + 1;
             j[j.indexOf('\t', j.indexOf('\t', second) + 1) + 1] = '9'; // the second line's "existed"
             return j;
         },
         [] {}, "line 2 is damaged"},
        {"a whole last line with a wrong checksum",
         [&] { return journalBytes + "F\tST9.DAT\t1\t0\tdeadbeef\n"; }, [] {},
         "line 4 is damaged"},
        {"a line of no known kind", [&] { return withLine("X\tST7.DAT\t1\t0"); }, [] {},
         "line 4 is damaged"},
        {"a length no data file can have",
         [&] { return withLine("F\tST7.DAT\t1\t99999999999999"); }, [] {}, "line 4 is damaged"},
        {"bytes at an offset no data file can have",
         [&] { return withLine("B\tST7.DAT\t99999999999999\t5858"); }, [] {},
         "line 4 is damaged"},
        {"bytes that end past what a data file can hold",
         [&] { return withLine("B\tST7.DAT\t2147483646\t5858"); }, [] {},
         "line 4 is damaged"},
        {"a noted length no data file can have",
         [&] {
             return withLine("H\tST7.DAT\t1\t99999999999999\t0123456789abcdef");
         },
         [] {}, "line 4 is damaged"},
        {"a path that climbs out of the data folder",
         [&] { return withLine("B\t..%2F..%2F..%2F..%2Fnotes.txt\t0\t5858"); }, [] {},
         "outside its year and location"},
        {"an absolute path", [&] { return withLine("B\t" + outsidePath + "\t0\t5858"); }, [] {},
         "outside its year and location"},
        {"a link that leads out of the data folder",
         [&] { return withLine("B\tST50.DAT\t0\t5858"); },
         [&] { ASSERT_TRUE(QFile::link(outside, link)); }, "outside its year and location"},
        {"a link that leads nowhere", [&] { return withLine("F\tST51.DAT\t0\t0"); },
         [&] {
             ASSERT_TRUE(QFile::link(QDir(elsewhere.path()).filePath("gone.txt"),
                                     env.school.inYearStudio("ST51.DAT")));
         },
         "outside its year and location"},
    };
    const auto stopped = BytesUnder(env.school.dataRoot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.school.writeFile(journal, c.journal());
        c.prepare();
        const auto mine = env.school.readFile(outside);
        expectRefusedUnchanged(c.says);
        const QString box = env.fakes.dialogs.shown().back().text;
        EXPECT_TRUE(box.contains(QDir::toNativeSeparators(journal))) << box.toStdString();
        EXPECT_TRUE(box.contains("backup")) << box.toStdString();
        EXPECT_EQ(env.school.readFile(outside), mine);
        expectPostingsWait();
        QFile::remove(link);
        QFile::remove(env.school.inYearStudio("ST51.DAT"));
        env.school.writeFile(journal, journalBytes);
        ASSERT_EQ(BytesUnder(env.school.dataRoot()), stopped);
    }

    // Cut short at its end: the normal end of a stopped journal.
    env.school.writeFile(journal, journalBytes + "B\tST7.DAT\t0\t58");
    env.fakes.dialogs.expectMessage("Posting Taken Back", platform::Answer::OK,
                                    "a charge to the account of Jo Smith");
    EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(BytesUnder(env.school.dataRoot()), before);
}

// A journal that is not a file, or cannot be read, does not end the program.
TEST_F(StoppedPosting, AnUnreadableJournalIsSaidAndTheProgramGoesOn) {
    QFile::remove(journal);
    ASSERT_TRUE(QDir().mkdir(journal));
    expectRefusedUnchanged("cannot be read");
    expectPostingsWait();
}

// Nor is a named pipe in its place waited on, at the start or at a posting.
TEST_F(StoppedPosting, AJournalThatIsANamedPipeIsSaidAndNotWaitedOn) {
    ASSERT_NO_FATAL_FAILURE(PutPipeInPlaceOf(journal));
    PipeWatch pipe(journal);
    expectRefusedUnchanged("It cannot be read (it is a named pipe, not a file).");
    expectPostingsWait();
    EXPECT_FALSE(pipe.stop()) << "the journal was waited on";
}

// A take-back that fails on the disk keeps the journal and notes the files as
// they are then; a later start applies it only over files still so, and
// refuses, naming the file, when one was changed in between.
TEST_F(StoppedPosting, AKeptJournalIsNeverAppliedOverLaterChanges) {
    for (const bool changedMeanwhile : {false, true}) {
        SCOPED_TRACE(changedMeanwhile);
        const QString blocker = env.school.inYearStudio("SUB");
        // The last image cannot be put back: its folder is a file.
        env.school.writeFile(journal, journalBytes + line("F\tSUB%2FX.DAT\t0\t0"));
        env.school.writeFile(blocker, "in the way");
        env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, "SUB");
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        ASSERT_TRUE(QFileInfo::exists(journal));
        expectPostingsWait(false);

        QFile::remove(blocker);
        const QString st7 = env.school.inYearStudio("ST7.DAT");
        if (changedMeanwhile) {
            DirectPostingWrites elsewhereWritten; // say, the other program
            env.school.writeFile(st7, env.school.readFile(st7) + entry(4, "1", "later").encode());
            expectRefusedUnchanged("ST7.DAT");
            continue;
        }
        env.fakes.dialogs.expectMessage("Posting Taken Back");
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(BytesUnder(env.school.dataRoot()), before);
        // Stopped again for the second round.
        env.school.writeFile(journal, journalBytes);
    }
}

// A take-back that cannot write a file (read-only) names the file and why,
// and says what helps, never only to start again; a posting meanwhile says
// the same. Once the file can be written, the next start takes it back.
TEST_F(StoppedPosting, ATakeBackThatCannotWriteSaysWhatHelps) {
    const QString st7 = env.school.inYearStudio("ST7.DAT");
    {
        DataFileRefusesWrites readOnly(st7, EACCES);
        env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, "ST7.DAT");
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        QString box = env.fakes.dialogs.shown().back().text;
        EXPECT_TRUE(box.contains("Permission denied")) << box.toStdString();
        EXPECT_TRUE(box.contains("Make the file (and its folder) writable, or restore the data "
                                 "folder from the latest backup"))
            << box.toStdString();
        EXPECT_FALSE(box.contains("start Brelvano again")) << box.toStdString();
        ASSERT_TRUE(QFileInfo::exists(journal));

        env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, "ST7.DAT");
        {
            Posting posting(env.ctx, QStringLiteral("another charge"));
            EXPECT_TRUE(posting.failed());
        }
        env.fakes.dialogs.verifyAllUsed();
        box = env.fakes.dialogs.shown().back().text;
        EXPECT_TRUE(box.contains("Permission denied")) << box.toStdString();
        EXPECT_TRUE(box.contains("writable")) << box.toStdString();
        EXPECT_FALSE(box.contains("start Brelvano again")) << box.toStdString();
    }
    env.fakes.dialogs.expectMessage("Posting Taken Back");
    EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(BytesUnder(env.school.dataRoot()), before);
}

// A file the journal found absent and the stopped posting made: a take-back
// that could not delete it keeps the journal; should the file then be
// written again (the same length, other bytes), the next start refuses the
// journal naming it and deletes nothing. Left as the posting left it, it is
// taken away. A journal kept by an older version (no note of the bytes of
// the files made) is taken back as before.
TEST_F(StoppedPosting, AFileMadeByThePostingIsTakenAwayOnlyAsThePostingLeftIt) {
    const QString st20 = env.school.inYearStudio("ST20.DAT");
    const QByteArray made = entry(1, "90", "Tuition").encode();
    const QByteArray later = entry(4, "12", "written later").encode();
    ASSERT_EQ(made.size(), later.size());
    for (const char* round : {"written again", "as the posting left it", "an older journal"}) {
        SCOPED_TRACE(round);
        const std::string r = round;
        env.school.writeFile(journal, journalBytes + line("F\tST20.DAT\t0\t0"));
        env.school.writeFile(st20, made);
        {
            DataFileRefusesWrites cannotDelete(st20, EACCES);
            env.fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK, "ST20.DAT");
            EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
            env.fakes.dialogs.verifyAllUsed();
        }
        ASSERT_TRUE(QFileInfo::exists(journal));
        ASSERT_TRUE(QFileInfo::exists(st20));
        if (r == "written again") {
            env.school.writeFile(st20, later);
            expectRefusedUnchanged("ST20.DAT");
            EXPECT_EQ(env.school.readFile(st20), later);
            continue;
        }
        if (r == "an older journal") {
            // Its fingerprint without the line of the files made.
            QList<QByteArray> lines = env.school.readFile(journal).split('\n');
            lines.removeIf([](const QByteArray& l) { return l.startsWith("M\t"); });
            env.school.writeFile(journal, lines.join('\n'));
        }
        env.fakes.dialogs.expectMessage("Posting Taken Back");
        EXPECT_EQ(RecoverPostings(env.ctx), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(BytesUnder(env.school.dataRoot()), before);
    }
}
