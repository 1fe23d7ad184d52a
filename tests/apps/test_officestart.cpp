#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/passwordfile.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/recordfile.h"
#include "core/files/datafileopener.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/oldrecords.h"
#include "core/files/wholerecords.h"
#include "core/values/legacy.h"
#include "core/windows/frmPassWord.h"
#include "core/windows/navigator.h"
#include "office/newyear.h"
#include "office/windows/frmMainMenu.h"
#include "office/windows/mainstartup.h"
#include "officewindows.h"
#include "platform/qt/singleinstance.h"
#include "receivables/restorepoint.h"
#include "recital/recitalfiles.h"
#include "recital/windows/frmRecital.h"
#include "income/adjustments.h"
#include "income/charges.h"
#include "income/globalpostings.h"
#include "income/ledgerview.h"
#include "income/nonstudent.h"
#include "income/payments.h"
#include "namesfile/namesstartup.h"
#include "records/classedit.h"
#include "records/windows/frmClasses.h"
#include "records/registration.h"
#include "support/fakeservices.h"
#include "support/pipeinplace.h"
#include "support/recordgate.h"

#include "../../data/practiceyear.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// A program folder as a new installation has it, the practice school in it,
// chosen as the data folder at an earlier start.
class ProgramFolder {
public:
    ProgramFolder()
        : program_(root_.filePath(QStringLiteral("Program"))) {
        QDir().mkpath(program_);
        ok_ = practice::writeProgramFolder(program_);
        write(QDir(program_).filePath(QStringLiteral("UserPath.ini")),
              "\"" + program_.toUtf8() + "\"\r\n");
    }
    bool ok() const { return ok_; }
    const QString& program() const { return program_; }
    QString practice() const { return QDir(program_).filePath(QStringLiteral("0000-00/STUDIO1")); }
    QString inPractice(const QString& name) const { return QDir(practice()).filePath(name); }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every file under the program folder, by its path there.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> out;
        QDirIterator it(program_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            out.insert(QDir(program_).relativeFilePath(f.fileName()), f.readAll());
        }
        return out;
    }

private:
    QTemporaryDir root_;
    QString program_;
    bool ok_ = false;
};

// One run of the office program on the folder as main() makes it: every window
// registered, the boxes answered by the test.
struct OfficeRun {
    test::FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    std::unique_ptr<frmMainMenu> main;
    platform::SingleInstance instance;

    explicit OfficeRun(const ProgramFolder& folder) {
        fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(10, 0)));
        // The login: the first run sets the level-2 password, later ones give it.
        const bool passwordSet =
            QFileInfo::exists(QDir(folder.program()).filePath(QStringLiteral("ZQR.DAT")));
        fakes.dialogs.setModalHandler([passwordSet](QWidget* w) {
            auto* login = qobject_cast<frmPassWord*>(w);
            if (!login)
                return 0;
            QTest::keyClicks(login->txtEntry, passwordSet ? "qrst" : "|qrst");
            QTest::keyClick(login->txtEntry, Qt::Key_Return);
            return login->result();
        });
        state.folders.ProgramFolder = folder.program();
        main = std::make_unique<frmMainMenu>(ctx);
        RegisterOfficeWindows(ctx, *main, {});
    }
    ~OfficeRun() {
        for (const char* w : {"frmSRD", "frmFRD", "frmRecital"})
            nav.unload(QLatin1String(w));
        // Gone while the state they show lives: a record window's clock would
        // otherwise tick on in a later test over a state gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Flow start() { return Main(ctx, instance); }
};

// The folder after a first start, which brings counts and tuition up to date
// and lists the cities, with no box: a later start has nothing of its own to write.
void startOnce(const ProgramFolder& folder) {
    ASSERT_TRUE(folder.ok());
    OfficeRun first(folder);
    ASSERT_EQ(first.start(), Flow::Continue);
    EXPECT_TRUE(first.fakes.dialogs.shown().empty());
}

// The paths whose bytes differ, or that only one side holds.
QStringList changed(const QMap<QString, QByteArray>& before,
                    const QMap<QString, QByteArray>& after) {
    QStringList out;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()) || after.value(it.key()) != it.value())
            out << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            out << it.key();
    return out;
}

// Whole records of noise: numbers of any sign and size, and text of every
// character a font shows (a control character on screen sends the test's
// fonts on a search that leaks in the font library, not in Brelvano).
QByteArray noise(int length) {
    QByteArray out;
    quint32 x = 2463534242u;
    while (out.size() < length) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const auto b = static_cast<unsigned char>(x & 0xFF);
        if (b >= 0x20 && (b < 0x7F || b >= 0xA0))
            out.append(static_cast<char>(b));
    }
    return out;
}

} // namespace

// STUDENTS.DAT gone or emptied from a school whose families, classes, ledgers
// and dance casts name its students: one box names the file and what to do,
// and neither the start nor the windows opened after it write any file from
// the missing students.
TEST(OfficeStart, AMissingStudentFileIsSaidOnceAndNothingIsComputedFromIt) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "removed");
        ProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(startOnce(folder));
        AccountLedgerEntry charge;
        charge.Category = 1;
        charge.Amount = Currency::fromUnits(50);
        charge.Description = QStringLiteral("Tuition");
        ASSERT_TRUE(RecordFile::writeAll(folder.inPractice(QStringLiteral("ST3.DAT")),
                                         {charge.encode()}));
        ASSERT_EQ(recital::AppendPerformance(folder.practice(), QStringLiteral("Spring Show")), 1);
        DanceRecord dance;
        dance.DanceName = QStringLiteral("Waltz");
        dance.DanceNumber = 1;
        dance.Cast[1] = 1;
        dance.Cast[2] = 3;
        dance.Cast[3] = 5;
        ASSERT_TRUE(recital::WriteDance(folder.practice(), 1, 1, dance));

        const QString students = folder.inPractice(QStringLiteral("STUDENTS.DAT"));
        if (emptied)
            ProgramFolder::write(students, QByteArray());
        else
            ASSERT_TRUE(QFile::remove(students));
        const auto before = folder.files();
        // What the students gave the other files is there to be lost.
        const QString year = QStringLiteral("0000-00/STUDIO1/");
        const FamilyRecord family = FamilyRecord::decode(before.value(year + "FAMILY.DAT"));
        ASSERT_EQ(family.Members[2], 2);
        ASSERT_EQ(family.MemberClasses, 3);
        ASSERT_GT(family.Tuition, Currency());
        ASSERT_GT(ClassRecord::decode(before.value(year + "CLASS.DAT")).Enrolled, 0);
        ASSERT_TRUE(before.value(year + "Cities.txt").startsWith("\"Springfield\""));

        OfficeRun run(folder);
        run.fakes.dialogs.expectMessage(
            QStringLiteral("Data File Problem"), Answer::OK,
            QStringLiteral("The student file\r\n\r\n") + QDir::toNativeSeparators(students) +
                QStringLiteral("\r\n\r\nis missing or empty, but family 1 (Abernathy, Claire) "
                               "names student 1 among its members.\r\n\r\n"));
        ASSERT_EQ(run.start(), Flow::Continue);
        run.fakes.dialogs.verifyAllUsed();
        EXPECT_NE(run.fakes.dialogs.shown().front().text.indexOf(
                      QStringLiteral("Put STUDENTS.DAT back from your backup")),
                  -1);
        // The recital window on the dance whose cast names them, then the family window.
        auto* recital =
            qobject_cast<frmRecital*>(run.nav.open(run.main.get(), "frmRecital", "M"));
        ASSERT_NE(recital, nullptr);
        recital->mnuSelectPerformance_Click();
        recital->lstPerformances_Click(0);
        EXPECT_EQ(recital->currentDance(), 1);
        recital->cmdEsc_Click();
        run.main->runMenuItem(QStringLiteral("mnuFRD"));
        EXPECT_EQ(run.fakes.dialogs.shown().size(), 1u);
        EXPECT_EQ(changed(before, folder.files()).join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_EQ(QFileInfo::exists(students), emptied);
    }
}

// STUDENTS.DAT or FAMILY.DAT cut to part of a record, cut mid-way or
// overwritten with noise is held as a missing one is: one box names it, says
// how it is damaged and to put it back from the backup, and no file changes
// (the damaged one included) through the start and the windows opened after it.
TEST(OfficeStart, AStudentOrFamilyFileThatIsNotWholeIsKeptAndNothingIsComputedFromIt) {
    const int student = StudentRecord::Length;
    const int family = FamilyRecord::Length;
    const struct {
        const char* what;
        const char* file;
        std::function<QByteArray(const QByteArray&)> damage;
        QString how;
    } cases[] = {
        {"students cut to half a record", "STUDENTS.DAT",
         [&](const QByteArray& b) { return b.left(student / 2); },
         "it ends with 300 bytes that are not a whole student record."},
        {"students cut mid-way", "STUDENTS.DAT",
         [&](const QByteArray& b) { return b.left(3 * student + 250); },
         "it ends with 250 bytes that are not a whole student record."},
        {"students of noise", "STUDENTS.DAT",
         [&](const QByteArray& b) { return noise(int(b.size())); },
         "holds bytes that are not a student record."},
        {"families cut to half a record", "FAMILY.DAT",
         [&](const QByteArray& b) { return b.left(family / 2); },
         "it ends with 230 bytes that are not a whole family record."},
        {"families cut mid-way", "FAMILY.DAT",
         [&](const QByteArray& b) { return b.left(family + 100); },
         "it ends with 100 bytes that are not a whole family record."},
        {"families of noise", "FAMILY.DAT",
         [&](const QByteArray& b) { return noise(int(b.size())); },
         "holds bytes that are not a family record."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        ASSERT_TRUE(folder.ok());
        // A second family, with no members, so that the family file can be cut between records.
        const QString families = folder.inPractice(QStringLiteral("FAMILY.DAT"));
        QList<QByteArray> records = RecordFile::readAll(families, family);
        FamilyRecord second = FamilyRecord::decode(records.value(0));
        second.Number = 2;
        second.Name = QStringLiteral("Brightwater, Sam");
        second.Members = {};
        records << second.encode();
        ASSERT_TRUE(RecordFile::writeAll(families, records));
        ASSERT_NO_FATAL_FAILURE(startOnce(folder));

        const QString path = folder.inPractice(QLatin1String(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        ProgramFolder::write(path, c.damage(whole));
        const auto before = folder.files();

        OfficeRun run(folder);
        run.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                        QDir::toNativeSeparators(path) +
                                            QStringLiteral("\r\n\r\nis damaged: "));
        ASSERT_EQ(run.start(), Flow::Continue);
        run.fakes.dialogs.verifyAllUsed();
        const QString said = run.fakes.dialogs.shown().front().text;
        EXPECT_TRUE(said.contains(c.how)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Put ") + QLatin1String(c.file) +
                                  QStringLiteral(" back from your backup")))
            << said.toStdString();
        run.main->runMenuItem(QStringLiteral("mnuSRD"));
        run.main->runMenuItem(QStringLiteral("mnuFRD"));
        EXPECT_EQ(run.fakes.dialogs.shown().size(), 1u);
        EXPECT_EQ(changed(before, folder.files()).join(QStringLiteral(", ")).toStdString(), "");
    }
}

// A tuition scale file that cannot be read whole (stray bytes in a line, cut
// at its 8th line) changes no tuition: a copy is kept as .damaged, one box
// names the file, and no other file changes; a later start keeps no second copy.
TEST(OfficeStart, ADamagedTuitionScaleIsKeptAndNoTuitionIsComputedFromIt) {
    const QByteArray scale1 = "50\r\n45\r\n40\r\n38\r\n36\r\n35\r\n30\r\n"
                              "42\r\n40\r\n38\r\n36\r\n34\r\n32\r\n30\r\n";
    const QByteArray scale2 = "12\r\n11\r\n10\r\n10\r\n9\r\n9\r\n9\r\n"
                              "8\r\n8\r\n8\r\n8\r\n7\r\n7\r\n7\r\n";
    const QByteArray zeros = QByteArray("0\r\n").repeated(14);
    const struct {
        const char* what;
        const char* file; // the damaged one
        QByteArray scale1, scale2, damaged;
        const char* how;
    } cases[] = {
        {"scale 1 with stray bytes in its first line", "TuitionScale.dat", scale1, zeros,
         "5\x01\x7f" "0\r\n" + scale1.mid(4), "its line 1 is not a rate"},
        {"scale 1 cut at its 8th line", "TuitionScale.dat", scale1, zeros, scale1.left(30),
         "it holds 8 lines, where a tuition scale holds 14"},
        {"scale 2 with stray bytes in its first line", "TuitionScale2.dat", zeros, scale2,
         "1#2\r\n" + scale2.mid(4), "its line 1 is not a rate"},
        {"scale 2 cut at its 8th line", "TuitionScale2.dat", zeros, scale2, scale2.left(26),
         "it holds 8 lines, where a tuition scale holds 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        ASSERT_TRUE(folder.ok());
        ProgramFolder::write(folder.inPractice(QStringLiteral("TuitionScale.dat")), c.scale1);
        ProgramFolder::write(folder.inPractice(QStringLiteral("TuitionScale2.dat")), c.scale2);
        ASSERT_NO_FATAL_FAILURE(startOnce(folder));
        const QString path = folder.inPractice(QLatin1String(c.file));
        ProgramFolder::write(path, c.damaged);
        const auto before = folder.files();
        const QString copy = QLatin1String("0000-00/STUDIO1/") + QLatin1String(c.file) +
                             QLatin1String(".damaged");
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            OfficeRun run(folder);
            run.fakes.dialogs.expectMessage(
                QStringLiteral("Data File Problem"), Answer::OK,
                QStringLiteral("The tuition scale file\r\n\r\n") + QDir::toNativeSeparators(path) +
                    QStringLiteral("\r\n\r\ncan not be read whole: ") + QLatin1String(c.how) +
                    QStringLiteral(".\r\n\r\nBrelvano has kept a copy of it as\r\n\r\n") +
                    QDir::toNativeSeparators(path + QStringLiteral(".damaged")));
            ASSERT_EQ(run.start(), Flow::Continue);
            run.main->runMenuItem(QStringLiteral("mnuSRD"));
            run.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(run.fakes.dialogs.shown().size(), 1u);
            const auto after = folder.files();
            EXPECT_EQ(changed(before, after).join(QStringLiteral(", ")).toStdString(),
                      copy.toStdString());
            EXPECT_EQ(after.value(copy), c.damaged);
        }
    }
}

// While STUDENTS.DAT is missing, what would count from no students or add one
// to the file is refused in one box naming the file, and nothing is written.
TEST(OfficeStart, WhatWouldWorkFromTheMissingStudentsIsRefused) {
    ProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(startOnce(folder));
    const QString students = folder.inPractice(QStringLiteral("STUDENTS.DAT"));
    ASSERT_TRUE(QFile::remove(students));
    OfficeRun run(folder);
    run.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                    QStringLiteral("is missing or empty, but family 1"));
    ASSERT_EQ(run.start(), Flow::Continue);
    run.fakes.dialogs.verifyAllUsed();
    const TransferYears years{QStringLiteral("0000-00"), QStringLiteral("2025-26"),
                              folder.practice(),
                              QDir(folder.program()).filePath(QStringLiteral("2025-26/STUDIO1"))};
    const struct {
        const char* what;
        std::function<bool(AppContext&)> refused;
        const char* operation;
    } cases[] = {
        {"a class's count refreshed", [](AppContext& c) { return !RefreshClassCount(c, 1); },
         "count the students in"},
        {"a class emptied",
         [](AppContext& c) { return EmptyClass(c, 1) == EmptyOutcome::Failed; },
         "count the students in"},
        {"a class deleted",
         [](AppContext& c) { return DeleteClass(c, 4) == DeleteOutcome::Failed; },
         "count the students in"},
        {"a student registered",
         [](AppContext& c) {
             return AppendNewStudentRecord(c, QStringLiteral("Newcomer, Ada")).number == 0;
         },
         "add a record to"},
        {"the students carried into a new year",
         [&](AppContext& c) { return !OptionFiles(c, years, 6, TransferChoices{}); },
         "carry over"},
        {"the students offered one by one for a new year",
         [&](AppContext& c) { return !ReadOldStudents(c, years); }, "carry over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = folder.files();
        const std::size_t shown = run.fakes.dialogs.shown().size();
        run.fakes.dialogs.expectMessage(
            QStringLiteral("Data File Problem"), Answer::OK,
            QStringLiteral("Brelvano could not ") + QLatin1String(c.operation) +
                QStringLiteral(" the file\r\n\r\n") + QDir::toNativeSeparators(students));
        EXPECT_TRUE(c.refused(run.ctx));
        run.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(run.fakes.dialogs.shown().size(), shown + 1);
        EXPECT_EQ(changed(before, folder.files()).join(QStringLiteral(", ")).toStdString(), "");
    }
}

// One damaged file is said once, naming it, through the start and every later
// read of it in the run; the start goes on.
TEST(OfficeStart, ADamagedFileIsSaidOnceARun) {
    const struct {
        const char* what;
        std::function<void(const ProgramFolder&)> damage;
        const char* file; // named in the one box
        const char* text; // in the one box
    } cases[] = {
        {"a family file of noise",
         [](const ProgramFolder& f) {
             ProgramFolder::write(f.inPractice("FAMILY.DAT"), noise(8 * FamilyRecord::Length));
         },
         "FAMILY.DAT", "holds bytes that are not a family record"},
        {"a family file of noise cut short",
         [](const ProgramFolder& f) {
             ProgramFolder::write(f.inPractice("FAMILY.DAT"), noise(6 * FamilyRecord::Length + 99));
         },
         "FAMILY.DAT", "is damaged: it ends with 99 bytes that are not a whole family record"},
        {"a student file of noise",
         [](const ProgramFolder& f) {
             ProgramFolder::write(f.inPractice("STUDENTS.DAT"), noise(8 * StudentRecord::Length));
         },
         "STUDENTS.DAT", "holds bytes that are not a student record"},
        {"a student file cut short",
         [](const ProgramFolder& f) {
             QFile students(f.inPractice("STUDENTS.DAT"));
             ASSERT_TRUE(students.resize(StudentRecord::Length + 20));
         },
         "STUDENTS.DAT", "is damaged: it ends with 20 bytes that are not a whole student record"},
        {"a transaction file cut short",
         [](const ProgramFolder& f) {
             TransactionRecord t;
             t.AccountRef = 3;
             t.Amount = Currency::fromUnits(40);
             ProgramFolder::write(f.inPractice("TRANS.DAT"),
                                  t.encode() + t.encode().left(TransactionRecord::Length / 2));
         },
         "TRANS.DAT", "is damaged: its length (495 bytes) is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(startOnce(folder));
        // A school with no income yet: its TRANS.DAT is there, empty (a missing
        // one is said of its own while a master file is held).
        if (!QFileInfo::exists(folder.inPractice("TRANS.DAT")))
            ProgramFolder::write(folder.inPractice("TRANS.DAT"), QByteArray());
        c.damage(folder);
        OfficeRun run(folder);
        run.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                        QLatin1String(c.text));
        ASSERT_EQ(run.start(), Flow::Continue);
        // Every window that takes up income opens the transaction file again.
        for (int read = 0; read < 3; ++read)
            OpenTransFile(run.ctx);
        run.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(run.fakes.dialogs.shown().size(), 1u);
        EXPECT_NE(run.fakes.dialogs.shown().front().text.indexOf(
                      QDir::toNativeSeparators(folder.inPractice(QLatin1String(c.file)))),
                  -1);
    }
}

// After the one box of the run, a posting asked for on the damaged transaction
// file (the restore point an EFT or card run begins with) is refused with a box
// of its own each time, and makes nothing.
TEST(OfficeStart, APostingAskedForOnADamagedTransactionFileSaysWhyNot) {
    ProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(startOnce(folder));
    const QString trans = folder.inPractice(QStringLiteral("TRANS.DAT"));
    {
        QFile f(trans);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_EQ(f.write(QByteArray(30, 'x')), 30);
    }
    OfficeRun run(folder);
    run.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                    QStringLiteral("is damaged: its length"));
    ASSERT_EQ(run.start(), Flow::Continue);
    // The windows that take up income read it.
    for (int read = 0; read < 3; ++read)
        EXPECT_FALSE(OpenTransFile(run.ctx));
    run.fakes.dialogs.verifyAllUsed();
    const auto before = folder.files();
    for (const RestoreKind kind : {RestoreKind::Eft, RestoreKind::Card}) {
        run.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                        QDir::toNativeSeparators(trans) +
                                            QStringLiteral("\r\n\r\nis damaged: its length"));
        EXPECT_FALSE(MakeRestorePoint(run.ctx, kind, run.fakes.clock.now()));
        run.fakes.dialogs.verifyAllUsed();
    }
    EXPECT_EQ(run.fakes.dialogs.shown().size(), 3u);
    EXPECT_EQ(changed(before, folder.files()).join(QStringLiteral(", ")).toStdString(), "");
}

// A family naming students that are not there is said once by the start,
// naming FAMILY.DAT; shown in the family window it is fixed with one question,
// every missing member at once, and the members that are there stay.
TEST(OfficeStart, AFamilyNamingMissingStudentsIsSaidOnceAndFixedInOneGo) {
    ProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(startOnce(folder));
    const QString path = folder.inPractice(QStringLiteral("FAMILY.DAT"));
    QList<QByteArray> families = RecordFile::readAll(path, FamilyRecord::Length);
    ASSERT_FALSE(families.isEmpty());
    FamilyRecord first = FamilyRecord::decode(families[0]);
    ASSERT_EQ(first.Members[1], 1);
    ASSERT_EQ(first.Members[2], 2);
    first.Members[3] = 91;
    first.Members[4] = 92;
    first.Members[5] = 93;
    families[0] = first.encode();
    ASSERT_TRUE(RecordFile::writeAll(path, families));

    OfficeRun run(folder);
    run.fakes.dialogs.expectMessage(
        QStringLiteral("Data File Problem"), Answer::OK,
        QDir::toNativeSeparators(path) +
            QStringLiteral("\r\n\r\nnames 3 members that the student file STUDENTS.DAT does "
                           "not hold: family 1 (Abernathy, Claire) names student 91, and more."));
    ASSERT_EQ(run.start(), Flow::Continue);
    run.fakes.dialogs.verifyAllUsed();
    run.fakes.dialogs
        .expectMessage(QStringLiteral("Brelvano Data Entry Problem"), Answer::OK,
                       QStringLiteral("student record for Family 1 - Student 91"))
        .expectMessage(QStringLiteral("Serious Family Problem"), Answer::Yes,
                       QStringLiteral("fix family Abernathy, Claire?"))
        .expectMessage(QStringLiteral("Serious Family Problem"), Answer::OK,
                       QStringLiteral("The family has been fixed."));
    run.main->runMenuItem(QStringLiteral("mnuFRD"));
    run.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(run.fakes.dialogs.shown().size(), 4u);
    const FamilyRecord fixed =
        FamilyRecord::decode(RecordFile::readAll(path, FamilyRecord::Length).value(0));
    EXPECT_EQ(fixed.Members, (std::array<int16_t, 7>{0, 1, 2, 0, 0, 0, 0}));
}

// --- One gate for every data file -----------------------------------------------------

namespace {

// What a data file's name may be found as, other than a whole plain file.
enum class Form { Cut, Noise, Zeros, Spoiled, ExtraByte, Pipe, Folder, Unreadable, LinkOut, Dangling };

const char* formName(Form f) {
    switch (f) {
    case Form::Cut: return "cut within a record";
    case Form::Noise: return "noise";
    case Form::Zeros: return "a record of zeros at its end";
    case Form::Spoiled: return "a value no writer stores";
    case Form::ExtraByte: return "one byte more";
    case Form::Pipe: return "a named pipe";
    case Form::Folder: return "a folder";
    case Form::Unreadable: return "unreadable";
    case Form::LinkOut: return "a link leading out of the data folder";
    case Form::Dangling: return "a link to nothing";
    }
    return "";
}

// What a name is: the forms every data file is tried in.
const QList<Form> NameForms{Form::Pipe, Form::Folder, Form::Unreadable, Form::LinkOut,
                            Form::Dangling};
// What its bytes are, for a file of records.
const QList<Form> RecordForms{Form::Cut, Form::Noise, Form::Zeros};

// Makes the form at path (the unreadable one is made by the run, through the
// opener's seam: the tests run as root, whom mode 000 does not stop). A link
// leads to a letter in home, or to nothing there. spoil: what the Spoiled form
// does to the file's bytes.
void makeForm(Form form, const QString& path, int recordLength, const QString& home,
              const std::function<void(QByteArray&)>& spoil) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    auto replaceBy = [&](const std::function<bool()>& make) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(make());
    };
    switch (form) {
    case Form::Cut:
        ASSERT_GE(bytes.size(), recordLength);
        ProgramFolder::write(path, bytes.left(bytes.size() - recordLength / 2));
        break;
    case Form::Noise:
        ProgramFolder::write(path, noise(std::max<int>(int(bytes.size()), 3 * std::max(recordLength, 1))));
        break;
    case Form::Zeros:
        ProgramFolder::write(path, bytes + QByteArray(recordLength, '\0'));
        break;
    case Form::Spoiled: {
        ASSERT_TRUE(spoil);
        QByteArray spoiled = bytes;
        spoil(spoiled);
        ASSERT_EQ(spoiled.size(), bytes.size());
        ProgramFolder::write(path, spoiled);
        break;
    }
    case Form::ExtraByte:
        ProgramFolder::write(path, bytes + "x");
        break;
    case Form::Pipe:
        replaceBy([&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; });
        break;
    case Form::Folder:
        replaceBy([&] { return QDir().mkdir(path); });
        break;
    case Form::Unreadable:
        break;
    case Form::LinkOut: {
        const QString letter = QDir(home).filePath(QStringLiteral("letter.txt"));
        ProgramFolder::write(letter, "Dear parents,\r\nthe recital is on Friday.\r\n");
        replaceBy([&] { return QFile::link(letter, path); });
        break;
    }
    case Form::Dangling:
        replaceBy([&] { return QFile::link(QDir(home).filePath(QStringLiteral("gone.dat")), path); });
        break;
    }
}

struct DataFileCase {
    const char* name;      // under the program folder, which is the data folder
    int recordLength;      // 0: a settings or text file
    QList<Form> forms;
    const char* title;     // of the box that says it
    const char* nameTitle; // of the box for a name that is no plain file, when another
    QList<Form> ends;      // forms on which the start ends
    // A posting that would write it, refused with a box of its own.
    std::function<bool(AppContext&)> post;
    Form changesOn = Form::Cut; // the form on which
    const char* changes = "";   // a file is made, as the system must
    std::function<void(QByteArray&)> spoil = {}; // the Spoiled form
    // The names-file program's start ends on it too, when it is no plain file.
    bool namesFileEnds = false;
    // A ledger whose bytes are not whole is read for showing: the ledger asks
    // the damage question (answered No) in place of the box naming it.
    bool damageAsked = false;
};

// The names-file program started on the folder as its main() starts it: it
// ends at once with one box naming path, which sends nobody to the office
// program while that can not help.
void namesFileEnds(const ProgramFolder& folder, const QString& path, const QString& title) {
    test::FakeServices fakes;
    ProgramState state;
    state.folders.ProgramFolder = folder.program();
    UseNamesFileProfile(state);
    AppContext ctx{state, fakes.services(), nullptr};
    NamesFileState names;
    NamesContext nc{ctx, names};
    fakes.dialogs.expectMessage(title, Answer::OK, QDir::toNativeSeparators(path));
    EXPECT_EQ(StartNamesFile(nc), Flow::EndProgram);
    fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(fakes.dialogs.shown().size(), 1u);
    EXPECT_FALSE(fakes.dialogs.shown().front().text.contains(QStringLiteral("will fix the problem")));
}

// The practice school with a family ledger, its payment in TRANS.DAT and an
// EFT account, started once.
void schoolWithIncome(const ProgramFolder& folder) {
    AccountLedgerEntry charge;
    charge.EntryDate = legacy::toDayNumber(QDate(2024, 9, 1));
    charge.Category = 1;
    charge.Amount = Currency::fromUnits(100);
    charge.Description = QStringLiteral("Tuition");
    ASSERT_TRUE(RecordFile::writeAll(folder.inPractice(QStringLiteral("FM1.DAT")),
                                     {charge.encode(), charge.encode()}));
    TransactionRecord paid;
    paid.TransDate = charge.EntryDate;
    paid.AccountRef = -1;
    paid.Reference = QStringLiteral("Check 101");
    paid.TotalPaid = Currency::fromUnits(40);
    paid.Category = 1;
    paid.Amount = Currency::fromUnits(40);
    paid.Memo = QStringLiteral("September");
    ASSERT_TRUE(RecordFile::writeAll(folder.inPractice(QStringLiteral("TRANS.DAT")),
                                     {paid.encode(), paid.encode()}));
    EftAccount eft;
    eft.HolderName = QStringLiteral("Claire Abernathy");
    eft.RoutingNumber = QStringLiteral("123456789");
    eft.AccountType = QStringLiteral("C");
    eft.StudFamName = QStringLiteral("Abernathy, Claire");
    eft.AccountReference = QStringLiteral("F1");
    ASSERT_TRUE(RecordFile::writeAll(QDir(folder.program()).filePath(QStringLiteral("EFTRec.dat")),
                                     {eft.encode(), eft.encode()}));
    ASSERT_EQ(recital::AppendPerformance(folder.practice(), QStringLiteral("Spring Show")), 1);
    ASSERT_NO_FATAL_FAILURE(startOnce(folder));
}

// Every form of every case: through the real start, the student, family and
// class windows and the family's ledger (and, where one writes the file, a
// posting), one box names the file (of a ledger not whole, the damage question
// its reading asks; the posting's own box besides), nothing waits on a pipe,
// and every file is as it was, the damaged one included.
void heldThroughTheRun(const DataFileCase& c) {
    for (const Form form : c.forms) {
        SCOPED_TRACE(std::string(c.name) + ", " + formName(form));
        ProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(schoolWithIncome(folder));
        QTemporaryDir home;
        const QString path = QDir(folder.program()).filePath(QLatin1String(c.name));
        ASSERT_NO_FATAL_FAILURE(makeForm(form, path, c.recordLength, home.path(), c.spoil));
        const auto before = folder.files();
        std::optional<DataFileRefusesOpening> unreadable;
        if (form == Form::Unreadable)
            unreadable.emplace(path, EACCES);
        test::PipeWatch pipe(path);

        OfficeRun run(folder);
        const bool byName = NameForms.contains(form);
        const QString title =
            QLatin1String(byName && c.nameTitle ? c.nameTitle : c.title);
        const QString named = QDir::toNativeSeparators(path);
        if (c.damageAsked && !byName)
            run.fakes.dialogs.expectMessage(title, Answer::No, QStringLiteral(" charges data file."));
        else
            run.fakes.dialogs.expectMessage(title, Answer::OK, named);
        const bool ends = c.ends.contains(form);
        ASSERT_EQ(run.start(), ends ? Flow::EndProgram : Flow::Continue);
        if (!ends) {
            run.main->runMenuItem(QStringLiteral("mnuSRD"));
            run.main->runMenuItem(QStringLiteral("mnuFRD"));
            auto* classes =
                qobject_cast<frmClasses*>(run.nav.open(run.main.get(), "frmClasses", "M"));
            ASSERT_NE(classes, nullptr);
            if (QLatin1String(c.name).endsWith(QLatin1String("CLASS.DAT"))) {
                // Opened empty, saying why; nothing can be added over the file.
                EXPECT_EQ(classes->shownClass(), 0);
                EXPECT_FALSE(classes->cmdAdd->isEnabled());
                EXPECT_TRUE(classes->lblHelp[6]->text().startsWith(
                    QStringLiteral("CLASS.DAT can not be used: ")))
                    << classes->lblHelp[6]->text().toStdString();
            }
            classes->cmdEscape_Click();
            if (run.state.family.CurrentFamilyNumber == 1)
                ReadAccountLedger(run.ctx, LedgerCategoryNames(run.state));
            auto* recital =
                qobject_cast<frmRecital*>(run.nav.open(run.main.get(), "frmRecital", "M"));
            ASSERT_NE(recital, nullptr);
            recital->cmdEsc_Click();
        }
        run.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(run.fakes.dialogs.shown().size(), 1u) << run.fakes.dialogs.shownTitles().join(", ").toStdString();
        if (!ends && c.post && run.state.family.CurrentFamilyNumber == 1) {
            const auto balances = run.state.family.FamilyBalances;
            const auto statuses = run.state.family.FamilyStatuses;
            run.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                            named);
            EXPECT_FALSE(c.post(run.ctx));
            run.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(run.fakes.dialogs.shown().size(), 2u);
            EXPECT_EQ(run.state.family.FamilyBalances, balances);
            EXPECT_EQ(run.state.family.FamilyStatuses, statuses);
        }
        if (c.namesFileEnds && byName)
            namesFileEnds(folder, path, title);
        EXPECT_FALSE(pipe.stop()) << "an open waited on the pipe";
        EXPECT_EQ(changed(before, folder.files()).join(QStringLiteral(", ")).toStdString(),
                  form == c.changesOn ? c.changes : "");
        if (form == Form::LinkOut || form == Form::Dangling) {
            EXPECT_TRUE(QFileInfo(path).isSymLink());
        }
        if (form == Form::Pipe || form == Form::Folder) {
            EXPECT_FALSE(QFileInfo(path).isFile());
        }
    }
}

bool postCharge(AppContext& ctx) {
    return PostCharge(ctx, 1, Currency::fromUnits(10), QStringLiteral("Costume"));
}

bool postPayment(AppContext& ctx) {
    TransactionRecord t;
    t.TransDate = legacy::toDayNumber(ctx.clock().today());
    t.AccountRef = -1;
    t.Reference = QStringLiteral("Check 102");
    t.TotalPaid = Currency::fromUnits(20);
    t.Category = 1;
    t.Amount = Currency::fromUnits(20);
    return PostAllocation(ctx, t, Currency::fromUnits(20), QStringLiteral("+")) > 0;
}

} // namespace

// The record files of the year and location, each in every form.
TEST(OfficeStart, EveryRecordFileThatIsNoPlainWholeFileIsHeldAndSaidOnce) {
    const QList<Form> all = RecordForms + NameForms;
    const QList<Form> startEnds{Form::Pipe, Form::Folder, Form::Unreadable, Form::Dangling};
    const QList<Form> withSpoiled = all + QList<Form>{Form::Spoiled};
    // A value no writer stores, in the second record.
    auto at = [](int recordLength, int offset, const char* value) {
        return [=](QByteArray& b) {
            b.replace(recordLength + offset, qsizetype(std::strlen(value)), value);
        };
    };
    const DataFileCase cases[] = {
        {"0000-00/STUDIO1/STUDENTS.DAT", StudentRecord::Length, all, "Data File Problem", nullptr,
         startEnds, {}, Form::Unreadable, "0000-00/STUDIO1/Err75.tmp"},
        {"0000-00/STUDIO1/FAMILY.DAT", FamilyRecord::Length, all, "Data File Problem", nullptr,
         startEnds, {}},
        // A class length the class window refuses: its students keep their minutes.
        {"0000-00/STUDIO1/CLASS.DAT", ClassRecord::Length, withSpoiled,
         "Class File Problem", nullptr, {}, {}, Form::Cut, "",
         at(ClassRecord::Length, 71, "-99")},
        {"0000-00/STUDIO1/TRANS.DAT", TransactionRecord::Length, withSpoiled,
         "Data File Problem", nullptr, {}, postPayment, Form::Cut, "",
         at(TransactionRecord::Length, 52 + 3, "\x1b")},
        // Noise of whole length, and a memo holding a control character.
        {"0000-00/STUDIO1/FM1.DAT", AccountLedgerEntry::Length, withSpoiled,
         "Data File Problem", nullptr, {}, postCharge, Form::Cut, "",
         at(AccountLedgerEntry::Length, 18 + 2, "\x01"), false, true},
        {"EFTRec.dat", EftAccount::Length, QList<Form>{Form::Cut} + NameForms, "Data File Problem",
         nullptr, {}, {}},
        // No password can be read from it, so the start ends before the login
        // (one whose file cannot be opened for want of rights has a box of its own).
        {"ZQR.DAT", PasswordFile::Length, {Form::Pipe, Form::Folder, Form::LinkOut, Form::Dangling},
         "Data File Problem", nullptr, {Form::Pipe, Form::Folder, Form::LinkOut, Form::Dangling},
         {}},
        // No conversion is offered over it.
        {"StRD2.dat", EMailAddressRecord::Length, QList<Form>{Form::Cut} + NameForms,
         "Data File Problem", nullptr, {}, {}},
        // The recital window says nothing more of it.
        {"0000-00/STUDIO1/PERFORMS.DAT", PerformanceLabel::Length,
         QList<Form>{Form::Cut} + NameForms, "Data File Problem", nullptr, {}, {}},
    };
    for (const auto& c : cases)
        heldThroughTheRun(c);
}

// What the system writes passes its own gate: the practice year as it ships
// and as its first start leaves it, then postings of every kind on its family
// and students through the real program (a charge, adjustments both ways, a
// payment and its void, a non-student payment, a global charge and its taking
// back, a global adjustment): every record file reads whole and no box is shown.
TEST(OfficeStart, EveryRecordFileThePracticeYearAndItsPostingsWriteIsWhole) {
    ProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(startOnce(folder));
    auto expectWhole = [&](const QStringList& written) {
        const QMap<QString, QString> judged = test::RecordFileRefusalsUnder(folder.program());
        for (auto it = judged.begin(); it != judged.end(); ++it)
            EXPECT_EQ(it.value().toStdString(), "") << it.key().toStdString();
        for (const QString& name : written)
            EXPECT_TRUE(judged.contains(name)) << name.toStdString();
    };
    expectWhole({"0000-00/STUDIO1/STUDENTS.DAT", "0000-00/STUDIO1/FAMILY.DAT",
                 "0000-00/STUDIO1/CLASS.DAT", "NonStud/NonStuds.DAT", "StRD2.dat"});

    OfficeRun run(folder);
    ASSERT_EQ(run.start(), Flow::Continue);
    run.main->runMenuItem(QStringLiteral("mnuFRD"));
    ProgramState& st = run.state;
    ASSERT_EQ(st.family.CurrentFamilyNumber, 1);
    st.handOver.CallerCode = QStringLiteral("F");
    AppContext& ctx = run.ctx;
    EXPECT_TRUE(postCharge(ctx));
    for (const char* amount : {"-250", "4.5"}) {
        const auto adjustment = PrepareAdjustment(ctx, 1, *Currency::parse(amount), "RECOUNT");
        ASSERT_TRUE(adjustment);
        EXPECT_TRUE(PostAdjustment(ctx, *adjustment));
    }
    EXPECT_TRUE(postPayment(ctx));
    const int paid = postPayment(ctx) ? st.files.TransactionCount : 0;
    ASSERT_GT(paid, 0);
    EXPECT_TRUE(VoidPayment(ctx, paid));
    TransactionRecord hall;
    hall.Reference = QStringLiteral("Cash");
    hall.TotalPaid = Currency::fromUnits(30);
    hall.Method = 4;
    hall.Memo = QStringLiteral("Hall");
    EXPECT_GT(PostNonStudentAllocation(
                  ctx, NonStudentAllocation(st, hall, 1, Currency::fromUnits(30), "0")),
              0);
    GlobalCharge recital;
    recital.category = 4;
    recital.categoryName = QStringLiteral("Recital");
    recital.kind = QStringLiteral("V");
    recital.amount = Currency::fromUnits(15);
    recital.description = legacy::padTo(QStringLiteral("Recital fee"), 16);
    recital.boxes.students = recital.boxes.families = true;
    recital.boxes.statuses.fill(true);
    EXPECT_TRUE(PostGlobalCharge(ctx, recital).ok);
    EXPECT_TRUE(PostGlobalCharge(ctx, recital).ok);
    EXPECT_TRUE(DeleteGlobalCharge(ctx, QDate(2024, 9, 3), 4, LedgerAccounts::Both).ok);
    EXPECT_TRUE(
        PostGlobalAdjustment(ctx, AdjustOperation::Families, 0, 1, Currency::fromUnits(5), "Sibling")
            .ok);
    EXPECT_TRUE(run.fakes.dialogs.shown().empty())
        << run.fakes.dialogs.shownTitles().join(", ").toStdString();
    expectWhole({"0000-00/STUDIO1/FM1.DAT", "0000-00/STUDIO1/ST3.DAT",
                 "0000-00/STUDIO1/TRANS.DAT"});
}

// An old year whose payments hold references and memos of zero bytes (as the
// older version left a field never set): the program converts it, and the next
// start takes the TRANS.DAT it wrote, with no box; payments and the restore
// point of an EFT or card run go on, and the converted records keep their bytes.
TEST(OfficeStart, AYearConvertedWithZeroBytesInItsTextIsTakenByTheNextStart) {
    ProgramFolder folder;
    ASSERT_NO_FATAL_FAILURE(startOnce(folder));
    const QString students = folder.inPractice(QStringLiteral("STUDENTS.DAT"));
    const QString trans = folder.inPractice(QStringLiteral("TRANS.DAT"));
    // The practice year's students in the older 530-byte form: the fields up
    // to the class slots, 16 slots, the measurements, balances and statuses,
    // the flags.
    QFile current(students);
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    const QByteArray now = current.readAll();
    current.close();
    QByteArray oldStudents;
    for (qsizetype at = 0; at + StudentRecord::Length <= now.size(); at += StudentRecord::Length) {
        const QByteArray r = now.mid(at, StudentRecord::Length);
        oldStudents += r.left(267) + r.mid(267, 32) + r.mid(319, 225) + r.mid(544, 4) + "  ";
    }
    ASSERT_GT(oldStudents.size(), 0);
    OldTransactionRecord payment;
    payment.TransDate = legacy::toDayNumber(QDate(2024, 9, 2));
    payment.AccountRef = -1;
    payment.Reference = QString(16, QChar(0));
    payment.TotalPaid = Currency::fromUnits(35);
    payment.Category = 1;
    payment.Amount = Currency::fromUnits(35);
    payment.Memo = QString(12, QChar(0));
    payment.Method = 3;
    payment.Spare = QString(4, QChar(0));
    const QByteArray oldTrans = payment.encode() + payment.encode();
    ASSERT_EQ(oldTrans.mid(52, 12), QByteArray(12, '\0'));
    ProgramFolder::write(folder.inPractice(QStringLiteral("STUDENT.DAT")), oldStudents);
    ProgramFolder::write(students, QByteArray());
    ProgramFolder::write(trans, oldTrans);
    {
        OfficeRun run(folder);
        run.fakes.dialogs.expectMessage(QStringLiteral("Version 8 Compatibility Problem"), Answer::Yes)
            .expectMessage(QStringLiteral("Done - Conversion Completed"));
        EXPECT_EQ(run.start(), Flow::EndProgram);
        run.fakes.dialogs.verifyAllUsed();
    }
    const QByteArray converted = folder.files().value(QStringLiteral("0000-00/STUDIO1/TRANS.DAT"));
    ASSERT_EQ(converted.size(), 2 * TransactionRecord::Length);
    EXPECT_EQ(converted.mid(10, 16), QByteArray(16, '\0'));
    EXPECT_EQ(RecordFileRefusal(trans).toStdString(), "");

    OfficeRun run(folder);
    ASSERT_EQ(run.start(), Flow::Continue);
    EXPECT_TRUE(run.fakes.dialogs.shown().empty())
        << run.fakes.dialogs.shownTitles().join(", ").toStdString();
    EXPECT_TRUE(OpenTransFile(run.ctx));
    EXPECT_EQ(run.state.files.TransactionCount, 2);
    const auto read = ReadTransaction(run.ctx, 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Reference, QString(16, QLatin1Char(' ')));
    EXPECT_EQ(read->Memo, QString(12, QLatin1Char(' ')));
    run.main->runMenuItem(QStringLiteral("mnuFRD"));
    ASSERT_EQ(run.state.family.CurrentFamilyNumber, 1);
    run.state.handOver.CallerCode = QStringLiteral("F");
    EXPECT_TRUE(postPayment(run.ctx));
    EXPECT_EQ(run.state.files.TransactionCount, 3);
    for (const RestoreKind kind : {RestoreKind::Eft, RestoreKind::Card})
        EXPECT_TRUE(MakeRestorePoint(run.ctx, kind, run.fakes.clock.now()));
    EXPECT_TRUE(run.fakes.dialogs.shown().empty())
        << run.fakes.dialogs.shownTitles().join(", ").toStdString();
    const QByteArray after = folder.files().value(QStringLiteral("0000-00/STUDIO1/TRANS.DAT"));
    EXPECT_EQ(after.left(converted.size()), converted);
    EXPECT_EQ(RecordFileRefusal(trans).toStdString(), "");
}

// The settings and text files, each in every form its name can take.
TEST(OfficeStart, EverySettingsFileThatIsNoPlainFileIsHeldAndSaidOnce) {
    const QList<Form> allEnd = QList<Form>{Form::Noise} + NameForms;
    const DataFileCase cases[] = {
        {"BVWStud.ini", 0, allEnd, "Settings File Problem", "Data File Problem", allEnd, {},
         Form::Cut, "", {}, true},
        // Made anew from the students at each start: there is nothing to read.
        {"0000-00/STUDIO1/Cities.txt", 0,
         {Form::Pipe, Form::Folder, Form::LinkOut, Form::Dangling}, "Data File Problem", nullptr,
         {}, {}},
        // One byte more than its settings would be lost if it were written back.
        {"BVWMail.INI", 0, QList<Form>{Form::ExtraByte} + NameForms, "E-Mail Configuration",
         nullptr, {}, {}, Form::ExtraByte, "BVWMail.INI.damaged"},
        // Without it neither program knows where the data files are: both
        // end, each with one box (a link to a file elsewhere is read as any).
        {"UserPath.ini", 0, {Form::Pipe, Form::Folder, Form::Unreadable, Form::Dangling},
         "Data File Problem", nullptr, {Form::Pipe, Form::Folder, Form::Unreadable, Form::Dangling},
         {}, Form::Cut, "", {}, true},
    };
    for (const auto& c : cases)
        heldThroughTheRun(c);
}

// While the student or family file is held, a TRANS.DAT that is gone is not
// made anew (the ledgers of the held accounts can not be looked at): it is
// said missing in a box of its own. One that is there and empty is a school's
// with no income yet, and gets no box.
TEST(OfficeStart, AMissingTransactionFileIsNotMadeWhileAMasterFileIsHeld) {
    const struct {
        const char* what;
        const char* damaged;
        bool transThere; // empty
    } cases[] = {
        {"students cut, transactions gone", "STUDENTS.DAT", false},
        {"families cut, transactions gone", "FAMILY.DAT", false},
        {"students cut, transactions there and empty", "STUDENTS.DAT", true},
        {"families cut, transactions there and empty", "FAMILY.DAT", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        ASSERT_NO_FATAL_FAILURE(startOnce(folder));
        const QString trans = folder.inPractice(QStringLiteral("TRANS.DAT"));
        QFile::remove(trans);
        if (c.transThere)
            ProgramFolder::write(trans, QByteArray());
        const QString damaged = folder.inPractice(QLatin1String(c.damaged));
        ASSERT_TRUE(QFile::resize(damaged, QFileInfo(damaged).size() - 100));
        const auto before = folder.files();

        OfficeRun run(folder);
        run.fakes.dialogs.expectMessage(QStringLiteral("Data File Problem"), Answer::OK,
                                        QDir::toNativeSeparators(damaged));
        if (!c.transThere)
            run.fakes.dialogs.expectMessage(
                QStringLiteral("Data File Problem"), Answer::OK,
                QDir::toNativeSeparators(trans) +
                    QStringLiteral("\r\n\r\nis missing or empty, but the ") +
                    (QLatin1String(c.damaged) == QLatin1String("STUDENTS.DAT")
                         ? QStringLiteral("student")
                         : QStringLiteral("family")) +
                    QStringLiteral(" file is held"));
        ASSERT_EQ(run.start(), Flow::Continue);
        run.main->runMenuItem(QStringLiteral("mnuSRD"));
        // Every window that takes up income opens it.
        for (int window = 0; window < 3; ++window)
            OpenTransFile(run.ctx);
        run.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(run.fakes.dialogs.shown().size(), c.transThere ? 1u : 2u);
        EXPECT_EQ(changed(before, folder.files()).join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_EQ(QFileInfo::exists(trans), c.transThere);
    }
}
