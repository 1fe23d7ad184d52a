/*
 * Checks the text that rosters, birthday lists and the list of absent students are made of, mostly
 * without a window. Small builders make student and class records with fixed-width fields, and the
 * functions under test turn them into screen lines, tab-separated clipboard text or the lines of a
 * roster file. Most expectations are whole strings, because column widths, padding and the unusual
 * "\n\r" line ends are part of the result. Tests that look up members, birthdays or addresses
 * first write records to a test school; those that read students must also open the student file
 * before asking.
 */
#include "reports/rosters.h"

#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/values/legacy.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// Codes are padded to 4 characters and ages to 2, with the blanks on the right: "7" becomes "7 "
// while " 7" stays as it is. Both forms of age are used below, because some layouts trim the field
// and others show it unchanged.
StudentRecord kid(int number, const char* name, const char* codes, int family, const char* age,
                  std::initializer_list<int> classes = {7}) {
    StudentRecord s = makeStudentInClasses(number, QString::fromLatin1(name), classes);
    s.Codes = legacy::padTo(QString::fromLatin1(codes), 4);
    s.FamilyNumber = int16_t(family);
    s.Age = legacy::padTo(QString::fromLatin1(age), 2);
    return s;
}

// The description is the deletion mark too: a class called "Deleted" is treated as removed by the
// code under test. The class number passed to makeClass is fixed at 1, so the expected numbers
// below come from the position in the list or from an argument.
ClassRecord klass(const char* description, int enrolled, bool closed = false,
                  const char* sortKey = "1*09") {
    ClassRecord c = makeClass(1, QStringLiteral("Mon "), QStringLiteral(" 9:00A-10:15  "),
                              legacy::padTo(QString::fromLatin1(description), 14),
                              QString::fromLatin1(sortKey), 45, QStringLiteral("10.00"), enrolled);
    c.Teacher = legacy::padTo(QStringLiteral("Miss Lee"), 18);
    c.Studio = QStringLiteral("Studio A1");
    // Class data is rebuilt with the same 45 minutes and 10.00 price, so the closed mark is what
    // sets the class apart; it shows as a "*" after the enrolled count.
    if (closed)
        c.ClassData = ClassRecord::makeClassData(true, 45, *Currency::parse("10.00"), 0);
    return c;
}

// Three students of class 7, in a file order that is not their name order.
std::vector<StudentRecord> threeOfClass7() {
    // Each student brings one special case: Young has the code "%", which stands for no code,
    // Adams an age with a leading blank and Brown a third phone number and a different birth date.
    StudentRecord c = kid(30, "Young, Zoe", "%", 0, "8");
    StudentRecord a = kid(12, "Adams, Ann", "AB", 5, " 7");
    StudentRecord b = kid(4, "Brown, Bo", "t", 0, "7");
    b.Phone3 = legacy::padTo(QStringLiteral("555-0199"), 12);
    b.BirthDate = legacy::toDayNumber(QDate(2016, 4, 3));
    return {c, a, b};
}

// Line feed comes before carriage return, and the last line gets the pair as well, as in the
// clipboard text.
QString lfcr(const QStringList& lines) {
    QString out;
    for (const QString& l : lines)
        out += l + QStringLiteral("\n\r");
    return out;
}

} // namespace

TEST(RosterClassListTest, EntriesByNumberOrBySortKeyWithoutDeletedClasses) {
    // The deleted class is left out of the entries but keeps its place in the numbering, so the
    // numbers are 1, 3 and 4, and ClassCount stays 4. Sorted by key, "1*09" comes before "2*16",
    // and the two classes with equal keys stay in file order: 3, 4, 1.
    const QList<ClassRecord> classes{klass("Tap", 2, false, "2*16"), klass("Deleted", 0),
                                     klass("Ballet", 2, true, "1*09"),
                                     klass("Jazz", 10, true, "1*09")};
    const QString tap = QStringLiteral("  1 Mon  9:00A-10:15  Tap            Miss Lee           2");
    const QString ballet = QStringLiteral("  3 Mon  9:00A-10:15  Ballet         Miss Lee           2*");
    // 58 characters: the "*" after " 10" falls off.
    const QString jazz = QStringLiteral("  4 Mon  9:00A-10:15  Jazz           Miss Lee           10");
    struct Case {
        bool chronological;
        QStringList entries;
        std::vector<int> numbers;
    } cases[] = {{false, {tap, ballet, jazz}, {1, 3, 4}}, {true, {ballet, jazz, tap}, {3, 4, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chronological);
        const RosterClassList list = BuildRosterClassList(classes, c.chronological);
        EXPECT_EQ(list.entries, c.entries);
        EXPECT_EQ(list.classNumbers, c.numbers);
        EXPECT_EQ(list.ClassCount, 4);
    }
    // Cutting to 58 characters happens when the list is built; the entry function itself still
    // returns the "*".
    EXPECT_EQ(RosterClassEntry(4, classes[3]), jazz + QStringLiteral("*"));
    // A chosen entry leads back to its class through the number at its start, so the cut at the
    // end does no harm.
    EXPECT_EQ(RosterEntryClassNumber(jazz), 4);
    EXPECT_EQ(RosterEntryClassNumber(QStringLiteral("123 Tue")), 123);
}

TEST(RosterLinesTest, OnScreenLinesShowCodesUnlessPercent) {
    struct Case {
        StudentRecord s;
        QString line;
    } cases[] = {
        {kid(30, "Young, Zoe", "%", 0, "8"),
         QStringLiteral("Young, Zoe") + QString(22, ' ') + "30     0 555-0101     555-0102     --            Age 8 "},
        {kid(12, "Adams, Ann", "AB", 5, "7"),
         "Adams, Ann            (AB  )    12     5 555-0101     555-0102     --            Age 7 "},
        {kid(9, "Featherstonehaugh, Wilhelmina", "A", 123, "10"),
         "Featherstonehaugh, Wi (A   )     9   123 555-0101     555-0102     --            Age 10"},
    };
    // The name column changes with the code. With "%" the name has the whole column; otherwise it
    // is cut to 21 characters, as in "Featherstonehaugh, Wi", and the code follows in brackets.
    // Both forms come to 87 characters, which keeps the later columns aligned.
    for (const Case& c : cases) {
        EXPECT_EQ(RosterScreenLine(c.s), c.line);
        EXPECT_EQ(RosterScreenLine(c.s).size(), 87);
    }
    // The bars make the padding visible. These fields have no code, and the name keeps its full 30
    // characters.
    EXPECT_EQ(RosterScreenClipboardFields(cases[1].s).join('|'),
              "Adams, Ann                    |   12|   5|555-0101    |555-0102    |--          | Age 7 ");
}

TEST(RosterLinesTest, AStudentInTwoSlotsIsListedOnce) {
    SchoolEnv env;
    SchoolFixture& school = env.school;
    ProgramState& state = env.state;
    // Tom holds class 7 in slots 1 and 3, with class 3 between them, so a search that added a
    // student for each matching slot would list him twice.
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{kid(1, "Twice, Tom", "A", 0, "7", {7, 3, 7}),
                                              kid(2, "Other, Olga", "A", 0, "7", {3})});
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    const std::vector<StudentRecord> members = RosterMembers(state, 7);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].Number, 1);
    EXPECT_EQ(BuildScreenRoster(members).lines.size(), 1);
}

TEST(RosterClipboardTest, SevenLayoutsOfAClassOfThree) {
    // The entry ends with the enrolled count, while the heading on the clipboard drops it together
    // with the blanks before it.
    const QString entry = QStringLiteral("  7 Mon  9:00A-10:15  Tap            Miss Lee           3");
    const QString head = QStringLiteral("7 Mon  9:00A-10:15  Tap            Miss Lee");
    const QString ann = QStringLiteral("Adams, Ann");
    // The widths differ between layouts: the name has 30 characters in layout 1 but 24 in layout
    // 2. Layout 5 trims Adams' age to "7", while layout 6 gives it as stored, " 7".
    struct Case {
        int layout;
        QString headings;
        QString annLine; // the first student line (Adams sorts first)
        int columns;
    } cases[] = {
        {1, "Name\tNum.\tFamily\tCode",
         "Adams, Ann                    \t   12\t    5\tAB  ", 4},
        {2, "Name\tNum.\tFamily\tGuardian\tAddress\tCity\tState\tPostal Code",
         "Adams, Ann              \t   12\t    5\tPat Parent                    \t12 Oak St"
         "                     \tSpringfield   \tIL  \t62701     ",
         8},
        {3, "Name\tNum.\tFamily\tGuardian\tPhone1\tPhone2\tPhone3",
         "Adams, Ann                 \t   12\t    5\tPat Parent                    \t555-0101    "
         "\t555-0102    \t--          ",
         7},
        {4, "Name\tNum.\tBust\tWaist\tHips\tInseam\tOutseam\tGirth\tHeight\tSize\tMisc",
         "Adams, Ann               \t   12\t24  \t22  \t26  \t20  \t30  \t48  \t50  \tM   \tx   ", 11},
        {5, "Name\tNum.\tBirthDate\t  Age", "Adams, Ann                    \t   12\tMar 12 2015\t7", 4},
        {6, "Name\tNum.\tPhone1\tPhone2\tPhone3\tAge",
         "Adams, Ann                    \t   12\t555-0101    \t555-0102    \t--          \t 7", 6},
        {7, "Name\tNum.\tFamily\tAddress\tPhone1\tPhone2\tPhone3",
         "Adams, Ann                 \t   12\t    5\t12 Oak St                     \t555-0101    "
         "\t555-0102    \t--          ",
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const QString text =
            ClipboardRosterText(c.layout, entry, threeOfClass7(), QStringLiteral("mmm dd yyyy"));
        EXPECT_TRUE(text.endsWith("\n\r"));
        // Once the "\n\r" pairs are taken out, no single line feed or carriage return may remain.
        // The copy is needed because remove() changes the string it is called on.
        EXPECT_FALSE(QString(text).remove("\n\r").contains(QRegularExpression("[\r\n]")));
        const QStringList lines = text.split("\n\r");
        // heading, column headings, three students; layout 5 adds its average.
        ASSERT_EQ(lines.size(), (c.layout == 5 ? 7 : 5) + 1);
        EXPECT_EQ(lines[0], head);
        EXPECT_EQ(lines[1], c.headings);
        EXPECT_EQ(lines[2], c.annLine);
        EXPECT_TRUE(lines[3].startsWith("Brown, Bo"));
        EXPECT_TRUE(lines[4].startsWith("Young, Zoe"));
        // The same number of tabs in the headings and in each student line keeps the columns
        // together when the text is pasted into a table.
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(lines[i].count('\t') + 1, c.columns) << i;
        EXPECT_EQ(ClipboardLayout(c.layout).headings.size(), c.columns);
    }
    // The code column is empty where the code field holds "%".
    const QString one = ClipboardRosterText(1, entry, threeOfClass7(), "mmm dd yyyy");
    // An empty code still keeps its tab, so the line ends in a tab and has its four columns.
    EXPECT_TRUE(one.contains("Young, Zoe                    \t   30\t    0\t\n\r"));
    EXPECT_EQ(ann, "Adams, Ann");
}

TEST(RosterClipboardTest, LayoutFiveAverageKeepsItsDecimals) {
    const QString entry = QStringLiteral("  7 Mon");
    struct Case {
        // Ages are read as numbers, so " 7" counts as 7. The average is written with up to 15
        // significant digits: 22 / 3 gives 7.33333333333333. With no students there is no average
        // line, and so nothing is divided by zero.
        std::vector<const char*> ages;
        QString tail; // the text after the students; empty: none
    } cases[] = {
        {{"7", "8"}, "\n\rAverage Age: 7.5\n\r"},
        {{"7", "7", "8"}, "\n\rAverage Age: 7.33333333333333\n\r"},
        {{" 7"}, "\n\rAverage Age: 7\n\r"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::vector<StudentRecord> members;
        int n = 1;
        for (const char* age : c.ages)
            members.push_back(kid(n++, "Kid, Some", "A", 0, age));
        const QString text = ClipboardRosterText(5, entry, members, "mmm dd yyyy");
        if (c.tail.isEmpty()) {
            EXPECT_EQ(text, lfcr({"7 Mon", "Name\tNum.\tBirthDate\t  Age"}));
        } else {
            EXPECT_TRUE(text.endsWith(c.tail)) << text.toStdString();
        }
    }
}

TEST(RosterFileTest, LayoutThreeFileLineByLine) {
    std::vector<StudentRecord> members = threeOfClass7();
    ClassRecord c = klass("Tap", 3);
    // The members go in as 30, 12, 4 and the expected lines are in name order, so the sorting
    // happens on the way to the file lines.
    const RosterLines lines = CollectRosterLines(3, members, "mmm dd yyyy");
    EXPECT_EQ(RosterFileName(3, 7), "Roster 3 - Class 7.txt");
    // The enrolled count follows the studio as three digits without a blank, so "Studio A1" and 3
    // make "Studio A1003". The date is written month first and without leading zeros.
    const QStringList file = RosterFileLines(3, 7, c, lines, QDate(2026, 4, 9));
    const QStringList expected{
        "        Roster 3 for Class 7 as of - 4/9/2026",
        "",
        "         7 Mon  9:00A-10:15  Tap           Miss Lee           Studio A1003",
        "",
        "            Name                    No.    Fam  Guardian                       Phone 1      "
        "Phone 2      Phone 3",
        "      Adams, Ann                     12      5  Pat Parent                     555-0101     "
        "555-0102     --          ",
        "      Brown, Bo                       4      0  Pat Parent                     555-0101     "
        "555-0102     555-0199    ",
        "      Young, Zoe                     30      0  Pat Parent                     555-0101     "
        "555-0102     --          ",
        "",
        "      (There are 3 students in this Roster File.)",
    };
    EXPECT_EQ(file, expected);
}

TEST(RosterFileTest, LayoutFiveCarriesTheAverageOnlyWithStudents) {
    std::vector<StudentRecord> two{kid(1, "Ames, Al", "A", 0, "7"), kid(2, "Bell, Bea", "A", 0, "8")};
    const ClassRecord c = klass("Tap", 2);
    const QStringList file =
        RosterFileLines(5, 7, c, CollectRosterLines(5, two, "mmm dd yyyy"), QDate(2026, 1, 2));
    // Title, blank, class, blank, headings, average, blank, two students, blank and count make 11
    // lines. Without students the average, the blank after it and the student lines go, which
    // leaves 7.
    ASSERT_EQ(file.size(), 11);
    EXPECT_EQ(file[4], QString(12, ' ') + "    Name" + QString(23, ' ') + "No.     Birthday     Age");
    EXPECT_EQ(file[5], "         (Average Age of this class = 7.5 years.)");
    EXPECT_EQ(file[6], "");
    // The stored age "7 " is printed with two digits, as "07".
    EXPECT_EQ(file[7], "         Ames, Al                           1     Mar 12 2015   07");
    const QStringList none = RosterFileLines(5, 7, c, CollectRosterLines(5, {}, "mmm dd yyyy"),
                                             QDate(2026, 1, 2));
    EXPECT_EQ(none.size(), 7);
    EXPECT_EQ(none.last(), "         (There are 0 students in this Roster File.)");
}

TEST(RosterFileTest, ClassLinesAndWhichClassesArePassedBy) {
    const ClassRecord c = klass("Tap", 12);
    // The short form closes up the padding of description and teacher; the long form keeps their
    // 14 and 18 characters.
    EXPECT_EQ(RosterClassLine(7, c, false), "    7 Mon  9:00A-10:15  Tap Miss Lee Studio A1012");
    EXPECT_EQ(RosterClassLine(7, c, true),
              "    7 Mon  9:00A-10:15  Tap           Miss Lee           Studio A1012");
    // A class is passed by when its count is zero or negative, or when it is named "Deleted", even
    // with 3 students enrolled.
    struct Case {
        ClassRecord c;
        bool passed;
    } cases[] = {{klass("Tap", 12), false}, {klass("Tap", 0), true}, {klass("Deleted", 3), true},
                 {klass("Tap", -1), true}};
    for (const Case& k : cases)
        EXPECT_EQ(RosterClassPassedBy(RosterClassLine(7, k.c, false), k.c), k.passed);
    EXPECT_EQ(MeasurementRosterTitle(7, c), "  7 Mon 9:00A-10:15  Tap  Miss Lee  Studio A1");
}

TEST(RosterFileTest, LayoutEightAddsTheFirstAddressWithAnAtSign) {
    SchoolEnv env;
    SchoolFixture& school = env.school;
    ProgramState& state = env.state;
    auto rec = [](int n, const char* a1) {
        EMailAddressRecord r;
        r.Number = int16_t(n);
        r.Address1 = legacy::padTo(QString::fromLatin1(a1), 40);
        r.Address2 = legacy::padTo(QString(), 40);
        return r;
    };
    // Student 12 has three records. "none" has no at sign and is skipped, the next one is taken
    // without its leading blank, and the third is ignored. Brown's address is blank, so that line
    // ends after the padded third phone.
    school.appendRecords(school.inData("StRD2.dat"),
                         QList<EMailAddressRecord>{rec(12, "none"), rec(12, " ann@x.org"),
                                                   rec(12, "second@x.org"), rec(4, "")});
    const EMailOf lookup = RosterEMailLookup(state);
    const RosterLines lines = CollectRosterLines(8, threeOfClass7(), "mmm dd yyyy", lookup);
    EXPECT_EQ(lines.lines[0], "Adams, Ann                     12   555-0101      555-0102      --"
                              "            ann@x.org");
    EXPECT_EQ(lines.lines[1], "Brown, Bo                       4   555-0101      555-0102      "
                              "555-0199    ");
}

TEST(BirthdayTest, LinesByDayThenNameAndNoBirthDateLeftOut) {
    SchoolEnv env;
    SchoolFixture& school = env.school;
    ProgramState& state = env.state;
    auto born = [](int n, const char* name, QDate d, const char* codes = "A") {
        StudentRecord s = kid(n, name, codes, 0, "9", {3});
        // Day number 0 stands for no birth date.
        s.BirthDate = d.isValid() ? legacy::toDayNumber(d) : 0;
        return s;
    };
    school.appendRecords(
        school.inYearStudio("STUDENTS.DAT"),
        QList<StudentRecord>{born(1, "Able, Zed", QDate(2015, 4, 12)),
                             born(2, "Zorn, Amy", QDate(2014, 4, 3)),
                             born(3, "Gone, Gus", QDate(2014, 4, 5), "tA"),
                             born(4, "None, Nat", QDate()), born(5, "May, Mo", QDate(2014, 5, 1))});
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    // Order goes by day of the month and not by year, name or file position. Gone is left out
    // because of the "t" code, and May's birthday is in another month.
    const BirthdayList april = BuildBirthdayList(state, 4);
    EXPECT_EQ(april.lines, QStringList({"April 03  Zorn, Amy                     ",
                                        "April 12  Able, Zed                     "}));
    // The clipboard form starts with an empty line and a title, and puts the first name before the
    // last.
    EXPECT_EQ(april.clipboardLines,
              QStringList({"", "* Birthday List for April *", "April 03  Amy Zorn",
                           "April 12  Zed Able"}));
    // Nobody here was born in December, so any entry would have to come from the student whose day
    // number is 0.
    EXPECT_EQ(BuildBirthdayList(state, 12).count(), 0) << "no birth date is no birthday";
    EXPECT_EQ(ClassBirthdayLines(state, 4, 3).size(), 2);
    EXPECT_TRUE(ClassBirthdayLines(state, 4, 9).isEmpty());
    // The class number in the title is the argument 3, not the 1 the record was built with.
    EXPECT_EQ(ClassBirthdayTitle(4, 3, klass("Tap", 1)),
              "April Birthday List    3 Mon  9:00A-10:15  Tap           ");
}

TEST(NotHereTest, LinesAndLabelEntries) {
    StudentRecord s = kid(321, "Carpenter-Featherstone, Al", "A", 0, "9");
    const QString line = NotHereLine(s);
    // The name is cut to 25 characters, which drops the final "l".
    EXPECT_EQ(line, "Carpenter-Featherstone, A    321  555-0101       555-0102       --          ");
    // A label entry is the 25-character name followed directly by a position, here 17, which is
    // read back from the end. Cut names can be equal, so the position is what tells entries apart.
    const QString entry = NotHereLabelEntry(line, 17);
    EXPECT_EQ(entry, "Carpenter-Featherstone, A17");
    EXPECT_EQ(NotHereEntryPosition(entry), 17);
    // Matching ignores case and returns the list's own spelling, as with "Fall-24". An unlisted or
    // empty year gives an empty string.
    EXPECT_EQ(MatchYearListEntry({"2024-25", "", "0000-00"}, "2024-25"), "2024-25");
    EXPECT_EQ(MatchYearListEntry({"Fall-24"}, "FALL-24"), "Fall-24");
    EXPECT_EQ(MatchYearListEntry({"2024-25"}, "2023-24"), "");
    EXPECT_EQ(MatchYearListEntry({"2024-25"}, ""), "");
}
