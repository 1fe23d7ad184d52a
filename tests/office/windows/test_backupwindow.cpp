/*
 * Runs the backup and restore window against a temporary school and a temporary medium, with the
 * dialogs answered from a script. A test builds the fixture, opens the window, queues the expected
 * dialogs and only then clicks or calls the list's double-click handler, since the dialogs are
 * asked inside that call. Results are read from the files on both sides, from whether the student
 * file is still open, and from the spy on programEnd. A run refused in time leaves the program
 * going with nothing changed, while one that has closed the files ends it.
 */
#include "core/data/studentfile.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/paths.h"
#include "core/windows/navigator.h"
#include "office/foldertree.h"
#include "office/windows/frmBackUp.h"
#include "platform/folderlock.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The student file of the backups on the medium: one whole record.
QByteArray restoredStudents() {
    // The fixture's own STUDENTS.DAT starts empty, so finding this record there afterwards shows
    // that the restore replaced the file.
    StudentRecord s;
    s.Number = 1;
    s.Name = QStringLiteral("Restored, Student");
    return s.encode();
}

// A school with its student file open, an empty medium and the window under test. Members are
// destroyed in reverse order: the spy first, then the window, the medium, the navigator and the
// opener, with the SchoolEnv base last, so the window is gone before the navigator its context
// points to.
struct BackUpWindow : SchoolEnv {
    QWidget opener;
    Navigator nav{state};
    QTemporaryDir medium;
    std::unique_ptr<frmBackUp> w;
    std::unique_ptr<QSignalSpy> ended;

    BackUpWindow() {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &opener; });
        nav.setCallerWindow("M", "frmMainMenu");
        // The window is built directly in open(), not through nav.open(), so the fixture disables
        // the opener itself. A test can then read an enabled opener as the window having gone back
        // to its caller.
        opener.setEnabled(false);
        // Restoring the data folder asks for level 2; the test of that refusal lowers it to 1
        // before opening.
        state.access = AccessState{2, false};
        PutFile(school.inYearStudio("STUDENTS.DAT"), QByteArray());
        PutFile(school.inYearStudio("TICKET.DAT"), "ticket");
        PutFile(school.inData("ZQR.DAT"), "passwords");
        PutFile(school.inData("NonStud/NonStuds.dat"), "names");
        // Tests start with the student file open, so filesOpen() turning false tells that a run
        // closed it. EXPECT is used because a fatal ASSERT returns from its function, which a
        // constructor does not allow.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
    }
    // Settings that a test changes in state or ctx go in before this call, as the window is made
    // here and not in the constructor. The spy is attached before show(), so it counts programEnd
    // from the start.
    void open() {
        w = std::make_unique<frmBackUp>(ctx);
        ended = std::make_unique<QSignalSpy>(w.get(), &frmBackUp::programEnd);
        w->show();
    }
    QString onMedium(const QString& rel) const { return QDir(medium.path()).filePath(rel); }
    bool filesOpen() const { return state.files.StudentFile != nullptr; }
    // Only Cancel is left on the window.
    void expectOnlyCancel() const {
        EXPECT_FALSE(w->cmdBackUp->isVisible());
        EXPECT_FALSE(w->cmdRestore->isVisible());
        EXPECT_TRUE(w->cmdCancel->isVisible());
    }
    // The dialogs of a backup up to the copying, to the medium as special folder S.
    void scriptBackupStart(const QString& special) {
        // Queues the folder, the drive question, the name and the last confirmation in the order
        // they are asked; the copying follows the OK. The expected text has "Summer/" fixed in it,
        // so the name passed in must come down to Summer once trimmed, as "Summer" and "  Summer "
        // both do.
        fakes.dialogs.expectFolder("Backup to What Drive?", medium.path())
            .expectMessage("Backup Drive C?", Answer::Yes)
            .expectInput("Backup to What Path? | Create A Special Folder", special)
            .expectMessage("Brelvano Backup - Please Read Carefully!", Answer::OK,
                           "data files in Location (Studio) 1, 0000-00.\r\n\r\nIt will back them "
                           "up to: Summer/ on Drive " +
                               medium.path());
    }
    // A backup of this location on the medium, with or without its log.
    QString backupOnMedium(bool withLog) {
        // The dated folder carries its date in its name, and the log stands beside it in Summer,
        // not inside it. The date 09-01-24 differs from the 09-03-24 that new backups get in these
        // tests, so old and new can't be mixed up.
        const QString dated = onMedium("Summer/BackUp -09-01-24");
        PutFile(dated + "/STUDENTS.DAT", restoredStudents());
        PutFile(dated + "/TICKET.DAT", "restored ticket");
        if (withLog) {
            BackupLogRecord log;
            log.BackupDate = "09-01-24";
            log.Year = "2023-24";
            log.Location = 2;
            PutFile(onMedium("Summer/Backup 09-01-24.log"), log.encode());
        }
        return dated;
    }
    // The restore's way to the special folder's list of dated folders.
    void reachDatedFolders(const QString& dated = "Summer/BackUp -09-01-24") {
        fakes.dialogs.expectFolder("Restore from What Drive?", medium.path())
            .expectMessage("Brelvano Restore", Answer::OK,
                           "Make sure that you have a disk in Drive " + medium.path() + ".");
        w->cmdRestore->click();
        // Four heading lines come first, so one folder makes 5 rows and the folder is row 4. An
        // ASSERT that fails here returns from this function only, and the test that called it goes
        // on.
        ASSERT_EQ(w->lstFolders->count(), 5);
        EXPECT_EQ(w->lstFolders->item(0)->text(), "             Double-click the Folder from");
        EXPECT_EQ(w->lstFolders->item(4)->text(), onMedium("Summer"));
        w->lstFolders_DblClick(4);
        ASSERT_EQ(w->lstFolders->count(), 5);
        EXPECT_EQ(w->lstFolders->item(0)->text(), "              Double-click the BackUp Folder");
        EXPECT_EQ(w->lstFolders->item(4)->text(), onMedium(dated));
    }
};

} // namespace

TEST(BackUpWindowTest, CaptionLabelsAndHelp) {
    BackUpWindow e;
    e.state.config.LocationCaptionSuffix = " - Eastside";
    int helps = 0;
    // The help button stores its line range and title in state.help and calls this hook; the
    // counter takes the place of a help window.
    e.ctx.helpWindow = [&] { ++helps; };
    e.open();
    EXPECT_EQ(e.w->windowTitle(), "BackUp & Restore for 0000-00 - Eastside");
    EXPECT_EQ(e.w->Label5->text(), "Your Data File Path = " + e.school.yearStudioFolder());
    EXPECT_EQ(e.w->lblAdvice->text(), "Backing up on a regular schedule - excellent insurance!");
    EXPECT_EQ(e.w->cmdBackUp->text(), "Start &BackUp");
    EXPECT_EQ(e.w->cmdCancel->toolTip(), "Close Window");
    EXPECT_FALSE(e.w->lstFolders->isVisible());
    EXPECT_FALSE(e.w->pbr->isVisible());
    e.w->Command1->click();
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(e.state.help.HelpFirstLine, 1902);
    EXPECT_EQ(e.state.help.HelpLastLine, 1980);
    EXPECT_EQ(e.state.help.HelpTitle, "BackUp and Restore");
}

// Runs a backup through all its parts, each under its own dated folder in Summer. The data
// folder's ZQR.DAT is copied too, though none of the scripted boxes asks about it. The blanks
// typed around Summer are dropped, as the confirmation and the folder on the medium both show.
TEST(BackUpWindowTest, AWholeBackupEndsTheProgram) {
    BackUpWindow e;
    // Today's upload file (another location's) is there: the end reminds of it.
    e.state.config.UploadDate = "09-03-2024";
    PutFile(e.school.dataRoot() + "/" + e.state.folders.CurrentYear +
                "/STUDIO2/EFT Transactions/PdSPSEFT09-03-24St2.txt",
            "\"line\"\r\n");
    e.open();
    e.scriptBackupStart("  Summer ");
    e.fakes.dialogs
        .expectMessage("Brelvano BackUp", Answer::Yes,
                       "Brelvano has just backed up data files in Location 1, 0000-00.\r\n\r\nThe "
                       "backup took less than 1 minute.\r\n\r\nWould you like to backup your "
                       "Music data files?")
        .expectMessage("Brelvano BackUp", Answer::OK, "Music")
        .expectMessage("Brelvano BackUp", Answer::Yes,
                       "Finally, do you want to backup your Kellory data files?")
        .expectMessage("End Brelvano", Answer::OK,
                       "The complete backup took less than 1 minute.\r\n\r\nThank you for Backing "
                       "Up!  This will end your Brelvano session.")
        .expectMessage("Reminder", Answer::No, "Don't forget to upload it.");
    e.w->cmdBackUp->click();
    EXPECT_EQ(e.ended->count(), 1);
    EXPECT_FALSE(e.filesOpen());
    // Tuesday's advice once the backup started.
    EXPECT_EQ(e.w->lblAdvice->text(), "Don't forget to BackUp on Wednesday!");
    const QMap<QString, QByteArray> made = FolderTree(e.onMedium("Summer"));
    EXPECT_EQ(made.value("BackUp -09-03-24/TICKET.DAT"), "ticket");
    EXPECT_EQ(made.value("BackUpBVW-09-03-24/ZQR.DAT"), "passwords");
    EXPECT_EQ(made.value("BackUpKellory-09-03-24/NonStuds.dat"), "names");
    EXPECT_TRUE(QFileInfo(e.onMedium("Summer/BackUpMusic-09-03-24")).isDir());
    // 30 bytes are one whole log record: the 8 of the date and 22 more for the rest, the same
    // split that the damaged-log cases below are built on.
    EXPECT_EQ(made.value("Backup 09-03-24.log").size(), 30);
    EXPECT_EQ(e.fakes.clock.waits(), QList<int>{1200});
}

// Each case queues dialogs up to the answer that stops the backup, then one loop checks the same
// outcome for all. The scripts take the fixture as an argument because each case gets a fresh one,
// and texts with the medium's path can be put together only once it exists.
TEST(BackUpWindowTest, RefusedAnswersLeaveOnlyCancelAndWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(BackUpWindow&)> script;
    };
    const Case cases[] = {
        {"name too short",
         [](BackUpWindow& e) {
             e.fakes.dialogs.expectFolder("Backup to What Drive?", e.medium.path())
                 .expectMessage("Backup Drive C?", Answer::Yes)
                 .expectInput("Backup to What Path? | Create A Special Folder", "Sum")
                 .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "You must enter a Folder Name between 4 and 20 characters.");
         }},
        {"a colon",
         [](BackUpWindow& e) {
             e.fakes.dialogs.expectFolder("Backup to What Drive?", e.medium.path())
                 .expectMessage("Backup Drive C?", Answer::Yes)
                 .expectInput("Backup to What Path? | Create A Special Folder", "Sum:mer")
                 .expectMessage("Brelvano Data Entry Problem", Answer::OK, "is not allowed");
         }},
        {"drive question declined",
         [](BackUpWindow& e) {
             e.fakes.dialogs.expectFolder("Backup to What Drive?", e.medium.path())
                 .expectMessage("Backup Drive C?", Answer::No);
         }},
        {"no such folder",
         [](BackUpWindow& e) {
             e.fakes.dialogs.expectFolder("Backup to What Drive?", e.onMedium("nowhere"))
                 .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "That appears to be an incorrect drive designation.");
         }},
        {"folder exists",
         [](BackUpWindow& e) {
             // The script runs before the medium's content is recorded, so this folder is part of
             // the state that must not change.
             QDir(e.medium.path()).mkdir("Old One");
             e.fakes.dialogs.expectFolder("Backup to What Drive?", e.medium.path())
                 .expectMessage("Backup Drive C?", Answer::Yes)
                 .expectInput("Backup to What Path? | Create A Special Folder", "Old One")
                 .expectMessage("Backup Problem", Answer::OK,
                                "Sorry, the folder, " + e.onMedium("Old One") +
                                    "/, already exists.");
         }},
        {"last question cancelled",
         [](BackUpWindow& e) {
             e.fakes.dialogs.expectFolder("Backup to What Drive?", e.medium.path())
                 .expectMessage("Backup Drive C?", Answer::Yes)
                 .expectInput("Backup to What Path? | Create A Special Folder", "Summer")
                 .expectMessage("Brelvano Backup - Please Read Carefully!", Answer::Cancel);
         }},
    };
    for (const Case& c : cases) {
        BackUpWindow e;
        e.open();
        c.script(e);
        const QMap<QString, QByteArray> before = FolderTree(e.medium.path());
        e.w->cmdBackUp->click();
        // Unlike a cancelled choice of drive, which closes the window, a refused answer keeps it
        // open with Cancel alone, so the user has to leave and start anew.
        e.expectOnlyCancel();
        EXPECT_EQ(FolderTree(e.medium.path()), before) << c.what;
        EXPECT_TRUE(e.filesOpen()) << c.what;
        EXPECT_EQ(e.ended->count(), 0) << c.what;
        // Cancel still goes back to the main window.
        e.w->cmdCancel->click();
        EXPECT_TRUE(e.opener.isEnabled()) << c.what;
        e.w.reset();
    }
}

TEST(BackUpWindowTest, NoFolderChosenGoesBackToTheMainWindow) {
    BackUpWindow e;
    e.open();
    e.fakes.dialogs.expectFolder("Backup to What Drive?", std::nullopt);
    e.w->cmdBackUp->click();
    EXPECT_TRUE(e.opener.isEnabled());
    EXPECT_FALSE(e.w->isVisible());
    EXPECT_GE(e.fakes.dialogs.beeps(), 1);
    e.w.reset();
}

// Cancel or Escape at the special folder's name ends the backup as Cancel at the
// drive does: no box, the main window back, nothing written.
TEST(BackUpWindowTest, CancelAtTheSpecialFolderEndsTheBackupWithNoBox) {
    BackUpWindow e;
    e.open();
    const QMap<QString, QByteArray> before = FolderTree(e.medium.path());
    e.fakes.dialogs.expectFolder("Backup to What Drive?", e.medium.path())
        .expectMessage("Backup Drive C?", Answer::Yes)
        .expectInput("Backup to What Path? | Create A Special Folder", std::nullopt);
    e.w->cmdBackUp->click();
    e.fakes.dialogs.verifyAllUsed();
    // The folder choice, the drive question and the name box are the three; a fourth entry would
    // be a box telling of the cancel.
    EXPECT_EQ(e.fakes.dialogs.shown().size(), 3u);
    EXPECT_TRUE(e.opener.isEnabled());
    EXPECT_FALSE(e.w->isVisible());
    EXPECT_EQ(FolderTree(e.medium.path()), before);
    EXPECT_TRUE(e.filesOpen());
    EXPECT_EQ(e.ended->count(), 0);
    e.w.reset();
}

TEST(BackUpWindowTest, AFailedCopyIsNamedAndEndsTheProgramWithoutALog) {
    BackUpWindow e;
    // FAMILY.DAT is 4000 bytes, against 6 for the ticket and none for the students, so it is the
    // file that runs over the limit of 100 set below.
    PutFile(e.school.inYearStudio("FAMILY.DAT"), QByteArray(4000, 'f'));
    e.open();
    e.scriptBackupStart("Summer");
    e.fakes.dialogs.expectMessage("Backup Problem", Answer::OK,
                                  "Brelvano could not back up " + e.school.inYearStudio("FAMILY.DAT") +
                                      ".\r\n\r\n" + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    {
        // This object lives for the inner block only, around the click, so the files put in place
        // before and the checks after are outside its reach.
        DiskFullAfter full(100);
        e.w->cmdBackUp->click();
    }
    EXPECT_EQ(e.ended->count(), 1);
    EXPECT_FALSE(QFileInfo::exists(e.onMedium("Summer/Backup 09-03-24.log")));
}

// Two ways out once a restore has closed the files. In the first the copying fails; in the second
// it succeeds, the user asks for more and then cancels. Both must end the program, since the
// student file is no longer open for the main window to go on with.
TEST(BackUpWindowTest, CancelOnceFilesAreClosedEndsTheProgram) {
    BackUpWindow e;
    e.backupOnMedium(true);
    e.open();
    e.reachDatedFolders();
    e.fakes.dialogs.expectMessage("Please Confirm Restore", Answer::Yes, "Studo 2")
        .expectMessage("Restore Problem", Answer::OK, "Your files were left as they were.");
    // Returning true makes a step fail, so the restore stops at the first one and the live ticket
    // has to be still there.
    e.w->restoreFault = [](RestoreStep, const QString&) { return true; };
    e.w->lstFolders_DblClick(4);
    EXPECT_EQ(e.ended->count(), 1);
    EXPECT_EQ(e.school.readFile(e.school.inYearStudio("TICKET.DAT")), "ticket");
    EXPECT_FALSE(e.filesOpen());

    BackUpWindow f;
    f.backupOnMedium(true);
    f.open();
    f.reachDatedFolders();
    f.fakes.dialogs.expectMessage("Please Confirm Restore", Answer::Yes)
        .expectMessage("Brelvano Restore (More?)", Answer::Yes);
    f.w->lstFolders_DblClick(4);
    EXPECT_TRUE(f.w->lstFolders->isVisible());
    f.fakes.dialogs.expectMessage("End Brelvano", Answer::OK, "This will end your Brelvano session.");
    f.w->cmdCancel_Click();
    EXPECT_EQ(f.ended->count(), 1);
}

// Goes from the list through the confirmation to the end. The box gives the log's year and
// location as the source, 2023-24 and 2, and the school's own as the target, 0000-00 and 1, so
// swapping the two would show.
TEST(BackUpWindowTest, ARestoreReplacesTheLocationsFilesAndEndsTheProgram) {
    BackUpWindow e;
    e.backupOnMedium(true);
    e.open();
    e.reachDatedFolders();
    // Backspace in the list gives Cancel back.
    EXPECT_FALSE(e.w->cmdCancel->isVisible());
    QTest::keyClick(e.w->lstFolders, Qt::Key_Backspace);
    EXPECT_TRUE(e.w->cmdCancel->isVisible());
    // A heading line is no folder.
    e.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "You must select a folder from the list.");
    e.w->lstFolders_DblClick(1);
    e.fakes.dialogs
        .expectMessage("Please Confirm Restore", Answer::Yes,
                       "Brelvano is about to restore files that were backed up on 09-01-24.\r\n\r\n"
                       "The files are from the year 2023-24, Studo 2.\r\n\r\nThese files will be "
                       "restored to your current year and studio, which is:\r\n0000-00, Studio 1.")
        .expectMessage("Brelvano Restore (More?)", Answer::No, "Done.  Do you want to restore more files?")
        .expectMessage("Restore Completed", Answer::OK,
                       "Brelvano will now close so that your system can re-set these newly "
                       "restored data files.");
    e.w->lstFolders_DblClick(4);
    // The last three boxes are the confirmation, the question for more and the closing notice, so
    // size - 3 is the confirmation. Six dialogs have been shown by now, two on the way to the
    // list, one for the heading and these three, which makes it index 3. Button 2 is No, so Enter
    // pressed without reading does not restore.
    EXPECT_EQ(e.fakes.dialogs.shown()[e.fakes.dialogs.shown().size() - 3].defaultButton, 2);
    EXPECT_EQ(e.school.readFile(e.school.inYearStudio("TICKET.DAT")), "restored ticket");
    EXPECT_EQ(e.school.readFile(e.school.inYearStudio("STUDENTS.DAT")), restoredStudents());
    EXPECT_EQ(e.ended->count(), 1);
    EXPECT_FALSE(e.filesOpen());
}

// The folder lists take the keys as they show: the list has the focus with its
// first folder current, Enter chooses as a double-click does, Backspace gives
// Cancel back and Esc then leaves as Cancel does, nothing restored.
TEST(BackUpWindowTest, TheFolderListsTakeTheKeysAsTheyShow) {
    BackUpWindow e;
    e.backupOnMedium(true);
    e.open();
    // Keyboard focus is given only to a widget in the active window, so the hasFocus() checks need
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.w.get()));
    const QMap<QString, QByteArray> before = FolderTree(e.school.inYearStudio(""));
    e.fakes.dialogs.expectFolder("Restore from What Drive?", e.medium.path())
        .expectMessage("Brelvano Restore", Answer::OK);
    KeyAsX(e.w->cmdRestore, Qt::Key_Space);
    ASSERT_EQ(e.w->lstFolders->count(), 5);
    EXPECT_TRUE(e.w->lstFolders->hasFocus());
    EXPECT_EQ(e.w->lstFolders->currentRow(), 4);
    KeyAsX(e.w->lstFolders, Qt::Key_Return); // the special folder "Summer"
    // Either list holds one folder, so there are 5 rows again; the text of row 4 is what shows
    // that Enter went one level down.
    ASSERT_EQ(e.w->lstFolders->count(), 5);
    EXPECT_EQ(e.w->lstFolders->item(4)->text(), e.onMedium("Summer/BackUp -09-01-24"));
    EXPECT_TRUE(e.w->lstFolders->hasFocus());
    EXPECT_EQ(e.w->lstFolders->currentRow(), 4);
    // Esc before Backspace leaves nothing: Cancel is not offered yet.
    KeyAsX(e.w->lstFolders, Qt::Key_Escape);
    EXPECT_TRUE(e.w->isVisible());
    KeyAsX(e.w->lstFolders, Qt::Key_Backspace);
    EXPECT_TRUE(e.w->cmdCancel->isVisible());
    KeyAsX(e.w->lstFolders, Qt::Key_Escape);
    EXPECT_FALSE(e.w->isVisible());
    EXPECT_TRUE(e.opener.isEnabled());
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(FolderTree(e.school.inYearStudio("")), before);
    EXPECT_EQ(e.ended->count(), 0);
    e.w.reset();
}

// A backup whose log is missing, empty or damaged (cut after its date, zeros
// after it) tells no date, year or studio: one box says so and where the files
// would go, with no blanks or zero for what is not known; No restores nothing
// and makes or changes no log, Yes restores.
TEST(BackUpWindowTest, ABackupWithoutAWholeLogIsAskedAboutOnceAndNoLogIsMade) {
    // These 8 bytes are short of the 30 of a record, so alone they make a log cut after its date.
    // With 22 zero bytes added the length is right and the content is what fails.
    const QByteArray date = "09-01-24";
    const struct {
        // No value and an empty value differ: the first makes no file, the second a file of 0
        // bytes, and the window words the two differently.
        std::optional<QByteArray> log; // nullopt: no log file
        Answer answer;
        const char* opening;
        const char* ending;
    } cases[] = {
        {std::nullopt, Answer::No, "This backup has no log (", "), so it may be incomplete."},
        {QByteArray(), Answer::No, "The log of this backup (",
         ") is empty, so the backup may be incomplete."},
        {std::nullopt, Answer::Yes, "This backup has no log (", "), so it may be incomplete."},
        {date, Answer::No, "The log of this backup (",
         ") is damaged (it ends with 8 bytes that are not a whole backup log record), so the "
         "backup may be incomplete."},
        {date + QByteArray(22, '\0'), Answer::No, "The log of this backup (",
         ") is damaged (its record 1 holds bytes that are not a backup log record), so the "
         "backup may be incomplete."},
        {date, Answer::Yes, "The log of this backup (",
         ") is damaged (it ends with 8 bytes that are not a whole backup log record), so the "
         "backup may be incomplete."},
    };
    for (const auto& c : cases) {
        // Two pairs of cases share an ending, so the answer is added to tell them apart in a
        // failure.
        SCOPED_TRACE(std::string(c.ending) + (c.answer == Answer::Yes ? " Yes" : " No"));
        BackUpWindow e;
        e.backupOnMedium(false);
        const QString logPath = e.onMedium("Summer/Backup 09-01-24.log");
        if (c.log)
            PutFile(logPath, *c.log);
        e.open();
        e.reachDatedFolders();
        e.fakes.dialogs.expectMessage(
            "Please Confirm Restore", c.answer,
            QString(c.opening) + logPath + c.ending +
                "\r\n\r\nThese files will be restored to your current year and studio, which "
                "is:\r\n0000-00, Studio 1.\r\n\r\nAre you certain that you want to restore it?");
        if (c.answer == Answer::Yes)
            e.fakes.dialogs.expectMessage("Brelvano Restore (More?)", Answer::No)
                .expectMessage("Restore Completed", Answer::OK);
        e.w->lstFolders_DblClick(4);
        e.fakes.dialogs.verifyAllUsed();
        // The wording for a whole log must not show up in any box, nor a zero character taken over
        // from the damaged record.
        for (const auto& box : e.fakes.dialogs.shown())
            EXPECT_FALSE(box.text.contains("backed up on") || box.text.contains("Studo") ||
                         box.text.contains(QChar(0)))
                << box.text.toStdString();
        EXPECT_EQ(QFileInfo::exists(logPath), c.log.has_value());
        if (c.log) {
            EXPECT_EQ(e.school.readFile(logPath), *c.log);
        }
        const bool restored = c.answer == Answer::Yes;
        EXPECT_EQ(e.school.readFile(e.school.inYearStudio("TICKET.DAT")),
                  restored ? "restored ticket" : "ticket");
        EXPECT_EQ(e.filesOpen(), !restored);
        EXPECT_EQ(e.ended->count(), restored ? 1 : 0);
        if (!restored) {
            EXPECT_TRUE(e.w->cmdCancel->isVisible());
        }
    }
}

// BackUpBVW lies at the root of the medium, so the first list already holds it and one
// double-click chooses it, with no second list in between. It would go back into the data folder,
// which needs level 2; at level 1 the refusal comes with no confirmation scripted and the files
// still open.
TEST(BackUpWindowTest, TheDataFolderNeedsLevelTwoAndAFolderAtTheRootIsChosenAtOnce) {
    BackUpWindow e;
    e.state.access = AccessState{1, false};
    PutFile(e.onMedium("BackUpBVW-09-01-24/ZQR.DAT"), "old passwords");
    e.open();
    e.fakes.dialogs.expectFolder("Restore from What Drive?", e.medium.path())
        .expectMessage("Brelvano Restore")
        .expectMessage("Function Not Available", Answer::OK,
                       "Sorry, Level 2 Access is required for this function.");
    e.w->cmdRestore->click();
    ASSERT_EQ(e.w->lstFolders->count(), 5);
    e.w->lstFolders_DblClick(4);
    EXPECT_EQ(e.school.readFile(e.school.inData("ZQR.DAT")), "passwords");
    EXPECT_TRUE(e.filesOpen());
    EXPECT_TRUE(e.w->cmdCancel->isVisible());
}

// A restore declined before anything is copied puts the window back as it was
// opened: no "R E S T O R I N G", the three buttons, no list; the files stay
// open and a new restore can be started.
TEST(BackUpWindowTest, ADeclinedRestorePutsTheWindowBack) {
    const struct {
        bool withLog;
        // The loop below answers Yes to the boxes before this one and No to this one; with 1 the
        // first box is declined at once.
        int noAt; // which "Please Confirm Restore" is answered No
    } cases[] = {{true, 1}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noAt + (c.withLog ? 10 : 0));
        BackUpWindow e;
        e.backupOnMedium(c.withLog);
        e.open();
        // Reads the window anew at each call, so its state before the restore and after the No can
        // be compared as lists.
        const auto looks = [&] {
            return QList<bool>{e.w->lblPatient->isVisible(), e.w->lblPatient->font().bold(),
                               e.w->lstFolders->isVisible(),  e.w->cmdBackUp->isVisible(),
                               e.w->cmdRestore->isVisible(),  e.w->cmdCancel->isVisible()};
        };
        const QList<bool> opened = looks();
        const QString caption = e.w->lblPatient->text();
        const QSize size = e.w->size();
        e.reachDatedFolders();
        EXPECT_EQ(e.w->lblPatient->text(), "R E S T O R I N G");
        for (int k = 1; k <= c.noAt; ++k)
            e.fakes.dialogs.expectMessage("Please Confirm Restore",
                                          k == c.noAt ? Answer::No : Answer::Yes);
        e.w->lstFolders_DblClick(4);
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(looks(), opened);
        EXPECT_EQ(e.w->lblPatient->text(), caption);
        EXPECT_EQ(e.w->size(), size);
        EXPECT_TRUE(e.filesOpen());
        EXPECT_EQ(e.school.readFile(e.school.inYearStudio("TICKET.DAT")), "ticket");
        EXPECT_EQ(e.ended->count(), 0);
        // Started again, the restore goes as the first time.
        e.reachDatedFolders();
    }
}

// A backup whose record file is not whole (the student file cut by 100 bytes)
// is said in one box naming it before anything is replaced: No, the default,
// and Escape restore nothing; Yes restores the backup as it is.
TEST(BackUpWindowTest, ABackupWithADamagedRecordFileIsRestoredOnlyWhenTheUserSaysSo) {
    // Yes is the only reply that copies; the other two must leave the live files and the program
    // as they were. Escape is scripted by a call of its own, as it dismisses the box and picks no
    // button.
    enum class Reply { No, Escape, Yes };
    for (const Reply reply : {Reply::No, Reply::Escape, Reply::Yes}) {
        SCOPED_TRACE(int(reply));
        const bool restore = reply == Reply::Yes;
        BackUpWindow e;
        const QString dated = e.backupOnMedium(true);
        // A student record is 600 bytes, as the box's 500 after a cut of 100 tells, so the file
        // holds one record that is not whole.
        const QByteArray cut = restoredStudents().left(StudentRecord::Length - 100);
        PutFile(dated + "/STUDENTS.DAT", cut);
        const QByteArray live = e.school.readFile(e.school.inYearStudio("STUDENTS.DAT"));
        e.open();
        e.reachDatedFolders();
        const QString text = "A record file of this backup is damaged:\r\n\r\n" +
                             QDir::toNativeSeparators(dated + "/STUDENTS.DAT") +
                             "\r\n(it ends with 500 bytes that are not a whole student record)";
        if (reply == Reply::Escape)
            e.fakes.dialogs.expectMessageDismissed("Damaged Backup", FakeDialogs::Dismissal::Escape,
                                                   text);
        else
            e.fakes.dialogs.expectMessage("Damaged Backup", restore ? Answer::Yes : Answer::No,
                                          text);
        if (restore)
            e.fakes.dialogs.expectMessage("Please Confirm Restore", Answer::Yes)
                .expectMessage("Brelvano Restore (More?)", Answer::No)
                .expectMessage("Restore Completed", Answer::OK);
        e.w->lstFolders_DblClick(4);
        e.fakes.dialogs.verifyAllUsed();
        const auto& shown = e.fakes.dialogs.shown();
        // The number of boxes after this one depends on the reply, none or three, so it is looked
        // up by title and not by a place counted from the end.
        const auto box = std::find_if(shown.begin(), shown.end(),
                                      [](const auto& b) { return b.title == "Damaged Backup"; });
        ASSERT_NE(box, shown.end());
        EXPECT_EQ(box->defaultButton, 2);
        EXPECT_EQ(e.school.readFile(e.school.inYearStudio("STUDENTS.DAT")), restore ? cut : live);
        EXPECT_EQ(e.school.readFile(e.school.inYearStudio("TICKET.DAT")),
                  restore ? "restored ticket" : "ticket");
        EXPECT_EQ(e.filesOpen(), !restore);
        EXPECT_EQ(e.ended->count(), restore ? 1 : 0);
    }
}

// The names-file program writes the contacts it shows back over its file: while
// it runs on the data folder, a restore of its folder says so and restores
// nothing, and the office's files stay open. Once it is closed the restore
// goes, holding that program's lock while it copies so that it can not start
// meanwhile, and giving the lock up after.
TEST(BackUpWindowTest, ANamesFileRestoreWaitsUntilTheNamesFileProgramIsClosed) {
    BackUpWindow e;
    const QString live = e.school.inData("NonStud/NonStuds.dat");
    NonStudRecord contact;
    contact.Number = 1;
    contact.Name = QStringLiteral("Avery, Jo");
    contact.City = QStringLiteral("Backupville");
    const QByteArray restored = contact.encode();
    PutFile(e.onMedium("Summer/BackUpKellory-09-01-24/NonStuds.dat"), restored);
    BackupLogRecord log;
    log.BackupDate = "09-01-24";
    log.Year = "2023-24";
    log.Location = 1;
    PutFile(e.onMedium("Summer/Backup 09-01-24.log"), log.encode());
    const QString dataRoot = e.state.folders.DataRoot;

    // This lock object takes the part of the names-file program. It is held in the same process as
    // the window, yet the window's own try must still be turned down.
    platform::FolderLock namesProgram;
    ASSERT_EQ(namesProgram.tryLock(dataRoot, platform::NamesLockName, "BV81-N"),
              platform::FolderLock::Result::Locked);
    e.open();
    e.reachDatedFolders("Summer/BackUpKellory-09-01-24");
    e.fakes.dialogs.expectMessage(
        "Brelvano Restore", Answer::OK,
        "Kellory, the names file program, is open on this data folder:\r\n\r\n" +
            QDir::toNativeSeparators(dataRoot) +
            "\r\n\r\nIt keeps the Kellory files open and would write its records back over "
            "the restored ones.\r\n\r\nNothing was restored.  Close Kellory, then start the "
            "restore again.");
    e.w->lstFolders_DblClick(4);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.school.readFile(live), "names");
    // No staging entry in the data folder shows that the refusal came before the copying had
    // begun.
    EXPECT_FALSE(QFileInfo::exists(QDir(dataRoot).filePath(RestoreStagingName)));
    EXPECT_TRUE(e.filesOpen());
    EXPECT_EQ(e.ended->count(), 0);
    EXPECT_TRUE(e.w->cmdRestore->isVisible());

    namesProgram.unlock();
    // Empty until the hook below runs, so a restore that did not call it fails the check at the
    // end and does not pass unseen.
    std::optional<platform::FolderLock::Result> duringRestore;
    QString heldBy;
    // The hook is a probe here: returning false lets the restore go on. At each call it tries the
    // lock as the names-file program would when starting, and the result and holder of the last
    // try are kept. The lock object is local, so it is gone when the hook returns.
    e.w->restoreFault = [&](RestoreStep, const QString&) {
        platform::FolderLock starting;
        duringRestore = starting.tryLock(dataRoot, platform::NamesLockName, "BV81-N");
        heldBy = starting.holder().program;
        return false;
    };
    e.reachDatedFolders("Summer/BackUpKellory-09-01-24");
    e.fakes.dialogs
        .expectMessage("Please Confirm Restore", Answer::Yes,
                       "Brelvano is about to restore Kellory files that were backed up on "
                       "09-01-24.\r\nThese files will be restored to your Kellory folder.")
        .expectMessage("Brelvano Restore (More?)", Answer::No)
        .expectMessage("Restore Completed", Answer::OK);
    e.w->lstFolders_DblClick(4);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.school.readFile(live), restored);
    EXPECT_EQ(e.ended->count(), 1);
    EXPECT_EQ(duringRestore, platform::FolderLock::Result::Held);
    EXPECT_EQ(heldBy, "BV81-S");
    // Taking the lock again shows that the restore gave it up by itself and did not keep it until
    // the process ends.
    EXPECT_EQ(namesProgram.tryLock(dataRoot, platform::NamesLockName, "BV81-N"),
              platform::FolderLock::Result::Locked);
}
