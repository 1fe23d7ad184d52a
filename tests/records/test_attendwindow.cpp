#include "records/windows/frmAttend.h"

#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "platform/qt/gridcontrol.h"
#include "records/attendanceschool.h"
#include "records/windows/attendsurface.h"
#include "records/windows/frmAttendRoster.h"
#include "records/windows/frmGlobalDates.h"
#include "records/windows/frmSRD.h"
#include "support/boxtakeskeys.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <functional>
#include <optional>
#include <QTest>
#include <vector>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

const QString Problem = "Brelvano Data Entry Problem";

// Class 1 Ballet (Amy, Bo and the missing number 77), class 2 Tap with no
// sheet yet, class 3 Jazz with nobody enrolled.
class AttendWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmAttend::registerWith(nav, env.ctx, {});
        env.classes({makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 2),
                     makeClass(2, "Wed", " 5:00P-5:45", "Tap", "3*175", 45, "30.00", 1),
                     makeClass(3, "Fri", " 6:00P-6:45", "Jazz", "5*186", 45, "30.00", 0)});
        env.students({AttendanceSchool::pupil(5, "Adams, Amy", {1, 2}),
                      AttendanceSchool::pupil(6, "Baker, Bo", {1})});
        env.sheets({{1, AttendanceSchool::sheet({"09/01", "09/08"}, {5, 6},
                                                {{"P", "A"}, {"P", ""}})}});
        env.fakes.clock.setNow(QDateTime(QDate(2009, 9, 20), QTime(14, 5)));
    }
    void TearDown() override {
        nav.unload("frmAttend");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmAttend* open(const QString& caller = "M") {
        env.state.handOver.HandOverValue = 0; // as the main window opens it
        auto* w = qobject_cast<frmAttend*>(nav.open(&mainWindow, "frmAttend", caller));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Class 1 shown from the display list.
    frmAttend* showClassOne() {
        frmAttend* w = open();
        w->action("mnuClassRecord")->trigger();
        EXPECT_EQ(w->lstClasses->count(), 3);
        w->lstClasses->setCurrentRow(0);
        w->lstClasses_DblClick();
        EXPECT_TRUE(w->Grid1->isVisible());
        return w;
    }
    void click(frmAttend* w, int row, int col) {
        w->Grid1->setCurrentCell(row, col);
    }

    AttendanceSchool env;
    Navigator nav{env.state};
    QWidget mainWindow;
};

} // namespace

TEST_F(AttendWindowTest, OpensOnTheStartViewAndShowsASheet) {
    frmAttend* w = open();
    EXPECT_EQ(w->windowTitle(), "Attendance for 0000-00");
    EXPECT_EQ(w->Label1->text(), "Sep 20 2009 | 2:05p");
    EXPECT_FALSE(w->Grid1->isVisible());
    EXPECT_FALSE(w->cmdButton[0]->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());

    w->action("mnuClassRecord")->trigger();
    EXPECT_EQ(w->lstClasses->item(0)->text().toStdString(),
              "    1 Tue  4:00P-4:45   Ballet I       Miss Lee           02 A1");
    w->lstClasses->setCurrentRow(0);
    w->lstClasses_DblClick();
    ASSERT_TRUE(w->Grid1->isVisible());
    EXPECT_EQ(w->Label1->text(), "Class 1, Tue  4:00P-4:45   Ballet I");
    EXPECT_EQ(w->Grid1->rows(), 3);
    EXPECT_EQ(w->Grid1->cols(), 56);
    EXPECT_EQ(w->Grid1->textMatrix(0, 1), "09/01");
    EXPECT_EQ(w->Grid1->textMatrix(0, 3), "00/00");
    EXPECT_EQ(w->Grid1->textMatrix(1, 0), "Adams, Amy              5");
    EXPECT_EQ(w->Grid1->textMatrix(2, 2), "");
    EXPECT_EQ(w->Grid1->textMatrix(1, 2), "A");
    for (QPushButton* b : w->cmdButton)
        EXPECT_TRUE(b->isVisible());
    // Every button shows its whole caption, none covers another, and all lie inside the window.
    std::vector<QPushButton*> row(w->cmdButton.begin(), w->cmdButton.end());
    row.push_back(w->cmdEsc);
    for (std::size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(row[i]->objectName().toStdString());
        EXPECT_GE(row[i]->width(), row[i]->sizeHint().width());
        EXPECT_LE(row[i]->geometry().right(), w->width());
        for (std::size_t j = i + 1; j < row.size(); ++j)
            EXPECT_FALSE(row[i]->geometry().intersects(row[j]->geometry()))
                << row[j]->objectName().toStdString();
    }
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

// A sheet takes the room the screen has before its later dates scroll: the
// grid reaches across the whole window, the window across the whole screen,
// every date and name whole in its column, and the editor still lies over the
// cell clicked.
TEST_F(AttendWindowTest, TheSheetUsesTheScreenBeforeItScrolls) {
    frmAttend* w = showClassOne();
    QCoreApplication::processEvents();
    platform::GridControl* grid = w->Grid1;
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_EQ(w->frameGeometry().width(), screen.width());
    EXPECT_TRUE(screen.contains(w->frameGeometry()));
    EXPECT_EQ(grid->geometry().left(), 0);
    EXPECT_EQ(grid->width(), w->centralWidget()->width());
    ExpectTextsFitColumns(grid);
    for (int k = 1; k < grid->cols(); ++k)
        EXPECT_GE(grid->colWidth(k), 690) << k; // never narrower than the sheet's 700 twips
    // Only what the screen cannot hold scrolls: the 55 dates do not fit 1,024 pixels.
    EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
    const QRect amy2 = grid->visualRect(grid->model()->index(1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, amy2.center());
    ASSERT_TRUE(w->Text1->isVisible());
    EXPECT_EQ(w->Text1->geometry().center(),
              grid->viewport()->mapTo(w->centralWidget(), amy2.center()));
}

// Both class pickers read whole, teacher, count and location included, under their caption.
TEST_F(AttendWindowTest, ThePickersShowWholeEntries) {
    frmAttend* w = open();
    w->action("mnuClassRecord")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(w->lstClasses->item(0)->text().contains("Ballet I"));
    ExpectWholeEntries(w->lstClasses, w);
    EXPECT_EQ(w->lblList1->geometry().left(), w->lstClasses->geometry().left());
    EXPECT_EQ(w->lblList1->width(), w->lstClasses->width());
    w->action("mnuInitialize")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(w->lst1->item(1)->text().contains("Ballet I"));
    ExpectWholeEntries(w->lst1, w);
    EXPECT_EQ(w->lblList1->geometry().left(), w->lst1->geometry().left());
}

// A description fills its column at most and a teacher's name shows whole
// (the whole field), and a blank stands before what follows; a count of three
// figures shows whole.
TEST_F(AttendWindowTest, DescriptionTeacherAndCountStandApart) {
    QList<ClassRecord> classes{makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 73),
                               makeClass(2, "Wed", " 5:00P-5:45", "Tap", "3*175", 45, "30.00", 39),
                               makeClass(3, "Fri", " 6:00P-6:45", "Musical Theatre", "5*186", 45, "30.00", 190)};
    classes[0].Teacher = "Ms. Rosa Medina";    // 15
    classes[0].Studio = "Studio B";
    classes[1].Teacher = "Mrs. Anna Petrovic"; // 18, the whole field
    classes[1].Studio = "";
    QByteArray file;
    for (const ClassRecord& c : classes)
        file += c.encode();
    env.school.writeFile(env.classPath(), file);
    frmAttend* w = open();
    w->action("mnuClassRecord")->trigger();
    ASSERT_EQ(w->lstClasses->count(), 3);
    EXPECT_EQ(w->lstClasses->item(0)->text().toStdString(),
              "    1 Tue  4:00P-4:45   Ballet I       Ms. Rosa Medina    73 B ");
    EXPECT_EQ(w->lstClasses->item(1)->text().toStdString(),
              "    2 Wed  5:00P-5:45   Tap            Mrs. Anna Petrovic 39   ");
    EXPECT_EQ(w->lstClasses->item(2)->text().toStdString(),
              "    3 Fri  6:00P-6:45   Musical Theatr Miss Lee           190 A1");
    w->action("mnuInitialize")->trigger();
    ASSERT_EQ(w->lst1->count(), 4);
    EXPECT_EQ(w->lst1->item(1)->text().toStdString(),
              "    1 Tue  4:00P-4:45   Ballet I       Ms. Rosa Medina    Studio B ");
    EXPECT_EQ(w->lst1->item(2)->text().toStdString(),
              "    2 Wed  5:00P-5:45   Tap            Mrs. Anna Petrovic          ");
    EXPECT_EQ(w->lst1->item(3)->text().toStdString(),
              "    3 Fri  6:00P-6:45   Musical Theatr Miss Lee           Studio A1");
}

TEST_F(AttendWindowTest, ClassesWithoutASheetOrStudents) {
    frmAttend* w = open();
    // Tap has students but no sheet; Jazz has nobody enrolled. No empty grid stands
    // behind the box, and none stays after it.
    bool gridBehindTheBox = true;
    env.fakes.dialogs.setMessageHook([&](const platform::MessageSpec& m) {
        if (m.text.contains("This class has not been initialized."))
            gridBehindTheBox = w->Grid1->isVisible();
    });
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "This class has not been initialized.");
    w->action("mnuClassRecord")->trigger();
    w->lstClasses->setCurrentRow(1);
    w->lstClasses_DblClick();
    EXPECT_FALSE(gridBehindTheBox);
    EXPECT_FALSE(w->Grid1->isVisible());
    EXPECT_FALSE(w->cmdButton[0]->isVisible());
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "There are no students in the Class 3\r\nAttendance File.");
    w->action("mnuClassRecord")->trigger();
    w->lstClasses->setCurrentRow(2);
    w->lstClasses_DblClick();
    EXPECT_FALSE(w->lstClasses->isVisible());
    env.fakes.dialogs.verifyAllUsed();

    // Initialize class 2: its enrolled student appears.
    w->action("mnuInitialize")->trigger();
    ASSERT_EQ(w->lst1->count(), 4);
    EXPECT_EQ(w->lst1->item(0)->text(), " All Classes");
    env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::No, "destroys all current attendance");
    w->lst1->setCurrentRow(2);
    w->lst1_DblClick();
    EXPECT_EQ(env.school.readFile(env.attendPath()).size(), AttendanceRecord::Length);
    env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::Yes)
        .expectMessage("Done . . .", Answer::OK, " initialized.");
    w->lst1_DblClick();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.stored(2).Students[0], 5);
    EXPECT_EQ(env.stored(2).Dates[0], "00/00");
    EXPECT_EQ(env.fakes.dialogs.shown().back().title, "Done . . .");
}

TEST_F(AttendWindowTest, MarksTypedInTheEditorAndSaved) {
    frmAttend* w = showClassOne();
    click(w, 2, 2); // Bo on 09/08, no mark yet
    ASSERT_TRUE(w->Text1->isVisible());
    EXPECT_TRUE(w->Text1->hasFocus());
    QTest::keyClick(w->Text1, Qt::Key_P);
    EXPECT_EQ(w->Text1->text(), "P");
    EXPECT_EQ(w->Grid1->textMatrix(2, 2), "P");
    EXPECT_EQ(env.state.RecordChanged, 1);

    env.fakes.dialogs.expectMessage("Attendance Entry Error", Answer::OK,
                                    "You can only type letters (A-Z or a-z).");
    QTest::keyClick(w->Text1, Qt::Key_5);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(w->Text1->text(), "P");
    EXPECT_EQ(w->Grid1->textMatrix(2, 2), "P");

    // Under "00/00" a letter beeps and is dropped; leaving the cell says why.
    click(w, 1, 3);
    const int beeps = env.fakes.dialogs.beeps();
    QTest::keyClick(w->Text1, Qt::Key_L);
    EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + 1);
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_EQ(w->Grid1->textMatrix(1, 3), "");

    // Two letters at most; a lower-case letter is a capital.
    env.fakes.dialogs.expectMessage("Mark Attendance Problem", Answer::OK,
                                    "You must have a Class Date in the column before marking attendance.");
    click(w, 1, 1);
    env.fakes.dialogs.verifyAllUsed();
    QTest::keyClick(w->Text1, Qt::Key_L);
    QTest::keyClick(w->Text1, Qt::Key_T);
    EXPECT_EQ(w->Text1->text(), "LT");

    const QByteArray before = env.school.readFile(env.attendPath());
    w->cmdButton[0]->click();
    EXPECT_EQ(env.state.RecordChanged, 0);
    QByteArray expected = before;
    expected.replace(385 + 2 * (1 + 55), 2, "P "); // Bo, date 2
    expected.replace(385 + 2 * 0, 2, "LT");        // Amy, date 1
    EXPECT_EQ(env.school.readFile(env.attendPath()), expected);
    EXPECT_EQ(env.fakes.dialogs.shown().size(), 2u);
}

// A letter typed under a column without a date is explained once the cell is
// left, by a key or a click; an undated cell left untouched says nothing.
TEST_F(AttendWindowTest, ALetterUnderAnUndatedColumnIsExplainedOnLeaving) {
    frmAttend* w = showClassOne();
    struct Case {
        const char* name;
        bool typed;
        std::function<void()> leave;
    };
    const std::vector<Case> cases{
        {"right arrow", true, [&] { QTest::keyClick(w->Text1, Qt::Key_Right); }},
        {"enter", true, [&] { QTest::keyClick(w->Text1, Qt::Key_Return); }},
        {"click", true, [&] { click(w, 2, 1); }},
        {"nothing typed", false, [&] { QTest::keyClick(w->Text1, Qt::Key_Right); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(w, 2, 2);
        click(w, 1, 4); // dated 00/00
        if (c.typed)
            QTest::keyClick(w->Text1, Qt::Key_P);
        if (c.typed)
            env.fakes.dialogs.expectMessage("Mark Attendance Problem", Answer::OK,
                                            "You must have a Class Date in the column");
        c.leave();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->Grid1->textMatrix(1, 4), "");
    }
    EXPECT_EQ(env.fakes.dialogs.shown().size(), 3u);
    EXPECT_EQ(env.state.RecordChanged, 0);
}

// Leaving the cell by Tab, by a button, by a menu key (the GoTo keys that leave the
// window among them) or by Esc explains a dropped letter as an arrow does, before
// anything else happens; nothing is written.
TEST_F(AttendWindowTest, EveryWayOfLeavingACellExplainsAnUndatedLetter) {
    const QByteArray before = env.school.readFile(env.attendPath());
    const QString notInitialized = "This class has not been initialized.";
    // The student and family windows are there for F5 and F6 to go to.
    QWidget studentWindow, familyWindow;
    nav.registerWindow("frmSRD", [&] { return &studentWindow; });
    nav.registerWindow("frmFRD", [&] { return &familyWindow; });
    struct Case {
        const char* name;
        std::function<void(frmAttend*)> leave;
        const char* then; // the box that follows, if any
        bool windowLeft;
    };
    const std::vector<Case> cases{
        {"tab", [](frmAttend* w) { QTest::keyClick(w->Text1, Qt::Key_Tab); }, nullptr, false},
        {"backtab", [](frmAttend* w) { QTest::keyClick(w->Text1, Qt::Key_Backtab); }, nullptr, false},
        {"next button", [](frmAttend* w) { w->cmdButton[7]->click(); }, "not initialized", false},
        {"previous button", [](frmAttend* w) { w->cmdButton[6]->click(); }, "no students", false},
        {"ctrl+x", [](frmAttend* w) { QTest::keyClick(w->Text1, Qt::Key_X, Qt::ControlModifier); },
         "not initialized", false},
        {"save button", [](frmAttend* w) { w->cmdButton[0]->click(); }, nullptr, false},
        {"esc", [](frmAttend* w) { QTest::keyClick(w->Text1, Qt::Key_Escape); }, nullptr, true},
        {"ctrl+w", [](frmAttend* w) { QTest::keyClick(w->Text1, Qt::Key_W, Qt::ControlModifier); },
         nullptr, true},
        {"f5", [](frmAttend* w) { QTest::keyClick(w->Text1, Qt::Key_F5); }, nullptr, true},
        {"f6", [](frmAttend* w) { QTest::keyClick(w->Text1, Qt::Key_F6); }, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<frmAttend> w = showClassOne();
        click(w, 1, 4); // dated 00/00
        ASSERT_TRUE(w->Text1->hasFocus());
        QTest::keyClick(w->Text1, Qt::Key_P);
        EXPECT_EQ(w->Text1->text(), "");
        const std::size_t shown = env.fakes.dialogs.shown().size();
        env.fakes.dialogs.expectMessage("Mark Attendance Problem", Answer::OK,
                                        "You must have a Class Date in the column before marking attendance.");
        if (c.then && QString(c.then) == "not initialized")
            env.fakes.dialogs.expectMessage(Problem, Answer::OK, notInitialized);
        else if (c.then)
            env.fakes.dialogs.expectMessage(Problem, Answer::OK, "There are no students in the Class 3");
        c.leave(w);
        env.fakes.dialogs.verifyAllUsed();
        ASSERT_GT(env.fakes.dialogs.shown().size(), shown);
        EXPECT_EQ(env.fakes.dialogs.shown()[shown].title, "Mark Attendance Problem");
        EXPECT_EQ(env.school.readFile(env.attendPath()), before);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.isNull() || !w->isVisible(), c.windowLeft);
        if (!w.isNull() && w->isVisible()) {
            if (w->Grid1->isVisible()) {
                EXPECT_EQ(w->Grid1->textMatrix(1, 4), "");
            }
            nav.unload("frmAttend");
            nav.returnToCaller("M");
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(env.state.RecordChanged, 0);
}

// Esc on a sheet leaves the window; on a class list it closes the list only.
TEST_F(AttendWindowTest, EscLeavesASheetAtOnce) {
    QPointer<frmAttend> w = showClassOne();
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());

    w = open();
    w->action("mnuClassRecord")->trigger();
    ASSERT_TRUE(w->lstClasses->isVisible());
    QTest::keyClick(w->lstClasses, Qt::Key_Escape);
    EXPECT_FALSE(w->lstClasses->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    w->cmdEsc->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST_F(AttendWindowTest, EnterAndArrowsWalkTheGrid) {
    frmAttend* w = showClassOne();
    struct Case {
        int row, col;
        Qt::Key key;
        int toRow, toCol;
    };
    for (const Case& c : std::vector<Case>{{1, 1, Qt::Key_Return, 2, 1},
                                           {2, 1, Qt::Key_Return, 1, 2},
                                           {2, 55, Qt::Key_Return, 1, 55},
                                           {1, 4, Qt::Key_Up, 1, 4},
                                           {2, 4, Qt::Key_Up, 1, 4},
                                           {2, 4, Qt::Key_Down, 1, 5},
                                           {1, 4, Qt::Key_Down, 2, 4},
                                           {1, 1, Qt::Key_Left, 1, 1},
                                           {1, 4, Qt::Key_Left, 1, 3},
                                           {1, 55, Qt::Key_Right, 1, 55},
                                           {2, 4, Qt::Key_Right, 2, 5}}) {
        SCOPED_TRACE(QString("%1,%2 key %3").arg(c.row).arg(c.col).arg(c.key).toStdString());
        click(w, c.row == 1 && c.col == 1 ? 2 : 1, 1);
        click(w, c.row, c.col);
        ASSERT_TRUE(w->Text1->isVisible());
        QTest::keyClick(w->Text1, c.key);
        EXPECT_EQ(w->Grid1->row(), c.toRow);
        EXPECT_EQ(w->Grid1->col(), c.toCol);
        EXPECT_TRUE(w->Text1->isVisible());
        EXPECT_EQ(w->Text1->text(), w->Grid1->textMatrix(c.toRow, c.toCol));
    }
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
    EXPECT_EQ(env.state.RecordChanged, 0);
}

// A mark pasted into a cell is taken as typing its letters would take them
// (a capital, two at most) and saved so; a paste that typing could not give
// (a figure, two cells of a spreadsheet, a letter under a column without a
// date, three letters) is refused whole with a box, and the cell keeps its mark.
TEST_F(AttendWindowTest, APastedMarkIsTakenAsTypingWould) {
    frmAttend* w = showClassOne();
    const QByteArray before = env.school.readFile(env.attendPath());
    struct Case {
        int row, col;
        QString pasted;
        QString title; // of the box that refuses it; empty when taken
        QString held;  // the cell afterwards
        int beeps = 0; // as a refused key beeps
    };
    const std::vector<Case> cases{
        {2, 2, "p", "", "P"},
        {1, 2, "12", "Attendance Entry Error", "A", 1},
        {1, 1, "p\ta", "Attendance Entry Error", "P", 1},
        {1, 1, " \tla\r\n", "", "LA"},
        {2, 1, "abc", "Brelvano", "P"},
        {1, 3, "p", "Mark Attendance Problem", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        click(w, c.row, c.col);
        ASSERT_TRUE(w->Text1->isVisible());
        const int beeps = env.fakes.dialogs.beeps();
        if (!c.title.isEmpty())
            env.fakes.dialogs.expectMessage(c.title, Answer::OK);
        PasteInto(env.fakes.clipboard, w->Text1, c.pasted);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + c.beeps);
        EXPECT_EQ(w->Text1->text(), c.held);
        QTest::keyClick(w->Text1, Qt::Key_Return); // stored into the cell, as typing is
        EXPECT_EQ(w->Grid1->textMatrix(c.row, c.col), c.held);
    }
    EXPECT_EQ(env.state.RecordChanged, 1);
    w->cmdButton[0]->click();
    QByteArray expected = before;
    expected.replace(385 + 2 * (1 + 55), 2, "P "); // Bo, date 2
    expected.replace(385 + 2 * 0, 2, "LA");        // Amy, date 1
    EXPECT_EQ(env.school.readFile(env.attendPath()), expected);
}

// Up or down to a line and Enter (or Space) choose from the class lists as a
// double-click does: the sheet shows, the initialization asks.
TEST_F(AttendWindowTest, TheClassListsChooseByEnterAndSpace) {
    frmAttend* w = open();
    w->action("mnuClassRecord")->trigger();
    ASSERT_TRUE(w->lstClasses->isVisible());
    w->lstClasses->setFocus();
    w->lstClasses->setCurrentRow(1);
    KeyAsX(w->lstClasses, Qt::Key_Up);
    EXPECT_EQ(w->lstClasses->currentRow(), 0);
    KeyAsX(w->lstClasses, Qt::Key_Return);
    ASSERT_TRUE(w->Grid1->isVisible());
    EXPECT_EQ(w->currentClass(), 1);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
    // The sheet has the keys: a mark typed straight away goes into its first cell.
    ASSERT_EQ(w->focusWidget(), w->Grid1);
    KeyAsX(w->Grid1, Qt::Key_Backspace);
    TypeInto(w->Grid1, "p");
    EXPECT_EQ(w->Grid1->textMatrix(1, 1), "P");

    w->action("mnuInitialize")->trigger();
    ASSERT_TRUE(w->lst1->isVisible());
    w->lst1->setFocus();
    w->lst1->setCurrentRow(2);
    env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::No, "destroys all current attendance");
    QTest::keyClick(w->lst1, Qt::Key_Space);
    env.fakes.dialogs.verifyAllUsed();
}

// Esc on a sheet leaves the window at once, after the question on unsaved marks.
TEST_F(AttendWindowTest, BackspaceThenLeavingAsksToSave) {
    QPointer<frmAttend> w = showClassOne();
    const QByteArray before = env.school.readFile(env.attendPath());
    click(w, 1, 2); // Amy's "A"
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    EXPECT_EQ(w->Grid1->textMatrix(1, 2), "");
    EXPECT_EQ(env.state.RecordChanged, 1);
    env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::No,
                                    "YOU HAVE CHANGED THE ATTENDANCE RECORD, BUT YOU HAVE NOT SAVED THE CHANGE!");
    QTest::keyClick(w, Qt::Key_Escape);
    env.fakes.dialogs.verifyAllUsed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(env.school.readFile(env.attendPath()), before);

    // Again, and Yes saves the emptied cell as two blanks.
    w = showClassOne();
    click(w, 1, 2);
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::Yes);
    w->cmdEsc->click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.state.RecordChanged, 0);
    QByteArray expected = before;
    expected.replace(385 + 2 * 55, 2, "  ");
    EXPECT_EQ(env.school.readFile(env.attendPath()), expected);
}

// Every way of leaving a sheet, or of refilling it, asks about a mark typed
// and not saved. Esc or the close box on that question goes back to the sheet
// with the mark as typed, in its cell and its edit box, a menu opened by the
// keys closed and the keys in the cell again; nothing is written. No then
// drops the mark as before, and a mark kept is saved by Save Changes.
TEST_F(AttendWindowTest, EscOnTheSaveQuestionKeepsTheMarksTyped) {
    using Dismissal = FakeDialogs::Dismissal;
    struct Way {
        const char* name;
        std::function<void(frmAttend*)> ask;
        bool menu = false;
    };
    const std::vector<Way> ways{
        {"Alt+O", [](frmAttend* w) { ChordAsX(w->Text1, Qt::Key_O, Qt::AltModifier); }, true},
        {"Alt+G", [](frmAttend* w) { ChordAsX(w->Text1, Qt::Key_G, Qt::AltModifier); }, true},
        {"Esc", [](frmAttend* w) { KeyAsX(w->Text1, Qt::Key_Escape); }},
        {"the close box", [](frmAttend* w) { w->close(); }},
        {"Ctrl+X", [](frmAttend* w) { ChordAsX(w->Text1, Qt::Key_X, Qt::ControlModifier); }},
        {"Ctrl+A", [](frmAttend* w) { ChordAsX(w->Text1, Qt::Key_A, Qt::ControlModifier); }},
        {"Ctrl+W", [](frmAttend* w) { ChordAsX(w->Text1, Qt::Key_W, Qt::ControlModifier); }},
        {"the > button", [](frmAttend* w) { w->cmdButton[7]->click(); }},
        {"Add Class Date", [](frmAttend* w) { w->cmdButton[4]->click(); }},
    };
    const QByteArray before = env.school.readFile(env.attendPath());
    for (const Way& way : ways) {
        for (const Dismissal how : {Dismissal::Escape, Dismissal::CloseBox}) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(how == Dismissal::Escape ? "Esc" : "close box");
            QPointer<frmAttend> w = showClassOne();
            click(w, 2, 2); // Bo on 09/08, no mark yet
            TypeInto(w->Text1, "p");
            env.fakes.dialogs.expectMessageDismissed(
                "Attendance WARNING!", how,
                "YOU HAVE CHANGED THE ATTENDANCE RECORD, BUT YOU HAVE NOT SAVED THE CHANGE!");
            way.ask(w);
            if (way.menu) { // the question follows the menu up
                EXPECT_TRUE(QTest::qWaitFor([&] { return env.fakes.dialogs.pending() == 0; }, 1000));
            }
            env.fakes.dialogs.verifyAllUsed();
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(mainWindow.isEnabled());
            EXPECT_EQ(env.fakes.dialogs.shown().back().answer, Answer::Cancel);
            EXPECT_EQ(w->currentClass(), 1);
            ASSERT_TRUE(w->Grid1->isVisible());
            EXPECT_EQ(w->Grid1->textMatrix(2, 2), "P");
            EXPECT_EQ(w->Text1->text(), "P");
            EXPECT_EQ(env.state.RecordChanged, 1);
            EXPECT_EQ(env.school.readFile(env.attendPath()), before);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            if (way.menu) {
                // The keys are the cell's again: a second letter joins the mark.
                ASSERT_TRUE(QTest::qWaitFor([&] { return w->Text1->hasFocus(); }, 1000));
                TypeInto(QApplication::focusWidget(), "a");
                EXPECT_EQ(w->Grid1->textMatrix(2, 2), "PA");
            }

            // No lets the mark go, as before.
            env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::No);
            w->cmdEsc->click();
            env.fakes.dialogs.verifyAllUsed();
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(env.school.readFile(env.attendPath()), before);
            nav.unload("frmAttend");
            nav.returnToCaller("M");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A mark kept by Esc is saved by Save Changes.
    frmAttend* w = showClassOne();
    click(w, 2, 2);
    TypeInto(w->Text1, "p");
    env.fakes.dialogs.expectMessageDismissed("Attendance WARNING!", Dismissal::Escape);
    w->cmdButton[7]->click();
    env.fakes.dialogs.verifyAllUsed();
    w->cmdButton[0]->click();
    EXPECT_EQ(env.state.RecordChanged, 0);
    QByteArray expected = before;
    expected.replace(385 + 2 * (1 + 55), 2, "P "); // Bo, date 2
    EXPECT_EQ(env.school.readFile(env.attendPath()), expected);
}

// A mark typed, then a menu's access key: the save question, in a box that
// closes the menu as it comes up. Yes saves the mark and No lets it go, and
// either way the menu asked for opens again, its question settled; Esc keeps
// the mark and the keys go back to the cell. No menu ever holds the keys with
// nothing shown: a letter typed after the menu's Esc opens no other menu.
TEST_F(AttendWindowTest, AQuestionAskedByAMenuKeyEndsInTheMenuOrTheCell) {
    using Dismissal = FakeDialogs::Dismissal;
    const QByteArray before = env.school.readFile(env.attendPath());
    QByteArray marked = before;
    marked.replace(385 + 2 * (1 + 55), 2, "P "); // Bo, date 2
    struct Case {
        const char* what;
        Qt::Key menu;
        std::optional<Answer> answer; // none: Esc
        const char* opens;            // the menu shown after, "" none
    };
    const Case cases[] = {
        {"Alt+O, Yes", Qt::Key_O, Answer::Yes, "mnuOptions"},
        {"Alt+O, No", Qt::Key_O, Answer::No, "mnuOptions"},
        {"Alt+G, Yes", Qt::Key_G, Answer::Yes, "mnuGoTo"},
        {"Alt+O, Esc", Qt::Key_O, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.school.writeFile(env.attendPath(), before);
        QPointer<frmAttend> w = showClassOne();
        click(w, 2, 2); // Bo on 09/08, no mark yet
        TypeInto(w->Text1, "p");
        if (c.answer)
            env.fakes.dialogs.expectMessage("Attendance WARNING!", *c.answer);
        else
            env.fakes.dialogs.expectMessageDismissed("Attendance WARNING!", Dismissal::Escape);
        env.fakes.dialogs.setMessageHook([&](const platform::MessageSpec&) {
            BoxTakesTheKeys(w, Qt::ApplicationModal);
        });
        ChordAsX(w->Text1, c.menu, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return env.fakes.dialogs.pending() == 0; }, 1000));
        env.fakes.dialogs.setMessageHook({});
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(env.attendPath()), c.answer == Answer::Yes ? marked : before);
        if (*c.opens) {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000));
            EXPECT_EQ(QApplication::activePopupWidget(), w->menu(c.opens));
            KeyAsX(KeyboardTarget(), Qt::Key_Escape);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            TypeAsX("g");
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_FALSE(w->Grid1->isVisible()); // the start view, as the menu shows it
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->Text1->hasFocus(); }, 1000));
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            TypeAsX("a");
            EXPECT_EQ(w->Grid1->textMatrix(2, 2), "PA");
            env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::No);
        }
        EXPECT_TRUE(w->isVisible());
        w->cmdEsc->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(env.attendPath()), c.answer == Answer::Yes ? marked : before);
        nav.unload("frmAttend");
        nav.returnToCaller("M");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AttendWindowTest, NextAndPreviousFromNoClass) {
    frmAttend* w = open();
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "This class has not been initialized.");
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w->currentClass(), 2);
    env.fakes.dialogs.verifyAllUsed();
    // The heading names the class now current, though its sheet cannot show.
    EXPECT_FALSE(w->Grid1->isVisible());
    EXPECT_EQ(w->Label1->text(), "Class 2, Wed  5:00P-5:45   Tap");

    nav.unload("frmAttend");
    nav.returnToCaller("M");
    w = open();
    // The last class has nobody enrolled: no class is shown.
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "There are no students in the Class 3");
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->currentClass(), 0);
    env.fakes.dialogs.expectInput("Display Another Class", QString("9"))
        .expectMessage(Problem, Answer::OK, "That is not a valid Class Number.");
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->currentClass(), 0);
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(AttendWindowTest, ANumberOfNoStudentShowsItsRow) {
    env.sheets({{1, AttendanceSchool::sheet({"09/01"}, {5, 77, 6})}});
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "Can't find Student 77")
        .expectMessage(Problem, Answer::OK, "Delete all No Such Students.")
        .expectMessage("Class 1 Attendance", Answer::OK, "The * means that student\r\nhas been deleted from your school.");
    frmAttend* w = showClassOne();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(w->Grid1->textMatrix(2, 0), "* No Such Student 77");
    EXPECT_EQ(w->Grid1->textMatrix(3, 0), "Baker, Bo" + QString(15, ' ') + "6");

    // Removed without a question; the rows below move up.
    env.fakes.dialogs.expectInput("Delete What Student?", QString("77"));
    w->cmdButton[2]->click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.stored(1).Students[1], 6);
    EXPECT_EQ(env.stored(1).Students[2], 0);
    EXPECT_EQ(w->Grid1->rows(), 3);
}

TEST_F(AttendWindowTest, DatesAndStudentsAddedAndChanged) {
    frmAttend* w = showClassOne();
    env.fakes.dialogs.expectInput("Add A Class Date", QString("9/15"))
        .expectMessage(Problem, Answer::OK, "Incorrect Attendance Date Format.");
    w->cmdButton[4]->click();
    env.fakes.dialogs.expectInput("Add A Class Date", QString("09/15"));
    w->cmdButton[4]->click();
    EXPECT_EQ(env.stored(1).Dates[2], "09/15");
    EXPECT_EQ(w->Grid1->textMatrix(0, 3), "09/15");

    // Written at once: nothing is left to save, so the next operation does not ask.
    EXPECT_EQ(env.state.RecordChanged, 0);
    env.fakes.dialogs.expectInput("Change A Class Date", QString("2:1005"))
        .expectMessage(Problem, Answer::OK, "Incorrect Attendance Date Format");
    w->cmdButton[5]->click();
    env.fakes.dialogs.expectInput("Change A Class Date", QString("56:10/05"));
    w->cmdButton[5]->click();
    EXPECT_EQ(env.stored(1).Dates[1], "09/08");
    env.fakes.dialogs.expectInput("Change A Class Date", QString("2:10/05"));
    w->cmdButton[5]->click();
    EXPECT_EQ(env.stored(1).Dates[1], "10/05");
    EXPECT_EQ(env.stored(1).Marks[1][0], "A ");
    EXPECT_EQ(env.state.RecordChanged, 0);

    // A mark typed and not saved is asked about before the next date, which
    // refills the grid from the file.
    click(w, 2, 2);
    QTest::keyClick(w->Text1, Qt::Key_P);
    env.fakes.dialogs.expectMessage("Attendance WARNING!", Answer::No,
                                    "YOU HAVE CHANGED THE ATTENDANCE RECORD, BUT YOU HAVE NOT SAVED THE CHANGE!")
        .expectInput("Add A Class Date", QString("09/22"));
    w->cmdButton[4]->click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.stored(1).Dates[3], "09/22");
    EXPECT_EQ(env.stored(1).Marks[1][1], "  ");
    EXPECT_EQ(w->Grid1->textMatrix(2, 2), "");
    EXPECT_EQ(env.state.RecordChanged, 0);

    // A student added goes into name order with the marks.
    env.students({AttendanceSchool::pupil(4, "Aaron, Al", {})});
    env.fakes.dialogs.expectInput("Add What Student?", QString("6"))
        .expectMessage(Problem, Answer::OK, "The student is already in the file.");
    w->cmdButton[3]->click();
    env.fakes.dialogs.expectInput("Add What Student?", QString("4"))
        .expectMessage("Add A Student", Answer::Yes, "Add Al Aaron to this file?");
    w->cmdButton[3]->click();
    env.fakes.dialogs.verifyAllUsed();
    const AttendanceRecord r = env.stored(1);
    EXPECT_EQ(r.Students[0], 4);
    EXPECT_EQ(r.Students[1], 5);
    EXPECT_EQ(r.Marks[0][1], "P ");
    EXPECT_EQ(r.Marks[1][1], "A ");
    EXPECT_EQ(w->Grid1->textMatrix(1, 0), "Aaron, Al" + QString(15, ' ') + "4");
    EXPECT_EQ(env.state.RecordChanged, 0);
    // Nor does removing one leave anything to save.
    env.fakes.dialogs.expectInput("Delete What Student?", QString("4"))
        .expectMessage("Delete A Student", Answer::Yes, "Remove Aaron, Al from this file?");
    w->cmdButton[2]->click();
    env.fakes.dialogs.expectInput("Add A Class Date", QString())
        .expectMessage(Problem, Answer::OK, "Incorrect Attendance Date Format.");
    w->cmdButton[4]->click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.stored(1).Students[0], 5);
}

TEST_F(AttendWindowTest, PerfectListsToTheClipboard) {
    frmAttend* w = open();
    env.fakes.clipboard.setText("kept");
    env.fakes.dialogs.expectMessage("Send List to Clipboadr?", Answer::No);
    w->action("mnuDisplayPerfect")->trigger();
    EXPECT_EQ(env.fakes.clipboard.text(), "kept");
    EXPECT_TRUE(w->lstPerfect->isVisible());
    EXPECT_EQ(w->lblList1->text(), "Perfect Attendance as of Sep 20 2009");
    ASSERT_EQ(w->lstPerfect->count(), 2);

    env.fakes.dialogs.expectMessage("Send List to Clipboadr?", Answer::Yes)
        .expectMessage("Perfect Attendance", Answer::OK, "This list has been sent to Windows Clipboard.");
    w->action("mnuDisplayPerfect")->trigger();
    EXPECT_EQ(env.fakes.clipboard.text(),
              "Perfect Attendance as of Sep 20 2009\n\r" + legacy::padTo("Baker, Bo", 25) +
                  "  Tue  4:00P-4:45   Ballet I      \r \r");

    env.fakes.dialogs.expectMessage("Send List to Clipboadr?", Answer::Yes)
        .expectMessage("Perfect Attendance", Answer::OK);
    w->action("mnuDisplayAbsolutePerfect")->trigger();
    EXPECT_EQ(env.fakes.clipboard.text(),
              "Perfect Attendance ALL CLASSES as of - 9/20/2009 2:05:00 PM\n\rBaker, Bo\r");
    EXPECT_EQ(w->lblList1->text(), "Perfect Attendance ALL CLASSES");
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(AttendWindowTest, TheStudentWindowShowsTheStudentsRecord) {
    frmSRD::registerWith(nav, env.ctx, {});
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    nav.setCallerWindow("S", "frmSRD");
    srd->show();
    ASSERT_TRUE(srd->ShowStudentByNumber(5));
    ASSERT_TRUE(srd->cmdMenu[9]->isEnabled());
    srd->cmdMenu[9]->click();
    auto* w = qobject_cast<frmAttend*>(nav.window("frmAttend"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(srd->isEnabled());
    EXPECT_EQ(env.state.handOver.CallerCode, "S");
    const QStringList texts = w->surface->texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], "5 " + legacy::padTo("Adams, Amy", 30));
    EXPECT_EQ(texts[1], "Class 1 Tue,  4:00P-4:45   Ballet I      ");
    EXPECT_EQ(texts[2], "09/01:P   ");
    EXPECT_EQ(texts[3], "09/08:A   ");
    EXPECT_EQ(w->surface->pieces()[0].x, 40);
    EXPECT_EQ(w->surface->pieces()[2].x, 200);

    w->cmdEsc->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(srd->isVisible());
    EXPECT_TRUE(srd->isEnabled());
    nav.unload("frmSRD");
}

// With twelve dates the first line holds ten entries, the second the other
// two, and every entry lies inside the window where it can be read.
TEST_F(AttendWindowTest, TheStudentsRecordShowsEveryDate) {
    QStringList dates, marks;
    for (int k = 1; k <= 12; ++k) {
        dates << QStringLiteral("10/%1").arg(k, 2, 10, QLatin1Char('0'));
        marks << (k == 10 ? "A" : "P");
    }
    env.sheets({{1, AttendanceSchool::sheet(dates, {5}, {marks})}});
    frmAttend* w = open();
    env.fakes.dialogs.expectInput("What Student Record?", QString("5"));
    w->action("mnuDisplayStudent")->trigger();
    env.fakes.dialogs.verifyAllUsed();
    QApplication::processEvents();
    QList<AttendSurface::Piece> entries;
    for (const AttendSurface::Piece& p : w->surface->pieces()) {
        const QString ink = legacy::rtrim(p.text);
        // Every printed text ends inside the surface, and the surface inside the window.
        EXPECT_LE(p.x / 15 + QFontMetricsF(p.font, w->surface).horizontalAdvance(ink), w->surface->width())
            << p.text.toStdString();
        if (QRegularExpression("^\\d\\d/\\d\\d:").match(p.text).hasMatch())
            entries << p;
    }
    EXPECT_LE(w->surface->geometry().right(), w->centralWidget()->width());
    ASSERT_EQ(entries.size(), 12);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(entries[k].text, dates[k] + ":" + legacy::padTo(marks[k], 2) + "  ");
        EXPECT_EQ(entries[k].y, entries[k < 10 ? 0 : 10].y);
        if (k == 0 || k == 10) {
            EXPECT_EQ(entries[k].x, 200);
        }
    }
    EXPECT_GT(entries[10].y, entries[9].y);
}

TEST_F(AttendWindowTest, ClassDatesEnteredGlobally) {
    frmAttend* w = open();
    env.fakes.dialogs.expectMessage("HELP!  Globally Enter Class Dates", Answer::OK,
                                    "Calendar Year 2009 (January thru December).  If you wish the year "
                                    "to be other than 2009 (2010, for example), type that year in the Year box.");
    w->action("mnuGlobal")->trigger();
    frmGlobalDates* d = w->findChild<frmGlobalDates*>();
    if (!d)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<frmGlobalDates*>(t))
                d = g;
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(d->Label4->text(), "(Max: 3)");
    EXPECT_EQ(d->txtYear->text(), "2009");
    d->txtFrom->setText("3");
    d->txtTo->setText("2");
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "The FROM WHAT CLASS is not a valid number.");
    d->cmdPrint->click();
    d->txtFrom->setText("1");
    d->txtTo->setText("4");
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "The TO WHAT CLASS is not a valid number.");
    d->cmdPrint->click();
    d->txtTo->setText("3");
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "You must select a month by scrolling");
    d->cmdPrint->click();
    d->lstMonths->setCurrentRow(8);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    d->cmdPrint->click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(env.stored(1).Dates[1], "09/08");
    EXPECT_EQ(env.stored(1).Dates[2], "09/01");
    EXPECT_EQ(env.stored(1).Dates[10], "10/27");
    EXPECT_EQ(env.stored(2).Dates[0], "09/02");
    EXPECT_EQ(env.school.readFile(env.attendPath()).size(), 2 * AttendanceRecord::Length);
}

// By the keys alone: Enter on a highlighted month goes on to Ok, as Tab
// does, and Enter there adds the dates; Enter with no month highlighted beeps.
TEST_F(AttendWindowTest, ClassDatesGloballyByTheKeys) {
    frmAttend* w = open();
    env.fakes.dialogs.expectMessage("HELP!  Globally Enter Class Dates", Answer::OK);
    w->action("mnuGlobal")->trigger();
    frmGlobalDates* d = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<frmGlobalDates*>(t))
            d = g;
    ASSERT_NE(d, nullptr);
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->txtFrom->setFocus();
    TypeInto(d->txtFrom, "1");
    KeyAsX(d->txtFrom, Qt::Key_Return);
    TypeInto(d->txtTo, "3");
    KeyAsX(d->txtTo, Qt::Key_Return);
    KeyAsX(d->txtYear, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), d->lstMonths);
    const int beeps = env.fakes.dialogs.beeps();
    KeyAsX(d->lstMonths, Qt::Key_Return);
    EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + 1);
    ASSERT_EQ(QApplication::focusWidget(), d->lstMonths);
    for (int i = 0; i < 9; ++i)
        KeyAsX(d->lstMonths, Qt::Key_Down);
    KeyAsX(d->lstMonths, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), d->cmdPrint);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    KeyAsX(d->cmdPrint, Qt::Key_Return);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.stored(1).Dates[1], "09/08");
    EXPECT_EQ(env.stored(2).Dates[0], "09/02");
}

// The roster's class list shows each line whole, the enrolment at its end
// included, without a sideways scroll bar.
TEST_F(AttendWindowTest, RosterClassListShowsWholeLines) {
    env.classes({makeClass(4, "Tue", "10:00A-11:30", "Ballet Level 3", "2*164", 90, "30.00", 12)});
    frmAttendRoster::registerWith(nav, env.ctx);
    auto* r = qobject_cast<frmAttendRoster*>(nav.window("frmAttendRoster"));
    ASSERT_NE(r, nullptr);
    r->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r));
    ASSERT_EQ(r->lst1->count(), 4);
    EXPECT_EQ(r->lst1->item(3)->text(), "  4 Tue 10:00A-11:30  Ballet Level 3 12");
    ExpectWholeEntries(r->lst1, r);
    nav.unload("frmAttendRoster");
}

TEST_F(AttendWindowTest, RosterWindowPrintsTheChosenClasses) {
    frmAttendRoster::registerWith(nav, env.ctx);
    QWidget lists;
    nav.registerWindow("frmLists", [&lists] { return &lists; });
    auto* r = qobject_cast<frmAttendRoster*>(nav.window("frmAttendRoster"));
    ASSERT_NE(r, nullptr);
    lists.setEnabled(false);
    r->show();
    ASSERT_EQ(r->lst1->count(), 3);
    EXPECT_EQ(r->lst1->item(0)->text(), "  1 Tue  4:00P-4:45   Ballet I       2");
    r->lst1->item(0)->setSelected(true);
    r->lst1->item(2)->setSelected(true);
    r->Label5_Click();
    EXPECT_FALSE(r->lst1->isVisible());
    r->chkClassDates->setChecked(true);
    env.fakes.dialogs.expectMessage(Problem, Answer::OK, "You must select a month by scrolling");
    r->cmdPrint->click();
    EXPECT_TRUE(env.fakes.printing.documents().empty());
    r->lstMonths->setCurrentRow(8);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    r->cmdPrint->click();
    env.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(env.fakes.printing.documents().size(), 2u);
    EXPECT_TRUE(env.fakes.printing.document(1).texts().contains(" 0 students this printout."));
    EXPECT_EQ(r->classDates()[0], "09/01"); // the Tuesday class printed with dates
    r->cmdCancel->click();
    EXPECT_TRUE(lists.isEnabled());
}

// Printer Adjustment stands under GoTo, so that A in Options is Add Class Dates
// alone; its window opens with nothing chosen and Esc leaves it as the close box does.
TEST_F(AttendWindowTest, PrinterAdjustmentUnderGoToOpensWithNothingChosen) {
    frmAttend* w = open();
    for (const char* menu : {"mnuOptions", "mnuGoTo"}) {
        SCOPED_TRACE(menu);
        QStringList letters;
        for (QAction* a : w->menu(menu)->actions()) {
            const qsizetype amp = a->text().indexOf('&');
            if (amp >= 0 && a->text().at(amp + 1) != '&')
                letters << a->text().at(amp + 1).toUpper();
        }
        EXPECT_LE(letters.count("A"), 1) << letters.join(' ').toStdString();
    }
    EXPECT_TRUE(w->menu("mnuGoTo")->actions().contains(w->action("mnuNudge")));
    EXPECT_FALSE(w->menu("mnuOptions")->actions().contains(w->action("mnuNudge")));

    env.state.print.VerticalAdjust = 3;
    env.state.print.HorizontalAdjust = -2;
    w->action("mnuNudge")->trigger();
    frmNudge* nudge = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<frmNudge*>(top); n && n->isVisible())
            nudge = n;
    ASSERT_NE(nudge, nullptr);
    QPointer<frmNudge> alive(nudge);
    ASSERT_TRUE(QTest::qWaitForWindowActive(nudge));
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(env.state.handOver.CallerCode2, "Attend");
    EXPECT_TRUE(nudge->lblInstructions->text().contains("The previous vertical adjustment factor was: 3"));
    for (QListWidget* list : {nudge->vList, nudge->hList}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(list->currentRow(), -1);
        // Five whole rows show, "-2" to " 2", within the window; the middle one is what
        // leaving without a choice sets.
        const QRect view = list->viewport()->rect();
        for (int row = 6; row <= 10; ++row)
            EXPECT_TRUE(view.contains(list->visualItemRect(list->item(row)))) << row;
        EXPECT_FALSE(view.intersects(list->visualItemRect(list->item(5))));
        EXPECT_FALSE(view.intersects(list->visualItemRect(list->item(11))));
        const QListWidgetItem* middle = list->itemAt(view.center());
        ASSERT_NE(middle, nullptr);
        EXPECT_EQ(middle->text(), " 0");
        EXPECT_TRUE(nudge->rect().contains(QRect(list->mapTo(nudge, QPoint()), list->size())));
    }
    // The whole explanation shows, down to the last line.
    const QLabel* text = nudge->lblInstructions;
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_TRUE(nudge->rect().contains(QRect(text->mapTo(nudge, QPoint()), text->size())));
    QTest::keyClick(nudge, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(env.state.print.VerticalAdjust, 0);
    EXPECT_EQ(env.state.print.HorizontalAdjust, 0);
}

// An Alt+letter that no access key takes types no mark in a cell, on the grid
// itself or in the cell's edit box, as in the other grids: Alt+Q and Alt+Z on
// a dated cell, then Alt+S (Save Changes), and ATTEND.DAT holds what it held.
TEST_F(AttendWindowTest, AnAltLetterNoAccessKeyTakesTypesNoMark) {
    frmAttend* w = showClassOne();
    const QByteArray before = env.school.readFile(env.attendPath());
    for (const bool onGrid : {true, false}) {
        SCOPED_TRACE(onGrid ? "on the grid, its edit box hidden by scrolling" : "in the edit box");
        click(w, 1, 1);
        click(w, 2, 2); // Bo on 09/08: dated, no mark yet
        ASSERT_TRUE(w->Text1->isVisible());
        if (onGrid) {
            QScrollBar* across = w->Grid1->horizontalScrollBar();
            across->setValue(across->value() + 1);
            ASSERT_TRUE(w->Text1->isHidden());
            w->Grid1->setFocus();
        }
        QWidget* keys = QApplication::focusWidget();
        ASSERT_EQ(keys, onGrid ? static_cast<QWidget*>(w->Grid1) : w->Text1);
        ChordAsX(keys, Qt::Key_Q, Qt::AltModifier);
        ChordAsX(keys, Qt::Key_Z, Qt::AltModifier);
        EXPECT_EQ(w->Grid1->textMatrix(2, 2), "");
        EXPECT_EQ(w->Text1->text(), "");
        ChordAsX(keys, Qt::Key_S, Qt::AltModifier); // Save Changes
        QTest::qWait(200); // an access key presses its button after a while
        EXPECT_EQ(env.state.RecordChanged, 0);
        EXPECT_EQ(env.school.readFile(env.attendPath()), before);
    }
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

// The roster opens on its class list, the options and buttons put away under it.
// HERE (Tab to it, then Enter or Space, or a click) with no class highlighted is
// refused with the month list's box: nothing printed, no "completed". Enter on a
// highlighted class goes on as HERE does, and Print prints that class.
TEST_F(AttendWindowTest, RosterClassStepByKeysAndNothingForNoClass) {
    frmAttendRoster::registerWith(nav, env.ctx);
    QWidget lists;
    nav.registerWindow("frmLists", [&lists] { return &lists; });
    struct Way {
        const char* name;
        std::function<void(frmAttendRoster*)> pressHere;
    };
    const Way ways[] = {
        {"Tab, Enter", [](frmAttendRoster* r) {
             KeyAsX(r->lst1, Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), r->Label5);
             KeyAsX(r->Label5, Qt::Key_Return);
         }},
        {"Shift+Tab, Space", [](frmAttendRoster* r) {
             BacktabAsX(r->lst1, Qt::NoModifier);
             ASSERT_EQ(QApplication::focusWidget(), r->Label5);
             KeyAsX(r->Label5, Qt::Key_Space);
         }},
        {"click", [](frmAttendRoster* r) { QTest::mouseClick(r->Label5, Qt::LeftButton); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::size_t printed = env.fakes.printing.documents().size();
        auto* r = qobject_cast<frmAttendRoster*>(nav.window("frmAttendRoster"));
        ASSERT_NE(r, nullptr);
        r->show();
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        ASSERT_EQ(QApplication::focusWidget(), r->lst1);
        EXPECT_EQ(r->Label5->text(), " Select the Class or Classes for which you wish to print an "
                                     "Attendance Roster then click HERE or press Enter.");
        for (QWidget* under : std::initializer_list<QWidget*>{r->chkPhoneNumbers, r->lstMonths,
                                                              r->cmdPrint, r->cmdAdjust,
                                                              r->cmdHelp, r->cmdCancel})
            EXPECT_FALSE(under->isVisible()) << under->objectName().toStdString();
        // An access key of a box put away ticks nothing.
        ChordAsX(r->lst1, Qt::Key_H, Qt::AltModifier);
        EXPECT_FALSE(r->chkPhoneNumbers->isChecked());

        env.fakes.dialogs.expectMessage(Problem, Answer::OK,
                                        "You must select a class by scrolling\r\n"
                                        "then clicking your choice\r\n"
                                        "so that it is highlighted.");
        way.pressHere(r);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(r->lst1->isVisible());
        EXPECT_FALSE(r->cmdPrint->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), r->lst1);

        // Space highlights the line the caret stands on; Enter on it goes on.
        KeyAsX(r->lst1, Qt::Key_Space);
        ASSERT_EQ(r->selectedClasses(), QList<int>{1});
        KeyAsX(r->lst1, Qt::Key_Return);
        EXPECT_FALSE(r->lst1->isVisible());
        EXPECT_TRUE(r->cmdPrint->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), r->chkPhoneNumbers);
        EXPECT_EQ(env.fakes.printing.documents().size(), printed);
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                        "Operation has been completed.");
        r->cmdPrint->setFocus();
        KeyAsX(r->cmdPrint, Qt::Key_Space);
        env.fakes.dialogs.verifyAllUsed();
        ASSERT_EQ(env.fakes.printing.documents().size(), printed + 1);
        EXPECT_TRUE(env.fakes.printing.lastDocument().texts().contains(" 2 students this printout."));
        r->cmdCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
