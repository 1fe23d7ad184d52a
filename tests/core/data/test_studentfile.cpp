/*
 * Checks how the student file is opened, read, written and searched, by running the real functions
 * against a test school folder and fake dialogs. A test puts STUDENTS.DAT into some state, queues
 * the message boxes it expects, calls OpenStudentFile, and then compares the returned Flow, the
 * shared state and the bytes on disk. Records pass through one shared buffer,
 * state.files.StudentRec: PutStudent writes what is in it and GetStudent replaces it. The tests of
 * ages and code text work without opening the file.
 */
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/paths.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include "support/schoolenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// The base class is built first, so the school folder already exists when the constructor body
// writes the address file into it.
struct StudentEnv : test::SchoolEnv {
    StudentEnv() { school.writeConvertedAddressFile(); }
    QString studentsPath() const { return school.inYearStudio(QStringLiteral("STUDENTS.DAT")); }
};

// A record with every field set to something other than its default.
StudentRecord fullStudent(int number, const QString& name) {
    StudentRecord s;
    // The number is narrowed to 16 bits, so callers must pass a value that fits int16_t; a larger
    // one would not survive the cast.
    s.Number = static_cast<int16_t>(number);
    s.Name = name;
    s.Address = QStringLiteral("12 Elm Row");
    s.City = QStringLiteral("Springfield");
    s.State = QStringLiteral("OR");
    s.PostalCode = QStringLiteral("97477");
    s.Guardian = QStringLiteral("Ruth Example");
    s.Phone1 = QStringLiteral("555-0101");
    s.Phone2 = QStringLiteral("555-0102");
    s.Phone3 = QStringLiteral("555-0103");
    // Dates are held in the record as day numbers, so the calendar date is converted here rather
    // than stored as a QDate.
    s.BirthDate = legacy::toDayNumber(QDate(2012, 3, 12));
    s.Age = QStringLiteral("12");
    s.Grade = QStringLiteral("K");
    s.Tuition = Currency::fromRaw(1234567);
    s.FamilyNumber = 3;
    s.Codes = QStringLiteral("AZ");
    s.Year = QStringLiteral("2024");
    // Characters outside ASCII show whether the record's text encoding survives a write and a
    // read.
    s.Misc = QString::fromUtf8("Caf\u00e9 note \u00bd");
    s.PrevStatementDate = legacy::toDayNumber(QDate(2024, 8, 1));
    // A negative amount checks that the sign is kept as well as the digits.
    s.PrevStatementAmount = Currency::fromCents(-4550);
    s.Classes = {3, 7, 12, 25};
    s.Measurements = {QStringLiteral("30"), QStringLiteral("24"), QStringLiteral("32"),
                      QStringLiteral("28"), QStringLiteral("38"), QStringLiteral("50"),
                      QStringLiteral("54"), QStringLiteral("M"),  QStringLiteral("--")};
    for (int i = 0; i < 21; ++i) {
        // Gives 21 different balances on both sides of zero: i = 0 is -300 cents, i = 2 is -98, i
        // = 3 is 3 and i = 20 is 1720. A balance stored in the wrong slot therefore changes the
        // encoded bytes.
        s.Balances[i] = Currency::fromCents(i * 101 - 300);
        // The five status letters repeat through the 21 slots, so slot 5 is '+' again and slot 20
        // also ends on '+'.
        s.Statuses[i] = QString(QLatin1String("+-PZV")[i % 5]);
    }
    s.Flags = QStringLiteral("1000");
    s.ClassMinutes = 135;
    return s;
}

} // namespace

// Compares encoded bytes instead of single fields, so a difference in any encoded field of the two
// full records shows up.
TEST(StudentFile, RecordsRoundTripThroughTheOpenFile) {
    StudentEnv env;
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    EXPECT_TRUE(QFileInfo::exists(env.studentsPath())); // made empty when missing
    EXPECT_EQ(env.state.files.StudentCount, 0);

    const StudentRecord a = fullStudent(7, QStringLiteral("Example, Ann"));
    const StudentRecord b = fullStudent(9, QStringLiteral("Sample, Ben"));
    // PutStudent takes no record argument; it writes the shared buffer, which must be filled
    // before the call. Record numbers start at 1.
    env.state.files.StudentRec = a;
    ASSERT_EQ(PutStudent(env.ctx, 1), Flow::Continue);
    env.state.files.StudentRec = b;
    ASSERT_EQ(PutStudent(env.ctx, 2), Flow::Continue);

    // Opening again takes the count from what is now on disk, which shows that both records were
    // really written.
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.files.StudentCount, 2);
    // The file is nothing but the encoded records one after another, with no header or separator,
    // so record 1 starts at the first byte.
    EXPECT_EQ(env.school.readFile(env.studentsPath()), a.encode() + b.encode());

    ASSERT_TRUE(GetStudent(env.state, 2));
    EXPECT_EQ(env.state.files.StudentRec.encode(), b.encode());
    // Text read back may carry the padding of its field, so trailing blanks are trimmed before the
    // comparison.
    EXPECT_EQ(legacy::rtrim(env.state.files.StudentRec.Misc),
              QString::fromUtf8("Caf\u00e9 note \u00bd"));
    EXPECT_EQ(env.state.files.StudentRec.Tuition, Currency::fromRaw(1234567));
    // Read and written back unchanged: the same bytes.
    ASSERT_TRUE(GetStudent(env.state, 1));
    ASSERT_EQ(PutStudent(env.ctx, 1), Flow::Continue);
    EXPECT_EQ(env.school.readFile(env.studentsPath()), a.encode() + b.encode());
    // Reading past the last record is reported by the return value; with two records, number 3 is
    // refused.
    EXPECT_FALSE(GetStudent(env.state, 3));
}

TEST(StudentFile, TruncatedFileIsKeptAsItIsAndNoStudentIsReadUntilItIsPutBack) {
    StudentEnv env;
    // Two whole records of 600 bytes plus 100 stray bytes make 1300, and 1300 modulo 600 leaves
    // the 100 that the message names.
    const QByteArray whole = fullStudent(1, QStringLiteral("One, A")).encode() +
                             fullStudent(2, QStringLiteral("Two, B")).encode() +
                             QByteArray(100, 'x');
    env.school.writeFile(env.studentsPath(), whole);
    // The box must be queued before the call that shows it. The text given is a fragment, so the
    // wording around it is free to change.
    env.fakes.dialogs.expectMessage(
        QStringLiteral("Data File Problem"), Answer::OK,
        QStringLiteral("is damaged: it ends with 100 bytes that are not a whole student record"));

    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    // Held as a missing one is: never cut, nothing read from it.
    EXPECT_EQ(env.state.files.StudentCount, 0);
    EXPECT_FALSE(GetStudent(env.state, 1));
    EXPECT_EQ(env.school.readFile(env.studentsPath()), whole);
    // No copy of the damaged file is set aside under another name either.
    EXPECT_FALSE(QFileInfo::exists(env.studentsPath() + QStringLiteral(".damaged")));
    EXPECT_NE(StudentFileRefusal(env.state).indexOf(QStringLiteral("put it back")), -1);
    // Opened again as it is: nothing said again.
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.files.StudentCount, 0);
    // One box was queued and the file was opened twice, so this also covers the second opening,
    // for which nothing was queued.
    env.fakes.dialogs.verifyAllUsed();
    // Put back whole: usable again at its next opening.
    env.school.writeFile(env.studentsPath(), whole.left(1200));
    // The refusal is already gone before the file is reopened, so it must follow the file as it
    // now stands and not just the result of the last opening. The count is refreshed by the
    // opening itself.
    EXPECT_TRUE(StudentFileRefusal(env.state).isEmpty());
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.files.StudentCount, 2);
}

TEST(StudentFile, FileThatCannotBeOpenedIsLoggedAndEndsTheProgram) {
    StudentEnv env;
    // A file the system will not open (mode 000; the tests may run as root).
    env.school.writeFile(env.studentsPath(), QByteArray());
    // Opening this path fails with EACCES while this object lives, so it must stay in scope across
    // the call below.
    DataFileRefusesOpening unreadable(env.studentsPath(), EACCES);
    env.fakes.dialogs.expectMessage(
        QStringLiteral("Data File Problem"), Answer::OK,
        QStringLiteral("Brelvano has discovered and logged a data file problem."));
    EXPECT_EQ(OpenStudentFile(env.ctx), Flow::EndProgram);
    // The same box has to carry both the general sentence expected above and the specific reason.
    EXPECT_NE(env.fakes.dialogs.shown().back().text.indexOf(QStringLiteral("could not open")), -1);
    // The log in the year's studio folder is what a later start can find, so its exact content,
    // including the CR LF ending, is fixed here.
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QStringLiteral("Err75.tmp"))),
              QByteArray("1\r\n"));
    EXPECT_FALSE(env.state.files.StudentFile);
}

// A folder in the file's place is named as such, every time, and nothing is
// logged: no repair at the next start could help it.
TEST(StudentFile, AFolderInPlaceOfTheFileIsNamedAndNotLogged) {
    StudentEnv env;
    // Creates a directory whose own name is STUDENTS.DAT, so the path exists but cannot be opened
    // as a file.
    QDir().mkpath(env.studentsPath());
    // Two rounds in the same environment show that the message is repeated, unlike the one for a
    // damaged file, which is said once.
    for (int start = 0; start < 2; ++start) {
        env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                        QStringLiteral("there is a folder, not a file"));
        EXPECT_EQ(OpenStudentFile(env.ctx), Flow::EndProgram);
        EXPECT_NE(env.fakes.dialogs.shown().back().text.indexOf(
                      QDir::toNativeSeparators(env.studentsPath())),
                  -1);
    }
    EXPECT_EQ(env.fakes.dialogs.shown().size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(env.school.inYearStudio(QStringLiteral("Err75.tmp"))));
}

// A new record on a full disk: the file keeps its whole records, and the box
// does not claim a log that could not be written.
TEST(StudentFile, AFullDiskLeavesNoPartialRecordAndNoFalseLog) {
    StudentEnv env;
    env.school.appendRecords(env.studentsPath(),
                             QList<StudentRecord>{fullStudent(1, QStringLiteral("One, Ann"))});
    // Taken before the failing write; the comparison at the end proves that not even part of
    // record 2 was left behind.
    const QByteArray before = env.school.readFile(env.studentsPath());
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    env.state.files.StudentRec = fullStudent(2, QStringLiteral("Two, Bea"));
    env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                    QStringLiteral("but it could not log the problem in"));
    {
        // The limit of 100 bytes is less than one 600-byte record, so the write fails partway. The
        // inner block ends the shortage before the files are read back.
        DiskFullAfter disk(100);
        EXPECT_EQ(PutStudent(env.ctx, 2), Flow::EndProgram);
    }
    const QString text = env.fakes.dialogs.shown().back().text;
    // The expected text contains "log the problem" but must not contain "logged", the word used
    // when the log was really written.
    EXPECT_EQ(text.indexOf(QStringLiteral("logged")), -1);
    EXPECT_NE(text.indexOf(QStringLiteral("could not write record 2 of")), -1);
    EXPECT_NE(text.indexOf(QString::fromLocal8Bit(std::strerror(ENOSPC))), -1);
    EXPECT_EQ(env.school.readFile(env.studentsPath()), before);
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio(QStringLiteral("Err75.tmp"))),
              QByteArray());
}

TEST(StudentFile, MissingYearFolderResetsToPracticeYear) {
    StudentEnv env;
    env.school.writeFile(env.school.inProgram(QStringLiteral("BVWStud.ini")),
                         StartingConfiguration(env.school.dataRoot()));
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    // The year and studio are changed after the configuration is loaded, and BuildYearStudioFolder
    // then derives the folder from them. Without that call the path would still be the old one and
    // the missing folder would not be met.
    env.state.folders.CurrentYear = QStringLiteral("2030-31");
    env.state.folders.CurrentLocation = 3;
    BuildYearStudioFolder(env.state);
    env.fakes.dialogs.expectMessage(QStringLiteral("Path/File Access Error - Help"), Answer::OK,
                                    QStringLiteral("trying to get into Studio 3 of 2030-31."));
    EXPECT_EQ(OpenStudentFile(env.ctx), Flow::EndProgram);
    const QStringList disk = ReadTextLines(env.school.inProgram(QStringLiteral("BVWStud.ini")));
    EXPECT_EQ(disk[29], QStringLiteral("FY=0000-00"));
    EXPECT_EQ(disk[39], QStringLiteral("CS=1"));
}

TEST(StudentFile, StRecordNumFindsReportsOrStaysSilent) {
    StudentEnv env;
    env.school.appendRecords<StudentRecord>(
        env.studentsPath(),
        {fullStudent(12, QStringLiteral("A, A")), fullStudent(37, QStringLiteral("B, B"))});
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    // Student numbers are loaded before the lookup, which turns a student number into a record
    // position: 37 is stored second, so the answer is 2.
    LoadStudentNumbers(env.state);
    EXPECT_EQ(StRecordNum(env.ctx, 37), 2);
    EXPECT_EQ(env.state.handOver.LookupFailed, 0);

    env.state.handOver.SelectedNumber = 77;
    env.fakes.dialogs.expectMessage(QStringLiteral("Brelvano Data Entry Problem"), Answer::OK,
                                    QStringLiteral("Brelvano can't find Student 77."));
    EXPECT_EQ(StRecordNum(env.ctx, 77), 0);
    // Zero is the answer for not found, and LookupFailed is raised as well so that later code can
    // tell.
    EXPECT_EQ(env.state.handOver.LookupFailed, 1);

    // The flag is cleared first, since it would still be 1 from the lookup above. In mode 64 the
    // same missing number gives 0 with no box queued and leaves the flag alone.
    env.state.handOver.LookupFailed = 0;
    env.state.handOver.ModeCode = 64;
    EXPECT_EQ(StRecordNum(env.ctx, 77), 0);
    EXPECT_EQ(env.state.handOver.LookupFailed, 0);
}

TEST(StudentFile, ComputeAgeCountsTheBirthday) {
    struct Case {
        QDate birth, today;
        int age;
    };
    // The age goes up on the birthday itself: born 12 March 2000, a student is 25 on 11 March 2026
    // and 26 a day later. Someone born on 29 February 2020 is still 3 on 28 February 2024. An
    // invalid birth date gives 0.
    const Case cases[] = {
        {QDate(2000, 3, 12), QDate(2026, 3, 11), 25},
        {QDate(2000, 3, 12), QDate(2026, 3, 12), 26},
        {QDate(2000, 3, 12), QDate(2026, 2, 28), 25},
        {QDate(2000, 3, 12), QDate(2026, 4, 1), 26},
        {QDate(2020, 2, 29), QDate(2024, 2, 28), 3},
        {QDate(2020, 2, 29), QDate(2024, 2, 29), 4},
        {QDate(), QDate(2024, 2, 29), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeAge(c.birth, c.today), c.age) << c.birth.toString().toStdString();
    EXPECT_EQ(AgeFieldText(7), QStringLiteral("7"));
    // The age field holds two characters, so 124 is cut to its first two digits.
    EXPECT_EQ(AgeFieldText(124), QStringLiteral("12"));
}

// Ages read from stored day numbers agree with the ages of the dates they
// stand for, every day of 140 years back and a year ahead, on days around
// 29 February, and for stored numbers that are no date.
TEST(StudentFile, AgesFromDayNumbersAgreeWithTheDates) {
    const QDate todays[] = {QDate(2026, 12, 13), QDate(2024, 2, 29), QDate(2025, 2, 28),
                            QDate(2025, 3, 1),   QDate(2024, 12, 31), QDate(2025, 1, 1)};
    for (const QDate& today : todays) {
        const AgesOn ages(today);
        // Reaches a year past today, so birth dates in the future are compared too.
        const double last = legacy::toDayNumber(today) + 366;
        for (double day = legacy::toDayNumber(today.addYears(-140)); day <= last; day += 1) {
            // The fraction stands for a time of day and must not move the date, so each day is
            // tried both whole and at three quarters.
            for (const double at : {day, day + 0.75}) {
                const int16_t expected = ages.of(legacy::dateFromDayNumber(at));
                // Reports the first mismatch and stops; the loops make hundreds of thousands of
                // comparisons, and one wrong rule could otherwise flood the output.
                if (ages.ofDayNumber(at) != expected) {
                    ADD_FAILURE() << today.toString(Qt::ISODate).toStdString() << " day " << at;
                    return;
                }
            }
        }
        // Not-a-number, the infinities, values far out of range and those around zero must take
        // the same path as the date conversion, whatever age that gives.
        for (const double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL, 3.0e6 + 1, -1e9, 0.0, -0.5})
            EXPECT_EQ(ages.ofDayNumber(odd), ages.of(legacy::dateFromDayNumber(odd))) << odd;
    }
    EXPECT_EQ(AgesOn(QDate()).ofDayNumber(40000), 0);
}

TEST(StudentFile, BuildCodeTextListsTheDefinedCodesInOrder) {
    StudentEnv env;
    // A definition is a code character, a blank and a description, 22 characters in all. Its index
    // is the character's code minus 37, so '%' is entry 0 and the list ends at entry 54.
    QStringList defs{QStringLiteral("% ALL STUDENTS        ")};
    for (int i = 1; i <= 54; ++i)
        defs << legacy::padTo(QString(QChar(37 + i)) + QLatin1Char(' '), 22);
    defs[28] = legacy::padTo(QStringLiteral("A Advanced"), 22); // 'A' = 37 + 28
    defs[53] = QStringLiteral("Z Tuition Exempt      ");        // 'Z' = 37 + 53
    defs[12] = QStringLiteral("1 12345678901234567890");        // '1' = 49, 20 characters
    env.state.config.CodeDefinitions = defs;
    // The codes are given out of order, yet the text follows the definitions: '1' is entry 12, 'A'
    // 28 and 'Z' 53. The small 'a' would be entry 97 - 37 = 60, past the end, and adds nothing.
    // Descriptions lose their padding and are each followed by one blank.
    env.state.files.StudentRec.Codes = QStringLiteral("ZA1a");
    BuildCodeText(env.state);
    EXPECT_EQ(env.state.config.StudentCodeText,
              QStringLiteral("12345678901234567890 Advanced Tuition Exempt "));
    // '%' has a definition but adds no text, and the empty result also shows that the text of the
    // previous call is cleared.
    env.state.files.StudentRec.Codes = QStringLiteral("%");
    BuildCodeText(env.state);
    EXPECT_EQ(env.state.config.StudentCodeText, QString());
}

// STUDENTS.DAT missing or emptied while a file of its year refers to students
// is not made again: one box names it and what refers to it, the file stays as
// it is and takes no write. A year where nothing refers to students gets its
// empty file as before.
TEST(StudentFile, AMissingFileIsMadeOnlyWhereNothingRefersToStudents) {
    using Fill = std::function<void(test::SchoolFixture&)>;
    // In each row, refersAs is both the exact answer of StudentsReferredTo and a part of the
    // message box, so the two wordings are held together.
    const struct {
        const char* what;
        Fill fill;
        const char* refersAs; // nullptr: nothing refers to students
    } cases[] = {
        {"nothing", [](test::SchoolFixture&) {}, nullptr},
        {"a family without members, a class nobody takes, a family's ledger and payment",
         [](test::SchoolFixture& s) {
             // Near misses: these files exist and hold records, but none points to a student. The
             // transaction's negative AccountRef, -4, means family 4.
             FamilyRecord f;
             f.Number = 4;
             f.Name = QStringLiteral("Empty, Nest");
             s.appendRecords(s.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{f});
             ClassRecord c;
             c.Number = QStringLiteral("  1 ");
             c.Description = QStringLiteral("Tap");
             s.appendRecords(s.inYearStudio("CLASS.DAT"), QList<ClassRecord>{c});
             s.appendRecords(s.inYearStudio("FM4.DAT"), QList<AccountLedgerEntry>{{}});
             TransactionRecord t;
             t.AccountRef = -4;
             s.appendRecords(s.inYearStudio("TRANS.DAT"), QList<TransactionRecord>{t});
         },
         nullptr},
        {"family members",
         [](test::SchoolFixture& s) {
             FamilyRecord f;
             f.Number = 4;
             f.Name = QStringLiteral("Abernathy, Claire");
             // One filled member slot is enough, and it need not be the first.
             f.Members[1] = 7;
             s.appendRecords(s.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{f});
         },
         "family 4 (Abernathy, Claire) names student 7 among its members"},
        {"a class enrolment",
         [](test::SchoolFixture& s) {
             ClassRecord c;
             c.Number = QStringLiteral("  3 ");
             c.Description = QStringLiteral("Ballet I");
             c.Enrolled = 2;
             s.appendRecords(s.inYearStudio("CLASS.DAT"), QList<ClassRecord>{c});
         },
         "class 3 (Ballet I) counts 2 students enrolled"},
        {"a student ledger",
         [](test::SchoolFixture& s) {
             s.appendRecords(s.inYearStudio("st12.dat"), QList<AccountLedgerEntry>{{}});
         },
         "the ledger st12.dat of student 12 is there"},
        {"a student's transaction",
         [](test::SchoolFixture& s) {
             TransactionRecord family, student;
             // The family's transaction comes first, so the search has to pass over it and report
             // the second one by its record number.
             family.AccountRef = -2;
             student.AccountRef = 9;
             s.appendRecords(s.inYearStudio("TRANS.DAT"),
                             QList<TransactionRecord>{family, student});
         },
         "income transaction 2 in TRANS.DAT is of student 9"},
        {"a dancer of a cast",
         [](test::SchoolFixture& s) {
             DanceRecord empty, cast;
             // The first dance has no cast, so the message must name dance 2; the performance
             // number comes from the file name.
             cast.Cast[3] = 5;
             s.appendRecords(s.inYearStudio("2PERFORM.DAT"), QList<DanceRecord>{empty, cast});
         },
         "dance 2 of performance 2 has student 5 in its cast"},
    };
    for (const auto& c : cases) {
        // A file of zero length must be treated exactly like one that is not there.
        for (const bool emptied : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (emptied ? ", emptied" : ", removed"));
            StudentEnv env;
            c.fill(env.school);
            if (emptied)
                env.school.writeFile(env.studentsPath(), QByteArray());
            EXPECT_EQ(StudentsReferredTo(env.state.folders.YearStudioFolder),
                      c.refersAs ? QString::fromLatin1(c.refersAs) : QString());
            // Taken before the first opening, so a newly made student file or an error log would
            // show up as a difference.
            const auto filesBefore = env.school.yearStudioFiles();
            if (c.refersAs)
                env.fakes.dialogs.expectMessage(
                    QStringLiteral("Data File Problem"), Answer::OK,
                    QStringLiteral("The student file\r\n\r\n") +
                        QDir::toNativeSeparators(env.studentsPath()) +
                        QStringLiteral("\r\n\r\nis missing or empty, but ") +
                        QLatin1String(c.refersAs) + QStringLiteral(".\r\n\r\n"));
            // Said once, however often the file is opened.
            for (int open = 0; open < 3; ++open)
                ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
            env.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(env.state.files.StudentCount, 0);
            if (!c.refersAs) {
                EXPECT_TRUE(QFileInfo(env.studentsPath()).isFile());
                EXPECT_TRUE(StudentFileRefusal(env.state).isEmpty());
                continue;
            }
            EXPECT_EQ(env.school.yearStudioFiles(), filesBefore);
            EXPECT_NE(StudentFileRefusal(env.state).indexOf(QStringLiteral("put it back")), -1);
            // No write reaches the file, and none logs a problem for the next start.
            env.state.files.StudentRec = fullStudent(7, QStringLiteral("Example, Ann"));
            // Calls the file object directly, so it is the object itself that refuses the write
            // and not a check in PutStudent.
            EXPECT_FALSE(env.state.files.StudentFile->put(1, env.state.files.StudentRec));
            EXPECT_EQ(env.school.yearStudioFiles(), filesBefore);
            // A lookup of a student stays quiet: the box said why none is found.
            env.state.handOver.SelectedNumber = 7;
            EXPECT_EQ(StRecordNum(env.ctx, 7), 0);
            // The count is still the one box from the first opening; neither the reopenings, the
            // refused write nor the lookup added another.
            EXPECT_EQ(env.fakes.dialogs.shown().size(), 1u);
            // Put back, it is used again.
            env.school.writeFile(env.studentsPath(),
                                 fullStudent(7, QStringLiteral("Example, Ann")).encode());
            // The same environment recovers without a restart: once the file holds a record,
            // opening it counts that record and the refusal is gone.
            ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
            EXPECT_EQ(env.state.files.StudentCount, 1);
            EXPECT_TRUE(StudentFileRefusal(env.state).isEmpty());
        }
    }
}
