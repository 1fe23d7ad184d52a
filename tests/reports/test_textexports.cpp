/*
 * Checks the report builders that turn student, family, e-mail, class and monthly records into
 * text file lines, clipboard text and display lines. The fixture writes a small school to data
 * files, opens them and builds the lookup tables in env.state. Each test may append further
 * records, then calls a builder and compares its output with exact strings, so spacing and order
 * are part of what is checked. Most builders read env.state, while the family list takes env.ctx
 * and can raise a message. Indexes built in SetUp do not pick up family records appended later, so
 * such a test must reopen the file and rebuild them.
 */
#include "reports/familylists.h"
#include "reports/textexports.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/monthlyrecord.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "records/familyfields.h"
#include "records/familyschool.h"
#include "records/studentlist.h"
#include "records/studentschool.h"
#include "reports/listsschool.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// Pads both addresses to the 40-character width of the record, so an empty second address reaches
// the code under test as blanks and has to be trimmed there.
EMailAddressRecord mail(int number, const char* first, const char* second) {
    EMailAddressRecord r;
    r.Number = int16_t(number);
    r.Address1 = legacy::padTo(QString::fromLatin1(first), 40);
    r.Address2 = legacy::padTo(QString::fromLatin1(second), 40);
    return r;
}

// Students in file order: Smith (family 5), Adams (temporarily deleted),
// "Jones, Jr., Al" (a name with two commas), Brown (family 5).
class TextExportsTest : public ::testing::Test {
protected:
    // The order matters: records are written first, then the files are opened, then the lookups
    // are built from them. A failed ASSERT here ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        StudentRecord smith = pupil(21, "Smith, Mary", "A", 5);
        smith.ClassMinutes = 90;
        // The slots are deliberately not in class number order: slot 1 holds class 2 and slot 2
        // holds class 1. The day and time test relies on this to show that rows follow the slots.
        smith.Classes[1] = 2;
        smith.Classes[2] = 1;
        StudentRecord adams = pupil(22, "Adams, Ann", "tB");
        adams.ClassMinutes = 30;
        StudentRecord jones = pupil(23, "Jones, Jr., Al", "%");
        jones.ClassMinutes = 0;
        StudentRecord brown = pupil(24, "Brown, Bo", "B", 5);
        brown.ClassMinutes = 45;
        // A guardian name different from the student's own separates address form 2 (Bo Brown)
        // from form 3 (Kim Brown). The spaces around the address below check trimming.
        brown.Guardian = legacy::padTo("Kim Brown", 30);
        brown.Address = legacy::padTo("  4 Pine Ct  ", 30);
        env.school.appendRecords(env.school.inYearStudio("STUDENTS.DAT"),
                                 QList<StudentRecord>{smith, adams, jones, brown});
        FamilyRecord f5 = makeFamily(5, "Smith, Mary", {21, 24});
        FamilyRecord f6 = makeFamily(6, "Doe, Jan", {});
        f6.Flags = "0100000"; // temporarily deleted
        FamilyRecord f7 = makeFamily(7, "Able, Al", {});
        env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"),
                                 QList<FamilyRecord>{f5, f6, f7});
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        LoadStudentNumbers(env.state);
        BuildStudentsByName(env.state);
        BuildFamiliesByName(env.state);
        BuildFamilyNumbers(env.state);
    }

    // gtest creates a new fixture object for each test, so every test starts with its own
    // SchoolEnv.
    SchoolEnv env;
};

} // namespace

// The first-name-first form splits at the first comma only: "Jones, Jr., Al" becomes "Jr., Al
// Jones", with the later comma kept.
TEST_F(TextExportsTest, StudentNameFilesBothFormsWithAndWithoutDeleted) {
    struct Case {
        bool includeDeleted;
        bool firstNameFirst;
        QStringList names;
    } cases[] = {
        {true, false, {"Adams, Ann", "Brown, Bo", "Jones, Jr., Al", "Smith, Mary"}},
        {false, false, {"Brown, Bo", "Jones, Jr., Al", "Smith, Mary"}},
        {false, true, {"Bo Brown", "Jr., Al Jones", "Mary Smith"}},
    };
    for (const Case& c : cases) {
        const TextExport out =
            BuildStudentTextFile(env.state, 1, c.includeDeleted, c.firstNameFirst);
        QStringList lines;
        QString clip;
        for (const QString& n : c.names) {
            // In the file, each name is followed by an empty line and one more empty line closes
            // the whole. The clipboard instead ends each name with "\n\r", in that order, and has
            // no closing line.
            lines << n << "";
            clip += n + "\n\r";
        }
        lines << "";
        EXPECT_EQ(out.fileLines, lines);
        EXPECT_EQ(out.clipboard.text(), clip);
    }
}

TEST_F(TextExportsTest, AddressFilesAndTheDeletedStudentsFile) {
    int calls = 0;
    const TextExport two =
        BuildStudentTextFile(env.state, 2, false, false, [&](int) { ++calls; });
    // Four calls for three exported students: the callback also runs for Adams, who is skipped as
    // temporarily deleted.
    EXPECT_EQ(calls, 4) << "the bar advances for every student";
    EXPECT_EQ(two.fileLines.mid(0, 4),
              QStringList({"Bo Brown", "4 Pine Ct", "Springfield IL 62701", ""}));
    EXPECT_TRUE(two.clipboard.text().startsWith("Bo Brown\t4 Pine Ct\tSpringfield IL 62701\n\r"));
    const TextExport three = BuildStudentTextFile(env.state, 3, false, false);
    EXPECT_EQ(three.fileLines.mid(0, 4),
              QStringList({"Kim Brown", "4 Pine Ct", "Springfield IL 62701", ""}));
    const TextExport five = BuildStudentTextFile(env.state, 5, false, false);
    // Form 5 selects just the temporarily deleted students, even with includeDeleted false, and
    // writes the first name first although that flag is false too. The last two empty lines are
    // the one after the address and the one closing the file.
    EXPECT_EQ(five.fileLines, QStringList({"Ann Adams", "12 Oak St", "Springfield IL 62701", "", ""}));
    EXPECT_EQ(five.clipboard.text(), "Ann Adams\t12 Oak St\tSpringfield IL 62701\n\r");
    // Nobody temporarily deleted: one empty line and no clipboard text.
    env.state.files.StudentsByName = {0, 1};
    // Positions count from 1 and slot 0 is not a student, so the index now holds Smith alone. The
    // closing empty line is written even when nobody is selected.
    const TextExport none = BuildStudentTextFile(env.state, 5, false, false);
    EXPECT_EQ(none.fileLines, QStringList{""});
    EXPECT_TRUE(none.clipboard.isEmpty());
}

TEST_F(TextExportsTest, FamilyFileHoldsEveryFamilyInNameOrder) {
    const TextExport out = BuildFamilyTextFile(env.state);
    // Doe appears although flagged temporarily deleted. Unlike the student files, no extra empty
    // line closes the list.
    EXPECT_EQ(out.fileLines,
              QStringList({"The Able Family", "9 Elm Road", "Shelbyville IN 46176", "",
                           "The Doe Family", "9 Elm Road", "Shelbyville IN 46176", "",
                           "The Smith Family", "9 Elm Road", "Shelbyville IN 46176", ""}));
    // The clipboard has two spaces between state and ZIP code where the file lines have one.
    EXPECT_TRUE(out.clipboard.text().startsWith(
        "The Able Family\t9 Elm Road\tShelbyville IN  46176\n\rThe Doe Family\t"));
}

TEST_F(TextExportsTest, EMailFilesAndDisplay) {
    env.school.appendRecords(env.school.inData("StRD2.dat"),
                             QList<EMailAddressRecord>{
                                 mail(24, "bo@x.org", ""),             // one address
                                 mail(21, " mary@x.org ", "dad@y.org"), // both
                                 mail(22, "none", "ann@x.org"),        // at sign only in the second
                                 mail(99, "ghost@x.org", ""),          // no such student
                                 mail(23, "al@x.org", "a\"l@y.org"),   // commas in the name
                             });
    env.school.appendRecords(env.school.inData("FmRD2.dat"),
                             QList<EMailAddressRecord>{mail(5, "smiths@x.org", "")});
    const std::vector<EMailEntry> entries = CollectEMailEntries(env.state);
    // Student entries come first in the order of their e-mail file (24, 21, 23), then the family
    // entry; 99 and 22 drop out. This is an ASSERT because shown[3] is indexed below.
    ASSERT_EQ(entries.size(), 4u);
    QStringList txt, one, both, shown;
    for (const EMailEntry& e : entries) {
        txt << EMailTextLine(e);
        one << EMailCsvLine(e, false);
        both << EMailCsvLine(e, true);
        shown << EMailDisplayLine(e);
    }
    EXPECT_EQ(txt, QStringList({R"("Brown, Bo","bo@x.org","")",
                                R"("Smith, Mary","mary@x.org","dad@y.org")",
                                R"("Jones, Jr., Al","al@x.org","a"l@y.org")",
                                R"("Smith, Mary","smiths@x.org","")"}));
    // The CSV forms quote a field only if it holds a comma or a quote, and double inner quotes.
    // With both addresses asked for, an empty second one still leaves its comma.
    EXPECT_EQ(one, QStringList({"Bo Brown,bo@x.org", "Mary Smith,mary@x.org",
                                R"("Jr., Al Jones",al@x.org)", "Mary Smith,smiths@x.org"}));
    EXPECT_EQ(both, QStringList({"Bo Brown,bo@x.org,", "Mary Smith,mary@x.org,dad@y.org",
                                 R"("Jr., Al Jones",al@x.org,"a""l@y.org")",
                                 "Mary Smith,smiths@x.org,"}));
    EXPECT_EQ(shown[0], "  Brown, Bo" + QString(17, ' ') + "bo@x.org, ");
    // The address starts at the same column with or without the family mark: 2 + 9 + 17 = 28
    // characters for Brown, and 2 + 11 + 10 + 5 = 28 for Smith with " (F) ".
    EXPECT_EQ(shown[3], "  Smith, Mary" + QString(10, ' ') + " (F) smiths@x.org, ");
}

TEST_F(TextExportsTest, NoEMailListLeavesOutEveryNumberWithARecord) {
    env.school.appendRecords(env.school.inData("StRD2.dat"),
                             QList<EMailAddressRecord>{mail(22, "none", "ann@x.org"),
                                                       mail(24, "bo@x.org", "")});
    int steps = 0;
    // Names keep file order, students before families, and families carry "(F)". Doe is listed
    // despite the temporary deletion.
    EXPECT_EQ(NoEMailNames(env.state, [&] { ++steps; }),
              QStringList({"Smith, Mary", "Jones, Jr., Al", "Smith, Mary (F)", "Doe, Jan (F)",
                           "Able, Al (F)"}));
    // Four students plus three families make seven steps, including those left out of the result.
    EXPECT_EQ(steps, 7);
}

TEST_F(TextExportsTest, FamilyListLinesAndFile) {
    const FamilyList list = BuildFamilyList(env.ctx);
    const QString phones = "555-0900     --           --          ";
    EXPECT_EQ(list.lines,
              QStringList({"    7 Able, Al" + QString(23, ' ') + phones, " ",
                           "    5 Smith, Mary" + QString(20, ' ') + phones,
                           "        21 Smith, Mary" + QString(19, ' '),
                           "        24 Brown, Bo" + QString(21, ' '), " "}));
    EXPECT_EQ(list.count, 2) << "the temporarily deleted family is left out";
    // One entry per line: the family's record position, repeated on its member lines, and 0 for a
    // spacer. Able is record 3; Smith and both members give 1.
    EXPECT_EQ(list.positions, (std::vector<int>{3, 0, 1, 1, 1, 0}));
    EXPECT_EQ(FamilyListFileLines("Active Family List", {"a", " "}),
              QStringList({"          Active Family List", "", "    a", "     "}));
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST_F(TextExportsTest, AFamilyMemberWithoutAStudentStopsTheList) {
    FamilyRecord f = makeFamily(8, "Zed, Zoe", {24, 77});
    env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{f});
    // Reopening and rebuilding lets the list see family 8, which was appended after SetUp had
    // built the indexes.
    ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
    BuildFamiliesByName(env.state);
    BuildFamilyNumbers(env.state);
    // The message must be expected before the call, since it is raised while the list is being
    // built. Member 24 exists, so 77 is the one reported.
    env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", platform::Answer::OK, "77");
    const FamilyList list = BuildFamilyList(env.ctx);
    EXPECT_EQ(list.problemFamily, 8);
    EXPECT_EQ(list.problemMember, 77);
}

TEST_F(TextExportsTest, RegistrationDatesInDateThenNameOrder) {
    auto reg = [](int number, QDate d) {
        RegistrationDateRecord r;
        r.Number = int16_t(number);
        // An invalid date is stored as day number 0, which stands for no registration date.
        r.RegistrationDate = d.isValid() ? legacy::toDayNumber(d) : 0;
        r.OldEMail = QString(40, ' ');
        return r;
    };
    env.school.appendRecords(
        env.school.inData("StRD.dat"),
        QList<RegistrationDateRecord>{reg(24, QDate(2024, 2, 1)), reg(21, QDate(2023, 9, 5)),
                                      reg(23, QDate(2024, 2, 1)), reg(22, QDate()),
                                      reg(98, QDate(2020, 1, 1))});
    const RegistrationDateList list = BuildRegistrationDateList(env.state);
    // Five records give three keys: 22 has no date and 98 has no student. Brown precedes Jones on
    // the shared date by name, although 23 is the lower number.
    EXPECT_EQ(list.keys.size(), 3);
    EXPECT_EQ(list.shown, QStringList({" Sep 05 2023  Smith, Mary" + QString(14, ' ') + "    21",
                                       " Feb 01 2024  Brown, Bo" + QString(16, ' ') + "    24",
                                       " Feb 01 2024  Jones, Jr., Al" + QString(11, ' ') +
                                           "    23"}));
    EXPECT_EQ(RegistrationDateClipboard({" a", " b"}, "9/3/2024"),
              "List of Students & Their Registration Dates\n \n a\n b\n \nCompiled: 9/3/2024\n\r");
}

TEST_F(TextExportsTest, MinutesMonthsAndDayAndTime) {
    // With false the lines run by rising minutes, and a student with 0 minutes is still listed.
    // Hours are decimal: 45 / 60 = 0.75.
    EXPECT_EQ(MinutesLines(env.state, false),
              QStringList({"    0 Minutes (00.00 hr.) Jones, Jr., Al" + QString(11, ' ') + "    23",
                           "   45 Minutes (00.75 hr.) Brown, Bo" + QString(16, ' ') + "    24",
                           "   90 Minutes (01.50 hr.) Smith, Mary" + QString(14, ' ') + "    21"}));
    EXPECT_EQ(MinutesLines(env.state, true).value(0),
              "Brown, Bo" + QString(13, ' ') + "    45 Minutes (00.75 hr.) ");

    MonthlyRecord march;
    march.ActiveStudents = 42;
    env.school.appendRecords(env.school.inYearStudio("MonthlyRecord.dat"),
                             QList<MonthlyRecord>{MonthlyRecord{}, MonthlyRecord{}, march});
    // Three heading lines precede the months, so month m is at index m + 2 and March, the third
    // record, at 5. Months beyond the last record show 0.
    const QStringList months = MonthlyCountLines(env.state);
    ASSERT_EQ(months.size(), 15);
    EXPECT_EQ(months[1], "   LAST DAY OF THE MONTH 0000-00");
    EXPECT_EQ(months[3], QString(15, ' ') + "January       0");
    EXPECT_EQ(months[5], QString(15, ' ') + "March        42");
    EXPECT_EQ(months[14], QString(15, ' ') + "December      0");

    env.school.appendRecords(
        env.school.inYearStudio("CLASS.DAT"),
        QList<ClassRecord>{makeClass(1, "Mon ", " 9:00A-10:15  ", "Tap", "1*09", 45, "10.00"),
                           makeClass(2, "Tue ", " 4:30P- 5:30  ", "Ballet", "2*16", 60, "10.00")});
    const auto rows = DayAndTimeRows(env.state);
    ASSERT_EQ(rows.size(), 2u) << "one row per class of a student";
    // Tuesday comes before Monday because slot 1 holds class 2. The start time's trailing letter
    // becomes AM or PM in front, so " 4:30P" gives "PM  4:30".
    EXPECT_EQ(rows[0], (std::array<QString, 3>{"00021", "Smith, Mary", "Tue PM  4:30"}));
    EXPECT_EQ(rows[1], (std::array<QString, 3>{"00021", "Smith, Mary", "Mon AM  9:00"}));
}
