/*
 * These tests drive the student search, the ledger date question, the cities list and some shared
 * text, money, sorting and path routines. The search tests build a School on disk, script the
 * dialogs in the order they should appear, run the search, then check what was shown and what was
 * left in the program state. The input box counts as a dialog, so it is shown()[0] and the first
 * result box is shown()[1]. The date tests need no school files, only a state, fake services and
 * the same kind of script. A script must be laid down before the call it answers.
 */
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/messagebox.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::FakeServices;
using bv::test::SchoolFixture;

namespace {

StudentRecord student(int number, const QString& name, const QString& city = QString(),
                      const QString& postal = QString()) {
    StudentRecord r;
    r.Number = int16_t(number);
    r.Name = name;
    r.City = city;
    r.PostalCode = postal;
    return r;
}

NonStudRecord contact(int number, const QString& name) {
    NonStudRecord r;
    r.Number = int16_t(number);
    r.Name = name;
    return r;
}

// A school of three students, opened as start-up opens it.
struct School {
    SchoolFixture fixture;
    ProgramState state;
    FakeServices fake;
    // Declared last because members are built in the order written: ctx refers to state and takes
    // its services from fake, so both must exist first.
    AppContext ctx{state, fake.services()};

    // The default students suit the name searches: "smi" is in two of the three names, once at the
    // start and once inside Blacksmith. The numbers 12, 45, 7 are out of order, so file order can
    // be told from number order.
    explicit School(const QList<StudentRecord>& students = {student(12, "Smith, Jane"),
                                                            student(45, "Baker, Tom"),
                                                            student(7, "Blacksmith, Al")}) {
        fixture.applyTo(state);
        fixture.appendRecords(fixture.inYearStudio("STUDENTS.DAT"), students);
        // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
        // constructor. The records must be on disk before this opens the file.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        LoadStudentNumbers(state);
    }
    // A School has no names file until this is called, which lets a test cover the missing one.
    void namesFile(const QList<NonStudRecord>& contacts) {
        QDir().mkpath(fixture.inData("NonStud"));
        fixture.appendRecords(fixture.inData("NonStud/NonStuds.DAT"), contacts);
    }
};

const QString FindPrompt = QStringLiteral(
    "Enter the Number of the Student or any part of the Name of the Student you want to find.\r\n"
    "\r\n(The search is NOT case sensitive.)");

} // namespace

TEST(FindStudent, ByNumberShowsTheStudent) {
    School s;
    s.fake.dialogs.expectInput("Find A Student", QStringLiteral("45")).expectMessage("Found . . .");
    FindStudent(s.ctx);
    const auto& shown = s.fake.dialogs.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, FindPrompt);
    EXPECT_EQ(shown[1].text, "45 Baker, Tom");
    EXPECT_EQ(shown[1].buttons, Buttons::OK);
    // The student found is handed on in two places: the number in handOver and the record itself
    // in StudentRec.
    EXPECT_EQ(s.state.handOver.SelectedNumber, 45);
    EXPECT_EQ(s.state.files.StudentRec.Number, 45);
}

TEST(FindStudent, ByNumberNotFoundNamesTheNumber) {
    School s;
    // An answer with a fraction still counts as a number and is brought to a whole one, here 99.
    // Rounding and cutting both give 99, so this test does not settle which is used.
    s.fake.dialogs.expectInput("Find A Student", QStringLiteral("99.4"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "can't find Student 99.");
    FindStudent(s.ctx);
}

TEST(FindStudent, ByFragmentShowsEachHitInFileOrderThenOffersTheNamesFile) {
    School s;
    // Upper case on purpose: SMI must match both "Smith, Jane" and the middle of "Blacksmith, Al".
    // Each Yes carries the search on from the next record.
    s.fake.dialogs.expectInput("Find A Student", QStringLiteral("SMI"))
        .expectMessage("Found . . .", Answer::Yes)
        .expectMessage("Found . . .", Answer::Yes)
        .expectMessage("Brelvano \"Find\" Problem", Answer::No);
    FindStudent(s.ctx);
    const auto& shown = s.fake.dialogs.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].text, "12 Smith, Jane" + CrLf + CrLf + "Do you want to continue to search?");
    EXPECT_EQ(shown[1].buttons, Buttons::YesNo);
    EXPECT_EQ(shown[2].text,
              "7 Blacksmith, Al" + CrLf + CrLf + "Do you want to continue to search?");
    // A name search that runs off the end of the file closes with this box even when it has
    // already shown hits.
    EXPECT_TRUE(shown[3].text.startsWith("Sorry, can't find a Name SMI."));
    EXPECT_TRUE(s.state.handOver.ProblemText.isEmpty());
}

TEST(FindStudent, NoEndsTheNameSearch) {
    School s;
    // The No stops at Smith, Jane: Blacksmith is not shown and the names file is not offered,
    // leaving only the input box and one hit.
    s.fake.dialogs.expectInput("Find A Student", QStringLiteral("smith"))
        .expectMessage("Found . . .", Answer::No);
    FindStudent(s.ctx);
    EXPECT_EQ(s.fake.dialogs.shown().size(), 2u);
}

TEST(FindStudent, NotFoundFallsBackIntoTheNamesFile) {
    School s;
    // "zor" is the start of Zorro and also the start of the first name Zora, while Lopez must be
    // passed over. The contact numbered 0 checks that a record without a number of its own is
    // still found and shown, with the 0 in front.
    s.namesFile(
        {contact(301, "Zorro, Diego"), contact(0, "Baker, Zora"), contact(17, "Lopez, Ana")});
    s.fake.dialogs.expectInput("Find A Student", QStringLiteral("zor"))
        .expectMessage("Brelvano \"Find\" Problem", Answer::Yes)
        .expectMessage("Found in \"Kellory\"", Answer::Yes)
        .expectMessage("Found in \"Kellory\"", Answer::Yes)
        .expectMessage("Brelvano \"Find\" Problem");
    FindStudent(s.ctx);
    const auto& shown = s.fake.dialogs.shown();
    ASSERT_EQ(shown.size(), 5u);
    // The fragment is repeated just as it was typed, in all three places, although the match
    // ignores case.
    EXPECT_EQ(shown[1].text, "Sorry, can't find a Name zor." + CrLf + CrLf +
                                 "When you enter any part of a name, Brelvano" + CrLf +
                                 "will Find all records containing that entry.  In this instance," +
                                 CrLf + "Brelvano could not find zor in any of your" + CrLf +
                                 "data files.  The search is NOT Case Sensitive." + CrLf + CrLf +
                                 "Would you like Brelvano to look for zor" + CrLf +
                                 "in \"Kellory\"?");
    EXPECT_EQ(shown[1].icon, Icon::Critical);
    EXPECT_EQ(shown[1].buttons, Buttons::YesNo);
    EXPECT_EQ(shown[2].text,
              "301 Zorro, Diego" + CrLf + CrLf + "Do you want to continue to search in Kellory?");
    EXPECT_EQ(shown[3].text,
              "0 Baker, Zora" + CrLf + CrLf + "Do you want to continue to search in Kellory?");
    EXPECT_EQ(shown[4].text,
              "Sorry, can't find the Name you are looking for, zor, in \"Kellory\".");
    EXPECT_EQ(s.fake.dialogs.beeps(), 2);
}

TEST(FindStudent, AbsentNamesFileIsOnlyReportedNotFoundAndNotMade) {
    School s;
    s.fake.dialogs.expectInput("Find A Student", QStringLiteral("zor"))
        .expectMessage("Brelvano \"Find\" Problem", Answer::Yes)
        .expectMessage("Brelvano \"Find\" Problem", Answer::OK,
                       "Sorry, can't find the Name you are looking for, zor");
    FindStudent(s.ctx);
    // Looking must leave the disk as it was: saying Yes to a search of a missing file may not
    // create even its folder.
    EXPECT_FALSE(QFileInfo::exists(s.fixture.inData("NonStud")));
}

TEST(FindStudent, AnswersThatEndSilently) {
    // A cancelled box, an empty answer, a negative number and 32001 all end after the input box,
    // unlike 99.4 above, which gets a message. 32001 would still fit in 16 bits, so it is not
    // overflow that ends it. Each answer gets a fresh School, so no script or state carries over.
    for (std::optional<QString> answer :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QStringLiteral("-5")),
          std::optional<QString>(QStringLiteral("32001"))}) {
        School s;
        s.fake.dialogs.expectInput("Find A Student", answer);
        FindStudent(s.ctx);
        EXPECT_EQ(s.fake.dialogs.shown().size(), 1u) << answer.value_or("<cancel>").toStdString();
    }
}

TEST(FindStudent, ZeroIsANameFragment) {
    // 0 is not looked up as a student number but as text. No default name contains it, so the box
    // speaks of a Name.
    School s;
    s.fake.dialogs.expectInput("Find A Student", QStringLiteral("0"))
        .expectMessage("Brelvano \"Find\" Problem", Answer::No, "Sorry, can't find a Name 0.");
    FindStudent(s.ctx);
}

TEST(FindStudent, NothingWithoutStudents) {
    // Nothing is scripted because the search must return before it asks anything.
    School s(QList<StudentRecord>{});
    FindStudent(s.ctx);
    EXPECT_TRUE(s.fake.dialogs.shown().empty());
}

TEST(AskPostingDate, Answers) {
    const QDate today(2024, 9, 3);
    struct Case {
        std::optional<QString> answer;
        QDate date;
        QString detail; // the DataEntryProblem line, empty = no box
    };
    // Dates are month first, so 12/11/2026 is December 11. The two-digit year gets one text, and
    // the ten-character answers that are no real date get the other. The full stop after
    // "incorrect date" matters: without it the line would also fit the "date format" text. Cancel
    // and an empty answer take today without a box.
    const Case cases[] = {
        {QStringLiteral("12/11/2026"), QDate(2026, 12, 11), {}},
        {QStringLiteral("02/29/2024"), QDate(2024, 2, 29), {}},
        {QStringLiteral("12/11/26"), today, "You entered an incorrect date."},
        {QStringLiteral("02/30/2026"), today, "You entered an incorrect date format."},
        {QStringLiteral("2026-12-11"), today, "You entered an incorrect date format."},
        {QStringLiteral("aaaaaaaaaa"), today, "You entered an incorrect date format."},
        {std::nullopt, today, {}},
        {QString(), today, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("<cancel>").toStdString());
        ProgramState state;
        // An old date is set first so that falling back to today can be told from leaving the
        // state untouched.
        state.setIncomeDate(QDate(2020, 1, 1));
        FakeServices fake;
        fake.clock.setToday(today);
        AppContext ctx{state, fake.services()};
        fake.dialogs.expectInput("Enter Ledger Posting Date", c.answer, "Enter the date below:");
        if (!c.detail.isEmpty())
            fake.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, c.detail);
        EXPECT_EQ(AskPostingDate(ctx), c.date);
        EXPECT_EQ(state.incomeDate(), c.date);
        EXPECT_EQ(fake.dialogs.shown().size(), c.detail.isEmpty() ? 1u : 2u);
    }
}

TEST(AskPostingDate, HelpShowsTheTopicThenTakesToday) {
    ProgramState state;
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    // Counted because the check of the title sits inside the callback: if the window were never
    // opened, that check would be skipped without a failure.
    int helpShown = 0;
    ctx.helpWindow = [&] {
        ++helpShown;
        EXPECT_EQ(state.help.HelpTitle, "Income Posting Date");
    };
    fake.dialogs.expectInput("Enter Ledger Posting Date", QStringLiteral("help"));
    // Only one input box is scripted, so after help the question is not asked again.
    EXPECT_EQ(AskPostingDate(ctx), fake.clock.today());
    EXPECT_EQ(helpShown, 1);
}

TEST(SharedRoutines, FirstNameFirst) {
    // The name is turned round at the comma and the spaces around both parts are dropped, however
    // many there are. Without a comma the text comes back as it was.
    const std::pair<QString, QString> cases[] = {
        {"Smith, Jane", "Jane Smith"},
        {"Smith,Jane", "Jane Smith"},
        {"Smith,   Jane Ann", "Jane Ann Smith"},
        {"Smith, Jane      ", "Jane Smith"},
        {"Cher", "Cher"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FirstNameFirst(in), out) << in.toStdString();
}

TEST(SharedRoutines, RoundToCentsGoesHalfUp) {
    EXPECT_EQ(RoundToCents(*Currency::parse("2.345")), *Currency::parse("2.35"));
    // Half goes up towards the larger number, not away from zero: -2.345 becomes -2.34, while
    // 2.345 becomes 2.35.
    EXPECT_EQ(RoundToCents(*Currency::parse("-2.345")), *Currency::parse("-2.34"));
    // Rounded in one step: going by way of 2.345 would wrongly end at 2.35.
    EXPECT_EQ(RoundToCents(*Currency::parse("2.3449")), *Currency::parse("2.34"));
}

TEST(SharedRoutines, SortVariantArrayKeepsEmptyFirstAndEqualsInOrder) {
    // Plain text order, not time order: "Mon 10:00" comes before "Mon 5:00" because 1 sorts before
    // 5.
    QStringList a{"", "Tue 4:00", "Mon 5:00", "Mon 10:00"};
    SortVariantArray(a);
    EXPECT_EQ(a, (QStringList{"", "Mon 10:00", "Mon 5:00", "Tue 4:00"}));

    // The comparison sees only the number, so the letters show whether equal items keep their
    // order: b before d, a before c.
    std::vector<std::pair<int, char>> v{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
    SortVariantArray(v, [](const auto& x, const auto& y) { return x.first < y.first; });
    EXPECT_EQ(v, (std::vector<std::pair<int, char>>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}));
}

TEST(SharedRoutines, PathExists) {
    SchoolFixture f;
    f.writeFile(f.inYearStudio("x.txt"), "x");
    EXPECT_TRUE(PathExists(f.inYearStudio("x.txt")));
    // A folder is found with a closing slash of either kind.
    EXPECT_TRUE(PathExists(f.yearStudioFolder() + "/"));
    EXPECT_TRUE(PathExists(f.yearStudioFolder() + "\\"));
    EXPECT_FALSE(PathExists(f.inYearStudio("y.txt")));
    EXPECT_FALSE(PathExists(QString()));
}

TEST(CitiesList, OneLinePerCityAndPostalCodeIgnoringCase) {
    // Student 2 repeats student 1 in capitals and is dropped, so the first spelling stays. Student
    // 3 has neither city nor code and gives no line. Student 5 shares the city but not the code
    // and gets its own. Lines follow the order of first appearance.
    School s({student(1, "A, A", "Springfield", "12345"),
              student(2, "B, B", "SPRINGFIELD", "12345"), student(3, "C, C", "", ""),
              student(4, "D, D", "Shelbyville", "54321"),
              student(5, "E, E", "Springfield", "12399")});
    // An earlier list is there to show that writing replaces the file and does not add to it.
    s.fixture.writeFile(s.fixture.inYearStudio("Cities.txt"), "\"Old\",\"00000\"\r\n");
    ASSERT_TRUE(WriteCitiesList(s.ctx));
    EXPECT_EQ(s.fixture.readFile(s.fixture.inYearStudio("Cities.txt")),
              QByteArray("\"Springfield\",\"12345\"\r\n\"Shelbyville\",\"54321\"\r\n"
                         "\"Springfield\",\"12399\"\r\n"));
    const auto pairs = ReadCitiesList(s.state);
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[1], std::make_pair(QStringLiteral("Shelbyville"), QStringLiteral("54321")));
}
