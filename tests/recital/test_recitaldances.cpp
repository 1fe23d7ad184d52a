/*
 * Drives the recital window through its menus, buttons and keys and compares the result with the
 * stored dance records, the fields and lists on show, and the recorded printouts. The fixture
 * gives performance 1 five dances; tests that need other data write a record or a whole file and
 * then show a dance or choose the performance again. Dialog answers are queued before the step
 * that asks for them, and verifyAllUsed then shows that the queued boxes came up. An open entry is
 * seen in danceEditState, which is -1 during the edit and 0 otherwise, and menus and buttons have
 * to return to their idle state afterwards.
 */
#include "recital/recitaldancesschool.h"

#include "core/data/studentfile.h"
#include "recital/recitalreports.h"
#include "recital/windows/frmTickets.h"
#include "support/pdftext.h"
#include "support/recordingcanvas.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

TEST_F(RecitalDancesTest, ANewDanceIsCastFromItsClasses) {
    w->action("mnuNewDance")->trigger();
    EXPECT_EQ(w->danceEditState(), -1);
    // One past the five dances there are.
    EXPECT_EQ(w->txtRecital[1]->text(), "6");
    EXPECT_TRUE(w->txtRecital[0]->isEnabled());
    EXPECT_FALSE(w->menu("mnuOptions")->isEnabled());
    EXPECT_FALSE(w->menu("mnuLists")->isEnabled());
    EXPECT_FALSE(w->cmdMenu[8]->isEnabled());
    // Button 1 saves a new dance and button 2 gives it up; button 0 opens an existing dance for
    // change and button 3 saves that. Button 0 is off here, so a change cannot be started over an
    // open new entry.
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
    // Fields 2 and 3 are stored in Classes[1] and Classes[2]. Class 2 is put first so that the
    // order of the cast below shows that the classes are taken in field order and not by their
    // number.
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
    // The list follows the order of the cast slots and is not sorted by name.
    EXPECT_EQ(names(), (QStringList{"Calloway, Priya", "Brook, Sam", "Abernathy, Lucy"}));
    EXPECT_TRUE(w->menu("mnuOptions")->isEnabled());
    EXPECT_TRUE(w->cmdChange[0]->isEnabled());
    EXPECT_FALSE(w->cmdChange[1]->isEnabled());
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalDancesTest, CancelShowsTheDanceShownBefore) {
    // Dance 4 is neither the first nor the last, so coming back to it cannot be mistaken for a
    // default.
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
    // Field 6 is the costume, which has no part in casting. Student 23 is in the cast by hand, so
    // a cast rebuilt from the classes would lose that entry; its staying tells the two kinds of
    // change apart.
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
    // A performance just created has no dances, so the current number is 0 and there is no record
    // to open for a change.
    w->mnuNewPerformance_Click();
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "Can't Change Dance No. 0");
    w->cmdChange[0]->click();
    EXPECT_EQ(w->danceEditState(), 0);
}

TEST_F(RecitalDancesTest, DeletingShowsTheDanceThatNowFollows) {
    showDance(2);
    // The answer No has to leave the count as it was, which is checked before the same button is
    // used with Yes.
    env.fakes.dialogs.expectMessage("Remove A Dance", Answer::No, "Remove Dance No. 2?");
    w->cmdMenu[1]->click();
    EXPECT_EQ(w->danceCount(), 5);

    env.fakes.dialogs.expectMessage("Remove A Dance", Answer::Yes, "You sure?")
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdMenu[1]->click();
    EXPECT_EQ(w->danceCount(), 4);
    // The records after the removed one move up a place: old dance 3 becomes 2 and old dance 4
    // becomes 3. The window stands on number 3 afterwards, which is why the name shown is Dance 4.
    EXPECT_EQ(w->currentDance(), 3);
    EXPECT_EQ(w->txtRecital[0]->text(), "Dance 4");
    // The file itself gets shorter by one record; the removed dance leaves no empty place behind.
    EXPECT_EQ(env.school.readFile(dancePath()).size(), 4 * DanceRecord::Length);

    // With the last dance removed there is no number 4 to stand on, so the window goes to dance 1.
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
    // One answer to the number question and what it leads to. An absent value stands for Cancel
    // and an empty one for OK without a number; both end the ordering without a message, so moved
    // and refused are both false for them.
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
        // Rows 0 and 1 are the title and a blank line, so dance n stands in row n + 1. The
        // double-click on row 4 below therefore picks dance 3.
        EXPECT_EQ(miscLines().mid(0, 3), (QStringList{"Performance-1 Spring Show ", " ",
                                                      "     1 Dance 1                  "}));
        w->lstMisc_DblClick(1); // the blank line: nothing
        env.fakes.dialogs.expectInput("Change Dance Number", c.answer, "This Dance is No. 3");
        // Queued after the input, because the refusal follows the answer.
        if (c.refused)
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                            "You didn't enter a valid Dance Number.");
        w->lstMisc_DblClick(4);
        env.fakes.dialogs.verifyAllUsed();
        // A move keeps the ordering open for another one, so Label7 has to end it here. A refusal,
        // an empty answer and Cancel end it by themselves, and the checks after the branches hold
        // for both ways out.
        if (c.moved) {
            EXPECT_EQ(w->orderMode(), 1);
            EXPECT_EQ(miscLines().at(2), "     1 Dance 3                  ");
            EXPECT_EQ(stored(1).DanceName.trimmed(), "Dance 3");
            // The record moves as a whole, cast included, but its stored number is rewritten to
            // the new position.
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
    // The added dancer goes behind the last slot in use, so student 21 now stands in slots 1 and
    // 3.
    EXPECT_EQ(storedCast(1), (QList<int>{21, 22, 21}));
    EXPECT_EQ(names().size(), 3);

    // A number no student has, even past the 16-bit numbers: the lookup says so.
    env.fakes.dialogs.expectInput("Add A Dancer", QStringLiteral("70000"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 70000.");
    // Cut to 16 bits, 70000 would become 4464, a different student number; the message has to name
    // the number as it was typed.
    w->mnuAddDancer_Click();
    // Zero ends the question quietly: neither a message nor a confirmation is queued.
    env.fakes.dialogs.expectInput("Add A Dancer", QStringLiteral("0"));
    w->mnuAddDancer_Click();

    env.fakes.dialogs.expectInput("Cut A Dancer", QStringLiteral("23"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student is NOT in this Dance.");
    w->mnuCutDancer_Click();
    env.fakes.dialogs.expectInput("Cut A Dancer", QStringLiteral("21"))
        .expectMessage("Cut A Dancer", Answer::Yes, "Cut Lucy Abernathy?");
    w->mnuCutDancer_Click();
    // One cut takes one entry, the first it meets: 21, 22, 21 becomes 22, 21, and the second entry
    // of the same student stays.
    EXPECT_EQ(storedCast(1), (QList<int>{22, 21}));
    EXPECT_TRUE(w->menu("mnuOptions")->isEnabled());
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalDancesTest, AFullCastRefusesAnotherDancerAndCutsToSeventyNine) {
    DanceRecord full = stored(2);
    // Odd slots hold 21 and even slots 22, so a shift by one place changes the value in a slot and
    // can be seen.
    for (int slot = 1; slot <= 80; ++slot)
        full.Cast[std::size_t(slot)] = int16_t(slot % 2 ? 21 : 22);
    ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, 2, full));
    showDance(2);
    EXPECT_EQ(names().size(), 80);
    // The refusal comes before the number is asked for, so no input is queued.
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "Max of 80 dancers in this dance");
    w->mnuAddDancer_Click();
    env.fakes.dialogs.expectInput("Cut A Dancer", QStringLiteral("22"))
        .expectMessage("Cut A Dancer", Answer::Yes);
    w->mnuCutDancer_Click();
    // The first 22 is in slot 2. The slots after it move down by one, so slot 2 gets the 21 of
    // slot 3, slot 79 gets the 22 of slot 80, and slot 80 becomes 0.
    const DanceRecord after = stored(2);
    EXPECT_EQ(storedCast(2).size(), 79);
    EXPECT_EQ(after.Cast[2], 21);
    EXPECT_EQ(after.Cast[79], 22);
    EXPECT_EQ(after.Cast[80], 0);
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(RecitalDancesTest, AnUnknownStudentIsTakenOutAndTheDanceSaved) {
    DanceRecord d = stored(4);
    // The cast is emptied first so that no earlier dancer remains behind slot 4. The unknown
    // numbers stand between and after known ones, to show that the gap is closed up: 23, 99, 21,
    // 98 has to become 23, 21.
    d.Cast = {};
    d.Cast[1] = 23; // added by hand
    d.Cast[2] = 99;
    d.Cast[3] = 21;
    d.Cast[4] = 98;
    ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, 4, d));
    showDance(3);
    // Number 99 alone is announced, although 98 is taken out in the same go.
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99.")
        .expectMessage("Dance Cast Problem", Answer::OK,
                       "There is an unknown student 99 in this dance.");
    w->mnuNextDance_Click();
    env.fakes.dialogs.verifyAllUsed();
    // Student 23 was not put there by a class, so its staying shows that the unknown numbers were
    // removed and the cast was not rebuilt from the classes.
    EXPECT_EQ(storedCast(4), (QList<int>{23, 21}));
    EXPECT_EQ(names(), (QStringList{"Brook, Sam", "Abernathy, Lucy"}));
    EXPECT_EQ(stored(4).DanceName.trimmed(), "Dance 4");
}

TEST_F(RecitalDancesTest, A150thDanceIsTheLast) {
    QByteArray dances;
    for (int i = 1; i <= 150; ++i) {
        // A name and a number are enough here, and without dancers the first dance brings up no
        // message about unknown students when it is shown.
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
    // The limit is checked before an entry is opened, so the edit state stays 0.
    w->cmdMenu[0]->click();
    EXPECT_EQ(w->danceEditState(), 0);
}


TEST_F(RecitalDancesTest, EscFromAReportListGivesTheMenusAndChangeButtonsBack) {
    // The state with a dance on show and nothing else open. It is compared once before the cases,
    // so that a wrong start is not blamed on a report.
    const IdleState idle{true, true, true, true, true, true, true, true};
    ASSERT_EQ(idleState(w), idle);
    // One way to open a list, with the dialogs it needs. The functions capture by reference and
    // are called inside this test, while what they refer to still exists.
    struct Case {
        const char* report;
        std::function<void()> open;
    };
    const std::vector<Case> cases{
        {"dance list", [&] { w->action("mnuDanceListDisplay")->trigger(); }},
        {"vendor",
         [&] {
             env.fakes.dialogs.expectInput("Costume Vendor Dance List", QStringLiteral("Acme"));
             w->action("mnuVendorDisplay")->trigger();
         }},
        {"costume cost",
         [&] {
             // Yes asks for the list, and No to printing leaves it on the screen, which is the
             // state Esc is tested from.
             env.fakes.dialogs.expectMessage("Student/Costume/Cost List", Answer::Yes)
                 .expectMessage("Recital", Answer::No, "print this list?");
             w->action("mnuCostumeCost")->trigger();
         }},
        {"performances", [&] { w->action("mnuSelectPerformance")->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        showDance(2);
        c.open();
        env.fakes.dialogs.verifyAllUsed();
        // The performance choice has a list of its own, while the three reports use lstMisc.
        EXPECT_TRUE(w->lstMisc->isVisible() || w->lstPerformances->isVisible());
        EXPECT_FALSE(w->cmdMenu[8]->isEnabled());
        // Esc takes the list away but not the window, which stays on dance 2.
        w->cmdEsc_Click();
        EXPECT_FALSE(w->lstMisc->isVisible());
        EXPECT_FALSE(w->lstPerformances->isVisible());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(idleState(w), idle);
        EXPECT_EQ(w->currentDance(), 2);
    }
}

TEST_F(RecitalDancesTest, ChangeButtonsShowTheirWholeCaptionsBesideTheClasses) {
    const QRect classes = w->txtRecital[5]->geometry();
    const QRect cast = w->lstDancers->geometry();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QPushButton* b = w->cmdChange[std::size_t(i)];
        // The & marks the shortcut letter and is not drawn, so it must not count in the width. A
        // copy is taken because remove changes the string it is called on.
        const QString caption = QString(b->text()).remove('&');
        EXPECT_LE(b->fontMetrics().horizontalAdvance(caption) + 8, b->width())
            << caption.toStdString();
        EXPECT_GT(b->geometry().left(), classes.right());
        EXPECT_LE(b->geometry().right(), cast.right());
        EXPECT_LT(b->geometry().bottom(), cast.top());
        // Each button is compared with those before it, which covers each pair once: 0 + 1 + 2 + 3
        // = 6 comparisons for the four.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(b->geometry().intersects(w->cmdChange[std::size_t(j)]->geometry())) << j;
    }
}

TEST_F(RecitalDancesTest, TheOrderInstructionIsReadWholeBetweenTheListAndTheButtons) {
    w->action("mnuOrder")->trigger();
    const QLabel* l = w->Label7;
    ASSERT_TRUE(l->isVisible());
    // The text is laid out at the label's own width with 1000 pixels of height to grow into, so
    // needed holds the full height of the wrapped text. Without word wrap the text does not break
    // at that width, and the width check catches a text that is too long.
    const QRect needed = l->fontMetrics().boundingRect(
        QRect(0, 0, l->width(), 1000), l->wordWrap() ? int(Qt::TextWordWrap) : 0, l->text());
    EXPECT_LE(needed.width(), l->width());
    EXPECT_LE(needed.height(), l->height());
    EXPECT_GE(l->geometry().top(), w->lstMisc->geometry().bottom());
    EXPECT_LT(l->geometry().bottom(), w->cmdMenu[0]->geometry().top());
    w->Label7_Click();
}

TEST_F(RecitalDancesTest, ThePerformanceListByEscBeforeAnyIsChosenAndByEnter) {
    nav.unload("frmRecital");
    w = qobject_cast<frmRecital*>(nav.open(&mainWindow, "frmRecital", "M"));
    ASSERT_NE(w, nullptr);
    // Some menus and buttons stay off until a performance is chosen, so Esc has to give back this
    // state and not the one with everything on.
    const IdleState none{false, true, true, false, true, false, false, false};
    ASSERT_EQ(idleState(w), none);
    w->action("mnuSelectPerformance")->trigger();
    EXPECT_TRUE(w->lstPerformances->isVisible());
    w->cmdEsc_Click();
    EXPECT_FALSE(w->lstPerformances->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(idleState(w), none);
    EXPECT_EQ(w->currentPerformance(), 0);

    // From the keyboard: Enter on the highlighted performance chooses it.
    w->action("mnuSelectPerformance")->trigger();
    // Here setCurrentRow highlights the row as well, so Enter has a choice to act on; the next
    // test moves the caret without highlighting.
    w->lstPerformances->setCurrentRow(0);
    QTest::keyClick(w->lstPerformances, Qt::Key_Return);
    EXPECT_FALSE(w->lstPerformances->isVisible());
    EXPECT_EQ(w->currentPerformance(), 1);
    EXPECT_EQ(w->currentDance(), 1);
    EXPECT_EQ(idleState(w), (IdleState{true, true, true, true, true, true, true, true}));
    w->action("mnuSelectPerformance")->trigger();
    w->cmdEsc_Click();
    EXPECT_EQ(idleState(w), (IdleState{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(w->currentPerformance(), 1);
}

// The ordering of dances opens with the keys in the list on the first dance
// (the first Down highlights it), and its HERE is reached by Tab and ends it by Enter. The performance list takes
// Enter on a highlighted line only, its HERE line included.
TEST_F(RecitalDancesTest, TheOrderHereAndThePerformanceListByTheKeys) {
    // focusWidget gives null unless a window of the application is active, so the focus checks
    // below depend on this wait.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->action("mnuOrder")->trigger();
    ASSERT_EQ(w->orderMode(), 1);
    ASSERT_EQ(QApplication::focusWidget(), w->lstMisc);
    // Row 2 is the first dance, after the title and the blank line. It is the current row without
    // being selected: the caret waits there and nothing is highlighted yet.
    EXPECT_EQ(w->lstMisc->currentRow(), 2);
    EXPECT_TRUE(w->lstMisc->selectedItems().isEmpty());
    // Space and Enter move the first dance; the list comes back the same way.
    KeyAsX(w->lstMisc, Qt::Key_Space);
    env.fakes.dialogs.expectInput("Change Dance Number", QStringLiteral("2"), "This Dance is No. 1");
    KeyAsX(w->lstMisc, Qt::Key_Return);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(stored(2).DanceName.trimmed(), "Dance 1");
    ASSERT_EQ(QApplication::focusWidget(), w->lstMisc);
    EXPECT_EQ(w->lstMisc->currentRow(), 2);
    EXPECT_TRUE(w->lstMisc->selectedItems().isEmpty());
    // Down highlights the dance the caret stands on, not the heading above it.
    KeyAsX(w->lstMisc, Qt::Key_Down);
    ASSERT_EQ(w->lstMisc->selectedItems().size(), 1);
    EXPECT_EQ(w->lstMisc->row(w->lstMisc->selectedItems().at(0)), 2);
    KeyAsX(w->lstMisc, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Label7);
    KeyAsX(w->Label7, Qt::Key_Return);
    EXPECT_EQ(w->orderMode(), 0);
    EXPECT_FALSE(w->lstMisc->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->cmdMenu[0]);
    // No further message box may come up from here on, and the count is compared again at the end.
    // Beeps are counted apart.
    const std::size_t boxes = env.fakes.dialogs.shown().size();

    const int shown = w->currentPerformance();
    w->action("mnuSelectPerformance")->trigger();
    ASSERT_EQ(QApplication::focusWidget(), w->lstPerformances);
    // NoUpdate moves the caret and leaves the selection as it was, which makes a current line that
    // is not highlighted. Enter on it has to beep and keep the list open.
    w->lstPerformances->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    const int beeps = env.fakes.dialogs.beeps();
    KeyAsX(w->lstPerformances, Qt::Key_Return); // the caret's line is no choice
    EXPECT_TRUE(w->lstPerformances->isVisible());
    EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + 1);
    KeyAsX(w->lstPerformances, Qt::Key_End); // "... click HERE to abort."
    KeyAsX(w->lstPerformances, Qt::Key_Return);
    EXPECT_FALSE(w->lstPerformances->isVisible());
    EXPECT_EQ(w->currentPerformance(), shown);
    EXPECT_EQ(env.fakes.dialogs.shown().size(), boxes);
}

// A dancer in twenty dances: her numbers read whole in the participation grid
// beside the names, the window wider for them on the screen, not scrolling sideways.
TEST_F(RecitalDancesTest, ParticipationGridShowsADancerInManyDancesWhole) {
    QByteArray dances;
    for (int i = 1; i <= 20; ++i) {
        DanceRecord d = classOneDance(i);
        // Student 22 is in all twenty dances and 21 in the first alone, a 0 leaving the slot empty
        // in the others. That makes two rows in the grid, with 22 in the second by name.
        d.Cast[1] = 22;
        d.Cast[2] = i == 1 ? 21 : 0;
        dances += d.encode();
    }
    env.school.writeFile(dancePath(), dances);
    env.fakes.dialogs.expectMessage("Participation Problem List?", Answer::No)
        .expectMessage("Problems", Answer::OK);
    w->mnuParticipationDisplay_Click();
    env.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(w->ListViewStudents->topLevelItemCount(), 2);
    EXPECT_EQ(w->ListViewStudents->topLevelItem(1)->text(0), "Calloway, Priya     ");
    // Each dance number takes four characters, from "   1" to "  20", so twenty of them make 80.
    EXPECT_EQ(w->ListViewStudents->topLevelItem(1)->text(1).size(), 80);
    ExpectWholeColumns(w->ListViewStudents, w);
}

TEST_F(RecitalDancesTest, ParticipationGridProblemListAndClipboard) {
    // The 11 is refused and the run goes on with a gap of three. Students 21 and 22 are in five
    // dances in a row, which makes the two problems; 23 has dance 3 alone and so no gap that could
    // be too short.
    env.fakes.dialogs.expectMessage("Participation Problem List?", Answer::Yes)
        .expectInput("Number Between Dances", QStringLiteral("11"))
        .expectMessage("Invalid Entry", Answer::OK, "use the default of THREE (3).")
        .expectMessage("Problems", Answer::OK, "Brelvano found 2 problems.");
    w->mnuParticipationDisplay_Click();
    env.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(w->ListViewStudents->topLevelItemCount(), 3);
    EXPECT_EQ(w->ListViewStudents->topLevelItem(1)->text(0), "Brook, Sam          ");
    EXPECT_EQ(w->ListViewStudents->topLevelItem(1)->text(1), "   3");
    EXPECT_EQ(w->ListViewStudents->topLevelItem(2)->text(1), "   1   2   3   4   5");
    QStringList problems;
    for (int i = 0; i < w->lstTemp->count(); ++i)
        problems << w->lstTemp->item(i)->text();
    EXPECT_EQ(problems, (QStringList{"        PROBLEMS", "Abernathy, Lucy     ",
                                     "Calloway, Priya     "}));
    EXPECT_TRUE(w->lstTemp->isVisible());
    EXPECT_FALSE(w->txtRecital[0]->isVisible());

    // The problem list prints first-name-first, two to a line, with the gap's line.
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->lstTemp_RightClick();
    const auto& doc = env.fakes.printing.lastDocument();
    EXPECT_NE(doc.findText("Lucy Abernathy"), nullptr);
    EXPECT_NE(doc.findText("less than three numbers between"), nullptr);

    // Two Escs are needed: the first goes from the problem list back to the grid, the second from
    // the grid back to the dance.
    w->cmdEsc_Click();
    EXPECT_FALSE(w->lstTemp->isVisible());
    EXPECT_TRUE(w->ListViewStudents->isVisible());
    w->cmdEsc_Click();
    EXPECT_FALSE(w->ListViewStudents->isVisible());
    EXPECT_TRUE(w->txtRecital[0]->isVisible());
    EXPECT_TRUE(w->menu("mnuOptions")->isEnabled());

    env.fakes.dialogs.expectMessage("Done", Answer::OK, "There are two fields.");
    w->mnuParticipationClipboard_Click();
    const QString pad30 = QStringLiteral("%1").arg(QString(), 0);
    // Lines end in a bare CR, and a tab parts the two fields. Names are padded to 30 characters
    // here against 20 in the grid, and a dance number is written as "  # 1".
    EXPECT_EQ(env.fakes.clipboard.text(),
              QStringLiteral("Performance-1 Spring Show\r \rStudent\tDances  .  .  .  .\r \r") +
                  legacy::padTo("Abernathy, Lucy", 30) + "\t  # 1  # 2  # 3  # 4  # 5\r" +
                  legacy::padTo("Brook, Sam", 30) + "\t  # 3\r" +
                  legacy::padTo("Calloway, Priya", 30) + "\t  # 1  # 2  # 3  # 4  # 5\r");
    EXPECT_EQ(w->currentDance(), 1);
}

TEST_F(RecitalDancesTest, SevenDancersPrintFourLinesAndTheCount) {
    castDance(env, 2, {21, 22, 23, 21, 22, 23, 21});
    showDance(2);
    env.fakes.dialogs.expectMessage("Print Dance Cast List", Answer::OK,
                                    "all dancers in Dance 2, Dance 2.")
        .expectMessage("Brelvano Ok . . .");
    w->mnuCastPrint_Click();
    env.fakes.dialogs.verifyAllUsed();
    const auto& doc = env.fakes.printing.lastDocument();
    // At 12 points a character is 144 twips wide, a tenth of an inch, so the fifth column starts
    // after four of them, at 576.
    const double column5 = 4 * 144; // four 12-point characters
    const auto* count = doc.findText(" dancers are on this list.");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text, "7 dancers are on this list.");
    EXPECT_DOUBLE_EQ(count->x, column5);
    QStringList names;
    // The number behind the name marks a dancer. The x is put in front of the text so that one
    // comparison covers both the place and the name, which is 14 characters long for the last
    // dancer.
    for (const auto& item : doc.items(RecordingCanvas::Kind::Text))
        if (item.text.contains(" 000"))
            names << QString::number(item.x) + ":" + item.text.left(14);
    EXPECT_EQ(names.size(), 7);
    // With two names to a line, the seventh begins the fourth line and stands alone in the left
    // column.
    EXPECT_TRUE(names[6].startsWith(QString::number(column5) + ":Lucy Abernathy"));
    const auto* heading = doc.findText("Dance 2 Dance 2");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->bold);
}

TEST_F(RecitalDancesTest, CastTextFilesAndTheUnknownStudentAbort) {
    showDance(3);
    env.fakes.dialogs.expectMessage("Make Cast Text Files", Answer::Yes, "[1Cast3.txt]")
        .expectMessage("Brelvano Ok . . .");
    w->cmdMenu[3]->click();
    env.fakes.dialogs.verifyAllUsed();
    const QString docs = env.school.inYearStudio("Recital Documents/");
    QList<StudentRecord> cast;
    // GetStudent reads into the one shared StudentRec, so each record is copied before the next
    // read overwrites it. The order has to match dance 3's cast, 21, 22, 23, because the expected
    // files are built from this list.
    for (int pos : {1, 2, 3}) {
        ASSERT_TRUE(GetStudent(env.state, pos));
        cast << env.state.files.StudentRec;
    }
    const DanceRecord d3 = stored(3);
    // The expected bytes come from the report functions, called with the same dance and students
    // and a fixed date. A change of layout made there is followed by this test; what it pins down
    // is the file name, the cast and the date.
    EXPECT_EQ(env.school.readFile(docs + "1Cast3.txt"),
              recital::CastTextFile(d3, cast, QDate(2024, 9, 3)));
    EXPECT_EQ(env.school.readFile(docs + "1Cast3.csv"),
              recital::CastCsvFile(d3, cast, QDate(2024, 9, 3)));

    // An earlier complete file stays when a later run stops at an unknown student.
    env.school.writeFile(docs + "Performance 1 All Dances.txt", "earlier run");
    // The unknown student is in the last dance, so the run has been through four dances when it
    // stops. The earlier file must not be touched by then, which rules out writing into it dance
    // by dance.
    castDance(env, 5, {21, 99});
    env.fakes.dialogs.expectMessage("Create ASCII Text File - All Dances", Answer::OK)
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99.")
        .expectMessage("Dance Cast Problem", Answer::OK,
                       "There is an unknown student 99 in Dance 5.\r\n\r\nBrelvano will abort "
                       "this cast file.");
    w->NamesAllDancesOneFile();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.school.readFile(docs + "Performance 1 All Dances.txt"), "earlier run");
    EXPECT_FALSE(w->isVisible()); // the window went as Esc takes it
}

TEST_F(RecitalDancesTest, LabelsOnTheThreeColumnSheetWithTheAdjustmentHeldAtMinusThree) {
    DanceRecord d = stored(1);
    d.Cast = {};
    // Thirty labels fill a sheet of three columns of ten, so the 31st is the one that needs page
    // 2. The same student is used throughout, as only the places matter.
    for (int i = 1; i <= 31; ++i)
        d.Cast[std::size_t(i)] = 21;
    ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, 1, d));
    showDance(2);
    showDance(1);
    w->PrintCastLabels(2);
    EXPECT_EQ(env.state.print.HorizontalAdjust, -3);
    const auto& doc = env.fakes.printing.lastDocument();
    const auto texts = doc.items(RecordingCanvas::Kind::Text);
    ASSERT_EQ(texts.size(), 31u * 3);
    // A label prints three texts, so label n starts at index (n - 1) * 3: 30 is the eleventh label
    // and 90 is the 31st.
    const auto& first = texts[0];
    const auto& eleventh = texts[30];
    const auto& last = texts[90];
    EXPECT_EQ(first.text, "Abernathy, Lucy 00021");
    EXPECT_EQ(texts[1].text.trimmed(), "Spring Show");
    EXPECT_EQ(texts[2].text.trimmed(), "1 Dance 1");
    EXPECT_DOUBLE_EQ(first.x, -150 + 305);
    EXPECT_DOUBLE_EQ(first.y, -720 + 1440);
    // A larger x at the first label's height means that the eleventh label heads the second
    // column, so the sheet is filled downwards before it is filled across.
    EXPECT_DOUBLE_EQ(eleventh.x, -150 + 4200);
    EXPECT_DOUBLE_EQ(eleventh.y, first.y);
    EXPECT_EQ(last.page, 2);
    EXPECT_DOUBLE_EQ(last.x, -150 + 305);
    EXPECT_DOUBLE_EQ(last.y, first.y);
    EXPECT_EQ(doc.pageCount(), 2);
}

// The continuous form runs on through the printer's pages: nothing is drawn
// below a page, and the PDF holds every label.
TEST_F(RecitalDancesTest, ContinuousCastLabelsRunOnToTheNextPages) {
    const struct {
        int dancers;
        QList<int> perPage; // labels on each page
    } cases[] = {{15, {10, 5}}, {31, {10, 11, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dancers);
        DanceRecord d = stored(1);
        d.Cast = {};
        // Neighbouring labels get different students, 22, 23, 21 and so on, and the pattern
        // 0002[123] finds all three in the PDF.
        for (int i = 1; i <= c.dancers; ++i)
            d.Cast[std::size_t(i)] = int16_t(21 + i % 3);
        ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, 1, d));
        showDance(2);
        showDance(1);

        // The case before this one ends with no printer and real PDF output, so both are set back
        // before the recorded printout.
        env.fakes.printing.setHasPrinter(true);
        env.fakes.printing.setRealPdf(false);
        w->PrintCastLabels(0);
        const auto& doc = env.fakes.printing.lastDocument();
        // One zero for each page. The round brackets make the value a length; braces would make a
        // list holding that one number.
        QList<int> perPage(doc.pageCount());
        QList<double> tops;
        for (const auto& item : doc.items(RecordingCanvas::Kind::Text)) {
            if (item.text.contains(" 000")) {
                ++perPage[item.page - 1];
                tops << item.y;
            }
        }
        EXPECT_EQ(perPage, c.perPage);
        ASSERT_EQ(tops.size(), c.dancers);
        // Inch steps that put the tenth label at 14400 put the first at 1440, and an eleventh
        // would start at 15840, eleven inches down. Page 2 begins at 0 instead and so holds eleven
        // labels, which divides 31 into 10, 11 and 10.
        EXPECT_DOUBLE_EQ(tops[9], 14400); // the tenth label is the last of the first page
        EXPECT_DOUBLE_EQ(tops[10], 0);    // the next one goes whole to the top of the next
        EXPECT_DOUBLE_EQ(tops[11], 1440); // and the labels after it keep the inch apart

        QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");
        env.fakes.printing.setHasPrinter(false);
        env.fakes.printing.setRealPdf(true);
        env.fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
            .expectSaveFile("Save Printout As", pdf);
        w->PrintCastLabels(0);
        env.fakes.dialogs.verifyAllUsed();
        QStringList pages = PdfText(pdf).split('\f');
        // A form feed after the last page leaves an empty piece at the end of the split text,
        // which would otherwise count as a page.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        QList<int> inPdf;
        for (const QString& page : pages)
            inPdf << int(page.count(QRegularExpression("0002[123]")));
        EXPECT_EQ(inPdf, c.perPage);
        // The title stands once on each label, so the count shows that no label lost that line at
        // a page break.
        EXPECT_EQ(PdfText(pdf).count("Spring Show"), c.dancers);
    }
}

TEST_F(RecitalDancesTest, AgesPrintTheAverage) {
    showDance(1);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->mnuAges_Click();
    const auto& doc = env.fakes.printing.lastDocument();
    // The half year shows that the average is not rounded to a whole number.
    EXPECT_NE(doc.findText("There are 2 dancers; the Average Age is 8.5 years."), nullptr);
    EXPECT_NE(doc.findText("Abernathy, Lucy"), nullptr);
}

// Seven tickets on the continuous form run on over four pages, none split
// between two; every number prints.
TEST_F(RecitalDancesTest, TicketsOnTheContinuousFormRunOnToTheNextPages) {
    w->mnuTickets_Click();
    frmTickets* t = nullptr;
    // The menu opens the ticket window without handing it back, so it is looked for among the
    // top-level windows. The ASSERT below ends the test if it is not there, before the pointer is
    // used.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmTickets*>(top))
            t = f;
    ASSERT_NE(t, nullptr);
    t->optType[1]->click();
    // Label 5 is the text printed in front of the number: with 2001 as the start, the seven
    // tickets read No. A-2001 to No. A-2007.
    t->lblTicket[5]->setText("No. A-");
    t->txtNumberOfTickets->setText("7");
    t->txtStartingNumber->setText("2001");
    QTemporaryDir out;
    const QString pdf = out.filePath("tickets.pdf");
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    env.fakes.dialogs.expectMessage("Ticket Printing", Answer::OK, "About to print 7 tickets")
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .");
    t->cmdCommand[1]->click();
    env.fakes.dialogs.verifyAllUsed();
    QStringList pages = PdfText(pdf).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    EXPECT_EQ(pages.size(), 4);
    QStringList numbers;
    // The pages are joined again so that the numbers are gathered in print order across the
    // breaks; a missing, repeated or misplaced one makes the lists differ.
    auto found = QRegularExpression("No\\. A-\\d+").globalMatch(pages.join('\f'));
    while (found.hasNext())
        numbers << found.next().captured();
    EXPECT_EQ(numbers, (QStringList{"No. A-2001", "No. A-2002", "No. A-2003", "No. A-2004",
                                    "No. A-2005", "No. A-2006", "No. A-2007"}));
    // Each ticket whole on one page: as many tops and donation lines as numbers.
    for (const QString& page : pages) {
        // A ticket cut by a page break would leave its number on one page and its top or its
        // donation line on another, and the counts of those pages would not agree.
        const int onPage = int(page.count(QRegularExpression("No\\. A-\\d+")));
        EXPECT_EQ(int(page.count("presents")), onPage) << page.toStdString();
        EXPECT_EQ(int(page.count("Donation")), onPage) << page.toStdString();
    }
    t->cmdEsc_Click();
}

TEST_F(RecitalDancesTest, TicketsOnLaserCardsAndTheSavedCopy) {
    w->mnuTickets_Click();
    // The recital window is disabled while the ticket window is open, and closing that one at the
    // end of the test has to enable it again.
    EXPECT_FALSE(w->isEnabled());
    frmTickets* t = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmTickets*>(top))
            t = f;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), "Print Recital Tickets");
    t->lblTicket[5]->setText("No. A-");
    t->txtNumberOfTickets->setText("7");
    t->txtStartingNumber->setText("200");
    env.fakes.dialogs.expectMessage("Ticket Printing", Answer::OK, "About to print 7 tickets")
        .expectMessage("Brelvano Ok . . .");
    t->cmdCommand[1]->click();
    const auto& doc = env.fakes.printing.lastDocument();
    EXPECT_EQ(doc.pageCount(), 3);
    QList<double> tops;
    QStringList numbers;
    for (const auto& item : doc.items(RecordingCanvas::Kind::Text)) {
        if (item.text.startsWith("No. A-"))
            numbers << item.text;
        if (item.text == env.state.config.SchoolName.trimmed() && item.page == 3)
            tops << item.y;
    }
    EXPECT_EQ(numbers.first(), "No. A-200");
    EXPECT_EQ(numbers.at(1), "No. A-201");
    EXPECT_EQ(numbers.size(), 7);

    // The test print makes four tickets although the number field still says 7.
    env.fakes.dialogs.expectMessage("Test Ticket Printing", Answer::OK, "a TEST of 4 tickets")
        .expectMessage("Brelvano Ok . . .");
    t->cmdCommand[0]->click();
    int test = 0;
    for (const auto& item : env.fakes.printing.lastDocument().items(RecordingCanvas::Kind::Text))
        test += item.text.startsWith("No. A-") ? 1 : 0;
    EXPECT_EQ(test, 4);

    t->mnuSaveCopy_Click();
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("TICKET.DAT")),
              recital::TicketFileBytes(t->ticketLines()));
    // Changed after the copy was saved, so loading has to bring the saved text back; a load that
    // did nothing would leave this word in place.
    t->lblTicket[2]->setText("Changed");
    t->mnuLoadCopy_Click();
    EXPECT_EQ(t->lblTicket[2]->text(), "Here is the Title of Your Recital");
    // The file still exists here, so the message has to come from its content and not just from a
    // missing file.
    env.school.writeFile(env.school.inYearStudio("TICKET.DAT"), "\"\"\r\n");
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "There is no copy saved.");
    t->mnuLoadCopy_Click();
    env.fakes.dialogs.verifyAllUsed();
    t->cmdEsc_Click();
    EXPECT_TRUE(w->isEnabled());
}

} // namespace
