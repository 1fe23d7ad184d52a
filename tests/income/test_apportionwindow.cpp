/*
 * Drives the income apportionment window as a user does, by clicks, keys and menu actions, and
 * checks what it shows, asks and stores. The fixture writes four transactions and a class file
 * before a case opens its window on them. Answers to dialogs are queued first with expectInput and
 * expectMessage, then the action runs, then verifyAllUsed confirms that the queued boxes came up,
 * so the queue must be filled before the click or key. Saved slots are checked in the grid and in
 * the record read back. The later cases cover the reports, which take the grid's place until Esc,
 * a click or the Reports menu brings it back.
 */
#include "core/data/transactionfile.h"
#include "core/windows/navigator.h"
#include "income/windows/frmApportion1.h"
#include "moneyschool.h"
#include "support/accessletters.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <tuple>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Four transactions: Jo's 90.00 tuition over classes 11, 12 and 14, the
// family's 40.00, a void, and Max's 10.00; CLASS.DAT holds 20 classes.
struct ApportionWindowTest : ::testing::Test {
    MoneySchool s;
    // Refers into s, so it must stay declared after it: members are built in the order of their
    // declaration.
    FakeDialogs& boxes = s.env.fakes.dialogs;

    ApportionWindowTest() {
        DirectPostingWrites setUp;
        TransactionRecord jo = transaction(Sep3, 57, 1, "90", "90", 3, "1001", "SEPT");
        for (int slot : {1, 2, 3}) {
            // The third slot gets class 14 instead of 13, so a grid that merely counted up from 11
            // would fail.
            jo.ApportionClass[slot] = static_cast<int16_t>(slot == 3 ? 14 : 10 + slot);
            jo.ApportionAmount[slot] = money("30");
        }
        // The order gives the transaction numbers: 1 Jo, 2 the family, 3 the void, 4 Max. A case
        // that appends another one gets number 5.
        s.env.school.appendRecords(
            s.trans(), QList<TransactionRecord>{
                           jo, transaction(Sep3 + 1, -45, 3, "40", "40", 4, "Cash", ""),
                           transaction(Sep3, 0, 0, "0", "0", 3, "Void 09/03/2024", "Void S-60"),
                           transaction(Sep3, 60, 5, "10", "10", 4, "Cash", "")});
        // Twenty records of 80 blanks. How many there are sets the highest class accepted, so 20
        // is the last one and 21 is refused.
        s.env.school.writeFile(s.env.school.inYearStudio("CLASS.DAT"), QByteArray(20 * 80, ' '));
        s.st.handOver.CallerCode = "M";
        // A fixed clock lets the "Today is" line be compared word for word: 14:05 shows as 2:05p.
        s.env.fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(14, 5)));
    }
    // Loads the window by hand and does not show it. Cases that need focus, real keys or a
    // laid-out grid must show it themselves.
    std::unique_ptr<frmApportion1> open() {
        auto w = std::make_unique<frmApportion1>(s.ctx);
        w->Form_Load();
        return w;
    }
    // slot counts from 1 and the grid's lines from 0. The three columns are joined by bars so that
    // one comparison checks the whole line, padding included.
    QString row(frmApportion1& w, int slot) const {
        const QTreeWidgetItem* item = w.ListView1->topLevelItem(slot - 1);
        return item->text(0) + "|" + item->text(1) + "|" + item->text(2);
    }
    // Calls the click handler directly, with the line's index, so it also works in a window that
    // is not shown.
    void chooseSlot(frmApportion1& w, int slot) { w.ListView1_Click(slot - 1); }
};

} // namespace

TEST_F(ApportionWindowTest, OpensOnTransactionOne) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Income Apportionment for 0000-00");
    EXPECT_EQ(w->lblLabel[0]->text(), "Transaction No. 1");
    EXPECT_EQ(w->lblLabel[1]->text(), "Student/Family S-57");
    EXPECT_EQ(w->Label4->text(), "Today is Sep 03 2024 | 2:05p");
    EXPECT_TRUE(w->lblHelp->text().contains("      TO CHANGE A DISTRIBUTION"));
    EXPECT_TRUE(w->lblHelp->text().endsWith("            (See Page 5-17 & 5-18.)"));
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 25);
    EXPECT_EQ(row(*w, 1), "1| 11|     30.00");
    EXPECT_EQ(row(*w, 3), "3| 14|     30.00");
    EXPECT_EQ(row(*w, 25), "25|   |      0.00");
    // Until a slot is chosen there is nothing to type into and nothing to save.
    EXPECT_FALSE(w->txtClass->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    for (const char* item : {"mnuDisplayClassByMonth", "mnuDisplayClassByCategory", "mnuPrintClass",
                             "mnuPrintClassByCategory", "mnuDisplayMaster", "mnuPrintMaster"})
        EXPECT_TRUE(w->action(item)->isEnabled()) << item;
    EXPECT_TRUE(w->action("mnuDisplayDistributions")->isEnabled());
    EXPECT_TRUE(w->action("mnuNext")->isEnabled());
}

TEST_F(ApportionWindowTest, EverySlotShowsWithoutScrolling) {
    auto w = open();
    w->show();
    // Lets the layout run first; the line positions measured below depend on it.
    QApplication::processEvents();
    const QRect view = w->ListView1->viewport()->rect();
    // The lines stand one under another, so if the first and the last are inside the view, those
    // between them are too.
    for (int slot : {1, 25}) {
        const QRect r = w->ListView1->visualItemRect(w->ListView1->topLevelItem(slot - 1));
        EXPECT_TRUE(view.contains(r)) << slot;
    }
}

TEST_F(ApportionWindowTest, AFamilyTransactionsHeader) {
    auto w = open();
    w->cmdNext_Click();
    QStringList header;
    for (QLabel* l : w->lblLabel)
        header << l->text();
    // The empty memo keeps its twelve stored blanks after the label, and the account -45 shows as
    // F-45.
    EXPECT_EQ(header, QStringList({"Transaction No. 2", "Student/Family F-45", " Date: Sep 04 2024",
                                   "Memo:             ", " Total Paid: $40.00",
                                   "Paid for: COSTUMES", " Amount:    $40.00"}));
}

TEST_F(ApportionWindowTest, NextAndPreviousWrapAtBothEnds) {
    auto w = open();
    // The window opens on 1, so one step back must land on the last of the four.
    w->cmdPrevious_Click();
    EXPECT_EQ(w->number(), 4);
    EXPECT_EQ(w->lblLabel[0]->text(), "Transaction No. 4");
    w->cmdNext_Click();
    EXPECT_EQ(w->number(), 1);
    // The menu items must step just as the buttons do.
    w->action("mnuNext")->trigger();
    EXPECT_EQ(w->number(), 2);
    w->action("mnuPrevious")->trigger();
    EXPECT_EQ(w->number(), 1);
}

TEST_F(ApportionWindowTest, FindAnswers) {
    // No value stands for Cancel and an empty text for OK on an empty box. Both leave the window
    // where it was without a message.
    const struct {
        std::optional<QString> answer;
        int shown;
        const char* problem;
    } cases[] = {
        {std::nullopt, 2, nullptr},
        {QString(), 2, nullptr},
        {QString("0"), 2, "That is not a valid transaction number."},
        {QString("32001"), 2, "That is not a valid transaction number."},
        {QString("5"), 2, "That is not a valid transaction."},
        {QString("4"), 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancelled)").toStdString());
        auto w = open();
        // Each round starts on transaction 2, so staying in place can be told from falling back to
        // 1, where a window opens.
        w->cmdNext_Click();
        // The range in the question comes from the file: four transactions give (1 - 4).
        boxes.expectInput("Find / Select A Transaction", c.answer,
                          "Enter the Transaction Number (1 - 4) which you wish to display.");
        if (c.problem)
            boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK, c.problem);
        w->cmdSelect_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(w->number(), c.shown);
    }
}

// Slot 3 set to 0: class 0 and amount 0 stored, the grid shows a blank class and 0.00.
TEST_F(ApportionWindowTest, ASlotSetToZero) {
    auto w = open();
    chooseSlot(*w, 3);
    EXPECT_TRUE(w->txtClass->isEnabled());
    EXPECT_TRUE(w->cmdSave->isEnabled());
    // The class is left valid on purpose: the zero amount alone empties the slot.
    w->txtClass->setText("14");
    w->txtAmount->setText("0");
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    const TransactionRecord t = *ReadTransaction(s.ctx, 1);
    EXPECT_EQ(t.ApportionClass[3], 0);
    EXPECT_EQ(t.ApportionAmount[3], Currency());
    // The slot next to it must keep its class.
    EXPECT_EQ(t.ApportionClass[2], 12);
    EXPECT_EQ(row(*w, 3), "3|   |      0.00");
    // After a save the boxes are locked and empty until a slot is chosen again.
    EXPECT_FALSE(w->txtClass->isEnabled());
    EXPECT_EQ(w->txtClass->text(), "");

    // The same window then fills a slot that was unused, and 12.5 shows as 12.50.
    chooseSlot(*w, 4);
    w->txtClass->setText("7");
    w->txtAmount->setText("12.5");
    boxes.expectMessage("Brelvano Ok . . .");
    w->cmdSave_Click();
    EXPECT_EQ(row(*w, 4), "4|  7|     12.50");
}

// Alt+S saves the slot and Alt+A selects another transaction: each letter
// reaches one button, keys as X sends them.
TEST_F(ApportionWindowTest, AltSSavesAndAltASelectsAnotherTransaction) {
    auto w = open();
    w->show();
    w->activateWindow();
    // Focus and keys need the active window, so the case stops here if it does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    chooseSlot(*w, 4);
    EXPECT_EQ(SharedAccessLetters(w.get()).join("; ").toStdString(), "");
    w->txtClass->setText("7");
    w->txtAmount->setText("12.5");
    w->txtAmount->setFocus();
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    ChordAsX(w->txtAmount, Qt::Key_S, Qt::AltModifier);
    // The button may act after the key call has returned, so this waits until the queued message
    // has been taken.
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.pending() == 0; }));
    boxes.verifyAllUsed();
    const TransactionRecord t = *ReadTransaction(s.ctx, 1);
    EXPECT_EQ(t.ApportionClass[4], 7);
    EXPECT_EQ(t.ApportionAmount[4], money("12.5"));
    EXPECT_EQ(row(*w, 4), "4|  7|     12.50");

    // The second letter is sent from the grid, as the save has locked the amount box.
    boxes.expectInput("Find / Select A Transaction", QStringLiteral("4"));
    ChordAsX(w->ListView1, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.pending() == 0; }));
    boxes.verifyAllUsed();
    EXPECT_EQ(w->number(), 4);
}

// A keyboard user chooses a slot as a click does: the arrows to its line, then
// Enter or Space; the class box takes the keys, and Alt+S saves.
TEST_F(ApportionWindowTest, EnterOrSpaceOnALineChoosesItsSlot) {
    auto w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Each round has its own slot and class, so the second cannot pass on what the first one
    // stored.
    for (const auto& [key, slot, cls] : {std::tuple{Qt::Key_Return, 4, "7"},
                                         std::tuple{Qt::Key_Space, 6, "9"}}) {
        SCOPED_TRACE(slot);
        w->ListView1->setFocus();
        w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
        // From the first line, slot - 1 presses reach the slot's line: three for slot 4, five for
        // slot 6.
        for (int down = 1; down < slot; ++down)
            KeyAsX(w->ListView1, Qt::Key_Down);
        // Moving along the lines chooses nothing by itself; the key that follows does.
        EXPECT_FALSE(w->txtClass->isEnabled());
        KeyAsX(w->ListView1, key);
        ASSERT_TRUE(w->txtClass->isEnabled());
        EXPECT_TRUE(w->txtClass->hasFocus());
        TypeInto(w->txtClass, cls);
        // Tab leads from the class box to the amount box, and leaving the class box runs its check
        // on the class typed.
        KeyAsX(w->txtClass, Qt::Key_Tab);
        TypeInto(w->txtAmount, "2.5");
        boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
        ChordAsX(w->txtAmount, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.pending() == 0; }));
        boxes.verifyAllUsed();
        const TransactionRecord t = *ReadTransaction(s.ctx, 1);
        EXPECT_EQ(t.ApportionClass[slot], QString(cls).toInt());
        EXPECT_EQ(t.ApportionAmount[slot], money("2.5"));
    }
}

// Saved or cancelled by the keys, a slot hands the keys back to the grid on
// its line: Enter there chooses that slot again, never the transaction
// before (the "<" button took Enter there before).
TEST_F(ApportionWindowTest, AfterSaveOrCancelTheGridHasTheKeysOnTheSlot) {
    auto w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The first round saves class 7. The second types 9 and cancels, so the 7 expected at the end
    // of both rounds shows that the 9 was dropped.
    for (const auto& [letter, saves] : {std::pair{Qt::Key_S, true}, std::pair{Qt::Key_C, false}}) {
        SCOPED_TRACE(saves ? "Alt+S" : "Alt+C");
        chooseSlot(*w, 4);
        ASSERT_TRUE(w->txtClass->hasFocus());
        TypeInto(w->txtClass, saves ? "7" : "9");
        KeyAsX(w->txtClass, Qt::Key_Tab);
        TypeInto(w->txtAmount, "2.5");
        if (saves)
            boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
        ChordAsX(w->txtAmount, letter, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.pending() == 0; }));
        boxes.verifyAllUsed();
        // The button's access key clicks it a moment later, as a press shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->ListView1->hasFocus(); }));
        EXPECT_EQ(w->ListView1->indexOfTopLevelItem(w->ListView1->currentItem()), 3);
        EXPECT_FALSE(w->txtClass->isEnabled());
        KeyAsX(w->ListView1, Qt::Key_Return);
        // Still transaction 1: Enter went to the grid and did not step to another transaction.
        EXPECT_EQ(w->number(), 1);
        EXPECT_TRUE(w->txtClass->isEnabled());
        EXPECT_TRUE(w->txtClass->hasFocus());
        // Lets go of the slot that Enter chose, so the next round starts with none chosen.
        w->cmdCancel_Click();
        const TransactionRecord t = *ReadTransaction(s.ctx, 1);
        EXPECT_EQ(t.ApportionClass[4], 7);
        EXPECT_EQ(t.ApportionAmount[4], money("2.5"));
    }
}

// A slot chosen and left empty is cancelled at one press, by Alt+C or a
// click: Cancel takes the boxes away, so the class box's check does not
// stand in its way.
TEST_F(ApportionWindowTest, CancelLeavesAnEmptyClassBoxAtOnePress) {
    auto w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const QByteArray before = s.bytes(s.trans());
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "a click" : "Alt+C");
        // Choosing the slot puts the focus in the empty class box, the state in which leaving it
        // could raise the refusal.
        chooseSlot(*w, 4);
        ASSERT_TRUE(w->txtClass->hasFocus());
        if (click)
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        else
            ChordAsX(w->txtClass, Qt::Key_C, Qt::AltModifier);
        // The locked class box is the sign that Cancel has run; the checks after it would be too
        // early without the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->txtClass->isEnabled(); }));
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shownTitles().join(", ").toStdString();
        EXPECT_TRUE(w->ListView1->hasFocus());
    }
    // Neither way of cancelling may write to the file.
    EXPECT_EQ(s.bytes(s.trans()), before);
}

// A pasted amount is a figure taken whole, or refused whole with the box's
// message while the box keeps what it held: two cells are never one sum.
TEST_F(ApportionWindowTest, APastedAmountIsTakenWholeOrRefusedWhole) {
    auto w = open();
    // Two figures split by a tab or line break, or one with three decimals, are refused, and the 5
    // in the box stays. A line break after a single figure is dropped, so 12.50 goes in.
    const struct {
        QString pasted;
        const char* row; // slot 4 as saved with the box's text
    } cases[] = {{"12\t50", "4|  7|      5.00"}, {"3\r\n4", "4|  7|      5.00"},
                 {"12.500", "4|  7|      5.00"}, {"12.50\r\n", "4|  7|     12.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        chooseSlot(*w, 4);
        w->txtClass->setText("7");
        w->txtAmount->setText("5");
        // With the old figure selected, an accepted paste replaces the 5 instead of being put
        // beside it.
        w->txtAmount->selectAll();
        // The expected row tells which case it is: one ending in " 5.00" means the old figure was
        // kept, so the message must be queued.
        const bool refused = QString(c.row).endsWith(" 5.00");
        if (refused)
            boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "That is not a valid amount.\r\nMust be between 0 and 9000.");
        PasteInto(s.env.fakes.clipboard, w->txtAmount, c.pasted);
        boxes.verifyAllUsed();
        EXPECT_EQ(w->txtAmount->text(), refused ? "5" : "12.50");
        boxes.expectMessage("Brelvano Ok . . .");
        // Saving after a refusal shows that the box still holds a usable amount.
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(row(*w, 4), c.row);
    }
}

// The amount is typed as in every money box: a letter or a figure past the
// cent beeps and is not typed, nothing is said and the box keeps its figure,
// which is the amount stored.
TEST_F(ApportionWindowTest, AFigurePastTheCentIsNotTyped) {
    auto w = open();
    chooseSlot(*w, 2);
    w->txtClass->setText("12");
    w->txtAmount->setFocus();
    // The beeps are compared with this count, so earlier ones do not matter.
    const int beeps = boxes.beeps();
    // 33.3 goes in, x beeps, the next 3 makes 33.33, and the 5 would be a third decimal and beeps:
    // two beeps in all.
    TypeInto(w->txtAmount, "33.3x35");
    EXPECT_EQ(w->txtAmount->text(), "33.33");
    EXPECT_EQ(boxes.beeps(), beeps + 2);
    boxes.verifyAllUsed(); // said nothing
    boxes.expectMessage("Brelvano Ok . . .");
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(ReadTransaction(s.ctx, 1)->ApportionAmount[2], money("33.33"));
    EXPECT_EQ(row(*w, 2), "2| 12|     33.33");
}

TEST_F(ApportionWindowTest, AVoidIsRefused) {
    auto w = open();
    w->ShowTransaction(3);
    const QByteArray before = s.bytes(s.trans());
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                        "Sorry, you can not change a transaction\r\nthat has been voided.");
    // The refusal comes at the click on a slot, before anything can be typed.
    chooseSlot(*w, 1);
    boxes.verifyAllUsed();
    EXPECT_FALSE(w->txtClass->isEnabled());
    // 0 means that no slot is chosen.
    EXPECT_EQ(w->chosenSlot(), 0);
    EXPECT_EQ(s.bytes(s.trans()), before);
}

// A real payment whose memo holds "Void" is not a void.
TEST_F(ApportionWindowTest, AMemoWithVoidIsNoVoid) {
    {
        // The block ends setUp's life before the window is opened.
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{transaction(
                                                  Sep3, 57, 1, "5", "5", 4, "Cash", "Void? no")});
    }
    auto w = open();
    // The payment just appended is number 5. It has account 57 and 5.00 paid, where the void of
    // the fixture has 0 for both.
    w->ShowTransaction(5);
    chooseSlot(*w, 1);
    EXPECT_TRUE(w->txtClass->isEnabled());
}

// Classes 0 and ClassCount + 1 are refused when the box is left and at Save.
TEST_F(ApportionWindowTest, ClassesOutOfRange) {
    auto w = open();
    // The two values just outside the range 1 to 20.
    for (const char* cls : {"0", "21"}) {
        SCOPED_TRACE(cls);
        chooseSlot(*w, 5);
        w->txtClass->setText(cls);
        boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "That is not a valid Class.");
        w->txtClass_LostFocus();
        boxes.verifyAllUsed();
        // A refused class is also taken out of the box.
        EXPECT_EQ(w->txtClass->text(), "");
        // Save reached without leaving the box.
        w->txtClass->setText(cls);
        w->txtAmount->setText("10");
        boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "That is not a valid Class.");
        const QByteArray before = s.bytes(s.trans());
        // The handler is called directly, so the box's own check has not run and Save has to
        // refuse the class itself.
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(s.bytes(s.trans()), before);
        w->cmdCancel_Click();
    }
    // A letter typed beeps and empties the box.
    chooseSlot(*w, 5);
    w->txtClass->setText("1");
    const int beeps = s.env.fakes.dialogs.beeps();
    // True means the key was dealt with and is not typed; false, as for the 7 below, lets it
    // through.
    EXPECT_TRUE(w->txtClass_KeyPress('x'));
    EXPECT_EQ(w->txtClass->text(), "");
    EXPECT_EQ(s.env.fakes.dialogs.beeps(), beeps + 1);
    EXPECT_FALSE(w->txtClass_KeyPress('7'));
    // An amount above 9000 is refused as it is typed.
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Must be between 0 and 9000.");
    // The check runs on the change of text, with no need to leave the box or save, and it empties
    // the box.
    w->txtAmount->setText("9000.5");
    boxes.verifyAllUsed();
    EXPECT_EQ(w->txtAmount->text(), "");
    w->cmdCancel_Click();
}

// --- the class income reports ------------------------------------------------------------

namespace {

const char* const ClassQuestion = "Report for What Class?";
// Title of the box that ends a completed operation. Printing and the master list on the screen end
// with it, a class report on the screen does not.
const char* const Done = "Brelvano Ok . . .";

// Path of the text file that printing the master list writes.
QString master(const MoneySchool& s) {
    return s.env.school.inYearStudio("ApportionMaster.txt");
}

} // namespace

// Jo's 30.00 to class 12 in September; a class above the count beeps and
// gives the navigation back.
TEST_F(ApportionWindowTest, ClassByMonthShown) {
    auto w = open();
    w->mnuOptions_Opening();
    // Opening the report menu locks the navigation, so a refused class must unlock it again.
    w->mnuClassReport_Opening();
    EXPECT_FALSE(w->action("mnuNext")->isEnabled());
    // One above the twenty classes. It is answered by a beep alone, so no message is queued.
    boxes.expectInput(ClassQuestion, QString("21"), "a Class Income Distribution Report.");
    w->action("mnuDisplayClassByMonth")->trigger();
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_TRUE(w->action("mnuNext")->isEnabled());
    EXPECT_TRUE(w->cmdSelect->isEnabled());
    EXPECT_FALSE(w->lstList1->isVisibleTo(w.get()));

    boxes.expectInput(ClassQuestion, QString("12"));
    w->action("mnuDisplayClassByMonth")->trigger();
    boxes.verifyAllUsed();
    ASSERT_TRUE(w->lstList1->isVisibleTo(w.get()));
    EXPECT_FALSE(w->txtClass->isVisibleTo(w.get()));
    // The menu was not opened a second time, so it is the report itself that locks the navigation
    // here.
    EXPECT_FALSE(w->cmdSelect->isEnabled());
    // Just slot 2 of transaction 1 has class 12, so September and the total are both 30.00.
    EXPECT_EQ(w->lstList1->item(10)->text(),
              QString(17, ' ') + "September" + "  " + "    $30.00");
    EXPECT_EQ(w->lstList1->item(15)->text(), QString(17, ' ') + "Total" + "      " + "    $30.00");
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());

    // The Reports menu brings the distribution back.
    w->mnuOptions_Opening();
    EXPECT_FALSE(w->lstList1->isVisibleTo(w.get()));
    EXPECT_TRUE(w->cmdSelect->isEnabled());
}

// Esc closes a report before the window; the navigation comes back with the
// distribution, and showing a report leaves the window's size as it was.
TEST_F(ApportionWindowTest, EscClosesAReportFirst) {
    auto w = open();
    w->show();
    QApplication::processEvents();
    // Taken once the events are handled, so the later comparisons are with the settled size.
    const QSize size = w->size();

    w->mnuOptions_Opening();
    w->mnuClassReport_Opening();
    boxes.expectInput(ClassQuestion, QString("12"));
    w->action("mnuDisplayClassByMonth")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(w->lstList1->isVisible());
    EXPECT_EQ(w->size(), size);
    // The first Esc takes away the report and leaves the window open.
    w->cmdEsc_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->lstList1->isVisible());
    EXPECT_TRUE(w->ListView1->isVisible());
    EXPECT_TRUE(w->txtClass->isVisible());
    EXPECT_TRUE(w->action("mnuNext")->isEnabled());
    EXPECT_TRUE(w->cmdSelect->isEnabled());

    // The master list has its own grid, ListView2, so closing it is tried apart from the class
    // report in lstList1.
    w->mnuMasterReport_Opening();
    boxes.expectMessage(Done);
    w->action("mnuDisplayMaster")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(w->ListView2->isVisible());
    EXPECT_EQ(w->size(), size);
    w->cmdEsc_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->ListView2->isVisible());
    EXPECT_TRUE(w->cmdNext->isEnabled());

    // With no report showing, Esc closes the window.
    w->cmdEsc_Click();
    boxes.verifyAllUsed();
    EXPECT_FALSE(w->isVisible());
}

// A click on the report list brings the distribution back.
TEST_F(ApportionWindowTest, AClickOnTheReportRestoresEditing) {
    auto w = open();
    w->show();
    w->mnuClassReport_Opening();
    boxes.expectInput(ClassQuestion, QString("11"));
    w->action("mnuDisplayClassByMonth")->trigger();
    boxes.verifyAllUsed();
    QApplication::processEvents();
    ASSERT_TRUE(w->lstList1->isVisible());
    EXPECT_FALSE(w->action("mnuPrevious")->isEnabled());
    // The click goes to the viewport, the part of a Qt list that receives the mouse.
    QTest::mouseClick(w->lstList1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(w->lstList1->isVisible());
    EXPECT_TRUE(w->ListView1->isVisible());
    EXPECT_TRUE(w->action("mnuPrevious")->isEnabled());
    EXPECT_TRUE(w->cmdPrevious->isEnabled());
}

TEST_F(ApportionWindowTest, ClassByCategoryAsksTheMonth) {
    auto w = open();
    // Letters, 0, 14 and an empty answer are all refused: months run from 1 to 12, and 13 stands
    // for all of them.
    for (const char* month : {"x", "0", "14", ""}) {
        boxes.expectInput(ClassQuestion, QString("11")).expectInput("Any Specific Month?", QString(month));
        w->action("mnuDisplayClassByCategory")->trigger();
        EXPECT_FALSE(w->lstList1->isVisibleTo(w.get())) << month;
    }
    // One beep for each of the four refused months.
    EXPECT_EQ(boxes.beeps(), 4);
    boxes.expectInput(ClassQuestion, QString("11"))
        .expectInput("Any Specific Month?", QString("13"), "Enter [13] for all months.");
    w->action("mnuDisplayClassByCategory")->trigger();
    boxes.verifyAllUsed();
    QStringList lines;
    for (int i = 0; i < w->lstList1->count(); ++i)
        lines << w->lstList1->item(i)->text();
    // Of Jo's 90.00 tuition, the 30.00 in slot 1 belongs to class 11.
    EXPECT_TRUE(lines.contains(QString(15, ' ') + " 1 TUITION  " + "  " + "    $30.00"));
    EXPECT_EQ(lines.last(), " Income Received During All Months");
}

// "&4 Print by Tuition Category" prints the report.
TEST_F(ApportionWindowTest, ClassByCategoryPrinted) {
    s.st.config.ConfigOptions[16] = "1";
    auto w = open();
    // The boxes come in this order: class, month, font, completion. Month 9 is September, when the
    // payment was made.
    boxes.expectInput(ClassQuestion, QString("14"))
        .expectInput("Any Specific Month?", QString("9"))
        .expectMessage("Font Selection", Answer::Yes)
        .expectMessage(Done);
    w->action("mnuPrintClassByCategory")->trigger();
    boxes.verifyAllUsed();
    ASSERT_EQ(s.env.fakes.printing.documents().size(), 1u);
    const auto& doc = s.env.fakes.printing.lastDocument();
    EXPECT_EQ(doc.title(), "Class Income Apportionment Report by Income Category");
    // The same line as on the screen, set further in: 27 blanks before it instead of 15.
    EXPECT_TRUE(doc.pageLines(1).contains(QString(27, ' ') + " 1 TUITION  " + "  " + "    $30.00"));
}

TEST_F(ApportionWindowTest, MasterReportShown) {
    auto w = open();
    w->mnuMasterReport_Opening();
    EXPECT_FALSE(w->cmdNext->isEnabled());
    boxes.expectMessage(Done);
    w->action("mnuDisplayMaster")->trigger();
    boxes.verifyAllUsed();
    ASSERT_TRUE(w->ListView2->isVisibleTo(w.get()));
    EXPECT_FALSE(w->ListView1->isVisibleTo(w.get()));
    // The class, twelve months and the total. The months start with September, which puts January
    // in column 5.
    EXPECT_EQ(w->ListView2->columnCount(), 14);
    EXPECT_EQ(w->ListView2->headerItem()->text(5), "January");
    // One line for each class, those without income included.
    ASSERT_EQ(w->ListView2->topLevelItemCount(), 20);
    const QTreeWidgetItem* eleven = w->ListView2->topLevelItem(10);
    EXPECT_EQ(eleven->text(0), " 11");
    EXPECT_EQ(eleven->text(1), "    30.00");
    EXPECT_EQ(eleven->text(13), "    30.00");
    // Showing the list must not write the text file; printing does that.
    EXPECT_FALSE(QFileInfo::exists(master(s)));
}

// The file is replaced once the printout has ended; Cancel anywhere leaves
// the earlier one; a failed write is named and nothing claims success.
// In a font larger than the suggested one no class runs into the line above it, on the
// first page or after the page break.
TEST_F(ApportionWindowTest, MasterReportInALargeFontKeepsItsLinesApart) {
    s.st.config.ConfigOptions[16] = "1";
    s.st.print.PrintFontSize = 12;
    s.st.print.VerticalAdjust = 30;
    auto w = open();
    boxes.expectMessage("Master Apportion Report", Answer::OK)
        .expectMessage("Font Selection", Answer::Yes)
        .expectMessage("Master Apportion File Created", Answer::OK)
        .expectMessage(Done);
    w->action("mnuPrintMaster")->trigger();
    boxes.verifyAllUsed();
    const auto& doc = s.env.fakes.printing.lastDocument();
    // Twelve months across do not fit a portrait page at 12 points: the size
    // comes down until they do (the recorder fails anything past the edge).
    const auto texts = doc.items(RecordingCanvas::Kind::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.back().fontSize, 12);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        const auto& above = texts[i - 1];
        const auto& line = texts[i];
        // Texts at the same height belong to one line, and a new page starts again at the top, so
        // neither pair says anything about line spacing.
        if (line.page != above.page || line.y == above.y)
            continue;
        // The gap must grow with the font of the line above: at 10 points it has to be at least
        // 230, with 0.5 allowed for rounding.
        EXPECT_GE(line.y, above.y + above.fontSize * 23 - 0.5) << line.text.toStdString();
    }
}

TEST_F(ApportionWindowTest, MasterReportPrintedAndWritten) {
    s.st.config.ConfigOptions[16] = "1";
    // Known content put there first shows whether a cancelled run touched the file.
    s.env.school.writeFile(master(s), "earlier\r\n");
    auto w = open();
    // Cancel at the first box ends the run, so neither the font question nor a completion message
    // is queued.
    boxes.expectMessage("Master Apportion Report", Answer::Cancel, "ApportionMaster.txt.");
    w->action("mnuPrintMaster")->trigger();
    // This run gets past the first box and is given up at the font and at the problem box that
    // follows.
    boxes.expectMessage("Master Apportion Report", Answer::OK)
        .expectMessage("Font Selection", Answer::Cancel)
        .expectMessage("Print Problem", Answer::Cancel);
    w->action("mnuPrintMaster")->trigger();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.bytes(master(s)), "earlier\r\n");
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());

    boxes.expectMessage("Master Apportion Report", Answer::OK)
        .expectMessage("Font Selection", Answer::Yes)
        .expectMessage("Master Apportion File Created", Answer::OK, "ApportionMaster.txt.")
        .expectMessage(Done);
    w->action("mnuPrintMaster")->trigger();
    boxes.verifyAllUsed();
    const QByteArray file = s.bytes(master(s));
    // The months in the file start with September too, as in the grid.
    EXPECT_TRUE(file.startsWith("Class Income Distribution Master List\r\n        SEPT"));
    EXPECT_TRUE(file.contains("     30.00      0.00"));
    EXPECT_EQ(s.env.fakes.printing.lastDocument().title(), "Class Income Distribution Master List");

    // The file has to go first, since a folder cannot be made under a name that a file holds.
    QFile::remove(master(s));
    QDir().mkpath(master(s)); // a folder where the file goes: the write fails
    QFile::remove(s.env.school.inData("LastFont.Dat"));
    // The run ends with the problem box that names the file. No completion message is queued, as
    // none may follow a failed write.
    boxes.expectMessage("Master Apportion Report", Answer::OK)
        .expectMessage("Font Selection", Answer::Yes)
        .expectMessage("Data File Problem", Answer::OK, "ApportionMaster.txt");
    w->action("mnuPrintMaster")->trigger();
    boxes.verifyAllUsed();
}
