/*
 * Drives the tuition change and grade adjustment windows through their own controls, with dialogs
 * answered by fakes and results read from the files. The fixture registers both windows with a
 * Navigator, names a plain widget as the main window and opens files holding two students and one
 * family. Opening a window disables the one it was opened from, and closing it gives that one
 * back. Expected dialogs are queued before the click or paste that brings them up.
 */
#include "records/windows/frmAdjustGrades.h"
#include "records/windows/frmTuitionChange.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/windows/navigator.h"
#include "records/familyschool.h"
#include "records/windows/frmSRD.h"
#include "support/typing.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

class GlobalChangeWindows : public ::testing::Test {
protected:
    // The context gets its navigator before the windows are registered with that same context.
    // Access level 2 is enough for the grade adjustment; the last test drops to 1 to see it
    // refused.
    void SetUp() override {
        env.ctx.navigator = &nav;
        env.state.access.AccessLevel = 2;
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmTuitionChange::registerWith(nav, env.ctx);
        frmAdjustGrades::registerWith(nav, env.ctx);
        StudentRecord one = makeStudent(1, "Adams, Amy");
        one.Grade = "11";
        one.Tuition = cash("100");
        StudentRecord two = makeStudent(2, "Baker, Bo");
        two.Grade = "K ";
        two.Tuition = cash("33.33");
        env.school.appendRecords(students(), QList<StudentRecord>{one, two});
        FamilyRecord f = makeFamily(1, "Cole, Cy", {});
        f.Tuition = cash("200");
        env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{f});
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
    }
    // The windows are unloaded while nav and env still exist. Their deletion can be deferred, and
    // as no event loop runs between tests, the posted deletions are carried out here by hand.
    void TearDown() override {
        nav.unload("frmTuitionChange");
        nav.unload("frmAdjustGrades");
        nav.unload("frmSRD");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString students() const { return env.school.inYearStudio("STUDENTS.DAT"); }
    // Grades keep the blank that fills their two characters, so K raised by one reads back as "1
    // ".
    QStringList stored(bool grades) const {
        QStringList out;
        for (const auto& s : env.school.readRecords<StudentRecord>(students()))
            out << (grades ? s.Grade : s.Tuition.toPlain());
        return out;
    }

    // Order matters: nav is built on env.state, so env must be constructed before it and destroyed
    // after it.
    SchoolEnv env;
    Navigator nav{env.state};
    QWidget mainWindow;
};

} // namespace

TEST_F(GlobalChangeWindows, TuitionChangeFromTheMainWindow) {
    auto* w = qobject_cast<frmTuitionChange*>(nav.open(&mainWindow, "frmTuitionChange", "M"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Global Tuition Change");
    EXPECT_TRUE(w->optPlus->isChecked());
    EXPECT_TRUE(w->optAmount->isChecked());
    EXPECT_TRUE(w->chkStudents->isChecked());
    EXPECT_FALSE(w->chkFamilies->isChecked());
    EXPECT_FALSE(mainWindow.isEnabled());
    // It opens in the change box, shown as the box being typed in.
    EXPECT_EQ(w->txtChange->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    // A record window loaded before the change is loaded afresh after it.
    nav.registerWindow("frmSRD", [] { return new QWidget; });
    // Any widget will do here, as only its lifetime is watched: the QPointer turns null once the
    // window is deleted.
    QPointer<QWidget> srd = nav.window("frmSRD");

    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "in the Change Text Box.");
    // OK with nothing typed yet is refused, and the window stays open for the next try.
    w->cmdOk->click();
    w->txtChange->setText("5");
    w->optPercent->setChecked(true);
    w->chkFamilies->setChecked(true);
    env.fakes.dialogs.expectMessage("Global Tuition Change", Answer::No, "by 5% all");
    w->cmdOk->click();
    // Answering No must leave the stored amounts alone.
    EXPECT_EQ(stored(false), (QStringList{"100", "33.33"}));

    env.fakes.dialogs.expectMessage("Global Tuition Change", Answer::Yes,
                                    "student and family tuition amounts")
        .expectMessage("Brelvano Ok . . .");
    w->cmdOk->click();
    // 5 percent on 100 and 33.33, kept to four places. The family's 200 becomes 210 because its
    // box is now ticked.
    EXPECT_EQ(stored(false), (QStringList{"105", "34.9965"}));
    EXPECT_EQ(env.school.readRecords<FamilyRecord>(env.school.inYearStudio("FAMILY.DAT"))[0]
                  .Tuition,
              cash("210"));
    EXPECT_TRUE(w->isVisible()); // stays for another change
    // The deletion is a posted event, so without this call srd could still point to the old
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(srd.isNull());

    w->cmdEscape->click();
    EXPECT_TRUE(mainWindow.isEnabled());
}

// Two cells pasted into the change are never joined into one figure: the
// paste is refused whole with the box's message and nothing is changed by it.
TEST_F(GlobalChangeWindows, APastedChangeIsTakenWholeOrRefused) {
    auto* w = qobject_cast<frmTuitionChange*>(nav.open(&mainWindow, "frmTuitionChange", "M"));
    ASSERT_NE(w, nullptr);
    // Joined up, "1\t0" would read as 10, ten times the first cell. Blanks and line ends around a
    // single figure are dropped instead, so " 10\r\n" is taken as 10.
    const struct {
        QString pasted;
        QString held; // "5" is what the box held before
    } pastes[] = {{"1\t0", "5"}, {"1\r\n0", "5"}, {"1,0.00", "5"}, {"12abc", "5"}, {" 10\r\n", "10"}};
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.pasted.toStdString());
        w->txtChange->setText("5");
        // The whole text is selected, so an accepted paste replaces the 5 and does not add to it,
        // while a refused one must leave it standing.
        w->txtChange->selectAll();
        if (p.held == "5")
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                            "in the Change Text Box.");
        PasteInto(env.fakes.clipboard, w->txtChange, p.pasted);
        EXPECT_EQ(w->txtChange->text(), p.held);
        // Checked in each pass, so a message that failed to come is reported against its own
        // paste.
        env.fakes.dialogs.verifyAllUsed();
    }
    // What the box shows is what is applied: 10 added to each student's tuition.
    env.fakes.dialogs.expectMessage("Global Tuition Change", Answer::Yes)
        .expectMessage("Brelvano Ok . . .");
    w->cmdOk->click();
    EXPECT_EQ(stored(false), (QStringList{"110", "43.33"}));
}

TEST_F(GlobalChangeWindows, GradeAdjustmentFromTheStudentWindow) {
    frmSRD::registerWith(nav, env.ctx, {});
    auto* srd = qobject_cast<frmSRD*>(nav.open(&mainWindow, "frmSRD", "M"));
    ASSERT_NE(srd, nullptr);
    QAction* item = srd->action("mnuGradeAdjust");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());

    // Access is checked when the item is chosen, not when the window opens: the level drops while
    // the item is already there and enabled.
    env.state.access.AccessLevel = 1;
    env.fakes.dialogs.expectMessage("Function Not Available");
    item->trigger();
    env.state.access.AccessLevel = 2;
    env.fakes.dialogs.expectMessage("Adjust Grade", Answer::Cancel,
                                    "It will quit at Age 17.  A student age 17 will be in Grade 12.");
    item->trigger();
    // Cancel at the notice leaves the student window in use.
    EXPECT_TRUE(srd->isEnabled());

    env.fakes.dialogs.expectMessage("Adjust Grade", Answer::OK);
    item->trigger();
    auto* w = qobject_cast<frmAdjustGrades*>(nav.window("frmAdjustGrades"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(srd->isEnabled());
    EXPECT_EQ(w->cmdEstimate->toolTip(), " Estimate Grade Based Upon Age ");

    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdPlus->click();
    // One change is enough: the grade window closes itself and hands back to the student window,
    // whereas the tuition window stays open.
    EXPECT_EQ(stored(true), (QStringList{"12", "1 "}));
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_TRUE(srd->isVisible());
    EXPECT_FALSE(w->isVisible());
}
