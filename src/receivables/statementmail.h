#pragma once

#include "core/appcontext.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/sendmail.h"
#include "core/values/currency.h"
#include "receivables/statement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// The e-mailed statements: the names of their folders and files, the lines of
// their lists, the text of one statement and its billing.
namespace bv {

// --- the year-and-location folder's files -----------------------------------------------

// EmailStatementSubject.txt / EmailStatementMessage.txt: batch and class runs.
QString BatchSubjectFilePath(const ProgramState& state);
QString BatchMessageFilePath(const ProgramState& state);
// OneStatementSubject.txt / OneStatementMessage.txt: single statements.
QString OneSubjectFilePath(const ProgramState& state);
QString OneMessageFilePath(const ProgramState& state);
// EMailStatementHistory.txt: one statement-folder name per line.
QString StatementHistoryFilePath(const ProgramState& state);

// --- the statement folders (names without the path) -----------------------------------

// "Statements" + MMDD: the batch of the day.
QString BatchStatementFolderName(const QDate& today);
// "Class " + number + " Statements-" + MMDD.
QString ClassStatementFolderName(int classNumber, const QDate& today);
// "Statements" + MM + "-" + DD: single statements (never in the history).
QString OneStatementFolderName(const QDate& today);
// YearStudioFolder + "/" + name.
QString StatementFolderPath(const ProgramState& state, const QString& name);

// --- the files of a statement folder (folder = full path) -----------------------------

QString StudentAddressListPath(const QString& folder); // EMailAddressStudent.txt
QString FamilyAddressListPath(const QString& folder);  // EMailAddressFamily.txt
QString ReadyListPath(const QString& folder);          // AFileOfStatementsReady.txt
QString ReadyTempPath(const QString& folder);          // Ready.tmp
QString ImapLogPath(const QString& folder);            // imap.log
// How a statement is mailed: no reply-to (answers go to the sender), logged in
// the statement folder.
SchoolSmtpSpec StatementSmtpSpec(const QString& folder);
// "S" or "F", the number without leading zeros, "Statement.txt".
QString StatementFileName(QChar kind, int number);

// A line of an address list: account number, first address, display name.
struct StatementAddressLine {
    int number = 0;
    QString address;
    QString name;
};
// A line of the ready list: address, statement file name, display name.
struct ReadyLine {
    QString address;
    QString fileName;
    QString name;
};
// "address","file","name" with CR LF; a double quote in a text becomes "'".
QByteArray ReadyLineBytes(const ReadyLine& line);
// The ready list in file order; an empty list for a missing file, nullopt
// when it exists but cannot be read.
std::optional<QList<ReadyLine>> ReadReadyList(const QString& folder);
// Replaces the ready list with `lines` in one step: Ready.tmp is written whole and
// then renamed over the list, so the list is either the old one or the new one.
// On failure the list is untouched and `failedPath`/`error` say what went wrong.
bool ReplaceReadyList(const QString& folder, const QList<ReadyLine>& lines, QString* failedPath,
                      QString* error);
QByteArray AddressLineBytes(const StatementAddressLine& line);
std::optional<QList<StatementAddressLine>> ReadAddressList(const QString& path);

// The history's folder names in file order (each line as written); empty for
// a missing file, nullopt when it cannot be read.
std::optional<QStringList> ReadStatementHistory(const ProgramState& state);

// The one written line of a subject or message file ("" when missing or empty);
// line breaks inside the quotes read back as written.
QString ReadMailTextFile(const QString& path);
// The file replaced by one written line; a double quote becomes "'".
bool WriteMailTextFile(const QString& path, const QString& text, QString* error = nullptr);

// --- the statement text and its billing ------------------------------------------------

// What differs between the batch and class statements and a single one.
struct MailedStatementLayout {
    bool single = false; // line 13 at column 48; members with their class numbers
    QString address;     // line 12
    QString message;     // line 27
};
// The 28-line text (27 for a family) of an e-mailed statement, CR LF ends.
QByteArray MailedStatementText(const ProgramState& state, const StatementContent& content,
                               const ReturnAddressRecord& returnAddress,
                               const MailedStatementLayout& layout);

// One account's statement file.
struct MailedStatementJob {
    QString folder;
    StatementAccount account;
    int number = 0;
    MailedStatementLayout layout;
    QString name;  // the display name of the ready line
    bool ready = true; // a line is appended to the ready list
};
enum class MailedStatementOutcome {
    Written, // file, ready line and billing all done
    Skipped, // a family member not on file (its message shown): nothing written
    Failed,  // a write failed (reported): everything of this account undone
};

// The statements of one pass, made durable together. add() builds an
// account's whole text and writes it to a temporary file beside its
// statement file; finish() makes those files durable at once, puts each in
// place, appends its ready line and bills its account, in the order added,
// and syncs what it wrote once: the syncs do not grow with the statements. A
// failure while the texts are written leaves nothing of the pass; a failure
// while finishing keeps the statements before it whole (file, ready line,
// billing) and nothing of the others, so that every ready line names a whole
// file of a billed account.
class MailedStatementBatch {
public:
    MailedStatementBatch(AppContext& ctx, Currency& totalBilled);
    MailedStatementBatch(const MailedStatementBatch&) = delete;
    MailedStatementBatch& operator=(const MailedStatementBatch&) = delete;

    // Written: the statement is in the batch. Skipped: a family member not on
    // file (its message shown). Failed: the text could not be written
    // (reported); nothing of the batch is left.
    MailedStatementOutcome add(const StatementOptions& options, const MailedStatementJob& job);
    // False when a failure (reported) stopped it.
    bool finish();
    // The statements finished whole.
    int finished() const { return finished_; }

private:
    struct Pending {
        QString file;
        QString readyList; // empty: no ready line
        ReadyLine line;
        StatementAccount account;
        StatementContent content;
    };
    AppContext& ctx_;
    Currency& totalBilled_;
    WholeFileBatch files_;
    QList<Pending> pending_;
    int finished_ = 0;
};

// One account's statement, as a batch of its own: every ready line names a
// whole file of a billed account.
MailedStatementOutcome MakeMailedStatementFile(AppContext& ctx, const StatementOptions& options,
                                               const MailedStatementJob& job,
                                               Currency& totalBilled);

// --- preparation -----------------------------------------------------------------------

// The folder made when missing and, when wanted, its name added to the history
// when no line holds it yet. False after reporting a failure.
bool MakeStatementFolder(AppContext& ctx, const QString& name, bool inHistory);

// The two address lists of a run: the lines written, looked up by number.
struct StatementAddressLists {
    QList<StatementAddressLine> students;
    QList<StatementAddressLine> families;
    const StatementAddressLine* student(int number) const;
    const StatementAddressLine* family(int number) const;

private:
    friend std::optional<StatementAddressLists> WriteStatementAddressLists(AppContext&,
                                                                           const QString&);
    QHash<int, int> studentIndex_;
    QHash<int, int> familyIndex_;
};
// StRD2.dat and FmRD2.dat read once: for every record whose first address
// holds "@", of a current account whose name holds a comma, a line (number,
// trimmed address, first name first). Both lists of the folder written
// afresh; nullopt after reporting a failure.
std::optional<StatementAddressLists> WriteStatementAddressLists(AppContext& ctx,
                                                                const QString& folder);

// A preparation over the accounts, one batch: the statements written go to
// the ready list of the folder. Stopped by a failed write (reported).
class MailedStatementRun {
public:
    MailedStatementRun(AppContext& ctx, const StatementOptions& options, QString folder,
                       QString message, const StatementAddressLists& lists,
                       Currency& totalBilled);

    // Called with the position in the run (students 1.., families after them).
    std::function<void(int)> progress;

    // Non-family students in name order, then families in name order: those
    // with an address and a non-zero checked balance. False when stopped.
    bool PrepareAll();
    // The class's students outside a family, then the families met among its
    // students, each once, in the order met. False when stopped.
    bool PrepareClass(int classNumber);

    int Ready() const { return batch_.finished(); }

private:
    // The account's statement when it qualifies; false when the run must stop.
    bool prepare(QChar kind, int position, int number, const std::array<Currency, 21>& balances,
                 const StatementAddressLine* address);

    AppContext& ctx_;
    StatementOptions options_;
    QString folder_;
    QString message_;
    const StatementAddressLists& lists_;
    MailedStatementBatch batch_;
};

} // namespace bv
