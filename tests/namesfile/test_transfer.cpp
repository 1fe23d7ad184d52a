#include "core/data/lastnumbers.h"
#include "core/data/registrationdates.h"
#include "core/data/studentfile.h"
#include "core/files/filesync.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "namesenv.h"
#include "namesfile/transfer.h"
#include "office/newyear.h"
#include "platform/folderlock.h"
#include "support/pipeinplace.h"
#include "support/syncorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;

namespace {

// Two years on disk ("2024-25" and "Fall-24", location 1 each; two locations
// configured), two students in 2024-25, LastNums.DAT 415 and 122.
struct TransferEnv : NamesEnv {
    TransferEnv() {
        state.config.YearList = {"0000-00", "2024-25", "Fall-24", "2030-31"};
        state.config.LocationCount = 2;
        QDir().mkpath(school.inData("2024-25/STUDIO1"));
        QDir().mkpath(school.inData("Fall-24/STUDIO1"));
        StudentRecord a, b;
        a.Number = 7;
        a.Name = "First, One";
        b.Number = 9;
        b.Name = "Second, Two";
        school.appendRecords(studentsFile(), QList<StudentRecord>{a, b});
        school.writeFile(school.inData("Fall-24/STUDIO1/STUDENTS.DAT"), QByteArray());
        school.writeFile(lastNums(), "415\r\n122\r\n");
        NonStudRecord c = contact(88, "Baker-Smith, Jo");
        c.Comments = "Met at the fair";
        c.Grade = "5";
        c.Age = "44";
        names.NonStudRec = c;
    }
    QString studentsFile() const { return school.inData("2024-25/STUDIO1/STUDENTS.DAT"); }
    QString lastNums() const { return school.inData("LastNums.DAT"); }
    QString dates() const { return school.inData("StRD.dat"); }
    // Year 2031-32 made as the office makes a new year, and not yet opened:
    // the folder of its location 2, which holds no student file.
    QString madeYear() {
        QString failed, error;
        if (!BuildYearFolder(state.folders.DataRoot, "2031-32", &failed, &error)) {
            ADD_FAILURE() << error.toStdString();
            return QString();
        }
        state.config.YearList << "2031-32";
        return school.inData("2031-32/STUDIO2");
    }
    // Every file the transfer may touch, as bytes.
    QList<QByteArray> files() const {
        return {school.readFile(studentsFile()), school.readFile(lastNums()), school.readFile(dates()),
                school.readFile(school.inData("Fall-24/STUDIO1/STUDENTS.DAT"))};
    }
    void expectStart(Answer warning = Answer::OK) {
        fakes.dialogs.expectMessage("Serious Warning!", warning, "not currently running BVW Students");
    }
    // The warning, the year and location answered, and Yes to the transfer.
    void expectTransferTo(const QString& year, const QString& location) {
        expectStart();
        fakes.dialogs.expectInput("Transfer To What Year?", year);
        fakes.dialogs.expectInput("Transfer To What Studio?", location);
        fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes);
    }
};

} // namespace

// Each refusal or No leaves every file as it was.
TEST(NamesTransfer, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        QStringList inputs;  // year, then location
        const char* refusal; // detail of the refusal, "" none
        Answer confirm;      // OK: not asked
    };
    const QList<Case> cases{
        {"practice year", {"0000-00"}, "That is not a valid year for a transfer.", Answer::OK},
        {"six characters", {"2000-1"}, "That is not a valid year for a transfer.", Answer::OK},
        {"eight characters", {"2024-250"}, "That is not a valid year for a transfer.", Answer::OK},
        {"unknown year", {"2031-32"}, "Sorry, BVW can't find such a year.", Answer::OK},
        {"location 0", {"2024-25", "0"}, "That does not seem to be a valid Studio Number.", Answer::OK},
        {"location above", {"2024-25", "3"}, "That does not seem to be a valid Studio Number.", Answer::OK},
        {"location x", {"2024-25", "x"}, "That does not seem to be a valid Studio Number.", Answer::OK},
        {"no folder", {"2030-31", "1"}, "can't find the folder", Answer::Yes},
        {"answered No", {"2024-25", "1"}, "", Answer::No},
        {"empty year", {""}, "", Answer::OK},
    };
    for (const Case& c : cases) {
        TransferEnv e;
        const QList<QByteArray> before = e.files();
        e.expectStart();
        e.fakes.dialogs.expectInput("Transfer To What Year?", c.inputs.at(0),
                                    "Enter the YEAR to which you wish to transfer Jo Baker-Smith.");
        if (c.inputs.size() > 1)
            e.fakes.dialogs.expectInput("Transfer To What Studio?", c.inputs.at(1),
                                        "Enter the STUDIO to which you wish to transfer Jo Baker-Smith.");
        if (c.confirm != Answer::OK)
            e.fakes.dialogs.expectMessage("Transfer A Student", c.confirm, "About to transfer Jo Baker-Smith to");
        if (*c.refusal)
            e.fakes.dialogs.expectMessage("BVW Data Entry Problem", Answer::OK, c.refusal);
        EXPECT_FALSE(TransferContact(e.nc)) << c.what;
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.files(), before) << c.what;
    }
}

TEST(NamesTransfer, CancelAtTheWarningBeeps) {
    TransferEnv e;
    const QList<QByteArray> before = e.files();
    e.expectStart(Answer::Cancel);
    EXPECT_FALSE(TransferContact(e.nc));
    EXPECT_EQ(e.fakes.dialogs.beeps(), 2);
    EXPECT_EQ(e.files(), before);
}

// A year typed in other letter case finds its folder; the record lands after
// the file's whole records, LastNums.DAT goes 415/122 -> 416/122, and the
// registration date of today is written, so the closing message is true.
TEST(NamesTransfer, AppendsTheStudentAndItsNumber) {
    for (const QString& typed : {QStringLiteral("2024-25"), QStringLiteral("FALL-24")}) {
        TransferEnv e;
        const QString target = typed == "FALL-24" ? e.school.inData("Fall-24/STUDIO1/STUDENTS.DAT")
                                                  : e.studentsFile();
        const QByteArray before = e.school.readFile(target);
        e.expectStart();
        e.fakes.dialogs.expectInput("Transfer To What Year?", typed);
        e.fakes.dialogs.expectInput("Transfer To What Studio?", "1.4");
        e.fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes,
                                      "About to transfer Jo Baker-Smith to\r\n" + typed + ", Studio 1.");
        e.fakes.dialogs.expectMessage(
            "Transfer A Student", Answer::OK,
            "Jo Baker-Smith has been\r\ntransferred as a non-family student,\r\nin no classes, with a "
            "blank ledger.\r\n\r\nThe Student Number is 416;\r\nthe registration date is today.\r\n\r\n"
            "You should probably delete the record\r\nfrom Kellory.");
        ASSERT_TRUE(TransferContact(e.nc)) << typed.toStdString();

        EXPECT_EQ(e.school.readFile(e.lastNums()), QByteArray("416\r\n122\r\n"));
        const QByteArray after = e.school.readFile(target);
        ASSERT_EQ(after.size(), before.size() + 600);
        EXPECT_EQ(after.left(before.size()), before);
        const StudentRecord s = StudentRecord::decode(after.right(600));
        const NonStudRecord& c = e.names.NonStudRec;
        EXPECT_EQ(s.Number, 416);
        EXPECT_EQ(s.Name.trimmed(), "Baker-Smith, Jo");
        EXPECT_EQ(s.Address.trimmed(), c.Address.trimmed());
        EXPECT_EQ(s.City.trimmed(), "Springfield");
        EXPECT_EQ(s.State.trimmed(), "IL");
        EXPECT_EQ(s.PostalCode.trimmed(), "62701");
        EXPECT_EQ(s.Guardian.trimmed(), "--");
        EXPECT_EQ(s.Phone1.trimmed(), "555-0101");
        EXPECT_EQ(s.BirthDate, c.BirthDate);
        EXPECT_EQ(s.Age.trimmed(), "44");
        EXPECT_EQ(s.Grade.trimmed(), "5");
        EXPECT_EQ(s.Tuition, Currency());
        EXPECT_EQ(s.FamilyNumber, 0);
        EXPECT_EQ(s.Codes.trimmed(), "%");
        EXPECT_EQ(s.Year.trimmed(), "2020");
        EXPECT_EQ(s.Misc.trimmed(), "Met at the fair");
        EXPECT_EQ(s.PrevStatementDate, 0);
        EXPECT_EQ(s.PrevStatementAmount, Currency());
        for (int16_t slot : s.Classes)
            EXPECT_EQ(slot, 0);
        EXPECT_EQ(s.ClassMinutes, 0);
        for (int i = 0; i <= 20; ++i) {
            EXPECT_EQ(s.Balances[std::size_t(i)], Currency()) << i;
            EXPECT_EQ(s.Statuses[std::size_t(i)], "V") << i;
        }
        // Measurements, flags and spare are blanks.
        EXPECT_EQ(after.right(600).mid(StudentRecord::ClassMinutesOffset - 4, 4), QByteArray("    "));

        const auto found = FindRegistrationDate(e.dates(), 416);
        ASSERT_TRUE(found && found->hasDate());
        EXPECT_EQ(legacy::dateFromDayNumber(found->record.RegistrationDate), QDate(2024, 9, 3));
    }
}

// While BV81-S runs (its running-copy lock in the data folder held) nothing is
// written; while the transfer runs BV81-S cannot take its lock, and finds the
// names-file program holding it.
TEST(NamesTransfer, OfficeProgramLock) {
    using platform::FolderLock;
    TransferEnv e;
    const QString dataRoot = e.state.folders.DataRoot;
    const QList<QByteArray> before = e.files();
    {
        FolderLock office;
        ASSERT_EQ(office.tryLock(dataRoot, platform::OfficeLockName, "BV81-S"),
                  FolderLock::Result::Locked);
        e.expectTransferTo("2024-25", "1");
        e.fakes.dialogs.expectMessage("BVW Data Entry Problem", Answer::OK, "BVW Students is running");
        EXPECT_FALSE(TransferContact(e.nc));
        EXPECT_EQ(e.files(), before);
    }
    std::optional<FolderLock::Result> duringTransfer;
    QString holder;
    e.expectTransferTo("2024-25", "1");
    // The closing box is shown while the lock is still held.
    e.fakes.dialogs.expectMessage("Transfer A Student");
    e.fakes.dialogs.setMessageHook([&](const platform::MessageSpec& spec) {
        if (spec.text.startsWith("Jo Baker-Smith has been")) {
            FolderLock office;
            duringTransfer = office.tryLock(dataRoot, platform::OfficeLockName, "BV81-S");
            holder = office.holder().program;
        }
    });
    EXPECT_TRUE(TransferContact(e.nc));
    EXPECT_EQ(duringTransfer, FolderLock::Result::Held);
    EXPECT_EQ(holder, "BV81-N");
    FolderLock after;
    EXPECT_EQ(after.tryLock(dataRoot, platform::OfficeLockName, "BV81-S"),
              FolderLock::Result::Locked);
}

// A student file that is not whole (cut within a record, a record of zeros,
// noise) or no plain file goes through the gate as the office program's start
// opens it: one box names it. A LastNums.DAT with a line that is no number,
// and a number past 32,000, are refused naming the problem. Nothing is written.
TEST(NamesTransfer, DamagedFilesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const QString& students)> damage; // empty: as made
        QByteArray lastNums;
        const char* title;
        const char* detail;
    };
    auto append = [](const QByteArray& bytes) {
        return [bytes](const QString& students) {
            QFile f(students);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(bytes);
        };
    };
    const QList<Case> cases{
        {"cut within a record", append(QByteArray(400, ' ')), "415\r\n122\r\n", "Data File Problem",
         "it ends with 400 bytes that are not a whole student record"},
        {"a record of zeros", append(QByteArray(600, '\0')), "415\r\n122\r\n", "Data File Problem",
         "its record 3 holds bytes that are not a student record"},
        {"a record of noise", append(QByteArray(600, '\x7f')), "415\r\n122\r\n", "Data File Problem",
         "its record 3 holds bytes that are not a student record"},
        {"a named pipe",
         [](const QString& students) { test::PutPipeInPlaceOf(students); },
         "415\r\n122\r\n", "Data File Problem", "it is a named pipe, not a file"},
        // The numbers file's problems are said as the office's registration says them.
        {"a line that is no number", {}, "41x\r\n122\r\n", "Data File Problem",
         "Brelvano could not take the next number from the file\r\n\r\n"},
        {"noise", {}, QByteArray("\x01\x7f\xff\x00", 4), "Data File Problem",
         "not a whole number from 0 to 32000; nothing was transferred)"},
        {"past 32000", {}, "32000\r\n122\r\n", "Data File Problem",
         "no number above 32000 can be given; nothing was transferred)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferEnv e;
        if (c.damage)
            c.damage(e.studentsFile());
        e.school.writeFile(e.lastNums(), c.lastNums);
        const bool pipe = !QFileInfo(e.studentsFile()).isFile();
        // A pipe is not read here either.
        auto files = [&] {
            QList<QByteArray> all = pipe ? QList<QByteArray>{} : e.files();
            if (pipe)
                all << e.school.readFile(e.lastNums()) << e.school.readFile(e.dates());
            return all;
        };
        const QList<QByteArray> before = files();
        e.expectTransferTo("2024-25", "1");
        e.fakes.dialogs.expectMessage(QLatin1String(c.title), Answer::OK, c.detail);
        EXPECT_FALSE(TransferContact(e.nc));
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(files(), before);
        EXPECT_EQ(QFileInfo(e.studentsFile()).isFile(), !pipe);
    }
}

// LastNums.DAT is read by the office program's own rule: the empty file its
// first run leaves is no number given yet, a line not there is 0. The
// transfer gives the number the office's next registration would have given,
// and the file then holds it beside the family number.
TEST(NamesTransfer, LastNumbersAreReadAsTheOfficeReadsThem) {
    struct Case {
        const char* what;
        std::optional<QByteArray> before; // nullopt: no file
        int number;
        QByteArray after;
    };
    const QList<Case> cases{
        {"the office's first run", QByteArray(), 1, "1\r\n0\r\n"},
        {"no file", std::nullopt, 1, "1\r\n0\r\n"},
        {"one number", "415\r\n", 416, "416\r\n0\r\n"},
        {"both numbers", "415\r\n122\r\n", 416, "416\r\n122\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferEnv e;
        if (c.before)
            e.school.writeFile(e.lastNums(), *c.before);
        else
            QFile::remove(e.lastNums());
        EXPECT_EQ(PeekNextNumber(e.lastNums(), NumberKind::Student), c.number);
        const QByteArray students = e.school.readFile(e.studentsFile());
        e.expectTransferTo("2024-25", "1");
        e.fakes.dialogs.expectMessage("Transfer A Student", Answer::OK,
                                      "The Student Number is " + QString::number(c.number) + ";");
        ASSERT_TRUE(TransferContact(e.nc));
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.school.readFile(e.lastNums()), c.after);
        const QByteArray after = e.school.readFile(e.studentsFile());
        ASSERT_EQ(after.size(), students.size() + 600);
        EXPECT_EQ(StudentRecord::decode(after.right(600)).Number, c.number);
    }
}

// A year the office has made and not yet opened holds its location folders and
// starting category files, but no student file yet: the transfer makes it, as
// the office's first opening would, holding the one new student, and the
// office then opens it with that student in it.
TEST(NamesTransfer, AYearMadeAndNotYetOpenedTakesTheStudent) {
    TransferEnv e;
    const QString folder = e.madeYear();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_FALSE(QFile::exists(folder + "/STUDENTS.DAT"));
    const QStringList starting = QDir(folder).entryList(QDir::Files, QDir::Name);
    e.expectTransferTo("2031-32", "2");
    e.fakes.dialogs.expectMessage("Transfer A Student", Answer::OK, "The Student Number is 416;");
    ASSERT_TRUE(TransferContact(e.nc));
    e.fakes.dialogs.verifyAllUsed();

    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QStringList(starting) << "STUDENTS.DAT");
    const QByteArray students = e.school.readFile(folder + "/STUDENTS.DAT");
    EXPECT_EQ(students, StudentFromContact(e.names.NonStudRec, 416).encode());
    EXPECT_EQ(e.school.readFile(e.lastNums()), QByteArray("416\r\n122\r\n"));

    e.state.folders.YearStudioFolder = folder;
    ASSERT_EQ(OpenStudentFile(e.ctx), Flow::Continue);
    EXPECT_EQ(e.state.files.StudentCount, 1);
    ASSERT_TRUE(GetStudent(e.state, 1));
    EXPECT_EQ(e.state.files.StudentRec.Number, 416);
    EXPECT_EQ(e.state.files.StudentRec.Name.trimmed(), "Baker-Smith, Jo");
}

// A student file that can not be made takes no number: one box names the
// file, LastNums.DAT keeps its bytes and no file is left behind.
TEST(NamesTransfer, AStudentFileThatCanNotBeMadeTakesNoNumber) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes in a folder of no write rights";
    TransferEnv e;
    const QString folder = e.madeYear();
    ASSERT_FALSE(folder.isEmpty());
    // A location whose folder takes no new file.
    const QFileDevice::Permissions rights = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QStringList starting = QDir(folder).entryList(QDir::Files, QDir::Name);
    const QByteArray numbers = e.school.readFile(e.lastNums());
    e.expectTransferTo("2031-32", "2");
    e.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                  "Brelvano could not make the file\r\n\r\n" +
                                      QDir::toNativeSeparators(folder + "/STUDENTS.DAT"));
    EXPECT_FALSE(TransferContact(e.nc));
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.school.readFile(e.lastNums()), numbers);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), starting);
    QFile::setPermissions(folder, rights);
}

// A location whose student file is gone, or empty, while its other files still
// name students has lost that file: no file stands in for it. One box names it
// and what refers to it, and says what to do; no file is touched.
TEST(NamesTransfer, AStudentFileLostIsNotMadeAnew) {
    struct Case {
        const char* what;
        bool emptyFile;
        std::function<void(TransferEnv&, const QString& folder)> refer;
        const char* reference;
    };
    const QList<Case> cases{
        {"a family names a member", false,
         [](TransferEnv& e, const QString& folder) {
             FamilyRecord f;
             f.Number = 3;
             f.Name = "Abernathy";
             f.Members[1] = 12;
             e.school.appendRecords(folder + "/FAMILY.DAT", QList<FamilyRecord>{f});
         },
         "family 3 (Abernathy) names student 12 among its members"},
        {"a class counts students, the file empty", true,
         [](TransferEnv& e, const QString& folder) {
             ClassRecord c;
             c.Number = "  4 ";
             c.Description = "Tap 1";
             c.Enrolled = 2;
             e.school.appendRecords(folder + "/CLASS.DAT", QList<ClassRecord>{c});
         },
         "class 4 (Tap 1) counts 2 students enrolled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferEnv e;
        const QString folder = e.school.inData("2024-25/STUDIO2");
        QDir().mkpath(folder);
        if (c.emptyFile)
            e.school.writeFile(folder + "/STUDENTS.DAT", QByteArray());
        c.refer(e, folder);
        const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        const QList<QByteArray> before = e.files();
        e.expectTransferTo("2024-25", "2");
        e.fakes.dialogs.expectMessage(
            "Data File Problem", Answer::OK,
            QDir::toNativeSeparators(folder + "/STUDENTS.DAT") + "\r\n\r\n(it is missing or empty, but " +
                c.reference +
                "; put it back from your backup (or restore the backup of that year and location), "
                "then run this transfer again; nothing was transferred)");
        EXPECT_FALSE(TransferContact(e.nc));
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.files(), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), names);
        EXPECT_EQ(QFileInfo(folder + "/STUDENTS.DAT").size(), 0);
    }
}

// A student number is given once, even across a power cut: LastNums.DAT is on
// the disk (synced, renamed, its folder synced) before the student record is
// written, and the record (with the entry of a student file made here) before
// the closing box says the transfer is done.
TEST(NamesTransfer, TheNumberIsOnTheDiskBeforeTheStudentAndTheStudentBeforeTheBox) {
    for (const bool madeYear : {false, true}) {
        SCOPED_TRACE(madeYear ? "a student file made here" : "the student file there");
        TransferEnv e;
        const QString folder = madeYear ? e.madeYear() : e.school.inData("2024-25/STUDIO1");
        const QString students = folder + "/STUDENTS.DAT";
        e.expectTransferTo(madeYear ? "2031-32" : "2024-25", madeYear ? "2" : "1");
        e.fakes.dialogs.expectMessage("Transfer A Student", Answer::OK,
                                      "The Student Number is 416;");
        FileEventLog log;
        std::size_t atBox = 0;
        e.fakes.dialogs.setMessageHook([&](const platform::MessageSpec& spec) {
            if (spec.text.contains("has been"))
                atBox = log.events().size();
        });
        ASSERT_TRUE(TransferContact(e.nc));
        e.fakes.dialogs.verifyAllUsed();
        ASSERT_GT(atBox, 0u);

        const std::vector<FileEvent>& events = log.events();
        const std::size_t numbers = test::FirstEventAt(events, FileEventKind::Write, e.lastNums());
        const std::size_t student = test::FirstEventAt(events, FileEventKind::Write, students);
        const std::size_t studentSynced =
            test::FirstEventAt(events, FileEventKind::SyncFile, students);
        EXPECT_LT(numbers, student);
        // Everything written before the student, LastNums.DAT and its entry, was on the disk.
        EXPECT_EQ(test::UnsyncedBefore(events, student).toStdString(), "");
        EXPECT_LT(student, studentSynced);
        EXPECT_LT(studentSynced, atBox);
        if (madeYear) {
            const std::size_t entry = test::FirstEventAt(events, FileEventKind::SyncFolder, folder);
            EXPECT_LT(studentSynced, entry);
            EXPECT_LT(entry, atBox);
        }
        EXPECT_EQ(e.school.readFile(e.lastNums()), QByteArray("416\r\n122\r\n"));
        EXPECT_EQ(StudentRecord::decode(e.school.readFile(students).right(600)).Number, 416);
    }
}

// A student record that can not be written, or made sure on the disk, is
// not kept, and the number taken for it is used by no one: one box names the
// student file and says so, and no box blames the user's entry.
TEST(NamesTransfer, ANumberUsedWithoutAStudentIsSaidInTheOneBox) {
    struct Case {
        const char* what;
        std::function<void(std::optional<DiskFullAfter>&, std::optional<SyncsFail>&)> fault;
        const char* why;
    };
    const QList<Case> cases{
        {"the disk full", [](auto& full, auto&) { full.emplace(0); }, "No space left on device"},
        {"the record not made sure on the disk", [](auto&, auto& syncs) { syncs.emplace(); },
         "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferEnv e;
        const QByteArray students = e.school.readFile(e.studentsFile());
        e.expectTransferTo("2024-25", "1");
        e.fakes.dialogs.expectMessage(
            "Data File Problem", Answer::OK,
            "Brelvano could not add a student to the file\r\n\r\n" +
                QDir::toNativeSeparators(e.studentsFile()) + "\r\n\r\n(" + c.why +
                "; student number 416 was used, but no student was added)");
        std::optional<DiskFullAfter> full;
        std::optional<SyncsFail> syncs;
        RecordFile::setWriteWatch([&](const RecordFile& file, int, const QByteArray&) {
            if (QFileInfo(file.path()) == QFileInfo(e.studentsFile()))
                c.fault(full, syncs);
        });
        const bool transferred = TransferContact(e.nc);
        RecordFile::setWriteWatch({});
        full.reset();
        syncs.reset();
        EXPECT_FALSE(transferred);
        e.fakes.dialogs.verifyAllUsed();
        for (const auto& shown : e.fakes.dialogs.shown())
            EXPECT_FALSE(shown.text.contains("your entry")) << shown.title.toStdString();
        EXPECT_EQ(e.school.readFile(e.lastNums()), QByteArray("416\r\n122\r\n"));
        EXPECT_EQ(e.school.readFile(e.studentsFile()), students);
        EXPECT_FALSE(QFileInfo::exists(e.dates()));
    }
}

// A full disk that stops the transfer is said as the office's registration
// says it: a file problem naming the file and the system's reason, never the
// box that asks the user to check an entry. Where the numbers file is full
// nothing is changed; where the registration dates are, the student stands
// and the box says so.
TEST(NamesTransfer, AFullDiskIsSaidAsAFileProblem) {
    struct Case {
        const char* what;
        bool fullFromTheStart; // else full when the registration date is written
        const char* operation;
        QString (TransferEnv::*file)() const;
        const char* after;
    };
    const Case cases[] = {
        {"LastNums.DAT", true, "take the next number from", &TransferEnv::lastNums,
         "; nothing was transferred"},
        {"StRD.dat", false, "add a record to", &TransferEnv::dates,
         "; student number 416 was added, but not its registration date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferEnv e;
        const QList<QByteArray> before = e.files();
        const QByteArray students = e.school.readFile(e.studentsFile());
        e.expectTransferTo("2024-25", "1");
        e.fakes.dialogs.expectMessage(
            "Data File Problem", Answer::OK,
            "Brelvano could not " + QString(c.operation) + " the file\r\n\r\n" +
                QDir::toNativeSeparators((e.*c.file)()) + "\r\n\r\n(No space left on device" +
                c.after + ")");
        std::optional<DiskFullAfter> full;
        if (c.fullFromTheStart)
            full.emplace(0);
        RecordFile::setWriteWatch([&](const RecordFile& file, int, const QByteArray&) {
            if (QFileInfo(file.path()) == QFileInfo(e.dates()))
                full.emplace(0);
        });
        const bool transferred = TransferContact(e.nc);
        RecordFile::setWriteWatch({});
        full.reset();
        e.fakes.dialogs.verifyAllUsed();
        for (const auto& shown : e.fakes.dialogs.shown())
            EXPECT_FALSE(shown.text.contains("Make sure that your entry")) << shown.title.toStdString();
        if (c.fullFromTheStart) {
            EXPECT_FALSE(transferred);
            EXPECT_EQ(e.files(), before);
        } else {
            EXPECT_EQ(e.school.readFile(e.lastNums()), QByteArray("416\r\n122\r\n"));
            const QByteArray now = e.school.readFile(e.studentsFile());
            ASSERT_EQ(now.size(), students.size() + StudentRecord::Length);
            EXPECT_EQ(StudentRecord::decode(now.right(StudentRecord::Length)).Number, 416);
            EXPECT_TRUE(e.school.readFile(e.dates()).isEmpty());
        }
    }
}
