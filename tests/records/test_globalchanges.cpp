/*
 * Applies school-wide tuition changes and grade adjustments to student and family files and
 * compares what is then stored with worked results. ChangeEnv lays out five students and two
 * households, opens both files and gives the tests two views of them, decoded amounts and raw
 * record bytes. The tuition tests take the steps apart: the check of the entry, the question, the
 * sum for one amount and the posting to disk, the last also with a write made to fail. The grade
 * tests try the rule on single values and then run it over a whole student file.
 */
#include "records/globalchanges.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "records/familyschool.h"
#include "support/syncorder.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The number doubles as the record's position, because ChangeEnv appends pupils in the order 1 to
// 5. A family of 0 marks a student who stands alone, and only such a student's own tuition is
// altered by a change.
StudentRecord pupil(int number, const char* tuition, int family = 0) {
    StudentRecord s = makeStudent(number, QStringLiteral("Pupil, No%1").arg(number));
    s.Tuition = cash(tuition);
    s.FamilyNumber = static_cast<int16_t>(family);
    return s;
}

FamilyRecord household(int number, const char* tuition) {
    FamilyRecord f = makeFamily(number, QStringLiteral("House%1, Pat").arg(number), {3});
    f.Tuition = cash(tuition);
    return f;
}

// Students 1, 4 and 5 stand alone; 2 pays nothing; 3 is in family 1.
struct ChangeEnv : SchoolEnv {
    // The records are written before the files are opened, so the open state starts with them in
    // place. EXPECT is used because a fatal ASSERT returns from its function and cannot be used in
    // a constructor.
    ChangeEnv() {
        school.appendRecords(students(), QList<StudentRecord>{pupil(1, "100"), pupil(2, "0"),
                                                              pupil(3, "80", 1), pupil(4, "40"),
                                                              pupil(5, "33.33")});
        school.appendRecords(families(),
                             QList<FamilyRecord>{household(1, "9500"), household(2, "0")});
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    }
    QString students() const { return school.inYearStudio("STUDENTS.DAT"); }
    QString families() const { return school.inYearStudio("FAMILY.DAT"); }
    // Reads the disk, not the open buffers. Indexes 0 to 4 are students 1 to 5, and 5 and 6 are
    // the two families.
    QStringList tuitions() const {
        QStringList out;
        for (const auto& s : school.readRecords<StudentRecord>(students()))
            out << s.Tuition.toPlain();
        for (const auto& f : school.readRecords<FamilyRecord>(families()))
            out << f.Tuition.toPlain();
        return out;
    }
    // Position n counts from 1, so student 3 starts two record lengths into the file. Raw bytes
    // show a change in any field, where a decoded tuition would show only one.
    QByteArray studentBytes(int n) const {
        return school.readFile(students()).mid((n - 1) * StudentRecord::Length,
                                               StudentRecord::Length);
    }
};

TuitionChange change(bool minus, bool percent, const char* c) {
    return TuitionChange{minus, percent, cash(c)};
}

} // namespace

// An amount that would come to 0 or less, or to 10000 or more, is left as it was. Taking 50 from
// 40 leaves 40, adding 9900 to 100 would make 10000 and leaves 100, and 10 percent on 9500 would
// make 10450 and leaves 9500.
TEST(GlobalTuitionChange, EveryCombination) {
    struct Case {
        TuitionChange c;
        bool students;
        bool families;
        // students 1..5, then families 1..2
        QStringList after;
    };
    const Case cases[] = {
        {change(false, false, "50"), true, true, {"150", "0", "80", "90", "83.33", "9550", "0"}},
        {change(true, false, "50"), true, true, {"50", "0", "80", "40", "33.33", "9450", "0"}},
        {change(false, true, "5"), true, true, {"105", "0", "80", "42", "34.9965", "9975", "0"}},
        {change(true, true, "10"), true, true, {"90", "0", "80", "36", "29.997", "8550", "0"}},
        {change(false, true, "10"), false, true, {"100", "0", "80", "40", "33.33", "9500", "0"}},
        {change(false, false, "9900"), true, false,
         {"100", "0", "80", "9940", "9933.33", "9500", "0"}},
        {change(true, false, "100"), true, false, {"100", "0", "80", "40", "33.33", "9500", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.join(' ').toStdString());
        // Each case starts from fresh files, or the changes would add up from one case to the
        // next.
        ChangeEnv env;
        // Student 3 is in a family and student 2 pays nothing, so neither record may differ by a
        // single byte afterwards.
        const QByteArray inFamily = env.studentBytes(3);
        const QByteArray paysNothing = env.studentBytes(2);
        ASSERT_TRUE(ApplyTuitionChange(env.ctx, c.c, c.students, c.families));
        EXPECT_EQ(env.tuitions(), c.after);
        EXPECT_EQ(env.studentBytes(3), inFamily);
        EXPECT_EQ(env.studentBytes(2), paysNothing);
        // A successful change is silent; the question is put by ConfirmTuitionChange, which is a
        // separate call.
        EXPECT_TRUE(env.fakes.dialogs.shown().empty());
        // The open files see the new records.
        ASSERT_TRUE(GetStudent(env.state, 5));
        EXPECT_EQ(env.state.files.StudentRec.Tuition.toPlain(), c.after[4]);
    }
}

TEST(GlobalTuitionChange, PercentKeepsFourPlacesInTheRecord) {
    ChangeEnv env;
    ASSERT_TRUE(ApplyTuitionChange(env.ctx, change(false, true, "5"), true, false));
    const StudentRecord s = StudentRecord::decode(env.studentBytes(5));
    // The raw value counts ten-thousandths: 33.33 plus 5 percent is 34.9965, held as 349965 and
    // not rounded to cents.
    EXPECT_EQ(s.Tuition.raw(), 349965);
    // No value means that the amount stays as it is: 10450 is too high, and 40 less 40 leaves
    // nothing. 9999 itself is still accepted.
    EXPECT_EQ(NewTuition(cash("9500"), change(false, true, "10")), std::nullopt);
    EXPECT_EQ(NewTuition(cash("40"), change(true, false, "40")), std::nullopt);
    EXPECT_EQ(NewTuition(cash("9998"), change(false, false, "1")), cash("9999"));
}

TEST(GlobalTuitionChange, RefusalsAndQuestion) {
    ChangeEnv env;
    // 0.5 is refused just like 0, while 1 is accepted further down.
    for (const char* c : {"0", "0.5"}) {
        env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                        "You must enter a number\r\nin the Change Text Box.");
        EXPECT_FALSE(TuitionChangeAccepted(env.ctx, change(false, false, c), true, true)) << c;
    }
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "You must select a population.");
    // A valid figure is not enough, since students or families must be chosen too. One of the two
    // will do, as the next call shows.
    EXPECT_FALSE(TuitionChangeAccepted(env.ctx, change(false, false, "5"), false, false));
    EXPECT_TRUE(TuitionChangeAccepted(env.ctx, change(false, false, "1"), false, true));

    env.fakes.dialogs.expectMessage("Global Tuition Change", Answer::No,
                                    "About to increase by $5.00 all\r\nstudent and family tuition "
                                    "amounts\r\ncurrently in their registration records.\r\n\r\n"
                                    "Are you sure this is what you want done?");
    // An amount is worded as money, so 5 becomes $5.00; a percentage, passed below as 7.5 between
    // blanks, appears as 7.5%.
    EXPECT_FALSE(ConfirmTuitionChange(env.ctx, change(false, false, "5"), "5", true, true));
    const auto& box = env.fakes.dialogs.shown().back();
    // The second button is the default, so pressing Enter without reading does not pick the first.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.icon, platform::Icon::Question);
    env.fakes.dialogs.expectMessage("Global Tuition Change", Answer::Yes,
                                    "About to decrease by 7.5% all\r\nfamily tuition amounts\r\n");
    EXPECT_TRUE(ConfirmTuitionChange(env.ctx, change(true, true, "7.5"), " 7.5 ", false, true));
    // The expected piece starts at "all", so the wording for students and families together could
    // not match it.
    env.fakes.dialogs.expectMessage("Global Tuition Change", Answer::Yes, "all\r\nstudent tuition amounts\r\n");
    EXPECT_TRUE(ConfirmTuitionChange(env.ctx, change(true, true, "7.5"), " 7.5 ", true, false));
}

TEST(GlobalTuitionChange, BothFilesAreOnTheDiskBeforeItsJournalGoes) {
    ChangeEnv env;
    // Set up after ChangeEnv has written its files, so the order it judges is that of the change.
    SyncOrderCheck check;
    ASSERT_TRUE(ApplyTuitionChange(env.ctx, change(false, false, "10"), true, true));
    EXPECT_EQ(check.problems(), QStringList());
    // One removal for two changed files: both go under a single journal, so they stand or fall
    // together.
    EXPECT_EQ(check.journalsRemoved(), 1);
}

TEST(GlobalTuitionChange, FailedWriteLeavesBothFilesAsTheyWere) {
    ChangeEnv env;
    const QByteArray students = env.school.readFile(env.students());
    const QByteArray families = env.school.readFile(env.families());
    // Only the write of FAMILY.TMP fails. The student file must keep its old bytes all the same,
    // which shows that neither file is replaced on its own.
    env.ctx.postingWriteFault = [](const QString& path) {
        return path.endsWith("FAMILY.TMP") ? WriteFault::Fail : WriteFault::None;
    };
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "FAMILY.TMP");
    EXPECT_FALSE(ApplyTuitionChange(env.ctx, change(false, false, "10"), true, true));
    EXPECT_EQ(env.school.readFile(env.students()), students);
    EXPECT_EQ(env.school.readFile(env.families()), families);
    // Reads through the open file as well, which must still give 100 and not 110.
    ASSERT_TRUE(GetStudent(env.state, 1));
    EXPECT_EQ(env.state.files.StudentRec.Tuition, cash("100"));
}

TEST(GradeAdjustment, NewGrades) {
    // Grades and ages are two characters wide, but the new grade comes back without a filling
    // blank. Plus takes K to 1 and stops at 12; minus stops at 1. Estimate takes 5 from the age,
    // so 6 gives 1 and 17 gives 12; 18 also gives 12, while 5 and 19 give no grade.
    const struct {
        GradeChange kind;
        const char* grade;
        const char* age;
        std::optional<QString> after;
    } cases[] = {
        {GradeChange::Plus, "11", "9", "12"},   {GradeChange::Plus, "12", "9", std::nullopt},
        {GradeChange::Plus, "K ", "9", "1"},    {GradeChange::Plus, "k ", "9", std::nullopt},
        {GradeChange::Plus, "0 ", "9", std::nullopt}, {GradeChange::Plus, "  ", "9", std::nullopt},
        {GradeChange::Plus, "4 ", "9", "5"},    {GradeChange::Minus, "1 ", "9", std::nullopt},
        {GradeChange::Minus, "12", "9", "11"},  {GradeChange::Minus, "K ", "9", std::nullopt},
        {GradeChange::Minus, "2 ", "9", "1"},   {GradeChange::Estimate, "4 ", "5 ", std::nullopt},
        {GradeChange::Estimate, "4 ", "19", std::nullopt}, {GradeChange::Estimate, "  ", "18", "12"},
        {GradeChange::Estimate, "  ", "17", "12"}, {GradeChange::Estimate, "K ", "6 ", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewGrade(c.grade, c.age, c.kind), c.after)
            << int(c.kind) << " [" << c.grade << "] " << c.age;
}

TEST(GradeAdjustment, EveryStudentIncludingTheTemporarilyDeleted) {
    SchoolEnv env;
    QList<StudentRecord> students;
    const char* grades[] = {"11", "K ", "12", "3 "};
    for (int i = 0; i < 4; ++i) {
        StudentRecord s = makeStudent(i + 1, QStringLiteral("Pupil, No%1").arg(i + 1));
        s.Grade = grades[i];
        if (i == 3)
            s.Codes = "t   "; // temporarily deleted
        students << s;
    }
    const QString path = env.school.inYearStudio("STUDENTS.DAT");
    env.school.appendRecords(path, students);
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    const QByteArray before = env.school.readFile(path);
    ASSERT_TRUE(ApplyGradeChange(env.ctx, GradeChange::Plus));
    QStringList after;
    for (const auto& s : env.school.readRecords<StudentRecord>(path))
        after << s.Grade;
    // 12 has nowhere to go and stays. K and 3 come back as "1 " and "4 ", since the stored field
    // is filled to two characters, unlike the bare result of NewGrade.
    EXPECT_EQ(after, (QStringList{"12", "1 ", "12", "4 "}));
    // Only the grade field moved.
    const QByteArray now = env.school.readFile(path);
    // The sizes must match first, since the loop reads both arrays by the same index.
    ASSERT_EQ(now.size(), before.size());
    int differing = 0;
    for (int i = 0; i < now.size(); ++i)
        differing += now[i] != before[i];
    EXPECT_EQ(differing, 3); // "11" to "12", "K" to "1", "3" to "4"
    EXPECT_EQ(env.state.files.StudentRec.Number, 4); // the buffer holds the last record
}
