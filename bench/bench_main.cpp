// The everyday passes of the office program on generated schools of 1,000,
// 2,000 and 5,000 students, each beside one plain read (open, read whole,
// close) of the files it reads, in the same run; a pass that writes also
// beside one plain write of the bytes it changes, made durable by one sync of
// the filesystem. Ends with a table of times, CPU times, the syncs each pass
// made, and the ratios; a pass that grows faster than the school shows as a
// ratio that grows with it. Google Benchmark's own options work as usual
// (--benchmark_filter, --benchmark_repetitions, ...).

#include "bench/benchservices.h"
#include "bench/largeschool.h"
#include "core/appcontext.h"
#include "core/conversions.h"
#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/lastnumbers.h"
#include "core/data/postingjournal.h"
#include "core/data/returnaddress.h"
#include "core/data/studentfile.h"
#include "core/dataimport.h"
#include "core/data/transactionfile.h"
#include "core/data/transactionpass.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/filesync.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/labelsheet.h"
#include "core/programstate.h"
#include "core/sendmail.h"
#include "core/settings.h"
#include "core/startup.h"
#include "income/auditprint.h"
#include "income/audits.h"
#include "income/apportionreports.h"
#include "income/classledgers.h"
#include "income/globalpostings.h"
#include "income/incomeanalysis.h"
#include "income/incomeexport.h"
#include "income/incomeyears.h"
#include "income/ledgerview.h"
#include "income/eft.h"
#include "income/yearreceipts.h"
#include "office/backup.h"
#include "office/restore.h"
#include "office/newyear.h"
#include "receivables/cardrun.h"
#include "receivables/eftrun.h"
#include "receivables/statementmail.h"
#include "office/windows/mainstartup.h"
#include "records/attendance.h"
#include "records/attendancereports.h"
#include "records/classdata.h"
#include "records/cardonfile.h"
#include "records/classedit.h"
#include "records/enrolment.h"
#include "records/familyfields.h"
#include "records/familymembers.h"
#include "records/globalchanges.h"
#include "records/studentdeletion.h"
#include "records/studentfields.h"
#include "records/studentlist.h"
#include "records/tuitionscales.h"
#include "receivables/classlist.h"
#include "receivables/creditlist.h"
#include "receivables/masterlist.h"
#include "receivables/statementrun.h"
#include "records/windows/frmSRD.h"
#include "reports/cards.h"
#include "reports/incomequeries.h"
#include "reports/labels.h"
#include "reports/masterlists.h"
#include "reports/textexports.h"
#include "reports/recordanalysis.h"
#include "reports/windows/frmLists.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace bv::bench {
namespace {

constexpr int Sizes[] = {1000, 2000, 5000};
constexpr uint64_t Seed = 81;

// One program run on a school: the state start-up leaves, the quiet desktop.
class Session {
public:
    explicit Session(const QString& folder) {
        state.folders.ProgramFolder = folder;
        if (ReadDataRoot(ctx) == Flow::EndProgram || LoadConfiguration(ctx) == Flow::EndProgram ||
            StartupDataWork(ctx, [](StartupStep) {}) == Flow::EndProgram) {
            std::fprintf(stderr, "bench: the school in %s did not open\n", qPrintable(folder));
            std::exit(1);
        }
        state.setIncomeDate(clock.today());
    }
    QString inYearStudio(const QString& name) const { return InYearStudio(state, name); }
    QString inData(const QString& name) const { return InDataRoot(state, name); }

    ProgramState state;
    BenchDialogs dialogs;
    BenchClock clock;
    BenchPrinting printing;
    AppContext ctx{state, platform::Services{&dialogs, &printing, &clock, nullptr, nullptr}};
};

struct School {
    QString folder;
    SchoolSize size;
    std::unique_ptr<Session> session;
    std::unique_ptr<frmSRD> window;

    Session& open() {
        if (!session)
            session = std::make_unique<Session>(folder);
        return *session;
    }
    frmSRD& studentWindow() {
        if (!window) {
            window = std::make_unique<frmSRD>(open().ctx);
            window->Form_Load();
        }
        return *window;
    }
};

std::map<int, School> schools;

void plainRead(const QStringList& paths) {
    for (const QString& p : paths) {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = f.readAll();
        benchmark::DoNotOptimize(all.constData());
        f.close();
    }
}

// One line of the table: a pass, the files its plain read takes, and the
// records it goes through.
struct Work {
    const char* key;
    const char* title;
    QStringList (*files)(Session&);
    int (*records)(const SchoolSize&);
    void (*run)(School&);
    bool window = false; // the student window is loaded before the clock starts
    // Puts back what a pass wrote, with the clock stopped, so that each pass
    // meets the same school.
    void (*reset)(School&) = nullptr;
};

int studentsOf(const SchoolSize& s) {
    return s.students;
}

// The lists passes that read the student file alone.
QStringList studentFileOnly(Session& s) {
    return {s.inYearStudio(QStringLiteral("STUDENTS.DAT"))};
}

// The school open with its student numbers and name order, as the lists window loads them.
Session& openInNameOrder(School& school) {
    Session& s = school.open();
    LoadStudentNumbers(s.state);
    BuildStudentsByName(s.state);
    return s;
}

// The files every audit and income ledger pass reads.
QStringList incomeFiles(Session& s) {
    return {s.inYearStudio(QStringLiteral("TRANS.DAT")),
            s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            s.inYearStudio(QStringLiteral("FAMILY.DAT"))};
}

// The first student on his own, shown as the student window shows him before
// his ledger opens; the generator gave him a ledger file.
int showFirstOwnStudent(Session& s) {
    ProgramState& st = s.state;
    for (int pos = 1; pos <= st.files.StudentCount; ++pos) {
        if (!GetStudent(st, pos) || st.files.StudentRec.FamilyNumber > 0)
            continue;
        st.handOver.CallerCode = QStringLiteral("S");
        st.student.CurrentStudentRecord = pos;
        st.student.CurrentStudentNumber = st.files.StudentRec.Number;
        st.student.StudentBalances = st.files.StudentRec.Balances;
        st.student.StudentStatuses = st.files.StudentRec.Statuses;
        return st.files.StudentRec.Number;
    }
    return 0;
}

// The student and family files.
QStringList recordFiles(Session& s) {
    return {s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            s.inYearStudio(QStringLiteral("FAMILY.DAT"))};
}

// The student and family files and every account ledger of the school.
QStringList accountFiles(Session& s) {
    QStringList out{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                    s.inYearStudio(QStringLiteral("FAMILY.DAT"))};
    const QDir dir(s.state.folders.YearStudioFolder);
    for (const QString& name :
         dir.entryList({QStringLiteral("ST*.DAT"), QStringLiteral("FM*.DAT")}, QDir::Files)) {
        if (name.compare(QLatin1String("STUDENTS.DAT"), Qt::CaseInsensitive) != 0)
            out << dir.filePath(name);
    }
    return out;
}

// The school with both name orders and both number lists, as the record
// windows leave them at start-up for the receivables windows: a pass run alone
// walks every account as it does after the passes that build them.
Session& inNameOrders(School& school) {
    Session& s = school.open();
    labels::EnsureNameOrders(s.state);
    FileState& f = s.state.files;
    if (f.FamilyNumbers.size() != std::size_t(f.FamilyCount) + 1)
        BuildFamilyNumbers(s.state);
    return s;
}

// The records and e-mail addresses of every account.
QStringList receivablesFiles(Session& s) {
    return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                       s.inYearStudio(QStringLiteral("FAMILY.DAT")),
                       s.inData(QStringLiteral("StRD2.dat")), s.inData(QStringLiteral("FmRD2.dat"))};
}

// What the class lists and the credit-balance reports read.
QStringList classListFiles(Session& s) {
    return {s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            s.inYearStudio(QStringLiteral("FAMILY.DAT")),
            s.inYearStudio(QStringLiteral("CLASS.DAT"))};
}

// The school with the student window's name order (loaded first) and the
// family name order the family window builds, made once.
Session& inFamilyNameOrder(School& school) {
    Session& s = school.open();
    if (s.state.files.FamiliesByName.size() <= 1)
        BuildFamiliesByName(s.state);
    return s;
}

// The account files as the generator left them, by school.
std::map<int, std::map<QString, QByteArray>> keptAccounts;

// A pass over every account posts; the files are put back afterwards.
void putAccountsBack(School& school) {
    Session& s = school.open();
    auto& kept = keptAccounts[school.size.students];
    if (kept.empty())
        return;
    for (const QString& path : accountFiles(s)) {
        if (!kept.count(path))
            QFile::remove(path);
    }
    for (const auto& [path, bytes] : kept) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    OpenStudentFile(s.ctx);
    OpenFamilyFile(s.ctx);
}

// The import's file, target and the files it changes, kept before its first pass.
struct ImportKept {
    QByteArray csv;
    QString target;
    QString numbers;
    QByteArray numbersBytes;
    QString dates;
    qint64 datesSize = 0;
};

const ImportKept& keptForImport(School& school) {
    static std::map<int, ImportKept> kept;
    auto [it, added] = kept.try_emplace(school.size.students);
    ImportKept& k = it->second;
    if (!added)
        return k;
    Session& s = school.open();
    for (int i = 1; i <= school.size.students; ++i)
        k.csv += QStringLiteral("Imported%1,\"Pupil, Jo\",%1 Main St,Springfield,IL,62701,Pat Imported,555-0100\r\n")
                     .arg(i)
                     .toLatin1();
    const QString folder = s.inData(QStringLiteral("2099-00/STUDIO1"));
    QDir().mkpath(folder);
    k.target = QDir(folder).filePath(QStringLiteral("STUDENTS.DAT"));
    k.numbers = LastNumbersPath(s.state.folders.DataRoot, QStringLiteral("2099-00"));
    QFile f(k.numbers);
    k.numbersBytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    k.dates = s.inData(QStringLiteral("StRD.dat"));
    k.datesSize = QFileInfo(k.dates).size();
    return k;
}

// Keeps the account files before the first pass of a school.
void keepAccounts(School& school) {
    auto& kept = keptAccounts[school.size.students];
    if (!kept.empty())
        return;
    for (const QString& path : accountFiles(school.open())) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            kept[path] = f.readAll();
    }
}

// The EFT run's school: 2,000 entries in EFTRec.dat, the accounts of the school
// in turn (an account met again has nothing left to pay), and TRANS.DAT as the
// generator left it, kept before the first run.
std::map<QString, QByteArray> keptTransactions; // by data folder

void prepareEftRun(Session& s) {
    const QString accounts = s.inData(QStringLiteral("EFTRec.dat"));
    if (QFileInfo(accounts).size() != 2000 * EftAccount::Length) {
        LoadStudentNumbers(s.state);
        BuildFamilyNumbers(s.state);
        QList<QByteArray> entries;
        const int students = s.state.files.StudentCount;
        const int families = s.state.files.FamilyCount;
        for (int i = 0; i < 2000; ++i) {
            const bool family = i % 4 == 3 && families > 0;
            const int position = family ? 1 + (i / 4) % families : 1 + i % students;
            const int number = family ? s.state.files.FamilyNumbers[position]
                                      : s.state.files.StudentNumbers[position];
            EftAccount a;
            a.HolderName = QStringLiteral("Holder ") + QString::number(i);
            a.RoutingNumber = QStringLiteral("021000021");
            a.AccountNumber = scrambleAccountNumber(QString::number(10000000 + i));
            a.AccountType = QStringLiteral("C");
            a.StudFamName = QStringLiteral("Account ") + QString::number(i);
            a.AccountReference = EftReference(family, number);
            entries << a.encode();
        }
        RecordFile::writeAll(accounts, entries, true);
    }
    if (!keptTransactions.count(s.state.folders.DataRoot)) {
        QFile f(s.inYearStudio(QStringLiteral("TRANS.DAT")));
        keptTransactions[s.state.folders.DataRoot] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
}

QStringList eftRunFiles(Session& s) {
    prepareEftRun(s);
    return {s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            s.inYearStudio(QStringLiteral("FAMILY.DAT")), s.inData(QStringLiteral("EFTRec.dat")),
            s.inYearStudio(QStringLiteral("TRANS.DAT"))};
}

// The accounts, TRANS.DAT and the day's EFT files as before the run.
void putEftRunBack(School& school) {
    putAccountsBack(school);
    Session& s = school.open();
    replaceFileAtomically(s.inYearStudio(QStringLiteral("TRANS.DAT")),
                          keptTransactions[s.state.folders.DataRoot]);
    QDir eft(s.state.folders.EftTransactionsFolder);
    for (const QString& name : eft.entryList(QDir::Files))
        eft.remove(name);
    OpenTransFile(s.ctx);
}

// The card run's school: 2,000 records in 2811.dat, the accounts of the school
// in turn (an account met again has nothing left to pay), each marked on the
// list; TRANS.DAT kept as for the EFT run.
// The account of card entry i: every fourth a family, the others students.
std::pair<bool, int> cardAccountOf(Session& s, int i) {
    const int families = s.state.files.FamilyCount;
    const bool family = i % 4 == 3 && families > 0;
    return {family, family ? 1 + (i / 4) % families : 1 + i % s.state.files.StudentCount};
}

void markCardAccounts(Session& s) {
    auto mark = [](auto& file, int position) {
        auto r = file.get(position);
        if (r && !OnAutomaticCardList(r->Flags)) {
            r->Flags = WithAccplMark(r->Flags, true);
            file.put(position, *r);
        }
    };
    for (int i = 0; i < 2000; ++i) {
        const auto [family, position] = cardAccountOf(s, i);
        if (family)
            mark(*s.state.files.FamilyFile, position);
        else
            mark(*s.state.files.StudentFile, position);
    }
}

void prepareCardRun(Session& s) {
    const QString cards = CardFilePath(s.state);
    if (QFileInfo(cards).size() != 2000 * CreditCardOnFile::Length) {
        LoadStudentNumbers(s.state);
        BuildFamilyNumbers(s.state);
        QList<QByteArray> entries;
        for (int i = 0; i < 2000; ++i) {
            const auto [family, position] = cardAccountOf(s, i);
            CreditCardOnFile c;
            c.Kind = family ? QStringLiteral("F") : QStringLiteral("S");
            c.AccountNumber = static_cast<int16_t>(family ? s.state.files.FamilyNumbers[position]
                                                          : s.state.files.StudentNumbers[position]);
            c.setClearNumber(QStringLiteral("41111111") +
                             QString::number(i).rightJustified(8, QLatin1Char('0')));
            c.Expiry = QStringLiteral("12/30");
            c.Holder = QStringLiteral("Holder ") + QString::number(i);
            c.Marker = CreditCardOnFile::ScrambledMarker;
            entries << c.encode();
        }
        RecordFile::writeAll(cards, entries, true);
        markCardAccounts(s);
    }
    if (!keptTransactions.count(s.state.folders.DataRoot)) {
        QFile f(s.inYearStudio(QStringLiteral("TRANS.DAT")));
        keptTransactions[s.state.folders.DataRoot] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
}

QStringList cardRunFiles(Session& s) {
    prepareCardRun(s);
    return {s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            s.inYearStudio(QStringLiteral("FAMILY.DAT")), CardFilePath(s.state),
            s.inYearStudio(QStringLiteral("TRANS.DAT"))};
}

// The accounts (marked again), TRANS.DAT and the day's card files as before
// the run.
void putCardRunBack(School& school) {
    putAccountsBack(school);
    Session& s = school.open();
    markCardAccounts(s);
    replaceFileAtomically(s.inYearStudio(QStringLiteral("TRANS.DAT")),
                          keptTransactions[s.state.folders.DataRoot]);
    QDir cards(s.state.folders.CardTransactionsFolder);
    for (const QString& name : cards.entryList(QDir::Files))
        cards.remove(name);
    OpenTransFile(s.ctx);
}

// Every file of the location folder: what a backup and a restore of it read.
QStringList locationFiles(Session& s) {
    QStringList out;
    for (const QFileInfo& fi : QDir(s.state.folders.YearStudioFolder).entryInfoList(QDir::Files))
        out << fi.absoluteFilePath();
    return out;
}

// A backup also reads the data folder's own files.
QStringList backupFiles(Session& s) {
    QStringList out = locationFiles(s);
    const QDir root(s.state.folders.DataRoot);
    for (const QFileInfo& fi :
         root.entryInfoList({QStringLiteral("*.dat"), QStringLiteral("*.txt")}, QDir::Files))
        out << fi.absoluteFilePath();
    return out;
}

// A folder beside the school standing for the removable disc.
QString benchMedium(Session& s) {
    const QString medium = QDir(s.state.folders.DataRoot).filePath(QStringLiteral("BenchMedium"));
    QDir().mkpath(medium);
    return medium;
}

QString backedUpLocation(Session& s) {
    return QDir(benchMedium(s)).filePath(QStringLiteral("Kept/") + LocationBackupPrefix +
                                         QStringLiteral("01-02-03"));
}

// The restore's plain read, and the backup it restores, made once before anything is timed.
QStringList keptBackupFiles(Session& s) {
    if (!QFileInfo::exists(backedUpLocation(s))) {
        Backup b(s.state.folders.DataRoot, s.state.folders.YearStudioFolder,
                 QDir(benchMedium(s)).filePath(QStringLiteral("Kept")), QStringLiteral("01-02-03"));
        if (!b.makeSpecialFolder() || !b.backUpLocation([](int) {}))
            std::fprintf(stderr, "bench: the backup to restore failed: %s\n",
                         qPrintable(b.problemReason()));
    }
    return locationFiles(s);
}

void removeBackupPass(School& school) {
    QDir(QDir(benchMedium(school.open())).filePath(QStringLiteral("Pass"))).removeRecursively();
}

// The replaced files go; the files are opened again as after a start.
void removeRestoredAside(School& school) {
    Session& s = school.open();
    const QDir root(s.state.folders.DataRoot);
    for (const QString& pre : root.entryList({QStringLiteral("PreRestore*")}, QDir::Dirs))
        QDir(root.filePath(pre)).removeRecursively();
    OpenStudentFile(s.ctx);
    OpenFamilyFile(s.ctx);
}

// The school's students and transactions as the previous version stored them, in a
// folder of their own, made once: the new layouts cut back to the old widths.
QString oldFormatFolder(Session& s) {
    const QDir dir(s.inData(QStringLiteral("OldFormat")));
    if (dir.exists(QStringLiteral("TRANSOld.DAT")))
        return dir.path();
    QDir().mkpath(dir.path());
    auto readAll = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray students = readAll(s.inYearStudio(QStringLiteral("STUDENTS.DAT")));
    QByteArray oldStudents;
    for (qsizetype at = 0; at + 600 <= students.size(); at += 600) {
        const QByteArray r = students.mid(at, 600);
        oldStudents += r.left(299) + r.mid(319, 225) + r.mid(544, 4) + QByteArray("00");
    }
    const QByteArray trans = readAll(s.inYearStudio(QStringLiteral("TRANS.DAT")));
    QByteArray oldTrans;
    for (qsizetype at = 0; at + 330 <= trans.size(); at += 330) {
        const QByteArray r = trans.mid(at, 330);
        oldTrans += r.left(98) + r.mid(118, 128) + r.mid(326, 4);
    }
    replaceFileAtomically(dir.filePath(QStringLiteral("STUDENT.DAT")), oldStudents);
    replaceFileAtomically(dir.filePath(QStringLiteral("TRANS.DAT")), oldTrans);
    replaceFileAtomically(dir.filePath(QStringLiteral("TRANSOld.DAT")), oldTrans);
    return dir.path();
}

// What start-up's data work (and a year switch) reads.
QStringList startupFiles(Session& s) {
    return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                       s.inYearStudio(QStringLiteral("FAMILY.DAT")),
                       s.inYearStudio(QStringLiteral("CLASS.DAT")),
                       s.inData(QStringLiteral("Reminder.DAT")),
                       s.inData(QStringLiteral("ClassComments.txt")),
                       s.inYearStudio(QStringLiteral("TuitionScale.dat")),
                       s.inYearStudio(QStringLiteral("TuitionScale2.dat"))};
}

// The school carried into a year of its own (made once, as option 6 makes
// it), for the balance transfer.
TransferYears nextYear(Session& s) {
    const QString next = QDir(s.state.folders.DataRoot).filePath(QStringLiteral("NEXT-00/STUDIO1"));
    TransferYears years{s.state.folders.CurrentYear, QStringLiteral("NEXT-00"),
                        s.state.folders.YearStudioFolder, next};
    if (!QFileInfo::exists(QDir(next).filePath(QStringLiteral("STUDENTS.DAT")))) {
        QDir().mkpath(next);
        if (const auto files = OptionFiles(s.ctx, years, 6, {})) {
            for (const OptionFile& f : *files)
                replaceFileAtomically(f.path, f.contents);
        }
    }
    return years;
}

// ATTEND.DAT as generated, kept by the first pass that rewrites it.
std::map<int, QByteArray> keptAttendance;

QStringList attendanceFiles(Session& s) {
    return {s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
            s.inYearStudio(QStringLiteral("ATTEND.DAT"))};
}

void putAttendanceBack(School& school) {
    Session& s = school.open();
    const auto kept = keptAttendance.find(school.size.students);
    if (kept == keptAttendance.end())
        return;
    QFile f(AttendFilePath(s.state));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(kept->second);
}

// The class with the most students enrolled, found once per school.
int largestClass(Session& s) {
    static std::map<QString, int> found; // by data folder
    auto [it, added] = found.try_emplace(s.state.folders.DataRoot, 0);
    if (added) {
        const QList<ClassRecord> classes = ReadClasses(s.state);
        int most = -1;
        for (int n = 1; n <= classes.size(); ++n) {
            const ClassRecord& c = classes[n - 1];
            if (!c.isDeleted() && c.Enrolled > most)
                most = c.Enrolled, it->second = n;
        }
    }
    return it->second;
}

const Work Works[] = {
    {"yearswitch", "year switch, to the same year again", startupFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         benchmark::DoNotOptimize(YearSwitchWork(s.ctx, [](StartupStep) {}));
     }},
    {"balancetransfer", "balance transfer, students and families",
     [](Session& s) {
         const TransferYears y = nextYear(s);
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inYearStudio(QStringLiteral("FAMILY.DAT")),
                            QDir(y.newFolder).filePath(QStringLiteral("STUDENTS.DAT")),
                            QDir(y.newFolder).filePath(QStringLiteral("FAMILY.DAT"))};
     },
     studentsOf,
     [](School& school) {
         // Every account with a balance carried, ledger and record; a rerun
         // replaces what the last one carried, so each pass does the same work.
         Session& s = school.open();
         const TransferYears y = nextYear(s);
         for (bool family : {false, true}) {
             if (const auto old = ReadOldBalances(s.ctx, y, family))
                 benchmark::DoNotOptimize(
                     CarryBalances(s.ctx, y, family, 1, *old, s.clock.today()).carried);
         }
     }},
    {"startup", "start-up data work", startupFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         benchmark::DoNotOptimize(StartupDataWork(s.ctx, [](StartupStep) {}));
     }},
    {"namelist", "student window: name list",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT"))}; },
     studentsOf,
     [](School& school) {
         frmSRD& w = school.studentWindow();
         // As when the window opens first: the equal-name check runs too.
         school.open().state.files.DuplicateNamesChecked = 0;
         w.FillStudentNameList();
     },
     true},
    {"showeach", "student window: every student",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inYearStudio(QStringLiteral("CLASS.DAT")),
                            s.inData(QStringLiteral("StRD2.dat")),
                            s.inData(QStringLiteral("EFTRec.dat"))};
     },
     studentsOf,
     [](School& school) {
         frmSRD& w = school.studentWindow();
         // Next from each student to the following one: saved, then shown.
         const int n = static_cast<int>(w.nameList().size());
         for (int i = 0; i < n; ++i)
             w.mnuNext_Click();
     },
     true},
    {"srdrefresh", "student window: Refresh",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inYearStudio(QStringLiteral("FAMILY.DAT"))};
     },
     studentsOf,
     // Minutes and tuition of every student and family recomputed: the same
     // bytes again after the first run.
     [](School& school) { school.studentWindow().Refresh(); },
     true},
    {"scale1tab", "configuration: Tuition Scale 1 tab",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inYearStudio(QStringLiteral("FAMILY.DAT")),
                            s.inYearStudio(QStringLiteral("TuitionScale.dat"))};
     },
     studentsOf,
     [](School& school) {
         // Every student and family charged by scale 1; again on the next run, the same bytes.
         benchmark::DoNotOptimize(Scale1ShowCurrentValues(school.open().ctx));
     }},
    {"convert", "converting an old folder",
     [](Session& s) {
         const QDir old(oldFormatFolder(s));
         return QStringList{old.filePath(QStringLiteral("STUDENT.DAT")),
                            old.filePath(QStringLiteral("TRANSOld.DAT"))};
     },
     [](const SchoolSize& s) { return s.students + s.transactions; },
     [](School& school) {
         // As redone after a stop: TRANSOld.DAT is there, both new files are written again.
         benchmark::DoNotOptimize(ConvertStudentAndTransactionFiles(oldFormatFolder(school.open())));
     }},
    {"transactions", "pass over TRANS.DAT",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("TRANS.DAT"))}; },
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         Session& s = school.open();
         Currency total;
         ForEachStoredTransaction(s.ctx,
                                  [&](int, const StoredTransaction& t) { total += t.amount(); });
         benchmark::DoNotOptimize(total);
     }},
    {"masterledger", "audits: master ledger fill", incomeFiles,
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         Session& s = school.open();
         OpenTransFile(s.ctx); // as the window does when it loads
         IncomeGridRequest r;
         r.master = true;
         r.last = s.state.files.TransactionCount;
         benchmark::DoNotOptimize(
             BuildIncomeGrid(s.ctx, ReadAuditCategoryNames(s.state), r).rows.size());
     }},
    {"monthlyaudit", "audits: monthly audit printed", incomeFiles,
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         // September, with the additional data and the deposit slip, on the recording canvas.
         Session& s = school.open();
         OpenTransFile(s.ctx); // as the window does when it loads
         PrintSupport print(s.ctx);
         benchmark::DoNotOptimize(PrintAudit(s.ctx, print, ReadAuditCategoryNames(s.state),
                                             {AuditKind::Monthly, QStringLiteral("09")},
                                             {true, true}));
     }},
    {"incomeclipboard", "audits: master ledger to clipboard", incomeFiles,
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         Session& s = school.open();
         OpenTransFile(s.ctx); // as the window does when it loads
         benchmark::DoNotOptimize(
             MasterLedgerClipboardText(s.ctx, ReadAuditCategoryNames(s.state))->size());
     }},
    {"incomefile", "audits: master ledger to Inc<n>.txt", incomeFiles,
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         // The same file written whole again each pass.
         Session& s = school.open();
         OpenTransFile(s.ctx); // as the window does when it loads
         benchmark::DoNotOptimize(WriteIncomeTextFile(
             s.ctx, ReadAuditCategoryNames(s.state), s.inYearStudio(QStringLiteral("Inc1.txt")), 1,
             s.state.files.TransactionCount));
     }},
    {"register", "student window: registration",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT"))}; },
     studentsOf,
     // One new student (both fills of the name list, the pairwise name test),
     // then the files as they were, so that every run registers the same one.
     [](School& school) {
         Session& s = school.open();
         frmSRD& w = school.studentWindow();
         const QString students = s.inYearStudio(QStringLiteral("STUDENTS.DAT"));
         const QString dates = s.inData(QStringLiteral("StRD.dat"));
         const QString numbers = LastNumbersPath(s.state);
         const qint64 studentsSize = QFileInfo(students).size();
         const qint64 datesSize = QFileInfo(dates).size();
         QFile numbersFile(numbers);
         const QByteArray numbersBytes =
             numbersFile.open(QIODevice::ReadOnly) ? numbersFile.readAll() : QByteArray();
         numbersFile.close();
         s.state.handOver.NewStudentName = QStringLiteral("Quillfeather, Benedict");
         w.RegisterNewStudent();
         s.state.files.StudentFile.reset();
         QFile(students).resize(studentsSize);
         QFile(dates).resize(datesSize);
         replaceFileAtomically(numbers, numbersBytes);
         OpenStudentFile(s.ctx);
     },
     true},
    {"stdelete", "student deletion: one student", accountFiles, studentsOf,
     // The student in the middle taken out; the files are put back after each pass.
     [](School& school) {
         Session& s = school.open();
         const int position = std::max(1, s.state.files.StudentCount / 2);
         GetStudent(s.state, position);
         const StudentRecord student = s.state.files.StudentRec;
         benchmark::DoNotOptimize(RemoveStudentRecord(s.ctx, position, student));
     },
     false, putAccountsBack},
    {"csvimport", "CSV import: as many students as the school into an empty location",
     // Beside one plain read of a student file that size.
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT"))}; },
     studentsOf,
     [](School& school) {
         Session& s = school.open();
         const ImportKept& k = keptForImport(school);
         const ImportFile file = ReadImportFile(k.csv);
         benchmark::DoNotOptimize(WriteImportedStudents(s.ctx, file.students, QStringLiteral("2099-00"),
                                                        k.target));
     },
     false,
     // The target emptied, the numbers and registration dates as they were.
     [](School& school) {
         const ImportKept& k = keptForImport(school);
         QFile::remove(k.target);
         replaceFileAtomically(k.numbers, k.numbersBytes);
         QFile(k.dates).resize(k.datesSize);
     }},
    {"reinstateall", "reinstate all temporarily deleted students",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT"))}; },
     studentsOf,
     [](School& school) {
         Session& s = school.open();
         benchmark::DoNotOptimize(CountTemporarilyDeletedStudents(s.state));
         benchmark::DoNotOptimize(ReinstateTemporarilyDeletedStudents(s.ctx));
     },
     false,
     // The students as generated, then one in ten marked "t" for the next pass.
     [](School& school) {
         putAccountsBack(school);
         Session& s = school.open();
         const QString students = s.inYearStudio(QStringLiteral("STUDENTS.DAT"));
         QFile f(students);
         if (!f.open(QIODevice::ReadWrite))
             return;
         for (qint64 at = StudentRecord::CodesOffset; at < f.size();
              at += 10 * StudentRecord::Length) {
             f.seek(at);
             f.write("t   ", 4);
         }
         f.close();
         OpenStudentFile(s.ctx);
     }},
    {"familyload", "family window: load",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("FAMILY.DAT"))}; },
     [](const SchoolSize& s) { return s.families; },
     [](School& school) {
         // The name list with its equal-name check, then both index arrays.
         Session& s = school.open();
         OpenFamilyFile(s.ctx);
         QList<NameListEntry> entries;
         QStringList upperNames;
         ReadFamilyNameList(s.state, entries, upperNames);
         WarnEqualFamilyNames(s.ctx, upperNames);
         BuildFamiliesByName(s.state);
         BuildFamilyNumbers(s.state);
         benchmark::DoNotOptimize(entries.size());
     }},
    {"joinrepoint", "family join: re-pointing",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("TRANS.DAT"))}; },
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         // One student's payments re-pointed to a family in a posting that is
         // then taken back, so the school is as it was for the next pass.
         Session& s = school.open();
         const auto first = ReadTransaction(s.ctx, 1);
         const int student = first && first->AccountRef > 0 ? first->AccountRef : 1;
         Posting posting(s.ctx, QStringLiteral("a benchmark"));
         AccountTransactions ofStudent, ofFamily;
         benchmark::DoNotOptimize(
             ReadTransactionsOf(s.ctx, posting, student, ofStudent, -1, ofFamily) &&
             RepointTransactions(s.ctx, posting, ofStudent, -1));
     }},
    {"ledger", "account ledger: one rebuild",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("TRANS.DAT")),
                            s.inYearStudio(QStringLiteral("ST") +
                                           QString::number(showFirstOwnStudent(s)) +
                                           QStringLiteral(".DAT")),
                            s.inYearStudio(QStringLiteral("MONTHS.DAT"))};
     },
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         Session& s = school.open();
         showFirstOwnStudent(s);
         const AccountLedgerView view = ReadAccountLedger(s.ctx, LedgerCategoryNames(s.state));
         benchmark::DoNotOptimize(view.balance());
     }},
    {"emptyclass", "classes window: Empty, 40",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT"))}; },
     studentsOf,
     [](School& school) {
         // Forty students who do not hold class 1 take it in their first free slot;
         // Empty then clears those slots again and the class record is put back,
         // so the school is as it was for the next pass.
         Session& s = school.open();
         ProgramState& st = s.state;
         const auto before = ReadClassRecord(st, 1);
         int enrolled = 0;
         for (int pos = 1; pos <= st.files.StudentCount && enrolled < 40; ++pos) {
             if (!GetStudent(st, pos))
                 continue;
             StudentRecord& r = st.files.StudentRec;
             const int count = std::max<int>(r.Classes[0], 0);
             if (count >= 25 ||
                 std::find(r.Classes.begin() + 1, r.Classes.end(), 1) != r.Classes.end() ||
                 r.Classes[static_cast<std::size_t>(count + 1)] != 0)
                 continue;
             r.Classes[static_cast<std::size_t>(count + 1)] = 1;
             r.Classes[0] = static_cast<int16_t>(count + 1);
             PutStudent(s.ctx, pos);
             ++enrolled;
         }
         benchmark::DoNotOptimize(EmptyClass(s.ctx, 1));
         if (before)
             WriteClassRecord(s.ctx, 1, *before);
     }},
    {"enrolleave", "enrolment: leaving after one add", recordFiles, studentsOf,
     [](School& school) {
         // One student who can take class 1 is added, everyone is computed again;
         // the student and the class record are put back for the next pass.
         Session& s = school.open();
         ProgramState& st = s.state;
         const EnrolmentLists lists = ListStudentsForClass(st, 1);
         if (lists.canAdd.isEmpty())
             return;
         const EnrolmentEntry& entry = lists.canAdd.front();
         const auto classBefore = ReadClassRecord(st, 1);
         if (!GetStudent(st, entry.position))
             return;
         const StudentRecord studentBefore = st.files.StudentRec;
         AddStudentToClass(s.ctx, entry, 1);
         benchmark::DoNotOptimize(RecomputeAfterEnrolment(s.ctx));
         st.files.StudentRec = studentBefore;
         PutStudent(s.ctx, entry.position);
         if (classBefore)
             WriteClassRecord(s.ctx, 1, *classBefore);
     }},
    {"bulkmaillist", "bulk e-mail: the address list",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            resolveCase(s.state.folders.DataRoot, QStringLiteral("StRD2.dat"))};
     },
     studentsOf,
     [](School& school) {
         // Rewrites EMailAddressAllStudents.txt whole, the same bytes every pass.
         Session& s = school.open();
         s.state.handOver.CallerCode.clear();
         benchmark::DoNotOptimize(MakeBulkEMailAddressList(s.ctx).count);
     }},
    {"listsgrid", "lists window: all-students grid",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inYearStudio(QStringLiteral("FAMILY.DAT"))};
     },
     studentsOf,
     [](School& school) {
         // The window's load: the student file reopened, its name order, the grid filled.
         Session& s = school.open();
         frmLists w(s.ctx);
         w.Form_Load();
         benchmark::DoNotOptimize(w.ListViewStudents);
     }},
    {"allinfo", "lists window: all students && all info text", studentFileOnly, studentsOf,
     [](School& school) {
         Session& s = openInNameOrder(school);
         benchmark::DoNotOptimize(AllInfoText(s.state, 1).text().size());
     }},
    {"student2", "lists window: STUDENT2.TXT names and addresses", studentFileOnly, studentsOf,
     [](School& school) {
         Session& s = openInNameOrder(school);
         const TextExport out = BuildStudentTextFile(s.state, 2, true, false);
         QString error;
         benchmark::DoNotOptimize(WriteListTextFile(
             s.inYearStudio(QStringLiteral("STUDENT2.TXT")), out.fileLines, &error));
     }},
    {"analysis", "record analysis, one pass",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inYearStudio(QStringLiteral("FAMILY.DAT"))};
     },
     studentsOf,
     [](School& school) {
         Session& s = school.open();
         s.state.handOver.HandOverValue = 750;
         RecordAnalysis(s.ctx);
         benchmark::DoNotOptimize(s.state.handOver.HandOverValue);
     }},
    {"labels", "labels: non-family students by postal code",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inData(QStringLiteral("StRD2.dat"))};
     },
     studentsOf,
     [](School& school) {
         // Every student read, ordered by postal code, the non-family ones labelled
         // on 1" x 4" sheets of the recording canvas.
         Session& s = school.open();
         LabelSheet sheet(s.ctx, LabelKind::OneByFour, QStringLiteral("Labels"));
         benchmark::DoNotOptimize(labels::PlaceNonFamilyLabels(
             s.ctx, sheet, true, false, labels::ReadEMailSkip(s.ctx, false)));
     }},
    {"querymisc", "query: students and families by Misc", recordFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         s.dialogs.typed = {QStringLiteral("latex")};
         s.dialogs.expected = {QStringLiteral("Clipboard?"), QStringLiteral("latex")};
         benchmark::DoNotOptimize(queries::ListMisc(s.ctx, {}).lines.size());
     }},
    {"querymemopay", "query: payments by memo", incomeFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         s.dialogs.typed = {QStringLiteral("thank")};
         s.dialogs.expected = {QStringLiteral("Clipboard?"), QStringLiteral("Summary")};
         benchmark::DoNotOptimize(queries::FindPaymentsByMemo(s.ctx, {}).lines.size());
     }},
    {"querymemocharge", "query: charges by memo, all months", accountFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         s.dialogs.typed = {QStringLiteral("Tuition"), QStringLiteral("All")};
         s.dialogs.expected = {QStringLiteral("Ledger Posting Analysis"), QStringLiteral("Clipboard?"),
                               QStringLiteral("Total Tuition Charges")};
         benchmark::DoNotOptimize(queries::FindChargesByMemo(s.ctx, {}).lines.size());
     }},
    {"categorystats", "income category statistics", accountFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         s.dialogs.expected = {QStringLiteral("Analysis of Category Tuition")};
         queries::CategoryStatistics(s.ctx, queries::AnalysedCategory{1, QStringLiteral("Tuition"),
                                                                      QStringLiteral("1")});
     }},
    {"recordcards", "record cards of all students, continuous forms", recordFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         s.dialogs.expected = {QStringLiteral("Include Temporarily Deleted Student?"),
                               QStringLiteral("Printing Cards"), QStringLiteral("Brelvano Ok . . .")};
         labels::EnsureNameOrders(s.state);
         cards::CardSheet sheet;
         const std::vector<int> all(s.state.files.StudentsByName.begin() + 1,
                                    s.state.files.StudentsByName.end());
         benchmark::DoNotOptimize(cards::PrintCards(s.ctx, sheet, cards::CardRun{0, all, false, 0}));
     }},
    {"globalcharge", "global charge to every account", accountFiles, studentsOf,
     [](School& school) {
         // Tuition to every student not in a family and every family, whatever
         // their status: one journalled posting over all of them.
         Session& s = school.open();
         GlobalCharge c;
         c.category = 1;
         c.categoryName = QStringLiteral("TUITION");
         c.kind = QStringLiteral("T");
         c.boxes.students = c.boxes.families = true;
         c.boxes.statuses.fill(true);
         benchmark::DoNotOptimize(PostGlobalCharge(s.ctx, c).count);
     },
     false, putAccountsBack},
    {"latefee", "late fee on tuition due", accountFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         const LateFee fee{13, true, Currency::fromCents(150)};
         benchmark::DoNotOptimize(
             PostLateFee(s.ctx, fee, 1, QStringLiteral("  1 TUITION  "), false).count);
     },
     false, putAccountsBack},
    {"globaladjust", "global adjustment of tuition", accountFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         benchmark::DoNotOptimize(PostGlobalAdjustment(s.ctx, AdjustOperation::Students, 0, 1,
                                                       Currency::fromUnits(5),
                                                       QStringLiteral("Bench"))
                                      .count);
     },
     false, putAccountsBack},
    {"globaltuition", "global tuition change, plus 5 percent",
     [](Session& s) {
         return QStringList{s.inYearStudio(QStringLiteral("STUDENTS.DAT")),
                            s.inYearStudio(QStringLiteral("FAMILY.DAT"))};
     },
     studentsOf,
     [](School& school) {
         Session& s = school.open();
         benchmark::DoNotOptimize(ApplyTuitionChange(
             s.ctx, TuitionChange{false, true, Currency::fromUnits(5)}, true, true));
     },
     false, putAccountsBack},
    {"eftrun", "bulk EFT posting, 2,000 entries", eftRunFiles, [](const SchoolSize&) { return 2000; },
     [](School& school) {
         // Tuition and costumes of every EFT account paid, one journalled
         // posting and one set of lines per account.
         Session& s = school.open();
         prepareEftRun(s);
         EftRunSpec spec;
         spec.categories = {1, 3};
         spec.label = QStringLiteral("TUITION");
         spec.categoryFile = ReadIncomeCategories(IncomeCategoryFilePath(s.state));
         benchmark::DoNotOptimize(PostEftRun(s.ctx, spec, s.clock.today()).count);
     },
     false, putEftRunBack},
    {"cardrun", "bulk card posting, 2,000 entries", cardRunFiles, [](const SchoolSize&) { return 2000; },
     [](School& school) {
         // Tuition of every account on the card list charged, one journalled
         // posting and one batch and copy line per account.
         Session& s = school.open();
         prepareCardRun(s);
         CardRunSpec spec;
         spec.category = 1;
         spec.name = QStringLiteral("TUITION");
         spec.categoryFile = ReadIncomeCategories(IncomeCategoryFilePath(s.state));
         benchmark::DoNotOptimize(
             PostCardRun(s.ctx, spec, CardFilePath(s.state), s.clock.today()).count);
     },
     false, putCardRunBack},
    {"attendinit", "attendance: Initialize All Classes", attendanceFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         if (!keptAttendance.count(school.size.students)) {
             QFile f(AttendFilePath(s.state));
             if (f.open(QIODevice::ReadOnly))
                 keptAttendance[school.size.students] = f.readAll();
         }
         QList<int> all;
         const int count = LoadClassCount(s.state);
         for (int c = 1; c <= count; ++c)
             all << c;
         benchmark::DoNotOptimize(InitializeSheets(s.ctx, all));
     },
     false, putAttendanceBack},
    {"attendperfect", "attendance: perfect attendance in all classes", attendanceFiles,
     studentsOf,
     [](School& school) {
         Session& s = school.open();
         benchmark::DoNotOptimize(PerfectAttendanceAllClasses(s.state).size());
     }},
    {"backup", "backup of the location", backupFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         Backup b(s.state.folders.DataRoot, s.state.folders.YearStudioFolder,
                  QDir(benchMedium(s)).filePath(QStringLiteral("Pass")), QStringLiteral("01-02-03"));
         if (!b.makeSpecialFolder() || !b.backUpLocation([](int) {}))
             std::fprintf(stderr, "bench: the backup failed: %s\n", qPrintable(b.problemReason()));
     },
     false, removeBackupPass},
    {"restore", "restore of the location", keptBackupFiles, studentsOf,
     [](School& school) {
         Session& s = school.open();
         const RestorePlan plan =
             PlanRestore(BackupKind::Location, backedUpLocation(s), s.state.folders);
         RestoreProblem problem;
         if (!RunRestore(plan, QStringLiteral("bench"), [](int, int) {}, &problem))
             std::fprintf(stderr, "bench: the restore failed: %s %s\n", qPrintable(problem.file),
                          qPrintable(problem.reason));
     },
     false, removeRestoredAside},
    {"statements", "statement run, all accounts", receivablesFiles,
     studentsOf,
     [](School& school) {
         // "1 All": every category, students and families, balances due and
         // credits, accounts with an e-mail address skipped; each statement
         // printed and billed.
         Session& s = inNameOrders(school);
         s.state.config.ConfigOptions[15] = QStringLiteral("11");
         StatementOptions o;
         o.checked.fill(true);
         o.balanceDue = o.creditBalance = true;
         o.categories = ReadReceivableCategories(s.ctx);
         o.returnAddress = ReadReturnAddress(s.state);
         Currency billed;
         PrintSupport print(s.ctx);
         StatementRun run(s.ctx, print, o, billed);
         run.SkipEMailAccounts();
         StatementRunChoice c;
         c.mode = QStringLiteral("AS");
         c.students = c.families = c.creditBalance = true;
         benchmark::DoNotOptimize(run.RunAccounts(c));
     },
     false, putAccountsBack},
    {"mailstatements", "e-mailed statements prepared, all accounts", receivablesFiles, studentsOf,
     [](School& school) {
         // Step 2 of the e-mailed statements: today's folder, both address
         // lists, then a statement file and a ready line for every account
         // with an address and a balance, each billed.
         Session& s = inNameOrders(school);
         StatementOptions o;
         o.checked.fill(true);
         o.balanceDue = o.creditBalance = o.lateFeeBox = true;
         o.categories = ReadReceivableCategories(s.ctx);
         o.returnAddress = ReadReturnAddress(s.state);
         const QString name = BatchStatementFolderName(s.ctx.clock().today());
         const QString folder = StatementFolderPath(s.state, name);
         QFile::remove(ReadyListPath(folder));
         if (!MakeStatementFolder(s.ctx, name, true))
             return;
         const auto lists = WriteStatementAddressLists(s.ctx, folder);
         if (!lists)
             return;
         Currency billed;
         MailedStatementRun run(s.ctx, o, folder, QString(), *lists, billed);
         benchmark::DoNotOptimize(run.PrepareAll());
     },
     false, putAccountsBack},
    {"taxreceipts", "official tax receipts, every account", incomeFiles, studentsOf,
     [](School& school) {
         // Every category of the reference year, one folder, on the recording canvas.
         Session& s = school.open();
         ReceiptRequest r;
         r.calendarYear = QString::number(SchoolReferenceDate.year());
         r.categories = ReadReceiptCategories(s.state);
         r.checked.fill(true);
         benchmark::DoNotOptimize(
             PrintReceiptRun(s.ctx, r, ReceiptAccounts::StudentsAndFamilies, QString()));
     }},
    {"taxyearsheet", "calendar-year income spreadsheet, two folders", incomeFiles,
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         // The school's one year folder read as both of the two chosen.
         Session& s = school.open();
         const QString year = s.state.folders.CurrentYear;
         PrintSupport print(s.ctx);
         benchmark::DoNotOptimize(PrintIncomeSpreadsheet(
             s.ctx, print, QStringLiteral("Calendar Year Spreadsheet"),
             {QString::number(SchoolReferenceDate.year()), {year, year}, false}));
     }},
    {"masterarfile", "master AR list to a file", receivablesFiles,
     studentsOf,
     [](School& school) {
         Session& s = inNameOrders(school);
         CategoryChecks all;
         all.fill(true);
         const MasterARList list = BuildMasterARList(s.ctx, all, false);
         benchmark::DoNotOptimize(replaceFileAtomically(
             MasterARFilePath(s.state), MasterARFileBytes(s.ctx, list, ReadReceivableCategories(s.ctx))));
     }},
    {"classarprint", "class AR lists, every class printed", classListFiles, studentsOf,
     [](School& school) {
         // Every class of the school in one run, all categories, on the bench canvas.
         Session& s = inFamilyNameOrder(school);
         CategoryChecks all;
         all.fill(true);
         QList<int> classes;
         const QList<ClassRecord> records = ReadClasses(s.state);
         for (int n = 1; n <= records.size(); ++n)
             if (!records[n - 1].isDeleted())
                 classes << n;
         PrintSupport print(s.ctx);
         benchmark::DoNotOptimize(PrintClassARLists(s.ctx, print,
                                                    BuildClassARLists(s.ctx, classes, all),
                                                    ReadReceivableCategories(s.ctx), all, false));
     },
     true},
    {"creditfile", "credit-balance list to a file", classListFiles, studentsOf,
     [](School& school) {
         Session& s = inFamilyNameOrder(school);
         const MasterARList list = BuildCreditBalanceList(s.ctx, 0);
         benchmark::DoNotOptimize(replaceFileAtomically(
             CreditFilePath(s.state), CreditFileBytes(s.ctx, list, ReadReceivableCategories(s.ctx))));
     },
     true},
    {"incomeanalysis", "audits: income analysis by month and category",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("TRANS.DAT"))}; },
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         Session& s = school.open();
         IncomeAnalysis analysis;
         BuildIncomeAnalysisTables(s.ctx, analysis);
         benchmark::DoNotOptimize(
             IncomeAnalysisLines(analysis, ReadAuditCategoryNames(s.state)).size());
     }},
    {"masterapportion", "apportionment: master report printed and to its file",
     [](Session& s) { return QStringList{s.inYearStudio(QStringLiteral("TRANS.DAT"))}; },
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         // Every class on the recording canvas; ApportionMaster.txt written whole again.
         Session& s = school.open();
         const int count = LoadClassCount(s.state);
         MasterApportionment sums;
         SumMasterApportionment(s.ctx, count, sums);
         const QList<ClassRecord> classes = ReadClasses(s.state);
         PrintSupport print(s.ctx);
         benchmark::DoNotOptimize(PrintMasterApportionment(s.ctx, print, classes, sums));
         benchmark::DoNotOptimize(replaceFileAtomically(ApportionMasterPath(s.state),
                                                        ApportionMasterFileBytes(classes, sums)));
     }},
    {"classledgers", "class ledgers of the largest class", incomeFiles,
     [](const SchoolSize& s) { return s.transactions; },
     [](School& school) {
         Session& s = school.open();
         s.dialogs.expected = {QStringLiteral("Brelvano Ok . . .")};
         benchmark::DoNotOptimize(PrintClassLedgers(s.ctx, largestClass(s)));
     }},
};

std::string name(const Work& w, int students, bool baseline) {
    return std::string(baseline ? "plain read/" : "") + w.key + "/" + std::to_string(students);
}
std::string writeName(const Work& w, int students) {
    return std::string("plain write/") + w.key + "/" + std::to_string(students);
}

// --- the physical baseline of the passes that write ---------------------------------------

// Passes also set beside writing the bytes they change once: each changed
// run of bytes written to a copy of its file (a new file whole, a removed one
// removed), then one sync of the filesystem.
const char* const WritingPasses[] = {"globalcharge",    "latefee",  "globaladjust",
                                     "globaltuition",   "stdelete", "balancetransfer",
                                     "eftrun",          "cardrun",  "attendinit"};

bool writes(const Work& w) {
    for (const char* key : WritingPasses) {
        if (std::strcmp(key, w.key) == 0)
            return true;
    }
    return false;
}

// What one run of a pass changed in a file, and the copy the baseline writes it to.
struct FileChange {
    QString copy;
    QByteArray before;
    bool existed = false;
    bool removed = false;
    std::vector<std::pair<qint64, QByteArray>> runs; // offset, bytes
};
struct PassChanges {
    QString folder; // of the copies
    std::vector<FileChange> files;
};

// Every file of the school, by path relative to it; the bench's own folders left out.
std::map<QString, QByteArray> schoolFiles(const QString& root) {
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("BenchMedium/")) ||
            relative.startsWith(QLatin1String("BenchBaseline/")) ||
            relative.startsWith(QLatin1String("OldFormat/")) ||
            relative.startsWith(QLatin1String("PreRestore")))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out[relative] = f.readAll();
    }
    return out;
}

// The runs of bytes that differ (closer than a disk block joined into one),
// and anything added at the end.
std::vector<std::pair<qint64, QByteArray>> changedRuns(const QByteArray& before,
                                                       const QByteArray& after) {
    std::vector<std::pair<qint64, QByteArray>> runs;
    const qint64 common = std::min(before.size(), after.size());
    qint64 i = 0;
    while (i < common) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        qint64 end = i + 1;
        qint64 same = 0;
        for (qint64 k = end; k < common && same < 4096; ++k) {
            if (before[k] == after[k]) {
                ++same;
            } else {
                same = 0;
                end = k + 1;
            }
        }
        runs.emplace_back(i, after.mid(i, end - i));
        i = end;
    }
    if (after.size() > common)
        runs.emplace_back(common, after.mid(common));
    return runs;
}

// The copies as the files were before the pass.
void resetCopies(const PassChanges& changes) {
    for (const FileChange& f : changes.files) {
        QFile::remove(f.copy);
        if (f.existed)
            replaceFileAtomically(f.copy, f.before);
    }
}

// One run of the pass, untimed, and what it changed; the school put back.
const PassChanges& changesOf(const Work& w, School& school) {
    static std::map<std::string, PassChanges> found;
    const std::string key = writeName(w, school.size.students);
    auto [it, added] = found.try_emplace(key);
    if (!added)
        return it->second;
    Session& s = school.open();
    if (w.window)
        school.studentWindow();
    if (w.reset)
        keepAccounts(school);
    const auto before = schoolFiles(school.folder);
    w.run(school);
    const auto after = schoolFiles(school.folder);
    if (w.reset)
        w.reset(school);
    PassChanges& changes = it->second;
    changes.folder = QDir(school.folder).filePath(QStringLiteral("BenchBaseline/") +
                                                  QString::fromLatin1(w.key));
    QDir(changes.folder).removeRecursively();
    QDir().mkpath(changes.folder);
    auto copyOf = [&](const QString& relative) {
        return QDir(changes.folder).filePath(QString(relative).replace(QLatin1Char('/'),
                                                                      QLatin1Char('_')));
    };
    for (const auto& [relative, bytes] : after) {
        const auto old = before.find(relative);
        FileChange f;
        f.copy = copyOf(relative);
        f.existed = old != before.end();
        if (f.existed)
            f.before = old->second;
        f.runs = changedRuns(f.before, bytes);
        if (!f.runs.empty() || !f.existed)
            changes.files.push_back(std::move(f));
    }
    for (const auto& [relative, bytes] : before) {
        if (after.count(relative))
            continue;
        FileChange f;
        f.copy = copyOf(relative);
        f.existed = true;
        f.removed = true;
        f.before = bytes;
        changes.files.push_back(std::move(f));
    }
    resetCopies(changes);
    benchmark::DoNotOptimize(s.state.files.StudentCount);
    return changes;
}

// The pass's changes written once to the copies, then one filesystem sync.
void writeChanges(const PassChanges& changes) {
    for (const FileChange& f : changes.files) {
        const QByteArray path = QFile::encodeName(f.copy);
        if (f.removed) {
            ::unlink(path.constData());
            continue;
        }
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            continue;
        for (const auto& [offset, bytes] : f.runs)
            benchmark::DoNotOptimize(::pwrite(fd, bytes.constData(), std::size_t(bytes.size()),
                                              static_cast<off_t>(offset)));
        ::close(fd);
    }
    SyncFileSystem(changes.folder);
}

// The console's lines as usual, and the best time of each benchmark kept for
// the table, with its CPU time and the syncs it made.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const double ms = r.GetAdjustedRealTime(); // every benchmark reports milliseconds
            const std::string& key = r.run_name.function_name;
            auto it = best_.find(key);
            if (it == best_.end() || ms < it->second.ms) {
                Best b;
                b.ms = ms;
                b.cpu = r.GetAdjustedCPUTime();
                const auto syncs = r.counters.find("syncs");
                b.syncs = syncs != r.counters.end() ? double(syncs->second) : -1;
                best_[key] = b;
            }
        }
    }

    void printTable() const {
        std::printf("\n%-32s %8s %8s %12s %12s %10s %7s %12s %7s %7s %12s %6s\n",
                    "pass (best time of one)", "students", "records", "time", "per record",
                    "cpu", "syncs", "plain read", "ratio", "cpu/rec", "plain write", "ratio");
        for (const Work& w : Works) {
            for (int students : Sizes) {
                const auto t = best_.find(name(w, students, false));
                const auto b = best_.find(name(w, students, true));
                const auto pw = best_.find(writeName(w, students));
                if (t == best_.end())
                    continue;
                const int records = w.records(schools.at(students).size);
                std::printf("%-32s %8d %8d %9.2f ms %9.2f us %7.1f ms %7.0f", w.title, students,
                            records, t->second.ms, t->second.ms * 1000.0 / std::max(1, records),
                            t->second.cpu, t->second.syncs);
                if (b != best_.end() && b->second.ms > 0)
                    std::printf(" %9.3f ms %7.1f", b->second.ms, t->second.ms / b->second.ms);
                else
                    std::printf(" %12s %7s", "", "");
                std::printf(" %4.2f us", t->second.cpu * 1000.0 / std::max(1, records));
                if (pw != best_.end() && pw->second.ms > 0)
                    std::printf(" %9.3f ms %6.1f", pw->second.ms, t->second.ms / pw->second.ms);
                std::printf("\n");
            }
        }
        int boxes = 0;
        for (const auto& [students, school] : schools)
            boxes += school.session ? school.session->dialogs.boxes() : 0;
        if (boxes > 0)
            std::printf("\n%d unexpected boxes were shown: the generated school is faulty.\n",
                        boxes);
    }

private:
    struct Best {
        double ms = 0;
        double cpu = 0;
        double syncs = -1;
    };
    std::map<std::string, Best> best_;
};

} // namespace
} // namespace bv::bench

int main(int argc, char** argv) {
    using namespace bv::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    QTemporaryDir root;
    for (int students : Sizes) {
        School& school = schools[students];
        school.folder = QDir(root.path()).filePath(QString::number(students));
        school.size = SizeForStudents(students);
        QString error;
        if (!WriteLargeSchool(school.folder, school.size, Seed, &error)) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(error));
            return 1;
        }
    }
    // The schools on the disk before anything is timed: the first pass's
    // filesystem sync would otherwise write them out too.
    ::sync();

    for (const Work& w : Works) {
        for (int students : Sizes) {
            benchmark::RegisterBenchmark(name(w, students, true).c_str(),
                                         [&w, students](benchmark::State& state) {
                                             School& school = schools.at(students);
                                             const QStringList files = w.files(school.open());
                                             for (auto _ : state)
                                                 plainRead(files);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            if (writes(w)) {
                benchmark::RegisterBenchmark(writeName(w, students).c_str(),
                                             [&w, students](benchmark::State& state) {
                                                 School& school = schools.at(students);
                                                 const PassChanges& changes =
                                                     changesOf(w, school);
                                                 for (auto _ : state) {
                                                     writeChanges(changes);
                                                     state.PauseTiming();
                                                     resetCopies(changes);
                                                     state.ResumeTiming();
                                                 }
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
            benchmark::RegisterBenchmark(name(w, students, false).c_str(),
                                         [&w, students](benchmark::State& state) {
                                             School& school = schools.at(students);
                                             school.open();
                                             if (w.window)
                                                 school.studentWindow();
                                             if (w.reset)
                                                 keepAccounts(school);
                                             uint64_t syncs = 0;
                                             for (auto _ : state) {
                                                 const uint64_t before = bv::SyncCount();
                                                 w.run(school);
                                                 syncs += bv::SyncCount() - before;
                                                 if (w.reset) {
                                                     state.PauseTiming();
                                                     w.reset(school);
                                                     state.ResumeTiming();
                                                 }
                                             }
                                             state.counters["syncs"] = benchmark::Counter(
                                                 double(syncs), benchmark::Counter::kAvgIterations);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    // The windows go before the application.
    for (auto& [students, school] : schools)
        school.window.reset();
    benchmark::Shutdown();
    return 0;
}
