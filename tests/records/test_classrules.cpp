/*
 * Checks how a class is entered, stored, shown, deleted and emptied, and how the list of class
 * comments is kept. The first tests call the rules directly; those on ClassRulesTest work on a
 * school folder with three stored classes and compare what ends up on disk. Class n is record n of
 * the class file, and its count can disagree with the class slots in the student records, which
 * decide when a class is deleted. Dialogs are scripted, so each expected box and its answer must
 * be queued before the call that shows it.
 */
#include "records/classdata.h"
#include "records/classedit.h"

#include "core/data/studentfile.h"
#include "core/files/layouts/attendancerecord.h"
#include "core/values/legacy.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The length is passed because the images contain zero bytes, where a plain C string would end.
QByteArray bytes(const char* s, int n) {
    return QByteArray(s, n);
}
// A text field of the record image, blank-padded.
QByteArray field(const char* s, int width) {
    // The text has to fit the width, as only the difference is filled: "Ballet I" in 14 gets six
    // blanks.
    QByteArray b(s);
    return b + QByteArray(width - b.size(), ' ');
}

// The defaults pass every entry check, so a case needs to spoil only the field it is about.
ClassEntry entry(const QString& day, const QString& time, const QString& length = "45",
                 const QString& amount = "12.5") {
    return ClassEntry{day, time, "Ballet I", "Miss Lee", "A1", length, amount};
}

class ClassRulesTest : public ::testing::Test {
protected:
    // Three classes: 1 and 2 open, 3 closed with comment 2.
    void SetUp() override {
        ClassRecord closed = makeClass(3, "Wed", " 6:00P-6:45", "Jazz", "3*186", 45, "40.00", 0);
        // Closed class, 45 minutes, 40.00, comment 2: the class data becomes X, 045, 40.00 and a
        // byte of value 2, ten characters in all.
        closed.ClassData = ClassRecord::makeClassData(true, 45, Currency::fromUnits(40), 2);
        env.school.appendRecords(
            classPath(),
            QList<ClassRecord>{makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00"),
                               makeClass(2, "Mon", " 5:00P-5:45", "Tap II", "1*175", 45, "35.00"),
                               closed});
    }
    // The student file has to be written before it is opened. A failed ASSERT in here leaves only
    // this helper, and the calling test goes on.
    void writeStudents(const QList<StudentRecord>& students) {
        env.school.appendRecords(env.school.inYearStudio("STUDENTS.DAT"), students);
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    }
    QString classPath() const { return env.school.inYearStudio("CLASS.DAT"); }
    // Reads the file anew on each call, so a test sees what was really written. Numbers start at
    // 1, list positions at 0.
    ClassRecord stored(int n) const {
        return env.school.readRecords<ClassRecord>(classPath()).at(n - 1);
    }
    static StudentRecord holding(int number, std::initializer_list<int> classes) {
        StudentRecord s = makeStudent(number, QStringLiteral("Pupil, No%1").arg(number));
        int slot = 0;
        // Slots start at 1 because element 0 holds the number of classes. A 0 in the list takes up
        // a slot but is not counted: {1, 0} gives a count of 1.
        for (int c : classes)
            s.Classes[static_cast<std::size_t>(++slot)] = static_cast<int16_t>(c);
        s.Classes[0] = static_cast<int16_t>(
            std::count_if(classes.begin(), classes.end(), [](int c) { return c != 0; }));
        return s;
    }

    SchoolEnv env;
};

} // namespace

TEST(ClassRules, NumberFieldSortKeyAndStoredTime) {
    // Four characters in all: the number set right in three, then a blank.
    EXPECT_EQ(ClassNumberField(5), "  5 ");
    EXPECT_EQ(ClassNumberField(12), " 12 ");
    EXPECT_EQ(ClassNumberField(123), "123 ");

    struct Case {
        const char* day;
        const char* time;
        const char* key;
        const char* stored;
    };
    // The key is the weekday from Monday = 1, a star, the starting hour on the 24-hour clock and
    // the tens of its minutes. Sunday 6:15P gives 7, 18 and 1, so 7*181; an hour of 12 stays 12.
    // The stored time gets a leading blank when the hour has one figure.
    for (const Case& c : {Case{"Mon", "9:00A-10:15", "1*090", " 9:00A-10:15"},
                          Case{"Fri", "11:30A-1:00", "5*113", "11:30A-1:00"},
                          Case{"Sun", "6:15P-7:45", "7*181", " 6:15P-7:45"},
                          Case{"Wed", "2:00P-3:00", "3*140", " 2:00P-3:00"},
                          Case{"Tue", "12:00P-1:00", "2*120", "12:00P-1:00"},
                          Case{"Thu", "12:00A-1:00", "4*120", "12:00A-1:00"}}) {
        EXPECT_EQ(ClassSortKey(c.day, c.time), c.key) << c.time;
        EXPECT_EQ(StoredClassTime(c.time), c.stored) << c.time;
    }
}

TEST(ClassRules, TimeCheck) {
    struct Case {
        const char* time;
        bool accepted;
    };
    for (const Case& c :
         {Case{"", true}, Case{"9:00A-10:15", true}, Case{"2:00P-3:00", true},
          Case{"6:15P-7:45P", false}, Case{"9:00A-9:4", false}, Case{"6:15P-7:46", false},
          Case{"9:00 -10:15", false}, Case{"13:00P-2:00", false}, Case{"0:30A-10:15", false}}) {
        // Refused are an end time with its own A or P, minutes of one figure, 7:46 where 7:45
        // passes, a start without A or P, and the hours 13 and 0. An empty time passes this check.
        EXPECT_EQ(ClassTimeAccepted(c.time), c.accepted) << c.time;
    }
}

TEST(ClassRules, NewOpenClassBytes) {
    const ClassRecord r =
        BuildClassRecord(5, entry("Mon", "9:00A-10:15"), /*closed*/ false, 0, /*comment*/ 0);
    // The 80 bytes are number 4, day 4, time 14, description 14, teacher 18, studio 9 and sort key
    // 5, then a two-byte count, the closed flag, length 3, amount 5 and the comment byte. The zero
    // bytes stand in a literal of their own because "\0" followed directly by "04" would be read
    // as one octal escape.
    const QByteArray expected = "  5 Mon " + field(" 9:00A-10:15", 14) + field("Ballet I", 14) +
                                field("Miss Lee", 18) + "Studio A11*090" +
                                bytes("\0\0\0"
                                      "04512.50\0",
                                      12);
    ASSERT_EQ(expected.size(), 80);
    EXPECT_EQ(r.encode(), expected);

    // Closed, three-digit amount cut to five characters, comment 3.
    ClassEntry e = entry("Sat", "10:00A-11:00", "120", "150");
    e.room = "7";
    const QByteArray closed = BuildClassRecord(123, e, true, 9, 3).encode();
    EXPECT_EQ(closed.mid(0, 4), "123 ");
    // Byte 54 is where the studio starts, after 4+4+14+14+18. A one-letter room is padded, so the
    // sort key keeps its place.
    EXPECT_EQ(closed.mid(54, 14), "Studio 7 6*100");
    EXPECT_EQ(closed.mid(68, 12), bytes("\x09\0X120150.0\x03", 12));
}

TEST_F(ClassRulesTest, SaveChecks) {
    struct Case {
        const char* name;
        ClassEntry entry;
        std::vector<std::pair<const char*, Answer>> boxes;
        bool accepted;
        ClassEntryField refusedAt;
        // The check may change the entry it is given: a refused time is emptied, and so is an
        // amount answered with No, although that entry is still accepted.
        const char* amountAfter;
        const char* timeAfter;
    };
    using F = ClassEntryField;
    // A single blank counts as no entry.
    ClassEntry noRoom = entry("Mon", "9:00A-10:15");
    noRoom.room = " ";
    // "Deleted" is the text that DeleteClass writes into a record, so it is refused in a teacher's
    // name.
    ClassEntry deletedTeacher = entry("Mon", "9:00A-10:15");
    deletedTeacher.teacher = "Deleted Lee";
    // A length of 0 is refused outright, while 10 and 200 only raise a question. No to that
    // question brings a second box and a refusal; Yes lets the length stand.
    const std::vector<Case> cases{
        {"plain", entry("Mon", "9:00A-10:15"), {}, true, F::None, "12.5", "9:00A-10:15"},
        {"empty room",
         noRoom,
         {{"When Entering Classes . . .", Answer::OK}},
         false,
         F::Room,
         "12.5",
         "9:00A-10:15"},
        {"bad day",
         entry("Mox", "9:00A-10:15"),
         {{"Class Day . . .", Answer::OK}},
         false,
         F::Day,
         "12.5",
         "9:00A-10:15"},
        {"bad time",
         entry("Mon", "9:00A-10:16"),
         {{"Entering Class Time . . .", Answer::OK}},
         false,
         F::Time,
         "12.5",
         ""},
        {"deleted",
         deletedTeacher,
         {{"When Entering Classes . . .", Answer::OK}},
         false,
         F::Teacher,
         "12.5",
         "9:00A-10:15"},
        {"length 0",
         entry("Mon", "9:00A-10:15", "0"),
         {{"When Entering Classes . . .", Answer::OK}},
         false,
         F::Length,
         "12.5",
         "9:00A-10:15"},
        {"length 10 No",
         entry("Mon", "9:00A-10:15", "10"),
         {{"When Entering Classes . . .", Answer::No}, {"Entering Classes", Answer::OK}},
         false,
         F::Length,
         "12.5",
         "9:00A-10:15"},
        {"length 200 Yes",
         entry("Mon", "9:00A-10:15", "200"),
         {{"When Entering Classes . . .", Answer::Yes}},
         true,
         F::None,
         "12.5",
         "9:00A-10:15"},
        {"amount 250 No",
         entry("Mon", "9:00A-10:15", "45", "250"),
         {{"Class Tuition Amount", Answer::No}},
         true,
         F::None,
         "",
         "9:00A-10:15"},
        {"amount 250 Yes",
         entry("Mon", "9:00A-10:15", "45", "250"),
         {{"Class Tuition Amount", Answer::Yes}},
         true,
         F::None,
         "250",
         "9:00A-10:15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [title, answer] : c.boxes)
            env.fakes.dialogs.expectMessage(title, answer);
        // A copy, because the check edits its argument and the case itself is const.
        ClassEntry e = c.entry;
        const ClassEntryCheck r = CheckClassEntry(env.ctx, e);
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(r.refusedAt, c.refusedAt);
        EXPECT_EQ(e.amount, c.amountAfter);
        EXPECT_EQ(e.time, c.timeAfter);
        // Checked after each case, so that an unused answer cannot serve the next one.
        env.fakes.dialogs.verifyAllUsed();
    }
    // The boxes add up over all cases, so the indexes depend on their order: 0 is the empty room,
    // 3 the deleted teacher, and 8 the amount of 250 answered No, as "length 10 No" shows two. A
    // case put in earlier shifts them.
    const auto& shown = env.fakes.dialogs.shown();
    EXPECT_TRUE(shown[0].text.contains("You must make an entry in EACH of the first five fields"));
    EXPECT_TRUE(shown[3].text.startsWith("The Teacher may not contain \"Deleted\""));
    EXPECT_EQ(shown[8].text, "The amount seems too high.  Are you certain that the tuition\r\n"
                             "for the class is 250?");
}

TEST_F(ClassRulesTest, ShowingReadsEachPartAndFlagsAnAmountNoNumberHolds) {
    const QStringList choices{" ", "Level 1", "Level 2", "by Audition"};
    // ClassViewOf returns either a view or a fault, and std::get throws if the other one is held.
    auto view = std::get<ClassView>(ClassViewOf(stored(3), choices));
    EXPECT_EQ(view.number, "  3 ");
    // The stored time's leading blank is dropped for showing, while the length keeps its three
    // figures. The star after the count marks the closed class.
    EXPECT_EQ(view.time, "6:00P-6:45");
    EXPECT_EQ(view.room, "A1");
    EXPECT_EQ(view.length, "045");
    EXPECT_EQ(view.amount, "40.00");
    EXPECT_EQ(view.students, "0*");
    EXPECT_EQ(view.comment, "Level 2");

    ClassRecord past = stored(1);
    past.setCommentIndex(9); // past the list
    view = std::get<ClassView>(ClassViewOf(past, choices));
    EXPECT_EQ(view.comment, " ");
    // With false the index already on the class is kept, such as 3, but the class whose index lay
    // past the list ends up with 0. With true the text is looked up, and one that is not in the
    // list gives 0.
    EXPECT_EQ(SavedCommentIndex(false, view.comment, choices, view.commentIndex, 4), 0);
    EXPECT_EQ(SavedCommentIndex(false, "", choices, 3, 4), 3);
    EXPECT_EQ(SavedCommentIndex(true, "Level 1", choices, 3, 4), 1);
    EXPECT_EQ(SavedCommentIndex(true, "Unknown", choices, 3, 4), 0);

    ClassRecord damaged = stored(2);
    // Five characters are the amount's full width, and 9E999 reads as a number in exponent form,
    // too large to hold. That is the overflow reported as error 6.
    damaged.ClassData = QStringLiteral(" 0459E999") + QChar(0);
    const auto fault = std::get<ClassDataFault>(ClassViewOf(damaged, choices));
    EXPECT_EQ(fault.number, 6);
    ASSERT_TRUE(WriteClassRecord(env.ctx, 2, damaged));

    // No leaves the record on disk; Yes rewrites its class data.
    const QByteArray before = env.school.readFile(classPath());
    // The fault is shown first, then the question whether to repair. No must leave every byte of
    // the file alone.
    env.fakes.dialogs.expectMessage("Class Data Error", Answer::OK, "Error 6 Overflow.")
        .expectMessage("Class Data Problem", Answer::No);
    RepairClassData(env.ctx, 2, fault);
    EXPECT_EQ(env.school.readFile(classPath()), before);
    env.fakes.dialogs.expectMessage("Class Data Error")
        .expectMessage("Class Data Problem", Answer::Yes)
        .expectMessage("Class Data Problem", Answer::OK, "look closely at the data for Class 2");
    RepairClassData(env.ctx, 2, fault);
    // The repair replaces only the last ten bytes, the class data, with nine figures 0 and a zero
    // comment byte. The 70 bytes before them, texts and count, stay as they were.
    EXPECT_EQ(stored(2).encode().mid(70), bytes("000000000\0", 10));
    EXPECT_EQ(stored(2).encode().left(70), damaged.encode().left(70));
}

TEST_F(ClassRulesTest, BlankAttendanceSheetGoesAtTheClassNumber) {
    const QString attend = env.school.inYearStudio("ATTEND.DAT");
    ASSERT_TRUE(WriteBlankAttendance(env.ctx, 3));
    const QByteArray file = env.school.readFile(attend);
    const int len = AttendanceRecord::Length;
    // Sheet n starts at (n - 1) * len. Writing sheet 3 first leaves two sheets' worth of zero
    // bytes before it.
    ASSERT_EQ(file.size(), 3 * len);
    EXPECT_EQ(file.left(2 * len), QByteArray(2 * len, '\0'));
    const QByteArray sheet = file.mid(2 * len);
    // A blank sheet is 55 dates of five characters (275 bytes), 55 two-byte zeros (110 bytes) and
    // 55 * 55 two-character marks filled with blanks.
    EXPECT_EQ(sheet.left(275), QByteArray("00/00").repeated(55));
    EXPECT_EQ(sheet.mid(275, 110), QByteArray(110, '\0'));
    EXPECT_EQ(sheet.mid(385), QByteArray(55 * 55 * 2, ' '));

    // Over an existing sheet, nothing else moves.
    QByteArray marked = file;
    // Byte 10 lies in sheet 1, so the file differs from a fresh one only where the next write
    // lands.
    marked[10] = 'x';
    env.school.writeFile(attend, marked);
    ASSERT_TRUE(WriteBlankAttendance(env.ctx, 1));
    EXPECT_EQ(env.school.readFile(attend).mid(len), file.mid(len));
    EXPECT_EQ(env.school.readFile(attend).left(5), "00/00");
}

TEST_F(ClassRulesTest, DeleteCountsTheStudentsFirst) {
    // Class 2's stored count says 1 but three students hold it (one twice).
    writeStudents({holding(1, {2}), holding(2, {1, 0}), holding(3, {3, 2, 2}), holding(4, {2})});
    env.fakes.dialogs.expectMessage("Class Deletion Error", Answer::OK,
                                    "There are  3 Students in this class.  You must first empty");
    // Students 1, 3 and 4 hold class 2. Student 3 holds it twice but counts once, so the answer is
    // 3. The refusal also writes the new count into the class record.
    EXPECT_EQ(DeleteClass(env.ctx, 2), DeleteOutcome::Refused);
    EXPECT_EQ(stored(2).Enrolled, 3);

    ClassRecord stale = stored(3);
    // The opposite error: the record says nobody, yet student 3 holds the class. Trusting the
    // stored 0 would delete a class still in use.
    stale.Enrolled = 0;
    ASSERT_TRUE(WriteClassRecord(env.ctx, 3, stale));
    env.fakes.dialogs.expectMessage("Class Deletion Error", Answer::OK, "There are  1 Students");
    EXPECT_EQ(DeleteClass(env.ctx, 3), DeleteOutcome::Refused);
    EXPECT_EQ(stored(3).Enrolled, 1);
}

TEST_F(ClassRulesTest, DeleteWritesTheDeletedRecordKeepingSortKeyAndCount) {
    writeStudents({holding(1, {2})});
    ClassRecord one = stored(1);
    one.Enrolled = 1; // stale: nobody holds class 1
    ASSERT_TRUE(WriteClassRecord(env.ctx, 1, one));

    env.fakes.dialogs.expectMessage("Delete A Class", Answer::No, "Ok to Delete Class  1?");
    EXPECT_EQ(DeleteClass(env.ctx, 1), DeleteOutcome::Declined);
    EXPECT_EQ(stored(1).Description.trimmed(), "Ballet I");

    env.fakes.dialogs.expectMessage("Delete A Class", Answer::Yes);
    EXPECT_EQ(DeleteClass(env.ctx, 1), DeleteOutcome::Deleted);
    // The leading 22 bytes cover number, day and time, with "0" in place of the number; the 27
    // blanks cover teacher and studio. The sort key stays. The count is 0, not the stale 1, since
    // the students were counted again.
    const QByteArray expected = field("0", 22) + field("Deleted", 14) + field("", 27) + "2*164" +
                                bytes("\0\0"
                                      "000000000\0",
                                      12);
    ASSERT_EQ(expected.size(), 80);
    EXPECT_EQ(stored(1).encode(), expected);
    // The deleted record's number is given out again before the file grows, so the next class is 1
    // and not 4. Deleted classes are left out of the label's count.
    EXPECT_EQ(NewClassNumber(env.school.readRecords<ClassRecord>(classPath())), 1);
    EXPECT_EQ(ClassCountLabel(env.school.readRecords<ClassRecord>(classPath())), "2 Classes");

    // A deleted class is not asked about again.
    EXPECT_EQ(DeleteClass(env.ctx, 1), DeleteOutcome::Declined);
}

TEST_F(ClassRulesTest, EmptyClearsTheFirstSlotHoldingTheClass) {
    writeStudents({holding(1, {1, 2, 3}), holding(2, {3}), holding(3, {2, 2})});
    const QString path = env.school.inYearStudio("STUDENTS.DAT");
    const QList<StudentRecord> before = env.school.readRecords<StudentRecord>(path);
    EXPECT_EQ(EmptyClass(env.ctx, 2), EmptyOutcome::Emptied);
    const QList<StudentRecord> after = env.school.readRecords<StudentRecord>(path);
    // Student 1's slot 2 becomes 0 and the classes after it do not move up: class 3 stays in slot
    // 3. Only the count drops, from 3 to 2.
    EXPECT_EQ(after[0].Classes[0], 2);
    EXPECT_EQ(after[0].Classes[1], 1);
    EXPECT_EQ(after[0].Classes[2], 0);
    EXPECT_EQ(after[0].Classes[3], 3);
    EXPECT_EQ(after[1].encode(), before[1].encode());
    // Student 3 has class 2 in both slots. The first is cleared and the second stays, so the count
    // goes from 2 to 1, and the count at the end still finds this student.
    EXPECT_EQ(after[2].Classes[0], 1);
    EXPECT_EQ(after[2].Classes[1], 0);
    EXPECT_EQ(after[2].Classes[2], 2);
    // Apart from the slot and the count, the records are as they were.
    StudentRecord first = after[0];
    // With the old slots and count put back, the rest of the record can be compared byte for byte.
    first.Classes = before[0].Classes;
    EXPECT_EQ(first.encode(), before[0].encode());
    EXPECT_EQ(stored(2).Enrolled, 0);
    EXPECT_EQ(CountStudentsInClass(env.state, 2), 1);
}

TEST_F(ClassRulesTest, CommentsAppendedRefusedResetAndRemoved) {
    LoadClassComments(env.ctx);
    const QString file = env.school.inData("ClassComments.txt");
    // One quoted comment a line. The first is a single blank, so index 0 shows as no comment.
    EXPECT_EQ(env.school.readFile(file),
              "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n");

    QStringList choices = ClassCommentChoices(env.state.files.ClassComments);
    // The result is the new comment's index. Both the file and the list in memory must gain it,
    // because later choices are built from memory.
    EXPECT_EQ(AppendClassComment(env.ctx, choices, "Pointe"), 4);
    EXPECT_EQ(env.school.readFile(file),
              "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n\"Pointe\"\r\n");
    EXPECT_EQ(env.state.files.ClassComments.size(), 5);

    choices = ClassCommentChoices(env.state.files.ClassComments);
    const QByteArray before = env.school.readFile(file);
    // A quote inside the text would clash with the quotes that enclose each comment in the file.
    env.fakes.dialogs.expectMessage("Entering and Creating Class Comments", Answer::OK,
                                    "double quote");
    EXPECT_EQ(AppendClassComment(env.ctx, choices, "6\" heels"), std::nullopt);
    // One comment a line: a line break or another control character is refused.
    for (const QString text : {"Tap\nJazz", "Tap\r\nJazz", "Tap\x1bJazz", "Tap\tJazz"}) {
        env.fakes.dialogs.expectMessage("Entering and Creating Class Comments", Answer::OK,
                                        "A comment is one line");
        EXPECT_EQ(AppendClassComment(env.ctx, choices, text), std::nullopt);
    }
    // Indexes 0 to 250 make 251 entries, which counts as full. With the last one taken off there
    // is room again, and the new comment gets index 250.
    QStringList full;
    for (int i = 0; i <= 250; ++i)
        full << QStringLiteral("C%1").arg(i);
    env.fakes.dialogs.expectMessage("Entering and Creating Class Comments", Answer::OK, "full");
    EXPECT_EQ(AppendClassComment(env.ctx, full, "One more"), std::nullopt);
    EXPECT_EQ(env.school.readFile(file), before);
    EXPECT_EQ(AppendClassComment(env.ctx, full.mid(0, 250), "Last"), 250);

    // Reset: the defaults, and no class that is not deleted keeps a comment.
    ClassRecord deleted = stored(1);
    // Index 4 is set on a deleted class to show that the reset passes it by, while class 3, which
    // had comment 2, goes to 0.
    deleted.Description = "Deleted";
    deleted.setCommentIndex(4);
    ASSERT_TRUE(WriteClassRecord(env.ctx, 1, deleted));
    ASSERT_TRUE(ResetClassComments(env.ctx));
    EXPECT_EQ(env.school.readFile(file),
              "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n");
    EXPECT_EQ(env.state.files.ClassComments.size(), 4);
    EXPECT_EQ(stored(1).commentIndex(), 4);
    EXPECT_EQ(stored(3).commentIndex(), 0);
    // Only the comment byte is reset; the closed flag, length and amount stay.
    EXPECT_EQ(stored(3).ClassData.left(9), "X04540.00");

    // Removing comments from all classes takes the deleted ones too.
    ASSERT_TRUE(RemoveCommentsFromAllClasses(env.ctx));
    EXPECT_EQ(stored(1).commentIndex(), 0);
    // Six boxes: one for the quote, four for the control characters, one for the full list. Reset
    // and removal therefore showed none.
    EXPECT_TRUE(env.fakes.dialogs.shown().size() == 6);
}
