/*
 * Checks a restore from backup folder to live files, including one cut off halfway. PlanRestore
 * lists the files to take or gives a refusal; RunRestore copies them into Restore Staging, then,
 * under a marker file, moves the live files they replace into a PreRestore folder and puts the
 * staged ones in. What is left on disk tells the next start what to do: a marker means finish the
 * moves, staging without a marker means drop the copies. The tests stop a run through a fault hook
 * or plant such leftovers by hand, then compare folder trees.
 */
#include "core/data/lastnumbers.h"
#include "core/programstate.h"
#include "office/foldertree.h"
#include "office/restore.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/pipeinplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace bv;
using namespace bv::test;

namespace {

// Fixed, so that the name of the PreRestore folder is known beforehand.
const QString kStamp = QStringLiteral("2026-12-13 10.00.00");

// A live location and a backup of it on a medium, differing in places.
class RestoreTest : public ::testing::Test {
protected:
    // The two sides differ on purpose: KEEP.DAT is only live, TICKET.DAT and CC.CSV are only in
    // the backup, trans.dat is spelled in capitals on the medium, and Other Folder is not one a
    // restore takes. One test also calls this by hand to build everything again.
    void SetUp() override {
        school.applyTo(state);
        PutFile(school.inYearStudio("STUDENTS.DAT"), "live students");
        PutFile(school.inYearStudio("trans.dat"), "live trans");
        PutFile(school.inYearStudio("KEEP.DAT"), "only live");
        PutFile(school.inYearStudio("EFT Transactions/EFT.CSV"), "live eft");
        QDir().mkpath(school.inYearStudio("CC Transactions"));
        ASSERT_TRUE(medium.isValid());
        PutFile(dated("STUDENTS.DAT"), "backed-up students");
        PutFile(dated("TRANS.DAT"), "backed-up trans");
        PutFile(dated("TICKET.DAT"), "backed-up ticket");
        PutFile(dated("EFT Transactions/EFT.CSV"), "backed-up eft");
        PutFile(dated("CC Transactions/CC.CSV"), "backed-up cc");
        PutFile(dated("Other Folder/x.txt"), "not standard");
    }

    // Without an argument this is the backup folder itself. Its name matters, as the kind of a
    // backup is told from it.
    QString dated(const QString& rel = QString()) const {
        const QString folder = QDir(medium.path()).filePath("Summer/BackUp -12-13-26");
        return rel.isEmpty() ? folder : QDir(folder).filePath(rel);
    }

    // Planned afresh at each call, so a change made on the medium between two calls is seen by the
    // second.
    RestorePlan plan() const {
        return PlanRestore(BackupKind::Location, dated(), state.folders);
    }

    // The fault hook is asked at the steps of the run with the step and a path; answering true
    // makes that step fail. What went wrong lands in the problem member. The progress callback
    // does nothing here.
    bool run(const RestorePlan& p, const RestoreFault& fault = {}) {
        return RunRestore(p, kStamp, [](int, int) {}, &problem, fault);
    }

    // The live folder as a whole restore leaves it.
    QMap<QString, QByteArray> restored() const {
        // A file that is already live keeps its live spelling and takes the backup's bytes:
        // TRANS.DAT from the medium ends up in trans.dat, with no second file beside it. KEEP.DAT
        // has no backup and stays as it was.
        return {{"STUDENTS.DAT", "backed-up students"},
                {"trans.dat", "backed-up trans"},
                {"TICKET.DAT", "backed-up ticket"},
                {"KEEP.DAT", "only live"},
                {"EFT Transactions/EFT.CSV", "backed-up eft"},
                {"CC Transactions/CC.CSV", "backed-up cc"}};
    }
    QString preRestore() const {
        return school.inData("PreRestore " + kStamp + " Location");
    }

    SchoolFixture school;
    ProgramState state;
    QTemporaryDir medium;
    RestoreProblem problem;
};

} // namespace

// The match is exact in case and spacing: "BackUp -" with its space is a location, while "backup
// -" and "BackUp-" are nothing. A folder of no known kind has an empty target.
TEST(RestoreRouting, AFoldersKindComesFromItsOwnName) {
    FolderState folders;
    folders.DataRoot = "/d";
    folders.YearStudioFolder = "/d/2026-27/STUDIO2";
    struct Case {
        const char* name;
        BackupKind kind;
        const char* target;
    };
    const Case cases[] = {
        {"BackUp -12-13-26", BackupKind::Location, "/d/2026-27/STUDIO2"},
        {"BackUpBVW-12-13-26", BackupKind::DataFolder, "/d"},
        {"BackUpMusic-12-13-26", BackupKind::Music, "/d/Music"},
        {"BackUpKellory-12-13-26", BackupKind::NamesFile, "/d/NonStud"},
        {"Music 2009", BackupKind::None, ""},
        {"backup -12-13-26", BackupKind::None, ""},
        {"BackUp-12-13-26", BackupKind::None, ""},
        {"Summer BVW", BackupKind::None, ""},
        {"", BackupKind::None, ""},
    };
    for (const Case& c : cases) {
        const BackupKind kind = KindOfBackupFolder(QString::fromLatin1(c.name));
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(RestoreTarget(kind, folders), QString::fromLatin1(c.target)) << c.name;
    }
    // The log lies beside the backup folder, not in it, and only the last part of the path is
    // rewritten; the Music 2009 parent has no say.
    EXPECT_EQ(BackupLogPath("/m/Music 2009/BackUp -12-13-26"), "/m/Music 2009/Backup 12-13-26.log");
}

TEST_F(RestoreTest, TheBackupReplacesTheLiveFilesAndTheOldOnesAreKept) {
    // Taken before the run, because afterwards the old contents are found only in the PreRestore
    // folder.
    const QMap<QString, QByteArray> before = FolderTree(school.yearStudioFolder());
    ASSERT_TRUE(plan().refusal.isEmpty());
    ASSERT_TRUE(run(plan())) << problem.file.toStdString() << problem.reason.toStdString();
    EXPECT_EQ(FolderTree(school.yearStudioFolder()), restored());
    // The replaced live files wait in the PreRestore folder.
    QMap<QString, QByteArray> replaced = before;
    // KEEP.DAT was not replaced, so it was not moved. The files that are new from the backup had
    // no live version to keep, which leaves three: STUDENTS.DAT, trans.dat and EFT.CSV.
    replaced.remove("KEEP.DAT");
    EXPECT_EQ(FolderTree(preRestore()), replaced);
    EXPECT_FALSE(QFileInfo::exists(school.inData("Restore Staging")));
    EXPECT_FALSE(QFileInfo::exists(school.inData(RestoreMarkerName)));
    for (const QString& rel : restored().keys()) {
        // The restore did not write this one, so its mode is not the restore's doing.
        if (rel != "KEEP.DAT") {
            EXPECT_EQ(ModeOf(school.inYearStudio(rel)), 0600) << rel.toStdString();
        }
    }
}

// Fails the copy of each file in turn. No live file may be touched until every copy is in staging,
// so a failure at any of them must leave the whole data folder unchanged.
TEST_F(RestoreTest, AFailedStagingCopyLeavesTheDataFolderAsItWas) {
    const int files = static_cast<int>(plan().files.size());
    // Six files are on the medium, but the one in Other Folder is not planned. The loop below
    // relies on this count to reach the last copy.
    ASSERT_EQ(files, 5);
    const QMap<QString, QByteArray> before = FolderTree(school.dataRoot());
    for (int failAt = 0; failAt < files; ++failAt) {
        int copies = 0;
        EXPECT_FALSE(run(plan(), [&](RestoreStep step, const QString&) {
            // The step is compared first, so only staging copies are counted. With failAt 2 the
            // first two copies succeed and the third fails.
            return step == RestoreStep::StagingCopy && copies++ == failAt;
        }));
        // The problem names the file on the medium, not its copy in staging, and with the system's
        // own separators.
        EXPECT_TRUE(problem.file.startsWith(QDir::toNativeSeparators(dated()))) << failAt;
        EXPECT_FALSE(problem.reason.isEmpty());
        EXPECT_EQ(FolderTree(school.dataRoot()), before) << failAt;
        // Asked separately, since the tree comparison lists files and an empty folder left behind
        // would not show in it.
        EXPECT_FALSE(QFileInfo::exists(school.inData("Restore Staging"))) << failAt;
    }
}

// Once the marker is written a restore can only go forward: the next start finishes the moves from
// staging instead of undoing them.
TEST_F(RestoreTest, ARestoreStoppedWhileRenamingIsFinishedAtTheNextStart) {
    // The first, the middle and the last of the five moves.
    for (int stopAt : {0, 2, 4}) {
        // The end of each round deletes both folders, and the framework calls SetUp only once per
        // test, so each round builds them again.
        SetUp();
        int moves = 0;
        QString stoppedAt;
        EXPECT_FALSE(run(plan(), [&](RestoreStep step, const QString& path) {
            // Only MoveAside steps are counted, as the left side is tested first; other steps
            // always go on.
            if (step != RestoreStep::MoveAside || moves++ != stopAt)
                return false;
            stoppedAt = path;
            return true;
        }));
        // The marker has to outlive the failed run, as it is all the next start has to go by.
        ASSERT_TRUE(QFileInfo::exists(school.inData(RestoreMarkerName)));
        // A file that is only in the backup has no live version to move aside, so the half-done
        // move is staged only where one exists.
        if (stopAt == 2 && QFileInfo::exists(stoppedAt)) {
            // Stopped between moving the live file aside and putting the new one in.
            const QString aside = QDir(preRestore()).filePath(
                QDir(school.yearStudioFolder()).relativeFilePath(stoppedAt));
            QDir().mkpath(QFileInfo(aside).absolutePath());
            ASSERT_TRUE(QFile::rename(stoppedAt, aside));
        }
        // Only the data folder is passed in, so the target, the file list and the PreRestore
        // folder checked below must come from the marker.
        const InterruptedRestore done = CompleteInterruptedRestore(school.dataRoot());
        EXPECT_EQ(done.outcome, InterruptedRestore::Outcome::Completed) << stopAt;
        EXPECT_EQ(done.preRestoreFolder, preRestore());
        EXPECT_EQ(FolderTree(school.yearStudioFolder()), restored()) << stopAt;
        EXPECT_FALSE(QFileInfo::exists(school.inData(RestoreMarkerName)));
        EXPECT_FALSE(QFileInfo::exists(school.inData("Restore Staging")));
        // Finishing must be final: a second start finds nothing left to do.
        EXPECT_EQ(CompleteInterruptedRestore(school.dataRoot()).outcome,
                  InterruptedRestore::Outcome::None);
        // The PreRestore folder lies in here too. Left behind, it would mix this round's old files
        // with the next round's.
        QDir(school.dataRoot()).removeRecursively();
        QDir(dated()).removeRecursively();
    }
}

TEST_F(RestoreTest, ALinkOnTheMediumIsRefusedBeforeAnythingIsWritten) {
    QFile::remove(dated("STUDENTS.DAT"));
    // The link points at a name that was never made, so it must be noticed as a link and not by
    // what it leads to.
    ASSERT_TRUE(QFile::link(school.inData("elsewhere"), dated("STUDENTS.DAT")));
    const RestorePlan refused = plan();
    EXPECT_TRUE(refused.refusal.contains("STUDENTS.DAT")) << refused.refusal.toStdString();
    // A refused plan carries no files, not even the good ones beside the link.
    EXPECT_TRUE(refused.files.isEmpty());

    QFile::remove(dated("STUDENTS.DAT"));
    QDir().mkpath(medium.path() + "/out");
    QDir(dated()).removeRecursively();
    QDir().mkpath(dated());
    // A linked folder must be refused like a linked file, or the files behind it would be taken as
    // part of the backup. The real folder was removed above to free its name.
    ASSERT_TRUE(QFile::link(medium.path() + "/out", dated("EFT Transactions")));
    EXPECT_FALSE(plan().refusal.isEmpty());
}

// The two numbers are merged one by one, each keeping the higher value: live 120 and 45 with
// backed-up 100 and 50 give 120 and 50. A lower number would let one already given out be given
// again.
TEST_F(RestoreTest, RestoringTheDataFolderNeverLowersTheLastNumbers) {
    PutFile(school.inData("LastNums.DAT"), "120\r\n45\r\n");
    PutFile(school.inData("ZQR.DAT"), "live");
    const QString bvw = QDir(medium.path()).filePath("Summer/BackUpBVW-12-13-26");
    PutFile(QDir(bvw).filePath("LASTNUMS.DAT"), "100\r\n50\r\n");
    PutFile(QDir(bvw).filePath("ZQR.DAT"), "restored");
    // Readable by everyone on the medium, to show that the restored copy gets 0600 and does not
    // take over the source's mode.
    QFile::setPermissions(QDir(bvw).filePath("ZQR.DAT"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // A backup that holds a restore marker is refused whole. Restored into the data folder, the
    // marker would look like an interrupted restore to the next start.
    PutFile(QDir(bvw).filePath(RestoreMarkerName), "x");
    EXPECT_FALSE(PlanRestore(BackupKind::DataFolder, bvw, state.folders).refusal.isEmpty());
    QFile::remove(QDir(bvw).filePath(RestoreMarkerName));

    ASSERT_TRUE(run(PlanRestore(BackupKind::DataFolder, bvw, state.folders)));
    const auto numbers = ReadLastNumbers(school.inData("LastNums.DAT"));
    ASSERT_TRUE(numbers.has_value());
    EXPECT_EQ(numbers->student, 120);
    EXPECT_EQ(numbers->family, 50);
    EXPECT_EQ(school.readFile(school.inData("ZQR.DAT")), "restored");
    EXPECT_EQ(ModeOf(school.inData("ZQR.DAT")), 0600);
    // No lock file may stay behind once the numbers are merged.
    EXPECT_FALSE(QFileInfo::exists(school.inData("LastNums.DAT.lock")));
}

TEST_F(RestoreTest, AMissingLogIsNeverMadeOnTheMedium) {
    const QString log = BackupLogPath(dated());
    EXPECT_FALSE(ReadBackupLog(log).has_value());
    EXPECT_FALSE(QFileInfo::exists(log));
    BackupLogRecord r;
    r.BackupDate = "12-13-26";
    r.Year = "2026-27";
    r.Location = 2;
    PutFile(log, r.encode());
    const auto read = ReadBackupLog(log);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Year, "2026-27");
    EXPECT_EQ(read->Location, 2);
    // A named pipe in its place is no log, and is not waited on.
    ASSERT_NO_FATAL_FAILURE(PutPipeInPlaceOf(log));
    // Started before the read, so that it can tell whether the read waited on the pipe.
    PipeWatch pipe(log);
    EXPECT_FALSE(ReadBackupLog(log).has_value());
    EXPECT_FALSE(pipe.stop()) << "the log was waited on";
}

// A log that is not whole, or no plain file, is said as such and read as
// nothing: never as blanks and zero, and never waited on.
TEST_F(RestoreTest, ALogThatIsNotWholeIsSaidAndNotRead) {
    const QString log = BackupLogPath(dated());
    BackupLogRecord r;
    r.BackupDate = "12-13-26";
    r.Year = "2026-27";
    r.Location = 2;
    // Cuts the record after 8 bytes, which is the count the message below gives.
    PutFile(log, r.encode().left(8));
    // Hides the fixture's member of the same name, which is a RestoreProblem and not a text.
    QString problem;
    EXPECT_FALSE(ReadBackupLog(log, &problem).has_value());
    EXPECT_EQ(problem.toStdString(),
              "is damaged (it ends with 8 bytes that are not a whole backup log record)");

    PutPipeInPlaceOf(log);
    PipeWatch watch(log);
    problem.clear();
    EXPECT_FALSE(ReadBackupLog(log, &problem).has_value());
    EXPECT_FALSE(watch.stop());
    EXPECT_EQ(problem.toStdString(), "can not be read (it is a named pipe, not a file)");
}

// With nothing left over, the start goes on without a word. After a restore cut off among its
// moves, it finishes the job and says so in one message.
TEST_F(RestoreTest, TheStartSaysSoOrEndsWhenTheMarkerCannotBeRead) {
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    EXPECT_EQ(FinishInterruptedRestore(ctx), Flow::Continue);
    EXPECT_TRUE(fakes.dialogs.shown().empty());

    // Fails the first move, so the marker and all staged copies are there while the live files are
    // still the old ones.
    EXPECT_FALSE(run(plan(), [](RestoreStep step, const QString&) {
        return step == RestoreStep::MoveAside;
    }));
    fakes.dialogs.expectMessage("Restore Completed", platform::Answer::OK,
                                "Brelvano has finished a restore that was interrupted.");
    EXPECT_EQ(FinishInterruptedRestore(ctx), Flow::Continue);
    EXPECT_EQ(FolderTree(school.yearStudioFolder()), restored());
}

// A marker that cannot be followed no longer locks the school out: the start
// says what is wrong and what to do, keeps the marker (and the staging folder)
// aside, moves no file and goes on; the next start says nothing.
TEST_F(RestoreTest, AMarkerThatCannotBeReadIsSetAsideAndTheStartGoesOn) {
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    // Each marker is planted by a function because it must be made inside the loop, after the
    // round before has been cleared away. The reasons fall in two groups: contents that do not
    // parse, and something that is not a plain file and so is not opened for reading.
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* reason;
    } cases[] = {
        {"junk", [&] { PutFile(school.inData(RestoreMarkerName), "not a marker"); },
         "It is not a restore marker, or it is damaged."},
        {"cut short",
         [&] { PutFile(school.inData(RestoreMarkerName), "Brelvano restore 1\n/x\n"); },
         "It is not a restore marker, or it is damaged."},
        {"a folder", [&] { QDir().mkpath(school.inData(RestoreMarkerName)); },
         "It is not a plain file."},
        {"a named pipe",
         [&] {
             // The pipe takes the place of a file, so an empty one is put there first.
             PutFile(school.inData(RestoreMarkerName), "");
             PutPipeInPlaceOf(school.inData(RestoreMarkerName));
         },
         "It is not a plain file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Staged copies may be the only trace of what was being restored, so they must be kept
        // aside along with the marker and not deleted.
        PutFile(school.inData("Restore Staging/STUDENTS.DAT"), "staged");
        c.plant();
        // Watches in every round, though only the named pipe could make a reader wait.
        PipeWatch pipe(school.inData(RestoreMarkerName));
        const QMap<QString, QByteArray> live = FolderTree(school.yearStudioFolder());
        fakes.dialogs.expectMessage(
            "Restore Problem", platform::Answer::OK,
            QString("will not follow it:\r\n\r\n") + school.inData(RestoreMarkerName) +
                "\r\n\r\n" + c.reason + "\r\n\r\nNo file was moved.  It has been kept as " +
                school.inData(RestoreMarkerName) + ".damaged.  The files that were being "
                "restored have been kept in " + school.inData("Restore Staging") +
                ".damaged.\r\n\r\nSome of your files may already be the restored ones");
        EXPECT_EQ(FinishInterruptedRestore(ctx), Flow::Continue);
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(FolderTree(school.yearStudioFolder()), live);
        EXPECT_FALSE(QFileInfo::exists(school.inData(RestoreMarkerName)));
        EXPECT_TRUE(QFileInfo::exists(school.inData(RestoreMarkerName) + ".damaged"));
        EXPECT_EQ(school.readFile(school.inData("Restore Staging.damaged/STUDENTS.DAT")), "staged");
        // No message is queued for this second start, so it has to pass silently: the marker is no
        // longer under its own name.
        EXPECT_EQ(FinishInterruptedRestore(ctx), Flow::Continue);
        EXPECT_TRUE(fakes.dialogs.pending() == 0);
        EXPECT_FALSE(pipe.stop()) << "the marker was waited on";
        // The marker kept aside is a folder in one round and something else in the others, hence
        // both ways of removing it. The .damaged names must be free again for the next round.
        QFile::remove(school.inData(RestoreMarkerName) + ".damaged");
        QDir(school.inData(RestoreMarkerName) + ".damaged").removeRecursively();
        QDir(school.inData("Restore Staging.damaged")).removeRecursively();
    }
}

// A planted marker whose paths leave the data folder (absolute, "..", a link)
// is refused and set aside: no file anywhere is moved.
TEST_F(RestoreTest, AMarkerReachingOutsideTheDataFolderMovesNothing) {
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("home");
    PutFile(outside + "/STUDENTS.DAT", "the user's own file");
    PutFile(outside + "/EFT Transactions/EFT.CSV", "the user's own eft");
    const QString root = school.dataRoot();
    const QString ys = school.yearStudioFolder();
    const QString staging = school.inData("Restore Staging");
    const QString pre = school.inData("PreRestore x Location");
    // Each row has one bad path and is otherwise sound, so the refusal can only come from that
    // path. The last three stay inside the data folder by name and leave it only through a link,
    // which comparing path texts would not show.
    const struct {
        const char* what;
        QString target, staging, pre;
        QStringList files;
        std::function<void()> plant;
    } cases[] = {
        {"absolute target", outside, staging, pre, {"STUDENTS.DAT"}, {}},
        {"target through ..", root + "/" + QDir(root).relativeFilePath(outside), staging, pre,
         {"STUDENTS.DAT"}, {}},
        {"absolute file", ys, staging, pre, {outside + "/STUDENTS.DAT"}, {}},
        {"file through ..", ys, staging, pre, {"../../../home/STUDENTS.DAT"}, {}},
        {"staging elsewhere", ys, outside, pre, {"STUDENTS.DAT"}, {}},
        {"PreRestore elsewhere", ys, staging, outside, {"STUDENTS.DAT"}, {}},
        {"target a link", root + "/linked", staging, pre, {"STUDENTS.DAT"},
         [&] { QFile::link(outside, root + "/linked"); }},
        {"sub-folder a link", ys, staging, pre, {"Linked Folder/EFT.CSV"},
         [&] { QFile::link(outside + "/EFT Transactions", ys + "/Linked Folder"); }},
        {"staged file a link", ys, staging, pre, {"STUDENTS.DAT"},
         [&] {
             // A link can not be made over an existing name, so the staged file goes first.
             QFile::remove(staging + "/STUDENTS.DAT");
             QFile::link(outside + "/STUDENTS.DAT", staging + "/STUDENTS.DAT");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Staged anew in each round, since the round before set the folder aside and deleted it.
        PutFile(staging + "/STUDENTS.DAT", "planted");
        PutFile(staging + "/Linked Folder/EFT.CSV", "planted");
        // Rows without extra setup hold an empty function, and calling one throws.
        if (c.plant)
            c.plant();
        // Written by the program's own encoder, so the marker is well formed and only its paths
        // can be at fault.
        PutFile(school.inData(RestoreMarkerName),
                EncodeRestoreMarker(RestoreMarker{c.target, c.staging, c.pre, c.files}));
        const QMap<QString, QByteArray> home = FolderTree(outside);
        const QMap<QString, QByteArray> live = FolderTree(ys);
        QString refusal;
        // The reader alone must already refuse, and the start below must give the same reason.
        EXPECT_FALSE(ReadRestoreMarker(school.readFile(school.inData(RestoreMarkerName)), root,
                                       &refusal));
        EXPECT_FALSE(refusal.isEmpty());
        const InterruptedRestore done = CompleteInterruptedRestore(root);
        EXPECT_EQ(done.outcome, InterruptedRestore::Outcome::SetAside);
        EXPECT_EQ(done.problem.reason, refusal);
        EXPECT_EQ(FolderTree(outside), home);
        EXPECT_EQ(FolderTree(ys), live);
        // Not even the PreRestore folder is made, so the paths are judged before the first change
        // on disk.
        EXPECT_FALSE(QFileInfo::exists(pre));
        EXPECT_FALSE(QFileInfo::exists(school.inData(RestoreMarkerName)));
        QFile::remove(school.inData(RestoreMarkerName) + ".damaged");
        QDir(staging + ".damaged").removeRecursively();
        // Removes the link itself, not the folder it leads to.
        QFile::remove(root + "/linked");
        QFile::remove(ys + "/Linked Folder");
    }
    // The same marker with paths of its own data folder is followed.
    PutFile(staging + "/STUDENTS.DAT", "restored");
    // The counterpart of the rows above: were sound markers refused too, those rows would prove
    // nothing.
    PutFile(school.inData(RestoreMarkerName),
            EncodeRestoreMarker(RestoreMarker{ys, staging, pre, {"STUDENTS.DAT"}}));
    EXPECT_EQ(CompleteInterruptedRestore(root).outcome, InterruptedRestore::Outcome::Completed);
    EXPECT_EQ(school.readFile(school.inYearStudio("STUDENTS.DAT")), "restored");
    EXPECT_EQ(school.readFile(pre + "/STUDENTS.DAT"), "live students");
}

// Killed while copying into the staging folder (before the marker): the next
// start removes the copies and says the restore was abandoned, nothing changed.
TEST_F(RestoreTest, ARestoreStoppedWhileCopyingIsAbandonedAtTheNextStart) {
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    // Taken before the staged files are planted, so matching it again means they are gone and
    // nothing else changed.
    const QMap<QString, QByteArray> before = FolderTree(school.dataRoot());
    PutFile(school.inData("Restore Staging/STUDENTS.DAT"), "half copied");
    PutFile(school.inData("Restore Staging/EFT Transactions/EFT.CSV"), "half");
    fakes.dialogs.expectMessage("Restore Abandoned", platform::Answer::OK,
                                "That restore has been abandoned and nothing was changed.");
    EXPECT_EQ(FinishInterruptedRestore(ctx), Flow::Continue);
    fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(QFileInfo::exists(school.inData("Restore Staging")));
    EXPECT_EQ(FolderTree(school.dataRoot()), before);
    // The count of messages stays at one, so the second start had nothing to say.
    EXPECT_EQ(FinishInterruptedRestore(ctx), Flow::Continue);
    EXPECT_EQ(fakes.dialogs.shown().size(), 1u);
}
