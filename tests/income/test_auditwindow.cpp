/*
 * Drives the income audit and ledger window through its menus, buttons and list, and checks what
 * it displays, prints, copies and saves. The fixture opens the window through a navigator over a
 * school whose files hold thirteen transactions, and most of the row numbers and totals expected
 * below come from those thirteen. Dialog boxes, clipboard and printer are fakes: a test queues the
 * answers first, then acts, then reads the widgets, the fakes and the files. The account windows
 * for students and families are registered too, because a click on a row leads to them.
 */
#include "auditschool.h"
#include "core/windows/navigator.h"
#include "income/windows/frmAuditLedgers.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"
#include "support/recordingcanvas.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Title shared by most of the refusal boxes. The refusal of an unused category has a slightly
// different title, with one space fewer, so the category test writes it out in full.
const char* const Problem = "Brelvano Data Entry Problem";

// Member order matters: boxes and nav both refer into s, so s must be declared first. It is then
// built before them and destroyed after them.
struct AuditWindowTest : ::testing::Test {
    AuditSchool s;
    // Expectations must be queued before the action that raises the boxes, since the answers are
    // needed while that action is still running. verifyAllUsed afterwards shows that the queued
    // boxes really came up.
    FakeDialogs& boxes = s.env.fakes.dialogs;
    Navigator nav{s.st};

    void SetUp() override {
        // The context gets its navigator before the three windows are registered with that
        // context. TearDown clears the pointer again, because nav is destroyed before s.
        s.ctx.navigator = &nav;
        // This year text returns in the window title and in the folder named by the question about
        // the ASCII file, so those expectations change with it.
        s.st.folders.CurrentYear = "0000-00";
        frmAuditLedgers::registerWith(nav, s.ctx);
        frmSRD::registerWith(nav, s.ctx, {});
        frmFRD::registerWith(nav, s.ctx);
    }
    void TearDown() override {
        for (const char* name : {"frmAuditLedgers", "frmSRD", "frmFRD"})
            nav.unload(QString::fromLatin1(name));
        // Deferred deletions normally wait for an event loop, and none runs between tests. Sending
        // them here destroys such windows while the navigator and the school they may use still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ctx.navigator = nullptr;
    }
    frmAuditLedgers* open(const char* callerCode = "M") {
        // The caller code is handed over before the navigator is asked for the window, so it is
        // already in place if the window is loaded by that call.
        s.st.handOver.CallerCode = callerCode;
        auto* w = qobject_cast<frmAuditLedgers*>(nav.window("frmAuditLedgers"));
        w->show();
        return w;
    }
    // A file of 1,200 transactions, shown a sixth at a time.
    frmAuditLedgers* openOnALongFile() {
        // The school already has 13 transactions, so 1200 - 13 = 1187 are added to reach exactly
        // 1,200. The six ranges then hold 200 each, which the range tests count on.
        QList<TransactionRecord> many;
        for (int i = 0; i < 1200 - 13; ++i)
            many << transaction(Sep3, 57, 1, "1", "1", Cash, "Cash", "");
        s.env.school.appendRecords(s.trans(), many);
        return open();
    }
    // Column 1 holds the transaction number as padded text, hence the trim. The numbers come back
    // in display order, so a comparison checks the sorting as well as the selection. A cell that
    // is not a number would appear as 0.
    QList<int> shownNumbers(frmAuditLedgers* w) {
        QList<int> out;
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            out << w->ListView1->topLevelItem(i)->text(1).trimmed().toInt();
        return out;
    }
    // Looks a row up by transaction number rather than by position, so it works after a sort or
    // within a later range. It gives null when the number is not on display.
    QTreeWidgetItem* rowOf(frmAuditLedgers* w, int number) {
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            if (w->ListView1->topLevelItem(i)->text(1).trimmed().toInt() == number)
                return w->ListView1->topLevelItem(i);
        return nullptr;
    }
    void click(frmAuditLedgers* w, int number) {
        QTreeWidgetItem* item = rowOf(w, number);
        // A fatal assertion leaves only this helper, not the calling test. It keeps a missing row
        // from being used below, but the test itself carries on after the failure.
        ASSERT_TRUE(item);
        w->ListView1->setCurrentItem(item);
        // The handler is called directly, with no mouse event sent. The current item must be set
        // first because the call does not pass a row.
        w->ListView1_Click();
    }
    // The Options menu opened, then Audits, then the kind and Ok.
    void runAudit(frmAuditLedgers* w, QRadioButton* kind, bool print = false) {
        // Queue the boxes before calling this: the date, month or number prompts and any refusal
        // come up during the click on Ok. Each call starts again from the Options menu, so it also
        // works after a refused audit.
        w->mnuOptions_Click();
        w->action("mnuAudits")->trigger();
        // setChecked does not emit clicked, unlike click(). That is why the special audit's help
        // box is expected only where the test clicks that option itself.
        kind->setChecked(true);
        (print ? w->optPrint : w->optDisplay)->setChecked(true);
        w->cmdOk->click();
    }
    bool printThisDisplayShown(frmAuditLedgers* w) {
        return w->action("mnuPrintThisDisplay")->isVisible();
    }
};

} // namespace

// Level two is where the full ledger appears at once. The one empty clipboard entry shows that
// opening clears the clipboard, which the level one test shows does not happen there.
TEST_F(AuditWindowTest, OpensOnTheMasterLedgerAtLevelTwo) {
    frmAuditLedgers* w = open();
    EXPECT_EQ(w->windowTitle(), "Audits & Income Ledgers for 0000-00");
    EXPECT_EQ(w->Label1->text(), "Master Income Ledger");
    EXPECT_EQ(shownNumbers(w), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(w->lblTotal->text(), "Total: $252.70");
    EXPECT_FALSE(printThisDisplayShown(w)); // not when opened
    EXPECT_TRUE(w->Label5->text().startsWith("Click a transaction row to"));
    EXPECT_EQ(s.env.fakes.clipboard.history(), QStringList{QString()}); // emptied
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));
    EXPECT_FALSE(w->action("mnuHelpLevel2Access")->isEnabled());
    // The grid's columns of a voided row and of non-student income.
    const QTreeWidgetItem* voided = rowOf(w, 3);
    EXPECT_EQ(voided->text(3), "NonStud");
    EXPECT_EQ(voided->text(5), "");
    // The category cell is a fixed 12 characters: a two-place number, a space and the name padded
    // to nine. The ledger headings and printed rows further down carry the same padding.
    EXPECT_EQ(rowOf(w, 2)->text(5), "24 RENTALS  ");
    // Transaction 8 belongs to student 99, who has no record, as the row click test shows. The row
    // is still listed, with a placeholder for the name.
    EXPECT_EQ(rowOf(w, 8)->text(4), "UnKnown...");
    // Every report of the Options menu is on.
    for (const char* item : {"mnuStudent_Family_Ledgers", "mnuAnalysis", "mnuPandL",
                             "mnuSpreadsheet", "mnuTuitionPotential", "mnuTaxYearReport",
                             "mnuCombinedYears"})
        EXPECT_TRUE(w->action(item)->isEnabled()) << item;
    // From the menu entry the display can be printed.
    w->mnuOptions_Click();
    // Opening the Options menu hides the list, and choosing a display brings it back. Later tests
    // use a hidden list as the sign that an audit was refused or found nothing.
    EXPECT_FALSE(w->ListView1->isVisibleTo(w));
    w->action("mnuDisplayOnly")->trigger();
    EXPECT_TRUE(printThisDisplayShown(w));
}

// The master ledger beside a name of thirty letters, amounts of five figures and a
// reference and memo as long as their fields: every column whole, the window on
// the 1024 x 768 screen.
TEST_F(AuditWindowTest, TheMasterLedgerShowsEveryColumnWhole) {
    {
        // The inner block ends this object's life before the transaction file is opened and the
        // window is loaded.
        DirectPostingWrites setUp;
        QList<StudentRecord> students = s.env.school.readRecords<StudentRecord>(s.students());
        QByteArray bytes;
        for (StudentRecord& r : students) {
            if (r.Number == 57)
                r.Name = legacy::padTo(QStringLiteral("Worthington-Smythe, Josephine"), 30);
            // The student file is replaced as a whole, so every record is encoded again, not just
            // the one whose name changes.
            bytes += r.encode();
        }
        s.env.school.writeFile(s.students(), bytes);
        s.env.school.appendRecords(
            s.trans(), QList<TransactionRecord>{transaction(Sep3, 57, 1, "12345.67", "23456.78",
                                                            Eft, "REF-0123456789AB",
                                                            "Memo 1234567")});
    }
    OpenTransFile(s.ctx);
    frmAuditLedgers* w = open();
    // Lets pending layout and resize events run, so the columns are measured at the sizes the
    // shown window really has.
    QApplication::processEvents();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 14);
    // The list shows the first 15 characters of a name: 11 for Worthington, the hyphen, then Smy.
    EXPECT_EQ(rowOf(w, 14)->text(4), "Worthington-Smy");
    ExpectWholeColumns(w->ListView1, w);
}

TEST_F(AuditWindowTest, LevelOneOpensEmptyWithDailyAuditsOnly) {
    // The level must be set before the window opens, because both the empty list and the disabled
    // menu items are checked straight after opening.
    s.st.access.AccessLevel = 1;
    frmAuditLedgers* w = open();
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
    EXPECT_TRUE(s.env.fakes.clipboard.history().isEmpty());
    for (const char* item : {"mnuPrintMaster", "mnuCategory", "mnuDisplayMaster", "mnuTaxYearReport",
                             "mnuAnalysis", "mnuCombinedYears", "mnuPandL", "mnuSpreadsheet",
                             "mnuTuitionPotential"})
        EXPECT_FALSE(w->action(item)->isEnabled()) << item;
    EXPECT_TRUE(w->action("mnuHelpLevel2Access")->isEnabled());
    w->mnuOptions_Click();
    w->action("mnuAudits")->trigger();
    EXPECT_FALSE(w->optMonthly->isEnabled());
    EXPECT_FALSE(w->optSpecial->isEnabled());
    boxes.expectMessage("Access", Answer::OK, "Because you have only Level 1 Access");
    w->action("mnuHelpLevel2Access")->trigger();
    boxes.expectMessage("Access", Answer::OK, "Sorry, A Level 2 Password is required");
    // Calls the handler itself instead of going through the menu, so it is the handler's own level
    // check that answers.
    w->mnuPrintThisDisplay_Click();
    boxes.verifyAllUsed();
}

TEST_F(AuditWindowTest, DailyAuditOnScreenAndToTheClipboard) {
    frmAuditLedgers* w = open();
    // The month needs two digits: 9/03/2024 is refused, while 09/03/2024 is accepted below.
    boxes.expectInput("Date of Daily Audit", QString("9/03/2024"), "(mm/dd/yyyy)")
        .expectMessage(Problem, Answer::OK, "That is not a valid date format.");
    runAudit(w, w->optDaily);
    boxes.verifyAllUsed();
    EXPECT_FALSE(w->Frame3->isVisibleTo(w));
    EXPECT_EQ(boxes.shown()[0].defaultText, "09/03/2024"); // today

    boxes.expectInput("Date of Daily Audit", QString("09/03/2024"))
        .expectMessage("Send to ClipBoard?", Answer::Yes)
        .expectMessage("ClipBoard Confirmation", Answer::OK,
                       "In a spreadsheet, there will be 10 columns, A thru J.)")
        .expectMessage("Daily Audit for 09/03/2024 - Done", Answer::OK,
                       "Total CASH =   $25.00\r\n\r\nTotal CHECKS = $150.00");
    runAudit(w, w->optDaily);
    boxes.verifyAllUsed();
    // Transactions 7, 12 and 13 are not part of this day, and the total falls from 252.70 to
    // 202.70.
    EXPECT_EQ(shownNumbers(w), (QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11}));
    EXPECT_EQ(w->Label1->text(), "Daily Audit\n09/03/2024");
    EXPECT_EQ(w->lblTotal->text(), "Total: $202.70");
    const QString clip = s.env.fakes.clipboard.text();
    // Ten rows give ten line ends, and the text begins with the first row, so an audit copy has no
    // heading line. The line end is LF then CR, the reverse of the ASCII file's.
    EXPECT_EQ(clip.count("\n\r"), 10);
    EXPECT_TRUE(clip.startsWith("2024-09-03\tS-00057\tSmith, Jo      \t 1 TUITION  \t$50.00\t"));
    // Set once, whole, after being emptied.
    EXPECT_EQ(s.env.fakes.clipboard.history().mid(1), (QStringList{QString(), clip}));
}

TEST_F(AuditWindowTest, MonthlyAndSpecialAudits) {
    frmAuditLedgers* w = open();
    boxes.expectInput("Monthly Audit", QString("09"))
        .expectMessage("Send to ClipBoard?", Answer::No);
    runAudit(w, w->optMonthly);
    EXPECT_EQ(shownNumbers(w), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
    EXPECT_EQ(w->Label1->text(), "Monthly Audit\n Month 09");

    boxes.expectInput("Monthly Audit", QString("13"))
        .expectMessage(Problem, Answer::OK, "Use 01 thru 12.");
    runAudit(w, w->optMonthly);
    EXPECT_FALSE(w->ListView1->isVisibleTo(w));

    boxes.expectMessage("HELP!  Special Audit . . .", Answer::OK, "any transaction numbers");
    w->optSpecial->click();
    // A range of 5 to 5 is refused and 5 to 6 is accepted below, so a single transaction cannot be
    // audited by giving its number twice. The second prompt repeats the starting number.
    boxes.expectInput("Special Audit", QString("5"))
        .expectInput("Special Audit", QString("5"), "Start with Transaction # 5.")
        .expectMessage(Problem, Answer::OK, "5 is not a valid transaction number.");
    runAudit(w, w->optSpecial);
    EXPECT_FALSE(w->ListView1->isVisibleTo(w));

    boxes.expectInput("Special Audit", QString("5"))
        .expectInput("Special Audit", QString("6"))
        .expectMessage("Send to ClipBoard?", Answer::No);
    runAudit(w, w->optSpecial);
    boxes.verifyAllUsed();
    EXPECT_EQ(shownNumbers(w), (QList<int>{5, 6}));
    EXPECT_EQ(w->Label1->text(), "Special Audit\nTrans 5 to 6");
    EXPECT_EQ(w->lblTotal->text(), "Total: $30.70");

    // The clipboard question comes before the search for transactions, so it must be answered even
    // for a month that turns out to be empty.
    boxes.expectInput("Monthly Audit", QString("07"))
        .expectMessage("Send to ClipBoard?", Answer::No)
        .expectMessage("Income Information", Answer::OK, "There are no transactions to display.");
    runAudit(w, w->optMonthly);
    boxes.verifyAllUsed();
    EXPECT_FALSE(w->ListView1->isVisibleTo(w));
}

TEST_F(AuditWindowTest, TheDisplayRangeOfALongFile) {
    frmAuditLedgers* w = openOnALongFile();
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 200);
    EXPECT_TRUE(w->Frame1->isVisibleTo(w));
    QStringList captions;
    for (QRadioButton* o : w->optRange)
        captions << o->text();
    EXPECT_EQ(captions, (QStringList{"1 to 200", "201 to 400", "401 to 600", "601 to 800",
                                     "801 to 1000", "1001 to 1200"}));
    EXPECT_TRUE(w->optRange[0]->isChecked());
    // Option i covers 200 * i + 1 to 200 * (i + 1), so index 2 gives 401 to 600.
    w->optRange[2]->click();
    const QList<int> shown = shownNumbers(w);
    ASSERT_EQ(shown.size(), 200);
    EXPECT_EQ(shown.first(), 401);
    EXPECT_EQ(shown.last(), 600);
    EXPECT_EQ(w->Label1->text(), "Master Income Ledger");
    // The printed display names its range; Cancel prints nothing.
    boxes.expectMessage("Print Ledger As Displayed - Trans. 401 to 600", Answer::Cancel);
    w->mnuPrintThisDisplay_Click();
    boxes.verifyAllUsed();
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
}

// The range options by the keys: each arrow shows the range it reaches, down
// a column and across to the next.
TEST_F(AuditWindowTest, TheArrowsShowTheRangeTheyReach) {
    frmAuditLedgers* w = openOnALongFile();
    // Keyboard focus needs an active window. Without one focusWidget() can be null and the key
    // presses below would have no target.
    ASSERT_TRUE(ShowActive(w));
    w->optRange[0]->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        int chosen;
        int first;
    } steps[] = {{Qt::Key_Down, 1, 201}, {Qt::Key_Right, 4, 801}, {Qt::Key_Up, 3, 601}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.chosen);
        KeyAsX(QApplication::focusWidget(), step.key);
        ExpectKeysOnTheChosenOption(w->optRange, step.chosen);
        const QList<int> shown = shownNumbers(w);
        ASSERT_EQ(shown.size(), 200);
        EXPECT_EQ(shown.first(), step.first);
    }
}

TEST_F(AuditWindowTest, ARowClickShowsThatAccount) {
    frmAuditLedgers* w = open();
    click(w, 11); // Jo
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    EXPECT_TRUE(srd->isVisible());
    EXPECT_EQ(s.st.student.CurrentStudentNumber, 57);
    // Showing an account hides the ledger window, so the test opens it again before each further
    // successful lookup or refusal.
    EXPECT_EQ(nav.window("frmAuditLedgers")->isVisible(), false);

    w = open("S");
    click(w, 4); // the Bakers
    auto* frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    EXPECT_TRUE(frd->isVisible());
    EXPECT_EQ(s.st.family.CurrentFamilyNumber, 45);

    w = open();
    // Rows 8 and 9 point to a student and a family that do not exist. Each click must end in a
    // message with the ledger still on screen, not in an empty account window.
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99.");
    click(w, 8);
    boxes.expectMessage(Problem, Answer::OK, "There is no Family 77.");
    click(w, 9);
    boxes.verifyAllUsed();
    EXPECT_TRUE(w->isVisible());
    click(w, 2); // non-student income: nothing
    EXPECT_TRUE(w->isVisible());
}

TEST_F(AuditWindowTest, SortingTwiceKeepsTheOrderAndPrintThisDisplayFollowsIt) {
    frmAuditLedgers* w = open();
    w->mnuOptions_Click();
    w->action("mnuDisplayOnly")->trigger();
    w->ListView1_ColumnClick(4); // Name
    const QList<int> byName = shownNumbers(w);
    // A second click on the same heading must not reverse the order. Rows with blank names sort
    // first, which puts 2 and 3 ahead of the Bakers.
    w->ListView1_ColumnClick(4);
    EXPECT_EQ(shownNumbers(w), byName);
    EXPECT_EQ(byName.mid(0, 4), (QList<int>{2, 3, 4, 5})); // blanks, then Baker
    w->ListView1_ColumnClick(1);                           // No.
    EXPECT_EQ(shownNumbers(w), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Sorted by name again before printing, so that a printout in plain number order would fail
    // the comparison with byName.
    w->ListView1_ColumnClick(4);

    boxes.expectMessage("Print Ledger As Displayed", Answer::OK, "exactly as currently displayed")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuPrintThisDisplay")->trigger();
    boxes.verifyAllUsed();
    RecordingCanvas& p = s.env.fakes.printing.lastDocument();
    EXPECT_EQ(p.title(), "Master Income Ledger as Displayed ");
    QList<int> printed;
    // A printed row has a margin of five spaces and then the number in five places: characters 5
    // to 9 of row 11 are three spaces and 11. Headings and totals are skipped when those places
    // hold no positive number.
    for (const QString& text : p.texts())
        if (text.startsWith("     ") && text.mid(5, 5).trimmed().toInt() > 0)
            printed << text.mid(5, 5).trimmed().toInt();
    EXPECT_EQ(printed, byName);
    const auto* jo = p.findText("   11  2024-09-03  S-00057");
    ASSERT_TRUE(jo);
    const QStringList columns{"   11",      "2024-09-03", "S-00057", "Smith, Jo      ",
                              " 1 TUITION  ", "$2.00",     "$0.00",   "MstrCrd",
                              "$2.00",      "CC Pay          ", "            "};
    // Columns are joined by two spaces, and the last one is followed by two more. The padding
    // inside each column is therefore part of the expected text.
    EXPECT_EQ(jo->text, "     " + columns.join("  ") + "  ");
    // The widest row is wider than the page at 8 points: the grid prints
    // half a point smaller, whole.
    EXPECT_EQ(jo->fontSize, 7.5);
    // Printing the display withdraws the print item again; a new choice from the Options menu is
    // needed to get it back.
    EXPECT_FALSE(printThisDisplayShown(w));
}

TEST_F(AuditWindowTest, PrintRangePanel) {
    frmAuditLedgers* w = open();
    w->mnuOptions_Click();
    w->action("mnuPrintMaster")->trigger();
    EXPECT_TRUE(w->frmFromTo->isVisibleTo(w));
    EXPECT_EQ(w->lblMax->text(), "Maximum is 13.");
    const struct {
        const char *from, *to;
    } bad[] = {{"0", "5"}, {"5", "4"}, {"1", "14"}};
    for (const auto& b : bad) {
        w->txtFrom->setText(b.from);
        w->txtTo->setText(b.to);
        boxes.expectMessage(Problem, Answer::OK, "The START/END numbers are not valid.");
        w->cmdPrint->click();
        // A refusal clears both boxes but leaves the panel in use, so the next pair can be typed
        // without going back to the menu.
        EXPECT_TRUE(w->txtFrom->text().isEmpty());
        EXPECT_TRUE(w->txtTo->text().isEmpty());
    }
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
    w->txtFrom->setText("10");
    w->txtTo->setText("12");
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdPrint->click();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.env.fakes.printing.lastDocument().title(), "Master Income Ledger");
    EXPECT_FALSE(w->frmFromTo->isVisibleTo(w));
}

TEST_F(AuditWindowTest, CategoryLedgers) {
    frmAuditLedgers* w = open();
    w->mnuOptions_Click();
    w->action("mnuDisplayCategory")->trigger();
    EXPECT_TRUE(w->lstCat->isVisibleTo(w));
    ASSERT_EQ(w->lstCat->count(), 30);
    boxes.expectMessage("Grid to ClipBoard?", Answer::No);
    // The list position is one less than the category number: position 0 is category 1, and
    // position 2 below is category 3.
    w->lstCat_Click(0);
    boxes.verifyAllUsed();
    EXPECT_EQ(shownNumbers(w), (QList<int>{1, 4, 8, 9, 11, 12, 13}));
    // The heading is the 12-character category label followed by a space and the word Ledger,
    // which accounts for the three spaces in the middle.
    EXPECT_EQ(w->Label1->text(), " 1 TUITION   Ledger");
    EXPECT_TRUE(printThisDisplayShown(w));
    EXPECT_EQ(s.env.fakes.clipboard.text(), ""); // emptied all the same

    w->mnuOptions_Click();
    w->action("mnuDisplayCategory")->trigger();
    // The clipboard question is asked before the category is checked, so an unused category raises
    // two boxes, in this order.
    boxes.expectMessage("Grid to ClipBoard?", Answer::No)
        .expectMessage("BrelvanoData Entry Problem", Answer::OK,
                       "That is not a valid Income Category.");
    w->lstCat_Click(5); // not in use
    boxes.verifyAllUsed();

    w->mnuOptions_Click();
    w->action("mnuPrintCategory")->trigger();
    boxes.expectMessage("Grid to ClipBoard?", Answer::No);
    w->lstCat_Click(2);
    // For a printed category the list only picks the ledger. The range panel follows, and cmdPrint
    // does the printing just as for the master ledger, but with the category in the title.
    EXPECT_TRUE(w->frmFromTo->isVisibleTo(w));
    w->txtFrom->setText("1");
    w->txtTo->setText("13");
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdPrint->click();
    boxes.verifyAllUsed();
    EXPECT_EQ(s.env.fakes.printing.lastDocument().title(), " 3 COSTUMES  Income Ledger");
}

TEST_F(AuditWindowTest, MasterLedgerExports) {
    frmAuditLedgers* w = open();
    // Set after opening, when the window has already listed all 13 rows. The exports follow the
    // count as it stands when they run, so they cover three rows.
    s.st.files.TransactionCount = 3; // the school's first three transactions
    boxes.expectMessage("ClipBoard Confirmation", Answer::OK, "and 3 rows.)");
    w->mnuOptions_Click();
    w->action("mnuDisplayAndClipBoard")->trigger();
    boxes.verifyAllUsed();
    const QString clip = s.env.fakes.clipboard.text();
    EXPECT_TRUE(clip.startsWith("Date\tNo.\tName\tCategory\tAmount\tTax\tPay Method\tTotal Paid\t"
                                "Reference\tMemo\t\n\r2024-09-03\tS-00057\t"));
    // One heading line and three rows make four line ends. Each has a tab before it because the
    // last column is also followed by a tab.
    EXPECT_EQ(clip.count("\t\n\r"), 4);

    const QMap<QString, QByteArray> before = s.allFiles();
    boxes.expectMessage("Make an ASCII FILE", Answer::Yes, "].  It will be located in the 0000-00,")
        .expectMessage("ASCII Confirmation", Answer::OK,
                       "Your Master Income Ledger has been sent to an ASCII file");
    w->mnuOptions_Click();
    w->action("mnuDisplayAndAscii")->trigger();
    boxes.verifyAllUsed();
    // The confirmation is the last box shown, so the question naming the file is the one before
    // it. The name is cut from between the square brackets.
    const QString question = boxes.shown()[boxes.shown().size() - 2].text;
    const QString name = question.section('[', 1).section(']', 0, 0);
    EXPECT_TRUE(QRegularExpression("^Inc[0-9]+\\.txt$").match(name).hasMatch()) << name.toStdString();
    const QByteArray file = s.bytes(s.env.school.inYearStudio(name));
    // Unlike the clipboard copy, the file has no heading line: three rows, three line ends, and no
    // tab after the last column.
    EXPECT_EQ(file.count("\r\n"), 3);
    EXPECT_FALSE(file.contains("\t\r\n"));
    QMap<QString, QByteArray> after = s.allFiles();
    after.remove(s.env.school.inYearStudio(name));
    EXPECT_EQ(after, before);

    boxes.expectMessage("Make an ASCII FILE", Answer::No);
    w->mnuOptions_Click();
    w->action("mnuDisplayAndAscii")->trigger();
    // Answering No creates nothing: the single extra file is the one from the first export.
    EXPECT_EQ(s.allFiles().size(), before.size() + 1);
}

// Every display, printout and export leaves every file as it was; only Inc<n>.txt is new.
TEST_F(AuditWindowTest, TheWindowWritesNoDataFile) {
    // Taken before the window opens, so a change made merely by loading it would be caught as
    // well.
    const QMap<QString, QByteArray> before = s.allFiles();
    frmAuditLedgers* w = open();
    boxes.expectInput("Date of Daily Audit", QString("09/03/2024"))
        .expectMessage("Send to ClipBoard?", Answer::Yes)
        .expectMessage("ClipBoard Confirmation", Answer::OK)
        .expectMessage("Daily Audit for 09/03/2024 - Done", Answer::OK);
    runAudit(w, w->optDaily);
    boxes.expectInput("Monthly Audit", QString("09"))
        .expectMessage("Include Additional Data?", Answer::Yes)
        .expectMessage("Daily Audit", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    // Printing a monthly audit asks different questions from displaying one, and with these
    // answers this one run yields two documents: the audit and the slip.
    runAudit(w, w->optMonthly, true);
    w->mnuOptions_Click();
    w->action("mnuDisplayOnly")->trigger();
    boxes.expectMessage("Print Ledger As Displayed", Answer::OK)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->action("mnuPrintThisDisplay")->trigger();
    w->mnuOptions_Click();
    w->action("mnuPrintMaster")->trigger();
    w->txtFrom->setText("1");
    w->txtTo->setText("13");
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdPrint->click();
    boxes.expectMessage("ClipBoard Confirmation", Answer::OK);
    w->mnuOptions_Click();
    w->action("mnuDisplayAndClipBoard")->trigger();
    boxes.expectMessage("Make an ASCII FILE", Answer::Yes)
        .expectMessage("ASCII Confirmation", Answer::OK);
    w->mnuOptions_Click();
    w->action("mnuDisplayAndAscii")->trigger();
    boxes.verifyAllUsed();
    // The daily audit was only displayed and adds no document. Two come from the monthly audit,
    // one from the display and one from the ledger.
    EXPECT_EQ(s.env.fakes.printing.documents().size(), 4u); // audit, slip, display, ledger

    QMap<QString, QByteArray> after = s.allFiles();
    QStringList added;
    for (const QString& path : after.keys())
        if (!before.contains(path))
            added << path;
    // Exactly one new path is allowed, so the clipboard exports and the printouts may not leave a
    // file behind either.
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added[0].contains("/Inc"));
    after.remove(added[0]);
    EXPECT_EQ(after, before);
}

TEST_F(AuditWindowTest, EscReturnsToTheOpener) {
    frmAuditLedgers* w = open("M");
    w->btnEsc->click();
    EXPECT_FALSE(w->isVisible());
    // Leaving with Esc keeps the caller code as it was handed over; the window does not clear or
    // replace it.
    EXPECT_EQ(s.st.handOver.CallerCode, "M");
}
