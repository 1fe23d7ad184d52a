#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace bv::test {

// A box as the desktop shows one: it takes the keys from the window while it
// is up and gives them back to the window as it closes. A question blocks
// the program's windows while it waits (modal), and an open menu closes as
// it comes up.
inline void BoxTakesTheKeys(QWidget* window, Qt::WindowModality modality = Qt::NonModal) {
    QWidget box;
    box.setWindowModality(modality);
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    box.hide();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

} // namespace bv::test
