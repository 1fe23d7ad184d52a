#include "core/conversions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace bv;

namespace {

void put16(QByteArray& b, int at, int16_t v) {
    qToLittleEndian<int16_t>(v, b.data() + at);
}
void put64(QByteArray& b, int at, int64_t v) {
    qToLittleEndian<int64_t>(v, b.data() + at);
}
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
    put64(b, 157, 0x40E1000000000000LL); // a date value
    put64(b, 169, 1234500);              // tuition 123.45
    put16(b, 177, -7);
    put64(b, 251, 0x40E2000000000000LL);
    put64(b, 259, 99990);
    put16(b, 267, int16_t(classCount));
    for (int slot = 1; slot < 16; ++slot)
        put16(b, 267 + 2 * slot, int16_t(slot <= classCount ? 100 + slot : 0));
    putText(b, 299, "28  24  30  ");
    for (int c = 0; c < 21; ++c)
        put64(b, 335 + 8 * c, int64_t(c) * 10000 - 5000);
    putText(b, 503, "ABCDEFGHIJKLMNOPQRSTU");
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
    for (int i = 0; i < 16; ++i) {
        put16(b, 66 + 2 * i, int16_t(i == 0 ? 77 : 200 + i));
        put64(b, 98 + 8 * i, i == 0 ? 123 : int64_t(i) * 1000);
    }
    b.replace(226, 4, QByteArray("\0s\1z", 4));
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
    const QByteArray old = oldTransaction(42) + oldTransaction(-3);
    QByteArray out;
    ASSERT_TRUE(ConvertOldTransactionFile(old, out));
    ASSERT_EQ(out.size(), 2 * 330);
    for (int n = 0; n < 2; ++n) {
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
        QByteArray out = "untouched";
        ASSERT_TRUE(c.convert(QByteArray(), out));
        EXPECT_TRUE(out.isEmpty());
        out = "untouched";
        EXPECT_FALSE(c.convert(QByteArray(c.oldLength + 1, ' '), out));
        EXPECT_EQ(out, QByteArray("untouched"));
    }
}

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

struct OldFolder {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(name); }
    OldFolder() {
        writeFile(path("STUDENT.DAT"), oldStudent(1, 3) + oldStudent(2, 16));
        writeFile(path("TRANS.DAT"), oldTransaction(1) + oldTransaction(-2) + oldTransaction(0));
        writeFile(path("STUDENTS.DAT"), QByteArray());
    }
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

    writeFile(dir.filePath("NonStud/NonStud.Dat"), old + "x");
    EXPECT_EQ(ConvertNamesFileData(dir.path(), &error), -1);
    EXPECT_TRUE(error.contains("NonStud.Dat")) << error.toStdString();
    EXPECT_EQ(readFile(dir.filePath("NonStud/NonStuds.Dat")), expected);
}

namespace {

QByteArray registration(int16_t number, const QByteArray& email) {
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
    writeFile(dir.filePath("StRD.dat"), registration(5, "  nora@example.org") + registration(6, "no address") +
                                            registration(7, "ted@example.org"));
    writeFile(dir.filePath("FmRD.dat"), registration(2, "fam@example.org"));
    const QByteArray students = addresses(5, "nora@example.org") + addresses(7, "ted@example.org");
    const QByteArray families = addresses(2, "fam@example.org");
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
    EXPECT_EQ(readFile(dir.filePath("FmRD2.dat")), QByteArray());
}
