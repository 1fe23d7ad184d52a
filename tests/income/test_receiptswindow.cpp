/*
 * Drives the receipts window through its boxes, buttons and menu actions, and compares what
 * reaches the list or the recorded printouts with payments stored in two year folders. Ok checks
 * the entries and, if they pass, enables the Options menu, whose items then ask for an account,
 * gather the payments and show or print them. Some finished items switch Options off again, so the
 * tests repeat Ok before the next one. Answers to dialogs are queued before the action that raises
 * them, because the calls run straight through. Focus, access keys and the way back to the main
 * window are covered as well.
 */
#include "core/windows/navigator.h"
#include "income/windows/frmStudentFamilyReceipts.h"
#include "support/typing.h"
#include "yearsschool.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The window is declared after the school, so it is destroyed first, while the context it was
// built on still exists.
struct ReceiptsWindowTest : ::testing::Test {
    YearsSchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    FakePrinting& printing = s.env.fakes.printing;
    std::unique_ptr<frmStudentFamilyReceipts> w;

    ReceiptsWindowTest() {
        w = std::make_unique<frmStudentFamilyReceipts>(s.ctx);
        w->Form_Load();
        // Account numbers carry their kind in the sign: 57 is a student, -45 is family 45. In this
        // folder Jo has 100 + 50 in categories 1 and 2, which the receipts join as TUITION
        // $150.00, and 12.50 in category 3. The family has just 40 in category 3.
        s.addTransactions(s.env.school.yearStudioFolder(),
                          {YearsSchool::paid(2024, 3, 1, 57, 1, "100"),
                           YearsSchool::paid(2024, 4, 1, 57, 2, "50"),
                           YearsSchool::paid(2024, 5, 1, 57, 3, "12.5"),
                           YearsSchool::paid(2024, 5, 1, -45, 3, "40")});
        // These payments sit in the other year folder but are also dated 2024, so they belong to
        // the same calendar year. Reading both folders gives Jo 12.50 + 7.50 = 20.00 for COSTUMES
        // and 170.00 in total, and the family 90 + 40 = 130.00.
        s.addTransactions(s.folder("2023-24"), {YearsSchool::paid(2024, 2, 1, 57, 3, "7.5"),
                                                YearsSchool::paid(2024, 2, 1, -45, 1, "90")});
    }
    // The enabled state of the menu's own action is the sign that Ok accepted the entries; the
    // tests read it before and after each kind of item.
    bool optionsOn() const { return w->mnuOptions()->menuAction()->isEnabled(); }
    // Year 1 is not filled in, since the window keeps its own text there.
    void enter(const QString& whatYear, const QString& years, const QString& year2) {
        w->txtWhatYear->setText(whatYear);
        w->txtHowManyYears->setText(years);
        w->txtYear[2]->setText(year2);
    }
    // Brings the window to the state the menu items need. All 20 boxes are cleared first, so the
    // checked set is exactly the one passed, whatever an earlier call or the tuition default left.
    // The assertion at the end leaves just this helper on failure, not the calling test.
    void accept(const QString& years, const QString& year2, std::initializer_list<int> checked) {
        enter("2024", years, year2);
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(false);
        for (int n : checked)
            w->chkCat[std::size_t(n)]->setChecked(true);
        boxes.expectMessage("Ok", Answer::OK, "Please make certain that you have placed");
        w->cmdOk_Click();
        ASSERT_TRUE(optionsOn());
    }
    // Blank rows are kept, so a comparison covers the spacing of the receipt as well as its
    // amounts.
    QStringList listLines() const {
        QStringList out;
        for (int i = 0; i < w->lst1->count(); ++i)
            out << w->lst1->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(ReceiptsWindowTest, OpensWithTheTuitionBoxesCheckedAndOptionsOff) {
    EXPECT_EQ(w->windowTitle(), "Student / Family Receipts");
    EXPECT_EQ(w->txtYear[1]->text(), "0000-00");
    EXPECT_FALSE(optionsOn());
    EXPECT_EQ(w->chkCat[1]->text(), " 1 TUITION  ");
    EXPECT_TRUE(w->chkCat[1]->isChecked());
    EXPECT_TRUE(w->chkCat[2]->isChecked());
    EXPECT_FALSE(w->chkCat[3]->isChecked());
    EXPECT_FALSE(w->chkCat[4]->isEnabled()); // not in use
    EXPECT_FALSE(w->action("mnuDisplayAllStudentsAndFamiliesCurrentYear")->isEnabled());
    // Year 1 can not be edited.
    w->txtYear[1]->setText("2023-24");
    // QLineEdit::setText works even on a read-only box, so the old text shows that the window
    // itself rejects or undoes the change.
    EXPECT_EQ(w->txtYear[1]->text(), "0000-00");
    // Box 3 starts unchecked: the first click checks it and blanks the tip, the second unchecks it
    // and brings the tip back.
    w->chkCat[3]->click();
    EXPECT_EQ(w->chkCat[3]->toolTip(), "");
    w->chkCat[3]->click();
    EXPECT_EQ(w->chkCat[3]->toolTip(), " Click A Check Box To Select A Category ");
}

// Every row breaks one rule and names the message expected and the box that Ok must empty for
// retyping. A refusal must also leave Options off.
TEST_F(ReceiptsWindowTest, OkChecksInOrder) {
    struct Case {
        const char* whatYear;
        const char* years;
        const char* year2;
        bool anyChecked;
        const char* text;
        int emptied; // 0 none, 1 years, 2 calendar year, 3 year 2
    };
    // The year limits are tried just outside the range, with 1989 and 2100, while 199 fails
    // earlier as no valid year. For Year 2, 2019-20 is no data year here and 0000-00 equals Year
    // 1. A missing Year 2 and a missing category empty nothing, as there is no wrong text to
    // remove.
    const std::vector<Case> cases{
        {"2024", "3", "", true, "You have entered an incorrect number of years.  Please enter 1 or 2.", 1},
        {"2024", "0", "", true, "You have entered an incorrect number of years.", 1},
        {"2024", "2", "", true, "You must make an entry in the Year 2 Text Box if you want Brelvano to compile data from more than one year.", 0},
        {"199", "1", "", true, "The Calendar Year that you entered is not a valid year.  Please enter again.", 2},
        {"2100", "1", "", true, "Please enter a Calendar Year between 1990 and 2099.", 2},
        {"1989", "1", "", true, "Please enter a Calendar Year between 1990 and 2099.", 2},
        {"2024", "1", "", false, "You must check at least one Income Category.", 0},
        {"2024", "2", "2019-20", true, "You have entered an invalid year for Year 2.  Please enter one of the data years that you have on your computer.", 3},
        {"2024", "2", "0000-00", true, "You can not have both years the same.  Please change Year 2, or enter [1] in the Number of Years Text Box.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All three boxes are written again for each row, so a box emptied by the previous refusal
        // can't affect this one.
        enter(c.whatYear, c.years, c.year2);
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(c.anyChecked && n == 1);
        boxes.expectMessage("Problem", Answer::OK, c.text);
        w->cmdOk_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(w->txtHowManyYears->text().isEmpty(), c.emptied == 1);
        EXPECT_EQ(w->txtWhatYear->text().isEmpty(), c.emptied == 2);
        // Year 2 may be empty because Ok emptied it or because the row left it so; both count as
        // expected.
        EXPECT_EQ(w->txtYear[2]->text().isEmpty(), c.emptied == 3 || QString(c.year2).isEmpty());
        EXPECT_FALSE(optionsOn());
    }
    // With one year folder an empty Year 2 passes: the year list has free slots.
    accept("1", "", {3});
    // The window isn't shown in this test, so isVisible() would be false whatever the box's state.
    // isVisibleTo() asks whether the box would appear along with its window, which is what one
    // year must prevent.
    EXPECT_FALSE(w->txtYear[2]->isVisibleTo(w.get()));
}

// Alt+O while Options is greyed beeps and leaves the keys in the Calendar Year
// box: the year typed next goes in whole. Once Ok allows Options, Alt+O opens it.
TEST_F(ReceiptsWindowTest, AltOOnTheGreyedOptionsLeavesTheKeysInTheYearBox) {
    // Keyboard focus exists only in an active window, so the window must be up before any key is
    // sent.
    ASSERT_TRUE(ShowActive(w.get()));
    w->txtWhatYear->setFocus();
    ChordAsX(w->txtWhatYear, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The typing names no target, so it lands wherever the focus is. The full 2026 in the box and
    // a beep count still at 1 show that the refused chord swallowed no digit and left no menu mode
    // behind.
    TypeAsX("2026");
    EXPECT_EQ(w->txtWhatYear->text(), "2026");
    EXPECT_EQ(boxes.beeps(), 1);

    accept("1", "", {1});
    // The focus is put on another box than before, so the check after Escape shows that closing
    // the menu returns it to where it was.
    w->txtHowManyYears->setFocus();
    ChordAsX(w->txtHowManyYears, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w->mnuOptions(); }));
    // While the menu is open it takes the keys, so Escape goes to the current keyboard target and
    // not to the text box.
    KeyAsX(KeyboardTarget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w->txtHowManyYears);
}

TEST_F(ReceiptsWindowTest, ClearPutsTheTuitionBoxesBack) {
    // Categories 3 and 5 are chosen because neither belongs to the default set: Clear has to
    // uncheck them and also check 1 and 2 again.
    accept("2", "2023-24", {3, 5});
    w->cmdClear_Click();
    EXPECT_FALSE(optionsOn());
    EXPECT_FALSE(w->Frame2->isEnabled());
    EXPECT_EQ(w->txtWhatYear->text(), "");
    EXPECT_EQ(w->txtHowManyYears->text(), "");
    EXPECT_EQ(w->txtYear[2]->text(), "");
    for (std::size_t n = 1; n <= 20; ++n)
        EXPECT_EQ(w->chkCat[n]->isChecked(), n == 1 || n == 2) << n;
}

// Alt+C from a category box, which Clear greys: the keys go to the emptied
// year box and the year typed next goes in whole.
TEST_F(ReceiptsWindowTest, ClearByItsKeyGivesTheKeysToTheYearBox) {
    ASSERT_TRUE(ShowActive(w.get()));
    accept("1", "", {1});
    w->chkCat[1]->setFocus();
    ChordAsX(w->chkCat[1], Qt::Key_C, Qt::AltModifier);
    // An access key clicks its button a moment later, as a press shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Frame2->isEnabled(); }));
    EXPECT_EQ(QApplication::focusWidget(), w->txtWhatYear);
    TypeAsX("2026");
    EXPECT_EQ(w->txtWhatYear->text(), "2026");
}

TEST_F(ReceiptsWindowTest, OneStudentOnScreenFromOneAndFromTwoFolders) {
    // Successful displays for a student switch Options off, so each of them needs its own accept.
    // The same accepted entries serve both kinds of item: CurrentYear reads one folder although
    // two are entered, MultipleYears reads both.
    accept("2", "2023-24", {1, 2, 3});
    boxes.expectInput("Display Receipt for One Student", QString("57"),
                      "Please enter the number of the student whose Payments you wish to display for 2024 .")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuDisplayOneStudentCurrentYear")->trigger();
    // From the current folder alone: 100 + 50 = 150.00 and 12.50, together 162.50. The 7.50 of the
    // other folder must not appear.
    EXPECT_EQ(listLines(), (QStringList{" ", "  Payments for Calendar Year 2024", " ", "Jo Smith",
                                        " TUITION        $150.00", " COSTUMES        $12.50",
                                        " Total Amount Paid =    $162.50", " "}));
    EXPECT_TRUE(w->lst1->isVisibleTo(w.get()));
    EXPECT_FALSE(optionsOn()); // Ok again before the next

    accept("2", "2023-24", {1, 2, 3});
    boxes.expectInput("Display Receipt for One Student", QString("57"))
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuDisplayOneStudentMultipleYears")->trigger();
    // The first four rows are the heading and the name, as above. The second folder raises
    // COSTUMES to 20.00 and the total to 170.00, and a closing row names both years.
    EXPECT_EQ(listLines().mid(4), (QStringList{" TUITION        $150.00", " COSTUMES        $20.00",
                                               " Total Amount Paid =    $170.00", " ",
                                               " (From years 0000-00 and 2023-24)"}));

    // A family's member gets nothing of his own; a number not there is told.
    accept("2", "2023-24", {1, 2, 3});
    boxes.expectInput("Display Receipt for One Student", QString("58"))
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuDisplayOneStudentCurrentYear")->trigger();
    EXPECT_TRUE(listLines().isEmpty());
    accept("2", "2023-24", {1, 2, 3});
    // Text that is no number is looked up as student 0, which doesn't exist.
    boxes.expectInput("Display Receipt for One Student", QString("abc"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "can't find Student 0.");
    w->action("mnuDisplayOneStudentCurrentYear")->trigger();
    // No accept is needed here: the failed lookup before it left the item usable. An empty answer
    // counts as giving up, so there is one beep and no message.
    boxes.expectInput("Display Receipt for One Student", QString(""));
    const int beeps = boxes.beeps();
    w->action("mnuDisplayOneStudentCurrentYear")->trigger();
    EXPECT_EQ(boxes.beeps(), beeps + 1);
}

// The family number is typed without its sign, 45 for account -45. Unlike the student items, these
// leave Options on, so one accept serves all three lookups.
TEST_F(ReceiptsWindowTest, OneFamilyOnScreen) {
    accept("2", "2023-24", {1, 2, 3});
    boxes.expectInput("Receipt for One Family", QString("45"),
                      "Enter the Number of the Family for whom you wish to display a receipt for the current year.");
    w->action("mnuDisplayOneFamilyCurrentYear")->trigger();
    // The family's 90 for tuition lies in the other folder, so the current year shows TUITION at
    // $0.00. A checked category with no payments still gets its row.
    EXPECT_EQ(listLines(), (QStringList{" ", "  Payments for Calendar Year 2024", " ", "Lee Baker",
                                        " TUITION          $0.00", " COSTUMES        $40.00",
                                        " Total Amount Paid =     $40.00", " "}));
    EXPECT_TRUE(optionsOn());
    boxes.expectInput("Receipt for One Family", QString("45"),
                      "Enter the Number of the Family for whom you wish to display a receipt for 2024.")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuDisplayOneFamilyMultipleYears")->trigger();
    EXPECT_EQ(listLines().mid(4), (QStringList{" TUITION         $90.00", " COSTUMES        $40.00",
                                               " Total Amount Paid =    $130.00", " ",
                                               " (From years 0000-00 and 2023-24)"}));
    // Family 44 doesn't exist. Besides the message, the failure is left in the shared hand-over
    // state as LookupFailed = 1.
    boxes.expectInput("Receipt for One Family", QString("44"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Brelvano can't find that family.");
    w->action("mnuDisplayOneFamilyCurrentYear")->trigger();
    EXPECT_EQ(s.st.handOver.LookupFailed, 1);
    // Opening the Options menu takes the list away.
    w->mnuOptions_Click();
    EXPECT_FALSE(w->lst1->isVisibleTo(w.get()));
    EXPECT_EQ(w->lst1->count(), 0);
}

TEST_F(ReceiptsWindowTest, TwoFolderItemsRefuseOneFolderAndItemBRefusesTwo) {
    // With one year entered, all six items that read two folders must refuse with the Year 2
    // message. One accept is enough for the loop, because a refusal leaves the items usable.
    accept("1", "", {1, 2, 3});
    for (const char* item : {"mnuPrintAllStudentsMultipleYears", "mnuPrintAllFamiliesMultipleYears",
                             "mnuDisplayOneStudentMultipleYears", "mnuPrintOneStudentMultipleYears",
                             "mnuDisplayOneFamilyMultipleYears", "mnuPrintOneFamilyMultipleYears"}) {
        SCOPED_TRACE(item);
        boxes.expectMessage("Problem", Answer::OK, "You must make an entry in the Year 2 Text Box");
        w->action(item)->trigger();
    }
    w->cmdClear_Click();
    accept("2", "2023-24", {1, 2, 3});
    // The opposite case: this item works from one folder and sends the user to items c and d when
    // two are entered.
    boxes.expectMessage("Problem", Answer::OK, "use items c) and d)");
    w->action("mnu2PrintAllStudents")->trigger();
    EXPECT_TRUE(printing.documents().empty());
}

TEST_F(ReceiptsWindowTest, PrintedItemsForOneAccount) {
    accept("2", "2023-24", {1, 2, 3});
    boxes.expectInput("Print Receipt for One Student - Current Year", QString("57"),
                      "Please enter the number of the student whose Payments you wish to print for 2024 .")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuPrintOneStudentMultipleYears")->trigger();
    ASSERT_EQ(printing.documents().size(), 1u);
    const RecordingCanvas& student = printing.document(0);
    EXPECT_TRUE(student.findText("Student No. 57  -  Jo Smith"));
    // Amounts are padded on the left to nine characters so that they line up: three blanks before
    // $20.00 here, two before $130.00 on the family's receipt.
    EXPECT_EQ(student.findText("$20.00")->text, "   $20.00");
    EXPECT_FALSE(student.findText("Compiled")); // not on item h
    EXPECT_EQ(student.findText("Total Amount Paid in 2024 = ")->x, 17 * 144);
    // Printing for one student switches Options off, while printing for one family, checked at the
    // end, leaves it on.
    EXPECT_FALSE(optionsOn());

    accept("2", "2023-24", {1, 2, 3});
    boxes.expectInput("Print Receipt for One Family - Current Year", QString("45"),
                      "Please enter the number of the Family whose Payments you wish to print for 2024 .")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuPrintOneFamilyMultipleYears")->trigger();
    ASSERT_EQ(printing.documents().size(), 2u);
    const RecordingCanvas& family = printing.document(1);
    EXPECT_EQ(family.findText("$130.00")->text, "  $130.00");
    EXPECT_EQ(family.findText("(Compiled")->text, "(Compiled from Academic Years 0000-00 and 2023-24)");
    EXPECT_EQ(family.findText("Total Amount Paid in 2024 = ")->x, 17 * 144);
    EXPECT_TRUE(optionsOn());
}

// Year 2 is listed but its folder is not there: what was not read is said
// before anything prints or shows, and no receipt claims the year it did not read.
TEST_F(ReceiptsWindowTest, AMissingYear2IsSaidFirstAndNotClaimed) {
    // Stays -1 if the box never appears. The hook stores the number of printouts at the moment the
    // box is shown, which proves the order; a count taken afterwards could not.
    int documentsWhenTold = -1;
    boxes.setMessageHook([&](const platform::MessageSpec& m) {
        if (m.title == "Not Everything Was Read")
            documentsWhenTold = int(printing.documents().size());
    });
    const QString missing = "These folders were not found, so nothing was read from them:";

    // Item c asks only once it knows what it will read.
    accept("2", "2025-26", {1, 2, 3});
    boxes.expectMessage("Not Everything Was Read", Answer::OK, missing)
        .expectMessage("Receipts", Answer::OK,
                       "This operation will print a one page receipt for each non-family "
                       "student.  The data will be taken from the Year 0000-00.")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuPrintAllStudentsMultipleYears")->trigger();
    boxes.verifyAllUsed();
    EXPECT_EQ(documentsWhenTold, 0);
    ASSERT_EQ(printing.documents().size(), 2u); // Max and Jo; Ann's family pays for her
    for (const auto& receipt : printing.documents())
        EXPECT_FALSE(receipt->findText("Compiled"));

    for (const char* item : {"mnuPrintAllFamiliesMultipleYears", "mnuPrintOneFamilyMultipleYears"}) {
        SCOPED_TRACE(item);
        accept("2", "2025-26", {1, 2, 3});
        // Printouts pile up across the passes, so the count before each item is the base: the
        // warning must come at that count, and one more must exist afterwards.
        const int before = int(printing.documents().size());
        // Only the one-family item asks for a number; the item for all families starts reading at
        // once.
        if (QLatin1String(item) == QLatin1String("mnuPrintOneFamilyMultipleYears"))
            boxes.expectInput("Print Receipt for One Family - Current Year", QString("45"));
        boxes.expectMessage("Not Everything Was Read", Answer::OK, missing)
            .expectMessage("Brelvano Ok . . .", Answer::OK);
        w->action(item)->trigger();
        boxes.verifyAllUsed();
        EXPECT_EQ(documentsWhenTold, before);
        ASSERT_EQ(int(printing.documents().size()), before + 1);
        EXPECT_FALSE(printing.lastDocument().findText("Compiled"));
    }

    // Item f on screen: the box first, and no years named under the receipt.
    accept("2", "2025-26", {1, 2, 3});
    // From here the hook records the rows on screen instead of the printouts, since this item
    // prints nothing.
    QStringList shownWhenTold;
    boxes.setMessageHook([&](const platform::MessageSpec& m) {
        if (m.title == "Not Everything Was Read")
            shownWhenTold = listLines();
    });
    boxes.expectInput("Display Receipt for One Student", QString("57"))
        .expectMessage("Not Everything Was Read", Answer::OK, missing)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuDisplayOneStudentMultipleYears")->trigger();
    // An empty list would also result if the box had never come up, so this check is what gives
    // the next one its meaning.
    boxes.verifyAllUsed();
    EXPECT_TRUE(shownWhenTold.isEmpty());
    // The amounts are those of the current folder alone, 150.00 + 12.50 = 162.50, and the row
    // naming the years is absent.
    EXPECT_EQ(listLines().mid(4), (QStringList{" TUITION        $150.00", " COSTUMES        $12.50",
                                               " Total Amount Paid =    $162.50", " "}));
}

// Item c names the years it reads; Cancel beeps and prints nothing.
TEST_F(ReceiptsWindowTest, AllStudentsFromTwoYearsNameBothYears) {
    accept("2", "2023-24", {1, 2, 3});
    const QString question = "This operation will print a one page receipt for each non-family "
                             "student.  The data will be taken from the years 0000-00 and 2023-24.";
    boxes.expectMessage("Receipts", Answer::Cancel, question);
    const int beeps = boxes.beeps();
    w->action("mnuPrintAllStudentsMultipleYears")->trigger();
    boxes.verifyAllUsed();
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_TRUE(printing.documents().empty());

    // The same item runs again without a new Ok, so Cancel must not have used up the accepted
    // entries.
    boxes.expectMessage("Receipts", Answer::OK, question)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuPrintAllStudentsMultipleYears")->trigger();
    boxes.verifyAllUsed();
    ASSERT_EQ(printing.documents().size(), 2u);
    EXPECT_TRUE(printing.lastDocument().findText("(Compiled from Academic Years 0000-00 and 2023-24)"));
}

TEST_F(ReceiptsWindowTest, EscReturnsToTheMainWindow) {
    Navigator nav{s.st};
    // The context only borrows the navigator, which lives on this test's stack. The fixture and
    // its window outlive it, so the pointer is reset to null at the end.
    s.ctx.navigator = &nav;
    QWidget mainWindow;
    nav.registerWindow("frmMainMenu", [&] { return &mainWindow; });
    nav.setCallerWindow("M", "frmMainMenu");
    frmStudentFamilyReceipts::registerWith(nav, s.ctx);
    // This is a second window, made by the navigator and separate from the fixture's. QPointer
    // turns null when the window is deleted, which makes the deletion testable.
    QPointer<QWidget> opened = nav.open(nav.window("frmMainMenu"), "frmStudentFamilyReceipts", "M");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    opened->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opened.data()));
    QTest::keyClick(opened, Qt::Key_Escape);
    EXPECT_TRUE(mainWindow.isEnabled());
    // Deferred deletion waits for an event loop, and none is running here, so the pending deletes
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
    s.ctx.navigator = nullptr;
}
