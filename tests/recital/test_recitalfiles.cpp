/*
 * Exercises the recital file functions against real temporary folders: the tests put raw bytes in
 * place, call a function, then read the file back whole, so padding, line ends and leftover bytes
 * all count. Fixture dances derive their fields from their number, which lets a test rebuild the
 * record it expects at any position. The document tests compare against strings assembled from
 * shared pieces, so a layout change has to be made in those pieces as well.
 */
#include "recital/recitalfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::recital;

namespace {

QByteArray blanks(int n) {
    return QByteArray(n, ' ');
}

// A file that cannot be opened gives "<missing>", so an absent file never compares equal to an
// empty one. The creation checks depend on that difference.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The fatal assertion needs a void function, and a failure returns only from this helper, not from
// the calling test. The bytes are flushed when f is destroyed, before the function under test
// opens the file.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The number also goes into a class slot and a cast slot: dance("D3", 3) has Classes[1] = 3 and
// Cast[1] = 103. After a reorder these still tell where a record came from, although its
// DanceNumber has changed.
DanceRecord dance(const QString& name, int number) {
    DanceRecord d;
    d.DanceName = name;
    d.DanceNumber = int16_t(number);
    d.Costume = QStringLiteral("Costume ") + name;
    d.Classes[1] = int16_t(number);
    d.Cast[1] = int16_t(100 + number);
    return d;
}

// A dance file of dances "D1".."Dn" numbered 1..n.
QByteArray danceFile(int n) {
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += dance(QStringLiteral("D%1").arg(i), i).encode();
    return out;
}

// Owns a fresh directory that is deleted with the object, so tests and loop passes cannot see each
// other's files.
struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST(RecitalFiles, CountsWholeRecordsAndCreatesMissingFiles) {
    Folder f;
    EXPECT_EQ(CountPerformances(f.path()), 0);
    EXPECT_EQ(readBytes(f.file("PERFORMS.DAT")), QByteArray());
    EXPECT_EQ(CountDances(f.path(), 12), 0);
    EXPECT_EQ(readBytes(f.file("12PERFORM.DAT")), QByteArray());

    // Labels are 60 bytes each, so 120 bytes count as two whatever they contain.
    writeBytes(f.file("PERFORMS.DAT"), QByteArray(60 * 2, 'x'));
    EXPECT_EQ(CountPerformances(f.path()), 2);
    writeBytes(f.file("3PERFORM.DAT"), danceFile(3));
    EXPECT_EQ(CountDances(f.path(), 3), 3);
    ASSERT_TRUE(ReadDance(f.path(), 3, 2).has_value());
    EXPECT_EQ(ReadDance(f.path(), 3, 2)->DanceName.trimmed(), "D2");
    // Dances are asked for by one-based position; one past the last gives no value.
    EXPECT_FALSE(ReadDance(f.path(), 3, 4).has_value());

    // Cut within a record: no record is counted or read, and the bytes are kept.
    writeBytes(f.file("PERFORMS.DAT"), QByteArray(60 * 2 + 59, 'x'));
    // 179 bytes hold two whole labels plus 59 bytes, yet the answer is 0, not 2: a partial tail
    // disqualifies the whole file.
    EXPECT_EQ(CountPerformances(f.path()), 0);
    EXPECT_EQ(readBytes(f.file("PERFORMS.DAT")), QByteArray(60 * 2 + 59, 'x'));
    writeBytes(f.file("3PERFORM.DAT"), danceFile(3) + QByteArray(343, ' '));
    EXPECT_EQ(CountDances(f.path(), 3), 0);
    EXPECT_FALSE(ReadDance(f.path(), 3, 2).has_value());
    EXPECT_EQ(readBytes(f.file("3PERFORM.DAT")), danceFile(3) + QByteArray(343, ' '));
}

TEST(RecitalFiles, LabelsAreAppendedAndRewrittenInPlace) {
    Folder f;
    EXPECT_EQ(AppendPerformance(f.path(), QStringLiteral("Spring Show")), 1);
    EXPECT_EQ(AppendPerformance(f.path(), QString(70, QLatin1Char('L'))), 2);
    EXPECT_TRUE(RewritePerformance(f.path(), 1, QStringLiteral("Evening")));
    EXPECT_FALSE(RewritePerformance(f.path(), 3, QStringLiteral("None")));
    // "Evening" plus 53 blanks fills the 60 bytes, so nothing of the longer "Spring Show" shows
    // through. The 70-letter label was cut to 60, and the refused rewrite of label 3 did not
    // extend the file.
    EXPECT_EQ(readBytes(f.file("PERFORMS.DAT")), "Evening" + blanks(53) + QByteArray(60, 'L'));
    EXPECT_EQ(ReadPerformance(f.path(), 2)->size(), 60);
    EXPECT_EQ(CountPerformances(f.path()), 2);
}

// One reordering: count dances to start with, k the one-based position acted on, j the target
// position, and order the names expected afterwards.
struct Reorder {
    const char* what;
    int count, k, j; // j == 0: remove k
    QStringList order;
};

TEST(RecitalFiles, RemoveAndMoveRenumberEveryDance) {
    // Moving 5 to 2 pushes D2 to D4 one place later; moving 2 to 5 pulls D3 to D5 one place
    // earlier. Both directions are covered because the shifted range lies on opposite sides of the
    // moved dance.
    const Reorder cases[] = {
        {"remove 3 of 5", 5, 3, 0, {"D1", "D2", "D4", "D5"}},
        {"move 5 to 2", 6, 5, 2, {"D1", "D5", "D2", "D3", "D4", "D6"}},
        {"move 2 to 5", 6, 2, 5, {"D1", "D3", "D4", "D5", "D2", "D6"}},
        {"remove the last", 2, 2, 0, {"D1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        writeBytes(f.file("4PERFORM.DAT"), danceFile(c.count));
        // A stale temporary file must neither stop the change nor survive it.
        writeBytes(f.file("4PERFORM.tmp"), "leftover");
        QString error;
        const bool ok = c.j == 0 ? RemoveDance(f.path(), 4, c.k, &error)
                                 : MoveDance(f.path(), 4, c.k, c.j, &error);
        ASSERT_TRUE(ok) << error.toStdString();
        EXPECT_FALSE(QFile::exists(f.file("4PERFORM.tmp")));
        const QByteArray bytes = readBytes(f.file("4PERFORM.DAT"));
        // Fatal, because the slices compared below make sense only when the file holds exactly the
        // expected number of records.
        ASSERT_EQ(bytes.size(), c.order.size() * DanceRecord::Length);
        for (int i = 0; i < c.order.size(); ++i) {
            // Everything but the dance number travels with the dance.
            DanceRecord expected = dance(c.order[i], c.order[i].mid(1).toInt());
            // For D5 moved to position 2, the rebuilt record keeps Classes[1] = 5 and Cast[1] =
            // 105, and only its DanceNumber becomes 2.
            expected.DanceNumber = int16_t(i + 1);
            EXPECT_EQ(bytes.mid(i * DanceRecord::Length, DanceRecord::Length), expected.encode())
                << "position " << i + 1;
        }
    }
}

TEST(RecitalFiles, AFailedReplaceLeavesTheDanceFileAsItWas) {
    Folder f;
    const QByteArray before = danceFile(5);
    writeBytes(f.file("2PERFORM.DAT"), before);
    // A leftover that cannot be replaced: a folder holding a file.
    ASSERT_TRUE(QDir(f.path()).mkpath("2PERFORM.tmp"));
    // The file inside keeps the folder from being removed as an empty one, so the temporary name
    // stays blocked for both calls below.
    writeBytes(f.file("2PERFORM.tmp/x"), "x");
    QString error;
    EXPECT_FALSE(RemoveDance(f.path(), 2, 3, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(MoveDance(f.path(), 2, 5, 2, &error));
    EXPECT_EQ(readBytes(f.file("2PERFORM.DAT")), before);
    // Out of range asks change nothing either.
    QDir(f.file("2PERFORM.tmp")).removeRecursively();
    // The blocking folder is gone by now, so these refusals come from the positions themselves:
    // there are five dances, and 6 is past the end.
    EXPECT_FALSE(RemoveDance(f.path(), 2, 6, &error));
    // Moving a dance onto its own position is refused too, rather than reported as a success.
    EXPECT_FALSE(MoveDance(f.path(), 2, 3, 3, &error));
    EXPECT_FALSE(MoveDance(f.path(), 2, 1, 6, &error));
    EXPECT_EQ(readBytes(f.file("2PERFORM.DAT")), before);
}

TEST(RecitalFiles, FamilyMemberListIsOneNumberALine) {
    Folder f;
    // The old content is 20 bytes and the new only 12, so a write that did not truncate would
    // leave "9", a line end and another 999 behind.
    writeBytes(f.file("FamMemInPerf.tmp"), "999\r\n999\r\n999\r\n999\r\n");
    ASSERT_TRUE(WriteFamMemInPerf(f.path(), {12, 7, 300}));
    EXPECT_EQ(readBytes(f.file("FamMemInPerf.tmp")), "12\r\n7\r\n300\r\n");
    EXPECT_EQ(ReadFamMemInPerf(f.path()), (QList<int>{12, 7, 300}));
    RemoveFamMemInPerf(f.path());
    EXPECT_FALSE(QFile::exists(f.file("FamMemInPerf.tmp")));
    // With the file gone, reading gives an empty list.
    EXPECT_TRUE(ReadFamMemInPerf(f.path()).isEmpty());
}

// Each line is wrapped in quotes and ended by CR LF, with inner quotes doubled, so a lone quote is
// stored as four. Commas stay inside the quotes and empty lines are kept, which lets six lines
// come back as six.
TEST(RecitalFiles, TicketLinesRoundTrip) {
    struct Case {
        QStringList lines;
        QByteArray bytes;
    };
    const Case cases[] = {
        {{"Spring Recital", "June 5", "", "Row A", "Seat 1", "$10.00"},
         "\"Spring Recital\"\r\n\"June 5\"\r\n\"\"\r\n\"Row A\"\r\n\"Seat 1\"\r\n\"$10.00\"\r\n"},
        {{"Say \"hi\"", "\"", "a, b", "", "", ""},
         "\"Say \"\"hi\"\"\"\r\n\"\"\"\"\r\n\"a, b\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"},
    };
    for (const auto& c : cases) {
        Folder f;
        ASSERT_TRUE(WriteTicketLines(f.path(), c.lines));
        EXPECT_EQ(readBytes(f.file("TICKET.DAT")), c.bytes);
        EXPECT_EQ(ReadTicketLines(f.path()), c.lines);
    }
}

TEST(RecitalFiles, ATicketFileOfFourBytesHoldsNoCopy) {
    Folder f;
    EXPECT_FALSE(ReadTicketLines(f.path()).has_value());
    // One empty quoted line is exactly four bytes and reads as no value, just like an absent file.
    writeBytes(f.file("TICKET.DAT"), "\"\"\r\n");
    EXPECT_FALSE(ReadTicketLines(f.path()).has_value());
    writeBytes(f.file("TICKET.DAT"), "\"A\"\r\n");
    // Five bytes are enough to count as a copy; the five lines the file lacks are filled in as
    // empty strings.
    EXPECT_EQ(ReadTicketLines(f.path()), (QStringList{"A", "", "", "", "", ""}));
}

namespace {

struct DocumentDance {
    DanceRecord d;
    Cast cast;
    // Fixed, so the expected text does not depend on the day of the run. It prints as 3/4/2027:
    // month first, without leading zeros.
    QDate today{2027, 3, 4};
    DocumentDance() {
        d.DanceName = QStringLiteral("Tap/Jazz");
        d.DanceNumber = 5;
        // The zero slots are unused and print nothing; only 3 and 12 appear in the documents.
        d.Classes = {0, 3, 0, 12, 0};
        d.Music = QStringLiteral("Song");
        d.Costume = QStringLiteral("Red");
        d.CostumeSource = QStringLiteral("Acme");
        d.Comments = QStringLiteral("Bring shoes");
        StudentRecord jane;
        jane.Number = 12;
        jane.Name = QStringLiteral("Smith, Jane");
        jane.FamilyNumber = 3;
        jane.Measurements = {"32", "24", "34", "28", "38", "50", "60", "8", "x"};
        StudentRecord john;
        // John has no family number or measurements, which shows how missing values are laid out.
        john.Number = 7;
        john.Name = QStringLiteral("Doe, John");
        cast = {jane, john};
    }
};

// Music and Costume Source both start at column 46, counted from 0. The blanks after each value
// are field padding, so changing a fixture value means changing its count too.
const QByteArray Block = "    Class(es): 3  12 " + blanks(25) + "Music: Song" + blanks(21) + "\r\n" +
                         "    Costume: Red" + blanks(27) + blanks(3) + "Costume Source: Acme" +
                         blanks(16) + "\r\n" + "    Comments: Bring shoes" + blanks(59) + "\r\n\r\n";
// Stored names are surname first and print the other way round. The second name also starts at
// column 46.
const QByteArray Names = "    Jane Smith" + blanks(32) + "John Doe";
const QByteArray Header = "    Performance-1 Spring\r\n    File Created 3/4/2027\r\n\r\n";

} // namespace

TEST(RecitalFiles, RecitalDocumentsByteForByte) {
    DocumentDance x;
    const QByteArray castHeader = "5 Tap/Jazz" + blanks(17) + " - 3/4/2027\r\n\r\n";
    EXPECT_EQ(CastTextFile(x.d, x.cast, x.today), castHeader + "Jane Smith\r\nJohn Doe\r\n");
    // The separator follows every name, including the last.
    EXPECT_EQ(CastCsvFile(x.d, x.cast, x.today), castHeader + "Jane Smith, John Doe, ");
    const QString caption = QStringLiteral("Performance-1 Spring");
    EXPECT_EQ(OneDanceFile(caption, x.d, x.cast, x.today),
              Header + "    Dance 5 Tap/Jazz\r\n\r\n" + Block + Names);
    DanceRecord second = x.d;
    second.DanceNumber = 6;
    // The second dance has an empty cast: its block is still printed, with the same three line
    // breaks after it.
    EXPECT_EQ(AllDancesFile(caption, {x.d, second}, {x.cast, {}}, x.today),
              Header + "    Dance 5 Tap/Jazz\r\n\r\n" + Block + Names + "\r\n\r\n\r\n" +
                  "    Dance 6 Tap/Jazz\r\n\r\n" + Block + "\r\n\r\n\r\n");
    // Measurements start at column 38 under their headings, as nine values four wide with two
    // blanks between: 4 * 9 + 2 * 8 = 52. John's missing ones are printed as blanks, so his line
    // is as long as Jane's.
    EXPECT_EQ(MeasurementsFile(x.d, x.cast, x.today),
              "    Dance 5 Measurements - Tap/Jazz\r\n    File Created 3/4/2027\r\n\r\n" + Block +
                  blanks(10) + "Dancer" + blanks(22) +
                  "Bust  Wast  Hips  Insm  Otsm  Grth  Hght  Size  Misc\r\n" +
                  "    Jane Smith 00012 F-00003" + blanks(10) +
                  "32    24    34    28    38    50    60    8     x   \r\n" +
                  "    John Doe 00007" + blanks(20) + blanks(4 * 9 + 2 * 8) + "\r\n");
}

TEST(RecitalFiles, DocumentNamesStayInsideTheFolder) {
    EXPECT_EQ(CastTextFileName(1, 5), "1Cast5.txt");
    EXPECT_EQ(CastCsvFileName(12, 5), "12Cast5.csv");
    EXPECT_EQ(AllDancesFileName(2), "Performance 2 All Dances.txt");
    EXPECT_EQ(MeasurementsFileName(2, 7), "Performance 2 Dance 7 Measurements.txt");
    // Slash, backslash and tab each become an underscore and the trailing blanks go. The dots
    // stay, but without a separator they cannot lead to a parent folder.
    EXPECT_EQ(OneDanceFileName(1, 5, QStringLiteral("../Tap\\Jazz\t   ")),
              "Performance 1 Dance 5 .._Tap_Jazz_.txt");

    QTemporaryDir dir;
    const QString name = OneDanceFileName(1, 5, QStringLiteral("Tap/Jazz"));
    // The directory starts out empty, so the write has to create the Recital Documents subfolder
    // itself.
    ASSERT_TRUE(WriteRecitalDocument(dir.path(), name, "bytes"));
    EXPECT_EQ(readBytes(dir.filePath("Recital Documents/Performance 1 Dance 5 Tap_Jazz.txt")),
              "bytes");
}
