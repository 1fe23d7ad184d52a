#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/eftaccount.h"
#include "core/values/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The bank accounts that pay by EFT (EFTRec.dat of the data folder) and the
// day's processor files every EFT debit or credit is appended to: the upload
// file, its copy and the day log, in "EFT Transactions" of the year and
// location. Bank numbers are owner-only data: the clear number goes only into
// the upload file; everything a person reads shows the masked form.
namespace bv {

class Posting;
class PostingRun;

// A field of a processor file line: TAB, CR and LF become a blank, so they
// cannot end or split the line.
QString OneLineField(QString field);
// The folder (created when missing) and its files made owner-only.
void TightenFolderToOwner(const QString& folder);

// --- the account file ----------------------------------------------------------------

QString EftAccountFilePath(const ProgramState& state);       // EFTRec.dat
QString DeletedEftAccountsLogPath(const ProgramState& state); // XEFTNames.DAT

// EFTRec.dat, CopyOfEFTRec.dat, the "EFT Transactions" folder (created when
// missing) and its files made readable by the owner only.
void TightenEftFiles(const ProgramState& state);

// Every whole record of EFTRec.dat (none when it is missing).
QList<EftAccount> ReadEftAccounts(const ProgramState& state);
int CountEftAccounts(const ProgramState& state);

// What is wrong with EFTRec.dat; empty when nothing is. lengthBroken: its
// length is no whole number of accounts (every account after the break is
// read from the wrong bytes), as against single accounts that hold no
// student or family reference or no nine-digit routing number.
struct EftFileDamage {
    QString text;
    bool lengthBroken = false;
    bool refused = false; // by the data-file gate: text is its reason
};
// read, when given, receives the account records as read for the check (none
// when the length is broken), so that a caller going on needs no second read.
EftFileDamage EftAccountFileDamage(const ProgramState& state, QList<QByteArray>* read = nullptr);
// The damage said in a box naming the file and what to do: false then, and
// `what` ("post EFT payments") is not done. lengthOnly: only a broken length
// stops it (editing the accounts is how damaged ones are mended).
bool EftAccountFileSound(AppContext& ctx, const QString& what, bool lengthOnly = false,
                         QList<QByteArray>* read = nullptr);

// "x" for every character but the last four: "xxxx5678".
QString MaskedAccountNumber(const QString& clear);

// "S26", "F108": the reference of a student or family number.
QString EftReference(bool family, int number);

// The last entry whose trimmed reference is the given one.
std::optional<EftAccount> FindEftAccount(const QList<EftAccount>& accounts,
                                         const QString& reference);

// Writes the entry as record n (1..count+1), owner-only. False, reported
// naming the file, when it failed.
bool WriteEftAccount(AppContext& ctx, int n, const EftAccount& account);

// Removes record n: a line for it in XEFTNames.DAT, the others renumbered
// into EFTRec.dat through the record removal (the list before it kept as
// CopyOfEFTRec.dat). False, reported, when it failed (EFTRec.dat as before).
bool DeleteEftAccount(AppContext& ctx, int n);

// What the entry boxes of the new and edit windows refuse, checked in this
// order; empty when they may be saved.
QString EftEntryProblem(const QString& holder, const QString& routing, const QString& reference);

// --- the day's processor files -----------------------------------------------------

struct EftDayFiles {
    QString upload; // the processor's upload file
    QString copy;   // its copy (account numbers masked)
    QString dayLog; // read by the daily report
};
// The files of the day for the processor ("ACH", anything else is "SPS").
EftDayFiles EftFilesOfDay(const ProgramState& state, const QDate& day);
bool EftProcessorIsAch(const ProgramState& state);

// One debit or credit for one EFT entry.
struct EftTransfer {
    Currency amount;       // positive
    bool credit = false;   // an adjustment's credit; else a debit
    QString accountName;   // the record's 30-character name field
    QString achDescription; // the description field of an ACH line
    QString logDescription; // the description of the day-log line
};

// The lines of one transfer, each ended by CR LF. Quoted fields get "'" for
// a double quote, ACH fields a blank for a comma, every field a blank for a
// TAB, CR or LF, so each line keeps its field count.
QByteArray SpsUploadLine(const EftAccount& account, const EftTransfer& t, const QDate& day,
                         bool masked);
QByteArray AchUploadLine(const EftAccount& account, const EftTransfer& t, const QDate& day,
                         bool masked);
QByteArray EftDayLogLine(const EftAccount& account, const EftTransfer& t);

// Appends the transfer's upload, copy and day-log lines through the posting
// (each file whole or not at all; a failure undoes the posting and names the
// file).
bool AppendEftLines(AppContext& ctx, Posting& posting, const EftAccount& account,
                    const EftTransfer& t, const QDate& day);
// The same into the day's files found once (a run over many accounts).
bool AppendEftLines(AppContext& ctx, Posting& posting, const EftAccount& account,
                    const EftTransfer& t, const QDate& day, const EftDayFiles& files);
// The lines, then the upload reminder (ToUpload.txt and UploadDate) set to the day.
bool WriteEftTransfer(AppContext& ctx, Posting& posting, const EftAccount& account,
                      const EftTransfer& t, const QDate& day);
// ToUpload.txt replaced by the day as "mm-dd-yyyy" through the posting;
// UploadDate follows it.
bool SetUploadReminder(AppContext& ctx, Posting& posting, const QDate& day);
// Whether a card batch file or an EFT upload file (either processor's) of the
// day, holding anything, lies in any location of any listed year (a restore
// point taken back removes the day's files; the user may delete an uploaded one).
bool UploadFileOfDayExists(const ProgramState& state, const QDate& day);
// ToUpload.txt in the data folder.
QString UploadReminderPath(const ProgramState& state);
// A run that sets the reminder keeps it ahead of its first write.
void KeepUploadReminder(const ProgramState& state, PostingRun& run);

// The entry of an account, or the "no EFT Account" box and nullopt.
std::optional<EftAccount> EftAccountOrMessage(AppContext& ctx, const QString& reference);

// The payment window's debit for the account just paid (CallerCode "S" or
// family): one debit of amount described by the category name, written
// through the payment's posting. The caller shows EftDebitNotice before the
// posting and EftAppendedNotice once it committed. False when it failed (the
// posting is then undone).
bool SaveTheEFT(AppContext& ctx, Posting& posting, const EftAccount& account, Currency amount,
                const QString& categoryName);

// The adjustment window's credit: the absolute value of change, described
// "Adj " and the explanation (and the category name in the day log). The
// "will append" box comes before the posting (EftCreditNotice), the "has been
// appended" box after it commits (EftAppendedNotice).
bool DoTheEft(AppContext& ctx, Posting& posting, const EftAccount& account, Currency change,
              const QString& explanation, const QString& categoryName);
void EftCreditNotice(AppContext& ctx);
void EftDebitNotice(AppContext& ctx);
void EftAppendedNotice(AppContext& ctx);

} // namespace bv
