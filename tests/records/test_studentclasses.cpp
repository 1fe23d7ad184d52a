/*
 * Exercises adding, dropping and refusing a student's classes against class, student and family
 * record files in a test school folder. A typical test fills the rate tables, alters the
 * environment's records in memory, calls open() to write them out, takes a StudentEnrolment from
 * the stored student and runs one operation with a saver callback. It then rereads the files and
 * compares them with worked figures, often as whole encoded records so that a stray change to
 * another field shows too. Changes to the record lists have to come before open(), because that
 * call is what puts them on disk. The slot and number-parsing tests need no files and work on
 * plain values.
 */
#include "records/studentclasses.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/familyrecord.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

Currency units(int n) {
    return Currency::fromUnits(n);
}

// Builds a schedule in the layout the tests expect: slot 0 holds the count and the classes start
// at slot 1. slotsOf({7, 9}) gives 2, 7, 9 and zeros after that. A 0 in the list is counted like
// any class, so a test that wants a hole has to correct slot 0 itself.
ClassSlots slotsOf(std::initializer_list<int> classes) {
    ClassSlots s{};
    int i = 0;
    for (int c : classes)
        s[static_cast<std::size_t>(++i)] = c;
    s[0] = i;
    return s;
}

// Classes 1..6 of 45, 60, 30, 45, 45 and 90 minutes; 4 is closed and 5 deleted.
// Two students of family 3 (Ann in class 1, Ben in class 2) and a student alone.
struct ClassesEnv : SchoolEnv {
    // Only fills the lists in memory; no file exists until open(). Class n sits at index n - 1
    // here and at record n in the file, so the order of the list matters. The last argument of
    // makeClass is the enrolled count, which starts at 1 for classes 1 and 2 to match Ann and Ben.
    ClassesEnv() {
        ClassRecord closed = makeClass(4, "Thu", " 7:00P- 7:45", "Modern", "4*197", 45, "25.00", 0);
        // Replaces the packed class data with one whose first argument is true, which is what
        // makes class 4 closed; length and price stay as makeClass was given them.
        closed.ClassData = ClassRecord::makeClassData(true, 45, units(25), 0);
        ClassRecord deleted = makeClass(5, "Fri", " 7:00P- 7:45", "Deleted", "5*197", 45, "0", 0);
        classes = {makeClass(1, "Tue", " 4:00P- 4:45", "Ballet I", "2*164", 45, "30.00", 1),
                   makeClass(2, "Mon", " 5:00P- 6:00", "Tap II", "1*175", 60, "35.00", 1),
                   makeClass(3, "Wed", " 6:00P- 6:30", "Jazz", "3*186", 30, "40.00", 0),
                   closed,
                   deleted,
                   makeClass(6, "Sat", "10:00A-11:30", "Hip Hop", "6*100", 90, "50.00", 0)};
        StudentRecord ann = makeStudent(11, "Able, Ann");
        ann.FamilyNumber = 3;
        ann.Classes[0] = 1;
        ann.Classes[1] = 1;
        ann.ClassMinutes = 45;
        ann.Tuition = units(50);
        StudentRecord ben = makeStudent(12, "Able, Ben");
        ben.FamilyNumber = 3;
        ben.Classes[0] = 1;
        ben.Classes[1] = 2;
        ben.ClassMinutes = 60;
        StudentRecord cal = makeStudent(13, "Cole, Cal");
        students = {ann, ben, cal};
        FamilyRecord f;
        f.Number = 3;
        f.Name = QStringLiteral("Able, Ann");
        f.Misc = QStringLiteral("--");
        f.Members[1] = 11;
        f.Members[2] = 12;
        f.MemberClasses = 2;
        // Agrees with the members: Ann's 45 minutes plus Ben's 60, over two classes.
        f.ClassMinutes = 105;
        // No rate in either scale leads to 777, so finding it after an operation proves the family
        // tuition was not recalculated.
        f.Tuition = units(777);
        // A second family with the same figures but no members. It is stored first, so family 3 is
        // record 2, and code that mistook a family number for a record position would touch the
        // wrong record or none.
        FamilyRecord other = f;
        other.Number = 8;
        other.Members = {};
        families = {other, f};
    }

    // Scale 1: students 50 45 40 38 35 33 30, families (2..8) 80 75 70 65 60 55 50.
    void useScale1() {
        // The index into each table is the number of classes, so student rates start at 1 and
        // family rates at 2. The rate applies to every class held: three classes in a family cost
        // 3 x 75 = 225.
        const int s[] = {50, 45, 40, 38, 35, 33, 30};
        const int f[] = {80, 75, 70, 65, 60, 55, 50};
        for (int i = 0; i < 7; ++i) {
            state.tuition.StudentTuitionRates[static_cast<std::size_t>(i + 1)] = units(s[i]);
            state.tuition.FamilyTuitionRates[static_cast<std::size_t>(i + 2)] = units(f[i]);
        }
    }
    // Scale 2: band b pays 10 + b a half hour.
    void useScale2() {
        for (int b = 1; b <= 14; ++b)
            state.tuition.MinuteTuitionRates[static_cast<std::size_t>(b)] = units(10 + b);
    }

    // Writes the lists to disk first, then opens the files, then builds the number lists from
    // them; each step needs the one before. Kept apart from the constructor so that a test can
    // still change records and rates, and because ASSERT macros do not work in a constructor.
    void open() {
        school.appendRecords(classPath(), classes);
        school.appendRecords(studentPath(), students);
        school.appendRecords(familyPath(), families);
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        LoadStudentNumbers(state);
        BuildFamilyNumbers(state);
    }

    QString classPath() const { return school.inYearStudio("CLASS.DAT"); }
    QString studentPath() const { return school.inYearStudio("STUDENTS.DAT"); }
    QString familyPath() const { return school.inYearStudio("FAMILY.DAT"); }
    // This and the next two readers load the records from disk by path on each call, so they show
    // what was really written and not what the open files or the state hold in memory.
    QList<ClassRecord> storedClasses() const {
        return school.readRecords<ClassRecord>(classPath());
    }
    QList<StudentRecord> storedStudents() const {
        return school.readRecords<StudentRecord>(studentPath());
    }
    FamilyRecord storedFamily() const {
        // Index 1 is family 3, since family 8 was stored ahead of it.
        return school.readRecords<FamilyRecord>(familyPath()).at(1);
    }

    // The enrolment of the student at a position, as the window holds it.
    StudentEnrolment enrolmentAt(int position) const {
        // Positions count from 1 as in the record file, while the list counts from 0. The data
        // comes from disk, so open() must have run.
        const StudentRecord r = storedStudents().at(position - 1);
        StudentEnrolment e;
        for (std::size_t i = 0; i < e.schedule.size(); ++i)
            e.schedule[i] = r.Classes[i];
        e.minutes = r.ClassMinutes;
        e.tuition = r.Tuition;
        // One Z anywhere among the codes makes the student exempt, as in "AZ  ".
        e.exempt = r.Codes.contains(QLatin1Char('Z'));
        e.familyNumber = r.FamilyNumber;
        return e;
    }
    // Writes the student back with the enrolment, every other field as stored.
    SaveEnrolment saverAt(int position) {
        // The callback holds a pointer to this environment and must not outlive it. It returns
        // false when the record can not be read or written, which tells the operation to stop.
        return [this, position](const StudentEnrolment& e) {
            // Counted before the read, so a failed attempt counts as well; zero means the
            // operation never asked for a save.
            ++saves;
            if (!GetStudent(state, position))
                return false;
            // GetStudent has just loaded this shared record and PutStudent writes it back.
            // Rereading it first is what keeps the fields outside the enrolment as they are on
            // disk.
            StudentRecord& r = state.files.StudentRec;
            for (std::size_t i = 0; i < e.schedule.size(); ++i)
                r.Classes[i] = static_cast<int16_t>(e.schedule[i]);
            r.ClassMinutes = static_cast<int16_t>(e.minutes);
            r.Tuition = e.tuition;
            return PutStudent(ctx, position) == Flow::Continue;
        };
    }

    // After open() these lists keep the values as first written, so tests also use them as the
    // starting point for expected records.
    QList<ClassRecord> classes;
    QList<StudentRecord> students;
    QList<FamilyRecord> families;
    int saves = 0;
};

} // namespace

TEST(StudentClassSlots, PutAndRemoveKeepTheUsedSlotsInFront) {
    ClassSlots s = slotsOf({7, 3, 9});
    ASSERT_TRUE(RemoveClassFromSlots(s, 3));
    // The comparison covers the whole array, so the slot freed at the end must be back to 0 and
    // not keep a second copy of 9.
    EXPECT_EQ(s, slotsOf({7, 9}));
    EXPECT_FALSE(RemoveClassFromSlots(s, 3));
    // Empty slots hold 0, yet 0 is never taken for a class: it can be neither removed nor found.
    EXPECT_FALSE(RemoveClassFromSlots(s, 0));
    ASSERT_TRUE(PutClassInSlots(s, 4));
    EXPECT_EQ(s, slotsOf({7, 9, 4}));
    EXPECT_TRUE(HoldsClass(s, 4));
    EXPECT_FALSE(HoldsClass(s, 0));

    // The last slot emptied by a drop from a full schedule; a full one takes nothing.
    ClassSlots full{};
    for (int i = 1; i <= 25; ++i)
        full[static_cast<std::size_t>(i)] = i;
    full[0] = 25;
    EXPECT_FALSE(PutClassInSlots(full, 30));
    // Dropping the first class moves the other 24 down one slot, so class 25 lands in slot 24 and
    // slot 25 becomes empty.
    ASSERT_TRUE(RemoveClassFromSlots(full, 1));
    EXPECT_EQ(full[0], 24);
    EXPECT_EQ(full[24], 25);
    EXPECT_EQ(full[25], 0);
    // A new class goes into the first empty slot, even one left inside.
    ClassSlots gap = slotsOf({5, 0, 6});
    // slotsOf counted the hole as a class; two real ones are held. The put then has to search for
    // the empty slot, as going by the count alone would overwrite the 6 in slot 3.
    gap[0] = 2;
    ASSERT_TRUE(PutClassInSlots(gap, 8));
    EXPECT_EQ(gap[2], 8);
    EXPECT_EQ(gap[0], 3);
}

TEST(StudentClassSlots, TypedClassNumbers) {
    // Each part between colons is cut to three characters, so 1234 reads as 123, and text that is
    // no number gives 0. A trailing colon adds a 0, but empty input gives an empty list. Zero and
    // negative numbers come through here; RefuseTypedClass is where 0 gets turned down.
    const std::pair<const char*, QList<int>> cases[] = {
        {"16:4:26", {16, 4, 26}},   {"5:9", {5, 9}},  {"7", {7}},        {"", {}},
        {"12:100:3", {12, 100, 3}}, {"5: 9", {5, 9}}, {"5:", {5, 0}},    {"abc", {0}},
        {"3:1234", {3, 123}},       {"8.7", {8}},     {"-2:4", {-2, 4}},
    };
    for (const auto& [typed, numbers] : cases)
        EXPECT_EQ(ParseClassNumbers(QString::fromLatin1(typed)), numbers) << typed;
}

TEST(StudentClasses, AddingWritesTheClassTheStudentAndTheFamily) {
    ClassesEnv env;
    env.useScale1();
    env.open();
    const QList<StudentRecord> before = env.storedStudents();
    StudentEnrolment ann = env.enrolmentAt(1);

    ASSERT_TRUE(AddClassToStudent(env.ctx, ann, 2, AddMethod::Default, env.saverAt(1)));

    // Only the enrolled count of class 2 changed in the class file.
    QList<ClassRecord> classes = env.classes;
    classes[1].Enrolled = 2;
    EXPECT_EQ(env.storedClasses().size(), classes.size());
    for (int i = 0; i < classes.size(); ++i)
        EXPECT_EQ(env.storedClasses()[i].encode(), classes[i].encode()) << i + 1;
    // The student: schedule, minutes and 2 x 45 - every other byte as it was.
    StudentRecord expected = before[0];
    expected.Classes[0] = 2;
    expected.Classes[2] = 2;
    // Ann's 45 minutes plus the 60 of class 2.
    expected.ClassMinutes = 105;
    expected.Tuition = units(90);
    EXPECT_EQ(env.storedStudents()[0].encode(), expected.encode());
    EXPECT_EQ(env.storedStudents()[1].encode(), before[1].encode());
    // The family: one class and 60 minutes more, 3 x the family rate for 3.
    FamilyRecord fam = env.families[1];
    fam.MemberClasses = 3;
    fam.ClassMinutes = 165;
    fam.Tuition = units(225);
    EXPECT_EQ(env.storedFamily().encode(), fam.encode());
    // The enrolment passed in is updated along with the files, so the caller can go on showing it
    // without a reload.
    EXPECT_EQ(ann.tuition, units(90));
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST(StudentClasses, ScaleOneTuitionAsClassesAreAdded) {
    // classes before -> tuition after one more
    const std::pair<int, int> cases[] = {{0, 50}, {1, 90}, {5, 198}, {6, 210}, {7, 240}};
    // The new count picks the rate for all classes: the sixth class gives 6 x 33 = 198, the
    // seventh 7 x 30 = 210. The table ends at seven, and an eighth class still pays that last
    // rate, 8 x 30 = 240.
    for (auto [before, tuition] : cases) {
        SCOPED_TRACE(before);
        ClassesEnv env;
        env.useScale1();
        StudentRecord& cal = env.students[2];
        // Fillers numbered from 101 are not in the class file. They serve because scale 1 goes by
        // the number of classes held, not by their records.
        for (int i = 1; i <= before; ++i)
            cal.Classes[static_cast<std::size_t>(i)] = static_cast<int16_t>(100 + i);
        cal.Classes[0] = static_cast<int16_t>(before);
        env.open();
        StudentEnrolment e = env.enrolmentAt(3);
        ASSERT_TRUE(AddClassToStudent(env.ctx, e, 3, AddMethod::Default, env.saverAt(3)));
        EXPECT_EQ(env.storedStudents()[2].Tuition, units(tuition));
        EXPECT_EQ(env.storedStudents()[2].Classes[0], before + 1);
        EXPECT_EQ(env.storedStudents()[2].Classes[static_cast<std::size_t>(before + 1)], 3);
    }
}

TEST(StudentClasses, ScaleTwoBandsForStudentAndFamily) {
    // Weekly minutes after adding the 45-minute class -> tuition (half hours x band rate).
    const std::pair<int, int> cases[] = {
        {45, 1 * 11}, {60, 2 * 12}, {419, 13 * 23}, {420, 14 * 24}};
    // The band is the number of whole half hours: 45 minutes fall in band 1, and 419 in band 13,
    // for 13 x 23. One minute more reaches band 14, the last one filled by useScale2.
    for (auto [minutes, tuition] : cases) {
        SCOPED_TRACE(minutes);
        ClassesEnv env;
        env.useScale1(); // scale 2 stands when both are in use
        env.useScale2();
        // Student and family start from the same minutes, 45 short of the target, so both must end
        // on the same minutes and the same tuition. The stored sum counts here, not the lengths of
        // the classes held.
        env.students[1].ClassMinutes = static_cast<int16_t>(minutes - 45);
        env.families[1].ClassMinutes = static_cast<int16_t>(minutes - 45);
        env.open();
        StudentEnrolment ben = env.enrolmentAt(2);
        ASSERT_TRUE(AddClassToStudent(env.ctx, ben, 1, AddMethod::Default, env.saverAt(2)));
        EXPECT_EQ(env.storedStudents()[1].ClassMinutes, minutes);
        EXPECT_EQ(env.storedStudents()[1].Tuition, units(tuition));
        EXPECT_EQ(env.storedFamily().ClassMinutes, minutes);
        EXPECT_EQ(env.storedFamily().Tuition, units(tuition));
    }
}

TEST(StudentClasses, DroppingTheSecondOfThreeClasses) {
    ClassesEnv env;
    env.useScale1();
    StudentRecord& cal = env.students[2];
    cal.Classes[0] = 3;
    cal.Classes[1] = 1;
    cal.Classes[2] = 6;
    cal.Classes[3] = 3;
    // The sum of classes 1, 6 and 3: 45 + 90 + 30. Dropping class 6 leaves 75 minutes and two
    // classes at 45 each.
    cal.ClassMinutes = 165;
    env.classes[5].Enrolled = 4;
    env.open();
    const StudentRecord before = env.storedStudents()[2];
    StudentEnrolment e = env.enrolmentAt(3);

    ASSERT_TRUE(DropClassFromStudent(env.ctx, e, 6, env.saverAt(3)));

    StudentRecord expected = before;
    expected.Classes[0] = 2;
    // Class 3 moves up from the third slot to close the gap, and its old slot is cleared.
    expected.Classes[2] = 3;
    expected.Classes[3] = 0;
    expected.ClassMinutes = 75;
    expected.Tuition = units(90);
    EXPECT_EQ(env.storedStudents()[2].encode(), expected.encode());
    EXPECT_EQ(env.storedClasses()[5].Enrolled, 3);
    EXPECT_EQ(env.storedClasses()[0].Enrolled, 1);
    // Not a family member: no family record touched.
    EXPECT_EQ(env.storedFamily().encode(), env.families[1].encode());
    // A class the student does not hold changes nothing.
    EXPECT_FALSE(DropClassFromStudent(env.ctx, e, 6, env.saverAt(3)));
    EXPECT_EQ(env.storedClasses()[5].Enrolled, 3);
}

TEST(StudentClasses, ADropNeverTakesACountOrMinutesBelowZero) {
    ClassesEnv env;
    env.students[1].ClassMinutes = 20; // stored short of the class's 60 minutes
    // Each stored figure is smaller than what the drop takes off: 20 - 60 for the student, 10 - 60
    // for the family and 0 - 1 for both counts. All must stop at 0.
    env.classes[1].Enrolled = 0;
    env.families[1].ClassMinutes = 10;
    env.families[1].MemberClasses = 0;
    env.open();
    StudentEnrolment ben = env.enrolmentAt(2);
    ASSERT_TRUE(DropClassFromStudent(env.ctx, ben, 2, env.saverAt(2)));
    EXPECT_EQ(env.storedClasses()[1].Enrolled, 0);
    EXPECT_EQ(env.storedStudents()[1].ClassMinutes, 0);
    EXPECT_EQ(env.storedStudents()[1].Classes[0], 0);
    EXPECT_EQ(env.storedFamily().ClassMinutes, 0);
    EXPECT_EQ(env.storedFamily().MemberClasses, 0);
    // No scale in use: the tuition is left as it was.
    EXPECT_EQ(env.storedStudents()[1].Tuition, env.students[1].Tuition);
}

TEST(StudentClasses, DroppingAllRecountsTheFamilyFromItsMembers) {
    ClassesEnv env;
    env.useScale1();
    StudentRecord& ann = env.students[0];
    ann.Classes[0] = 2;
    ann.Classes[2] = 3;
    ann.ClassMinutes = 75;
    // Taking Ann's two classes and 75 minutes off these figures would leave 7 and 924. Only a
    // recount over the members reaches Ben's 1 and 60.
    env.families[1].MemberClasses = 9; // out of step before the drop
    env.families[1].ClassMinutes = 999;
    env.classes[2].Enrolled = 1;
    env.open();
    const StudentRecord before = env.storedStudents()[0];
    StudentEnrolment e = env.enrolmentAt(1);

    ASSERT_TRUE(DropAllClassesOfStudent(env.ctx, e, env.saverAt(1)));

    StudentRecord expected = before;
    expected.Classes = {};
    expected.ClassMinutes = 0;
    expected.Tuition = Currency();
    EXPECT_EQ(env.storedStudents()[0].encode(), expected.encode());
    EXPECT_EQ(env.storedClasses()[0].Enrolled, 0);
    EXPECT_EQ(env.storedClasses()[2].Enrolled, 0);
    EXPECT_EQ(env.storedClasses()[1].Enrolled, 1); // Ben's class
    FamilyRecord fam = env.families[1];
    fam.MemberClasses = 1; // Ben's one class
    fam.ClassMinutes = 60;
    fam.Tuition = Currency(); // scale 1 gives a family of one class nothing
    EXPECT_EQ(env.storedFamily().encode(), fam.encode());
}

TEST(StudentClasses, AlternateMethodKeepsTheFamilyCountsAndChargesScaleOneOnly) {
    ClassesEnv env;
    env.useScale1();
    env.useScale2();
    // The leading Z marks the family as exempt, which a default add would respect by keeping the
    // stored tuition.
    env.families[1].Misc = QStringLiteral("Z exempt");
    env.open();
    StudentEnrolment ann = env.enrolmentAt(1);
    ASSERT_TRUE(AddClassToStudent(env.ctx, ann, 6, AddMethod::Alternate, env.saverAt(1)));
    const FamilyRecord fam = env.storedFamily();
    EXPECT_EQ(fam.MemberClasses, 3);
    // The 105 stored minutes plus the 90 of class 6.
    EXPECT_EQ(fam.ClassMinutes, 195);
    EXPECT_EQ(fam.Tuition, units(225)); // 3 x 75 by scale 1, exempt or not
    EXPECT_EQ(env.storedStudents()[0].ClassMinutes, 135);
    EXPECT_EQ(env.storedStudents()[0].Tuition, units(4 * 14)); // scale 2: 135 min, band 4
}

// Who keeps the tuition: a "Z" student or family on a default add and a single
// drop; nobody on drop All (student 0) or an alternate add.
TEST(StudentClasses, ExemptionsByOperation) {
    // An add of class 3 brings Ann to two classes, 2 x 45 = 90, and the family to three, 3 x 75 =
    // 225. A drop of class 1 leaves Ann with none and the family with Ben's one class, for which
    // there is no family rate, so both come to 0. That is why "kept" needs -1 and can not be
    // written as 0.
    enum class Op { DefaultAdd, AlternateAdd, Drop, DropAll };
    struct Case {
        Op op;
        bool studentExempt, familyExempt;
        int studentTuition, familyTuition; // -1: kept as stored
    };
    // Ann holds class 1 (45 min), Ben class 2; scale 1 only.
    const Case cases[] = {
        {Op::DefaultAdd, false, false, 90, 225}, {Op::DefaultAdd, true, true, -1, -1},
        {Op::DefaultAdd, true, false, -1, 225},  {Op::DefaultAdd, false, true, 90, -1},
        {Op::Drop, false, false, 0, 0},          {Op::Drop, true, true, -1, -1},
        {Op::DropAll, true, true, 0, 0},         {Op::AlternateAdd, true, true, 90, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.op) << c.studentExempt << c.familyExempt);
        ClassesEnv env;
        env.useScale1();
        if (c.studentExempt)
            env.students[0].Codes = QStringLiteral("AZ  ");
        if (c.familyExempt)
            env.families[1].Misc = QStringLiteral("Z");
        env.open();
        StudentEnrolment ann = env.enrolmentAt(1);
        bool done = false;
        switch (c.op) {
        case Op::DefaultAdd:
            done = AddClassToStudent(env.ctx, ann, 3, AddMethod::Default, env.saverAt(1));
            break;
        case Op::AlternateAdd:
            done = AddClassToStudent(env.ctx, ann, 3, AddMethod::Alternate, env.saverAt(1));
            break;
        case Op::Drop:
            done = DropClassFromStudent(env.ctx, ann, 1, env.saverAt(1));
            break;
        case Op::DropAll:
            done = DropAllClassesOfStudent(env.ctx, ann, env.saverAt(1));
            break;
        }
        ASSERT_TRUE(done);
        // The fallbacks 50 and 777 are the tuitions the environment stored for Ann and her family.
        EXPECT_EQ(env.storedStudents()[0].Tuition,
                  c.studentTuition < 0 ? units(50) : units(c.studentTuition));
        EXPECT_EQ(env.storedFamily().Tuition,
                  c.familyTuition < 0 ? units(777) : units(c.familyTuition));
    }
}

TEST(StudentClasses, AFailedWriteStopsWhereItHappens) {
    // A class the file does not hold: said, and nothing written.
    {
        ClassesEnv env;
        env.open();
        // The three files are joined into one byte string, so a single comparison shows that none
        // of them changed.
        const QByteArray before = env.school.readFile(env.classPath()) +
                                  env.school.readFile(env.studentPath()) +
                                  env.school.readFile(env.familyPath());
        StudentEnrolment ann = env.enrolmentAt(1);
        const StudentEnrolment kept = ann;
        env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "CLASS.DAT");
        EXPECT_FALSE(AddClassToStudent(env.ctx, ann, 9, AddMethod::Default, env.saverAt(1)));
        // The class is looked up before the student is saved, so an unknown class never reaches
        // the callback and leaves the enrolment in memory unchanged too.
        EXPECT_EQ(env.saves, 0);
        EXPECT_EQ(ann.schedule, kept.schedule);
        EXPECT_EQ(env.school.readFile(env.classPath()) + env.school.readFile(env.studentPath()) +
                      env.school.readFile(env.familyPath()),
                  before);
    }
    // The student could not be written: the family is left alone.
    {
        ClassesEnv env;
        env.open();
        StudentEnrolment ann = env.enrolmentAt(1);
        EXPECT_FALSE(AddClassToStudent(env.ctx, ann, 2, AddMethod::Default,
                                       [](const StudentEnrolment&) { return false; }));
        EXPECT_EQ(env.storedFamily().encode(), env.families[1].encode());
    }
    // The family record can not be read: said, naming the file, and nothing written to it.
    {
        ClassesEnv env;
        env.open();
        // A folder can not be read as a record file, so reads through this handle fail. It is
        // swapped in after open(), which leaves the number lists built and the real family file
        // intact for storedFamily() to read.
        const QString folder = env.school.inYearStudio("NotAFile");
        ASSERT_TRUE(QDir().mkpath(folder));
        env.state.files.FamilyFile = std::make_unique<TypedRecordFile<FamilyRecord>>(folder);
        StudentEnrolment ann = env.enrolmentAt(1);
        // The message gives the usual file name although the handle now points at a folder called
        // otherwise.
        env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "FAMILY.DAT");
        EXPECT_FALSE(DropClassFromStudent(env.ctx, ann, 1, env.saverAt(1)));
        EXPECT_EQ(env.storedFamily().encode(), env.families[1].encode());
        // The student is saved before the family is updated, so a family failure makes the call
        // return false but does not undo the drop in the student file.
        EXPECT_EQ(env.storedStudents()[0].Classes[0], 0); // the student was written before
    }
}

TEST(StudentClasses, TypedClassesAreRefusedWithTheirBoxes) {
    ClassesEnv env;
    env.open();
    const ClassSlots ann = slotsOf({1});
    const QString name = QStringLiteral("Ann Able");
    struct Case {
        int number;
        const char* title;
        const char* says;
    };
    const Case cases[] = {
        {0, "Brelvano Data Entry Problem", "You entered a class that does not exist."},
        {7, "Brelvano Data Entry Problem", "You entered a class that does not exist."},
        {5, "Class Selection Problem", "Sorry, Class  5 has been deleted."},
        {4, "Class Selection Problem", "Sorry, Class  4 is CLOSED."},
        {1, "Class Selection Problem", "Ann Able\r\nis already in Class 1."},
    };
    // True means refused, with the box already shown. The 6 is the highest class number in the
    // file, so 0 and 7 fall outside the range and get the same text.
    for (const Case& c : cases) {
        env.fakes.dialogs.expectMessage(c.title, Answer::OK, QString::fromLatin1(c.says));
        EXPECT_TRUE(RefuseTypedClass(env.ctx, c.number, 6, ann, name)) << c.number;
    }
    // Class 2 exists, is open and is not in Ann's schedule, so it passes, and no box is expected
    // for it.
    EXPECT_FALSE(RefuseTypedClass(env.ctx, 2, 6, ann, name));
}

TEST(StudentClasses, FamilyNumbersFromTheFamilyFile) {
    ClassesEnv env;
    env.open();
    // The list is indexed by record position, with slot 0 as filler: record 1 is family 8 and
    // record 2 is family 3, in file order and not sorted.
    EXPECT_EQ(env.state.files.FamilyNumbers, std::vector<int>({0, 8, 3}));
}
