#include "core/files/paths.h"
#include "core/files/recordcodec.h"
#include "core/files/recordfile.h"
#include "core/files/recordindex.h"
#include "core/files/textfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace bv;

namespace {
QByteArray rec(char c) {
    return QByteArray(10, c);
}
QByteArray readBytes(const QString& p) {
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
void writeBytes(const QString& p, const QByteArray& b) {
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
} // namespace

TEST(RecordFile, AppendsAtCountPlusOneAndReadsBack) {
    QTemporaryDir dir;
    RecordFile f(dir.filePath("X.DAT"), 10);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(f.append(rec('a')), 1);
    EXPECT_EQ(f.append(rec('b')), 2);
    EXPECT_TRUE(f.write(1, rec('c')));
    EXPECT_EQ(*f.read(1), rec('c'));
    EXPECT_FALSE(f.read(3));
    EXPECT_FALSE(f.read(0));
    EXPECT_FALSE(f.write(4, rec('z'))); // no gaps
    EXPECT_FALSE(f.write(1, QByteArray(9, 'x')));
    EXPECT_EQ(readBytes(f.path()), rec('c') + rec('b'));
}

TEST(RecordFile, ShortTailIsNotARecordAndIsOverwrittenByAnAppend) {
    QTemporaryDir dir;
    QString p = dir.filePath("X.DAT");
    writeBytes(p, rec('a') + QByteArray("xyz"));
    RecordFile f(p, 10);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.count(), 1);
    EXPECT_FALSE(f.read(2));
    EXPECT_EQ(f.append(rec('b')), 2);
    EXPECT_EQ(readBytes(p), rec('a') + rec('b'));
}

TEST(RecordFile, RemovalKeepsACopyOfTheOldFile) {
    QTemporaryDir dir;
    QString p = dir.filePath("X.DAT");
    writeBytes(p, rec('a') + rec('b') + rec('c'));
    ASSERT_TRUE(RecordFile::removeRecords(p, 10, [](int n, const QByteArray&) { return n != 2; }));
    EXPECT_EQ(readBytes(p), rec('a') + rec('c'));
    EXPECT_EQ(readBytes(dir.filePath("CopyOfX.DAT")), rec('a') + rec('b') + rec('c'));
}

TEST(Paths, NamesMatchIgnoringCase) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("0000-00/Studio1");
    writeBytes(dir.filePath("0000-00/Studio1/students.dat"), "x");
    EXPECT_EQ(resolvePath(dir.path(), "0000-00/STUDIO1/STUDENTS.DAT"),
              dir.filePath("0000-00/Studio1/students.dat"));
    EXPECT_EQ(resolvePath(dir.path(), "0000-00/STUDIO1/FAMILY.DAT"),
              dir.filePath("0000-00/Studio1/FAMILY.DAT"));
    // Letters past ASCII match too; of two spellings the first in name order.
    writeBytes(dir.filePath(QString::fromUtf8("0000-00/Studio1/\u00fcbung.txt")), "x");
    EXPECT_EQ(resolvePath(dir.path(), QString::fromUtf8("0000-00/Studio1/\u00dcBUNG.TXT")),
              dir.filePath(QString::fromUtf8("0000-00/Studio1/\u00fcbung.txt")));
    writeBytes(dir.filePath("0000-00/Studio1/Memo2.TXT"), "x");
    writeBytes(dir.filePath("0000-00/Studio1/MEMO2.txt"), "x");
    EXPECT_EQ(resolvePath(dir.path(), "0000-00/STUDIO1/memo2.txt"),
              dir.filePath("0000-00/Studio1/MEMO2.txt"));
}

TEST(Paths, AtomicReplaceCanBeOwnerOnly) {
    QTemporaryDir dir;
    QString p = dir.filePath("ZQR.DAT");
    ASSERT_TRUE(replaceFileAtomically(p, "secret", true));
    EXPECT_EQ(readBytes(p), "secret");
    auto perms = QFile(p).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    EXPECT_FALSE(replaceFileAtomically(dir.filePath("missing/dir/x"), "x"));
}

TEST(TextFiles, WriteFormReadsBack) {
    LegacyTextWriter w;
    w.writeFields({QString("Smith, Jo"), int64_t(12), Currency::fromCents(1250), 2.5});
    w.writeLine("[Header Line]");
    EXPECT_EQ(w.data(), QByteArray("\"Smith, Jo\",12,12.5,2.5\r\n[Header Line]\r\n"));
    LegacyTextReader r(w.data());
    EXPECT_EQ(r.field(), "Smith, Jo");
    EXPECT_EQ(r.field(), "12");
    EXPECT_EQ(r.field(), "12.5");
    EXPECT_EQ(r.field(), "2.5");
    EXPECT_EQ(r.line(), "[Header Line]");
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.ranOut());
    EXPECT_EQ(r.field(), "");
    EXPECT_TRUE(r.ranOut());
}

TEST(TextFiles, FieldsDropBlanksAndStopAtCommas) {
    LegacyTextReader r(QByteArray("  School Name = x , y\nlast"));
    EXPECT_EQ(r.field(), "School Name = x");
    EXPECT_EQ(r.field(), "y");
    EXPECT_EQ(r.field(), "last");
    EXPECT_TRUE(r.atEnd());
}

// Any text a record can hold comes back from a written line as it went in,
// the line's other values and the next line untouched.
TEST(TextFiles, AnyTextReadsBackAsWritten) {
    struct Case {
        const char* what;
        QString text;
        QByteArray line; // how the text is written
    };
    const std::vector<Case> cases{
        {"a quote", QStringLiteral("O\"Brien, Pat"), "\"O\"\"Brien, Pat\""},
        {"a quote and a comma", QStringLiteral("Abbott \"Jr\", Ann"), "\"Abbott \"\"Jr\"\", Ann\""},
        {"a comma", QStringLiteral("Fairweather, Jonah"), "\"Fairweather, Jonah\""},
        {"a line break", QStringLiteral("Line\r\nBreak, Lou"), "\"Line\r\nBreak, Lou\""},
        {"a bare line feed", QStringLiteral("Line\nFeed"), "\"Line\nFeed\""},
        {"non-ASCII", QStringLiteral("B\u00e4cker-\u00d8rsted, Zo\u00eb"), "\"B\xe4" "cker-\xd8rsted, Zo\xeb\""},
        {"only a quote", QStringLiteral("\""), "\"\"\"\""},
        {"a quote at the end", QStringLiteral("Jr\""), "\"Jr\"\"\""},
        {"empty", QString(), "\"\""},
        {"blanks around", QStringLiteral("  x  "), "\"  x  \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacyTextWriter w;
        w.writeFields({int64_t(7), c.text, QStringLiteral("ann@school.test")});
        w.writeFields({int64_t(8), QStringLiteral("Baker, Bea"), QStringLiteral("bea@school.test")});
        EXPECT_EQ(w.data(), "7," + c.line + ",\"ann@school.test\"\r\n8,\"Baker, Bea\",\"bea@school.test\"\r\n");
        LegacyTextReader records(w.data());
        EXPECT_EQ(records.record(), (QStringList{"7", c.text, "ann@school.test"}));
        EXPECT_EQ(records.record(), (QStringList{"8", "Baker, Bea", "bea@school.test"}));
        EXPECT_TRUE(records.atEnd());
        LegacyTextReader fields(w.data());
        for (const QString& f : {QStringLiteral("7"), c.text, QStringLiteral("ann@school.test"),
                                 QStringLiteral("8"), QStringLiteral("Baker, Bea")})
            EXPECT_EQ(fields.field(), f);
    }
}

// Files written before quotes were doubled, and quotes left open by hand, read
// as they always did; a record is one line whatever its number of values.
TEST(TextFiles, OldAndDamagedQuotesReadAsBefore) {
    struct Case {
        const char* what;
        QByteArray data;
        QList<QStringList> records;
    };
    const std::vector<Case> cases{
        {"a quote written once", "\"Abbott \"Jr\", Ann\",\"x\"\r\n\"next\"\r\n",
         {{"Abbott ", "Ann\"", "x"}, {"next"}}},
        {"a quote closed on a later line", "\"open\r\n\"b,\"c\"\r\n", {{"open\r\n", "c"}}},
        {"a quote never closed", "\"open,x\r\n2\r\n", {{"open,x"}, {"2"}}},
        {"only a doubled quote after an open one", "\"a\"\"b", {{"a"}}},
        {"a short line and a long one", "1,\"a\"\r\n2,\"b\",\"c\",\"d\"\r\n3\r\n",
         {{"1", "a"}, {"2", "b", "c", "d"}, {"3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacyTextReader r(c.data);
        QList<QStringList> got;
        while (!r.atEnd())
            got << r.record();
        EXPECT_EQ(got, c.records);
    }
}

TEST(RecordFile, AppendTakesTheCountAtThatMoment) {
    // Two handles on one file, as two windows (or the names-file program) hold it:
    // each append lands after whatever the other wrote meanwhile.
    QTemporaryDir dir;
    const QString p = dir.filePath("X.DAT");
    RecordFile first(p, 10);
    RecordFile second(p, 10);
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    EXPECT_EQ(first.append(rec('a')), 1);
    EXPECT_EQ(second.append(rec('b')), 2);
    EXPECT_EQ(first.append(rec('c')), 3);
    EXPECT_EQ(second.count(), 3);
    EXPECT_EQ(*second.read(3), rec('c'));
    EXPECT_EQ(readBytes(p), rec('a') + rec('b') + rec('c'));
}

// A handle knows how many records it has seen, and asks the disk only past
// them; once the program made a file shorter (a posting put back), it asks again.
TEST(RecordFile, ACountKnownBeforeAFileWasPutBackIsAskedAgain) {
    QTemporaryDir dir;
    const QString p = dir.filePath("X.DAT");
    writeBytes(p, rec('a') + rec('b') + rec('c'));
    RecordFile f(p, 10);
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.canWrite(3));
    EXPECT_TRUE(f.canWrite(4));
    EXPECT_FALSE(f.canWrite(5));
    EXPECT_FALSE(f.canWrite(0));

    ASSERT_TRUE(QFile::resize(p, 10)); // put back to one record
    RecordFile::noteOutsideWrite();
    EXPECT_TRUE(f.canWrite(2));
    EXPECT_FALSE(f.canWrite(3)) << "a gap after the record put back";
    EXPECT_FALSE(f.write(3, rec('z')));
    EXPECT_EQ(readBytes(p), rec('a'));
    EXPECT_TRUE(f.write(1, rec('y')));
    EXPECT_EQ(f.append(rec('x')), 2);
    EXPECT_EQ(readBytes(p), rec('y') + rec('x'));
}

// A pass reads records ahead of where it is; whatever is written meanwhile, by
// itself or through another handle of the program, is what it reads.
TEST(RecordFile, ReadingInOrderSeesEveryWriteMadeMeanwhile) {
    QTemporaryDir dir;
    const QString p = dir.filePath("X.DAT");
    QByteArray start;
    for (int i = 0; i < 100; ++i)
        start += rec(char('0' + i % 10));
    writeBytes(p, start);
    RecordFile pass(p, 10);
    RecordFile other(p, 10);
    ASSERT_TRUE(pass.open());
    ASSERT_TRUE(other.open());
    EXPECT_EQ(*pass.read(1), rec('0'));
    EXPECT_EQ(*pass.read(2), rec('1'));
    ASSERT_TRUE(other.write(3, rec('X')));
    EXPECT_EQ(*pass.read(3), rec('X'));
    ASSERT_TRUE(pass.write(4, rec('Y')));
    EXPECT_EQ(*pass.read(4), rec('Y'));
    ASSERT_TRUE(pass.writeRun(5, {rec('P'), rec('Q')}));
    EXPECT_EQ(*pass.read(5), rec('P'));
    EXPECT_EQ(*pass.read(6), rec('Q'));
    // A run may start right after the last record, never further.
    EXPECT_FALSE(pass.writeRun(102, {rec('Z')}));
    ASSERT_TRUE(pass.writeRun(101, {rec('R'), rec('S')}));
    EXPECT_EQ(other.count(), 102);
    EXPECT_EQ(*pass.read(102), rec('S'));
    EXPECT_FALSE(pass.read(103));

    const auto all = other.readAllRecords();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 102);
    QByteArray joined;
    for (const QByteArray& r : *all)
        joined += r;
    EXPECT_EQ(joined, readBytes(p));
    EXPECT_EQ(joined.mid(20, 40), rec('X') + rec('Y') + rec('P') + rec('Q'));
}

TEST(Paths, FailedReplaceLeavesTheOldFileAndNoTemporaryFile) {
    QTemporaryDir dir;
    const QString p = dir.filePath("BVWStud.ini");
    writeBytes(p, "old settings");
    // A disk that fills up half-way: files may not grow past 4 KB meanwhile.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool replaced = replaceFileAtomically(p, QByteArray(64 * 1024, 'n'), false, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(p), "old settings");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BVWStud.ini"});
}

namespace {
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

// A disk that fills up part-way through any write of the file layer: every
// write reports the disk as full, and the file keeps exactly its old bytes.
TEST(FullDisk, EveryWriteIsReportedAndTheOldBytesStay) {
    const QByteArray oldRecords = rec('a') + rec('b');
    const QByteArray oldText("\"first\"\r\n");
    const QByteArray small(300, 's');      // below the size Qt keeps in its buffer
    const QByteArray large(64 * 1024, 'l'); // beyond it
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    struct Case {
        const char* what;
        QByteArray before;
        std::function<bool(const QString& path, QString* error)> write;
    };
    const Case cases[] = {
        {"small file replaced", "old settings",
         [&](const QString& p, QString* e) { return replaceFileAtomically(p, small, false, e); }},
        {"large file replaced", "old settings",
         [&](const QString& p, QString* e) { return replaceFileAtomically(p, large, true, e); }},
        {"file of records replaced", oldRecords,
         [&](const QString& p, QString* e) {
             return RecordFile::writeAll(p, {rec('x'), rec('y'), rec('z')}, false, e);
         }},
        {"record appended", oldRecords,
         [&](const QString& p, QString* e) {
             RecordFile f(p, 10);
             const bool ok = f.open() && f.append(rec('c')) == 3;
             *e = f.errorString();
             return ok;
         }},
        {"record appended over a partial one", oldRecords + "xyz",
         [&](const QString& p, QString* e) {
             RecordFile f(p, 10);
             const bool ok = f.open() && f.append(rec('c')) == 3;
             *e = f.errorString();
             return ok;
         }},
        {"line appended", oldText,
         [&](const QString& p, QString* e) {
             LegacyTextWriter w;
             w.writeFields({QStringLiteral("second line of the log")});
             return w.append(p, e);
         }},
    };
    for (const Case& c : cases) {
        for (qint64 room : {0, 1, 7}) {
            SCOPED_TRACE(std::string(c.what) + ", room for " + std::to_string(room));
            QTemporaryDir dir;
            const QString p = dir.filePath("FILE.DAT");
            writeBytes(p, c.before);
            QString error;
            bool written;
            {
                DiskFullAfter disk(room);
                written = c.write(p, &error);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(error, full);
            // A partial record at the end was never a record: the failed append takes it away.
            const QByteArray expected =
                c.before.endsWith("xyz") ? c.before.chopped(3) : c.before;
            EXPECT_EQ(readBytes(p), expected);
            EXPECT_EQ(filesIn(dir.path()), QStringList{"FILE.DAT"});
        }
    }
}

// The same through the system itself: a file that may not grow (a write cut
// short, then refused) and a device that is always full.
TEST(FullDisk, TheSystemsOwnReasonIsGiven) {
    QTemporaryDir dir;
    const QString p = dir.filePath("ZQR.DAT");
    writeBytes(p, "old");
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool replaced = replaceFileAtomically(p, QByteArray(100, 'n'), true, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(readBytes(p), "old");
    EXPECT_EQ(filesIn(dir.path()), QStringList{"ZQR.DAT"});

    // A full disk (a device such as /dev/full is no data file: the gate refuses it).
    const QString log = dir.filePath("Log.txt");
    writeBytes(log, "a");
    {
        DiskFullAfter full(0);
        EXPECT_FALSE(appendToFile(log, "1\r\n", &error));
    }
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(readBytes(log), "a");
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_FALSE(appendToFile("/dev/full", "1\r\n", &error));
        EXPECT_EQ(error, QStringLiteral("it is a device, not a file"));
    }
}

TEST(RecordFileIndex, SeesEveryWriteOfAnotherWriterAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("KEYS.DAT");
    int decoded = 0;
    // A record's key is its first character; "-" stands for none.
    RecordFileIndex index(10, [&](const QByteArray& r) {
        ++decoded;
        return r.startsWith('-') ? QString() : QString(QLatin1Char(r[0]));
    });
    EXPECT_FALSE(index.contains(path, "a")); // no file: no keys

    writeBytes(path, rec('a') + rec('b') + rec('-'));
    EXPECT_TRUE(index.contains(path, "b"));
    EXPECT_FALSE(index.contains(path, "-"));
    EXPECT_FALSE(index.contains(path, "c"));
    // Asked again of the same bytes, the records are not decoded again.
    EXPECT_EQ(decoded, 3);

    // Another program changes a record in place, the size unchanged, within the
    // same tick of the file's clock: the next question already sees it.
    RecordFile other(path, 10);
    ASSERT_TRUE(other.write(2, rec('c')));
    EXPECT_FALSE(index.contains(path, "b"));
    EXPECT_TRUE(index.contains(path, "c"));
    // Replaced whole, then grown, then removed.
    other.close();
    ASSERT_TRUE(RecordFile::writeAll(path, {rec('d')}));
    EXPECT_TRUE(index.contains(path, "d"));
    EXPECT_FALSE(index.contains(path, "a"));
    EXPECT_EQ(other.append(rec('e')), 2);
    EXPECT_TRUE(index.contains(path, "e"));
    other.close();
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(index.contains(path, "d"));

    // Another file of the same records: its own keys.
    writeBytes(dir.filePath("OTHER.DAT"), rec('f'));
    writeBytes(path, rec('f'));
    EXPECT_TRUE(index.contains(path, "f"));
    EXPECT_TRUE(index.contains(dir.filePath("OTHER.DAT"), "f"));
    index.drop();
    EXPECT_FALSE(index.contains(dir.filePath("OTHER.DAT"), "d"));
}

// Integers are little-endian wherever they stand; bytes past the end of the
// record read as 0, so a field cut short keeps its low bytes.
TEST(RecordCodec, IntegersReadLittleEndianAndPastTheEndAsZero) {
    const QByteArray b = QByteArray::fromHex("feff785634120000807f01");
    struct Case {
        int width = 0;
        int off = 0;
        qint64 value = 0;
    };
    const Case cases[] = {
        {2, 0, -2},                     // inside
        {2, 9, 0x017f},                 // the last two bytes
        {2, 10, 0x0001},                // one byte left
        {2, 11, 0},                     // past the end
        {4, 2, 0x12345678},
        {4, 8, 0x00017f80},             // three bytes left
        {8, 0, 0x000012345678fffeLL},
        {8, 4, 0x00017f8000001234LL},   // seven bytes left
    };
    const auto read = [&](const Case& c) -> qint64 {
        if (c.width == 2)
            return codec::getI16(b, c.off);
        if (c.width == 4)
            return codec::getI32(b, c.off);
        return codec::getI64(b, c.off);
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c), c.value) << c.width << " bytes at " << c.off;
    EXPECT_EQ(codec::getI64(QByteArray(8, '\xff'), 0), -1);
    EXPECT_EQ(codec::getI32(QByteArray::fromHex("00000080"), 0), std::numeric_limits<int32_t>::min());
}
