/*
 * Runs the office backup on real files and checks the small helpers around it. A fixture lays out
 * a school location and a temporary target, a Backup copies the one into the other, and the tests
 * read both trees back with FolderTree to compare names, bytes, permission bits and progress
 * values. makeSpecialFolder has to succeed before a copy or the log, because the dated folders and
 * the log file go inside the folder it makes. The tests without the fixture check folder name
 * rules, duration and date texts, and wildcard matching.
 */
#include "core/files/paths.h"
#include "office/backup.h"
#include "office/foldertree.h"
#include "support/fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace bv;
using namespace bv::test;

namespace {

// A location with files of every kind the backup meets, and a data folder
// with its own files beside the year folders.
class BackupTest : public ::testing::Test {
protected:
    // Sizes and letter cases matter to the tests. FAMILY.DAT (460 bytes) and FM12.DAT (2) take 462
    // of the 500 bytes allowed in the failed copy test, so STUDENTS.DAT (600) cannot fit.
    // TRANS.DAT and codes.DAT differ in case alone from the Trans.dat and Codes.dat looked for in
    // the first test.
    void SetUp() override {
        PutFile(school.inYearStudio("STUDENTS.DAT"), QByteArray(600, 's'));
        PutFile(school.inYearStudio("FAMILY.DAT"), QByteArray(460, 'f'));
        PutFile(school.inYearStudio("FM12.DAT"), "fm");
        PutFile(school.inYearStudio("TRANS.DAT"), QByteArray(330, 't'));
        PutFile(school.inYearStudio("TICKET.DAT"), "ticket");
        PutFile(school.inYearStudio("codes.DAT"), "codes");
        PutFile(school.inYearStudio("Notes.txt"), "notes");
        PutFile(school.inYearStudio("2811.dat"), "");
        PutFile(school.inYearStudio("EFT Transactions/EFT12-13-26.CSV"), "1,2,3");
        PutFile(school.inYearStudio("EFT Transactions/upload.tmp"), "tmp");
        // Holds no file, so FolderTree cannot show whether this folder was copied; the first test
        // asks for it by path.
        QDir().mkpath(school.inYearStudio("CC Transactions"));
        PutFile(school.inYearStudio("Junk/left.txt"), "not a standard folder");
        // LastNums.DAT, ZQR.DAT and Help.txt are expected in the BackUpBVW folder. Music and
        // NonStud have copies of their own, and Theme.ini is expected in none.
        PutFile(school.inData("LastNums.DAT"), "120\r\n45\r\n");
        PutFile(school.inData("ZQR.DAT"), "secret");
        PutFile(school.inData("Help.txt"), "help");
        PutFile(school.inData("Theme.ini"), "1");
        PutFile(school.inData("Music/song.mp3"), "la la");
        PutFile(school.inData("NonStud/NonStuds.dat"), QByteArray(600, 'n'));
        PutFile(school.inData("NonStud/Other.dat"), "other");
        // A fatal failure in SetUp keeps the test body from running, so no backup is tried without
        // a target.
        ASSERT_TRUE(target.isValid());
    }

    // The fixed stamp becomes the end of the dated folder names and part of the log's name, so the
    // expected paths do not depend on the day of the run.
    Backup backup(const QString& name = QStringLiteral("Summer")) const {
        return Backup(school.dataRoot(), school.yearStudioFolder(),
                      QDir(target.path()).filePath(name), QStringLiteral("12-13-26"));
    }

    SchoolFixture school;
    QTemporaryDir target;
    // Progress values in the order they were reported. googletest builds a new fixture for each
    // test, so the list starts empty, but two copies within one test add to the same list.
    std::vector<int> bars;
    std::function<void(int)> progress = [this](int v) { bars.push_back(v); };
};

} // namespace

TEST_F(BackupTest, TheDatedFoldersHoldTheWholeLocationAndTheDataFolderFiles) {
    Backup b = backup();
    ASSERT_TRUE(b.makeSpecialFolder());
    ASSERT_TRUE(b.backUpLocation(progress)) << b.problemFile().toStdString();
    ASSERT_TRUE(b.writeLog(QStringLiteral("0000-00"), 1));

    // Absent pattern files are made empty in the live folder first; the names
    // already there in another letter case count.
    QMap<QString, QByteArray> live = FolderTree(school.yearStudioFolder());
    // The fallback "absent" tells a missing file from an empty one: value() returns it when the
    // name is not in the tree, and it does not equal the empty array.
    for (const char* made : {"Deposits.dat", "APNames.dat", "EMailX.txt", "Class.dat",
                             "Performs.dat", "Attend.dat", "Casts.dat", "Months.dat", "NSIC.dat",
                             "Xperform.dat"})
        EXPECT_EQ(live.value(QString::fromLatin1(made), "absent"), QByteArray()) << made;
    // Keys are compared by case, so a second file made beside codes.DAT would be found here.
    EXPECT_FALSE(live.contains("Codes.dat"));
    EXPECT_FALSE(live.contains("Trans.dat"));

    // The dated folder is the live one, but for the empty card file and
    // folders that are not standard.
    live.remove("2811.dat");
    live.remove("Junk/left.txt");
    const QString special = QDir(target.path()).filePath("Summer");
    EXPECT_EQ(FolderTree(QDir(special).filePath("BackUp -12-13-26")), live);
    EXPECT_TRUE(QFileInfo(QDir(special).filePath("BackUp -12-13-26/CC Transactions")).isDir());

    const QMap<QString, QByteArray> own{
        {"LastNums.DAT", "120\r\n45\r\n"}, {"ZQR.DAT", "secret"}, {"Help.txt", "help"}};
    EXPECT_EQ(FolderTree(QDir(special).filePath("BackUpBVW-12-13-26")), own);

    // The log is one record of 30 bytes: 8 for the date, 7 for "0000-00", the number 1 as four
    // bytes with the lowest first, and 11 zero bytes.
    QByteArray log("12-13-260000-00");
    log.append('\x01').append('\0').append('\0').append('\0');
    log.append(QByteArray(11, '\0'));
    EXPECT_EQ(FolderTree(special).value("Backup 12-13-26.log"), log);
    EXPECT_EQ(log.size(), 30);

    // front() and back() need a value, so an empty list must end the test here. Equal neighbours
    // pass the sorted check; a step backwards does not.
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_EQ(bars.front(), 5);
    EXPECT_EQ(bars.back(), 100);

    // The copies are the office's alone.
    EXPECT_EQ(ModeOf(special), 0700);
    EXPECT_EQ(ModeOf(QDir(special).filePath("BackUp -12-13-26/EFT Transactions")), 0700);
    // FolderTree lists files and no folders, so 0600 is right for every key, the log included.
    // Folders need the owner's execute bit to be entered, hence 0700 above.
    for (const QString& rel : FolderTree(special).keys())
        EXPECT_EQ(ModeOf(QDir(special).filePath(rel)), 0600) << rel.toStdString();
}

TEST_F(BackupTest, MusicAndTheNamesFile) {
    Backup b = backup();
    ASSERT_TRUE(b.makeSpecialFolder());
    ASSERT_TRUE(b.backUpMusic(progress));
    ASSERT_TRUE(b.backUpNamesFile(progress));
    const QString special = QDir(target.path()).filePath("Summer");
    EXPECT_EQ(FolderTree(QDir(special).filePath("BackUpMusic-12-13-26")),
              (QMap<QString, QByteArray>{{"song.mp3", "la la"}}));
    // Other.dat is no names-file file; the two absent ones are made empty.
    EXPECT_EQ(FolderTree(QDir(special).filePath("BackUpKellory-12-13-26")),
              (QMap<QString, QByteArray>{{"NonStuds.dat", QByteArray(600, 'n')},
                                         {"Codes.dat", ""},
                                         {"xNonStud.dat", ""}}));
    // Both copies report into one list: 10, 60, 100 for the music, then 20 to 100 for the names
    // file.
    EXPECT_EQ(bars, (std::vector<int>{10, 60, 100, 20, 50, 60, 70, 100}));
}

TEST_F(BackupTest, AFailedCopyNamesTheFileAndTheReasonAndLeavesNoHalfFile) {
    Backup b = backup();
    ASSERT_TRUE(b.makeSpecialFolder());
    {
        // FAMILY.DAT and FM12.DAT fit, STUDENTS.DAT does not.
        DiskFullAfter full(500);
        EXPECT_FALSE(b.backUpLocation(progress));
    }
    EXPECT_TRUE(b.problemFile().endsWith("STUDENTS.DAT")) << b.problemFile().toStdString();
    EXPECT_EQ(b.problemReason(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    const QString dated = QDir(target.path()).filePath("Summer/BackUp -12-13-26");
    // QMap returns its keys sorted, so the order of the list is fixed. STUDENTS.DAT must be
    // missing altogether, not present with fewer bytes.
    EXPECT_EQ(FolderTree(dated).keys(), (QList<QString>{"FAMILY.DAT", "FM12.DAT"}));
}

TEST_F(BackupTest, AnExistingSpecialFolderIsNotUsed) {
    QDir(target.path()).mkdir("Summer");
    Backup b = backup();
    EXPECT_FALSE(b.makeSpecialFolder());
    EXPECT_TRUE(FolderTree(QDir(target.path()).filePath("Summer")).isEmpty());
}

TEST(BackupNames, SpecialFolderNames) {
    const QString length = QStringLiteral("You must enter a Folder Name between 4 and 20 characters.");
    struct Case {
        QString typed;
        QString name;    // as used, when accepted
        QString refusal; // contains
    };
    // Length is judged after trimming: "   abc   " is nine characters as typed but three as used,
    // so it is refused. It is also judged before the characters, since ".." gets the length
    // message and "a..b" the one about the dot.
    const Case cases[] = {
        {"Sum", "", length},
        {"Summ", "Summ", ""},
        {"Friday Night 10-13  ", "Friday Night 10-13", ""},
        {"12345678901234567890", "12345678901234567890", ""},
        {"123456789012345678901", "", length},
        {"  Summer", "Summer", ""}, // blanks are trimmed once, everywhere
        {"   abc   ", "", length},
        {"Tue 4/4", "", "Sorry, a slash (/) is not allowed.  Try a dash (-) instead."},
        {"My BackUp -1", "", "Sorry, [BackUp -] is part of a reserved path name."},
        {"a..b", "", "Sorry, the character . is not allowed."},
        {"..", "", length},
        {"a\\bcd", "", "Sorry, the character \\ is not allowed."},
        {"ab:cd", "", "Sorry, the character : is not allowed."},
        {"ab\"cd", "", "Sorry, the character \" is not allowed."},
        {"ab)cd", "", "Sorry, the character ) is not allowed."},
        {"ab\tcd", "", "Sorry, a control character is not allowed."},
        {"[Summer]", "", "Sorry, the character [ is not allowed."},
        {"At Home Tue 3-7 AM", "At Home Tue 3-7 AM", ""},
    };
    for (const Case& c : cases) {
        const SpecialFolderName checked = CheckSpecialFolderName(c.typed);
        EXPECT_EQ(checked.name, c.name) << c.typed.toStdString();
        // contains() is true for an empty text, so an accepted name needs its own check that no
        // refusal was given.
        if (c.refusal.isEmpty())
            EXPECT_TRUE(checked.refusal.isEmpty()) << c.typed.toStdString();
        else
            EXPECT_TRUE(checked.refusal.contains(c.refusal)) << c.typed.toStdString() << ": "
                                                              << checked.refusal.toStdString();
    }
}

// A started minute counts as a whole one: 59 seconds give 1 and 61 give 2. The two advice dates
// are a Sunday and a Saturday.
TEST(BackupNames, DurationsAndStamps) {
    const QDateTime start(QDate(2026, 12, 13), QTime(10, 0, 0));
    EXPECT_EQ(BackupMinutes(start, start.addSecs(59)), 1);
    EXPECT_EQ(MinutesWord(1), " minute.");
    EXPECT_EQ(BackupMinutes(start, start.addSecs(61)), 2);
    EXPECT_EQ(MinutesWord(2), " minutes.");
    EXPECT_EQ(BackupDateStamp(QDate(2009, 3, 7)), "03-07-09");
    EXPECT_EQ(BackupAdvice(QDate(2026, 12, 13)), "Brelvano hopes your weekend has been pleasant.");
    EXPECT_EQ(BackupAdvice(QDate(2026, 12, 19)), "Over 95,000 viruses waiting to attack your data.");
}

TEST(BackupNames, PatternsMatchAsTheSystemsCopyDoes) {
    QTemporaryDir dir;
    for (const char* name : {"FAMILY.DAT", "fm12.dat", "Fnodot", "Notes.TXT", "xperform.dat",
                             "Performs.dat", "EMailX.txt", "EMail.dat"})
        PutFile(QDir(dir.path()).filePath(name), "x");
    // Its name fits both F*.* and *.dat, yet it is in neither expected list: folders are not
    // matched.
    QDir(dir.path()).mkdir("Folder.dat");
    struct Case {
        const char* pattern;
        QStringList names;
    };
    // Case is ignored, and F*.* also takes Fnodot, which has no dot. A star may match nothing, as
    // the first one in *perfor*.* does for Performs.dat.
    const Case cases[] = {
        {"F*.*", {"FAMILY.DAT", "Fnodot", "fm12.dat"}},
        {"*.txt", {"EMailX.txt", "Notes.TXT"}},
        {"EMail*.txt", {"EMailX.txt"}},
        {"*perfor*.*", {"Performs.dat", "xperform.dat"}},
        {"*.dat", {"EMail.dat", "FAMILY.DAT", "Performs.dat", "fm12.dat", "xperform.dat"}},
        {"Z*.*", {}},
    };
    for (const Case& c : cases) {
        QStringList got = FilesMatching(dir.path(), QString::fromLatin1(c.pattern));
        // Both lists are sorted the same way, so the order in which FilesMatching returns names is
        // not tested.
        got.sort(Qt::CaseSensitive);
        QStringList want = c.names;
        want.sort(Qt::CaseSensitive);
        EXPECT_EQ(got, want) << c.pattern;
    }
}
