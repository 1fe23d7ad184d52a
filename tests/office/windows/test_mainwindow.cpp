/*
 * Drives the main window of the office program: which menu items open a window or refuse, and what
 * the load, the exit, the clock, the alarm, the printer setup and the mail list do. Each test gets
 * a school's data files, a ProgramState and fake services from the fixture, joined in the
 * AppContext that the main window works with. A test queues the answers the fake dialogs will
 * give, then runs a menu item, a click or a timer handler, and checks boxes, state, windows and
 * files. The queueing has to come before the action that raises the box. A window opened without
 * being modal leaves the main window disabled, so loops that open several must hide the last one
 * and enable the main window again.
 */
#include "core/appcontext.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/monthlyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "income/cardbatch.h"
#include "office/mainmenu.h"
#include "office/windows/frmMainMenu.h"
#include "core/windows/frmPassWord.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using bv::test::FakeServices;
using bv::test::SchoolFixture;
using platform::Answer;
using platform::Icon;

namespace {

// Every window the menus open, as empty stand-ins the test registers.
const char* const kWindows[] = {
    "frmBackUp",        "frmNewYear",
    "frmAbout",         "frmConfigMain",
    "frmReceiveEMail",  "frmSRD",
    "frmFRD",           "frmApportion1",
    "frmCalc",          "frmCode",
    "frmTuitionChange", "frmLabels",
    "frmReminder",      "frmQuery",
    "frmClasses",       "frmAR",
    "frmAuditLedgers",  "frmIncomeCat",
    "frmAttend",        "frmLists",
    "frmRecital",       "frmEFT",
    "frmAdjustAll",     "frmNonStudent",
    "frmStudentFamilyReceipts",
};

// Builds a record whose Classes array carries its own count in slot 0 and the class numbers from
// slot 1 on. student(2, "T", 2) gives 2, 11, 12 and zeros after that. There is no bounds check, so
// classes must stay below the size of the array.
StudentRecord student(int number, const QString& codes, int classes) {
    StudentRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = QStringLiteral("Pupil, Number %1").arg(number);
    r.Codes = codes;
    r.Classes[0] = static_cast<int16_t>(classes);
    for (int i = 1; i <= classes; ++i)
        r.Classes[static_cast<std::size_t>(i)] = static_cast<int16_t>(10 + i);
    return r;
}

// Member order matters here: nav holds on to state, and ctx is made from state, fakes and nav, so
// these must be declared first. Destruction runs the other way round, so main goes before the
// context it was built on.
class MainWindow : public ::testing::Test {
protected:
    // The default year lets GoogleTest construct the fixture without arguments, while a derived
    // fixture can pass another year.
    explicit MainWindow(const QString& year = QStringLiteral("2024-25")) : school(year) {}

    SchoolFixture school;
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    std::unique_ptr<frmMainMenu> main;
    // Collects the letter of each caller window that was asked to show its entry, in the order of
    // the calls.
    QStringList refreshed;

    // The state is filled and the windows are registered before the main window is made, because
    // updateMenuStates decides from the registrations which items are live. Without them most
    // tests would run into disabled items, which do nothing.
    void SetUp() override {
        school.applyTo(state);
        state.config.SchoolName = QStringLiteral("Studio of Motion");
        state.config.LocationNames = {QStringLiteral("Main Street")};
        // Level 2 with the card right is where a test starts; those about lesser rights or the
        // login set their own.
        state.access = AccessState{2, true};
        for (const char* w : kWindows) {
            const QString name = QString::fromLatin1(w);
            // The name is captured by value because the loop's variable is gone by the time the
            // navigator makes the window. It also becomes the object name, by which tests tell
            // which window was opened.
            nav.registerWindow(name, [name] {
                auto* widget = new QWidget;
                widget->setObjectName(name);
                return widget;
            });
        }
        // These callbacks stand for the student and family windows showing their current entry;
        // they only note that they were called.
        nav.setCallerWindow("S", "frmSRD", [this] { refreshed << "S"; });
        nav.setCallerWindow("F", "frmFRD", [this] { refreshed << "F"; });
        frmSelectDate::registerWith(nav, ctx); // the program's own, not a stand-in
        main = std::make_unique<frmMainMenu>(ctx);
        main->registerWith(nav);
        main->updateMenuStates();
    }
    // Runs while main, ctx and nav still exist, since GoogleTest calls TearDown before the
    // fixture's members are destroyed.
    void TearDown() override {
        for (const char* w : kWindows)
            nav.unload(QString::fromLatin1(w));
    }

    // Writes the records to the year's student file and then opens it, so the state knows about
    // them. A failed ASSERT leaves only this helper; the calling test goes on.
    void students(const QList<StudentRecord>& records) {
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), records);
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    }
    // Only the number of records counts for the guards, so blank ones will do. Unlike students(),
    // this opens nothing.
    void transactions(int count) {
        QList<TransactionRecord> list;
        for (int i = 0; i < count; ++i)
            list << TransactionRecord{};
        school.appendRecords(school.inYearStudio("TRANS.DAT"), list);
    }
    // Returns the first visible window in the order of kWindows, or nullptr when none is up. A
    // window left visible by an earlier step could be found in place of the new one, so loops hide
    // theirs before going on.
    QWidget* shownWindow() const {
        for (const char* w : kWindows) {
            // The method is const, but Navigator::window is not callable on a const object; nav
            // itself is not declared const, so casting the const away is allowed.
            QWidget* widget = const_cast<Navigator&>(nav).window(QString::fromLatin1(w));
            if (widget && widget->isVisible())
                return widget;
        }
        return nullptr;
    }
};

// A school in the practice year.
class PracticeYearWindow : public MainWindow {
protected:
    // The year text alone makes this the practice year; everything else is set up as in the base
    // fixture.
    PracticeYearWindow() : MainWindow(QStringLiteral("0000-00")) {}
};

// One run of a menu item under given rights and record counts. Exactly one of box and window is
// set in each row: the item either refuses or opens.
struct GuardCase {
    const char* item;
    // The level and the card right are separate: the EFT item is refused at level 2 without the
    // card and opens at level 1 with it.
    int level;
    bool card;
    int students;
    // Number of blank transaction records. The ledgers row with 1 is refused and the one with 2
    // opens, while apportioning already opens with 1.
    int transactions;
    const char* box;    // the refusal's title, or nullptr
    const char* window; // the window opened, or nullptr
};

TEST_F(MainWindow, EveryGuardedItemRefusesOrOpens) {
    // The rows that expect the data entry box give level 2 and the card right, so that access is
    // not what refuses. The rows that open a window run at level 1, and apart from the EFT one
    // without the card, to show that no more is needed.
    const GuardCase cases[] = {
        {"mnuAR", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuAR", 1, false, 1, 0, nullptr, "frmAR"},
        {"mnuAttendance", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuLists", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuRecital", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuLabels", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuQuery", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuGlobalTuitionChange", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuGlobalAdjustment", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuRecital", 1, false, 1, 0, nullptr, "frmRecital"},
        {"mnuClasses", 1, false, 0, 0, nullptr, "frmClasses"},
        {"mnuSRD", 1, false, 0, 0, nullptr, "frmSRD"},
        {"mnuFRD", 1, false, 0, 0, nullptr, "frmFRD"},
        {"mnuNonStudent", 1, false, 0, 0, nullptr, "frmNonStudent"},
        {"mnuApportion", 2, true, 1, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuApportion", 1, false, 1, 1, nullptr, "frmApportion1"},
        {"mnuLedgers", 2, true, 1, 1, "Income Ledgers Window", nullptr},
        {"mnuLedgers", 1, false, 1, 2, nullptr, "frmAuditLedgers"},
        {"mnuReceiveEMail", 1, true, 1, 0, "Function Not Available", nullptr},
        {"mnuReceiveEMail", 2, true, 1, 0, "Brelvano E-Mail Problem",
         nullptr}, // no POP3 server set
        {"mnuEFToperations", 2, false, 1, 0, "Credit Card / EFT Access", nullptr},
        {"mnuEFToperations", 2, true, 0, 0, "Brelvano Data Entry Problem", nullptr},
        {"mnuEFToperations", 1, true, 1, 0, nullptr, "frmEFT"},
        {"mnuConfig", 1, false, 0, 0, nullptr, "frmConfigMain"},
        {"mnuBackUp", 1, false, 0, 0, nullptr, "frmBackUp"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.item);
        // A new school for each row, so that records appended for one row don't count in the next.
        // applyTo then points the shared state at it.
        SchoolFixture fresh;
        fresh.applyTo(state);
        state.folders.CurrentYear = QStringLiteral("2024-25");
        // Drops the student file and the count left from the school before, so that the open below
        // starts from nothing.
        state.files.StudentFile.reset();
        state.files.StudentCount = 0;
        QList<StudentRecord> list;
        for (int i = 1; i <= c.students; ++i)
            list << student(i, "A", 0);
        // With no students the list is empty and nothing is appended; the open must still return
        // Continue.
        fresh.appendRecords(fresh.inYearStudio("STUDENTS.DAT"), list);
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        QList<TransactionRecord> trans;
        for (int i = 0; i < c.transactions; ++i)
            trans << TransactionRecord{};
        fresh.appendRecords(fresh.inYearStudio("TRANS.DAT"), trans);
        state.access = AccessState{c.level, c.card};
        state.handOver.CallerCode = QStringLiteral("X");
        if (c.box)
            fakes.dialogs.expectMessage(QString::fromLatin1(c.box));

        // A row that opened a window left the main window disabled, so it is enabled again for the
        // next one.
        main->setEnabled(true);
        main->runMenuItem(QString::fromLatin1(c.item));

        // Checks that the refusal queued above was really shown; for a row without a box nothing
        // was queued.
        fakes.dialogs.verifyAllUsed();
        QWidget* opened = shownWindow();
        if (c.window) {
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->objectName(), QString::fromLatin1(c.window));
            // The main window stays disabled while the other window is up. This is how an opening
            // differs from a refusal, which leaves it enabled.
            EXPECT_FALSE(main->isEnabled());
            // Hidden so that shownWindow finds nothing left over in the next pass.
            opened->hide();
        } else {
            EXPECT_EQ(opened, nullptr);
            EXPECT_TRUE(main->isEnabled());
        }
        // Lets go of the student file before fresh goes out of scope at the end of the pass.
        state.files.StudentFile.reset();
    }
}

TEST_F(MainWindow, OpeningSetsTheCallerCodeOnlyWhereTheItemSaysSo) {
    // X is a marker no item sets here: if it is still there afterwards, the item left the caller
    // code alone.
    state.handOver.CallerCode = QStringLiteral("X");
    main->runMenuItem("mnuClasses");
    EXPECT_EQ(state.handOver.CallerCode, "M");
    // Coming back with the code that the opening set enables the main window again.
    nav.returnToCaller("M");
    EXPECT_TRUE(main->isEnabled());

    state.handOver.CallerCode = QStringLiteral("X");
    main->runMenuItem("mnuCodes");
    EXPECT_EQ(state.handOver.CallerCode, "X");
    EXPECT_FALSE(main->isEnabled());
}

TEST_F(MainWindow, TheStudentWindowShowsItsCurrentEntryWhenThereAreStudents) {
    students({student(1, "A", 0)});
    // Set to 0 so that the -1 checked below can only come from opening the window.
    state.RecordChanged = 0;
    main->runMenuItem("mnuSRD");
    // One student is on file, so the student window's callback ran once. The family item adds
    // nothing to the list further down.
    EXPECT_EQ(refreshed, QStringList{"S"});
    EXPECT_EQ(state.RecordChanged, -1);
    // No families: the family window opens with nothing shown.
    main->setEnabled(true);
    main->runMenuItem("mnuFRD");
    EXPECT_EQ(refreshed, QStringList{"S"});
}

TEST_F(MainWindow, PostingHidesTheWindowAndItsButtonsUntilTheReturn) {
    main->show();
    // Button 5 is posting, which opens frmIncomeCat. It differs from the other openings checked
    // here in that the main window is hidden as well as disabled.
    main->Command1_Click(5);
    EXPECT_EQ(state.handOver.CallerCode, "M");
    EXPECT_FALSE(main->isVisible());
    // isHidden tells whether the button itself was hidden. isVisible would not do, since it is
    // false for any child of a hidden window.
    EXPECT_TRUE(main->Command1[0]->isHidden());
    EXPECT_TRUE(nav.window("frmIncomeCat")->isVisible());
    nav.returnToCaller("M");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(main->Command1[0]->isHidden());
}

TEST_F(MainWindow, ButtonsRunTheirMenuItems) {
    // The position in this array is the index of the button, so both must keep the same order.
    const char* expected[9] = {"frmClasses", "frmSRD",          "frmFRD",
                               "frmAR",      "frmAuditLedgers", "frmIncomeCat",
                               "frmAttend",  "frmLists",        "frmRecital"};
    students({student(1, "A", 0)});
    // Two transactions, because the ledgers button refuses with fewer, as the guard table shows.
    transactions(2);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // The window opened by the button before left the main window disabled.
        main->setEnabled(true);
        main->Command1_Click(i);
        QWidget* opened = shownWindow();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->objectName(), QString::fromLatin1(expected[i]));
        opened->hide();
    }
}

TEST_F(MainWindow, ItemsWithoutTheirWindowOrOperationStayDisabled) {
    // Unloading a window does not take away its registration: the AR item of the full window is
    // still expected to be live further down.
    nav.unload("frmAR");
    // This navigator knows no windows, and its context has no help window either, so items that
    // depend on one cannot be enabled.
    Navigator bare(state);
    AppContext bareCtx{state, fakes.services(), &bare};
    frmMainMenu empty(bareCtx);
    empty.updateMenuStates();
    for (const char* name :
         {"mnuAR", "mnuSRD", "mnuBackUp", "mnuCalculator", "mnuNewYearOptions",
          "mnuBackUpHelp", "mnuHelpHelp"}) {
        SCOPED_TRACE(name);
        // A wrong or missing name ends the test here instead of being followed through a null
        // pointer.
        ASSERT_NE(empty.menuAction(name), nullptr);
        EXPECT_FALSE(empty.menuAction(name)->isEnabled());
    }
    // Button 3 runs the AR item, so it has to be disabled along with it.
    EXPECT_FALSE(empty.Command1[3]->isEnabled());
    // These items work without a registered window, so they stay live even with the empty
    // navigator.
    for (const char* name :
         {"mnuExit2", "mnuMinimize", "mnuChangeActiveYear", "mnuChangeActiveStudio", "mnuAdANewStudio", "mnuRenameStudio",
          "mnuDeleteYear", "mnuRenameAYear"})
        EXPECT_TRUE(empty.menuAction(name)->isEnabled()) << name;
    // The daily card report has no operation: it shows disabled, also in the
    // full window, with the card right and at level 2.
    state.access = AccessState{2, true};
    // The states are worked out only when asked for, so they are brought up to date before the
    // full window is compared with the bare one.
    main->updateMenuStates();
    EXPECT_FALSE(empty.menuAction("mnuPrintDailyCCTransactionReport")->isEnabled());
    EXPECT_FALSE(main->menuAction("mnuPrintDailyCCTransactionReport")->isEnabled());
    // With its window registered the same item is live.
    EXPECT_TRUE(main->menuAction("mnuAR")->isEnabled());
    EXPECT_TRUE(main->Command1[3]->isEnabled());
    // A disabled item does nothing when run.
    empty.runMenuItem("mnuAR");
    // No student is on file, so an AR item that did run would have shown its refusal box. An empty
    // list proves that it never started.
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(MainWindow, MenusCarryTheSystemsCaptionsAndKeys) {
    struct Case {
        const char* name;
        // In a caption a single ampersand marks the key letter and a double one shows as an
        // ampersand. The leading blanks and the caret are part of the text and are compared as
        // well.
        const char* caption;
        // Empty means that the item has no shortcut, since an empty text makes an empty
        // QKeySequence.
        const char* key;
    };
    const Case cases[] = {
        {"mnuBackUp", "&BackUp && Restore", ""},
        {"mnuRefresh", "&Refresh", "Shift+F5"},
        {"mnuClasses", "   &Classes", "Ctrl+C"},
        {"mnuEFToperations", "&2 EFT Operations", "Ctrl+F3"},
        {"mnuHelpReceiveEMail", " ^ Help", ""},
        {"mnu0000Help", "   &0000-00 Help", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* a = main->menuAction(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.key)));
    }
    QStringList bar;
    // Object names are compared instead of captions, so this checks which menus are on the bar and
    // their order.
    for (QAction* a : main->menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, (QStringList{"mnuFile", "mnuEMailOperations", "mnuGoTo", "mnuIncome", "mnuExit1",
                                "mnuMainHelp", "mnu0000Help"}));
    EXPECT_EQ(main->Command1[5]->toolTip(), " Posting & Income Categories - Ctrl+P ");
}

// Each item of the Income menu has a key of its own: a key two items share
// only moves between them.
TEST_F(MainWindow, EachIncomeItemHasAKeyOfItsOwn) {
    QAction* income = main->menuAction("mnuIncome");
    ASSERT_NE(income, nullptr);
    // A plain action has no submenu, and the loop below would then go through a null pointer.
    ASSERT_NE(income->menu(), nullptr);
    QStringList captions;
    // From key letter to the caption that took it first, so that a clash can name both items.
    QMap<QChar, QString> keys;
    for (QAction* a : income->menu()->actions()) {
        if (a->isSeparator())
            continue;
        captions << a->text();
        // Doubled ampersands are taken out first, or the search would take one for a key mark.
        // "Posting && Income" has no key, while "&BackUp && Restore" keeps its b.
        const QString text = QString(a->text()).replace("&&", "");
        const qsizetype at = text.indexOf('&');
        // Captions without a key, such as the help item, are skipped, and so is an ampersand with
        // no letter after it.
        if (at < 0 || at + 1 >= text.size())
            continue;
        // Lower case, because D and d are the same key to the user and would clash.
        const QChar key = text.at(at + 1).toLower();
        EXPECT_FALSE(keys.contains(key))
            << a->text().toStdString() << " and " << keys.value(key).toStdString();
        keys.insert(key, a->text());
    }
    // Checks the full list in menu order, so an item added, moved or renamed shows up here too.
    EXPECT_EQ(captions, (QStringList{"&1 Automatic Credit Card Payment", "&2 EFT Operations",
                                     " ^Help", "&3 Global Adjustment", "Income &Date",
                                     "&4 Non-Student Income", "&5 Calendar Year Receipts"}));
    EXPECT_EQ(main->menuAction("mnuIncomeDate")->shortcut(), QKeySequence("Ctrl+D"));
}

TEST_F(MainWindow, F1ShowsTheMainWindowHelpLikeTheHelpMenu) {
    QStringList titles;
    // Notes the title at the moment the help would open, in place of showing it.
    ctx.helpWindow = [&] { titles << state.help.HelpTitle; };
    // The fixture worked out the menu states before there was a help window, so this is needed to
    // make the F1 item live.
    main->updateMenuStates();
    QAction* f1 = main->menuAction("mnuHelpHelp");
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->shortcut(), QKeySequence(Qt::Key_F1));
    ASSERT_TRUE(f1->isEnabled());
    f1->trigger();
    // Copied before the second trigger, which writes the same two state fields again.
    const int first = state.help.HelpFirstLine;
    const int last = state.help.HelpLastLine;
    main->menuAction("mnuHelpMainWindow")->trigger();
    EXPECT_EQ(titles, (QStringList{"About the Brelvano Main Window", "About the Brelvano Main Window"}));
    EXPECT_EQ(first, state.help.HelpFirstLine);
    EXPECT_EQ(last, state.help.HelpLastLine);
}

TEST_F(MainWindow, AMenuIsNotEnteredAgainWhileOneRuns) {
    // With a student on file AR would open if it were let through, so its absence below is not a
    // refusal for want of records.
    students({student(1, "A", 0)});
    bool tried = false;
    // The handler is called from within the modal calculator, that is, while the outer runMenuItem
    // has not yet returned.
    fakes.dialogs.setModalHandler([&](QWidget*) {
        // The calculator is up: the AR item (and the calculator again) must not start.
        main->runMenuItem("mnuAR");
        main->runMenuItem("mnuCalculator");
        tried = true;
        return 0;
    });
    main->runMenuItem("mnuCalculator");
    EXPECT_TRUE(tried);
    // Just one entry, so the second try at the calculator did not start another.
    EXPECT_EQ(fakes.dialogs.modalWindows(), QStringList{"frmCalc"});
    EXPECT_FALSE(nav.window("frmAR")->isVisible());
    EXPECT_TRUE(main->isEnabled()); // a modal window leaves the main window enabled
    // The block ends with the item that set it: the same call that did nothing inside the handler
    // now opens AR.
    main->runMenuItem("mnuAR");
    EXPECT_TRUE(nav.window("frmAR")->isVisible());
}

TEST_F(MainWindow, LoadLogsInClearsDeletedStudentsAndRecordsTheMonth) {
    // Three codes that must be told apart: small t loses its three classes in the load, capital T
    // and AB keep theirs.
    students({student(1, "t", 3), student(2, "T", 2), student(3, "AB", 1)});
    // Another month already recorded stays as it was.
    const QString monthly = school.inYearStudio("MonthlyRecord.dat");
    // The file has one record for each month, counted from 0, so March is the third. September
    // will be at 8, beyond the three records written here.
    MonthlyRecord march;
    march.ActiveStudents = 41;
    school.appendRecords(monthly, QList<MonthlyRecord>{MonthlyRecord{}, MonthlyRecord{}, march});
    // Removed so that the load has to make it again; at the end it is expected to exist and be
    // empty.
    QFile::remove(school.inData("LastNums.DAT"));
    QFile::remove(school.inData("ZQR.DAT")); // a first run: no password yet
    // The date decides which month's record is written and what the load date label shows.
    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(10, 0)));

    // Takes away the rights from SetUp, so those shown after the load must come from the login.
    state.access = AccessState{};
    int logins = 0;
    // Plays the user at the login window. What it returns is taken as the outcome of the modal
    // window, so it hands on the login's own result.
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        ++logins;
        auto* login = static_cast<frmPassWord*>(w);
        EXPECT_FALSE(main->Image1->isVisible()); // hidden while the login is up
        QTest::keyClicks(login->txtEntry, "{abcd");
        QTest::keyClick(login->txtEntry, Qt::Key_Return);
        return login->result();
    });
    EXPECT_EQ(main->Form_Load(), Flow::Continue);

    EXPECT_EQ(logins, 1);
    EXPECT_EQ(main->windowTitle(), "Brelvano Student Operations for 2024-25");
    EXPECT_EQ(main->lblTN->text(), "Studio of Motion");
    EXPECT_EQ(main->lblUseBy->text(), "Main Street - 2024-25");
    EXPECT_EQ(main->lblAccessLevel->text(), " You Have Level 1 Access ");
    EXPECT_EQ(main->lblCreditCardAccess->text(), " No EFT/Credit Card Access ");
    EXPECT_EQ(main->loadDateText(), "09-03-24");
    // Left behind by a normal load. The second load below is started with another value.
    EXPECT_EQ(state.handOver.HandOverValue, 999);
    EXPECT_EQ(state.mainWindow.MainWindowLoaded, 1);
    EXPECT_EQ(fakes.clock.waits().count(9), 20); // the opening animation's steps
    EXPECT_TRUE(main->Image1->isVisible());

    // Read back from the file, not from memory, to show that the cleared classes were really
    // stored.
    const auto records = school.readRecords<StudentRecord>(school.inYearStudio("STUDENTS.DAT"));
    ASSERT_EQ(records.size(), 3);
    // Compares the whole array, so the count in slot 0 must be gone as well as the class numbers.
    EXPECT_EQ(records[0].Classes, ClassEnrolment{}); // "t": temporarily deleted
    EXPECT_EQ(records[1].Classes[0], 2);             // "T" keeps its classes
    // Slot 2 was filled with 10 + 2 by student().
    EXPECT_EQ(records[1].Classes[2], 12);
    EXPECT_EQ(records[2].Classes[0], 1);

    auto months = school.readRecords<MonthlyRecord>(monthly);
    // Storing month 9 at position 8 made the file grow from 3 records to 9.
    ASSERT_EQ(months.size(), 9);
    EXPECT_EQ(months[2].ActiveStudents, 41);
    // Two of the three student records count as active.
    EXPECT_EQ(months[8].ActiveStudents, 2);
    EXPECT_TRUE(QFile::exists(school.inData("LastNums.DAT")));
    EXPECT_EQ(school.readFile(school.inData("LastNums.DAT")), QByteArray());

    // Back from a year switch in the same month: no login, no animation, the
    // month's record overwritten.
    QList<StudentRecord> more{student(4, "C", 0)};
    // One more student must change the count from 2 to 3. The file is opened again so that the
    // state takes in the added record.
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"), more);
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    state.handOver.HandOverValue = 1000;
    EXPECT_EQ(main->Form_Load(), Flow::Continue);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(fakes.clock.waits().count(9), 20);
    months = school.readRecords<MonthlyRecord>(monthly);
    // Still nine records: the second load wrote over position 8 and did not add another.
    ASSERT_EQ(months.size(), 9);
    EXPECT_EQ(months[8].ActiveStudents, 3);
    EXPECT_EQ(months[2].ActiveStudents, 41);
}

// The login window had the keyboard; once it closes, the main window's keys
// (F5 for the student window) work without a click on the window first.
TEST_F(MainWindow, AfterTheLoginTheMainWindowTakesTheKeys) {
    QFile::remove(school.inData("ZQR.DAT")); // a first run: no password yet
    state.access = AccessState{};
    // The login is really shown and activated here, because the test is about the keyboard moving
    // from one window to the other and back.
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto* login = static_cast<frmPassWord*>(w);
        login->show();
        login->activateWindow();
        // Activation happens through the event loop, so it is waited for before keys are sent.
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        QTest::keyClicks(login->txtEntry, "|abcd");
        QTest::keyClick(login->txtEntry, Qt::Key_Return);
        // Closes the login before the load goes on, or it would still hold the keyboard.
        login->hide();
        return login->result();
    });
    ASSERT_EQ(main->Form_Load(), Flow::Continue);
    // Nothing in the test activates the main window; the load has to do so itself, or this wait
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Goes through the shortcut and not through runMenuItem, so it fails if the keys don't reach
    // the window. The student window opens even with no students on file.
    QTest::keyClick(main.get(), Qt::Key_F5);
    QWidget* opened = shownWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectName(), "frmSRD");
    EXPECT_FALSE(main->isEnabled());
}

TEST_F(MainWindow, AFailedLoginEndsTheLoad) {
    QFile::remove(school.inData("ZQR.DAT")); // a first run: no password yet
    // Presses the login's button with nothing typed and reports 0, the value of a rejected dialog.
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        static_cast<frmPassWord*>(w)->Command1_Click();
        return 0;
    });
    EXPECT_EQ(main->Form_Load(), Flow::EndProgram);
    // The load stopped before the step that records the month, so an ended login leaves no monthly
    // file.
    EXPECT_FALSE(QFile::exists(school.inYearStudio("MonthlyRecord.dat")));
}

TEST_F(MainWindow, TheClockShowsTheLongDateAndTimeEveryTenSeconds) {
    // In milliseconds. The handler is called directly below, so the test doesn't have to wait for
    // a tick.
    EXPECT_EQ(main->Timer1->interval(), 10000);
    EXPECT_TRUE(main->Timer1->isActive());
    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(14, 5, 9)));
    main->Timer1_Timer();
    // Hours run on the 12-hour clock: 14:05:09 shows as 2:05:09 PM and half past midnight as
    // 12:30:00 AM. Fifteen blanks part the date from the time.
    EXPECT_EQ(main->lblDateTime->text(), QStringLiteral("Tuesday, September 3, 2024") +
                                             QString(15, ' ') + QStringLiteral("2:05:09 PM"));
    fakes.clock.setNow(QDateTime(QDate(2025, 1, 12), QTime(0, 30, 0)));
    main->Timer1_Timer();
    EXPECT_EQ(main->lblDateTime->text(), QStringLiteral("Sunday, January 12, 2025") +
                                             QString(15, ' ') + QStringLiteral("12:30:00 AM"));
}

// One exit question: the month picks the reminder and its icon, unless an alarm is set, which
// brings its own warning with no icon.
struct ExitCase {
    int month;
    bool alarm;
    Icon icon;
    const char* textPart;
};

TEST_F(MainWindow, TheExitRemindsByMonthAndWarnsOfTheAlarm) {
    const ExitCase cases[] = {
        {1, false, Icon::Information, "THANK YOU!"},
        {2, false, Icon::Critical, "It's not IF your computer crashes"},
        {4, false, Icon::Exclamation, "BackUp daily!"},
        {9, true, Icon::None, "Exiting Brelvano now will turn OFF your Alarm Time."},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.month);
        fakes.clock.setToday(QDate(2025, c.month, 10));
        // A null QTime is how the state says that no alarm is set.
        state.mainWindow.AlarmTime = c.alarm ? QTime(17, 30) : QTime();
        // Cancel keeps the program going, so the same window can be asked again in the next pass.
        fakes.dialogs.expectMessage("Exit Brelvano Student Operations", Answer::Cancel,
                                    QString::fromLatin1(c.textPart));
        QSignalSpy ended(main.get(), &frmMainMenu::programEnd);
        main->runMenuItem("mnuExit2");
        EXPECT_EQ(ended.count(), 0);
        const auto& box = fakes.dialogs.shown().back();
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, platform::Buttons::OKCancel);
        // True when exactly one of the two holds. Without an alarm the text must start with the
        // usual sentence; with one it must not.
        EXPECT_TRUE(box.text.startsWith("This will end your Brelvano Student session.\r\n\r\n") !=
                    c.alarm);
    }
    // The alarm from the September row is cleared so that the last exit asks the plain question.
    state.mainWindow.AlarmTime = QTime();
    fakes.dialogs.expectMessage("Exit Brelvano Student Operations", Answer::OK);
    QSignalSpy ended(main.get(), &frmMainMenu::programEnd);
    main->runMenuItem("mnuExit1");
    // OK ends the program by the signal, and only once. This time it comes from the other exit
    // item.
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(MainWindow, TheCloseBoxHasItsOwnRemindersAndNoAlarmWarning) {
    struct Case {
        int month;
        Icon icon;
        // Only the March row expects a beep with its box.
        bool beep;
        const char* textPart;
    };
    const Case cases[] = {
        {3, Icon::Critical, true, "BackUp your data files and computer regularly!"},
        {8, Icon::Exclamation, false, "don't forget about BackingUp!"},
        {11, Icon::Exclamation, false, "Don't become a statistic!"},
    };
    // An alarm stays set throughout, yet the texts expected are the month's reminders and not the
    // alarm warning.
    state.mainWindow.AlarmTime = QTime(17, 30);
    main->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        fakes.clock.setToday(QDate(2025, c.month, 1));
        fakes.dialogs.expectMessage("Exit Brelvano Student Operations", Answer::Cancel,
                                    QString::fromLatin1(c.textPart));
        // close returns false when the window turns the close event down, which is what Cancel
        // must lead to.
        EXPECT_FALSE(main->close());
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(fakes.dialogs.shown().back().icon, c.icon);
        EXPECT_EQ(fakes.dialogs.shown().back().beep, c.beep);
    }
    fakes.dialogs.expectMessage("Exit Brelvano Student Operations", Answer::OK);
    QSignalSpy ended(main.get(), &frmMainMenu::programEnd);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(MainWindow, TheUploadReminderComesOnceWhenAnsweredNo) {
    fakes.clock.setToday(QDate(2025, 5, 6));
    // Today's card upload file is there.
    const QString batch = CardBatchFilesOfDay(state, QDate(2025, 5, 6)).batch;
    // The folder may not be there yet, and writing the file would not create it.
    QDir().mkpath(QFileInfo(batch).path());
    school.writeFile(batch, "!BATCH\r\n");
    // The pending upload is noted twice, in the state and in the text file. Answering No must
    // clear both, or the reminder would come back.
    state.config.UploadDate = QStringLiteral("05-06-2025");
    school.writeFile(school.inData("ToUpload.txt"), "\"05-06-2025\"\r\n");
    // Two boxes in this order: first the upload reminder, then the usual exit question.
    fakes.dialogs.expectMessage("Security Reminder", Answer::No, "Don't forget to upload it.")
        .expectMessage("Exit Brelvano Student Operations", Answer::Cancel);
    main->runMenuItem("mnuExit2");
    EXPECT_FALSE(QFile::exists(school.inData("ToUpload.txt")));
    EXPECT_EQ(state.config.UploadDate, QString());
    // Only the exit question is queued for the second exit, since the reminder has been used up.
    fakes.dialogs.expectMessage("Exit Brelvano Student Operations", Answer::Cancel);
    main->runMenuItem("mnuExit2");
}

TEST_F(MainWindow, ThePracticeYearHelpIsSilentInOtherYears) {
    main->SetMainWindowCaptions();
    EXPECT_FALSE(main->menuAction("mnu0000Help")->isEnabled());
    // The label takes clicks in this year as well, but they must not bring up a box.
    QTest::mouseClick(main->lblTN, Qt::LeftButton);
    QTest::mouseClick(main->Label1, Qt::LeftButton);
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(PracticeYearWindow, ThePracticeYearHelpAndItsRefusals) {
    main->SetMainWindowCaptions();
    EXPECT_EQ(main->windowTitle(), "Brelvano Student Operations for 0000-00");
    EXPECT_TRUE(main->menuAction("mnu0000Help")->isEnabled());
    fakes.dialogs.expectMessage("Help - Active Year is 0000-00", Answer::OK, "The Practice Year");
    // A click on the school's name and the menu item below lead to the same help box.
    QTest::mouseClick(main->lblTN, Qt::LeftButton);
    fakes.dialogs.expectMessage("Help - Active Year is 0000-00");
    main->runMenuItem("mnu0000Help");

    // With a student on file the refusal for missing records is out of the way, and what remains
    // is the one for the practice year.
    students({student(1, "A", 0)});
    fakes.dialogs.expectMessage("Practice Year Problem", Answer::OK,
                                "The practice year does not have the EFT operation.");
    main->runMenuItem("mnuEFToperations");
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(MainWindow, LabelsExplainTheAccessRights) {
    fakes.dialogs.expectMessage("PassWord Level", Answer::OK, "Level 1 or Level 2.")
        .expectMessage("Credit Card Access", Answer::OK, "EFT and Credit Card Access.");
    QTest::mouseClick(main->lblAccessLevel, Qt::LeftButton);
    QTest::mouseClick(main->lblCreditCardAccess, Qt::LeftButton);
    // The labels follow a login shown again during the run.
    state.setAccess(1, false);
    // Nothing is called on the main window after the access changes, so the labels have to follow
    // the state by themselves.
    EXPECT_EQ(main->lblAccessLevel->text(), " You Have Level 1 Access ");
    EXPECT_EQ(main->lblCreditCardAccess->text(), " No EFT/Credit Card Access ");
}

TEST_F(MainWindow, PrinterSetupStopsWhenTheDriverCannotSetCopies) {
    // A count of 0 stands for a driver that does not let copies be set. The item shows the notice
    // and stops there.
    state.print.PrinterCopies = 0;
    fakes.dialogs.expectMessage("Printer Driver Configuration - INFORMATION", Answer::OK,
                                "will not allow Brelvano");
    main->runMenuItem("mnuPrinterSetup");

    state.print.PrinterCopies = 2;
    // Orientation 2 is landscape, as the text expected below spells out.
    state.print.PrinterOrientation = 2;
    fakes.dialogs.expectMessage(
        "Brelvano Current Printer Configuration", Answer::Yes,
        "Number of Copies is set at 2.\r\n\r\nPrinter Orientation is set for Landscape.");
    main->runMenuItem("mnuPrinterSetup");
    // Yes accepts the configuration as shown, so no setup dialog follows and the count stays.
    EXPECT_EQ(state.print.PrinterCopies, 2);
}

TEST_F(MainWindow, PrinterSetupTakesCopiesAndOrientationFromTheSetupDialog) {
    state.print.PrinterCopies = 1;
    state.print.PrinterOrientation = 1;
    // No to the current configuration leads on to the print dialog, which the modal handler then
    // plays.
    fakes.dialogs.expectMessage("Brelvano Current Printer Configuration", Answer::No,
                                "Your Default Printer is Office Printer.");
    fakes.dialogs.setModalHandler([](QWidget* w) {
        auto* setup = qobject_cast<QPrintDialog*>(w);
        // ASSERT_NE returns without a value and cannot be used in a function that returns int,
        // hence the EXPECT with a return of its own.
        EXPECT_NE(setup, nullptr);
        if (!setup)
            return 0;
        // Changes the dialog's printer as a user would. Accepted then makes the item take over
        // both settings.
        setup->printer()->setCopyCount(3);
        setup->printer()->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    main->runMenuItem("mnuPrinterSetup");
    EXPECT_EQ(state.print.PrinterCopies, 3);
    EXPECT_EQ(state.print.PrinterOrientation, 2);
    // The count must reach the printing service too, not just the state.
    EXPECT_EQ(fakes.printing.defaultCopies(), 3);
}

TEST_F(MainWindow, NothingRunsFromTheMenusDuringTheLoad) {
    QFile::remove(school.inData("ZQR.DAT")); // a first run: no password yet
    state.access = AccessState{};
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        // Runs while Form_Load is still inside the login, so the item must be ignored and its
        // window stay hidden.
        main->runMenuItem("mnuClasses"); // a shortcut pressed before the login
        static_cast<frmPassWord*>(w)->Command1_Click();
        return 0;
    });
    EXPECT_EQ(main->Form_Load(), Flow::EndProgram);
    EXPECT_FALSE(nav.window("frmClasses")->isVisible());
}

TEST_F(MainWindow, TheClockRefusesToChangeTheSystemDate) {
    // The first box is answered No, which ends the matter with no input asked for.
    fakes.dialogs.expectMessage("System Date & Time", Answer::No);
    QTest::mouseClick(main->lblDateTime, Qt::LeftButton);

    fakes.dialogs.expectMessage("System Date & Time", Answer::Yes)
        .expectInput("Change the System DATE", QStringLiteral("not a date"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                       "You entered an incorrect date format.");
    QTest::mouseClick(main->lblDateTime, Qt::LeftButton);
    // The boxes so far are the first question, the second question and the input, so the input is
    // at index 2. It offers the clock's date as its default.
    EXPECT_EQ(fakes.dialogs.shown()[2].defaultText, "03-Sep-24");
}

} // namespace

TEST_F(MainWindow, RefreshRecomputesTheAgesOfTheStudents) {
    fakes.clock.setToday(QDate(2026, 3, 12));
    // Both start with a stored age of 1, so the right ages afterwards can only come from the
    // refresh.
    StudentRecord a = student(1, "%", 0), b = student(2, "%", 0);
    // This birthday falls on the very day of the test and already counts: 2026 less 2000 gives 26.
    a.BirthDate = legacy::toDayNumber(QDate(2000, 3, 12));
    a.Age = QStringLiteral("1");
    // June has not come yet on March 12, so 2026 less 2010 gives 16, less one is 15.
    b.BirthDate = legacy::toDayNumber(QDate(2010, 6, 1));
    b.Age = QStringLiteral("1");
    students({a, b});
    // The state a finished load leaves behind; Form_Load itself is not run in this test.
    state.mainWindow.MainWindowLoaded = 1;
    ASSERT_TRUE(main->menuAction("mnuRefresh")->isEnabled());
    main->runMenuItem("mnuRefresh");
    const auto stored = school.readRecords<StudentRecord>(school.inYearStudio("STUDENTS.DAT"));
    ASSERT_EQ(stored.size(), 2);
    // The stored age may carry trailing blanks, which are cut off before comparing.
    EXPECT_EQ(legacy::rtrim(stored[0].Age), "26");
    EXPECT_EQ(legacy::rtrim(stored[1].Age), "15");
}

TEST_F(MainWindow, PrinterSetupWithNoPrinterEndsWhenTheUserWillNotGoOn) {
    state.print.PrinterCopies = 1;
    // With no printer there is no setup dialog to open, so No to the configuration leads to the
    // error box.
    fakes.printing.setHasPrinter(false);
    QSignalSpy ended(main.get(), &frmMainMenu::programEnd);
    fakes.dialogs.expectMessage("Brelvano Current Printer Configuration", Answer::No);
    fakes.dialogs.expectMessage("Printer Error", Answer::No,
                                "Do you want to continue to load Brelvano?");
    main->runMenuItem("mnuPrinterSetup");
    // Declining to go on ends the program by the same signal as the exit items.
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(MainWindow, AllStudentsMailGateThenTheListBeforeSending) {
    main->show();
    fakes.dialogs.expectMessage("Brelvano E-Mail Problem", Answer::OK,
                                "You have not configured Brelvano to send E-Mails.\r\n\r\nTo do so, go to "
                                "Configuration, then click the E-Mail tab.");
    // No mail server is set yet, so the item stops at the box and no list appears.
    main->runMenuItem("mnuEMailAllStudents");
    fakes.dialogs.verifyAllUsed();

    state.mail.MailServer = QStringLiteral("smtp.example");
    fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::Yes, "Would you like to see that list now?");
    main->runMenuItem("mnuEMailAllStudents");
    // Yes puts up the list and the HERE label together, and the address file is already written
    // before anything is sent.
    EXPECT_TRUE(main->lstBadCards->isVisible());
    EXPECT_TRUE(main->lblClickHere->isVisible());
    EXPECT_TRUE(QFile::exists(school.inYearStudio("Bulk E-Mail Sent/EMailAddressAllStudents.txt")));
    // "HERE" starts the run; no subject ends it with a beep.
    fakes.dialogs.expectInput("Brelvano E-Mail - Subject", std::nullopt);
    main->lblClickHere_Click();
    EXPECT_FALSE(main->lstBadCards->isVisible());
    EXPECT_FALSE(main->lblClickHere->isVisible());
    EXPECT_EQ(fakes.dialogs.beeps(), 1);
    // The run that was broken off must leave no caller code behind.
    EXPECT_TRUE(state.handOver.CallerCode.isEmpty());
}

// The list of addresses has the keys; HERE is reached by Tab and takes Enter and
// Space, and Enter in the list goes on as HERE does. Any other key puts the list
// away unsent.
TEST_F(MainWindow, TheAddressListGoesOnToSendByTheKeys) {
    main->show();
    main->activateWindow();
    // Qt reports a focus widget only for an active window, so without this wait the focus checks
    // below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    state.mail.MailServer = QStringLiteral("smtp.example");
    // A way to leave the list, the keys or click that do it, and whether it goes on to send.
    struct Way {
        const char* name;
        std::function<void()> keys;
        bool sends;
    };
    const Way ways[] = {
        {"Enter in the list", [&] { test::KeyAsX(main->lstBadCards, Qt::Key_Return); }, true},
        {"Tab, Enter", [&] {
             test::KeyAsX(main->lstBadCards, Qt::Key_Tab);
             // A failure here leaves only the lambda; the checks after it in the loop still run.
             ASSERT_EQ(QApplication::focusWidget(), main->lblClickHere);
             test::KeyAsX(main->lblClickHere, Qt::Key_Return);
         }, true},
        {"Tab, Space", [&] {
             test::KeyAsX(main->lstBadCards, Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), main->lblClickHere);
             test::KeyAsX(main->lblClickHere, Qt::Key_Space);
         }, true},
        {"click", [&] { QTest::mouseClick(main->lblClickHere, Qt::LeftButton); }, true},
        {"a letter", [&] { test::TypeInto(main->lstBadCards, "x"); }, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::Yes,
                                    "Would you like to see that list now?");
        main->runMenuItem("mnuEMailAllStudents");
        ASSERT_TRUE(main->lstBadCards->isVisible());
        // The list must have the keyboard at the start of each pass, whatever had it when the pass
        // before ended.
        ASSERT_EQ(QApplication::focusWidget(), main->lstBadCards);
        if (way.sends)
            fakes.dialogs.expectInput("Brelvano E-Mail - Subject", std::nullopt);
        // A way that sends uses up the queued subject question. The missing subject breaks off the
        // run, so nothing is sent and the list is gone for the next pass.
        way.keys();
        fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(main->lstBadCards->isVisible());
        EXPECT_FALSE(main->lblClickHere->isVisible());
    }
}

// --- the alarm clock ------------------------------------------------------------------------------

namespace {
// The full wording of the question, checked when the alarm is first set.
const QString kAlarmPrompt = "Enter the time you want the Alarm Clock to go off.\r\n\r\nUse the 24 "
                             "hour clock!\r\n\r\nClick Cancel for no alarm time.";
}

TEST_F(MainWindow, TheAlarmRingsOnceAtItsTime) {
    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(13, 50)));
    // The answer is on the 24-hour clock, but the label below shows the same time as 2:05:00 PM.
    fakes.dialogs.expectInput("Brelvano Alarm Clock", QString("14:05"), kAlarmPrompt);
    ASSERT_TRUE(main->menuAction("mnuAlarmClock")->isEnabled());
    EXPECT_EQ(main->menuAction("mnuAlarmClock")->shortcut(), QKeySequence("Ctrl+K"));
    main->menuAction("mnuAlarmClock")->trigger();
    EXPECT_EQ(state.mainWindow.AlarmTime, QTime(14, 5));
    EXPECT_EQ(main->lblAlarmSet->text(), " Alarm Time Set for 2:05:00 PM ");
    EXPECT_TRUE(main->lblAlarmSet->font().bold());
    EXPECT_TRUE(main->lblAlarmSet->font().underline());
    fakes.dialogs.verifyAllUsed();

    // One second too early: the only box shown so far must still be the question itself.
    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(14, 4, 59)));
    main->Timer1_Timer();
    EXPECT_TRUE(fakes.dialogs.shown().size() == 1u);

    // The timer ticks every ten seconds and seldom meets the exact second, so the alarm rings at
    // the first tick at or after its time, here four seconds late.
    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(14, 5, 4)));
    fakes.dialogs.expectMessage("Brelvano Alarm Time", Answer::OK,
                                "* * *  Greetings!  It is now 2:05p.  * * *");
    // Earlier beeps are taken into account, so just one more is asked for.
    const int beeps = fakes.dialogs.beeps();
    main->Timer1_Timer();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(fakes.dialogs.beeps(), beeps + 1);
    const auto& box = fakes.dialogs.shown().back();
    EXPECT_EQ(box.icon, Icon::Critical);
    // Ringing clears the time, which is what keeps the next tick from ringing again.
    EXPECT_TRUE(state.mainWindow.AlarmTime.isNull());
    EXPECT_EQ(main->lblAlarmSet->text(), "Brelvano Alarm Clock Off");
    EXPECT_FALSE(main->lblAlarmSet->font().underline());
    // Once only.
    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(14, 5, 14)));
    main->Timer1_Timer();
    // The question and the one alarm box, nothing more.
    EXPECT_EQ(fakes.dialogs.shown().size(), 2u);
}

TEST_F(MainWindow, AlarmAnswersThatAreNoTimeTurnItOff) {
    struct Case {
        // No value stands for Cancel, an empty text for OK with nothing typed. Both turn the alarm
        // off without complaint.
        std::optional<QString> answer;
        bool problem; // the "not valid" box first
    };
    const Case cases[] = {
        {QString("12/25/2026 14:05"), true}, // a date is not a time of day
        {QString("12/25/2026"), true},
        {QString("soon"), true},
        {QString("25:00"), true},
        {std::nullopt, false}, // Cancel
        {QString(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(Cancel)").toStdString());
        // An alarm is set before each answer, so that finding none afterwards shows it was
        // cleared.
        state.mainWindow.AlarmTime = QTime(17, 30);
        fakes.dialogs.expectInput("Brelvano Alarm Clock", c.answer);
        if (c.problem)
            fakes.dialogs.expectMessage("Brelvano Alarm Time Problem", Answer::OK,
                                        "The time you entered was not valid.");
        // A click on the label asks the same question as the menu item.
        emit main->lblAlarmSet->clicked();
        fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(state.mainWindow.AlarmTime.isNull());
        // This wording differs from the one left after the alarm has rung, which lacks the "is".
        EXPECT_EQ(main->lblAlarmSet->text(), "Brelvano Alarm Clock is Off");
        EXPECT_FALSE(main->lblAlarmSet->font().bold());
    }
    // The question shows the alarm that is set; an alarm earlier today rings at the next tick.
    state.mainWindow.AlarmTime = QTime(14, 5);
    // A time with am or pm is taken too, though the question asks for the 24-hour clock.
    fakes.dialogs.expectInput("Brelvano Alarm Clock", QString("9:15 am"));
    main->runMenuItem("mnuAlarmClock");
    EXPECT_EQ(fakes.dialogs.shown().back().defaultText, "2:05:00 PM");
    EXPECT_EQ(state.mainWindow.AlarmTime, QTime(9, 15));
    // The fake clock stands at ten o'clock here, so the alarm for 9:15 is already past and rings
    // at once.
    fakes.dialogs.expectMessage("Brelvano Alarm Time", Answer::OK, "It is now 10:00a.");
    main->Timer1_Timer();
    fakes.dialogs.verifyAllUsed();
}
