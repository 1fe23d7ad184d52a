/*
 * Tests how windows hand control to each other. Windows are registered by name with a factory, and
 * a caller code is tied to one of those names. open() then disables the opener and records the
 * code, and returnToCaller() uses the code to bring the caller back and run its refresh callback.
 */
#include "core/windows/navigator.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace bv;

TEST(Navigator, OpenDisablesTheOpenerAndReturnEnablesTheCaller) {
    ProgramState state;
    Navigator nav(state);
    QWidget mainWindow;
    int created = 0, refreshed = 0;
    nav.registerWindow("frmMainMenu", [&] { return &mainWindow; });
    nav.registerWindow("frmWork", [&] {
        ++created;
        return new QWidget;
    });
    nav.setCallerWindow("M", "frmMainMenu", [&] { ++refreshed; });

    QWidget* work = nav.open(&mainWindow, "frmWork", "M");
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(state.handOver.CallerCode, "M");
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(work->isVisible());
    EXPECT_EQ(nav.window("frmWork"), work); // loaded once
    EXPECT_EQ(created, 1);

    nav.returnToCaller(state.handOver.CallerCode);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(refreshed, 1);
    // A name without a factory gives null, and the opener must stay enabled or the user would be
    // locked out.
    EXPECT_EQ(nav.open(&mainWindow, "frmNotBuilt", "M"), nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
    delete work;
}

// The caller comes back on the screen even where it still counts itself
// minimized (the desktop restored it, then a window it opened hid it).
TEST(Navigator, TheCallerComesBackNotMinimized) {
    ProgramState state;
    Navigator nav(state);
    QWidget mainWindow;
    nav.registerWindow("frmMainMenu", [&] { return &mainWindow; });
    nav.registerWindow("frmWork", [&] { return new QWidget; });
    // An empty refresh callback is allowed here, so returnToCaller() must cope with one.
    nav.setCallerWindow("M", "frmMainMenu", {});
    mainWindow.show();
    QWidget* work = nav.open(&mainWindow, "frmWork", "M");
    mainWindow.hide();
    // On a hidden window the state is only recorded and would take effect at the next show, so
    // returning has to clear it.
    mainWindow.setWindowState(Qt::WindowMinimized);
    nav.returnToCaller("M");
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(mainWindow.windowState() & Qt::WindowMinimized);
    delete work;
}
