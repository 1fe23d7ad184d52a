/*
 * Drives frmRecital through a Navigator against files written to a scratch school, and checks
 * window state, dialogs and stored bytes together. The first fixture uses plain widgets as the
 * callers, so opening, leaving and reload counts can be checked apart from the real record
 * windows; the later tests let the real student and family windows open the recital window with
 * their buttons. Dialog replies and messages are queued before the action that raises them, and
 * verifyAllUsed then shows that they were used. The navigator has to be in the context, and the
 * windows registered, before a window is opened.
 */
#include "recital/windows/frmRecital.h"

#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/classrecord.h"
#include "core/windows/navigator.h"
#include "recital/recitalfiles.h"
#include "records/familyschool.h"
#include "records/studentschool.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <cerrno>
#include <optional>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Fills s with blanks up to width, the form of a label in PERFORMS.DAT: "Spring Show" has 11
// characters, so 49 blanks follow. The text must not be longer than width, since nothing here cuts
// it.
QByteArray padded(const char* s, int width) {
    QByteArray b(s);
    return b + QByteArray(width - b.size(), ' ');
}

// Two performances; the first has three dances. Student 12 is in family 3,
// student 7 in none; dance 2 also names student 99, whom nobody has.
class RecitalWindowTest : public ::testing::Test {
protected:
    // Builds the callers first, then the files, then opens the student file. Caller code "M" leads
    // back to the plain main window and "S" to the plain student window, whose reload callback
    // only counts. A failed ASSERT at the end keeps the test body from running on a half-built
    // school.
    void SetUp() override {
        env.ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.registerWindow("frmSRD", [this] { return &studentWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        nav.setCallerWindow("S", "frmSRD", [this] { ++studentReloads; });
        frmRecital::registerWith(nav, env.ctx);
        mainWindow.show();

        StudentRecord jane = makeStudent(12, "Smith, Jane");
        jane.FamilyNumber = 3;
        env.school.appendRecords(studentsPath(),
                                 QList<StudentRecord>{jane, makeStudent(7, "Doe, John")});
        env.school.writeFile(env.school.inYearStudio("CLASS.DAT"), QByteArray(80 * 4, ' '));
        // Labels lie end to end without separators, so label n starts at byte (n - 1) * 60. The
        // tests rely on this: byte 60 is the second label and byte 120 the first one added after
        // these two.
        env.school.writeFile(env.school.inYearStudio("PERFORMS.DAT"),
                             padded("Spring Show", 60) + padded("Winter Gala", 60));
        QByteArray dances;
        for (int i = 1; i <= 3; ++i) {
            DanceRecord d;
            d.DanceName = QStringLiteral("Dance %1").arg(i);
            d.DanceNumber = int16_t(i);
            d.Music = QStringLiteral("Song %1").arg(i);
            // Slot 0 stays 0 and slots 1 and 3 hold classes, which leaves a gap at slot 2. The
            // paging test uses the gap to see that a class of 0 shows as an empty box while the
            // later class keeps its own box.
            d.Classes = {0, int16_t(i), 0, 4, 0};
            d.Cast[1] = 12;
            // Dance 2 gets the cast 12, 99, 7 and the other two get 12, 7, 0. With the unknown
            // number in the middle, dropping it must also move student 7 from slot 3 to slot 2.
            d.Cast[2] = i == 2 ? 99 : 7;
            d.Cast[3] = i == 2 ? 7 : 0;
            dances += d.encode();
        }
        // Only performance 1 gets a dance file. Performance 2 is left without one, so that
        // choosing it tests a performance with no dances.
        env.school.writeFile(env.school.inYearStudio("1PERFORM.DAT"), dances);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    }
    // Unloads the recital window while the navigator, the context and both caller widgets still
    // exist; the members are destroyed only after this.
    void TearDown() override { nav.unload("frmRecital"); }

    QString studentsPath() const { return env.school.inYearStudio("STUDENTS.DAT"); }

    // Opens the window through the navigator, as a caller with this code would, and waits until it
    // is active, because the focus and typing checks depend on that. The checks are EXPECTs
    // because an ASSERT cannot be used in a function that returns a value.
    frmRecital* open(QWidget* opener, const char* code) {
        auto* w = qobject_cast<frmRecital*>(nav.open(opener, "frmRecital", code));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Picks a performance as a user does: the menu brings up the list, then a row is clicked. Rows
    // count from 0, so row 1 is performance 2.
    void choose(frmRecital* w, int row) {
        w->mnuSelectPerformance_Click();
        w->lstPerformances_Click(row);
    }
    QStringList castLines(frmRecital* w) const {
        QStringList out;
        for (int i = 0; i < w->lstDancers->count(); ++i)
            out << w->lstDancers->item(i)->text();
        return out;
    }

    // Must stay ahead of nav, which is built from env.state and is destroyed before it.
    SchoolEnv env;
    Navigator nav{env.state};
    QWidget mainWindow;
    QWidget studentWindow;
    // Goes up by one when the navigator runs the reload callback given for caller code "S".
    int studentReloads = 0;
};

// The name is filled to 30 characters, so the numbers line up: 11 letters and 19 blanks here, 9
// and 21 for John. The family part follows only for a student who has a family, so John's line
// ends after his number.
const QString JaneLine = QStringLiteral(" Smith, Jane") + QString(19, ' ') + " 00012 F-00003";
const QString JohnLine = QStringLiteral(" Doe, John") + QString(21, ' ') + " 00007";

} // namespace

TEST_F(RecitalWindowTest, LoadsWithNoPerformanceChosen) {
    frmRecital* w = open(&mainWindow, "M");
    EXPECT_EQ(w->windowTitle(), "Recital for 0000-00");
    EXPECT_EQ(w->performanceCount(), 2);
    EXPECT_FALSE(w->menu("mnuOptions")->isEnabled());
    EXPECT_FALSE(w->menu("mnuLists")->isEnabled());
    EXPECT_FALSE(w->action("mnuNextDance")->isEnabled());
    EXPECT_TRUE(w->action("mnuSelectPerformance")->isEnabled());
    for (QLineEdit* t : w->txtRecital)
        EXPECT_FALSE(t->isEnabled());
    // The indexes are the buttons that need a performance; the others are deliberately not checked
    // here. The index is streamed so that a failure tells which button it was.
    for (int i : {0, 1, 2, 3, 4, 7, 8})
        EXPECT_FALSE(w->cmdMenu[std::size_t(i)]->isEnabled()) << i;
    // Opening the recital window disables its caller, which keeps a user from working in both at
    // once.
    EXPECT_FALSE(mainWindow.isEnabled());
}

// A performance file that cannot be read is said when the window opens, once
// a run (what is no plain file in the words every data file gets); no
// performance is made over it and no stray dance file for performance 0 appears.
TEST_F(RecitalWindowTest, AnUnreadablePerformanceFileIsSaidAndNothingIsMade) {
    const QString performs = env.school.inYearStudio("PERFORMS.DAT");
    const QByteArray stored = env.school.readFile(performs);
    const struct {
        const char* what;
        bool folder; // else there, but refusing writes
        QString said;
    } cases[] = {
        {"a folder", true,
         "Where Brelvano keeps the file\r\n\r\n" + performs +
             "\r\n\r\nthere is a folder, not a file.  Brelvano neither reads nor writes it."},
        {"read-only", false,
         "Brelvano could not read the recital's performance file\r\n\r\n" + performs +
             "\r\n\r\n(Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The problem is reported once a run, so the record of it has to be cleared; otherwise the
        // second case would stay silent about the same path.
        ForgetFileProblem(env.state, performs);
        // Two removals because the path may hold either kind: the file from SetUp before the first
        // case, the folder from the first case before the second.
        QFile::remove(performs);
        QDir(performs).removeRecursively();
        // Declared outside the if so that the refusal lasts through both openings and ends with
        // this pass of the loop. EACCES is the error behind the "(Permission denied)" in the
        // expected text.
        std::optional<DataFileRefusesWrites> readOnly;
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(performs)); // there, but no file to read
        } else {
            env.school.writeFile(performs, stored);
            readOnly.emplace(performs, EACCES);
        }
        // One message is queued for two openings. The first opening must use it up, and the second
        // must stay silent; the total of two messages after the loop, one for each case, confirms
        // that.
        env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, c.said);
        for (int opening = 0; opening < 2; ++opening) {
            frmRecital* w = open(&mainWindow, "M");
            env.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(w->performanceCount(), 0);
            EXPECT_FALSE(w->action("mnuNewPerformance")->isEnabled());
            EXPECT_FALSE(w->action("mnuSelectPerformance")->isEnabled());
            // Refresh is tried as well, since it is another way to reach the dance files while no
            // performance is chosen.
            w->mnuRefresh_Click();
            EXPECT_EQ(QDir(env.school.yearStudioFolder()).entryList({"0PERFORM*"}),
                      QStringList());
            w->cmdEsc_Click();
            // Without the unload the second pass would meet the window already loaded, and would
            // not test whether a fresh load repeats the message.
            nav.unload("frmRecital");
        }
        // The path must still be what the case made it: a folder has not been replaced by a new
        // file, nor the file by a folder.
        EXPECT_EQ(QFileInfo(performs).isDir(), c.folder);
    }
    EXPECT_EQ(env.fakes.dialogs.shown().size(), 2u);
}

// A performance's label box takes the 60 characters PERFORMS.DAT keeps of a
// label: typing stops there, and the file holds what the box showed.
TEST_F(RecitalWindowTest, ALabelBoxTakesWhatTheFileKeeps) {
    frmRecital* w = open(&mainWindow, "M");
    // Makes the queued replies go in as typing, so that the box's own length limit acts on them. A
    // reply handed over whole would not test that limit.
    test::TypeEveryInputBoxReply(env.fakes.dialogs);
    const QString label = "Spring Showcase of the Junior and Senior Companies at the Civic";
    ASSERT_EQ(label.size(), 63);
    env.fakes.dialogs.expectInput("Create A Performance", label);
    w->mnuNewPerformance_Click();
    const QString performs = env.school.inYearStudio("PERFORMS.DAT");
    // Byte 120 is where the third label starts, after two of 60. The 63-character label loses its
    // last three, so the stored text ends in "at the Ci".
    EXPECT_EQ(env.school.readFile(performs).mid(120), label.left(60).toLatin1());
    EXPECT_EQ(w->Label5->text(), label.left(60));
    env.fakes.dialogs.expectInput("New Performance Label", "Fall " + label);
    w->mnuChangeLabel_Click();
    env.fakes.dialogs.verifyAllUsed();
    // The rename must overwrite the same 60 bytes. The new text has 68 characters and loses eight;
    // because mid(120) reads to the end of the file, a label appended by mistake would show up
    // too.
    EXPECT_EQ(env.school.readFile(performs).mid(120), ("Fall " + label).left(60).toLatin1());
}

TEST_F(RecitalWindowTest, CreatesChoosesAndRenamesPerformances) {
    frmRecital* w = open(&mainWindow, "M");
    // An empty reply creates nothing, so the count stays at 2. The prompt already names number 3,
    // the next free one.
    env.fakes.dialogs.expectInput("Create A Performance", QString(), "Performance Number 3 ");
    w->mnuNewPerformance_Click();
    EXPECT_EQ(w->performanceCount(), 2);

    // The two leading blanks are there on purpose: the file and Label5 keep them, while the line
    // in the chooser drops them.
    env.fakes.dialogs.expectInput("Create A Performance", QStringLiteral("  Fall Preview"),
                                  "See the Manual for suggestions.");
    w->mnuNewPerformance_Click();
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("PERFORMS.DAT")).mid(120),
              padded("  Fall Preview", 60));
    EXPECT_EQ(w->Label5->text(), "  Fall Preview");
    EXPECT_EQ(w->currentPerformance(), 3);
    EXPECT_EQ(w->txtRecital[1]->text(), "0");
    EXPECT_TRUE(QFile::exists(env.school.inYearStudio("3PERFORM.DAT")));

    w->mnuSelectPerformance_Click();
    QStringList lines;
    for (int i = 0; i < w->lstPerformances->count(); ++i)
        lines << w->lstPerformances->item(i)->text();
    EXPECT_EQ(lines, (QStringList{" 1 Spring Show", " 2 Winter Gala", " 3 Fall Preview",
                                  "Click to select, or click HERE to abort."}));
    // The last line leaves everything as it was.
    w->lstPerformances_Click(3);
    // Row 3 comes after the three performances, so it is the abort line: the list closes and
    // performance 3 stays current.
    EXPECT_FALSE(w->lstPerformances->isVisible());
    EXPECT_EQ(w->currentPerformance(), 3);

    // Performance 2 has no dances, so both the current dance and its number box show 0. The fields
    // are enabled all the same, because a performance is now chosen.
    choose(w, 1);
    EXPECT_EQ(w->Label5->text(), "Performance-2 Winter Gala");
    EXPECT_EQ(w->danceCount(), 0);
    EXPECT_EQ(w->currentDance(), 0);
    EXPECT_EQ(w->txtRecital[1]->text(), "0");
    EXPECT_TRUE(w->txtRecital[0]->isEnabled());
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("2PERFORM.DAT")), QByteArray());

    // Trailing blanks go the other way from display to file: Label5 leaves them out, and the
    // stored label is filled to 60 anyway. After a rename Label5 also has a dash between number
    // and label, which it lacks after a choice from the list.
    env.fakes.dialogs.expectInput("New Performance Label", QStringLiteral("Winter Gala II  "));
    w->mnuChangeLabel_Click();
    EXPECT_EQ(w->Label5->text(), "Performance-2 - Winter Gala II");
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("PERFORMS.DAT")).mid(60, 60),
              padded("Winter Gala II  ", 60));
    env.fakes.dialogs.verifyAllUsed();
}

// Checks the boxes of one dance, then paging with its wrap at both ends, then how an unknown cast
// number is handled when its dance comes up. Box k + 1 shows class slot k, so slots 1, 2 and 3
// with 1, 0 and 4 appear as "1", "" and "4" in boxes 2, 3 and 4.
TEST_F(RecitalWindowTest, PagesThroughTheDancesAndShowsTheirCasts) {
    frmRecital* w = open(&mainWindow, "M");
    choose(w, 0);
    EXPECT_EQ(w->Label5->text(), "Performance-1 Spring Show");
    EXPECT_EQ(w->currentDance(), 1);
    EXPECT_EQ(w->txtRecital[0]->text(), "Dance 1");
    EXPECT_EQ(w->txtRecital[2]->text(), "1");
    EXPECT_EQ(w->txtRecital[3]->text(), "");
    EXPECT_EQ(w->txtRecital[4]->text(), "4");
    EXPECT_EQ(w->txtRecital[8]->text(), "Song 1");
    EXPECT_EQ(castLines(w), (QStringList{JaneLine, JohnLine}));

    struct Step {
        void (frmRecital::*go)();
        int dance;
    };
    // Starting at dance 1 of 3, previous wraps to 3, next wraps back to 1, and next goes on to 2.
    // Dance 2 comes last so that its repaired cast is still on screen after the loop.
    const Step steps[] = {{&frmRecital::mnuPreviousDance_Click, 3},
                          {&frmRecital::mnuNextDance_Click, 1},
                          {&frmRecital::mnuNextDance_Click, 2}};
    for (const Step& s : steps) {
        // Queued just before the step that shows dance 2, as no other step may raise a message.
        // The lookup's own message comes first, then the one about the cast.
        if (s.dance == 2)
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99.")
                .expectMessage("Dance Cast Problem", Answer::OK, "unknown student 99 in this dance.");
        (w->*s.go)();
        EXPECT_EQ(w->currentDance(), s.dance);
        EXPECT_EQ(w->txtRecital[1]->text(), QString::number(s.dance));
    }
    // The unknown number gives the lookup's message and no line; the dance is
    // saved without it, the later dancer moved up.
    EXPECT_EQ(castLines(w), (QStringList{JaneLine, JohnLine}));
    // Reads dance 2 of performance 1 back from disk. Stored as 12, 99, 7, the cast must now be 12,
    // 7, 0: the gap is closed and the freed last slot cleared.
    const auto saved = recital::ReadDance(env.school.yearStudioFolder(), 1, 2);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Cast[1], 12);
    EXPECT_EQ(saved->Cast[2], 7);
    EXPECT_EQ(saved->Cast[3], 0);
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalWindowTest, FieldsKeepTheStoredDanceOutsideAnEdit) {
    frmRecital* w = open(&mainWindow, "M");
    choose(w, 0);
    // Taken after the choice, so whatever choosing a performance may write is already in it and
    // only the field changes below are compared.
    const QByteArray before = env.school.readFile(env.school.inYearStudio("1PERFORM.DAT"));
    w->txtRecital[0]->setFocus(Qt::TabFocusReason);
    // Real key presses, which the box must drop outside an edit. The setText calls further down go
    // round that guard and so test the change handling by itself.
    QTest::keyClicks(w->txtRecital[0], "X");
    EXPECT_EQ(w->txtRecital[0]->text(), "Dance 1");
    // The dance number is not for typing, so focus given to its box passes on to the next one.
    w->txtRecital[1]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w->txtRecital[2]->hasFocus());

    // Only the class number 99999 may raise a message. The 3 that follows must be accepted
    // silently, and neither value may reach the file.
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "No Such Class");
    w->txtRecital[3]->setText("99999");
    EXPECT_EQ(w->txtRecital[3]->text(), "99999");
    w->txtRecital[3]->setText("3");
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("1PERFORM.DAT")), before);
    env.fakes.dialogs.verifyAllUsed();
}

// The first Esc only closes the open list and leaves the window up. It takes a second one to leave
// the window and enable the caller again.
TEST_F(RecitalWindowTest, EscClosesTheChooserFirstThenReturnsToTheMainWindow) {
    frmRecital* w = open(&mainWindow, "M");
    w->mnuSelectPerformance_Click();
    w->cmdEsc_Click();
    EXPECT_FALSE(w->lstPerformances->isVisible());
    EXPECT_TRUE(w->isVisible());
    w->cmdEsc_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(mainWindow.isVisible());
}

// Runs the three ways out for both callers. The main window may stay visible but disabled behind
// the student window, which is the second case; the student window reloads whenever an exit leads
// to it and not when an exit goes past it to the main window.
TEST_F(RecitalWindowTest, EveryExitLeavesOneWindowOnScreenEnabled) {
    struct Case {
        const char* opener;
        void (frmRecital::*leave)();
        bool mainShown, mainEnabled, studentShown;
        int reloads;
    };
    const Case cases[] = {
        {"M", &frmRecital::cmdEsc_Click, true, true, false, 0},
        // The student window takes over as if the main window had opened it.
        {"M", &frmRecital::mnuSRD_Click, true, false, true, 1},
        {"M", &frmRecital::mnuMainWindow_Click, true, true, false, 0},
        {"S", &frmRecital::cmdEsc_Click, false, true, true, 1},
        {"S", &frmRecital::mnuSRD_Click, false, true, true, 1},
        {"S", &frmRecital::mnuMainWindow_Click, true, true, false, 0},
    };
    for (const Case& c : cases) {
        // The caller code alone fits three cases, so the position in the table is added to tell
        // which one failed.
        SCOPED_TRACE(std::string(c.opener) + " " + std::to_string(&c - cases));
        studentReloads = 0;
        // The widgets are shared by all cases and carry their state over. The second case leaves
        // the main window disabled, which would spoil the ones after it.
        mainWindow.setEnabled(true);
        mainWindow.hide();
        studentWindow.hide();
        QWidget* opener = &mainWindow;
        if (QByteArray(c.opener) == "S") {
            studentWindow.show();
            opener = &studentWindow;
        } else {
            mainWindow.show();
        }
        frmRecital* w = open(opener, c.opener);
        EXPECT_FALSE(opener->isEnabled());
        (w->*c.leave)();
        EXPECT_EQ(mainWindow.isVisible(), c.mainShown);
        EXPECT_EQ(studentWindow.isVisible(), c.studentShown);
        EXPECT_EQ(mainWindow.isEnabled(), c.mainEnabled);
        EXPECT_TRUE(studentWindow.isEnabled());
        EXPECT_EQ(studentReloads, c.reloads);
        EXPECT_FALSE(w->isVisible());
    }
}

namespace {

// The real student window opening the recital window by its "&Recital" button.
class StudentWindowRecitalTest : public ::testing::Test {
protected:
    // Both real windows are registered with the same navigator. The last argument for the recital
    // window is called when the program should end; here it only counts, so the test process goes
    // on.
    void SetUp() override {
        env.ctx.navigator = &nav;
        frmSRD::registerWith(nav, env.ctx, {});
        frmRecital::registerWith(nav, env.ctx, [this] { ++programEnds; });
    }
    // The recital window goes first, then the student window that may have opened it. No event
    // loop runs after a test, so deletions put off with deleteLater are carried out here, while
    // nav and env still exist.
    void TearDown() override {
        nav.unload("frmRecital");
        delete srd_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString studentsPath() const { return env.school.inYearStudio("STUDENTS.DAT"); }
    frmSRD* studentWindow() {
        srd_ = qobject_cast<frmSRD*>(nav.window("frmSRD"));
        EXPECT_NE(srd_, nullptr);
        if (srd_)
            srd_->show();
        return srd_;
    }
    // Gives the window only while it is on screen. Asking the navigator for it loads it if need
    // be, so a non-null result there would not prove that the button opened it.
    frmRecital* recitalWindow() {
        auto* w = qobject_cast<frmRecital*>(nav.window("frmRecital"));
        return w && w->isVisible() ? w : nullptr;
    }

    SchoolEnv env;
    Navigator nav{env.state};
    int programEnds = 0;
    // Turns null by itself if the window is destroyed earlier, so the delete in TearDown cannot
    // hit it twice.
    QPointer<frmSRD> srd_;
};

} // namespace

TEST_F(StudentWindowRecitalTest, RecitalButtonSavesTheStudentOpensTheWindowAndEscReturns) {
    env.school.appendRecords(studentsPath(), QList<StudentRecord>{makeStudent(3, "Able, Ann"),
                                                                  makeStudent(7, "Doe, John")});
    frmSRD* srd = studentWindow();
    ASSERT_NE(srd, nullptr);
    ASSERT_TRUE(srd->ShowStudentByNumber(7));
    ASSERT_TRUE(srd->cmdMenu[12]->isEnabled());
    // Set without leaving the field, so that no focus change can do the saving; the button itself
    // has to store the text before it opens the other window.
    srd->txtSRD[FieldGuardian]->setText("Pat Doe"); // typed, the field not left
    srd->cmdMenu[12]->click();

    // Saved before the window opened.
    const auto stored = env.school.readRecords<StudentRecord>(studentsPath());
    // Records keep the order they were appended in, so index 1 is student 7. The trim takes off
    // the filling of the stored field.
    EXPECT_EQ(stored.at(1).Guardian.trimmed(), "Pat Doe");
    frmRecital* w = recitalWindow();
    ASSERT_NE(w, nullptr);
    // This code decides where Esc leads: "S" brings back the student window, with the same student
    // still shown.
    EXPECT_EQ(env.state.handOver.CallerCode, "S");
    EXPECT_FALSE(srd->isEnabled());

    w->cmdEsc_Click();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_TRUE(srd->isVisible());
    EXPECT_EQ(srd->cboName->currentText(), "Doe, John");
    EXPECT_EQ(srd->txtSRD[FieldGuardian]->text(), "Pat Doe");
    EXPECT_EQ(programEnds, 0);
}

TEST_F(StudentWindowRecitalTest, WithoutStudentsTheButtonSaysSoAndOpensNothing) {
    frmSRD* srd = studentWindow();
    ASSERT_NE(srd, nullptr);
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "Not available - you have NO STUDENTS");
    srd->cmdMenu[12]->click();
    env.fakes.dialogs.verifyAllUsed();
    // The helper also returns null for a window that is loaded but hidden, so this says that
    // nothing came up on screen.
    EXPECT_EQ(recitalWindow(), nullptr);
    EXPECT_TRUE(srd->isEnabled());
}

// A student file that cannot be opened ends the program, as everywhere else.
TEST_F(StudentWindowRecitalTest, AStudentFileThatCannotBeOpenedAtLoadEndsTheProgram) {
    ASSERT_TRUE(QDir().mkpath(studentsPath())); // a folder where the file should be
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "there is a folder");
    ASSERT_NE(nav.window("frmRecital"), nullptr); // loaded as its opening loads it
    env.fakes.dialogs.verifyAllUsed();
    // Exactly one call: the load reports the problem and asks once for the end. The window object
    // still exists, since the callback here returns.
    EXPECT_EQ(programEnds, 1);
}

// The real family window opening the recital window by its "&Recital" button.
TEST(FamilyWindowRecitalTest, RecitalButtonOpensTheWindowAndEscReturnsToTheSameFamily) {
    FamilySchool env;
    Navigator nav{env.state};
    env.ctx.navigator = &nav;
    frmFRD::registerWith(nav, env.ctx);
    int programEnds = 0;
    frmRecital::registerWith(nav, env.ctx, [&] { ++programEnds; });
    // Abernathy sorts ahead of Smith, so family 12 is not the first by name. A family window that
    // fell back to its first entry on return would fail the checks at the end.
    env.write({makeMember(3, "Smith, Kim", 12, {}, 0), makeMember(5, "Abernathy, Ann", 30, {}, 0)},
              {makeFamily(12, "Smith, Pat", {3}), makeFamily(30, "Abernathy, Al", {5})});

    // A QPointer, so that the later isNull check can tell whether the family window was destroyed
    // while the recital window was in front.
    QPointer<frmFRD> frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    ASSERT_NE(frd, nullptr);
    frd->show();
    ASSERT_TRUE(frd->ShowFamilyByNumber(12));
    ASSERT_TRUE(frd->cmdMenu[14]->isEnabled());
    frd->cmdMenu[14]->click();

    auto* w = qobject_cast<frmRecital*>(nav.window("frmRecital"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(env.state.handOver.CallerCode, "F");
    EXPECT_FALSE(frd->isEnabled());

    // Esc is sent as a key press here, not by calling cmdEsc_Click, so the window is made active
    // first to receive it as it would from a user.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    ASSERT_FALSE(frd.isNull());
    EXPECT_TRUE(frd->isVisible());
    EXPECT_TRUE(frd->isEnabled());
    EXPECT_EQ(frd->lblFamNum->text(), " Family No. 00012");
    EXPECT_EQ(frd->cboName->currentText(), "Smith, Pat");
    EXPECT_EQ(programEnds, 0);
    env.fakes.dialogs.verifyAllUsed();

    // Unloads the opened window before its opener and then carries out pending deletions, all
    // before the local navigator and school go out of scope.
    nav.unload("frmRecital");
    nav.unload("frmFRD");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
