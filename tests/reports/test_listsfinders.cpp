/*
 * Drives two items of the Lists window's menu, the file browser and the explorer, through one
 * cycle each: open, Lists disabled behind it, close, Lists enabled again. SetUp writes one
 * student, starts the office and clicks the main window's button, so both tests begin with an open
 * Lists window in `lists`. The windows are looked up by name through `nav`, which also unloads
 * them at the end.
 */
#include "core/data/codesfile.h"
#include "core/windows/frmBrowse.h"
#include "core/windows/frmExplorer.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "reports/listsschool.h"
#include "reports/windows/frmLists.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

class ListsFinders : public ListsOfficeTest {
protected:
    void SetUp() override {
        school.applyTo(state);
        state.access = AccessState{2, true};
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), QList<StudentRecord>{pupil(1, "Smith, Jo", "%")});
        startOffice();
        main->Command1[7]->click();
        lists = qobject_cast<frmLists*>(nav.window("frmLists"));
        // A fatal assertion in SetUp keeps the test body from running, so the tests use `lists`
        // without a null check of their own.
        ASSERT_NE(lists, nullptr);
    }
    void TearDown() override {
        // Each test opens just one of the two, yet both names are unloaded, before the base class
        // takes its own part down.
        for (const char* w : {"frmBrowse", "frmExplorer"})
            nav.unload(w);
        ListsOfficeTest::TearDown();
    }
    frmLists* lists = nullptr;
};

} // namespace

TEST_F(ListsFinders, BrowseOpensTheYearsBrowserAndEscReturns) {
    QAction* item = lists->action("mnuBrowse");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* browser = qobject_cast<frmBrowse*>(nav.window("frmBrowse"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), "Browse Brelvano Files in the Year 0000-00");
    EXPECT_FALSE(lists->isEnabled());
    browser->cmdEscape->click();
    EXPECT_TRUE(lists->isEnabled());
    EXPECT_TRUE(lists->isVisible());
}

TEST_F(ListsFinders, ExplorerOpensModelessAndClosingReturns) {
    QAction* item = lists->action("mnuExplorer");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* explorer = qobject_cast<frmExplorer*>(nav.window("frmExplorer"));
    ASSERT_NE(explorer, nullptr);
    EXPECT_TRUE(explorer->isVisible());
    EXPECT_FALSE(lists->isEnabled());
    explorer->cmdExit->click();
    EXPECT_FALSE(explorer->isVisible());
    EXPECT_TRUE(lists->isEnabled());
}
