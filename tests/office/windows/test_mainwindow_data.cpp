/*
 * Runs the main window's data file operations against a temporary school and scripted dialogs, and
 * checks the files and signals they leave behind. Each test builds its own DataItemsEnv, queues
 * the boxes it expects together with their answers, runs a menu item by name and then verifies
 * that every queued box was used. The boxes must be queued before the item runs, because the item
 * waits on them.
 */
#include "core/appcontext.h"
#include "core/windows/frmExplorer.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace bv;
using bv::test::FakeServices;
using bv::test::SchoolFixture;
using platform::Answer;

namespace {

// A plain struct and not a test fixture, so that a test can choose the access level when it builds
// one. The members depend on one another from top to bottom, and the window, declared last, is
// destroyed first.
struct DataItemsEnv {
    SchoolFixture school{QStringLiteral("2024-25")};
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    std::unique_ptr<frmMainMenu> main;

    explicit DataItemsEnv(int level = 2) {
        school.applyTo(state);
        state.access = AccessState{level, true};
        // The import test transfers into the second of these years, not the current one.
        state.config.YearList = {QStringLiteral("2024-25"), QStringLiteral("2025-26")};
        state.config.LocationCount = 1;
        main = std::make_unique<frmMainMenu>(ctx);
        main->registerWith(nav);
        main->updateMenuStates();
    }
};

} // namespace

// At level 1 the items stay enabled in the menu, and the refusal comes only when one is run.
// mnuSetRegistrationNumbers is checked for being enabled but is not run here.
TEST(MainWindowDataItems, LiveAndRefusedAtLevel1) {
    DataItemsEnv env(1);
    for (const char* item : {"mnuChangeDataFilePath", "mnuUpdateFilesInInstalledFilePath", "mnuImportData",
                             "mnuImportData2", "mnuSetRegistrationNumbers"})
        EXPECT_TRUE(env.main->menuAction(item)->isEnabled()) << item;
    for (const char* item : {"mnuChangeDataFilePath", "mnuUpdateFilesInInstalledFilePath", "mnuImportData",
                             "mnuImportData2"}) {
        SCOPED_TRACE(item);
        env.fakes.dialogs.expectMessage("Function Not Available", Answer::OK,
                                        "Sorry, Level 2 Access is required for this function.");
        env.main->runMenuItem(item);
        env.fakes.dialogs.verifyAllUsed();
    }
}

// No must leave the program running. Yes removes UserPath.ini and asks the program to end.
TEST(MainWindowDataItems, ChangingTheDataPathEndsTheProgram) {
    DataItemsEnv env;
    env.school.writeFile(env.school.inProgram("UserPath.ini"), "\"x\"\r\n");
    // The spy counts from here on and is not reset, so the count goes from 0 after No to 1 after
    // Yes.
    QSignalSpy ended(env.main.get(), &frmMainMenu::programEnd);
    env.fakes.dialogs.expectMessage("Change Data File Path?", Answer::No);
    env.main->runMenuItem("mnuChangeDataFilePath");
    EXPECT_EQ(ended.count(), 0);
    env.fakes.dialogs.expectMessage("Change Data File Path?", Answer::Yes).expectMessage("Set New Data File Path");
    env.main->runMenuItem("mnuChangeDataFilePath");
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(env.school.inProgram("UserPath.ini")));
}

// Takes one CSV line through the explorer, the year and location questions and the conversion into
// the other year's student file.
TEST(MainWindowDataItems, ImportPicksItsFileWithTheExplorer) {
    DataItemsEnv env;
    QDir().mkpath(env.school.inData("Import Data"));
    // The target folder exists but holds no student file yet, so whatever is in that file later
    // came from the import.
    QDir().mkpath(env.school.inData("2025-26/STUDIO1"));
    env.school.writeFile(env.school.inData("Import Data/New.csv"), "Smith,Mary,a,b,c,d,e,f\r\n");
    QString title;
    env.fakes.dialogs.expectMessage("Import Data", Answer::OK, "Brelvano will display the Brelvano Explorer Window.");
    // Plays the user in the modal explorer window: it double-clicks New.csv and returns the
    // window's own result. The title is copied out here, while the window is known to exist.
    env.fakes.dialogs.setModalHandler([&](QWidget* window) {
        auto& w = *qobject_cast<frmExplorer*>(window);
        title = w.windowTitle();
        // value(0) gives a null item when the list does not hold the file.
        w.filList_DblClick(w.filList->findItems("New.csv", Qt::MatchExactly).value(0));
        return w.result();
    });
    env.fakes.dialogs.expectInput("Transfer To What Year?", "2025-26")
        .expectInput("Transfer To What Location (Studio)?", "1")
        .expectMessage("Import Data", Answer::Yes, "Brelvano will convert the file New.csv")
        .expectMessage("Transfer Complete", Answer::OK, "Brelvano has imported 1 records into Location 1 of 2025-26.");
    env.main->runMenuItem("mnuImportData");
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(title, "Brelvano Explorer");
    // The value used to pass the choice between windows must be back at 0 once the import is over.
    EXPECT_EQ(env.state.handOver.HandOverValue, 0);
    // One imported line makes one student record of 600 bytes.
    EXPECT_EQ(env.school.readFile(env.school.inData("2025-26/STUDIO1/STUDENTS.DAT")).size(), 600);
    EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), "1\r\n0\r\n");
}
