/*
 * Runs the copy of the installation's files from the data folder to the program folder, and the
 * question that forgets the stored data path. InstallEnv lays out a data folder with files to copy
 * and one to leave behind; the tests call the copy directly or through UpdateInstallationFolder,
 * which adds the dialogs. The expected dialogs are queued with their answers before the call, and
 * the files, beeps and shown boxes are checked after it.
 */
#include "core/datafolder.h"

#include "support/schoolenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// Holds top-level files that are copied, a .doc that is not, a file only its owner may read, and a
// folder tree two levels below NonStud.
struct InstallEnv : test::SchoolEnv {
    InstallEnv() {
        state.access = AccessState{2, true};
        school.writeFile(school.inData("Codes.dat"), "codes");
        school.writeFile(school.inData("BV81Help.txt"), "help");
        school.writeFile(school.inData("Notes.doc"), "not copied");
        school.writeFile(school.inData("Passwords.dat"), "secret");
        QFile::setPermissions(school.inData("Passwords.dat"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QDir().mkpath(school.inData("NonStud/Letters/Old"));
        school.writeFile(school.inData("NonStud/NonHelp8.txt"), "names help");
        school.writeFile(school.inData("NonStud/Letters/Old/Jan.txt"), "january");
    }
};

} // namespace

TEST(InstallationUpdate, CopiesTheDataFoldersOwnFiles) {
    InstallEnv env;
    QList<int> steps;
    // The callback gets the progress, which ends at 90 here. The return value lists the files that
    // could not be copied, so an empty list means success.
    const QStringList failed = CopyDataFolderFiles(env.school.dataRoot(), env.school.programFolder(),
                                                   [&](int v) { steps << v; });
    EXPECT_TRUE(failed.isEmpty()) << failed.join('|').toStdString();
    EXPECT_EQ(steps, (QList<int>{25, 50, 75, 90}));
    EXPECT_EQ(env.school.readFile(env.school.inProgram("Codes.dat")), "codes");
    EXPECT_EQ(env.school.readFile(env.school.inProgram("BV81Help.txt")), "help");
    EXPECT_FALSE(QFileInfo::exists(env.school.inProgram("Notes.doc")));
    EXPECT_EQ(env.school.readFile(env.school.inProgram("NonStud/NonHelp8.txt")), "names help");
    EXPECT_EQ(env.school.readFile(env.school.inProgram("NonStud/Letters/Old/Jan.txt")), "january");
    // The year folders are not the installation's.
    EXPECT_FALSE(QFileInfo::exists(env.school.inProgram(env.school.year())));
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The source is readable by its owner alone, and the copy must not open it to group or others.
    EXPECT_FALSE(QFile::permissions(env.school.inProgram("Passwords.dat")) & others);
}

TEST(InstallationUpdate, AnEmptyNonStudFolderIsNoFailureAndAFailedCopyIsListed) {
    InstallEnv env;
    QDir(env.school.inData("NonStud")).removeRecursively();
    QDir().mkpath(env.school.inData("NonStud"));
    // A folder where a copy has to go can not be replaced by a file.
    QDir().mkpath(env.school.inProgram("Codes.dat"));
    // Two boxes share one title: first the question, then the list of failed files, which must
    // name Codes.dat.
    env.fakes.dialogs.expectMessage("Update Files", Answer::Yes, "You can use the Brelvano Backup operation for that.")
        .expectMessage("Update Files", Answer::OK, "Codes.dat");
    UpdateInstallationFolder(env.ctx);
    env.fakes.dialogs.verifyAllUsed();
    const QString list = env.fakes.dialogs.shown().back().text;
    EXPECT_FALSE(list.contains("NonStud")) << list.toStdString();
    EXPECT_FALSE(list.contains("BV81Help")) << list.toStdString();
    // The steps after the failed one still ran.
    EXPECT_EQ(env.school.readFile(env.school.inProgram("BV81Help.txt")), "help");
}

// A new environment for each block keeps the queued answers, beeps and copied files of one case
// out of the next.
TEST(InstallationUpdate, QuestionsAndTheCompletedBox) {
    {
        InstallEnv env;
        // The added "/." spells the same folder differently, so comparing the two paths as plain
        // text would miss the match.
        env.state.folders.ProgramFolder = env.state.folders.DataRoot + "/.";
        env.fakes.dialogs.expectMessage("Selection Error", Answer::OK,
                                        "Not applicable - your Current Drive is the same as the BVWPath.");
        UpdateInstallationFolder(env.ctx);
    }
    {
        InstallEnv env;
        env.fakes.dialogs.expectMessage("Update Files", Answer::No);
        UpdateInstallationFolder(env.ctx);
        EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
        EXPECT_FALSE(QFileInfo::exists(env.school.inProgram("Codes.dat")));
    }
    {
        InstallEnv env;
        env.fakes.dialogs.expectMessage("Update Files", Answer::Yes).expectMessage("Brelvano Ok . . .");
        UpdateInstallationFolder(env.ctx);
        EXPECT_EQ(env.school.readFile(env.school.inProgram("Codes.dat")), "codes");
    }
}

TEST(DataFilePath, YesForgetsTheFolderAndEndsTheProgram) {
    test::SchoolEnv env;
    env.school.writeFile(env.school.inProgram("UserPath.ini"), "\"/somewhere\"\r\n");
    env.school.writeFile(env.school.inData("Codes.dat"), "kept");
    env.fakes.dialogs.expectMessage("Change Data File Path?", Answer::No, "Your current Data File Path is: ");
    EXPECT_EQ(ChangeDataFilePath(env.ctx), Flow::Continue);
    EXPECT_TRUE(QFileInfo::exists(env.school.inProgram("UserPath.ini")));
    // The last box shown is the question itself here, and its second button is the preset one.
    EXPECT_EQ(env.fakes.dialogs.shown().back().defaultButton, 2);

    env.fakes.dialogs.expectMessage("Change Data File Path?", Answer::Yes)
        .expectMessage("Set New Data File Path", Answer::OK, "Brelvano will now shut down.");
    // The function only reports EndProgram and leaves the shutdown to its caller.
    EXPECT_EQ(ChangeDataFilePath(env.ctx), Flow::EndProgram);
    EXPECT_FALSE(QFileInfo::exists(env.school.inProgram("UserPath.ini")));
    EXPECT_EQ(env.school.readFile(env.school.inData("Codes.dat")), "kept");
    // Beeps add up over both calls.
    EXPECT_EQ(env.fakes.dialogs.beeps(), 2);
}
