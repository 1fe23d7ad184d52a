/*
 * Checks how the names file is read, changed and written back, mostly by comparing raw bytes. A
 * record is 600 bytes long, so record n starts at (n - 1) * 600, and fields are cut out by their
 * offsets. OpenNamesFile or FillNameList counts the records before other calls work on them. The
 * office program can append behind that count through AppendDeletedStudent, and such a record must
 * survive refreshing, adding and deleting. RecordChanged is -1 when set and 0 when not.
 */
#include "core/files/layouts/studentrecord.h"
#include "core/data/nonstudfile.h"
#include "namesfile/contacts.h"
#include "namesenv.h"
#include "support/pipeinplace.h"

#include <QFileInfo>
#include <functional>

#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;

namespace {

// The student turns 12 on 4 September 2024, one day after the test clock, so the right age is 11.
// The stored 99 must not be what a refresh leaves behind.
StudentRecord leavingStudent() {
    StudentRecord s;
    s.Number = 45;
    s.Name = "Baker, Tom";
    s.BirthDate = legacy::toDayNumber(QDate(2012, 9, 4));
    s.Age = "99";
    return s;
}

} // namespace

// Every record is written back as it was but its age, the office program's
// appended record (zero bytes where it sets nothing) included.
TEST(NamesRecords, RefreshRewritesOnlyTheAge) {
    NamesEnv e;
    e.writeContacts({contact(11, "Avery, Jo", QDate(1980, 9, 3)),
                     contact(12, "Brook, Al", QDate(1980, 9, 4))});
    ASSERT_TRUE(OpenNamesFile(e.nc));
    // The office program appends while the names file is open.
    ASSERT_EQ(AppendDeletedStudent(e.ctx, leavingStudent(), "tom@example.com", ""), 3);
    const QByteArray before = e.school.readFile(e.namesFile());
    // Opened again so that the count takes in the appended record; before was read after the
    // append and holds all three.
    ASSERT_TRUE(OpenNamesFile(e.nc));

    ASSERT_TRUE(RefreshAges(e.nc));

    const QByteArray after = e.school.readFile(e.namesFile());
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < 3; ++i) {
        // The age is the two bytes at offset 165, which puts the second and third ages at 765 and
        // 1365 in the whole file. Everything around them has to match.
        const QByteArray b = before.mid(i * 600, 600), a = after.mid(i * 600, 600);
        EXPECT_EQ(a.left(165), b.left(165)) << "record " << i + 1;
        EXPECT_EQ(a.mid(167), b.mid(167)) << "record " << i + 1;
    }
    // The birthday itself counts; the day before it does not.
    EXPECT_EQ(after.mid(165, 2), QByteArray("44"));
    EXPECT_EQ(after.mid(765, 2), QByteArray("43"));
    EXPECT_EQ(after.mid(1365, 2), QByteArray("11"));
}

TEST(NamesRecords, RefreshWithNoRecordsBeeps) {
    NamesEnv e;
    ASSERT_TRUE(OpenNamesFile(e.nc));
    // An empty file is no failure: the refresh succeeds, beeps once and leaves the file empty.
    ASSERT_TRUE(RefreshAges(e.nc));
    EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
    EXPECT_EQ(e.school.readFile(e.namesFile()).size(), 0);
}

TEST(NamesRecords, NewRecordBytesAfterAnOfficeAppend) {
    NamesEnv e;
    e.state.config.DefaultCity = "Dayton";
    e.state.config.DefaultState = "OH";
    e.state.config.ConfigOptions[2] = "45402";
    e.writeContacts({contact(11, "Avery, Jo")});
    ASSERT_TRUE(FillNameList(e.nc));
    ASSERT_EQ(AppendDeletedStudent(e.ctx, leavingStudent(), "", ""), 2);

    // The result is the place in the name list, counted from 0, where Avery stands first and Cole
    // second. In the file the new record is the third, because the office's record already took
    // the second place.
    EXPECT_EQ(AppendNewRecord(e.nc, "Cole, Ann"), 1);

    const QByteArray all = e.school.readFile(e.namesFile());
    ASSERT_EQ(all.size(), 1800);
    EXPECT_EQ(e.names.RecordCount, 3);
    const QByteArray b = all.mid(1200);
    const NonStudRecord r = NonStudRecord::decode(b);
    EXPECT_GE(r.Number, 1);
    EXPECT_LE(r.Number, 30000);
    EXPECT_EQ(e.names.CurrentNumber, r.Number);
    EXPECT_EQ(b.mid(2, 30), QByteArray("Cole, Ann").leftJustified(30, ' '));
    EXPECT_EQ(b.mid(32, 30), QByteArray("--").leftJustified(30, ' '));
    // City, state and postal code fill 15 + 4 + 10 = 29 bytes. The 66 bytes after them are the
    // guardian's 30 and three phones of 12.
    EXPECT_EQ(b.mid(62, 29), QByteArray("Dayton         OH  45402     "));
    EXPECT_EQ(b.mid(91, 66), QByteArray("--").leftJustified(30, ' ') + "--          "
                                 "--          --          ");
    EXPECT_EQ(r.BirthDate, legacy::toDayNumber(QDate(2024, 9, 3)));
    EXPECT_EQ(r.DateEntered, r.BirthDate);
    // Two bytes of age and two of grade. The age is 0 because the birth date starts as today.
    EXPECT_EQ(b.mid(165, 4), QByteArray("0 --"));
    EXPECT_EQ(b.mid(177, 74), QByteArray(2, '\0') + "%   2024" + QByteArray(64, ' '));
    EXPECT_EQ(b.mid(251, 32), QByteArray(32, '\0'));
    EXPECT_EQ(b.mid(283, 52), QByteArray(52, ' '));
    EXPECT_EQ(b.mid(335, 168), QByteArray(168, '\0'));
    EXPECT_EQ(b.mid(503, 21), QByteArray(1, '\0') + QByteArray(20, 'V'));
    EXPECT_EQ(b.mid(524), QByteArray(76, ' '));
    // The name-list entry carries the record's real position.
    ASSERT_EQ(e.names.Names.size(), 2);
    EXPECT_EQ(e.names.Names.at(1).text, QString("Cole, Ann").leftJustified(30, ' '));
    EXPECT_EQ(e.names.Names.at(1).position, 3);
    EXPECT_EQ(e.names.RecordNumbers[3], r.Number);
    EXPECT_EQ(e.names.RecordNumbers[2], 0);
}

// What the window's fields make of a record when it is saved.
TEST(NamesRecords, SaveRules) {
    // field is the index into txtSRD; offset and width tell where its text lands in the record.
    // The same "--" becomes blanks in the e-mail field but is kept in a phone field, and text
    // longer than its field is cut, as "Port Washington North" is to its first 15 characters.
    struct Case {
        const char* what;
        int field;
        QString text;
        int offset, width;
        QByteArray stored;
    };
    const QList<Case> cases{
        {"empty codes", 12, "", 179, 4, "%   "},
        {"codes", 12, "ZQ", 179, 4, "ZQ  "},
        {"address cut", 0, QString(35, 'a'), 32, 30, QByteArray(30, 'a')},
        {"city cut to 15", 1, "Port Washington North", 62, 15, "Port Washington"},
        {"e-mail placeholder", 14, "--", 283, 52, QByteArray(52, ' ')},
        {"placeholder kept in phone", 5, "--", 121, 12, "--          "},
        {"comments cut to 64", 13, QString(80, 'c'), 187, 64, QByteArray(64, 'c')},
    };
    for (const Case& c : cases) {
        NamesEnv e;
        e.writeContacts({contact(11, "Avery, Jo")});
        ASSERT_TRUE(FillNameList(e.nc));
        // Set after FillNameList, which fills the window from the record and would overwrite the
        // text.
        e.names.Display.txtSRD[std::size_t(c.field)] = c.text;
        e.state.RecordChanged = -1;
        ASSERT_TRUE(SaveRecordDisplay(e.nc)) << c.what;
        EXPECT_EQ(e.state.RecordChanged, 0);
        const QByteArray b = e.school.readFile(e.namesFile());
        EXPECT_EQ(b.mid(c.offset, c.width), c.stored) << c.what;
        // The fields the window does not show are carried over.
        EXPECT_EQ(b.mid(251, 32), contact(11, "Avery, Jo").encode().mid(251, 32)) << c.what;
        EXPECT_EQ(b.mid(335, 189), contact(11, "Avery, Jo").encode().mid(335, 189)) << c.what;
    }
}

TEST(NamesRecords, DatesThatAreNoDatesBecomeToday) {
    for (const QString& text : {QString("Feb 30 2020"), QString("soon")}) {
        NamesEnv e;
        e.writeContacts({contact(11, "Avery, Jo")});
        ASSERT_TRUE(FillNameList(e.nc));
        // Field 10 is the birth date and field 8 the date entered. Feb 30 2020 has the shape of a
        // date but names no day, so it is treated like a plain word and both fields become the
        // clock's 3 September 2024.
        e.names.Display.txtSRD[10] = text;
        e.names.Display.txtSRD[8] = text;
        e.state.RecordChanged = -1;
        ASSERT_TRUE(SaveRecordDisplay(e.nc));
        const NonStudRecord r = e.contacts().at(0);
        EXPECT_EQ(r.BirthDate, legacy::toDayNumber(QDate(2024, 9, 3))) << text.toStdString();
        EXPECT_EQ(r.DateEntered, legacy::toDayNumber(QDate(2024, 9, 3))) << text.toStdString();
    }
}

// Nothing changed but the window is written back on every showing.
TEST(NamesRecords, ShowingARecordFillsTheWindowAndWritesItBack) {
    NamesEnv e;
    NonStudRecord r = contact(11, "Avery, Jo");
    // The code t marks a temporarily deleted record, which is why the window is locked below.
    r.Codes = "t";
    r.Grade = "5";
    e.writeContacts({contact(10, "Zeller, Max"), r});
    const QByteArray stored = e.school.readFile(e.namesFile());

    ASSERT_TRUE(FillNameList(e.nc));
    // The 0 is a place in the sorted list, where Avery stands before Zeller although she is record
    // 2 in the file.
    ASSERT_TRUE(ShowRecord(e.nc, 0));

    const RecordDisplay& d = e.names.Display;
    EXPECT_EQ(d.Name, "Avery, Jo");
    EXPECT_EQ(d.lblStudNum, "Record 2/2");
    EXPECT_EQ(d.txtSRD[8], "Jan 06 2020");
    EXPECT_EQ(d.lblTuition, "Jan 06 2020");
    EXPECT_EQ(d.txtSRD[10], "Sep 03 1980");
    // Shown without the blanks that pad the fields, stored with them as before.
    EXPECT_EQ(d.txtSRD[11], "5");
    EXPECT_EQ(d.txtSRD[14], "x@example.com");
    // The stored age is shown as it is; the birth date would give 44, so showing a record does not
    // refresh it.
    EXPECT_EQ(d.lblAge, "40");
    EXPECT_EQ(d.lblFYandStudio, "10:00a  |  Tuesday, September 3, 2024");
    EXPECT_TRUE(d.locked);
    EXPECT_EQ(e.names.TemporarilyDeleted, -1);
    EXPECT_EQ(e.names.CurrentRecord, 2);
    EXPECT_EQ(e.names.CurrentNumber, 11);
    EXPECT_EQ(e.state.RecordChanged, 0);
    // Compares record 2 without its last 76 bytes, which are the spare field.
    EXPECT_EQ(e.school.readFile(e.namesFile()).mid(600, 524), stored.mid(600, 524));
    EXPECT_EQ(e.names.NonStudRec.encode(), e.school.readFile(e.namesFile()).mid(600));
}

// Contacts the office program added long ago have no date entered but
// "Deleted " and the date in their comments.
TEST(NamesRecords, DateEnteredTakenFromOldComments) {
    struct Case {
        const char* comments;
        QDate expected;
    };
    // A date is taken only when one follows "Deleted ". 30 December 1899 is day 0, so in the last
    // two cases the date stays unset.
    const QList<Case> cases{
        {"Deleted Jun 15 2009 | ann@example.com", QDate(2009, 6, 15)},
        {"Deleted Jun 15 2009", QDate(2009, 6, 15)},
        {"Deleted in the spring", QDate(1899, 12, 30)},
        {"", QDate(1899, 12, 30)},
    };
    for (const Case& c : cases) {
        NamesEnv e;
        NonStudRecord r = contact(0, "Old, Student");
        r.DateEntered = 0;
        r.Comments = c.comments;
        e.writeContacts({r});
        // Filling the list is enough to write the date found to the file; no save is called.
        ASSERT_TRUE(FillNameList(e.nc));
        const NonStudRecord back = e.contacts().at(0);
        EXPECT_EQ(back.DateEntered, legacy::toDayNumber(c.expected)) << c.comments;
        EXPECT_EQ(back.Comments.trimmed(), QString(c.comments)) << c.comments;
    }
}

TEST(NamesRecords, NameListOrderAndBlankLeadingNames) {
    NamesEnv e;
    e.writeContacts({contact(1, "brook, Al"), contact(2, " Hidden, Ann"), contact(3, "Avery, Jo"),
                     contact(4, ""), contact(5, "Cole, Ann")});
    ASSERT_TRUE(FillNameList(e.nc));
    BuildNameOrder(e.nc);
    BuildNumberTable(e.nc);

    EXPECT_EQ(e.names.RecordCount, 5);
    QStringList shown;
    for (const NameEntry& n : e.names.Names.entries())
        shown << n.text + "@" + QString::number(n.position);
    // The list leaves out names that are empty or start with a blank (records 4 and 2) and sorts
    // without regard to case, so brook stands between Avery and Cole.
    EXPECT_EQ(shown, QStringList({"Avery, Jo@3", "brook, Al@1", "Cole, Ann@5"}));
    // The order tables cover every record, blank names first.
    EXPECT_EQ(e.names.RecordsByName, (std::vector<int>{0, 4, 2, 3, 1, 5}));
    // Both tables count records from 1, so element 0 is only a filler.
    EXPECT_EQ(e.names.RecordNumbers, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(NamesRecords, DeletingTheOnlyRecord) {
    NamesEnv e;
    e.writeContacts({contact(11, "Zorro, Diego")});
    ASSERT_TRUE(FillNameList(e.nc));
    e.fakes.dialogs.expectMessage("BVW Ok . . .", Answer::OK, "Operation complete.");

    ASSERT_TRUE(PermanentlyDeleteRecord(e.nc));

    EXPECT_EQ(e.names.RecordCount, 0);
    EXPECT_EQ(e.names.Names.size(), 0);
    EXPECT_EQ(e.school.readFile(e.namesFile()).size(), 0);
    // The deleted name is kept in a separate file with the clock's date as month, day and year.
    EXPECT_EQ(e.school.readFile(e.school.inData("NonStud/XNonStud.DAT")),
              QByteArray("\"Zorro, Diego - 09-03-2024\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(e.school.inData("NonStud/NonStuds.TMP")));
}

// A record the office program appended after the names file counted stays.
TEST(NamesRecords, DeletionKeepsAnOfficeAppend) {
    NamesEnv e;
    e.writeContacts({contact(1, "Avery, Jo"), contact(2, "Brook, Al"), contact(3, "Cole, Ann")});
    ASSERT_TRUE(FillNameList(e.nc));
    ASSERT_TRUE(ShowRecord(e.nc, 1));
    ASSERT_EQ(AppendDeletedStudent(e.ctx, leavingStudent(), "", ""), 4);
    const QByteArray before = e.school.readFile(e.namesFile());
    e.fakes.dialogs.expectMessage("BVW Ok . . .");

    ASSERT_TRUE(PermanentlyDeleteRecord(e.nc));

    // Of the 2400 bytes only Brook's 600 go; what stood from 1200 on is Cole and the office's
    // record.
    const QByteArray after = e.school.readFile(e.namesFile());
    // Record 1 is shown (and written back) afterwards; it is unchanged.
    EXPECT_EQ(after, before.mid(0, 600) + before.mid(1200, 1200));
    EXPECT_EQ(e.names.RecordCount, 3);
    EXPECT_EQ(e.school.readFile(e.school.inData("NonStud/XNonStud.DAT")),
              QByteArray("\"Brook, Al - 09-03-2024\"\r\n"));
}

TEST(NamesRecords, TemporaryDeletionLocksTheRecord) {
    NamesEnv e;
    e.writeContacts({contact(1, "Avery, Jo")});
    ASSERT_TRUE(FillNameList(e.nc));
    ASSERT_FALSE(e.names.Display.locked);
    ASSERT_TRUE(TemporarilyDeleteRecord(e.nc));
    // The t replaces the codes AB that the record had; the record itself stays in the file.
    EXPECT_EQ(e.school.readFile(e.namesFile()).mid(179, 4), QByteArray("t   "));
    EXPECT_TRUE(e.names.Display.locked);
    EXPECT_EQ(e.names.TemporarilyDeleted, -1);
}

// A names file that is not whole (cut within a record, a record of zeros at
// its end, noise) or no plain file is held as the office program holds a
// damaged student file: kept byte for byte, said once in one box naming it,
// and no record is read from it or written to it.
TEST(NamesRecords, ANamesFileThatIsNotWholeIsHeld) {
    // 900 bytes are one whole record and 300 more. Growing the file to 1800 makes QFile::resize
    // add a third record of zeros, and the noise is 1200 bytes long, so in these two cases the
    // length alone looks right.
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
        const char* says;
    } cases[] = {
        {"cut within a record", [](const QString& p) { ASSERT_TRUE(QFile::resize(p, 900)); },
         "it ends with 300 bytes that are not a whole names file record"},
        {"a record of zeros at its end",
         [](const QString& p) { ASSERT_TRUE(QFile::resize(p, 1800)); },
         "its record 3 holds bytes that are not a names file record"},
        {"noise",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(1200, '\x9c'));
         },
         "its record 1 holds bytes that are not a names file record"},
        {"a named pipe",
         [](const QString& p) { test::PutPipeInPlaceOf(p); },
         "there is a named pipe, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NamesEnv e;
        e.writeContacts({contact(1, "Avery, Jo"), contact(2, "Brook, Al")});
        c.damage(e.namesFile());
        // Taken after the damage: a named pipe has no stored bytes to compare, and reading one
        // could wait for a writer without end.
        const bool plain = QFileInfo(e.namesFile()).isFile();
        const QByteArray before = plain ? e.school.readFile(e.namesFile()) : QByteArray();
        // Queued once for two calls: the second has to fail as well, but without another box.
        e.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, c.says);
        EXPECT_FALSE(OpenNamesFile(e.nc));
        EXPECT_FALSE(OpenNamesFile(e.nc)); // said once
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.fakes.dialogs.shown().size(), 1u);
        EXPECT_EQ(e.names.RecordCount, 0);
        EXPECT_EQ(QFileInfo(e.namesFile()).isFile(), plain);
        if (plain) {
            EXPECT_EQ(e.school.readFile(e.namesFile()), before);
        }
        // The file stays under its own name, and no copy with this ending is put beside it.
        EXPECT_FALSE(QFileInfo::exists(e.namesFile() + ".damaged"));
    }
}
