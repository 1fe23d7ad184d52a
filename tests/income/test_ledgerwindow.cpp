#include "core/files/layouts/ledgerentry.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "income/charges.h"
#include "income/windows/frmAcctLedger.h"
#include "income/windows/frmCharge.h"
#include "income/windows/frmPayment.h"
#include "moneyschool.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

TransactionRecord paid(double day, int account, int category, const char* amount) {
    return transaction(day, account, category, amount, amount, 4, "Cash", "");
}

struct LedgerWindowTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    Navigator nav{s.st};

    void SetUp() override {
        s.ctx.navigator = &nav;
        frmAcctLedger::registerWith(nav, s.ctx);
        frmPayment::registerWith(nav, s.ctx);
        frmCharge::registerWith(nav, s.ctx);
    }
    void TearDown() override {
        for (const char* name : {"frmAcctLedger", "frmPayment", "frmCharge"})
            nav.unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The calculator, run as a box that the user closes at once.
    void calculatorCloses() {
        nav.registerWindow("frmCalc", [] {
            auto* calc = new QWidget;
            calc->setObjectName("frmCalc");
            calc->setAttribute(Qt::WA_DeleteOnClose);
            return calc;
        });
        boxes.setModalHandler([](QWidget* w) {
            w->close();
            return 0;
        });
    }
    frmAcctLedger* open(MoneySchool::Account a) {
        s.show(a);
        auto* w = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
        w->show();
        QApplication::processEvents(); // the rebuild once shown
        return w;
    }
    QStringList keys(frmAcctLedger* w) const {
        QStringList out;
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            out << w->ListView1->topLevelItem(i)->text(0);
        return out;
    }
};

} // namespace

TEST_F(LedgerWindowTest, RowsInDateOrderWithTheTotals) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.ledger(MoneySchool::Jo),
                                   QList<AccountLedgerEntry>{entry(Sep3 + 5, 1, "90", "Oct"),
                                                             entry(Sep3, 1, "90", "Sept")});
        s.env.school.appendRecords(
            s.trans(), QList<TransactionRecord>{paid(Sep3 + 1, 57, 1, "60"),
                                                paid(Sep3 + 2, 0, 0, "0"), // a void
                                                paid(Sep3 + 6, 57, 3, "15"),
                                                paid(Sep3 + 1, 60, 1, "5")});
    }
    s.setStored(MoneySchool::Jo, 1, "120", "+");
    auto* w = open(MoneySchool::Jo);
    EXPECT_EQ(w->windowTitle(), "Account Ledger of Jo Smith");
    EXPECT_EQ(w->lblCurrentTuition->text(), "Current Tuition of Jo Smith: $45.50");
    EXPECT_EQ(keys(w), (QStringList{"2", "\u00BB1", "1", "\u00BB3"}));
    // The key column shows its check box and "»3" whole.
    const QAbstractItemView* grid = w->ListView1;
    EXPECT_GE(w->ListView1->columnWidth(0), grid->sizeHintForColumn(0));
    EXPECT_EQ(w->lblTotalCharges->text(), "$180.00");
    EXPECT_EQ(w->lblTotalPayments->text(), "$75.00");
    EXPECT_EQ(w->lblBalance->text(), "$105.00");
    EXPECT_EQ(w->lstPrint->count(), 4);
    EXPECT_TRUE(w->lstPrint->item(0)->text().startsWith("2024-09/03"));
    EXPECT_EQ(w->ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(w->Label1->isVisible());
    w->mnuBalances_Click();
    EXPECT_TRUE(w->Label1->isVisible());
    EXPECT_TRUE(w->Label1->text().startsWith(" 1 TUITION      $120.00\n"));
    w->Label1_Click();
    EXPECT_FALSE(w->Label1->isVisible());
    // Sorting by another column; the double-click still finds the entry by its key.
    w->ListView1_ColumnClick(3);
    EXPECT_EQ(keys(w).first(), "\u00BB1"); // empty charge column first
    EXPECT_TRUE(w->action("mnuPayment")->isEnabled());
    EXPECT_TRUE(w->action("mnuCharge")->isEnabled());
    EXPECT_FALSE(w->action("mnuAdjustment")->isEnabled());
    EXPECT_TRUE(w->action("mnuPrintEntireLedger")->isEnabled());
    boxes.verifyAllUsed();
}

TEST_F(LedgerWindowTest, NoTransactions) {
    boxes.expectMessage("Income Information", Answer::OK, "There are no transactions to display.");
    auto* w = open(MoneySchool::Max);
    boxes.verifyAllUsed();
    EXPECT_FALSE(w->ListView1->isVisible());
    EXPECT_TRUE(w->lblInsteadOfListView->isVisible());
    EXPECT_EQ(w->lblBalance->text(), "$0.00");
    // The balances stand beside what is said in the grid's place, not over it.
    w->mnuBalances_Click();
    QApplication::processEvents();
    ASSERT_TRUE(w->Label1->isVisible());
    EXPECT_FALSE(w->Label1->geometry().intersects(w->lblInsteadOfListView->geometry()));
    w->mnuBalances_Click();
    EXPECT_EQ(w->lblInsteadOfListView->width(), twipsToPixels(9360));
}

// A ledger file that can not be used (no plain file where it should be) is
// not an empty ledger: its box says why each time the window opens on it, the
// window says its charges can not be read, and no total of charges or balance
// is made up from the payments alone.
void ExpectHeldLedgerShown(LedgerWindowTest& t, bool payment) {
    MoneySchool& s = t.s;
    ASSERT_TRUE(QDir().mkpath(s.ledger(MoneySchool::Max)));
    if (payment) {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3 + 1, 60, 1, "5")});
    }
    t.boxes.expectMessage("Data File Problem", Answer::OK, "ST60.DAT");
    auto* w = t.open(MoneySchool::Max);
    t.boxes.verifyAllUsed();
    EXPECT_EQ(t.boxes.shown().size(), 1u);
    EXPECT_EQ(w->lblTotalCharges->text(), "");
    EXPECT_EQ(w->lblBalance->text(), "");
    EXPECT_EQ(w->lblTotalPayments->text(), payment ? "$5.00" : "$0.00");
    EXPECT_EQ(w->ListView1->isVisible(), payment);
    EXPECT_EQ(w->lblInsteadOfListView->isVisible(), !payment);
    EXPECT_TRUE(w->lblInsteadOfListView->text().startsWith(
        " Brelvano can not use the charges file of this ledger: "))
        << w->lblInsteadOfListView->text().toStdString();
    // Rebuilt (back from the calculator, say) it says nothing more; opened again, it does.
    w->Form_Activate();
    EXPECT_EQ(t.boxes.shown().size(), 1u);
    w->hide();
    t.boxes.expectMessage("Data File Problem", Answer::OK, "ST60.DAT");
    w->show();
    QApplication::processEvents();
    t.boxes.verifyAllUsed();
    EXPECT_TRUE(QFileInfo(s.ledger(MoneySchool::Max)).isDir());
}

TEST_F(LedgerWindowTest, AHeldLedgerIsNotShownAsEmpty) {
    ExpectHeldLedgerShown(*this, false);
}

TEST_F(LedgerWindowTest, AHeldLedgerShowsItsPaymentsWithoutABalance) {
    ExpectHeldLedgerShown(*this, true);
}

// One entry of category 25 among seventeen charges: refused as a charge (as
// the payment window offers one), the ledger window still asks the damage
// question each time it opens; Yes shows every charge that can be read, with
// no total of charges or balance made from them, and a double-click on one
// says why it can not be changed. Delete All Charges then clears the ledger,
// which takes charges again.
TEST_F(LedgerWindowTest, ADamagedLedgerAsksEachOpeningAndDeleteAllChargesClearsIt) {
    QByteArray damaged;
    for (int i = 0; i < 17; ++i) {
        if (i == 5)
            damaged += entry(Sep3, 25, "5", "bad").encode();
        damaged += entry(Sep3 + 1, 1, "10", "Lesson").encode();
    }
    {
        DirectPostingWrites setUp;
        s.env.school.writeFile(s.ledger(MoneySchool::Jo), damaged);
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3, 57, 1, "30")});
    }
    s.show(MoneySchool::Jo);
    boxes.expectMessage("Data File Problem", Answer::OK, "Brelvano could not add to the file");
    EXPECT_FALSE(PostCharge(s.ctx, 1, money("10"), ""));
    boxes.verifyAllUsed();

    const auto question = [this](Answer answer) -> FakeDialogs& {
        return boxes.expectMessage(
            "Data File Problem", answer,
            "Brelvano has detected serious corruption in the St57 charges data file.");
    };
    question(Answer::Yes).expectMessage("Data File Problem", Answer::OK,
                                        "Brelvano will check each posted charge.");
    auto* w = open(MoneySchool::Jo);
    boxes.verifyAllUsed();
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 18);
    EXPECT_EQ(keys(w).front(), "\u00BB1");
    EXPECT_FALSE(keys(w).contains("6"));
    EXPECT_TRUE(keys(w).contains("18"));
    EXPECT_EQ(w->lblTotalCharges->text(), "");
    EXPECT_EQ(w->lblTotalPayments->text(), "$30.00");
    EXPECT_EQ(w->lblBalance->text(), "");
    w->Form_Activate(); // a rebuild goes by the answer given
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 18);

    const int shown = int(boxes.shown().size());
    boxes.expectMessage("Data File Problem", Answer::OK, "could not change charge 7 in the file");
    for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i) {
        if (w->ListView1->topLevelItem(i)->text(0) == "7")
            w->ListView1->setCurrentItem(w->ListView1->topLevelItem(i));
    }
    w->ListView1_DblClick();
    boxes.verifyAllUsed();
    EXPECT_EQ(int(boxes.shown().size()), shown + 1);
    EXPECT_TRUE(boxes.shown().back().text.contains("ST57.DAT is damaged ("));

    w->hide();
    question(Answer::No);
    w->show();
    QApplication::processEvents();
    boxes.verifyAllUsed();
    QStringList stopped = keys(w);
    stopped.sort();
    EXPECT_EQ(stopped, (QStringList{"1", "2", "3", "4", "5", "\u00BB1"}));
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), damaged);

    boxes.expectMessage("Delete All Charges", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->mnuDeleteAllCharges_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), QByteArray()); // made again empty by the rebuild
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo) + ".damaged"), damaged);
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("-30"), QString("-")));
    EXPECT_NE(nav.window("frmAcctLedger"), w); // closed as Esc does

    s.show(MoneySchool::Jo);
    ASSERT_TRUE(PostCharge(s.ctx, 1, money("45.5"), "Sept"));
    w = open(MoneySchool::Jo);
    boxes.verifyAllUsed();
    QStringList again = keys(w);
    again.sort();
    EXPECT_EQ(again, (QStringList{"1", "\u00BB1"}));
    EXPECT_EQ(w->lblTotalCharges->text(), "$45.50");
    EXPECT_EQ(w->lblBalance->text(), "$15.50");
}

// The empty ledger says so once; coming back from the help window it is built
// again, still covered, without the box.
TEST_F(LedgerWindowTest, NoTransactionsIsSaidOnce) {
    int helps = 0;
    s.ctx.helpWindow = [&helps] { ++helps; };
    boxes.expectMessage("Income Information", Answer::OK, "There are no transactions to display.");
    auto* w = open(MoneySchool::Max);
    boxes.verifyAllUsed();
    w->action("mnuHelp")->trigger();
    w->action("mnuHelp")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(helps, 2);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(w->ListView1->isVisible());
    EXPECT_TRUE(w->lblInsteadOfListView->isVisible());
    // Shown anew, it says so again.
    w->hide();
    boxes.expectMessage("Income Information", Answer::OK, "There are no transactions to display.");
    w->show();
    QApplication::processEvents();
    boxes.verifyAllUsed();
}

TEST_F(LedgerWindowTest, ChangeStatus) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3, 57, 1, "5")});
    }
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    auto* w = open(MoneySchool::Jo);
    boxes.expectInput("Change A Category Status", QString("1"), "whose status you wish to change.")
        .expectMessage("Change Category Status", Answer::Yes,
                       "Category 1 shows a balance.\r\n\r\nChanging the status\r\nwill eliminate")
        .expectInput("Change A Category Status", QString("p"), "Current status is Balance Due")
        .expectMessage(" Done ", Answer::OK, "The status has been changed.");
    w->mnuChangeStatus_Click();
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
    EXPECT_TRUE(w->Label1->text().startsWith(" 1 TUITION         Paid\n"));

    boxes.expectInput("Change A Category Status", QString("3"))
        .expectInput("Change A Category Status", QString("*"), "Current status is Natural State")
        .expectInput("Amount of Balance", QString("-20.25"))
        .expectMessage(" Done ", Answer::OK, "Brelvano has made the change.");
    w->mnuChangeStatus_Click();
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(money("-20.25"), QString("-")));

    const QByteArray before = s.bytes(s.students());
    boxes.expectInput("Change A Category Status", QString("5"))
        .expectInput("Change A Category Status", QString("*"))
        .expectInput("Amount of Balance", QString("0"));
    const int beeps = boxes.beeps();
    w->mnuChangeStatus_Click();
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    boxes.expectInput("Change A Category Status", QString("6"))
        .expectMessage("BrelvanoData Entry Problem");
    w->mnuChangeStatus_Click();
    boxes.expectInput("Change A Category Status", QString(""));
    w->mnuChangeStatus_Click();
    EXPECT_FALSE(w->Label1->isVisible());
    boxes.verifyAllUsed();
    EXPECT_EQ(s.bytes(s.students()), before);
    // The ledger's own totals are not changed by it.
    EXPECT_EQ(w->lblBalance->text(), "-$5.00");
}

TEST_F(LedgerWindowTest, DeleteAllCharges) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3, 57, 1, "30"),
                                                                       paid(Sep3, 57, 1, "20")});
        s.env.school.appendRecords(s.ledger(MoneySchool::Jo),
                                   QList<AccountLedgerEntry>{entry(Sep3, 1, "90", "Sept"),
                                                             entry(Sep3, 3, "15", "COSTUME")});
    }
    s.setStored(MoneySchool::Jo, 1, "40", "+");
    s.setStored(MoneySchool::Jo, 3, "15", "+");
    auto* w = open(MoneySchool::Jo);
    boxes.expectMessage("Delete All Charges", Answer::No);
    w->mnuDeleteAllCharges_Click();
    EXPECT_TRUE(QFileInfo::exists(s.ledger(MoneySchool::Jo)));
    boxes.expectMessage("Delete All Charges", Answer::Yes, "Are you sure that this is what you want to do?")
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->mnuDeleteAllCharges_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(boxes.shown().at(0).defaultButton, 2);
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), QByteArray()); // made again empty by the rebuild
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("-50"), QString("-")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(Currency(), QString("V")));
    EXPECT_NE(nav.window("frmAcctLedger"), w); // closed as Esc does
}

// A payment row of another account (changed since the rebuild) is refused.
TEST_F(LedgerWindowTest, ADoubleClickOnAPaymentChecksItsAccount) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3, 57, 1, "30")});
    }
    auto* w = open(MoneySchool::Jo);
    {
        DirectPostingWrites change;
        s.env.school.writeFile(s.trans(), paid(Sep3, 60, 1, "30").encode());
    }
    w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK, "NOT A PAYMENT FOR THIS ACCOUNT");
    w->ListView1_DblClick();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.st.handOver.HandOverValue, 1);
}

// Pay from the ledger: the payment window opens for the account with
// CallerCode2 "Ledger", and leaving it loads the ledger afresh with the payment.
TEST_F(LedgerWindowTest, PayFromTheLedgerComesBackToAFreshLedger) {
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    boxes.expectMessage("Income Information", Answer::OK, "There are no transactions to display.");
    auto* w = open(MoneySchool::Jo);
    w->mnuPayment_Click();
    EXPECT_EQ(s.st.handOver.CallerCode2, "Ledger");
    EXPECT_EQ(s.st.handOver.HandOverText.trimmed(), "Smith, Jo");
    EXPECT_FALSE(w->isEnabled());
    auto* p = qobject_cast<frmPayment*>(nav.window("frmPayment"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), "Enter A Payment for Jo Smith");
    p->optCash->click();
    p->txtCheckAmnt->setText("60");
    p->lstBalWindow->setCurrentRow(0);
    p->txtPayment->setText("60");
    p->cmdSave_Click();
    EXPECT_TRUE(p->recorded());
    p->cmdEscape_Click();
    EXPECT_EQ(s.st.handOver.CallerCode2, "");
    auto* again = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
    ASSERT_TRUE(again);
    EXPECT_NE(again, w);
    EXPECT_TRUE(again->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(keys(again), QStringList{"\u00BB1"});
    EXPECT_EQ(again->lblTotalPayments->text(), "$60.00");
    boxes.verifyAllUsed();
}

TEST_F(LedgerWindowTest, RightClickShowsTheCalculator) {
    calculatorCloses();
    boxes.expectMessage("Income Information", Answer::OK);
    auto* w = open(MoneySchool::Max);
    boxes.verifyAllUsed();
    // Coming back reads the ledger again; that it is empty was said already.
    QTest::mouseRelease(w->lblBalance, Qt::RightButton);
    QTest::mouseRelease(w->lblBalance, Qt::LeftButton);
    EXPECT_EQ(boxes.modalWindows(), QStringList{"frmCalc"});
    EXPECT_EQ(boxes.shown().size(), 1u);
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3, 60, 1, "5")});
    }
    QTest::mouseRelease(w->lblInfo, Qt::RightButton);
    EXPECT_EQ(boxes.modalWindows(), (QStringList{"frmCalc", "frmCalc"}));
    EXPECT_EQ(keys(w), QStringList{"\u00BB1"});
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// The Menu key and Shift+F10 on the ledger's list show the calculator, as
// its right button does.
TEST_F(LedgerWindowTest, TheMenuKeyAndShiftF10ShowTheCalculatorAsTheRightButtonDoes) {
    calculatorCloses();
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3, 57, 1, "5")});
    }
    auto* w = open(MoneySchool::Jo);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->ListView1->setFocus();
    ASSERT_TRUE(w->ListView1->hasFocus());
    MenuKeyAsX(w->ListView1);
    EXPECT_EQ(boxes.modalWindows(), QStringList{"frmCalc"});
    w->ListView1->setFocus();
    ChordAsX(w->ListView1, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(boxes.modalWindows(), (QStringList{"frmCalc", "frmCalc"}));
    boxes.verifyAllUsed();
}

// A family of a long name and a tuition of five figures, with rows as wide as
// their fields go: the window stands on the 1024 x 768 screen with Esc inside it,
// and the grid shows every column whole, headings and widest cells, beside no
// empty room.
TEST_F(LedgerWindowTest, TheWindowFitsTheScreenAndShowsEveryColumnWhole) {
    {
        DirectPostingWrites setUp;
        FamilyRecord f = s.env.school.readRecords<FamilyRecord>(s.families()).at(0);
        f.Name = legacy::padTo(QStringLiteral("Miller, Anthony & Sandra"), 30);
        f.Tuition = money("12345.67");
        s.env.school.writeFile(s.families(), f.encode());
        s.env.school.appendRecords(
            s.ledger(MoneySchool::Bakers),
            QList<AccountLedgerEntry>{entry(Sep3, 1, "12345.67", "September Tuitio"),
                                      entry(Sep3 + 30, 3, "1234.56", "Costume Deposit2")});
        s.env.school.appendRecords(
            s.trans(), QList<TransactionRecord>{
                           transaction(Sep3 + 1, -45, 1, "12345.67", "13580.23", 5,
                                       "REF-0123456789AB", "Memo 1234567"),
                           transaction(Sep3 + 31, -45, 3, "1234.56", "1234.56", 7,
                                       "Bank 9876543210X", "Deposit Dec.")});
    }
    auto* w = open(MoneySchool::Bakers);
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), "Account Ledger of Anthony & Sandra Miller");
    EXPECT_EQ(w->lblCurrentTuition->text(),
              "Current Tuition of Anthony & Sandra Miller: $12,345.67");
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 4);
    ExpectWholeColumns(w->ListView1, w);
    const QRect esc(w->btnEsc->mapTo(w, QPoint(0, 0)), w->btnEsc->size());
    EXPECT_TRUE(w->rect().contains(esc));
    // The grid reaches across the window: nothing stands empty beside it.
    const QMargins margins = w->centralWidget()->layout()->contentsMargins();
    EXPECT_EQ(w->ListView1->width(), w->centralWidget()->width() - margins.left() - margins.right());
    boxes.verifyAllUsed();
}

// The balance panel stands beside the narrowed grid: the window keeps its size, Esc its
// place, and the twenty lines show whole; the grid keeps its width.
TEST_F(LedgerWindowTest, BalancesKeepTheWindowAndEscWhereTheyAre) {
    {
        DirectPostingWrites setUp;
        s.env.school.appendRecords(s.trans(), QList<TransactionRecord>{paid(Sep3, 57, 1, "5")});
    }
    s.setStored(MoneySchool::Jo, 1, "-1234.56", "-");
    auto* w = open(MoneySchool::Jo);
    QApplication::processEvents();
    const QSize size = w->size();
    const QRect esc = w->btnEsc->geometry();
    const int gridWidth = w->ListView1->width();
    EXPECT_GE(gridWidth, twipsToPixels(9510));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w->mnuBalances_Click();
        QApplication::processEvents();
        EXPECT_EQ(w->size(), size);
        EXPECT_EQ(w->btnEsc->geometry(), esc);
        EXPECT_EQ(w->ListView1->width(), twipsToPixels(6790));
        ASSERT_TRUE(w->Label1->isVisible());
        EXPECT_FALSE(w->lblInfo->isVisible());
        EXPECT_EQ(w->Label1->text().count('\n'), 20);
        EXPECT_TRUE(w->Label1->text().startsWith(" 1 TUITION    -1,234.56\n"));
        const QRect panel = w->Label1->geometry();
        EXPECT_GE(panel.width(), w->Label1->sizeHint().width());
        EXPECT_GE(panel.height(), w->Label1->sizeHint().height());
        EXPECT_FALSE(panel.intersects(w->ListView1->geometry()));
        EXPECT_FALSE(panel.intersects(esc));
        EXPECT_TRUE(w->centralWidget()->rect().contains(panel));

        w->mnuBalances_Click();
        QApplication::processEvents();
        EXPECT_EQ(w->size(), size);
        EXPECT_EQ(w->btnEsc->geometry(), esc);
        EXPECT_EQ(w->ListView1->width(), gridWidth);
        EXPECT_FALSE(w->Label1->isVisible());
        EXPECT_TRUE(w->lblInfo->isVisible());
    }
    boxes.verifyAllUsed();
}
