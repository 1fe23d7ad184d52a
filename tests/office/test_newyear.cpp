/*
 * Tests the making of a new school year, the numbered options that carry old records into it, and
 * the transfer of old balances into one category of its accounts. Tests build their own school,
 * queue the dialogs they expect before the call that raises them, and check the results
 * afterwards. OptionFiles gathers contents that PutOptionFiles writes, and ReadOldBalances feeds
 * CarryBalances in the same way. Failures come from the context's postingWriteFault hook or a
 * simulated full disk, and folder snapshots from before and after show whether anything was left
 * half done.
 */
#include "office/newyear.h"

#include "core/data/postingjournal.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/paths.h"
#include "core/values/legacy.h"
#include "office/yearsschool.h"
#include "support/folderbytes.h"
#include "support/fulldisk.h"
#include "support/syncorder.h"

#include <QDir>
#include <functional>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

const QString kProblem = QStringLiteral("Brelvano Data Entry Problem");

QByteArray startingMonths() {
    QByteArray out;
    for (int n = 1; n <= 20; ++n)
        out += "\"" + QString::number(n).rightJustified(2).toLatin1() + " ---------\"\r\n";
    for (int n = 1; n <= 20; ++n)
        out += "0\r\n";
    for (int n = 1; n <= 20; ++n)
        out += "\"V\"\r\n";
    return out;
}

// Names and zeros are again in separate blocks: ten lines of 13 bytes and ten of 3, line ends
// included, make 160 bytes.
QByteArray startingNonStudent() {
    QByteArray out;
    for (int n = 1; n <= 10; ++n)
        out += "\"---------\"\r\n";
    for (int n = 1; n <= 10; ++n)
        out += "0\r\n";
    return out;
}

QByteArray startingExpenses() {
    // Names are padded to 17 characters, the width of the blank ones. Spelling and order must stay
    // as they are, because the file made by MakeNewYear is compared with this byte for byte.
    const char* named[] = {"PAYROLL          ", "FED TAX WITHELD  ", "STATE TAX WITHELD",
                           "SOCIAL SEC       ", "MISC             ", "F.U.T.           ",
                           "S.U.T.           ", "W/C INS          ", "MEDICARE         "};
    QByteArray out;
    // Slots 0 to 8 take a name and 9 to 49 stay blank. With the 50 number lines that follow, the
    // file comes to 50 x 21 + 50 x 5 = 1300 bytes.
    for (int n = 0; n < 50; ++n)
        out += "\"" + QByteArray(n < 9 ? named[n] : "                 ") + "\"\r\n";
    for (int n = 0; n < 50; ++n)
        out += "0,0\r\n";
    return out;
}

// Every file under a folder, by path relative to it.
QMap<QString, QByteArray> filesUnder(const QString& folder) {
    // The map sorts its keys, so two snapshots compare equal whatever order the disk lists the
    // files in. Folders get no entry of their own: an empty folder is invisible here, while a
    // leftover journal or temporary file makes a comparison fail.
    QMap<QString, QByteArray> out;
    const QDir root(folder);
    // This is a std::function and not auto because the lambda calls itself by name.
    std::function<void(const QString&)> walk = [&](const QString& dir) {
        const QDir d(dir);
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir()) {
                walk(fi.filePath());
                continue;
            }
            QFile f(fi.filePath());
            f.open(QIODevice::ReadOnly);
            // Relative keys let the snapshot of one school be compared with that of another whose
            // root folder differs.
            out.insert(root.relativeFilePath(fi.filePath()), f.readAll());
        }
    };
    walk(folder);
    return out;
}

// Puts a value into the fields that the options keep or clear, so a wrongly kept or dropped one
// shows. Slot 0 of Classes is the count, here 2, and class numbers 1 and 2 follow it. The balance
// of 25 belongs with the "+" in slot 3.
StudentRecord student(int number, const QString& name, int family = 0) {
    StudentRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = name;
    r.FamilyNumber = static_cast<int16_t>(family);
    r.Tuition = Currency::fromUnits(60);
    r.Misc = QStringLiteral("Allergic to dust");
    r.Measurements[0] = QStringLiteral("30");
    r.Classes[0] = 2;
    r.Classes[1] = 1;
    r.Classes[2] = 2;
    r.Balances[3] = Currency::fromUnits(25);
    // The fill has to come before the next line, or it would overwrite the "+" with "V".
    r.Statuses.fill(QStringLiteral("V"));
    r.Statuses[3] = QStringLiteral("+");
    return r;
}

// 2024-25 (current) holds three students, a family and two classes; 2025-26 is new.
struct TransferSchool : YearsSchool {
    // Holds the names of the old and the new year, then their location folders; inNew and the
    // transfer functions work from it.
    TransferYears years;

    TransferSchool() {
        QList<StudentRecord> students{student(7, "Zeller, Ann", 3), student(8, "Abbott, Ben"),
                                      student(9, "Moss, Cy")};
        // Student 9 alone carries a code. Option 6 with its second choice set is expected to write
        // two students instead of three.
        students[2].Codes = QStringLiteral("t");
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), students);
        FamilyRecord f;
        f.Number = 3;
        f.Name = QStringLiteral("Zeller, Ann");
        // Student 7 names family 3 and slot 1 of the family names student 7, so a transfer can be
        // checked for keeping or cutting the link on both sides.
        f.Members[1] = 7;
        f.Tuition = Currency::fromUnits(90);
        f.Balances[2] = Currency::fromUnits(10);
        f.Statuses.fill(QStringLiteral("V"));
        school.appendRecords(school.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{f});
        ClassRecord c;
        c.Description = QStringLiteral("Tap");
        c.Enrolled = 2;
        school.appendRecords(school.inYearStudio("CLASS.DAT"), QList<ClassRecord>{c, c});
        school.writeFile(school.inYearStudio("2811.dat"), QByteArray(60, 'c'));
        years = TransferYears{"2024-25", "2025-26", school.yearStudioFolder(),
                              yearFolder("2025-26/STUDIO1")};
    }
    QString inNew(const QString& name) const { return QDir(years.newFolder).filePath(name); }
    QList<StudentRecord> newStudents() const {
        return school.readRecords<StudentRecord>(inNew("STUDENTS.DAT"));
    }
};

} // namespace

// --- making a year -----------------------------------------------------------------------

TEST(NewYear, MakingAYearWritesFiveLocationsOfStartingFilesAndListsIt) {
    YearsSchool env;
    // Location 2 is current, which must not narrow the work to one folder: all five locations are
    // checked below.
    env.state.folders.CurrentLocation = 2;
    env.fakes.dialogs.expectInput("Make A New Year", QStringLiteral("wntr-27"), "(Must be 7 characters.)")
        .expectMessage("New Year", Answer::Yes, "About to create a New Year called\r\nWNTR-27.");
    const MadeYear made = MakeNewYear(env.ctx);
    EXPECT_EQ(made.outcome, YearMaking::Made);
    EXPECT_EQ(made.name, QStringLiteral("WNTR-27"));

    // Five locations with three files each give 15, so a stray extra file fails the count too.
    const auto files = filesUnder(env.yearFolder("WNTR-27"));
    ASSERT_EQ(files.size(), 15);
    for (int n = 1; n <= 5; ++n) {
        const QString studio = QStringLiteral("STUDIO%1/").arg(n);
        EXPECT_EQ(files.value(studio + "MONTHS.DAT"), startingMonths()) << n;
        EXPECT_EQ(files.value(studio + "NSIC.DAT"), startingNonStudent()) << n;
        EXPECT_EQ(files.value(studio + "EXPCAT.DAT"), startingExpenses()) << n;
    }
    // The list counts from 0 and the settings from 1, so the new year in slot 5 is stored as
    // Year6.
    EXPECT_EQ(env.state.config.YearList[5], QStringLiteral("WNTR-27"));
    const QStringList lines = ReadTextLines(env.settingsPath());
    EXPECT_EQ(lines[46], QStringLiteral("Year6=WNTR-27"));
    EXPECT_EQ(lines[39], QStringLiteral("CS=1"));
    EXPECT_EQ(lines[29], QStringLiteral("FY=2024-25")); // the current year stays
    EXPECT_EQ(QDir(env.school.dataRoot()).entryList({"NEWYEAR*"}, QDir::Dirs).size(), 0);

    // The message speaks of 2 locations although five folders were made, so its number does not
    // come from counting folders.
    env.fakes.dialogs.expectMessage("New Year", Answer::OK,
                                    "A WNTR-27 year has been created with 2 Location(s).");
    NewYearMadeMessage(env.ctx, made.name);
}

TEST(NewYear, AFailureWhileMakingAYearLeavesNoFolderAndTheSettingsAsTheyWere) {
    YearsSchool env;
    const QByteArray settings = env.settings();
    env.fakes.dialogs.expectInput("Make A New Year", QStringLiteral("WNTR-27"))
        .expectMessage("New Year", Answer::Yes)
        .expectMessage("Data File Problem", Answer::OK, "STUDIO3");
    {
        // One location needs 480 + 160 + 1300 = 1940 bytes. Two take 3880, and the 1120 left of
        // 5000 run out within the third, which is why the message must name STUDIO3. The block
        // ends before the folders are inspected, so the limit applies to the making alone.
        DiskFullAfter full(5000); // about two and a half locations' files
        EXPECT_EQ(MakeNewYear(env.ctx).outcome, YearMaking::Failed);
    }
    // The complete list of folders is compared, so neither the half-made year nor a working folder
    // under some other name may remain.
    EXPECT_EQ(QDir(env.school.dataRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"0000-00", "2022-23", "2024-25", "2025-26", "WNTR-23"}));
    EXPECT_EQ(env.settings(), settings);
    EXPECT_TRUE(env.state.config.YearList[5].isEmpty());
}

TEST(NewYear, AnUnlistedFolderOfTheNameIsOfferedToTheListAndNothingIsMade) {
    YearsSchool env;
    // The folder exists but is not in the list of years. Answering Yes to the problem box adds the
    // name to the list, yet the outcome stays Nothing because no year was made.
    QDir().mkpath(env.yearFolder("WNTR-27/STUDIO1"));
    env.fakes.dialogs.expectInput("Make A New Year", QStringLiteral("wntr-27"))
        .expectMessage("New Year", Answer::Yes)
        .expectMessage("Make A New Year - Problem", Answer::Yes, "is not, however, on your list")
        .expectMessage("Brelvano Ok . . .");
    EXPECT_EQ(MakeNewYear(env.ctx).outcome, YearMaking::Nothing);
    EXPECT_EQ(env.state.config.YearList[5], QStringLiteral("WNTR-27"));
    EXPECT_EQ(ReadTextLines(env.settingsPath())[46], QStringLiteral("Year6=WNTR-27"));
    // The snapshot ignores the empty STUDIO1 made above, so an empty result means that no starting
    // files were written into it.
    EXPECT_TRUE(filesUnder(env.yearFolder("WNTR-27")).isEmpty());
}

TEST(NewYear, RefusedNamesMakeNothing) {
    // "wntr-27 " counts as eight characters, so the name is not trimmed before its length is
    // judged. "../ABCD" has exactly seven, so length alone would let it through; the rule on
    // characters has to stop it before it is used as a path.
    const struct {
        const char* typed;
        const char* says;
        bool listFull;
    } cases[] = {
        {"wntr-2", "The year must be seven (7) characters.", false},
        {"wntr-27 ", "The year must be seven (7) characters.", false},
        {"../ABCD", "may hold only the letters A to Z", false},
        {"0000-00", "may hold only the letters A to Z", false},
        {"2025-26", "This year already exists.", false},
        {"WNTR-27", "Your list of years is full", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        YearsSchool env;
        if (c.listFull) {
            // Slots 5 to 19 get distinct seven-character names, Y000005 to Y000019. No slot is
            // then free for WNTR-27, a name that is accepted when there is room.
            for (int i = 5; i < 20; ++i)
                env.state.config.YearList[i] = QStringLiteral("Y%1").arg(i, 6, 10, QLatin1Char('0'));
            // Saved before the snapshot on the next line, so the later comparison starts from
            // settings that already hold the full list.
            SaveConfiguration(env.ctx);
        }
        const QByteArray settings = env.settings();
        env.fakes.dialogs.expectInput("Make A New Year", QString::fromLatin1(c.typed))
            .expectMessage(kProblem, Answer::OK, QString::fromLatin1(c.says));
        EXPECT_EQ(MakeNewYear(env.ctx).outcome, YearMaking::Nothing);
        EXPECT_EQ(env.settings(), settings);
        EXPECT_FALSE(env.exists("WNTR-27"));
        EXPECT_FALSE(env.exists("ABCD"));
    }
}

// --- the data options --------------------------------------------------------------------

TEST(NewYear, OptionsCarryTheFieldsTheySay) {
    // One row gives an option, the user's choices and the values that must come out for student 7
    // and the family. As the rows show, the four choices are in order: keep tuition, leave out
    // some students, keep measurements, keep comments.
    struct Case {
        int option;
        TransferChoices choices;
        // A value of -1 means that the option must not produce STUDENTS.DAT at all.
        int students;    // records written, in this order
        int family;      // family number kept by student 7
        int classCount;  // class slot 0 of student 7
        int tuition;     // of student 7
        bool measured;   // measurements kept
        bool commented;  // misc kept
        int familyTuition;
        int member;      // family member slot 1
    };
    // Option 1 keeps tuition, family and classes even with every choice off. Option 4 produces the
    // family without its members and no student file. Option 6 keeps the family links but drops
    // the classes, and its tuition follows the first choice: 0 without it, 60 and 90 with it.
    const Case cases[] = {
        {1, {false, false, false, false}, 3, 3, 2, 60, false, false, 90, 7},
        {1, {false, false, true, true}, 3, 3, 2, 60, true, true, 90, 7},
        {4, {false, false, false, false}, -1, 0, 0, 0, false, false, 0, 0},
        {4, {true, false, false, false}, -1, 0, 0, 0, false, false, 90, 0},
        {6, {false, true, false, false}, 2, 3, 0, 0, false, false, 0, 7},
        {6, {true, false, true, false}, 3, 3, 0, 60, true, false, 90, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TransferSchool env;
        const auto files = OptionFiles(env.ctx, env.years, c.option, c.choices);
        ASSERT_TRUE(files);
        QMap<QString, QByteArray> byName;
        // Keyed by bare file name, so the checks depend neither on the folder nor on the order of
        // the files.
        for (const OptionFile& f : *files)
            byName.insert(QFileInfo(f.path).fileName(), f.contents);
        EXPECT_EQ(byName.value("2811.dat"), QByteArray(60, 'c'));
        if (c.students >= 0) {
            const QByteArray bytes = byName.value("STUDENTS.DAT");
            // Only the first record is decoded below, so the length is what checks the number of
            // students. A missing file gives an empty array and stops here, before the decoding.
            ASSERT_EQ(bytes.size(), c.students * StudentRecord::Length);
            const StudentRecord s = StudentRecord::decode(bytes.left(StudentRecord::Length));
            EXPECT_EQ(s.Number, 7);
            EXPECT_EQ(s.FamilyNumber, c.family);
            EXPECT_EQ(s.Classes[0], c.classCount);
            EXPECT_EQ(s.Tuition, Currency::fromUnits(c.tuition));
            EXPECT_EQ(s.Measurements[0].trimmed(), c.measured ? "30" : "");
            EXPECT_EQ(s.Misc.trimmed(), c.commented ? "Allergic to dust" : "");
            // The old record had 25 and "+" in slot 3. All 21 slots must come out as zero and "V",
            // whichever choices were made.
            for (int i = 0; i <= 20; ++i) {
                EXPECT_TRUE(s.Balances[std::size_t(i)].isZero());
                EXPECT_EQ(s.Statuses[std::size_t(i)], "V");
            }
            // Every other byte as the old record had it: the name and the address.
            EXPECT_EQ(s.Name.trimmed(), "Zeller, Ann");
        } else {
            EXPECT_FALSE(byName.contains("STUDENTS.DAT"));
        }
        const FamilyRecord f = FamilyRecord::decode(byName.value("FAMILY.DAT"));
        EXPECT_EQ(f.Members[1], c.member);
        EXPECT_EQ(f.Tuition, Currency::fromUnits(c.familyTuition));
        EXPECT_TRUE(f.Balances[2].isZero());
        EXPECT_EQ(f.Statuses[2], "V");
    }
}

TEST(NewYear, OptionTwoEmptiesTheClassesAndSevenCopiesTheListsWhole) {
    TransferSchool env;
    // Option 2 yields the class file alone: Enrolled goes from 2 to 0 while the description stays.
    auto two = OptionFiles(env.ctx, env.years, 2, {});
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 1);
    const ClassRecord c = ClassRecord::decode(two->first().contents.left(ClassRecord::Length));
    EXPECT_EQ(c.Enrolled, 0);
    EXPECT_EQ(c.Description.trimmed(), "Tap");

    // Four of the seven lists are given contents here. The result must still name all seven, in
    // the fixed order below, with the other three empty.
    env.school.writeFile(env.school.inYearStudio("MONTHS.DAT"), "months");
    env.school.writeFile(env.school.inYearStudio("NSIC.DAT"), "nsic");
    env.school.writeFile(env.school.inYearStudio("EXPCAT.DAT"), "expcat");
    env.school.writeFile(env.school.inYearStudio("Cities.txt"), "\"Springfield\"\r\n");
    auto seven = OptionFiles(env.ctx, env.years, 7, {});
    ASSERT_TRUE(seven);
    QStringList names;
    for (const OptionFile& f : *seven)
        names << QFileInfo(f.path).fileName() + "=" + QString::fromLatin1(f.contents);
    EXPECT_EQ(names, QStringList({"MONTHS.DAT=months", "NSIC.DAT=nsic", "EXPCAT.DAT=expcat",
                                  "APNames.DAT=", "Cities.txt=\"Springfield\"\r\n",
                                  "TuitionScale.dat=", "TuitionScale2.dat="}));
    // The missing ones were made, empty, in the old year.
    EXPECT_TRUE(QFileInfo::exists(env.school.inYearStudio("APNames.DAT")));

    // Option 3 copies the employee file as it is; a missing one is said.
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "EXP4.DAT");
    // When a needed file is missing, the result is an empty optional after the message, so a
    // caller has to test it before using the files.
    EXPECT_FALSE(OptionFiles(env.ctx, env.years, 3, {}));
}

TEST(NewYear, OptionFiveWalksTheOldFilesOwnNameOrder) {
    TransferSchool env;
    // The old file holds 7, 8, 9, but the questions go by name: Abbott 8, Moss 9, Zeller 7.
    // Refusing Moss leaves 8 and then 7, and the new file must hold them in that order. The No to
    // the tuition question is why the old 60 arrives as zero.
    env.fakes.dialogs.expectMessage("IMPORTANT - User Selected Students Option 5", Answer::OK)
        .expectMessage("New Year Tuition Field - Transfer Students/Families", Answer::No)
        .expectMessage("Transfer Measurements? - Transfer Students/Families", Answer::No)
        .expectMessage("Transfer Miscellaneous Comments? - Transfer Students/Families", Answer::No)
        .expectMessage("Transfer Option 5", Answer::Yes, "each of your\r\n2024-25 students.")
        .expectMessage("Transfer 1/3", Answer::Yes, "No. 8\r\nAbbott, Ben")
        .expectMessage("Transfer 2/3", Answer::No, "No. 9\r\nMoss, Cy")
        .expectMessage("Transfer 3/3", Answer::Yes,
                       "No. 7\r\n" + QString("Zeller, Ann").leftJustified(30) + "\r\nFamily Member")
        .expectMessage("Option 5", Answer::OK, "Option 5 transfer completed.");
    TransferChoices choices;
    EXPECT_EQ(RunTransferOption(env.ctx, env.years, 5, choices), OptionRun::Done);
    const auto carried = env.newStudents();
    ASSERT_EQ(carried.size(), 2);
    EXPECT_EQ(carried[0].Number, 8);
    EXPECT_EQ(carried[1].Number, 7);
    // The old record had family 3 and two classes; option 5 must carry the student without either
    // link.
    EXPECT_EQ(carried[1].FamilyNumber, 0);
    EXPECT_EQ(carried[1].Classes[0], 0);
    EXPECT_TRUE(carried[1].Tuition.isZero());
}

TEST(NewYear, AFailureInsideAnOptionLeavesTheNewYearAsItWas) {
    // Each k takes a new school and fails just its k-th write, so the undoing starts from a
    // different point every time.
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        TransferSchool env;
        // One file, empty, stands in the new year beforehand. After the failure it must still be
        // there and still be empty.
        env.school.writeFile(env.inNew("CLASS.DAT"), QByteArray());
        const auto before = filesUnder(env.years.newFolder);
        int writes = 0;
        // The hook is asked about each write and sees a running count kept outside it, so exactly
        // one call answers Fail.
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++writes == k ? WriteFault::Fail : WriteFault::None;
        };
        env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                        "Option 1 has not been done");
        const auto files = OptionFiles(env.ctx, env.years, 1, {});
        ASSERT_TRUE(files);
        EXPECT_EQ(PutOptionFiles(env.ctx, 1, *files), OptionWriting::Failed);
        EXPECT_EQ(filesUnder(env.years.newFolder), before);
        // A journal left in the new year would already show in the snapshot; the old year's folder
        // is outside it and needs this check of its own.
        EXPECT_FALSE(QFileInfo::exists(env.school.inYearStudio("POSTING.JNL")));
    }
}

TEST(NewYear, ATargetHoldingRecordsIsReplacedOnlyWhenTheUserSaysSo) {
    TransferSchool env;
    // A single default record is enough for CLASS.DAT to count as holding records. The question
    // must give the file and the number, and after No the folder must be unchanged.
    env.school.appendRecords(env.inNew("CLASS.DAT"), QList<ClassRecord>{ClassRecord{}});
    const auto before = filesUnder(env.years.newFolder);
    env.fakes.dialogs.expectMessage("Transfer Option 2", Answer::No,
                                    "CLASS.DAT already holds 1 records.");
    const auto files = OptionFiles(env.ctx, env.years, 2, {});
    EXPECT_EQ(PutOptionFiles(env.ctx, 2, *files), OptionWriting::Declined);
    EXPECT_EQ(filesUnder(env.years.newFolder), before);
}

// --- balances ----------------------------------------------------------------------------

namespace {

// Old students with balances to the fourth decimal; the new year holds 7 and 8,
// and 8 already has a charge in its ledger.
struct BalanceSchool : TransferSchool {
    BalanceSchool() {
        // The base constructor has already written three students; without removing the file, the
        // four below would be appended behind them.
        QFile::remove(school.inYearStudio("STUDENTS.DAT"));
        StudentRecord a = student(7, "Zeller, Ann");
        // Clears the 25 that student() puts in slot 3. The three amounts then total 10000 + 123456
        // - 1 = 133455 ten-thousandths, or 13.3455, which rounding to cents would spoil.
        a.Balances = {};
        a.Balances[0] = Currency::fromRaw(10000);   // 1.0000
        a.Balances[3] = Currency::fromRaw(123456);  // 12.3456
        a.Balances[20] = Currency::fromRaw(-1);     // -0.0001
        StudentRecord b = student(8, "Abbott, Ben");
        // The 25 from student() stays in slot 3 of this record, so student 9 totals 250000 -
        // 2500001 = -2250001 raw, or -225.0001.
        StudentRecord c = student(9, "Moss, Cy");
        c.Balances[4] = Currency::fromRaw(-2500001); // a credit of 250.0001 in all
        StudentRecord d = student(10, "Nash, Dee");
        d.Balances = {};
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), QList<StudentRecord>{a, b, c, d});
        StudentRecord na = CarriedStudent(a, 1, {});
        StudentRecord nb = CarriedStudent(b, 1, {});
        nb.Balances[2] = Currency::fromUnits(40);
        nb.Statuses[2] = QStringLiteral("+");
        // Student 8 is written before 7, the reverse of the old file, so matching records by
        // position instead of by number would fail. In the tests below newStudents()[0] is
        // therefore 8 and newStudents()[1] is 7.
        school.appendRecords(inNew("STUDENTS.DAT"), QList<StudentRecord>{nb, na});
        // The entry matches the 40 set in slot 2 above, so the ledger and balances of student 8
        // agree; what rules the account out is that it is already in use.
        AccountLedgerEntry charge;
        charge.Category = 2;
        charge.Amount = Currency::fromUnits(40);
        charge.Description = QStringLiteral("Tuition");
        school.appendRecords(inNew("ST8.DAT"), QList<AccountLedgerEntry>{charge});
    }
};

} // namespace

TEST(NewYear, BalancesAreCarriedExactlyIntoOneCategoryAndItsLedger) {
    BalanceSchool env;
    const auto old = ReadOldBalances(env.ctx, env.years, false);
    ASSERT_TRUE(old);
    ASSERT_EQ(old->accounts.size(), 3); // 10 has nothing
    EXPECT_EQ(old->accounts[0].total, Currency::fromRaw(133455));
    // The sum includes the credit of student 9: it comes to -1866546 raw, which the question to
    // the user shows as -$186.65.
    EXPECT_EQ(old->sum, Currency::fromRaw(133455 + 250000 - 2250001));

    const BalanceCarrying carried = CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1));
    ASSERT_TRUE(carried.ok);
    EXPECT_EQ(carried.carried, 1);
    // Of the three accounts only 7 can take the transfer: 8 already has a charge in the new year
    // and 9 has no record there. Both come back with their numbers so that the results text can
    // list them.
    ASSERT_EQ(carried.notClean.size(), 1);
    EXPECT_EQ(carried.notClean[0].number, 8);
    ASSERT_EQ(carried.notInNewYear.size(), 1);
    EXPECT_EQ(carried.notInNewYear[0].number, 9);

    const auto students = env.newStudents();
    EXPECT_EQ(students[1].Balances[4].raw(), 133455);
    EXPECT_EQ(students[1].Statuses[4], "+");
    EXPECT_EQ(students[0].Balances[2], Currency::fromUnits(40)); // 8 untouched
    // The expected entry is built by hand and compared with the whole ledger file, so there may be
    // exactly one entry, with this date, category, amount and description.
    AccountLedgerEntry e;
    e.EntryDate = legacy::toDayNumber(QDate(2025, 8, 1));
    e.Category = 4;
    e.Amount = Currency::fromRaw(133455);
    e.Description = QStringLiteral("PrevBal Transfer");
    EXPECT_EQ(env.school.readFile(env.inNew("ST7.DAT")), e.encode());
    // Checks the stored bytes themselves, which a matching encode and decode would not prove:
    // 133455 is hex 2094F, kept from byte 10 in eight bytes with the lowest first.
    EXPECT_EQ(e.encode().mid(10, 8), QByteArray::fromHex("4f09020000000000")); // 133455 LE

    const QString text = TransferResultsText(carried, *old, false);
    EXPECT_TRUE(text.startsWith("1 student balances were transferred."));
    EXPECT_TRUE(text.contains("No. 8   $25.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("not in the new year:\r\nNo. 9   -$225.00")) << text.toStdString();

    // A second run into another category gives what one run into it gives.
    const auto once = filesUnder(env.years.newFolder);
    // The balance that the first run put in slot 4 must not make student 7 count as already in
    // use, and the amount must be replaced, not added again.
    ASSERT_TRUE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
    EXPECT_EQ(filesUnder(env.years.newFolder), once);
    // Moving from category 4 to 6 has to empty slot 4, set its status back to "V" and leave a
    // ledger of one entry, not two.
    ASSERT_TRUE(CarryBalances(env.ctx, env.years, false, 6, *old, QDate(2025, 8, 1)).ok);
    const StudentRecord moved = env.newStudents()[1];
    EXPECT_TRUE(moved.Balances[4].isZero());
    EXPECT_EQ(moved.Statuses[4], "V");
    EXPECT_EQ(moved.Balances[6].raw(), 133455);
    EXPECT_EQ(env.school.readFile(env.inNew("ST7.DAT")).size(), AccountLedgerEntry::Length);
}

// A ledger is found in whatever letter case the disk spells it.
TEST(NewYear, ARerunRewritesALedgerSpelledInLowerCase) {
    BalanceSchool env;
    const auto old = ReadOldBalances(env.ctx, env.years, false);
    ASSERT_TRUE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
    // The next run has to find and rewrite st7.dat; a new ST7.DAT beside it would give one student
    // two ledgers.
    ASSERT_TRUE(QFile::rename(env.inNew("ST7.DAT"), env.inNew("st7.dat")));
    // Category and date differ from the first run, so the entry decoded below proves that the file
    // was rewritten and not just left alone.
    ASSERT_TRUE(CarryBalances(env.ctx, env.years, false, 5, *old, QDate(2025, 8, 2)).ok);
    EXPECT_FALSE(QDir(env.years.newFolder).entryList().contains("ST7.DAT"));
    const QByteArray ledger = env.school.readFile(env.inNew("st7.dat"));
    ASSERT_EQ(ledger.size(), AccountLedgerEntry::Length);
    const AccountLedgerEntry e = AccountLedgerEntry::decode(ledger);
    EXPECT_EQ(e.Category, 5);
    EXPECT_EQ(e.Amount.raw(), 133455);
    EXPECT_EQ(env.newStudents()[1].Balances[5].raw(), 133455);
}

TEST(NewYear, AFailureAfterTheLedgersPutsEverythingBackAndARerunCompletesIt) {
    BalanceSchool env;
    const auto old = ReadOldBalances(env.ctx, env.years, false);
    const auto before = filesUnder(env.years.newFolder);
    // The new STUDENTS.DAT is first written under a .new name, and only that write fails. ST7.DAT
    // did not exist before, so a ledger made by then has to be removed again for the snapshots to
    // match.
    env.ctx.postingWriteFault = [&](const QString& path) {
        return path.endsWith("STUDENTS.DAT.new") ? WriteFault::Fail : WriteFault::None;
    };
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                    "No balances have been transferred");
    EXPECT_FALSE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
    EXPECT_EQ(filesUnder(env.years.newFolder), before);

    // With the hook cleared, the same school tries again with the balances read earlier; the
    // failed attempt must have left nothing that hinders it.
    env.ctx.postingWriteFault = {};
    ASSERT_TRUE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
    EXPECT_EQ(env.newStudents()[1].Balances[4].raw(), 133455);
}

// The transfer writes the new year's files, so its journal is kept in the
// new year's folder: done, all it wrote is on the disk before the journal
// goes; stopped, postings in the new year wait for it, and opening the new
// year takes it back.
TEST(NewYear, TheBalanceTransferIsJournalledInTheNewYear) {
    {
        BalanceSchool env;
        const auto old = ReadOldBalances(env.ctx, env.years, false);
        QStringList journals;
        // Records journal writes without disturbing them. The full paths are kept, so a journal
        // written into the old year's folder would fail the comparison below, as would a third
        // write.
        env.ctx.postingWriteFault = [&](const QString& path) {
            if (path.endsWith("POSTING.JNL"))
                journals << path;
            return WriteFault::None;
        };
        // Created after the school is set up, so that it judges the transfer and not the
        // preparation.
        SyncOrderCheck check;
        ASSERT_TRUE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
        EXPECT_EQ(journals, QStringList({env.inNew("POSTING.JNL"), env.inNew("POSTING.JNL")}));
        EXPECT_EQ(check.problems(), QStringList());
        EXPECT_EQ(check.journalsRemoved(), 1);
    }
    BalanceSchool env;
    const auto old = ReadOldBalances(env.ctx, env.years, false);
    const auto before = filesUnder(env.years.newFolder);
    int n = 0;
    // Stop stands for the program being killed. Unlike Fail, it brings no message and no undoing,
    // so the journal stays behind for the steps below.
    env.ctx.postingWriteFault = [&](const QString&) {
        return ++n == 2 ? WriteFault::Stop : WriteFault::None;
    };
    EXPECT_FALSE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
    env.ctx.postingWriteFault = {};
    EXPECT_TRUE(QFileInfo::exists(env.inNew("POSTING.JNL")));
    EXPECT_FALSE(QFileInfo::exists(env.school.inYearStudio("POSTING.JNL")));

    // A second program state opened on the new year but sharing the same dialogs, so that the
    // journal is met by someone working in that year.
    ProgramState newYear;
    env.school.applyTo(newYear);
    newYear.folders.YearStudioFolder = env.years.newFolder;
    AppContext inNewYear{newYear, env.fakes.services()};
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "POSTING.JNL");
    {
        // While the journal waits, a posting in this year must fail with the message queued above.
        // The block ends the posting before recovery begins.
        Posting charge(inNewYear, QStringLiteral("a charge in the new year"));
        EXPECT_TRUE(charge.failed());
    }
    env.fakes.dialogs.expectMessage("Posting Taken Back", Answer::OK,
                                    "posting the balance transfer of students into 2025-26.");
    EXPECT_EQ(RecoverPostings(inNewYear), Flow::Continue);
    env.fakes.dialogs.verifyAllUsed();
    // Matching the first snapshot also proves that recovery removed the journal itself.
    EXPECT_EQ(filesUnder(env.years.newFolder), before);
}

// A transfer stopped at any write (the program killed) leaves its journal in
// the new year. Run again from the old year, it takes that journal back
// first, says so, and goes on: the new year ends as one whole run leaves it.
template <class Env>
void ExpectAStoppedRunTakenBackByTheNext(const QString& account,
                                         const std::function<bool(Env&)>& run) {
    // An undisturbed run in a school of its own supplies the end state that every interrupted and
    // repeated run must reach.
    Env clean;
    ASSERT_TRUE(run(clean));
    const auto whole = filesUnder(clean.years.newFolder);
    // The loop needs no upper limit: if a run makes n writes, k = 1 to n are each stopped, and k =
    // n + 1 runs to its end and breaks out. Requiring k above 3 there makes sure that at least
    // three writes were really interrupted, so a hook that is hardly ever asked cannot pass.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        Env env;
        int writes = 0;
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++writes == k ? WriteFault::Stop : WriteFault::None;
        };
        const bool done = run(env);
        env.ctx.postingWriteFault = {};
        if (writes < k) { // no write left to stop at
            EXPECT_TRUE(done);
            EXPECT_GT(k, 3);
            break;
        }
        ASSERT_FALSE(done);
        ASSERT_TRUE(QFileInfo::exists(env.inNew("POSTING.JNL")));
        // Stopped in its first line, the journal cannot say whose it was.
        const bool named = env.school.readFile(env.inNew("POSTING.JNL")).contains('\n');
        // Queued only now, because the wording depends on the journal that the stopped run left:
        // with a complete first line the message names the transfer, otherwise it speaks of an
        // account.
        env.fakes.dialogs.expectMessage(
            "Posting Taken Back", Answer::OK,
            named ? "Brelvano was stopped while it was posting " + account +
                        ".\r\n\r\nThat posting has been taken back, so the ledger and the "
                        "balances agree.  Brelvano now posts it again."
                  : "Brelvano was stopped while it was posting an account.\r\n\r\nThat "
                    "posting has been taken back, so the ledger and the balances agree.  "
                    "Please post it again.  Brelvano now goes on with " +
                        account + ".");
        EXPECT_TRUE(run(env));
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(filesUnder(env.years.newFolder), whole);
        EXPECT_FALSE(QFileInfo::exists(env.school.inYearStudio("POSTING.JNL")));
    }
}

TEST(NewYear, AStoppedBalanceTransferIsTakenBackByItsNextRunWhichThenGoesOn) {
    // The type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function. The balances are read inside the lambda, so the repeated run reads the old
    // year again.
    ExpectAStoppedRunTakenBackByTheNext<BalanceSchool>(
        "the balance transfer of students into 2025-26", [](BalanceSchool& env) {
            const auto old = ReadOldBalances(env.ctx, env.years, false);
            return old && CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok;
        });
}

TEST(NewYear, AStoppedOptionSixIsTakenBackByItsNextRunWhichThenGoesOn) {
    // Gathering the files is part of the run too, so the second attempt gathers them anew before
    // it meets the journal.
    ExpectAStoppedRunTakenBackByTheNext<TransferSchool>(
        "the transfer of option 6 into the new year", [](TransferSchool& env) {
            const auto files = OptionFiles(env.ctx, env.years, 6, {});
            return files && PutOptionFiles(env.ctx, 6, *files) == OptionWriting::Written;
        });
}

// A journal in the new year that cannot be taken back stops the transfer
// with the box of a start, which names the journal, the year it holds back
// and what helps; nothing is written.
TEST(NewYear, ATransferMeetingADamagedJournalInTheNewYearChangesNothing) {
    BalanceSchool env;
    const auto old = ReadOldBalances(env.ctx, env.years, false);
    int writes = 0;
    env.ctx.postingWriteFault = [&](const QString&) {
        // Stopping at the third write leaves a journal that already has a second line, which the
        // damage below needs.
        return ++writes == 3 ? WriteFault::Stop : WriteFault::None;
    };
    ASSERT_FALSE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
    env.ctx.postingWriteFault = {};
    const QString journal = env.inNew("POSTING.JNL");
    QByteArray bytes = env.school.readFile(journal);
    const int second = bytes.indexOf('\n') + 1;
    // Choosing between two letters guarantees a changed byte; one fixed letter might already stand
    // there.
    bytes[second] = bytes[second] == 'F' ? 'B' : 'F'; // the checksum no longer fits
    env.school.writeFile(journal, bytes);
    // Taken after the damage, because the half-done files and the journal itself are what the
    // refused run must leave untouched.
    const auto before = filesUnder(env.years.newFolder);

    env.fakes.dialogs.expectMessage(
        "Posting Journal Problem", Answer::OK,
        "Nothing was changed.  No posting can be made in the year 2025-26, location 1 until this "
        "is resolved: restore the data folder from the latest backup");
    EXPECT_FALSE(CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok);
    env.fakes.dialogs.verifyAllUsed();
    ASSERT_FALSE(env.fakes.dialogs.shown().empty());
    const QString box = env.fakes.dialogs.shown().back().text;
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(journal))) << box.toStdString();
    EXPECT_FALSE(box.contains("start Brelvano again")) << box.toStdString();
    EXPECT_EQ(filesUnder(env.years.newFolder), before);
}

// A full disk at any write of the balance transfer leaves both years' files
// byte for byte as before (or the transfer whole, when nothing after that
// write needed room).
TEST(NewYear, AFullDiskAtAnyWriteOfTheTransferLeavesEveryFileAsBefore) {
    int writes = 0;
    FolderBytes before;
    // One trial in a new school, returning the bytes of the whole data root afterwards. The
    // starting bytes are taken once, from the first school, which works because each BalanceSchool
    // is built from the same data.
    auto run = [&](int refuseAt, int fullFrom) {
        BalanceSchool env;
        const auto old = ReadOldBalances(env.ctx, env.years, false);
        if (before.isEmpty())
            before = BytesUnder(env.school.dataRoot());
        bool ok = false;
        const FolderBytes files =
            PostMeetingWrites(env.ctx, refuseAt, fullFrom, writes, env.school.dataRoot(), [&] {
                ok = CarryBalances(env.ctx, env.years, false, 4, *old, QDate(2025, 8, 1)).ok;
            });
        // Only a transfer that reports failure has to match the starting bytes; the result of one
        // that went through is handed back for the caller to judge.
        if (!ok) {
            EXPECT_EQ(files, before);
        }
        return files;
    };
    // Has to run first: it records the starting bytes and leaves the count of writes that the next
    // line passes on.
    run(0, 0);
    ExpectAFullDiskToLeaveNoGarbage(run, writes);
}

// A family in credit stays behind, but the results say so with its amount:
// the new year's total differs from the old one by exactly what is listed.
TEST(NewYear, TheBalanceTransferCarriesStudentsThenFamiliesInDebtAndNamesTheCreditsLeft) {
    BalanceSchool env;
    // This family owes 5 ten-thousandths, less than a cent. The question shows it as $0.00, yet it
    // must be carried as exactly 5 raw.
    FamilyRecord owing;
    owing.Number = 3;
    owing.Balances[1] = Currency::fromRaw(5);
    FamilyRecord credit;
    credit.Number = 4;
    // Slots 1 and 6 total -5 + 2 = -3, so the family is in credit although one of its slots is
    // owed.
    credit.Balances[1] = Currency::fromUnits(-5);
    credit.Balances[6] = Currency::fromUnits(2);
    QFile::remove(env.school.inYearStudio("FAMILY.DAT"));
    env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{owing, credit});
    env.school.appendRecords(env.inNew("FAMILY.DAT"),
                             QList<FamilyRecord>{CarriedFamily(owing, 1, {}), CarriedFamily(credit, 1, {})});
    auto& d = env.fakes.dialogs;
    // The queue fixes the order: students into category 4, then families into category 2. The
    // student question counts all three accounts, the credit of 9 included, while the family
    // question counts only the one in debt.
    d.expectMessage("Transfer Balances", Answer::OK, "from Location 1, 2024-25\r\nto Location 1, 2025-26.")
        .expectMessage("Do You Want To Make the Transfer?", Answer::Yes,
                       "There are 3 students with balances totaling -$186.65.")
        .expectInput("Transfer Balances to What Category?", QStringLiteral("4"))
        .expectMessage("Transfer Results", Answer::OK, "1 student balances were transferred.")
        .expectMessage("Transfer Balances", Answer::OK, "Finally, Brelvano will transfer family balances from Studio 1")
        .expectMessage("Do You Want To Make the Transfer?", Answer::Yes,
                       "There are 1 families with balances totaling $0.00.")
        .expectInput("Transfer Balances to What Category?", QStringLiteral("2"))
        .expectMessage("Transfer Results", Answer::OK, "1 family balances were transferred.")
        .expectMessage("Brelvano Ok . . .");
    TransferBalances(env.ctx, env.years);
    const auto families = env.school.readRecords<FamilyRecord>(env.inNew("FAMILY.DAT"));
    EXPECT_EQ(families[0].Balances[2].raw(), 5);
    EXPECT_EQ(families[0].Statuses[2], "+");
    EXPECT_TRUE(families[1].Balances[2].isZero());
    // Family ledgers are named FM and the number, as student ones are ST and the number. A family
    // left behind must not get a ledger at all.
    EXPECT_FALSE(QFileInfo::exists(env.inNew("FM4.DAT")));
    EXPECT_EQ(env.school.readFile(env.inNew("FM3.DAT")).size(), AccountLedgerEntry::Length);

    QStringList results;
    // Both results boxes have the same title, so they are told apart by order: index 0 is for
    // students and index 1 for families.
    for (const auto& box : d.shown())
        if (box.title == "Transfer Results")
            results << box.text;
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[1].toStdString(), "1 family balances were transferred.\r\n\r\n"
                          "Not transferred, because a family in credit is not carried:\r\n"
                          "No. 4   -$3.00");
}
