#include "core/files/layouts/ledgerentry.h"
#include "core/values/legacy.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "income/windows/frmAcctLedger.h"
#include "income/windows/frmCharge.h"
#include "income/windows/frmPayment.h"
#include "moneyschool.h"
#include "paymentsteps.h"
#include "platform/titlewidth.h"
#include "support/folderbytes.h"
#include "support/pipeinplace.h"
#include "support/places.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <optional>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

struct PaymentWindowTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;

    std::unique_ptr<frmPayment> open(MoneySchool::Account a) {
        s.show(a);
        auto w = std::make_unique<frmPayment>(s.ctx);
        w->Form_Load();
        return w;
    }
    QList<TransactionRecord> transactions() const {
        return s.env.school.readRecords<TransactionRecord>(s.trans());
    }
};

// The payment window on account a of school, as its record window opens it through nav.
frmPayment* OpenThrough(Navigator& nav, MoneySchool& school, MoneySchool::Account a) {
    school.ctx.navigator = &nav;
    frmPayment::registerWith(nav, school.ctx);
    school.show(a);
    return qobject_cast<frmPayment*>(nav.window("frmPayment"));
}

} // namespace

TEST_F(PaymentWindowTest, LoadShowsTheAccountTheCategoriesAndTheNextNumber) {
    s.setStored(MoneySchool::Jo, 3, "-25", "-");
    auto w = open(MoneySchool::Jo);
    EXPECT_EQ(w->windowTitle(), "Enter A Payment for Jo Smith");
    ASSERT_EQ(w->lstBalWindow->count(), 20);
    EXPECT_EQ(w->lstBalWindow->item(2)->text(), " 3 COSTUMES     -$25.00");
    EXPECT_EQ(w->lstBalWindow->currentRow(), -1);
    EXPECT_EQ(w->txtTransNum->text(), " 1");
    EXPECT_EQ(w->lblBalance->text(), " Balance -$25.00");
    EXPECT_EQ(w->lblIncDate->text(), "Sep 03 2024");
    EXPECT_EQ(w->cboCharge->count(), 4);
    EXPECT_FALSE(w->cboCharge->isEnabled());
    EXPECT_FALSE(w->optCash->isChecked() || w->optCheck->isChecked() || w->optCharge->isChecked());
    s.st.setIncomeDate(QDate(2024, 9, 1));
    EXPECT_EQ(w->lblIncDate->text(), "Income Date\nSep 01 2024");
    EXPECT_EQ(open(MoneySchool::Bakers)->windowTitle(), "Enter A Payment for Lee Baker");
}

// A 107.00 cash payment in a category taxed at 7%, for a student and a family.
TEST_F(PaymentWindowTest, ACashPaymentAsStored) {
    for (auto a : {MoneySchool::Jo, MoneySchool::Bakers}) {
        SCOPED_TRACE(a);
        s.setStored(a, 5, "107", "+");
        auto w = open(a);
        w->optCash->click();
        EXPECT_EQ(w->txtReference->text(), "Cash");
        EXPECT_FALSE(w->txtReference->isEnabled());
        EXPECT_EQ(w->Label6->text(), "TOTAL Cash");
        w->txtCheckAmnt->setText("107.00");
        boxes.expectMessage("Category Status?", Answer::No, "Record this category as PAID?");
        Allocate(*w, 5, "107");
        boxes.verifyAllUsed();
        EXPECT_EQ(w->windowTitle(), "This Payment Has Been Recorded");
        EXPECT_EQ(w->Label3->text(), " Amount: $100.00 + Tax: $7.00");
        const TransactionRecord t = transactions().last();
        EXPECT_EQ(t.AccountRef, a == MoneySchool::Jo ? 57 : -45);
        EXPECT_EQ(t.Reference.trimmed(), "Cash");
        EXPECT_EQ(t.Method, 4);
        EXPECT_EQ(t.Amount, money("107"));
        EXPECT_EQ(t.Tax, money("7"));
        EXPECT_EQ(t.TotalPaid, money("107"));
        EXPECT_EQ(t.Category, 5);
        EXPECT_EQ(t.TransDate, 45538);
        EXPECT_EQ(s.stored(a, 5), std::make_pair(Currency(), QString("Z")));
        EXPECT_EQ(w->lblBalance->text(), " Balance $0.00");
    }
}

// 60.00 then 40.00 of a 100.00 check: two transactions of one payment.
TEST_F(PaymentWindowTest, ATotalSpreadOverTwoCategories) {
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    s.setStored(MoneySchool::Jo, 5, "100", "+");
    auto w = open(MoneySchool::Jo);
    PaySixtyOfAHundredCheck(*w, "Sept");
    EXPECT_EQ(w->txtTransNum->text(), " 2");
    EXPECT_EQ(w->txtPayment->text(), "");
    EXPECT_EQ(w->Label3->text(), ""); // not taxed
    Allocate(*w, 5, "40");
    EXPECT_EQ(w->windowTitle(), "This Payment Has Been Recorded");
    EXPECT_TRUE(w->recorded());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    const auto all = transactions();
    ASSERT_EQ(all.size(), 2);
    for (const auto& t : all) {
        EXPECT_EQ(t.TotalPaid, money("100"));
        EXPECT_EQ(t.Reference.trimmed(), "1001");
        EXPECT_EQ(t.Method, 3);
    }
    EXPECT_EQ(all[0].Memo.trimmed(), "Sept");
    EXPECT_EQ(all[1].Memo.trimmed(), "");
    EXPECT_EQ(all[1].Tax, money("2.6168")); // 40 at 7%
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("30"), QString("+")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 5), std::make_pair(money("60"), QString("+")));
}

// A check's reference and memo typed or pasted over "1001" and "Sept", then
// 60.00 of it allocated: the transaction holds what typing lets in; a letter
// the file cannot hold, or a paste past the memo's 12 letters, is refused with
// one box and the box keeps what it held.
TEST_F(PaymentWindowTest, ReferenceAndMemoAreStoredAsTypingLetsIn) {
    const QString letter = QString::fromUtf8("\u0141");
    const QString fullWidthOne = QString::fromUtf8("\uFF11");
    const struct {
        bool paste; // else typed
        QString reference, memo;
        QByteArray storedReference, storedMemo;
        QStringList boxes; // the letters boxes name, in order
        bool memoTooLong = false;
    } cases[] = {
        {true, "10\r\n01", "TAP\r\nSHOE", "100110 01       ", "SeptTAP SHOE", {}},
        {true, "2", "TAP\r\nSHOES", "10012           ", "Sept        ", {}, true},
        {true, "\t", QString("A") + QChar(0) + "B\x1b" "C\n", "1001            ",
         "SeptABC     ", {}},
        {true, QString::fromUtf8("N\u0141"), QString::fromUtf8("\u0141ukasz"),
         "1001            ", "Sept        ", {letter, letter}},
        {false, letter, fullWidthOne, "1001            ", "Sept        ", {letter, fullWidthOne}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo.toStdString());
        s.setStored(MoneySchool::Jo, 1, "90", "+");
        auto w = open(MoneySchool::Jo);
        w->optCheck->click();
        w->txtCheckAmnt->setText("100.00");
        w->txtReference->setText("1001");
        w->txtMemo->setText("Sept");
        for (const QString& named : c.boxes)
            boxes.expectMessage("Brelvano", Answer::OK,
                                "The letter \"" + named + "\" cannot be stored in Brelvano's files.");
        if (c.memoTooLong)
            boxes.expectMessage("Brelvano", Answer::OK, "it holds at most 12 characters.");
        if (c.paste) {
            PasteInto(s.env.fakes.clipboard, w->txtReference, c.reference);
            PasteInto(s.env.fakes.clipboard, w->txtMemo, c.memo);
        } else {
            TypeInto(w->txtReference, c.reference);
            TypeInto(w->txtMemo, c.memo);
        }
        boxes.verifyAllUsed();
        Allocate(*w, 1, "60");
        const TransactionRecord t = transactions().last();
        EXPECT_EQ(legacy::toCp1252(t.Reference), c.storedReference);
        EXPECT_EQ(legacy::toCp1252(t.Memo), c.storedMemo);
    }
}

// The status letter an allocation leaves, by what it pays of the balance.
TEST_F(PaymentWindowTest, StatusLetters) {
    struct Case {
        const char* what;
        int category;
        const char* balance;
        const char* paid;
        std::optional<Answer> paidQuestion; // "Record this category as PAID?"
        const char* after;
        const char* status;
    };
    const Case cases[] = {
        {"exactly, paid", 1, "90", "90", Answer::Yes, "0", "P"},
        {"exactly, not paid", 1, "90", "90", Answer::No, "0", "Z"},
        {"LATE FEE exactly", 4, "10", "10", std::nullopt, "0", "Z"},
        {"more", 1, "90", "100", std::nullopt, "-10", "-"},
        {"less", 1, "90", "50", std::nullopt, "40", "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.setStored(MoneySchool::Max, c.category, c.balance, "+");
        auto w = open(MoneySchool::Max);
        w->optCash->click();
        w->txtCheckAmnt->setText(c.paid);
        if (c.paidQuestion)
            boxes.expectMessage("Category Status?", *c.paidQuestion);
        Allocate(*w, c.category, c.paid);
        boxes.verifyAllUsed();
        EXPECT_EQ(s.stored(MoneySchool::Max, c.category),
                  std::make_pair(money(c.after), QString(c.status)));
    }
}

// A category never posted: the warning; No leaves a credit, Yes on a fixed
// category posts its amount first, Cancel chooses nothing.
TEST_F(PaymentWindowTest, NoChargeDue) {
    auto w = open(MoneySchool::Jo);
    w->optCheck->click();
    w->txtCheckAmnt->setText("100");
    w->txtReference->setText("77");
    boxes.expectMessage("Posting A Payment -- Warning", Answer::No, "There is no charge due!");
    Allocate(*w, 5, "100");
    boxes.verifyAllUsed();
    EXPECT_EQ(s.stored(MoneySchool::Jo, 5), std::make_pair(money("-100"), QString("-")));
    EXPECT_EQ(transactions().at(0).Tax, money("6.5421"));
    EXPECT_EQ(w->Label3->text(), " Amount: $93.46 + Tax: $6.54");

    auto f = open(MoneySchool::Bakers);
    f->optCash->click();
    f->txtCheckAmnt->setText("40");
    f->txtMemo->setText("RECITAL");
    boxes.expectMessage("Posting A Payment -- Warning", Answer::Yes)
        .expectMessage("Post A Charge?", Answer::Yes,
                       "This is a Fixed Category.  The fixed amount is\r\n$40.00.\r\nPost that amount?")
        .expectMessage("Category Status?", Answer::Yes);
    Allocate(*f, 2, "40");
    boxes.verifyAllUsed();
    const auto entries = s.env.school.readRecords<AccountLedgerEntry>(s.ledger(MoneySchool::Bakers));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Amount, money("40"));
    EXPECT_EQ(entries[0].Category, 2);
    EXPECT_EQ(entries[0].Description, "RECITAL         ");
    EXPECT_EQ(s.stored(MoneySchool::Bakers, 2), std::make_pair(Currency(), QString("P")));
    EXPECT_TRUE(f->recorded());

    auto g = open(MoneySchool::Max);
    g->optCash->click();
    g->txtCheckAmnt->setText("10");
    boxes.expectMessage("Posting A Payment -- Warning", Answer::Cancel);
    Allocate(*g, 3, "10");
    boxes.verifyAllUsed();
    EXPECT_EQ(g->chosenCategory(), 0);
    EXPECT_EQ(transactions().size(), 2);
}

// Tuition asked first; a bad charge typed closes the window, earlier
// allocations staying.
TEST_F(PaymentWindowTest, TheChargeOffersCanCloseTheWindow) {
    Navigator nav(s.st);
    s.ctx.navigator = &nav;
    s.setStored(MoneySchool::Jo, 5, "30", "+");
    frmPayment::registerWith(nav, s.ctx);
    auto* w = qobject_cast<frmPayment*>(nav.window("frmPayment"));
    ASSERT_TRUE(w);
    w->optCash->click();
    w->txtCheckAmnt->setText("50");
    boxes.expectMessage("Category Status?", Answer::Yes);
    Allocate(*w, 5, "30");
    boxes.expectMessage("Posting A Payment -- Warning", Answer::Yes)
        .expectMessage("Post A Charge?", Answer::No,
                       "This is a Tuition Category.\r\nJo Smith's tuition is $45.50.\r\nPost that amount?")
        .expectInput("Enter A Charge", QString("9000"),
                     "Carefully, enter a valid charge for TUITION  \r\n\r\nEntering an invalid amount");
    Allocate(*w, 1, "20");
    boxes.verifyAllUsed();
    EXPECT_EQ(transactions().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(s.ledger(MoneySchool::Jo)));
    EXPECT_EQ(nav.window("frmPayment") == w, false); // unloaded
}

// A total above 700 left by Tab is asked about; Esc or the close box on the
// question goes back to the total as typed, the caret at its end where the
// typing goes on; left again it is asked again, and Yes records that total.
TEST_F(PaymentWindowTest, EscOnTheLargeTotalQuestionKeepsTheTotal) {
    s.st.config.ConfigOptions[3] = "0"; // no receipt
    int count = 0;
    for (const auto how : {FakeDialogs::Dismissal::Escape, FakeDialogs::Dismissal::CloseBox}) {
        SCOPED_TRACE(how == FakeDialogs::Dismissal::Escape ? "Esc" : "close box");
        s.setStored(MoneySchool::Jo, 1, "750", "+");
        auto w = open(MoneySchool::Jo);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->optCash->click();
        w->txtCheckAmnt->setFocus();
        TypeInto(w->txtCheckAmnt, "750");
        boxes.expectMessageDismissed("Check Amount?", how, "Check Amount is 750.00.\r\nAre you sure?");
        KeyAsX(w->txtCheckAmnt, Qt::Key_Tab);
        boxes.verifyAllUsed();
        EXPECT_EQ(QApplication::focusWidget(), w->txtCheckAmnt);
        EXPECT_EQ(w->txtCheckAmnt->text(), "750");
        EXPECT_EQ(w->txtCheckAmnt->cursorPosition(), 3);
        EXPECT_EQ(w->remaining(), money("750"));
        TypeInto(w->txtCheckAmnt, ".00");
        boxes.expectMessage("Check Amount?", Answer::Yes, "Check Amount is 750.00.");
        KeyAsX(w->txtCheckAmnt, Qt::Key_Tab);
        boxes.verifyAllUsed();
        EXPECT_NE(QApplication::focusWidget(), w->txtCheckAmnt);
        boxes.expectMessage("Category Status?", Answer::Yes);
        Allocate(*w, 1, "750");
        boxes.verifyAllUsed();
        ASSERT_TRUE(w->recorded());
        const QByteArray trans = s.bytes(s.trans());
        ASSERT_EQ(trans.size(), ++count * TransactionRecord::Length);
        const int64_t raw = 7500000; // 750.0000
        const QByteArray amount(reinterpret_cast<const char*>(&raw), 8);
        EXPECT_EQ(trans.right(TransactionRecord::Length).mid(26, 8), amount); // TotalPaid
        EXPECT_EQ(trans.right(TransactionRecord::Length).mid(36, 8), amount); // Amount
    }
}

// "Post A Charge?" asked for a fixed category with no charge due: Cancel
// closes the window, nothing written; Esc and the close box go back to it
// with the total, memo, amount and line as typed, nothing written, and the
// next Save posts the charge and the payment.
TEST_F(PaymentWindowTest, EscOnPostAChargeKeepsTheAllocationTyped) {
    const struct {
        const char* what;
        std::optional<FakeDialogs::Dismissal> dismissed; // else Cancel clicked
    } cases[] = {
        {"Esc", FakeDialogs::Dismissal::Escape},
        {"the close box", FakeDialogs::Dismissal::CloseBox},
        {"Cancel", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MoneySchool school;
        FakeDialogs& asked = school.env.fakes.dialogs;
        Navigator nav(school.st);
        frmPayment* w = OpenThrough(nav, school, MoneySchool::Bakers);
        ASSERT_TRUE(w);
        w->show();
        w->optCash->click();
        w->txtCheckAmnt->setText("40");
        w->txtMemo->setText("RECITAL");
        const auto files = [&] {
            return school.bytes(school.ledger(MoneySchool::Bakers)) + school.bytes(school.trans()) +
                   school.bytes(school.families());
        };
        const QByteArray before = files();
        asked.expectMessage("Posting A Payment -- Warning", Answer::Yes);
        if (c.dismissed)
            asked.expectMessageDismissed("Post A Charge?", *c.dismissed, "This is a Fixed Category.");
        else
            asked.expectMessage("Post A Charge?", Answer::Cancel, "This is a Fixed Category.");
        Allocate(*w, 2, "40");
        asked.verifyAllUsed();
        EXPECT_EQ(files(), before);
        if (!c.dismissed) {
            EXPECT_NE(nav.window("frmPayment"), w); // closed and unloaded
            continue;
        }
        ASSERT_EQ(nav.window("frmPayment"), w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), "Enter A Payment for Lee Baker");
        EXPECT_EQ(w->txtCheckAmnt->text(), "40");
        EXPECT_EQ(w->txtMemo->text(), "RECITAL");
        EXPECT_EQ(w->txtPayment->text(), "40");
        EXPECT_EQ(ControlEvents::ChosenLine(w->lstBalWindow), 1);
        EXPECT_EQ(w->remaining(), money("40"));

        asked.expectMessage("Posting A Payment -- Warning", Answer::Yes)
            .expectMessage("Post A Charge?", Answer::Yes)
            .expectMessage("Category Status?", Answer::Yes);
        w->cmdSave_Click();
        asked.verifyAllUsed();
        const auto entries =
            school.env.school.readRecords<AccountLedgerEntry>(school.ledger(MoneySchool::Bakers));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].Category, 2);
        EXPECT_EQ(entries[0].Amount, money("40"));
        EXPECT_EQ(entries[0].Description, "RECITAL         ");
        const auto paid = school.env.school.readRecords<TransactionRecord>(school.trans());
        ASSERT_EQ(paid.size(), 1);
        EXPECT_EQ(paid[0].Category, 2);
        EXPECT_EQ(paid[0].Amount, money("40"));
        EXPECT_EQ(paid[0].AccountRef, -45);
        EXPECT_EQ(school.stored(MoneySchool::Bakers, 2), std::make_pair(Currency(), QString("P")));
        EXPECT_TRUE(w->recorded());
        nav.unload("frmPayment");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PaymentWindowTest, TheTotalBox) {
    auto w = open(MoneySchool::Jo);
    const int beeps = boxes.beeps();
    w->txtCheckAmnt->setText("0");
    EXPECT_EQ(w->txtCheckAmnt->text(), "0"); // on the way to 0.50
    EXPECT_EQ(boxes.beeps(), beeps);
    w->txtCheckAmnt_LostFocus(); // left so, it is no total
    EXPECT_EQ(w->txtCheckAmnt->text(), "");
    w->txtCheckAmnt->setText("8000.01");
    EXPECT_EQ(w->txtCheckAmnt->text(), ""); // at once
    EXPECT_EQ(boxes.beeps(), beeps + 2);
    w->txtCheckAmnt->setText("750");
    boxes.expectMessage("Check Amount?", Answer::No, "Check Amount is 750.00.\r\nAre you sure?");
    w->txtCheckAmnt_LostFocus();
    EXPECT_EQ(w->txtCheckAmnt->text(), "");
    w->txtCheckAmnt->setText("750");
    boxes.expectMessage("Check Amount?", Answer::Yes);
    w->txtCheckAmnt_LostFocus();
    w->txtCheckAmnt->setText("800");
    w->txtCheckAmnt_LostFocus(); // confirmed once for the window
    boxes.verifyAllUsed();
    EXPECT_EQ(w->remaining(), money("800"));
    // The card kinds set the method.
    w->optCharge->click();
    EXPECT_TRUE(w->cboCharge->isEnabled());
    w->cboCharge_Click(3);
    w->txtReference->setText("4111");
    s.setStored(MoneySchool::Jo, 1, "800", "+");
    boxes.expectMessage("Category Status?", Answer::Yes);
    Allocate(*w, 1, "800");
    boxes.verifyAllUsed();
    EXPECT_EQ(transactions().at(0).Method, 6); // Amer Exp
}

TEST_F(PaymentWindowTest, SaveRefusals) {
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    auto w = open(MoneySchool::Jo);
    w->txtCheckAmnt->setText("50");
    // No category chosen: a beep and the help, nothing written.
    QStringList helps;
    s.ctx.helpWindow = [&] { helps << s.st.help.HelpTitle; };
    const int beeps = boxes.beeps();
    w->cmdSave_Click();
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(helps, QStringList{"Entering A Payment"});
    // No option chosen and no reference: asked; No goes back.
    boxes.expectMessage("Have You Forgotten Something?", Answer::No);
    Allocate(*w, 1, "50");
    // More than the total: asked, No as the default.
    w->txtReference->setText("12");
    boxes.expectMessage("Amount Exceeds TOTAL PAID - You sure?", Answer::No,
                        "greater than the TOTAL PAID!");
    Allocate(*w, 1, "60");
    // No amount: the help, the list on its first line with none chosen.
    Allocate(*w, 1, "");
    EXPECT_EQ(ControlEvents::ChosenLine(w->lstBalWindow), -1);
    boxes.verifyAllUsed();
    EXPECT_EQ(boxes.shown().back().defaultButton, 2);
    EXPECT_TRUE(transactions().isEmpty());
    // A category not in use.
    Allocate(*w, 7, "50");
    EXPECT_EQ(w->chosenCategory(), 0);
    EXPECT_TRUE(transactions().isEmpty());
    // With no option the method is 0.
    Allocate(*w, 1, "40");
    ASSERT_EQ(transactions().size(), 1);
    EXPECT_EQ(transactions().at(0).Method, 0);
    // An over-allocation asked and taken: recorded with a negative rest.
    boxes.expectMessage("Amount Exceeds TOTAL PAID - You sure?", Answer::Yes);
    Allocate(*w, 1, "11");
    boxes.verifyAllUsed();
    EXPECT_TRUE(w->recorded());
    EXPECT_EQ(w->remaining(), money("-1"));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("39"), QString("+")));
}

TEST_F(PaymentWindowTest, PayAssistAppliesTheTotalToAMatchingBalance) {
    s.st.config.ConfigOptions[14] = "1";
    s.setStored(MoneySchool::Jo, 3, "45", "+");
    auto w = open(MoneySchool::Jo);
    w->optCheck->click();
    w->txtCheckAmnt->setText("45");
    w->txtReference->setText("300");
    boxes.expectMessage("Apply Payment?", Answer::No,
                        "There is an amount due in Category 3 COSTUMES of $45.00.\r\n\r\n"
                        "Would you like Brelvano to apply this payment of $45.00\r\n"
                        "to that balance for you?");
    w->txtMemo_GotFocus();
    w->txtMemo_GotFocus(); // asked once until the reference box is left again
    boxes.verifyAllUsed();
    EXPECT_TRUE(transactions().isEmpty());
    w->txtReference_LostFocus();
    boxes.expectMessage("Apply Payment?", Answer::Yes)
        .expectMessage("Category Status?", Answer::Yes);
    w->txtMemo_GotFocus();
    boxes.verifyAllUsed();
    ASSERT_EQ(transactions().size(), 1);
    EXPECT_EQ(transactions().at(0).Category, 3);
    EXPECT_EQ(transactions().at(0).Amount, money("45"));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(Currency(), QString("P")));
    EXPECT_TRUE(w->recorded());

    s.st.config.ConfigOptions[14] = "0"; // off: never asked
    auto off = open(MoneySchool::Jo);
    off->txtCheckAmnt->setText("45");
    off->txtMemo_GotFocus();
}

TEST_F(PaymentWindowTest, ATuitionPaymentSpreadOverTheClasses) {
    s.st.config.ConfigOptions[1] = "1";
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    auto w = open(MoneySchool::Jo);
    w->optCash->click();
    w->txtCheckAmnt->setText("90");
    boxes.expectMessage("Category Status?", Answer::Yes)
        .expectMessage("Apportion?", Answer::Yes,
                       "Allocate this payment equally among the student's 3 classes?");
    Allocate(*w, 1, "90.00");
    boxes.verifyAllUsed();
    const TransactionRecord t = transactions().at(0);
    EXPECT_EQ(t.ApportionClass[1], 11);
    EXPECT_EQ(t.ApportionClass[2], 12);
    EXPECT_EQ(t.ApportionClass[3], 14);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(t.ApportionAmount[i], money("30"));
    EXPECT_EQ(t.ApportionAmount[4], Currency());

    // No classes: not asked.
    s.setStored(MoneySchool::Max, 1, "90", "+");
    auto m = open(MoneySchool::Max);
    m->optCash->click();
    m->txtCheckAmnt->setText("50");
    Allocate(*m, 1, "50");
    boxes.verifyAllUsed();
}

// A failed write: nothing of the allocation counts and the window stays as it was.
TEST_F(PaymentWindowTest, AFailedAllocationChangesNothing) {
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    auto w = open(MoneySchool::Jo);
    w->optCash->click();
    w->txtCheckAmnt->setText("50");
    const QByteArray students = s.bytes(s.students());
    int n = 0;
    s.ctx.postingWriteFault = [&](const QString&) {
        return ++n == 3 ? WriteFault::Fail : WriteFault::None; // the record
    };
    boxes.expectMessage("Data File Problem", Answer::OK, "STUDENTS.DAT");
    Allocate(*w, 1, "50");
    s.ctx.postingWriteFault = {};
    boxes.verifyAllUsed();
    EXPECT_EQ(s.bytes(s.trans()), QByteArray());
    EXPECT_EQ(s.bytes(s.students()), students);
    EXPECT_EQ(w->remaining(), money("50"));
    EXPECT_EQ(w->txtTransNum->text(), " 1");
    EXPECT_EQ(s.st.files.TransactionCount, 0);
    EXPECT_EQ(s.st.student.StudentBalances[1], money("90"));
}

TEST_F(PaymentWindowTest, EscWarnsWhileMoneyIsUnallocated) {
    Navigator nav(s.st);
    frmPayment* w = OpenThrough(nav, s, MoneySchool::Jo);
    ASSERT_TRUE(w);
    w->txtCheckAmnt->setText("100");
    boxes.expectMessage("WARNING - Important Message - WARNING", Answer::Cancel,
                        "You must allocate the $100.00 or else");
    w->cmdEscape_Click();
    boxes.expectMessage("WARNING - Important Message - WARNING", Answer::OK)
        .expectMessage("Unallocated Balance", Answer::No, "You sure you want to exit?");
    w->cmdEscape_Click();
    EXPECT_EQ(nav.window("frmPayment"), w);
    boxes.expectMessage("WARNING - Important Message - WARNING", Answer::OK)
        .expectMessage("Unallocated Balance", Answer::Yes);
    w->cmdEscape_Click();
    boxes.verifyAllUsed();
    EXPECT_NE(nav.window("frmPayment"), w); // unloaded: the next opening is a new window
}

// Choosing how the money came moves nothing: the TOTAL box stays where the
// user clicks and the window keeps its size. After the first allocation the
// TOTAL and Reference boxes, locked, look as the style draws a disabled box.
// The window opens on the option Check with none chosen. The arrows choose
// the option they reach, as a click does: Right to Cash makes the reference
// "Cash" and locks it, and the payment is stored as cash. A figure typed there,
// where no box takes it, beeps.
TEST_F(PaymentWindowTest, TheArrowsChooseTheOptionTheyReach) {
    s.setStored(MoneySchool::Jo, 5, "107", "+");
    auto w = open(MoneySchool::Jo);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->optCheck);
    const int beeps = boxes.beeps();
    QTest::keyClick(w->optCheck, Qt::Key_1); // its text "1", as X types it
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(w->txtCheckAmnt->text(), "");
    EXPECT_FALSE(w->optCheck->isChecked());

    KeyAsX(w->optCheck, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), w->optCash);
    EXPECT_TRUE(w->optCash->isChecked());
    EXPECT_EQ(w->txtReference->text(), "Cash");
    EXPECT_FALSE(w->txtReference->isEnabled());
    EXPECT_EQ(w->Label6->text(), "TOTAL Cash");
    KeyAsX(w->optCash, Qt::Key_Left);
    EXPECT_TRUE(w->optCheck->isChecked());
    EXPECT_EQ(w->txtReference->text(), "");
    EXPECT_TRUE(w->txtReference->isEnabled());
    EXPECT_EQ(w->Label6->text(), "TOTAL Check");
    KeyAsX(w->optCheck, Qt::Key_Right);
    ASSERT_TRUE(w->optCash->isChecked());

    w->txtCheckAmnt->setText("107.00");
    boxes.expectMessage("Category Status?", Answer::No, "Record this category as PAID?");
    Allocate(*w, 5, "107");
    boxes.verifyAllUsed();
    const TransactionRecord t = transactions().last();
    EXPECT_EQ(t.Method, 4);
    EXPECT_EQ(t.Reference.trimmed(), "Cash");
    EXPECT_EQ(t.TotalPaid, money("107"));
}

// The window opens on the option Check with none chosen, and every arrow and
// Enter act there: an arrow that reaches no other option chooses Check, one
// that reaches another chooses that; Enter chooses as a click does and goes on
// to the TOTAL box. Charge, however it is reached, gives the card list the
// keys and keeps them there. Keys as X sends them, to whatever has the focus.
TEST_F(PaymentWindowTest, TheOptionsTakeTheArrowsAndEnter) {
    const struct {
        const char* keys;
        QRadioButton* PaymentWindow::*chosen;
        const char* focus; // the control that has the keys after
        const char* total;
    } cases[] = {
        {"Left", &PaymentWindow::optCheck, "optCheck", "TOTAL Check"},
        {"Up", &PaymentWindow::optCheck, "optCheck", "TOTAL Check"},
        {"Down", &PaymentWindow::optCheck, "optCheck", "TOTAL Check"},
        {"Enter", &PaymentWindow::optCheck, "txtCheckAmnt", "TOTAL Check"},
        {"Right Enter", &PaymentWindow::optCash, "txtCheckAmnt", "TOTAL Cash"},
        {"Right Right", &PaymentWindow::optCharge, "cboCharge", "TOTAL Charge"},
        {"Left Right Right", &PaymentWindow::optCharge, "cboCharge", "TOTAL Charge"},
        {"Right Right Enter", &PaymentWindow::optCharge, "cboCharge", "TOTAL Charge"},
        {"Right Left", &PaymentWindow::optCheck, "optCheck", "TOTAL Check"},
        {"Down Enter", &PaymentWindow::optCheck, "txtCheckAmnt", "TOTAL Check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        auto w = open(MoneySchool::Jo);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_EQ(QApplication::focusWidget(), w->optCheck);
        PressKeysAsX(c.keys);
        EXPECT_TRUE((w.get()->*c.chosen)->isChecked());
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_EQ(w->Label6->text(), c.total);
        EXPECT_EQ(w->cboCharge->isEnabled(), c.chosen == &PaymentWindow::optCharge);
    }
}

// By the keys alone: Enter on the opening Check, the total, a 16-figure
// reference, the amount, the arrows down to SHOP and Alt+S record a check with that
// reference in SHOP.
TEST_F(PaymentWindowTest, ACheckByTheKeysAlone) {
    s.setStored(MoneySchool::Jo, 5, "107", "+");
    s.st.config.ConfigOptions[3] = "0"; // no receipt
    auto w = open(MoneySchool::Jo);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto press = [](Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            KeyAsX(QApplication::focusWidget(), key);
    };
    const auto type = [](const char* text) {
        TypeInto(QApplication::focusWidget(), QString::fromLatin1(text));
    };
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txtCheckAmnt);
    type("107");
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->txtReference);
    type("4111111111111111");
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txtPayment);
    type("107");
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->lstBalWindow);
    for (int i = 0; i < 6 && ControlEvents::ChosenLine(w->lstBalWindow) != 4; ++i)
        press(Qt::Key_Down); // down to SHOP
    ASSERT_EQ(ControlEvents::ChosenLine(w->lstBalWindow), 4);
    boxes.expectMessage("Category Status?", Answer::No, "Record this category as PAID?");
    ChordAsX(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(150); // a button pressed by its access key clicks after a while
    boxes.verifyAllUsed();
    ASSERT_TRUE(w->recorded());
    const auto all = transactions();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Method, 3);
    EXPECT_EQ(all[0].Reference, "4111111111111111");
    EXPECT_EQ(all[0].TotalPaid, money("107"));
    EXPECT_EQ(all[0].Amount, money("107"));
    EXPECT_EQ(all[0].Category, 5);
    EXPECT_EQ(s.stored(MoneySchool::Jo, 5), std::make_pair(Currency(), QString("Z")));
}

// The Reference box shows its 16 letters whole, in capitals too, and the
// memo below it its 12; the window stays on a 1024 x 768 screen.
TEST_F(PaymentWindowTest, TheReferenceShowsItsSixteenLettersWhole) {
    auto w = open(MoneySchool::Jo);
    w->show();
    ExpectWholeFields(w.get(), std::array<QLineEdit*, 4>{w->txtReference, w->txtReference,
                                                         w->txtMemo, w->txtMemo},
                      {QString(16, 'W'), QString(16, 'M'), QString(12, 'W'), QString(12, 'M')},
                      std::array<int, 4>{16, 16, 12, 12});
}

TEST_F(PaymentWindowTest, OptionsMoveNothingAndLockedBoxesLookLocked) {
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    auto w = open(MoneySchool::Jo);
    WindowPlaces start;
    ASSERT_NO_FATAL_FAILURE(ShowAndPayFirstLine(*w, start));
    ExpectLooksLocked(w->txtCheckAmnt);
    ExpectLooksLocked(w->txtReference);
    // The boxes still open keep the colours of a box in use.
    EXPECT_EQ(w->txtMemo->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    ExpectSamePlaces(start, PlacesOf(w.get()));
}


// A refusal records nothing, and after it only its own box shows: a charge
// asked for in the window and refused (its ledger cut within an entry, or no
// plain file) takes no payment over it, leaving a credit; an allocation whose
// record can not be written is taken back. The caption says that nothing was
// recorded, the boxes keep what was typed to try again, and Esc closes
// without the warning about money left unallocated.
TEST_F(PaymentWindowTest, ARefusalRecordsNothingAndSaysSo) {
    const struct {
        const char* what;
        std::function<void()> hold; // what makes the save refused
        const char* refusal;        // text of its box
        bool chargeAsked;
    } cases[] = {
        {"ledger cut within an entry",
         [&] { s.env.school.writeFile(s.ledger(MoneySchool::Bakers), QByteArray(40, 'x')); },
         "FM45.DAT is damaged (it ends with 6 bytes that are not a whole ledger record)", true},
        {"ledger a named pipe", [&] {
             s.env.school.writeFile(s.ledger(MoneySchool::Bakers), QByteArray());
             PutPipeInPlaceOf(s.ledger(MoneySchool::Bakers));
         },
         "named pipe", true},
        {"family record not written",
         [&] {
             int n = 0;
             s.ctx.postingWriteFault = [n](const QString&) mutable {
                 return ++n == 3 ? WriteFault::Fail : WriteFault::None;
             };
         },
         "FAMILY.DAT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.setStored(MoneySchool::Bakers, 2, c.chargeAsked ? "0" : "40", c.chargeAsked ? "V" : "+");
        auto w = open(MoneySchool::Bakers);
        w->show();
        w->optCash->click();
        w->txtCheckAmnt->setText("5.00");
        w->txtMemo->setText("RECITAL");
        c.hold();
        const auto before = BytesUnder(s.env.school.dataRoot());
        if (c.chargeAsked)
            boxes.expectMessage("Posting A Payment -- Warning", Answer::Yes)
                .expectMessage("Post A Charge?", Answer::Yes, "The fixed amount is");
        boxes.expectMessage("Data File Problem", Answer::OK, c.refusal);
        {
            PipeWatch watch(s.ledger(MoneySchool::Bakers));
            Allocate(*w, 2, "5.00");
            EXPECT_FALSE(watch.stop());
        }
        s.ctx.postingWriteFault = {};
        boxes.verifyAllUsed();
        EXPECT_EQ(BytesUnder(s.env.school.dataRoot()), before);
        EXPECT_EQ(w->windowTitle(), "Nothing Was Recorded - Enter A Payment for Lee Baker");
        EXPECT_GE(w->width(), platform::TitleWidth(*w, w->windowTitle())); // shown whole
        EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
        EXPECT_EQ(w->txtCheckAmnt->text(), "5.00");
        EXPECT_EQ(w->txtMemo->text(), "RECITAL");
        EXPECT_EQ(w->txtPayment->text(), "5.00");
        EXPECT_EQ(w->lstBalWindow->currentRow(), 1);
        EXPECT_EQ(w->remaining(), money("5"));
        EXPECT_EQ(s.st.family.FamilyBalances[2], c.chargeAsked ? Currency() : money("40"));
        w->cmdEscape_Click(); // no box
        boxes.verifyAllUsed();
        EXPECT_TRUE(w->isHidden());
        QFile::remove(s.ledger(MoneySchool::Bakers));
    }
}

// With part of the payment on file, a refused allocation leaves the caption
// on what is left, and Esc still warns of it.
TEST_F(PaymentWindowTest, ARefusalAfterAnAllocationStillWarnsOfWhatIsLeft) {
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    auto w = open(MoneySchool::Jo);
    w->show();
    PaySixtyOfAHundredCheck(*w, "");
    int n = 0;
    s.ctx.postingWriteFault = [&](const QString&) {
        return ++n == 3 ? WriteFault::Fail : WriteFault::None;
    };
    boxes.expectMessage("Data File Problem", Answer::OK, "STUDENTS.DAT");
    Allocate(*w, 1, "40");
    s.ctx.postingWriteFault = {};
    boxes.verifyAllUsed();
    EXPECT_EQ(w->windowTitle(), "$40.00 Unallocated Balance - Enter an Additional Payment");
    EXPECT_EQ(transactions().size(), 1);
    boxes.expectMessage("WARNING - Important Message - WARNING", Answer::Cancel,
                        "You must allocate the $40.00 or else");
    w->cmdEscape_Click();
    boxes.verifyAllUsed();
    EXPECT_TRUE(w->isVisible());
}
