/*
 * Tests the conversion of files in older record layouts to the current ones, from byte arrays up
 * to the whole set run at a start. Helpers build old records at fixed offsets; the first tests
 * convert them in memory and compare ranges of bytes, and later tests use the same functions to
 * work out what a converted file should hold. Then come folders, where old files must survive, a
 * stopped run must be repeatable and a failed one must replace nothing. The last tests run
 * ConvertVersion8Files with scripted answers, where earlier conversions must not be repeated.
 */
#include "core/conversions.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/paths.h"
#include "core/files/wholerecords.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace bv;

namespace {

// The put helpers for numbers write in place without a bounds check, so at plus the value's size
// must lie inside b. The order is little-endian whatever the machine.
void put16(QByteArray& b, int at, int16_t v) {
    qToLittleEndian<int16_t>(v, b.data() + at);
}
void put64(QByteArray& b, int at, int64_t v) {
    qToLittleEndian<int64_t>(v, b.data() + at);
}
// Replaces as many bytes as text has, so the record keeps its length. Text running past the end of
// b would make it longer.
void putText(QByteArray& b, int at, const QByteArray& text) {
    b.replace(at, text.size(), text);
}
int16_t get16(const QByteArray& b, int at) {
    return qFromLittleEndian<int16_t>(b.constData() + at);
}

// An old 530-byte student as the previous version wrote it, blank-padded.
QByteArray oldStudent(int16_t number, int classCount) {
    QByteArray b(530, ' ');
    put16(b, 0, number);
    putText(b, 2, "Ashby, Nora");
    putText(b, 32, "12 Elm Road");
    // A double given by its bits: 0x40E is an exponent of 15 and the next digit adds 1/16, so this
    // is 32768 * 1.0625 = 34816.
    put64(b, 157, 0x40E1000000000000LL); // a date value
    put64(b, 169, 1234500);              // tuition 123.45
    put16(b, 177, -7);
    put64(b, 251, 0x40E2000000000000LL);
    put64(b, 259, 99990);
    // Slot 0 is the count and slots 1 to 15 the classes. With a count of 3 the slots are 101, 102,
    // 103 and then zeros; with 16 all fifteen are filled, one fewer than the count says.
    put16(b, 267, int16_t(classCount));
    for (int slot = 1; slot < 16; ++slot)
        put16(b, 267 + 2 * slot, int16_t(slot <= classCount ? 100 + slot : 0));
    putText(b, 299, "28  24  30  ");
    // The 21 balances fill 335 to 502, just up to the statuses at 503. They start at -5000 and
    // rise by 10000, so a sign lost or a balance moved by one place shows.
    for (int c = 0; c < 21; ++c)
        put64(b, 335 + 8 * c, int64_t(c) * 10000 - 5000);
    putText(b, 503, "ABCDEFGHIJKLMNOPQRSTU");
    // Six characters, of which the new record keeps the first four; the 34 at the end is there to
    // show that it is dropped.
    putText(b, 524, "1Y2Z34");
    return b;
}

// An old 230-byte transaction with element 0 of both apportion arrays set.
QByteArray oldTransaction(int16_t account) {
    QByteArray b(230, ' ');
    put64(b, 0, 0x40E3000000000000LL);
    put16(b, 8, account);
    putText(b, 10, "CHK 1001");
    put64(b, 26, 500000);
    put16(b, 34, 3);
    put64(b, 36, 450000);
    put64(b, 44, 50000);
    putText(b, 52, "June");
    put16(b, 64, 2);
    // Sixteen two-byte classes fill 66 to 97 and sixteen eight-byte amounts 98 to 225. Element 0
    // gets 77 and 123, values that must be gone after conversion; the others differ from each
    // other so that a shift is seen.
    for (int i = 0; i < 16; ++i) {
        put16(b, 66 + 2 * i, int16_t(i == 0 ? 77 : 200 + i));
        put64(b, 98 + 8 * i, i == 0 ? 123 : int64_t(i) * 1000);
    }
    b.replace(226, 4, QByteArray("\0s\1z", 4));
    return b;
}

// The same with a reference and memo of zero bytes, as the older version left
// a field never set.
QByteArray oldTransactionOfZeroText(int16_t account) {
    QByteArray b = oldTransaction(account);
    b.replace(10, 16, QByteArray(16, '\0'));
    b.replace(52, 12, QByteArray(12, '\0'));
    return b;
}

} // namespace

TEST(ConvertOldStudentFile, CopiesFieldsAndWidensTheClassSlots) {
    for (int classCount : {15, 16}) {
        SCOPED_TRACE(classCount);
        const QByteArray old = oldStudent(42, classCount) + oldStudent(43, classCount);
        QByteArray out;
        ASSERT_TRUE(ConvertOldStudentFile(old, out));
        ASSERT_EQ(out.size(), 2 * 600);
        // The new record has 26 two-byte slots in place of 16, 20 bytes more, so what stood at 299
        // moves to 319. The 36 + 168 + 21 bytes from there end at 544, where the four kept
        // characters start; the class minutes at 548 and 50 blanks bring it to 600. The second
        // record shows that each is read and written at its own offset.
        for (int n = 0; n < 2; ++n) {
            const QByteArray o = old.mid(n * 530, 530);
            const QByteArray r = out.mid(n * 600, 600);
            EXPECT_EQ(r.left(267), o.left(267)) << "number to previous statement amount";
            EXPECT_EQ(r.mid(267, 32), o.mid(267, 32)) << "slots 0 to 15";
            EXPECT_EQ(get16(r, 267), classCount);
            EXPECT_EQ(r.mid(299, 20), QByteArray(20, '\0')) << "slots 16 to 25";
            EXPECT_EQ(r.mid(319, 36 + 168 + 21), o.mid(299, 36 + 168 + 21))
                << "measurements, balances, statuses";
            EXPECT_EQ(r.mid(544, 4), QByteArray("1Y2Z"));
            EXPECT_EQ(get16(r, 548), 0) << "class minutes";
            EXPECT_EQ(r.mid(550, 50), QByteArray(50, ' '));
        }
    }
}

TEST(ConvertOldTransactionFile, ZeroesElementZeroAndTheNewSlots) {
    const QByteArray old = oldTransaction(42) + oldTransaction(-3) + oldTransactionOfZeroText(5);
    QByteArray out;
    ASSERT_TRUE(ConvertOldTransactionFile(old, out));
    ASSERT_EQ(out.size(), 3 * 330);
    EXPECT_EQ(RecordBytesRefusal("TRANS.DAT", out, 330).toStdString(), "");
    // Both arrays grow from 16 elements to 26. The classes now take 66 to 117, so the amounts
    // start at 118 instead of 98 and amount 1 moves from 106 to 126. The amounts end at 325 and
    // the four spare bytes follow: 66 + 52 + 208 + 4 = 330.
    for (int n = 0; n < 3; ++n) {
        const QByteArray o = old.mid(n * 230, 230);
        const QByteArray r = out.mid(n * 330, 330);
        EXPECT_EQ(r.left(66), o.left(66)) << "date to method";
        EXPECT_EQ(get16(r, 66), 0) << "class element 0";
        EXPECT_EQ(r.mid(68, 30), o.mid(68, 30)) << "classes 1 to 15";
        EXPECT_EQ(r.mid(98, 20), QByteArray(20, '\0')) << "classes 16 to 25";
        EXPECT_EQ(r.mid(118, 8), QByteArray(8, '\0')) << "amount element 0";
        EXPECT_EQ(r.mid(126, 120), o.mid(106, 120)) << "amounts 1 to 15";
        EXPECT_EQ(r.mid(246, 80), QByteArray(80, '\0')) << "amounts 16 to 25";
        EXPECT_EQ(r.mid(326, 4), o.mid(226, 4)) << "spare kept";
    }
}

TEST(ConvertOldNamesFile, KeepsTheFirst524BytesAndFillsTheTailWithStars) {
    QByteArray old;
    for (int n = 1; n <= 12; ++n) {
        QByteArray b(530, ' ');
        put16(b, 0, int16_t(n));
        putText(b, 2, "Contact " + QByteArray::number(n));
        put64(b, 157, 0x40E0000000000000LL + n);
        put64(b, 169, 0x40E1000000000000LL);
        put16(b, 177, int16_t(n * 3));
        for (int i = 0; i < 16; ++i)
            put16(b, 251 + 2 * i, int16_t(n + i));
        putText(b, 283, "someone@example.org");
        for (int i = 0; i < 21; ++i)
            put64(b, 335 + 8 * i, int64_t(i) * 7);
        putText(b, 503, "XYZXYZXYZXYZXYZXYZXYZ");
        // n % 10 keeps the tail at six bytes when n has two digits: record 12 ends in OLDTL2. A
        // seventh byte would make the record 531 long.
        putText(b, 524, "OLDTL" + QByteArray::number(n % 10));
        old += b;
    }
    QByteArray out;
    ASSERT_TRUE(ConvertOldNamesFile(old, out));
    ASSERT_EQ(out.size(), 12 * 600);
    for (int n = 0; n < 12; ++n) {
        const QByteArray o = old.mid(n * 530, 530);
        const QByteArray r = out.mid(n * 600, 600);
        EXPECT_EQ(r.left(530), o) << "record " << n + 1;
        EXPECT_EQ(r.mid(530, 70), QByteArray(70, '*'));
    }
}

TEST(ConvertOldFiles, EmptyGivesEmptyAndAPartialRecordIsRefused) {
    struct Case {
        const char* what;
        bool (*convert)(const QByteArray&, QByteArray&);
        int oldLength;
    };
    for (const Case& c : {Case{"students", ConvertOldStudentFile, 530},
                          Case{"transactions", ConvertOldTransactionFile, 230},
                          Case{"names", ConvertOldNamesFile, 530}}) {
        SCOPED_TRACE(c.what);
        // out starts with a word in it to tell two results apart: empty input succeeds and clears
        // it, while one byte more than a record fails and must leave it alone.
        QByteArray out = "untouched";
        ASSERT_TRUE(c.convert(QByteArray(), out));
        EXPECT_TRUE(out.isEmpty());
        out = "untouched";
        EXPECT_FALSE(c.convert(QByteArray(c.oldLength + 1, ' '), out));
        EXPECT_EQ(out, QByteArray("untouched"));
    }
}

namespace {

// A missing file gives a word of its own, so a comparison with an empty array also proves that the
// file exists.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// ASSERT inside a helper ends only the helper, and works here because it returns nothing; the test
// that called it goes on with the failure recorded.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

struct OldFolder {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(name); }
    // The new student file is there but empty. dir is declared first and so exists by the time the
    // files are written.
    OldFolder() {
        writeFile(path("STUDENT.DAT"), oldStudent(1, 3) + oldStudent(2, 16));
        writeFile(path("TRANS.DAT"), oldTransaction(1) + oldTransaction(-2) + oldTransaction(0));
        writeFile(path("STUDENTS.DAT"), QByteArray());
    }
    // The order counts: expected[2] in the stop test is TRANS.DAT.
    QList<QByteArray> files() const {
        QList<QByteArray> out;
        for (const char* name : {"STUDENT.DAT", "STUDENTS.DAT", "TRANS.DAT", "TRANSOld.DAT"})
            out << readFile(path(name));
        return out;
    }
};

} // namespace

TEST(ConvertStudentAndTransactionFiles, ConvertsAndKeepsTheOldFiles) {
    OldFolder f;
    // TRANS.DAT has to be read before the conversion, which puts the new records under the same
    // name. The students go to a file with another name, so STUDENT.DAT stays as it was.
    const QByteArray oldTrans = readFile(f.path("TRANS.DAT"));
    const QByteArray oldStudents = readFile(f.path("STUDENT.DAT"));
    QString error;
    ASSERT_TRUE(ConvertStudentAndTransactionFiles(f.dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(readFile(f.path("TRANSOld.DAT")), oldTrans);
    EXPECT_EQ(readFile(f.path("STUDENT.DAT")), oldStudents);
    QByteArray trans, students;
    ASSERT_TRUE(ConvertOldTransactionFile(oldTrans, trans));
    ASSERT_TRUE(ConvertOldStudentFile(oldStudents, students));
    EXPECT_EQ(readFile(f.path("TRANS.DAT")), trans);
    EXPECT_EQ(readFile(f.path("STUDENTS.DAT")), students);
}

TEST(ConvertStudentAndTransactionFiles, AStopAfterAnyStepIsRedoneToTheSameBytes) {
    OldFolder whole;
    ASSERT_TRUE(ConvertStudentAndTransactionFiles(whole.dir.path()));
    const QList<QByteArray> expected = whole.files();

    // The folder as a stop would leave it after each of the first two renames.
    for (int stopAfter : {1, 2}) {
        SCOPED_TRACE(stopAfter);
        // After the first rename both names hold the old transactions; after the second TRANS.DAT
        // is already converted and only TRANSOld.DAT has the old ones. A rerun must then not
        // convert TRANS.DAT a second time or save it over TRANSOld.DAT. STUDENTS.DAT is still
        // empty in both cases.
        OldFolder f;
        writeFile(f.path("TRANSOld.DAT"), readFile(f.path("TRANS.DAT")));
        if (stopAfter == 2)
            writeFile(f.path("TRANS.DAT"), expected[2]);
        ASSERT_TRUE(ConvertStudentAndTransactionFiles(f.dir.path()));
        EXPECT_EQ(f.files(), expected);
    }
}

TEST(ConvertStudentAndTransactionFiles, APartialOldRecordNamesTheFileAndReplacesNothing) {
    OldFolder f;
    // The transactions are good here, yet they must not be replaced either: one bad file stops the
    // step before it changes TRANS.DAT or STUDENTS.DAT.
    writeFile(f.path("STUDENT.DAT"), oldStudent(1, 2) + QByteArray(10, ' '));
    const QByteArray trans = readFile(f.path("TRANS.DAT"));
    QString error;
    EXPECT_FALSE(ConvertStudentAndTransactionFiles(f.dir.path(), &error));
    EXPECT_TRUE(error.contains("STUDENT.DAT")) << error.toStdString();
    EXPECT_EQ(readFile(f.path("TRANS.DAT")), trans);
    EXPECT_EQ(readFile(f.path("STUDENTS.DAT")), QByteArray());
}

TEST(ConvertedYearsLog, HeadsANewLogAndAppendsToAnExistingOne) {
    QTemporaryDir dir;
    const QString line = ConvertedYearLine("2008-09", 1);
    EXPECT_EQ(line, "2008-09 Studio 1");
    EXPECT_FALSE(IsConvertedYearLogged(dir.path(), line));
    ASSERT_TRUE(LogConvertedYear(dir.path(), line));
    // A new log gets a heading and an empty line first, each line in quotes and ended by CR LF;
    // the second year adds only its own line. The studio is part of the line, so 2008-09 Studio 2
    // is not found although Studio 1 of that year is.
    EXPECT_EQ(readFile(dir.filePath("Converted Years.txt")),
              QByteArray("\"List of Version 7.3 Converted Years\"\r\n\"\"\r\n\"2008-09 Studio 1\"\r\n"));
    ASSERT_TRUE(LogConvertedYear(dir.path(), ConvertedYearLine("2009-10", 2)));
    EXPECT_EQ(readFile(dir.filePath("Converted Years.txt")),
              QByteArray("\"List of Version 7.3 Converted Years\"\r\n\"\"\r\n\"2008-09 Studio 1\"\r\n"
                         "\"2009-10 Studio 2\"\r\n"));
    EXPECT_TRUE(IsConvertedYearLogged(dir.path(), line));
    EXPECT_FALSE(IsConvertedYearLogged(dir.path(), ConvertedYearLine("2008-09", 2)));
}

TEST(ConvertNamesFileData, WritesTheNewFileAndCountsTheRecords) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("NonStud"));
    QByteArray old;
    for (int n = 1; n <= 12; ++n) {
        QByteArray b(530, ' ');
        put16(b, 0, int16_t(n));
        old += b;
    }
    writeFile(dir.filePath("NonStud/NonStud.Dat"), old);
    QString error;
    EXPECT_EQ(ConvertNamesFileData(dir.path(), &error), 12) << error.toStdString();
    QByteArray expected;
    ASSERT_TRUE(ConvertOldNamesFile(old, expected));
    EXPECT_EQ(readFile(dir.filePath("NonStud/NonStuds.Dat")), expected);
    EXPECT_EQ(readFile(dir.filePath("NonStud/NonStud.Dat")), old);

    // One byte too many gives -1, not a count, and the new file from the run before keeps its
    // bytes.
    writeFile(dir.filePath("NonStud/NonStud.Dat"), old + "x");
    EXPECT_EQ(ConvertNamesFileData(dir.path(), &error), -1);
    EXPECT_TRUE(error.contains("NonStud.Dat")) << error.toStdString();
    EXPECT_EQ(readFile(dir.filePath("NonStud/NonStuds.Dat")), expected);
}

namespace {

QByteArray registration(int16_t number, const QByteArray& email) {
    // 60 bytes: the number, a date at 2, the address in 40 blank-padded bytes at 10, then zeros.
    // The address must fit in 40, as padding does not cut it and the record would grow.
    QByteArray b(60, '\0');
    put16(b, 0, number);
    put64(b, 2, 0x40E1000000000000LL);
    b.replace(10, 40, email.leftJustified(40, ' '));
    return b;
}

QByteArray addresses(int16_t number, const QByteArray& address) {
    QByteArray b(82, ' ');
    put16(b, 0, number);
    b.replace(2, address.size(), address);
    return b;
}

} // namespace

TEST(ConvertEMailAddressFiles, CopiesAddressesWithAnAtSignAndNeverGrowsTheFamilyFile) {
    QTemporaryDir dir;
    // Blanks before an address are dropped and a record with no @ gives no output, so of three
    // students two are left: 5 and 7.
    writeFile(dir.filePath("StRD.dat"), registration(5, "  nora@example.org") + registration(6, "no address") +
                                            registration(7, "ted@example.org"));
    writeFile(dir.filePath("FmRD.dat"), registration(2, "fam@example.org"));
    const QByteArray students = addresses(5, "nora@example.org") + addresses(7, "ted@example.org");
    const QByteArray families = addresses(2, "fam@example.org");
    // The second run must give the same bytes, so a rerun may not add the addresses once more.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QString error;
        ASSERT_TRUE(ConvertEMailAddressFiles(dir.path(), &error)) << error.toStdString();
        EXPECT_EQ(readFile(dir.filePath("StRD2.dat")), students);
        EXPECT_EQ(readFile(dir.filePath("FmRD2.dat")), families);
    }
}

TEST(ConvertEMailAddressFiles, NoAddressesLeaveEmptyFiles) {
    QTemporaryDir dir;
    writeFile(dir.filePath("StRD.dat"), registration(5, ""));
    ASSERT_TRUE(ConvertEMailAddressFiles(dir.path()));
    EXPECT_EQ(readFile(dir.filePath("StRD2.dat")), QByteArray());
    // There is no FmRD.dat at all, and FmRD2.dat must still be made: readFile would give its word
    // for a missing file if it were not.
    EXPECT_EQ(readFile(dir.filePath("FmRD2.dat")), QByteArray());
}

// --- the conversions as a settings load runs them ------------------------------

namespace {

using platform::Answer;

struct OldSchool {
    test::SchoolFixture school{"2008-09", 1};
    test::FakeServices fakes;
    ProgramState state;
    // ctx is made from state and fakes, so it must stay declared after them: members are built in
    // the order they stand.
    AppContext ctx{state, fakes.services()};

    OldSchool() {
        school.applyTo(state);
        school.writeConvertedAddressFile();
        QDir(school.dataRoot()).mkpath("NonStud");
    }
    QString year(const char* name) const { return school.inYearStudio(name); }
    QString data(const char* name) const { return school.inData(name); }
    void writeOldYear() const {
        writeFile(year("STUDENT.DAT"), oldStudent(1, 3) + oldStudent(2, 16));
        writeFile(year("TRANS.DAT"), oldTransaction(1) + oldTransactionOfZeroText(-2));
        writeFile(year("STUDENTS.DAT"), QByteArray());
    }
    // Every file under the data folder, with its bytes.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> out;
        QDirIterator it(school.dataRoot(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            out.insert(p, readFile(p));
        }
        return out;
    }
};

QByteArray oldNamesFile(int records) {
    QByteArray old;
    for (int n = 1; n <= records; ++n) {
        QByteArray b(530, ' ');
        put16(b, 0, int16_t(n));
        old += b;
    }
    return old;
}

EftAccount account(const QString& holder, const QString& number, const QString& reference) {
    EftAccount a;
    a.HolderName = holder;
    a.RoutingNumber = "123456789";
    a.AccountNumber = number;
    a.AccountType = "C";
    a.StudFamName = holder;
    a.AccountReference = reference;
    return a;
}

CreditCardOnFile card(int number, const QString& digits, const QString& marker) {
    CreditCardOnFile c;
    c.Kind = "S";
    c.AccountNumber = int16_t(number);
    c.CardNumber = digits;
    c.Expiry = "04/29";
    c.Holder = "Nora Ashby";
    c.Marker = marker;
    return c;
}

} // namespace

TEST(ConvertVersion8Files, AnOldYearIsConvertedOnceAndTheProgramEnds) {
    OldSchool s;
    s.writeOldYear();
    const QByteArray oldTrans = readFile(s.year("TRANS.DAT"));
    s.fakes.dialogs
        .expectMessage("Version 8 Compatibility Problem", Answer::Yes,
                       "Brelvano believes that your Data Files for 2008-09 Studio1\r\nhave not been "
                       "converted for Version 8.\r\n\r\nDo you want Brelvano to make the conversion "
                       "now?\r\nIt will take less than 10 seconds.")
        .expectMessage("Done - Conversion Completed", Answer::OK,
                       "will now shut down to reset the system.");
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::EndProgram);
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.fakes.dialogs.beeps(), 3);
    QByteArray students;
    ASSERT_TRUE(ConvertOldStudentFile(readFile(s.year("STUDENT.DAT")), students));
    EXPECT_EQ(readFile(s.year("STUDENTS.DAT")), students);
    EXPECT_EQ(readFile(s.year("TRANSOld.DAT")), oldTrans);
    EXPECT_EQ(s.state.files.TransactionCount, 2);
    EXPECT_TRUE(IsConvertedYearLogged(s.school.dataRoot(), "2008-09 Studio 1"));
    // What it wrote passes the gate every reader and writer goes through (the
    // transactions keep the old spare bytes, control characters among them,
    // and a reference and memo of zero bytes).
    for (const char* name : {"TRANS.DAT", "STUDENTS.DAT"})
        EXPECT_EQ(RecordFileRefusal(s.year(name)).toStdString(), "") << name;

    // The next start goes on; so does one after the school has emptied the location.
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    writeFile(s.year("STUDENTS.DAT"), QByteArray());
    // STUDENTS.DAT is empty again beside an old STUDENT.DAT, just as before the conversion. The
    // logged line is what tells this year from one never converted, so the old students do not
    // come back.
    const auto before = s.files();
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    EXPECT_EQ(s.files(), before);
    EXPECT_EQ(s.fakes.dialogs.shown().size(), 2u);
}

TEST(ConvertVersion8Files, DecliningEndsWithNothingChanged) {
    struct Case {
        const char* what;
        bool names;
    };
    for (const Case& c : {Case{"year", false}, Case{"names file", true}}) {
        SCOPED_TRACE(c.what);
        OldSchool s;
        if (c.names)
            writeFile(s.data("NonStud/NonStud.Dat"), oldNamesFile(2));
        else
            s.writeOldYear();
        // Taken after the old files are written, so that equality at the end covers each file
        // under the data folder, with no log or new file added.
        const auto before = s.files();
        s.fakes.dialogs
            .expectMessage("Version 8 Compatibility Problem", Answer::No,
                           c.names ? "your \"Kellory\" data files have not been converted"
                                   : "Data Files for 2008-09 Studio1")
            .expectMessage("Abort the Version 8 Conversion", Answer::OK,
                           "You cannot use this version of Brelvano with data files that have "
                           "not been converted for Version 8.\r\n\r\nBrelvano will now shut down.");
        EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::EndProgram);
        s.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(s.files(), before);
    }
}

TEST(ConvertVersion8Files, TheNamesFileIsConvertedOnceWithItsCount) {
    OldSchool s;
    writeFile(s.data("NonStud/NonStud.Dat"), oldNamesFile(12));
    s.fakes.dialogs.expectMessage("Version 8 Compatibility Problem", Answer::Yes)
        .expectMessage("Done - Conversion Completed", Answer::OK,
                       "Brelvano completed converting 12 records in your \"Kellory\" data file.  "
                       "It will now shut down to reset the system.");
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::EndProgram);
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(readFile(s.data("NonStud/NonStuds.Dat")).size(), 12 * 600);
    EXPECT_TRUE(IsConvertedYearLogged(s.school.dataRoot(), "Names File"));
    // Emptied later, it stays empty.
    writeFile(s.data("NonStud/NonStuds.Dat"), QByteArray());
    // The names file has a log line of its own, Names File, and an emptied NonStuds.Dat is not
    // filled again from the old file.
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    EXPECT_EQ(readFile(s.data("NonStud/NonStuds.Dat")), QByteArray());
}

TEST(ConvertVersion8Files, EMailAddressesAreConvertedWhileNoStudentHasOne) {
    OldSchool s;
    // An empty StRD2.dat is what brings the step about. After the first run it holds an address,
    // so the second run has nothing to do and shows no box.
    writeFile(s.data("StRD2.dat"), QByteArray());
    writeFile(s.data("StRD.dat"), registration(5, "nora@example.org"));
    s.fakes.dialogs
        .expectMessage("Convert E-Mail Address File", Answer::OK,
                       "This message will be in effect until you enter an E-Mail address for at "
                       "least one student.")
        .expectMessage("Convert E-Mail Address File", Answer::OK,
                       "Done.  You now have the capability of two E-Mail Addresses for each "
                       "student and family.");
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(readFile(s.data("StRD2.dat")), addresses(5, "nora@example.org"));
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue); // nothing asked again
}

TEST(ConvertVersion8Files, BankAccountsAreScrambledIntoTheNewFileOnce) {
    OldSchool s;
    writeFile(s.data("EFTNames.dat"), QByteArray());
    // An empty old file has nothing to convert, so no box is expected and the file is just
    // deleted.
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    EXPECT_FALSE(QFile::exists(s.data("EFTNames.dat"))) << "an empty old file is deleted";

    const EftAccount old = account("Nora Ashby", "000123456789", "S42");
    writeFile(s.data("EFTNames.dat"), old.encode());
    s.fakes.dialogs
        .expectMessage("EFT Security Version 8 Conversion", Answer::OK,
                       "Brelvano needs to encript, for security purposes, some client data in "
                       "your EFT database for Version 8.")
        .expectMessage("Done", Answer::OK,
                       "Some client data in your EFT Files has been encripted for security "
                       "purposes.  Thank you.");
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    s.fakes.dialogs.verifyAllUsed();

    const QByteArray converted = readFile(s.data("EFTRec.dat"));
    ASSERT_EQ(converted.size(), EftAccount::Length);
    const EftAccount now = EftAccount::decode(converted);
    // The stored number must differ from the clear one and unscramble to it, leading zeros kept.
    // The fields from byte 69 on are compared as raw bytes.
    EXPECT_NE(now.AccountNumber.trimmed(), "000123456789");
    EXPECT_EQ(unscrambleAccountNumber(now.AccountNumber), "000123456789");
    EXPECT_EQ(now.HolderName.trimmed(), "Nora Ashby");
    EXPECT_EQ(now.AccountReference.trimmed(), "S42");
    EXPECT_EQ(converted.mid(69), old.encode().mid(69)) << "fields after the number unchanged";
    // In Qt's permission bits the 0x0070 digit is the group's and the 0x0007 digit that of others,
    // so zero means neither has any right. The old file still holds the number in clear and is
    // held to the same rule.
    EXPECT_EQ(QFile::permissions(s.data("EFTRec.dat")) & 0x0077, 0) << "no group or other rights";
    EXPECT_EQ(QFile::permissions(s.data("EFTNames.dat")) & 0x0077, 0);
    EXPECT_EQ(readFile(s.data("EFTNames.dat")), old.encode());

    // The school later removes every account: they do not come back.
    writeFile(s.data("EFTRec.dat"), QByteArray());
    // EFTNames.dat still has the account, so an empty EFTRec.dat alone must not be taken as a
    // conversion still to do.
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    EXPECT_EQ(readFile(s.data("EFTRec.dat")), QByteArray());
}

TEST(ConvertVersion8Files, CardNumbersAreScrambledWhenRecordOneIsUnmarked) {
    OldSchool s;
    CreditCardOnFile marked = card(8, "", "XxxX");
    marked.setClearNumber("5500000000000004");
    const QByteArray markedBytes = marked.encode();
    // Record 1 is unmarked and in clear, record 2 already scrambled. Only the first may change:
    // scrambling the second again would spoil its number, so its bytes are compared whole.
    writeFile(s.year("2811.dat"), card(7, "4111111111111111", "    ").encode() + markedBytes);
    s.fakes.dialogs
        .expectMessage("Credit Card Security Version 8 Conversion", Answer::OK,
                       "To comply with new credit card security regulations")
        .expectMessage("Done", Answer::OK, "Some client data in your Credit Card Files");
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    s.fakes.dialogs.verifyAllUsed();
    const QByteArray now = readFile(s.year("2811.dat"));
    ASSERT_EQ(now.size(), 2 * CreditCardOnFile::Length);
    const CreditCardOnFile first = CreditCardOnFile::decode(now.left(CreditCardOnFile::Length));
    EXPECT_TRUE(first.isScrambled());
    EXPECT_EQ(first.clearNumber().trimmed(), "4111111111111111");
    EXPECT_EQ(now.mid(CreditCardOnFile::Length), markedBytes);
    EXPECT_EQ(QFile::permissions(s.year("2811.dat")) & 0x0077, 0);

    // Record 1 marked: left alone, even with an unmarked record after it.
    const QByteArray firstMarked = markedBytes + card(9, "4000000000000002", "    ").encode();
    writeFile(s.year("2811.dat"), firstMarked);
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    EXPECT_EQ(readFile(s.year("2811.dat")), firstMarked);
}

// A card file cut short no longer stops the start: the whole file is kept
// aside (owner-only, it holds numbers in clear), its whole records converted.
// A card file cut within a record is held as every record file is: kept byte
// for byte, said in one box naming it, and neither converted nor cut back.
TEST(ConvertVersion8Files, ACardFileCutShortIsKeptAsItIsAndNotConverted) {
    OldSchool s;
    // One whole record and 2 bytes over. The start goes on with Continue, and the 2 bytes are
    // enough to keep the whole record before them from being converted.
    const QByteArray partial = card(7, "4111111111111111", "    ").encode() + "xx";
    writeFile(s.year("2811.dat"), partial);
    s.fakes.dialogs.expectMessage(
        "Data File Problem", Answer::OK,
        s.year("2811.dat") +
            "\r\n\r\n(2811.dat is damaged (it ends with 2 bytes that are not a whole card "
            "record); put it back from your backup)");
    EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::Continue);
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(readFile(s.year("2811.dat")), partial);
    EXPECT_FALSE(QFileInfo::exists(s.year("2811.dat.damaged")));
}

TEST(ConvertVersion8Files, AFileThatCannotBeConvertedIsNamedAndTheProgramEnds) {
    OldSchool s;
    const QByteArray whole = card(7, "4111111111111111", "    ").encode();
    writeFile(s.year("2811.dat"), whole);
    s.fakes.dialogs.expectMessage("Credit Card Security Version 8 Conversion")
        .expectMessage("Credit Card Security Version 8 Conversion", Answer::OK, "2811.dat");
    {
        // The block ends the full disk before the file is read back. With no room to write, the
        // conversion fails after its first box, a second box names the file, and the old bytes
        // must still be there in full.
        DiskFullAfter full(0);
        EXPECT_EQ(ConvertVersion8Files(s.ctx), Flow::EndProgram);
    }
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(readFile(s.year("2811.dat")), whole);
}
