#include "core/data/returnaddress.h"
#include "core/files/paths.h"
#include "receivables/runschool.h"
#include "receivables/statementmail.h"
#include "support/syncorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>
#include <map>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Text at a column (from 1) of a statement line.
QString at(int column, const QString& text) {
    return QString(column - 1, QLatin1Char(' ')) + text;
}
QString pad(const QString& text, int width) {
    return legacy::padTo(text, width);
}
QByteArray lines(const QStringList& l) {
    return legacy::toCp1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

struct StatementMailTest : ::testing::Test {
    RunSchool s;
    Currency billed;
    QString folder;

    void SetUp() override { folder = prepare(s); }

    // The location's name, today 11 December 2024, today's folder made, and
    // the students' addresses. The folder.
    static QString prepare(RunSchool& school) {
        school.state.config.LocationNames = QStringList{"Brelvano Dance Studio"};
        school.state.config.PreviousStatementLineOn = -1;
        school.fakes.clock.setToday(QDate(2024, 12, 11));
        const QString made =
            StatementFolderPath(school.state, BatchStatementFolderName(QDate(2024, 12, 11)));
        EXPECT_TRUE(QDir().mkpath(made));
        school.eMail(false, {{63, "lu@example.com"},
                             {60, "no address"},
                             {57, "  jo@example.com  "},
                             {62, "kai@example.com"},
                             {58, "member@example.com"}});
        return made;
    }

    StatementOptions options(Currency lateFee = Currency()) { return optionsFor(s, lateFee); }
    static StatementOptions optionsFor(RunSchool& school, Currency lateFee = Currency()) {
        StatementOptions o;
        for (int n = 1; n <= 20; ++n)
            o.checked[std::size_t(n)] = true;
        o.balanceDue = true;
        o.creditBalance = true;
        o.lateFeeBox = true;
        o.LateFeeAmount = lateFee;
        o.categories = ReadReceivableCategories(school.ctx);
        o.returnAddress = ReadReturnAddress(school.state);
        return o;
    }
    MailedStatementOutcome make(const StatementOptions& o, QChar kind, int number,
                                const char* balance, bool single = false) {
        MailedStatementJob job;
        job.folder = folder;
        job.number = number;
        job.account = {kind, kind == 'S' ? s.positionOf(number) : FamilyPosition(number),
                       cash(balance)};
        job.layout = {single, QStringLiteral("to@example.com"), QStringLiteral("Thank you!")};
        job.name = QStringLiteral("Some Name");
        job.ready = !single;
        return MakeMailedStatementFile(s.ctx, o, job, billed);
    }
    int FamilyPosition(int number) {
        return PositionOfNumber(s.state.files.FamilyNumbers, s.state.files.FamilyCount, number);
    }
    QByteArray statementFile(const QString& name) const {
        return s.school.readFile(QDir(folder).filePath(name));
    }
    QByteArray ready() const { return s.school.readFile(ReadyListPath(folder)); }
    // Every account prepared once the address lists are written, on a disk
    // with this much room left: it stops with one box naming the file. The
    // statements it finished.
    int prepareOnAFullDisk(qint64 room, const char* named) {
        const auto lists = WriteStatementAddressLists(s.ctx, folder);
        EXPECT_TRUE(lists);
        const StatementAddressLists listed = lists.value_or(StatementAddressLists());
        s.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, named);
        MailedStatementRun run(s.ctx, options(), folder, "Thanks", listed, billed);
        {
            DiskFullAfter full(room);
            EXPECT_FALSE(run.PrepareAll());
        }
        s.fakes.dialogs.verifyAllUsed();
        return run.Ready();
    }
};

} // namespace

TEST_F(StatementMailTest, NamesOfFoldersAndFiles) {
    EXPECT_EQ(BatchStatementFolderName(QDate(2024, 12, 11)), "Statements1211");
    EXPECT_EQ(BatchStatementFolderName(QDate(2025, 2, 3)), "Statements0203");
    EXPECT_EQ(ClassStatementFolderName(12, QDate(2024, 12, 11)), "Class 12 Statements-1211");
    EXPECT_EQ(OneStatementFolderName(QDate(2025, 2, 3)), "Statements02-03");
    EXPECT_EQ(StatementFileName('S', 42), "S42Statement.txt");
    EXPECT_EQ(StatementFileName('F', 7), "F7Statement.txt");
    EXPECT_EQ(QFileInfo(ReadyListPath(folder)).fileName(), "AFileOfStatementsReady.txt");
    EXPECT_EQ(QFileInfo(StatementHistoryFilePath(s.state)).fileName(),
              "EMailStatementHistory.txt");
}

// Written lines: texts quoted, a double quote turned into a single one, and a
// message's line breaks read back as written.
TEST_F(StatementMailTest, ListLinesAndTextFilesReadBack) {
    const ReadyLine line{"a@b.com", "S1Statement.txt", "Jo \"JJ\" Smith"};
    EXPECT_EQ(ReadyLineBytes(line), "\"a@b.com\",\"S1Statement.txt\",\"Jo 'JJ' Smith\"\r\n");
    ASSERT_TRUE(appendToFile(ReadyListPath(folder), ReadyLineBytes(line) +
                                                        ReadyLineBytes({"c@d.com", "F2Statement.txt",
                                                                        "Lee Baker"})));
    const auto list = ReadReadyList(folder);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ((*list)[0].name, "Jo 'JJ' Smith");
    EXPECT_EQ((*list)[1].fileName, "F2Statement.txt");
    EXPECT_EQ(ReadReadyList(s.school.inYearStudio("none"))->size(), 0);

    const QString message = s.school.inYearStudio("EmailStatementMessage.txt");
    ASSERT_TRUE(WriteMailTextFile(message, "Dear \"parents\",\r\nplease pay.\r\n\r\nThanks"));
    EXPECT_EQ(s.school.readFile(message),
              "\"Dear 'parents',\r\nplease pay.\r\n\r\nThanks\"\r\n");
    EXPECT_EQ(ReadMailTextFile(message), "Dear 'parents',\r\nplease pay.\r\n\r\nThanks");
    EXPECT_EQ(ReadMailTextFile(s.school.inYearStudio("missing.txt")), "");
}

// The edited list replaces the old one whole; when it cannot take the list's
// place, the old list stays and no Ready.tmp is left behind.
TEST_F(StatementMailTest, ReadyListReplacedWholeOrNotAtAll) {
    const ReadyLine jo{"jo@example.com", "S57Statement.txt", "Jo Smith"};
    const ReadyLine lu{"lu@example.com", "S63Statement.txt", "Lu Fox"};
    ASSERT_TRUE(appendToFile(ReadyListPath(folder), ReadyLineBytes(jo) + ReadyLineBytes(lu)));
    QString failed, error;
    ASSERT_TRUE(ReplaceReadyList(folder, {lu}, &failed, &error)) << error.toStdString();
    EXPECT_EQ(s.school.readFile(ReadyListPath(folder)), ReadyLineBytes(lu));
    EXPECT_FALSE(QFile::exists(ReadyTempPath(folder)));
    ASSERT_TRUE(ReplaceReadyList(folder, {}, &failed, &error));
    EXPECT_EQ(s.school.readFile(ReadyListPath(folder)), QByteArray());

    // A folder standing where the list goes cannot be replaced by a file.
    const QString other = s.school.inYearStudio("Statements0101");
    ASSERT_TRUE(QDir().mkpath(ReadyListPath(other) + "/kept"));
    EXPECT_FALSE(ReplaceReadyList(other, {jo}, &failed, &error));
    EXPECT_EQ(failed, ReadyListPath(other));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(ReadyListPath(other)).isDir());
    EXPECT_FALSE(QFile::exists(ReadyTempPath(other)));
}

// The statement text, byte for byte, and the record after it.
TEST_F(StatementMailTest, StatementTexts) {
    ConfigState& c = s.state.config;
    const QString heading = at(23, "S T A T E M E N T - Sep 03 2024");
    const QStringList six(6, QString());
    const QString lu = at(6, pad("Pat Parent", 30)) + at(11, "00063 Fox, Lu");
    const QString luTail = at(6, pad("12 Oak St", 30));
    const QString city = at(6, "Springfield  IL  62701     ");

    struct Case {
        const char* what;
        std::function<void()> setUp;
        QChar kind;
        int number;
        const char* balance;
        const char* lateFee;
        bool single;
        QStringList expected;
    } cases[] = {
        {"a student with a late fee 5 on 40, due date set, billed on an earlier date",
         [&] { c.StatementDueDate = "Oct 01 2024"; }, 'S', 63, "40", "5", false,
         QStringList{at(4, "Brelvano Dance Studio"), heading, "", " Class 3 (B)", "", lu, luTail,
                     city, at(6, "to@example.com"), at(43, "Balance   $40.00 + Late Fee")} +
             six +
             QStringList{at(2, "09-03") + at(8, pad("Fox, Lu", 30)),
                         at(16, "(Previous Statement Aug 01 2024, Balance $12.50)"), "",
                         at(16, "TUITION Tuition") + at(23, "   $40.00"),
                         at(16, "Late Fee") + at(30, "    $5.00"),
                         at(16, "Current Amount Due by Oct 01 2024") + at(5, "   $45.00"), "",
                         "Thank you!", ""}},
        {"a credit, no due date, adjustment -6, no previous line asked for",
         [&] {
             c.PreviousStatementLineOn = 0;
             s.state.print.HorizontalAdjust = -6;
         },
         'S', 62, "-15", "5", false,
         QStringList{at(4, "Brelvano Dance Studio"), heading, "", " Class (C)", "",
                     at(1, pad("Pat Parent", 30)) + at(10, "00062 Evans, Kai"),
                     at(1, pad("12 Oak St", 30)), city, at(6, "to@example.com"),
                     at(43, "Balance  -$15.00 (Credit)")} +
             six +
             QStringList{"09-03" + at(3, pad("Evans, Kai", 30)), "",
                         at(16, "TUITION Tuition") + at(23, "  -$15.00"),
                         at(16, "Current Amount Due ") + at(19, "  -$15.00"), "", "Thank you!",
                         ""}},
        {"a family, batch form, never billed, return address on",
         [&] {
             ReturnAddressRecord r;
             r.Line1 = "Brelvano School of Dance";
             r.Line2 = "12 Pine Street";
             r.Telephone = "555-0199";
             ASSERT_TRUE(WriteReturnAddress(s.ctx, r));
         },
         'F', 46, "60", "0", false,
         QStringList{at(4, "Brelvano Dance Studio"), at(4, pad("Brelvano School of Dance", 34)),
                     at(4, pad("12 Pine Street", 34)), at(4, pad("555-0199", 34)), heading, "",
                     "", at(6, pad("The Hill Family", 35)) + at(6, "          Family 00046"),
                     at(6, pad("9 Elm Road", 30)), at(6, "Shelbyville  IN  46176     "), at(6, "to@example.com"),
                     at(43, "Balance   $60.00")} +
             six +
             QStringList{at(23, "00065 Hill, Bo 1 Class(es)"), "",
                         at(16, "TUITION Tuition") + at(23, "   $60.00"),
                         at(16, "Current Amount Due ") + at(19, "   $60.00"), "", "Thank you!",
                         ""}},
        {"a family, single form: members with their class numbers, balance at 48", [] {}, 'F',
         45, "162.5", "0", true,
         QStringList{at(4, "Brelvano Dance Studio"), heading, "", "",
                     at(6, pad("The Baker Family", 35)) + at(6, "          Family 00045"),
                     at(6, pad("9 Elm Road", 30)), at(6, "Shelbyville  IN  46176     "),
                     at(6, "to@example.com"), at(48, "Balance  $162.50")} +
             six +
             QStringList{at(23, "00058 Baker-Smith, Jo Class(es) 3 5 "),
                         at(23, "00059 Able, Ann Class(es) 11 "), "",
                         at(16, "TUITION Tuition") + at(23, "  $150.00"),
                         at(16, "COSTUMES") + at(30, "   $12.50"),
                         at(16, "Current Amount Due ") + at(19, "  $162.50"), "", "Thank you!",
                         ""}},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.StatementDueDate.clear();
        ReturnAddressRecord off;
        off.Line1 = "   School";
        ASSERT_TRUE(WriteReturnAddress(s.ctx, off));
        c.PreviousStatementLineOn = -1;
        s.state.print.HorizontalAdjust = 0;
        k.setUp();
        const Currency before = billed;
        ASSERT_EQ(make(options(cash(k.lateFee)), k.kind, k.number, k.balance, k.single),
                  MailedStatementOutcome::Written);
        const QString file = StatementFileName(k.kind, k.number);
        EXPECT_EQ(statementFile(file), lines(k.expected)) << statementFile(file).toStdString();
        // Billed: the statement date and the balance without the late fee.
        const double day = k.kind == 'S' ? s.studentNo(k.number).PrevStatementDate
                                         : s.familyNo(k.number).PrevStatementDate;
        const Currency amount = k.kind == 'S' ? s.studentNo(k.number).PrevStatementAmount
                                              : s.familyNo(k.number).PrevStatementAmount;
        EXPECT_EQ(day, legacy::toDayNumber(QDate(2024, 9, 3)));
        EXPECT_EQ(amount, cash(k.balance));
        EXPECT_EQ(billed, AddAmount(before, cash(k.balance)).value());
    }
    // The batch statements have ready lines, the single one none.
    EXPECT_EQ(ready(), "\"to@example.com\",\"S63Statement.txt\",\"Some Name\"\r\n"
                       "\"to@example.com\",\"S62Statement.txt\",\"Some Name\"\r\n"
                       "\"to@example.com\",\"F46Statement.txt\",\"Some Name\"\r\n");
}

// Billed again on the same statement date: no previous line.
TEST_F(StatementMailTest, SecondStatementTheSameDayHasNoPreviousLine) {
    ASSERT_EQ(make(options(), 'S', 63, "40"), MailedStatementOutcome::Written);
    EXPECT_TRUE(statementFile("S63Statement.txt").contains("(Previous Statement Aug 01 2024"));
    ASSERT_EQ(make(options(), 'S', 63, "40"), MailedStatementOutcome::Written);
    EXPECT_FALSE(statementFile("S63Statement.txt").contains("(Previous"));
}

// A family member not on file: its message, and no file, line or billing.
TEST_F(StatementMailTest, AMissingMemberWritesNothing) {
    FamilyRecord hill = s.familyNo(46);
    hill.Members[2] = 99;
    {
        DirectPostingWrites setUp;
        ASSERT_TRUE(s.state.files.FamilyFile->put(FamilyPosition(46), hill));
    }
    const QByteArray families = s.school.readFile(s.path("FAMILY.DAT"));
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99.");
    EXPECT_EQ(make(options(), 'F', 46, "60"), MailedStatementOutcome::Skipped);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("F46Statement.txt")));
    EXPECT_FALSE(QFile::exists(ReadyListPath(folder)));
    EXPECT_EQ(s.school.readFile(s.path("FAMILY.DAT")), families);
    EXPECT_EQ(billed, Currency());
}

// A write failing at each step (the file, the ready line, the record) leaves
// every file as it was and names the file; enough room writes all three.
TEST_F(StatementMailTest, AFaultAtEachWriteUndoesTheStatement) {
    // Family 46 was never billed: its text is the same before and after, so the
    // first statement measures the writes.
    ASSERT_EQ(make(options(), 'F', 46, "1"), MailedStatementOutcome::Written);
    const qint64 text = statementFile("F46Statement.txt").size();
    const qint64 line = ready().size();
    ASSERT_GT(text, 500);
    const struct {
        qint64 room;
        const char* file; // the file named; nullptr = written
    } cases[] = {{0, "F46Statement.txt"},
                 {text - 1, "F46Statement.txt"},
                 {text + line - 1, "AFileOfStatementsReady.txt"},
                 {text + line + 10, "FAMILY.DAT"},
                 {text + line + 2000, nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.room);
        const QByteArray families = s.school.readFile(s.path("FAMILY.DAT"));
        const QByteArray readyBefore = ready();
        const QByteArray fileBefore = statementFile("F46Statement.txt");
        if (k.file)
            s.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, k.file);
        MailedStatementOutcome outcome;
        {
            DiskFullAfter full(k.room);
            outcome = make(options(), 'F', 46, "60");
        }
        s.fakes.dialogs.verifyAllUsed();
        if (!k.file) {
            EXPECT_EQ(outcome, MailedStatementOutcome::Written);
            EXPECT_EQ(s.familyNo(46).PrevStatementAmount, cash("60"));
            EXPECT_EQ(ready(), readyBefore + readyBefore);
            continue;
        }
        EXPECT_EQ(outcome, MailedStatementOutcome::Failed);
        // An old file of the same name was replaced whole or not at all; a file
        // whose billing failed is taken away.
        if (k.room < text)
            EXPECT_EQ(statementFile("F46Statement.txt"), fileBefore);
        else
            EXPECT_FALSE(QFile::exists(QDir(folder).filePath("F46Statement.txt")));
        EXPECT_EQ(ready(), readyBefore);
        EXPECT_EQ(s.school.readFile(s.path("FAMILY.DAT")), families);
        EXPECT_EQ(billed, cash("1"));
        // Put the file back for the next case.
        if (!QFile::exists(QDir(folder).filePath("F46Statement.txt")))
            s.school.writeFile(QDir(folder).filePath("F46Statement.txt"), fileBefore);
    }
}

// The preparation over all accounts: address lists, statements, ready list and billing.
TEST_F(StatementMailTest, PrepareAllAccounts) {
    s.eMail(true, {{46, "hill@example.com"}, {45, "  "}});
    ASSERT_TRUE(MakeStatementFolder(s.ctx, "Statements1211", true));
    ASSERT_TRUE(MakeStatementFolder(s.ctx, "Statements1211", true));
    EXPECT_EQ(s.school.readFile(StatementHistoryFilePath(s.state)), "Statements1211\r\n");

    const auto lists = WriteStatementAddressLists(s.ctx, folder);
    ASSERT_TRUE(lists);
    // Max's address has no "@"; a member's address is listed all the same.
    EXPECT_EQ(s.school.readFile(StudentAddressListPath(folder)),
              "63,\"lu@example.com\",\"Lu Fox\"\r\n"
              "57,\"jo@example.com\",\"Jo Smith\"\r\n"
              "62,\"kai@example.com\",\"Kai Evans\"\r\n"
              "58,\"member@example.com\",\"Jo Baker-Smith\"\r\n");
    EXPECT_EQ(s.school.readFile(FamilyAddressListPath(folder)),
              "46,\"hill@example.com\",\"Ada Hill\"\r\n");

    MailedStatementRun run(s.ctx, options(), folder, "Thanks", *lists, billed);
    ASSERT_TRUE(run.PrepareAll());
    EXPECT_EQ(run.Ready(), 4);
    // Name order: Evans, Fox, Smith; then the families; the member goes with family 45,
    // which has no address.
    EXPECT_EQ(ready(), "\"kai@example.com\",\"S62Statement.txt\",\"Kai Evans\"\r\n"
                       "\"lu@example.com\",\"S63Statement.txt\",\"Lu Fox\"\r\n"
                       "\"jo@example.com\",\"S57Statement.txt\",\"Jo Smith\"\r\n"
                       "\"hill@example.com\",\"F46Statement.txt\",\"Ada Hill\"\r\n");
    EXPECT_EQ(billed, cash("210")); // -15 + 40 + 125 + 60
    EXPECT_TRUE(statementFile("S57Statement.txt").contains("Balance  $125.00"));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("S58Statement.txt")));
    EXPECT_EQ(s.familyNo(45).PrevStatementDate, 0.0);
}

// The class run: a student outside a family, and a family billed once for two
// members in the class.
TEST_F(StatementMailTest, PrepareOneClass) {
    StudentRecord ann = s.studentNo(59);
    ann.Classes[0] = 2;
    ann.Classes[2] = 3;
    {
        DirectPostingWrites setUp;
        ASSERT_TRUE(s.state.files.StudentFile->put(s.positionOf(59), ann));
    }
    s.eMail(true, {{45, "baker@example.com"}});
    const auto lists = WriteStatementAddressLists(s.ctx, folder);
    ASSERT_TRUE(lists);
    MailedStatementRun run(s.ctx, options(), folder, "Thanks", *lists, billed);
    ASSERT_TRUE(run.PrepareClass(3));
    // Class 3: Ann and Jo Baker-Smith (family 45), Lu, Al (nothing owed), Jo Smith.
    EXPECT_EQ(ready(), "\"lu@example.com\",\"S63Statement.txt\",\"Lu Fox\"\r\n"
                       "\"jo@example.com\",\"S57Statement.txt\",\"Jo Smith\"\r\n"
                       "\"baker@example.com\",\"F45Statement.txt\",\"Lee Baker\"\r\n");
    EXPECT_EQ(run.Ready(), 3);
    EXPECT_TRUE(statementFile("F45Statement.txt").contains("00058 Baker-Smith, Jo 2 Class(es)"));
}

namespace {

// n more students outside a family, 300 on, each owing 10.00 in TUITION and
// with an address.
void AddOwingStudents(RunSchool& s, int n) {
    QList<StudentRecord> more;
    QByteArray addresses = s.school.readFile(InDataRoot(s.state, "StRD2.dat"));
    for (int i = 0; i < n; ++i) {
        StudentRecord r =
            makeStudent(300 + i, QStringLiteral("Zed, Kid%1").arg(i, 3, 10, QChar('0')));
        for (auto& status : r.Statuses)
            status = "V";
        RunSchool::owe(r, 1, "10", "+");
        more << r;
        EMailAddressRecord a;
        a.Number = int16_t(300 + i);
        a.Address1 = legacy::padTo(QStringLiteral("kid%1@example.com").arg(i), 40);
        a.Address2 = legacy::padTo(QString(), 40);
        addresses += a.encode();
    }
    s.write(more, {});
    BuildStudentsByName(s.state);
    BuildFamiliesByName(s.state);
    s.school.writeFile(InDataRoot(s.state, "StRD2.dat"), addresses);
}

// The files of a folder, by name.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The files a whole preparation writes, made on a school of its own: name -> bytes.
QMap<QString, QByteArray> WholePreparation() {
    RunSchool probe;
    const QString folder = StatementMailTest::prepare(probe);
    const auto lists = WriteStatementAddressLists(probe.ctx, folder);
    EXPECT_TRUE(lists);
    const StatementAddressLists listed = lists.value_or(StatementAddressLists());
    Currency billed;
    MailedStatementRun run(probe.ctx, StatementMailTest::optionsFor(probe), folder, "Thanks",
                           listed, billed);
    EXPECT_TRUE(run.PrepareAll());
    QMap<QString, QByteArray> files;
    for (const QString& name : FilesIn(folder))
        files.insert(name, probe.school.readFile(QDir(folder).filePath(name)));
    return files;
}

} // namespace

// A preparation makes what it wrote durable with the same few syncs for four
// statements as for forty-four, once each statement is whole under a
// temporary name: no statement takes its name before its bytes are on the
// disk, and nothing of the pass is left off the disk when it ends.
TEST_F(StatementMailTest, APreparationSyncsItsFilesOnceWhateverItsSize) {
    std::map<int, int> syncs;
    for (int more : {0, 40}) {
        SCOPED_TRACE(more);
        if (more)
            AddOwingStudents(s, more);
        const auto lists = WriteStatementAddressLists(s.ctx, folder);
        ASSERT_TRUE(lists);
        SyncOrderCheck check;
        MailedStatementRun run(s.ctx, options(), folder, "Thanks", *lists, billed);
        ASSERT_TRUE(run.PrepareAll());
        EXPECT_EQ(run.Ready(), 4 + more);
        syncs[more] = check.syncs();
        EXPECT_EQ(check.renamedUnsynced(), QStringList());
        EXPECT_EQ(check.unsynced(), QStringList());
        EXPECT_EQ(FilesIn(folder).size(), 3 + 4 + more); // two address lists, the ready list
    }
    EXPECT_EQ(syncs[0], syncs[40]);
    EXPECT_LE(syncs[40], 3);
    EXPECT_EQ(s.studentNo(339).PrevStatementAmount, cash("10"));
    EXPECT_TRUE(statementFile("S339Statement.txt").contains("Balance   $10.00"));
}

// A write failing while the statements' texts are written: the box names the
// statement, and nothing of the pass is left: no statement, temporary file,
// ready line or billing.
TEST_F(StatementMailTest, AFailureWhileTheTextsAreWrittenLeavesNothingOfThePass) {
    const QMap<QString, QByteArray> whole = WholePreparation();
    // Evans and Fox are written whole; Smith's text finds the disk full.
    const qint64 room = whole["S62Statement.txt"].size() + whole["S63Statement.txt"].size() + 100;
    const QByteArray students = s.school.readFile(s.path("STUDENTS.DAT"));
    const QByteArray families = s.school.readFile(s.path("FAMILY.DAT"));
    EXPECT_EQ(prepareOnAFullDisk(room, "S57Statement.txt"), 0);
    EXPECT_EQ(FilesIn(folder), (QStringList{"EMailAddressFamily.txt", "EMailAddressStudent.txt"}));
    EXPECT_EQ(s.school.readFile(s.path("STUDENTS.DAT")), students);
    EXPECT_EQ(s.school.readFile(s.path("FAMILY.DAT")), families);
    EXPECT_EQ(billed, Currency());
}

// A write failing once the texts are whole, while the accounts are billed:
// the statements before it stay whole, listed and billed; the failing one and
// those after it leave no file, line or billing.
TEST_F(StatementMailTest, AFailureWhileBillingKeepsTheStatementsBeforeIt) {
    const QMap<QString, QByteArray> whole = WholePreparation();
    qint64 texts = 0;
    for (const char* name :
         {"S62Statement.txt", "S63Statement.txt", "S57Statement.txt", "F46Statement.txt"})
        texts += whole[name].size();
    const QByteArray readyLines = whole["AFileOfStatementsReady.txt"];
    ASSERT_EQ(readyLines.count('\n'), 4);
    // Room for every text, every line and Evans's record; Fox's record finds the disk full.
    const qint64 room = texts + readyLines.size() + StudentRecord::Length + 10;

    const StudentRecord fox = s.studentNo(63);
    EXPECT_EQ(prepareOnAFullDisk(room, "STUDENTS.DAT"), 1);
    EXPECT_EQ(FilesIn(folder), (QStringList{"AFileOfStatementsReady.txt", "EMailAddressFamily.txt",
                                            "EMailAddressStudent.txt", "S62Statement.txt"}));
    EXPECT_EQ(ready(), "\"kai@example.com\",\"S62Statement.txt\",\"Kai Evans\"\r\n");
    EXPECT_EQ(s.studentNo(62).PrevStatementAmount, cash("-15"));
    EXPECT_EQ(s.studentNo(63).PrevStatementDate, fox.PrevStatementDate);
    EXPECT_EQ(s.studentNo(63).PrevStatementAmount, fox.PrevStatementAmount);
    EXPECT_EQ(billed, cash("-15"));
}
