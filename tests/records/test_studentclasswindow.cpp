/*
 * Tests adding a student to classes and dropping them through the student record window, checking
 * both the controls and the bytes in the data files. The fixture builds classes, students and one
 * family in memory; load() writes them to disk, opens the family file and shows the window, so a
 * test changes records or settings before calling it. Dialog answers are queued on the fake
 * services before the click that raises the box. Afterwards the stored records are read back and
 * compared with copies edited by hand, because one change of enrolment touches the student, the
 * class count and the family totals together.
 */
#include "core/data/familyfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/settings.h"
#include "core/windows/clicklabel.h"
#include "core/windows/twips.h"
#include "records/classdata.h"
#include "records/studentschool.h"
#include "records/windows/frmSRD.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/places.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Takes whole units, so units(90) is the amount the window shows as 90.00.
Currency units(int n) {
    return Currency::fromUnits(n);
}

// Classes 1..6: Ballet 45 min, Tap 60 (comment "Level 2"), Jazz 30, Modern
// closed, a deleted class, Hip Hop 90. In name order: Ann and Ben of family 3
// (classes 1 and 2), Cal in 1, 6 and 3, Dee with "Z" in class 1, Fay in 25 classes.
class StudentClassWindowTest : public ::testing::Test {
protected:
    // Fills memory and writes no record files, which leaves each test free to alter classes,
    // students or state before load().
    void SetUp() override {
        school.applyTo(state);
        ClassRecord tap = makeClass(2, "Mon", " 5:00P- 6:00", "Tap II", "1*175", 60, "35.00", 1);
        // Indexes ClassComments below, where entry 2 is "Level 2"; the add message quotes that
        // text.
        tap.setCommentIndex(2);
        ClassRecord closed = makeClass(4, "Thu", " 7:00P- 7:45", "Modern", "4*197", 45, "25.00", 0);
        // Replaces the packed data to mark the class closed, so minutes and price are given again
        // here and match the 45 and 25.00 above.
        closed.ClassData = ClassRecord::makeClassData(true, 45, units(25), 0);
        ClassRecord deleted = makeClass(5, "Fri", " 7:00P- 7:45", "Deleted", "5*197", 45, "0", 0);
        // Class n sits at index n - 1, in this list and in the stored file. The last argument is
        // the enrolled count and agrees with the students below: class 1 has 3, for Ann, Cal and
        // Dee.
        classes = {makeClass(1, "Tue", " 4:00P- 4:45", "Ballet I", "2*164", 45, "30.00", 3),
                   tap,
                   makeClass(3, "Wed", " 6:00P- 6:30", "Jazz", "3*186", 30, "40.00", 1),
                   closed,
                   deleted,
                   makeClass(6, "Sat", "10:00A-11:30", "Hip Hop", "6*100", 90, "50.00", 1)};
        StudentRecord ann = enrolled(makeStudent(11, "Able, Ann"), {1}, 45);
        // Ann's tuition agrees with the scale below: one class at 50.
        ann.FamilyNumber = 3;
        ann.Tuition = units(50);
        StudentRecord ben = enrolled(makeStudent(12, "Able, Ben"), {2}, 60);
        ben.FamilyNumber = 3;
        // The classes are stored out of number order, so that slot order and the order on screen
        // differ. Minutes are 45 + 90 + 30 = 165 and tuition is 3 x 40 = 120.
        StudentRecord cal = enrolled(makeStudent(13, "Cole, Cal"), {1, 6, 3}, 165);
        cal.Tuition = units(120);
        StudentRecord dee = enrolled(makeStudent(14, "Dunn, Dee"), {1}, 45);
        dee.Codes = QStringLiteral("Z   ");
        QList<int> all;
        // Numbers 101 to 125 have no record in the class file, which ends at 6; they are there to
        // fill the schedule to its limit of 25.
        for (int c = 101; c <= 125; ++c)
            all << c;
        StudentRecord fay = enrolled(makeStudent(15, "Fell, Fay"), all, 0);
        // Kept in name order, so an index here is also the index that show() passes to the name
        // box.
        students = {ann, ben, cal, dee, fay};
        FamilyRecord f;
        f.Number = 3;
        f.Name = QStringLiteral("Able, Ann");
        f.Misc = QStringLiteral("--");
        // Member slots are filled from 1. The totals that follow are Ann and Ben together: 2
        // classes and 45 + 60 = 105 minutes.
        f.Members[1] = 11;
        f.Members[2] = 12;
        f.MemberClasses = 2;
        f.ClassMinutes = 105;
        // Deliberately no product of the scale, which gives 2 x 80 = 160 for two classes, so a
        // recomputed family tuition can't be mistaken for the old one.
        f.Tuition = units(777);
        family = f;
        // Scale 1: students 50 45 40 38 35 33 30, families (2..8) 80 75 70 65 60 55 50.
        const int s[] = {50, 45, 40, 38, 35, 33, 30};
        const int fr[] = {80, 75, 70, 65, 60, 55, 50};
        // The student rates are indexed by number of classes from 1, the family rates from 2. A
        // rate is charged per class: 3 classes cost 3 x 40 = 120, and 4 in a family cost 4 x 70 =
        // 280.
        for (int i = 0; i < 7; ++i) {
            state.tuition.StudentTuitionRates[static_cast<std::size_t>(i + 1)] = units(s[i]);
            state.tuition.FamilyTuitionRates[static_cast<std::size_t>(i + 2)] = units(fr[i]);
        }
        state.files.ClassComments = {" ", "Level 1", "Level 2", "by Audition"};
    }

    // Slot 0 holds the number of classes and the class numbers follow from slot 1. Slots past the
    // new list aren't cleared, so a record that had more classes must be emptied first, as
    // expectedStudent does.
    static StudentRecord enrolled(StudentRecord r, const QList<int>& classList, int minutes) {
        int slot = 0;
        for (int c : classList)
            r.Classes[static_cast<std::size_t>(++slot)] = static_cast<int16_t>(c);
        r.Classes[0] = static_cast<int16_t>(slot);
        r.ClassMinutes = static_cast<int16_t>(minutes);
        return r;
    }

    // The files written, the family file opened as at start-up, the window loaded and shown.
    std::unique_ptr<frmSRD> load() {
        school.appendRecords(path("CLASS.DAT"), classes);
        school.appendRecords(path("STUDENTS.DAT"), students);
        school.appendRecords(path("FAMILY.DAT"), QList<FamilyRecord>{family});
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        auto w = std::make_unique<frmSRD>(ctx);
        EXPECT_EQ(w->Form_Load(), Flow::Continue);
        w->show();
        return w;
    }
    QString path(const char* name) const { return school.inYearStudio(QString::fromLatin1(name)); }
    // Reads the file afresh on each call, so a test sees what was saved and not what the window
    // holds in memory.
    QList<StudentRecord> storedStudents() const {
        return school.readRecords<StudentRecord>(path("STUDENTS.DAT"));
    }
    QList<ClassRecord> storedClasses() const {
        return school.readRecords<ClassRecord>(path("CLASS.DAT"));
    }
    FamilyRecord storedFamily() const {
        return school.readRecords<FamilyRecord>(path("FAMILY.DAT")).at(0);
    }
    // The record as set up, with its enrolment changed.
    StudentRecord expectedStudent(int index, const QList<int>& classList, int minutes,
                                  Currency tuition) const {
        StudentRecord r = students[index];
        // Clears the old class numbers; otherwise a dropped class would linger beyond the new
        // count and spoil the byte comparison.
        r.Classes = {};
        r = enrolled(r, classList, minutes);
        r.Tuition = tuition;
        return r;
    }
    void show(frmSRD& w, int nameIndex) { w.cboName_Click(nameIndex); }
    // Finds the first line containing the text. A miss fails the test but still returns the first
    // line, so the caller can go on; with an empty list that is null.
    static QListWidgetItem* rowHolding(QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().contains(text))
                return list->item(i);
        }
        ADD_FAILURE() << "no line holds " << text.toStdString();
        return list->item(0);
    }
    // Makes the line current and then emits the signal itself, so no mouse position or scrolling
    // is involved.
    static void doubleClick(QListWidget* list, const QString& text) {
        QListWidgetItem* item = rowHolding(list, text);
        list->setCurrentItem(item);
        emit list->itemDoubleClicked(item);
    }
    // Sends a key event to the list, so it is the window's handling of Enter that is tested, a
    // different path from the double-click.
    static void pressEnter(QListWidget* list, const QString& text) {
        list->setCurrentItem(rowHolding(list, text));
        QTest::keyClick(list, Qt::Key_Return);
    }
    // True in both adding and dropping, since it looks just at what the two modes share. isHidden
    // reads a control's own state, whether or not the window itself is showing.
    bool editingClasses(const frmSRD& w) const {
        return !w.Label7->isHidden() && !w.cboName->isEnabled() && !w.txtSRD[0]->isEnabled() &&
               w.cmdAdd->isHidden();
    }
    // Stricter than the opposite of editingClasses: the picker, Quit and All must be hidden again
    // and the schedule enabled, so a mode that was only half left fails here.
    bool normalMode(const frmSRD& w) const {
        return w.Label7->isHidden() && w.cboName->isEnabled() && w.txtSRD[0]->isEnabled() &&
               !w.cmdAdd->isHidden() && w.lstClasses->isHidden() && w.cmdCancel->isHidden() &&
               w.cmdAll->isHidden() && w.lstSchedule->isEnabled();
    }
    QStringList lines(const QListWidget* l) const {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }

    SchoolFixture school;
    ProgramState state;
    FakeServices fakes;
    // Built from state and fakes, so it must stay declared after them; members are initialised in
    // the order of declaration.
    AppContext ctx{state, fakes.services()};
    QList<ClassRecord> classes;
    QList<StudentRecord> students;
    FamilyRecord family;
};

} // namespace

TEST_F(StudentClassWindowTest, AddingByDoubleClickKeepsEverythingInStep) {
    auto w = load();
    // Loading shows the first student by name, so index 0 of the stored records is the one being
    // edited.
    ASSERT_EQ(w->cboName->currentText(), "Able, Ann");
    w->cmdAdd->click();
    ASSERT_TRUE(editingClasses(*w));
    EXPECT_FALSE(w->lstClasses->isHidden());
    EXPECT_FALSE(w->cmdCancel->isHidden());
    EXPECT_FALSE(w->cmdMenu[1]->isEnabled());
    // Every class but the deleted one; the closed one marked.
    ASSERT_EQ(w->lstClasses->count(), 5);
    // Modern is the fourth line, because the deleted class 5 comes after it and is left out.
    EXPECT_TRUE(w->lstClasses->item(3)->text().endsWith('*'));

    // The expected text needs to be just a part of the message. The name, stored as "Able, Ann",
    // is turned round, and the class comment stands in brackets.
    fakes.dialogs.expectMessage(
        "Add Another Class?", Answer::Yes,
        "Mon  5:00P- 6:00  Tap II\r\nhas been added to Ann Able's "
        "schedule.\r\n\r\n(Level 2)\r\n\r\nDo you want to add another class?");
    doubleClick(w->lstClasses, "Tap II");
    // Still picking: the fields stay disabled while the student is shown again.
    EXPECT_TRUE(editingClasses(*w));
    // Two classes at the rate for two: 2 x 45 = 90. The record is already on disk at this point,
    // before picking has ended.
    EXPECT_EQ(w->txtSRD[FieldTuition]->text(), "90.00");
    EXPECT_EQ(storedStudents()[0].encode(), expectedStudent(0, {1, 2}, 105, units(90)).encode());

    // Jazz was given no comment, so the brackets stand empty. Answering No ends the picking.
    fakes.dialogs.expectMessage("Add Another Class?", Answer::No, "()");
    doubleClick(w->lstClasses, "Jazz");
    EXPECT_TRUE(normalMode(*w));
    EXPECT_TRUE(w->cmdMenu[1]->isEnabled());

    // Three classes at 40 make 120, and 45 + 60 + 30 minutes make 135.
    EXPECT_EQ(storedStudents()[0].encode(),
              expectedStudent(0, {1, 2, 3}, 135, units(120)).encode());
    for (int i : {1, 2, 3, 4})
        EXPECT_EQ(storedStudents()[i].encode(), students[i].encode()) << i;
    // Tap and Jazz gain one student each, from 1 to 2; the other four classes must come back byte
    // for byte.
    QList<ClassRecord> expectedClasses = classes;
    expectedClasses[1].Enrolled = 2;
    expectedClasses[2].Enrolled = 2;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(storedClasses()[i].encode(), expectedClasses[i].encode()) << i + 1;
    // The family: two classes and 90 minutes more; 4 x the family rate for 4.
    FamilyRecord f = family;
    f.MemberClasses = 4;
    f.ClassMinutes = 195;
    f.Tuition = units(4 * 70);
    EXPECT_EQ(storedFamily().encode(), f.encode());
    // 135 minutes divided by 60 are 2.25 hours, shown with two digits before the point.
    EXPECT_EQ(w->lblWhatClasses->text(), "Schedule: 3 Classes (135 minutes - 02.25 hours)");
    EXPECT_EQ(w->lstSchedule->count(), 3);
}

// The schedule and the class picker show a teacher's name whole, all 18
// letters of the field, and a blank stands before the class count; each line
// reads whole in its list.
TEST_F(StudentClassWindowTest, TeacherNamesStandWholeApartFromTheCount) {
    classes[0].Teacher = QStringLiteral("Ms. Sarah Klein");    // 15
    classes[0].Enrolled = 42;
    classes[0].Studio = QStringLiteral("Studio B");
    classes[5].Teacher = QStringLiteral("Mrs. Anna Petrovic"); // 18, the whole field
    auto w = load();
    show(*w, 2); // Cal: classes 1, 6 and 3
    ASSERT_EQ(w->lstSchedule->count(), 3);
    // The 15-letter name is padded to 18 and followed by one blank, so the count 42 starts in the
    // same column as the 01 after the 18-letter name below.
    EXPECT_EQ(rowHolding(w->lstSchedule, "Ballet I")->text().toStdString(),
              "  1 Tue  4:00P- 4:45  Ballet I       Ms. Sarah Klein    42 B ");
    EXPECT_EQ(rowHolding(w->lstSchedule, "Hip Hop")->text().toStdString(),
              "  6 Sat 10:00A-11:30  Hip Hop        Mrs. Anna Petrovic 01 A1");
    // The picker's lines are already filled in while it is still hidden, before Add is clicked.
    EXPECT_TRUE(rowHolding(w->lstClasses, "Hip Hop")->text().contains("Mrs. Anna Petrovic 01 A1"));
    w->show();
    // The lists are measured once the window is really on screen and laid out. The picker gets its
    // check after Add has opened it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ExpectWholeEntries(w->lstSchedule, w.get());
    w->cmdAdd->click();
    ASSERT_FALSE(w->lstClasses->isHidden());
    ExpectWholeEntries(w->lstClasses, w.get());
}

// The two refusals differ in cause, a closed class and one the student already has, but neither
// may end the picking or write anything.
TEST_F(StudentClassWindowTest, PickerRefusalsStayInClassEditing) {
    auto w = load();
    w->cmdAdd->click();
    fakes.dialogs.expectMessage("Class Selection Problem", Answer::OK,
                                "Sorry, this Class is CLOSED.");
    doubleClick(w->lstClasses, "Modern");
    fakes.dialogs.expectMessage("Class Selection Problem", Answer::OK,
                                "Ann Able\r\nis already in Class 1.");
    doubleClick(w->lstClasses, "Ballet I");
    EXPECT_TRUE(editingClasses(*w));
    EXPECT_EQ(storedStudents()[0].encode(), students[0].encode());
    EXPECT_EQ(storedClasses()[3].Enrolled, 0);
    // Esc leaves the class list; the window stays.
    w->Command1->click();
    EXPECT_TRUE(normalMode(*w));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(StudentClassWindowTest, EnterInTheClassListAsksThenAddsAsADoubleClickDoes) {
    auto w = load();
    show(*w, 2); // Cal: 3 classes
    w->cmdAdd->click();
    // Enter asks first, whereas a double-click adds at once. No leaves class editing altogether
    // instead of going back to the picker.
    fakes.dialogs.expectMessage("Add A Class", Answer::No,
                                "Add Tap II Mon 5:00P- 6:00, to Cal Cole's schedule?");
    pressEnter(w->lstClasses, "Tap II");
    EXPECT_TRUE(normalMode(*w));
    EXPECT_EQ(storedStudents()[2].encode(), students[2].encode());

    w->cmdAdd->click();
    // Two boxes follow one key press: the question, then the report that offers another class.
    fakes.dialogs.expectMessage("Add A Class", Answer::Yes, "Add Tap II")
        .expectMessage("Add Another Class?", Answer::No, "has been added to Cal Cole's schedule.");
    pressEnter(w->lstClasses, "Tap II");
    EXPECT_TRUE(normalMode(*w));
    // The new class goes into the next free slot, after 1, 6 and 3. Minutes are 165 + 60 = 225 and
    // tuition is 4 x 38 = 152.
    EXPECT_EQ(storedStudents()[2].encode(),
              expectedStudent(2, {1, 6, 3, 2}, 225, units(4 * 38)).encode());
    EXPECT_EQ(storedClasses()[1].Enrolled, 2);
    // One box from the first round and two from the second. The size is asserted before the first
    // one is looked at.
    ASSERT_EQ(fakes.dialogs.shown().size(), 3u);
    EXPECT_EQ(fakes.dialogs.shown()[0].defaultButton, 2); // No is the default
}

// The student scale has seven rates, so an eighth class is charged at the seventh rate, for all
// eight: 8 x 30 = 240.
TEST_F(StudentClassWindowTest, ScaleOneStepsAndTheFullSchedule) {
    // A student with 6 classes gets 7 x 30; with 7, 8 x 30.
    students[2] = enrolled(students[2], {101, 102, 103, 104, 105, 106}, 0);
    // Made anew, and not from the existing record, because Dee's "Z" code would keep her tuition
    // from being recomputed.
    students[3] = enrolled(makeStudent(14, "Dunn, Dee"), {101, 102, 103, 104, 105, 106, 107}, 0);
    auto w = load();
    for (auto [index, tuition] : {std::pair{2, "210.00"}, std::pair{3, "240.00"}}) {
        show(*w, index);
        w->cmdAdd->click();
        // With no text given, just the title and the answer matter here.
        fakes.dialogs.expectMessage("Add Another Class?", Answer::No);
        doubleClick(w->lstClasses, "Jazz");
        EXPECT_EQ(w->txtSRD[FieldTuition]->text(), tuition);
    }
    EXPECT_EQ(storedStudents()[2].Tuition, units(210));
    EXPECT_EQ(storedStudents()[3].Tuition, units(240));

    // 25 classes: refused before any editing.
    show(*w, 4);
    fakes.dialogs.expectMessage("Adding A Class Problem", Answer::OK,
                                "Fay Fell\r\nis in the maximum 25 classes.");
    w->cmdAdd->click();
    EXPECT_TRUE(normalMode(*w));
}

TEST_F(StudentClassWindowTest, TheAlternateMethodTakesTypedNumbers) {
    // Option 7 set to "1" chooses the alternate method, where Add asks for class numbers in a box
    // instead of opening the picker.
    state.config.ConfigOptions[7] = "1";
    QList<int> most;
    for (int c = 101; c <= 124; ++c)
        most << c;
    // One place is left below the limit of 25, so typing two classes must be refused even though
    // the first alone would fit.
    students[4] = enrolled(makeStudent(15, "Fell, Fay"), most, 0); // 24 classes
    auto w = load();
    show(*w, 1); // Ben: class 2
    // A colon separates the class numbers, so this adds classes 3 and 6 in one go.
    fakes.dialogs.expectInput("Add What Class(es)?", QStringLiteral("3:6"),
                              "put\r\nBen Able.\r\n\r\nTo add the student to more than one class");
    w->cmdAdd->click();
    // Minutes are 60 + 30 + 90 = 180 and tuition is 3 x 40 = 120. The family goes from 2 to 4
    // classes and from 105 to 225 minutes.
    EXPECT_EQ(storedStudents()[1].encode(),
              expectedStudent(1, {2, 3, 6}, 180, units(3 * 40)).encode());
    FamilyRecord f = family;
    f.MemberClasses = 4;
    f.ClassMinutes = 225;
    f.Tuition = units(4 * 70);
    EXPECT_EQ(storedFamily().encode(), f.encode());
    EXPECT_TRUE(normalMode(*w));

    // A closed class after an open one: the first stays added.
    show(*w, 2); // Cal: 1, 6, 3
    // Typed numbers are handled one after another, so a refusal doesn't undo what was added before
    // it: class 2 lands in slot 4 and the count becomes 4.
    fakes.dialogs.expectInput("Add What Class(es)?", QStringLiteral("2:4"))
        .expectMessage("Class Selection Problem", Answer::OK, "Sorry, Class  4 is CLOSED.");
    w->cmdAdd->click();
    EXPECT_EQ(storedStudents()[2].Classes[4], 2);
    EXPECT_EQ(storedStudents()[2].Classes[0], 4);

    struct Refused {
        int student;
        const char* typed;
        const char* title;
        const char* says;
    };
    // In order: 24 + 2 classes pass the limit of 25, class 9 is beyond the six on file, class 5 is
    // deleted, and Ben is in class 2 already.
    const Refused refusals[] = {
        {4, "1:2", "Brelvano Data Entry Problem",
         "You are adding this student to too many classes."},
        {1, "9", "Brelvano Data Entry Problem", "You entered a class that does not exist."},
        {1, "5", "Class Selection Problem", "Sorry, Class  5 has been deleted."},
        {1, "2", "Class Selection Problem", "Ben Able\r\nis already in Class 2."},
    };
    for (const Refused& r : refusals) {
        show(*w, r.student);
        // Taken anew for each entry, since earlier steps in this test have changed both files.
        const QByteArray before =
            school.readFile(path("STUDENTS.DAT")) + school.readFile(path("CLASS.DAT"));
        fakes.dialogs.expectInput("Add What Class(es)?", QString::fromLatin1(r.typed))
            .expectMessage(r.title, Answer::OK, QString::fromLatin1(r.says));
        w->cmdAdd->click();
        EXPECT_EQ(school.readFile(path("STUDENTS.DAT")) + school.readFile(path("CLASS.DAT")),
                  before)
            << r.typed;
    }
    // Nothing typed: nothing asked, nothing changed.
    fakes.dialogs.expectInput("Add What Class(es)?", std::nullopt);
    w->cmdAdd->click();
}

TEST_F(StudentClassWindowTest, DroppingTheSecondOfThreeByDoubleClickAndByEnter) {
    auto w = load();
    show(*w, 2); // Cal: 1, 6, 3 - shown in sort-key order 1, 3, 6
    EXPECT_TRUE(lines(w->lstSchedule)[2].contains("Hip Hop"));
    w->cmdDrop->click();
    EXPECT_FALSE(w->cmdAll->isHidden());
    EXPECT_FALSE(w->cmdCancel->isHidden());
    EXPECT_TRUE(w->lstSchedule->isEnabled());
    EXPECT_FALSE(w->cboName->isEnabled());
    // Hip Hop is the third line on screen but sits in the second slot of the record; slot 3 is
    // Jazz. The drop has to go by class number, not by line.
    doubleClick(w->lstSchedule, "Hip Hop");
    EXPECT_TRUE(normalMode(*w));
    // The gap in the slots is closed up, {1, 6, 3} becoming {1, 3}. Minutes are 165 - 90 = 75 and
    // tuition is 2 x 45 = 90.
    EXPECT_EQ(storedStudents()[2].encode(), expectedStudent(2, {1, 3}, 75, units(90)).encode());
    EXPECT_EQ(storedClasses()[5].Enrolled, 0);
    // Outside drop mode a double-click on the schedule does nothing.
    doubleClick(w->lstSchedule, "Jazz");
    EXPECT_EQ(storedStudents()[2].Classes[0], 2);

    w->cmdDrop->click();
    // As with adding, Enter asks before it drops, and No returns to the normal mode with the
    // record untouched.
    fakes.dialogs.expectMessage("Drop A Class", Answer::No,
                                "Drop Jazz Wed 6:00P- 6:30, from Cal Cole's schedule?");
    pressEnter(w->lstSchedule, "Jazz");
    EXPECT_TRUE(normalMode(*w));
    EXPECT_EQ(storedStudents()[2].Classes[0], 2);

    w->cmdDrop->click();
    fakes.dialogs.expectMessage("Drop A Class", Answer::Yes);
    pressEnter(w->lstSchedule, "Ballet I");
    EXPECT_TRUE(normalMode(*w));
    // One class remains, 30 minutes at the single rate of 50. Class 1 goes from 3 students to 2.
    EXPECT_EQ(storedStudents()[2].encode(), expectedStudent(2, {3}, 30, units(50)).encode());
    EXPECT_EQ(storedClasses()[0].Enrolled, 2);
}

TEST_F(StudentClassWindowTest, DroppingAllRecountsTheFamily) {
    auto w = load(); // Ann shown
    w->cmdDrop->click();
    fakes.dialogs.expectMessage("Drop All Classes?", Answer::Yes,
                                "Drop Ann Able from ALL classes?");
    w->cmdAll->click();
    EXPECT_TRUE(normalMode(*w));
    // Ann had just class 1, so nothing remains: no classes, no minutes and a tuition of zero.
    EXPECT_EQ(storedStudents()[0].encode(), expectedStudent(0, {}, 0, Currency()).encode());
    EXPECT_EQ(storedClasses()[0].Enrolled, 2);
    FamilyRecord f = family;
    // What is left is Ben's one class of 60 minutes, from 2 classes and 105 minutes less Ann's 45.
    f.MemberClasses = 1;
    f.ClassMinutes = 60;
    f.Tuition = Currency(); // one class in the family: nothing by scale 1
    EXPECT_EQ(storedFamily().encode(), f.encode());
    // With no classes, the part about minutes and hours isn't shown.
    EXPECT_EQ(w->lblWhatClasses->text(), "Schedule: 0 Classes");
    // A family member's posting buttons stay off.
    EXPECT_FALSE(w->cmdMenu[0]->isEnabled());
    EXPECT_TRUE(w->cmdMenu[1]->isEnabled());
}

TEST_F(StudentClassWindowTest, QuitAndEscLeaveDropModeUnchanged) {
    auto w = load();
    show(*w, 2);
    // One copy serves for the whole test, as none of the three ways out of drop mode may write to
    // either file.
    const QByteArray before =
        school.readFile(path("STUDENTS.DAT")) + school.readFile(path("CLASS.DAT"));
    w->cmdDrop->click();
    fakes.dialogs.expectMessage("Drop All Classes?", Answer::No);
    w->cmdAll->click(); // No runs Quit
    EXPECT_TRUE(normalMode(*w));
    w->cmdDrop->click();
    w->cmdCancel->click();
    EXPECT_TRUE(normalMode(*w));
    EXPECT_EQ(school.readFile(path("STUDENTS.DAT")) + school.readFile(path("CLASS.DAT")), before);

    // Esc in drop mode runs Quit, then leaves for the main window.
    w->cmdDrop->click();
    w->Command1->click();
    // The window is closed but its object lives on in w, so the controls can still be asked for
    // their own state.
    EXPECT_TRUE(w->Label7->isHidden() && w->cmdCancel->isHidden() && w->cmdAll->isHidden() &&
                !w->cmdAdd->isHidden());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(school.readFile(path("STUDENTS.DAT")) + school.readFile(path("CLASS.DAT")), before);
}

// With the class file cut within a record (said once already, as the start
// says it) no drop asks anything or changes anything: the class file's box is
// shown again each time, the window is back in its normal mode, and no file
// has changed.
struct HeldClassFileDrop {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // blanks.
    const char* what;
    bool cutInDropMode; // else before Drop is clicked
    // A plain function pointer, so the lambdas in the table must capture nothing; the window comes
    // in as the argument.
    void (*drop)(frmSRD&);
};

// The base fixture takes no parameter, so the parameter interface is mixed in here, which TEST_P
// needs.
class DropWhileTheClassFileIsHeld : public StudentClassWindowTest,
                                    public ::testing::WithParamInterface<HeldClassFileDrop> {};

TEST_P(DropWhileTheClassFileIsHeld, SaysSoAndAsksNothing) {
    const HeldClassFileDrop& c = GetParam();
    auto w = load();
    show(*w, 2); // Cal, in three classes
    const QString classFile = path("CLASS.DAT");
    // The row and the All button act in drop mode, so for those cases the mode is entered while
    // the file is still whole.
    if (c.cutInDropMode) {
        w->cmdDrop->click();
        ASSERT_TRUE(editingClasses(*w));
    }
    // Cuts into the last record. The 30 bytes removed and the 50 left over, which the message
    // reports, make up one record of 80.
    school.writeFile(classFile, school.readFile(classFile).chopped(30));
    fakes.dialogs.expectMessage("Class File Problem", Answer::OK, "CLASS.DAT");
    EXPECT_FALSE(ClassesToComputeFrom(ctx)); // said once, as at the start
    // Checked here and again in each round, so that a box that failed to appear can't be made up
    // for by a later one.
    fakes.dialogs.verifyAllUsed();
    const QByteArray before = school.readFile(path("STUDENTS.DAT")) +
                              school.readFile(path("FAMILY.DAT")) + school.readFile(classFile);
    for (int time = 0; time < 2; ++time) {
        fakes.dialogs.expectMessage("Class File Problem", Answer::OK,
                                    "It ends with 50 bytes that are not a whole");
        // A second time in drop mode is refused at the button.
        if (time == 0)
            c.drop(*w);
        else
            w->cmdDrop->click();
        fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(normalMode(*w));
    }
    EXPECT_EQ(school.readFile(path("STUDENTS.DAT")) + school.readFile(path("FAMILY.DAT")) +
                  school.readFile(classFile),
              before);
    // Compares the first 19 characters, which is the count of classes without the minutes and
    // hours after it.
    EXPECT_EQ(w->lblWhatClasses->text().left(19), "Schedule: 3 Classes");
}

// Covers the four ways to start or carry out a drop: the button, All, a double-click and Enter.
// The last two take the first line of the schedule.
INSTANTIATE_TEST_SUITE_P(
    Table, DropWhileTheClassFileIsHeld,
    ::testing::Values(
        HeldClassFileDrop{"Drop", false, [](frmSRD& w) { w.cmdDrop->click(); }},
        HeldClassFileDrop{"All", true, [](frmSRD& w) { w.cmdAll->click(); }},
        HeldClassFileDrop{"DoubleClick", true,
                          [](frmSRD& w) {
                              w.lstSchedule->setCurrentRow(0);
                              emit w.lstSchedule->itemDoubleClicked(w.lstSchedule->item(0));
                          }},
        HeldClassFileDrop{"Enter", true,
                          [](frmSRD& w) {
                              w.lstSchedule->setCurrentRow(0);
                              QTest::keyClick(w.lstSchedule, Qt::Key_Return);
                          }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(StudentClassWindowTest, AnExemptStudentKeepsTuitionOnADefaultAdd) {
    auto w = load();
    show(*w, 3); // Dee, "Z"
    w->cmdAdd->click();
    fakes.dialogs.expectMessage("Add Another Class?", Answer::No);
    doubleClick(w->lstClasses, "Jazz");
    // The class and its minutes are added, 45 + 30 = 75, but the tuition stays as it was instead
    // of becoming 2 x 45 = 90.
    EXPECT_EQ(storedStudents()[3].encode(),
              expectedStudent(3, {1, 3}, 75, students[3].Tuition).encode());
}

TEST_F(StudentClassWindowTest, TheMethodToggleIsSaved) {
    ASSERT_TRUE(
        ReadConfigurationLines(SplitTextLines(StartingConfiguration(school.dataRoot())), state));
    // Applied again after SetUp, because the starting configuration has just been read into the
    // same state.
    school.applyTo(state);
    auto w = load();
    fakes.dialogs.expectMessage("Add A Class Method", Answer::Yes,
                                "The current method is the default method.\r\n\r\nDo you wish to "
                                "change to the alternate method?");
    w->action("mnuAddMethod")->trigger();
    EXPECT_EQ(state.config.ConfigOptions[7], "1");
    const QStringList saved = ReadTextLines(school.inProgram("BVWStud.ini"));
    // Guards the index below: the setting is the 22nd line of the saved file.
    ASSERT_GE(saved.size(), 22);
    EXPECT_EQ(saved[21], "AddStud2Class=1");
    fakes.dialogs.expectMessage("Add A Class Method", Answer::No,
                                "The current method is the alternate method.");
    w->action("mnuAddMethod")->trigger();
    EXPECT_EQ(state.config.ConfigOptions[7], "1");
}

TEST_F(StudentClassWindowTest, AnEditAfterRefreshKeepsTheRecomputedTuition) {
    // The same numbers as in SetUp, seven student rates and then seven family rates, one to a
    // line.
    school.writeFile(
        path("TuitionScale.dat"),
        "50\r\n45\r\n40\r\n38\r\n35\r\n33\r\n30\r\n80\r\n75\r\n70\r\n65\r\n60\r\n55\r\n50\r\n");
    students[2].Tuition = units(12); // out of step: 3 classes are 120
    auto w = load();
    show(*w, 2);
    // Showing a student doesn't recompute anything; the stored amount appears as it is until
    // Refresh is run.
    EXPECT_EQ(w->txtSRD[FieldTuition]->text(), "12.00");
    w->action("mnuRefresh")->trigger();
    EXPECT_EQ(w->txtSRD[FieldTuition]->text(), "120.00");
    EXPECT_EQ(w->lblWhatClasses->text(), "Schedule: 3 Classes (165 minutes - 02.75 hours)");
    w->txtSRD[FieldAddress]->setText("99 Elm St");
    // Saving an unrelated field writes the whole record, so a stale 12 kept from before the
    // refresh would come back here.
    w->SaveStudentRecord();
    EXPECT_EQ(storedStudents()[2].Tuition, units(120));
    EXPECT_TRUE(storedStudents()[2].Address.startsWith("99 Elm St"));
    EXPECT_EQ(w->action("mnuRefresh")->shortcut(), QKeySequence("Shift+F5"));
}

TEST_F(StudentClassWindowTest, TheTotalCostOfTheClasses) {
    auto w = load();
    show(*w, 2);
    // Adds the classes' own prices, 30 + 50 + 40 = 120, and not the scale, although 3 x 40 happens
    // to give the same sum.
    fakes.dialogs.expectMessage("Total Cost of Classes - FYI", Answer::OK,
                                "The total cost of this student's classes is $120.00.\r\n\r\n"
                                "This is the total of the price");
    emit w->StatusBar1[5]->clicked();
}

TEST_F(StudentClassWindowTest, ClassEditingMovesTheFocusThroughNoFieldAndPutsTheButtonsBack) {
    state.config.ConfigOptions[5] = "11"; // the tuition field's help reminder is on
    auto w = load();
    w->activateWindow();
    // A control reports the focus only in the active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Qt passes the focus along when the control holding it is disabled. Starting from the name
    // box, which Add disables, shows whether a field is entered on the way.
    w->cboName->setFocus();
    w->cmdAdd->click();                // no field gets the focus: no reminder box
    EXPECT_TRUE(editingClasses(*w));
    for (QLineEdit* t : w->txtSRD)
        EXPECT_FALSE(t->isEnabled());
    EXPECT_FALSE(w->cmdMenu[1]->isEnabled());
    w->cmdCancel->click();
    EXPECT_TRUE(normalMode(*w));
    EXPECT_TRUE(w->cmdMenu[1]->isEnabled());
    EXPECT_TRUE(w->cboName->hasFocus());
    w->cmdDrop->click();
    // The focus goes to the schedule, so Enter can drop the current line straight away.
    EXPECT_TRUE(w->lstSchedule->hasFocus());
    w->cmdCancel->click();
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

// Class editing opens the class list over the disabled fields: no other
// control moves, and the window keeps the size it was given however often
// adding or dropping starts and ends.
TEST_F(StudentClassWindowTest, ClassEditingMovesNoControlAndKeepsTheWindowsSize) {
    auto w = load();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    show(*w, 2); // Cal, three classes
    // The places before any editing, against which each later state is compared; taking them once
    // lets a small shift in each round add up and show.
    const WindowPlaces normal = PlacesOf(w.get());
    EXPECT_EQ(normal.window.width(), twipsToPixels(9650));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            SCOPED_TRACE("+ Add");
            w->cmdAdd_Click();
            const WindowPlaces adding = PlacesOf(w.get());
            ExpectSamePlaces(normal, adding);
            // An empty rectangle intersects nothing, so the picker must be present before its
            // place is compared with the others.
            ASSERT_TRUE(adding.controls.contains("lstClasses"));
            ASSERT_TRUE(adding.controls.contains("Label7"));
            const QRect list = adding.controls["lstClasses"];
            EXPECT_TRUE(QRect(QPoint(), adding.window.size()).contains(list));
            for (const char* other : {"lstSchedule", "cmdCancel", "Label7", "cboName"})
                EXPECT_FALSE(list.intersects(adding.controls[other])) << other;
            // The fields, locked meanwhile, look locked: the tuition's own green too.
            for (QLineEdit* box : w->txtSRD) {
                EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
                // Compared with the application's own colour for a disabled box, so a text colour
                // set on one field must not reach its disabled state.
                EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Text),
                          QApplication::palette(box).color(QPalette::Disabled, QPalette::Text))
                    << box->objectName().toStdString();
            }
        }
        w->cmdCancel_Click();
        ExpectSamePlaces(normal, PlacesOf(w.get()));
        {
            SCOPED_TRACE("- Drop");
            w->cmdDrop_Click();
            const WindowPlaces dropping = PlacesOf(w.get());
            ExpectSamePlaces(normal, dropping);
            EXPECT_TRUE(dropping.controls.contains("cmdAll"));
        }
        w->cmdCancel_Click();
        const WindowPlaces after = PlacesOf(w.get());
        ExpectSamePlaces(normal, after);
        EXPECT_EQ(after.controls, normal.controls); // the schedule line is back, the hint gone
    }
}
