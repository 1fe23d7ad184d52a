/*
 * Checks the work behind the student commands without a window: what blocks a deletion, the
 * removal of a record with its log line and ledger, the copy to the names file, reinstating, the
 * code definitions, the clipboard text and the printout. The fixture writes five students and
 * opens the file before each of its tests; most checks on files compare them with bytes saved
 * earlier. A test that rewrites the student file itself opens it again before going on. The
 * removal is also run with a failure at each of its writes in turn, which must leave the folder
 * unchanged.
 */
#include "core/data/nonstudfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/values/legacy.h"
#include "records/studentdeletion.h"
#include "records/studentprintout.h"
#include "records/studentschool.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/syncorder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Five students; "Smith, Ann" No. 57 is the third record.
class StudentDeletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        const QList<StudentRecord> five{makeStudent(3, "Adams, Amy"), makeStudent(12, "Baker, Bo"),
                                        makeStudent(57, "Smith, Ann"), makeStudent(20, "Carter, Cy"),
                                        makeStudent(44, "Dunn, Di")};
        school.appendRecords(studentsPath(), five);
        ledger = school.inYearStudio("ST57.DAT");
        school.writeFile(ledger, QByteArray(80, 'L'));
        // The functions under test work on the student file as opened in state, so this has to
        // come before any of them. If it fails, gtest does not run the body of the test.
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
        before = school.readFile(studentsPath());
    }
    QString studentsPath() const { return school.inYearStudio("STUDENTS.DAT"); }
    QString logPath() const { return school.inYearStudio("XSTUDENT.DAT"); }
    QList<int> storedNumbers() const {
        QList<int> out;
        for (const StudentRecord& r : school.readRecords<StudentRecord>(studentsPath()))
            out << r.Number;
        return out;
    }
    // Read from disk at each call and by position, so this is Ann only as long as hers is the
    // third record.
    StudentRecord ann() const { return school.readRecords<StudentRecord>(studentsPath()).at(2); }

    SchoolFixture school;
    ProgramState state;
    FakeServices fakes;
    // Refers to state and fakes, which therefore have to stand above it.
    AppContext ctx{state, fakes.services()};
    QString ledger;
    QByteArray before;
};

} // namespace

TEST(DeletedRecordsLog, OneQuotedLinePerStudent) {
    // The name comes in with its padding and is written without it; day and month get two digits,
    // so 9 and 3 become 09 and 03.
    EXPECT_EQ(DeletedRecordsLogLine("Smith, Ann                    ", 57, QDate(2024, 9, 3)),
              QByteArray("\"Smith, Ann, No. 57, 09-03-2024\"\r\n"));
    // A double quote would end the quoted text early.
    EXPECT_EQ(DeletedRecordsLogLine("O\"Neil, Pat", 7, QDate(2025, 1, 12)),
              QByteArray("\"O'Neil, Pat, No. 7, 01-12-2025\"\r\n"));
}

TEST_F(StudentDeletionTest, BlocksInTheirOrderForBothKinds) {
    // One situation: whether the record has the ACCPL flag, the stored cards, the references in
    // the EFT file, and the block expected from them.
    struct Case {
        const char* what;
        bool accpl;
        QList<CreditCardOnFile> cards;
        QStringList eft;
        DeletionBlock block;
    };
    // Kind and number together tell whose card it is: S with 57 counts as Ann's, F with 57 does
    // not.
    auto card = [](const char* kind, int number) {
        CreditCardOnFile c;
        c.Kind = QString::fromLatin1(kind);
        c.AccountNumber = static_cast<int16_t>(number);
        c.setClearNumber("4111111111111111");
        c.Expiry = "12/27";
        c.Holder = "Ann Smith";
        c.markScrambled();
        return c;
    };
    // The order is ACCPL, card data, EFT, and a row with several of them must report the earliest.
    // So the ACCPL row, which has all three, gives Accpl, and "card S 57", with a card and an EFT
    // entry, gives CardData. The rows that must not block have the number 57 under F, or the
    // reference S570, which merely begins with S57.
    const QList<Case> cases{
        {"nothing", false, {}, {}, DeletionBlock::None},
        {"ACCPL", true, {card("S", 57)}, {"S57"}, DeletionBlock::Accpl},
        {"card S 57", false, {card("F", 3), card("S", 57)}, {"S57"}, DeletionBlock::CardData},
        {"card F 57", false, {card("F", 57)}, {}, DeletionBlock::None},
        {"EFT S57", false, {}, {"F57", "S57"}, DeletionBlock::Eft},
        {"EFT S570", false, {}, {"S570"}, DeletionBlock::None},
    };
    // The first title is for a temporary deletion, the second for a permanent one; they differ for
    // card data alone.
    const QMap<DeletionBlock, std::pair<QString, QString>> titles{
        {DeletionBlock::Accpl, {"Delete Student - Problem", "Delete Student - Problem"}},
        {DeletionBlock::CardData,
         {"Temporarily Delete A Student - Problem", "Delete Student - Problem"}},
        {DeletionBlock::Eft,
         {"IMPORTANT SECURITY WARNING  -  EFT Student",
          "IMPORTANT SECURITY WARNING  -  EFT Student"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records are appended below, so what the previous case left has to go. A case with
        // empty lists then runs without these files, which must count as no block.
        QFile::remove(school.inYearStudio("2811.dat"));
        QFile::remove(school.inData("EFTRec.dat"));
        if (!c.cards.isEmpty())
            school.appendRecords(school.inYearStudio("2811.dat"), c.cards);
        QList<EftAccount> accounts;
        for (const QString& ref : c.eft) {
            EftAccount a;
            a.HolderName = "Holder";
            a.AccountReference = ref;
            accounts << a;
        }
        if (!accounts.isEmpty())
            school.appendRecords(school.inData("EFTRec.dat"), accounts);
        // The flag is set on a copy in memory; the student file is not touched, as the last check
        // of this test confirms.
        StudentRecord s = ann();
        s.Flags = legacy::padTo(c.accpl ? "1" : "", 4);
        // The block does not depend on the kind of deletion; the kind just decides the wording of
        // the box.
        EXPECT_EQ(FindDeletionBlock(state, s), c.block);
        for (DeletionKind kind : {DeletionKind::Temporary, DeletionKind::Permanent}) {
            const bool temporary = kind == DeletionKind::Temporary;
            if (c.block != DeletionBlock::None)
                fakes.dialogs.expectMessage(temporary ? titles[c.block].first
                                                      : titles[c.block].second);
            // True means that the deletion has to stop. Without a block no box is queued and the
            // answer must be false.
            EXPECT_EQ(RefuseBlockedDeletion(ctx, s, kind), c.block != DeletionBlock::None);
            fakes.dialogs.verifyAllUsed();
        }
    }
    const auto& shown = fakes.dialogs.shown();
    // Three blocked cases, each run as temporary and then as permanent: boxes 0 and 1 are for the
    // ACCPL, 2 and 3 for card data, 4 and 5 for EFT.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].text, "Sorry, Ann Smith is on the ACCPL.\r\n\r\nYou must remove the student "
                             "from that list, and then\r\nremove all credit card information "
                             "before deleting.\r\n\r\nTo accomplish that quickly, simply click "
                             "the ACCPL Panel\r\nin the Status Bar.\r\n\r\nThis is an important "
                             "security operation.");
    EXPECT_TRUE(shown[2].text.endsWith("before temporarily deleting this student.  This is an "
                                       "important security operation!"));
    EXPECT_TRUE(shown[3].text.endsWith("before deleting.  This is an important security "
                                       "operation!"));
    EXPECT_TRUE(shown[4].text.startsWith("Brelvano finds Ann Smith on your EFT List.\r\n\r\nYou "
                                         "must remove all of this student's EFT Data before "
                                         "temporarily deteting."));
    EXPECT_TRUE(shown[5].text.contains("before deteting.  It is not an appropriate policy to "
                                       "have this data on your computer for anyone who is no "
                                       "longer one of your clients.\r\n\r\nIf this student"));
    EXPECT_EQ(shown[4].icon, platform::Icon::Critical);
    EXPECT_EQ(school.readFile(studentsPath()), before);
}

TEST_F(StudentDeletionTest, RemovingTheThirdOfFiveKeepsTheOthersInOrder) {
    // The 3 is the place in the file counted from 1, not the student's number; the record passed
    // along is the one at that place.
    ASSERT_TRUE(RemoveStudentRecord(ctx, 3, ann()));
    EXPECT_EQ(storedNumbers(), (QList<int>{3, 12, 20, 44}));
    // A record takes 600 bytes. The first two are bytes 0 to 1199, Ann's 1200 to 1799 are left
    // out, and the rest follows from 1800, so 3000 bytes become 2400.
    EXPECT_EQ(school.readFile(school.inYearStudio("STUDENTS.DAT")),
              before.left(2 * 600) + before.mid(3 * 600));
    EXPECT_EQ(school.readFile(school.inYearStudio("CopyOfSTUDENTS.DAT")), before);
    EXPECT_EQ(school.readFile(logPath()), QByteArray("\"Smith, Ann, No. 57, 09-03-2024\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(ledger));
    // Neither the temporary file nor the journal may remain after a finished removal.
    EXPECT_FALSE(QFileInfo::exists(school.inYearStudio("STUDENTS.TMP")));
    EXPECT_FALSE(QFileInfo::exists(school.inYearStudio("POSTING.JNL")));

    // The next deletion adds its line after the first and keeps the file as it then was.
    const QByteArray four = school.readFile(studentsPath());
    // Opened again so that state matches the four records left before the next removal.
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    const StudentRecord bo = school.readRecords<StudentRecord>(studentsPath()).at(1);
    ASSERT_TRUE(RemoveStudentRecord(ctx, 2, bo));
    EXPECT_EQ(storedNumbers(), (QList<int>{3, 20, 44}));
    // The copy goes back one step: it now holds the four students, no longer the five. The log, in
    // contrast, keeps growing.
    EXPECT_EQ(school.readFile(school.inYearStudio("CopyOfSTUDENTS.DAT")), four);
    EXPECT_EQ(school.readFile(logPath()),
              QByteArray("\"Smith, Ann, No. 57, 09-03-2024\"\r\n\"Baker, Bo, No. 12, "
                         "09-03-2024\"\r\n"));
}

// A failure at each write in turn: every file as before, no log line for a
// student still in the file, and the box names the file.
TEST_F(StudentDeletionTest, AFailureAtEachWriteLeavesTheFilesAsTheyWere) {
    // With an older line in the log, a success must add to it and a failure must bring back
    // exactly this line, not an empty or missing file.
    const QByteArray oldLog = "\"Old, One, No. 1, 01-02-2024\"\r\n";
    school.writeFile(logPath(), oldLog);
    const QMap<QString, QByteArray> files = school.yearStudioFiles();
    // Puts the folder back to the snapshot: files that have appeared since are removed, the saved
    // ones are written again, and the student file is reopened because its contents were replaced.
    auto restore = [&] {
        for (const QString& name : school.yearStudioFiles().keys())
            if (!files.contains(name))
                QFile::remove(school.inYearStudio(name));
        for (auto it = files.begin(); it != files.end(); ++it)
            school.writeFile(school.inYearStudio(it.key()), it.value());
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    };
    // A first run without a failure counts the writes, so the loop below can fail each of them
    // once, however many there are.
    int writes = 0;
    ctx.postingWriteFault = [&](const QString&) {
        ++writes;
        return WriteFault::None;
    };
    {
        // The check lives just for this block, which holds the one removal and nothing of the
        // restoring.
        SyncOrderCheck check;
        ASSERT_TRUE(RemoveStudentRecord(ctx, 3, ann()));
        EXPECT_EQ(check.problems(), QStringList());
        EXPECT_EQ(check.journalsRemoved(), 1);
        // Its four files kept in one journal write: the syncs of any posting.
        EXPECT_LE(check.syncs(), 4);
    }
    EXPECT_EQ(school.readFile(logPath()),
              oldLog + QByteArray("\"Smith, Ann, No. 57, 09-03-2024\"\r\n"));
    EXPECT_GE(writes, 6); // the copy, the student file, the log, the ledger and the journal
    restore();

    // Round k lets k - 1 writes pass and fails the next: with k = 3 the first two go through and
    // the third does not. The hook notes the path so that the box can be checked against it.
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        QString failing;
        ctx.postingWriteFault = [&](const QString& path) {
            if (++n != k)
                return WriteFault::None;
            failing = path;
            return WriteFault::Fail;
        };
        fakes.dialogs.expectMessage("Data File Problem");
        EXPECT_FALSE(RemoveStudentRecord(ctx, 3, ann()));
        fakes.dialogs.verifyAllUsed();
        ASSERT_FALSE(failing.isEmpty());
        // The box shows the path with the separators of the platform, so the noted path is
        // converted before it is looked for.
        EXPECT_TRUE(fakes.dialogs.shown().back().text.contains(
            QDir::toNativeSeparators(failing)));
        // There is no restore() in this loop: the removal itself must have put everything back and
        // left no new file behind, and the next round starts from that.
        EXPECT_EQ(school.yearStudioFiles(), files);
        ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    }
}

TEST_F(StudentDeletionTest, ReinstatingChangesOnlyTheCodesOfTemporarilyDeletedStudents) {
    QList<StudentRecord> all = school.readRecords<StudentRecord>(studentsPath());
    // A t alone, a t behind other codes, and a capital T that does not count: two of the five are
    // temporarily deleted.
    all[1].Codes = legacy::padTo("t", 4);
    all[3].Codes = "ABt ";
    all[4].Codes = "T   "; // not a lower-case t
    QFile::remove(studentsPath());
    school.appendRecords(studentsPath(), all);
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    const QByteArray old = school.readFile(studentsPath());
    EXPECT_EQ(CountTemporarilyDeletedStudents(state), 2);
    EXPECT_EQ(ReinstateTemporarilyDeletedStudents(ctx), 2);
    const QByteArray now = school.readFile(studentsPath());
    QByteArray expected = old;
    // The codes take 4 bytes from offset 179 of a record, so those of the second record begin at
    // 600 + 179 = 779 and those of the fourth at 1800 + 179 = 1979. All other bytes must stay.
    // "ABt " becomes "%   " as well: the A and the B are not kept.
    expected.replace(600 + 179, 4, "%   ");
    expected.replace(3 * 600 + 179, 4, "%   ");
    EXPECT_EQ(now, expected);
    EXPECT_EQ(school.readRecords<StudentRecord>(studentsPath()).at(3).Codes, "%   ");
    // Nothing is reopened in between, so the count must already reflect the change, and a second
    // run finds nothing left to do.
    EXPECT_EQ(CountTemporarilyDeletedStudents(state), 0);
    EXPECT_EQ(ReinstateTemporarilyDeletedStudents(ctx), 0);
}

TEST_F(StudentDeletionTest, TheNamesFileCopyAndTheAddressRemoval) {
    QDir(school.dataRoot()).mkpath("NonStud");
    QList<EMailAddressRecord> addresses;
    for (auto [number, first, second] :
         {std::tuple{12, "bo@example.com", ""}, std::tuple{57, " ann@example.com ", "dad@example.com"},
          std::tuple{57, "second@example.com", ""}}) {
        EMailAddressRecord r;
        r.Number = static_cast<int16_t>(number);
        r.Address1 = legacy::padTo(QString::fromLatin1(first), 40);
        r.Address2 = legacy::padTo(QString::fromLatin1(second), 40);
        addresses << r;
    }
    const QString mail = school.inData("StRD2.dat");
    school.appendRecords(mail, addresses);
    const QByteArray mailBefore = school.readFile(mail);

    // The date in Comments follows this format, which gives 09/03/2024.
    state.config.DateFormat = "mm/dd/yyyy";
    // The copy takes its student from this buffer and not from an argument, so the buffer has to
    // be filled first.
    state.files.StudentRec = ann();
    ASSERT_TRUE(CopyStudentToNamesFile(ctx));
    const QList<NonStudRecord> names =
        school.readRecords<NonStudRecord>(school.inData("NonStud/NonStuds.DAT"));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].Codes, "ZZZZ");
    // The entry does not carry over the student's number 57.
    EXPECT_EQ(names[0].Number, 0);
    EXPECT_EQ(names[0].Name.trimmed(), "Smith, Ann");
    EXPECT_EQ(names[0].Comments.trimmed(), "Deleted 09/03/2024 | dad@example.com");
    EXPECT_EQ(names[0].EMail.trimmed(), "ann@example.com");

    ASSERT_TRUE(RemoveStudentEMailAddresses(ctx, 57));
    const QList<EMailAddressRecord> left = school.readRecords<EMailAddressRecord>(mail);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].Number, 12);
    // The copy is the whole file from before the removal, with all three records.
    EXPECT_EQ(school.readFile(school.inData("CopyOfStRD2.dat")), mailBefore);
    // Under the name found on disk: no second file beside it.
    EXPECT_FALSE(QFileInfo::exists(school.inData("StRD2.DAT")));
    EXPECT_FALSE(QFileInfo::exists(school.inData("StRD2.tmp")));
}

TEST_F(StudentDeletionTest, WithoutTheNamesFolderTheCopyFailsAndSaysSo) {
    // The fixture makes no NonStud folder. The copy does not create it either: it names it in the
    // box and returns false.
    state.files.StudentRec = ann();
    fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "NonStud");
    EXPECT_FALSE(CopyStudentToNamesFile(ctx));
}

TEST(StudentCopy, FourLinesThenTheScheduleCut) {
    // The blank after the city is dropped; one blank then stands before the state and two before
    // the zip. The tuition 45.5 is filled up to two decimals.
    StudentCopySource s{"Smith, Ann", "12 Oak St", "Springfield ", "IL", "62701", "45.5", {}};
    EXPECT_EQ(StudentCopyText(s), "Smith, Ann\r\n12 Oak St\r\nSpringfield IL  62701\r\n45.50\r\n");
    // An empty tuition is written as 0.00.
    s.tuition = "";
    // Of the 60 letters 49 remain, while the shorter line is taken as it is, without padding. The
    // blank line ahead of the schedule appears just when there is one, and the last line ends
    // without a break.
    s.schedule = {QString(60, 'a'), "  2 Mon  5:00P- 5:45 Tap II"};
    EXPECT_EQ(StudentCopyText(s), "Smith, Ann\r\n12 Oak St\r\nSpringfield IL  62701\r\n0.00\r\n\r\n" +
                                      QString(49, 'a') + "\r\n  2 Mon  5:00P- 5:45 Tap II");
}

namespace {

// The lines of a codes file without their quotes: % first, then & (38) to [ (91), 22 characters
// wide whether defined or not. The place of a code in the list is thus its character value minus
// 37, so C (67) is at 30.
QStringList codeLines(const QMap<QChar, QString>& defined) {
    QStringList lines{"% ALL STUDENTS        "};
    for (int code = 38; code <= 91; ++code) {
        const QChar c(code);
        lines << legacy::padTo(QString(c) + ' ' + defined.value(c), 22);
    }
    return lines;
}

} // namespace

TEST(StudentCodeDefinitions, TheAnswersAndTheList) {
    const QStringList defs = codeLines({{'A', "Beginner"}, {'C', "Company"}});
    struct Case {
        const char* codes;
        const char* text;
        bool beep;
    };
    // Percent and t give a sentence and a beep in place of definitions. AB keeps the break after A
    // though B is empty; CA comes out in the order of the list, not of the codes; and a lower-case
    // a matches nothing, which gives an empty text without a beep.
    for (const Case& c : {Case{"%   ", "Student has no defined code(s).", true},
                          Case{"t   ", "Student is Temporarily Deleted.", true},
                          Case{"AB  ", "Beginner\r\n", false}, Case{"CA", "Beginner\r\nCompany", false},
                          Case{"a   ", "", false}}) {
        SCOPED_TRACE(c.codes);
        const CodeDefinitionText t = StudentCodeDefinitionText(c.codes, defs);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.beep, c.beep);
    }
    // Of the 55 lines those with text behind the character remain, with their padding.
    EXPECT_EQ(DefinedCodeLines(defs),
              QStringList({"% ALL STUDENTS        ", "A Beginner            ",
                           "C Company             "}));
}

TEST(MaintenanceCodes, TwoDifferentAnswersForEachNumber) {
    const MaintenanceCodes a = MaintenanceCodesFor(57);
    const MaintenanceCodes b = MaintenanceCodesFor(58);
    EXPECT_NE(a.deleteStudent, a.detachFromFamily);
    EXPECT_NE(a.deleteStudent, b.deleteStudent);
    EXPECT_NE(a.detachFromFamily, b.detachFromFamily);
    // The same number must give the same code again, or a code worked out beforehand would not
    // match when it is asked for.
    EXPECT_EQ(MaintenanceCodesFor(57).deleteStudent, a.deleteStudent);
}

namespace {

// Takes over the five students and ann() from the deletion fixture; the deletion tests are not run
// a second time through it.
class StudentPrintoutTest : public StudentDeletionTest {
protected:
    // Class n stands at index n - 1 and has its number in its title, so a printed line shows which
    // class it came from.
    QList<ClassRecord> classes() const {
        QList<ClassRecord> out;
        for (int n = 1; n <= 25; ++n)
            out << makeClass(n, "Mon", " 4:00P- 4:45", QString("Class %1").arg(n), "1*100", 45,
                             "10.00");
        return out;
    }
    // Ann with her first slots filled: element 0 is the number of classes and slot k holds class
    // k, so withClasses(2) begins 2, 1, 2. A count above 25 would refer to classes that classes()
    // does not provide.
    StudentRecord withClasses(int count) const {
        StudentRecord s = ann();
        s.Classes[0] = count;
        for (int k = 1; k <= count; ++k)
            s.Classes[static_cast<std::size_t>(k)] = k;
        return s;
    }
};

} // namespace

TEST_F(StudentPrintoutTest, TheRecordAndTwentyClassesInTenFullLines) {
    state.config.DateFormat = "mm/dd/yyyy";
    ASSERT_TRUE(PrintStudentRecord(ctx, withClasses(20), classes(), "Beginner "));
    const RecordingCanvas& doc = fakes.printing.lastDocument();
    EXPECT_TRUE(doc.ended());
    const auto texts = doc.items(RecordingCanvas::Kind::Text);
    ASSERT_GE(texts.size(), 4u);
    // The heading: Arial 10, underlined name, codes and number, then the date not underlined.
    EXPECT_EQ(texts[0].text, "Smith, Ann (AB  ) No. 00057");
    EXPECT_EQ(texts[0].fontName, "Arial");
    EXPECT_EQ(texts[0].fontSize, 10);
    EXPECT_TRUE(texts[0].underline);
    EXPECT_EQ(texts[0].y, 2040);
    EXPECT_EQ(texts[0].x, 12 * 120);
    EXPECT_EQ(texts[1].text, "  -  09/03/2024");
    EXPECT_FALSE(texts[1].underline);

    const QStringList lines = doc.pageLines(1);
    QStringList body;
    for (const QString& l : lines)
        body << l.trimmed();
    // The lines are compared trimmed; the left margin is checked below by the x of the address.
    // The -- is filled up to 12 places like the other phones, and these 10 blanks with 4 more make
    // the 14 before "Year".
    const QStringList expectedBody{
        "12 Oak St   Springfield IL  62701",
        "555-0101     or 555-0102     or --" + QString(14, ' ') + "Year: 2023", // phones as stored (12)
        "Guardian: Pat Parent                     Tuition: $45.50",
        "Family: 00000",
        "Birthday - Age: 03/12/2015 - 9     Grade: 4",
        "likes tap",
        "B: 24   W: 22   H: 26   I: 20   O: 30  G: 48   H: 50   S: M    M: x",
        "Code(s): Beginner",
    };
    // Looking up the address line first keeps the comparison independent of how many lines stand
    // above it.
    const int first = static_cast<int>(body.indexOf(expectedBody[0]));
    ASSERT_GE(first, 0) << body.join('\n').toStdString();
    EXPECT_EQ(body.mid(first, expectedBody.size()).join('\n').toStdString(),
              expectedBody.join('\n').toStdString());
    const auto address = *doc.findText("12 Oak St");
    EXPECT_EQ(address.fontName, "Courier New");
    EXPECT_EQ(address.x, 11 * 120);
    const auto heading = *doc.findText("Class Schedule");
    EXPECT_TRUE(heading.underline);
    EXPECT_EQ(heading.fontName, "Arial");

    // Slots two to a line: odd at column 12, even at column 52; empty ones are blanks.
    std::vector<RecordingCanvas::Item> cells;
    // The heading itself is in Arial, so height and font together pick out the cells under it.
    for (const auto& t : texts)
        if (t.y > heading.y && t.fontName == "Courier New")
            cells.push_back(t);
    ASSERT_EQ(cells.size(), 26u); // 25 cells and the closing line of blanks
    // k counts from 0 and the slots from 1: k = 7 is slot 8, in the right column, and must be
    // level with k = 6. Slots 21 to 25 are empty, and slot 25 stands alone on its line.
    for (int k = 0; k < 25; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(cells[k].x, (k % 2 == 0 ? 11 : 51) * 120);
        EXPECT_EQ(cells[k].y, cells[k - k % 2].y);
        // The slot number is right-aligned in two places behind a blank: slot 3 begins with two
        // blanks, slot 12 with one.
        if (k < 20)
            EXPECT_EQ(cells[k].text, QString(" %1 Mon  4:00P- 4:45  Class %2")
                                         .arg(k + 1, 2)
                                         .arg(k + 1));
        else
            EXPECT_EQ(cells[k].text, QString(10, ' '));
    }
    EXPECT_GT(cells[25].y, cells[24].y);
    EXPECT_EQ(cells[25].text, QString(10, ' '));
}

TEST_F(StudentPrintoutTest, ThePrintoutAsAPdf) {
    // Reading the PDF back needs an outside program; where it is missing the test is skipped and
    // does not fail.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Without a printer the printout can still be saved: Yes at the "Printer Error" box leads to
    // the file dialog, which answers with the path in pdf.
    fakes.printing.setHasPrinter(false);
    fakes.printing.setRealPdf(true);
    const QString pdf = school.inData("srd.pdf");
    fakes.dialogs.expectMessage("Printer Error", Answer::Yes);
    fakes.dialogs.expectSaveFile("Save Printout As", pdf);
    ASSERT_TRUE(PrintStudentRecord(ctx, withClasses(2), classes(), "Beginner "));
    QProcess p;
    // The closing "-" sends the text to standard output, where it is read once the program has
    // ended.
    p.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // simplified() turns each run of white space into one blank, so the parts are written with
    // single blanks: "(AB )" stands for the printed "(AB  )".
    for (const char* part : {"Smith, Ann (AB ) No. 00057", "12 Oak St Springfield IL 62701",
                             "Code(s): Beginner", "Class Schedule", "Class 1", "Class 2"})
        EXPECT_TRUE(text.simplified().contains(QString::fromLatin1(part))) << part;
}
