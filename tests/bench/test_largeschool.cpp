#include "bench/largeschool.h"

#include "core/data/familyfile.h"
#include "core/data/lastnumbers.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/settings.h"
#include "core/startup.h"
#include "income/categories.h"
#include "income/ledgerview.h"
#include "office/windows/mainstartup.h"
#include "records/attendancereports.h"
#include "records/classdata.h"
#include "records/familyfields.h"
#include "records/registration.h"
#include "records/windows/frmSRD.h"
#include "support/fakeservices.h"
#include "support/recordgate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::bench;

namespace {

const SchoolSize Small{120, 36, 40, 500};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder, by relative path.
std::map<QString, QByteArray> filesUnder(const QString& folder) {
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(folder).relativeFilePath(path)] = readFile(path);
    }
    return out;
}

// The office program opened on a generated school as start-up opens it, with
// the clock on the day the school was generated for. Any box fails the test.
struct OpenedSchool {
    QTemporaryDir root;
    test::FakeServices fakes;
    ProgramState state;
    AppContext ctx{state, fakes.services()};

    explicit OpenedSchool(uint64_t seed = 7, const SchoolSize& size = Small) {
        EXPECT_TRUE(WriteLargeSchool(root.path(), size, seed));
        fakes.clock.setNow(QDateTime(SchoolReferenceDate, QTime(10, 0)));
        state.folders.ProgramFolder = root.path();
    }
    QString inYearStudio(const QString& name) const {
        return QDir(root.path()).filePath(SchoolYearStudio + QLatin1Char('/') + name);
    }
};

TEST(LargeSchool, TheSameSeedWritesTheSameBytes) {
    QTemporaryDir a, b, c;
    ASSERT_TRUE(WriteLargeSchool(a.path(), Small, 42));
    ASSERT_TRUE(WriteLargeSchool(b.path(), Small, 42));
    ASSERT_TRUE(WriteLargeSchool(c.path(), Small, 43));
    auto first = filesUnder(a.path());
    auto second = filesUnder(b.path());
    // The settings name the folder they were written in.
    for (const char* own : {"BVWStud.ini", "UserPath.ini"}) {
        first.erase(QString::fromLatin1(own));
        second.erase(QString::fromLatin1(own));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(readFile(QDir(a.path()).filePath(SchoolYearStudio + "/STUDENTS.DAT")),
              readFile(QDir(c.path()).filePath(SchoolYearStudio + "/STUDENTS.DAT")));
}

// Every record file the generator writes passes the gate the programs read
// and write through: the master files, the classes, a year of income, a
// ledger, the attendance sheets.
TEST(LargeSchool, EveryRecordFileItWritesIsWhole) {
    QTemporaryDir root;
    ASSERT_TRUE(WriteLargeSchool(root.path(), SizeForStudents(1000), 11));
    const QMap<QString, QString> judged = test::RecordFileRefusalsUnder(root.path());
    for (auto it = judged.begin(); it != judged.end(); ++it)
        EXPECT_EQ(it.value().toStdString(), "") << it.key().toStdString();
    QStringList names;
    for (const QString& path : judged.keys())
        names << QFileInfo(path).fileName().toUpper();
    for (const char* name : {"STUDENTS.DAT", "FAMILY.DAT", "CLASS.DAT", "TRANS.DAT", "ATTEND.DAT"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(names.filter(QRegularExpression(QStringLiteral("^(ST|FM)[0-9]+\\.DAT$"))).isEmpty())
        << names.join(", ").toStdString();
}

// Start-up's readers open the school without a single box, and what it
// recomputes (ages, enrolment counts, minutes, both tuition scales) is what
// the generator wrote: the files come out byte for byte as they went in.
TEST(LargeSchool, StartUpOpensItAndChangesNothing) {
    OpenedSchool s;
    ASSERT_EQ(ReadDataRoot(s.ctx), Flow::Continue);
    ASSERT_EQ(LoadConfiguration(s.ctx), Flow::Continue);
    EXPECT_EQ(s.state.folders.CurrentYear, QStringLiteral("0000-00"));
    const QStringList files{"STUDENTS.DAT", "FAMILY.DAT", "CLASS.DAT"};
    std::map<QString, QByteArray> before;
    for (const QString& f : files)
        before[f] = readFile(s.inYearStudio(f));

    ASSERT_EQ(StartupDataWork(s.ctx, [](StartupStep) {}), Flow::Continue);

    EXPECT_EQ(s.state.files.StudentCount, Small.students);
    EXPECT_EQ(s.state.files.FamilyCount, Small.families);
    EXPECT_EQ(s.state.files.ClassCount, Small.classes);
    for (const QString& f : files)
        EXPECT_EQ(readFile(s.inYearStudio(f)), before[f]) << f.toStdString();
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());

    // Households: most students are in a family, every member is a student of it.
    int inFamilies = 0;
    for (int p = 1; p <= s.state.files.StudentCount; ++p) {
        ASSERT_TRUE(GetStudent(s.state, p));
        inFamilies += s.state.files.StudentRec.FamilyNumber > 0;
    }
    EXPECT_GT(inFamilies, Small.students / 2);
    EXPECT_LT(inFamilies, Small.students);
}

// Every category of every account holds a status letter the postings know, so
// that a global charge chosen by status reaches the accounts never posted to.
TEST(LargeSchool, EveryCategoryHoldsAStatusThePostingsKnow) {
    OpenedSchool s;
    const QString letters = QStringLiteral("+-PZV");
    const QByteArray students = readFile(s.inYearStudio(QStringLiteral("STUDENTS.DAT")));
    const QByteArray families = readFile(s.inYearStudio(QStringLiteral("FAMILY.DAT")));
    ASSERT_GT(students.size(), 0);
    ASSERT_GT(families.size(), 0);
    for (qsizetype at = 0; at < students.size(); at += StudentRecord::Length) {
        const StudentRecord r = StudentRecord::decode(students.mid(at, StudentRecord::Length));
        for (std::size_t c = 1; c < r.Statuses.size(); ++c)
            ASSERT_TRUE(letters.contains(r.Statuses[c])) << r.Number << " category " << c;
    }
    for (qsizetype at = 0; at < families.size(); at += FamilyRecord::Length) {
        const FamilyRecord r = FamilyRecord::decode(families.mid(at, FamilyRecord::Length));
        for (std::size_t c = 1; c < r.Statuses.size(); ++c)
            ASSERT_TRUE(letters.contains(r.Statuses[c])) << r.Number << " category " << c;
    }
}

// The category names are 12 characters, as the category window writes them:
// the balance panel and the reports set their columns by that width.
TEST(LargeSchool, CategoryNamesHaveTheirWidth) {
    OpenedSchool s;
    const QList<QByteArray> lines = readFile(s.inYearStudio(QStringLiteral("MONTHS.DAT"))).split('\n');
    ASSERT_GE(lines.size(), 20);
    for (int n = 0; n < 20; ++n) {
        const QByteArray name = lines[n].trimmed();
        EXPECT_EQ(name.size(), 14) << name.constData(); // in its quotes
        EXPECT_EQ(name.mid(1, 2).trimmed().toInt(), n + 1) << name.constData();
    }
}

// Families share surnames and parents' first names; the family window's
// equal-name warning still finds no two alike, at the size the benchmarks start at.
TEST(LargeSchool, NoTwoFamiliesShareAName) {
    OpenedSchool s(7, SizeForStudents(1000));
    ASSERT_EQ(ReadDataRoot(s.ctx), Flow::Continue);
    ASSERT_EQ(LoadConfiguration(s.ctx), Flow::Continue);
    ASSERT_EQ(OpenFamilyFile(s.ctx), Flow::Continue);
    QList<NameListEntry> entries;
    QStringList upperNames;
    ReadFamilyNameList(s.state, entries, upperNames);
    EXPECT_EQ(upperNames.size(), SizeForStudents(1000).families);
    WarnEqualFamilyNames(s.ctx, upperNames);
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());
}

TEST(LargeSchool, AttendanceSheetsReadWithoutProblems) {
    OpenedSchool s;
    ASSERT_EQ(ReadDataRoot(s.ctx), Flow::Continue);
    ASSERT_EQ(LoadConfiguration(s.ctx), Flow::Continue);
    ASSERT_EQ(OpenStudentFile(s.ctx), Flow::Continue);
    ASSERT_EQ(LoadClassCount(s.state), Small.classes);
    int students = 0;
    for (int c = 1; c <= Small.classes; ++c) {
        const AttendanceRecord sheet = ReadAttendance(s.state, c);
        EXPECT_EQ(sheet.Dates[0].mid(2, 1), "/");
        students += OccupiedSlots(sheet);
    }
    EXPECT_GT(students, Small.classes);
    EXPECT_FALSE(PerfectAttendanceByClass(s.ctx).isEmpty());
    PerfectAttendanceAllClasses(s.state);
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());
}

TEST(LargeSchool, IncomeFilesReadWithoutProblems) {
    OpenedSchool s;
    ASSERT_EQ(ReadDataRoot(s.ctx), Flow::Continue);
    ASSERT_EQ(LoadConfiguration(s.ctx), Flow::Continue);
    const IncomeCategories months = ReadIncomeCategories(IncomeCategoryFilePath(s.state));
    EXPECT_FALSE(months.missing);
    EXPECT_TRUE(months.problems.isEmpty()) << months.problems.join("; ").toStdString();
    EXPECT_EQ(months.kinds[1].trimmed(), QStringLiteral("T"));
    const NonStudentCategories other =
        ReadNonStudentCategories(NonStudentCategoryFilePath(s.state));
    EXPECT_TRUE(other.problems.isEmpty()) << other.problems.join("; ").toStdString();

    ASSERT_TRUE(OpenTransFile(s.ctx));
    ASSERT_EQ(s.state.files.TransactionCount, Small.transactions);
    double lastDate = 0;
    for (int n = 1; n <= Small.transactions; ++n) {
        const auto t = ReadTransaction(s.ctx, n);
        ASSERT_TRUE(t);
        EXPECT_GE(t->TransDate, lastDate) << n; // appended in date order
        lastDate = t->TransDate;
        Currency spread;
        for (int slot = 1; slot < TransactionRecord::ApportionSlots; ++slot)
            spread += t->ApportionAmount[static_cast<std::size_t>(slot)];
        if (spread != Currency()) {
            EXPECT_EQ(spread, t->Amount) << n;
        }
    }
    // The first student on his own has a ledger of ten charges; it reads whole.
    ProgramState& st = s.state;
    ASSERT_EQ(OpenStudentFile(s.ctx), Flow::Continue);
    for (int pos = 1; pos <= st.files.StudentCount; ++pos) {
        ASSERT_TRUE(GetStudent(st, pos));
        if (st.files.StudentRec.FamilyNumber <= 0)
            break;
    }
    st.handOver.CallerCode = QStringLiteral("S");
    st.student.CurrentStudentNumber = st.files.StudentRec.Number;
    const AccountLedgerView view = ReadAccountLedger(s.ctx, LedgerCategoryNames(st));
    int charges = 0;
    for (const LedgerRow& row : view.rows)
        charges += row.payment ? 0 : 1;
    EXPECT_EQ(charges, 10);
    EXPECT_GT(view.totalCharges, Currency());
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());
}

// The student window lists every student without an equal-name warning, and
// showing each one and saving it back leaves the file as it was.
TEST(LargeSchool, StudentWindowShowsEveryStudentUnchanged) {
    OpenedSchool s;
    ASSERT_EQ(ReadDataRoot(s.ctx), Flow::Continue);
    ASSERT_EQ(LoadConfiguration(s.ctx), Flow::Continue);
    ASSERT_EQ(StartupDataWork(s.ctx, [](StartupStep) {}), Flow::Continue);
    const QByteArray before = readFile(s.inYearStudio("STUDENTS.DAT"));

    frmSRD w(s.ctx);
    ASSERT_EQ(w.Form_Load(), Flow::Continue);
    ASSERT_EQ(w.nameList().size(), Small.students);
    for (int i = 0; i < Small.students; ++i)
        w.mnuNext_Click();
    EXPECT_EQ(readFile(s.inYearStudio("STUDENTS.DAT")), before);
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());

    // A registration goes on from the highest number, with no warning and no box.
    LoadStudentNumbers(s.state);
    const auto next = PeekNextNumber(s.ctx, NumberKind::Student);
    ASSERT_TRUE(next);
    EXPECT_EQ(CheckNextStudentNumber(s.ctx, *next - 1), 0);
    s.state.handOver.NewStudentName = "Quillfeather, Benedict";
    w.RegisterNewStudent();
    EXPECT_EQ(w.nameList().size(), Small.students + 1);
    EXPECT_EQ(s.state.student.CurrentStudentNumber, *next);
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());
}

} // namespace
