/*
 * Exercises registration and what surrounds it: giving a new number, storing the student or family
 * record and its date, warning of doubtful numbers and equal names, renaming, transferring a
 * student from another year and searching other years by name. The fixture puts two students in a
 * school on disk, opens the file and answers dialogs from a queue, so a test reads as the
 * questions expected and the answers given. Number, record and date are written in that order, and
 * the failure tests check how far a registration got. The last tests cover the character and
 * length rules for entering a new name.
 */
#include "core/data/familyfile.h"
#include "core/data/lastnumbers.h"
#include "core/data/registrationdates.h"
#include "core/data/studentfile.h"
#include "core/files/filesync.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"
#include "records/registration.h"
#include "records/studentschool.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/syncorder.h"
#include "support/typing.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Two students in 2024-25, location 1; the school has two locations and the
// years 2023-24 and 2024-25 (and the practice year).
class RegistrationTest : public ::testing::Test {
protected:
    // applyTo points the state at this school. The settings after it supply the city, state and
    // postal code of a new record and the years and locations that answers are checked against.
    // The student file has to be written before open() can read it.
    void SetUp() override {
        school.applyTo(state);
        state.config.YearList = {"2023-24", "2024-25", "0000-00"};
        state.config.LocationCount = 2;
        state.config.DefaultCity = "Springfield";
        state.config.DefaultState = "IL";
        state.config.ConfigOptions[2] = "62701";
        state.config.DateFormat = "mmm dd yyyy";
        state.help.HelpFirstLine = 0;
        // Keeps the title in place of showing a window, so a test can tell which help was asked
        // for and how often.
        ctx.helpWindow = [this] { helpShown << state.help.HelpTitle; };
        // Numbers 3 and 130 sit at positions 1 and 2, so a mix-up of number and position shows,
        // and the next record lands at position 3.
        school.appendRecords(studentsPath(), QList<StudentRecord>{makeStudent(3, "Smith, Jo"),
                                                                  makeStudent(130, "Adams, Amy")});
        open();
    }
    // Also used by a test to go on after a failed write. The file is opened before its numbers are
    // loaded, and a failed ASSERT here leaves only this helper, not the test that called it.
    void open() {
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        LoadStudentNumbers(state);
    }
    QString studentsPath() const { return school.inYearStudio("STUDENTS.DAT"); }
    QString datesPath() const { return school.inData("StRD.dat"); }
    QString numbersPath() const { return school.inData("LastNums.DAT"); }
    QList<StudentRecord> stored() const { return school.readRecords<StudentRecord>(studentsPath()); }
    // A student file of another year and location.
    void otherYear(const QString& year, int location, const QList<StudentRecord>& students) {
        // Builds, for example, 2023-24/STUDIO2/STUDENTS.DAT under the data root, making the
        // folders on the way.
        const QString folder = school.inData(year + "/STUDIO" + QString::number(location));
        QDir().mkpath(folder);
        school.appendRecords(QDir(folder).filePath("STUDENTS.DAT"), students);
    }

    // The order of these members matters: ctx is built from state and from the services of fakes,
    // so both must be constructed before it.
    SchoolFixture school{"2024-25"};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    QStringList helpShown;
};

// --- registration --------------------------------------------------------------------

TEST_F(RegistrationTest, RegisteringGivesTheNextNumberAndWritesNumberRecordAndDate) {
    // The first line is the last student number, the second the last family number. The new number
    // comes from here and not from the records: 120 gives 121, although the file already holds a
    // student 130.
    school.writeFile(numbersPath(), "120\r\n45\r\n");
    const QByteArray before = school.readFile(studentsPath());
    const RegisteredStudent r = AppendNewStudentRecord(ctx, "O'Neil, Mary Ann");
    EXPECT_EQ(r.flow, Flow::Continue);
    EXPECT_EQ(r.number, 121);
    EXPECT_EQ(r.position, 3);
    EXPECT_TRUE(r.dateWritten);
    EXPECT_EQ(state.student.CurrentStudentNumber, 121);
    EXPECT_EQ(state.files.StudentCount, 3);
    // Only the student line moves on; the family line keeps its 45.
    EXPECT_EQ(school.readFile(numbersPath()), "121\r\n45\r\n");

    const QByteArray after = school.readFile(studentsPath());
    // A student record is 600 bytes, so the two old ones fill 1200 and the new one starts at
    // offset 1200. The old bytes must come through unchanged.
    ASSERT_EQ(after.size(), 1800);
    EXPECT_EQ(after.left(1200), before);
    const StudentRecord s = StudentRecord::decode(after.mid(1200));
    EXPECT_EQ(s.Number, 121);
    EXPECT_EQ(s.Name, legacy::padTo("O'Neil, Mary Ann", 30));
    // Text fields with nothing known yet hold dashes, not blanks. Of the measurements, the entries
    // at 0 and 8 are looked at.
    for (const QString& dashes : {s.Address, s.Guardian, s.Phone1, s.Phone2, s.Phone3, s.Grade,
                                  s.Misc, s.Measurements[0], s.Measurements[8]})
        EXPECT_EQ(dashes.trimmed(), "--");
    EXPECT_EQ(s.City.trimmed(), "Springfield");
    EXPECT_EQ(s.State.trimmed(), "IL");
    EXPECT_EQ(s.PostalCode.trimmed(), "62701");
    // The birth date starts as the day of registration, the same 3 September 2024 that the date
    // file gets below, which fits the age of 0.
    EXPECT_EQ(legacy::dateFromDayNumber(s.BirthDate), QDate(2024, 9, 3));
    EXPECT_EQ(s.Age.trimmed(), "0");
    EXPECT_EQ(s.Codes.trimmed(), "%");
    EXPECT_EQ(s.Year, "2024");
    EXPECT_EQ(s.Flags, "    ");
    EXPECT_EQ(s.FamilyNumber, 0);
    EXPECT_EQ(s.Tuition, Currency());
    EXPECT_EQ(s.Classes, ClassEnrolment{});
    // The ledger is indexed from 1 to 20, and each entry starts with a zero balance and status V.
    for (int c = 1; c <= 20; ++c) {
        EXPECT_EQ(s.Balances[c], Currency());
        EXPECT_EQ(s.Statuses[c], "V");
    }

    const QByteArray dates = school.readFile(datesPath());
    // One date record is 60 bytes: the number in two bytes with the low one first (0x79 is 121),
    // then the date as a day number, 40 blanks from offset 10 and ten zero bytes from offset 50.
    ASSERT_EQ(dates.size(), 60);
    EXPECT_EQ(dates.left(2), QByteArray("\x79\x00", 2)); // 121
    EXPECT_EQ(legacy::dateFromDayNumber(RegistrationDateRecord::decode(dates).RegistrationDate),
              QDate(2024, 9, 3));
    EXPECT_EQ(dates.mid(10, 40), QByteArray(40, ' '));
    EXPECT_EQ(dates.mid(50, 10), QByteArray(10, '\0'));
}

// An empty postal code does not get the dashes that other unknown text fields receive, but five
// zeros.
TEST_F(RegistrationTest, AnEmptyPostalCodeSettingIsStoredAsZeros) {
    state.config.ConfigOptions[2] = "";
    AppendNewStudentRecord(ctx, "Lee, Kim");
    EXPECT_EQ(stored().last().PostalCode.trimmed(), "00000");
}

TEST_F(RegistrationTest, ThePracticeYearTakesItsOwnNumbers) {
    SchoolFixture practice;
    // Moves the state to a second school. The student file opened by SetUp belongs to the first
    // one, so it has to be opened again before registering.
    practice.applyTo(state);
    practice.writeFile(practice.inData("0000-00.DAT"), "5\r\n1\r\n");
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    const RegisteredStudent r = AppendNewStudentRecord(ctx, "Fairweather, Jonah");
    // The last number 5 gives 6, taken from the practice year's own file. LastNums.DAT must not
    // even be created, so practice uses up no real number.
    EXPECT_EQ(r.number, 6);
    EXPECT_EQ(practice.readFile(practice.inData("0000-00.DAT")), "6\r\n1\r\n");
    EXPECT_FALSE(QFileInfo::exists(practice.inData("LastNums.DAT")));
}

TEST_F(RegistrationTest, AFailedWriteStopsTheRegistrationThere) {
    const QByteArray students = school.readFile(studentsPath());
    // The numbers file refused: nothing written anywhere.
    school.writeFile(numbersPath(), "12x\r\n45\r\n");
    // 12x cannot be read as a number. One guessed from it could already belong to a student, so
    // the registration stops before a file is written.
    fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "LastNums.DAT");
    RegisteredStudent r = AppendNewStudentRecord(ctx, "Lee, Kim");
    EXPECT_EQ(r.number, 0);
    EXPECT_EQ(school.readFile(studentsPath()), students);
    EXPECT_FALSE(QFileInfo::exists(datesPath()));

    // The student file full, or its record not made sure on the disk: the
    // number is used up, no record, no date, and the one box says so.
    const struct {
        const char* what;
        // Builds one of the two fault objects in place, and the fault lasts as long as that object
        // does: either no room for another byte, or syncs that fail.
        std::function<void(std::optional<DiskFullAfter>&, std::optional<SyncsFail>&)> fault;
        // The second case expects 122 because the first has already used up 121.
        int number;
        const char* why;
    } faults[] = {
        {"the disk full", [](auto& full, auto&) { full.emplace(0); }, 121,
         "No space left on device"},
        {"the record not made sure on the disk", [](auto&, auto& syncs) { syncs.emplace(); }, 122,
         "Input/output error"},
    };
    school.writeFile(numbersPath(), "120\r\n45\r\n");
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        const QString used =
            QStringLiteral("; student number %1 was used, but no student was added)").arg(f.number);
        fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                    "(Brelvano could not add a record to " +
                                        QDir::toNativeSeparators(studentsPath()) + ": " + f.why +
                                        used);
        std::optional<DiskFullAfter> full;
        std::optional<SyncsFail> syncs;
        // The watch runs before the record's bytes go out and sets the fault only for the student
        // file. The numbers file is written earlier and gets through, which is how a number can be
        // used without a student being added.
        RecordFile::setWriteWatch([&](const RecordFile& file, int, const QByteArray&) {
            if (QFileInfo(file.path()) == QFileInfo(studentsPath()))
                f.fault(full, syncs);
        });
        r = AppendNewStudentRecord(ctx, "Lee, Kim");
        // The watch goes first because it refers to this pass's full and syncs. Both faults are
        // then lifted, so that the checks and the reopening below meet a working disk.
        RecordFile::setWriteWatch({});
        full.reset();
        syncs.reset();
        fakes.dialogs.verifyAllUsed();
        // The flow asks for the program to end, and position 0 says that no record was added. The
        // student file has its old bytes again, while the numbers file keeps the new number, so it
        // is not given twice.
        EXPECT_EQ(r.flow, Flow::EndProgram);
        EXPECT_EQ(r.position, 0);
        EXPECT_EQ(school.readFile(numbersPath()),
                  QStringLiteral("%1\r\n45\r\n").arg(f.number).toLatin1());
        EXPECT_EQ(school.readFile(studentsPath()), students);
        EXPECT_FALSE(QFileInfo::exists(datesPath()));
        // The run goes on in the test: the file as it is on the disk again.
        open();
    }

    // StRD.dat full: the record is there, the date is not, and it is said.
    fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "StRD.dat");
    {
        // Room for exactly the numbers file, where 123, 45 and two line ends make 9 bytes, and one
        // 600-byte student record. The first byte for the date file then fails. The inner block
        // lifts the fault before the checks.
        DiskFullAfter full(9 + 600);
        r = AppendNewStudentRecord(ctx, "Lee, Kim");
    }
    // A lost date does not undo the registration: the flow goes on and only dateWritten tells the
    // caller. The number is 123 because 121 and 122 went to the failed attempts.
    EXPECT_EQ(r.flow, Flow::Continue);
    EXPECT_EQ(r.number, 123);
    EXPECT_EQ(r.position, 3);
    EXPECT_FALSE(r.dateWritten);
    EXPECT_EQ(school.readFile(datesPath()).size(), 0);
}

// A number is given once, even across a power cut: the numbers file is on the
// disk (synced, renamed, its folder synced) before the student (family) record
// is written, and the record before the registration goes on to its date.
TEST_F(RegistrationTest, TheNumberIsOnTheDiskBeforeTheRecordAndTheRecordBeforeTheDate) {
    // SetUp opens just the student file; the second case adds a family record and needs this one
    // open too.
    ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    school.writeFile(numbersPath(), "120\r\n45\r\n");
    const struct {
        AccountKind kind;
        QString file;
        QString dates;
        // The numbers file carries over from case to case, so the family case still shows student
        // number 121 and moves only the second line, from 45 to 46.
        QByteArray numbers;
    } cases[] = {
        {AccountKind::Student, studentsPath(), datesPath(), "121\r\n45\r\n"},
        {AccountKind::Family, school.inYearStudio("FAMILY.DAT"), school.inData("FmRD.dat"),
         "121\r\n46\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A new log for each case, started after the setup writes, so the first event found for a
        // file belongs to this registration.
        FileEventLog log;
        const RegisteredAccount r = AppendNewAccount(ctx, c.kind, "Lee, Kim");
        // Had the date not been written, there would be no event to find for it, and the
        // comparisons of order below would mean nothing.
        ASSERT_TRUE(r.dateWritten);
        const std::vector<FileEvent>& events = log.events();
        const std::size_t numbers = FirstEventAt(events, FileEventKind::Write, numbersPath());
        const std::size_t record = FirstEventAt(events, FileEventKind::Write, c.file);
        const std::size_t recordSynced = FirstEventAt(events, FileEventKind::SyncFile, c.file);
        const std::size_t date = FirstEventAt(events, FileEventKind::Write, c.dates);
        EXPECT_LT(numbers, record);
        // An empty text means that nothing written ahead of the record was still waiting for its
        // sync.
        EXPECT_EQ(UnsyncedBefore(events, record).toStdString(), "");
        EXPECT_LT(record, recordSynced);
        EXPECT_LT(recordSynced, date);
        EXPECT_EQ(school.readFile(numbersPath()), c.numbers);
    }
}

TEST_F(RegistrationTest, AHigherStudentNumberWarnsNamingTheNextNumber) {
    // The argument is the last number given out. After 130 comes 131, and no student is above
    // that; after 120 comes 121, which is below the student 130 on file and brings the warning.
    EXPECT_EQ(CheckNextStudentNumber(ctx, 130), 0);
    EXPECT_TRUE(fakes.dialogs.shown().empty());

    fakes.dialogs.expectMessage("  IMPORTANT WARNING!", Answer::Cancel,
                                "the student number that it is about to assign to this student "
                                "(121) is probably not correct.  There is at least one current "
                                "student number greater than 121.");
    // 2 is the answer Cancel, also left in state.print.MsgAnswer; the 0 above means that there was
    // nothing to ask.
    EXPECT_EQ(CheckNextStudentNumber(ctx, 120), 2);
    EXPECT_EQ(state.print.MsgAnswer, 2);
    const auto& box = fakes.dialogs.shown().back();
    EXPECT_EQ(box.buttons, platform::Buttons::OKCancel);
    // Cancel is the default as well, so a quick Enter does not go on with the doubtful number.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_TRUE(box.text.contains("New Student Resistration process NOW"));
}

TEST_F(RegistrationTest, TheNamesFileNoteAndTheSecondStudentWarning) {
    QDir().mkpath(school.inData("NonStud"));
    NonStudRecord contact;
    contact.Number = 1;
    // Stored in capitals, yet found for "Fairweather, Jonah": the match ignores letter case. The
    // box turns the name round to Jonah Fairweather.
    contact.Name = "FAIRWEATHER, JONAH";
    school.appendRecords(school.inData("NonStud/NonStuds.Dat"), QList<NonStudRecord>{contact});
    fakes.dialogs.expectMessage("Some Information About Jonah Fairweather", Answer::OK,
                                "Did you know that the student you have just registered,\r\n\r\n"
                                "Jonah Fairweather, is also in Kellory?");
    EXPECT_TRUE(NoteAlsoInNamesFile(ctx, "Fairweather, Jonah"));
    EXPECT_FALSE(NoteAlsoInNamesFile(ctx, "Smith, Jo"));

    const QList<NameListEntry> entries{{"Smith, Jo", 1}, {"SMITH, JO", 3}, {"Adams, Amy", 2}};
    // Neither letter case nor trailing blanks count. A result of 1 is the name itself; 2 means
    // that it stands in the list twice, the situation that WarnSecondStudent describes.
    EXPECT_EQ(CountEqualNames(entries, "Smith, Jo  "), 2);
    EXPECT_EQ(CountEqualNames(entries, "Adams, Amy"), 1);
    fakes.dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", Answer::OK,
                                "the student you just registered, Jo Smith,\r\n was already a "
                                "registered student.  Now you have two.");
    WarnSecondStudent(ctx, "Smith, Jo");
}

// --- the registration date -----------------------------------------------------------------

TEST_F(RegistrationTest, DateAnswersAreReadAsMonthDayYearOnly) {
    using Kind = RegistrationDateAnswer::Kind;
    // In these cases a ten-character answer that is no real month/day/year date gives WrongFormat,
    // whether its order is off or the day does not exist, as with 30 February. Answers of six and
    // eleven characters give WrongDate. Cancel and an empty answer count as WrongFormat.
    const std::vector<std::pair<std::optional<QString>, Kind>> cases{
        {QString("h"), Kind::Help},
        {QString("Help"), Kind::Help},
        {QString("03/07/2009"), Kind::Date},
        {QString("13/45/2009"), Kind::WrongFormat},
        {QString("2009-03-07"), Kind::WrongFormat},
        {QString("02/30/2009"), Kind::WrongFormat},
        {std::nullopt, Kind::WrongFormat},
        {QString(""), Kind::WrongFormat},
        {QString("1/2/09"), Kind::WrongDate},
        {QString("03/07/20091"), Kind::WrongDate},
    };
    for (const auto& [answer, kind] : cases) {
        SCOPED_TRACE(answer.value_or("<cancel>").toStdString());
        const RegistrationDateAnswer a = ParseRegistrationDateAnswer(answer);
        EXPECT_EQ(a.kind, kind);
        // Only an accepted answer has a date to compare: 03/07 is 7 March, not 3 July.
        if (kind == Kind::Date) {
            EXPECT_EQ(a.date, QDate(2009, 3, 7));
        }
    }
}

TEST_F(RegistrationTest, ARegistrationDateIsOfferedEnteredOrRefused) {
    const QString noDate = "There is now no Registration Date available\r\nfor Jo Smith.";
    struct Case {
        // No value stands for Cancel, which gets the same refusal as a wrongly formed date.
        std::optional<QString> typed;
        const char* refusal; // empty: no refusal box
    };
    const std::vector<Case> cases{{QString("h"), ""},
                                  {QString("13/45/2009"), "You entered an incorrect date format."},
                                  {QString("1/2/09"), "You entered an incorrect date."},
                                  {std::nullopt, "You entered an incorrect date format."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("<cancel>").toStdString());
        fakes.dialogs.expectMessage("Student Registration Date", Answer::Yes, noDate);
        fakes.dialogs.expectInput("Enter Registration Date", c.typed,
                                  "Enter a Registration Date (or [Help]).");
        // Looks at the first character, which is the terminating zero when the text is empty. For
        // the help answer no refusal box is therefore expected.
        if (*c.refusal)
            fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, c.refusal);
        ShowRegistrationDate(ctx, 3, "Smith, Jo");
        fakes.dialogs.verifyAllUsed();
        // None of these answers may create the date file, not even an empty one.
        EXPECT_FALSE(QFileInfo::exists(datesPath()));
    }
    // One entry after four passes: only the h brought up help.
    EXPECT_EQ(helpShown, QStringList{"Income Posting Date"});

    // No: nothing asked further.
    fakes.dialogs.expectMessage("Student Registration Date", Answer::No, noDate);
    ShowRegistrationDate(ctx, 3, "Smith, Jo");

    // A date is stored for the number.
    fakes.dialogs.expectMessage("Student Registration Date", Answer::Yes, noDate);
    fakes.dialogs.expectInput("Enter Registration Date", QString("03/07/2009"));
    ShowRegistrationDate(ctx, 3, "Smith, Jo");
    auto found = FindRegistrationDate(datesPath(), 3);
    // Positions count from 1. This first date creates the file, which then holds a single 60-byte
    // record.
    ASSERT_EQ(found->position, 1);
    EXPECT_EQ(legacy::dateFromDayNumber(found->record.RegistrationDate), QDate(2009, 3, 7));
    EXPECT_EQ(school.readFile(datesPath()).size(), 60);

    // An existing date is shown and changed in place, its old address kept.
    RegistrationDateRecord other = NewRegistrationDate(130, QDate(2020, 1, 2));
    other.OldEMail = "amy@example.org";
    ASSERT_TRUE(AppendRegistrationDate(datesPath(), other));
    // The date is worded by the DateFormat set in SetUp, so "mmm dd yyyy" turns 2 January 2020
    // into Jan 02 2020. The answer is still typed as month/day/year.
    fakes.dialogs.expectMessage("Student Registration Date", Answer::Yes,
                                "The Registration Date for Amy Adams is Jan 02 2020.\r\n\r\n"
                                "Do you need to change that?");
    fakes.dialogs.expectInput("Enter Registration Date", QString("11/30/2021"));
    ShowRegistrationDate(ctx, 130, "Adams, Amy");
    found = FindRegistrationDate(datesPath(), 130);
    ASSERT_EQ(found->position, 2);
    EXPECT_EQ(legacy::dateFromDayNumber(found->record.RegistrationDate), QDate(2021, 11, 30));
    EXPECT_EQ(found->record.OldEMail.trimmed(), "amy@example.org");
    // Still two records of 60 bytes: the date was overwritten at position 2, where adding a record
    // would have made 180.
    EXPECT_EQ(school.readFile(datesPath()).size(), 120);
}

// --- renaming --------------------------------------------------------------------------------

TEST_F(RegistrationTest, ANewNameNeedsACommaAndBlankAndNoLeadingBlankOrQuote) {
    // A typed entry without a value is Cancel, an accepted one without a value means that no name
    // came back, and an empty refusal means that no box is expected.
    struct Case {
        std::optional<QString> typed;
        std::optional<QString> accepted;
        const char* refusal;
    };
    // A comma alone is not enough; a blank must follow it. An empty entry and Cancel both end
    // quietly with no name. An apostrophe is accepted where quotation marks are not.
    const std::vector<Case> cases{
        {QString("Smith Jo"), std::nullopt, "You must have a comma and space\r\nafter the last name."},
        {QString("Smith,Jo"), std::nullopt, "You must have a comma and space"},
        {QString(" Smith, Jo"), std::nullopt, "You can't have a space before the last name."},
        {QString("Smith, \"Jo\""), std::nullopt, "quotation marks"},
        {QString("Smith, Jo\tAnn"), std::nullopt, "control characters"},
        {QString("O'Neil, Mary Ann"), QString("O'Neil, Mary Ann"), ""},
        {QString(""), std::nullopt, ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("<cancel>").toStdString());
        fakes.dialogs.expectInput("Change A Student Name", c.typed,
                                  "LAST NAME - COMMA - FIRST NAME (MIDDLE NAME)");
        if (*c.refusal)
            fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, c.refusal);
        EXPECT_EQ(AskNewStudentName(ctx), c.accepted);
        fakes.dialogs.verifyAllUsed();
    }
    // A letter the student file cannot hold is refused, not stored as "?".
    fakes.dialogs.expectInput("Change A Student Name", QString::fromUtf8("Nowak, \u0141ukasz"),
                              "LAST NAME - COMMA - FIRST NAME (MIDDLE NAME)");
    fakes.dialogs.expectMessage("Brelvano", Answer::OK,
                                QString::fromUtf8("The letter \"\u0141\" cannot be stored"));
    EXPECT_EQ(AskNewStudentName(ctx), std::nullopt);
    fakes.dialogs.verifyAllUsed();
}

// The new name's box takes the 30 characters the record keeps of a name:
// typing stops there, and the name taken is what the box showed.
TEST_F(RegistrationTest, ANewNameBoxTakesWhatTheRecordKeepsOfAName) {
    // Makes the queued replies go through the box as typing, so that its length limit applies to
    // them. It has to be set before the replies are used.
    TypeEveryInputBoxReply(fakes.dialogs);
    fakes.dialogs.expectInput("Change A Student Name",
                              QString("Fairweather-Smith, Jonathan Quincy"));
    // "Fairweather-Smith, " takes 19 characters and "Jonathan " nine more, so two letters of
    // Quincy fill the 30.
    EXPECT_EQ(AskNewStudentName(ctx), QString("Fairweather-Smith, Jonathan Qu"));
    fakes.dialogs.expectInput("Change A Family Name",
                              QString("Fairweather-Smith, Mr & Mrs Jonathan"));
    EXPECT_EQ(AskNewName(ctx, AccountKind::Family), QString("Fairweather-Smith, Mr & Mrs Jo"));
    fakes.dialogs.verifyAllUsed();
}

// --- transfer -------------------------------------------------------------------------------

TEST_F(RegistrationTest, ATransferIsRefusedUntilEveryAnswerIsRight) {
    otherYear("2023-24", 1, {makeStudent(40, "Brook, Ivy")});
    QDir().mkpath(school.inData("2023-24/STUDIO2"));
    struct Case {
        const char* name;
        // Holds only the answers that are asked for. A refusal ends the questions, so a bad number
        // is turned down before the year comes up.
        QList<std::optional<QString>> answers; // number, year, location
        const char* lastBox;                   // title of the last box; empty: none
        const char* text;
    };
    // A year must have the right form and be on the list: 2023 fails the first, 2019-20 the
    // second, and the practice year is refused although it is listed. With two locations set, 0
    // and 3 are both out of range. Number 130 is refused because the current file already has it.
    const std::vector<Case> cases{
        {"nothing", {QString("")}, "", ""},
        {"cancel", {std::nullopt}, "", ""},
        {"past 32000", {QString("32001")}, "Brelvano Data Entry Problem", "No such student number."},
        {"not a number", {QString("x")}, "Brelvano Data Entry Problem", "No such student number."},
        {"a number here", {QString("130")}, "Brelvano Data Entry Problem",
         "Student 130 is already registered.\r\nPlease check your data file."},
        {"no year", {QString("40"), QString("")}, "", ""},
        {"practice year", {QString("40"), QString("0000-00")}, "Brelvano Data Entry Problem",
         "That is not a valid year for a transfer."},
        {"short year", {QString("40"), QString("2023")}, "Brelvano Data Entry Problem",
         "That is not a valid year for a transfer."},
        {"unknown year", {QString("40"), QString("2019-20")}, "Brelvano Data Entry Problem",
         "Can't find such a year."},
        {"bad location", {QString("40"), QString("2023-24"), QString("3")},
         "Brelvano Data Entry Problem", "That is not a valid Studio Location Number."},
        {"no location", {QString("40"), QString("2023-24"), QString("0")},
         "Brelvano Data Entry Problem", "That is not a valid Studio Location Number."},
    };
    const QByteArray before = school.readFile(studentsPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* titles[] = {"Transfer Who?", "Transfer From What Year?",
                                "Transfer From What Location (Studio)?"};
        // The titles stand in the order of the questions, so answer i belongs to title i.
        for (int i = 0; i < c.answers.size(); ++i)
            fakes.dialogs.expectInput(titles[i], c.answers[i]);
        if (*c.lastBox)
            fakes.dialogs.expectMessage(c.lastBox, Answer::OK, c.text);
        const TransferredStudent t = TransferStudent(ctx);
        // Position 0 stands for no transfer, after a refusal and after a Cancel alike.
        EXPECT_EQ(t.position, 0);
        fakes.dialogs.verifyAllUsed();
    }
    EXPECT_EQ(school.readFile(studentsPath()), before);
}

TEST_F(RegistrationTest, ATransferFindsTheStudentThereAndAppendsAClearedCopy) {
    // Family, tuition, classes, minutes, balances and statuses get values that the transfer must
    // clear. The flags are set to see that it does not clear too much.
    StudentRecord ivy = makeStudent(40, "Brook, Ivy");
    ivy.FamilyNumber = 9;
    ivy.Tuition = Currency::fromCents(6000);
    ivy.Classes[0] = 2;
    ivy.Classes[1] = 4;
    ivy.Classes[2] = 7;
    ivy.ClassMinutes = 90;
    ivy.Balances[3] = Currency::fromCents(2500);
    ivy.Statuses[3] = "+";
    ivy.Statuses[5] = "P";
    ivy.Flags = "1   ";
    // Ivy comes second in her file, behind number 41, so taking the first record would be noticed.
    // Location 1 has a student as well but no number 40, which serves the answer that she can't be
    // found.
    otherYear("2023-24", 2, {makeStudent(41, "Other, One"), ivy});
    otherYear("2023-24", 1, {makeStudent(50, "Empty, Not")});
    const QByteArray before = school.readFile(studentsPath());
    const QByteArray otherBefore = school.readFile(school.inData("2023-24/STUDIO2/STUDENTS.DAT"));

    // Queues the three answers in the order the questions come. The boxes that follow differ from
    // step to step and are queued there.
    auto ask = [this](const QString& number, const QString& year, const QString& location) {
        fakes.dialogs.expectInput("Transfer Who?", number);
        fakes.dialogs.expectInput("Transfer From What Year?", year);
        fakes.dialogs.expectInput("Transfer From What Location (Studio)?", location);
    };
    // No at the first question.
    ask("40", "2023-24", "2");
    fakes.dialogs.expectMessage("Transfer A Student", Answer::No,
                                "About to look for Student 40\r\nin 2023-24, Location 2.");
    EXPECT_EQ(TransferStudent(ctx).position, 0);

    // Not in that location.
    ask("40", "2023-24", "1");
    fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes);
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "Brelvano can't find Student 40.");
    EXPECT_EQ(TransferStudent(ctx).position, 0);

    // A location of the current year with no student file.
    ask("40", "2024-25", "2");
    // This question comes before the file is looked for, so a location without a student file is
    // reported only after a Yes.
    fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes);
    fakes.dialogs.expectMessage("Problem", Answer::OK,
                                "Sorry, there do not seem to be any students in the "
                                "year/location you selected.");
    EXPECT_EQ(TransferStudent(ctx).position, 0);

    // No at the last question (its default).
    ask("40", "2023-24", "2");
    fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes);
    // The question shows the name at its stored width of 30 characters, hence the 20 blanks after
    // it; the closing box further down uses the bare name.
    fakes.dialogs.expectMessage("Transfer A Student", Answer::No,
                                "Transfer Brook, Ivy                    \r\nfrom 2023-24, "
                                "Location 2?");
    EXPECT_EQ(TransferStudent(ctx).position, 0);
    EXPECT_EQ(fakes.dialogs.shown().back().defaultButton, 2);
    EXPECT_EQ(school.readFile(studentsPath()), before);

    // Yes, with the year typed in lower case.
    // The list's spelling is the folder's; the typed text is not.
    state.config.YearList[0] = "WNTR-24";
    // The folder takes the new list entry's name too, or there would be nothing to find. The year
    // is matched without regard to letter case, and the boxes below then show it as WNTR-24.
    QDir(school.dataRoot()).rename("2023-24", "WNTR-24");
    ask("40", "wntr-24", "2");
    fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes,
                                "About to look for Student 40\r\nin WNTR-24, Location 2.");
    fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes);
    fakes.dialogs.expectMessage("Transfer A Student", Answer::OK,
                                "Brook, Ivy has\r\nbeen transferred as a non-family student,\r\n"
                                "in no classes, with a blank ledger.");
    const TransferredStudent t = TransferStudent(ctx);
    EXPECT_EQ(t.flow, Flow::Continue);
    EXPECT_EQ(t.position, 3);
    EXPECT_EQ(state.files.StudentCount, 3);

    const QByteArray after = school.readFile(studentsPath());
    ASSERT_EQ(after.size(), 1800);
    EXPECT_EQ(after.left(1200), before);
    // Starts from the whole source record and clears just what a transfer drops. Comparing the
    // encoded bytes then catches a field left uncleared as well as one lost on the way.
    StudentRecord expected = ivy;
    expected.FamilyNumber = 0;
    expected.Tuition = Currency();
    expected.Classes = ClassEnrolment{};
    expected.ClassMinutes = 0;
    expected.Balances = CategoryBalances{};
    for (int c = 1; c <= 20; ++c)
        expected.Statuses[c] = "V";
    EXPECT_EQ(after.mid(1200), expected.encode());
    // Codes, flags, measurements and the previous statement came along; the other year is as it was.
    EXPECT_EQ(StudentRecord::decode(after.mid(1200)).Flags, "1   ");
    // otherBefore was read under the folder's old name. The student is copied, not moved, so the
    // source file must be the same to the byte.
    EXPECT_EQ(school.readFile(school.inData("WNTR-24/STUDIO2/STUDENTS.DAT")), otherBefore);
}

// --- searching other years -------------------------------------------------------------------

TEST_F(RegistrationTest, TheSearchesReadEveryLocationAndNameWhatTheyCouldNot) {
    // The names are picked for the match: brook is found at the start of Brook and Brookes and
    // inside Kaybrook, however the search or the name is capitalised.
    otherYear("2023-24", 1, {makeStudent(40, "Brook, Ivy"), makeStudent(41, "Brookes, Al")});
    // 2023-24 has no STUDIO2; 2024-25 has both.
    otherYear("2024-25", 2, {makeStudent(60, "Kaybrook, Lu")});
    // The closing box names the folder as Studio2, although the folders made here are spelled
    // STUDIO, so the expected text follows the box.
    const QString missing = QDir::toNativeSeparators(school.inData("2023-24/Studio2"));
    QStringList before;
    for (const QString& f : QDir(school.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        before << f;

    // One year: each hit asked in turn, then the closing box naming the missing location.
    fakes.dialogs.expectInput("Find A Student in Another Year/Location", QString("brook"));
    fakes.dialogs.expectInput("Look in What What Year", QString("2023-24"),
                              "In what year do you want Brelvano to look for brook?");
    fakes.dialogs.expectMessage("Found This Student - Ok?", Answer::No,
                                "Found: 40, Brook, Ivy in 2023-24, Location 1.\r\n\r\nIs this the "
                                "one you were looking for?");
    fakes.dialogs.expectMessage("Found This Student - Ok?", Answer::No, "Found: 41, Brookes, Al");
    fakes.dialogs.expectMessage("Search Complete!", Answer::OK,
                                "All Version 8 compatible locations in 2023-24 were searched\r\n"
                                "for the name BROOK.");
    // True means that the search ran to its closing box; a Yes to a found student ends it early
    // with false, as in the next search.
    EXPECT_TRUE(SearchOneYear(ctx));
    EXPECT_TRUE(fakes.dialogs.shown().back().text.contains(missing));

    // All years: Yes ends it at once, with no closing box.
    fakes.dialogs.expectInput("Find A Student in Another Year/Location", QString("BROOK"));
    fakes.dialogs.expectMessage("Found This Student - Ok?", Answer::No, "Found: 40");
    fakes.dialogs.expectMessage("Found This Student - Ok?", Answer::Yes, "Found: 41");
    EXPECT_FALSE(SearchAllYears(ctx));
    fakes.dialogs.verifyAllUsed();

    // All years to the end: every year but the practice year, every location.
    fakes.dialogs.expectInput("Find A Student in Another Year/Location", QString("brook"));
    fakes.dialogs.expectMessage("Found This Student - Ok?", Answer::No, "Found: 40");
    fakes.dialogs.expectMessage("Found This Student - Ok?", Answer::No, "Found: 41");
    fakes.dialogs.expectMessage("Found This Student - Ok?", Answer::No,
                                "Found: 60, Kaybrook, Lu in 2024-25, Location 2.");
    fakes.dialogs.expectMessage("Search Complete!", Answer::OK,
                                "All Version 8 compatible years and locations were searched.");
    // Hits come in the order of the year list and, within a year, of the locations. The two
    // students of SetUp in 2024-25, location 1, do not match and bring up no box.
    EXPECT_TRUE(SearchAllYears(ctx));
    EXPECT_TRUE(fakes.dialogs.shown().back().text.contains(missing));
    // Looking into other years must leave the current year as it was, or later work would go to
    // the wrong files.
    EXPECT_EQ(state.folders.CurrentYear, "2024-25");

    // Nothing was written or made.
    QStringList after;
    for (const QString& f : QDir(school.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        after << f;
    EXPECT_EQ(after, before);
    // Looking for a location that is not there must not create its folder.
    EXPECT_FALSE(QFileInfo::exists(school.inData("2023-24/STUDIO2")));
}

TEST_F(RegistrationTest, TheOneYearSearchTakesOnlyAYearOfTheList) {
    // The year is not trimmed, so a trailing blank already makes it invalid. 2019-20 has the right
    // form but is not on the list and gets the other refusal.
    const std::vector<std::pair<QString, const char*>> cases{
        {"2023", "THAT IS NOT A VALID YEAR."},
        {"2019-20", "THAT IS NOT ON YOUR COMPUTER."},
        {"2023-24 ", "THAT IS NOT A VALID YEAR."},
    };
    for (const auto& [year, refusal] : cases) {
        SCOPED_TRACE(year.toStdString());
        fakes.dialogs.expectInput("Find A Student in Another Year/Location", QString("brook"));
        fakes.dialogs.expectInput("Look in What What Year", year);
        fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, refusal);
        // False again, but here without a search: neither a found box nor a closing box is queued.
        EXPECT_FALSE(SearchOneYear(ctx));
        fakes.dialogs.verifyAllUsed();
    }
    // The year is compared exactly, letter case included.
    state.config.YearList[0] = "WNTR-24";
    // A transfer accepts wntr-24 for WNTR-24 and this search does not, so the two cannot share one
    // comparison without a change in behaviour.
    fakes.dialogs.expectInput("Find A Student in Another Year/Location", QString("brook"));
    fakes.dialogs.expectInput("Look in What What Year", QString("wntr-24"));
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "THAT IS NOT ON YOUR COMPUTER.");
    EXPECT_FALSE(SearchOneYear(ctx));
}

} // namespace

namespace {

TEST(NewNameDialogRules, EachBoxTakesItsOwnCharacters) {
    struct Case {
        QChar c;
        bool last, studentFirst, familyFirst;
    };
    // Of the marks tried, a hyphen passes only in a last name, a full stop only in the two first
    // names and & only in a family's first name. The lower-case letter U+00F1 passes in a last
    // name, but its capital U+00D1 passes nowhere.
    const std::vector<Case> cases{
        {QChar('a'), true, true, true},     {QChar('Z'), true, true, true},
        {QChar(' '), true, true, true},     {QChar('\''), true, true, true},
        {QChar('-'), true, false, false},   {QChar(0x00F1), true, false, false},
        {QChar('.'), false, true, true},    {QChar('&'), false, false, true},
        {QChar('7'), false, false, false},  {QChar('"'), false, false, false},
        {QChar(0x00D1), false, false, false}, {QChar(22), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.c).toStdString());
        EXPECT_EQ(NameCharacterAllowed(NameBox::LastName, c.c), c.last);
        EXPECT_EQ(NameCharacterAllowed(NameBox::StudentFirstName, c.c), c.studentFirst);
        EXPECT_EQ(NameCharacterAllowed(NameBox::FamilyFirstName, c.c), c.familyFirst);
    }
}

TEST(NewNameDialogRules, OkRefusesShortLeadingBlankOrForeignEntries) {
    const QString lastWrong = "The Last Name entry is not correct.";
    const QString firstWrong = "The First Name entry is not correct.";
    // The text names the box at fault, and an empty one means that both entries are good. A single
    // letter is too short in either box, so S and M fail, and so does a blank at the start.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"O'Neil", "Mary Ann", ""},
        {"S", "Mary", lastWrong},
        {"", "Mary", lastWrong},
        {" Smith", "Mary", lastWrong},
        {"Sm\"th", "Mary", lastWrong},
        {"Smith", "M", firstWrong},
        {"Smith", " Mary", firstWrong},
        {"Smith", "Jo & Al", firstWrong},
        {"Smith", "Jo\tAl", firstWrong},
    };
    for (const auto& [last, first, problem] : cases) {
        SCOPED_TRACE((last + "|" + first).toStdString());
        EXPECT_EQ(NewNameProblem(NameBox::StudentFirstName, last, first), problem);
    }
    // The entry refused for a student above passes for a family, whose first name may join two
    // people with &.
    EXPECT_EQ(NewNameProblem(NameBox::FamilyFirstName, "Smith", "Jo & Al"), "");
}

} // namespace
