/*
 * Presses the calculator's buttons by mouse and by key and reads each result back from the Readout
 * label. CalcWindow puts a navigator into the school environment and registers the window with it,
 * so calc() gets the window by name. The tests share no state, as each builds its own CalcWindow.
 * A closed window is gone once its posted deferred delete has been sent, and calc() then gives a
 * new one that shows "0." again.
 */
#include "core/windows/navigator.h"
#include "office/windows/frmCalc.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

struct CalcWindow : test::SchoolEnv {
    Navigator nav{state};
    CalcWindow() {
        ctx.navigator = &nav;
        frmCalc::registerWith(nav, ctx);
    }
    // This body runs before nav and the environment are destroyed, so the window's deferred delete
    // is sent while what it was given still exists.
    ~CalcWindow() {
        nav.unload("frmCalc");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmCalc* calc() { return qobject_cast<frmCalc*>(nav.window("frmCalc")); }
};

} // namespace

TEST(CalcWindow, ButtonsDriveTheReadout) {
    CalcWindow e;
    frmCalc* w = e.calc();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Brelvano Calculator");
    EXPECT_EQ(w->Readout->text(), "0.");
    QStringList captions;
    for (QPushButton* b : w->Operator)
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{"/", "+", "X", "-", "="}));

    w->Number[6]->click();
    w->Operator[0]->click(); // "/"
    w->Number[0]->click();
    // Queued before the "=" that raises it. The refused division leaves the 6 in the readout.
    e.fakes.dialogs.expectMessage("Calculator", Answer::OK, "Can't divide by zero");
    w->Operator[4]->click(); // "="
    EXPECT_EQ(w->Readout->text(), "6.");
    e.fakes.dialogs.verifyAllUsed();

    w->Cancel->click();
    w->Number[5]->click();
    w->Operator[1]->click(); // "+"
    w->Number[1]->click();
    w->Number[0]->click();
    // Percent turns the entry 10 into 10 / 100 = 0.1. The "=" after it then gives 5 x 0.1 = 0.5,
    // not the sum 5.1, although "+" was pressed.
    w->Percent->click();
    EXPECT_EQ(w->Readout->text(), "0.1");
    w->Operator[4]->click();
    EXPECT_EQ(w->Readout->text(), "0.5");
    w->CancelEntry->click();
    w->Decimal->click();
    w->Number[2]->click();
    EXPECT_EQ(w->Readout->text(), "0.2");
}

// Esc and a click on the background close it; the next opening starts afresh.
TEST(CalcWindow, EscOrABackgroundClickClosesIt) {
    CalcWindow e;
    QPointer<frmCalc> w = e.calc();
    w->show();
    w->Number[7]->click();
    QApplication::setActiveWindow(w);
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<frmCalc> again = e.calc();
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again->Readout->text(), "0.");
    again->show();
    QTest::mouseClick(again, Qt::LeftButton, {}, QPoint(2, 2));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
}

// By the keys alone: it opens on the 7, Tab walks the keys row by row, and
// Space or Enter presses the one that has the keys.
TEST(CalcWindow, TheKeysReachEveryButton) {
    CalcWindow e;
    QPointer<frmCalc> w = e.calc();
    ASSERT_TRUE(test::ShowActive(w));
    ASSERT_EQ(QApplication::focusWidget(), w->Number[7]);
    test::KeyAsX(w->Number[7], Qt::Key_Space);
    test::PressKeysAsX("Tab Enter");
    EXPECT_EQ(w->Readout->text(), "78.");
    for (int i = 0; i < 12; ++i) // past 9, C, CE, 4, 5, 6, X, /, 1, 2, 3 to "+"
        test::PressKeysAsX("Tab");
    ASSERT_EQ(QApplication::focusWidget(), w->Operator[1]);
    test::PressKeysAsX("Enter");
    // Shift+Tab steps from "+" back to the 3, so the sum is 78 + 3 = 81.
    test::KeyAsX(w->Operator[1], Qt::Key_Backtab);
    test::PressKeysAsX("Enter Tab Tab Tab Tab Tab Tab Enter"); // 3, then "="
    EXPECT_EQ(w->Readout->text(), "81");
}
