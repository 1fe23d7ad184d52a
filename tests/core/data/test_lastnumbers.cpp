/*
 * Checks how student and family numbers are handed out from a small text file, and how
 * registration dates are appended to and found in a file of fixed-size records. The numbers file
 * has two lines, the last student number and then the last family number; taking a number adds one
 * to its line and rewrites the file. The tests compare the file's bytes after each call, since a
 * refused or failed take must leave them as they were. The calls given a path report trouble
 * through a string or their result, while those given the context show a message box.
 */
#include "core/data/lastnumbers.h"
#include "core/data/registrationdates.h"
#include "core/files/paths.h"
#include "core/values/legacy.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/pipeinplace.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// Gives each test a fresh school folder and a state that points into it. The state and fakes stand
// above the context because it is built from them.
class LastNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { school.applyTo(state); }
    // The numbers file of an ordinary year; the practice year uses another one.
    QString path() const { return school.inData("LastNums.DAT"); }

    SchoolFixture school{"2024-25"};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
};

// What the file holds before, which number is taken, and what it holds after.
struct TakeCase {
    // Shown by SCOPED_TRACE when a check fails, to tell which case it was.
    const char* name;
    std::optional<QByteArray> before; // nullopt: no file
    NumberKind kind;
    std::optional<int> taken;         // nullopt: refused
    QByteArray after;                 // the bytes after (unchanged when refused)
    const char* problemContains;
};

TEST_F(LastNumbersTest, TakesTheNextNumberOrRefusesAndWritesNothing) {
    const std::vector<TakeCase> cases{
        {"student", QByteArray("120\r\n45\r\n"), NumberKind::Student, 121, "121\r\n45\r\n", ""},
        {"family", QByteArray("120\r\n45\r\n"), NumberKind::Family, 46, "120\r\n46\r\n", ""},
        {"missing file", std::nullopt, NumberKind::Student, 1, "1\r\n0\r\n", ""},
        {"empty file", QByteArray(), NumberKind::Family, 1, "0\r\n1\r\n", ""},
        {"one line", QByteArray("7\r\n"), NumberKind::Student, 8, "8\r\n0\r\n", ""},
        {"damaged line", QByteArray("12x\r\n45\r\n"), NumberKind::Student, std::nullopt,
         "12x\r\n45\r\n", "line 1 reads \"12x\""},
        {"damaged other line", QByteArray("120\r\nabc\r\n"), NumberKind::Student, std::nullopt,
         "120\r\nabc\r\n", "line 2 reads \"abc\""},
        {"negative", QByteArray("-4\r\n45\r\n"), NumberKind::Student, std::nullopt,
         "-4\r\n45\r\n", "line 1"},
        {"last number given", QByteArray("31999\r\n45\r\n"), NumberKind::Student, 32000,
         "32000\r\n45\r\n", ""},
        {"no number above 32000", QByteArray("32000\r\n45\r\n"), NumberKind::Student,
         std::nullopt, "32000\r\n45\r\n", "no number above 32000"},
        {"a line above 32000", QByteArray("32001\r\n45\r\n"), NumberKind::Student,
         std::nullopt, "32001\r\n45\r\n", "line 1 reads \"32001\""},
        {"not wrapped past 32767", QByteArray("40000\r\n45\r\n"), NumberKind::Student,
         std::nullopt, "40000\r\n45\r\n", "not a whole number from 0 to 32000"},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before must go, or the missing-file case would find one.
        QFile::remove(path());
        if (c.before)
            school.writeFile(path(), *c.before);
        QString problem;
        // Peeking gives the same answer as taking, refusals included, but may not change the file.
        EXPECT_EQ(PeekNextNumber(path(), c.kind, &problem), c.taken);
        EXPECT_EQ(school.readFile(path()), c.before.value_or(QByteArray()));
        // Cleared so that the text checked below comes from the take and not from the peek.
        problem.clear();
        EXPECT_EQ(TakeNextNumber(path(), c.kind, &problem), c.taken);
        EXPECT_EQ(school.readFile(path()), c.after);
        EXPECT_TRUE(problem.contains(QLatin1String(c.problemContains))) << problem.toStdString();
        // The lock file is gone after a refusal as well as after a success; otherwise it would be
        // left lying beside the numbers.
        EXPECT_FALSE(QFileInfo::exists(path() + ".lock"));
    }
}

TEST_F(LastNumbersTest, ThePracticeYearKeepsItsOwnFile) {
    school.writeFile(school.inData("LastNums.DAT"), "120\r\n45\r\n");
    school.writeFile(school.inData("0000-00.DAT"), "5\r\n1\r\n");
    // The year in the state picks the file, so the same call now counts in 0000-00.DAT: 5 becomes
    // 6.
    state.folders.CurrentYear = "0000-00";
    EXPECT_EQ(TakeNextNumber(ctx, NumberKind::Student), 6);
    EXPECT_EQ(school.readFile(school.inData("0000-00.DAT")), "6\r\n1\r\n");
    EXPECT_EQ(school.readFile(school.inData("LastNums.DAT")), "120\r\n45\r\n");
    state.folders.CurrentYear = "2024-25";
    // Back in an ordinary year the family line goes from 45 to 46, and the student line is still
    // 120, untouched by the practice number.
    EXPECT_EQ(TakeNextNumber(ctx, NumberKind::Family), 46);
    EXPECT_EQ(school.readFile(school.inData("LastNums.DAT")), "120\r\n46\r\n");
}

TEST_F(LastNumbersTest, ARefusalOrAFailedWriteIsReportedNamingTheFile) {
    school.writeFile(path(), "12x\r\n45\r\n");
    fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK,
                                QDir::toNativeSeparators(path()));
    // The file's path and the text of the bad line both have to be in the box, so that the user
    // can find and mend it.
    EXPECT_EQ(TakeNextNumber(ctx, NumberKind::Student), std::nullopt);
    EXPECT_TRUE(fakes.dialogs.shown().back().text.contains("12x"));

    // Sound numbers this time, so that only the write can fail.
    school.writeFile(path(), "120\r\n45\r\n");
    fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK,
                                QDir::toNativeSeparators(path()));
    {
        // The fault lasts only for this block, so the file is read back below under normal
        // conditions.
        DiskFullAfter full(0);
        EXPECT_EQ(TakeNextNumber(ctx, NumberKind::Student), std::nullopt);
    }
    // The failed write leaves the old numbers whole, neither cut short nor half replaced.
    EXPECT_EQ(school.readFile(path()), "120\r\n45\r\n");
}

// A named pipe where the lock file goes is said, naming the numbers file, and
// nothing waits on it or writes a number.
TEST_F(LastNumbersTest, ALockFileThatIsANamedPipeIsSaidAndNotWaitedOn) {
    school.writeFile(path(), "120\r\n45\r\n");
    const QString lock = path() + ".lock";
    // An ordinary file goes there first, for the pipe to take the place of.
    school.writeFile(lock, "");
    // A fatal failure inside the helper would only leave the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(PutPipeInPlaceOf(lock));
    PipeWatch pipe(lock);
    fakes.dialogs.expectMessage("Data File Problem", platform::Answer::OK,
                                QDir::toNativeSeparators(path()));
    EXPECT_EQ(TakeNextNumber(ctx, NumberKind::Student), std::nullopt);
    EXPECT_TRUE(fakes.dialogs.shown().back().text.contains(
        "its lock file LastNums.DAT.lock can not be used: it is a named pipe, not a file"))
        << fakes.dialogs.shown().back().text.toStdString();
    // Setting the numbers needs the lock too. This call has no context, so it can only return
    // false.
    EXPECT_FALSE(WriteLastNumbers(path(), LastNumbers{300, 77}));
    EXPECT_EQ(school.readFile(path()), "120\r\n45\r\n");
    EXPECT_FALSE(pipe.stop()) << "the lock file was waited on";
}

TEST_F(LastNumbersTest, SetNumbersAreReadBack) {
    // The student number is the first line and the family number the second, each ended by a
    // carriage return and line feed.
    ASSERT_TRUE(WriteLastNumbers(path(), LastNumbers{300, 77}));
    EXPECT_EQ(school.readFile(path()), "300\r\n77\r\n");
    const auto n = ReadLastNumbers(path());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->student, 300);
    EXPECT_EQ(n->family, 77);
}

// --- registration dates ---------------------------------------------------------------

TEST_F(LastNumbersTest, RegistrationDatesAreFoundByTheFirstRecordOfANumber) {
    const QString dates = RegistrationDatesPath(state, AccountKind::Student);
    EXPECT_EQ(QFileInfo(dates).fileName(), "StRD.dat");
    // A number without a record is still an answer: the result has a value, and position 0 says
    // there is none.
    auto none = FindRegistrationDate(dates, 5);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->position, 0);

    // Number 5 is appended twice with different dates, so the lookup below can show which of the
    // two it takes.
    ASSERT_TRUE(AppendRegistrationDate(dates, NewRegistrationDate(7, QDate(2020, 1, 2))));
    ASSERT_TRUE(AppendRegistrationDate(dates, NewRegistrationDate(5, QDate(2021, 3, 4))));
    ASSERT_TRUE(AppendRegistrationDate(dates, NewRegistrationDate(5, QDate(2022, 5, 6))));
    const QByteArray bytes = school.readFile(dates);
    // Three records of 60 bytes each. A second record for the same number is added and does not
    // replace the first.
    ASSERT_EQ(bytes.size(), 180);
    // Number, the date, 40 blanks, 10 zero bytes.
    const QByteArray first = bytes.left(60);
    // The number is stored low byte first. The length 2 is given because the second byte is zero
    // and would otherwise end the text.
    EXPECT_EQ(first.left(2), QByteArray("\x07\x00", 2));
    EXPECT_EQ(legacy::dateFromDayNumber(RegistrationDateRecord::decode(first).RegistrationDate),
              QDate(2020, 1, 2));
    // The number takes bytes 0 and 1 and the date bytes 2 to 9, so the blanks start at 10 and the
    // zero bytes at 50, which fills the 60.
    EXPECT_EQ(first.mid(10, 40), QByteArray(40, ' '));
    EXPECT_EQ(first.mid(50, 10), QByteArray(10, '\0'));

    const auto found = FindRegistrationDate(dates, 5);
    ASSERT_TRUE(found);
    // Positions count from 1: number 7 is record 1, and the first record of number 5 is record 2,
    // with the 2021 date and not the later one of 2022.
    EXPECT_EQ(found->position, 2);
    EXPECT_TRUE(found->hasDate());
    EXPECT_EQ(legacy::dateFromDayNumber(found->record.RegistrationDate), QDate(2021, 3, 4));
}

} // namespace
