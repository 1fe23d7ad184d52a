/*
 * Checks deleting and renaming school years, and adding and renaming locations, through the
 * dialogs a user would see. Each test queues the expected messages and typed answers in order,
 * makes the one call, and then compares the places that must agree: the lists in memory, the lines
 * of the settings file, the folders on disk and, for years, a log. Refusals are held to the
 * opposite rule: the settings and folders must be as before. Cases in a table get a fresh
 * YearsSchool each, so none sees what another did.
 */
#include "office/yearsandlocations.h"

#include "office/yearsschool.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The title of the refusals, apart from those for renaming a location, which carry that action's
// own title.
const QString kProblem = QStringLiteral("Brelvano Data Entry Problem");

} // namespace

TEST(YearsAndLocations, ListsShowAbortAndEveryYearAndLocationInUse) {
    YearsSchool env;
    EXPECT_EQ(YearListLines(env.state),
              QStringList({"Abort", "0000-00", "2022-23", "WNTR-23", "2024-25", "2025-26"}));
    // The index counts from 0, so this names location 4 while location 3 has no name. The list
    // skips the gap but keeps the real number, "4 Lakeside", so the number in a line is not its
    // position in the list.
    env.state.config.LocationNames[3] = QStringLiteral("Lakeside");
    EXPECT_EQ(LocationListLines(env.state),
              QStringList({"1 Main Street", "2 Uptown", "4 Lakeside", "  Abort"}));
}

TEST(YearsAndLocations, NewYearNamesAreSevenLettersDigitsOrHyphens) {
    // Small letters are refused here, so a typed name has to be put in capitals before it is
    // checked, as the rename of summ-23 below shows. 0000-00 has the right form but belongs to the
    // practice year.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"2025-26", true}, {"WNTR-27", true}, {"ABCDEFG", true},  {"0000-00", false},
                 {"2025-2", false}, {"2025-266", false}, {"../ABCD", false}, {"2025 26", false},
                 {"2025,26", false}, {"\"025-26", false}, {"wntr-27", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNewYearName(QString::fromLatin1(c.name)), c.valid) << c.name;
}

TEST(YearsAndLocations, DeletingAYearMovesTheLaterSlotsUpRenamesItsFolderAndLogsIt) {
    YearsSchool env;
    // The year is typed in small letters and still found as WNTR-23.
    env.fakes.dialogs.expectMessage("Important Note: Delete A Year!", Answer::OK)
        .expectInput("Delete A Year", QStringLiteral("wntr-23"))
        .expectMessage("Delete A Year - Are You CERTAIN?", Answer::Yes, "the year WNTR-23 from")
        .expectMessage("Brelvano Ok . . .");
    DeleteYear(env.ctx);

    // The folder is not erased: it gets "Deleted " before its name and keeps its contents.
    EXPECT_FALSE(env.exists("WNTR-23"));
    EXPECT_TRUE(QFileInfo(env.yearFolder("Deleted WNTR-23/STUDIO1")).isDir());
    const QStringList lines = ReadTextLines(env.settingsPath());
    // Year n stands at index n + 40 of the settings lines, so Year2 is at 42 and Year20 at 60.
    // Removing slot 3 of five moves slots 4 and 5 up, and the freed last slot reads NA, leaving no
    // gap in the list.
    EXPECT_EQ(lines[42], QStringLiteral("Year2=2022-23"));
    EXPECT_EQ(lines[43], QStringLiteral("Year3=2024-25")); // slots 4 and 5 moved up
    EXPECT_EQ(lines[44], QStringLiteral("Year4=2025-26"));
    EXPECT_EQ(lines[45], QStringLiteral("Year5=NA"));
    EXPECT_EQ(lines[60], QStringLiteral("Year20=NA"));
    // The list in memory counts from 0, so index 2 is Year3 in the file.
    EXPECT_EQ(env.state.config.YearList[2], QStringLiteral("2024-25"));
    // The log keeps the year as it was typed, not as it is listed.
    EXPECT_EQ(env.school.readFile(env.school.inProgram("DelYears.log")),
              QByteArray("\"wntr-23\",#2024-09-03#,#10:00:05#\r\n"));
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
}

TEST(YearsAndLocations, AYearWhoseFolderIsGoneLeavesTheListAllTheSame) {
    YearsSchool env;
    // Removed behind the program's back, while the year is still in the list.
    ASSERT_TRUE(QDir(env.yearFolder("2022-23")).removeRecursively());
    env.fakes.dialogs.expectMessage("Important Note: Delete A Year!", Answer::OK)
        .expectInput("Delete A Year", QStringLiteral("2022-23"))
        .expectMessage("Delete A Year - Are You CERTAIN?", Answer::Yes)
        .expectMessage("Deleted Folder", Answer::OK, "The folder 2022-23 could not be found.")
        .expectMessage("Brelvano Ok . . .");
    // The missing folder is reported, but it does not stop the deletion: otherwise such a year
    // could never be taken off the list.
    DeleteYear(env.ctx);
    EXPECT_EQ(env.state.config.YearList[1], QStringLiteral("WNTR-23"));
    EXPECT_EQ(ReadTextLines(env.settingsPath())[42], QStringLiteral("Year2=WNTR-23"));
    EXPECT_EQ(env.school.readFile(env.school.inProgram("DelYears.log")),
              QByteArray("\"2022-23\",#2024-09-03#,#10:00:05#\r\n"));
}

// The new name is put in capitals before it is used, so summ-23 appears as SUMM-23 in the
// announcement, the folder, both lists and the log. The log line holds the old name, then the new
// one, then date and time.
TEST(YearsAndLocations, RenamingAYearRenamesItsFolderThenTheListThenLogs) {
    YearsSchool env;
    env.fakes.dialogs.expectMessage("ReName A Year", Answer::OK, "rename one of your")
        .expectInput("ReName A Year", QStringLiteral("2022-23"))
        .expectInput("ReName A Year", QStringLiteral("summ-23"), "for the year 2022-23.")
        .expectMessage("ReName A Year", Answer::OK, "About to ReName the year 2022-23 to SUMM-23.")
        .expectMessage("Brelvano Ok . . .");
    RenameYear(env.ctx);
    EXPECT_FALSE(env.exists("2022-23"));
    EXPECT_TRUE(QFileInfo(env.yearFolder("SUMM-23/STUDIO1")).isDir());
    EXPECT_EQ(env.state.config.YearList[1], QStringLiteral("SUMM-23"));
    EXPECT_EQ(ReadTextLines(env.settingsPath())[42], QStringLiteral("Year2=SUMM-23"));
    EXPECT_EQ(env.school.readFile(env.school.inProgram("RenYear.log")),
              QByteArray("\"2022-23\",\"SUMM-23\",#2024-09-03#,#10:00:05#\r\n"));
}

TEST(YearsAndLocations, RefusedDeletionsAndRenamesChangeNothing) {
    struct Case {
        const char* what;
        bool rename;
        const char* year;
        // Empty where the refusal comes before a new name is asked for.
        const char* newName; // rename only
        const char* says;
    };
    // The target of a change is checked in two places: "listed" meets a name in the year list,
    // while the two "taken" rows meet a folder on disk that no list mentions.
    const Case cases[] = {
        {"not listed", false, "1999-00", "", "Sorry, that year can not be found."},
        {"current year", false, "2024-25", "", "You can not delete the year you are in."},
        {"practice year", false, "0000-00", "", "You can not delete the PRACTICE YEAR."},
        {"target taken", false, "2022-23", "", "There is already a folder called Deleted 2022-23"},
        {"not listed", true, "1999-00", "", "Sorry, that year can not be found."},
        {"current year", true, "2024-25", "", "You can not rename the year you are in."},
        {"practice year", true, "0000-00", "", "You can not rename the PRACTICE YEAR."},
        {"six characters", true, "2022-23", "SUMM-2", "That is not a valid name for a year."},
        {"eight characters", true, "2022-23", "SUMM-234", "That is not a valid name for a year."},
        {"a path", true, "2022-23", "../ABCD", "That is not a valid name for a year."},
        {"to the practice year", true, "2022-23", "0000-00", "That is not a valid name for a year."},
        {"listed", true, "2022-23", "2025-26", "There is already a year with that name."},
        {"folder taken", true, "2022-23", "SUMM-23", "There is already a folder called SUMM-23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rename ? "rename: " : "delete: ") + c.what);
        YearsSchool env;
        // Wrapped so that the texts are compared; two plain char pointers would compare their
        // addresses.
        if (QLatin1String(c.what) == QLatin1String("target taken"))
            QDir().mkpath(env.yearFolder("Deleted 2022-23"));
        if (QLatin1String(c.what) == QLatin1String("folder taken"))
            QDir().mkpath(env.yearFolder("SUMM-23"));
        const QByteArray settings = env.settings();
        // Read after the blocking folder is made, so that folder counts as part of the state to be
        // kept.
        const QStringList folders = QDir(env.school.dataRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (c.rename) {
            env.fakes.dialogs.expectMessage("ReName A Year", Answer::OK)
                .expectInput("ReName A Year", QString::fromLatin1(c.year));
            // An answer is queued only when the program will ask for it.
            if (*c.newName)
                env.fakes.dialogs.expectInput("ReName A Year", QString::fromLatin1(c.newName));
            env.fakes.dialogs.expectMessage(kProblem, Answer::OK, QString::fromLatin1(c.says));
            RenameYear(env.ctx);
        } else {
            env.fakes.dialogs.expectMessage("Important Note: Delete A Year!", Answer::OK)
                .expectInput("Delete A Year", QString::fromLatin1(c.year))
                .expectMessage(kProblem, Answer::OK, QString::fromLatin1(c.says));
            DeleteYear(env.ctx);
        }
        EXPECT_EQ(env.settings(), settings);
        EXPECT_EQ(QDir(env.school.dataRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
        // A log line would claim a change that was never made, so a refusal must not even create
        // the log.
        EXPECT_FALSE(QFileInfo::exists(env.school.inProgram("DelYears.log")));
        EXPECT_FALSE(QFileInfo::exists(env.school.inProgram("RenYear.log")));
    }
}

TEST(YearsAndLocations, AddingALocationMakesItsFoldersAndMakesItCurrent) {
    YearsSchool env;
    // Forty letters are typed and 38 are kept. A name that is too long is cut here, whereas
    // renaming a location refuses it.
    env.fakes.dialogs.expectInput("A New Location", QString(40, QLatin1Char('L')),
                                  "Location No. 3");
    EXPECT_EQ(AddLocation(env.ctx), LocationAdding::Added);
    EXPECT_EQ(env.state.config.LocationNames[2], QString(38, QLatin1Char('L')));
    EXPECT_EQ(env.state.config.LocationCount, 3);
    // The new location becomes the current one at once, so the folder in use must move with it to
    // STUDIO3.
    EXPECT_EQ(env.state.folders.CurrentLocation, 3);
    const QString folder = env.yearFolder("2024-25/STUDIO3");
    EXPECT_EQ(env.state.folders.YearStudioFolder, folder);
    EXPECT_TRUE(QFileInfo(folder + "/E-Mails Sent/AAbvwEMailVerification.txt").exists());
    EXPECT_TRUE(QFileInfo(folder + "/STUDENTS.DAT").exists()); // the open student file
    const QStringList lines = ReadTextLines(env.settingsPath());
    // The settings must follow the state in memory in three lines: the number of locations, the
    // new name, and the current location. The name of location n stands at index n + 32, so
    // Studio3 is at 35.
    EXPECT_EQ(lines[31], QStringLiteral("NS=3"));
    EXPECT_EQ(lines[35], QStringLiteral("Studio3=") + QString(38, QLatin1Char('L')));
    EXPECT_EQ(lines[39], QStringLiteral("CS=3"));
    // Queued only now, since the closing message comes from a call of its own and not from
    // AddLocation.
    env.fakes.dialogs.expectMessage("A New Location", Answer::OK,
                                    "Completed creating Location 3.\r\n" + QString(38, 'L'));
    AddedLocationMessage(env.ctx);
}

TEST(YearsAndLocations, RefusedLocationsChangeNothing) {
    struct Case {
        const char* what;
        const char* says;
    };
    const Case cases[] = {
        {"practice year", "You must be in a year other than 0000-00"},
        {"sixth location", "You already have the maximum five Locations."},
        {"comma", "You can not use a comma"},
        {"quote", "You can not use a comma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YearsSchool env;
        const QString what = QString::fromLatin1(c.what);
        // These two refusals depend on the state alone and come before a name is asked for, so no
        // answer is queued for them.
        if (what == QLatin1String("practice year"))
            env.state.folders.CurrentYear = QStringLiteral("0000-00");
        // Only the count is raised; the check does not need five real locations.
        if (what == QLatin1String("sixth location"))
            env.state.config.LocationCount = 5;
        if (what == QLatin1String("comma"))
            env.fakes.dialogs.expectInput("A New Location", QStringLiteral("North, East"));
        if (what == QLatin1String("quote"))
            env.fakes.dialogs.expectInput("A New Location", QStringLiteral("The \"Barn\""));
        env.fakes.dialogs.expectMessage(kProblem, Answer::OK, QString::fromLatin1(c.says));
        const QByteArray settings = env.settings();
        EXPECT_EQ(AddLocation(env.ctx), LocationAdding::Nothing);
        EXPECT_EQ(env.settings(), settings);
        // The settings alone would not show a folder made too early.
        EXPECT_FALSE(env.exists("2024-25/STUDIO3"));
    }
}

TEST(YearsAndLocations, RenamingALocationTakesNamesOfSixToThirtyEightCharacters) {
    struct Case {
        const char* number;
        // Empty where the number is refused, as the name is then never asked for.
        QString name;
        const char* refusal; // "" = renamed
    };
    // The names sit on both sides of each limit: Ridge has 5 letters and is refused, Ridges has 6
    // and passes, 38 pass and 39 do not. The school has two locations, so 3 is out of range.
    const Case cases[] = {
        {"2", QStringLiteral("Ridge"), "Sorry, the name must be greater than 5"},
        {"2", QStringLiteral("Ridges"), ""},
        {"2", QString(38, QLatin1Char('R')), ""},
        {"2", QString(39, QLatin1Char('R')), "Sorry, the name must be greater than 5"},
        {"3", QString(), "That is not a valid number."},
        {"", QString(), "That is not a valid number."},
        {"two", QString(), "That is not a valid number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.number);
        YearsSchool env;
        const QByteArray settings = env.settings();
        auto& d = env.fakes.dialogs;
        d.expectMessage("ReName A Location", Answer::OK, "rename one of your Brelvano Studio")
            .expectInput("ReName A Location", QString::fromLatin1(c.number), "range 1 - 2.");
        if (!c.name.isEmpty())
            d.expectInput("ReName A Location", c.name, "Enter the new name for Location 2.");
        if (*c.refusal) {
            d.expectMessage("ReName A Location", Answer::OK, QString::fromLatin1(c.refusal));
            // A refusal lets the program go on, while a rename that is carried out ends it, as the
            // last check shows.
            EXPECT_EQ(RenameLocation(env.ctx), Flow::Continue);
            EXPECT_EQ(env.settings(), settings);
            continue;
        }
        // The message names the old name beside the new one, so it must be built before the list
        // is changed.
        d.expectMessage("ReName A Location", Answer::OK,
                        "About to ReName Location 2, Uptown,\r\nto " + c.name + ".")
            .expectMessage("Brelvano Ok . . .", Answer::OK, "will now shut down");
        // The caller has to act on this answer, because the message before it has already told the
        // user that the program will shut down.
        EXPECT_EQ(RenameLocation(env.ctx), Flow::EndProgram);
        EXPECT_EQ(ReadTextLines(env.settingsPath())[34], QStringLiteral("Studio2=") + c.name);
    }
}
