/*
 * Drives the main window by shortcut keys, menu items and buttons, and checks that the window each
 * one opens is on screen, has the right subject, and hands control back when left. A test first
 * appends records to the school's data files, then calls OpenStudentFile so the shared
 * ProgramState knows them, and refreshes the menus where an item depends on the new records.
 * Windows are then looked up by name through the Navigator, which shares that state with the main
 * window. Later tests put the ways out of the student and family windows in a table and check that
 * each one returns to the same record. The last test builds the windows one after another and
 * compares the access letters of their controls.
 */
#include "core/data/categoryfiles.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmBrowse2.h"
#include "core/windows/frmFonts.h"
#include "core/windows/frmHelp.h"
#include "core/windows/frmInput.h"
#include "core/windows/frmNudge.h"
#include "core/windows/frmPassWord.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "income/windows/frmAcctLedger.h"
#include "income/windows/frmApportion1.h"
#include "income/windows/frmChangeNonStudPay.h"
#include "income/windows/frmNonStudPay.h"
#include "income/windows/frmNonStudent.h"
#include "income/windows/frmPayment.h"
#include "income/windows/frmStudentFamilyLedgers.h"
#include "income/windows/frmStudentFamilyReceipts.h"
#include "income/windows/incomeyearswindow.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "receivables/windows/frmConfiguration.h"
#include "recital/windows/frmRecital.h"
#include "recital/windows/frmTickets.h"
#include "records/familyschool.h"
#include "records/studentschool.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmGlobalDates.h"
#include "records/windows/frmMemo.h"
#include "records/windows/frmMemo2.h"
#include "records/windows/frmNewRecord.h"
#include "records/windows/frmSRD.h"
#include "reports/windows/frmCards.h"
#include "reports/windows/frmLabels.h"
#include "reports/windows/frmLists.h"
#include "reports/windows/frmQuery.h"
#include "support/accessletters.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace bv;
using namespace bv::test;

namespace {

// The main window with exactly the windows the program registers, no stand-ins.
class OfficeProgram : public ::testing::Test {
protected:
    // The order matters: the fixture fills the state before the student file is opened, the main
    // window exists before the other windows are registered with it, and the menu states are
    // worked out after that. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        school.applyTo(state);
        // The access state is set before the main window is built, so the menus are worked out for
        // this access in each test.
        state.access = AccessState{2, true};
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        main = std::make_unique<frmMainMenu>(ctx);
        RegisterOfficeWindows(ctx, *main, {});
        main->updateMenuStates();
        main->show();
        main->activateWindow();
        // Qt matches shortcuts against the active window, so a key such as F5 sent before
        // activation could be lost. Waiting here lets the tests send keys straight away.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // Runs before the fixture's members are destroyed, so these windows go while the state, the
    // context and the main window they work with still exist. The same list serves each test,
    // whichever windows it opened.
    void TearDown() override {
        nav.unload("frmSRD");
        nav.unload("frmFRD");
        nav.unload("frmClasses");
        nav.unload("frmIncomeCat");
        nav.unload("frmRecital");
        nav.unload("frmLabels");
        nav.unload("frmQuery");
        nav.unload("frmCards");
        nav.unload("frmLists");
    }

    // The date window on screen, if any.
    frmSelectDate* shownDateWindow() const {
        // Looks through the application's own list of windows instead of asking the Navigator. A
        // date window that has been closed but still waits for deletion is hidden, so it does not
        // count as shown.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<frmSelectDate*>(w); d && d->isVisible())
                return d;
        }
        return nullptr;
    }

    // Declaration order is also construction order: nav refers to state, and ctx refers to state,
    // the fake services and nav. Destruction runs backwards, so the main window goes first, while
    // all it was given still exists. Moving main or ctx up would break this.
    SchoolFixture school;
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    // Null until SetUp builds it, because the fixture must have filled the state by then.
    std::unique_ptr<frmMainMenu> main;
};

} // namespace

// No records have been added at this point, so these items must be live even for a school without
// students. Labels, by contrast, gets a student and a menu refresh in its own test.
TEST_F(OfficeProgram, ItemsOfTheBuiltWindowsAreLive) {
    for (const char* item :
         {"mnuIncomeDate", "mnuSRD", "mnuFRD", "mnuClasses", "mnuPosting", "mnuNewYearOptions",
          "mnuChangeActiveYear", "mnuChangeActiveStudio", "mnuAdANewStudio", "mnuDeleteYear",
          "mnuRenameAYear", "mnuBackUp", "mnuGlobalTuitionChange", "mnuAttendance",
          "mnuCalendarYearReceipts", "mnuCheckExpirationDates", "mnuPostCreditCardPayments",
          "mnuDisplayAutomaticCreditCardPaymentList", "mnuPrintListOfCreditCards",
          "mnuRemoveAllFromACCPL", "mnuListAllCCclients", "mnuMostRecentRestorePoint",
          "mnuImportData", "mnuSetRegistrationNumbers", "mnuQuery"}) {
        // An unknown item name ends the test, since the next line would follow a null pointer. A
        // disabled item is only recorded, so one run reports each disabled item by name.
        ASSERT_NE(main->menuAction(item), nullptr) << item;
        EXPECT_TRUE(main->menuAction(item)->isEnabled()) << item;
    }
    EXPECT_TRUE(main->Command1[1]->isEnabled());
}

TEST_F(OfficeProgram, NewYearOptionsOpensTheNewYearWindowAndEscComesBack) {
    main->runMenuItem("mnuNewYearOptions");
    // QPointer turns null when the window is destroyed, which is what the last check relies on. A
    // plain pointer would dangle there.
    QPointer<QWidget> w = nav.window("frmNewYear");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Create A New Year");
    // The opened window blocks the main window by disabling it, not by running a nested loop, so
    // the test goes on while both exist.
    EXPECT_FALSE(main->isEnabled());
    // Calls the close slot by name. Both objects live in this thread, so the call is direct and
    // the main window can be checked on the next line.
    QMetaObject::invokeMethod(w, "close");
    EXPECT_TRUE(main->isEnabled());
    // A deletion asked for with deleteLater waits for an event loop, and the test body runs none.
    // Sending the deferred deletions by hand lets the next line see whether the window is really
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(OfficeProgram, BackUpAndRestoreOpensOverTheDisabledMainWindow) {
    main->runMenuItem("mnuBackUp");
    QWidget* w = nav.window("frmBackUp");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "BackUp & Restore for " + state.folders.CurrentYear);
    EXPECT_FALSE(main->isEnabled());
    // The window is held as a plain QWidget, so its button is reached by object name. Renaming the
    // button would make findChild return null and crash here.
    w->findChild<QPushButton*>("cmdCancel")->click();
    EXPECT_TRUE(main->isEnabled());
    // Neither opening the window nor cancelling it may bring up a message box.
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(OfficeProgram, CtrlDOpensTheIncomeDateWindowAndItsButtonsHandBack) {
    // Read once from the fake clock, so all later comparisons use the same day, whatever the real
    // date is.
    const QDate today = fakes.clock.today();
    // Save with a day picked, then Esc (the key) back to today.
    QTest::keyClick(main.get(), Qt::Key_D, Qt::ControlModifier);
    QPointer<frmSelectDate> date = shownDateWindow();
    ASSERT_NE(date, nullptr);
    // The opener leaves its mark in the shared hand-over state, and the main window's mark is M.
    EXPECT_EQ(state.handOver.DateCallerCode, "M");
    EXPECT_FALSE(main->isEnabled());
    // Calls the click handler with yesterday's date instead of hitting a cell of the calendar, so
    // the test does not depend on the layout. OKButton then has to carry that day into the state.
    date->MonthView1_DateClick(today.addDays(-1));
    date->OKButton->click();
    EXPECT_EQ(state.incomeDate(), today.addDays(-1));
    EXPECT_TRUE(main->isEnabled());
    // Lets pending events run first, then flushes the deletions they may have asked for. Only
    // after both can the pointer be expected to be null.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(date.isNull());

    // Closing the date window does not make the main window active at once. Without this wait the
    // second Ctrl+D might not be matched.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_D, Qt::ControlModifier);
    date = shownDateWindow();
    ASSERT_NE(date, nullptr);
    // It opens on the day in force, which Save would keep.
    EXPECT_EQ(date->MonthView1->selectedDate(), today.addDays(-1));
    date->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(date.data()));
    // The key goes to the calendar inside the window, not to the window itself, so Esc must work
    // while the calendar has the focus. Traced through: Save left the income date at today minus
    // 1, the window reopened on that day, and Esc puts it back to today.
    QTest::keyClick(date->MonthView1, Qt::Key_Escape);
    EXPECT_EQ(state.incomeDate(), today);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(shownDateWindow(), nullptr);
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(OfficeProgram, F5OpensTheStudentWindow) {
    QTest::keyClick(main.get(), Qt::Key_F5);
    // The Navigator hands out a registered window whether or not it is on screen, as the access
    // letter test relies on. A non-null result therefore shows only that the class is right; the
    // isVisible check shows that F5 opened it.
    auto* w = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isEnabled());
}

TEST_F(OfficeProgram, F6OpensTheFamilyWindowAndEscComesBack) {
    QTest::keyClick(main.get(), Qt::Key_F6);
    auto* w = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The family window must itself be usable. If it stayed disabled along with the main window,
    // the user could reach neither.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(main->isEnabled());
    // The Esc key is sent to this window, so it has to be the active one first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(OfficeProgram, CtrlPOpensTheIncomeCategoriesWindow) {
    // The category files are written before the window is opened, since it works on the categories
    // of this year and studio.
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    // Fixes the year that the title check below expects, so the two strings must be changed
    // together.
    state.folders.CurrentYear = "0000-00";
    QTest::keyClick(main.get(), Qt::Key_P, Qt::ControlModifier);
    QWidget* w = nav.window("frmIncomeCat");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Income Categories / Posting for 0000-00");
    // This window hides the main window, whereas the others tested here leave it visible but
    // disabled.
    EXPECT_FALSE(main->isVisible());
}

TEST_F(OfficeProgram, TheRecitalButtonOpensTheRecitalWindowAndEscComesBack) {
    // Checked before a student is added, so the item is live on an empty school too.
    ASSERT_TRUE(main->menuAction("mnuRecital")->isEnabled());
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(1, "Adams, Amy")});
    // SetUp opened the file while it held no students. The record was appended to the file
    // directly, so it must be opened again before the state takes it in.
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier);
    auto* w = qobject_cast<frmRecital*>(nav.window("frmRecital"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Recital for 0000-00");
    EXPECT_EQ(state.handOver.CallerCode, "M");
    EXPECT_FALSE(main->isEnabled());
    // Calls the Esc handler directly, so the window does not have to be active for this step.
    w->cmdEsc_Click();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(OfficeProgram, CtrlNOpensTheAttendanceWindowAndEscComesBack) {
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(1, "Adams, Amy")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    // No menu refresh is needed after adding the student, because the attendance item is already
    // live for an empty school.
    QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
    QWidget* w = nav.window("frmAttend");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Attendance for 0000-00");
    EXPECT_EQ(state.handOver.CallerCode, "M");
    EXPECT_FALSE(main->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    // Esc must take the window off the screen as well as enable the main window; either one alone
    // would leave the user with a wrong screen.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(OfficeProgram, CtrlBOpensTheLabelsWindowAndEscComesBack) {
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(1, "Adams, Amy")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    // The states worked out in SetUp date from before the student was added. Without this refresh
    // the Labels item could still be disabled, and a disabled item does not answer its shortcut,
    // which is why the next line stops the test early.
    main->updateMenuStates();
    ASSERT_TRUE(main->menuAction("mnuLabels")->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_B, Qt::ControlModifier);
    auto* w = qobject_cast<frmLabels*>(nav.window("frmLabels"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Print Labels for 0000-00");
    EXPECT_EQ(state.handOver.CallerCode, "M");
    EXPECT_FALSE(main->isEnabled());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isVisible());
}

// The student window's Pay (F3) and Ledger (Ctrl+L) open the payment and
// ledger windows for the student shown, and each returns to that student.
TEST_F(OfficeProgram, PayAndLedgerOpenForTheShownStudentAndComeBack) {
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    // The student used below is the second one, both in the file and by name. A window that fell
    // back to the first record would show 58 instead of 57 and be caught.
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(58, "Able, Ann"),
                                              makeStudent(57, "Smith, Jo")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    QTest::keyClick(main.get(), Qt::Key_F5);
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    ASSERT_TRUE(srd->ShowStudentByNumber(57));

    // Trigger does nothing on a disabled action, so this is asserted first. Otherwise the failure
    // would show up later as a payment window that is not visible.
    ASSERT_TRUE(srd->action("mnuPostPayment")->isEnabled());
    srd->action("mnuPostPayment")->trigger();
    auto* pay = qobject_cast<frmPayment*>(nav.window("frmPayment"));
    ASSERT_NE(pay, nullptr);
    EXPECT_TRUE(pay->isVisible());
    // The record holds the name as "Smith, Jo"; the title turns it round to "Jo Smith", which also
    // shows that the window opened for student 57.
    EXPECT_EQ(pay->windowTitle(), "Enter A Payment for Jo Smith");
    EXPECT_FALSE(srd->isEnabled());
    // Control goes back to the student window that opened the payment, not to the main window.
    pay->cmdEscape_Click();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_TRUE(srd->isVisible());
    EXPECT_EQ(state.student.CurrentStudentNumber, 57);

    // The expected message is queued before the ledger is opened, because it comes up while the
    // window is loading. It appears since the test has written no transactions for anyone.
    fakes.dialogs.expectMessage("Income Information", platform::Answer::OK,
                                "There are no transactions to display.");
    ASSERT_TRUE(srd->action("mnuLedger")->isEnabled());
    srd->action("mnuLedger")->trigger();
    auto* ledger = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
    ASSERT_NE(ledger, nullptr);
    EXPECT_TRUE(ledger->isVisible());
    QApplication::processEvents(); // rebuilt once shown
    EXPECT_EQ(ledger->windowTitle(), "Account Ledger of Jo Smith");
    EXPECT_FALSE(srd->isEnabled());
    ledger->btnEsc_Click();
    // Fails if the queued message never came up, so an empty ledger that opened silently would be
    // noticed.
    fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_EQ(state.student.CurrentStudentNumber, 57);
}

TEST_F(OfficeProgram, NonStudentIncomeOpensAndEscComesBack) {
    ASSERT_EQ(state.files.StudentCount, 0); // no students needed
    QAction* item = main->menuAction("mnuNonStudent");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // Triggers the action itself, so the link from the menu item to the window is tested and not
    // just the window.
    item->trigger();
    QPointer<frmNonStudent> w = qobject_cast<frmNonStudent*>(nav.window("frmNonStudent"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Non Student Income");
    EXPECT_EQ(w->lst1->count(), 10);
    EXPECT_FALSE(main->isEnabled());
    w->btnEsc->click();
    EXPECT_TRUE(main->isEnabled());
    // The Esc button only asks for the deletion. It has to be flushed before the pointer can turn
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(OfficeProgram, CalendarYearReceiptsOpensOverTheMainWindowAndEscComesBack) {
    main->menuAction("mnuCalendarYearReceipts")->trigger();
    QPointer<frmStudentFamilyReceipts> w =
        qobject_cast<frmStudentFamilyReceipts*>(nav.window("frmStudentFamilyReceipts"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Student / Family Receipts");
    EXPECT_FALSE(main->isEnabled());
    w->activateWindow();
    // Esc is sent as a real key here, so the window must be active before it arrives.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
    QTest::keyClick(w.data(), Qt::Key_Escape);
    EXPECT_TRUE(main->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

// The family window's Pay and Ledger open for the family shown, with its
// charges and payments, and each returns to that family.
TEST_F(OfficeProgram, FamilyPayAndLedgerOpenForTheShownFamilyAndComeBack) {
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeMember(57, "Baker, Jo", 12, {1}, 60),
                                              makeMember(58, "Baker, Al", 12, {2}, 45)});
    school.appendRecords(school.inYearStudio("FAMILY.DAT"),
                         QList<FamilyRecord>{makeFamily(12, "Baker, Bea", {57, 58})});
    // Charges and payments of family 12 come from two places: the charges from its own file
    // FM12.DAT, the payments from the shared TRANS.DAT.
    school.appendRecords(school.inYearStudio("FM12.DAT"),
                         QList<AccountLedgerEntry>{ledgerEntry(0, 1, "60", "September"),
                                                   ledgerEntry(30, 1, "60", "October")});
    // In TRANS.DAT a family is the negative of its number and a student the plain number, so -12
    // is family 12 and 57 is its member Jo.
    school.appendRecords(school.inYearStudio("TRANS.DAT"),
                         QList<TransactionRecord>{payment(-12, 1, "25"), payment(57, 1, "9")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    LoadStudentNumbers(state);
    QTest::keyClick(main.get(), Qt::Key_F6);
    auto* frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    ASSERT_NE(frd, nullptr);
    ASSERT_TRUE(frd->isVisible());
    // The only family in the file is shown as soon as the window opens, so no family has to be
    // chosen first.
    EXPECT_EQ(state.family.CurrentFamilyNumber, 12);

    // The second round shows that the ledger opens again after it has been left once. It is looked
    // up afresh each time, because the first one may no longer exist.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(frd->action("mnuLedger")->isEnabled());
        frd->action("mnuLedger")->trigger();
        auto* ledger = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
        ASSERT_NE(ledger, nullptr);
        EXPECT_TRUE(ledger->isVisible());
        QApplication::processEvents(); // rebuilt once shown
        EXPECT_EQ(ledger->windowTitle(), "Account Ledger of Bea Baker");
        EXPECT_FALSE(frd->isEnabled());
        ledger->btnEsc_Click();
        // Lets work posted by leaving the ledger run before the family window is checked, so a
        // late change to the shown family would be seen.
        QApplication::processEvents();
        EXPECT_TRUE(frd->isEnabled());
        EXPECT_TRUE(frd->isVisible());
        EXPECT_EQ(state.family.CurrentFamilyNumber, 12);
    }

    frd->action("mnuPostPayment")->trigger();
    auto* pay = qobject_cast<frmPayment*>(nav.window("frmPayment"));
    ASSERT_NE(pay, nullptr);
    EXPECT_TRUE(pay->isVisible());
    // The payment is entered in the name of the family, Bea Baker, not of one of its members.
    EXPECT_EQ(pay->windowTitle(), "Enter A Payment for Bea Baker");
    pay->cmdEscape_Click();
    EXPECT_TRUE(frd->isEnabled());
    EXPECT_TRUE(frd->isVisible());
    fakes.dialogs.verifyAllUsed();
}

// Ctrl+I opens the apportionment window on transaction 1, from the main
// window (one transaction is enough) and from the student window (two are
// needed); Esc returns to each.
TEST_F(OfficeProgram, CtrlIOpensTheApportionmentWindowAndEscComesBack) {
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(57, "Smith, Jo")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    // The same record is appended twice in this test, which gives first one and then two
    // transactions for student 57.
    TransactionRecord t;
    t.TransDate = 45538;
    t.AccountRef = 57;
    t.Category = 1;
    {
        // The setUp object spans just this append and is destroyed at the closing brace, before a
        // window runs.
        DirectPostingWrites setUp;
        school.appendRecords(school.inYearStudio("TRANS.DAT"), QList<TransactionRecord>{t});
    }
    // The menu states from SetUp were worked out without a transaction, so they are refreshed
    // before the shortcut is used.
    main->updateMenuStates();
    QTest::keyClick(main.get(), Qt::Key_I, Qt::ControlModifier);
    auto* w = qobject_cast<frmApportion1*>(nav.window("frmApportion1"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Income Apportionment for 0000-00");
    EXPECT_EQ(w->lblLabel[0]->text(), "Transaction No. 1");
    EXPECT_FALSE(main->isEnabled());
    w->cmdEsc_Click();
    EXPECT_TRUE(main->isEnabled());

    QTest::keyClick(main.get(), Qt::Key_F5);
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    ASSERT_TRUE(srd->ShowStudentByNumber(57));
    // With a single transaction the student window refuses, although the main window opened the
    // same window just before. The refusal is a message box, so it is queued before the item is
    // triggered.
    fakes.dialogs.expectMessage("Income Apportion Window", platform::Answer::OK,
                                "You do not have enough Income Transactions to open this Window.");
    srd->action("mnuApportion")->trigger();
    fakes.dialogs.verifyAllUsed();
    {
        DirectPostingWrites setUp;
        school.appendRecords(school.inYearStudio("TRANS.DAT"), QList<TransactionRecord>{t});
    }
    // The second record went straight into the file, with no reopening or menu refresh in between.
    // The item must therefore count the transactions when it is triggered.
    srd->action("mnuApportion")->trigger();
    w = qobject_cast<frmApportion1*>(nav.window("frmApportion1"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(srd->isEnabled());
    // Two transactions exist, so moving on once from No. 1 lands on No. 2. This also shows that
    // the window saw the second record.
    w->cmdNext_Click();
    EXPECT_EQ(w->lblLabel[0]->text(), "Transaction No. 2");
    w->cmdEsc_Click();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_TRUE(srd->isVisible());
    EXPECT_EQ(state.student.CurrentStudentNumber, 57);
}

// Ctrl+Q: a guardian's name finds the student, and a double-click on the line
// opens the student window on that student.
TEST_F(OfficeProgram, QueryFindsAStudentByGuardianAndOpensTheStudentWindow) {
    StudentRecord able = makeStudent(58, "Able, Ann");
    // The guardian is a fixed-width field of 30 characters, so the short name is padded to fill it
    // as a stored record would be.
    able.Guardian = legacy::padTo("Mary Quill", 30);
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{able, makeStudent(57, "Smith, Jo")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    QTest::keyClick(main.get(), Qt::Key_Q, Qt::ControlModifier);
    auto* q = qobject_cast<frmQuery*>(nav.window("frmQuery"));
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->isVisible());
    EXPECT_EQ(q->windowTitle(), "Query for " + state.folders.CurrentYear);
    EXPECT_FALSE(main->isEnabled());
    q->optQ[1]->click();
    // The typed text differs in case and is only part of the name: "quil" has to find "Mary
    // Quill". The answer is queued first because OK asks for it at once.
    fakes.dialogs.expectInput("? Have Guardian; Find Student ?", "quil");
    q->cmdOk->click();
    // The found student is the fifth line, row 4, after four lines that are not results. A second
    // match would make the count 6, so Smith must not be listed.
    ASSERT_EQ(q->lst1->count(), 5);
    // The student number stands right-aligned in the first five characters, so 58 is preceded by
    // three spaces.
    EXPECT_TRUE(q->lst1->item(4)->text().startsWith("   58 Able, Ann"));
    q->lst1->setCurrentRow(4);
    // The handler works on the current row, which is why the row is set just before it.
    q->lst1_DblClick();
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    EXPECT_TRUE(srd->isVisible());
    // The main window was disabled when the query opened. The student window opened from the query
    // must not inherit that, and the query itself has to leave the screen.
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_EQ(state.student.CurrentStudentNumber, 58);
    EXPECT_FALSE(q->isVisible());
    fakes.dialogs.verifyAllUsed();
}

TEST_F(OfficeProgram, ListsWindowCardItemsOpenTheCardsWindowAndEscComesBack) {
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(1, "Adams, Amy")});
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    main->runMenuItem("mnuLists");
    auto* lists = qobject_cast<frmLists*>(nav.window("frmLists"));
    ASSERT_NE(lists, nullptr);
    // Both items lead to the same cards window with the same title, so one body checks them in
    // turn.
    for (const char* item : {"mnuSRC", "mnuSSC"}) {
        ASSERT_TRUE(lists->action(item)->isEnabled()) << item;
        lists->action(item)->trigger();
        auto* cards = qobject_cast<frmCards*>(nav.window("frmCards"));
        ASSERT_NE(cards, nullptr);
        EXPECT_TRUE(cards->isVisible());
        EXPECT_EQ(cards->windowTitle(), "Print Student Record Cards & Student Schedule Cards");
        EXPECT_FALSE(lists->isEnabled());
        cards->cmdEsc->click();
        EXPECT_TRUE(lists->isEnabled());
        // Clears a deletion posted by Esc before the second item looks the cards window up by
        // name, so that round does not meet the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// A window of the program on screen by its name, or nullptr.
QWidget* shownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// One way out of the student or family window and back.
struct Opener {
    const char* what;
    std::function<void()> open;
    const char* target;
    // Used when a table row names no other way of leaving. A row that gives boxes as well must
    // spell this one out, because the fields are filled by position.
    std::function<void(QWidget*)> leave = [](QWidget* w) { w->close(); };
    // Queues the message boxes the opening will bring up. Left empty it tests as false and is not
    // called.
    std::function<void(FakeDialogs&)> boxes = {};
};

// Opens, leaves, and lets what the leaving posted run.
void OpenAndLeave(const Opener& o, FakeDialogs& dialogs) {
    // Expected boxes are queued before opening, because they may come up while the window is
    // loading.
    if (o.boxes)
        o.boxes(dialogs);
    o.open();
    QApplication::processEvents();
    QWidget* target = shownWindow(QString::fromLatin1(o.target));
    ASSERT_NE(target, nullptr) << "not opened";
    o.leave(target);
    // Two steps, because processEvents does not carry out deletions put off by deleteLater when no
    // event loop is running. Ordinary events go first, since they may ask for more deletions.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.verifyAllUsed();
}

// The windows the student and the family window open alike, each left by
// closing it: button(i) clicks the window's button i, item(name) triggers its
// menu item; only the recital button's place differs.
template <class Button, class Item>
std::vector<Opener> RecordWindowOpeners(Button button, Item item, int recitalButton) {
    return {
        {"Posting", button(7), "frmIncomeCat"},
        {"Post a Charge", item("mnuPostCharge"), "frmCharge"},
        {"Post a Payment", item("mnuPostPayment"), "frmPayment"},
        {"Post an Adjustment", item("mnuPostAdjustment"), "frmAdjust"},
        {"Account Ledger", item("mnuLedger"), "frmAcctLedger"},
        {"AR", button(4), "frmAR"},
        {"Ledgers", button(6), "frmAuditLedgers"},
        {"Attend", button(9), "frmAttend"},
        {"Lists", button(10), "frmLists"},
        {"Recital", button(recitalButton), "frmRecital"},
        {"Apportion", item("mnuApportion"), "frmApportion1"},
        {"Query", item("mnuQuery"), "frmQuery"},
        {"Posting Date", item("mnuPostingDate"), "frmSelectDate"},
    };
}

} // namespace

// Whatever window the student window opens, leaving it brings the student
// window back on the student it showed (the third of five by name), never on
// the first of the list: F2, F3 and the rest then serve the right account.
TEST_F(OfficeProgram, EveryWindowLeftReturnsToTheStudentItWasOpenedFor) {
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    // The numbers 11 to 15 follow the order of the names, so student 13 is the third of five. A
    // return to the first record would show 11 instead.
    school.appendRecords(
        school.inYearStudio("STUDENTS.DAT"),
        QList<StudentRecord>{makeStudent(11, "Able, Ann"), makeStudent(12, "Baker, Bo"),
                             makeStudent(13, "Carter, Cy"), makeStudent(14, "Dunn, Di"),
                             makeStudent(15, "Ellis, Ed")});
    {
        DirectPostingWrites setUp;
        // Two payments are needed because the student window refuses Apportion with fewer. One
        // belongs to student 13, so that student's ledger has something to show.
        school.appendRecords(school.inYearStudio("TRANS.DAT"),
                             QList<TransactionRecord>{payment(13, 1, "25"), payment(11, 1, "9")});
    }
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    LoadStudentNumbers(state);
    main->updateMenuStates();
    QTest::keyClick(main.get(), Qt::Key_F5);
    QPointer<frmSRD> srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    // The inner lambda refers to the srd variable itself and copies only i, which ends with the
    // outer call. When the loop below points srd at a new window, the rows already in the table
    // click that new window.
    const auto button = [&](int i) { return [&, i] { srd->cmdMenu[std::size_t(i)]->click(); }; };
    const auto item = [&](const char* name) { return [&, name] { srd->action(name)->trigger(); }; };
    std::vector<Opener> openers = RecordWindowOpeners(button, item, 12);
    const Opener own[] = {
        {"E-Mail panel", [&] { srd->StatusBar1_PanelClick(3); }, "frmEMailAddresses"},
        {"Adjust Grade", item("mnuGradeAdjust"), "frmAdjustGrades", [](QWidget* w) { w->close(); },
         [](FakeDialogs& d) { d.expectMessage("Adjust Grade", platform::Answer::OK); }},
        {"Memo 2", item("mnuMemo2"), "frmMemo2"},
        {"New", button(2), "frmNewStudent"},
        {"Family window and its SRD button", item("mnuFRD"), "frmFRD",
         [](QWidget* w) { qobject_cast<frmFRD*>(w)->cmdMenu[3]->click(); }},
    };
    openers.insert(openers.end(), std::begin(own), std::end(own));
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.what);
        // Puts the window back on student 13 for each row, so a row that went wrong does not spoil
        // the ones after it.
        ASSERT_TRUE(srd->ShowStudentByNumber(13));
        OpenAndLeave(o, fakes.dialogs);
        srd = qobject_cast<frmSRD*>(nav.window("frmSRD")); // a window may have made it again
        ASSERT_FALSE(srd.isNull());
        EXPECT_TRUE(srd->isVisible());
        EXPECT_TRUE(srd->isEnabled());
        // The name in the list, the position and the number in the state are checked separately,
        // because the window could show one student while the state points to another.
        EXPECT_EQ(srd->cboName->currentText().toStdString(), "Carter, Cy");
        // Student 13 is the third of the five names, hence 3/5.
        EXPECT_EQ(srd->StatusBar1[4]->text().toStdString(), "Record 3/5");
        EXPECT_EQ(state.student.CurrentStudentNumber, 13);
    }
}

// The same for the family window: the second of three families stays shown.
TEST_F(OfficeProgram, EveryWindowLeftReturnsToTheFamilyItWasOpenedFor) {
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    // Each family has one member. The student numbers do not follow the family order (57 belongs
    // to family 12, 58 to family 11), so mixing up the two kinds of number would show.
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeMember(57, "Baker, Jo", 12, {}, 0),
                                              makeMember(58, "Able, Al", 11, {}, 0),
                                              makeMember(59, "Cole, Cy", 13, {}, 0)});
    school.appendRecords(school.inYearStudio("FAMILY.DAT"),
                         QList<FamilyRecord>{makeFamily(11, "Able, Ann", {58}),
                                             makeFamily(12, "Baker, Bea", {57}),
                                             makeFamily(13, "Cole, Cat", {59})});
    {
        DirectPostingWrites setUp;
        // Both payments belong to families, written as negative numbers. As in the student test
        // there are two of them, and one is for the family that stays shown.
        school.appendRecords(school.inYearStudio("TRANS.DAT"),
                             QList<TransactionRecord>{payment(-12, 1, "25"), payment(-11, 1, "9")});
    }
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    LoadStudentNumbers(state);
    main->updateMenuStates();
    QTest::keyClick(main.get(), Qt::Key_F6);
    QPointer<frmFRD> frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    ASSERT_NE(frd, nullptr);
    // As in the student test, frd is captured by reference so that the table keeps working after
    // the window has been made again.
    const auto button = [&](int i) { return [&, i] { frd->cmdMenu[std::size_t(i)]->click(); }; };
    const auto item = [&](const char* name) { return [&, name] { frd->action(name)->trigger(); }; };
    // The recital button is number 14 here and 12 in the student window; the other shared buttons
    // have the same numbers in both.
    std::vector<Opener> openers = RecordWindowOpeners(button, item, 14);
    const Opener own[] = {
        {"New", button(15), "frmNewFamily"},
        {"Student window and its family button", button(3), "frmSRD",
         [](QWidget* w) { qobject_cast<frmSRD*>(w)->cmdMenu[3]->click(); }},
    };
    openers.insert(openers.end(), std::begin(own), std::end(own));
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.what);
        ASSERT_TRUE(frd->ShowFamilyByNumber(12));
        OpenAndLeave(o, fakes.dialogs);
        // Looked up again because the window may have been made anew while the other one was open.
        frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
        ASSERT_FALSE(frd.isNull());
        EXPECT_TRUE(frd->isVisible());
        EXPECT_TRUE(frd->isEnabled());
        EXPECT_EQ(frd->cboName->currentText().toStdString(), "Baker, Bea");
        EXPECT_EQ(state.family.CurrentFamilyNumber, 12);
    }
}

// Alt and a letter reach one control of a window: where two controls shared a
// letter, Alt+letter only moved the focus between them and pressed nothing.
TEST_F(OfficeProgram, NoTwoControlsOfAWindowShareAnAccessLetter) {
    ASSERT_TRUE(WriteStartingCategoryFiles(school.yearStudioFolder()));
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(1, "Smith, Jo")});
    {
        DirectPostingWrites setUp;
        school.appendRecords(school.inYearStudio("TRANS.DAT"),
                             QList<TransactionRecord>{payment(1, 1, "25")});
    }
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    LoadStudentNumbers(state);
    // Answers a modal window with 0 at once, so a window that opens another while it is being
    // built does not leave the test waiting for a user.
    fakes.dialogs.setModalHandler([](QWidget*) { return 0; });
    // The clashes are joined into one text, so a failure prints which letters and controls are
    // involved.
    EXPECT_EQ(SharedAccessLetters(main.get()).join("; ").toStdString(), "");
    QStringList names = nav.registeredNames();
    // Sorted so that the windows are built in the same order on each run, whatever order they were
    // registered in.
    names.sort();
    // Guards the loop below: with an empty or much shortened list it would pass without having
    // checked much.
    ASSERT_GE(names.size(), 40);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Set again for each window, because the one before may have changed it while loading.
        state.handOver.HandOverValue = 1; // the student, the transaction a window opens on
        // Makes the window without showing it, so its controls can be checked with no need to open
        // it from a menu.
        QWidget* w = nav.window(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(SharedAccessLetters(w).join("; ").toStdString(), "");
        // The main window belongs to the fixture's pointer and is still passed to windows made
        // below, so it must not be unloaded if its name is among the registered ones.
        if (w != main.get())
            nav.unload(name);
    }
    // The windows made where they are used.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> made{
        {"frmBrowse2", [&] { return new frmBrowse2(ctx); }},
        {"frmChangeNonStudPay", [&] { return new frmChangeNonStudPay(ctx); }},
        {"frmCombineYears", [&] { return new frmCombineYears(ctx); }},
        {"frmIncTaxYear", [&] { return new frmIncTaxYear(ctx); }},
        {"frmFonts", [&] { return new frmFonts(ctx); }},
        {"frmHelp", [&] { return new frmHelp(ctx); }},
        {"frmInput", [&] { return new frmInput(ctx); }},
        {"frmMemo", [&] { return new frmMemo(ctx); }},
        {"frmMemo2", [&] { return new frmMemo2(ctx, 1, "Jo Smith"); }},
        {"frmNewStudent", [&] { return new frmNewStudent(ctx); }},
        {"frmNewFamily", [&] { return new frmNewFamily(ctx); }},
        {"frmNonStudPay", [&] { return new frmNonStudPay(ctx); }},
        {"frmNudge", [&] { return new frmNudge(ctx); }},
        {"frmPassWord", [&] { return new frmPassWord(ctx); }},
        {"frmStudentFamilyLedgers", [&] { return new frmStudentFamilyLedgers(ctx); }},
        {"frmGlobalDates", [&] { return new frmGlobalDates(ctx, main.get()); }},
        {"frmTickets", [&] { return new frmTickets(ctx, main.get()); }},
    };
    for (const auto& [name, make] : made) {
        SCOPED_TRACE(name);
        // Takes ownership of the new window, which is destroyed at the end of the round even when
        // the check fails.
        std::unique_ptr<QWidget> w(make());
        EXPECT_EQ(SharedAccessLetters(w.get()).join("; ").toStdString(), "");
    }
    // The statement settings show one page of buttons at a time, by their tabs.
    auto configuration = std::make_unique<frmConfiguration>(ctx, [] {});
    configuration->Form_Load();
    // A letter may be used again on another page, because the two are not on screen together. The
    // check therefore runs after each change of page, for tabs 1 to 5, and not once for the whole
    // window.
    for (int tab = 1; tab <= 5; ++tab) {
        SCOPED_TRACE(tab);
        configuration->TabStrip1_Click(tab);
        EXPECT_EQ(SharedAccessLetters(configuration.get()).join("; ").toStdString(), "");
    }
}
