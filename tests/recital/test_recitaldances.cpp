#include "recital/windows/frmRecital.h"

#include "core/data/studentfile.h"
#include "core/windows/navigator.h"
#include "recital/recitalfiles.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Abernathy (21) in class 1, Calloway (22) in classes 1 and 2, Brook (23) in
// class 2. Performance 1 has five dances of class 1; dance 3 also holds Brook,
// added by hand.
class RecitalDancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmRecital::registerWith(nav, env.ctx);
        mainWindow.show();
        env.school.appendRecords(
            env.school.inYearStudio("STUDENTS.DAT"),
            QList<StudentRecord>{makeStudentInClasses(21, "Abernathy, Lucy", {1}),
                                 makeStudentInClasses(22, "Calloway, Priya", {2, 1}),
                                 makeStudentInClasses(23, "Brook, Sam", {2})});
        env.school.writeFile(env.school.inYearStudio("CLASS.DAT"), QByteArray(80 * 3, ' '));
        env.school.writeFile(env.school.inYearStudio("PERFORMS.DAT"),
                             legacy::toCp1252(legacy::padTo("Spring Show", 60)));
        QByteArray dances;
        for (int i = 1; i <= 5; ++i) {
            DanceRecord d;
            d.DanceName = QStringLiteral("Dance %1").arg(i);
            d.DanceNumber = int16_t(i);
            d.Classes = {0, 1, 0, 0, 0};
            d.Cast[1] = 21;
            d.Cast[2] = 22;
            d.Cast[3] = i == 3 ? 23 : 0;
            dances += d.encode();
        }
        env.school.writeFile(dancePath(), dances);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        w = qobject_cast<frmRecital*>(nav.open(&mainWindow, "frmRecital", "M"));
        ASSERT_NE(w, nullptr);
        w->mnuSelectPerformance_Click();
        w->lstPerformances_Click(0);
    }
    void TearDown() override { nav.unload("frmRecital"); }

    QString dancePath() const { return env.school.inYearStudio("1PERFORM.DAT"); }
    DanceRecord stored(int position) const {
        return *recital::ReadDance(env.school.yearStudioFolder(), 1, position);
    }
    QList<int> storedCast(int position) const {
        QList<int> out;
        const DanceRecord d = stored(position);
        for (int slot = 1; slot <= 80; ++slot)
            if (d.Cast[std::size_t(slot)] != 0)
                out << d.Cast[std::size_t(slot)];
        return out;
    }
    QStringList names() const {
        QStringList out;
        for (int i = 0; i < w->lstDancers->count(); ++i)
            out << w->lstDancers->item(i)->text().mid(1, 30).trimmed();
        return out;
    }
    QStringList miscLines() const {
        QStringList out;
        for (int i = 0; i < w->lstMisc->count(); ++i)
            out << w->lstMisc->item(i)->text();
        return out;
    }
    void showDance(int position) {
        while (w->currentDance() != position)
            w->mnuNextDance_Click();
    }

    SchoolEnv env;
    Navigator nav{env.state};
    QWidget mainWindow;
    frmRecital* w = nullptr;
};

TEST_F(RecitalDancesTest, ANewDanceIsCastFromItsClasses) {
    w->action("mnuNewDance")->trigger();
    EXPECT_EQ(w->danceEditState(), -1);
    EXPECT_EQ(w->txtRecital[1]->text(), "6");
    EXPECT_TRUE(w->txtRecital[0]->isEnabled());
    EXPECT_FALSE(w->menu("mnuOptions")->isEnabled());
    EXPECT_FALSE(w->menu("mnuLists")->isEnabled());
    EXPECT_FALSE(w->cmdMenu[8]->isEnabled());
    EXPECT_TRUE(w->cmdChange[1]->isEnabled());
    EXPECT_FALSE(w->cmdChange[0]->isEnabled());

    // No name: refused, the entry stays open and nothing is written.
    const QByteArray before = env.school.readFile(dancePath());
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "Can't save - the dance has no name.");
    w->cmdChange[1]->click();
    EXPECT_EQ(env.school.readFile(dancePath()), before);
    EXPECT_TRUE(w->cmdChange[1]->isEnabled());
    EXPECT_TRUE(w->cmdChange[2]->isEnabled());
    EXPECT_EQ(w->danceEditState(), -1);

    w->txtRecital[0]->setText("Waltz");
    w->txtRecital[2]->setText("2");
    w->txtRecital[3]->setText("1");
    w->txtRecital[6]->setText("Red $35.50");
    w->cmdChange[1]->click();
    EXPECT_EQ(w->danceCount(), 6);
    EXPECT_EQ(w->currentDance(), 6);
    EXPECT_EQ(w->danceEditState(), 0);
    const DanceRecord d = stored(6);
    EXPECT_EQ(d.DanceName.trimmed(), "Waltz");
    EXPECT_EQ(d.DanceNumber, 6);
    EXPECT_EQ(d.Costume.trimmed(), "Red $35.50");
    EXPECT_EQ(d.Classes[1], 2);
    EXPECT_EQ(d.Classes[2], 1);
    // Calloway holds both classes: once, where class 2 put her.
    EXPECT_EQ(storedCast(6), (QList<int>{22, 23, 21}));
    EXPECT_EQ(names(), (QStringList{"Calloway, Priya", "Brook, Sam", "Abernathy, Lucy"}));
    EXPECT_TRUE(w->menu("mnuOptions")->isEnabled());
    EXPECT_TRUE(w->cmdChange[0]->isEnabled());
    EXPECT_FALSE(w->cmdChange[1]->isEnabled());
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalDancesTest, CancelShowsTheDanceShownBefore) {
    showDance(4);
    w->mnuNewDance_Click();
    w->txtRecital[0]->setText("Tango");
    w->cmdChange[2]->click();
    EXPECT_EQ(w->currentDance(), 4);
    EXPECT_EQ(w->txtRecital[0]->text(), "Dance 4");
    EXPECT_EQ(w->danceCount(), 5);
    EXPECT_TRUE(w->menu("mnuOptions")->isEnabled());
}

TEST_F(RecitalDancesTest, ACostumeChangeKeepsTheCastAClassChangeRebuildsIt) {
    showDance(3);
    EXPECT_EQ(names(), (QStringList{"Abernathy, Lucy", "Calloway, Priya", "Brook, Sam"}));
    w->cmdChange[0]->click();
    EXPECT_EQ(w->danceEditState(), -1);
    w->txtRecital[6]->setText("Blue");
    w->cmdChange[3]->click();
    EXPECT_EQ(stored(3).Costume.trimmed(), "Blue");
    EXPECT_EQ(storedCast(3), (QList<int>{21, 22, 23}));

    w->cmdChange[0]->click();
    w->txtRecital[2]->setText("2");
    w->cmdChange[3]->click();
    // Brook, added by hand before, is now cast by class 2; Abernathy is gone.
    EXPECT_EQ(storedCast(3), (QList<int>{22, 23}));
    EXPECT_EQ(stored(3).Classes[1], 2);
}

TEST_F(RecitalDancesTest, NoDanceCannotBeChanged) {
    env.fakes.dialogs.expectInput("Create A Performance", QStringLiteral("Gala"));
    w->mnuNewPerformance_Click();
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "Can't Change Dance No. 0");
    w->cmdChange[0]->click();
    EXPECT_EQ(w->danceEditState(), 0);
}

TEST_F(RecitalDancesTest, DeletingShowsTheDanceThatNowFollows) {
    showDance(2);
    env.fakes.dialogs.expectMessage("Remove A Dance", Answer::No, "Remove Dance No. 2?");
    w->cmdMenu[1]->click();
    EXPECT_EQ(w->danceCount(), 5);

    env.fakes.dialogs.expectMessage("Remove A Dance", Answer::Yes, "You sure?")
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdMenu[1]->click();
    EXPECT_EQ(w->danceCount(), 4);
    EXPECT_EQ(w->currentDance(), 3);
    EXPECT_EQ(w->txtRecital[0]->text(), "Dance 4");
    EXPECT_EQ(env.school.readFile(dancePath()).size(), 4 * DanceRecord::Length);

    showDance(4);
    env.fakes.dialogs.expectMessage("Remove A Dance", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->action("mnuDeleteDance")->trigger();
    EXPECT_EQ(w->danceCount(), 3);
    EXPECT_EQ(w->currentDance(), 1);
    EXPECT_EQ(w->txtRecital[0]->text(), "Dance 1");
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalDancesTest, ChangeOrderMovesValidNumbersAndEndsOnOthers) {
    struct Case {
        std::optional<QString> answer;
        bool moved;
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("1"), true, false}, // dance 3 to position 1
        {QStringLiteral("3"), false, true}, // the same position
        {QStringLiteral("6"), false, true}, // above the dance count
        {QStringLiteral(""), false, false}, // empty: ends quietly
        {std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("cancel").toStdString());
        showDance(1);
        const QByteArray before = env.school.readFile(dancePath());
        w->action("mnuOrder")->trigger();
        EXPECT_EQ(w->orderMode(), 1);
        EXPECT_TRUE(w->Label7->isVisible());
        EXPECT_FALSE(w->menu("mnuLists")->isEnabled());
        EXPECT_EQ(miscLines().mid(0, 3), (QStringList{"Performance-1 Spring Show ", " ",
                                                      "     1 Dance 1                  "}));
        w->lstMisc_DblClick(1); // the blank line: nothing
        env.fakes.dialogs.expectInput("Change Dance Number", c.answer, "This Dance is No. 3");
        if (c.refused)
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                            "You didn't enter a valid Dance Number.");
        w->lstMisc_DblClick(4);
        env.fakes.dialogs.verifyAllUsed();
        if (c.moved) {
            EXPECT_EQ(w->orderMode(), 1);
            EXPECT_EQ(miscLines().at(2), "     1 Dance 3                  ");
            EXPECT_EQ(stored(1).DanceName.trimmed(), "Dance 3");
            EXPECT_EQ(stored(1).DanceNumber, 1);
            EXPECT_EQ(storedCast(1), (QList<int>{21, 22, 23}));
            w->Label7_Click();
            // Put it back for the next case.
            env.school.writeFile(dancePath(), before);
        } else {
            EXPECT_EQ(env.school.readFile(dancePath()), before);
        }
        EXPECT_EQ(w->orderMode(), 0);
        EXPECT_FALSE(w->lstMisc->isVisible());
        EXPECT_FALSE(w->Label7->isVisible());
        EXPECT_TRUE(w->menu("mnuLists")->isEnabled());
        EXPECT_TRUE(w->cmdChange[0]->isVisible());
    }
}

TEST_F(RecitalDancesTest, AddAndCutDancers) {
    showDance(1);
    // A dancer already cast is cast again.
    env.fakes.dialogs.expectInput("Add A Dancer", QStringLiteral("21"))
        .expectMessage("Add A Dancer", Answer::Yes, "Add Lucy Abernathy?");
    w->mnuAddDancer_Click();
    EXPECT_EQ(storedCast(1), (QList<int>{21, 22, 21}));
    EXPECT_EQ(names().size(), 3);

    // A number no student has, even past the 16-bit numbers: the lookup says so.
    env.fakes.dialogs.expectInput("Add A Dancer", QStringLiteral("70000"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 70000.");
    w->mnuAddDancer_Click();
    env.fakes.dialogs.expectInput("Add A Dancer", QStringLiteral("0"));
    w->mnuAddDancer_Click();

    env.fakes.dialogs.expectInput("Cut A Dancer", QStringLiteral("23"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student is NOT in this Dance.");
    w->mnuCutDancer_Click();
    env.fakes.dialogs.expectInput("Cut A Dancer", QStringLiteral("21"))
        .expectMessage("Cut A Dancer", Answer::Yes, "Cut Lucy Abernathy?");
    w->mnuCutDancer_Click();
    EXPECT_EQ(storedCast(1), (QList<int>{22, 21}));
    EXPECT_TRUE(w->menu("mnuOptions")->isEnabled());
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalDancesTest, AFullCastRefusesAnotherDancerAndCutsToSeventyNine) {
    DanceRecord full = stored(2);
    for (int slot = 1; slot <= 80; ++slot)
        full.Cast[std::size_t(slot)] = int16_t(slot % 2 ? 21 : 22);
    ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, 2, full));
    showDance(2);
    EXPECT_EQ(names().size(), 80);
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "Max of 80 dancers in this dance");
    w->mnuAddDancer_Click();
    env.fakes.dialogs.expectInput("Cut A Dancer", QStringLiteral("22"))
        .expectMessage("Cut A Dancer", Answer::Yes);
    w->mnuCutDancer_Click();
    const DanceRecord after = stored(2);
    EXPECT_EQ(storedCast(2).size(), 79);
    EXPECT_EQ(after.Cast[2], 21);
    EXPECT_EQ(after.Cast[79], 22);
    EXPECT_EQ(after.Cast[80], 0);
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalDancesTest, AnUnknownStudentIsTakenOutAndTheDanceSaved) {
    DanceRecord d = stored(4);
    d.Cast = {};
    d.Cast[1] = 23; // added by hand
    d.Cast[2] = 99;
    d.Cast[3] = 21;
    d.Cast[4] = 98;
    ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, 4, d));
    showDance(3);
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99.")
        .expectMessage("Dance Cast Problem", Answer::OK,
                       "There is an unknown student 99 in this dance.");
    w->mnuNextDance_Click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(storedCast(4), (QList<int>{23, 21}));
    EXPECT_EQ(names(), (QStringList{"Brook, Sam", "Abernathy, Lucy"}));
    EXPECT_EQ(stored(4).DanceName.trimmed(), "Dance 4");
}

TEST_F(RecitalDancesTest, A150thDanceIsTheLast) {
    QByteArray dances;
    for (int i = 1; i <= 150; ++i) {
        DanceRecord d;
        d.DanceName = QStringLiteral("D");
        d.DanceNumber = int16_t(i);
        dances += d.encode();
    }
    env.school.writeFile(dancePath(), dances);
    w->mnuSelectPerformance_Click();
    w->lstPerformances_Click(0);
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "150 = Maximum Dances/Performance");
    w->cmdMenu[0]->click();
    EXPECT_EQ(w->danceEditState(), 0);
}

} // namespace
