/*
 * Drives the class list window by its menus, pickers and keys against a small school written to
 * disk, and checks what comes out: grid rows, clipboard text, an exported file, printed documents
 * and message boxes. The fixture prepares the data files and registers the windows with one
 * navigator, through which the tests reach them. Boxes are scripted: a test queues the expected
 * title and answer before it triggers the action that raises the box. A display action fills the
 * grid and the report title, and the export actions then work on the rows in their shown order.
 * The export is switched off again once it has run, so a test displays the list anew before
 * exporting again.
 */
#include "records/windows/frmClassList.h"

#include "core/files/layouts/printfontrecord.h"
#include "core/windows/frmHelp.h"
#include "core/windows/navigator.h"
#include "records/classdata.h"
#include "records/classlistschool.h"
#include "records/windows/frmClasses.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Gives every test its own school, navigator and main window, so files, hand-over texts and
// clipboard history do not carry over from one test to the next.
class ClassListWindowTest : public ::testing::Test {
protected:
    // Builds what the windows read, in the order they need it: windows registered first, then
    // class records, comments, printer fonts and the calendar file. A failed assertion in here
    // keeps the test body from running.
    void SetUp() override {
        env.ctx.navigator = &nav;
        // A plain widget plays the main menu; it is registered and named as the caller under "M"
        // so that windows opened with that code have somewhere to return to.
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmClasses::registerWith(nav, env.ctx, {});
        frmClassList::registerWith(nav, env.ctx);
        env.school.appendRecords(env.school.inYearStudio("CLASS.DAT"), ListSchoolClasses());
        // The comment file has to be on disk before LoadClassComments runs; a test that changes
        // the file later must load it again.
        env.school.writeFile(env.school.inData("ClassComments.txt"), ListSchoolCommentFile());
        LoadClassComments(env.ctx);
        env.state.config.ConfigOptions[16] = "1";
        env.state.print.PrinterFonts = env.fakes.printing.fontNames();
        QList<PrintFontRecord> fonts;
        for (int job : {1, 2, 6, 71}) {
            PrintFontRecord f;
            // The font records carry the job number negated, so job 6 is stored as -6.
            f.PrintJobId = static_cast<int16_t>(-job);
            f.FontName = QStringLiteral("Courier New");
            f.FontSize = 10;
            fonts << f;
        }
        env.school.appendRecords(env.school.inData("LastFont.Dat"), fonts);
        // The calendar comes from the source tree but is copied into the test's own data folder,
        // so a test may delete its copy without touching the shipped file.
        QFile shipped(QStringLiteral(BV_SOURCE_DIR "/data/CALENDAR.DAT"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        env.school.writeFile(env.school.inData("CALENDAR.DAT"), shipped.readAll());
    }
    // Unloads both windows while the navigator and the school still exist, since the windows were
    // registered with references to them.
    void TearDown() override {
        nav.unload("frmClassList");
        nav.unload("frmClasses");
        // Objects given to deleteLater go only when that event is delivered, and no event loop
        // runs between tests, so the deletions are delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks the navigator anew at each call, so no pointer is kept across a close that may delete
    // the window. Several tests call it without opening the window first, and a wrong type would
    // come back as null.
    frmClassList* lists() { return qobject_cast<frmClassList*>(nav.window("frmClassList")); }
    // Reads one column from top to bottom as the items now stand, so a sort shows in the result.
    // Padding blanks are kept, which is why class 1 reads as "  1".
    QStringList shownColumn(int column) {
        QStringList out;
        for (int i = 0; i < lists()->ListViewClasses->topLevelItemCount(); ++i)
            out << lists()->ListViewClasses->topLevelItem(i)->text(column);
        return out;
    }
    // The state belongs to the submenu's own entry in its parent menu, so the entry's action is
    // asked and not the items inside it.
    bool exportLive() { return lists()->findChild<QMenu*>("mnuPrintThisGrid")->menuAction()->isEnabled(); }
    // Chooses a picker line as a double-click would. Blanks in the text count, and "Studio 1" does
    // not match "Studio 12". The signal is emitted by hand because making an item current does not
    // raise it. A failed assertion here leaves only this helper, and the calling test goes on.
    void pick(QListWidget* picker, const QString& text) {
        const auto found = picker->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        picker->setCurrentItem(found[0]);
        emit picker->itemDoubleClicked(found[0]);
    }

    // Must stay ahead of the navigator: members are built in this order and destroyed in reverse,
    // and the navigator is constructed from env.state.
    SchoolEnv env;
    Navigator nav{env.state};
    QWidget mainWindow;
};

} // namespace

TEST_F(ClassListWindowTest, CtrlLFromTheClassesWindowAndBack) {
    auto* classes = qobject_cast<frmClasses*>(nav.open(&mainWindow, "frmClasses", "M"));
    ASSERT_NE(classes, nullptr);
    // Shortcuts work only in the active window, so the key press has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(classes));
    EXPECT_TRUE(classes->cmdListClasses->isEnabled());
    QTest::keyClick(classes, Qt::Key_L, Qt::ControlModifier);
    frmClassList* w = lists();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Lists of Classes for 0000-00");
    EXPECT_FALSE(classes->isEnabled());
    EXPECT_TRUE(w->cmdEscape->isVisible());
    EXPECT_FALSE(exportLive());
    EXPECT_FALSE(w->ListViewClasses->isVisible());

    // Esc with a grid shown only hides it; again, it leaves.
    w->action("mnuDisplayOnly")->trigger();
    EXPECT_TRUE(w->ListViewClasses->isVisible());
    w->cmdEscape->click();
    EXPECT_FALSE(w->ListViewClasses->isVisible());
    // Set to a non-empty value first, so that finding it empty after the second Esc proves that
    // leaving cleared it.
    env.state.handOver.CallerCode2 = "Class";
    w->cmdEscape->click();
    EXPECT_TRUE(classes->isEnabled());
    EXPECT_TRUE(classes->isVisible());
    EXPECT_EQ(env.state.handOver.CallerCode2, "");
    // Delivers any pending deletion of the closed list window, so the button below is tried from a
    // settled state; w must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The button opens it too.
    classes->cmdListClasses->click();
    EXPECT_TRUE(lists()->isVisible());
    lists()->action("mnuExit")->trigger();
    EXPECT_TRUE(classes->isEnabled());
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST_F(ClassListWindowTest, AllClassesToTheClipboard) {
    frmClassList* w = lists();
    env.fakes.dialogs.expectMessage("ClipBoard Request Confirmation", Answer::OK,
                                    "formatted for word processing.");
    w->action("mnuDisplayAndSendToClipBoard")->trigger();
    // The expected rows are worked out from the same records and comments the fixture wrote, with
    // a default choice, which selects the whole list.
    const auto rows = ClassListRows(ListSchoolClasses(), ListSchoolComments(), ClassListChoice{});
    // The first thing put on the clipboard is an empty text: the old content is cleared before the
    // list is sent.
    EXPECT_EQ(env.fakes.clipboard.history().first(), "");
    EXPECT_EQ(env.fakes.clipboard.text(), AllClassesClipboardText(rows, true));
    // Pins one row's ending as literal text, line feed before carriage return, independently of
    // the function that builds the expected text.
    EXPECT_TRUE(env.fakes.clipboard.text().contains("Studio 12 12 *\n\r"));
    EXPECT_EQ(shownColumn(1), (QStringList{"  1", "  2", "  4", "  5"}));
    EXPECT_EQ(shownColumn(7), (QStringList{"10", "12", "00", " 5"}));
    EXPECT_EQ(env.state.print.ReportTitle, "Master List of Classes");
    EXPECT_TRUE(exportLive());

    env.fakes.dialogs.expectMessage("ClipBoard Request Confirmation", Answer::OK,
                                    "There are 8 cells (fields)");
    w->action("mnuDisplayAndSendToClipBoard2")->trigger();
    EXPECT_EQ(env.fakes.clipboard.text(), AllClassesClipboardText(rows, false));

    // Opening the Options menu clears the grid and the export.
    w->mnuOptions_Opening();
    EXPECT_FALSE(w->ListViewClasses->isVisible());
    EXPECT_FALSE(exportLive());
}

// Alt+O with a grid shown: the menu opens at once, and the grid and the
// export go as it comes up.
TEST_F(ClassListWindowTest, AltOWithAGridShownOpensOptionsAndClearsTheGrid) {
    auto* classes = qobject_cast<frmClasses*>(nav.open(&mainWindow, "frmClasses", "M"));
    ASSERT_NE(classes, nullptr);
    classes->cmdListClasses->click();
    frmClassList* w = lists();
    ASSERT_TRUE(ShowActive(w));
    w->action("mnuDisplayOnly")->trigger();
    ASSERT_TRUE(w->ListViewClasses->isVisible());
    // Puts the focus on a button inside the window, so the chord starts from a widget that has no
    // use for the letter itself.
    w->cmdEscape->setFocus();
    ChordAsX(w->cmdEscape, Qt::Key_O, Qt::AltModifier);
    QMenu* options = w->findChild<QMenu*>("mnuOptions");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == options; }, 1000));
    QTest::qWait(100); // the opening's clearing done
    // Checked again after the wait: clearing the grid must not close the menu that caused it.
    EXPECT_EQ(QApplication::activePopupWidget(), options);
    EXPECT_FALSE(w->ListViewClasses->isVisible());
    EXPECT_FALSE(exportLive());
    // Closes the popup again, since an open one would go on taking the keyboard.
    KeyAsX(KeyboardTarget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 1000));
}

TEST_F(ClassListWindowTest, TeacherPickerAndItsBox) {
    frmClassList* w = lists();
    // A child widget counts as visible only while its window is shown, so the picker checks below
    // depend on this.
    w->show();
    w->action("mnuByTeacher")->trigger();
    ASSERT_TRUE(w->lstDsply2->isVisible());
    QStringList names;
    for (int i = 0; i < w->lstDsply2->count(); ++i)
        names << w->lstDsply2->item(i)->text();
    EXPECT_EQ(names, (QStringList{"Miss Lee", "Mr Cole"}));
    // Miss Lee has classes 1, 2 and 5 with 10, 12 and 5 students: 27 in total, and 27 / 3 = 9.00.
    env.fakes.dialogs.expectMessage("Miss Lee", Answer::OK,
                                    "Number of Classes = 3\r\n\r\nTotal Students = 27\r\n\r\n"
                                    "Average Class Size = 9.00 students");
    pick(w->lstDsply2, "Miss Lee");
    EXPECT_FALSE(w->lstDsply2->isVisible());
    EXPECT_EQ(env.state.print.ReportTitle, "Miss Lee - List of Classes");
    EXPECT_EQ(shownColumn(1), (QStringList{"  1", "  2", "  5"}));

    w->action("mnuByTeacher")->trigger();
    // Mr Cole's one class is the empty class 4. It brings the plain completion box instead of
    // totals, and its size shows as blanks here, where the full list shows "00".
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    pick(w->lstDsply2, "Mr Cole");
    EXPECT_EQ(shownColumn(7), QStringList{"  "});
    EXPECT_EQ(env.fakes.clipboard.history(), QStringList{}); // the clipboard untouched
}

TEST_F(ClassListWindowTest, StudioCommentAndDescriptionLists) {
    frmClassList* w = lists();
    w->show();
    w->action("mnuByStudio")->trigger();
    pick(w->lstDsply2, "Studio 1");
    // The word appears twice because the picked name, "Studio 1", already contains it and is put
    // whole after the fixed words.
    EXPECT_EQ(env.state.print.ReportTitle, "List of Classes in Studio Studio 1");
    EXPECT_EQ(shownColumn(1), (QStringList{"  1", "  4", "  5"}));

    w->action("mnuByComments")->trigger();
    // Comments are offered in the other list box, lstDsply1, while teachers and studios use
    // lstDsply2.
    ASSERT_EQ(w->lstDsply1->count(), 3);
    // The blanks around the picked comment belong to it. They survive into the upper-cased title,
    // which so has two blanks on either side, but the grid's comment column shows the text without
    // them.
    pick(w->lstDsply1, " Level 2 ");
    EXPECT_EQ(env.state.print.ReportTitle, "List of  LEVEL 2  Classes");
    EXPECT_EQ(shownColumn(1), QStringList{"  5"});
    EXPECT_EQ(shownColumn(8), QStringList{"Level 2"});

    // The answer is matched without regard to case: "tap" finds both "Tap I" and "TAP II", and the
    // title shows it in capitals.
    env.fakes.dialogs.expectInput("What Type of Classes?", QString("tap"),
                                  "For example, enter [Tap]");
    w->action("mnuByDescription")->trigger();
    EXPECT_EQ(env.state.print.ReportTitle, "List of TAP Classes");
    EXPECT_EQ(shownColumn(4), (QStringList{"Tap I         ", "TAP II        "}));
    // An empty answer or Cancel does nothing.
    env.fakes.dialogs.expectInput("What Type of Classes?", QString(""))
        .expectInput("What Type of Classes?", std::nullopt);
    w->action("mnuByDescription")->trigger();
    w->action("mnuByDescription")->trigger();
    EXPECT_EQ(env.state.print.ReportTitle, "List of TAP Classes");
}

TEST_F(ClassListWindowTest, SortsAndTheSortedGridExported) {
    frmClassList* w = lists();
    w->show();
    w->action("mnuDisplayOnly")->trigger();
    w->ListViewClasses_ColumnClick(4); // description
    EXPECT_EQ(shownColumn(1), (QStringList{"  4", "  5", "  1", "  2"}));
    // The three classes of Miss Lee stay in the order 5, 1, 2 left by the description sort, so the
    // sort has to be stable; Mr Cole's class 4 comes ahead of them.
    w->ListViewClasses_ColumnClick(5); // teacher, equal names keep their order
    EXPECT_EQ(shownColumn(1), (QStringList{"  4", "  5", "  1", "  2"}));
    // A right-click on the grid puts it back in the order of column 0, the hidden order the
    // day-and-time keys give.
    emit w->ListViewClasses->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(shownColumn(0), (QStringList{"1*160", "2*090", "3*170", "4*181"}));
    // Sizes sort as text: " 5" comes before "00" because a blank sorts ahead of a digit, so class
    // 5 precedes the empty class 4, followed by 10 and 12.
    w->ListViewClasses_ColumnClick(7); // size
    EXPECT_EQ(shownColumn(1), (QStringList{"  5", "  4", "  1", "  2"}));

    env.fakes.dialogs.expectMessage("Send Displayed List to Clipboard", Answer::OK,
                                    "sorted exactly as it is now displayed.")
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuPrintGridToClipboard")->trigger();
    EXPECT_EQ(env.fakes.clipboard.text(), GridClipboardText(w->shownRows()));
    // Piece 2 of the text is the first class row, and it starts with class 5, the top row after
    // the size sort.
    EXPECT_TRUE(env.fakes.clipboard.text().split("\n\r")[2].startsWith("  5\t"));
    EXPECT_FALSE(exportLive());

    w->action("mnuDisplayOnly")->trigger();
    w->ListViewClasses_ColumnClick(3);
    env.fakes.dialogs.expectMessage("Print Class List to ASCII File", Answer::OK,
                                    "The Filename will be: [Master List of Classes.txt].")
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuPrintGridToFile")->trigger();
    // The file name is the report title with ".txt" added, and the file lies in the year and
    // studio folder beside the class records.
    const QByteArray file =
        env.school.readFile(env.school.inYearStudio("Master List of Classes.txt"));
    EXPECT_EQ(file, GridFileBytes("Master List of Classes", QDate(2024, 9, 3), w->shownRows()));
    EXPECT_TRUE(file.split('\n')[4].startsWith("   5  Thu    6:15P-7:45")); // by time
    EXPECT_FALSE(exportLive());

    w->action("mnuDisplayOnly")->trigger();
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->action("mnuPrintGridToPrinter")->trigger();
    // The filter is case-sensitive, so "TAP II" is not counted and just one printed text matches.
    EXPECT_EQ(env.fakes.printing.lastDocument().texts().filter("Tap I").size(), 1);
    EXPECT_FALSE(exportLive());
}

// Every column but the last is wide enough for its heading and its field, blanks and all.
TEST_F(ClassListWindowTest, ColumnsShowTheirWholeTexts) {
    frmClassList* w = lists();
    w->show();
    w->action("mnuDisplayOnly")->trigger();
    // Same widget through its base class: sizeHintForColumn is public in QAbstractItemView but
    // protected in QTreeView.
    const QAbstractItemView* view = w->ListViewClasses;
    QTreeWidget* grid = w->ListViewClasses;
    ASSERT_EQ(grid->topLevelItemCount(), 4);
    EXPECT_EQ(grid->topLevelItem(1)->text(3), " 9:00A-10:15  ");
    for (int c = 0; c + 1 < grid->columnCount(); ++c) {
        const QString heading = grid->headerItem()->text(c);
        EXPECT_GE(grid->columnWidth(c), view->sizeHintForColumn(c)) << heading.toStdString();
        EXPECT_GE(grid->columnWidth(c), grid->header()->sectionSizeHint(c)) << heading.toStdString();
    }
}

// Display Only shows every column whole, Comments and its heading included,
// a long comment too, without a sideways scroll bar: the grid and its window
// widen on the screen for them, and Esc stays under the grid's right edge.
TEST_F(ClassListWindowTest, DisplayOnlyShowsEveryColumnWhole) {
    QByteArray comments = ListSchoolCommentFile();
    comments.replace("Level 1", "Level 1 - bring tap shoes and a water bottle");
    env.school.writeFile(env.school.inData("ClassComments.txt"), comments);
    LoadClassComments(env.ctx);
    frmClassList* w = lists();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Taken before the grid appears, to show below that the window widens evenly to both sides.
    // One pixel of difference is allowed, as halving an odd width rounds.
    const int centre = w->frameGeometry().center().x();
    w->action("mnuDisplayOnly")->trigger();
    QCoreApplication::processEvents();
    QTreeWidget* grid = w->ListViewClasses;
    ASSERT_EQ(grid->topLevelItem(0)->text(8), "Level 1 - bring tap shoes and a water bottle");
    ExpectWholeColumns(grid, w);
    EXPECT_NEAR(w->frameGeometry().center().x(), centre, 1);
    EXPECT_EQ(w->cmdEscape->geometry().right(), grid->geometry().right());
    EXPECT_TRUE(w->centralWidget()->rect().contains(grid->geometry()));
}

TEST_F(ClassListWindowTest, WeeklyScheduleOfThePickedStudio) {
    frmClassList* w = lists();
    w->show();
    w->action("mnuCalendar")->trigger();
    ASSERT_TRUE(w->lstDsply2->isVisible());
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    pick(w->lstDsply2, "Studio 12");
    // Only the number of the picked studio is handed over: "Studio 12" becomes "12".
    EXPECT_EQ(env.state.handOver.HandOverText, "12");
    EXPECT_EQ(env.state.print.PrintJobId, 6);
    const auto& doc = env.fakes.printing.lastDocument();
    EXPECT_NE(doc.findText(", Studio 12"), nullptr);
    EXPECT_EQ(doc.texts().filter("TAP II").size(), 1);
    EXPECT_FALSE(w->lstDsply2->isVisible());

    // Without the calendar file nothing is offered.
    QFile::remove(env.school.inData("CALENDAR.DAT"));
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "CALENDAR.DAT");
    w->action("mnuCalendar")->trigger();
    EXPECT_FALSE(w->lstDsply2->isVisible());
}

TEST_F(ClassListWindowTest, ExportHelpAndPrinterAdjustment) {
    frmClassList* w = lists();
    w->show();
    env.fakes.dialogs.expectMessage("Print this Grid", Answer::OK, "clipboard");
    w->action("mnuHelpPrintGrid2")->trigger();
    w->action("mnuNudge")->trigger();
    EXPECT_EQ(env.state.handOver.CallerCode2, "Class");
    EXPECT_FALSE(w->isEnabled());
    // The adjustment window is found by object name among the top-level windows; closing it gives
    // control back, and the list window is enabled again.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "frmNudge")
            top->close();
    }
    EXPECT_TRUE(w->isEnabled());
}

// "Export this Grid" is on while a grid holding a class is shown, and only then:
// not after Printer Adjustment (its menu empties the window), nor for a list
// no class is in. Without one nothing is printed and no success is claimed.
TEST_F(ClassListWindowTest, ExportFollowsTheShownGrid) {
    frmClassList* w = lists();
    w->show();
    w->action("mnuDisplayOnly")->trigger();
    ASSERT_TRUE(exportLive());
    w->mnuOptions_Opening();
    w->action("mnuNudge")->trigger();
    ASSERT_FALSE(w->isEnabled());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "frmNudge")
            top->close();
    }
    ASSERT_TRUE(w->isEnabled());
    EXPECT_FALSE(w->ListViewClasses->isVisible());
    EXPECT_FALSE(exportLive());
    // Counted beforehand because the submenu being off does not by itself stop a direct trigger of
    // an item inside it; the count shows whether anything was printed.
    const std::size_t documents = env.fakes.printing.documents().size();
    w->action("mnuPrintGridToPrinter")->trigger();
    EXPECT_EQ(env.fakes.printing.documents().size(), documents);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());

    // No class matches this word, so the grid is shown without rows: being visible is not enough
    // to switch the export on.
    env.fakes.dialogs.expectInput("What Type of Classes?", QString("hula"));
    w->action("mnuByDescription")->trigger();
    EXPECT_TRUE(w->ListViewClasses->isVisible());
    EXPECT_EQ(w->ListViewClasses->topLevelItemCount(), 0);
    EXPECT_FALSE(exportLive());
    env.fakes.dialogs.expectInput("What Type of Classes?", QString("tap"));
    w->action("mnuByDescription")->trigger();
    EXPECT_TRUE(exportLive());
    env.fakes.dialogs.verifyAllUsed();
}

// The shipped help of the two class windows reads as plain lines, list items
// each on a line of their own, with no leftover line-break marks.
TEST_F(ClassListWindowTest, TheClassWindowsHelpHasNoStrayMarks) {
    const QString shipped = QStringLiteral(BV_SOURCE_DIR "/data/BV81Help.txt");
    // First and last line numbers of two topics in the shipped help file, both ends included: 2077
    // to 2114 is 38 lines, 2282 to 2307 is 26.
    for (const auto& [first, last] : {std::pair{2077, 2114}, std::pair{2282, 2307}}) {
        SCOPED_TRACE(first);
        env.state.help = {first, last, QString(), 0};
        const QStringList lines = frmHelp::topicLines(env.state, shipped);
        // Up to the topic's last line of text, before the window's own blank line.
        ASSERT_GT(lines.size(), 3);
        // Allows two lines beyond the topic's own, so at most 40 for the first range (2114 - 2077
        // + 3) and 28 for the second.
        ASSERT_LE(lines.size(), last - first + 3);
        EXPECT_FALSE(lines.at(lines.size() - 2).trimmed().isEmpty());
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains('|')) << line.toStdString();
    }
}
