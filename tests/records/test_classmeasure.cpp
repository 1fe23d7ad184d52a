#include "records/classmeasure.h"
#include "records/windows/frmClassMeasure.h"

#include "core/data/studentfile.h"
#include "core/windows/navigator.h"
#include "platform/qt/gridcontrol.h"
#include "records/classeswindowhost.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

constexpr int kMeasurementsAt = 319; // nine fields of four bytes

// Class 1 with Young (enrolled twice), "t" Gone and Adams; class 2 with no
// one; class 3 deleted.
struct MeasureTest : ::testing::Test {
    SchoolEnv env;
    Navigator nav{env.state};
    QByteArray image; // STUDENTS.DAT as written

    void SetUp() override {
        env.ctx.navigator = &nav;
        frmClassMeasure::registerWith(nav, env.ctx, {});
        ClassRecord gone = makeClass(3, "Thu", " 7:00P-7:45", "Deleted", "4*197", 45, "30.00", 0);
        env.school.appendRecords(
            path("CLASS.DAT"),
            QList<ClassRecord>{
                makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 3),
                makeClass(2, "Mon", " 5:00P-5:45", "Tap II", "1*175", 45, "35.00", 0), gone});
        StudentRecord gone2 = makeStudentInClasses(12, "Gone, Gil", {1});
        gone2.Codes = "t   ";
        for (const StudentRecord& s : {makeStudentInClasses(3, "Young, Yul", {1, 2, 1}),
                                       makeStudentInClasses(4, "Baker, Bo", {2}), gone2,
                                       makeStudentInClasses(1, "Adams, Amy", {5, 1})}) {
            QByteArray b = s.encode();
            b[590] = 'Q'; // a byte no field of the window holds
            image += b;
        }
        env.school.writeFile(path("STUDENTS.DAT"), image);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        LoadStudentNumbers(env.state);
    }
    void TearDown() override {
        nav.unload("frmClassMeasure");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString path(const char* name) const { return env.school.inYearStudio(name); }
    frmClassMeasure* openOn(int entry) {
        auto* w = qobject_cast<frmClassMeasure*>(nav.open(nullptr, "frmClassMeasure", "M"));
        EXPECT_NE(w, nullptr);
        w->lstClasses->setCurrentRow(entry);
        w->lstClasses_DblClick();
        return w;
    }
    // Class 1 shown; the first click, on a name, answered on the help box; then
    // a click on row 1's Bust cell, where the edit box already lies (the click
    // lands in it, past its text), `typed` typed and Enter pressed.
    frmClassMeasure* typeIntoBustAfterTheHelpBox(const char* typed) {
        frmClassMeasure* w = openOn(1);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        platform::GridControl* g = w->Grid1;
        env.fakes.dialogs.expectMessage("Measurement Entry Help", Answer::OK);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(w->Text1->isHidden());
        const QPoint bust = g->viewport()->mapTo(w->Text1->parentWidget(),
                                                 g->visualItemRect(g->item(1, 1)).center());
        EXPECT_TRUE(w->Text1->geometry().contains(bust));
        QTest::mouseClick(w->Text1, Qt::LeftButton, {}, w->Text1->mapFromParent(bust));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        EXPECT_EQ(w->Text1->text(), typed);
        QTest::keyClick(w->Text1, Qt::Key_Return);
        EXPECT_EQ(g->textMatrix(1, 1), typed);
        return w;
    }
    // The student at record position pos of `image` with these measurements.
    void expectMeasurements(QByteArray& expected, int pos, const char* nine) const {
        expected.replace((pos - 1) * StudentRecord::Length + kMeasurementsAt, 36, nine);
    }
    // Class 2 made longer than the grid shows: `count` students after the four
    // above, "Long, Pupil 01" .. in name order, each with measurements of its
    // own ("b01", "w01", "h01" .. for pupil 1). The grid shows Baker first,
    // then pupil i in row i + 1, then Young.
    void makeClassTwoLong(int count) {
        QByteArray classes;
        for (const ClassRecord& c :
             {makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 3),
              makeClass(2, "Mon", " 5:00P-5:45", "Tap II", "1*175", 45, "35.00", count),
              makeClass(3, "Thu", " 7:00P-7:45", "Deleted", "4*197", 45, "30.00", 0)})
            classes += c.encode();
        env.school.writeFile(path("CLASS.DAT"), classes);
        for (int i = 1; i <= count; ++i) {
            StudentRecord s = makeStudentInClasses(
                100 + i, QStringLiteral("Long, Pupil %1").arg(i, 2, 10, QLatin1Char('0')), {2});
            for (int m = 0; m < 9; ++m)
                s.Measurements[static_cast<std::size_t>(m)] =
                    longMeasurement(i, m + 1) + QLatin1Char(' ');
            image += s.encode();
        }
        env.school.writeFile(path("STUDENTS.DAT"), image);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        LoadStudentNumbers(env.state);
    }
    static QString longMeasurement(int pupil, int col) {
        return QString(QLatin1Char("bwhiogtsm"[col - 1])) +
               QStringLiteral("%1").arg(pupil, 2, 10, QLatin1Char('0'));
    }
    // The byte offset of pupil i's measurement in column col (1 = Bust).
    static int longField(int pupil, int col) {
        return (4 + pupil - 1) * StudentRecord::Length + kMeasurementsAt + 4 * (col - 1);
    }
    // The window shown at its own size, class `entry` chosen by the keys
    // from the picker, as X sends them.
    frmClassMeasure* openByKeys(int entry) {
        auto* w = qobject_cast<frmClassMeasure*>(nav.open(nullptr, "frmClassMeasure", "M"));
        EXPECT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        chooseByKeys(w, entry);
        return w;
    }
    static void chooseByKeys(frmClassMeasure* w, int entry) {
        EXPECT_EQ(QApplication::focusWidget(), w->lstClasses);
        // Home passes over the blank entry 0 to class 1.
        KeyAsX(QApplication::focusWidget(), Qt::Key_Home);
        for (int i = 1; i < entry; ++i)
            KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
        KeyAsX(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w->chosenClass(), entry);
    }
    // The edit box lies over the current cell, in full view below the
    // headings, with the focus, and shows what the cell holds (or what is
    // being typed there).
    static void expectEditBoxOverCurrentCell(frmClassMeasure* w, const QString& typed = {}) {
        platform::GridControl* g = w->Grid1;
        const int row = g->row(), col = g->col();
        ASSERT_GE(row, 1);
        ASSERT_GE(col, 1);
        ASSERT_FALSE(w->Text1->isHidden());
        const QRect cell = g->visualItemRect(g->item(row, col));
        EXPECT_TRUE(g->viewport()->rect().contains(cell));
        EXPECT_GE(cell.top(), g->rowHeight(0)); // clear of the heading row
        EXPECT_EQ(w->Text1->geometry(),
                  QRect(g->viewport()->mapTo(w->Text1->parentWidget(), cell.topLeft()), cell.size()));
        EXPECT_EQ(w->Text1->text(), typed.isEmpty() ? g->textMatrix(row, col) : typed);
        EXPECT_EQ(QApplication::focusWidget(), w->Text1);
    }
};

} // namespace

TEST_F(MeasureTest, PickerAndItsRefusals) {
    auto* w = qobject_cast<frmClassMeasure*>(nav.open(nullptr, "frmClassMeasure", "M"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Class Measurements for 0000-00");
    ASSERT_EQ(w->lstClasses->count(), 4);
    EXPECT_EQ(w->lstClasses->item(0)->text(), "  ");
    EXPECT_EQ(w->lstClasses->item(1)->text(),
              "    1 Tue  4:00P-4:45   Ballet I       Miss Lee           Studio A1");
    EXPECT_TRUE(w->lstClasses->item(3)->text().startsWith("    3 Thu  7:00P-7:45   Deleted"));
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->cmdSelect->isEnabled());
    const struct {
        int entry;
        const char* text;
    } refusals[] = {{0, "That is not a valid class."}, {3, "There are no students in Class 3."}};
    // After a refusal the picker stays as it was, its classes and its caption,
    // and the next pick is taken.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.entry);
        env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, r.text);
        w->lstClasses->setCurrentRow(r.entry);
        w->lstClasses_DblClick();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(w->lstClasses->isHidden());
        EXPECT_FALSE(w->lblSelectClass->isHidden());
        ASSERT_EQ(w->lstClasses->count(), 4);
        EXPECT_EQ(w->lstClasses->item(1)->text(),
                  "    1 Tue  4:00P-4:45   Ballet I       Miss Lee           Studio A1");
        EXPECT_EQ(w->lstClasses->currentRow(), r.entry);
        EXPECT_TRUE(w->Grid1->isHidden());
        EXPECT_TRUE(w->Label1->isHidden());
        EXPECT_FALSE(w->cmdSelect->isEnabled());
        EXPECT_FALSE(w->cmdSave->isEnabled());
    }
    w->lstClasses->setCurrentRow(1);
    w->lstClasses_DblClick();
    EXPECT_EQ(w->chosenClass(), 1);
    EXPECT_FALSE(w->Grid1->isHidden());
    EXPECT_TRUE(w->lstClasses->isHidden());
    EXPECT_TRUE(w->cmdSelect->isEnabled());
}

// Each class of the picker reads whole, its teacher and location included.
TEST_F(MeasureTest, ThePickerShowsWholeEntries) {
    auto* w = qobject_cast<frmClassMeasure*>(nav.open(nullptr, "frmClassMeasure", "M"));
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(w->lstClasses->item(1)->text().endsWith("Studio A1"));
    ExpectWholeEntries(w->lstClasses, w);
    EXPECT_EQ(w->lblSelectClass->x(), w->lstClasses->x());
}

// One row a student holding the class, once however often, codes ignored, by name.
TEST_F(MeasureTest, RowsByName) {
    frmClassMeasure* w = openOn(1);
    EXPECT_EQ(w->Label1->text(), "Tue   4:00P-4:45    Ballet I      ");
    platform::GridControl* g = w->Grid1;
    ASSERT_EQ(g->rows(), 4);
    ASSERT_EQ(g->cols(), 10);
    const QStringList headings = MeasureHeadings();
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(g->textMatrix(0, c), headings[c]);
    EXPECT_EQ(g->textMatrix(1, 0), "Adams, Amy                  1");
    EXPECT_EQ(g->textMatrix(2, 0), "Gone, Gil                  12");
    EXPECT_EQ(g->textMatrix(3, 0), "Young, Yul                  3");
    EXPECT_EQ(g->textMatrix(1, 1), "24"); // the blanks filling the field are not shown
    EXPECT_EQ(g->textMatrix(1, 9), "x");
    EXPECT_NEAR(g->colWidth(0), 3220, 15); // whole pixels
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->cmdSelect->isEnabled());
}

// Every column heading ("Outseam", "Height" ...) shows whole in its column.
TEST_F(MeasureTest, TheHeadingsShowWhole) {
    frmClassMeasure* w = openOn(1);
    platform::GridControl* g = w->Grid1;
    const QFontMetrics metrics(g->font());
    for (int c = 0; c < g->cols(); ++c) {
        const QString heading = g->textMatrix(0, c).trimmed();
        SCOPED_TRACE(heading.toStdString());
        // The cell keeps a few pixels of margin on each side of its text.
        EXPECT_LE(metrics.horizontalAdvance(heading) + 6, g->colWidth(c) / 15);
    }
}

// Enter walks the row, then the next row, and after the last cell back to row 1.
TEST_F(MeasureTest, EnterWalksAndWraps) {
    frmClassMeasure* w = openOn(1);
    w->show();
    platform::GridControl* g = w->Grid1;
    const struct {
        int row, col, nextRow, nextCol;
    } steps[] = {{1, 3, 1, 4}, {1, 9, 2, 1}, {3, 9, 1, 1}};
    for (const auto& s : steps) {
        g->setCurrentCell(s.row, s.col);
        EXPECT_FALSE(w->Text1->isHidden());
        QTest::keyClick(w->Text1, Qt::Key_Return);
        EXPECT_EQ(g->row(), s.nextRow);
        EXPECT_EQ(g->col(), s.nextCol);
        EXPECT_EQ(w->Text1->text(), g->textMatrix(s.nextRow, s.nextCol));
    }
}

// The first click on a name or a heading explains the grid; later ones are errors.
TEST_F(MeasureTest, ClicksOutsideTheDataCells) {
    frmClassMeasure* w = openOn(1);
    w->show();
    platform::GridControl* g = w->Grid1;
    env.fakes.dialogs.expectMessage("Measurement Entry Help", Answer::OK,
                                    "1. Click the appropriate cell.\r\n2. Enter measurement data.");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(2, 0)).center());
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 1);
    env.fakes.dialogs.expectMessage("Grid Error!", Answer::OK, "Please, select only data cells.");
    w->Grid1_Click(0, 3);
    EXPECT_EQ(env.fakes.dialogs.beeps(), 2);
    EXPECT_EQ(g->textMatrix(0, 1), "Bust");
    EXPECT_EQ(g->textMatrix(2, 0), "Gone, Gil                  12");
}

// After the help box of the first click on a name, a click into row 1's empty
// Bust cell takes the digits typed there, and Save stores them.
TEST_F(MeasureTest, DigitsTypedAfterTheHelpBoxGoIntoTheCell) {
    expectMeasurements(image, 4, "                                    "); // Adams: none yet
    env.school.writeFile(path("STUDENTS.DAT"), image);
    frmClassMeasure* w = typeIntoBustAfterTheHelpBox("24");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdSave->click();
    QByteArray expected = image;
    expectMeasurements(expected, 4, "24                                  ");
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// After Save a click on a cell takes typing as before: on the cell Save went
// back to (row 1's Bust, where the edit box was or not) as on any other, Save
// clicked or pressed by its access key from the edit box. Typed without a
// click, after Alt+S, the digits go into row 1's Bust, where Save went back to.
TEST_F(MeasureTest, AClickAfterSaveTakesTyping) {
    const struct {
        int editRow, editCol; // typed into before Save
        bool altS;            // Save by Alt+S, else by a click
        int row, col;         // clicked after it
        bool click = true;    // else typed on the grid without a click
    } cases[] = {{1, 1, false, 1, 1},
                 {3, 9, false, 1, 1},
                 {1, 1, false, 2, 3},
                 {1, 1, true, 1, 1},
                 {3, 9, true, 1, 1, false}};
    const int positions[] = {0, 4, 3, 1}; // row -> record position: Adams, Gone, Young
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.editRow << "," << k.editCol << (k.altS ? " Alt+S" : "")
                                        << " then " << k.row << "," << k.col
                                        << (k.click ? "" : " typed"));
        env.school.writeFile(path("STUDENTS.DAT"), image);
        frmClassMeasure* w = openOn(1);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        platform::GridControl* g = w->Grid1;
        const auto clickAndType = [&](int row, int col, const char* typed, bool click = true) {
            if (click)
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                  g->visualItemRect(g->item(row, col)).center());
            else // each key to the widget with the focus, as X sends it
                for (const char* c = typed; *c; ++c)
                    QTest::keyClick(QApplication::focusWidget(), *c);
            ASSERT_FALSE(w->Text1->isHidden());
            ASSERT_EQ(g->row(), row);
            ASSERT_EQ(g->col(), col);
            if (!click) {
                EXPECT_EQ(w->Text1->text(), typed);
                return;
            }
            ASSERT_EQ(QApplication::focusWidget(), w->Text1);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            EXPECT_EQ(w->Text1->text(), typed);
        };
        const auto save = [&] {
            env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
            QTest::mouseClick(w->cmdSave, Qt::LeftButton);
            env.fakes.dialogs.verifyAllUsed();
        };
        clickAndType(k.editRow, k.editCol, "30");
        if (k.altS) {
            env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
            QTest::keyClick(w->Text1, 's', Qt::AltModifier); // as X sends it: the text "s"
            EXPECT_TRUE(QTest::qWaitFor([&] { return env.fakes.dialogs.pending() == 0u; }));
        } else {
            save();
        }
        // Save leaves row 1's Bust current, the edit box hidden.
        EXPECT_EQ(g->row(), 1);
        EXPECT_EQ(g->col(), 1);
        EXPECT_TRUE(w->Text1->isHidden());
        clickAndType(k.row, k.col, "31", k.click);
        QTest::keyClick(w->Text1, Qt::Key_Return);
        EXPECT_EQ(g->textMatrix(k.row, k.col), "31");
        save();
        QByteArray expected = image;
        const auto field = [&](int row, int col) {
            return (positions[row] - 1) * StudentRecord::Length + kMeasurementsAt + 4 * (col - 1);
        };
        expected.replace(field(k.editRow, k.editCol), 4, "30  ");
        expected.replace(field(k.row, k.col), 4, "31  ");
        EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
        nav.unload("frmClassMeasure");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Digits typed after a click on a cell replace what the cell shows, also where
// the edit box already lies over it (row 1's Bust after the help box): typing
// back what it shows changes nothing and leaves nothing to save.
TEST_F(MeasureTest, WhatIsTypedInAClickedCellReplacesItsText) {
    const struct {
        const char* shown; // Adams' Bust on file
        const char* typed;
        bool changed;
    } cases[] = {{"30", "24", true}, {"--", "--", false}, {"24", "24", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.shown);
        QByteArray stored = image;
        expectMeasurements(stored, 4, (QByteArray(k.shown).leftJustified(36, ' ')).constData());
        env.school.writeFile(path("STUDENTS.DAT"), stored);
        frmClassMeasure* w = typeIntoBustAfterTheHelpBox(k.typed);
        // Once typed in, a click places the cursor as in any box.
        w->Grid1->setCurrentCell(1, 1);
        QTest::keyClick(w->Text1, Qt::Key_End);
        QTest::keyClicks(w->Text1, "9");
        QTest::mouseClick(w->Text1, Qt::LeftButton, {}, QPoint(2, w->Text1->height() / 2));
        EXPECT_FALSE(w->Text1->hasSelectedText());
        EXPECT_EQ(w->Text1->cursorPosition(), 0);
        QTest::keyClick(w->Text1, Qt::Key_End);
        QTest::keyClick(w->Text1, Qt::Key_Backspace);
        EXPECT_EQ(w->Text1->text(), k.typed);
        if (k.changed)
            env.fakes.dialogs.expectMessage("Class Measurement WARNING!", Answer::No,
                                            "Do you want to save the grid now?");
        w->cmdSelect->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), stored);
        nav.unload("frmClassMeasure");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Save writes the nine fields of each row's student and nothing else; an
// emptied cell is four blanks, the cell being typed in counts too.
TEST_F(MeasureTest, SaveChangesOnlyMeasurements) {
    frmClassMeasure* w = openOn(1);
    w->show();
    platform::GridControl* g = w->Grid1;
    g->setCurrentCell(1, 1); // Adams' bust
    w->Text1->setText("31");
    QTest::keyClick(w->Text1, Qt::Key_Return);
    w->Text1->clear();       // Adams' waist emptied
    g->setCurrentCell(3, 9); // Young's misc, still being typed at Save
    w->Text1->selectAll();
    QTest::keyClicks(w->Text1, "abcdef");
    EXPECT_EQ(w->Text1->text(), "abcd");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                    "Operation has been completed.");
    w->cmdSave->click();
    QByteArray expected = image;
    expectMeasurements(expected, 4, "31      26  20  30  48  50  M   x   ");
    expectMeasurements(expected, 1, "24  22  26  20  30  48  50  M   abcd");
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// A measurement pasted into a cell is taken as typing it would be and saved
// so; two cells of a spreadsheet (a tab or a line break inside the paste) are
// refused whole with a box, never joined; one longer than a cell holds is
// refused with a box, never cut. The cell keeps what it held.
TEST_F(MeasureTest, APastedMeasurementIsTakenAsTypingWould) {
    frmClassMeasure* w = openOn(1);
    w->show();
    platform::GridControl* g = w->Grid1;
    struct Case {
        int col;
        QString pasted;
        QString title; // of the box that refuses it; empty when taken
        QString held;  // the cell afterwards
    };
    const std::vector<Case> cases{
        {1, "3\t4", "Measurement Entry Problem", g->textMatrix(1, 1)},
        {1, "3\r\n4", "Measurement Entry Problem", g->textMatrix(1, 1)},
        {1, " 36\r\n", "", "36"},
        {2, "12345", "Brelvano", g->textMatrix(1, 2)},
        {2, "3 4", "", "3 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        g->setCurrentCell(1, c.col); // Adams
        ASSERT_FALSE(w->Text1->isHidden());
        w->Text1->selectAll();
        if (!c.title.isEmpty())
            env.fakes.dialogs.expectMessage(c.title, Answer::OK);
        PasteInto(env.fakes.clipboard, w->Text1, c.pasted);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->Text1->text(), c.held);
        QTest::keyClick(w->Text1, Qt::Key_Return);
        EXPECT_EQ(g->textMatrix(1, c.col), c.held);
    }
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdSave->click();
    const int adams = 3 * StudentRecord::Length + kMeasurementsAt;
    QByteArray expected = image;
    expected.replace(adams, 8, "36  3 4 ");
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// Down to a line and Enter (or Space) choose from the class picker as a
// double-click does, its refusals included.
TEST_F(MeasureTest, ThePickerChoosesByEnterAndSpace) {
    auto* w = qobject_cast<frmClassMeasure*>(nav.open(nullptr, "frmClassMeasure", "M"));
    ASSERT_NE(w, nullptr);
    w->show();
    w->lstClasses->setFocus();
    w->lstClasses->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // Space on the blank entry 0 the caret stands on highlights nothing: a beep, no box.
    KeyAsX(w->lstClasses, Qt::Key_Space);
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
    EXPECT_TRUE(w->lstClasses->selectedItems().isEmpty());
    // The first Down passes over it to class 1, and Enter opens it.
    KeyAsX(w->lstClasses, Qt::Key_Down);
    KeyAsX(w->lstClasses, Qt::Key_Return);
    EXPECT_EQ(w->chosenClass(), 1);
    EXPECT_FALSE(w->Grid1->isHidden());
    EXPECT_TRUE(w->lstClasses->isHidden());
    // The grid has the keys: the first arrow reaches the first measurement,
    // what is typed goes into it.
    ASSERT_EQ(w->focusWidget(), w->Grid1);
    KeyAsX(w->Grid1, Qt::Key_Down);
    ASSERT_FALSE(w->Text1->isHidden());
    const int row = w->Grid1->row(), col = w->Grid1->col();
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(w->focusWidget(), w->Text1);
    TypeInto(w->Text1, "28");
    KeyAsX(w->Text1, Qt::Key_Return);
    EXPECT_EQ(w->Grid1->textMatrix(row, col), "28");
}

// A student no longer in the file stops the save before anything is written.
TEST_F(MeasureTest, MissingStudentWritesNothing) {
    frmClassMeasure* w = openOn(1);
    platform::GridControl* g = w->Grid1;
    g->setTextMatrix(1, 1, "99");
    // Adams leaves the file while the grid is shown.
    const QByteArray without =
        image.left(StudentRecord::Length * 3) + makeStudentInClasses(8, "Other, Oz", {}).encode();
    env.school.writeFile(path("STUDENTS.DAT"), without);
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    LoadStudentNumbers(env.state);
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "can't find Student 1.");
    w->cmdSave->click();
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), without);
}

// Esc with the grid shown warns, Yes saves and the grid goes; Esc again
// leaves for the classes window.
TEST_F(MeasureTest, EscWarnsThenLeaves) {
    ClassesWindowHost host(nav, env.ctx);
    frmClasses* classesWindow = host.open();
    ASSERT_NE(classesWindow, nullptr);
    classesWindow->action("mnuEnterMeasurements")->trigger();
    auto* w = qobject_cast<frmClassMeasure*>(nav.window("frmClassMeasure"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(classesWindow->isEnabled());
    w->lstClasses->setCurrentRow(1);
    w->lstClasses_DblClick();
    w->Grid1->setTextMatrix(2, 8, "XL");
    env.fakes.dialogs.expectMessage("Class Measurement WARNING!", Answer::Yes,
                                    "Do you want to save the grid now?");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdEsc->click();
    EXPECT_TRUE(w->Grid1->isHidden());
    EXPECT_TRUE(w->cmdSelect->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_EQ(env.school.readRecords<StudentRecord>(path("STUDENTS.DAT")).at(2).Measurements[7],
              "XL  ");
    w->cmdEsc->click();
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(classesWindow->isEnabled());
}

// Esc or the close box on the warning goes back to the grid as typed, the
// keys in the cell being typed in, whether Esc, the close box or Select
// Another Class asked it; nothing is written until Save.
TEST_F(MeasureTest, EscOnTheWarningKeepsTheGridAsTyped) {
    using Dismissal = FakeDialogs::Dismissal;
    const struct {
        const char* name;
        std::function<void(frmClassMeasure*)> ask;
    } ways[] = {
        {"Esc", [](frmClassMeasure*) { KeyAsX(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"the close box", [](frmClassMeasure* w) { w->close(); }},
        {"Select Another Class", [](frmClassMeasure* w) { w->cmdSelect->click(); }},
    };
    expectMeasurements(image, 4, "                                    "); // Adams: none yet
    env.school.writeFile(path("STUDENTS.DAT"), image);
    frmClassMeasure* w = openByKeys(1);
    KeyAsX(w->Grid1, Qt::Key_Down); // to Adams' Bust
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    TypeInto(w->Text1, "28"); // still in the edit box
    for (const auto& way : ways) {
        for (const Dismissal how : {Dismissal::Escape, Dismissal::CloseBox}) {
            SCOPED_TRACE(way.name);
            SCOPED_TRACE(how == Dismissal::Escape ? "Esc" : "close box");
            env.fakes.dialogs.expectMessageDismissed("Class Measurement WARNING!", how,
                                                     "Do you want to save the grid now?");
            way.ask(w);
            env.fakes.dialogs.verifyAllUsed();
            EXPECT_TRUE(w->isVisible());
            ASSERT_TRUE(w->Grid1->isVisible());
            EXPECT_TRUE(w->lstClasses->isHidden());
            EXPECT_EQ(w->Grid1->textMatrix(1, 1), "28");
            EXPECT_EQ(QApplication::focusWidget(), w->Text1);
            EXPECT_EQ(w->Text1->text(), "28");
            EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), image);
        }
    }
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdSave->click();
    QByteArray expected = image;
    expectMeasurements(expected, 4, "28                                  ");
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// The warning asks only about a grid that differs from what was shown or last
// saved; a cell still being typed in counts as changed.
TEST_F(MeasureTest, OnlyAChangedGridWarns) {
    struct Case {
        const char* name;
        std::function<void(frmClassMeasure*)> edit;
        bool warns;
        bool viaSelect = false; // "Select Another Class" rather than Esc
    };
    const std::vector<Case> cases{
        {"nothing typed", [](frmClassMeasure*) {}, false},
        {"nothing typed, another class", [](frmClassMeasure*) {}, false, true},
        {"a cell only visited", [](frmClassMeasure* w) {
             w->Grid1->setCurrentCell(2, 3);
             QTest::keyClick(w->Text1, Qt::Key_Return);
         }, false},
        {"typed and left", [](frmClassMeasure* w) {
             w->Grid1->setCurrentCell(1, 1);
             w->Text1->setText("31");
             QTest::keyClick(w->Text1, Qt::Key_Return);
         }, true},
        {"still being typed", [](frmClassMeasure* w) {
             w->Grid1->setCurrentCell(3, 9);
             w->Text1->setText("L");
         }, true, true},
        {"typed back as it was", [](frmClassMeasure* w) {
             w->Grid1->setCurrentCell(1, 1);
             const QString was = w->Text1->text();
             w->Text1->setText("31");
             QTest::keyClick(w->Text1, Qt::Key_Return);
             w->Grid1->setCurrentCell(1, 1);
             w->Text1->setText(was);
         }, false},
        {"what the cell shows typed over it", [](frmClassMeasure* w) {
             w->Grid1->setCurrentCell(1, 1);
             ASSERT_EQ(w->Text1->text(), "24");
             w->Text1->selectAll();
             QTest::keyClicks(w->Text1, "24 "); // a blank more is still what is stored
             QTest::keyClick(w->Text1, Qt::Key_Return);
         }, false},
        {"typed and saved", [this](frmClassMeasure* w) {
             w->Grid1->setCurrentCell(1, 1);
             w->Text1->setText("31");
             env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
             w->cmdSave->click();
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmClassMeasure* w = openOn(1);
        w->show();
        c.edit(w);
        env.fakes.dialogs.verifyAllUsed();
        const QByteArray before = env.school.readFile(path("STUDENTS.DAT"));
        if (c.warns)
            env.fakes.dialogs.expectMessage("Class Measurement WARNING!", Answer::No,
                                            "Do you want to save the grid now?");
        const int beeps = env.fakes.dialogs.beeps();
        (c.viaSelect ? w->cmdSelect : w->cmdEsc)->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.fakes.dialogs.beeps() - beeps, c.warns ? 1 : 0);
        EXPECT_TRUE(w->Grid1->isHidden());
        EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), before); // No writes nothing
        nav.unload("frmClassMeasure");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// In a class longer than the grid, Down from Bust row by row keeps the edit box
// over Bust of the row made current, showing that cell's value, also where the
// grid scrolls; what is typed there is stored in that student's Bust and
// nowhere else.
TEST_F(MeasureTest, DownInALongClassKeepsTheEditBoxOverTheCurrentCell) {
    constexpr int pupils = 40;
    makeClassTwoLong(pupils);
    frmClassMeasure* w = openByKeys(2);
    platform::GridControl* g = w->Grid1;
    ASSERT_EQ(g->rows(), 1 + pupils + 2);
    ASSERT_LT(g->rowAt(g->viewport()->height() - 1), pupils); // the last rows need scrolling
    const int scrollAt = g->verticalScrollBar()->value();
    for (int row = 1; row <= 31; ++row) {
        SCOPED_TRACE(row);
        KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        ASSERT_EQ(g->row(), row);
        ASSERT_EQ(g->col(), 1);
        expectEditBoxOverCurrentCell(w);
        EXPECT_EQ(w->Text1->text(), row == 1 ? QStringLiteral("24") : longMeasurement(row - 1, 1));
    }
    EXPECT_NE(g->verticalScrollBar()->value(), scrollAt);
    TypeInto(QApplication::focusWidget(), "99");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    QTest::keyClick(QApplication::focusWidget(), 's', Qt::AltModifier); // as X sends it: the text "s"
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.fakes.dialogs.pending() == 0u; }));
    QByteArray expected = image;
    expected.replace(longField(30, 1), 4, "99  ");
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// Scrolling a long class hides the edit box: the cell it lay over shows what
// was typed there at once, and Save stores what the grid shows.
TEST_F(MeasureTest, ScrollingShowsWhatWasTypedInTheCellItHid) {
    constexpr int pupils = 40;
    makeClassTwoLong(pupils);
    frmClassMeasure* w = openByKeys(2);
    platform::GridControl* g = w->Grid1;
    for (int row = 1; row <= 3; ++row) // to pupil 2's Bust
        KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    TypeInto(QApplication::focusWidget(), "55");
    ASSERT_EQ(g->textMatrix(3, 1), longMeasurement(2, 1)); // still in the edit box only
    QScrollBar* bar = g->verticalScrollBar();
    bar->setValue(bar->maximum()); // the bar dragged down
    QApplication::processEvents();
    EXPECT_TRUE(w->Text1->isHidden());
    EXPECT_EQ(g->textMatrix(3, 1), "55");
    EXPECT_EQ(g->textMatrix(4, 1), longMeasurement(3, 1));
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdSave->click();
    env.fakes.dialogs.verifyAllUsed();
    QByteArray expected = image;
    expected.replace(longField(2, 1), 4, "55  ");
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// After Save by Alt+S, Alt+A and another class chosen by the keys, digits typed
// at once go into the first student's Bust, the edit box over it showing what it
// holds; Save stores what the cells show, in the cells shown.
TEST_F(MeasureTest, AnotherClassChosenByKeysTakesTypingInItsOwnCells) {
    constexpr int pupils = 40;
    makeClassTwoLong(pupils);
    frmClassMeasure* w = openByKeys(2);
    platform::GridControl* g = w->Grid1;
    for (int row = 1; row <= 26; ++row) // to pupil 25
        KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    KeyAsX(QApplication::focusWidget(), Qt::Key_Return); // on to Waist
    TypeInto(QApplication::focusWidget(), "88");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    QTest::keyClick(QApplication::focusWidget(), 's', Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.fakes.dialogs.pending() == 0u; }));
    QTest::keyClick(QApplication::focusWidget(), 'a', Qt::AltModifier);
    // The access key clicks its button a moment later, as a click shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->lstClasses->isHidden(); }));
    chooseByKeys(w, 1); // Adams, Gone and Young
    ASSERT_EQ(g->rows(), 4);
    // Nothing shows over the new grid but an edit box over its current cell.
    if (!w->Text1->isHidden())
        expectEditBoxOverCurrentCell(w);
    TypeInto(QApplication::focusWidget(), "77");
    ASSERT_EQ(g->row(), 1);
    ASSERT_EQ(g->col(), 1);
    expectEditBoxOverCurrentCell(w, "77");
    KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    expectEditBoxOverCurrentCell(w);
    EXPECT_EQ(w->Text1->text(), "24"); // Gone's Bust
    TypeInto(QApplication::focusWidget(), "78");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    QTest::keyClick(QApplication::focusWidget(), 's', Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.fakes.dialogs.pending() == 0u; }));
    QByteArray expected = image;
    expected.replace(longField(25, 2), 4, "88  ");
    expectMeasurements(expected, 4, "77  22  26  20  30  48  50  M   x   "); // Adams
    expectMeasurements(expected, 3, "78  22  26  20  30  48  50  M   x   "); // Gone
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// Tab walks the measurement cells, a row's Misc on to the next row's Bust
// (never a name), and past the last row's Misc on to the buttons, the help
// button among them, and round into the grid's first cell; Shift+Tab walks
// back the same way. What is typed in a cell reached by Tab is saved there.
TEST_F(MeasureTest, TabWalksTheCellsAndOnToEveryButton) {
    frmClassMeasure* w = openByKeys(1); // Adams, Gone, Young
    platform::GridControl* g = w->Grid1;
    const auto press = [](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i)
            KeyAsX(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier
                                                                            : Qt::NoModifier);
        QApplication::processEvents();
    };
    const auto expectCell = [&](int row, int col) {
        EXPECT_EQ(g->row(), row);
        EXPECT_EQ(g->col(), col);
        expectEditBoxOverCurrentCell(w);
    };
    press(Qt::Key_Down, 1);
    expectCell(1, 1);
    press(Qt::Key_Tab, 8);
    expectCell(1, 9);
    press(Qt::Key_Tab, 1);
    expectCell(2, 1); // Gone's Bust
    TypeInto(QApplication::focusWidget(), "31");
    press(Qt::Key_Tab, 17);
    expectCell(3, 9);
    EXPECT_EQ(g->textMatrix(2, 1), "31");
    for (QPushButton* b : {w->cmdSelect, w->cmdSave, w->cmdHelp, w->cmdEsc}) {
        SCOPED_TRACE(b->objectName().toStdString());
        press(Qt::Key_Tab, 1);
        EXPECT_EQ(QApplication::focusWidget(), b);
    }
    press(Qt::Key_Tab, 1);
    expectCell(1, 1);

    press(Qt::Key_Backtab, 1);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdEsc);
    press(Qt::Key_Backtab, 3);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdSelect);
    press(Qt::Key_Backtab, 1);
    expectCell(3, 9);
    press(Qt::Key_Backtab, 9);
    expectCell(2, 9);
    press(Qt::Key_Backtab, 8);
    expectCell(2, 1);
    EXPECT_EQ(w->Text1->text(), "31");
    EXPECT_EQ(env.fakes.dialogs.beeps(), 0);

    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    QTest::keyClick(QApplication::focusWidget(), 's', Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.fakes.dialogs.pending() == 0u; }));
    QByteArray expected = image;
    expectMeasurements(expected, 3, "31  22  26  20  30  48  50  M   x   "); // Gone
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), expected);
}

// A name takes no typing: a digit typed with the student column current (the
// arrows reach it from the grid once scrolling has hidden the edit box) beeps
// and changes nothing.
TEST_F(MeasureTest, ADigitTypedOnANameBeeps) {
    makeClassTwoLong(40);
    frmClassMeasure* w = openByKeys(2);
    platform::GridControl* g = w->Grid1;
    KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
    QScrollBar* bar = g->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    ASSERT_TRUE(w->Text1->isHidden());
    ASSERT_EQ(QApplication::focusWidget(), g);
    KeyAsX(g, Qt::Key_Left);
    ASSERT_EQ(g->col(), 0);
    const QList<MeasureRow> before = w->gridRows();
    TypeInto(g, "5");
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
    EXPECT_TRUE(w->gridRows() == before);
    EXPECT_TRUE(w->Text1->isHidden());
}
