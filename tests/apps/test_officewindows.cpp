#include "office/windows/frmMainMenu.h"
#include "core/data/categoryfiles.h"
#include "core/data/studentfile.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "officewindows.h"
#include "recital/windows/frmRecital.h"
#include "records/studentschool.h"
#include "records/windows/frmSRD.h"
#include "reports/windows/frmLabels.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// The main window with exactly the windows the program registers, no stand-ins.
class OfficeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        state.access = AccessState{2, true};
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        main = std::make_unique<frmMainMenu>(ctx);
        RegisterOfficeWindows(ctx, *main, {});
        main->updateMenuStates();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override {
        nav.unload("frmSRD");
        nav.unload("frmClasses");
        nav.unload("frmIncomeCat");
        nav.unload("frmRecital");
        nav.unload("frmLabels");
    }

    // The date window on screen, if any.
    frmSelectDate* shownDateWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<frmSelectDate*>(w); d && d->isVisible())
                return d;
        }
        return nullptr;
    }

    SchoolFixture school;
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    std::unique_ptr<frmMainMenu> main;
};

} // namespace

TEST_F(OfficeProgram, ItemsOfTheBuiltWindowsAreLive) {
    for (const char* item : {"mnuIncomeDate", "mnuSRD", "mnuClasses", "mnuPosting"}) {
        ASSERT_NE(main->menuAction(item), nullptr) << item;
        EXPECT_TRUE(main->menuAction(item)->isEnabled()) << item;
    }
    EXPECT_TRUE(main->Command1[1]->isEnabled());
}

TEST_F(OfficeProgram, CtrlDOpensTheIncomeDateWindowAndItsButtonsHandBack) {
    const QDate today = fakes.clock.today();
    // Save with a day picked, then Esc (the key) back to today.
    QTest::keyClick(main.get(), Qt::Key_D, Qt::ControlModifier);
    QPointer<frmSelectDate> date = shownDateWindow();
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(state.handOver.DateCallerCode, "M");
    EXPECT_FALSE(main->isEnabled());
    date->MonthView1_DateClick(today.addDays(-1));
    date->OKButton->click();
    EXPECT_EQ(state.incomeDate(), today.addDays(-1));
    EXPECT_TRUE(main->isEnabled());
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(date.isNull());

    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_D, Qt::ControlModifier);
    date = shownDateWindow();
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->MonthView1->selectedDate(), today); // a fresh window shows today
    date->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(date.data()));
    QTest::keyClick(date->MonthView1, Qt::Key_Escape);
    EXPECT_EQ(state.incomeDate(), today);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(shownDateWindow(), nullptr);
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(OfficeProgram, F5OpensTheStudentWindow) {
    QTest::keyClick(main.get(), Qt::Key_F5);
    auto* w = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isEnabled());
}

TEST_F(OfficeProgram, CtrlPOpensTheIncomeCategoriesWindow) {
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    state.folders.CurrentYear = "0000-00";
    QTest::keyClick(main.get(), Qt::Key_P, Qt::ControlModifier);
    QWidget* w = nav.window("frmIncomeCat");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Income Categories / Posting for 0000-00");
    EXPECT_FALSE(main->isVisible());
}

TEST_F(OfficeProgram, TheRecitalButtonOpensTheRecitalWindowAndEscComesBack) {
    ASSERT_TRUE(main->menuAction("mnuRecital")->isEnabled());
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(1, "Adams, Amy")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier);
    auto* w = qobject_cast<frmRecital*>(nav.window("frmRecital"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Recital for 0000-00");
    EXPECT_EQ(state.handOver.CallerCode, "M");
    EXPECT_FALSE(main->isEnabled());
    w->cmdEsc_Click();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(OfficeProgram, CtrlBOpensTheLabelsWindowAndEscComesBack) {
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(1, "Adams, Amy")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    main->updateMenuStates();
    ASSERT_TRUE(main->menuAction("mnuLabels")->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_B, Qt::ControlModifier);
    auto* w = qobject_cast<frmLabels*>(nav.window("frmLabels"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Print Labels for 0000-00");
    EXPECT_EQ(state.handOver.CallerCode, "M");
    EXPECT_FALSE(main->isEnabled());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isVisible());
}
