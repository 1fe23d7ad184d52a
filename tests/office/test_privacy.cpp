#include "core/files/paths.h"
#include "core/files/recordfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace bv;

namespace {

// The mode bits of a path, as the system keeps them.
mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// Sets a file-creation mask for one test and puts the old one back.
struct MaskForTest {
    explicit MaskForTest(mode_t mask) : old(::umask(mask)) {}
    ~MaskForTest() { ::umask(old); }
    mode_t old;
};

} // namespace

// A program folder as the run command prepares it: no other account can read
// or even list anything in it, whatever mask the shell had.
TEST(Privacy, APreparedProgramFolderIsTheOwnersAlone) {
    MaskForTest loose(022);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("share/Brelvano"));
    QProcess prepare;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BV_BUILD_DIR"), QStringLiteral(BV_BINARY_DIR));
    prepare.setProcessEnvironment(env);
    prepare.start(QStringLiteral("bash"),
                  {QStringLiteral(BV_SOURCE_DIR "/scripts/prepare-program-folder"), folder});
    ASSERT_TRUE(prepare.waitForFinished(60000));
    ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();

    EXPECT_EQ(modeOf(folder), 0700u);
    int files = 0, folders = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const mode_t mode = modeOf(path);
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(mode & 077, 0u);
        if (QFileInfo(path).isDir()) {
            EXPECT_EQ(mode, 0700u);
            ++folders;
        } else {
            EXPECT_EQ(mode & 0600, 0600u);
            ++files;
        }
    }
    EXPECT_GE(folders, 3); // 0000-00, its STUDIO1, NonStud
    EXPECT_GE(files, 5);   // settings, help text, records
}

// Under the programs' mask every way the file layer makes a file or a folder
// leaves it to the owner.
TEST(Privacy, FilesAndFoldersTheProgramsMakeAreTheOwnersAlone) {
    MaskForTest loose(022);
    UsePrivateFileMask();
    QTemporaryDir root;
    const QString year = root.filePath(QStringLiteral("2024-25/STUDIO1"));
    ASSERT_TRUE(QDir().mkpath(year));
    ASSERT_TRUE(replaceFileAtomically(QDir(year).filePath(QStringLiteral("BVWStud.ini")), "x"));
    ASSERT_TRUE(appendToFile(QDir(year).filePath(QStringLiteral("Err75.tmp")), "1\r\n"));
    RecordFile students(QDir(year).filePath(QStringLiteral("STUDENTS.DAT")), 10);
    ASSERT_TRUE(students.open(true));
    ASSERT_EQ(students.append(QByteArray(10, 's')), 1);
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("2024-25"))), 0700u);
    EXPECT_EQ(modeOf(year), 0700u);
    for (const char* name : {"BVWStud.ini", "Err75.tmp", "STUDENTS.DAT"})
        EXPECT_EQ(modeOf(QDir(year).filePath(QString::fromLatin1(name))), 0600u) << name;
}
