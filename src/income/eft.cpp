/*
 * Keeps the bank accounts that pay by EFT and turns debits and credits into lines for the day's
 * processor files. Account numbers are stored scrambled; an upload line carries them in clear, the
 * copy masked. Changes to the account file first pass a check of its length. SaveTheEFT and
 * DoTheEft fill one transfer and hand it to WriteEftTransfer, which appends the three lines and
 * then sets the upload reminder. Those writes go through the caller's posting, so they are undone
 * together with it when one of them fails.
 */
#include "income/eft.h"

#include "core/data/postingjournal.h"
#include "core/data/yearfolders.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/cardbatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// The execute right is what lets the owner enter a folder on Unix systems; with read and write
// alone the files in it could not be opened.
constexpr QFile::Permissions OwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The flag picks the cache slot as well as the format, so a run that alternates between slashes
// and dashes does not push its own entries out.
QString mmddyyyy(const QDate& day, bool slashes) {
    // A run writes the same day on every line: formatted once.
    thread_local QDate last[2];
    thread_local QString text[2];
    // The test for empty text matters on the first call: an unset QDate equals another unset one,
    // so the day alone would pass as already formatted.
    if (last[slashes] != day || text[slashes].isEmpty()) {
        text[slashes] = legacy::formatDate(day, slashes ? QStringLiteral("mm/dd/yyyy")
                                                        : QStringLiteral("mm-dd-yyyy"));
        last[slashes] = day;
    }
    return text[slashes];
}

bool breaksLine(QChar c) {
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The fields on one line, each kept to it (tabs and line ends become blanks,
// the separator or quote within a field becomes swapFor), made in one pass:
// a run writes three such lines per account.
QByteArray fieldLine(const QStringList& fields, QChar quote, QChar swap, QChar swapFor) {
    // Upper bound of the line's length: 2 for CR LF, and for each field its characters plus two
    // quotes and a comma. Every replacement below is one character for one, so the bound holds.
    qsizetype size = 2;
    for (const QString& f : fields)
        size += f.size() + 3;
    QString line;
    line.reserve(size);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        // A null quote means the line has no quoting at all; the swapped comma is then what keeps
        // the fields apart.
        if (!quote.isNull())
            line += quote;
        for (const QChar c : fields[i])
            line += breaksLine(c) ? QChar(QLatin1Char(' ')) : c == swap ? swapFor : c;
        if (!quote.isNull())
            line += quote;
    }
    line += QStringLiteral("\r\n");
    return legacy::toCp1252(line);
}

// Only the double quote has to be replaced here, because a comma within quotes does not end a
// field.
QByteArray quotedLine(const QStringList& fields) {
    return fieldLine(fields, QLatin1Char('"'), QLatin1Char('"'), QLatin1Char('\''));
}

// Nothing encloses these fields, so a comma inside one would add a field and shift those after it:
// "A,B" goes out as "A B".
QByteArray commaLine(const QStringList& fields) {
    return fieldLine(fields, QChar(), QLatin1Char(','), QLatin1Char(' '));
}

// The pattern has no thousands separator, so an amount never brings a comma into an unquoted ACH
// line: 1234.5 becomes "1234.50".
QString amountText(Currency amount) {
    return legacy::formatNumber(amount, QStringLiteral("###0.00"));
}

// The stored number has to be unscrambled in both cases: the mask keeps the last four characters
// of the real number, not of the scrambled one.
QString accountText(const EftAccount& account, bool masked) {
    const QString clear = unscrambleAccountNumber(account.AccountNumber);
    return masked ? MaskedAccountNumber(clear) : clear;
}

} // namespace

// Replaces the same characters as fieldLine and works on its own copy, so the caller's text stays
// as it was and the length does not change.
QString OneLineField(QString field) {
    for (QChar& c : field)
        if (breaksLine(c))
            c = QLatin1Char(' ');
    return field;
}

// An empty name must stop here, because QDir takes an empty path as the current folder and the
// files there would be changed instead. Hidden files are included, subfolders are not entered.
void TightenFolderToOwner(const QString& folder) {
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, OwnerFolder);
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden))
        KeepOwnerOnly(f.filePath());
}

// --- the account file ----------------------------------------------------------------

QString EftAccountFilePath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("EFTRec.dat"));
}

QString DeletedEftAccountsLogPath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("XEFTNames.DAT"));
}

// Called before and after writes, since a file that did not exist at the first call can only be
// reached by the second.
void TightenEftFiles(const ProgramState& state) {
    const QString accounts = EftAccountFilePath(state);
    for (const QString& path : {accounts, InDataRoot(state, QStringLiteral("CopyOfEFTRec.dat"))})
        KeepOwnerOnly(path);
    TightenFolderToOwner(state.folders.EftTransactionsFolder);
}

namespace {
// The rights are narrowed before the bytes are read, so each reading of the accounts also tightens
// the file.
QList<QByteArray> readEftRecords(const ProgramState& state) {
    KeepOwnerOnly(EftAccountFilePath(state));
    return RecordFile::readAll(EftAccountFilePath(state), EftAccount::Length);
}
} // namespace

// The order of the file is kept, so the entry at index i is record i + 1, the number
// WriteEftAccount and DeleteEftAccount work with.
QList<EftAccount> ReadEftAccounts(const ProgramState& state) {
    QList<EftAccount> out;
    for (const QByteArray& b : readEftRecords(state))
        out.append(EftAccount::decode(b));
    return out;
}

// Checks from the outside in: what the path is, then the length, then the single accounts. The
// first two end the check, because records cut at the wrong places would say nothing useful; the
// caller's list is not touched then.
EftFileDamage EftAccountFileDamage(const ProgramState& state, QList<QByteArray>* read) {
    EftFileDamage out;
    const QString path = EftAccountFilePath(state);
    // What the name is comes first: a link leading out of the data folder or
    // no plain file is not looked at (its length would be another file's).
    if (const QString refusal = DataFileRefusal(path); !refusal.isEmpty()) {
        out.lengthBroken = true;
        out.refused = true;
        out.text = refusal;
        return out;
    }
    // A missing file has size 0, which is a whole number of accounts, so it passes with an empty
    // list and the first account can still be added.
    const qint64 size = QFileInfo(path).size();
    if (size % EftAccount::Length != 0) {
        out.lengthBroken = true;
        out.text = QStringLiteral("its length (%1 bytes) is not a whole number of %2-byte accounts")
                       .arg(size)
                       .arg(EftAccount::Length);
        return out;
    }
    QStringList bad;
    QList<QByteArray> readHere;
    // One name for both cases: the records land in the caller's list when there is one, else in a
    // local that is dropped at the end.
    QList<QByteArray>& accounts = read ? *read : readHere;
    // Only what is checked is decoded: a run reads thousands of entries and pays a few.
    accounts = readEftRecords(state);
    for (int i = 0; i < accounts.size(); ++i) {
        const EftAccount a = EftAccount::decodeReference(accounts[i]);
        const QChar kind = a.referenceKind();
        const QString routing = a.RoutingNumber.trimmed();
        // Compared with '0' to '9' directly, as QChar's own digit test also accepts the digits of
        // other scripts.
        const bool digits = routing.size() == 9 &&
                            std::all_of(routing.begin(), routing.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        // Numbered from 1 to match the record numbers. One failing test is enough, so an account
        // with several faults is still named once.
        if ((kind != u'S' && kind != u'F') || a.referenceNumber() <= 0 || !digits)
            bad << QString::number(i + 1);
    }
    if (!bad.isEmpty()) {
        // At most ten numbers are listed to keep the box readable: with 12 bad accounts the first
        // 10 appear, followed by "and 2 more".
        const qsizetype shown = std::min<qsizetype>(bad.size(), 10);
        out.text = (bad.size() == 1 ? QStringLiteral("account ") : QStringLiteral("accounts ")) +
                   QStringList(bad.mid(0, shown)).join(QStringLiteral(", ")) +
                   (bad.size() > shown ? QStringLiteral(" and %1 more").arg(bad.size() - shown)
                                       : QString()) +
                   QStringLiteral(" of %1 %2 no student or family number or no bank routing "
                                  "number")
                       .arg(accounts.size())
                       .arg(bad.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold"));
    }
    return out;
}

// Shows a box only when it returns false. With lengthOnly, damage in single accounts passes
// silently, though the records have been read and handed to the caller all the same.
bool EftAccountFileSound(AppContext& ctx, const QString& what, bool lengthOnly,
                         QList<QByteArray>* read) {
    const EftFileDamage damage = EftAccountFileDamage(ctx.state, read);
    if (damage.text.isEmpty() || (lengthOnly && !damage.lengthBroken))
        return true;
    const QString n = ctx.state.CrLf;
    ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Data File Problem"),
        QStringLiteral("The EFT account file") + n + n +
            QDir::toNativeSeparators(EftAccountFilePath(ctx.state)) + n + n +
            (damage.refused ? QStringLiteral("can not be used (") + damage.text + QStringLiteral(")")
                            : QStringLiteral("is damaged: ") + damage.text) +
            QStringLiteral(".") + n + n +
            QStringLiteral("Brelvano will not ") + what +
            QStringLiteral(" until the file is mended, and has changed nothing.  ") +
            (damage.lengthBroken
                 ? QStringLiteral("Put EFTRec.dat back from your backup.")
                 : QStringLiteral("Correct or delete those accounts in the EFT window, or put "
                                  "EFTRec.dat back from your backup.")),
        Icon::Critical, Buttons::OK, 1, true});
    return false;
}

// Taken from the size alone, without reading a record. The division drops an incomplete record at
// the end, and a missing file counts 0.
int CountEftAccounts(const ProgramState& state) {
    return static_cast<int>(QFileInfo(EftAccountFilePath(state)).size() / EftAccount::Length);
}

// Blanks around the number are dropped first so they do not use up the four visible places.
// "12345678" has 8 characters, so 4 are hidden and the result is "xxxx5678".
QString MaskedAccountNumber(const QString& clear) {
    const QString number = clear.trimmed();
    const int hidden = std::max<int>(0, static_cast<int>(number.size()) - 4);
    return QString(hidden, QLatin1Char('x')) + number.mid(hidden);
}

// The sign is dropped because family numbers also occur negated, as in the ledgers' account
// references: -108 and 108 both give "F108".
QString EftReference(bool family, int number) {
    return (family ? QStringLiteral("F") : QStringLiteral("S")) + QString::number(std::abs(number));
}

std::optional<EftAccount> FindEftAccount(const QList<EftAccount>& accounts,
                                         const QString& reference) {
    std::optional<EftAccount> found;
    // The loop runs on after a match so that a later entry replaces an earlier one. The whole
    // reference is compared, so "S2" does not find "S26".
    for (const EftAccount& a : accounts)
        if (a.AccountReference.trimmed() == reference)
            found = a;
    return found;
}

// Only a broken length stops the write, since overwriting a damaged entry is how it gets
// corrected.
bool WriteEftAccount(AppContext& ctx, int n, const EftAccount& account) {
    if (!EftAccountFileSound(ctx, QStringLiteral("change the EFT accounts"), true))
        return false;
    const QString path = EftAccountFilePath(ctx.state);
    RecordFile file(path, EftAccount::Length);
    if (!file.open(true)) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, file.errorString());
        return false;
    }
    // Comes between opening and writing, so the rights are dealt with before the entry's bytes go
    // in.
    KeepOwnerOnly(path);
    // count + 1 appends. Anything higher would leave a gap of records nobody wrote, so it is
    // refused: with 5 accounts, 6 is accepted and 7 is not.
    if (n < 1 || n > file.count() + 1 || !file.write(n, account.encode())) {
        ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(n), path,
                          file.errorString());
        return false;
    }
    return true;
}

// Works in the order read, log, remove. If the reading or the log fails, the account file has not
// been touched; if the removal fails, the log line is already written and stays.
bool DeleteEftAccount(AppContext& ctx, int n) {
    if (!EftAccountFileSound(ctx, QStringLiteral("change the EFT accounts"), true))
        return false;
    const QString path = EftAccountFilePath(ctx.state);
    RecordFile file(path, EftAccount::Length);
    std::optional<QByteArray> bytes;
    if (file.openReadOnly())
        bytes = file.read(n);
    // Closed before the removal below, which works on the same file by its path.
    file.close();
    if (!bytes) {
        ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(n), path,
                          file.errorString());
        return false;
    }
    const EftAccount gone = EftAccount::decode(*bytes);
    LegacyTextWriter log;
    log.writeFields({legacy::rtrim(gone.StudFamName) + QStringLiteral(", No. ") +
                     legacy::padTo(gone.AccountReference, 6) + QStringLiteral(", ") +
                     mmddyyyy(ctx.clock().today(), false)});
    QString error;
    const QString logPath = DeletedEftAccountsLogPath(ctx.state);
    if (!log.append(logPath, &error)) {
        ReportFileProblem(ctx, QStringLiteral("append to"), logPath, error);
        return false;
    }
    // The function names the records that stay. Those after n move up by one, so removing record 3
    // turns record 5 into 4, and numbers a caller noted earlier no longer fit.
    if (!RecordFile::removeRecords(
            path, EftAccount::Length, [n](int k, const QByteArray&) { return k != n; }, &error)) {
        ReportFileProblem(ctx, QStringLiteral("remove record %1 of").arg(n), path, error);
        return false;
    }
    // Repeated here because the removal leaves CopyOfEFTRec.dat behind, which holds bank data too.
    TightenEftFiles(ctx.state);
    return true;
}

// Returns the first problem met, so the user is told of one at a time. Pure text checks: neither
// the account file nor the student and family files are consulted.
QString EftEntryProblem(const QString& holder, const QString& routing, const QString& reference) {
    if (holder.trimmed().size() <= 1)
        return QStringLiteral("Please check the Account Holder Name entry.  It does not appear to "
                              "be correct.");
    // An ACH line could carry the comma only as a blank, so the name would differ from the one
    // entered.
    if (holder.contains(QLatin1Char(',')))
        return QStringLiteral("Please check the Account Holder Name entry.  You cannot use "
                              "commas.");
    // The length is tested on the text as typed, without trimming, so a number with a blank before
    // or after it is refused.
    bool digits = routing.size() == 9;
    for (QChar c : routing)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        return QStringLiteral("Please check the Bank Routing Number entry.  It does not appear "
                              "to be correct.");
    // The comparison is case-sensitive: "S26" passes, "s26" does not.
    if (!reference.startsWith(QLatin1Char('S')) && !reference.startsWith(QLatin1Char('F')))
        return QStringLiteral("Please check the Student/Family Number entry.  It does not appear "
                              "to be correct.");
    return QString();
}

// --- the day's processor files -----------------------------------------------------

bool EftProcessorIsAch(const ProgramState& state) {
    return state.config.EftProcessorCode == QLatin1String("ACH");
}

namespace {

// The folder, location and format are passed in rather than read from the state, so
// UploadFileOfDayExists can ask for other years and for either processor. For location 2 the ACH
// upload name ends in "Studio2.CSV" and the SPS one in "St2.txt"; the day log is named alike for
// both.
EftDayFiles eftFilesIn(const QString& folder, int location, bool ach, const QDate& day) {
    const QString d = legacy::formatDate(day, QStringLiteral("mm-dd-yy"));
    const QString n = QString::number(location);
    auto in = [&](const QString& name) { return resolveCase(folder, name); };
    EftDayFiles f;
    if (ach) {
        f.upload = in(QStringLiteral("PdEFT") + d + QStringLiteral("Studio") + n +
                      QStringLiteral(".CSV"));
        f.copy = in(QStringLiteral("CopyPdEFT") + d + QStringLiteral("Studio") + n +
                    QStringLiteral(".txt"));
    } else {
        f.upload = in(QStringLiteral("PdSPSEFT") + d + QStringLiteral("St") + n +
                      QStringLiteral(".txt"));
        f.copy = in(QStringLiteral("CopyPdSPSEFT") + d + QStringLiteral("St") + n +
                    QStringLiteral(".txt"));
    }
    f.dayLog = in(QStringLiteral("PdEFT") + d + QStringLiteral("Studio") + n +
                  QStringLiteral(".tmp"));
    return f;
}

} // namespace

EftDayFiles EftFilesOfDay(const ProgramState& state, const QDate& day) {
    return eftFilesIn(state.folders.EftTransactionsFolder, state.folders.CurrentLocation,
                      EftProcessorIsAch(state), day);
}

// Ten quoted fields in a fixed order. The amount carries no sign of its own; the CREDIT or Debit
// field tells the direction. An account type other than "C" goes out as Savings.
QByteArray SpsUploadLine(const EftAccount& account, const EftTransfer& t, const QDate& day,
                         bool masked) {
    return quotedLine({account.HolderName.trimmed(), account.RoutingNumber,
                       accountText(account, masked), amountText(t.amount), QString(),
                       account.AccountType == QLatin1String("C") ? QStringLiteral("CHK")
                                                                 : QStringLiteral("Savings"),
                       QStringLiteral("0"), account.AccountReference.trimmed(),
                       t.credit ? QStringLiteral("CREDIT") : QStringLiteral("Debit"),
                       mmddyyyy(day, true)});
}

// Ten fields as well, but in another order than the SPS line and without quotes. The transfer's
// achDescription is used in this line only.
QByteArray AchUploadLine(const EftAccount& account, const EftTransfer& t, const QDate& day,
                         bool masked) {
    return commaLine({mmddyyyy(day, true), amountText(t.amount), account.HolderName.trimmed(),
                      t.credit ? QStringLiteral("CREDIT") : QStringLiteral("DEBIT"),
                      QStringLiteral("PPD"), account.RoutingNumber, accountText(account, masked),
                      QStringLiteral("CHK"), t.achDescription,
                      account.AccountReference.trimmed()});
}

// Here the sign tells debit from credit, as no field names the direction: a credit of 25 is
// written as -25.00, right-justified to 8 places. The texts are brought to fixed widths before
// quoting, and no bank number is included.
QByteArray EftDayLogLine(const EftAccount& account, const EftTransfer& t) {
    const Currency signedAmount = t.credit ? -t.amount : t.amount;
    return quotedLine({legacy::padTo(t.accountName, 30),
                       legacy::padTo(account.HolderName, 40).left(30),
                       legacy::padTo(account.AccountReference, 6),
                       amountText(signedAmount).rightJustified(8), t.logDescription});
}

QString UploadReminderPath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("ToUpload.txt"));
}

namespace {
// Both the keeping and the replacing of the reminder take the temporary name from here, so the run
// knows the very file the posting will use.
QString uploadReminderTemp(const QString& path) {
    return path + QStringLiteral(".TMP");
}
} // namespace

void KeepUploadReminder(const ProgramState& state, PostingRun& run) {
    const QString path = UploadReminderPath(state);
    run.keepForReplace(path, uploadReminderTemp(path));
}

bool SetUploadReminder(AppContext& ctx, Posting& posting, const QDate& day) {
    const QString path = UploadReminderPath(ctx.state);
    LegacyTextWriter w;
    w.writeFields({mmddyyyy(day, false)});
    // Registered while UploadDate still holds its old value. The new value is set only after the
    // file was replaced, so a failure leaves setting and file in step.
    posting.restoreOnUndo(ctx.state.config.UploadDate);
    if (!posting.replace(path, w.data(), uploadReminderTemp(path)))
        return false;
    ctx.state.config.UploadDate = mmddyyyy(day, false);
    return true;
}

bool UploadFileOfDayExists(const ProgramState& state, const QDate& day) {
    const auto holds = [](const QString& path) {
        const QFileInfo f(path);
        return f.isFile() && f.size() > 0;
    };
    QStringList years = state.config.YearList;
    // Works on a copy, so the configured list stays unchanged. The current year goes first as the
    // likeliest place; if the list names it too, it is only looked at twice.
    years.prepend(state.folders.CurrentYear);
    for (const QString& year : years) {
        for (int location = 1; location <= 5; ++location) {
            const QString folder = YearLocationFolderOf(state, year, location);
            if (folder.isEmpty() || !folderExists(folder))
                continue;
            const QString eft = resolveCase(folder, QStringLiteral("EFT Transactions"));
            // Both formats are tried whatever processor is set now, because the day's file may
            // have been written under the other setting.
            if (holds(eftFilesIn(eft, location, false, day).upload) ||
                holds(eftFilesIn(eft, location, true, day).upload) ||
                holds(CardBatchFilesIn(resolveCase(folder, QStringLiteral("CC Transactions")), day)
                          .batch))
                return true;
        }
    }
    return false;
}

bool WriteEftTransfer(AppContext& ctx, Posting& posting, const EftAccount& account,
                      const EftTransfer& t, const QDate& day) {
    TightenEftFiles(ctx.state);
    const bool ok =
        AppendEftLines(ctx, posting, account, t, day) && SetUploadReminder(ctx, posting, day);
    TightenEftFiles(ctx.state); // the files the lines made
    return ok;
}

bool AppendEftLines(AppContext& ctx, Posting& posting, const EftAccount& account,
                    const EftTransfer& t, const QDate& day) {
    return AppendEftLines(ctx, posting, account, t, day, EftFilesOfDay(ctx.state, day));
}

bool AppendEftLines(AppContext& ctx, Posting& posting, const EftAccount& account,
                    const EftTransfer& t, const QDate& day, const EftDayFiles& files) {
    const bool ach = EftProcessorIsAch(ctx.state);
    auto line = [&](bool masked) {
        return ach ? AchUploadLine(account, t, day, masked)
                   : SpsUploadLine(account, t, day, masked);
    };
    // Stops at the first file that fails. The upload line alone is built with the clear account
    // number; the copy gets the same line masked, and the day log has no number to mask.
    return posting.append(files.upload, 1, line(false)) > 0 &&
           posting.append(files.copy, 1, line(true)) > 0 &&
           posting.append(files.dayLog, 1, EftDayLogLine(account, t)) > 0;
}

// Two different boxes can lead to nullopt: one for a file of broken length, one for a reference
// without an entry. Damage in other accounts does not stop this payment.
std::optional<EftAccount> EftAccountOrMessage(AppContext& ctx, const QString& reference) {
    if (!EftAccountFileSound(ctx, QStringLiteral("record an EFT payment"), true))
        return std::nullopt;
    auto found = FindEftAccount(ReadEftAccounts(ctx.state), reference);
    if (!found)
        ctx.dialogs().message(QStringLiteral("EFT Operation"),
                              QStringLiteral("There is no EFT Account for ") + reference +
                                  QStringLiteral(" in EFTRec.dat."),
                              Icon::Exclamation, Buttons::OK, true);
    return found;
}

void EftDebitNotice(AppContext& ctx) {
    ctx.dialogs().message(
        QStringLiteral("EFT Operation"),
        QStringLiteral("Brelvano will append this new EFT Transaction to the appropriate \r\n") +
            mmddyyyy(ctx.clock().today(), true) + QStringLiteral(" EFT Transaction File."));
}

void EftCreditNotice(AppContext& ctx) {
    ctx.dialogs().message(QStringLiteral("EFT Operation"),
                          QStringLiteral("Brelvano will append this new EFT Transaction to the \r\n") +
                              mmddyyyy(ctx.clock().today(), true) +
                              QStringLiteral(" EFT Transaction File."));
}

void EftAppendedNotice(AppContext& ctx) {
    ctx.dialogs().message(QStringLiteral("EFT Operation Done"),
                          QStringLiteral("This EFT Payment has been appended to the appropriate \r\n") +
                              mmddyyyy(ctx.clock().today(), true) +
                              QStringLiteral(" EFT Transaction File."));
}

// The name comes from the student or family record currently held in the state, so that record
// must be the paid account's before the call. The credit flag keeps its default, which makes this
// a debit.
bool SaveTheEFT(AppContext& ctx, Posting& posting, const EftAccount& account, Currency amount,
                const QString& categoryName) {
    EftTransfer t;
    t.amount = amount;
    t.accountName = ctx.state.handOver.CallerCode == QLatin1String("S")
                        ? ctx.state.files.StudentRec.Name
                        : ctx.state.files.FamilyRec.Name;
    t.achDescription = categoryName;
    t.logDescription = categoryName;
    return WriteEftTransfer(ctx, posting, account, t, ctx.clock().today());
}

bool DoTheEft(AppContext& ctx, Posting& posting, const EftAccount& account, Currency change,
              const QString& explanation, const QString& categoryName) {
    EftTransfer t;
    // The amount is made positive because the credit flag carries the direction: a change of -25
    // becomes a credit of 25, which the upload line shows as 25.00 and the day log as -25.00.
    t.amount = change < Currency() ? -change : change;
    t.credit = true;
    t.accountName = ctx.state.handOver.CallerCode == QLatin1String("S")
                        ? ctx.state.files.StudentRec.Name
                        : ctx.state.files.FamilyRec.Name;
    t.achDescription = QStringLiteral("Adj ") + explanation;
    t.logDescription = QStringLiteral("Adj ") + explanation + QLatin1Char(' ') + categoryName;
    return WriteEftTransfer(ctx, posting, account, t, ctx.clock().today());
}

} // namespace bv
