#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// Backing the school's files up into a special folder the user names: the
// current location's files, the data folder's own files, the music folder and
// the names file, each into its dated folder, then a log that says the backup
// is whole.
namespace bv {

// The dated folders' names begin with these; the restore tells a folder's kind by them.
inline const QString LocationBackupPrefix = QStringLiteral("BackUp -");
inline const QString DataFolderBackupPrefix = QStringLiteral("BackUpBVW-");
inline const QString MusicBackupPrefix = QStringLiteral("BackUpMusic-");
inline const QString NamesFileBackupPrefix = QStringLiteral("BackUpKellory-");

// The standard sub-folders of a location folder, in the backup's order.
const QStringList& LocationSubFolders();

// "mm-dd-yy".
QString BackupDateStamp(const QDate& date);
// The advice of the day shown once a backup starts.
QString BackupAdvice(const QDate& date);
// Whole minutes elapsed plus one ("less than" that many), and its word.
int BackupMinutes(const QDateTime& start, const QDateTime& end);
QString MinutesWord(int minutes);

// The special folder's name as typed: trimmed, then checked. On refusal the
// detail line for DataEntryProblem; otherwise the name to use everywhere.
struct SpecialFolderName {
    QString name;
    QString refusal;
};
SpecialFolderName CheckSpecialFolderName(const QString& typed);

// One backup: the dated folders and the log inside the special folder.
class Backup {
public:
    Backup(QString dataRoot, QString locationFolder, QString specialFolder, QString stamp);

    // The special folder, made new.
    bool makeSpecialFolder();
    // The location's files into "BackUp -" stamp, then the data folder's own
    // files into "BackUpBVW-" stamp. progress gets the bar's values.
    bool backUpLocation(const std::function<void(int)>& progress);
    bool backUpMusic(const std::function<void(int)>& progress);
    bool backUpNamesFile(const std::function<void(int)>& progress);
    // The 30-byte log, written last: a log means every step before it succeeded.
    bool writeLog(const QString& year, int location);

    QString specialFolder() const { return special_; }
    // After a failure: the file or folder and the system's reason.
    QString problemFile() const { return problemFile_; }
    QString problemReason() const { return problemReason_; }

private:
    QString datedFolder(const QString& prefix) const;
    bool makeFolder(const QString& path);
    bool copy(const QString& from, const QString& toFolder);
    bool makeExist(const QString& folder, const QString& name);
    bool fail(const QString& file, const QString& reason);
    bool copyPattern(const QString& from, const QString& pattern, const QString& to,
                     QStringList& done);

    QString dataRoot_;
    QString location_;
    QString special_;
    QString stamp_;
    QString problemFile_;
    QString problemReason_;
};

// Names of the plain files of a folder matching a pattern as the system's copy
// does: letter case ignored, "X*.*" also matching names without a dot.
QStringList FilesMatching(const QString& folder, const QString& pattern);

} // namespace bv
