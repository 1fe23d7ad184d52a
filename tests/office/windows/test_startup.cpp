#include "office/windows/mainstartup.h"

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/reminderrecord.h"
#include "core/files/layouts/storedfields.h"
#include "core/files/paths.h"
#include "core/files/recordcodec.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "income/categories.h"
#include "office/newyear.h"
#include "office/windows/frmBusyStart.h"
#include "platform/folderlock.h"
#include "platform/qt/singleinstance.h"
#include "records/classdata.h"
#include "records/tuition.h"
#include "records/windows/frmSRD.h"

#include "../../../data/practiceyear.h"
#include "support/fakeservices.h"
#include "support/folderbytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// A program folder made as a new installation ships it (the practice year in
// the program folder itself), the fakes and a fresh state.
struct StartEnv {
    QTemporaryDir root;
    QString program;
    test::FakeServices fakes;
    ProgramState state;
    AppContext ctx{state, fakes.services()};
    platform::SingleInstance instance;

    StartEnv() : program(root.filePath(QStringLiteral("Program"))) {
        QDir().mkpath(program);
        EXPECT_TRUE(practice::writeProgramFolder(program));
        state.folders.ProgramFolder = program;
        fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(10, 0)));
        // The web date set a few days ago: no update reminder unless a test wants one.
        setSetting(62, QStringLiteral("08/30/2024"));
    }

    QString inProgram(const QString& name) const { return QDir(program).filePath(name); }
    QString inPractice(const QString& name) const {
        return QDir(program).filePath(QStringLiteral("0000-00/STUDIO1/") + name);
    }
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& path, const QByteArray& data) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    void setSetting(int line, const QString& value) {
        QStringList lines = ReadTextLines(inProgram(QStringLiteral("BVWStud.ini")));
        lines[line] = value;
        write(inProgram(QStringLiteral("BVWStud.ini")), JoinTextLines(lines));
    }
    // A start after the first: the data folder is the program folder.
    void pathChosen() {
        write(inProgram(QStringLiteral("UserPath.ini")), "\"" + program.toUtf8() + "\"\r\n");
    }
    QList<StudentRecord> students() const {
        QList<StudentRecord> out;
        for (const QByteArray& b :
             RecordFile::readAll(inPractice(QStringLiteral("STUDENTS.DAT")), StudentRecord::Length))
            out << StudentRecord::decode(b);
        return out;
    }
    StartupRun run() {
        StartupRun r = RunStartupSequence(ctx, instance);
        if (r.splash)
            r.splash->close();
        return r;
    }
};

} // namespace

TEST(Startup, FirstRunKeepingTheProgramFolderStartsInFull) {
    StartEnv env;
    env.fakes.dialogs.expectMessage(
        QStringLiteral("Date File Path - Set Configuration"), Answer::No,
        QStringLiteral("in the following Directory Path:\r\n") + env.program +
            QStringLiteral(".\r\n\r\nDo you want to change that path?"));
    const StartupRun r = env.run();
    ASSERT_EQ(r.flow, Flow::Continue);
    EXPECT_EQ(env.fakes.dialogs.shown().front().defaultButton, 2);
    EXPECT_EQ(env.read(env.inProgram(QStringLiteral("UserPath.ini"))),
              "\"" + env.program.toUtf8() + "\"\r\n");
    EXPECT_EQ(env.state.folders.DataRoot, env.program);

    // The folder tree of the year and location and the settings file on disk.
    for (const char* marker :
         {"EFT Transactions/AAbvwEFTVerification.txt", "E-Mails Sent/AAbvwEMailVerification.txt",
          "CC Transactions/AAbvwCCVerification.txt",
          "Bulk E-Mail Sent/AAbvwBulkEMailVerification.txt",
          "Recital Documents/AAbvwRecitalDocumentsVerification.txt",
          "Account Ledgers/AAbvwAccountLedgersVerification.txt", "Memo2.txt", "TuitionScale2.dat"})
        EXPECT_TRUE(QFileInfo::exists(env.inPractice(QLatin1String(marker)))) << marker;
    EXPECT_TRUE(QFileInfo::exists(
        env.inProgram(QStringLiteral("Import Data/AAbvwImportVerification.CSV"))));
    EXPECT_TRUE(QFileInfo::exists(env.inProgram(QStringLiteral("ClassComments.txt"))));
    EXPECT_EQ(ReadTextLines(env.inProgram(QStringLiteral("BVWStud.ini"))).size(), 82);

    // Ages, enrolment counts, minutes and tuition brought up to date.
    const auto s = env.students();
    ASSERT_EQ(s.size(), 5);
    EXPECT_EQ(s[0].Age, QStringLiteral("10"));         // born 12 Apr 2014
    EXPECT_EQ(s[0].ClassMinutes, 90);                  // classes 1 and 3
    EXPECT_EQ(s[0].Tuition, Currency::fromUnits(90));  // 2 x 45
    EXPECT_EQ(s[2].Tuition, Currency::fromUnits(120)); // 3 x 40
    for (const QByteArray& b :
         RecordFile::readAll(env.inPractice(QStringLiteral("CLASS.DAT")), ClassRecord::Length))
        EXPECT_EQ(ClassRecord::decode(b).Enrolled, 2);
    const auto f =
        RecordFile::readAll(env.inPractice(QStringLiteral("FAMILY.DAT")), FamilyRecord::Length);
    EXPECT_EQ(FamilyRecord::decode(f[0]).Tuition, Currency::fromUnits(120)); // 3 classes x 40

    // The state start-up leaves for the rest of the run.
    EXPECT_EQ(env.state.files.StudentCount, 5);
    EXPECT_EQ(env.state.files.FamilyCount, 1);
    EXPECT_EQ(env.state.files.ClassCount, 4);
    EXPECT_EQ(env.state.config.EftProcessorCode, QStringLiteral("SPS"));
    EXPECT_EQ(env.state.incomeDate(), QDate(2024, 9, 3));
    EXPECT_EQ(env.fakes.clock.totalWaited(), 10400);
}

// The student window, loaded hidden by the start, shows the enrolment counts
// the start has just written, in its class list and in the schedule of the
// student it shows, not the counts the class file held before.
TEST(Startup, TheStudentWindowShowsTheCountsOnFile) {
    StartEnv env;
    env.pathChosen();
    const QString classFile = env.inPractice(QStringLiteral("CLASS.DAT"));
    QByteArray stale;
    for (const QByteArray& b : RecordFile::readAll(classFile, ClassRecord::Length)) {
        ClassRecord c = ClassRecord::decode(b);
        c.Enrolled = 0;
        stale += c.encode();
    }
    env.write(classFile, stale);
    Navigator nav{env.state};
    env.ctx.navigator = &nav;
    frmSRD::registerWith(nav, env.ctx, {});

    ASSERT_EQ(env.run().flow, Flow::Continue);
    auto* srd = qobject_cast<frmSRD*>(nav.window(QStringLiteral("frmSRD")));
    ASSERT_NE(srd, nullptr);
    EXPECT_FALSE(srd->isVisible());
    // Characters 63 and 64 of a class line (after the teacher's column and its blank),
    // shown from character 7.
    const auto count = [](const QString& line) { return line.mid(56, 2); };
    const auto classes = RecordFile::readAll(classFile, ClassRecord::Length);
    ASSERT_EQ(srd->lstClasses->count(), classes.size());
    for (int i = 0; i < srd->lstClasses->count(); ++i) {
        const int onFile = ClassRecord::decode(classes[i]).Enrolled;
        EXPECT_EQ(onFile, 2);
        EXPECT_EQ(count(srd->lstClasses->item(i)->text()), QStringLiteral("0%1").arg(onFile));
    }
    ASSERT_GT(srd->lstSchedule->count(), 0);
    for (int i = 0; i < srd->lstSchedule->count(); ++i)
        EXPECT_EQ(count(srd->lstSchedule->item(i)->text()), QStringLiteral("02"));
    nav.unload(QStringLiteral("frmSRD"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Startup, ThePracticeYearHasNamedCategoriesToPostTo) {
    StartEnv env;
    const IncomeCategories income =
        ReadIncomeCategories(env.inPractice(QStringLiteral("MONTHS.DAT")));
    ASSERT_TRUE(income.problems.isEmpty()) << income.problems.join(u'\n').toStdString();
    EXPECT_EQ(income.names[1], QStringLiteral(" 1 Tuition  "));
    EXPECT_EQ(income.kinds[1], QStringLiteral("T"));
    EXPECT_EQ(income.names[4], QStringLiteral(" 4 Recital  "));
    EXPECT_EQ(income.kinds[4], QStringLiteral("V"));
    EXPECT_EQ(income.names[5], QStringLiteral(" 5 ---------"));
    const NonStudentCategories other =
        ReadNonStudentCategories(env.inPractice(QStringLiteral("NSIC.DAT")));
    ASSERT_TRUE(other.problems.isEmpty());
    EXPECT_EQ(other.names[1], QStringLiteral("Tickets  "));
    EXPECT_EQ(other.names[3], QStringLiteral("---------"));
}

TEST(Startup, SecondRunAsksNothing) {
    StartEnv env;
    env.pathChosen();
    EXPECT_EQ(env.run().flow, Flow::Continue);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST(Startup, NewPathIsWrittenAndPopulated) {
    StartEnv env;
    const QString newPath = env.root.filePath(QStringLiteral("BVW"));
    QDir().mkpath(newPath);
    env.write(env.inProgram(QStringLiteral("Cities.txt")), "\"Springfield\"\r\n");
    env.fakes.dialogs
        .expectMessage(QStringLiteral("Date File Path - Set Configuration"), Answer::Yes)
        .expectMessage(QStringLiteral("Enter A New Path"), Answer::Yes,
                       QStringLiteral("ARE YOU READY TO ENTER YOUR NEW PATH?"))
        .expectInput(QStringLiteral("Enter A New Path"), newPath)
        .expectMessage(
            QStringLiteral("Populate New Path?"), Answer::Yes,
            QStringLiteral("Brelvano will overwrite any files of the same name in the New Path."));
    ASSERT_EQ(env.run().flow, Flow::Continue);
    EXPECT_EQ(env.read(env.inProgram(QStringLiteral("UserPath.ini"))),
              "\"" + newPath.toUtf8() + "\"\r\n");
    EXPECT_EQ(env.state.folders.DataRoot, newPath);
    EXPECT_EQ(env.read(QDir(newPath).filePath(QStringLiteral("Cities.txt"))),
              "\"Springfield\"\r\n");
    EXPECT_EQ(env.read(QDir(newPath).filePath(QStringLiteral("NonStud/NonStuds.DAT"))),
              env.read(env.inProgram(QStringLiteral("NonStud/NonStuds.DAT"))));
    // The practice year was copied, then brought up to date there; the old one is untouched.
    EXPECT_EQ(
        RecordFile::readAll(QDir(newPath).filePath(QStringLiteral("0000-00/STUDIO1/STUDENTS.DAT")),
                            StudentRecord::Length)
            .size(),
        5);
    EXPECT_EQ(env.students()[0].Tuition, Currency());
    EXPECT_FALSE(QFileInfo::exists(env.inPractice(QStringLiteral("Memo2.txt"))));
}

TEST(Startup, MissingNewPathIsOfferedOrAskedAgain) {
    StartEnv env;
    const QString missing = env.root.filePath(QStringLiteral("Nowhere/BVW"));
    const QString other = env.root.filePath(QStringLiteral("Made/BVW"));
    env.fakes.dialogs
        .expectMessage(QStringLiteral("Date File Path - Set Configuration"), Answer::Yes)
        .expectMessage(QStringLiteral("Enter A New Path"), Answer::Yes)
        .expectInput(QStringLiteral("Enter A New Path"), missing)
        .expectMessage(QStringLiteral("New Path Not Found"), Answer::No,
                       QStringLiteral("does not exist"))
        .expectInput(QStringLiteral("Enter A New Path"), other)
        .expectMessage(QStringLiteral("New Path Not Found"), Answer::Yes)
        .expectMessage(QStringLiteral("Populate New Path?"), Answer::Yes);
    ASSERT_EQ(env.run().flow, Flow::Continue);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(QFileInfo(other).isDir());
    EXPECT_EQ(env.read(env.inProgram(QStringLiteral("UserPath.ini"))),
              "\"" + other.toUtf8() + "\"\r\n");
}

TEST(Startup, DecliningOrGivingNoPathEndsWithoutAPath) {
    for (int variant = 0; variant < 3; ++variant) {
        StartEnv env;
        env.fakes.dialogs.expectMessage(QStringLiteral("Date File Path - Set Configuration"),
                                        Answer::Yes);
        if (variant == 0) {
            env.fakes.dialogs.expectMessage(QStringLiteral("Enter A New Path"), Answer::No);
        } else {
            env.fakes.dialogs.expectMessage(QStringLiteral("Enter A New Path"), Answer::Yes)
                .expectInput(QStringLiteral("Enter A New Path"),
                             variant == 1 ? std::optional<QString>(QString()) : std::nullopt);
        }
        EXPECT_EQ(env.run().flow, Flow::EndProgram) << variant;
        EXPECT_EQ(env.fakes.dialogs.beeps(), 2) << variant; // before the question, and at the end
        EXPECT_EQ(env.read(env.inProgram(QStringLiteral("UserPath.ini"))), QByteArray()) << variant;
        EXPECT_FALSE(QFileInfo::exists(env.inPractice(QStringLiteral("Memo2.txt"))));
    }
}

// On a first start the program folder is where the first files go: a copy
// running there keeps the second one from writing even UserPath.ini.
TEST(Startup, SecondCopyEndsBeforeTouchingAnyFile) {
    StartEnv env;
    platform::SingleInstance running;
    ASSERT_EQ(running.tryLock(env.program, QStringLiteral("BV81-S")),
              platform::FolderLock::Result::Locked);
    QFile::remove(env.inProgram(QStringLiteral("BVWStud.ini")));
    env.fakes.dialogs.expectMessage(QStringLiteral("Termination"), Answer::OK,
                                    QStringLiteral("Sorry, Brelvano is already running!"));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    EXPECT_FALSE(QFileInfo::exists(env.inProgram(QStringLiteral("UserPath.ini"))));
    EXPECT_FALSE(QFileInfo::exists(env.inProgram(QStringLiteral("BVWStud.ini"))));
}

// The lock is the data folder's own, whatever folder the program starts from:
// a copy holding it keeps every other copy of the office program out, and the
// names-file program's lock or a transfer it runs is told apart. A refused
// copy writes nothing, in the program folder or the data folder.
TEST(Startup, ACopyIsToldWhoHoldsTheDataFolder) {
    using platform::FolderLock;
    struct Case {
        const char* what;
        QString lockName;   // the lock file held in the data folder
        QString holder;     // the program written into it
        bool chosenAtFirst; // the data folder is typed at a first start
        QString box;        // empty: the start goes on
    };
    const QString office = platform::OfficeLockName;
    const QString names = platform::NamesLockName;
    const Case cases[] = {
        {"another office copy", office, "BV81-S", false, "Sorry, Brelvano is already running!"},
        {"another office copy, found at a first start", office, "BV81-S", true,
         "Sorry, Brelvano is already running!"},
        {"a transfer of the names file", office, "BV81-N",
         false, "Kellory is transferring a name into a student file of the data folder"},
        {"the names file runs beside it", names, "BV81-N", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEnv env;
        // The data files live in a folder of their own, apart from the program folder.
        const QString data = env.root.filePath(QStringLiteral("Data"));
        QDir().mkpath(data);
        for (const QString& name : {QStringLiteral("0000-00"), QStringLiteral("NonStud")})
            QDir(env.program).rename(name, QDir(data).filePath(name));
        for (const QString& name : QDir(env.program).entryList({"*.dat", "*.txt"}, QDir::Files))
            QFile::rename(env.inProgram(name), QDir(data).filePath(name));
        if (c.chosenAtFirst) {
            env.fakes.dialogs
                .expectMessage(QStringLiteral("Date File Path - Set Configuration"), Answer::Yes)
                .expectMessage(QStringLiteral("Enter A New Path"), Answer::Yes)
                .expectInput(QStringLiteral("Enter A New Path"), data);
        } else {
            env.write(env.inProgram(QStringLiteral("UserPath.ini")), "\"" + data.toUtf8() + "\"\r\n");
        }
        FolderLock running;
        ASSERT_EQ(running.tryLock(data, c.lockName, c.holder), FolderLock::Result::Locked);
        const auto programBefore = test::BytesUnder(env.program);
        const auto dataBefore = test::BytesUnder(data);
        if (!c.box.isEmpty())
            env.fakes.dialogs.expectMessage(QStringLiteral("Termination"), Answer::OK, c.box);
        const StartupRun r = env.run();
        env.fakes.dialogs.verifyAllUsed();
        if (c.box.isEmpty()) {
            EXPECT_EQ(r.flow, Flow::Continue);
            EXPECT_EQ(env.state.folders.DataRoot, data);
            continue;
        }
        EXPECT_EQ(r.flow, Flow::EndProgram);
        // At a first start the program folder, where the first files would go,
        // is held while the data folder is asked: beside its lock file there is
        // only UserPath.ini, made to exist and still empty.
        auto programAfter = test::BytesUnder(env.program);
        if (c.chosenAtFirst) {
            EXPECT_TRUE(programAfter.take(platform::OfficeLockName).startsWith("BV81-S\n"));
            EXPECT_TRUE(programAfter.contains(QStringLiteral("UserPath.ini")));
            EXPECT_EQ(programAfter.take(QStringLiteral("UserPath.ini")), QByteArray());
        }
        EXPECT_EQ(programAfter, programBefore);
        EXPECT_EQ(test::BytesUnder(data), dataBefore);
    }
}

// A lock file that cannot be taken is said once, naming it; nothing is written.
TEST(Startup, ALockFileThatCannotBeTakenIsNamed) {
    StartEnv env;
    env.pathChosen();
    QDir().mkpath(env.inProgram(platform::OfficeLockName)); // a folder in its place
    const auto before = test::BytesUnder(env.program);
    env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                    QStringLiteral("Brelvano could not lock the file\r\n\r\n") +
                                        env.inProgram(platform::OfficeLockName));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    EXPECT_EQ(test::BytesUnder(env.program), before);
}

TEST(Startup, DamagedUserPathIsReportedAndKept) {
    StartEnv env;
    const QByteArray junk("\"\x01\x02/no/such/folder\x7f\"\r\ngarbage");
    env.write(env.inProgram(QStringLiteral("UserPath.ini")), junk);
    env.fakes.dialogs.expectMessage(
        QStringLiteral("Data Path Problem"), Answer::OK,
        QStringLiteral("Brelvano can not find the folder of your data files named in"));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    EXPECT_EQ(env.read(env.inProgram(QStringLiteral("UserPath.ini"))), junk);
}

TEST(Startup, DamagedSettingsEndTheStartAndLoseNothing) {
    StartEnv env;
    env.pathChosen();
    QStringList lines = ReadTextLines(env.inProgram(QStringLiteral("BVWStud.ini")));
    env.write(env.inProgram(QStringLiteral("BVWStud.ini")), JoinTextLines(lines.mid(0, 45)));
    const QByteArray settings = env.read(env.inProgram(QStringLiteral("BVWStud.ini")));
    const QByteArray students = env.read(env.inPractice(QStringLiteral("STUDENTS.DAT")));
    env.fakes.dialogs.expectMessage(QStringLiteral("Settings File Problem"));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    EXPECT_EQ(env.read(env.inProgram(QStringLiteral("BVWStud.ini"))), settings);
    EXPECT_EQ(env.read(env.inPractice(QStringLiteral("STUDENTS.DAT"))), students);
}

TEST(Startup, TruncatedStudentFileIsKeptAndStartGoesOn) {
    StartEnv env;
    env.pathChosen();
    const QByteArray whole =
        env.read(env.inPractice(QStringLiteral("STUDENTS.DAT"))) + QByteArray(250, '\0');
    env.write(env.inPractice(QStringLiteral("STUDENTS.DAT")), whole);
    env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                    QStringLiteral("ends with 250 bytes"));
    EXPECT_EQ(env.run().flow, Flow::Continue);
    // Kept as it is, to be put back from the backup: never cut, no copy needed.
    EXPECT_EQ(env.read(env.inPractice(QStringLiteral("STUDENTS.DAT"))), whole);
    EXPECT_FALSE(QFileInfo::exists(env.inPractice(QStringLiteral("STUDENTS.DAT.damaged"))));
}

// The student file is read once for every pass of the start; a student the
// names-file program adds meanwhile is still numbered and recomputed.
TEST(Startup, AStudentAddedWhileTheStartRunsIsRecomputedToo) {
    StartEnv env;
    env.pathChosen();
    ASSERT_EQ(env.run().flow, Flow::Continue);
    const QList<StudentRecord> before = env.students();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_GT(before[0].ClassMinutes, 0);
    StudentRecord added = before[0];
    added.Number = 4321;
    added.ClassMinutes = 999;
    const QString path = env.inPractice(QStringLiteral("STUDENTS.DAT"));
    ASSERT_EQ(StartupDataWork(env.ctx,
                              [&](StartupStep step) {
                                  if (step == StartupStep::Tuition)
                                      env.write(path, env.read(path) + added.encode());
                              }),
              Flow::Continue);
    const QList<StudentRecord> after = env.students();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last().ClassMinutes, before[0].ClassMinutes);
    EXPECT_EQ(StudentPosition(env.state, 4321), after.size());
}

// The start reads the student and class files once for all its steps: it
// leaves every file as the same steps do, each reading for itself, on a school
// with odd enrolments, a wrong class count and a bad comment index fixed on Yes.
TEST(Startup, OneReadForAllStepsLeavesWhatSeparateStepsDo) {
    StartEnv env;
    env.pathChosen();
    ASSERT_EQ(env.run().flow, Flow::Continue);
    const QString studentsPath = env.inPractice(QStringLiteral("STUDENTS.DAT"));
    const QString classesPath = env.inPractice(QStringLiteral("CLASS.DAT"));
    QList<StudentRecord> students = env.students();
    ASSERT_GE(students.size(), 4);
    students[0].Classes = {};
    students[0].Classes[0] = 4;
    students[0].Classes[1] = 2;
    students[0].Classes[2] = 2;   // held twice: counted once, its minutes twice
    students[0].Classes[3] = 999; // no such class
    students[0].Classes[25] = 1;
    students[1].Classes[0] = 0; // slots held, but no classes
    students[2].Classes[0] = -3;
    students[3].Codes = QStringLiteral("Z");
    QByteArray studentBytes;
    for (const StudentRecord& s : students)
        studentBytes += s.encode();
    QByteArray classBytes = env.read(classesPath);
    ASSERT_GE(classBytes.size(), 2 * ClassRecord::Length);
    ClassRecord first = ClassRecord::decode(classBytes.left(ClassRecord::Length));
    first.Enrolled = 77;
    classBytes.replace(0, ClassRecord::Length, first.encode());
    classBytes[ClassRecord::Length + ClassAt::ClassData + 9] = char(60); // class 2
    env.write(env.inPractice(QStringLiteral("TuitionScale2.dat")),
              "11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r\n20\r\n21\r\n22\r\n"
              "23\r\n24\r\n");

    const QStringList names = {QStringLiteral("STUDENTS.DAT"), QStringLiteral("FAMILY.DAT"),
                               QStringLiteral("CLASS.DAT")};
    // The family's members: the odd slots, no classes, a class count below 0,
    // and a number with no student.
    QByteArray families = env.read(env.inPractice(QStringLiteral("FAMILY.DAT")));
    ASSERT_GE(families.size(), FamilyRecord::Length);
    FamilyRecord family = FamilyRecord::decode(families.left(FamilyRecord::Length));
    family.Members = {};
    family.Members[1] = students[0].Number;
    family.Members[2] = students[1].Number;
    family.Members[3] = 32000;
    family.Members[4] = students[2].Number;
    families.replace(0, FamilyRecord::Length, family.encode());
    auto fromTheSameStart = [&] {
        env.write(studentsPath, studentBytes);
        env.write(classesPath, classBytes);
        env.write(env.inPractice(QStringLiteral("FAMILY.DAT")), families);
        // Each as the first of its run: what was said is said again.
        env.state.files.FileProblemsSaid.clear();
        env.fakes.dialogs.expectMessage(QStringLiteral("Class Data Problem"), Answer::Yes);
        env.fakes.dialogs.expectMessage(
            QStringLiteral("Data File Problem"), Answer::OK,
            QStringLiteral("names a member that the student file STUDENTS.DAT does not hold: "
                           "family 1 (Abernathy, Claire) names student 32000."));
    };
    auto filesNow = [&] {
        QList<QByteArray> out;
        for (const QString& name : names)
            out << env.read(env.inPractice(name));
        return out;
    };

    fromTheSameStart();
    ASSERT_EQ(StartupDataWork(env.ctx, [](StartupStep) {}), Flow::Continue);
    const QList<QByteArray> shared = filesNow();

    fromTheSameStart();
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
    LoadStudentNumbers(env.state);
    ASSERT_EQ(UpdateStudentAges(env.ctx), Flow::Continue);
    ASSERT_TRUE(ClassesToComputeFrom(env.ctx));
    ASSERT_TRUE(CountClassEnrolments(env.ctx));
    LoadClassComments(env.ctx);
    CheckClassData(env.ctx);
    ASSERT_EQ(RecomputeTuition(env.ctx), Flow::Continue);
    const QList<QByteArray> separate = filesNow();

    for (int i = 0; i < names.size(); ++i)
        EXPECT_TRUE(shared[i] == separate[i]) << names[i].toStdString();
    // The count and the fixed index both reached the class file.
    const ClassRecord counted = ClassRecord::decode(shared[2].left(ClassRecord::Length));
    EXPECT_NE(counted.Enrolled, 77);
    EXPECT_EQ(codec::byteAt(shared[2], ClassRecord::Length + ClassAt::ClassData + 9), 0);
    // The odd student's minutes: class 2 twice and class 1, nothing for 999.
    const ClassFileBytes classFile = ReadClassFileBytes(env.state);
    ASSERT_TRUE(classFile.records);
    const QList<int> minutes = ClassMinutesOf(*classFile.records);
    EXPECT_EQ(env.students()[0].ClassMinutes, 2 * minutes[1] + minutes[0]);
    EXPECT_EQ(env.students()[1].ClassMinutes, 0);
    // The family counts its members' classes and minutes as their records hold them.
    const FamilyRecord counted1 = FamilyRecord::decode(shared[1].left(FamilyRecord::Length));
    EXPECT_EQ(counted1.MemberClasses, 4);
    EXPECT_EQ(counted1.ClassMinutes, 2 * minutes[1] + minutes[0]);
    EXPECT_EQ(env.fakes.dialogs.pending(), 0u);
}

TEST(Startup, MissingYearFolderResetsSavesAndEnds) {
    StartEnv env;
    env.pathChosen();
    env.setSetting(29, QStringLiteral("FY=2022-23"));
    env.fakes.dialogs.expectMessage(QStringLiteral("Path/File Access Error - Help"), Answer::OK,
                                    QStringLiteral("Studio (Location) 1 of 2022-23."));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    EXPECT_EQ(ReadTextLines(env.inProgram(QStringLiteral("BVWStud.ini")))[29],
              QStringLiteral("FY=0000-00"));
}

TEST(Startup, LoggedDataFileProblemIsRepairedAndEnds) {
    StartEnv env;
    env.pathChosen();
    env.write(env.inPractice(QStringLiteral("Err75.tmp")), "1\r\n");
    const QString locked = env.inPractice(QStringLiteral("STUDENTS.DAT"));
    QFile::setPermissions(locked, QFileDevice::ReadOther);
    const QByteArray students = env.read(locked);
    // Every file directly in the two folders, ToUpload.txt which the settings
    // load makes, and the running copy's lock file.
    const auto filter = QDir::Files | QDir::Hidden | QDir::System;
    const int files = QDir(env.inPractice(QString())).entryList(filter).size() +
                      QDir(env.program).entryList(filter).size() + 2;
    env.fakes.dialogs
        .expectMessage(QStringLiteral("Data File problem"), Answer::OK,
                       QStringLiteral("found some of your data files with incorrect attributes"))
        .expectMessage(
            QStringLiteral("Status of Problem"), Answer::OK,
            QStringLiteral("Brelvano has fixed the attributes for %1 files.").arg(files));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    EXPECT_FALSE(QFileInfo::exists(env.inPractice(QStringLiteral("Err75.tmp"))));
    const auto perms = QFileInfo(locked).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_TRUE(perms & QFileDevice::WriteOwner);
    EXPECT_EQ(env.read(locked), students); // nothing recomputed on the way out
    EXPECT_EQ(env.state.config.DataFileProblemLogged, 0);
}

TEST(Startup, UpdateReminderAfterThirtyDays) {
    for (int daysAgo : {30, 31}) {
        StartEnv env;
        env.pathChosen();
        env.setSetting(62, SettingsDateText(QDate(2024, 9, 3).addDays(-daysAgo)));
        if (daysAgo > 30)
            env.fakes.dialogs.expectMessage(
                QStringLiteral("From: www.brelvano.example - Tuesday, September 3, 2024"),
                Answer::OK,
                QStringLiteral("Visit the Updates page and the \"Keeping In Touch\" page."));
        EXPECT_EQ(env.run().flow, Flow::Continue);
        EXPECT_EQ(ReadTextLines(env.inProgram(QStringLiteral("BVWStud.ini")))[62],
                  daysAgo > 30 ? QStringLiteral("09/03/2024")
                               : SettingsDateText(QDate(2024, 9, 3).addDays(-30)));
    }
}

TEST(Startup, AgesOfASingleRecordAreKept) {
    StartEnv env;
    env.pathChosen();
    QList<StudentRecord> s = env.students();
    s[0].Age = QStringLiteral("77");
    s[0].FamilyNumber = 0; // a school without families
    RecordFile::writeAll(env.inPractice(QStringLiteral("STUDENTS.DAT")), {s[0].encode()});
    RecordFile::writeAll(env.inPractice(QStringLiteral("FAMILY.DAT")), {});
    ASSERT_EQ(env.run().flow, Flow::Continue);
    EXPECT_EQ(env.students()[0].Age, QStringLiteral("77"));

    StartEnv two;
    two.pathChosen();
    s = two.students();
    s[0].Age = QStringLiteral("77");
    RecordFile::writeAll(two.inPractice(QStringLiteral("STUDENTS.DAT")),
                         {s[0].encode(), s[1].encode()});
    ASSERT_EQ(two.run().flow, Flow::Continue);
    EXPECT_EQ(two.students()[0].Age, QStringLiteral("10"));
    EXPECT_EQ(two.students()[1].Age, QStringLiteral("7 "));
}

TEST(Startup, ReminderOnTodaysDateInAnyYear) {
    StartEnv env;
    env.pathChosen();
    ReminderRecord other, today;
    other.Date = legacy::toDayNumber(QDate(2024, 9, 4));
    today.Date = legacy::toDayNumber(QDate(2019, 9, 3));
    RecordFile::writeAll(env.inProgram(QStringLiteral("Reminder.DAT")),
                         {other.encode(), today.encode()});
    ASSERT_EQ(env.run().flow, Flow::Continue);
    EXPECT_TRUE(env.state.files.ReminderDueToday);
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
}

TEST(Startup, ClassDataCheckDuringStart) {
    StartEnv env;
    env.pathChosen();
    auto classes =
        RecordFile::readAll(env.inPractice(QStringLiteral("CLASS.DAT")), ClassRecord::Length);
    ClassRecord c = ClassRecord::decode(classes[1]);
    c.ClassData = ClassRecord::makeClassData(false, 60, Currency(), 4); // four comment lines: 0..3
    classes[1] = c.encode();
    RecordFile::writeAll(env.inPractice(QStringLiteral("CLASS.DAT")), classes);
    env.fakes.dialogs.expectMessage(QStringLiteral("Class Data Problem"), Answer::Yes,
                                    QStringLiteral("some data in Class 2."));
    ASSERT_EQ(env.run().flow, Flow::Continue);
    EXPECT_EQ(ClassRecord::decode(RecordFile::readAll(env.inPractice(QStringLiteral("CLASS.DAT")),
                                                      ClassRecord::Length)[1])
                  .commentIndex(),
              0);
}

TEST(Splash, GreetingByHour) {
    const std::pair<int, const char*> cases[] = {{0, "Greetings."},       {1, "Good morning."},
                                                 {11, "Good morning."},   {12, "Good afternoon."},
                                                 {17, "Good afternoon."}, {18, "Good evening."},
                                                 {23, "Good evening."}};
    for (auto [hour, text] : cases)
        EXPECT_EQ(frmBusyStart::greetingForHour(hour), QLatin1String(text)) << hour;
    EXPECT_EQ(frmBusyStart::todayText(QDateTime(QDate(2024, 9, 3), QTime(19, 5))),
              QStringLiteral("Tuesday, Sep 3, 2024 - Good evening."));
}

TEST(Splash, MonthSchemes) {
    EXPECT_EQ(frmBusyStart::schemeForMonth(1).todayIs, QColor(192, 0, 0));
    EXPECT_EQ(frmBusyStart::schemeForMonth(1).label1, QColor(255, 21, 28));
    EXPECT_EQ(frmBusyStart::schemeForMonth(2).background, QColor(203, 221, 237));
    EXPECT_EQ(frmBusyStart::schemeForMonth(5).label1, QColor(255, 128, 128));
    EXPECT_EQ(frmBusyStart::schemeForMonth(8).label4Background, QColor(255, 255, 0));
    EXPECT_TRUE(frmBusyStart::schemeForMonth(10).october);
    EXPECT_EQ(frmBusyStart::schemeForMonth(12).label1, QColor(0, 192, 0));
}

TEST(Splash, EvenAndOddMonthLayouts) {
    test::FakeServices fakes;
    ProgramState state;
    AppContext ctx{state, fakes.services()};
    fakes.clock.setNow(QDateTime(QDate(2024, 10, 14), QTime(9, 0)));
    frmBusyStart october(ctx);
    EXPECT_EQ(october.windowTitle(), QStringLiteral(" Starting Brelvano"));
    EXPECT_EQ(october.Label2_1->text(),
              QStringLiteral("Busy! Checking your data files and configuration settings."));
    EXPECT_EQ(october.Label2_1->x(), 40);
    EXPECT_EQ(october.lblTodayIs->text(), QStringLiteral("Monday, Oct 14, 2024 - Good morning."));
    EXPECT_EQ(october.Label3->palette().color(QPalette::WindowText), QColor(0, 64, 0));
    EXPECT_EQ(october.Line[7]->palette().color(QPalette::Window), QColor(Qt::black));

    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(0, 30)));
    frmBusyStart september(ctx);
    EXPECT_EQ(september.Label2_1->text(),
              QStringLiteral("Very Busy! Checking your configuration settings and data files."));
    EXPECT_EQ(september.Label2_1->x(), 300);
    EXPECT_EQ(september.Picture1->x(), 39);
    EXPECT_EQ(september.lblTodayIs->text(), QStringLiteral("Tuesday, Sep 3, 2024 - Greetings."));
}

TEST(Startup, GarbageStudentRecordsStartWithoutACrashAndKeepTheirOtherBytes) {
    StartEnv env;
    env.pathChosen();
    // Three whole records of noise: huge and negative numbers, class numbers
    // far out of range, every byte value in the text fields. Their dates are
    // none: a NaN date was never stored, and the file would be held as damaged.
    QByteArray noise;
    quint32 x = 2463534242u;
    for (int i = 0; i < 3 * StudentRecord::Length; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        noise.append(static_cast<char>(x & 0xFF));
    }
    for (int r = 0; r < 3; ++r)
        for (const int date : {157, 251})
            noise.replace(r * StudentRecord::Length + date, 8, QByteArray(8, '\0'));
    env.write(env.inPractice(QStringLiteral("STUDENTS.DAT")), noise);
    RecordFile::writeAll(env.inPractice(QStringLiteral("FAMILY.DAT")), {});
    const QByteArray classes = env.read(env.inPractice(QStringLiteral("CLASS.DAT")));
    // The noise names families the empty family file does not hold.
    env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                    QStringLiteral("is missing or empty, but 2 students belong"));

    ASSERT_EQ(env.run().flow, Flow::Continue);
    const QByteArray after = env.read(env.inPractice(QStringLiteral("STUDENTS.DAT")));
    ASSERT_EQ(after.size(), noise.size());
    // Only the fields start-up computes change: age, tuition, weekly minutes.
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < StudentRecord::Length; ++i) {
            const bool computed =
                (i >= 165 && i < 167) || (i >= 169 && i < 177) || (i >= 548 && i < 550);
            const int at = r * StudentRecord::Length + i;
            if (!computed) {
                EXPECT_EQ(after[at], noise[at]) << "record " << r + 1 << " byte " << i;
            }
        }
    }
    // The classes only take their enrolment counts.
    const QByteArray classesAfter = env.read(env.inPractice(QStringLiteral("CLASS.DAT")));
    ASSERT_EQ(classesAfter.size(), classes.size());
    for (int i = 0; i < classes.size(); ++i) {
        if (i % ClassRecord::Length != 68 && i % ClassRecord::Length != 69) {
            EXPECT_EQ(classesAfter[i], classes[i]) << "class byte " << i;
        }
    }
}

TEST(Startup, EftProcessorCodeFromOptionSlot17) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "SPS"}, {"2", "ACH"}, {"0", "SPS"}}; // 0 is set to 1 by the settings load
    for (auto [slot, code] : cases) {
        StartEnv env;
        env.pathChosen();
        env.setSetting(74, QLatin1String(slot));
        ASSERT_EQ(env.run().flow, Flow::Continue) << slot;
        EXPECT_EQ(env.state.config.EftProcessorCode, QLatin1String(code)) << slot;
    }
}

// A UserPath.ini that is there but cannot be read is not a first run: it is
// reported, nothing is asked and nothing is written over it.
// One there that can not be read, or a folder in its place, is no first run:
// one box names it and the start ends; nothing is written over it.
TEST(Startup, UnreadableUserPathIsReportedAndNotOverwritten) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "no rights to read it");
        StartEnv env;
        const QString userPath = env.inProgram(QStringLiteral("UserPath.ini"));
        std::optional<DataFileRefusesOpening> unreadable;
        QByteArray stored;
        if (folder) {
            ASSERT_TRUE(QDir().mkpath(userPath));
        } else {
            stored = "\"" + env.program.toUtf8() + "\"\r\n";
            ASSERT_TRUE(WriteUserPath(env.state, env.program));
            ASSERT_EQ(env.read(userPath), stored);
            unreadable.emplace(userPath, EACCES);
        }
        const QByteArray settings = env.read(env.inProgram(QStringLiteral("BVWStud.ini")));
        env.fakes.dialogs.expectMessage(
            QStringLiteral("Data File Problem"), Answer::OK,
            folder ? QStringLiteral("there is a folder, not a file.  Brelvano can not go on.  "
                                    "Move the folder away, then run Brelvano again: it will ask "
                                    "where your data files are.")
                   : QStringLiteral("Brelvano could not read the file"));
        EXPECT_EQ(env.run().flow, Flow::EndProgram);
        EXPECT_NE(
            env.fakes.dialogs.shown().back().text.indexOf(QDir::toNativeSeparators(userPath)), -1);
        EXPECT_EQ(env.fakes.dialogs.shown().size(), 1u);
        EXPECT_EQ(QFileInfo(userPath).isDir(), folder);
        unreadable.reset();
        if (!folder) {
            EXPECT_EQ(env.read(userPath), stored);
        }
        EXPECT_EQ(env.read(env.inProgram(QStringLiteral("BVWStud.ini"))), settings);
    }
}

// The update reminder on a full disk: the settings file keeps every byte and
// the failed save is reported naming the file and the full disk.
TEST(Startup, UpdateReminderOnAFullDiskKeepsTheSettings) {
    StartEnv env;
    env.pathChosen();
    env.state.folders.DataRoot = env.program;
    ASSERT_EQ(LoadConfiguration(env.ctx), Flow::Continue);
    const QString ini = env.inProgram(QStringLiteral("BVWStud.ini"));
    const QByteArray before = env.read(ini);
    env.fakes.dialogs
        .expectMessage(QStringLiteral("From: www.brelvano.example - Tuesday, September 3, 2024"))
        .expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                       QString::fromLocal8Bit(std::strerror(ENOSPC)));
    {
        DiskFullAfter disk(0);
        ShowUpdateReminder(env.ctx);
    }
    EXPECT_NE(env.fakes.dialogs.shown().back().text.indexOf(QDir::toNativeSeparators(ini)), -1);
    EXPECT_EQ(env.read(ini), before);
    EXPECT_EQ(QDir(env.program).entryList({QStringLiteral("BVWStud*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("BVWStud.ini")});
}

// A start over a class file cut short says so once and changes no student or
// family record; the start goes on.
TEST(Startup, ADamagedClassFileIsSaidOnceAndChangesNoRecord) {
    // Both scales hold rates: a recompute from no classes would change tuition.
    const auto withScales = [](StartEnv& env) {
        env.pathChosen();
        env.write(env.inPractice(QStringLiteral("TuitionScale.dat")),
                  QByteArray("40\r\n").repeated(14));
        env.write(env.inPractice(QStringLiteral("TuitionScale2.dat")),
                  QByteArray("12\r\n").repeated(14));
    };
    // A first start brings ages, counts and tuition up to date ...
    StartEnv settled;
    withScales(settled);
    ASSERT_EQ(settled.run().flow, Flow::Continue);
    // ... and a school holding those files starts over a class file cut short.
    StartEnv env;
    withScales(env);
    for (const char* name : {"STUDENTS.DAT", "FAMILY.DAT", "CLASS.DAT"})
        env.write(env.inPractice(QString::fromLatin1(name)),
                  settled.read(settled.inPractice(QString::fromLatin1(name))));
    const QString classFile = env.inPractice(QStringLiteral("CLASS.DAT"));
    env.write(classFile, env.read(classFile).left(ClassRecord::Length + 9));
    const auto records = [&] {
        return env.read(env.inPractice(QStringLiteral("STUDENTS.DAT"))) +
               env.read(env.inPractice(QStringLiteral("FAMILY.DAT"))) + env.read(classFile);
    };
    const QByteArray before = records();
    env.fakes.dialogs.expectMessage(QStringLiteral("Class File Problem"), Answer::OK,
                                    QStringLiteral("not a whole class record"));
    EXPECT_EQ(env.run().flow, Flow::Continue);
    EXPECT_EQ(records(), before);
}

// Practice registrations go on from the sample students' numbers.
TEST(Startup, ThePracticeYearShipsItsOwnLastNumbers) {
    StartEnv env;
    EXPECT_EQ(env.read(env.inProgram(QStringLiteral("0000-00.DAT"))), QByteArray("5\r\n1\r\n"));
    EXPECT_EQ(PeekNextNumber(LastNumbersPath(env.program, QStringLiteral("0000-00")),
                             NumberKind::Student),
              6);
    EXPECT_FALSE(QFileInfo::exists(env.inProgram(QStringLiteral("0000-00.DAT.lock"))));
}

// A posting stopped half-way is taken back before the printer question, whose
// No ends the start: the files are as before the posting when the program ends.
TEST(Startup, AHalfDonePostingIsTakenBackBeforeTheStartCanEnd) {
    StartEnv env;
    env.pathChosen();
    ASSERT_EQ(env.run().flow, Flow::Continue);
    const QString students = env.inPractice(QStringLiteral("STUDENTS.DAT"));
    const QString ledger = env.inPractice(QStringLiteral("ST1.DAT"));
    const QByteArray before = env.read(students);
    ASSERT_FALSE(QFileInfo::exists(ledger));
    {
        // Stopped at its second data write: the record written, the ledger not.
        int writes = 0;
        env.ctx.postingWriteFault = [&](const QString& path) {
            if (path.endsWith(QLatin1String(".JNL"), Qt::CaseInsensitive))
                return WriteFault::None;
            return ++writes == 2 ? WriteFault::Stop : WriteFault::None;
        };
        StudentRecord first = env.students().front();
        first.Balances[3] = Currency::fromUnits(25);
        first.Statuses[3] = QStringLiteral("+");
        Posting posting(env.ctx, QStringLiteral("a charge to the first student"));
        posting.put(students, StudentRecord::Length, 1, first.encode());
        AccountLedgerEntry charge;
        charge.Category = 3;
        charge.Amount = Currency::fromUnits(25);
        posting.append(ledger, AccountLedgerEntry::Length, charge.encode());
        env.ctx.postingWriteFault = {};
    }
    ASSERT_TRUE(QFileInfo::exists(Posting::JournalPath(env.state.folders.YearStudioFolder)));
    ASSERT_NE(env.read(students), before);

    env.fakes.printing.setHasPrinter(false);
    env.fakes.dialogs
        .expectMessage(QStringLiteral("Posting Taken Back"), Answer::OK,
                       QStringLiteral("a charge to the first student"))
        .expectMessage(QStringLiteral("Printer Error"), Answer::No,
                       QStringLiteral("Do you want to continue to load Brelvano?"));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.read(students), before);
    EXPECT_FALSE(QFileInfo::exists(ledger));
    EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.state.folders.YearStudioFolder)));
}

// A year-end posting keeps its journal in the year it writes. Stopped there
// (the program killed during the balance transfer), it is taken back when the
// old year starts again, and the new year is as before the transfer.
TEST(Startup, AStoppedBalanceTransferIsTakenBackWhenTheOldYearStarts) {
    StartEnv env;
    env.pathChosen();
    ASSERT_EQ(env.run().flow, Flow::Continue);
    // The new year beside the practice year, with its students as option 1 leaves them.
    const QString next = env.inProgram(QStringLiteral("2025-26/STUDIO1"));
    ASSERT_TRUE(QDir().mkpath(next));
    QByteArray owing;
    QByteArray carried;
    for (StudentRecord r : env.students()) {
        carried += CarriedStudent(r, 1, {}).encode();
        r.Balances[3] += Currency::fromUnits(25);
        r.Statuses[3] = QStringLiteral("+");
        owing += r.encode();
    }
    env.write(env.inPractice(QStringLiteral("STUDENTS.DAT")), owing);
    env.write(QDir(next).filePath(QStringLiteral("STUDENTS.DAT")), carried);
    env.state.config.YearList[1] = QStringLiteral("2025-26");
    ASSERT_TRUE(SaveConfiguration(env.ctx));
    const auto before = test::BytesUnder(next);

    const TransferYears years{QStringLiteral("0000-00"), QStringLiteral("2025-26"),
                              env.state.folders.YearStudioFolder, next};
    const auto old = ReadOldBalances(env.ctx, years, false);
    ASSERT_TRUE(old);
    ASSERT_FALSE(old->accounts.isEmpty());
    int writes = 0;
    env.ctx.postingWriteFault = [&](const QString&) {
        return ++writes == 3 ? WriteFault::Stop : WriteFault::None;
    };
    EXPECT_FALSE(CarryBalances(env.ctx, years, false, 4, *old, QDate(2024, 9, 3)).ok);
    env.ctx.postingWriteFault = {};
    ASSERT_TRUE(QFileInfo::exists(Posting::JournalPath(next)));
    ASSERT_NE(test::BytesUnder(next), before);

    env.fakes.dialogs.expectMessage(
        QStringLiteral("Posting Taken Back"), Answer::OK,
        QStringLiteral("Brelvano was stopped while it was posting the balance transfer of "
                       "students into 2025-26.\r\n\r\nThat posting has been taken back, so the "
                       "ledger and the balances agree.  Please post it again."));
    EXPECT_EQ(env.run().flow, Flow::Continue);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(test::BytesUnder(next), before);
    EXPECT_EQ(env.state.folders.CurrentYear, QStringLiteral("0000-00"));
}

namespace {

// A card already converted: its number stored scrambled and marked so.
CreditCardOnFile convertedCard() {
    CreditCardOnFile c;
    c.Kind = QStringLiteral("S");
    c.AccountNumber = 1;
    c.setClearNumber(QStringLiteral("4111111111111111"));
    c.Expiry = QStringLiteral("04/29");
    c.Marker = CreditCardOnFile::ScrambledMarker;
    return c;
}

} // namespace

// A damaged control file no longer ends every start: the start goes on and
// the one box says what is wrong and what to do.
TEST(Startup, ADamagedControlFileNoLongerLocksTheSchoolOut) {
    const struct {
        const char* what;
        std::function<void(StartEnv&)> damage;
        std::vector<std::pair<const char*, const char*>> boxes; // title, text in it
        const char* keptAs;
    } cases[] = {
        {"card file cut short",
         [](StartEnv& env) {
             CreditCardOnFile c;
             c.Kind = QStringLiteral("S");
             c.AccountNumber = 1;
             c.CardNumber = QStringLiteral("4111111111111111");
             c.Expiry = QStringLiteral("04/29");
             c.Marker = QStringLiteral("    ");
             env.write(env.inPractice(QStringLiteral("2811.dat")), c.encode() + "xx");
         },
         {{"Data File Problem", "it ends with 2 bytes that are not a whole card record"}},
         "0000-00/STUDIO1/2811.dat"},
        // Converted already: kept and said all the same.
        {"converted card file of half a record",
         [](StartEnv& env) {
             env.write(env.inPractice(QStringLiteral("2811.dat")),
                       convertedCard().encode().left(30));
         },
         {{"Data File Problem", "it ends with 30 bytes that are not a whole card record"}},
         "0000-00/STUDIO1/2811.dat"},
        {"converted card file a byte past its record",
         [](StartEnv& env) {
             env.write(env.inPractice(QStringLiteral("2811.dat")), convertedCard().encode() + "x");
         },
         {{"Data File Problem", "it ends with 1 bytes that are not a whole card record"}},
         "0000-00/STUDIO1/2811.dat"},
        {"restore marker of junk",
         [](StartEnv& env) { env.write(env.inProgram(QStringLiteral("Restore.marker")), "junk"); },
         {{"Restore Problem", "Before you go on working, restore the same backup again."}},
         "Restore.marker.damaged"},
        {"restore marker that is a folder",
         [](StartEnv& env) { QDir().mkpath(env.inProgram(QStringLiteral("Restore.marker"))); },
         {{"Restore Problem", "It is not a plain file."}},
         "Restore.marker.damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartEnv env;
        env.pathChosen();
        c.damage(env);
        for (const auto& [title, text] : c.boxes)
            env.fakes.dialogs.expectMessage(QLatin1String(title), Answer::OK, QLatin1String(text));
        EXPECT_EQ(env.run().flow, Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(QFileInfo::exists(env.inProgram(QLatin1String(c.keptAs))));
        // A card file that is not whole is held: kept byte for byte, neither
        // converted nor cut back, and said again at each start until put right.
        const bool held = QLatin1String(c.keptAs).contains(QLatin1String("2811"));
        const QString card = env.inPractice(QStringLiteral("2811.dat"));
        const QByteArray cardBefore = held ? env.read(card) : QByteArray();
        if (held) {
            EXPECT_NE(cardBefore.size() % CreditCardOnFile::Length, 0);
            EXPECT_FALSE(QFileInfo::exists(card + QStringLiteral(".damaged")));
            for (const auto& [title, text] : c.boxes)
                env.fakes.dialogs.expectMessage(QLatin1String(title), Answer::OK,
                                                QLatin1String(text));
        }
        // The next start asks nothing more of what it mended. (A new run: what
        // was said of the held file in this one is forgotten.)
        if (held)
            ForgetFileProblem(env.state, card);
        EXPECT_EQ(env.run().flow, Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.fakes.dialogs.shown().size(), c.boxes.size() * (held ? 2 : 1));
        if (held) {
            EXPECT_EQ(env.read(card), cardBefore);
        }
    }
}

// An unreadable or damaged comment file is said once, naming that file; no
// class is asked about or changed. A file of text that is too short for the
// classes' comments is named in the question, whose default changes nothing.
TEST(Startup, AnUnreadableCommentFileIsSaidOnceAndNoClassChanges) {
    const struct {
        const char* what;
        std::optional<QByteArray> bytes; // nullopt: a folder in its place
        std::vector<std::tuple<const char*, Answer, const char*>> boxes; // title, answer, text
    } cases[] = {
        {"a folder", std::nullopt,
         {{"Class Comments Problem", Answer::OK, "\r\n\r\n(It is a folder, not a file.)"}}},
        {"the bytes of another file",
         QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\r\n\"x\"\r\n", 27),
         {{"Class Comments Problem", Answer::OK,
           "\r\n\r\n(It holds bytes that are not text: the file is damaged.)"}}},
        {"zeros", QByteArray(300, '\0'),
         {{"Class Comments Problem", Answer::OK, "(It holds bytes that are not text"}}},
        {"a line of text", QByteArray("Dear parents,\r\n"),
         {{"Class Data Problem", Answer::No,
           "some data in Class 1.  There may be a similar problem with data in additional "
           "classes.\r\n\r\nIts comment should be on line 2 of the file of class "
           "comments\r\n\r\n"},
          {"Problem Ignored", Answer::OK, "Brelvano has ignored the problem."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartEnv env;
        env.pathChosen();
        const QString classFile = env.inPractice(QStringLiteral("CLASS.DAT"));
        auto classes = RecordFile::readAll(classFile, ClassRecord::Length);
        ASSERT_GE(classes.size(), 3);
        for (int i = 0; i < 3; ++i) {
            ClassRecord r = ClassRecord::decode(classes[i]);
            r.setCommentIndex(i + 1);
            classes[i] = r.encode();
        }
        RecordFile::writeAll(classFile, classes);
        auto classData = [&] {
            QStringList out;
            for (const QByteArray& b : RecordFile::readAll(classFile, ClassRecord::Length))
                out << ClassRecord::decode(b).ClassData;
            return out;
        };
        const QStringList classesBefore = classData();
        const QString comments = env.inProgram(QStringLiteral("ClassComments.txt"));
        QFile::remove(comments);
        if (c.bytes)
            env.write(comments, *c.bytes);
        else
            ASSERT_TRUE(QDir().mkpath(comments)); // there, but no file to read
        for (const auto& [title, answer, text] : c.boxes)
            env.fakes.dialogs.expectMessage(QLatin1String(title), answer, QLatin1String(text));
        EXPECT_EQ(env.run().flow, Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(classData(), classesBefore); // every comment index as it was
        const auto& shown = env.fakes.dialogs.shown();
        EXPECT_EQ(shown.size(), c.boxes.size());
        if (shown.empty())
            continue;
        // The box names the comment file; a question's default is the answer given.
        EXPECT_TRUE(shown.front().text.contains(QDir::toNativeSeparators(comments)))
            << shown.front().text.toStdString();
        if (shown.front().buttons == platform::Buttons::YesNo) {
            EXPECT_EQ(shown.front().defaultButton, 2);
        }
        if (c.bytes) {
            EXPECT_EQ(env.read(comments), *c.bytes);
        } else {
            EXPECT_TRUE(QFileInfo(comments).isDir());
        }
    }
}

namespace {

// A mail settings file in the standard form, with the port and count given.
QByteArray mailSettings(const char* port, const char* count) {
    return QByteArray("[E-Mail Address]\r\noffice@school.example\r\n[SMTP Server]\r\n"
                      "smtp.school.example\r\n[Requires Authentication]\r\n1\r\n"
                      "[Account Name]\r\noffice\r\n[*****]\r\nsecret\r\n[Use APOP]\r\n0\r\n"
                      "[Port]\r\n") +
           port +
           "\r\n[Max Continuous E-Mails]\r\n" + count +
           "\r\n[E-Mail Pause Time]\r\n2.5\r\n[Option Flags]\r\n0\r\n"
           "[POP3 Mail Server]\r\npop.school.example\r\n[POP3 Port]\r\n 110 \r\n"
           "[Reply To Address]\r\n-\r\n";
}

} // namespace

// A file lost or damaged while others still refer to it is said at the start
// and its bytes are kept: no empty family file stands in for the families,
// no damaged mail settings file is written over.
TEST(Startup, ALostOrDamagedFileIsSaidAndItsBytesKept) {
    const struct {
        const char* what;
        const char* file; // in the program folder
        std::optional<QByteArray> bytes; // nullopt: removed
        const char* title;
        const char* text;
        const char* copy; // kept beside it, or nullptr
    } cases[] = {
        {"family file missing", "0000-00/STUDIO1/FAMILY.DAT", std::nullopt, "Data File Problem",
         "is missing or empty, but 2 students belong to families (student 1, Abernathy, Lucy, to family 1).", nullptr},
        {"family file empty", "0000-00/STUDIO1/FAMILY.DAT", QByteArray(), "Data File Problem",
         "is missing or empty, but 2 students belong to families (student 1, Abernathy, Lucy, to family 1).", nullptr},
        {"mail settings cut short", "BVWMail.INI",
         QByteArray("[E-Mail Address]\r\noffice@school.example\r\n[SMTP Server]\r\n"),
         "E-Mail Configuration", "is damaged: it holds 3 lines, where the mail settings take 26",
         "BVWMail.INI.damaged"},
        {"mail settings of another file", "BVWMail.INI", QByteArray(30, '\0') + "\r\n",
         "E-Mail Configuration", "is damaged: it holds bytes that are not text",
         "BVWMail.INI.damaged"},
        {"mail settings with a port no port can have", "BVWMail.INI",
         mailSettings(" 99999999999 ", "21"), "E-Mail Configuration",
         "is damaged: line 14 reads \"99999999999\", outside the range of a port (0 to 65535).",
         "BVWMail.INI.damaged"},
        {"mail settings with a count its setting cannot hold", "BVWMail.INI",
         mailSettings(" 587 ", "100000"), "E-Mail Configuration",
         "is damaged: line 16 reads \"100000\", outside the range of a count of e-mails "
         "(-32768 to 32767).",
         "BVWMail.INI.damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartEnv env;
        env.pathChosen();
        const QString path = env.inProgram(QLatin1String(c.file));
        if (c.bytes)
            env.write(path, *c.bytes);
        else
            ASSERT_TRUE(QFile::remove(path));
        env.fakes.dialogs.expectMessage(QLatin1String(c.title), Answer::OK, QLatin1String(c.text));
        EXPECT_EQ(env.run().flow, Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(QFileInfo::exists(path), c.bytes.has_value());
        if (c.bytes) {
            EXPECT_EQ(env.read(path), *c.bytes);
        }
        if (c.copy) {
            EXPECT_EQ(env.read(env.inProgram(QLatin1String(c.copy))), *c.bytes);
        }
    }
}

// The start as the program makes it: the student window opened at its end.
void startWithStudentWindow(StartEnv& env) {
    Navigator nav{env.state};
    env.ctx.navigator = &nav;
    frmSRD::registerWith(nav, env.ctx, {});
    EXPECT_EQ(env.run().flow, Flow::Continue);
    nav.unload(QStringLiteral("frmSRD"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    env.ctx.navigator = nullptr;
}

// A data file that is a link leading out of the data folder is neither read
// nor written by the start: one box names it, the file it leads to keeps its
// bytes, and every other file is as a start without the link leaves it (or,
// for the student file, as it was: nothing is computed from no students).
TEST(Startup, ALinkLeadingOutOfTheDataFolderIsNeverReadOrWritten) {
    const QByteArray letter = "Dear parents,\r\nthe recital is on Friday.\r\n";
    const struct {
        const char* file; // in the practice year
        bool studentsRead; // the other files are as a start without the link leaves them
    } cases[] = {
        {"Cities.txt", true},
        {"STUDENTS.DAT", false},
        {"2811.dat", true},
    };
    // What a start with no link leaves.
    StartEnv plain;
    plain.pathChosen();
    startWithStudentWindow(plain);
    const auto plainAfter = test::BytesUnder(plain.program);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        StartEnv env;
        env.pathChosen();
        QTemporaryDir home;
        const QString target = QDir(home.path()).filePath(QStringLiteral("letter.txt"));
        env.write(target, letter);
        const QString link = env.inPractice(QLatin1String(c.file));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        const QString name = QStringLiteral("0000-00/STUDIO1/") + QLatin1String(c.file);
        // The settings name the program folder, which differs from start to start.
        auto others = [&](QMap<QString, QByteArray> files) {
            for (const QString& f : {name, QStringLiteral("UserPath.ini"),
                                     QStringLiteral("BVWStud.ini")})
                files.remove(f);
            return files;
        };
        const auto before = others(test::BytesUnder(env.program));
        env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                        QStringLiteral("link leading out of the data folder"));
        startWithStudentWindow(env);
        env.fakes.dialogs.verifyAllUsed();
        const QString box = env.fakes.dialogs.shown().back().text;
        EXPECT_TRUE(box.contains(QDir::toNativeSeparators(link))) << box.toStdString();
        EXPECT_EQ(env.read(target), letter);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        const auto after = others(test::BytesUnder(env.program));
        if (c.studentsRead) {
            EXPECT_EQ(after.keys(), others(plainAfter).keys());
            for (const QString& f : after.keys())
                EXPECT_EQ(after[f], plainAfter[f]) << f.toStdString();
        } else {
            for (const char* f : {"FAMILY.DAT", "CLASS.DAT", "MonthlyRecord.dat", "Cities.txt"}) {
                const QString key = QStringLiteral("0000-00/STUDIO1/") + QLatin1String(f);
                EXPECT_EQ(after.contains(key), before.contains(key)) << f;
                EXPECT_EQ(after.value(key), before.value(key)) << f;
            }
        }
    }
}

// A data folder that is itself a link, or lies inside a linked folder, is
// the school's: its files are read and written as ever.
TEST(Startup, ADataFolderReachedThroughALinkKeepsWorking) {
    StartEnv twin; // reached by its own path
    twin.pathChosen();
    startWithStudentWindow(twin);
    const auto plain = test::BytesUnder(twin.program);
    for (const bool folderLinked : {true, false}) {
        SCOPED_TRACE(folderLinked);
        StartEnv env;
        env.pathChosen();
        // The program (and data) folder moved, and reached through a link.
        QTemporaryDir elsewhere;
        const QString moved = QDir(elsewhere.path()).filePath(QStringLiteral("Moved"));
        ASSERT_TRUE(QDir().rename(env.program, moved));
        const QString link = folderLinked ? env.program : env.root.filePath(QStringLiteral("Via"));
        if (folderLinked) {
            ASSERT_TRUE(QFile::link(moved, env.program));
        } else {
            // The folder above it is the link.
            ASSERT_TRUE(QFile::link(elsewhere.path(), link));
            env.program = link + QStringLiteral("/Moved");
            env.state.folders.ProgramFolder = env.program;
            env.pathChosen();
        }
        startWithStudentWindow(env);
        EXPECT_TRUE(env.fakes.dialogs.shown().empty());
        // Every file as the twin's start left it (the settings name their own folder).
        const auto after = test::BytesUnder(moved);
        EXPECT_EQ(after.keys(), plain.keys());
        for (const QString& f : {QStringLiteral("0000-00/STUDIO1/STUDENTS.DAT"),
                                 QStringLiteral("0000-00/STUDIO1/FAMILY.DAT"),
                                 QStringLiteral("0000-00/STUDIO1/CLASS.DAT"),
                                 QStringLiteral("0000-00/STUDIO1/Cities.txt")})
            EXPECT_EQ(after.value(f), plain.value(f)) << f.toStdString();
        QFile::remove(env.program);
    }
}

// A data folder on read-only media stops the start at once with one box that
// names the folder and the cause, not a file Brelvano tried to write in it.
TEST(Startup, AReadOnlyDataFolderIsNamedWithItsCause) {
    StartEnv env;
    env.pathChosen();
    const auto before = test::BytesUnder(env.program);
    DataFileRefusesWrites readOnly(env.program, EROFS);
    env.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                    QStringLiteral("Brelvano cannot write in the data folder"));
    EXPECT_EQ(env.run().flow, Flow::EndProgram);
    env.fakes.dialogs.verifyAllUsed();
    const QString box = env.fakes.dialogs.shown().back().text;
    EXPECT_TRUE(box.contains(QDir::toNativeSeparators(env.program) + QStringLiteral("\r\n")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("(Read-only file system)"))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("AAbvw"))) << box.toStdString();
    const auto after = test::BytesUnder(env.program);
    for (const QString& f : before.keys())
        EXPECT_EQ(after.value(f), before.value(f)) << f.toStdString();
}
