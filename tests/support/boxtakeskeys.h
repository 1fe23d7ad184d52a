#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace bv::test {

// A box as the desktop shows one: it takes the keys from the window while it
// is up and gives them back to the window as it closes.
inline void BoxTakesTheKeys(QWidget* window) {
    QWidget box;
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    box.hide();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

} // namespace bv::test
