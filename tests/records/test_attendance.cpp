/*
 * Tests attendance sheets, first in memory and then in their file. A sheet is a fixed grid of 55
 * dates by 55 student slots, so removing or sorting a student has to move that slot's marks under
 * all the dates. The tests cover the byte layout, full sheets, typed dates and the weekday dates
 * of two months. The file tests rely on a sheet's place being its class number, and show what
 * happens to classes that are left out, lie past the end or cannot be written.
 */
#include "records/attendance.h"

#include "records/attendanceschool.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The size of one encoded sheet. Class n starts at (n - 1) * Len in the file.
constexpr int Len = AttendanceRecord::Length;

// A sheet without a free slot, in which neighbouring slots and neighbouring dates have different
// marks, so a shift by one is noticed. Slot 12 on date 27, both counted from 0, holds "2B": 12 %
// 10 is 2, and 27 % 26 is 1, the letter B. The students are 100 to 154.
AttendanceRecord FullSheet() {
    AttendanceRecord r = AttendanceRecord::blank();
    for (int s = 0; s < 55; ++s) {
        r.Students[std::size_t(s)] = int16_t(100 + s);
        for (int k = 0; k < 55; ++k)
            r.Marks[std::size_t(k)][std::size_t(s)] = QString::number(s % 10) + QChar('A' + k % 26);
    }
    return r;
}

} // namespace

TEST(AttendanceSheet, MarkOfSlotThreeOnDateTwoAt499) {
    AttendanceRecord r = AttendanceRecord::blank();
    r.Students[2] = 321;
    // Marks are indexed by date first and slot second, so this is the second date and the third
    // slot.
    r.Marks[1][2] = "PA";
    const QByteArray b = r.encode();
    // The dates take 55 * 5 = 275 bytes and the student numbers 55 * 2 = 110, so marks start at
    // 385. One date's row of marks is 110 bytes: 385 + 110 + 2 * 2 = 499.
    EXPECT_EQ(b.mid(499, 2), "PA");
    EXPECT_EQ(b.mid(275 + 4, 2), QByteArray("\x41\x01", 2)); // 321 little-endian
    EXPECT_EQ(b.count("PA"), 1);
}

TEST(AttendanceSheet, RemovingSlotThreeOfAFullSheetMovesTheMarksUp) {
    const AttendanceRecord full = FullSheet();
    AttendanceRecord r = full;
    RemoveSlotFromSheet(r, 2);
    for (int s = 0; s < 54; ++s) {
        // Slots before the removed one keep their place and the later ones come from one further
        // on: new slot 2 was slot 3, and new slot 53 was slot 54.
        const int from = s < 2 ? s : s + 1;
        EXPECT_EQ(r.Students[std::size_t(s)], full.Students[std::size_t(from)]) << s;
        for (int k = 0; k < 55; ++k)
            ASSERT_EQ(r.Marks[std::size_t(k)][std::size_t(s)], full.Marks[std::size_t(k)][std::size_t(from)]);
    }
    // The last slot has nothing behind it to move up, so it must be emptied, number and marks
    // alike; otherwise the last student would appear twice.
    EXPECT_EQ(r.Students[54], 0);
    for (int k = 0; k < 55; ++k)
        EXPECT_EQ(r.Marks[std::size_t(k)][54], "  ");
    EXPECT_EQ(OccupiedSlots(r), 54);
}

TEST(AttendanceSheet, TheFiftyFifthStudentFitsTheFiftySixthDoesNot) {
    AttendanceRecord r = FullSheet();
    r.Students[54] = 0;
    EXPECT_TRUE(AddStudentToSheet(r, 7));
    EXPECT_EQ(r.Students[54], 7);
    // Taken while the sheet is full, to show that a refused student leaves no trace in it.
    const QByteArray before = r.encode();
    EXPECT_FALSE(AddStudentToSheet(r, 8));
    EXPECT_EQ(r.encode(), before);
}

TEST(AttendanceSheet, NameSortMovesEachStudentsMarks) {
    // Rows are given per student, with one mark for each date: student 3 has A then P, student 1
    // has P then L.
    AttendanceRecord r = AttendanceSchool::sheet({"09/01", "09/08"}, {3, 1, 2, 9},
                                                 {{"A", "P"}, {"P", "L"}, {"T", "A"}, {"X", "Y"}});
    // The fourth row is no current student: it and the rows after it stay.
    SortSheetRows(r, {"Cole, Cy            ", "Adams, Amy          ", "Baker, Bo           ", ""}, 3);
    EXPECT_EQ(r.Students[0], 1);
    EXPECT_EQ(r.Students[1], 2);
    EXPECT_EQ(r.Students[2], 3);
    EXPECT_EQ(r.Students[3], 9);
    EXPECT_EQ(r.Marks[0][0], "P ");
    EXPECT_EQ(r.Marks[1][0], "L ");
    EXPECT_EQ(r.Marks[0][1], "T ");
    // Student 3 moved from the first row to the third and brought along the P of the second date.
    EXPECT_EQ(r.Marks[1][2], "P ");
    EXPECT_EQ(r.Marks[1][3], "Y ");
}

TEST(AttendanceSheet, DatesTypedAndChanged) {
    // A date is exactly MM/DD with both digits, the month from 01 to 12 and the day from 01 to 31.
    for (const auto& [text, ok] : std::vector<std::pair<QString, bool>>{
             {"09/15", true}, {"12/31", true}, {"01/01", true}, {"13/01", false},
             {"00/00", false}, {"09/32", false}, {"9/15", false}, {"09-15", false},
             {"09/1x", false}, {"", false}, {"0915 ", false}})
        EXPECT_EQ(IsClassDateText(text), ok) << text.toStdString();

    struct Case {
        QString answer;
        DateChange::Kind kind;
        int column;
        QString date;
    };
    using K = DateChange::Kind;
    // An answer is a column from 1 to 55, a colon and a date. A column outside that range, or an
    // empty answer, asks for nothing, while a bad date is reported as such. "00/00" and five
    // blanks are accepted here, although IsClassDateText refuses "00/00", because they empty a
    // column.
    for (const Case& c : std::vector<Case>{{"2:10/05", K::Change, 2, "10/05"},
                                           {"2:1005", K::BadFormat, 0, ""},
                                           {"56:10/05", K::Nothing, 0, ""},
                                           {"0:10/05", K::Nothing, 0, ""},
                                           {"", K::Nothing, 0, ""},
                                           {"12:9/1", K::BadFormat, 0, ""},
                                           {"12:09/01", K::Change, 12, "09/01"},
                                           {"55:00/00", K::Change, 55, "00/00"},
                                           {"3:     ", K::Change, 3, "     "},
                                           {"3:13/01", K::BadFormat, 0, ""}}) {
        const DateChange d = ParseDateChange(c.answer);
        EXPECT_EQ(d.kind, c.kind) << c.answer.toStdString();
        EXPECT_EQ(d.column, c.column) << c.answer.toStdString();
        EXPECT_EQ(d.date, c.date) << c.answer.toStdString();
    }

    AttendanceRecord r = AttendanceRecord::blank();
    r.Dates[0] = "09/01";
    r.Dates[1] = "     ";
    // Blanks and "00/00" both count as free, so the first date goes to index 1 and the second to
    // index 2. The result is an index from 0, and -1 when no date is free.
    EXPECT_EQ(AddDateToSheet(r, "09/08"), 1);
    EXPECT_EQ(AddDateToSheet(r, "09/15"), 2);
    for (auto& d : r.Dates)
        d = "09/01";
    EXPECT_EQ(AddDateToSheet(r, "09/08"), -1);
}

TEST(ClassDates, WeekdaysOfTwoMonths) {
    struct Case {
        int month;
        QString day;
        ClassDateList dates;
    };
    // The list covers the given month and the next. Two months in a row have at most 62 days, so
    // nine entries are enough. Wednesdays from February 2009 number eight, which leaves the ninth
    // empty, and December runs on into January of the next year. The day must be spelled as "Tue";
    // blanks or "tue" give an empty list.
    for (const Case& c : std::vector<Case>{
             {9, "Tue", {"09/01", "09/08", "09/15", "09/22", "09/29", "10/06", "10/13", "10/20", "10/27"}},
             {2, "Sun", {"02/01", "02/08", "02/15", "02/22", "03/01", "03/08", "03/15", "03/22", "03/29"}},
             {2, "Wed", {"02/04", "02/11", "02/18", "02/25", "03/04", "03/11", "03/18", "03/25", ""}},
             {12, "Fri", {"12/04", "12/11", "12/18", "12/25", "01/01", "01/08", "01/15", "01/22", "01/29"}},
             {9, "    ", {}},
             {9, "tue", {}},
         })
        EXPECT_EQ(WeekdayDatesInMonth(2009, c.month, c.day), c.dates)
            << c.month << " " << c.day.toStdString();
}

TEST(ClassDates, AppendedToTheFreeDatesOnly) {
    AttendanceRecord r = AttendanceRecord::blank();
    for (int k = 0; k < 50; ++k)
        r.Dates[std::size_t(k)] = "08/01";
    r.Marks[3][0] = "P ";
    const ClassDateList dates = WeekdayDatesInMonth(2009, 9, "Tue");
    // Nine dates are offered but five columns are free, so the last four are dropped and the
    // result counts those placed.
    EXPECT_EQ(AppendClassDates(r, dates), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(r.Dates[std::size_t(50 + k)], dates[std::size_t(k)]);
    EXPECT_EQ(r.Dates[3], "08/01");
    EXPECT_EQ(r.Marks[3][0], "P ");

    // A blank day: nine empty entries turn nine "00/00" dates into blanks.
    AttendanceRecord b = AttendanceRecord::blank();
    b.Dates[0] = "09/01";
    EXPECT_EQ(AppendClassDates(b, WeekdayDatesInMonth(2009, 9, "")), 9);
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(b.Dates[std::size_t(k)], "     ");
    EXPECT_EQ(b.Dates[10], "00/00");
}

TEST(AttendanceFile, InitializeWritesTheEnrolledInNameOrder) {
    AttendanceSchool env;
    env.classes({makeClass(1, "Mon", " 4:00P-4:45", "Ballet", "1*164", 45, "30.00"),
                 makeClass(2, "Tue", " 5:00P-5:45", "Tap", "2*175", 45, "30.00"),
                 makeClass(3, "Wed", " 6:00P-6:45", "Jazz", "3*186", 45, "30.00")});
    // Student 9 is listed twice in class 3 and so gets two slots there. Class 2 has 56 students,
    // Baker and 55 others, one more than a sheet holds.
    QList<StudentRecord> list{AttendanceSchool::pupil(7, "Cole, Cy", {3, 1}),
                              AttendanceSchool::pupil(8, "Adams, Amy", {3}),
                              AttendanceSchool::pupil(9, "Baker, Bo", {2, 3, 3})};
    for (int n = 0; n < 55; ++n)
        list << AttendanceSchool::pupil(200 + n, QString("Zed, %1").arg(n, 2, 10, QChar('0')), {2});
    env.students(list);
    // Class 1 has an old sheet with marks; class 2 none yet.
    env.sheets({{1, AttendanceSchool::sheet({"09/01"}, {9}, {{"P"}})}});

    ASSERT_EQ(InitializeSheets(env.ctx, {2, 3}), 1); // Zed 53 is the 56th of class 2
    EXPECT_EQ(env.school.readFile(env.attendPath()).size(), 3 * Len);
    // Class 1 was not in the list, so its old sheet with its marks must survive.
    EXPECT_EQ(env.stored(1).encode(), AttendanceSchool::sheet({"09/01"}, {9}, {{"P"}}).encode());
    const AttendanceRecord three = env.stored(3);
    EXPECT_EQ(three.Dates[0], "00/00");
    const std::vector<int16_t> expected{8, 9, 9, 7, 0};
    for (std::size_t s = 0; s < expected.size(); ++s)
        EXPECT_EQ(three.Students[s], expected[s]) << s;
    const AttendanceRecord two = env.stored(2);
    EXPECT_EQ(two.Students[0], 9);
    EXPECT_EQ(two.Students[1], 200);
    // Student 9 sorts first and 200 to 253 fill the other 54 slots, which leaves 254 without a
    // place.
    EXPECT_EQ(two.Students[54], 253);
    EXPECT_EQ(two.encode().mid(385), QByteArray(55 * 55 * 2, ' '));

    // Each new sheet is, byte for byte, the blank one holding its students.
    const QByteArray file = env.school.readFile(env.attendPath());
    AttendanceRecord full = AttendanceRecord::blank();
    full.Students[0] = 9;
    for (int n = 0; n < 54; ++n)
        full.Students[std::size_t(n + 1)] = int16_t(200 + n);
    EXPECT_EQ(file.mid(Len, Len), full.encode());
    EXPECT_EQ(file.mid(2 * Len, Len), AttendanceSchool::sheet({}, {8, 9, 9, 7}).encode());
}

TEST(AttendanceFile, PastTheEndReadsAsNeverWrittenAndWritingFillsTheGap) {
    AttendanceSchool env;
    env.sheets({{1, AttendanceSchool::sheet({"09/01"}, {5})}});
    const AttendanceRecord past = ReadAttendance(env.state, 4);
    EXPECT_EQ(OccupiedSlots(past), 0);
    // A sheet read from past the end is all zero bytes in its dates, unlike blank(), whose dates
    // read "00/00".
    EXPECT_EQ(past.encode().left(275), QByteArray(275, '\0'));

    const AttendanceRecord four = AttendanceSchool::sheet({"10/01"}, {6});
    ASSERT_TRUE(WriteAttendance(env.ctx, 4, four));
    const QByteArray file = env.school.readFile(env.attendPath());
    ASSERT_EQ(file.size(), 4 * Len);
    // Classes 2 and 3 are passed over by the write, and their places are filled with zero bytes,
    // which keeps class 4 at its own offset.
    EXPECT_EQ(file.mid(Len, 2 * Len), QByteArray(2 * Len, '\0'));
    EXPECT_EQ(file.mid(3 * Len), four.encode());
    EXPECT_EQ(ReadAttendance(env.state, 1).Students[0], 5);
}

TEST(AttendanceFile, AFailedWriteNamesTheFileAndChangesNothing) {
    AttendanceSchool env;
    // A folder where the file should be: the replace cannot happen.
    ASSERT_TRUE(QDir(env.school.yearStudioFolder()).mkdir("ATTEND.DAT"));
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "ATTEND.DAT");
    EXPECT_FALSE(WriteAttendance(env.ctx, 1, AttendanceRecord::blank()));
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(QFileInfo(env.attendPath()).isDir());
}

TEST(AttendanceFile, ClassDatesAppendedToTheClassesWithStudents) {
    AttendanceSchool env;
    env.classes({makeClass(1, "Tue", " 4:00P-4:45", "Ballet", "2*164", 45, "30.00", 2),
                 makeClass(2, "Tue", " 5:00P-5:45", "Tap", "2*175", 45, "30.00", 0),
                 makeClass(3, "Fri", " 6:00P-6:45", "Jazz", "5*186", 45, "30.00", 1)});
    env.sheets({{1, AttendanceSchool::sheet({"08/25"}, {5})}, {2, AttendanceRecord::blank()}});
    // Takes the classes from 1 to 3 and the dates from September 2009. Class 2 has nobody enrolled
    // and is skipped, though its day is a Tuesday too.
    ASSERT_TRUE(AppendClassDatesToClasses(env.ctx, 1, 3, 2009, 9));
    EXPECT_EQ(env.stored(1).Dates[0], "08/25");
    EXPECT_EQ(env.stored(1).Dates[1], "09/01");
    // One old date and nine new ones fill indexes 0 to 9, so index 10 is still unused.
    EXPECT_EQ(env.stored(1).Dates[9], "10/27");
    EXPECT_EQ(env.stored(1).Dates[10], "00/00");
    EXPECT_EQ(env.stored(2).encode(), AttendanceRecord::blank().encode());
    // Class 3 had no record: its dates go into a new one, its students read as none.
    const AttendanceRecord three = env.stored(3);
    EXPECT_EQ(three.Dates[0], "09/04");
    EXPECT_EQ(three.Dates[8], "10/30");
    EXPECT_EQ(OccupiedSlots(three), 0);
}

TEST(AttendanceFile, RowStudentsByNumber) {
    AttendanceSchool env;
    env.students({makeStudent(5, "Adams, Amy")});
    // "No. 12" is also the beginning of "No. 123", which comes first in the log, so a search for
    // 12 must compare the whole number. The returned text stops before the date of deletion.
    env.deletedLog("\"Old, One, No. 123, 01-02-2009\"\r\n\"Gone, Girl, No. 12, 03-04-2009\"\r\n");
    const QStringList log = ReadDeletedStudentLog(env.state);
    const RowStudent current = FindRowStudent(env.state, log, 5);
    EXPECT_EQ(current.kind, RowStudent::Kind::Current);
    // Positions count from 1, as with the cards.
    EXPECT_EQ(current.position, 1);
    const RowStudent deleted = FindRowStudent(env.state, log, 12);
    EXPECT_EQ(deleted.kind, RowStudent::Kind::Deleted);
    EXPECT_EQ(deleted.text, "Gone, Girl, No. 12");
    EXPECT_EQ(FindRowStudent(env.state, log, 123).text, "Old, One, No. 123");

    // Student 1 is neither current nor in the log, though 12 and 123 begin with that digit. Both
    // messages must appear, and the caller still gets a text to show in the row.
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Can't find Student 1")
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Delete all No Such Students.");
    const RowStudent missing = GetStudentName(env.ctx, log, 1);
    EXPECT_EQ(missing.kind, RowStudent::Kind::Missing);
    EXPECT_EQ(missing.text, "No Such Student 1");
    env.fakes.dialogs.verifyAllUsed();
}
