// The payment window's card on file and EFT debits.

#include "core/files/layouts/creditcardonfile.h"
#include "income/eft.h"
#include "income/windows/frmPayment.h"
#include "moneyschool.h"
#include "paymentsteps.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Expected batches are built as this heading plus charge lines and compared with the whole file
// byte for byte, so a stray or repeated heading fails a test.
const QByteArray Heading = CardBatchHeadingBytes;

// Builds one expected batch line, tab-separated and ended with CR LF. The amount is copied in as
// given, so callers pass "50.00", not "50". Name and expiry match what addCard stores, and the two
// must change together.
QByteArray chargeLine(const char* amount, const char* number = "5500000000000004") {
    return QByteArray("auth\tauthpostauth\t") + amount +
           "\tJo Smith\t12 Oak St\tSpringfield\tIL\t62701\t" + number + "\t12/25\r\n";
}

// Kept apart from the gtest fixture so that a test can also build a second, fresh school in its
// own body. boxes refers into s, so s must stay declared first.
struct CardPayment {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;

    CardPayment() {
        s.setStored(MoneySchool::Jo, 1, "100", "+");
        s.setStored(MoneySchool::Jo, 5, "100", "+");
    }
    // Files the card under "S" and 57, the same pair that appears as "S57" in the EFT test. Call
    // it before open, which asks about the card on file.
    void addCard(const char* number) {
        s.env.school.appendRecords(
            s.env.school.inYearStudio("2811.dat"),
            QList<CreditCardOnFile>{bv::test::cardOnFile("S", 57, number, "12/25", "Jo Smith")});
    }
    // The window open on Jo with the card question answered.
    std::unique_ptr<frmPayment> open(std::optional<bool> multiple) {
        s.show(MoneySchool::Jo);
        auto w = std::make_unique<frmPayment>(s.ctx);
        w->Form_Load();
        // The expected boxes must be queued before CardOnFileQuestion raises them. With nullopt
        // nothing is queued, for a student without a card.
        if (multiple) {
            boxes
                .expectMessage("Credit Card Account", Answer::Yes,
                               "Will this be a Credit Card Payment?")
                .expectMessage("Multiple CC Transactions?", *multiple ? Answer::Yes : Answer::No,
                               "Will there be MULTIPLE Transactions for Jo Smith?");
        }
        w->CardOnFileQuestion();
        return w;
    }
    // Reads the file again on each call, so it shows what is on disk at that moment. The tests
    // take an empty result to mean that no line has been written.
    QByteArray batch() const {
        return s.bytes(QDir(s.st.folders.CardTransactionsFolder).filePath("PdSPScc090324.txt"));
    }
    QByteArray copy() const {
        return s.bytes(QDir(s.st.folders.CardTransactionsFolder).filePath("CopyPdSPScc090324.txt"));
    }
    // Reads the saved records rather than the window's state. Check that the list is not empty
    // before relying on last().
    QList<TransactionRecord> transactions() const {
        return s.env.school.readRecords<TransactionRecord>(s.trans());
    }
};

struct CardPaymentTest : ::testing::Test, CardPayment {};

} // namespace

// 75.00 spread as 50.00 and 25.00: summed into one line, or a line each.
TEST_F(CardPaymentTest, MultipleTransactionsSumIntoOneLineOrGoOneByOne) {
    for (bool multiple : {true, false}) {
        SCOPED_TRACE(multiple);
        // Each pass needs its own school, otherwise the batch and transactions of the first pass
        // would be counted in the second.
        CardPayment t;
        t.addCard("5500000000000004");
        auto w = t.open(multiple);
        EXPECT_TRUE(w->optCharge->isChecked());
        EXPECT_EQ(w->txtReference->text(), "CC Pay");
        EXPECT_EQ(w->Label6->text(), "TOTAL Charge");
        EXPECT_EQ(w->cboCharge->currentText(), "MasterCard");
        // Mode 2 gathers several allocations into one charge and mode 1 charges each by itself.
        // The other tests expect 0 when no card payment is under way.
        EXPECT_EQ(w->cardMode(), multiple ? 2 : 1);
        w->txtCheckAmnt->setText("75.00");
        // Answering No to the final question holds the 50.00 back, so the batch is still empty
        // after this allocation. In the single mode the line is written at once.
        if (multiple)
            t.boxes.expectMessage("Last CC Payment Transaction?", Answer::No,
                                  "Is this the FINAL Transaction for Jo Smith?");
        else
            t.boxes.expectMessage(
                "CC Operation Done", Answer::OK,
                "This CC Payment for 50.00 has been appended to the\r\n09/03/2024 "
                "SPS CC Transaction File.");
        Allocate(*w, 1, "50");
        t.boxes.verifyAllUsed();
        EXPECT_EQ(t.batch(), multiple ? QByteArray() : Heading + chargeLine("50.00"));
        // Yes closes the sum: 50.00 held plus 25.00 now gives one line of 75.00. The single mode
        // adds a second line of 25.00 instead.
        if (multiple)
            t.boxes.expectMessage("Last CC Payment Transaction?", Answer::Yes);
        t.boxes.expectMessage("CC Operation Done", Answer::OK,
                              multiple ? "for 75.00 has been" : "for 25.00 has been");
        Allocate(*w, 5, "25");
        t.boxes.verifyAllUsed();
        EXPECT_EQ(t.batch(), multiple ? Heading + chargeLine("75.00")
                                      : Heading + chargeLine("50.00") + chargeLine("25.00"));
        // The copy must equal the batch except for the card number, which is sixteen x characters
        // there.
        QByteArray masked = t.batch();
        masked.replace("5500000000000004", "xxxxxxxxxxxxxxxx");
        EXPECT_EQ(t.copy(), masked);
        const auto all = t.transactions();
        ASSERT_EQ(all.size(), 2);
        for (const auto& tr : all) {
            EXPECT_EQ(tr.Method, 1);
            EXPECT_EQ(tr.Reference.trimmed(), "CC Pay");
            // Both records carry the full 75 entered in the window, not their own shares of 50 and
            // 25, and there are two of them even when the batch has one line.
            EXPECT_EQ(tr.TotalPaid, money("75"));
        }
        EXPECT_EQ(t.s.st.config.UploadDate, "09-03-2024");
        w->cmdEscape_Click();
        EXPECT_EQ(t.batch().count("\nauth"), multiple ? 1 : 2) << "nothing more at the close";
    }
}

TEST_F(CardPaymentTest, TheHeadingOnlyBeforeTheDaysFirstLine) {
    addCard("4111111111111111");
    for (const char* amount : {"10", "20"}) {
        // The second pass opens a new window on the same school, so the batch already holds the
        // 10.00 line and must gain the 20.00 line without another heading.
        auto w = open(false);
        EXPECT_EQ(w->cboCharge->currentText(), "Visa");
        w->txtCheckAmnt->setText(QString::fromLatin1(amount));
        boxes.expectMessage("CC Operation Done");
        Allocate(*w, 5, amount);
        boxes.verifyAllUsed();
        EXPECT_EQ(transactions().last().Method, 0);
    }
    EXPECT_EQ(batch(), Heading + chargeLine("10.00", "4111111111111111") +
                           chargeLine("20.00", "4111111111111111"));
}

TEST_F(CardPaymentTest, NoCardQuestionWithoutACardAndAnOrdinaryPaymentOnNo) {
    {
        auto w = open(std::nullopt);
        EXPECT_EQ(w->cardMode(), 0);
        EXPECT_EQ(boxes.shown().size(), 0u);
    }
    addCard("5500000000000004");
    s.show(MoneySchool::Jo);
    frmPayment w(s.ctx);
    w.Form_Load();
    boxes.expectMessage("Credit Card Account", Answer::No);
    w.CardOnFileQuestion();
    EXPECT_EQ(w.cardMode(), 0);
    EXPECT_FALSE(w.optCharge->isChecked());
    w.optCheck->click();
    w.txtCheckAmnt->setText("40");
    w.txtReference->setText("1002");
    Allocate(w, 5, "40");
    boxes.verifyAllUsed();
    EXPECT_EQ(batch(), QByteArray());
    EXPECT_EQ(transactions().size(), 1);
}

// A card of no known kind chooses none: Save beeps until one is picked.
TEST_F(CardPaymentTest, AnUnknownCardKindWaitsForOne) {
    addCard("7000000000000001");
    auto w = open(false);
    EXPECT_EQ(w->cboCharge->currentIndex(), -1);
    w->txtCheckAmnt->setText("30");
    // The beep count keeps running, so the test compares it with the value taken just before the
    // save.
    const int beeps = boxes.beeps();
    Allocate(*w, 5, "30");
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_TRUE(transactions().isEmpty());
    w->cboCharge->setCurrentIndex(2);
    // Qt's activated signal comes only from a user's choice, not from setCurrentIndex, so the
    // handler is called directly.
    w->cboCharge_Click(2);
    boxes.expectMessage("CC Operation Done");
    Allocate(*w, 5, "30");
    boxes.verifyAllUsed();
    ASSERT_EQ(transactions().size(), 1);
    EXPECT_EQ(transactions().last().Method, 2);
}

TEST_F(CardPaymentTest, CashAfterTheCardWasAcceptedWritesNoLine) {
    addCard("5500000000000004");
    auto w = open(true);
    w->optCash->click();
    // Choosing cash drops the multiple mode too, so neither the save nor the close may ask about a
    // final transaction or write a charge.
    EXPECT_EQ(w->cardMode(), 0);
    w->txtCheckAmnt->setText("30");
    Allocate(*w, 5, "30");
    w->cmdEscape_Click();
    EXPECT_EQ(batch(), QByteArray());
    EXPECT_EQ(transactions().last().Method, 4);
    // Charge again takes the card up again.
    auto again = open(false);
    again->optCash->click();
    again->optCharge->click();
    EXPECT_EQ(again->cardMode(), 1);
    EXPECT_EQ(again->txtReference->text(), "CC Pay");
}

TEST_F(CardPaymentTest, ATotalPendingAtTheCloseIsSent) {
    addCard("5500000000000004");
    auto w = open(true);
    w->txtCheckAmnt->setText("75");
    boxes.expectMessage("Last CC Payment Transaction?", Answer::No);
    Allocate(*w, 1, "50");
    // Of the 75 entered, 50 is allocated and still held, and 25 is unallocated. The close first
    // gets past the warnings about the balance, then sends the held 50.00, not the 75.
    boxes.expectMessage("WARNING - Important Message - WARNING", Answer::OK)
        .expectMessage("Unallocated Balance", Answer::Yes)
        .expectMessage("CC Operation Done", Answer::OK, "for 50.00 has been");
    w->cmdEscape_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(batch(), Heading + chargeLine("50.00"));
}

TEST_F(CardPaymentTest, AFailedLineUndoesItsAllocation) {
    addCard("5500000000000004");
    auto w = open(false);
    w->txtCheckAmnt->setText("30");
    const QByteArray students = s.bytes(s.students());
    int n = 0;
    // The counter rises only for paths containing "PdSPScc", because && stops early on others.
    // Just the first such write fails, so the writes that restore the other files still succeed.
    s.ctx.postingWriteFault = [&](const QString& path) {
        return path.contains("PdSPScc") && ++n == 1 ? WriteFault::Fail : WriteFault::None;
    };
    boxes.expectMessage("Data File Problem");
    Allocate(*w, 5, "30");
    boxes.verifyAllUsed();
    // Cleared so the retry runs without the fault, and because the lambda refers to the local n,
    // which the fixture outlives.
    s.ctx.postingWriteFault = {};
    EXPECT_TRUE(transactions().isEmpty());
    // The students file must return to the exact bytes it had before the save, and the window must
    // again have the whole 30 to allocate.
    EXPECT_EQ(s.bytes(s.students()), students);
    EXPECT_EQ(batch(), QByteArray());
    EXPECT_EQ(w->remaining(), money("30"));
    // Saved again, it goes through whole.
    boxes.expectMessage("CC Operation Done");
    Allocate(*w, 5, "30");
    boxes.verifyAllUsed();
    EXPECT_EQ(transactions().size(), 1);
    EXPECT_EQ(batch(), Heading + chargeLine("30.00"));
}

TEST_F(CardPaymentTest, EftOnAnEftAccountAndOnAnother) {
    EftAccount a;
    a.HolderName = "Jo Smith";
    a.RoutingNumber = "123456789";
    // The account number is stored scrambled, yet the debit line below must show it as plain
    // 11112222.
    a.AccountNumber = scrambleAccountNumber("11112222");
    a.AccountType = "C";
    a.StudFamName = "Smith, Jo";
    a.AccountReference = "S57";
    s.env.school.appendRecords(s.env.school.inData("EFTRec.dat"), QList<EftAccount>{a});
    s.st.config.EftProcessorCode = "SPS";
    {
        auto w = open(std::nullopt);
        w->optCheck->click();
        w->txtCheckAmnt->setText("40");
        w->txtReference->setText("eft");
        boxes.expectMessage("Multiple EFT Transactions?", Answer::No);
        // Called by hand in place of a real focus change. It turns "eft" into "EFT" and asks the
        // multiple question, and No gives mode 1, so the next save writes its debit directly.
        w->txtReference_LostFocus();
        EXPECT_EQ(w->txtReference->text(), "EFT");
        EXPECT_EQ(w->eftMode(), 1);
        boxes.expectMessage("EFT Operation").expectMessage("EFT Operation Done");
        Allocate(*w, 5, "40");
        boxes.verifyAllUsed();
        EXPECT_EQ(transactions().last().Method, 7);
        EXPECT_EQ(
            s.bytes(QDir(s.st.folders.EftTransactionsFolder).filePath("PdSPSEFT09-03-24St1.txt")),
            QByteArray("\"Jo "
                       "Smith\",\"123456789\",\"11112222\",\"40.00\",\"\",\"CHK\",\"0\","
                       "\"S57\",\"Debit\",\"09/03/2024\"\r\n"));
    }
    // Max has no EFT account: refused and emptied.
    s.show(MoneySchool::Max);
    frmPayment w(s.ctx);
    w.Form_Load();
    // Mixed case with text after it still counts as an EFT reference, so the account check runs
    // and refuses it.
    w.txtReference->setText("Eft 12");
    boxes.expectMessage("Entry Problem", Answer::OK,
                        "Sorry, this is not one of your EFT Accounts.");
    w.txtReference_LostFocus();
    boxes.verifyAllUsed();
    EXPECT_EQ(w.txtReference->text(), "");
    EXPECT_EQ(w.eftMode(), 0);
}
