/*
 * Tests loading, upgrading, defaulting and saving the settings file, along with the year,
 * location, upload and conversion checks made during a load. A typical test builds a practice
 * school, edits the starting settings by line index, writes them to disk, runs LoadConfiguration
 * and then compares the state in env.ctx and the lines on disk. Messages the load will show are
 * queued on the fake dialogs beforehand, because the answers come from there. The line indexes are
 * 0-based and depend on the 82-line full form, so a line added to or taken from the starting
 * settings moves the numbers used throughout.
 */
#include "core/settings.h"

#include "support/folderbytes.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// A program folder and data folder with the practice year, the starting
// settings and the fakes, as the settings load finds them.
struct SettingsEnv : test::SchoolEnv {
    // Every test therefore begins with a complete settings file already on disk. A test that needs
    // other contents overwrites or removes that file before it calls the load.
    SettingsEnv() {
        writeSettings(startingLines());
        school.writeConvertedAddressFile();
    }

    QString settingsPath() const { return school.inProgram(QStringLiteral("BVWStud.ini")); }
    // Splits the starting configuration into one entry per line, so that a test can replace a line
    // by its index. Skipping empty parts keeps a closing line end from adding an empty entry to
    // the count, but it would also drop a blank line in the middle and shift every index after it.
    QStringList startingLines() const {
        return QString::fromLatin1(StartingConfiguration(school.dataRoot()))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    void writeSettings(const QStringList& lines) const {
        school.writeFile(settingsPath(), JoinTextLines(lines));
    }
    // Reads the file afresh on each call, so a test sees what was really saved and not what the
    // state holds in memory.
    QStringList settingsOnDisk() const { return ReadTextLines(settingsPath()); }
};

} // namespace

TEST(Settings, StartingFileHasTheFullFormAndLoadsWithoutChanges) {
    SettingsEnv env;
    QStringList lines = env.startingLines();
    // The 82 lines are 61 lines of the older part, a header and a value for each of the slots 11
    // to 20, and one end line: 61 + 20 + 1. The header of slot n is at 61 + 2 * (n - 11) and its
    // value one line below, so slot 13 has its header at 65 and its value at 66.
    ASSERT_EQ(lines.size(), 82);
    // Slot 11 already holds a date and slot 13 its labels: no default applies.
    lines[62] = QStringLiteral("08/30/2024");
    lines[66] = QStringLiteral("Home      Work      Cell      ");
    env.writeSettings(lines);
    // Taken as raw bytes, so the comparison at the end covers line endings as well as the text of
    // the lines.
    const QByteArray before = env.school.readFile(env.settingsPath());

    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.config.SchoolName, QStringLiteral("Practice School of Dance"));
    EXPECT_EQ(env.state.folders.CurrentYear, QStringLiteral("0000-00"));
    EXPECT_EQ(env.state.config.ConfigOptions[13], QStringLiteral("Home      Work      Cell"));
    EXPECT_TRUE(env.state.config.YearList[1].isEmpty()); // "NA"
    EXPECT_EQ(env.state.config.LocationCaptionSuffix, QString());
    // Saving what was read writes the same bytes, except slot 13's trailing blanks.
    ASSERT_TRUE(SaveConfiguration(env.ctx));
    QStringList again = env.settingsOnDisk();
    EXPECT_EQ(again.size(), 82);
    // The load trims the labels in memory and the save writes them trimmed, so the blanks are put
    // back here before the whole file is compared.
    again[66] = QStringLiteral("Home      Work      Cell      ");
    EXPECT_EQ(JoinTextLines(again), before);
}

// Checks that a short file gains the slots 11 to 20, that old headers are renamed and that the
// defaults are filled in, all within a single load.
TEST(Settings, ShortFormIsUpgradedThenLoadedInFull) {
    SettingsEnv env;
    // Keeps indexes 0 to 60. With the end line added below, the short form has 62 lines, and its
    // end line sits at index 61, where the full form has the header of slot 11.
    QStringList lines = env.startingLines().mid(0, 61);
    lines[16] = QStringLiteral("[FamShare]");         // header 9 of the old form
    lines[17] = QStringLiteral("FamShare/Tuition=1"); // old meaning: family share on
    lines[24] = QStringLiteral("[Please]");           // header 13
    lines << ShortFormEndLine;
    env.writeSettings(lines);

    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    const QStringList disk = env.settingsOnDisk();
    // A fatal check, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(disk.size(), 82);
    EXPECT_EQ(disk[16], QStringLiteral("[FamilyShare/TuitionHelp]"));
    EXPECT_EQ(disk[24], QStringLiteral("[PleaseReturn]"));
    // The renamed header and the converted value show that the upgrade and the defaults both ran:
    // the old value 1 becomes 11, as in the family_share_1 case further down.
    EXPECT_EQ(disk[17], QStringLiteral("FamShare/Tuition=11"));
    // The ten new header and value pairs, followed by the end line that was at index 61 and is now
    // at 81. The slots with a default already hold it here: the date, the phone labels, 20 for the
    // skipped addresses and 1 for the processor.
    const QStringList expected{QStringLiteral("[Check_Web_Date]"),
                               QStringLiteral("09/03/2024"),
                               QStringLiteral("[CommPort]"),
                               QStringLiteral("0"),
                               QStringLiteral("[Phone Labels]"),
                               QStringLiteral("Phone 1   Phone 2   Phone 3   "),
                               QStringLiteral("[Config14]"),
                               QStringLiteral("0"),
                               QStringLiteral("[Skip E-Mail Addresses]"),
                               QStringLiteral("20"),
                               QStringLiteral("[Print Copies/orientation"),
                               QStringLiteral("0"),
                               QStringLiteral("[EFT Processor]"),
                               QStringLiteral("1"),
                               QStringLiteral("[Config18]"),
                               QStringLiteral("0"),
                               QStringLiteral("[Config19]"),
                               QStringLiteral("0"),
                               QStringLiteral("[Config20]"),
                               QStringLiteral("0"),
                               ShortFormEndLine};
    EXPECT_EQ(disk.mid(61), expected);
    // The rest of the load ran too: the standard folders and their markers.
    EXPECT_TRUE(QFileInfo::exists(
        env.school.inYearStudio(QStringLiteral("EFT Transactions/AAbvwEFTVerification.txt"))));
    EXPECT_TRUE(QFileInfo::exists(
        env.school.inData(QStringLiteral("Import Data/AAbvwImportVerification.CSV"))));
    EXPECT_TRUE(QFileInfo::exists(env.school.inData(QStringLiteral("ToUpload.txt"))));
    EXPECT_EQ(env.state.config.EftProcessorCode, QString()); // set by start-up, not the load
}

// Each default of the load on a full-form file: a value line (and its header)
// as an older file holds them, and both as the load leaves them on disk.
struct DefaultCase {
    // Becomes the last part of the test's name. GoogleTest needs these names to be unique and free
    // of blanks and punctuation.
    const char* name;
    int valueLine; // 0-based
    const char* value;
    const char* expectedValue;
    // With -1 the header is neither written nor checked, and the two header texts below are
    // ignored.
    int headerLine; // -1 = none
    const char* header;
    // Equals the header written when the load is expected to keep the value and leave the header
    // as it stands.
    const char* expectedHeader;
};

class SettingsDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(SettingsDefaults, AreAppliedAndSaved) {
    const DefaultCase c = GetParam();
    SettingsEnv env;
    QStringList lines = env.startingLines();
    lines[62] = QStringLiteral("08/30/2024");
    lines[66] = QStringLiteral("Home      Work      Cell      ");
    lines[c.valueLine] = QLatin1String(c.value);
    if (c.headerLine >= 0)
        lines[c.headerLine] = QLatin1String(c.header);
    env.writeSettings(lines);
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    const QStringList disk = env.settingsOnDisk();
    ASSERT_EQ(disk.size(), 82);
    EXPECT_EQ(disk[c.valueLine], QLatin1String(c.expectedValue));
    if (c.headerLine >= 0) {
        EXPECT_EQ(disk[c.headerLine], QLatin1String(c.expectedHeader));
    }
}

// The cases come mostly in pairs, one where the default applies and one where the value is kept. A
// header is renamed along with its default: a web date of "0" becomes 09/03/2024 under a new
// header, while 08/01/2024 stays under [Config11]. Pay assist goes by length, so "12" is reset to
// "0" but "1" stays. The copies_header case differs, since its header is replaced although the
// value remains "0".
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsDefaults,
    ::testing::Values(
        DefaultCase{"family_share_1", 17, "FamShare/Tuition=1", "FamShare/Tuition=11", -1, "", ""},
        DefaultCase{"family_share_0", 17, "FamShare/Tuition=0", "FamShare/Tuition=21", -1, "", ""},
        DefaultCase{"family_share_20_kept", 17, "FamShare/Tuition=20", "FamShare/Tuition=20", -1,
                    "", ""},
        DefaultCase{"web_date_0", 62, "0", "09/03/2024", 61, "[Config11]", "[Check_Web_Date]"},
        DefaultCase{"web_date_kept", 62, "08/01/2024", "08/01/2024", 61, "[Config11]",
                    "[Config11]"},
        DefaultCase{"pay_assist_long", 68, "12", "0", 67, "[Config14]", "[Pay Assist]"},
        DefaultCase{"pay_assist_one_char_kept", 68, "1", "1", 67, "[Config14]", "[Config14]"},
        DefaultCase{"skip_email_0", 70, "0", "20", 69, "[Config15]", "[Skip E-Mail Addresses]"},
        DefaultCase{"phone_labels_0", 66, "0", "Phone 1   Phone 2   Phone 3   ", 65, "[Config13]",
                    "[Phone Labels]"},
        DefaultCase{"copies_header", 72, "0", "0", 71, "[Printer copies/oprientation]",
                    "[Print Copies/orientation"},
        DefaultCase{"processor_0", 74, "0", "1", 73, "[Config17]", "[EFT Processor]"},
        DefaultCase{"processor_2_kept", 74, "2", "2", 73, "[Config17]", "[Config17]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The year 2023-24 has no folder in the practice school, so the load shows the message, goes back
// to the practice year and location 1, saves that and ends the program. The next start then finds
// a folder that exists.
TEST(Settings, MissingYearFolderResetsToPracticeYearAndEnds) {
    SettingsEnv env;
    QStringList lines = env.startingLines();
    lines[29] = QStringLiteral("FY=2023-24");
    lines[39] = QStringLiteral("CS=2");
    lines[34] = QStringLiteral("Studio2=Northside");
    env.writeSettings(lines);
    env.fakes.dialogs.expectMessage(
        QStringLiteral("Path/File Access Error - Help"), Answer::OK,
        QStringLiteral("trying to get into Studio (Location) 2 of 2023-24."));

    EXPECT_EQ(LoadConfiguration(env.ctx), Flow::EndProgram);
    const QStringList disk = env.settingsOnDisk();
    EXPECT_EQ(disk[29], QStringLiteral("FY=0000-00"));
    EXPECT_EQ(disk[39], QStringLiteral("CS=1"));
    // Only the current year and location are reset. The list of location names must survive, and
    // the missing year folder must not be created as a side effect.
    EXPECT_EQ(disk[34], QStringLiteral("Studio2=Northside"));
    EXPECT_FALSE(QFileInfo::exists(env.school.inData(QStringLiteral("2023-24"))));
}

TEST(Settings, LocationCaptionSuffixNamesOtherLocations) {
    SettingsEnv env;
    // The folder of location 2 has to exist before the load, or the load would end with the
    // missing folder message as in the test above.
    QDir().mkpath(env.school.inData(QStringLiteral("0000-00/STUDIO2")));
    QStringList lines = env.startingLines();
    lines[34] = QStringLiteral("Studio2=Northside");
    lines[39] = QStringLiteral("CS=2");
    env.writeSettings(lines);
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    // The suffix is a dash and the name of the current location. With the unchanged starting
    // settings it is empty, as the first test checks.
    EXPECT_EQ(env.state.config.LocationCaptionSuffix, QStringLiteral(" - Northside"));
    EXPECT_TRUE(env.state.folders.YearStudioFolder.endsWith(QStringLiteral("0000-00/STUDIO2")));
}

// A value ends at its first comma, so "Smith, Jones and Co" is read as "Smith". The rest must not
// be taken for the next value, and the year, which stands many lines further down, shows that the
// later lines still fall in their places.
TEST(Settings, ValueWithACommaIsCutWithoutShiftingTheFile) {
    SettingsEnv env;
    QStringList lines = env.startingLines();
    lines[1] = QStringLiteral("TN=Smith, Jones and Co");
    env.writeSettings(lines);
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.config.SchoolName, QStringLiteral("Smith"));
    EXPECT_EQ(env.state.folders.CurrentYear, QStringLiteral("0000-00"));
}

// The size of Err75.tmp decides: with contents it sets the flag and an empty one is deleted. The
// second load uses the same state, so it must also clear the 1 left by the first.
TEST(Settings, Err75WithDataIsFlaggedAndEmptyOneRemoved) {
    SettingsEnv env;
    env.school.writeFile(env.school.inYearStudio(QStringLiteral("Err75.tmp")), "1\r\n");
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.config.DataFileProblemLogged, 1);

    env.school.writeFile(env.school.inYearStudio(QStringLiteral("Err75.tmp")), "");
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.config.DataFileProblemLogged, 0);
    EXPECT_FALSE(QFileInfo::exists(env.school.inYearStudio(QStringLiteral("Err75.tmp"))));
}

// The upload date is taken over only if the file names the current day, which is 09/03/2024 in
// this environment, the same date the load writes as the default of slot 11. A date one day
// earlier leaves UploadDate empty.
TEST(Settings, UploadDateOnlyForToday) {
    SettingsEnv env;
    env.school.writeFile(env.school.inData(QStringLiteral("ToUpload.txt")), "\"09-02-2024\"\r\n");
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.config.UploadDate, QString());
    env.school.writeFile(env.school.inData(QStringLiteral("ToUpload.txt")), "\"09-03-2024\"\r\n");
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_EQ(env.state.config.UploadDate, QStringLiteral("09-03-2024"));
}

// One line carries two settings: the case of the key letter says whether the password is shown,
// and the value is the number. "C=4711" loads as shown with 4711, and after the flag is cleared
// the save writes "c=4711" with the number unchanged.
TEST(Settings, CardPasswordShownFollowsTheKeyLetter) {
    SettingsEnv env;
    QStringList lines = env.startingLines();
    lines[3] = QStringLiteral("C=4711");
    env.writeSettings(lines);
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_TRUE(env.state.config.CardPasswordShown);
    EXPECT_EQ(env.state.config.SystemSettingsNumber, 4711);
    env.state.config.CardPasswordShown = false;
    ASSERT_TRUE(SaveConfiguration(env.ctx));
    EXPECT_EQ(env.settingsOnDisk()[3], QStringLiteral("c=4711"));
}

// A settings file that cannot be read as one is reported and left exactly as it was.
struct DamagedCase {
    const char* name;
    // A cut file loses its end line too. Forty and seventy lines match neither the 62-line short
    // form nor the 82-line full form.
    int keepLines; // lines kept from the start; -1 = all
    int breakLine; // a key line replaced by a header; -1 = none
};

class DamagedSettings : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettings, AreReportedAndLeftAlone) {
    const DamagedCase c = GetParam();
    SettingsEnv env;
    QStringList lines = env.startingLines();
    if (c.keepLines >= 0)
        lines = lines.mid(0, c.keepLines);
    // The stray header is inserted, so the line at that index and all lines after it move down by
    // one and the file grows to 83 lines. Each key line after that point is then out of its place.
    if (c.breakLine >= 0)
        lines.insert(c.breakLine, QStringLiteral("[A stray line]"));
    env.writeSettings(lines);
    // The bytes are kept for the comparison after the load, because a rewritten file could hold
    // the same lines and still differ.
    const QByteArray before = env.school.readFile(env.settingsPath());
    env.fakes.dialogs.expectMessage(QStringLiteral("Settings File Problem"), Answer::OK,
                                    QStringLiteral("The file has not been changed."));
    EXPECT_EQ(LoadConfiguration(env.ctx), Flow::EndProgram);
    EXPECT_EQ(env.school.readFile(env.settingsPath()), before);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedSettings,
                         ::testing::Values(DamagedCase{"empty", 0, -1},
                                           DamagedCase{"forty_lines", 40, -1},
                                           DamagedCase{"seventy_lines", 70, -1},
                                           DamagedCase{"line_inserted", -1, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, BinaryGarbageIsReportedNotCrashed) {
    SettingsEnv env;
    // The factor is odd, so the low byte runs through all 256 values before it repeats. The junk
    // therefore contains zero bytes, line ends, quotes and commas, and it is the same on every
    // run.
    QByteArray junk;
    for (int i = 0; i < 5000; ++i)
        junk.append(static_cast<char>((i * 7919) & 0xFF));
    env.school.writeFile(env.settingsPath(), junk);
    env.fakes.dialogs.expectMessage(QStringLiteral("Settings File Problem"));
    EXPECT_EQ(LoadConfiguration(env.ctx), Flow::EndProgram);
    EXPECT_EQ(env.school.readFile(env.settingsPath()), junk);
}

// Unlike a damaged file, a missing one does not end the program: after the message the load goes
// on with a newly written full-form file and the practice year.
TEST(Settings, MissingFileIsMadeWithTheStartingSettings) {
    SettingsEnv env;
    QFile::remove(env.settingsPath());
    env.fakes.dialogs.expectMessage(QStringLiteral("Settings File"), Answer::OK,
                                    QStringLiteral("It has made a new one"));
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    EXPECT_EQ(env.settingsOnDisk().size(), 82);
    EXPECT_EQ(env.state.folders.CurrentYear, QStringLiteral("0000-00"));
}

// A start that meets an old year or an old names file asks first: answered
// No, it ends with the data folder as it was, no folder or file made.
TEST(Settings, ADeclinedConversionMakesNothing) {
    // Both passes expect the same two messages and the same end. Each builds its own environment,
    // so nothing from the first pass can be mistaken for a change in the second.
    for (const bool names : {false, true}) {
        SCOPED_TRACE(names ? "names file" : "year");
        SettingsEnv env;
        if (names) {
            QDir(env.school.dataRoot()).mkpath(QStringLiteral("NonStud"));
            env.school.writeFile(env.school.inData(QStringLiteral("NonStud/NonStud.Dat")),
                                 QByteArray(2 * 530, ' '));
        } else {
            env.school.writeFile(env.school.inYearStudio(QStringLiteral("STUDENT.DAT")),
                                 QByteArray(2 * 530, ' '));
            env.school.writeFile(env.school.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                                 QByteArray());
        }
        // Takes a picture of the data folder as a sorted list of folders and the bytes of the
        // files. The folders are listed separately so that a new empty one counts as a change, and
        // sorted because QDirIterator promises no order.
        const auto everything = [&env] {
            QStringList folders;
            QDirIterator it(env.school.dataRoot(), QDir::Dirs | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                folders << it.next();
            folders.sort();
            return std::make_pair(folders, test::BytesUnder(env.school.dataRoot()));
        };
        // Must come after the old files are written and before the load, so that only what the
        // load does can make a difference.
        const auto before = everything();
        env.fakes.dialogs
            .expectMessage(QStringLiteral("Version 8 Compatibility Problem"), Answer::No,
                           QStringLiteral("have not been converted"))
            .expectMessage(QStringLiteral("Abort the Version 8 Conversion"), Answer::OK);
        EXPECT_EQ(LoadConfiguration(env.ctx), Flow::EndProgram);
        // Makes sure both messages were really asked for; a load that ended early for another
        // reason would also leave the folder unchanged.
        env.fakes.dialogs.verifyAllUsed();
        const auto after = everything();
        EXPECT_EQ(after.first, before.first);
        EXPECT_EQ(after.second, before.second);
    }
}

// Answering Yes changes the order, marks the change with -1 in the state and saves it as
// "ClassList=1". Answering No must leave both the state and the file alone.
TEST(Settings, ToggleClassListOrderFlipsAndSaves) {
    SettingsEnv env;
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    env.fakes.dialogs.expectMessage(
        QStringLiteral("Class List Configuration"), Answer::Yes,
        QStringLiteral("The list is now in Numerical Order.\r\n\r\nDo you want "
                       "to change it to Chronological Order?"));
    ToggleClassListOrder(env.ctx);
    EXPECT_EQ(env.state.config.ClassListOrderChanged, -1);
    EXPECT_EQ(env.settingsOnDisk()[19], QStringLiteral("ClassList=1"));

    // Clears the mark of the first change, so that a second change would show. The message still
    // names the chronological order, so the current order is not read from this field.
    env.state.config.ClassListOrderChanged = 0;
    env.fakes.dialogs.expectMessage(QStringLiteral("Class List Configuration"), Answer::No,
                                    QStringLiteral("now in Chronological Order"));
    ToggleClassListOrder(env.ctx);
    EXPECT_EQ(env.state.config.ClassListOrderChanged, 0);
    EXPECT_EQ(env.settingsOnDisk()[19], QStringLiteral("ClassList=1"));
}

// The expense program's file is updated in place: the lines for the current year, the location
// count, the location names and the year list are replaced, and the others keep their text.
TEST(Settings, SyncExpenseIniReplacesYearsAndLocationsOnly) {
    SettingsEnv env;
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    QStringList exp;
    // Numbered from 1, so index n holds the text "line" with n + 1. A line left alone is easy to
    // recognise: index 16 must still read "line17".
    for (int i = 1; i <= 50; ++i)
        exp << QStringLiteral("line%1").arg(i);
    env.school.writeFile(env.school.inProgram(QStringLiteral("BVWEXP.INI")), JoinTextLines(exp));
    env.state.config.YearList =
        QStringList{QStringLiteral("2024-25"), QString(), QStringLiteral("0000-00")};
    env.state.config.LocationNames = QStringList{QStringLiteral("Main"), QStringLiteral("North")};
    env.state.config.LocationCount = 2;
    ASSERT_TRUE(SyncExpenseIni(env.ctx));
    const QStringList disk = ReadTextLines(env.school.inProgram(QStringLiteral("BVWEXP.INI")));
    ASSERT_EQ(disk.size(), 50);
    EXPECT_EQ(disk[16], QStringLiteral("line17"));
    EXPECT_EQ(disk[17], QStringLiteral("0000-00"));
    EXPECT_EQ(disk[18], QStringLiteral("line19"));
    EXPECT_EQ(disk[19], QStringLiteral("2"));
    EXPECT_EQ(disk[21], QStringLiteral("Main"));
    EXPECT_EQ(disk[22], QStringLiteral("North"));
    // There is no third name, so this line must be blanked; otherwise it would still read
    // "line24". The empty year at index 30 is likewise written as an empty line and keeps its
    // place between the other two.
    EXPECT_EQ(disk[23], QString());
    EXPECT_EQ(disk[29], QStringLiteral("2024-25"));
    EXPECT_EQ(disk[30], QString());
    EXPECT_EQ(disk[31], QStringLiteral("0000-00"));
    EXPECT_EQ(disk[49], QStringLiteral("line50"));

    // No expense program: nothing is made and nothing stops.
    QFile::remove(env.school.inProgram(QStringLiteral("BVWEXP.INI")));
    EXPECT_TRUE(SyncExpenseIni(env.ctx));
    EXPECT_FALSE(QFileInfo::exists(env.school.inProgram(QStringLiteral("BVWEXP.INI"))));
}

// A current location that names no location of the file (a damaged line) is a
// missing year-and-location folder: the message, location 1, settings saved.
class DamagedLocation : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedLocation, EndsAtThePracticeYearWithoutACrash) {
    SettingsEnv env;
    QStringList lines = env.startingLines();
    lines[39] = QLatin1String(GetParam());
    // A second damaged number, far beyond what an integer holds. The load must limit it, and 32767
    // is what ends up on disk.
    lines[31] = QStringLiteral("NS=1e40");
    env.writeSettings(lines);
    // The expected text stops before the location number, so one expectation serves all the
    // damaged values.
    env.fakes.dialogs.expectMessage(QStringLiteral("Path/File Access Error - Help"), Answer::OK,
                                    QStringLiteral("trying to get into Studio (Location) "));
    EXPECT_EQ(LoadConfiguration(env.ctx), Flow::EndProgram);
    const QStringList disk = env.settingsOnDisk();
    ASSERT_EQ(disk.size(), 82);
    EXPECT_EQ(disk[29], QStringLiteral("FY=0000-00"));
    EXPECT_EQ(disk[39], QStringLiteral("CS=1"));
    EXPECT_EQ(disk[31], QStringLiteral("NS=32767"));
    // The state is put back to location 1 as well as the file, even though the program is about to
    // end.
    EXPECT_EQ(env.state.folders.CurrentLocation, 1);
}

// Zero, a negative number, a number with no location, a text that is no number, and two values too
// large for an integer in either direction.
INSTANTIATE_TEST_SUITE_P(Table, DamagedLocation,
                         ::testing::Values("CS=0", "CS=-2", "CS=7", "CS=x", "CS=1e40", "CS=-1e40"));

TEST(Settings, DerivedValuesOfTheOptionSlots) {
    struct Case {
        const char* pleaseReturn; // slot 9's key line
        const char* slot18;
        int pleaseReturnOn;
        bool excludeCredit;
    };
    // Blanks around a value are ignored, so " 1 " counts as 1 and " 0 " as 0. Text that is no
    // number gives 0, as with "abc", and slot 18 is on for a value other than 0, so "2" also
    // excludes the credit balances.
    const Case cases[] = {{"PleaseReturn=1", "1", 1, true},
                          {"PleaseReturn=0", "0", 0, false},
                          {"PleaseReturn=abc", "2", 0, true},
                          {"PleaseReturn= 1 ", " 0 ", 1, false}};
    for (const Case& c : cases) {
        SettingsEnv env;
        QStringList lines = env.startingLines();
        lines[25] = QLatin1String(c.pleaseReturn);
        // Index 76 is the value line of slot 18: 61 + 2 * 7 gives its header at 75, and the value
        // follows it.
        lines[76] = QLatin1String(c.slot18);
        env.writeSettings(lines);
        ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue) << c.pleaseReturn;
        EXPECT_EQ(env.state.config.PleaseReturnOn, c.pleaseReturnOn) << c.pleaseReturn;
        EXPECT_EQ(env.state.config.ExcludeCreditBalances, c.excludeCredit) << c.slot18;
    }
}
