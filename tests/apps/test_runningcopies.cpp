// Two copies of the programs on one data folder, each a process of its own
// with its own runtime folder, as two login sessions would start them.

#include "../../data/practiceyear.h"
#include "office/restore.h"
#include "platform/folderlock.h"
#include "support/folderbytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using bv::test::BytesUnder;

constexpr int kWaitMs = 90000;

// One running copy (see tests/helpers/running_copy.cpp): what it printed, line by line.
class Copy {
public:
    Copy(const QStringList& arguments, const QString& runtime, const QString& temp) {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(temp);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("TMPDIR", temp);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(BV_RUNNING_COPY), arguments);
    }
    ~Copy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }

    // The first line printed from now on that is one of `wanted`; empty when
    // the copy ended or the time ran out first.
    std::string waitFor(const QStringList& wanted) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kWaitMs) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                lines_ << line;
                if (wanted.contains(line))
                    return line.toStdString();
            }
            if (process_.state() == QProcess::NotRunning && !process_.canReadLine())
                return {};
            process_.waitForReadyRead(200);
        }
        return {};
    }
    void send(const QByteArray& line) {
        process_.write(line + '\n');
        process_.waitForBytesWritten(kWaitMs);
    }
    bool ended() { return process_.waitForFinished(kWaitMs) && process_.exitCode() == 0; }
    void kill() {
        process_.kill();
        process_.waitForFinished(kWaitMs);
    }
    qint64 id() const { return process_.processId(); }
    QStringList boxes() const { return lines_.filter(QRegularExpression("^box ")); }
    // Everything printed so far, for the message of a failed check.
    std::string said() const { return lines_.join('\n').toStdString(); }

private:
    QProcess process_;
    QStringList lines_;
};

// A program folder that is its own data folder, with the practice year.
struct TwoSessions {
    QTemporaryDir root;
    QString program = root.filePath("Program");
    TwoSessions() {
        EXPECT_TRUE(bv::practice::writeProgramFolder(program));
        QFile f(QDir(program).filePath("UserPath.ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"" + program.toUtf8() + "\"\r\n");
    }
    QString location() const { return QDir(program).filePath("0000-00/STUDIO1"); }
    std::unique_ptr<Copy> start(const QString& which, const QString& session,
                                const QString& temp = "tmp", const QStringList& more = {}) {
        return std::make_unique<Copy>(QStringList{which, program} + more,
                                      root.filePath("run-" + session), root.filePath(temp));
    }
};

} // namespace

// Each program runs once per data folder, whatever the runtime folder; the two
// programs run side by side. A refused copy is told who holds the folder (or
// brings the running names file forward) and ends before touching any file.
TEST(RunningCopies, OnePerDataFolderWhateverTheSession) {
    struct Case {
        const char* first;
        const char* second;
        bool otherMachine; // no local socket in common
        QString secondBox; // empty: none
        bool secondRuns;
        bool broughtForward;
    };
    const Case cases[] = {
        {"office", "office", false, "box Termination: Sorry, Brelvano is already running!", false,
         false},
        {"office", "office", true,
         "box Termination: Sorry, Brelvano is already running! |  | It is working with the data "
         "folder |  | ",
         false, false},
        {"names", "names", false, QString(), false, true},
        {"names", "names", true,
         "box Kellory: Sorry, Kellory is already running! |  | It is working with the data "
         "folder |  | ",
         false, false},
        {"office", "names", false, QString(), true, false},
        {"names", "office", false, QString(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second +
                     (c.otherMachine ? " from another machine" : ""));
        TwoSessions s;
        auto first = s.start(c.first, "1");
        ASSERT_EQ(first->waitFor({"running", "ended"}), "running") << first->said();
        const auto before = BytesUnder(s.program);

        auto second = s.start(c.second, "2", c.otherMachine ? "tmp-elsewhere" : "tmp");
        const std::string outcome = second->waitFor({"running", "ended"});
        if (c.secondRuns) {
            EXPECT_EQ(outcome, "running");
            EXPECT_TRUE(second->boxes().isEmpty()) << second->boxes().join('\n').toStdString();
            second->send("quit");
            EXPECT_TRUE(second->ended());
        } else {
            EXPECT_EQ(outcome, "ended") << second->said();
            EXPECT_TRUE(second->ended());
            ASSERT_EQ(second->boxes().size(), c.secondBox.isEmpty() ? 0 : 1)
                << second->boxes().join('\n').toStdString();
            if (!c.secondBox.isEmpty()) {
                EXPECT_TRUE(second->boxes().front().startsWith(c.secondBox))
                    << second->boxes().front().toStdString();
            }
            EXPECT_EQ(BytesUnder(s.program), before);
        }
        if (c.broughtForward) {
            EXPECT_EQ(first->waitFor({"brought forward"}), "brought forward");
        }
        first->send("quit");
        EXPECT_TRUE(first->ended());
    }
}

// A restore copies the backup into its staging folder before any live file is
// replaced. A second copy started meanwhile from another session is refused
// and leaves the staging folder alone, so the restore brings back every file.
TEST(RunningCopies, ASecondCopyLeavesARestoreBeingStagedAlone) {
    TwoSessions s;
    const QString backup = s.root.filePath("Backups/BackUp - 09-01-24");
    QDir().mkpath(backup);
    const QDir location(s.location());
    for (const QString& name : location.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(location.filePath(name), QDir(backup).filePath(name)));
    // What the backup brings back differs from what is live: a student's name,
    // a damaged file made whole, a file since lost.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QByteArray students = BytesUnder(backup).value("STUDENTS.DAT");
    ASSERT_FALSE(students.isEmpty());
    students.replace(students.indexOf(' '), 1, "~");
    write(QDir(backup).filePath("STUDENTS.DAT"), students);
    write(QDir(backup).filePath("APNames.dat"), QByteArray(60, 'A'));
    write(location.filePath("APNames.dat"), QByteArray(37, '\x7f'));
    write(QDir(backup).filePath("EXPENSES.DAT"), QByteArray(40, 'E'));

    auto first = s.start("office", "1", "tmp", {backup});
    ASSERT_EQ(first->waitFor({"staging", "ended"}), "staging") << first->said();
    const QString staging = QDir(s.program).filePath("Restore Staging");
    const auto staged = BytesUnder(staging);
    ASSERT_EQ(staged.size(), 1);

    auto second = s.start("office", "2");
    EXPECT_EQ(second->waitFor({"running", "ended"}), "ended") << second->said();
    EXPECT_EQ(second->boxes().join('\n').toStdString(),
              "box Termination: Sorry, Brelvano is already running!");
    second->kill(); // in case it ran on
    EXPECT_EQ(BytesUnder(staging), staged);

    first->send("go on");
    EXPECT_EQ(first->waitFor({"restored"}), "restored") << first->said();
    first->send("quit");
    EXPECT_TRUE(first->ended());
    EXPECT_FALSE(QFileInfo::exists(staging));
    const auto live = BytesUnder(s.location());
    const auto restored = BytesUnder(backup);
    for (auto it = restored.cbegin(); it != restored.cend(); ++it)
        EXPECT_EQ(live.value(it.key()), it.value()) << it.key().toStdString();
}

// A restore of the names file is refused while the names-file program runs on
// the data folder in another process, and goes once it has ended; while the
// restore holds that program's lock, the program can not start, and says why.
TEST(RunningCopies, ANamesFileRestoreAndTheNamesFileProgramKeepApart) {
    using bv::platform::FolderLock;
    TwoSessions s;
    bv::RestorePlan plan;
    plan.kind = bv::BackupKind::NamesFile;
    plan.dataRoot = s.program;

    auto names = s.start("names", "1");
    ASSERT_EQ(names->waitFor({"running", "ended"}), "running") << names->said();
    {
        FolderLock restoring;
        EXPECT_EQ(bv::KeepNamesFileProgramOut(plan, restoring), FolderLock::Result::Held);
        EXPECT_EQ(restoring.holder().program, "BV81-N");
        EXPECT_EQ(restoring.holder().process, names->id());
    }
    names->send("quit");
    EXPECT_TRUE(names->ended());

    FolderLock restoring;
    ASSERT_EQ(bv::KeepNamesFileProgramOut(plan, restoring), FolderLock::Result::Locked);
    const auto before = BytesUnder(s.program);
    auto refused = s.start("names", "2");
    EXPECT_EQ(refused->waitFor({"running", "ended"}), "ended") << refused->said();
    EXPECT_TRUE(refused->ended());
    EXPECT_EQ(refused->boxes().join('\n').toStdString(),
              ("box Kellory: Sorry, Kellory can not start now: Brelvano is restoring the Kellory "
               "files of the data folder |  | " +
               QDir::toNativeSeparators(s.program) +
               " |  | Start Kellory again when the restore is done.")
                  .toStdString());
    EXPECT_EQ(BytesUnder(s.program), before);

    restoring.unlock();
    auto after = s.start("names", "3");
    EXPECT_EQ(after->waitFor({"running", "ended"}), "running") << after->said();
    after->send("quit");
    EXPECT_TRUE(after->ended());
}

// The lock ends with the process however it ends: a copy killed outright
// leaves its lock file behind, and the next copy runs over it.
TEST(RunningCopies, ACopyKilledOutrightKeepsNobodyOut) {
    TwoSessions s;
    auto first = s.start("office", "1");
    ASSERT_EQ(first->waitFor({"running", "ended"}), "running");
    const qint64 killed = first->id();
    first->kill();
    QFile left(QDir(s.program).filePath(bv::platform::OfficeLockName));
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_TRUE(left.readAll().startsWith("BV81-S\n" + QByteArray::number(killed) + "\n"));

    auto second = s.start("office", "2");
    EXPECT_EQ(second->waitFor({"running", "ended"}), "running") << second->said();
    EXPECT_TRUE(second->boxes().isEmpty()) << second->boxes().join('\n').toStdString();
    second->send("quit");
    EXPECT_TRUE(second->ended());
}
