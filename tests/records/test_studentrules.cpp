/*
 * Checks the student rules that work without a window, from the texts of one record to the class
 * lines and the student list. A record is turned into texts by StudentFieldTextsOf, and the texts
 * go back through StudentRecordFromFields together with what was shown and the current account
 * state. Class records become ClassLists first, from which BuildStudentSchedule picks one
 * student's lines. The file tests share a fixture whose fake dialogs must be told of a message
 * before the call that shows it.
 */
#include "core/data/studentfile.h"
#include "core/values/legacy.h"
#include "records/classlists.h"
#include "records/codedefinitions.h"
#include "records/studentfields.h"
#include "records/studentlist.h"
#include "records/studentschool.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// A fixed day keeps derived ages and default dates the same on every run. In this format it reads
// "Sep 03 2024".
const QDate Today(2024, 9, 3);
const QString DateFormat = QStringLiteral("mmm dd yyyy");

// Copies the account side of a record into the state a save takes it from. Without it, a save with
// unchanged texts would still write other classes, balances or flags than the record holds.
CurrentStudentState stateOf(const StudentRecord& r) {
    CurrentStudentState c;
    c.CurrentStudentNumber = r.Number;
    // The state's array sets the bound, so the record needs at least as many class slots.
    for (std::size_t s = 0; s < c.StudentSchedule.size(); ++s)
        c.StudentSchedule[s] = r.Classes[s];
    c.StudentBalances = r.Balances;
    c.StudentStatuses = r.Statuses;
    c.StudentFlags = r.Flags;
    c.StudentPrevStatementDate = r.PrevStatementDate;
    c.StudentPrevStatementAmount = r.PrevStatementAmount;
    c.StudentClassMinutes = r.ClassMinutes;
    return c;
}

// What saving the texts the record was shown as writes.
QByteArray savedAsShown(const StudentRecord& r) {
    // The same texts serve as the shown and the current ones, so the save sees no field as edited.
    const ShownStudent shown{r, StudentFieldTextsOf(r, DateFormat)};
    return StudentRecordFromFields(shown.texts, shown, stateOf(r), Today).encode();
}

} // namespace

// --- the record and its texts ------------------------------------------------------

TEST(StudentFields, ShowsEachFieldTrimmedAndFormatted) {
    // The address, birth date, codes and other values expected below but not set here come from
    // makeStudent.
    StudentRecord r = makeStudent(7, "Baker-Smith, Jo");
    r.Tuition = Currency::fromCents(1250);
    r.FamilyNumber = 3;
    const StudentFieldTexts t = StudentFieldTextsOf(r, DateFormat);
    EXPECT_EQ(t.name, "Baker-Smith, Jo");
    EXPECT_EQ(t.fields[FieldAddress], "12 Oak St");
    EXPECT_EQ(t.fields[FieldState], "IL");
    EXPECT_EQ(t.fields[FieldPhone3], "--");
    EXPECT_EQ(t.fields[FieldTuition], "12.50");
    EXPECT_EQ(t.fields[FieldBirthDate], "Mar 12 2015");
    EXPECT_EQ(t.fields[FieldCodes], "AB");
    EXPECT_EQ(t.fields[FieldMisc], "likes tap");
    EXPECT_EQ(t.fields[FieldFirstMeasurement + 7], "M");
    // StudentFieldTextsOf is given no current date, so this is the record's own age and not one
    // derived from the birth date.
    EXPECT_EQ(t.age, "9");
    EXPECT_EQ(t.familyNumber, "3");
}

TEST(StudentFields, ShownValuesWriteBackTheStoredBytes) {
    // Values whose display rounds or trims: they must come back as stored.
    StudentRecord odd = makeStudent(3, "Odd, Values");
    // The text shows only two decimals, 12.35. Reading that text back would store 12.35 and lose
    // the last two digits, so an unchanged text must give back the stored value.
    odd.Tuition = Currency::fromRaw(123456);                         // 12.3456
    // The date text has no place for the fraction of a day, so a date read back from it would lose
    // the 0.75.
    odd.BirthDate = legacy::toDayNumber(QDate(2010, 1, 2)) + 0.75;   // with a time
    // Shown trimmed as "9"; padding that text again would store "9 " and move the blank.
    odd.Age = QStringLiteral(" 9");                                  // blank first
    // 7 letters and 23 zero characters make up the 30 of the field. Writing the trimmed text back
    // would put blanks in place of the zeros.
    odd.Address = QStringLiteral("Main St") + QString(23, QChar(0)); // zero-filled
    odd.Spare = QStringLiteral("kept by another program").leftJustified(50);
    StudentRecord noDate = makeStudent(4, "No, Date");
    // A birth date of zero must stay zero and not turn into a real date because the record was
    // shown and saved.
    noDate.BirthDate = 0;
    StudentRecord plain = makeStudent(1, "Adams, Amy");
    for (const StudentRecord& r : {odd, noDate, plain})
        EXPECT_EQ(savedAsShown(r), r.encode()) << r.Name.toStdString();
}

TEST(StudentFields, ChangedTextsAreReadAsTheSaveRules) {
    const StudentRecord r = makeStudent(1, "Adams, Amy");
    const ShownStudent shown{r, StudentFieldTextsOf(r, DateFormat)};
    // Starting from the shown texts, only the fields set below differ from them and are read anew.
    StudentFieldTexts now = shown.texts;
    // Cut at the field's 30 characters, which ends the text after "than the".
    now.fields[FieldAddress] = "a much longer address than the field can hold";
    now.fields[FieldTuition] = "1,234.50"; // a figure, taken whole
    // February has no 30th day, so the save falls back to the day passed in as Today.
    now.fields[FieldBirthDate] = "02/30/2001";
    // Empty codes are stored as "%" padded to four characters, never as four blanks.
    now.fields[FieldCodes] = "";
    // Dashes in a measurement mean no value and are stored as four blanks, unlike "23", which is
    // kept and padded.
    now.fields[FieldFirstMeasurement] = "--";
    now.fields[FieldFirstMeasurement + 1] = "23";
    // The age field holds two characters, so "100" is stored as "10".
    now.age = "100";
    now.familyNumber = "5";
    const StudentRecord saved = StudentRecordFromFields(now, shown, stateOf(r), Today);
    EXPECT_EQ(saved.Address, "a much longer address than the");
    EXPECT_EQ(saved.Tuition, Currency::fromCents(123450));
    EXPECT_EQ(saved.BirthDate, legacy::toDayNumber(Today));
    EXPECT_EQ(saved.Codes, "%   ");
    EXPECT_EQ(saved.Measurements[0], "    ");
    EXPECT_EQ(saved.Measurements[1], "23  ");
    EXPECT_EQ(saved.Age, "10");
    EXPECT_EQ(saved.FamilyNumber, 5);
}

TEST(StudentFields, AccountValuesComeFromTheShownStudent) {
    const StudentRecord r = makeStudent(1, "Adams, Amy");
    const ShownStudent shown{r, StudentFieldTextsOf(r, DateFormat)};
    // From here the state departs from the record while the texts stay as shown. The save must
    // take these values from the state even though no text was edited.
    CurrentStudentState cur = stateOf(r);
    cur.StudentBalances[2] = Currency::fromCents(3000);
    cur.StudentStatuses[2] = "+";
    cur.StudentSchedule[0] = 1;
    cur.StudentSchedule[1] = 4;
    cur.StudentClassMinutes = 60;
    // Given as one character and padded by the save to the four of the field.
    cur.StudentFlags = "1";
    const StudentRecord saved = StudentRecordFromFields(shown.texts, shown, cur, Today);
    EXPECT_EQ(saved.Balances[2], Currency::fromCents(3000));
    EXPECT_EQ(saved.Statuses[2], "+");
    EXPECT_EQ(saved.Classes[0], 1);
    EXPECT_EQ(saved.Classes[1], 4);
    EXPECT_EQ(saved.ClassMinutes, 60);
    EXPECT_EQ(saved.Flags, "1   ");
}

// --- focus, keys and leaving ----------------------------------------------------------

TEST(StudentFields, FocusEmptiesThePlaceholders) {
    // Which text counts as a placeholder depends on the field: "0" is emptied in the postal code
    // but kept in the address, and a postal code of "00000" stays. A text that starts with "--" is
    // emptied even when more follows, as in "-- none".
    const struct {
        int index;
        QString text;
        QString focused;
    } cases[] = {
        {FieldBirthDate, "Sep 03 2024", ""},
        {FieldBirthDate, "Mar 12 2015", "Mar 12 2015"},
        {FieldTuition, "0.00", ""},
        {FieldTuition, "12.50", "12.50"},
        {FieldAddress, "--", ""},
        {FieldPhone3, "-- none", ""},
        {FieldPostalCode, "0", ""},
        {FieldAddress, "0", "0"},
        {FieldPostalCode, "00000", "00000"},
    };
    // The last argument is today's date as the field would show it; a birth date equal to it is
    // taken as the default and emptied.
    for (const auto& c : cases)
        EXPECT_EQ(FocusedFieldText(c.index, c.text, "Sep 03 2024"), c.focused)
            << c.index << " " << c.text.toStdString();
}

// The codes box of each program takes the codes its codes list offers: the
// office's "&" to "[", the names file's "&" to "Z".
TEST(StudentFields, CodesFieldTakesOnlyCodeCharacters) {
    // The two programs differ only at "[" (91), one past "Z" (90). "%" (37) lies just below "&"
    // (38) and is refused by both, although a save writes it for empty codes. Backspace (8) and
    // Enter (13) must pass, or the box could not be corrected or left by key.
    const struct {
        int code;
        bool refusedByOffice, refusedByNamesFile;
    } cases[] = {{'&', false, false}, {'A', false, false}, {'Z', false, false},
                 {'5', false, false}, {8, false, false},   {13, false, false},
                 {'[', false, true},  {'\\', true, true},  {'a', true, true},
                 {'t', true, true},   {' ', true, true},   {'%', true, true},
                 {'~', true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(CodeKeyRefused(ProgramProfile::Office(), c.code), c.refusedByOffice) << c.code;
        EXPECT_EQ(CodeKeyRefused(ProgramProfile::NamesFile(), c.code), c.refusedByNamesFile)
            << c.code;
    }
    // A text is taken whole or not at all: one character outside the program's range gives no
    // value, even after a good "Z".
    EXPECT_EQ(CodesTyped(ProgramProfile::Office(), "Z["), "Z[");
    EXPECT_EQ(CodesTyped(ProgramProfile::NamesFile(), "Z["), std::nullopt);
}

TEST(StudentFields, LeaveRulesOfTheTuition) {
    // A comma is accepted only where it parts thousands, so "1,234.5" passes and "1,50" does not.
    // A minus may only lead, and "0.125" is refused because it holds part of a cent.
    const struct {
        QString typed;
        QString shown;
        bool refused;
    } cases[] = {
        {"12.5", "12.50", false}, {"", "0.00", false},   {"1,234.5", "1234.50", false},
        {"-5", "-5.00", false},   {"12a", "0.00", true}, {"1/2", "0.00", true},
        {"12-5", "0.00", true},   {"$12", "0.00", true}, {".", "0.00", true},
        {"0.125", "0.00", true},  {"1,50", "0.00", true}, {"12,345", "12345.00", false},
    };
    for (const auto& c : cases) {
        // An empty box and "12a" both give the text "0.00". Only the refused flag tells a real
        // zero from an entry to turn down, so both results are checked.
        const TuitionLeave r = TuitionLeaveRule(c.typed);
        EXPECT_EQ(r.text, c.shown) << c.typed.toStdString();
        EXPECT_EQ(r.refused, c.refused) << c.typed.toStdString();
    }
}

TEST(StudentFields, LeaveRulesOfTheBirthDate) {
    using K = BirthDateLeave::Kind;
    // An empty and a refused date both fall back to today, but the first gives an empty age and
    // the second "0". An age counts full years on Today: born 09/03/2014 gives 10, born one day
    // later still 9. The display format is read as well, so a date left as shown is accepted.
    const struct {
        QString typed;
        K kind;
        QString shown;
        QString age;
    } cases[] = {
        {"", K::EmptyToday, "Sep 03 2024", ""},
        {"1/2/99", K::Refused, "Sep 03 2024", "0"},
        {"02/30/2001", K::Refused, "Sep 03 2024", "0"},
        {"not a date", K::Refused, "Sep 03 2024", "0"},
        {"03/12/2015", K::Date, "Mar 12 2015", "9"},
        {"09/03/2014", K::Date, "Sep 03 2014", "10"}, // the birthday counts
        {"09/04/2014", K::Date, "Sep 04 2014", "9"},
        {"Mar 12 2015", K::Date, "Mar 12 2015", "9"},
    };
    for (const auto& c : cases) {
        const BirthDateLeave r = BirthDateLeaveRule(c.typed, Today, DateFormat);
        EXPECT_EQ(r.kind, c.kind) << c.typed.toStdString();
        EXPECT_EQ(r.text, c.shown) << c.typed.toStdString();
        EXPECT_EQ(r.age, c.age) << c.typed.toStdString();
    }
}

TEST(StudentFields, WhichFieldsFillWithDashes) {
    for (int i = 0; i < StudentFieldCount; ++i) {
        // These five do not take dashes when left empty. The tuition becomes "0.00", for example,
        // and the codes "%".
        const bool own = i == FieldCity || i == FieldPostalCode || i == FieldTuition ||
                         i == FieldBirthDate || i == FieldCodes;
        EXPECT_EQ(FillsEmptyWithDashes(i), !own) << i;
    }
    // Dashes count as an empty postal code, but a typed "0" does not and is left alone.
    EXPECT_TRUE(PostalCodeNeedsZeros(""));
    EXPECT_TRUE(PostalCodeNeedsZeros("--"));
    EXPECT_FALSE(PostalCodeNeedsZeros("0"));
}

TEST(StudentFields, CityPicker) {
    EXPECT_EQ(CityPickerEntry("Springfield", "12345"), "Springfield:12345");
    using Choice = std::optional<std::pair<QString, QString>>;
    // The text is split at its first colon: "A:B:1234567890123" gives the city "A", and the rest
    // is cut to 12 characters. Without a colon only the shown city matches, ignoring case and
    // outer blanks, and it brings its own postal code. Anything else gives no choice, so the
    // caller can keep what it has.
    const struct {
        const char* text;
        Choice choice; // the shown city is Springfield, 62701
    } cases[] = {
        {"Shelbyville:12345", std::make_pair(QString("Shelbyville"), QString("12345"))},
        {"A:B:1234567890123", std::make_pair(QString("A"), QString("B:1234567890"))},
        {"Springfield", std::make_pair(QString("Springfield"), QString("62701"))},
        {" springfield ", std::make_pair(QString("Springfield"), QString("62701"))},
        {"Nowhere", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CityPickerChoice(c.text, "Springfield", "62701"), c.choice) << c.text;
}

TEST(StudentFields, HeadingsAndPanels) {
    // With no rates set, neither text names a scale.
    TuitionState t;
    EXPECT_EQ(TuitionHeadingText(TuitionHeadingFor(t)), "Tuition");
    EXPECT_EQ(ScalePanelText(t), "Total Cost");
    t.StudentTuitionRates[1] = Currency::fromUnits(50);
    EXPECT_EQ(TuitionHeadingText(TuitionHeadingFor(t)), "Tuition Scale 1");
    EXPECT_EQ(ScalePanelText(t), "Scale 1");
    // With both rates set the two texts part ways: the heading goes by the student rates and stays
    // at Scale 1, while the panel goes by the minute rates and shows Scale 2.
    t.MinuteTuitionRates[1] = Currency::fromUnits(20);
    EXPECT_EQ(TuitionHeadingText(TuitionHeadingFor(t)), "Tuition Scale 1");
    EXPECT_EQ(ScalePanelText(t), "Scale 2");
    EXPECT_EQ(StudentNumberLabel(7), " Student No. 00007");
    EXPECT_EQ(RecordPanelText(3, 4), "Record 3/4");
    // The captions lie in one string, ten characters each, and the index counts from 0, so index 1
    // takes characters 10 to 19. With an empty string, index 2 falls back to a caption numbered 3.
    EXPECT_EQ(PhoneLabelCaption("Home      Work      Cell      ", 1), "Work      ");
    EXPECT_EQ(PhoneLabelCaption("", 2), "Phone 3   ");
}

// --- the class lines ----------------------------------------------------------------------

TEST(ClassLists, LinesAmountsAndThePickerOrder) {
    QList<ClassRecord> classes{
        makeClass(1, "Tue", " 4:00P- 4:45", "Ballet I", "2*164", 45, "30.00"),
        makeClass(2, "Mon", " 5:00P- 5:45", "Tap II", "1*175", 45, "35.00"),
        makeClass(3, "Mon", " 4:00P- 4:45", "Deleted", "1*164", 45, "0"),
        makeClass(4, "Wed", " 6:00P- 6:45", "Jazz", "3*186", 45, "40.00"),
    };
    // Rewrites the data of class 4 with the first argument true, which the picker shows as a star
    // at the end of the line.
    classes[3].ClassData = ClassRecord::makeClassData(true, 45, Currency::fromUnits(40), 0);
    const ClassLists byNumber = BuildClassLists(classes, false);
    EXPECT_EQ(byNumber.key(1), "2*164   1 Tue  4:00P- 4:45  Ballet I       Miss Lee           01 A1");
    // A key is the five characters of the sort key, a blank and then the line, so the line starts
    // at offset 6.
    EXPECT_EQ(byNumber.ClassListLines[1], byNumber.key(1).mid(6));
    // Class 3 has no line and an amount of zero but still counts in ClassCount. Lines and amounts
    // are looked up by class number, so class 4 must not move up into its place.
    EXPECT_FALSE(byNumber.hasLine(3));
    EXPECT_EQ(byNumber.amount(2), Currency::fromUnits(35));
    EXPECT_EQ(byNumber.amount(3), Currency());
    EXPECT_EQ(byNumber.ClassCount, 4);
    ASSERT_EQ(byNumber.PickerLines.size(), 3);
    EXPECT_TRUE(byNumber.PickerLines[0].startsWith("  1 Tue"));
    EXPECT_TRUE(byNumber.PickerLines[2].endsWith("A1*"));
    // The star belongs to the picker line alone; the key used for ordering stays without it.
    EXPECT_FALSE(byNumber.key(4).endsWith("*"));

    const ClassLists bySortKey = BuildClassLists(classes, true);
    // "1*175" sorts before "2*164", so class 2 now comes first.
    EXPECT_TRUE(bySortKey.PickerLines[0].startsWith("  2 Mon"));
    EXPECT_TRUE(bySortKey.PickerLines[1].startsWith("  1 Tue"));
}

TEST(ClassLists, ScheduleInSortKeyOrderWithFeesAndLabel) {
    const QList<ClassRecord> classes{
        makeClass(1, "Tue", " 4:00P- 4:45", "Ballet I", "2*164", 45, "30.00"),
        makeClass(2, "Mon", " 5:00P- 5:45", "Tap II", "1*175", 45, "35.00"),
        makeClass(3, "Wed", " 6:00P- 6:45", "Jazz", "3*186", 45, "40.00"),
    };
    const ClassLists lists = BuildClassLists(classes, false);
    // Class 3 stands in two slots but must give one line and one fee: 35 + 30 + 40 = 105. The
    // number 600 must be passed over without reading beyond the lists.
    std::array<int, 26> enrolled{};
    enrolled[0] = 3;
    enrolled[1] = 3;
    enrolled[2] = 1;
    enrolled[3] = 2;
    enrolled[4] = 600; // past the lists: no class
    const StudentScheduleView v = BuildStudentSchedule(lists, enrolled);
    ASSERT_EQ(v.lines.size(), 3);
    EXPECT_TRUE(v.lines[0].startsWith("  2 Mon"));
    EXPECT_TRUE(v.lines[1].startsWith("  1 Tue"));
    EXPECT_TRUE(v.lines[2].startsWith("  3 Wed"));
    EXPECT_EQ(v.fees, Currency::fromUnits(105));
    // 135 / 60 is 2.25 hours, written with two digits before the point. With no classes the
    // bracket is left out altogether.
    EXPECT_EQ(ScheduleLabelText(3, 135), "Schedule: 3 Classes (135 minutes - 02.25 hours)");
    EXPECT_EQ(ScheduleLabelText(0, 0), "Schedule: 0 Classes");
    // Classes 3, 1 and 2 still stand in the later slots, yet the schedule is empty. Enrolled
    // classes must therefore fill the slots from the first on without a gap.
    enrolled[0] = 0;
    EXPECT_TRUE(BuildStudentSchedule(lists, enrolled).lines.isEmpty());
}

// --- files ------------------------------------------------------------------------------------

class StudentFilesTest : public ::testing::Test {
protected:
    void SetUp() override { school.applyTo(state); }
    // Adds to the file rather than replacing it, so a test that writes twice has to empty the file
    // first. A failed assertion here ends this helper only, not the calling test.
    void writeStudents(const QList<StudentRecord>& students) {
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), students);
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    }
    SchoolFixture school;
    ProgramState state;
    FakeServices fakes;
    // Members are built in the order they are declared, so this one must stay below the state and
    // the fakes it is made from.
    AppContext ctx{state, fakes.services()};
};

TEST_F(StudentFilesTest, CodesFileIsMadeWhenShortAndRead) {
    const QString path = school.inYearStudio("CODES.DAT");
    // Five bytes, fewer than the ten from which a codes file is left as it is, so the file is made
    // anew.
    school.writeFile(path, "\"%\"\r\n");
    ASSERT_TRUE(EnsureCodesFile(ctx));
    const QByteArray bytes = school.readFile(path);
    EXPECT_TRUE(bytes.startsWith("\"% ALL STUDENTS        \"\r\n\"&                     \"\r\n"));
    EXPECT_TRUE(bytes.endsWith("\"[                     \"\r\n"));
    // One line for "%" and 54 for the characters "&" (38) through "[" (91).
    EXPECT_EQ(bytes.count('\n'), 55);
    ReadCodeDefinitions(state);
    ASSERT_EQ(state.config.CodeDefinitions.size(), 55);
    // Entry i belongs to character 37 + i, so entry 7 is the comma (44). It must be read as text
    // inside its quotes and not as a separator.
    EXPECT_EQ(state.config.CodeDefinitions[7], ",                     ");

    // A file of 10 bytes or more is the school's own and is only read.
    school.writeFile(path, "\"% ALL STUDENTS        \"\r\n\"& Beginner            \"\r\n");
    ASSERT_TRUE(EnsureCodesFile(ctx));
    ReadCodeDefinitions(state);
    EXPECT_EQ(state.config.CodeDefinitions[1], "& Beginner            ");
    // The file has just two lines, yet the last entry is there in its plain form, so a lookup by
    // code finds all 55.
    EXPECT_EQ(state.config.CodeDefinitions[54], "[                     ");
}

TEST_F(StudentFilesTest, NameListOrderRepairAndIndexArrays) {
    // The third name begins with a blank, which is the problem the message below reports. The
    // small "s" checks that sorting ignores case.
    writeStudents({makeStudent(12, "smith, Jo"), makeStudent(20, "Carter, Cal"),
                   makeStudent(1, " Adams, Amy"), makeStudent(7, "Baker-Smith, Jo")});
    fakes.dialogs.expectMessage("Student 1 Name Problem", platform::Answer::OK,
                                "Brelvano will change the name to STUDENT, SOMEONE.");
    QList<NameListEntry> entries;
    QStringList upper;
    ASSERT_EQ(ReadStudentNameList(ctx, entries, upper), Flow::Continue);
    QStringList texts;
    QList<int> positions;
    for (const auto& e : entries) {
        texts << e.text;
        positions << e.position;
    }
    EXPECT_EQ(texts,
              QStringList({"Baker-Smith, Jo", "Carter, Cal", "smith, Jo", "STUDENT, SOMEONE"}));
    // Positions count from 1 in file order. The repaired student is third in the file but last
    // here, because the list is sorted by the new name.
    EXPECT_EQ(positions, QList<int>({4, 2, 1, 3}));
    // The repair must reach the file too, padded to 30 characters; index 2 is position 3.
    EXPECT_EQ(school.readRecords<StudentRecord>(school.inYearStudio("STUDENTS.DAT"))[2].Name,
              "STUDENT, SOMEONE              ");
    EXPECT_EQ(NameListIndexOfPosition(entries, 1), 2);
    EXPECT_EQ(NameListIndexOfPosition(entries, 9), -1);

    BuildStudentsByName(state);
    // Slot 0 is a filler in both arrays, so that list places and file positions can be used as
    // indexes from 1. The first array holds positions in name order, the second student numbers in
    // file order.
    EXPECT_EQ(state.files.StudentsByName, std::vector<int>({0, 4, 2, 1, 3}));
    BuildStudentNumbers(state);
    EXPECT_EQ(state.files.StudentNumbers, std::vector<int>({0, 12, 20, 1, 7}));
}

TEST_F(StudentFilesTest, EqualNamesAreReportedOncePerPair) {
    // The first two names are equal apart from case and make one pair. "Smith, Anne" only begins
    // alike and must not be reported.
    writeStudents({makeStudent(1, "SMITH, ANN"), makeStudent(2, "Smith, Ann"),
                   makeStudent(3, "Smith, Anne")});
    QList<NameListEntry> entries;
    QStringList upper;
    ASSERT_EQ(ReadStudentNameList(ctx, entries, upper), Flow::Continue);
    // Announced only after the list is read, since reading collects the names and the warning
    // comes from the call below.
    fakes.dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", platform::Answer::OK,
                                "more than one student named\r\nSMITH, ANN in this studio.");
    WarnEqualNames(ctx, upper);
    EXPECT_EQ(fakes.dialogs.beeps(), 2);
}

// Each name held more than once is said once, at its first place: three
// "Lee, Al" and two "Ng, Bo" give two boxes, sixty of one name one box.
TEST_F(StudentFilesTest, EachRepeatedNameIsReportedOnceInFileOrder) {
    const struct {
        QList<const char*> names;
        QStringList said;
    } cases[] = {
        {{"Lee, Al", "Ng, Bo", "LEE, AL", "Ng, Bo", "Lee, Al", "Ng, Cy"}, {"LEE, AL", "NG, BO"}},
        {QList<const char*>(60, "Same, Sam"), {"SAME, SAM"}},
        {{"Ng, Bo", "Lee, Al", "Ng, Cy"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        // Lets go of the file opened in the round before, so that writeStudents opens the newly
        // written one. Emptying it next is needed because writeStudents appends.
        state.files.StudentFile.reset();
        school.writeFile(school.inYearStudio("STUDENTS.DAT"), QByteArray());
        QList<StudentRecord> students;
        for (const char* name : c.names)
            students << makeStudent(static_cast<int>(students.size()) + 1, name);
        writeStudents(students);
        QList<NameListEntry> entries;
        QStringList upper;
        ASSERT_EQ(ReadStudentNameList(ctx, entries, upper), Flow::Continue);
        // The fake keeps the boxes of all rounds, so each round counts only those added since this
        // point.
        const std::size_t before = fakes.dialogs.shown().size();
        for (const QString& name : c.said)
            fakes.dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", platform::Answer::OK,
                                        "student named\r\n" + name + " in this studio.");
        WarnEqualNames(ctx, upper);
        fakes.dialogs.verifyAllUsed();
        // Catches a box too many, such as one for each further copy among the sixty equal names.
        EXPECT_EQ(fakes.dialogs.shown().size() - before, static_cast<std::size_t>(c.said.size()));
    }
}

TEST(StudentFind, AnswersOfTheFindPrompt) {
    using K = FindRequest::Kind;
    // A leading number is enough, so "12abc" asks for student 12. "32001" is past the highest
    // number taken and, like "-3", asks for nothing, while "0" is searched for as text.
    const struct {
        std::optional<QString> answer;
        K kind;
        int number;
    } cases[] = {
        {std::nullopt, K::Nothing, 0},  {QString(""), K::Nothing, 0},
        {QString("7"), K::Number, 7},   {QString("32001"), K::Nothing, 0},
        {QString("-3"), K::Nothing, 0}, {QString("0"), K::Text, 0},
        {QString("mi"), K::Text, 0},    {QString("12abc"), K::Number, 12},
    };
    for (const auto& c : cases) {
        const FindRequest r = ParseFindAnswer(c.answer);
        EXPECT_EQ(r.kind, c.kind) << c.answer.value_or("<cancel>").toStdString();
        EXPECT_EQ(r.number, c.number) << c.answer.value_or("<cancel>").toStdString();
    }
    // One or two letters must begin the name, so "mi" does not find "Adams, Mia". Three or more
    // may stand anywhere in it, as "son" does in "Johnson"; case is ignored.
    EXPECT_TRUE(FindTextMatches("Miller, Al", "m"));
    EXPECT_TRUE(FindTextMatches("Miller, Al", "mi"));
    EXPECT_FALSE(FindTextMatches("Adams, Mia", "mi"));
    EXPECT_TRUE(FindTextMatches("Johnson, Al", "son"));
    EXPECT_FALSE(FindTextMatches("Johnson, Al", "sonny"));
}
