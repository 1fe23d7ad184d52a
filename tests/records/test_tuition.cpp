#include "records/classdata.h"
#include "records/tuition.h"

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/storedfields.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/values/legacy.h"

#include "records/classedit.h"
#include "records/studentclasses.h"
#include "records/studentfields.h"
#include "support/longnumbers.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <functional>
#include <map>
#include <vector>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

Currency units(int n) {
    return Currency::fromUnits(n);
}

// Student rates 50 45 40 38 36 35 30; family rates (2..8) 42 40 38 36 34 32 30.
const char* const kScale1 =
    "50\r\n45\r\n40\r\n38\r\n36\r\n35\r\n30\r\n42\r\n40\r\n38\r\n36\r\n34\r\n32\r\n30\r\n";
// Band b pays 10 + b a half hour: 11, 12, .. 24.
QByteArray scale2File() {
    QByteArray out;
    for (int b = 1; b <= 14; ++b)
        out += QByteArray::number(10 + b) + "\r\n";
    return out;
}

StudentRecord student(int number, std::initializer_list<int> classes,
                      const QString& codes = QStringLiteral("%"),
                      Currency tuition = Currency::fromUnits(999)) {
    StudentRecord s;
    s.Number = static_cast<int16_t>(number);
    s.Name = QStringLiteral("Student, No%1").arg(number);
    s.Codes = codes;
    s.Tuition = tuition;
    s.BirthDate = legacy::toDayNumber(QDate(2015, 9, 3));
    s.Age = QStringLiteral("99");
    int slot = 0;
    for (int c : classes)
        s.Classes[++slot] = static_cast<int16_t>(c);
    s.Classes[0] = static_cast<int16_t>(slot);
    return s;
}

FamilyRecord family(int number, std::initializer_list<int> members,
                    const QString& misc = QStringLiteral("--")) {
    FamilyRecord f;
    f.Number = static_cast<int16_t>(number);
    f.Name = QStringLiteral("Family, No%1").arg(number);
    f.Misc = misc;
    f.Tuition = Currency::fromUnits(777);
    int slot = 0;
    for (int m : members)
        f.Members[++slot] = static_cast<int16_t>(m);
    return f;
}

ClassRecord danceClass(int minutes) {
    ClassRecord c;
    c.Description = QStringLiteral("Class");
    c.ClassData = ClassRecord::makeClassData(false, minutes, Currency(), 0);
    return c;
}

struct TuitionEnv : test::SchoolEnv {
    TuitionEnv() {
        // Classes 1..4 of 45, 60, 30 and 90 weekly minutes; class 5 of 15.
        school.appendRecords<ClassRecord>(
            school.inYearStudio(QStringLiteral("CLASS.DAT")),
            {danceClass(45), danceClass(60), danceClass(30), danceClass(90), danceClass(15)});
    }
    void scales(const QByteArray& one, const QByteArray& two) {
        school.writeFile(school.inYearStudio(QStringLiteral("TuitionScale.dat")), one);
        school.writeFile(school.inYearStudio(QStringLiteral("TuitionScale2.dat")), two);
    }
    void open() {
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        LoadStudentNumbers(state);
    }
    QList<StudentRecord> students() const {
        return school.readRecords<StudentRecord>(
            school.inYearStudio(QStringLiteral("STUDENTS.DAT")));
    }
    QList<FamilyRecord> families() const {
        return school.readRecords<FamilyRecord>(school.inYearStudio(QStringLiteral("FAMILY.DAT")));
    }
};

} // namespace

TEST(TuitionRules, ScaleOneByClassCount) {
    TuitionState t;
    const int student[] = {0, 50, 45, 40, 38, 36, 35, 30};
    const int fam[] = {0, 0, 42, 40, 38, 36, 34, 32, 30};
    for (int i = 1; i <= 7; ++i)
        t.StudentTuitionRates[i] = units(student[i]);
    for (int i = 2; i <= 8; ++i)
        t.FamilyTuitionRates[i] = units(fam[i]);
    const std::pair<int, int> students[] = {{0, 0},   {1, 50},  {2, 90},  {3, 120},
                                            {6, 210}, {7, 210}, {9, 270}, {-2, 0}};
    for (auto [n, expected] : students)
        EXPECT_EQ(StudentScale1Tuition(t, n), units(expected)) << n;
    const std::pair<int, int> families[] = {{0, 0},   {1, 0},   {2, 84},  {3, 120},
                                            {7, 224}, {8, 240}, {10, 300}};
    for (auto [n, expected] : families)
        EXPECT_EQ(FamilyScale1Tuition(t, n), units(expected)) << n;
    EXPECT_TRUE(Scale1InUse(t));
    t.StudentTuitionRates[1] = Currency();
    EXPECT_FALSE(Scale1InUse(t)); // the student rate decides for families too
}

TEST(TuitionRules, ScaleTwoByWeeklyMinutes) {
    TuitionState t;
    for (int b = 1; b <= 14; ++b)
        t.MinuteTuitionRates[b] = units(10 + b);
    // minutes -> whole half hours x rate of the band
    const std::pair<int, int> cases[] = {
        {0, 0},         {20, 0},        {29, 0},      {30, 11},     {45, 11},
        {59, 11},       {60, 2 * 12},   {75, 2 * 12}, {90, 3 * 13}, {419, 13 * 23},
        {420, 14 * 24}, {600, 20 * 24}, {-30, 0}};
    for (auto [m, expected] : cases)
        EXPECT_EQ(Scale2Tuition(t, m), units(expected)) << m;
    t.MinuteTuitionRates[1] = Currency::fromCents(1250);
    EXPECT_EQ(Scale2Tuition(t, 45), Currency::fromCents(1250));
}

// The start-up's tuition work on a small school: counts, minutes and tuition of
// each student and family, "Z" records untouched, scale 2 deciding when both hold rates.
TEST(TuitionRecompute, BothScalesOnASmallSchool) {
    TuitionEnv env;
    env.scales(kScale1, scale2File());
    env.school.appendRecords<StudentRecord>(
        env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
        {
            student(1, {1, 3}),                          // 75 min
            student(2, {2}),                             // 60 min
            student(3, {1, 2, 4}, QStringLiteral("AZ")), // 195 min, exempt
            student(4, {}),                              // nothing
            student(5, {5}),                             // 15 min: no whole half hour
            student(6, {4, 4, 4, 4, 2}),                 // 420 min
            student(7, {1}, QStringLiteral("z")),        // lower-case z exempts nothing
        });
    env.school.appendRecords<FamilyRecord>(
        env.school.inYearStudio(QStringLiteral("FAMILY.DAT")),
        {family(1, {1, 2}), family(2, {6, 3}, QStringLiteral("Z family")), family(3, {5})});
    env.open();
    ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue);

    struct Expect {
        int minutes;
        int tuition;
    };
    const Expect students[] = {{75, 2 * 12}, {60, 2 * 12},   {195, 999}, {0, 0},
                               {15, 0},      {420, 14 * 24}, {45, 11}};
    const auto s = env.students();
    ASSERT_EQ(s.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s[i].ClassMinutes, students[i].minutes) << "student " << i + 1;
        EXPECT_EQ(s[i].Tuition, units(students[i].tuition)) << "student " << i + 1;
    }
    const auto f = env.families();
    ASSERT_EQ(f.size(), 3);
    // family 1: members' 2 + 1 classes, 75 + 60 = 135 minutes -> 4 half hours x band 4
    EXPECT_EQ(f[0].MemberClasses, 3);
    EXPECT_EQ(f[0].ClassMinutes, 135);
    EXPECT_EQ(f[0].Tuition, units(4 * 14));
    // family 2 is exempt: counts and minutes kept up to date, tuition untouched
    EXPECT_EQ(f[1].MemberClasses, 8);
    EXPECT_EQ(f[1].ClassMinutes, 615);
    EXPECT_EQ(f[1].Tuition, units(777));
    // family 3: 15 minutes
    EXPECT_EQ(f[2].MemberClasses, 1);
    EXPECT_EQ(f[2].Tuition, units(0));
    // the scale files are left as they were
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QStringLiteral("TuitionScale2.dat"))),
              scale2File());
}

TEST(TuitionRecompute, ScaleOneAlone) {
    TuitionEnv env;
    env.scales(kScale1, QByteArray());
    env.school.appendRecords<StudentRecord>(
        env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
        {student(1, {1, 3}), student(2, {2}), student(3, {1, 2, 4}, QStringLiteral("Z")),
         student(4, {}), student(5, {1, 1, 1, 1, 1, 1, 1, 1, 1})});
    env.school.appendRecords<FamilyRecord>(env.school.inYearStudio(QStringLiteral("FAMILY.DAT")),
                                           {family(1, {1, 2}), family(2, {2}), family(3, {5, 3}),
                                            family(4, {3, 5}, QStringLiteral("Zed"))});
    env.open();
    ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue);

    const auto s = env.students();
    const int tuition[] = {90, 50, 999, 0, 270};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s[i].Tuition, units(tuition[i])) << "student " << i + 1;
    const auto f = env.families();
    EXPECT_EQ(f[0].Tuition, units(3 * 40));  // 2 + 1 classes
    EXPECT_EQ(f[1].Tuition, units(0));       // 1 class
    EXPECT_EQ(f[2].Tuition, units(12 * 30)); // 9 + 3 classes: rate for 8 or more
    EXPECT_EQ(f[2].MemberClasses, 12);
    EXPECT_EQ(f[3].Tuition, units(777));
    EXPECT_EQ(f[3].MemberClasses, 12);
    // scale 2 file made with fourteen zeros
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QStringLiteral("TuitionScale2.dat"))),
              QByteArray("0\r\n").repeated(14));
}

TEST(TuitionRecompute, NoScalesLeaveTuitionButUpdateMinutes) {
    TuitionEnv env;
    env.school.appendRecords<StudentRecord>(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                                            {student(1, {1, 2, 3, 4, 5})});
    env.open();
    ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue);
    const auto s = env.students();
    EXPECT_EQ(s[0].Tuition, units(999));
    EXPECT_EQ(s[0].ClassMinutes, 45 + 60 + 30 + 90 + 15);
    for (const char* name : {"TuitionScale.dat", "TuitionScale2.dat"})
        EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QLatin1String(name))),
                  QByteArray("0\r\n").repeated(14));
}

TEST(TuitionRecompute, TwentyFiveClassesAreAllCounted) {
    TuitionEnv env;
    env.scales(QByteArray(), scale2File());
    env.school.appendRecords<StudentRecord>(
        env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
        {student(1, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})});
    env.open();
    ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue);
    EXPECT_EQ(env.students()[0].ClassMinutes, 25 * 15);
    EXPECT_EQ(env.students()[0].Tuition, units(12 * 22)); // 375 min: 12 half hours, band 12
}

// Scale 2 looked at ahead says it will replace scale 1; emptied before its own
// turn, the students get scale 1 after all, exactly as with no scale 2 at all.
TEST(TuitionRecompute, ScaleTwoEmptiedDuringTheRunLeavesScaleOne) {
    QList<StudentRecord> expected;
    for (bool emptiedDuring : {false, true}) {
        TuitionEnv env;
        env.scales(kScale1, emptiedDuring ? scale2File() : QByteArray());
        env.school.appendRecords<StudentRecord>(
            env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            {student(1, {1, 3}), student(2, {2}), student(3, {1, 2, 4}, QStringLiteral("Z"))});
        env.open();
        ASSERT_EQ(RecomputeTuition(env.ctx,
                                   [&](int offset) {
                                       if (emptiedDuring && offset == 25)
                                           env.school.writeFile(
                                               env.school.inYearStudio(
                                                   QStringLiteral("TuitionScale2.dat")),
                                               QByteArray("0\r\n").repeated(14));
                                   }),
                  Flow::Continue);
        const auto s = env.students();
        ASSERT_EQ(s.size(), 3);
        EXPECT_EQ(s[0].Tuition, units(2 * 45));
        EXPECT_EQ(s[1].Tuition, units(50));
        EXPECT_EQ(s[2].Tuition, units(999));
        if (!emptiedDuring)
            expected = s;
        else
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(s[i].encode(), expected[i].encode()) << "student " << i + 1;
    }
}

// The minutes of a class are read from its stored text as the class window
// writes it, and from anything else as the text's leading number.
TEST(ClassData, ClassMinutesFromTheStoredText) {
    const struct {
        const char* minutes; // the three characters after the closed flag
        int expected;
    } cases[] = {{"045", 45}, {"120", 120}, {"000", 0}, {" 45", 45}, {"4 5", 45},
                 {"9.5", 10}};
    for (const auto& c : cases) {
        TuitionEnv env;
        ClassRecord k;
        k.Description = QStringLiteral("Class");
        k.ClassData = QStringLiteral("X") + QLatin1String(c.minutes) + QStringLiteral("10.00");
        env.school.writeFile(env.school.inYearStudio(QStringLiteral("CLASS.DAT")), k.encode());
        const ClassFileBytes read = ReadClassFileBytes(env.state);
        ASSERT_TRUE(read.records.has_value()) << c.minutes;
        const QList<int> minutes = ClassMinutesOf(*read.records);
        ASSERT_EQ(minutes.size(), 1);
        EXPECT_EQ(minutes.at(0), c.expected) << c.minutes;
        EXPECT_EQ(k.minutes(), c.expected) << c.minutes;
    }
    // Minutes of letters, or below 0, were never written by the class window
    // (it refuses a length below 1): the file is held, not read as classes of
    // no minutes or of minutes taken off their students'.
    for (const char* minutes : {"abc", "-15", "-99"}) {
        TuitionEnv env;
        ClassRecord k;
        k.Description = QStringLiteral("Class");
        k.ClassData = QStringLiteral("X") + QLatin1String(minutes) + QStringLiteral("10.00");
        env.school.writeFile(env.school.inYearStudio(QStringLiteral("CLASS.DAT")), k.encode());
        const ClassFileBytes read = ReadClassFileBytes(env.state);
        EXPECT_FALSE(read.records.has_value()) << minutes;
        EXPECT_EQ(read.problem,
                  QStringLiteral("Its record 1 holds bytes that are not a class record."));
    }
}

TEST(TuitionRecompute, MissingMemberIsReportedOnceAndCountsNothing) {
    TuitionEnv env;
    env.scales(kScale1, QByteArray());
    env.school.appendRecords<StudentRecord>(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                                            {student(1, {1, 2})});
    env.school.appendRecords<FamilyRecord>(env.school.inYearStudio(QStringLiteral("FAMILY.DAT")),
                                           {family(1, {1, 44}), family(2, {45, 46})});
    env.open();
    // One box for the pass, naming the family file, however many members.
    env.fakes.dialogs.expectMessage(
        QStringLiteral("Data File Problem"), Answer::OK,
        QStringLiteral("names 3 members that the student file STUDENTS.DAT does not hold: "
                       "family 1 (Family, No1) names student 44, and more."));
    ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.fakes.dialogs.shown().size(), 1u);
    const auto f = env.families();
    EXPECT_EQ(f[0].MemberClasses, 2);
    EXPECT_EQ(f[0].ClassMinutes, 105);
    EXPECT_EQ(f[0].Tuition, units(2 * 42));
    EXPECT_EQ(f[1].MemberClasses, 0);
    EXPECT_EQ(f[1].ClassMinutes, 0);
}

TEST(TuitionRecompute, RecalculateBeforeTheMainWindowOnlyUpdatesAges) {
    TuitionEnv env;
    env.scales(kScale1, QByteArray());
    env.school.appendRecords<StudentRecord>(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                                            {student(1, {1, 2})});
    env.open();
    ASSERT_EQ(RecalculateTuition(env.ctx, false), Flow::Continue);
    const auto s = env.students();
    EXPECT_EQ(s[0].Age, QStringLiteral("9 "));
    EXPECT_EQ(s[0].Tuition, units(999));
    ASSERT_EQ(RecalculateTuition(env.ctx, true), Flow::Continue);
    EXPECT_EQ(env.students()[0].Tuition, units(90));
}

TEST(TuitionRecompute, NoStudentsChangeNothing) {
    TuitionEnv env;
    env.scales(kScale1, QByteArray());
    env.school.appendRecords<FamilyRecord>(env.school.inYearStudio(QStringLiteral("FAMILY.DAT")),
                                           {family(1, {})});
    env.open();
    const QByteArray before =
        env.school.readFile(env.school.inYearStudio(QStringLiteral("FAMILY.DAT")));
    ASSERT_EQ(RecalculateTuition(env.ctx, true), Flow::Continue);
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QStringLiteral("FAMILY.DAT"))), before);
}

TEST(ClassData, EnrolmentCountsEachStudentOnce) {
    TuitionEnv env;
    StudentRecord dropped = student(3, {1, 2});
    dropped.Classes[0] = 0; // no classes: its slots do not count
    env.school.appendRecords<StudentRecord>(
        env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
        {student(1, {1, 1, 3}), student(2, {1, 99, -4}), dropped});
    env.open();
    ASSERT_TRUE(CountClassEnrolments(env.ctx));
    EXPECT_EQ(env.state.files.ClassCount, 5);
    const auto classes =
        env.school.readRecords<ClassRecord>(env.school.inYearStudio(QStringLiteral("CLASS.DAT")));
    const int expected[] = {2, 0, 1, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(classes[i].Enrolled, expected[i]) << "class " << i + 1;
}

// Every slot counts, the last too, however many classes the file has; a class
// held twice counts once, its minutes twice (as stored minutes always summed).
TEST(ClassData, EnrolmentAndMinutesOverEverySlot) {
    struct Case {
        const char* what;
        int classCount;
        std::vector<std::vector<int>> held; // slots 1.. of each student
        std::map<int, int> enrolled;         // class -> count; others 0
        std::vector<int> minutes;            // each student's; minutes of class c are c
    };
    std::vector<int> all25(25);
    for (int c = 1; c <= 25; ++c)
        all25[std::size_t(c - 1)] = c;
    std::map<int, int> each25;
    for (int c = 1; c <= 25; ++c)
        each25[c] = 1;
    std::vector<int> edges(25, 0);
    edges[7] = 30;  // slot 8
    edges[8] = 30;  // slot 9, the same class again
    edges[15] = 31; // slot 16, past the classes
    edges[16] = -1; // slot 17
    edges[23] = 29; // slot 24
    edges[24] = 1;  // slot 25
    std::vector<int> onlyLast(25, 0);
    onlyLast[24] = 7;
    const Case cases[] = {
        {"every slot a class", 30, {all25}, each25, {325}},
        {"lane edges and slot 25", 30, {edges, onlyLast}, {{30, 1}, {29, 1}, {1, 1}, {7, 1}},
         {30 + 30 + 29 + 1, 7}},
        {"no classes in the file", 0, {all25}, {}, {0}},
        {"more classes than a slot can name", 40000, {{32767, 1, 32767}}, {{32767, 1}, {1, 1}},
         {32767 + 1 + 32767}},
    };
    for (const Case& c : cases) {
        QByteArray bytes;
        for (std::size_t i = 0; i < c.held.size(); ++i) {
            StudentRecord s = student(int(i) + 1, {});
            for (std::size_t slot = 0; slot < c.held[i].size(); ++slot)
                s.Classes[slot + 1] = static_cast<int16_t>(c.held[i][slot]);
            s.Classes[0] = 1; // a count above 0: every slot is looked at
            bytes += s.encode();
        }
        std::vector<int> minutesOf(std::size_t(c.classCount) + 1);
        for (int n = 1; n <= c.classCount; ++n)
            minutesOf[std::size_t(n)] = n;
        StudentTotals totals;
        const std::vector<int> enrolled = EnrolledCounts(bytes, c.classCount, &minutesOf, &totals);
        ASSERT_EQ(enrolled.size(), std::size_t(c.classCount) + 1) << c.what;
        for (int n = 1; n <= c.classCount; ++n) {
            const auto want = c.enrolled.find(n);
            EXPECT_EQ(enrolled[std::size_t(n)], want == c.enrolled.end() ? 0 : want->second)
                << c.what << ", class " << n;
        }
        EXPECT_EQ(totals.minutes, c.minutes) << c.what;
    }
}

namespace {

// Classes whose comment indexes are 1, 9, 4 and 2 against the four starting comment lines.
void writeCommentClasses(TuitionEnv& env) {
    QFile::remove(env.school.inYearStudio(QStringLiteral("CLASS.DAT")));
    QList<ClassRecord> list;
    for (int index : {1, 9, 4, 2}) {
        ClassRecord c = danceClass(45);
        c.ClassData = ClassRecord::makeClassData(false, 45, Currency(), index);
        list << c;
    }
    env.school.appendRecords<ClassRecord>(env.school.inYearStudio(QStringLiteral("CLASS.DAT")),
                                          list);
    env.state.files.ClassCount = 4;
}

int commentIndexOf(const TuitionEnv& env, int classNumber) {
    return env.school
        .readRecords<ClassRecord>(
            env.school.inYearStudio(QStringLiteral("CLASS.DAT")))[classNumber - 1]
        .commentIndex();
}

} // namespace

TEST(ClassData, CommentsFileStartsWithItsFourLines) {
    TuitionEnv env;
    LoadClassComments(env.ctx);
    EXPECT_EQ(env.school.readFile(env.school.inData(QStringLiteral("ClassComments.txt"))),
              QByteArray("\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n"));
    EXPECT_EQ(env.state.files.ClassComments,
              (QStringList{QStringLiteral(" "), QStringLiteral("Level 1"),
                           QStringLiteral("Level 2"), QStringLiteral("by Audition")}));
}

TEST(ClassData, BadCommentIndexesFixedOnYes) {
    TuitionEnv env;
    writeCommentClasses(env);
    LoadClassComments(env.ctx);
    env.fakes.dialogs
        .expectMessage(QStringLiteral("Class Data Problem"), Answer::Yes,
                       QStringLiteral("problem with some data in Class 2."))
        .expectMessage(QStringLiteral("Class Data Problem"), Answer::Yes,
                       QStringLiteral("problem with some data in Class 3."));
    CheckClassData(env.ctx);
    EXPECT_EQ(commentIndexOf(env, 1), 1);
    EXPECT_EQ(commentIndexOf(env, 2), 0);
    EXPECT_EQ(commentIndexOf(env, 3), 0);
    EXPECT_EQ(commentIndexOf(env, 4), 2);
}

TEST(ClassData, NoIgnoresAndStopsTheCheck) {
    TuitionEnv env;
    writeCommentClasses(env);
    LoadClassComments(env.ctx);
    const QByteArray before =
        env.school.readFile(env.school.inYearStudio(QStringLiteral("CLASS.DAT")));
    env.fakes.dialogs.expectMessage(QStringLiteral("Class Data Problem"), Answer::No)
        .expectMessage(
            QStringLiteral("Problem Ignored"), Answer::OK,
            QStringLiteral("The next time you run the program, ask Brelvano to fix the problem."));
    CheckClassData(env.ctx);
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QStringLiteral("CLASS.DAT"))), before);
}

// The family passes on their own: scale 1 is out of use for families when the
// student rate for one class is 0, whatever the family rates; under scale 2 a
// family's 420 weekly minutes in all fall in band 14 as a student's do.
TEST(TuitionRecompute, FamilyScalesFollowTheStudentRateAndTheBands) {
    struct Case {
        const char* name;
        QByteArray scale1;
        QByteArray scale2;
        int familyTuition;
    };
    const Case cases[] = {
        {"family_rates_without_student_rate",
         QByteArray("0\r\n").repeated(7) + QByteArray("42\r\n").repeated(7), QByteArray(), 777},
        {"band_14_at_420_minutes", QByteArray(), scale2File(), 14 * 24},
    };
    for (const Case& c : cases) {
        TuitionEnv env;
        env.scales(c.scale1, c.scale2);
        // 90 + 90 and 90 + 90 + 60 weekly minutes: 5 classes, 420 minutes in all.
        env.school.appendRecords<StudentRecord>(
            env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            {student(1, {4, 4}), student(2, {4, 4, 2})});
        env.school.appendRecords<FamilyRecord>(
            env.school.inYearStudio(QStringLiteral("FAMILY.DAT")), {family(1, {1, 2})});
        env.open();
        ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue) << c.name;
        const auto f = env.families();
        EXPECT_EQ(f[0].MemberClasses, 5) << c.name;
        EXPECT_EQ(f[0].ClassMinutes, 420) << c.name;
        EXPECT_EQ(f[0].Tuition, units(c.familyTuition)) << c.name;
    }
}

// Rates with decimals read the same whatever the machine's language.
TEST(TuitionRecompute, DecimalRatesReadTheSameInAnyLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TuitionEnv env;
    const QByteArray scale1 = "37.5\r\n33.25\r\n" + QByteArray("30\r\n").repeated(12);
    env.scales(scale1, QByteArray());
    env.school.appendRecords<StudentRecord>(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                                            {student(1, {1}), student(2, {1, 2})});
    env.open();
    const Flow flow = RecomputeTuition(env.ctx);
    QLocale::setDefault(before);
    ASSERT_EQ(flow, Flow::Continue);
    const auto s = env.students();
    EXPECT_EQ(s[0].Tuition, Currency::fromCents(3750));
    EXPECT_EQ(s[1].Tuition, Currency::fromCents(6650));
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QStringLiteral("TuitionScale.dat"))),
              scale1);
}

// A damaged scale file with a rate of fifteen digits: the products stay whole
// numbers at the end of the range instead of wrapping round.
TEST(TuitionRecompute, HugeRateOfADamagedScaleFileDoesNotWrap) {
    TuitionEnv env;
    env.scales(QByteArray("900000000000000\r\n").repeated(14), QByteArray());
    env.school.appendRecords<StudentRecord>(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                                            {student(1, {1, 2, 3})});
    env.open();
    ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue);
    EXPECT_EQ(env.students()[0].Tuition, Currency::fromRaw(INT64_MAX));
}

// A scale file holding a number of hundreds of digits reads as the amount it
// rounds to, or as none; a typed tuition is taken only to whole cents.
TEST(TuitionRecompute, OverLongNumbersInScalesAndTypedTuition) {
    for (const test::LongNumber& n : test::LongNumbers()) {
        SCOPED_TRACE(n.text.left(60).toStdString());
        TuitionEnv env;
        env.scales((n.text + QStringLiteral("\r\n")).toLatin1().repeated(14),
                   (n.text + QStringLiteral("\r\n")).toLatin1().repeated(14));
        ASSERT_TRUE(ReadTuitionScale1(env.ctx));
        ASSERT_TRUE(ReadTuitionScale2(env.ctx));
        EXPECT_EQ(env.state.tuition.StudentTuitionRates[1].raw(), n.raw.value_or(0));
        EXPECT_EQ(env.state.tuition.FamilyTuitionRates[8].raw(), n.raw.value_or(0));
        EXPECT_EQ(env.state.tuition.MinuteTuitionRates[14].raw(), n.raw.value_or(0));

        const TuitionLeave typed = TuitionLeaveRule(n.text);
        EXPECT_EQ(typed.refused, !n.amount.has_value());
        if (n.amount) {
            EXPECT_EQ(typed.text, Currency::fromRaw(*n.amount).toFixed2());
        }
    }
}

// A class file that cannot be trusted while students hold classes: nothing is
// computed from it, every record keeps its bytes, and one box names the file.
TEST(TuitionRecompute, ADamagedClassFileChangesNoRecord) {
    struct Damage {
        const char* name;
        const char* says;
        std::function<void(TuitionEnv&, const QString& path)> apply;
    };
    const Damage damages[] = {
        {"missing", "It is missing, but students are enrolled in classes.",
         [](TuitionEnv&, const QString& p) { QFile::remove(p); }},
        {"empty", "It is empty, but students are enrolled in classes.",
         [](TuitionEnv& e, const QString& p) { e.school.writeFile(p, QByteArray()); }},
        {"cut short", "It ends with 30 bytes that are not a whole class record.",
         [](TuitionEnv& e, const QString& p) {
             e.school.writeFile(p, e.school.readFile(p).left(3 * ClassRecord::Length + 30));
         }},
        {"unreadable", "It can not be read (it is a folder, not a file).",
         [](TuitionEnv&, const QString& p) {
             QFile::remove(p);
             QDir().mkpath(p);
         }},
    };
    for (int scale : {1, 2}) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(d.name) + ", scale " + std::to_string(scale));
            TuitionEnv env;
            env.scales(scale == 1 ? QByteArray(kScale1) : QByteArray(),
                       scale == 2 ? scale2File() : QByteArray());
            env.school.appendRecords<StudentRecord>(
                env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                {student(1, {1, 3}), student(2, {5}), student(3, {})});
            env.school.appendRecords<FamilyRecord>(
                env.school.inYearStudio(QStringLiteral("FAMILY.DAT")), {family(1, {1, 2})});
            const QString classFile = env.school.inYearStudio(QStringLiteral("CLASS.DAT"));
            d.apply(env, classFile);
            env.open();
            const auto bytes = [&] {
                return env.school.readFile(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT"))) +
                       env.school.readFile(env.school.inYearStudio(QStringLiteral("FAMILY.DAT"))) +
                       env.school.readFile(classFile);
            };
            const QByteArray before = bytes();
            env.fakes.dialogs.expectMessage(QStringLiteral("Class File Problem"), Answer::OK,
                                            QString::fromLatin1(d.says));
            EXPECT_EQ(RecomputeTuition(env.ctx), Flow::Continue);
            EXPECT_FALSE(CountClassEnrolments(env.ctx));
            // Work on the classes later in the run says no more of it and writes nothing.
            StudentEnrolment dropped;
            dropped.schedule[0] = 2;
            dropped.schedule[1] = 1;
            dropped.schedule[2] = 3;
            bool saved = false;
            EXPECT_FALSE(DropAllClassesOfStudent(env.ctx, dropped, [&](const StudentEnrolment&) {
                return saved = true;
            }));
            EXPECT_FALSE(saved);
            EXPECT_FALSE(RefreshClassCount(env.ctx, 1));
            EXPECT_EQ(bytes(), before);
            ASSERT_EQ(env.fakes.dialogs.shown().size(), 1u);
            EXPECT_NE(env.fakes.dialogs.shown()[0].text.indexOf(classFile), -1);
            EXPECT_EQ(QFileInfo(classFile).exists(), std::string(d.name) != "missing");
        }
    }
}

// A new year with neither classes nor enrolments has no class file and no problem.
TEST(TuitionRecompute, NoClassFileAndNoEnrolmentsIsNoProblem) {
    TuitionEnv env;
    QFile::remove(env.school.inYearStudio(QStringLiteral("CLASS.DAT")));
    env.school.appendRecords<StudentRecord>(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                                            {student(1, {})});
    env.open();
    EXPECT_EQ(RecomputeTuition(env.ctx), Flow::Continue);
    EXPECT_TRUE(CountClassEnrolments(env.ctx));
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
    EXPECT_EQ(env.students()[0].Tuition, units(999)); // no scales: tuition as it was
}

namespace {

// What the passes must leave: every record decoded, changed by each pass in
// turn and encoded again (the whole-record way, which keeps every other byte).
struct WholeRecordPasses {
    TuitionState t;
    QDate today;
    bool exemptionsApply = true;
    QList<int> classMinutes; // class n at n - 1

    void ages(QList<StudentRecord>& students) const {
        for (StudentRecord& s : students)
            s.Age = AgeFieldText(ComputeAge(legacy::dateFromDayNumber(s.BirthDate), today));
    }
    int minutes(const StudentRecord& s) const {
        int sum = 0;
        for (int slot = 1; s.Classes[0] > 0 && slot <= 25; ++slot)
            if (s.Classes[slot] >= 1 && s.Classes[slot] <= classMinutes.size())
                sum += classMinutes[s.Classes[slot] - 1];
        return sum;
    }
    void tuition(QList<StudentRecord>& students, QList<FamilyRecord>& families) const {
        auto exempt = [&](const auto& r) { return exemptionsApply && IsTuitionExempt(r); };
        for (StudentRecord& s : students) {
            if (Scale1InUse(t) && !exempt(s))
                s.Tuition = StudentScale1Tuition(t, s.Classes[0]);
            s.ClassMinutes = static_cast<int16_t>(minutes(s));
            if (Scale2InUse(t) && !exempt(s))
                s.Tuition = Scale2Tuition(t, s.ClassMinutes);
        }
        for (FamilyRecord& f : families) {
            int classes = 0, sum = 0;
            for (int m = 1; m <= 5; ++m)
                for (const StudentRecord& s : students)
                    if (f.Members[m] > 0 && s.Number == f.Members[m]) {
                        classes += std::max<int>(0, s.Classes[0]);
                        sum += s.ClassMinutes;
                    }
            f.MemberClasses = static_cast<int16_t>(classes);
            if (Scale1InUse(t) && !exempt(f))
                f.Tuition = FamilyScale1Tuition(t, classes);
            f.ClassMinutes = static_cast<int16_t>(sum);
            if (Scale2InUse(t) && !exempt(f))
                f.Tuition = Scale2Tuition(t, sum);
        }
    }
};

template <class R> QByteArray encodeAll(const QList<R>& records) {
    QByteArray out;
    for (const R& r : records)
        out += r.encode();
    return out;
}

// The record numbers of each file written, in the order written.
struct WrittenRecords {
    std::map<QString, QList<int>> numbers;
    WrittenRecords() {
        RecordFile::setWriteWatch([this](const RecordFile& file, int n, const QByteArray&) {
            numbers[QFileInfo(file.path()).fileName()] << n;
        });
    }
    ~WrittenRecords() {
        WatchPostingWrites([](const QString& problem) { ADD_FAILURE() << problem.toStdString(); });
    }
};

// The numbers of the records whose bytes differ.
QList<int> differing(const QByteArray& a, const QByteArray& b, int length) {
    QList<int> out;
    for (int n = 1; n * length <= a.size(); ++n)
        if (a.mid((n - 1) * length, length) != b.mid((n - 1) * length, length))
            out << n;
    return out;
}

} // namespace

// Records that change and records that do not, under each pair of scales and with
// and without exemptions: the files end with exactly the bytes of a whole-record
// pass, odd stored bytes kept, and only the records that changed are written, in
// file order, once for the ages and once for the rest.
TEST(TuitionRecompute, FilesEndAsWholeRecordPassesLeaveThem) {
    struct Case {
        bool scale1, scale2, exemptionsApply;
    };
    const Case cases[] = {{false, false, true}, {true, false, true},  {false, true, true},
                          {true, true, true},   {true, true, false}, {true, false, false},
                          {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale1 " << c.scale1 << " scale2 " << c.scale2
                                        << " exemptions " << c.exemptionsApply);
        TuitionEnv env;
        env.scales(c.scale1 ? QByteArray(kScale1) : QByteArray(), c.scale2 ? scale2File() : "");
        ReadTuitionScale1(env.ctx);
        ReadTuitionScale2(env.ctx);
        WholeRecordPasses model{env.state.tuition, QDate(2024, 9, 3), c.exemptionsApply,
                                {45, 60, 30, 90, 15}};

        StudentRecord emptySlots = student(6, {1, 2});
        emptySlots.Classes[0] = 0; // slots held but no classes
        StudentRecord birthdayToday = student(9, {4, 4});
        birthdayToday.BirthDate = legacy::toDayNumber(QDate(2010, 9, 3));
        StudentRecord birthdayTomorrow = student(10, {3});
        birthdayTomorrow.BirthDate = legacy::toDayNumber(QDate(2010, 9, 4));
        QList<StudentRecord> students = {
            student(1, {1, 3}),                          // made right below: not written
            student(2, {2}),                             // only the age is wrong
            student(3, {1, 2, 4}, QStringLiteral("AZ")), // exempt
            student(4, {}),
            student(5, {5}, QStringLiteral("z")), // lower case exempts nothing
            emptySlots,
            student(7, {0, 6, -1, 400, 3}), // numbers outside the class file count nothing
            student(8, {2, 2}, QStringLiteral("Z")),
            birthdayToday,
            birthdayTomorrow,
        };
        QList<FamilyRecord> families = {
            family(1, {1, 2}),                            // made right below
            family(2, {3, 7}, QStringLiteral("Z family")), // exempt
            family(3, {8}, QStringLiteral(" Z")),          // a Z not first exempts nothing
            family(4, {}),
            family(5, {4, 5, 6, 9, 10}),
        };
        // Student 1 and family 1 already hold what the passes compute.
        {
            QList<StudentRecord> right = students;
            QList<FamilyRecord> rightFamilies = families;
            model.ages(right);
            model.tuition(right, rightFamilies);
            students[0] = right[0];
            students[1] = right[1];
            students[1].Age = QStringLiteral("99");
            families[0] = rightFamilies[0];
        }
        QByteArray studentBytes = encodeAll(students);
        // Stored bytes no decode would make up: they stay as they are.
        const int odd = 7 * StudentRecord::Length;
        studentBytes[odd + 2] = char(0x81);
        studentBytes[odd + 3] = char(0);
        studentBytes[odd + 598] = char(0x9D);
        studentBytes[odd + 599] = char(0xFF);
        // A negative zero birth date (a NaN one is no date ever stored: the file
        // would be held as damaged).
        studentBytes.replace(odd + StudentAt::BirthDate, 8, QByteArray(7, char(0)) + char(0x80));
        studentBytes[odd + StudentRecord::CodesOffset + 1] = char(0); // "Z\0" still exempt
        QByteArray familyBytes = encodeAll(families);
        familyBytes[2 * FamilyRecord::Length + FamilyAt::Members] = 7; // slot 0
        familyBytes[2 * FamilyRecord::Length + FamilyAt::Members + 12] = 9; // slot 6
        familyBytes[3 * FamilyRecord::Length + 457] = char(0x90); // flags

        const QString studentPath = env.school.inYearStudio(QStringLiteral("STUDENTS.DAT"));
        const QString familyPath = env.school.inYearStudio(QStringLiteral("FAMILY.DAT"));
        env.school.writeFile(studentPath, studentBytes);
        env.school.writeFile(familyPath, familyBytes);
        env.open();

        QList<StudentRecord> expected;
        for (int n = 0; n < students.size(); ++n)
            expected << StudentRecord::decode(studentBytes.mid(n * StudentRecord::Length,
                                                               StudentRecord::Length));
        QList<FamilyRecord> expectedFamilies;
        for (int n = 0; n < families.size(); ++n)
            expectedFamilies << FamilyRecord::decode(
                familyBytes.mid(n * FamilyRecord::Length, FamilyRecord::Length));
        model.ages(expected);
        const QByteArray afterAges = encodeAll(expected);
        model.tuition(expected, expectedFamilies);

        WrittenRecords written;
        ASSERT_EQ(UpdateStudentAges(env.ctx), Flow::Continue);
        EXPECT_EQ(env.school.readFile(studentPath), afterAges);
        EXPECT_EQ(written.numbers["STUDENTS.DAT"],
                  differing(studentBytes, afterAges, StudentRecord::Length));
        written.numbers.clear();

        ASSERT_EQ(RecomputeTuition(env.ctx, {}, c.exemptionsApply), Flow::Continue);
        EXPECT_EQ(env.school.readFile(studentPath), encodeAll(expected));
        EXPECT_EQ(env.school.readFile(familyPath), encodeAll(expectedFamilies));
        EXPECT_EQ(written.numbers["STUDENTS.DAT"],
                  differing(afterAges, encodeAll(expected), StudentRecord::Length));
        EXPECT_EQ(written.numbers["FAMILY.DAT"],
                  differing(familyBytes, encodeAll(expectedFamilies), FamilyRecord::Length));
        EXPECT_FALSE(written.numbers["STUDENTS.DAT"].contains(1));
        EXPECT_FALSE(written.numbers["FAMILY.DAT"].contains(1));
        // The last records stay in hand, as after reading each in turn.
        EXPECT_EQ(env.state.files.StudentRec.encode(), expected.last().encode());
        EXPECT_EQ(env.state.files.FamilyRec.encode(), expectedFamilies.last().encode());
    }
}
