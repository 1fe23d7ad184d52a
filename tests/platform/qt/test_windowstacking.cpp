#include "platform/qt/windowstacking.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Lets the queued raise run and the platform hand over the activation.
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(EnabledWindowInFront, ADisabledOpenerThatIsActivatedHandsTheKeyboardBack) {
    bv::platform::KeepEnabledWindowInFront();
    QWidget opener;
    opener.setWindowTitle("Opener");
    QWidget working;
    working.setWindowTitle("Working");
    opener.show();
    working.show();
    working.activateWindow();
    settle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&working));

    // The opener is disabled while the other window works; a click brings it forward.
    opener.setEnabled(false);
    opener.activateWindow();
    settle();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&working));
    EXPECT_EQ(QApplication::activeWindow(), &working);

    // An enabled window is left alone when it is activated.
    opener.setEnabled(true);
    opener.activateWindow();
    settle();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&opener));
}
