/*
 * Drives the window that changes or voids a posted payment and checks the files, the balances and
 * the questions asked on the way. ChangeSchool posts two payments, opens the window on one of them
 * as the ledger would, and lets a test edit the boxes. Save then runs through the warning when
 * money changes, the void question when the amount is 0, and the write. Dialog answers are
 * scripted: an expected box must be queued before the step that opens it, and verifyAllUsed proves
 * it was shown. Other tests repeat the work by keyboard, from the ledger and under failing writes.
 */
#include "core/data/transactionfile.h"
#include "core/windows/navigator.h"
#include "income/payments.h"
#include "income/windows/frmAcctLedger.h"
#include "income/windows/frmChangePayment.h"
#include "moneyschool.h"
#include "paymentsteps.h"
#include "support/typing.h"

#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <functional>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

const char* const Warning = "WARNING! - Apportionment Warning!";
const char* const Done = "Brelvano Ok . . .";

// Jo's payment of 50.00 by check 1001 in category 1, which it paid ("P"),
// is transaction 1; the family's payment of 30.00 in category 3 is number 2.
// The income date is Sep 10 2024 by now.
struct ChangeSchool {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    // Counts openings of the help window, which a refused amount brings up.
    int helps = 0;

    ChangeSchool() {
        s.ctx.helpWindow = [this] { ++helps; };
        // The debts come first, as each posting below pays one off: 50 for Jo, 30 for the Bakers.
        s.setStored(MoneySchool::Jo, 1, "50", "+");
        s.setStored(MoneySchool::Bakers, 3, "30", "+");
        TransactionRecord p;
        p.Reference = "1001";
        p.TotalPaid = money("50");
        p.Method = 3;
        p.Memo = "SEPT";
        p.ApportionClass[1] = 11;
        p.ApportionAmount[1] = money("50");
        s.show(MoneySchool::Jo);
        // The numbers returned, 1 and 2, are the ones that open() is given later. The record p is
        // used again for the family with a new total, so both payments start from the same
        // reference, method and memo.
        EXPECT_EQ(
            PostAllocation(s.ctx, AllocationRecord(s.st, p, 1, money("50"), "0"), money("50"), "P"),
            1);
        p.TotalPaid = money("30");
        s.show(MoneySchool::Bakers);
        EXPECT_EQ(PostAllocation(s.ctx, AllocationRecord(s.st, p, 3, money("30"), "0.13"),
                                 money("30"), "Z"),
                  2);
        // Moved on only after both postings, so that their own date, Sep 3, differs from the
        // income date and a test can tell which of the two the window used.
        s.st.setIncomeDate(QDate(2024, 9, 10));
    }

    // The window learns its transaction from handOver, so number and caller are set first.
    // Form_Load is called directly and the window is not shown; tests that need the focus call
    // show() themselves.
    std::unique_ptr<frmChangePayment> open(MoneySchool::Account a, int number) {
        s.show(a);
        s.st.handOver.CallerCode2 = "Ledger";
        s.st.handOver.HandOverValue = number;
        auto w = std::make_unique<frmChangePayment>(s.ctx);
        w->Form_Load();
        return w;
    }
    // Reads the file anew on each call; transaction n is the n-th record, counted from 1.
    TransactionRecord stored(int n) const {
        return s.env.school.readRecords<TransactionRecord>(s.trans()).at(n - 1);
    }
};

// Inheriting ChangeSchool puts s, boxes and open() within direct reach of a test. The tests that
// loop over cases make a ChangeSchool of their own for every round instead.
struct ChangeWindowTest : ::testing::Test, ChangeSchool {};

} // namespace

TEST_F(ChangeWindowTest, OpensOnTheTransaction) {
    auto w = open(MoneySchool::Jo, 1);
    EXPECT_EQ(w->windowTitle(), "Change A Payment");
    EXPECT_EQ(w->txtCheckAmnt->text(), "50");
    EXPECT_EQ(w->txtReference->text(), "1001");
    EXPECT_EQ(w->txtMemo->text(), "SEPT");
    EXPECT_EQ(w->txtPayment->text(), "50");
    EXPECT_EQ(w->lstBalWindow->count(), 20);
    // Rows count from 0 and categories from 1, so row 0 is category 1.
    EXPECT_EQ(w->lstBalWindow->currentRow(), 0);
    EXPECT_EQ(w->lblTrans->text(), "Trans No \n 1");
    EXPECT_EQ(w->lblTodayDate->text(),
              "The payment date will be Sep 03 2024 unless you click here.");
    // Filling the boxes on opening must not count as a change, or leaving an untouched window
    // would ask to save.
    EXPECT_FALSE(w->changed());
}

// Change and void as a table over the files.
TEST_F(ChangeWindowTest, ChangesAndVoidsOverTheFiles) {
    struct Case {
        const char* name;
        MoneySchool::Account account;
        int number;
        // Runs between opening and Save; it also queues the boxes that Save will bring up.
        std::function<void(ChangeSchool&, frmChangePayment&)> edit;
        // False requires all three files to be the same byte for byte; true allows only the record
        // of this transaction to change in the transaction file.
        bool written;
        // Checks of the files afterwards.
        std::function<void(ChangeSchool&)> check;
    };
    using T = ChangeSchool;
    using W = frmChangePayment;
    const Case cases[] = {
        {"memo only", MoneySchool::Jo, 1,
         [](T& t, W& w) {
             // No money moves, so Save goes straight to the success box without the warning.
             w.txtMemo->setText("OCT");
             t.boxes.expectMessage(Done);
         },
         true,
         [](T& t) {
             const auto r = t.stored(1);
             EXPECT_EQ(r.Memo.trimmed(), "OCT");
             EXPECT_EQ(r.Amount, money("50"));
             EXPECT_EQ(r.TransDate, Sep3);
             EXPECT_EQ(r.ApportionClass[1], 11);
             // The payment was posted with status P; after the change category 1 stands at zero
             // with Z.
             EXPECT_EQ(t.s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("Z")));
         }},
        {"50.00 to 40.00", MoneySchool::Jo, 1,
         [](T& t, W& w) {
             w.txtPayment->setText("40");
             t.boxes.expectMessage(Warning, Answer::OK).expectMessage(Done);
         },
         true,
         [](T& t) {
             EXPECT_EQ(t.stored(1).Amount, money("40"));
             EXPECT_EQ(t.stored(1).Method, 3);
             // The old 50 is taken back and 40 paid instead: 0 + 50 - 40 leaves 10 due, marked +.
             EXPECT_EQ(t.s.stored(MoneySchool::Jo, 1), std::make_pair(money("10"), QString("+")));
         }},
        {"40.00 cancelled at the warning",
         MoneySchool::Jo,
         1,
         [](T& t, W& w) {
             w.txtPayment->setText("40");
             t.boxes.expectMessage(Warning, Answer::Cancel);
         },
         false,
         {}},
        {"moved from category 1 to 2", MoneySchool::Jo, 1,
         [](T& t, W& w) {
             w.lstBalWindow->setCurrentRow(1);
             // The double-click chooses the new category and asks at once, as category 2 has
             // nothing due. Save itself then shows no apportionment warning.
             t.boxes.expectMessage("Changing A Payment Category . . .", Answer::OK,
                                   "no balance due");
             w.lstBalWindow_DblClick(1);
             t.boxes.expectMessage(Done);
         },
         true,
         [](T& t) {
             const auto r = t.stored(1);
             EXPECT_EQ(r.Category, 2);
             EXPECT_EQ(r.Amount, money("50"));
             // The tax is part of the amount, so it comes from dividing by 1.07, not from taking
             // 7% of 50, which would give 3.50.
             EXPECT_EQ(r.Tax, money("3.2710")); // 50 at 0.07: net 46.7290
             // Category 1 owes its 50 again, and category 2, which owed nothing, goes to 0 - 50 =
             // -50, marked -.
             EXPECT_EQ(t.s.stored(MoneySchool::Jo, 1), std::make_pair(money("50"), QString("+")));
             EXPECT_EQ(t.s.stored(MoneySchool::Jo, 2), std::make_pair(money("-50"), QString("-")));
         }},
        {"amount 0, void confirmed", MoneySchool::Jo, 1,
         [](T& t, W& w) {
             w.txtPayment->setText("0");
             t.boxes.expectMessage(Warning, Answer::OK)
                 .expectMessage("Void A Payment", Answer::OK,
                                "About to Void this Payment Transaction!")
                 .expectMessage(Done);
         },
         true,
         [](T& t) {
             // A void empties the record but keeps its place, so later transaction numbers do not
             // shift and the count stays 2. The old owner survives in the memo (S-57). Method and
             // apportionment are kept, and the date in the reference is the payment's own, not the
             // income date Sep 10.
             const auto r = t.stored(1);
             EXPECT_EQ(r.AccountRef, 0);
             EXPECT_EQ(r.Category, 0);
             EXPECT_EQ(r.Amount, Currency());
             EXPECT_EQ(r.TotalPaid, Currency());
             EXPECT_EQ(r.Reference.trimmed(), "Void 09/03/2024");
             EXPECT_EQ(r.Memo.trimmed(), "Void S-57");
             EXPECT_EQ(r.Method, 3);
             EXPECT_EQ(r.ApportionClass[1], 11);
             EXPECT_EQ(t.s.st.files.TransactionCount, 2);
             EXPECT_EQ(t.s.stored(MoneySchool::Jo, 1), std::make_pair(money("50"), QString("+")));
         }},
        {"amount 0, void cancelled",
         MoneySchool::Jo,
         1,
         [](T& t, W& w) {
             w.txtPayment->setText("0");
             t.boxes.expectMessage(Warning, Answer::OK)
                 .expectMessage("Void A Payment", Answer::Cancel);
         },
         false,
         {}},
        {"nothing changed", MoneySchool::Jo, 1, [](T&, W&) {}, false, {}},
        {"a negative amount", MoneySchool::Jo, 1,
         [](T& t, W& w) {
             // Save shows the warning and opens the help window, but no success box follows.
             w.txtPayment->setText("-5");
             t.boxes.expectMessage(Warning, Answer::OK);
         },
         false, [](T& t) { EXPECT_EQ(t.helps, 1); }},
        {"a total of 8000.01", MoneySchool::Jo, 1,
         [](T& t, W& w) {
             // Setting the text is enough to have the total refused: the box is emptied at once,
             // before Save is called.
             w.txtCheckAmnt->setText("8000.01");
             EXPECT_EQ(w.txtCheckAmnt->text(), "");
             (void)t;
         },
         false, [](T& t) { EXPECT_EQ(t.helps, 1); }},
        {"the date label clicked", MoneySchool::Jo, 1,
         [](T& t, W& w) {
             w.lblTodayDate_Click();
             EXPECT_EQ(w.lblTodayDate->text(), "This changed Payment Date\nwill be Sep 10 2024.");
             w.txtReference->setText("1002");
             t.boxes.expectMessage(Done);
         },
         true,
         [](T& t) {
             // Adding to a date counts days, so seven on from Sep 3 is Sep 10, the income date.
             EXPECT_EQ(t.stored(1).TransDate, Sep3 + 7);
             EXPECT_EQ(t.stored(1).Reference.trimmed(), "1002");
         }},
        {"a family payment", MoneySchool::Bakers, 2,
         [](T& t, W& w) {
             w.txtPayment->setText("20");
             w.txtCheckAmnt->setText("20");
             t.boxes.expectMessage(Warning, Answer::OK).expectMessage(Done);
         },
         true,
         [](T& t) {
             const auto r = t.stored(2);
             // The family's account number is stored as a negative, the student's as a positive
             // one.
             EXPECT_EQ(r.AccountRef, -45);
             EXPECT_EQ(r.Amount, money("20"));
             EXPECT_EQ(r.TotalPaid, money("20"));
             EXPECT_EQ(r.Tax, money("2.3009")); // 20 at 0.13: net 17.6991
             EXPECT_EQ(t.s.stored(MoneySchool::Bakers, 3),
                       std::make_pair(money("10"), QString("+")));
             EXPECT_EQ(t.stored(1).AccountRef, 57); // Jo's untouched
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeSchool t;
        const QByteArray trans = t.s.bytes(t.s.trans());
        const QByteArray students = t.s.bytes(t.s.students());
        const QByteArray families = t.s.bytes(t.s.families());
        auto w = t.open(c.account, c.number);
        c.edit(t, *w);
        w->cmdSave_Click();
        t.boxes.verifyAllUsed();
        if (!c.written) {
            EXPECT_EQ(t.s.bytes(t.s.trans()), trans);
            EXPECT_EQ(t.s.bytes(t.s.students()), students);
            EXPECT_EQ(t.s.bytes(t.s.families()), families);
        } else {
            const QByteArray after = t.s.bytes(t.s.trans());
            const int n = c.number;
            // Records are 330 bytes long. For transaction 2 the first 330 bytes must match and
            // nothing follows; for 1 nothing precedes and everything from byte 330 on must match.
            // The equal size rules out an appended record.
            EXPECT_EQ(after.size(), trans.size());
            EXPECT_EQ(after.left((n - 1) * 330), trans.left((n - 1) * 330));
            EXPECT_EQ(after.mid(n * 330), trans.mid(n * 330));
        }
        // Calling an empty std::function would throw, and some cases have no check.
        if (c.check)
            c.check(t);
    }
}

// A keyboard user moves a payment to another category: Down to it and Enter
// choose it as a double-click does (its warning, then the memo box takes the
// keys), and Save stores the move.
TEST_F(ChangeWindowTest, TheKeysMoveAPaymentToAnotherCategory) {
    auto w = open(MoneySchool::Jo, 1);
    w->show();
    w->lstBalWindow->setFocus();
    ASSERT_EQ(w->lstBalWindow->currentRow(), 0);
    KeyAsX(w->lstBalWindow, Qt::Key_Down);
    // Queued before the key, since the box opens while Enter is being handled.
    boxes.expectMessage("Changing A Payment Category . . .", Answer::OK, "no balance due");
    KeyAsX(w->lstBalWindow, Qt::Key_Return);
    boxes.verifyAllUsed();
    // Asked of the window, not of QApplication, so it holds even when the window is not the active
    // one.
    EXPECT_EQ(w->focusWidget(), w->txtMemo);
    EXPECT_TRUE(w->changed());
    boxes.expectMessage(Done);
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(stored(1).Category, 2);
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("50"), QString("+")));
}

// A card's 16-digit reference reads whole in its box, first digit too, and
// 16 letters in capitals.
TEST_F(ChangeWindowTest, EveryBoxShowsItsWholeField) {
    auto w = open(MoneySchool::Jo, 1);
    ExpectTheChangeBoxesShowTheirFieldsWhole(*w);
}

// Esc or the close box on a change not saved asks first: Yes saves it, No lets
// it go, Cancel stays with what was typed; an untouched window just closes.
TEST_F(ChangeWindowTest, LeavingAChangeNotSavedAsksFirst) {
    ExpectLeavingAChangeAsksFirst(
        s, [this] { return open(MoneySchool::Jo, 1); }, 1, "SEPT", "OCT");
}

TEST_F(ChangeWindowTest, ARefusedTotalLeavesTheBoxesAsTheyWere) {
    // The help count is passed as a function, so the helper reads its current value rather than a
    // copy made here.
    ExpectARefusedTotalLeavesTheBoxes(
        s, [this] { return open(MoneySchool::Jo, 1); }, [this] { return helps; }, 1, "50");
    // The memo's change moved no money: Jo's payment still pays category 1.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("Z")));
}

// A right click asks for the posting date, which the record windows follow;
// the label shows the transaction's own date again until it is clicked.
TEST_F(ChangeWindowTest, TheRightClickSetsTheIncomeDate) {
    auto w = open(MoneySchool::Jo, 1);
    QDate followed;
    QObject::connect(&s.st, &ProgramState::incomeDateChanged, w.get(),
                     [&](const QDate& d) { followed = d; });
    boxes.expectInput("Enter Ledger Posting Date", QString("09/20/2024"));
    w->lblTodayDate_RightClick();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.st.incomeDate(), QDate(2024, 9, 20));
    EXPECT_EQ(followed, QDate(2024, 9, 20));
    EXPECT_EQ(w->lblTodayDate->text(),
              "The payment date will be Sep 03 2024 unless you click here.");
    w->lblTodayDate_Click();
    EXPECT_EQ(w->lblTodayDate->text(), "This changed Payment Date\nwill be Sep 20 2024.");
}

// The date label is reached by Tab and answers the keys as it answers the
// mouse: the Menu key asks the posting date, Enter dates the change with it.
TEST_F(ChangeWindowTest, TheKeysDateTheChangeAsTheClicksDo) {
    auto w = open(MoneySchool::Jo, 1);
    w->show();
    // QApplication::focusWidget is null until one of the program's windows is active, so the Tab
    // loop needs this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->txtPayment->setFocus();
    // Stops at the label or after ten presses; the limit keeps a label missing from the Tab order
    // from hanging the test.
    for (int i = 0; i < 10 && QApplication::focusWidget() != w->lblTodayDate; ++i)
        KeyAsX(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->lblTodayDate);
    EXPECT_NE(w->lblTodayDate->frameShape(), QFrame::NoFrame); // the focus shows
    boxes.expectInput("Enter Ledger Posting Date", QString("09/20/2024"));
    MenuKeyAsX(w->lblTodayDate);
    boxes.verifyAllUsed();
    EXPECT_EQ(s.st.incomeDate(), QDate(2024, 9, 20));
    // A typed blank does here what a click does, and takes the income date just set.
    TypeInto(w->lblTodayDate, " ");
    EXPECT_EQ(w->lblTodayDate->text(), "This changed Payment Date\nwill be Sep 20 2024.");
    w->txtReference->setText("1002");
    boxes.expectMessage(Done);
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(stored(1).TransDate, Sep3 + 17);
}

// A failed write: files and balances as before, no success message, the window stays.
TEST_F(ChangeWindowTest, AFailedWriteKeepsTheWindow) {
    // Save makes several writes; each round fails another one, from the first to the fourth.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ChangeSchool t;
        const QByteArray trans = t.s.bytes(t.s.trans());
        const QByteArray students = t.s.bytes(t.s.students());
        auto w = t.open(MoneySchool::Jo, 1);
        // A copy, taken once the account is loaded, since the balances in memory must come through
        // the failure unchanged just as the files do.
        const auto balances = t.s.st.student.StudentBalances;
        int n = 0;
        // Set after the set-up postings, so n counts only writes made from here on.
        t.s.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        w->txtPayment->setText("40");
        t.boxes.expectMessage(Warning, Answer::OK).expectMessage("Data File Problem");
        w->cmdSave_Click();
        t.boxes.verifyAllUsed();
        EXPECT_FALSE(t.boxes.shownTitles().contains(Done));
        EXPECT_EQ(t.s.bytes(t.s.trans()), trans);
        EXPECT_EQ(t.s.bytes(t.s.students()), students);
        EXPECT_EQ(t.s.st.student.StudentBalances, balances);
        EXPECT_EQ(w->txtPayment->text(), "40");
    }
}

// Opened from the ledger by a double-click on a payment row; Save returns to
// a ledger built again that shows the change.
TEST_F(ChangeWindowTest, FromTheLedgerAndBack) {
    // A local object whose address goes into the longer-lived ctx, which is why the pointer is
    // cleared at the end.
    Navigator nav(s.st);
    s.ctx.navigator = &nav;
    frmAcctLedger::registerWith(nav, s.ctx);
    frmChangePayment::registerWith(nav, s.ctx);
    s.show(MoneySchool::Jo);
    auto* ledger = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
    ledger->show();
    QApplication::processEvents(); // the rebuild once shown
    ASSERT_EQ(ledger->ListView1->topLevelItemCount(), 1);
    ledger->ListView1->setCurrentItem(ledger->ListView1->topLevelItem(0));
    ledger->ListView1_DblClick();
    auto* w = qobject_cast<frmChangePayment*>(nav.window("frmChangePayment"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtPayment->text(), "50");
    EXPECT_EQ(s.st.handOver.CallerCode2, "Ledger");
    w->txtPayment->setText("45");
    boxes.expectMessage(Warning, Answer::OK).expectMessage(Done);
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_TRUE(s.st.handOver.CallerCode2.isEmpty());
    auto* again = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
    ASSERT_TRUE(again);
    // From here on the old ledger serves only as an address to compare with; it must not be used
    // as a window.
    EXPECT_NE(again, ledger);
    EXPECT_TRUE(again->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(again->lblTotalPayments->text(), "$45.00");
    // The windows the navigator made go with it.
    nav.unload("frmAcctLedger");
    nav.unload("frmChangePayment");
    // Objects released with deleteLater go only when this event is delivered; sending it here
    // removes them while nav and the context still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.ctx.navigator = nullptr;
}

// The warning's last line sends the user to a Cancel button that is there: its
// own for a change, the void question's for a void. Cancel there writes nothing.
TEST_F(ChangeWindowTest, TheWarningNamesTheCancelThatIsThere) {
    struct Case {
        const char* amount;
        const char* where;              // the end of the warning's last line
        platform::Buttons warningButtons;
        const char* cancelledIn;        // the box answered Cancel
    };
    const Case cases[] = {
        {"40", "click the Cancel button in this Dialog Box.", platform::Buttons::OKCancel, Warning},
        {"0", "click the Cancel button in the next Dialog Box.", platform::Buttons::OK, "Void A Payment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ChangeSchool t;
        const QByteArray trans = t.s.bytes(t.s.trans());
        auto w = t.open(MoneySchool::Jo, 1);
        w->txtPayment->setText(c.amount);
        if (c.warningButtons == platform::Buttons::OKCancel)
            t.boxes.expectMessage(Warning, Answer::Cancel, c.where);
        else
            t.boxes.expectMessage(Warning, Answer::OK, c.where).expectMessage(c.cancelledIn, Answer::Cancel);
        w->cmdSave_Click();
        t.boxes.verifyAllUsed();
        const auto& shown = t.boxes.shown();
        ASSERT_FALSE(shown.empty());
        // front() is the warning and back() the last box shown; for 40 they are the same box.
        EXPECT_EQ(shown.front().buttons, c.warningButtons);
        EXPECT_TRUE(shown.front().text.endsWith(c.where));
        // The box the line sends the user to offers Cancel.
        EXPECT_EQ(shown.back().title, c.cancelledIn);
        EXPECT_EQ(shown.back().buttons, platform::Buttons::OKCancel);
        EXPECT_EQ(t.s.bytes(t.s.trans()), trans);
    }
}

// A letter typed among the figures of the new amount is refused; the figures
// are saved.
TEST_F(ChangeWindowTest, TheAmountBoxRefusesTypedLetters) {
    auto w = open(MoneySchool::Jo, 1);
    // The letters fall away and 4 and 0 remain, so Save treats it as the change from 50 to 40.
    TypeAmongLetters(s, *w, "4a0x", "40");
    boxes.expectMessage(Warning, Answer::OK).expectMessage(Done);
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(stored(1).Amount, money("40"));
}
