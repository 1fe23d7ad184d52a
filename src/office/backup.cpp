/*
 * Copies the school's files into dated folders inside one special folder and writes a log there.
 * makeSpecialFolder has to come first, because each dated folder is made by a single mkdir inside
 * it; the three backUp methods do not depend on one another. Files are picked by pattern, and a
 * list of names already dealt with keeps overlapping patterns from copying a file twice. The first
 * failure ends a step: fail keeps the file and the reason, false goes back to the caller, and what
 * was copied so far stays.
 */
#include "office/backup.h"

#include "core/files/layouts/backuplogrecord.h"
#include "core/files/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace bv {

namespace {

// The location's files by pattern, each after making one file of it exist.
struct PatternStep {
    const char* pattern;
    // Made empty if missing, before the pattern is matched, so that the new file is itself copied.
    const char* madeToExist; // nullptr: none
    // The bar's value once this row is done; it must not be lower than in the row before, or the
    // bar would run backwards.
    int progress;
};
// Patterns may overlap, and the earlier row takes the file: EMailX.txt goes with EMail*.txt and is
// passed over when *.txt comes. Files that fit no row are picked up by the "*" pass after the
// loop.
constexpr PatternStep kLocationPatterns[] = {
    {"F*.*", nullptr, 30},
    {"ST*.*", nullptr, 40},
    {"Deposit*.*", "Deposits.dat", 50},
    {"APName*.*", "APNames.dat", 59},
    {"TuitionScale*.*", nullptr, 59},
    {"EMail*.txt", "EMailX.txt", 65},
    {"Clas*.*", "Class.dat", 65},
    {"Code*.*", "Codes.dat", 68},
    {"2811*.*", "2811.dat", 68},
    {"Perform*.*", "Performs.dat", 72},
    {"Atten*.*", "Attend.dat", 77},
    {"Tran*.*", "Trans.dat", 84},
    {"Exp*.*", nullptr, 87},
    {"*.txt", nullptr, 89},
    {"Cast*.*", "Casts.dat", 90},
    {"Month*.*", "Months.dat", 90},
    {"NSI*.*", "NSIC.dat", 90},
    {"*perfor*.*", "Xperform.dat", 92},
};
// Must be spelled exactly as in the table, since backUpLocation finds the row by comparing the
// text.
constexpr const char* kCardFilePattern = "2811*.*";

// On Unix an owner needs the execute right to enter a folder, so read and write alone would not
// do.
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QStringList plainFiles(const QString& folder) {
    QStringList names;
    // On Unix QDir::System also lists devices, pipes and broken links, which the isFile test
    // drops. A link to a file passes that test, so isSymLink is asked too. A folder that does not
    // exist gives an empty list, not an error.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& fi : entries) {
        if (fi.isFile() && !fi.isSymLink())
            names << fi.fileName();
    }
    return names;
}

} // namespace

const QStringList& LocationSubFolders() {
    static const QStringList folders{
        QStringLiteral("EFT Transactions"), QStringLiteral("CC Transactions"),
        QStringLiteral("E-Mails Sent"),     QStringLiteral("Account Ledgers"),
        QStringLiteral("Bulk E-Mail Sent"), QStringLiteral("Recital Documents")};
    return folders;
}

QString BackupDateStamp(const QDate& date) {
    return date.toString(QStringLiteral("MM-dd-yy"));
}

// Qt counts Monday as 1 and Sunday as 7, so default is Saturday; an invalid date, whose day is 0,
// ends there too.
QString BackupAdvice(const QDate& date) {
    switch (date.dayOfWeek()) {
    case 7:
        return QStringLiteral("Brelvano hopes your weekend has been pleasant.");
    case 1:
        return QStringLiteral("BackingUp - a smart way to start the week.");
    case 2:
        return QStringLiteral("Don't forget to BackUp on Wednesday!");
    case 3:
        return QStringLiteral("BackingUp doesn't take time; it saves time.");
    case 4:
        return QStringLiteral("BackingUp - sort of Preventive Maintenance.");
    case 5:
        return QStringLiteral("Brelvano BackUp wishes you a pleasant weekend.");
    default:
        return QStringLiteral("Over 95,000 viruses waiting to attack your data.");
    }
}

// A clock set back during the backup would give negative seconds, so those count as 0. 59 seconds
// give 1, 60 give 2 and 125 give 3.
int BackupMinutes(const QDateTime& start, const QDateTime& end) {
    const qint64 seconds = std::max<qint64>(0, start.secsTo(end));
    return static_cast<int>(seconds / 60) + 1;
}

QString MinutesWord(int minutes) {
    return minutes == 1 ? QStringLiteral(" minute.") : QStringLiteral(" minutes.");
}

// The first check that fails sets refusal and leaves name empty; name is filled only after all
// have passed. So exactly one of the two holds text.
SpecialFolderName CheckSpecialFolderName(const QString& typed) {
    SpecialFolderName out;
    const QString name = typed.trimmed();
    // The length is taken after trimming, so three letters with spaces around them are refused.
    if (name.size() < 4 || name.size() > 20) {
        out.refusal = QStringLiteral("You must enter a Folder Name between 4 and 20 characters.");
        return out;
    }
    if (name.contains(QLatin1Char('/'))) {
        out.refusal = QStringLiteral("Sorry, a slash (/) is not allowed.  Try a dash (-) instead.");
        return out;
    }
    // Looked for anywhere in the name, not just at its start.
    if (name.contains(LocationBackupPrefix)) {
        out.refusal = QStringLiteral("Sorry, [BackUp -] is part of a reserved path name.");
        return out;
    }
    static const QString forbidden = QStringLiteral(",.\\|?*:;[]+=)\"");
    for (const QChar c : name) {
        // This message leaves the character out, since a control character would not show in the
        // text.
        if (c.category() == QChar::Other_Control) {
            out.refusal = QStringLiteral("Sorry, a control character is not allowed.");
            return out;
        }
        if (forbidden.contains(c)) {
            out.refusal = QStringLiteral("Sorry, the character ") + c +
                          QStringLiteral(" is not allowed.  Try a dash (-) instead.");
            return out;
        }
    }
    out.name = name;
    return out;
}

QStringList FilesMatching(const QString& folder, const QString& pattern) {
    // "*.*" and "X*.*" match names without a dot too.
    QString p = pattern;
    // Only the last two characters go: F*.* becomes F*, which also takes a name such as FEES.
    // EMail*.txt stays as it is.
    if (p.endsWith(QLatin1String("*.*")))
        p.chop(2);
    // The converted expression is anchored at both ends, so Code*.* does not take XCodes.dat.
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(p),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& name : plainFiles(folder)) {
        if (re.match(name).hasMatch())
            out << name;
    }
    return out;
}

Backup::Backup(QString dataRoot, QString locationFolder, QString specialFolder, QString stamp)
    : dataRoot_(std::move(dataRoot)), location_(std::move(locationFolder)),
      special_(std::move(specialFolder)), stamp_(std::move(stamp)) {}

// The result is always false, so that a caller can record the problem and leave in one statement.
bool Backup::fail(const QString& file, const QString& reason) {
    problemFile_ = QDir::toNativeSeparators(file);
    problemReason_ = reason;
    return false;
}

bool Backup::makeFolder(const QString& path) {
    // An existing folder is refused rather than added to, so that the files of two backups cannot
    // mix. mkdir makes one level only, so the parent must be there already.
    if (QFileInfo::exists(path))
        return fail(path, QStringLiteral("It already exists."));
    if (!QDir().mkdir(path))
        return fail(path, QStringLiteral("The folder can not be made there."));
    QFile::setPermissions(path, kOwnerFolder);
    return true;
}

bool Backup::copy(const QString& from, const QString& toFolder) {
    QString error;
    if (!copyFileWhole(from, QDir(toFolder).filePath(QFileInfo(from).fileName()), &error))
        return fail(from, error);
    return true;
}

bool Backup::makeExist(const QString& folder, const QString& name) {
    const QString path = resolveCase(folder, name);
    if (QFileInfo::exists(path))
        return true;
    // Opening for writing creates a missing file but would empty an existing one, so the exists
    // test has to come first.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(path, f.errorString());
    return true;
}

// The done list holds bare names, so it can serve one source folder only; shared between two, it
// would skip a file in the second that has a namesake in the first. A pattern that matches nothing
// counts as success.
bool Backup::copyPattern(const QString& from, const QString& pattern, const QString& to,
                         QStringList& done) {
    for (const QString& name : FilesMatching(from, pattern)) {
        if (done.contains(name))
            continue;
        if (!copy(QDir(from).filePath(name), to))
            return false;
        done << name;
    }
    return true;
}

QString Backup::datedFolder(const QString& prefix) const {
    return QDir(special_).filePath(prefix + stamp_);
}

bool Backup::makeSpecialFolder() {
    return makeFolder(special_);
}

bool Backup::backUpLocation(const std::function<void(int)>& progress) {
    const QString dated = datedFolder(LocationBackupPrefix);
    if (!makeFolder(dated))
        return false;
    progress(5);

    QStringList done;
    // An empty card file is left out, and so is every file of its pattern.
    bool cardFileEmpty = false;
    for (const PatternStep& step : kLocationPatterns) {
        const QString pattern = QString::fromLatin1(step.pattern);
        if (step.madeToExist && !makeExist(location_, QString::fromLatin1(step.madeToExist)))
            return false;
        if (pattern == QLatin1String(kCardFilePattern)) {
            KeepOwnerOnly(resolveCase(location_, QStringLiteral("2811.dat")));
            // makeExist has just created this file if it was missing, so a location without one
            // also comes out at size 0.
            cardFileEmpty = QFileInfo(resolveCase(location_, QStringLiteral("2811.dat"))).size() == 0;
            if (cardFileEmpty) {
                // Entered as done without being copied; otherwise the "*" pass after the loop
                // would take these files along.
                done << FilesMatching(location_, pattern);
                progress(step.progress);
                continue;
            }
        }
        if (!copyPattern(location_, pattern, dated, done))
            return false;
        progress(step.progress);
    }
    // Every other file of the location, so that nothing of it is missing.
    if (!copyPattern(location_, QStringLiteral("*"), dated, done))
        return false;
    progress(93);

    for (const QString& sub : LocationSubFolders()) {
        const QString from = resolveCase(location_, sub);
        // A location need not have all the standard sub-folders; a missing one is passed over and
        // gets no empty folder in the backup.
        if (!QFileInfo(from).isDir())
            continue;
        const QString to = QDir(dated).filePath(sub);
        if (!makeFolder(to))
            return false;
        QStringList subDone;
        if (!copyPattern(from, QStringLiteral("*"), to, subDone))
            return false;
    }
    progress(94);

    const QString bvw = datedFolder(DataFolderBackupPrefix);
    if (!makeFolder(bvw))
        return false;
    progress(95);
    // One list is enough for both patterns, as they read the same folder. Only files directly in
    // the data folder are taken.
    QStringList rootDone;
    if (!copyPattern(dataRoot_, QStringLiteral("*.dat"), bvw, rootDone))
        return false;
    progress(96);
    if (!copyPattern(dataRoot_, QStringLiteral("*.txt"), bvw, rootDone))
        return false;
    progress(100);
    return true;
}

bool Backup::backUpMusic(const std::function<void(int)>& progress) {
    progress(10);
    const QString dated = datedFolder(MusicBackupPrefix);
    QStringList done;
    if (!makeFolder(dated))
        return false;
    progress(60);
    if (!copyPattern(resolveCase(dataRoot_, QStringLiteral("Music")), QStringLiteral("*"), dated, done))
        return false;
    progress(100);
    return true;
}

bool Backup::backUpNamesFile(const std::function<void(int)>& progress) {
    progress(20);
    const QString dated = datedFolder(NamesFileBackupPrefix);
    if (!makeFolder(dated))
        return false;
    progress(50);
    const QString names = resolveCase(dataRoot_, QStringLiteral("NonStud"));
    if (!QFileInfo(names).isDir() && !QDir().mkdir(names))
        return fail(names, QStringLiteral("The folder can not be made there."));
    // The folder and these files are made in the source itself, so that each pattern below finds
    // at least one file.
    for (const char* name : {"NonStuds.dat", "Codes.dat", "xNonStud.dat"}) {
        if (!makeExist(names, QString::fromLatin1(name)))
            return false;
    }
    QStringList done;
    // NonStuds.dat fits Nons*.* only because matching ignores letter case.
    const std::pair<const char*, int> steps[] = {{"Nons*.*", 60}, {"Code*.*", 70}, {"xNon*.*", 100}};
    for (const auto& [pattern, bar] : steps) {
        if (!copyPattern(names, QString::fromLatin1(pattern), dated, done))
            return false;
        progress(bar);
    }
    return true;
}

bool Backup::writeLog(const QString& year, int location) {
    BackupLogRecord log;
    log.BackupDate = stamp_;
    log.Year = year;
    // The record keeps the location in 16 bits, so the number must not exceed 32767.
    log.Location = static_cast<int16_t>(location);
    const QString path =
        QDir(special_).filePath(QStringLiteral("Backup ") + stamp_ + QStringLiteral(".log"));
    QString error;
    if (!replaceFileAtomically(path, log.encode(), true, &error))
        return fail(path, error);
    return true;
}

} // namespace bv
