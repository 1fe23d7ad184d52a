/*
 * Exercises the import of students from a comma-separated file, from parsing to the records on
 * disk, and the setting of the last used numbers. ReadImportFile turns bytes into students and
 * faults, ImportedStudentRecord builds the record of one student, and ImportStudents goes all the
 * way through the dialogs to the data files. A run reads the file, asks for year and location,
 * checks the target, asks for confirmation and only then writes. The import tests queue the
 * expected boxes in ImportEnv first, since the answers steer the run, and compare the files
 * afterwards.
 */
#include "core/dataimport.h"

#include "core/data/lastnumbers.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"
#include "support/folderbytes.h"
#include "support/pipeinplace.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// 16 values over odd line breaks: two students.
const QByteArray kTwoStudents = "Smith,\"Mary Ann\",12 Oak St\r\n"
                                "Springfield,IL,62701,Jane Smith,555-1234\n"
                                "Jones, Bob ,\"1 Elm, Apt 2\",Town,CA,90001\r\n"
                                "Al Jones,555-9999\r\n";

// Opens 2024-25 as the current year, with an empty STUDIO2 folder in 2025-26 as the target. Five
// locations are configured but STUDIO3 has no folder, so 3 is a valid number that still fails. The
// last numbers used are 120 for students and 45 for families, so an import hands out 121 first.
struct ImportEnv : test::SchoolEnv {
    QString target;
    ImportEnv() : test::SchoolEnv(QStringLiteral("2024-25")) {
        state.config.YearList = {QStringLiteral("2024-25"), QStringLiteral("2025-26"), QStringLiteral("0000-00")};
        state.config.LocationCount = 5;
        target = school.inData(QStringLiteral("2025-26/STUDIO2"));
        QDir().mkpath(target);
        QDir().mkpath(school.inData(QStringLiteral("Import Data")));
        school.writeFile(school.inData(QStringLiteral("LastNums.DAT")), "120\r\n45\r\n");
        // Two records of x bytes play the dates already on file. They are accepted as records,
        // which a record of zeros is not, and a change to them shows when a test compares the
        // file.
        school.writeFile(school.inData(QStringLiteral("StRD.dat")), QByteArray(2 * RegistrationDateRecord::Length, 'x'));
    }
    QString csv(const QByteArray& bytes, const QString& name = QStringLiteral("Students.csv")) {
        const QString path = school.inData(QStringLiteral("Import Data/") + name);
        school.writeFile(path, bytes);
        return path;
    }
    // ImportStudents takes the file chooser as a function. Here it returns the given path, and an
    // empty path plays a chooser left without a choice.
    void run(ImportKind kind, const QString& file) {
        ImportStudents(ctx, kind, [file] { return file; });
    }
    // Queues the two questions in the order the import asks them and returns the fake, so a test
    // can chain the boxes that follow.
    test::FakeDialogs& answers(const QString& year = QStringLiteral("2025-26"), const QString& location = QStringLiteral("2")) {
        return fakes.dialogs.expectInput("Transfer To What Year?", year)
            .expectInput("Transfer To What Location (Studio)?", location);
    }
    // The refusal test counts on a missing file reading as empty bytes here.
    QByteArray targetBytes() { return school.readFile(target + QStringLiteral("/STUDENTS.DAT")); }
};

} // namespace

TEST(ImportFileReading, ValuesFaultsAndCharacters) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int students;
        QString fault; // part of the only fault, empty for none
        // Empty skips the check; otherwise it is the eighth value of the last student, which shows
        // how the characters were read.
        QString lastValue;
    };
    const QByteArray eight = "a,b,c,d,e,f,g,h\r\n";
    const std::vector<Case> cases{
        {"two over odd breaks", kTwoStudents, 2, {}, "555-9999"},
        {"fifteen values", kTwoStudents.left(kTwoStudents.size() - 11) + "\r\n", 1,
         "Line 3: the last student has 7 of its 8 values", {}},
        {"unclosed quote", "a,\"b,c\r\nc,d,e,f,g,h\r\n", 1, "Line 1: a quotation mark is not closed", {}},
        {"quote inside", eight + "a,b\"c,d,e,f,g,h\r\n", 1, "Line 2: a quotation mark inside a value", {}},
        {"control character", eight + "a,b\x01,c,d,e,f,g,h\r\n", 2, "Line 2: a control character (code 1)", {}},
        {"not one byte", eight + QString::fromUtf8("a,b\u20ac\u4e2d,c,d,e,f,g,h\r\n").toUtf8(), 2,
         "Line 2: the character \"\u4e2d\" can not be kept", {}},
        {"Latin-1 e acute", "a,b,c,d,e,f,g,Ren\xe9\r\n", 1, {}, QString::fromUtf8("Ren\u00e9")},
        {"UTF-8 e acute", "\xef\xbb\xbf" "a,b,c,d,e,f,g,Ren\xc3\xa9\r\n", 1, {}, QString::fromUtf8("Ren\u00e9")},
        {"blank line at the end", eight + "\r\n\r\n", 1, {}, "h"},
        {"empty", "", 0, "The file holds no records.", {}},
        {"blank lines only", "\r\n  \r\n\n", 0, "The file holds no records.", {}},
        {"byte-order mark only", "\xef\xbb\xbf\r\n", 0, "The file holds no records.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name comes once with é as the single byte E9 and once as UTF-8 after a
        // byte-order mark, and both must read alike. A euro sign can be kept while the Chinese
        // character after it can not, since each character has to fit in one byte.
        const ImportFile f = ReadImportFile(c.bytes);
        EXPECT_EQ(f.students.size(), c.students);
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(f.faults.isEmpty()) << f.faults.join('|').toStdString();
        } else {
            ASSERT_FALSE(f.faults.isEmpty());
            EXPECT_TRUE(f.faults[0].startsWith(c.fault)) << f.faults.join('|').toStdString();
        }
        if (!c.lastValue.isEmpty()) {
            EXPECT_EQ(f.students.last().values[7], c.lastValue);
        }
    }
}

TEST(ImportFileReading, RecordOfAnImportedStudent) {
    ImportedStudent s;
    // Values too long for their field are cut, not refused: the address keeps 30 characters, the
    // city 15 and the phone 12.
    s.values = {"Smith", "Mary Ann", "12 Oak Street and a long way further on", "Springfield-by-the-sea",
                "IL", "62701", "Jane Smith", "555-1234-99999"};
    const QByteArray bytes = ImportedStudentRecord(s, 121, QDate(2024, 9, 3)).encode();
    const StudentRecord r = StudentRecord::decode(bytes);
    EXPECT_EQ(r.Number, 121);
    // The number takes the first two bytes, so the name starts at offset 2. Last and first name
    // are joined with a comma and a blank, then padded to 30.
    EXPECT_EQ(bytes.mid(2, 30), legacy::padTo("Smith, Mary Ann", 30).toLatin1());
    EXPECT_EQ(r.Address.trimmed(), "12 Oak Street and a long way f");
    EXPECT_EQ(r.City.trimmed(), "Springfield-by-");
    EXPECT_EQ(r.Phone1.trimmed(), "555-1234-999");
    // Codes, statuses and the spare bytes have no source in the import file and get fixed values;
    // the year is that of the date passed in.
    EXPECT_EQ(r.Codes.left(1), "%");
    EXPECT_EQ(r.Year.trimmed(), "2024");
    EXPECT_EQ(r.FamilyNumber, 0);
    EXPECT_EQ(r.Tuition, Currency());
    for (const QString& status : r.Statuses)
        EXPECT_EQ(status, "V");
    EXPECT_EQ(r.Spare, QString(50, QChar(0)));

    // 28 letters plus the comma and blank fill all 30 characters, so the first name is cut away
    // entirely while the separator stays.
    s.values[0] = QString(28, 'L');
    EXPECT_EQ(ImportedStudentRecord(s, 1, QDate(2024, 9, 3)).encode().mid(2, 30), QByteArray(28, 'L') + ", ");
}

TEST(DataImport, TwoStudentsIntoAnEmptyLocation) {
    ImportEnv env;
    const QString file = env.csv(kTwoStudents);
    // The file and the folder named as the system spells them.
    env.answers()
        .expectMessage("Import Data", Answer::Yes,
                       "Brelvano will convert the file Students.csv\r\nand place the resulting SRDs in " +
                           QDir::toNativeSeparators(env.target + "/") +
                           ".\r\n\r\nIs this what you want to do?")
        .expectMessage("Transfer Complete", Answer::OK,
                       "Brelvano has imported 2 records into Location 2 of 2025-26.");
    env.run(ImportKind::IntoEmptyLocation, file);

    const QByteArray bytes = env.targetBytes();
    ASSERT_EQ(bytes.size(), 1200);
    const StudentRecord first = StudentRecord::decode(bytes.left(600));
    const StudentRecord second = StudentRecord::decode(bytes.mid(600));
    EXPECT_EQ(first.Number, 121);
    EXPECT_EQ(first.Name.trimmed(), "Smith, Mary Ann");
    EXPECT_EQ(first.Guardian.trimmed(), "Jane Smith");
    EXPECT_EQ(second.Number, 122);
    // The blanks around Bob in the file are gone, and the comma inside the quoted address below
    // did not split it.
    EXPECT_EQ(second.Name.trimmed(), "Jones, Bob");
    EXPECT_EQ(second.Address.trimmed(), "1 Elm, Apt 2");
    EXPECT_EQ(second.Phone1.trimmed(), "555-9999");
    // Two numbers were used, 120 + 2 = 122. Imported students carry family number 0, so 45 stays.
    EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), "122\r\n45\r\n");
    const QByteArray dates = env.school.readFile(env.school.inData("StRD.dat"));
    ASSERT_EQ(dates.size(), 4 * RegistrationDateRecord::Length);
    const auto added = RegistrationDateRecord::decode(dates.mid(3 * RegistrationDateRecord::Length));
    EXPECT_EQ(added.Number, 122);
    EXPECT_EQ(legacy::dateFromDayNumber(added.RegistrationDate), QDate(2024, 9, 3));
}

TEST(DataImport, AppendingFromThePracticeYear) {
    ImportEnv env;
    // Appending is refused while an ordinary year is open, so the practice year 0000-00 has to be
    // current here.
    env.state.folders.CurrentYear = "0000-00";
    StudentRecord there;
    there.Number = 7;
    there.Name = "Already, Here";
    env.school.appendRecords(env.target + "/STUDENTS.DAT", QList<StudentRecord>{there});
    const QString file = env.csv(kTwoStudents);
    env.answers("2025-26")
        .expectMessage("Import Data", Answer::Yes)
        .expectMessage("Transfer Complete", Answer::OK, "into Location 2 of 2025-26.");
    env.run(ImportKind::Appending, file);
    const QByteArray bytes = env.targetBytes();
    // The 600 bytes that were there plus 2 x 600: the old student stays first, and number 122
    // begins at 1200.
    ASSERT_EQ(bytes.size(), 1800);
    EXPECT_EQ(StudentRecord::decode(bytes.left(600)).Name.trimmed(), "Already, Here");
    EXPECT_EQ(StudentRecord::decode(bytes.mid(1200)).Number, 122);
}

// A refusal ends the run at once, so a case queues only the questions that come before it. A bad
// year means the location is not asked, and the marker file or the wrong import kind is refused
// before the year.
TEST(DataImport, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        QString fileName;
        QString year;     // empty: the year box is not reached
        QString location; // empty: the location box is not reached
        QString title;
        QString text;
        ImportKind kind = ImportKind::IntoEmptyLocation;
        bool studentsThere = false;
    };
    // Location 6 is one above the LocationCount of 5, and 2.5 is refused rather than rounded.
    // Location 3 is in range, but its folder does not exist, so the box names that folder.
    const std::vector<Case> cases{
        {"marker file", "AAbvwMarker.csv", {}, {}, "Brelvano Data Entry Problem", "That is a Brelvano Verification File."},
        {"current year", "s.csv", "2024-25", {}, "Brelvano Data Entry Problem", "That is not a valid year for a transfer."},
        {"practice year", "s.csv", "0000-00", {}, "Brelvano Data Entry Problem", "That is not a valid year for a transfer."},
        {"short year", "s.csv", "2025", {}, "Brelvano Data Entry Problem", "That is not a valid year for a transfer."},
        {"unknown year", "s.csv", "2030-31", {}, "Brelvano Data Entry Problem", "Sorry, BVW can't find such a year."},
        {"location 0", "s.csv", "2025-26", "0", "Brelvano Data Entry Problem", "That does not seem to be a valid Location Number."},
        {"location 6", "s.csv", "2025-26", "6", "Brelvano Data Entry Problem", "That does not seem to be a valid Location Number."},
        {"location 2.5", "s.csv", "2025-26", "2.5", "Brelvano Data Entry Problem", "That does not seem to be a valid Location Number."},
        {"missing folder", "s.csv", "2025-26", "3", "Brelvano Data Entry Problem", "STUDIO3"},
        {"students there", "s.csv", "2025-26", "2", "Transfer Problem", "Students are already there.", ImportKind::IntoEmptyLocation, true},
        {"import 2 outside practice", "s.csv", {}, {}, "Brelvano Data Entry Problem", "to use this Import 2 operation.", ImportKind::Appending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportEnv env;
        const QString file = env.csv(kTwoStudents, c.fileName);
        StudentRecord there;
        there.Number = 7;
        there.Name = "Already, Here";
        const QByteArray thereBytes = there.encode();
        if (c.studentsThere)
            env.school.writeFile(env.target + "/STUDENTS.DAT", thereBytes);
        if (!c.year.isEmpty())
            env.fakes.dialogs.expectInput("Transfer To What Year?", c.year);
        if (!c.location.isEmpty())
            env.fakes.dialogs.expectInput("Transfer To What Location (Studio)?", c.location);
        env.fakes.dialogs.expectMessage(c.title, Answer::OK, c.text);
        env.run(c.kind, file);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.targetBytes(), c.studentsThere ? thereBytes : QByteArray());
        EXPECT_FALSE(QFileInfo::exists(env.school.inData("2025-26/STUDIO3/STUDENTS.DAT")));
        EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), "120\r\n45\r\n");
    }
}

// A file that can not be used is said before the year is asked; numbers that
// run out are known only once the year is.
TEST(DataImport, FaultyFileOrTooFewNumbersWriteNothing) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray lastNumbers;
        QString text;
        bool asked = false; // the year, location and confirmation come first
    };
    // The first four faults lie in the file itself and end the run before a question is asked. In
    // the last case the file is good: with 31999 used and 32000 the highest number allowed, one
    // number is left for two students.
    const std::vector<Case> cases{
        {"fifteen values", kTwoStudents.left(kTwoStudents.size() - 11), "120\r\n45\r\n", "Line 3: the last student has 7"},
        {"unclosed quote", "\"Smith,Mary\r\n", "120\r\n45\r\n", "Line 1: a quotation mark is not closed"},
        {"empty file", "", "120\r\n45\r\n",
         "Brelvano can not import the file Students.csv.  Nothing has been imported.\r\n\r\nThe file holds no records."},
        {"blank lines", "\r\n\r\n", "120\r\n45\r\n", "The file holds no records."},
        {"numbers run out", kTwoStudents, "31999\r\n45\r\n", "only 1 student numbers are left", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportEnv env;
        env.school.writeFile(env.school.inData("LastNums.DAT"), c.lastNumbers);
        const QString file = env.csv(c.bytes);
        if (c.asked)
            env.answers().expectMessage("Import Data", Answer::Yes);
        env.fakes.dialogs.expectMessage("Import Data", Answer::OK, c.text);
        env.run(ImportKind::IntoEmptyLocation, file);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.fakes.dialogs.shown().size(), c.asked ? 4u : 1u); // no question before a bad file
        EXPECT_FALSE(QFileInfo::exists(env.target + "/STUDENTS.DAT"));
        EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), c.lastNumbers);
        EXPECT_EQ(env.school.readFile(env.school.inData("StRD.dat")).size(), 2 * RegistrationDateRecord::Length);
    }
}

TEST(DataImport, NoAnswersOrNoWriteNothing) {
    ImportEnv env;
    const QString file = env.csv(kTwoStudents);
    // Nothing is queued for this run, since without a file there is nothing to ask.
    env.run(ImportKind::IntoEmptyLocation, QString()); // no file chosen
    env.fakes.dialogs.expectInput("Transfer To What Year?", QString());
    env.run(ImportKind::IntoEmptyLocation, file);
    env.answers().expectMessage("Import Data", Answer::No);
    env.run(ImportKind::IntoEmptyLocation, file);
    env.fakes.dialogs.verifyAllUsed();
    // Beeps are counted over all three runs together.
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
    EXPECT_FALSE(QFileInfo::exists(env.target + "/STUDENTS.DAT"));
    EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), "120\r\n45\r\n");
}

TEST(DataImport, AFailedWriteAddsNoStudent) {
    // LastNums.DAT is written first (9 bytes), then StRD.dat (4 records), then STUDENTS.DAT.
    struct Case {
        const char* name;
        qint64 bytesBeforeFull;
        QString file;
        QByteArray lastNumbers;
    };
    // The limits follow from the sizes written. The new LastNums.DAT holds 122 and 45 with their
    // line breaks, 5 + 4 = 9 bytes, and StRD.dat is written whole, two old and two new records. So
    // a limit of 0 fails the first file, 9 the second, and 9 plus four records the third.
    const std::vector<Case> cases{
        {"numbers", 0, "LastNums.DAT", "120\r\n45\r\n"},
        {"dates", 9, "StRD.dat", "122\r\n45\r\n"},
        {"students", 9 + 4 * RegistrationDateRecord::Length, "STUDENTS.DAT", "122\r\n45\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportEnv env;
        const QString file = env.csv(kTwoStudents);
        const QByteArray dates = env.school.readFile(env.school.inData("StRD.dat"));
        env.answers().expectMessage("Import Data", Answer::Yes).expectMessage("Data File Problem", Answer::OK, c.file);
        {
            // The limit lasts until the end of this block, so the checks below work on a normal
            // disk again.
            DiskFullAfter full(c.bytesBeforeFull);
            env.run(ImportKind::IntoEmptyLocation, file);
        }
        env.fakes.dialogs.verifyAllUsed();
        const auto& box = env.fakes.dialogs.shown().back();
        // With a limit of 0 no number was saved, so there is none to report as taken.
        if (c.bytesBeforeFull > 0) {
            EXPECT_TRUE(box.text.contains("Student numbers 121 to 122 were taken; no student was added.")) << box.text.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(env.target + "/STUDENTS.DAT"));
        // In the third case StRD.dat was already written in full, so it has to be put back to its
        // two old records. LastNums.DAT is not put back: 121 and 122 stay used.
        EXPECT_EQ(env.school.readFile(env.school.inData("StRD.dat")), dates);
        EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), c.lastNumbers);
    }
}

TEST(RegistrationNumbers, Answers) {
    struct Case {
        const char* answer;
        std::optional<int> value;
    };
    // The answer is rounded to a whole number, halves to the even one (12.5 gives 12, 13.5 gives
    // 14), and must lie in 0 to 32000. Text that is no number counts as 0, but an empty answer is
    // refused.
    for (const Case& c : std::vector<Case>{{"32000", 32000}, {"32001", std::nullopt}, {"-1", std::nullopt},
                                           {"abc", 0}, {"", std::nullopt}, {"12.5", 12}, {"13.5", 14},
                                           {" 250 ", 250}, {"1e9", std::nullopt}}) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(RegistrationNumberAnswer(c.answer), c.value);
    }
}

TEST(RegistrationNumbers, SetThroughTheTwoBoxes) {
    struct Case {
        const char* name;
        QByteArray before;
        std::optional<QString> student;
        std::optional<QString> family; // not asked when the student answer is refused
        bool familyAsked;
        QByteArray after;
        int beeps;
    };
    // Nothing is saved until both answers are accepted: 130 followed by -1 leaves 120 and 45 in
    // place. A file that can not be read as numbers does not stop the operation; it shows 0 and 0
    // and is replaced by 5 and 6.
    const std::vector<Case> cases{
        {"both", "120\r\n45\r\n", "32000", "abc", true, "32000\r\n0\r\n", 1},
        {"student too high", "120\r\n45\r\n", "32001", {}, false, "120\r\n45\r\n", 1},
        {"family negative", "120\r\n45\r\n", "130", "-1", true, "120\r\n45\r\n", 2},
        {"cancel", "120\r\n45\r\n", std::nullopt, {}, false, "120\r\n45\r\n", 1},
        {"damaged file", "x\r\n", "5", "6", true, "5\r\n6\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportEnv env;
        env.school.writeFile(env.school.inData("LastNums.DAT"), c.before);
        const bool damaged = c.before.startsWith('x');
        env.fakes.dialogs.expectInput("Set Student Registration Number", c.student,
                                      damaged ? "currently using 0 as" : "currently using 120 as");
        if (c.familyAsked)
            env.fakes.dialogs.expectInput("Set Family Registration Number", c.family,
                                          damaged ? "you have used is 0." : "you have used is 45.");
        // A changed file is the sign that the operation went through, and then the completed box
        // has to follow.
        if (c.after != c.before)
            env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
        SetRegistrationNumbers(env.ctx);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), c.after);
        EXPECT_EQ(env.fakes.dialogs.beeps(), c.beeps);
        const auto& presets = env.fakes.dialogs.shown();
        EXPECT_EQ(presets.front().defaultText, damaged ? "0" : "120");
    }
    // In the practice year the numbers can not be set: one beep and no box.
    ImportEnv practice;
    practice.state.folders.CurrentYear = "0000-00";
    SetRegistrationNumbers(practice.ctx);
    EXPECT_EQ(practice.fakes.dialogs.beeps(), 1);
    EXPECT_TRUE(practice.fakes.dialogs.shown().empty());
}

// The target's student file goes through the gate as the start's opening
// does: one that is not whole, or is no plain file, gets one box naming it,
// and nothing is written, no number taken.
TEST(DataImport, ATargetStudentFileThatIsNotWholeIsRefusedAndKept) {
    // Five whole records make 3000 bytes. Cut by 100, the 2900 left are four records of 600 and
    // 500 over, the count the box has to give. A record of zeros added at the end is the sixth.
    QList<StudentRecord> five;
    for (int n = 1; n <= 5; ++n) {
        StudentRecord s;
        s.Number = static_cast<int16_t>(n);
        s.Name = QStringLiteral("Student, Number %1").arg(n);
        five << s;
    }
    const struct {
        const char* what;
        ImportKind kind;
        // Damages the file at the given path after it was written. It returns void because the
        // ASSERT macros need that; a failed one leaves just the lambda, not the test.
        std::function<void(const QString&)> damage;
        const char* says;
    } cases[] = {
        {"cut by 100 bytes", ImportKind::Appending,
         [](const QString& p) { ASSERT_TRUE(QFile::resize(p, 5 * 600 - 100)); },
         "it ends with 500 bytes that are not a whole student record"},
        {"cut to 300 bytes", ImportKind::IntoEmptyLocation,
         [](const QString& p) { ASSERT_TRUE(QFile::resize(p, 300)); },
         "it ends with 300 bytes that are not a whole student record"},
        {"a record of zeros at its end", ImportKind::Appending,
         [](const QString& p) {
             // The file closes at the end of the lambda, so the zeros are written out before the
             // import reads it.
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(600, '\0'));
         },
         "its record 6 holds bytes that are not a student record"},
        {"a named pipe", ImportKind::IntoEmptyLocation,
         [](const QString& p) { test::PutPipeInPlaceOf(p); },
         "there is a named pipe, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportEnv env;
        // With the practice year open, both import kinds get as far as the target file.
        env.state.folders.CurrentYear = "0000-00";
        const QString students = env.target + "/STUDENTS.DAT";
        env.school.appendRecords(students, five);
        c.damage(students);
        // Opening a pipe to read waits for a writer, so the bytes are taken only from a plain
        // file.
        const QByteArray kept = QFileInfo(students).isFile() ? env.targetBytes() : QByteArray();
        const QByteArray dates = env.school.readFile(env.school.inData("StRD.dat"));
        const QString file = env.csv(kTwoStudents);
        env.answers("2025-26").expectMessage("Data File Problem", Answer::OK,
                                             QDir::toNativeSeparators(students));
        env.run(c.kind, file);
        env.fakes.dialogs.verifyAllUsed();
        ASSERT_EQ(env.fakes.dialogs.shown().size(), 3u); // the two questions and the box
        EXPECT_TRUE(env.fakes.dialogs.shown().back().text.contains(QLatin1String(c.says)))
            << env.fakes.dialogs.shown().back().text.toStdString();
        if (QFileInfo(students).isFile()) {
            EXPECT_EQ(env.targetBytes(), kept);
        }
        EXPECT_EQ(env.school.readFile(env.school.inData("LastNums.DAT")), "120\r\n45\r\n");
        EXPECT_EQ(env.school.readFile(env.school.inData("StRD.dat")), dates);
    }
}

// The registration dates the import adds to go through the same gate: a
// StRD.dat that is not whole, or no plain file, is kept as it is, one box
// names it, and nothing is imported, no number taken.
TEST(DataImport, ARegistrationDateFileThatIsNotWholeIsRefusedAndKept) {
    // A registration date record is 60 bytes: 2 x 60 - 20 = 100, which is one record and 40 bytes
    // over.
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        const char* says;
    } cases[] = {
        {"cut within a record",
         [](const QString& p) { ASSERT_TRUE(QFile::resize(p, 2 * RegistrationDateRecord::Length - 20)); },
         "it ends with 40 bytes that are not a whole registration date record"},
        {"a record of zeros at its end",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(RegistrationDateRecord::Length, '\0'));
         },
         "its record 3 holds bytes that are not a registration date record"},
        {"a named pipe", [](const QString& p) { test::PutPipeInPlaceOf(p); },
         "there is a named pipe, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportEnv env;
        env.state.folders.CurrentYear = "0000-00";
        const QString dates = env.school.inData("StRD.dat");
        c.damage(dates);
        const QString file = env.csv(kTwoStudents);
        // Taken after the damage and after the import file was written, so a difference found
        // later comes from the import.
        const auto before = test::BytesUnder(env.school.dataRoot());
        test::PipeWatch watch(dates);
        // Unlike the student file, the dates are checked only after the confirmation, so a third
        // question is queued.
        env.answers("2025-26")
            .expectMessage("Import Data", Answer::Yes)
            .expectMessage("Data File Problem", Answer::OK, QDir::toNativeSeparators(dates));
        env.run(ImportKind::IntoEmptyLocation, file);
        env.fakes.dialogs.verifyAllUsed();
        ASSERT_EQ(env.fakes.dialogs.shown().size(), 4u); // the three questions and the box
        EXPECT_TRUE(env.fakes.dialogs.shown().back().text.contains(QLatin1String(c.says)))
            << env.fakes.dialogs.shown().back().text.toStdString();
        EXPECT_FALSE(watch.stop()) << "an open waited on the pipe";
        // The whole data folder is compared, which covers LastNums.DAT and the target as well as
        // StRD.dat.
        EXPECT_EQ(test::BytesUnder(env.school.dataRoot()), before);
    }
}
