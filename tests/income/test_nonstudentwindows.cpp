/*
 * Drives the non-student income, payment and change windows through their handlers and controls,
 * and checks both what they show and what reaches the data files. The income window names
 * categories and leads to the payment window or, after asking for a number, to the change window.
 * That number travels in the shared HandOverValue, so it must be set before the change window
 * loads. Message boxes and their answers are queued before the click that raises them, and
 * verifyAllUsed then confirms that they came up. Blocks within one test often share a school, so
 * record counts and stored values carry over from one to the next.
 */
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "income/windows/frmChangeNonStudPay.h"
#include "income/windows/frmNonStudPay.h"
#include "income/windows/frmNonStudent.h"
#include "nonstudentschool.h"
#include "paymentsteps.h"
#include "support/places.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Opens windows without going through the navigator. Constructing a window does not load it, so
// Form_Load is called by hand, and the caller owns the result.
struct NonStudentWindowTest : NonStudentTest {
    std::unique_ptr<frmNonStudent> openIncome() {
        auto w = std::make_unique<frmNonStudent>(s.ctx);
        w->Form_Load();
        return w;
    }
    std::unique_ptr<frmNonStudPay> openPay() {
        auto w = std::make_unique<frmNonStudPay>(s.ctx);
        w->Form_Load();
        return w;
    }
    // Hands over the number as the income window would, but without its lookup, so a number that
    // the lookup refuses can be opened here too.
    std::unique_ptr<frmChangeNonStudPay> openChange(int number) {
        s.st.handOver.HandOverValue = number;
        auto w = std::make_unique<frmChangeNonStudPay>(s.ctx);
        w->Form_Load();
        return w;
    }
};

} // namespace

TEST_F(NonStudentWindowTest, OpeningListsTheCategoriesAtRest) {
    auto w = openIncome();
    EXPECT_EQ(w->windowTitle(), "Non Student Income");
    ASSERT_EQ(w->lst1->count(), 10);
    // List rows count from 0 and categories from 1: row 3 is category 4.
    EXPECT_EQ(w->lst1->item(0)->text(), "1 SHOP       7.000%");
    EXPECT_EQ(w->lst1->item(3)->text(), "4 RENTALS    0.000%");
    EXPECT_EQ(w->lst1->item(9)->text(), "10 ---------  0.000%");
    // At rest the list and Save are off and the entry boxes are hidden, so nothing can be entered
    // before an operation is chosen from the menu.
    EXPECT_FALSE(w->lst1->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->txtTextBox[0]->isHidden());
    EXPECT_TRUE(w->mnuOptions->isEnabled());
    // Empty because the income date is today; another date would be shown here.
    EXPECT_EQ(w->lblIncDate->text(), "");
    EXPECT_EQ(w->action("mnuEnterPay")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(w->action("mnuPostingDate")->shortcut(), QKeySequence("Ctrl+D"));
}

TEST_F(NonStudentWindowTest, NamingACategory) {
    auto w = openIncome();
    w->mnuCreate_Click();
    // Mode C stands for naming a category. It turns the list on and the options menu off, so no
    // second operation can be started from the menu until this one ends.
    EXPECT_EQ(w->mode(), "C");
    EXPECT_TRUE(w->lst1->isEnabled());
    EXPECT_FALSE(w->mnuOptions->isEnabled());
    // Choosing the row, here category 3, is what brings out the entry boxes and enables Save.
    w->lst1_DblClick(2);
    EXPECT_FALSE(w->txtTextBox[0]->isHidden());
    EXPECT_TRUE(w->cmdSave->isEnabled());
    w->txtTextBox[0]->setText("COSTUMES");
    w->txtTextBox[1]->setText("0.07");
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    // Splitting at the line feed leaves the carriage return on each piece. The name of category 3
    // is at index 2 and its rate at index 12, after the ten names.
    const QList<QByteArray> lines = s.bytes(s.nsic()).split('\n');
    EXPECT_EQ(lines[2], "\"COSTUMES \"\r");
    EXPECT_EQ(lines[12], "0.07\r");
    EXPECT_EQ(lines[0], "\"SHOP     \"\r");
    EXPECT_EQ(w->lst1->item(2)->text(), "3 COSTUMES   7.000%");
    // Back at rest.
    EXPECT_EQ(w->mode(), "");
    EXPECT_FALSE(w->lst1->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->txtTextBox[0]->isHidden());
    // The boxes are emptied as well as hidden, so the next naming does not begin with this text.
    EXPECT_EQ(w->txtTextBox[0]->text(), "");
    EXPECT_TRUE(w->mnuOptions->isEnabled());
}

TEST_F(NonStudentWindowTest, RefusedEntriesLeaveTheFile) {
    // Each row spoils one thing: an empty name, a rate too high or too low, no category chosen, or
    // a quote in the name. All of them get the same message.
    struct Case {
        int row; // -1: none chosen
        const char* name;
        const char* rate;
    } cases[] = {
        {2, "", "0.07"},         {2, "COSTUMES", "100"}, {2, "COSTUMES", "-1"},
        {-1, "COSTUMES", "0.07"}, {2, "SAY \"HI\"", "0"},
    };
    const QByteArray before = s.bytes(s.nsic());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.rate);
        auto w = openIncome();
        w->mnuCreate_Click();
        // With -1 the double-click is left out, so the boxes are filled while no category is
        // chosen and Save itself has to notice.
        if (c.row >= 0)
            w->lst1_DblClick(c.row);
        w->txtTextBox[0]->setText(c.name);
        w->txtTextBox[1]->setText(c.rate);
        boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "Those are not valid numbers.");
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(s.bytes(s.nsic()), before);
        EXPECT_EQ(w->mode(), "C"); // the entries stay for correction
        EXPECT_EQ(w->txtTextBox[0]->text(), c.name);
    }
}

TEST_F(NonStudentWindowTest, TheNumberToChange) {
    // The school has three transactions, so 4 is the first number past the end. An empty refusal
    // means that no message may be expected: for the two ways of giving no number, and for 2, the
    // one that is accepted.
    struct Case {
        std::optional<QString> answer;
        const char* refusal; // nullptr: none
        const char* mode;
    } cases[] = {
        {std::nullopt, nullptr, ""},
        {"", nullptr, ""},
        {"0", "Can not find that income transaction.", ""},
        {"4", "Can not find that income transaction.", ""}, // TransactionCount + 1
        {"70000", "Can not find that income transaction.", ""},
        {"1", "That is not a non-student income transaction.", ""}, // a student's payment
        {"3", "That is not a non-student income transaction.", ""}, // voided
        {"2", nullptr, "H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancel)").toStdString());
        auto w = openIncome();
        // Reset for each answer, so that a 2 found afterwards was put there by this click.
        s.st.handOver.HandOverValue = 0;
        boxes.expectInput("Change / Void What Transaction", c.answer,
                          "Enter the Number of the Non-Student income transaction which you want "
                          "to change or void.");
        if (c.refusal)
            boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK, c.refusal);
        w->mnuChangePay_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(w->mode(), c.mode);
        // The number is handed over together with the switch to mode H. After a refusal or a
        // cancel both stay as they were, and the list stays off.
        EXPECT_EQ(s.st.handOver.HandOverValue, QString(c.mode) == "H" ? 2 : 0);
        EXPECT_EQ(w->lst1->isEnabled(), QString(c.mode) == "H");
    }
}

TEST_F(NonStudentWindowTest, AnUnusedCategoryOutsideCreating) {
    auto w = openIncome();
    // An accepted number leaves the window in mode H with its list on, which makes a double-click
    // possible outside of naming.
    boxes.expectInput("Change / Void What Transaction", "2");
    w->mnuChangePay_Click();
    ASSERT_TRUE(w->lst1->isEnabled());
    w->lst1_DblClick(3); // RENTALS, in use: nothing
    boxes.verifyAllUsed();
    EXPECT_EQ(w->mode(), "H");
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                        "That is not a valid, active category.");
    // Row 1 is category 2, which is unused. Besides the message, the refusal ends mode H and turns
    // the list off again.
    w->lst1_DblClick(1);
    boxes.verifyAllUsed();
    EXPECT_EQ(w->mode(), "");
    EXPECT_FALSE(w->lst1->isEnabled());
}

// Today's income date draws nothing where the label stands, not an empty box; another
// date shows in red.
TEST_F(NonStudentWindowTest, TheIncomeDate) {
    auto w = openIncome();
    w->show();
    // Collects the colours of the pixels where the label stands, from a picture of the whole
    // window. Label coordinates are mapped to the window first, and pending events are handled so
    // that the picture shows the latest text. A frame or a box would add a second colour even if
    // the label had no text.
    const auto labelColours = [&w] {
        QApplication::processEvents();
        const QImage shot = w->grab().toImage();
        const QRect place(w->lblIncDate->mapTo(w.get(), QPoint()), w->lblIncDate->size());
        QSet<QRgb> colours;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                colours.insert(shot.pixel(x, y));
        return colours;
    };
    const QRgb background = w->palette().color(QPalette::Window).rgb();
    // The window's background as the single colour means that nothing at all is drawn there.
    EXPECT_EQ(labelColours(), QSet<QRgb>{background});
    boxes.expectInput("Enter Ledger Posting Date", "09/01/2024");
    w->lblIncDate_DblClick();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.st.incomeDate(), QDate(2024, 9, 1));
    EXPECT_EQ(w->lblIncDate->text(),
              "Income Date\n" + legacy::formatDate(QDate(2024, 9, 1), s.st.config.DateFormat));
    // Looks for red among the colours instead of comparing the whole set, because the background,
    // and perhaps blended letter edges, are there too.
    EXPECT_TRUE(labelColours().contains(QColor(Qt::red).rgb()));
    boxes.expectInput("Enter Ledger Posting Date", std::nullopt); // Cancel: today
    w->action("mnuPostingDate")->trigger();
    boxes.verifyAllUsed();
    EXPECT_EQ(w->lblIncDate->text(), "");
    EXPECT_EQ(labelColours(), QSet<QRgb>{background});
}

// From the main window's item to a saved payment and back, through the navigator.
TEST_F(NonStudentWindowTest, OpeningThePaymentWindowsAndComingBack) {
    // The navigator keeps track of who opened whom: a window that opens another is disabled until
    // that one closes. The test follows the chain from main window to income window to payment
    // window and back, then from the income window to the change window and back.
    Navigator nav(s.st);
    s.ctx.navigator = &nav;
    QWidget main;
    main.setObjectName("frmMainMenu");
    nav.setCallerWindow("M", "frmMainMenu");
    // The main window is a local object, so the navigator is given a function that returns it
    // instead of one that creates it.
    nav.registerWindow("frmMainMenu", [&main] { return &main; });
    frmNonStudent::registerWith(nav, s.ctx);
    auto* income = qobject_cast<frmNonStudent*>(nav.open(&main, "frmNonStudent", "M"));
    ASSERT_TRUE(income);
    EXPECT_FALSE(main.isEnabled());

    income->action("mnuEnterPay")->trigger();
    auto* pay = qobject_cast<frmNonStudPay*>(nav.window("frmNonStudPay"));
    ASSERT_TRUE(pay);
    EXPECT_TRUE(pay->isVisible());
    EXPECT_FALSE(income->isEnabled());
    // The number the next payment will get, one more than the three on file. The same number is
    // asked for below, to change the payment just saved.
    EXPECT_EQ(pay->lblTransNum->text(), "4");
    pay->optCash->click();
    pay->txtCheckAmnt->setText("12");
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    Allocate(*pay, 4, "12");
    pay->cmdEscape_Click();
    EXPECT_TRUE(income->isEnabled());

    boxes.expectInput("Change / Void What Transaction", "4");
    income->action("mnuChangePay")->trigger();
    auto* change = qobject_cast<frmChangeNonStudPay*>(nav.window("frmChangeNonStudPay"));
    ASSERT_TRUE(change);
    // The amount saved in the payment window comes back from the file, which shows that the right
    // number was handed over.
    EXPECT_EQ(change->txtPayment->text(), "12");
    EXPECT_FALSE(income->isEnabled());
    change->cmdEscape_Click();
    EXPECT_TRUE(income->isEnabled());

    income->btnEsc_Click();
    EXPECT_TRUE(main.isEnabled());
    // The number handed to the change window must not stay behind once the income window has
    // closed.
    EXPECT_EQ(s.st.handOver.HandOverValue, 0);
    boxes.verifyAllUsed();
    // No event loop runs here, so deletions that closing has put off are carried out now, while
    // the navigator and the main window still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The context outlives this function and the navigator does not, so the pointer is taken back.
    s.ctx.navigator = nullptr;
}

// --- entering a payment -----------------------------------------------------------------

TEST_F(NonStudentWindowTest, PaymentWindowOpening) {
    auto w = openPay();
    EXPECT_EQ(w->windowTitle(), "Enter A Non Student Payment");
    ASSERT_EQ(w->lstBalWindow->count(), 10);
    // Numbers are padded to two places in this list, unlike the list of the income window.
    EXPECT_EQ(w->lstBalWindow->item(0)->text(), " 1 SHOP       7.000%");
    EXPECT_EQ(w->lblTransNum->text(), "4");
    EXPECT_EQ(w->cboCharge->count(), 4);
    // This window shows the date even when it is today's, then without the caption that another
    // date gets.
    EXPECT_EQ(w->lblIncDate->text(), legacy::formatDate(QDate(2024, 9, 3), s.st.config.DateFormat));
    s.st.setIncomeDate(QDate(2024, 9, 1));
    EXPECT_EQ(openPay()->lblIncDate->text(),
              "Income Date\n" + legacy::formatDate(QDate(2024, 9, 1), s.st.config.DateFormat));
}

TEST_F(NonStudentWindowTest, SinglePayments) {
    // The split is what the window shows after a taxed payment. For 100 at 7 percent the stored
    // tax is 6.5421; the window shows 6.54 and the rest, 93.46. An untaxed payment leaves the
    // label empty.
    struct Case {
        const char* what;
        int category;
        const char* amount;
        std::function<void(frmNonStudPay&)> method;
        int methodCode;
        const char* reference;
        const char* tax;
        const char* split;
    } cases[] = {
        {"cash, untaxed", 4, "30.00", [](frmNonStudPay& w) { w.optCash->click(); }, 4, "Cash",
         "0", ""},
        {"check, taxed", 1, "107.00",
         [](frmNonStudPay& w) {
             w.optCheck->click();
             w.txtReference->setText("2002");
         },
         3, "2002", "7", " Amount: $100.00 + Tax: $7.00"},
        {"Amer Exp", 1, "100",
         [](frmNonStudPay& w) {
             w.optCharge->click();
             // The index is set for the display, and the handler is then called with the same
             // index. The fourth entry of the list gives method 6.
             w.cboCharge->setCurrentIndex(3);
             w.cboCharge_Click(3);
             w.txtReference->setText("AX-1");
         },
         6, "AX-1", "6.5421", " Amount: $93.46 + Tax: $6.54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A school of its own for each case, so that the new record is number 4 every time. Its
        // dialogs are used too, not those of the fixture.
        NonStudentSchool fresh;
        auto w = std::make_unique<frmNonStudPay>(fresh.ctx);
        w->Form_Load();
        c.method(*w);
        w->txtCheckAmnt->setText(c.amount);
        w->txtMemo->setText("Hall");
        fresh.env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                              "Operation has been completed.");
        w->lstBalWindow->setCurrentRow(c.category - 1);
        w->txtPayment->setText(c.amount);
        w->cmdSave_Click();
        fresh.env.fakes.dialogs.verifyAllUsed();
        // The whole total is allocated in one step, so the payment is finished: the title says so,
        // Save goes off and the number moves on to 5.
        EXPECT_EQ(w->windowTitle(), "This Payment Has Been Recorded");
        EXPECT_TRUE(w->recorded());
        EXPECT_FALSE(w->cmdSave->isEnabled());
        EXPECT_EQ(w->Label3->text(), c.split);
        EXPECT_EQ(w->lblTransNum->text(), "5");
        const auto all = fresh.transactions();
        ASSERT_EQ(all.size(), 4);
        const TransactionRecord& t = all[3];
        EXPECT_EQ(t.AccountRef, 0);
        EXPECT_EQ(t.Category, c.category + 20);
        EXPECT_EQ(t.Amount, money(c.amount));
        EXPECT_EQ(t.TotalPaid, money(c.amount));
        EXPECT_EQ(t.Tax, money(c.tax));
        EXPECT_EQ(t.Method, c.methodCode);
        EXPECT_EQ(t.Reference.trimmed(), c.reference);
        EXPECT_EQ(t.Memo.trimmed(), "Hall");
        EXPECT_EQ(t.TransDate, Sep3);
    }
}

TEST_F(NonStudentWindowTest, ACheckSpreadOverTwoCategories) {
    const auto before = s.folderFiles();
    auto w = openPay();
    // The first part, 60 for category 1, leaves 40 open, so the window stays ready for another
    // allocation and shows number 5.
    PaySixtyOfAHundredCheck(*w, "Sale");
    EXPECT_EQ(w->lblTransNum->text(), "5");
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    Allocate(*w, 4, "40");
    boxes.verifyAllUsed();
    EXPECT_EQ(w->windowTitle(), "This Payment Has Been Recorded");
    const auto all = s.transactions();
    ASSERT_EQ(all.size(), 5);
    // The check becomes two records. Both carry the full total of 100, the reference and the
    // method, while Amount holds the part for the category.
    EXPECT_EQ(all[3].Category, 21);
    EXPECT_EQ(all[3].Amount, money("60"));
    EXPECT_EQ(all[3].Memo.trimmed(), "Sale");
    EXPECT_EQ(all[4].Category, 24);
    EXPECT_EQ(all[4].Amount, money("40"));
    // The memo belongs to the first allocation alone; its box does not pass the text on to the
    // next.
    EXPECT_EQ(all[4].Memo.trimmed(), "");
    for (const auto& t : {all[3], all[4]}) {
        EXPECT_EQ(t.TotalPaid, money("100"));
        EXPECT_EQ(t.Reference.trimmed(), "1001");
        EXPECT_EQ(t.Method, 3);
    }
    // No account moved.
    auto after = s.folderFiles();
    // Apart from TRANS.DAT, the whole folder must be the same as before.
    after.remove("TRANS.DAT");
    auto rest = before;
    rest.remove("TRANS.DAT");
    EXPECT_EQ(after, rest);
}

TEST_F(NonStudentWindowTest, SaveQuestionsAndRefusals) {
    // No reference: No goes back to the box, Yes saves.
    {
        auto w = openPay();
        w->optCheck->click();
        w->txtCheckAmnt->setText("20");
        boxes.expectMessage("Have You Forgotten Something?", Answer::No,
                            "You have not entered a Check/Charge Reference.  Save anyway?");
        Allocate(*w, 4, "20");
        boxes.verifyAllUsed();
        EXPECT_EQ(s.transactions().size(), 3);
        // Save is pressed again without entering anything, so answering No must have kept the
        // category and the amount.
        boxes.expectMessage("Have You Forgotten Something?", Answer::Yes)
            .expectMessage("Brelvano Ok . . .");
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(s.transactions().size(), 4);
        EXPECT_EQ(s.transactions().last().Method, 3);
    }
    // More than the total: No stops, Yes saves and leaves a negative remainder.
    {
        auto w = openPay();
        w->optCash->click();
        w->txtCheckAmnt->setText("20");
        boxes.expectMessage("Amount Exceeds TOTAL PAID!", Answer::No,
                            "You entered an amount greater than the TOTAL PAID!\r\n\r\nHow can "
                            "that be?  Are you sure?");
        Allocate(*w, 4, "25");
        boxes.verifyAllUsed();
        EXPECT_EQ(s.transactions().size(), 4);
        boxes.expectMessage("Amount Exceeds TOTAL PAID!", Answer::Yes)
            .expectMessage("Brelvano Ok . . .");
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(s.transactions().size(), 5);
        // 20 less 25 leaves -5. A negative remainder counts as finished just as zero does, so the
        // window is marked as recorded.
        EXPECT_EQ(w->remaining(), money("-5"));
        EXPECT_EQ(w->windowTitle(), "This Payment Has Been Recorded");
    }
    // An unused category: the help, nothing saved; no category: a beep.
    {
        auto w = openPay();
        w->optCash->click();
        w->txtCheckAmnt->setText("20");
        const int beeps = boxes.beeps();
        Allocate(*w, 2, "20");
        EXPECT_EQ(helps, QStringList{"Entering A Payment"});
        // After the help, the amount and the chosen line are both cleared, so a second Save cannot
        // repeat the refused entry.
        EXPECT_EQ(w->txtPayment->text(), "");
        EXPECT_EQ(ControlEvents::ChosenLine(w->lstBalWindow), -1); // none chosen
        EXPECT_EQ(boxes.beeps(), beeps + 1);
        // No amount.
        Allocate(*w, 4, "");
        // A second help text, this time for a category in use but without an amount. The count of
        // 5 comes from the two blocks above.
        EXPECT_EQ(helps.size(), 2);
        EXPECT_EQ(s.transactions().size(), 5);
        boxes.verifyAllUsed();
    }
}

TEST_F(NonStudentWindowTest, TheTotalBox) {
    auto w = openPay();
    // Typed digit by digit: nothing asked while typing; asked once when left.
    for (const char* typed : {"6", "60", "600", "600.5"})
        w->txtCheckAmnt->setText(typed);
    boxes.verifyAllUsed();
    // The remainder follows the box with each change and does not wait for the question.
    EXPECT_EQ(w->remaining(), money("600.5"));
    boxes.expectMessage("Check Amount?", Answer::OK, "Check Amount is 600.50.\r\nAre you sure?");
    w->txtCheckAmnt_LostFocus();
    // Just one question was queued, so leaving the box again with the same total must not ask a
    // second time.
    w->txtCheckAmnt_LostFocus(); // the same total left again
    boxes.verifyAllUsed();
    // Above 8000: a beep and an empty box at once.
    int beeps = boxes.beeps();
    // One hundredth over the limit is refused while typing, because further digits could not bring
    // it back into range.
    w->txtCheckAmnt->setText("8000.01");
    EXPECT_EQ(w->txtCheckAmnt->text(), "");
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(w->remaining(), Currency());
    // Below 0.01: kept while typed, refused when left.
    for (const char* bad : {"0", ".", "-5"}) {
        beeps = boxes.beeps();
        w->txtCheckAmnt->setText(bad);
        EXPECT_EQ(w->txtCheckAmnt->text(), bad);
        EXPECT_EQ(boxes.beeps(), beeps) << bad;
        w->txtCheckAmnt_LostFocus();
        EXPECT_EQ(w->txtCheckAmnt->text(), "") << bad;
        EXPECT_EQ(boxes.beeps(), beeps + 1) << bad;
        EXPECT_EQ(w->remaining(), Currency()) << bad;
    }
    // The limit itself is allowed.
    w->txtCheckAmnt->setText("8000");
    boxes.expectMessage("Check Amount?", Answer::OK, "Check Amount is 8,000.00.");
    w->txtCheckAmnt_LostFocus();
    boxes.verifyAllUsed();
    EXPECT_EQ(w->remaining(), money("8000"));
}

// After an allocation the amount box is empty again, so that the next amount
// typed is that amount and never the last one with it appended.
TEST_F(NonStudentWindowTest, TheNextAmountIsTypedAfresh) {
    auto w = openPay();
    w->optCash->click();
    // The total is large enough that two allocations of 10 do not finish the payment, so no
    // completion message is due. Even a wrong 1010 would fit into the 1990 left after the first
    // one and raise no question, which is why the amounts are compared directly.
    w->txtCheckAmnt->setText("2000");
    for (int allocation = 1; allocation <= 2; ++allocation) {
        SCOPED_TRACE(allocation);
        w->lstBalWindow->setCurrentRow(3);
        w->txtPayment->setFocus();
        // Real key events are used, since setText would replace leftover text and hide it.
        QTest::keyClicks(w->txtPayment, "10");
        EXPECT_EQ(w->txtPayment->text(), "10");
        w->cmdSave_Click();
        // If the first 10 stayed in the box, the second round would read 1010.
        EXPECT_EQ(w->txtPayment->text(), "");
        EXPECT_EQ(s.transactions().last().Amount, money("10"));
    }
    EXPECT_EQ(s.transactions().size(), 5);
    EXPECT_EQ(w->remaining(), money("1980"));
}

// Pasted as a user pastes, an amount is a figure taken whole, or refused whole
// with the window's help while the box keeps what it held.
TEST_F(NonStudentWindowTest, APastedAmountIsTakenWholeOrRefusedWhole) {
    const struct {
        const char* name;
        bool change; // the change window, else the payment window
        bool total;  // the TOTAL box, else the amount
        const char* help;
    } moneyBoxes[] = {
        {"TOTAL", false, true, "Entering A Payment"},
        {"amount", false, false, "Entering A Payment"},
        {"changed TOTAL", true, true, "Changing A Non-Student Payment"},
        {"changed amount", true, false, "Changing A Non-Student Payment"},
    };
    const struct {
        // Control characters inside the text cause a refusal: a tab, a line break or an escape. A
        // line break at the very end is dropped and the figure is taken.
        QString pasted;
        const char* held; // "7" is what the box held before
    } pastes[] = {{"12\t50", "7"}, {"3\r\n4", "7"}, {"45\x1b.00", "7"}, {"45.00\r\n", "45.00"}};
    for (const auto& b : moneyBoxes) {
        for (const auto& p : pastes) {
            SCOPED_TRACE(std::string(b.name) + " given " + p.pasted.toStdString());
            // Holds whichever window was opened, so that it outlives the branch it was made in.
            // The pointer to the box is taken before the window is moved here and stays valid.
            std::unique_ptr<QWidget> w;
            QLineEdit* box = nullptr;
            if (b.change) {
                auto change = openChange(2);
                box = b.total ? change->txtCheckAmnt : change->txtPayment;
                w = std::move(change);
            } else {
                auto pay = openPay();
                box = b.total ? pay->txtCheckAmnt : pay->txtPayment;
                w = std::move(pay);
            }
            box->setText("7");
            // With the old 7 selected, an accepted paste replaces it and gives 45.00, not 745.00.
            box->selectAll();
            helps.clear();
            PasteInto(s.env.fakes.clipboard, box, p.pasted);
            EXPECT_EQ(box->text(), p.held);
            // A box that still holds 7 means a refusal, and then the help of its own window must
            // have been shown once.
            EXPECT_EQ(helps, QString(p.held) == "7" ? QStringList{b.help} : QStringList{});
            boxes.verifyAllUsed();
        }
    }
}

TEST_F(NonStudentWindowTest, EscWithMoneyUnallocated) {
    auto w = openPay();
    w->optCash->click();
    w->txtCheckAmnt->setText("50");
    Allocate(*w, 4, "20");
    ASSERT_EQ(w->remaining(), money("30"));
    const int beeps = boxes.beeps();
    // 50 less 20 leaves 30, so Esc asks first. Cancel is the answer here and leaves the window and
    // the remainder alone.
    boxes.expectMessage("Warning!", Answer::Cancel, "You have an\r\nUnallocated Balance!!");
    w->cmdEscape_Click();
    boxes.verifyAllUsed();
    // The second button is the default, so the box does not start out on the first.
    EXPECT_EQ(boxes.shown().back().defaultButton, 2);
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(w->remaining(), money("30")); // still open
    boxes.expectMessage("Warning!", Answer::OK);
    w->cmdEscape_Click();
    boxes.verifyAllUsed();
    // OK gives up the unallocated 30 and sets the remainder to zero. What was already written to
    // the file is not taken back.
    EXPECT_EQ(w->remaining(), Currency());
    EXPECT_EQ(s.transactions().size(), 4); // the saved allocation stays
}

TEST_F(NonStudentWindowTest, ARecordedPaymentClosesOnAnyTouch) {
    // Once a payment is recorded, its window accepts nothing more: an edit, an option, the list or
    // Save closes it instead of starting another payment.
    const std::pair<const char*, std::function<void(frmNonStudPay&)>> touches[] = {
        {"memo", [](frmNonStudPay& w) { w.txtMemo->setText("x"); }},
        {"amount", [](frmNonStudPay& w) { w.txtPayment->setText("1"); }},
        {"option", [](frmNonStudPay& w) { w.optCheck->click(); }},
        {"list", [](frmNonStudPay& w) { w.lstBalWindow_DblClick(0); }},
        {"save", [](frmNonStudPay& w) { w.cmdSave_Click(); }},
    };
    for (const auto& [what, touch] : touches) {
        SCOPED_TRACE(what);
        auto w = openPay();
        // The window is shown so that its being invisible after the touch proves that it closed.
        w->show();
        w->optCash->click();
        w->txtCheckAmnt->setText("10");
        boxes.expectMessage("Brelvano Ok . . .");
        Allocate(*w, 4, "10");
        ASSERT_TRUE(w->recorded());
        touch(*w);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(s.transactions().last().Amount, money("10")); // nothing more written
        boxes.verifyAllUsed();
    }
}

TEST_F(NonStudentWindowTest, AFailedAppendKeepsTheWindowAsItWas) {
    auto w = openPay();
    w->optCash->click();
    w->txtCheckAmnt->setText("50");
    const QByteArray before = s.bytes(s.trans());
    // Fails the writes to TRANS.DAT and lets those to other paths through.
    s.ctx.postingWriteFault = [](const QString& path) {
        return path.endsWith("TRANS.DAT") ? WriteFault::Fail : WriteFault::None;
    };
    boxes.expectMessage("Data File Problem", Answer::OK, "TRANS.DAT");
    Allocate(*w, 4, "20");
    boxes.verifyAllUsed();
    s.ctx.postingWriteFault = {};
    EXPECT_EQ(s.bytes(s.trans()), before);
    EXPECT_EQ(s.st.files.TransactionCount, 3);
    // Since nothing was stored, nothing may count as paid: the full 50 stays open, the number
    // stays 4, and the title does not say recorded.
    EXPECT_EQ(w->remaining(), money("50"));
    EXPECT_EQ(w->lblTransNum->text(), "4");
    EXPECT_EQ(w->windowTitle(), "Enter A Non Student Payment");
}

// --- changing and voiding -------------------------------------------------------------

TEST_F(NonStudentWindowTest, ChangeWindowOpening) {
    auto w = openChange(2);
    EXPECT_EQ(w->windowTitle(), "Change A Non Student Payment");
    EXPECT_EQ(w->lblTrans->text(), "Trans No \n2");
    EXPECT_EQ(w->lblTodayDate->text(),
              "This changed payment will be dated " +
                  legacy::formatDate(QDate(2024, 9, 3), s.st.config.DateFormat) + ".");
    EXPECT_EQ(w->txtCheckAmnt->text(), "25");
    EXPECT_EQ(w->txtReference->text(), "Cash");
    EXPECT_EQ(w->txtMemo->text(), "Hall");
    EXPECT_EQ(w->txtPayment->text(), "25");
    // Stored category 24 is category 4, on row 3.
    EXPECT_EQ(w->lstBalWindow->currentRow(), 3);
    EXPECT_EQ(w->lstBalWindow->item(3)->text(), " 4 RENTALS    0.000%");
    // Filling the boxes while loading must not count as a change, or Save and Esc would treat an
    // untouched record as edited.
    EXPECT_FALSE(w->recordChanged());
}

TEST_F(NonStudentWindowTest, ChangingAPayment) {
    // The memo only: re-dated to the income date, the same amount.
    {
        s.st.setIncomeDate(QDate(2024, 9, 5));
        auto w = openChange(2);
        w->txtMemo->setText("Hall rent");
        boxes.expectMessage("Brelvano Ok . . .");
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        const TransactionRecord t = s.transactions()[1];
        EXPECT_EQ(t.Memo.trimmed(), "Hall rent");
        // Day number of 5 September 2024. The income date stays set for the blocks below.
        EXPECT_EQ(t.TransDate, 45540);
        EXPECT_EQ(t.Amount, money("25"));
        EXPECT_EQ(t.Category, 24);
        EXPECT_EQ(t.Method, 4);
    }
    // Another category: its number and its rate.
    {
        auto w = openChange(2);
        w->lstBalWindow->setCurrentRow(0);
        // The double-click takes the category over, and Save then works the tax out again at its
        // rate.
        w->lstBalWindow_DblClick(0);
        boxes.expectMessage("Brelvano Ok . . .");
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        const TransactionRecord t = s.transactions()[1];
        EXPECT_EQ(t.Category, 21);
        EXPECT_EQ(t.Amount, money("25"));
        // 25 x 0.07 / 1.07 = 1.6355.
        EXPECT_EQ(t.Tax, money("1.6355")); // 25 at 7%
    }
    // Back again by the keys: Down to the category and Enter choose it as a
    // double-click does, and the memo box takes the keys.
    {
        auto w = openChange(2);
        w->show();
        w->lstBalWindow->setFocus();
        // The block above left the payment in category 1, so the list starts on row 0 and three
        // steps down reach RENTALS on row 3.
        ASSERT_EQ(w->lstBalWindow->currentRow(), 0);
        for (int i = 0; i < 3; ++i)
            KeyAsX(w->lstBalWindow, Qt::Key_Down);
        KeyAsX(w->lstBalWindow, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), w->txtMemo);
        boxes.expectMessage("Brelvano Ok . . .");
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        const TransactionRecord t = s.transactions()[1];
        EXPECT_EQ(t.Category, 24);
        EXPECT_EQ(t.Tax, money("0"));
    }
    // Nothing changed: a beep, nothing written.
    {
        const QByteArray before = s.bytes(s.trans());
        auto w = openChange(2);
        const int beeps = boxes.beeps();
        w->cmdSave_Click();
        EXPECT_EQ(boxes.beeps(), beeps + 1);
        // The window stays open and usable, since there was nothing to save.
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(s.bytes(s.trans()), before);
    }
    // A negative amount or a category not in use: a beep and the help.
    for (const auto& [row, amount] : {std::pair{3, "-5"}, std::pair{1, "26"}}) {
        const QByteArray before = s.bytes(s.trans());
        auto w = openChange(2);
        w->lstBalWindow->setCurrentRow(row);
        w->txtPayment->setText(amount);
        helps.clear();
        w->cmdSave_Click();
        EXPECT_EQ(helps, QStringList{"Changing A Non-Student Payment"});
        EXPECT_EQ(s.bytes(s.trans()), before);
    }
}

// A card's 16-digit reference reads whole in its box, first digit too, and
// 16 letters in capitals.
TEST_F(NonStudentWindowTest, EveryChangeBoxShowsItsWholeField) {
    // Payment 1 is a student's, which the income window would refuse to open; openChange hands the
    // number over directly.
    auto w = openChange(1);
    ExpectTheChangeBoxesShowTheirFieldsWhole(*w);
}

// Esc or the close box on a change not saved asks first: Yes saves it, No lets
// it go, Cancel stays with what was typed; an untouched window just closes.
TEST_F(NonStudentWindowTest, LeavingAChangeNotSavedAsksFirst) {
    // The window is passed as a function, so the helper can open a new one for each way of
    // leaving. Hall is the memo that payment 2 starts with.
    ExpectLeavingAChangeAsksFirst(
        s, [this] { return openChange(2); }, 2, "Hall", "Hall rent");
}

// A letter typed among the figures of the new amount is refused; the figures
// are saved.
TEST_F(NonStudentWindowTest, TheChangedAmountRefusesTypedLetters) {
    auto w = openChange(2);
    // The letters a and x are dropped as they are typed, and the figures and the point remain as
    // 20.50.
    TypeAmongLetters(s, *w, "2a0.5x0", "20.50");
    boxes.expectMessage("Brelvano Ok . . .");
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.transactions()[1].Amount, money("20.5"));
}

TEST_F(NonStudentWindowTest, ARefusedTotalLeavesTheBoxesAsTheyWere) {
    // The number of help texts is passed as a function too, so it is read at the moment of the
    // check. 25 is the stored total of payment 2.
    ExpectARefusedTotalLeavesTheBoxes(
        s, [this] { return openChange(2); }, [this] { return int(helps.size()); }, 2, "25");
}

TEST_F(NonStudentWindowTest, VoidingAPayment) {
    const QByteArray before = s.bytes(s.trans());
    auto w = openChange(2);
    // An amount of zero is the request to void. It differs from a negative amount, which is
    // refused with the help.
    w->txtPayment->setText("0");
    boxes.expectMessage("Void A Payment", Answer::Cancel, "About to Void this Payment Transaction!");
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.bytes(s.trans()), before);

    boxes.expectMessage("Void A Payment", Answer::OK).expectMessage("Brelvano Ok . . .");
    // The same window is saved again: after Cancel the zero is still in the box, so the question
    // comes back.
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    const TransactionRecord t = s.transactions()[1];
    EXPECT_EQ(t.Memo.trimmed(), "Void");
    EXPECT_EQ(t.Reference.trimmed(), "Void 09/03/2024");
    // Category 0 lies outside 21 to 30, which is what makes the lookup below refuse the number.
    // The record keeps its place, so later numbers do not shift.
    EXPECT_EQ(t.Category, 0);
    EXPECT_EQ(t.Amount, Currency());
    EXPECT_EQ(t.TotalPaid, Currency());
    EXPECT_EQ(t.AccountRef, 0);
    // The method is not cleared with the amounts.
    EXPECT_EQ(t.Method, 4);

    // The number can no longer be opened.
    auto income = openIncome();
    boxes.expectInput("Change / Void What Transaction", "2")
        .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                       "That is not a non-student income transaction.");
    income->mnuChangePay_Click();
    boxes.verifyAllUsed();
}

TEST_F(NonStudentWindowTest, AFailedRewriteLeavesTheRecord) {
    const QByteArray before = s.bytes(s.trans());
    auto w = openChange(2);
    w->txtMemo->setText("Changed");
    // Fails the rewrite at TRANS.DAT itself. The file must then be the same byte for byte, with
    // the old memo in the record.
    s.ctx.postingWriteFault = [](const QString& path) {
        return path.endsWith("TRANS.DAT") ? WriteFault::Fail : WriteFault::None;
    };
    boxes.expectMessage("Data File Problem", Answer::OK, "TRANS.DAT");
    w->cmdSave_Click();
    boxes.verifyAllUsed();
    s.ctx.postingWriteFault = {};
    EXPECT_EQ(s.bytes(s.trans()), before);
}

// As in the payment window: choosing an option and the first allocation move
// no box, and the locked TOTAL and Reference boxes look disabled.
TEST_F(NonStudentWindowTest, OptionsMoveNothingAndLockedBoxesLookLocked) {
    auto w = openPay();
    WindowPlaces start;
    // A fatal check inside the helper ends the helper alone, so this wrapper is needed to stop the
    // test as well. The helper fills in the positions at the start, for comparison below.
    ASSERT_NO_FATAL_FAILURE(ShowAndPayFirstLine(*w, start));
    ExpectSamePlaces(start, PlacesOf(w.get()));
    // After the first allocation the total and the reference are fixed, because the records of one
    // payment share them.
    ExpectLooksLocked(w->txtCheckAmnt);
    ExpectLooksLocked(w->txtReference);
}
