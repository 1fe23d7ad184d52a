/*
 * Drives the window that adds students to a class against record files written for each test, then
 * checks the lists it shows and the bytes left on disk. A test writes the classes, then the
 * students, and opens the window by name. Picking a class swaps the picker for the student lists,
 * adding a student writes the student's record and then the class's enrolled count, and Esc
 * leaves, recomputing tuition if someone was added. Dialogs a step should raise are announced to
 * the fake beforehand. The fixture holds one environment and navigator; the recomputation test
 * builds its own pair for each case.
 */
#include "records/enrolment.h"
#include "records/windows/frmAddStudents2Class.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/paths.h"
#include "core/windows/navigator.h"
#include "records/classeswindowhost.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The class numbers fill Classes from slot 1 in the order given, and slot 0 holds the count. A 0
// in the list leaves a gap, and such a caller sets slot 0 itself.
StudentRecord withClasses(int number, const QString& name, std::initializer_list<int> classes) {
    StudentRecord s = makeStudentInClasses(number, name, classes);
    s.Age = QStringLiteral("42"); // what no recomputation here may touch
    return s;
}

// Day, time, price and teacher are the same for each class made here, so only number, description
// and length tell them apart. The final 0 is the enrolled count, which the tests watch rise.
ClassRecord minutesClass(int number, int minutes) {
    return makeClass(number, "Mon", " 5:00P-5:45", QStringLiteral("Class %1").arg(number), "1*175",
                     minutes, "30.00", 0);
}

// The order of the members matters: nav is built from env.state, and members are destroyed in
// reverse, so nav goes while the state it refers to still exists.
struct EnrolmentTest : ::testing::Test {
    SchoolEnv env;
    Navigator nav{env.state};
    // Counts calls of the callback handed to registerWith, so that a test can check that a failure
    // did not end the program.
    int programEnds = 0;

    // The navigator opens the window by its name, so registration has to happen before a test body
    // asks for it.
    void SetUp() override {
        env.ctx.navigator = &nav;
        frmAddStudents2Class::registerWith(nav, env.ctx, [this] { ++programEnds; });
    }
    // Deferred deletions normally wait for an event loop. Sending them here destroys windows
    // already marked for deletion while env and nav are still alive.
    void TearDown() override {
        nav.unload("frmAddStudents2Class");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString path(const char* name) const { return env.school.inYearStudio(name); }
    // Only writes the records and opens nothing, so call it before open(), which fills the picker.
    void classes(const QList<ClassRecord>& records) const {
        env.school.appendRecords(path("CLASS.DAT"), records);
    }
    // The order counts: the records must be on disk before the student file is opened, and the
    // numbers are loaded once both files are open. A failed ASSERT leaves this helper only, not
    // the test that called it.
    void students(const QList<StudentRecord>& records) {
        env.school.appendRecords(path("STUDENTS.DAT"), records);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        LoadStudentNumbers(env.state);
    }
    // Reads the records back from disk, so a test sees what was written and not what the window
    // holds in memory. The index is the place in the file, not the student number.
    QList<StudentRecord> stored() const {
        return env.school.readRecords<StudentRecord>(path("STUDENTS.DAT"));
    }
    // "M" is the caller code, the same one the classes window's menu hands over in the last test.
    frmAddStudents2Class* open() {
        auto* w =
            qobject_cast<frmAddStudents2Class*>(nav.open(nullptr, "frmAddStudents2Class", "M"));
        // The ASSERT macros need a function that returns void, so a missing window is recorded
        // here as a non-fatal failure.
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Texts come back in row order with their padding, so comparing them also checks the sort
    // order and the column widths.
    static QStringList items(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Makes the first entry with this beginning current, without activating it. When none matches,
    // the current row stays as it was and the test is marked as failed.
    static void choose(QListWidget* list, const QString& start) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().startsWith(start)) {
                list->setCurrentRow(i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << start.toStdString();
    }
    // The number is padded to the picker's three columns and closed with a space, so 1 becomes "
    // 1 " and cannot match the entry of class 10 or 11. The double-click handler is then called
    // directly, with no mouse event.
    void pickClass(frmAddStudents2Class* w, int number) {
        choose(w->lstClasses, QString::number(number).rightJustified(3, ' ') + ' ');
        w->lstClasses_DblClick();
    }
    // Needs a class picked first, since the student lists are filled for that class. The match is
    // by the start of the name, so names in one test must differ there.
    void add(frmAddStudents2Class* w, const QString& name) {
        choose(w->lstStudents, name);
        w->lstStudents_DblClick();
    }
};

} // namespace

// The picker as option slot 6 orders it; a deleted class never shows, a
// closed one ends in "*" after its count.
TEST_F(EnrolmentTest, PickerByNumberOrByDayAndTime) {
    ClassRecord jazz = makeClass(4, "Wed", " 6:00P-6:45", "Jazz", "3*186", 0, "40.00", 0);
    // The first argument closes the class. Jazz with 0 enrolled and Tap II with 12 check that the
    // "*" follows counts of one and of two digits.
    jazz.ClassData = ClassRecord::makeClassData(true, 60, Currency::fromUnits(40), 0);
    ClassRecord tap = makeClass(2, "Mon", " 5:00P-5:45", "Tap II", "1*175", 45, "35.00", 12);
    tap.ClassData = ClassRecord::makeClassData(true, 45, Currency::fromUnits(35), 0);
    ClassRecord gone = makeClass(3, "Thu", " 7:00P-7:45", "Tap I", "4*197", 45, "30.00", 0);
    // The description alone marks the class as deleted; its number, day and time stay valid.
    gone.Description = "Deleted";
    classes({makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 1), tap, gone,
             jazz, makeClass(5, "Mon", " 5:00P-5:45", "Pointe", "1*175", 45, "30.00", 0)});
    // One student in no class: the counts shown are the classes' own.
    students({withClasses(90, "Other, Ann", {})});
    const QString one = "  1 Tue  4:00P-4:45   Ballet I       Miss Lee            1";
    const QString two = "  2 Mon  5:00P-5:45   Tap II         Miss Lee            12*";
    const QString four = "  4 Wed  6:00P-6:45   Jazz           Miss Lee            0*";
    const QString five = "  5 Mon  5:00P-5:45   Pointe         Miss Lee            0";
    // Under "1" the order is Monday, Tuesday, Wednesday. Classes 2 and 5 share Monday at 5:00P,
    // and the lower number comes first.
    const struct {
        const char* slot6;
        QStringList lines;
    } cases[] = {{"0", {one, two, four, five}}, {"1", {two, five, one, four}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot6);
        env.state.config.ConfigOptions[6] = c.slot6;
        frmAddStudents2Class* w = open();
        EXPECT_EQ(w->windowTitle(), "Add Students to A Class for 0000-00");
        EXPECT_EQ(items(w->lstClasses), c.lines);
        EXPECT_FALSE(w->lstClasses->isHidden());
        EXPECT_TRUE(w->lstStudents->isHidden());
        // The count covers the records in the file, so the deleted class 3 is in it although the
        // picker shows four lines.
        EXPECT_EQ(env.state.files.ClassCount, 5);
        pickClass(w, 4);
        EXPECT_EQ(w->chosenClass(), 4);
        // Skipping three characters drops the class number, and 32 more take in the day, the time
        // and the description but stop before the teacher.
        EXPECT_EQ(w->Label1->text(), four.mid(3, 32));
        EXPECT_TRUE(w->lstClasses->isHidden());
        w->cmdEsc->click();
        // Esc only hides the window. Unloading it keeps the second pass from checking a window
        // left over from the first.
        nav.unload("frmAddStudents2Class");
    }
}

// Each picker entry is read whole, the teacher and the enrolled count
// included, without the horizontal scroll bar; the window stays on a
// 1024 x 768 screen.
TEST_F(EnrolmentTest, ThePickerShowsWholeEntries) {
    QList<ClassRecord> all;
    // Thirty entries are more than the list can show at once, which brings up the vertical scroll
    // bar. The time, description and teacher are long, to test the width at its tightest.
    for (int n = 1; n <= 30; ++n) {
        ClassRecord c =
            makeClass(n, "Wed", "10:00A-11:30A", "Contemporary I", "3*186", 90, "40.00", 12);
        c.Teacher = QStringLiteral("Maximiliana Worthy");
        all << c;
    }
    classes(all);
    // One student in no class: the counts shown are the classes' own.
    students({withClasses(90, "Other, Ann", {})});
    frmAddStudents2Class* w = open();
    // Lets pending layout and show events run, because the sizes and the scroll bar checked below
    // are settled only then.
    QApplication::processEvents();
    QListWidget* picker = w->lstClasses;
    ASSERT_EQ(picker->count(), 30);
    ASSERT_TRUE(picker->verticalScrollBar()->isVisible()); // it takes its share of the width
    EXPECT_TRUE(picker->item(0)->text().endsWith("Contemporary I Maximiliana Worthy  12"));
    ExpectWholeEntries(picker, w);
    EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
    // Its caption reads whole over it, within the window.
    EXPECT_EQ(w->Label3->text(), "Double-click or press Enter to select a class.");
    // The size hint is the width the text needs, so a narrower label would cut it off. The next
    // check uses the parent's width because a child's geometry is given in its parent's
    // coordinates.
    EXPECT_GE(w->Label3->width(), w->Label3->sizeHint().width());
    EXPECT_LE(w->Label3->geometry().right(), w->Label3->parentWidget()->width());
    for (const QWidget* button : std::initializer_list<const QWidget*>{w->cmdEsc, w->cmdHelp})
        EXPECT_FALSE(picker->geometry().intersects(button->geometry()))
            << button->objectName().toStdString();
}

// Who is listed where: in the class on the right, 25 classes and "t" and a
// blank name nowhere, everyone else on the left by name.
TEST_F(EnrolmentTest, ListMembership) {
    classes({minutesClass(1, 45), minutesClass(2, 45)});
    StudentRecord full = withClasses(5, "Full, Fay", {});
    StudentRecord fullInClass = withClasses(6, "Fuller, Flo", {});
    // Full gets classes 3 to 27 and so is not in class 1; Fuller gets 1 to 25 and is. Neither may
    // be listed, which shows that 25 classes keep a student out of the right-hand list as well.
    for (int k = 1; k <= 25; ++k) {
        full.Classes[static_cast<std::size_t>(k)] = static_cast<int16_t>(k + 2);
        fullInClass.Classes[static_cast<std::size_t>(k)] = static_cast<int16_t>(k);
    }
    full.Classes[0] = fullInClass.Classes[0] = 25;
    StudentRecord gone = withClasses(7, "Gone, Gil", {});
    // The "t" stands first in the codes, with another letter after it.
    gone.Codes = "tB  ";
    // A name that begins with a space counts as blank, even with text after it.
    StudentRecord blank = withClasses(8, " Blank", {});
    // The records are out of name order on purpose. Adams has class 1 in slot 2, so a search of
    // the first slot alone would miss her, while Bo is in class 2 only and belongs on the left.
    students({withClasses(3, "Young, Yul", {}), withClasses(1, "Adams, Amy", {2, 1}), full,
              fullInClass, gone, blank, withClasses(2, "baker, Bo", {2}),
              withClasses(4, "Cole, Cy", {1})});
    frmAddStudents2Class* w = open();
    pickClass(w, 1);
    // The lower-case "baker" stands before "Young", so the sort ignores case; by character code a
    // capital Y would come first. The student number ends the entry on the left and is left out on
    // the right.
    EXPECT_EQ(items(w->lstStudents),
              (QStringList{"baker, Bo              2", "Young, Yul             3"}));
    EXPECT_EQ(items(w->lstInTheClass),
              (QStringList{"Adams, Amy             ", "Cole, Cy               "}));
    EXPECT_FALSE(w->Label2->isHidden());
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

// Slots 4, 0, 7: the class goes into slot 2, the count to 3, and the class's
// enrolled count rises by one; nothing else of either file changes.
TEST_F(EnrolmentTest, AddFillsTheFirstEmptySlot) {
    classes({minutesClass(1, 45), minutesClass(2, 45)});
    StudentRecord s = withClasses(7, "Abcdefghij, Klmnopqr", {4, 0, 7});
    // Two classes are held, 4 in slot 1 and 7 in slot 3; the 0 between them must not be counted.
    s.Classes[0] = 2;
    students({withClasses(1, "Adams, Amy", {}), s});
    const QByteArray classesBefore = env.school.readFile(path("CLASS.DAT"));
    frmAddStudents2Class* w = open();
    pickClass(w, 2);
    // A twenty-character name runs into the number; the entry still finds its student.
    EXPECT_TRUE(items(w->lstStudents).contains("Abcdefghij, Klmnopqr   7"));
    add(w, "Abcdefghij, Klmnopqr");
    EXPECT_TRUE(w->studentAdded());
    EXPECT_EQ(items(w->lstInTheClass), QStringList{"Abcdefghij, Klmnopqr   "});
    EXPECT_EQ(items(w->lstStudents), QStringList{"Adams, Amy             1"});

    StudentRecord expected = s;
    expected.Classes[2] = 2;
    expected.Classes[0] = 3;
    // Comparing the whole file shows that Adams's record and the other fields of student 7 kept
    // their bytes. Student 7 is the second record, so the write must go by place in the file and
    // not by number.
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")),
              withClasses(1, "Adams, Amy", {}).encode() + expected.encode());
    ClassRecord two = minutesClass(2, 45);
    two.Enrolled = 1;
    // The first record must equal its old bytes, and the second a fresh class 2 that differs only
    // in its enrolled count.
    EXPECT_EQ(env.school.readFile(path("CLASS.DAT")),
              classesBefore.left(ClassRecord::Length) + two.encode());
    // A second add in the same open window must build on the count just written, giving 2 and not
    // 1 again.
    add(w, "Adams, Amy");
    EXPECT_EQ(env.school.readRecords<ClassRecord>(path("CLASS.DAT")).at(1).Enrolled, 2);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

// A keyboard user enrols as a mouse user does: down to the class and Enter,
// down to the student and Enter (or Space) adds the student to the class.
TEST_F(EnrolmentTest, TheKeysPickTheClassAndAddTheStudent) {
    classes({minutesClass(1, 45), minutesClass(2, 45)});
    students({withClasses(1, "Adams, Amy", {}), withClasses(2, "Baker, Bo", {})});
    frmAddStudents2Class* w = open();
    w->show();
    // Key presses reach the focused list only in an active window, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(w->focusWidget(), w->lstClasses);
    KeyAsX(w->lstClasses, Qt::Key_Down);
    // No row is current at first, so the first Down goes to row 0 and the second to row 1, which
    // is class 2. The student list below behaves the same way.
    KeyAsX(w->lstClasses, Qt::Key_Down);
    ASSERT_TRUE(w->lstClasses->currentItem()->text().startsWith("  2 "));
    KeyAsX(w->lstClasses, Qt::Key_Return);
    ASSERT_TRUE(w->lstStudents->isVisible());
    // The students' list has the keys, never the Esc button.
    ASSERT_EQ(w->focusWidget(), w->lstStudents);
    KeyAsX(w->lstStudents, Qt::Key_Down);
    KeyAsX(w->lstStudents, Qt::Key_Down);
    ASSERT_EQ(w->lstStudents->currentRow(), 1);
    QTest::keyClick(w->lstStudents, Qt::Key_Space);
    EXPECT_EQ(items(w->lstInTheClass), QStringList{"Baker, Bo              "});
    // Baker has left the list, so Adams at row 0 is the one entry remaining; the row is set again
    // and not assumed.
    w->lstStudents->setCurrentRow(0);
    KeyAsX(w->lstStudents, Qt::Key_Return);
    EXPECT_EQ(stored().at(0).Classes[1], 2);
    EXPECT_EQ(stored().at(1).Classes[1], 2);
    EXPECT_EQ(env.school.readRecords<ClassRecord>(path("CLASS.DAT")).at(1).Enrolled, 2);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

// Nothing is written for a student who is no longer where the list found it,
// nor for a damaged record with no empty slot; a double-click on nothing beeps.
TEST_F(EnrolmentTest, RefusedAddsWriteNothing) {
    classes({minutesClass(1, 45)});
    StudentRecord damaged = withClasses(2, "Baker, Bo", {});
    for (int k = 1; k <= 25; ++k)
        damaged.Classes[static_cast<std::size_t>(k)] = 9;
    // The count claims 3 classes while all 25 slots are taken. The low count keeps the student in
    // the list, so the add gets as far as looking for an empty slot and finds none.
    damaged.Classes[0] = 3;
    students({withClasses(1, "Adams, Amy", {}), damaged});
    frmAddStudents2Class* w = open();
    pickClass(w, 1);
    // Clears both the current row and the selection, so the double-click has no entry to work on.
    w->lstStudents->setCurrentRow(-1);
    w->lstStudents->clearSelection();
    w->lstStudents_DblClick();
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);

    const QByteArray before = env.school.readFile(path("STUDENTS.DAT"));
    const QByteArray classesBefore = env.school.readFile(path("CLASS.DAT"));
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "The class record of Baker, Bo has no empty class slot.");
    add(w, "Baker, Bo");

    // The file changes under the list: Adams is no longer at its place.
    env.school.writeFile(path("STUDENTS.DAT"),
                         withClasses(3, "Cole, Cy", {}).encode() + damaged.encode());
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    // Read after the file is opened again, so the comparison below measures the add alone.
    const QByteArray changed = env.school.readFile(path("STUDENTS.DAT"));
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "can't find Student 1.");
    add(w, "Adams, Amy");
    EXPECT_EQ(env.school.readFile(path("STUDENTS.DAT")), changed);
    // This snapshot was taken before both refused adds, so it shows that neither raised the
    // class's count.
    EXPECT_EQ(env.school.readFile(path("CLASS.DAT")), classesBefore);
    EXPECT_FALSE(w->studentAdded());
    // Confirms that the file really was replaced, without which the "can't find" case would prove
    // nothing.
    EXPECT_NE(before, changed);
}

// A failed write of the class's count comes after the student's: it names
// the file, and the student keeps the class.
TEST_F(EnrolmentTest, FailedClassWriteIsReported) {
    classes({minutesClass(1, 45)});
    students({withClasses(1, "Adams, Amy", {})});
    frmAddStudents2Class* w = open();
    pickClass(w, 1);
    const QByteArray classesBefore = env.school.readFile(path("CLASS.DAT"));
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "CLASS.DAT");
    {
        // Leaves room for exactly one student record, so the student's write succeeds and the
        // class's write that follows is the first to fail. The braces end the shortage before the
        // files are read back.
        DiskFullAfter full(StudentRecord::Length);
        add(w, "Adams, Amy");
    }
    EXPECT_EQ(stored().at(0).Classes[1], 1);
    EXPECT_EQ(env.school.readFile(path("CLASS.DAT")), classesBefore);
    // The failure is reported in a dialog, and the program goes on.
    EXPECT_EQ(programEnds, 0);
}

// Leaving after an add computes every student and family again from the
// scales, "Z" ones included, ages untouched.
TEST_F(EnrolmentTest, LeavingAfterAnAddRecomputesEveryone) {
    // Fourteen lines, 11 up to 24, so line n holds 10 + n and a wrong line shows up as a wrong
    // amount.
    QByteArray scale2;
    for (int b = 1; b <= 14; ++b)
        scale2 += QByteArray::number(10 + b) + "\r\n";
    const struct {
        const char* name;
        QByteArray one, two;
        // students 1..4 and the added 9
        std::array<std::initializer_list<int>, 4> classes;
        std::array<int, 5> tuition;
        int familyTuition;
    } cases[] = {
        {"number of classes",
         "50\r\n45\r\n40\r\n38\r\n36\r\n35\r\n30\r\n42\r\n40\r\n38\r\n36\r\n34\r\n32\r\n30\r\n",
         "",
         {{{1, 4, 5}, {1, 4, 5, 6, 7, 8, 9, 10, 11}, {1}, {1}}},
         {3 * 40, 9 * 30, 50, 50, 50},
         0},
        {"minutes", "", scale2, {{{1}, {3}, {1}, {3}}}, {11, 14 * 24, 11, 14 * 24, 0}, 14 * 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own school, so the scale file and the tuition of one case cannot reach
        // the other.
        SchoolEnv e;
        Navigator n{e.state};
        e.ctx.navigator = &n;
        frmAddStudents2Class::registerWith(n, e.ctx, {});
        QList<ClassRecord> list{minutesClass(1, 45), minutesClass(2, 25), minutesClass(3, 420)};
        for (int k = 4; k <= 11; ++k)
            list << minutesClass(k, 45);
        e.school.appendRecords(e.school.inYearStudio("CLASS.DAT"), list);
        if (!c.one.isEmpty())
            e.school.writeFile(e.school.inYearStudio("TuitionScale.dat"), c.one);
        if (!c.two.isEmpty())
            e.school.writeFile(e.school.inYearStudio("TuitionScale2.dat"), c.two);
        StudentRecord z = withClasses(3, "Cole, Cy", c.classes[2]);
        z.Codes = "Z   ";
        StudentRecord member = withClasses(4, "Dunn, Di", c.classes[3]);
        // The link is stored on both sides: the student names family 1 here, and the family lists
        // student 4 in its first member slot below.
        member.FamilyNumber = 1;
        e.school.appendRecords(e.school.inYearStudio("STUDENTS.DAT"),
                               QList<StudentRecord>{withClasses(1, "Adams, Amy", c.classes[0]),
                                                    withClasses(2, "Baker, Bo", c.classes[1]), z,
                                                    member, withClasses(9, "Zed, Zoe", {})});
        FamilyRecord f;
        f.Number = 1;
        f.Name = "Dunn";
        f.Misc = "Z";
        // Neither case expects 777, so a family that was passed over would show.
        f.Tuition = Currency::fromUnits(777);
        f.Members[1] = 4;
        e.school.appendRecords(e.school.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{f});
        ASSERT_EQ(OpenStudentFile(e.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(e.ctx), Flow::Continue);
        LoadStudentNumbers(e.state);

        auto* w = qobject_cast<frmAddStudents2Class*>(n.open(nullptr, "frmAddStudents2Class", "M"));
        ASSERT_NE(w, nullptr);
        pickClass(w, 2);
        add(w, "Zed, Zoe");
        // The add itself writes the student and the class; the recomputation of everyone happens
        // on leaving, so the files are read only after this click.
        w->cmdEsc->click();
        EXPECT_TRUE(w->isHidden());

        const auto after =
            e.school.readRecords<StudentRecord>(e.school.inYearStudio("STUDENTS.DAT"));
        ASSERT_EQ(after.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(after[i].Tuition, Currency::fromUnits(c.tuition[static_cast<std::size_t>(i)]))
                << i;
            EXPECT_EQ(after[i].Age, "42") << i;
        }
        // Index 4 is student 9, the fifth record. The added class is in slot 1, and its 25 minutes
        // are the student's total.
        EXPECT_EQ(after[4].Classes[1], 2);
        EXPECT_EQ(after[4].ClassMinutes, 25);
        const auto family =
            e.school.readRecords<FamilyRecord>(e.school.inYearStudio("FAMILY.DAT")).at(0);
        EXPECT_EQ(family.Tuition, Currency::fromUnits(c.familyTuition));
        // The family has one member, so its number of classes and its minutes must equal those of
        // student 4, whose record is at index 3.
        EXPECT_EQ(family.MemberClasses, after[3].Classes[0]);
        EXPECT_EQ(family.ClassMinutes, after[3].ClassMinutes);
        EXPECT_TRUE(e.fakes.dialogs.shown().empty());
        // The window works on e and n, which end with this pass, so it is unloaded before they go.
        n.unload("frmAddStudents2Class");
    }
}

// Leaving without an add writes nothing at all, not even the scale files.
TEST_F(EnrolmentTest, LeavingWithoutAnAddChangesNoFile) {
    classes({minutesClass(1, 45)});
    env.school.writeFile(path("TuitionScale.dat"), "50\r\n");
    students({withClasses(1, "Adams, Amy", {1}), withClasses(2, "Baker, Bo", {})});
    // Taken after the setup has opened the data files, so that whatever the opening does to them
    // is not blamed on the window.
    const auto before = env.school.yearStudioFiles();
    frmAddStudents2Class* w = open();
    // Picking a class is not a change in itself; only an add makes leaving write.
    pickClass(w, 1);
    w->cmdEsc->click();
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(env.school.yearStudioFiles(), before);
}

// From the classes window's menu and back to it, enabled again.
TEST_F(EnrolmentTest, OpensFromTheClassesWindowAndReturns) {
    classes({minutesClass(1, 45)});
    students({withClasses(1, "Adams, Amy", {})});
    ClassesWindowHost host(nav, env.ctx);
    frmClasses* classesWindow = host.open();
    ASSERT_NE(classesWindow, nullptr);
    QAction* item = classesWindow->action("mnuAddStudentsToaClass");
    ASSERT_TRUE(item->isEnabled());
    // Goes through the menu action and not open(), so it also covers the classes window's own
    // wiring, the caller code it passes and its being disabled meanwhile.
    item->trigger();
    auto* w = qobject_cast<frmAddStudents2Class*>(nav.window("frmAddStudents2Class"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(classesWindow->isEnabled());
    EXPECT_EQ(env.state.handOver.CallerCode, "M");
    pickClass(w, 1);
    add(w, "Adams, Amy");
    w->cmdEsc->click();
    EXPECT_TRUE(classesWindow->isEnabled());
    EXPECT_TRUE(classesWindow->isVisible());
    // The class began with 0 enrolled, so the "1" shows that the classes window takes up the new
    // count on return.
    EXPECT_EQ(classesWindow->lblNumInClass->text(), "1");
}
