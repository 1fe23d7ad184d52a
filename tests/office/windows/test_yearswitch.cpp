/*
 * Drives the year switch, the location switch and the new-year window against a school laid out in
 * files, with the message and input boxes answered by a fake. A test queues the answers it
 * expects, calls the window's click handler directly, then reads the outcome from the shared
 * state, from the settings file and from the record files on disk. Queuing comes first because the
 * boxes come up inside the handler. The returned Flow tells whether the program would go on or
 * end.
 */
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "office/windows/frmNewYear.h"
#include "office/yearsschool.h"
#include "records/windows/frmSRD.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Line n is the price of one class for a student who takes n, as far as the tests go: one class
// costs 50, and two cost 2 x 45 = 90.
const char* const kScale1 =
    "50\r\n45\r\n40\r\n38\r\n36\r\n35\r\n30\r\n42\r\n40\r\n38\r\n36\r\n34\r\n32\r\n30\r\n";

// Classes[0] holds the count and the class numbers start at slot 1, so {1, 2} is stored as 2, 1,
// 2. The list must leave room for that count. Age is deliberately stale: the switch has to replace
// the "3" with an age worked out from the birth date.
StudentRecord pupil(int number, const QString& name, QList<int16_t> classes) {
    StudentRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = name;
    r.BirthDate = legacy::toDayNumber(QDate(2014, 9, 3));
    r.Age = QStringLiteral("3");
    r.Classes[0] = static_cast<int16_t>(classes.size());
    for (int i = 0; i < classes.size(); ++i)
        r.Classes[static_cast<std::size_t>(i + 1)] = classes[i];
    r.Statuses.fill(QStringLiteral("V"));
    return r;
}

// The comment index is the only thing that differs between the classes; 0 passes without a
// message.
ClassRecord danceClass(int comment) {
    ClassRecord c;
    c.Description = QStringLiteral("Ballet");
    c.ClassData = ClassRecord::makeClassData(false, 45, Currency(), comment);
    return c;
}

// The main window of a school in 2024-25; 2025-26 holds two students in two
// classes, tuition scale 1 and a class whose comment index is past the list.
struct SwitchSchool : YearsSchool {
    // Held by pointer because the window can only be built once the files are written and the
    // configuration is loaded. As a member of the derived struct it is destroyed before the
    // context and state it was built on.
    std::unique_ptr<frmMainMenu> main;

    SwitchSchool() {
        school.writeConvertedAddressFile();
        const QDir next(yearFolder("2025-26/STUDIO1"));
        school.appendRecords(next.filePath("STUDENTS.DAT"),
                             QList<StudentRecord>{pupil(1, "Avery, Jo", {1, 2}),
                                                  pupil(2, "Brook, Al", {2})});
        // A class number is the record's position counted from 1, so the bad index 5 belongs to
        // class 2, the one the message names.
        school.appendRecords(next.filePath("CLASS.DAT"),
                             QList<ClassRecord>{danceClass(0), danceClass(5)});
        school.writeFile(next.filePath("TuitionScale.dat"), kScale1);
        // Two comments only, which puts index 5 past the end.
        school.writeFile(school.inData("ClassComments.txt"), "\"Bring shoes\"\r\n\"Recital\"\r\n");
        EXPECT_EQ(LoadConfiguration(ctx), Flow::Continue);
        state.mainWindow.MainWindowLoaded = 1;
        main = std::make_unique<frmMainMenu>(ctx);
        main->show();
    }
    // Picks a line as a user would before the double click. The match is exact, leading blanks
    // included. A failed ASSERT leaves only this helper, so the calling test goes on with the old
    // row still current.
    void choose(QListWidget* list, const QString& line) {
        const auto items = list->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << line.toStdString();
        list->setCurrentItem(items.first());
    }
    // Counts lines from 0 and reads the file again on every call, so it shows what has been saved
    // and not what is in memory.
    QString settingsLine(int i) const { return ReadTextLines(settingsPath())[i]; }
};

} // namespace

TEST(YearSwitch, SwitchingBringsTheNewYearsFilesUpToDateWithoutALogin) {
    SwitchSchool env;
    env.main->mnuChangeActiveYear_Click();
    ASSERT_TRUE(env.main->lstYears->isVisible());
    EXPECT_EQ(env.main->lstYears->item(0)->text(), "Abort");
    // Abort is preselected, so a double click without a choice changes nothing.
    EXPECT_EQ(env.main->lstYears->currentRow(), 0);
    EXPECT_FALSE(env.main->menuAction("mnuFile")->isEnabled());
    EXPECT_FALSE(env.main->menuAction("mnuGoTo")->isEnabled());
    env.choose(env.main->lstYears, "2025-26");
    // Yes lets the switch set the bad index back to 0, which is checked on file below.
    env.fakes.dialogs.expectMessage("Class Data Problem", Answer::Yes, "Class 2.");
    EXPECT_EQ(env.main->lstYears_DblClick(), Flow::Continue);

    EXPECT_EQ(env.state.folders.CurrentYear, "2025-26");
    EXPECT_EQ(env.settingsLine(29), "FY=2025-26");
    EXPECT_EQ(env.state.files.StudentCount, 2);
    EXPECT_EQ(env.state.handOver.HandOverValue, 999); // the load ran, without the login
    const QDir next(env.yearFolder("2025-26/STUDIO1"));
    const auto students = env.school.readRecords<StudentRecord>(next.filePath("STUDENTS.DAT"));
    EXPECT_EQ(students[0].Age.trimmed(), "10");
    EXPECT_EQ(students[0].Tuition, Currency::fromUnits(90)); // two classes at 45
    EXPECT_EQ(students[1].Tuition, Currency::fromUnits(50));
    const auto classes = env.school.readRecords<ClassRecord>(next.filePath("CLASS.DAT"));
    // Counted from the students' own lists: class 1 has pupil 1 only, class 2 has both.
    EXPECT_EQ(classes[0].Enrolled, 1);
    EXPECT_EQ(classes[1].Enrolled, 2);
    EXPECT_EQ(classes[1].commentIndex(), 0); // fixed
    EXPECT_FALSE(env.main->lstYears->isVisible());
    EXPECT_TRUE(env.main->menuAction("mnuFile")->isEnabled());
    EXPECT_TRUE(env.main->windowTitle().contains("2025-26"));
}

// The student window, made again by the switch, shows the new year's
// enrolment counts as the switch has just written them, not those the class
// file held before.
TEST(YearSwitch, TheStudentWindowShowsTheCountsOnFile) {
    SwitchSchool env;
    Navigator nav{env.state};
    env.ctx.navigator = &nav;
    // The window must be known to the navigator before the switch, which is what creates it.
    frmSRD::registerWith(nav, env.ctx, {});
    env.main->mnuChangeActiveYear_Click();
    env.choose(env.main->lstYears, "2025-26");
    env.fakes.dialogs.expectMessage("Class Data Problem", Answer::Yes, "Class 2.");
    EXPECT_EQ(env.main->lstYears_DblClick(), Flow::Continue);

    auto* srd = qobject_cast<frmSRD*>(nav.window(QStringLiteral("frmSRD")));
    ASSERT_NE(srd, nullptr);
    // Checked first because item() gives null for a row that is not there, and the rows are
    // dereferenced below.
    ASSERT_EQ(srd->lstClasses->count(), 2);
    // Characters 63 and 64 of a class line (after the teacher's column and its blank),
    // shown from character 7.
    EXPECT_EQ(srd->lstClasses->item(0)->text().mid(56, 2), "01");
    // mid() counts from 0, so character 63 of a line shown from character 7 is at 63 - 7 = 56.
    EXPECT_EQ(srd->lstClasses->item(1)->text().mid(56, 2), "02");
    nav.unload(QStringLiteral("frmSRD"));
    // No event loop runs in the test, so pending deferred deletes are delivered by hand while the
    // navigator and the school still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(YearSwitch, AbortLeavesTheYearAndThePracticeYearTakesLocationOne) {
    SwitchSchool env;
    // The whole file is kept, so that a change to any setting would show after Abort.
    const QByteArray settings = env.settings();
    env.main->mnuChangeActiveYear_Click();
    EXPECT_EQ(env.main->lstYears_DblClick(), Flow::Continue); // "Abort"
    EXPECT_EQ(env.settings(), settings);
    EXPECT_FALSE(env.main->lstYears->isVisible());
    EXPECT_TRUE(env.main->menuAction("mnuGoTo")->isEnabled());

    env.main->mnuChangeActiveStudio_Click();
    // Here Abort comes last, after the two locations, and has two leading blanks, unlike in the
    // year list.
    EXPECT_EQ(env.main->lstStudios->item(2)->text(), "  Abort");
    env.choose(env.main->lstStudios, "2 Uptown");
    EXPECT_EQ(env.main->lstStudios_DblClick(), Flow::Continue);
    EXPECT_EQ(env.state.folders.CurrentLocation, 2);
    EXPECT_EQ(env.settingsLine(39), "CS=2");
    EXPECT_TRUE(env.main->windowTitle().endsWith(" - Uptown"));

    // Starting from location 2 makes the return to 1 visible, both in the state and in the saved
    // CS line.
    env.main->mnuChangeActiveYear_Click();
    env.choose(env.main->lstYears, "0000-00");
    EXPECT_EQ(env.main->lstYears_DblClick(), Flow::Continue);
    EXPECT_EQ(env.state.folders.CurrentYear, "0000-00");
    EXPECT_EQ(env.state.folders.CurrentLocation, 1);
    EXPECT_EQ(env.settingsLine(39), "CS=1");

    // In the practice year the message takes the place of the list.
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "The Practice Year 0000-00\r\nhas only one location.");
    env.main->mnuChangeActiveStudio_Click();
    EXPECT_FALSE(env.main->lstStudios->isVisible());
}

TEST(YearSwitch, AMissingFolderEndsTheProgramInThePracticeYear) {
    SwitchSchool env;
    // The year is removed before the list is opened, yet it can still be chosen there; the failure
    // comes only on entering the folder.
    ASSERT_TRUE(QDir(env.yearFolder("2025-26")).removeRecursively());
    env.main->mnuChangeActiveYear_Click();
    env.choose(env.main->lstYears, "2025-26");
    env.fakes.dialogs.expectMessage(
        "Path/File Access Error - Help", Answer::OK,
        "trying to get into Studio 1 of 2025-26.  Someone may have deleted that year and/or "
        "studio");
    EXPECT_EQ(env.main->lstYears_DblClick(), Flow::EndProgram);
    EXPECT_TRUE(env.fakes.dialogs.shown().back().text.endsWith(
        "From the Main Window, click File, then Delete A Year."));
    // The saved year is now the practice year, not the one whose folder is gone.
    EXPECT_EQ(env.settingsLine(29), "FY=0000-00");
    EXPECT_EQ(env.settingsLine(39), "CS=1");
}

// --- the new-year window -----------------------------------------------------------------

TEST(NewYearWindow, MakingAYearReportsItAndCloses) {
    YearsSchool env;
    // The window may delete itself on closing. QPointer then turns null, which the check below
    // allows for and which makes the final delete harmless.
    QPointer<frmNewYear> w = new frmNewYear(env.ctx, {});
    EXPECT_EQ(w->windowTitle(), "Create A New Year");
    EXPECT_FALSE(w->fraOptions->isVisible());
    // Typed in lower case; the message and the folder have it in capitals.
    env.fakes.dialogs.expectInput("Make A New Year", QStringLiteral("wntr-27"))
        .expectMessage("New Year", Answer::Yes)
        .expectMessage("New Year", Answer::OK, "A WNTR-27 year has been created with 2 Location(s).");
    w->mnuNewYear_Click();
    EXPECT_TRUE(env.exists("WNTR-27/STUDIO5/EXPCAT.DAT"));
    // Making a year does not switch to it: the location and the working folder stay as they were.
    EXPECT_EQ(env.state.folders.CurrentLocation, 1);
    EXPECT_EQ(env.state.folders.YearStudioFolder, env.yearFolder("2024-25/STUDIO1"));
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    delete w.data();
}

TEST(NewYearWindow, OptionsRunInTheirOrderAndADeclinedOneEndsTheRun) {
    YearsSchool env;
    env.school.writeFile(env.school.inYearStudio("EXP4.DAT"), "employees");
    frmNewYear w(env.ctx, {});
    auto& d = env.fakes.dialogs;
    d.expectMessage("New Year Options - IMPORTANT WARNING!")
        .expectInput("From What Year?", QStringLiteral("2024-25"))
        .expectInput("To What Year?", QStringLiteral("2025-26"));
    w.mnuTransfer_Click();
    // isVisible() is false for a child until its window is shown, so this must come before the
    // check on the options.
    w.show();
    EXPECT_TRUE(w.fraOptions->isVisible());
    // Clicked as 7, 1, 3, but the boxes queued below come for 3 and then 1, with 7 after them: the
    // run follows its own order, not that of the clicks or the numbers.
    for (int i : {7, 1, 3})
        w.chkOption[std::size_t(i)]->click();
    w.chkOption[2]->click(); // clicking 2 unchecks 1
    EXPECT_FALSE(w.chkOption[1]->isChecked());
    w.chkOption[1]->click(); // marking 1 unchecks 2
    EXPECT_FALSE(w.chkOption[2]->isChecked());

    d.expectMessage("Transfer Option 3", Answer::Yes, "All of your employees from 2024-25 to 2025-26.\r\nIs this")
        .expectMessage("Option 3", Answer::OK, "Option 3 transfer completed.")
        .expectMessage("Transfer Measurements? - Transfer Students/Families", Answer::No)
        .expectMessage("Transfer Miscellaneous Comments? - Transfer Students/Families", Answer::No)
        .expectMessage("Transfer Option 1", Answer::No,
                       "Students' miscellaneous comments will not be transferred.\r\n\r\nIs this");
    // Option 3 completes, then the No to option 1 stops the run before 7. Option 3's copy stays in
    // place.
    w.cmdOk_Click();
    const QDir next(env.yearFolder("2025-26/STUDIO1"));
    EXPECT_EQ(env.school.readFile(next.filePath("EXP4.DAT")), "employees");
    EXPECT_FALSE(QFileInfo::exists(next.filePath("STUDENTS.DAT")));
    EXPECT_FALSE(QFileInfo::exists(next.filePath("MONTHS.DAT"))); // option 7 did not run
    EXPECT_FALSE(w.fraOptions->isVisible());
    EXPECT_TRUE(w.chkOption[3]->isChecked());
    EXPECT_TRUE(w.chkOption[7]->isChecked());
    // Only the declined option loses its mark; the completed 3 and the unreached 7 keep theirs.
    EXPECT_FALSE(w.chkOption[1]->isChecked());
}

TEST(NewYearWindow, RefusedYearsResetTheWindow) {
    // An empty "to" means that the first year is already refused and no second one is asked for.
    // The practice year gets the same answer as a malformed one, while 1999-00 is well formed but
    // not found.
    const struct {
        const char* from;
        const char* to;
        const char* title;
        const char* says;
    } cases[] = {
        {"2024-2", "", "Brelvano Data Entry Problem", "That is not a valid year."},
        {"0000-00", "", "Brelvano Data Entry Problem", "That is not a valid year."},
        {"1999-00", "", "Brelvano Data Entry Problem", "Can't find that previous year."},
        {"2025-26", "2025-26", "Brelvano Data Entry Problem", "That is an incorrect year."},
        {"2025-26", "2024-25", "New Year Problem", "You must be in your OLD YEAR,\r\n2025-26, to use"},
        {"2024-25", "SUMM-25", "Brelvano Data Entry Problem", "There is no such year."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // A new school for every case, so that no queued answer or file carries over.
        YearsSchool env;
        frmNewYear w(env.ctx, {});
        w.show();
        // setChecked() does not emit clicked, so the marks are set without running a click
        // handler. Both start marked to show that a refusal clears 6 and leaves 7.
        w.chkOption[6]->setChecked(true);
        w.chkOption[7]->setChecked(true);
        auto& d = env.fakes.dialogs;
        d.expectMessage("New Year Options - IMPORTANT WARNING!")
            .expectInput("From What Year?", QString::fromLatin1(c.from));
        if (*c.to)
            d.expectInput("To What Year?", QString::fromLatin1(c.to));
        d.expectMessage(QString::fromLatin1(c.title), Answer::OK, QString::fromLatin1(c.says));
        w.mnuTransfer_Click();
        EXPECT_FALSE(w.fraOptions->isVisible());
        EXPECT_FALSE(w.lblFrom->isVisible());
        EXPECT_FALSE(w.chkOption[6]->isChecked());
        EXPECT_TRUE(w.chkOption[7]->isChecked());
    }
}
