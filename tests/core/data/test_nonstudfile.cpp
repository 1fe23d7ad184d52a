/*
 * These tests check how a deleted student is added to the names file and how that file is searched
 * by name. Each builds a Names, which prepares the state and a fixed date but no folder or file,
 * then sets up the disk as the case needs. Appending returns the position of the new record,
 * counted from 1, or 0 when it is refused. Searching returns the hits in file order and a flag for
 * a missing file.
 */
#include "core/data/nonstudfile.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/values/legacy.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::FakeServices;
using bv::test::SchoolFixture;

namespace {

// Misc and the balance are filled in only so that the test can see them stay behind; a blank value
// would prove nothing.
StudentRecord leaving() {
    StudentRecord s;
    s.Number = 45;
    s.Name = "Baker, Tom";
    s.Address = "12 Elm St";
    s.City = "Springfield";
    s.State = "IL";
    s.PostalCode = "62701";
    s.Guardian = "Ann Baker";
    s.Phone1 = "555-0101";
    s.Phone2 = "555-0102";
    s.Phone3 = "--";
    s.BirthDate = legacy::toDayNumber(QDate(2012, 5, 17));
    s.Age = "12";
    s.Grade = "7";
    s.Codes = "AB";
    s.Misc = "not copied";
    s.Balances[1] = Currency::fromUnits(80);
    return s;
}

NonStudRecord contact(int number, const QString& name) {
    NonStudRecord r;
    r.Number = int16_t(number);
    r.Name = name;
    return r;
}

struct Names {
    SchoolFixture fixture;
    ProgramState state;
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    Names() {
        fixture.applyTo(state);
        // Fixed because the day of deletion is written into the record, both as DateEntered and in
        // the comment text.
        fake.clock.setToday(QDate(2024, 9, 3));
    }
    QString file() const { return fixture.inData("NonStud/NonStuds.DAT"); }
};

} // namespace

TEST(NamesFile, AppendedDeletedStudentFieldByField) {
    Names n;
    QDir().mkpath(n.fixture.inData("NonStud"));
    n.fixture.appendRecords(n.file(), QList<NonStudRecord>{contact(301, "Zorro, Diego")});

    // The first address goes to EMail and the second to the end of Comments, each without its
    // outer spaces.
    EXPECT_EQ(AppendDeletedStudent(n.ctx, leaving(), "  tom@example.com ", " ann@example.com"), 2);

    const QByteArray all = n.fixture.readFile(n.file());
    // A record is 600 bytes, so two make 1200 and the new one starts at byte 600.
    ASSERT_EQ(all.size(), 1200);
    const QByteArray b = all.mid(600);
    const StudentRecord s = leaving();
    // Encoded and decoded once, so that the bytes below are compared with the student's fields as
    // they are stored, padding included.
    const StudentRecord stored = StudentRecord::decode(s.encode());
    const NonStudRecord r = NonStudRecord::decode(b);
    EXPECT_EQ(r.Number, 0);
    EXPECT_EQ(b.mid(2, 30), stored.encode().mid(2, 30));     // name
    EXPECT_EQ(b.mid(32, 125), stored.encode().mid(32, 125)); // address to the third phone
    EXPECT_EQ(r.BirthDate, s.BirthDate);
    // Two fields of two characters side by side: "12" and then "7" padded with a space.
    EXPECT_EQ(b.mid(165, 4), QByteArray("127 ")); // age and grade
    EXPECT_EQ(r.DateEntered, legacy::toDayNumber(QDate(2024, 9, 3)));
    EXPECT_EQ(r.FamilyNumber, 0);
    EXPECT_EQ(b.mid(179, 4), QByteArray("ZZZZ"));
    EXPECT_EQ(b.mid(183, 4), QByteArray(4, '\0'));
    EXPECT_EQ(legacy::rtrim(r.Comments), "Deleted Sep 03 2024 | ann@example.com");
    EXPECT_EQ(legacy::rtrim(r.EMail), "tom@example.com");
    EXPECT_EQ(b.mid(251, 32), QByteArray(32, '\0'));   // carried numbers
    EXPECT_EQ(b.mid(335, 168), QByteArray(168, '\0')); // balances: the student's stay behind
    EXPECT_EQ(b.mid(503, 97), QByteArray(97, '\0'));   // statuses and the last field
}

TEST(NamesFile, AppendedThenFoundByName) {
    Names n;
    QDir().mkpath(n.fixture.inData("NonStud"));
    ASSERT_EQ(AppendDeletedStudent(n.ctx, leaving(), "", ""), 1); // made when missing
    // Lopez is put between the two Bakers so that the second hit is at position 3: positions count
    // every record, not just the hits.
    n.fixture.appendRecords(
        n.file(), QList<NonStudRecord>{contact(17, "Lopez, Ana"), contact(9, "Bakerman, Ed")});
    const NamesFileSearch found = SearchNamesFile(n.state, "baker");
    ASSERT_EQ(found.hits.size(), 2u);
    EXPECT_EQ(found.hits[0].position, 1);
    EXPECT_EQ(found.hits[0].number, 0);
    EXPECT_EQ(found.hits[0].name.trimmed(), "Baker, Tom");
    EXPECT_EQ(found.hits[1].position, 3);
    EXPECT_EQ(found.hits[1].number, 9);
    EXPECT_TRUE(SearchNamesFile(n.state, "nobody").hits.empty());
}

TEST(NamesFile, AnAbsentFileIsSearchedAsEmptyAndNotMade) {
    Names n;
    const NamesFileSearch found = SearchNamesFile(n.state, "baker");
    // The flag is what tells a file that is not there from one that was searched without a hit.
    EXPECT_TRUE(found.missing);
    EXPECT_TRUE(found.hits.empty());
    EXPECT_FALSE(QFileInfo::exists(n.fixture.inData("NonStud")));
}

TEST(NamesFile, NoFolderOrAPartialRecordRefusesTheAppend) {
    Names n;
    // A missing file is made by the append, but a missing folder is not: the append is refused
    // with a box.
    n.fake.dialogs.expectMessage("Data File Problem", Answer::OK, "NonStud folder is missing");
    EXPECT_EQ(AppendDeletedStudent(n.ctx, leaving(), "", ""), 0);

    QDir().mkpath(n.fixture.inData("NonStud"));
    // One whole record and 10 stray bytes. A record added after them would start off the 600-byte
    // steps, so the append is refused and the file must stay byte for byte the same.
    const QByteArray damaged = contact(1, "A, B").encode() + QByteArray(10, 'x');
    n.fixture.writeFile(n.file(), damaged);
    n.fake.dialogs.expectMessage("Data File Problem", Answer::OK,
                                 "it ends with 10 bytes that are not a whole names file record");
    EXPECT_EQ(AppendDeletedStudent(n.ctx, leaving(), "", ""), 0);
    EXPECT_EQ(n.fixture.readFile(n.file()), damaged);
}

TEST(NamesFile, FileNamesMatchedIgnoringCase) {
    Names n;
    QDir().mkpath(n.fixture.inData("nonstud"));
    n.fixture.appendRecords(n.fixture.inData("nonstud/nonstuds.dat"),
                            QList<NonStudRecord>{contact(5, "Baker, Jo")});
    EXPECT_EQ(SearchNamesFile(n.state, "BAKER").hits.size(), 1u);
    // The 2 shows that the record went behind the one in the lower-case file. Where the file
    // system tells case apart, a second file would otherwise appear beside it, which the listing
    // rules out.
    EXPECT_EQ(AppendDeletedStudent(n.ctx, leaving(), "", ""), 2);
    EXPECT_EQ(QDir(n.fixture.inData("nonstud")).entryList(QDir::Files),
              QStringList{"nonstuds.dat"});
}
