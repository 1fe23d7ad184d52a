#include "core/data/transactionfile.h"
#include "core/windows/navigator.h"
#include "income/windows/frmApportion1.h"
#include "moneyschool.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Four transactions: Jo's 90.00 tuition over classes 11, 12 and 14, the
// family's 40.00, a void, and Max's 10.00; CLASS.DAT holds 20 classes.
struct ApportionWindowTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;

    ApportionWindowTest() {
        DirectPostingWrites setUp;
        TransactionRecord jo = transaction(Sep3, 57, 1, "90", "90", 3, "1001", "SEPT");
        for (int slot : {1, 2, 3}) {
            jo.ApportionClass[slot] = static_cast<int16_t>(slot == 3 ? 14 : 10 + slot);
            jo.ApportionAmount[slot] = money("30");
        }
        s.env.school.appendRecords(
            s.trans(), QList<TransactionRecord>{
                           jo, transaction(Sep3 + 1, -45, 3, "40", "40", 4, "Cash", ""),
                           transaction(Sep3, 0, 0, "0", "0", 3, "Void 09/03/2024", "Void S-60"),
                           transaction(Sep3, 60, 5, "10", "10", 4, "Cash", "")});
        s.env.school.writeFile(s.env.school.inYearStudio("CLASS.DAT"), QByteArray(20 * 80, ' '));
        s.st.handOver.CallerCode = "M";
        s.env.fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(14, 5)));
    }
    std::unique_ptr<frmApportion1> open() {
        auto w = std::make_unique<frmApportion1>(s.ctx);
        w->Form_Load();
        return w;
    }
    QString row(frmApportion1& w, int slot) const {
        const QTreeWidgetItem* item = w.ListView1->topLevelItem(slot - 1);
        return item->text(0) + "|" + item->text(1) + "|" + item->text(2);
    }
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
    EXPECT_FALSE(w->txtClass->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    for (const char* item : {"mnuDisplayClassByMonth", "mnuDisplayClassByCategory", "mnuPrintClass",
                             "mnuPrintClassByCategory", "mnuDisplayMaster", "mnuPrintMaster"})
        EXPECT_FALSE(w->action(item)->isEnabled()) << item;
    EXPECT_TRUE(w->action("mnuDisplayDistributions")->isEnabled());
    EXPECT_TRUE(w->action("mnuNext")->isEnabled());
}

TEST_F(ApportionWindowTest, EverySlotShowsWithoutScrolling) {
    auto w = open();
    w->show();
    QApplication::processEvents();
    const QRect view = w->ListView1->viewport()->rect();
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
    EXPECT_EQ(header, QStringList({"Transaction No. 2", "Student/Family F-45", " Date: Sep 04 2024",
                                   "Memo:             ", " Total Paid: $40.00",
                                   "Paid for: COSTUMES", " Amount:    $40.00"}));
}

TEST_F(ApportionWindowTest, NextAndPreviousWrapAtBothEnds) {
    auto w = open();
    w->cmdPrevious_Click();
    EXPECT_EQ(w->number(), 4);
    EXPECT_EQ(w->lblLabel[0]->text(), "Transaction No. 4");
    w->cmdNext_Click();
    EXPECT_EQ(w->number(), 1);
    w->action("mnuNext")->trigger();
    EXPECT_EQ(w->number(), 2);
    w->action("mnuPrevious")->trigger();
    EXPECT_EQ(w->number(), 1);
}

TEST_F(ApportionWindowTest, FindAnswers) {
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
        w->cmdNext_Click();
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
    w->txtClass->setText("14");
    w->txtAmount->setText("0");
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    const TransactionRecord t = *ReadTransaction(s.ctx, 1);
    EXPECT_EQ(t.ApportionClass[3], 0);
    EXPECT_EQ(t.ApportionAmount[3], Currency());
    EXPECT_EQ(t.ApportionClass[2], 12);
    EXPECT_EQ(row(*w, 3), "3|   |      0.00");
    EXPECT_FALSE(w->txtClass->isEnabled());
    EXPECT_EQ(w->txtClass->text(), "");

    chooseSlot(*w, 4);
    w->txtClass->setText("7");
    w->txtAmount->setText("12.5");
    boxes.expectMessage("Brelvano Ok . . .");
    w->cmdSave_Click();
    EXPECT_EQ(row(*w, 4), "4|  7|     12.50");
}

TEST_F(ApportionWindowTest, AVoidIsRefused) {
    auto w = open();
    w->ShowTransaction(3);
    const QByteArray before = s.bytes(s.trans());
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                        "Sorry, you can not change a transaction\r\nthat has been voided.");
    chooseSlot(*w, 1);
    boxes.verifyAllUsed();
    EXPECT_FALSE(w->txtClass->isEnabled());
    EXPECT_EQ(w->chosenSlot(), 0);
    EXPECT_EQ(s.bytes(s.trans()), before);
}

// A real payment whose memo holds "Void" is not a void.
TEST_F(ApportionWindowTest, AMemoWithVoidIsNoVoid) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{transaction(
                                                  Sep3, 57, 1, "5", "5", 4, "Cash", "Void? no")});
    }
    auto w = open();
    w->ShowTransaction(5);
    chooseSlot(*w, 1);
    EXPECT_TRUE(w->txtClass->isEnabled());
}

// Classes 0 and ClassCount + 1 are refused when the box is left and at Save.
TEST_F(ApportionWindowTest, ClassesOutOfRange) {
    auto w = open();
    for (const char* cls : {"0", "21"}) {
        SCOPED_TRACE(cls);
        chooseSlot(*w, 5);
        w->txtClass->setText(cls);
        boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "That is not a valid Class.");
        w->txtClass_LostFocus();
        boxes.verifyAllUsed();
        EXPECT_EQ(w->txtClass->text(), "");
        // Save reached without leaving the box.
        w->txtClass->setText(cls);
        w->txtAmount->setText("10");
        boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "That is not a valid Class.");
        const QByteArray before = s.bytes(s.trans());
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(s.bytes(s.trans()), before);
        w->cmdCancel_Click();
    }
    // A letter typed beeps and empties the box.
    chooseSlot(*w, 5);
    w->txtClass->setText("1");
    const int beeps = s.env.fakes.dialogs.beeps();
    EXPECT_TRUE(w->txtClass_KeyPress('x'));
    EXPECT_EQ(w->txtClass->text(), "");
    EXPECT_EQ(s.env.fakes.dialogs.beeps(), beeps + 1);
    EXPECT_FALSE(w->txtClass_KeyPress('7'));
    // An amount above 9000 is refused as it is typed.
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Must be between 0 and 9000.");
    w->txtAmount->setText("9000.5");
    boxes.verifyAllUsed();
    EXPECT_EQ(w->txtAmount->text(), "");
    w->cmdCancel_Click();
}
