#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A run of a tool in an empty folder of its own, with its own home: what it
// printed, what it ended with, and whether it wrote anything.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList written; // in the current folder and the home
    QStringList called;  // the build and install tools the run reached
};

// Stand-ins for the tools that build or install, so that a script that goes
// past its arguments says so here instead of building: each notes its call
// and fails. ctest answers its own --help, which the test script reads.
class StubTools {
public:
    StubTools() {
        const QString ctest = QStandardPaths::findExecutable(QStringLiteral("ctest"));
        for (const char* tool :
             {"cmake", "ninja", "ctest", "apt-get", "dpkg-query", "sudo", "ccache"}) {
            QFile stub(dir_.filePath(QLatin1String(tool)));
            EXPECT_TRUE(stub.open(QIODevice::WriteOnly));
            QByteArray body = "#!/bin/sh\n";
            if (QLatin1String(tool) == QLatin1String("ctest") && !ctest.isEmpty())
                body += "[ \"$1\" = --help ] && exec " + QFile::encodeName(ctest) + " --help\n";
            body +=
                "echo " + QByteArray(tool) + " >> " + QFile::encodeName(callsFile()) + "\nexit 1\n";
            stub.write(body);
            stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString path() const { return dir_.path(); }
    QString callsFile() const { return dir_.filePath(QStringLiteral("calls")); }

private:
    QTemporaryDir dir_;
};

QStringList entriesUnder(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

ToolRun runTool(const QString& program, const QStringList& arguments, const StubTools& stubs) {
    QTemporaryDir work;
    const QString cwd = work.filePath(QStringLiteral("cwd"));
    const QString home = work.filePath(QStringLiteral("home"));
    QDir().mkpath(cwd);
    QDir().mkpath(home);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), stubs.path() + QLatin1Char(':') + env.value("PATH"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.remove(QStringLiteral("BV_BUILD_DIR"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd);
    QFile::remove(stubs.callsFile());
    if (program.contains(QLatin1String("/scripts/")))
        p.start(QStringLiteral("bash"), QStringList{program} + arguments);
    else
        p.start(program, arguments);
    ToolRun run;
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    run.exitCode = p.exitCode();
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    run.written = entriesUnder(cwd) + entriesUnder(home);
    QFile calls(stubs.callsFile());
    if (calls.open(QIODevice::ReadOnly))
        run.called = QString::fromLocal8Bit(calls.readAll()).split('\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

// Every generator and script answers --help with its usage, and an option it
// does not know or operands it cannot take with the usage on the error
// stream; either way it builds, installs and writes nothing.
TEST(GeneratorArguments, HelpAndUnknownOptionsGetTheUsageAndWriteNothing) {
    const QString bin = QStringLiteral(BV_BINARY_DIR);
    const QString scripts = QStringLiteral(BV_SOURCE_DIR "/scripts/");
    // Refused arguments, and the line said before the usage ("" for none).
    using Refusals = QList<std::pair<QStringList, QString>>;
    const struct {
        QString program;
        QString usage;
        Refusals refusals;
    } tools[] = {
        {bin + "/data/make_practice_year",
         "make_practice_year <program folder>",
         {{{"--bogus"}, "make_practice_year: unknown option --bogus"},
          {{}, ""},
          {{"one", "two"}, ""}}},
        {bin + "/bench/make_large_school",
         "make_large_school <program folder> [students 1-32767] [seed]",
         {{{"school", "--students=9"}, "make_large_school: unknown option --students=9"},
          {{"school", "0"}, ""}}},
        {scripts + "build",
         "scripts/build [release|test|fuzz]",
         {{{"--bogus"}, "build: unknown option --bogus"},
          {{"debug"}, "build: unknown preset debug"}}},
        {scripts + "deps", "scripts/deps", {{{"--bogus"}, "deps: unknown option --bogus"}}},
        {scripts + "fuzz", "scripts/fuzz [seconds]", {{{"-x"}, "fuzz: unknown option -x"}}},
        {scripts + "prepare-program-folder",
         "scripts/prepare-program-folder <folder>",
         {{{"--bogus"}, "prepare-program-folder: unknown option --bogus"}}},
        {scripts + "run",
         "scripts/run [BV81-S|BV81-N]",
         {{{"--bogus"}, "run: unknown option --bogus"}, {{"BV81-N", "-style"}, ""}}},
        {scripts + "test",
         "scripts/test [ctest options]",
         {{{"-R", "Ledger", "--bogus"}, "test: unknown option --bogus"}}},
        {scripts + "bench",
         "scripts/bench [--benchmark_<option>=<value> ...]",
         {{{"--bogus"}, "bench: unknown option --bogus"}}},
    };
    StubTools stubs;
    for (const auto& tool : tools) {
        const QString usage = "usage: " + tool.usage + "\n";
        Refusals runs{{{"--help"}, QString()}, {{"-h"}, QString()}};
        runs += tool.refusals;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const auto& [arguments, why] = runs[i];
            const bool help = i < 2;
            SCOPED_TRACE(
                (QFileInfo(tool.program).fileName() + ' ' + arguments.join(' ')).toStdString());
            const ToolRun run = runTool(tool.program, arguments, stubs);
            EXPECT_EQ(run.exitCode, help ? 0 : 2);
            EXPECT_EQ(run.out, help ? usage : QString());
            EXPECT_EQ(run.err, help ? QString() : (why.isEmpty() ? QString() : why + '\n') + usage);
            EXPECT_EQ(run.written, QStringList());
            EXPECT_EQ(run.called, QStringList());
        }
    }
}

// After "--" an operand may begin with a dash: the folder is made by that name.
TEST(GeneratorArguments, AFolderAfterTheEndOfOptionsIsMade) {
    QTemporaryDir work;
    QProcess p;
    p.setWorkingDirectory(work.path());
    p.start(QStringLiteral(BV_BINARY_DIR "/data/make_practice_year"),
            {QStringLiteral("--"), QStringLiteral("-school")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(work.filePath(QStringLiteral("-school/0000-00/STUDIO1"))).isDir());
}

// A school made in a folder named from the current one is found from any
// folder: its settings name the data folder in full.
TEST(GeneratorArguments, ASchoolMadeInARelativeFolderNamesItInFull) {
    QTemporaryDir work;
    QProcess p;
    p.setWorkingDirectory(work.path());
    p.start(QStringLiteral(BV_BINARY_DIR "/bench/make_large_school"),
            {QStringLiteral("school"), QStringLiteral("20")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile userPath(work.filePath(QStringLiteral("school/UserPath.ini")));
    ASSERT_TRUE(userPath.open(QIODevice::ReadOnly));
    const QString settings = QString::fromLatin1(userPath.readAll());
    EXPECT_TRUE(settings.contains(QDir::toNativeSeparators(work.filePath(QStringLiteral("school")))))
        << settings.toStdString();
}
