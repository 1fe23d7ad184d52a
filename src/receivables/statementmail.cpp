/*
 * Writes statements as text files for e-mail, in a folder that also holds the address lists and
 * the list of files ready to send. MailedStatementRun picks the accounts,
 * MailedStatementBatch::add builds and writes each text, and finish puts the files in place, adds
 * their ready lines and bills the accounts, in that order. When a step of finish fails, the files
 * and lines of accounts not billed are taken back. The list formats stand here with their readers,
 * and a reader must take the fields in the order the writer put them.
 */
#include "receivables/statementmail.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/filesync.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"
#include "records/emailaddresses.h"
#include "receivables/statementrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace bv {

namespace {

QString inYearStudio(const ProgramState& state, const char* name) {
    return resolvePath(state.folders.YearStudioFolder, QString::fromLatin1(name));
}

QString inFolder(const QString& folder, const char* name) {
    return resolvePath(folder, QString::fromLatin1(name));
}

QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Both parts take two digits, so 5 March gives "0305", the four digits IsStatementFolderName looks
// for.
QString monthDay(const QDate& day) {
    return twoDigits(day.month()) + twoDigits(day.day());
}

// Reads the file's written lines as fields; {} for a missing file.
std::optional<LegacyTextReader> openList(const QString& path, bool& missing) {
    // A missing and an unreadable file both end without a reader; only this flag tells them apart,
    // so callers test it first and take a missing file as an empty list.
    missing = !QFileInfo::exists(path);
    if (missing)
        return std::nullopt;
    return LegacyTextReader::fromFile(path);
}

} // namespace

QString BatchSubjectFilePath(const ProgramState& state) {
    return inYearStudio(state, "EmailStatementSubject.txt");
}
QString BatchMessageFilePath(const ProgramState& state) {
    return inYearStudio(state, "EmailStatementMessage.txt");
}
QString OneSubjectFilePath(const ProgramState& state) {
    return inYearStudio(state, "OneStatementSubject.txt");
}
QString OneMessageFilePath(const ProgramState& state) {
    return inYearStudio(state, "OneStatementMessage.txt");
}
QString StatementHistoryFilePath(const ProgramState& state) {
    return inYearStudio(state, "EMailStatementHistory.txt");
}

QString BatchStatementFolderName(const QDate& today) {
    return QStringLiteral("Statements") + monthDay(today);
}
QString ClassStatementFolderName(int classNumber, const QDate& today) {
    return QStringLiteral("Class ") + QString::number(classNumber) +
           QStringLiteral(" Statements-") + monthDay(today);
}
QString OneStatementFolderName(const QDate& today) {
    return QStringLiteral("Statements") + twoDigits(today.month()) + QLatin1Char('-') +
           twoDigits(today.day());
}
QString StatementFolderPath(const ProgramState& state, const QString& name) {
    return resolvePath(state.folders.YearStudioFolder, name);
}

QString StudentAddressListPath(const QString& folder) {
    return inFolder(folder, "EMailAddressStudent.txt");
}
QString FamilyAddressListPath(const QString& folder) {
    return inFolder(folder, "EMailAddressFamily.txt");
}
QString ReadyListPath(const QString& folder) {
    return inFolder(folder, "AFileOfStatementsReady.txt");
}
SchoolSmtpSpec StatementSmtpSpec(const QString& folder) {
    return SchoolSmtpSpec{.replyTo = false, .optionFlags = true, .logFile = ImapLogPath(folder)};
}

QString ReadyTempPath(const QString& folder) {
    return inFolder(folder, "Ready.tmp");
}
QString ImapLogPath(const QString& folder) {
    return inFolder(folder, "imap.log");
}
// The kind letter keeps student 58 and family 58 apart in one folder: S58Statement.txt and
// F58Statement.txt.
QString StatementFileName(QChar kind, int number) {
    return QString(kind) + QString::number(number) + QStringLiteral("Statement.txt");
}

// The field order is a contract with ReadReadyList, which takes address, file name and name in
// turn with nothing to mark which is which.
QByteArray ReadyLineBytes(const ReadyLine& line) {
    LegacyTextWriter out;
    out.writeFields({StoredMessageText(line.address), StoredMessageText(line.fileName),
                     StoredMessageText(line.name)});
    return out.data();
}

std::optional<QList<ReadyLine>> ReadReadyList(const QString& folder) {
    bool missing = false;
    std::optional<LegacyTextReader> in = openList(ReadyListPath(folder), missing);
    if (missing)
        return QList<ReadyLine>();
    if (!in)
        return std::nullopt;
    QList<ReadyLine> lines;
    while (!in->atEnd()) {
        ReadyLine line;
        line.address = in->field();
        line.fileName = in->field();
        line.name = in->field();
        lines.append(line);
    }
    return lines;
}

bool ReplaceReadyList(const QString& folder, const QList<ReadyLine>& lines, QString* failedPath,
                      QString* error) {
    QByteArray bytes;
    for (const ReadyLine& line : lines)
        bytes += ReadyLineBytes(line);
    // The temporary file lies in the list's own folder, so the rename stays within one file system
    // and swaps the whole list at once; a reader finds the old lines or the new ones, not a part.
    const QString temp = ReadyTempPath(folder);
    const QString list = ReadyListPath(folder);
    if (!replaceFileAtomically(temp, bytes, false, error)) {
        *failedPath = temp;
        return false;
    }
    // On POSIX systems std::rename replaces an existing file, which QFile::rename would refuse to
    // do.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(list).constData()) != 0) {
        // errno is read before the temporary file is removed, because that call may change it.
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        *failedPath = list;
        return false;
    }
    return true;
}

QByteArray AddressLineBytes(const StatementAddressLine& line) {
    LegacyTextWriter out;
    out.writeFields({int64_t(line.number), StoredMessageText(line.address),
                     StoredMessageText(line.name)});
    return out.data();
}

std::optional<QList<StatementAddressLine>> ReadAddressList(const QString& path) {
    bool missing = false;
    std::optional<LegacyTextReader> in = openList(path, missing);
    if (missing)
        return QList<StatementAddressLine>();
    if (!in)
        return std::nullopt;
    QList<StatementAddressLine> lines;
    while (!in->atEnd()) {
        StatementAddressLine line;
        line.number = int(legacy::Val(in->field()));
        line.address = in->field();
        line.name = in->field();
        lines.append(line);
    }
    return lines;
}

std::optional<QStringList> ReadStatementHistory(const ProgramState& state) {
    bool missing = false;
    std::optional<LegacyTextReader> in = openList(StatementHistoryFilePath(state), missing);
    if (missing)
        return QStringList();
    if (!in)
        return std::nullopt;
    QStringList names;
    // Whole lines and not fields, matching the writeLine that adds each name.
    while (!in->atEnd())
        names << in->line();
    return names;
}

QString ReadMailTextFile(const QString& path) {
    std::optional<LegacyTextReader> in = LegacyTextReader::fromFile(path);
    // Missing, unreadable and empty files all give an empty text, so a caller cannot tell them
    // apart. Only the first field is read, which is all that WriteMailTextFile writes.
    if (!in || in->atEnd())
        return QString();
    return in->field();
}

bool WriteMailTextFile(const QString& path, const QString& text, QString* error) {
    LegacyTextWriter out;
    out.writeFields({StoredMessageText(text)});
    return out.save(path, false, error);
}

// --- the statement text ----------------------------------------------------------------

namespace {

// A line built by columns: text placed at column n (from 1; below 1 is 1)
// after blanks up to it; a line already past the column goes on directly.
class ColumnLine {
public:
    ColumnLine& at(int column, const QString& text) {
        const int start = std::max(column, 1) - 1;
        if (line_.size() < start)
            line_ += QString(start - line_.size(), QLatin1Char(' '));
        line_ += text;
        return *this;
    }
    const QString& text() const { return line_; }

private:
    QString line_;
};

} // namespace

QByteArray MailedStatementText(const ProgramState& state, const StatementContent& c,
                               const ReturnAddressRecord& ra, const MailedStatementLayout& layout) {
    const ConfigState& cfg = state.config;
    const int a = state.print.HorizontalAdjust;
    LegacyTextWriter out;
    auto line = [&out](int column, const QString& text) {
        out.writeLine(ColumnLine().at(column, text).text());
    };
    auto amountLine = [&out](int textColumn, int amountColumn, const StatementContent::Line& l) {
        out.writeLine(ColumnLine().at(textColumn, l.text).at(amountColumn, l.amount).text());
    };

    line(4, cfg.LocationNames.value(state.folders.CurrentLocation - 1));
    // With the return address off these lines are left out and not blanked as on the printed page,
    // so the rest of the text moves up by three.
    if (c.returnAddressOn) {
        line(4, legacy::padTo(ra.Line1, ReturnAddressRecord::FieldWidth));
        line(4, legacy::padTo(ra.Line2, ReturnAddressRecord::FieldWidth));
        line(4, legacy::padTo(ra.Telephone, ReturnAddressRecord::FieldWidth));
    }
    line(23, c.heading);
    out.writeLine(QString());
    if (c.student)
        out.writeLine(c.mailClassLine);
    out.writeLine(QString());
    out.writeLine(ColumnLine().at(a + 6, c.addressee).at(a + 46, c.accountColumn).text());
    line(a + 6, c.address);
    line(6, c.cityLine);
    line(6, layout.address);
    line(layout.single ? 48 : 43, c.balanceLine);
    for (int i = 0; i < 6; ++i)
        out.writeLine(QString());
    if (c.student) {
        out.writeLine(ColumnLine().at(a + 2, c.dateColumn).at(a + 14, c.studentName).text());
    } else {
        for (const QString& member : layout.single ? c.memberLines : c.memberCountLines)
            line(a + 23, member);
    }
    if (!c.previousLine.isEmpty())
        line(a + 16, c.previousLine);
    out.writeLine(QString());
    for (const StatementContent::Line& l : c.categoryLines)
        amountLine(16, 53, l);
    if (c.lateFeeLine)
        amountLine(a + 16, a + 53, *c.lateFeeLine);
    amountLine(16, 53, c.amountDue);
    out.writeLine(QString());
    out.writeLine(layout.message);
    out.writeLine(QString());
    return out.data();
}

// --- one statement file ------------------------------------------------------------------

MailedStatementBatch::MailedStatementBatch(AppContext& ctx, Currency& totalBilled)
    : ctx_(ctx), totalBilled_(totalBilled) {}

// Writes the text and queues the rest; nothing is listed or billed for this job until finish.
// Skipped leaves the batch as it was, while Failed leaves nothing pending.
MailedStatementOutcome MailedStatementBatch::add(const StatementOptions& options,
                                                 const MailedStatementJob& job) {
    const std::optional<StatementContent> content = BuildStatement(ctx_, options, job.account);
    if (!content)
        return MailedStatementOutcome::Skipped;
    const QByteArray text =
        MailedStatementText(ctx_.state, *content, options.returnAddress, job.layout);
    const QString file = resolvePath(job.folder, StatementFileName(job.account.kind, job.number));
    // The same file again: the earlier statement is finished first.
    const bool again = std::any_of(pending_.cbegin(), pending_.cend(),
                                   [&](const Pending& p) { return p.file == file; });
    if (again && !finish())
        return MailedStatementOutcome::Failed;
    QString error;
    if (!files_.write(file, text, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), file, error);
        // One failed write drops the whole queue, so none of the accounts waiting in it is billed;
        // those of an earlier finish stay as they are.
        files_.discard();
        pending_.clear();
        return MailedStatementOutcome::Failed;
    }
    // The content is kept with the job so that finish bills the same date and balance the text was
    // made from. An empty list path marks a statement without a ready line.
    pending_.append({file, job.ready ? ReadyListPath(job.folder) : QString(),
                     ReadyLine{job.layout.address, QFileInfo(file).fileName(), job.name},
                     job.account, *content});
    return MailedStatementOutcome::Written;
}

bool MailedStatementBatch::finish() {
    if (pending_.isEmpty())
        return true;
    // The queue is emptied before anything can fail, so the batch can take new jobs whatever
    // happens below.
    const QList<Pending> pending = std::exchange(pending_, {});
    PendingSyncs written;
    QString failedPath, error;
    // The count refers to the front of the queue: the first statements placed are still listed and
    // billed when a later file could not be put in place.
    const int placed = files_.commit(written, &failedPath, &error);
    bool whole = placed == pending.size();
    if (!whole)
        ReportFileProblem(ctx_, QStringLiteral("write"), failedPath, error);

    // The ready lines of the statements in place; each list's length before
    // each line, -1 for a list that was not there, to take a line back.
    QList<qint64> lineAt;
    // Statements before this index stand and those from it up to placed are taken back; a step
    // that fails lowers it to its own index.
    int kept = placed;
    for (int i = 0; i < placed; ++i) {
        const Pending& p = pending[i];
        if (p.readyList.isEmpty()) {
            // -2 stands for no ready line at all, so the take-back neither cuts nor removes a list
            // for this statement.
            lineAt << -2;
            continue;
        }
        const QFileInfo list(p.readyList);
        const qint64 before = list.exists() ? list.size() : -1;
        if (!appendToFile(p.readyList, ReadyLineBytes(p.line), &error)) {
            ReportFileProblem(ctx_, QStringLiteral("add a line to"), p.readyList, error);
            // The list did not exist before, so whatever the failed call left is removed. lineAt
            // gets no entry for this statement, which is why the take-back tests its size.
            if (before < 0)
                QFile::remove(p.readyList);
            kept = i;
            whole = false;
            break;
        }
        lineAt << before;
        // A changed list needs its contents made durable, a new one its entry in the folder as
        // well.
        written.data(p.readyList);
        if (before < 0)
            written.entry(p.readyList);
    }
    // Billed last: a statement whose account was not billed is taken away.
    const FileState& f = ctx_.state.files;
    // Billing stops at the first failure. Accounts before it stay billed and keep their files, as
    // their records are already written.
    for (int i = 0; i < kept; ++i) {
        const Pending& p = pending[i];
        if (!BillStatement(ctx_, p.account, p.content, totalBilled_)) {
            kept = i;
            whole = false;
            break;
        }
        const RecordFile* records = p.account.kind == QLatin1Char('S')
                                        ? static_cast<const RecordFile*>(f.StudentFile.get())
                                        : f.FamilyFile.get();
        written.data(records->path()); // open: it was billed through it
    }
    // Backwards, so that each list is cut from its end. With a list of 100 bytes and two new lines
    // of 40 the stored lengths are 100 and 140: going back it is cut to 140 and then to 100, while
    // going forwards the second resize would lengthen it again.
    for (int i = placed - 1; i >= kept; --i) {
        const Pending& p = pending[i];
        if (i < lineAt.size() && lineAt[i] >= 0)
            QFile(p.readyList).resize(lineAt[i]);
        else if (i < lineAt.size() && lineAt[i] == -1)
            QFile::remove(p.readyList);
        QFile::remove(p.file);
        written.entry(p.file);
    }
    finished_ += kept;

    QString reason;
    // Runs after a failure as well, since the statements kept are billed and the removals have to
    // last too.
    const QString unsynced = written.makeDurable(&reason);
    if (!unsynced.isEmpty()) {
        // Reported only when no earlier step failed, as such a step had its own report; whole must
        // therefore be cleared after this test.
        if (whole)
            ReportFileProblem(ctx_, QStringLiteral("write"), unsynced, reason);
        whole = false;
    }
    return whole;
}

MailedStatementOutcome MakeMailedStatementFile(AppContext& ctx, const StatementOptions& options,
                                               const MailedStatementJob& job,
                                               Currency& totalBilled) {
    MailedStatementBatch batch(ctx, totalBilled);
    const MailedStatementOutcome outcome = batch.add(options, job);
    if (outcome != MailedStatementOutcome::Written)
        return outcome;
    return batch.finish() ? MailedStatementOutcome::Written : MailedStatementOutcome::Failed;
}

// --- preparation -------------------------------------------------------------------------

bool MakeStatementFolder(AppContext& ctx, const QString& name, bool inHistory) {
    ProgramState& st = ctx.state;
    const QString folder = StatementFolderPath(st, name);
    if (!folderExists(folder) && !QDir().mkpath(folder)) {
        ReportFileProblem(ctx, QStringLiteral("make the folder"), folder);
        return false;
    }
    if (!inHistory)
        return true;
    const QString history = StatementHistoryFilePath(st);
    const std::optional<QStringList> names = ReadStatementHistory(st);
    if (!names) {
        ReportFileProblem(ctx, QStringLiteral("read"), history);
        return false;
    }
    // A second run on the same day finds its name listed and adds no double. A missing history
    // reads as an empty list, so the first name is added.
    if (names->contains(name))
        return true;
    LegacyTextWriter line;
    line.writeLine(name);
    QString error;
    if (!line.append(history, &error)) {
        ReportFileProblem(ctx, QStringLiteral("add a line to"), history, error);
        return false;
    }
    return true;
}

// Null when the number has no address line. The pointer leads into the list itself, so it holds
// only while the lists live unchanged.
const StatementAddressLine* StatementAddressLists::student(int number) const {
    const auto it = studentIndex_.constFind(number);
    return it == studentIndex_.cend() ? nullptr : &students[*it];
}

const StatementAddressLine* StatementAddressLists::family(int number) const {
    const auto it = familyIndex_.constFind(number);
    return it == familyIndex_.cend() ? nullptr : &families[*it];
}

// Goes through the address file in its own order, once for students and once for families, and
// writes each list as soon as it is complete. When the family list fails, the student list is
// already on disk, but the caller gets nullopt.
std::optional<StatementAddressLists> WriteStatementAddressLists(AppContext& ctx,
                                                                const QString& folder) {
    ProgramState& st = ctx.state;
    FileState& f = st.files;
    StatementAddressLists lists;
    for (const bool family : {false, true}) {
        // Number to record position; with equal numbers the last record wins.
        QHash<int, int> positions;
        const int count = family ? f.FamilyCount : f.StudentCount;
        const NumberPositions& numbers = family ? f.FamilyNumbers : f.StudentNumbers;
        for (int pos = 1; pos <= count && pos < int(numbers.size()); ++pos)
            positions.insert(numbers[std::size_t(pos)], pos);

        QList<StatementAddressLine>& lines = family ? lists.families : lists.students;
        QHash<int, int>& index = family ? lists.familyIndex_ : lists.studentIndex_;
        QByteArray out;
        for (const QByteArray& bytes :
             RecordFile::readAll(EMailAddressesPath(st, family), EMailAddressRecord::Length)) {
            const EMailAddressRecord rec = EMailAddressRecord::decode(bytes);
            if (!rec.Address1.contains(QLatin1Char('@')))
                continue;
            const auto at = positions.constFind(rec.Number);
            if (at == positions.cend())
                continue;
            QString name;
            if (family) {
                if (!GetFamily(st, *at))
                    continue;
                name = f.FamilyRec.Name;
            } else {
                if (!GetStudent(st, *at))
                    continue;
                name = f.StudentRec.Name;
            }
            name = name.trimmed();
            // FirstNameFirst is given only names with a comma, such as "Baker-Smith, Jo"; a record
            // with another name is left out of both the file and the lookup.
            if (!name.contains(QLatin1Char(',')))
                continue;
            StatementAddressLine line{rec.Number, rec.Address1.trimmed(), FirstNameFirst(name)};
            out += AddressLineBytes(line);
            // The lookup keeps the first address of a number, while the list holds each one; the
            // test is needed because QHash::insert would replace the entry. The size taken before
            // the append is the new line's index.
            if (!index.contains(line.number))
                index.insert(line.number, int(lines.size()));
            lines.append(line);
        }
        const QString path = family ? FamilyAddressListPath(folder) : StudentAddressListPath(folder);
        QString error;
        if (!replaceFileAtomically(path, out, false, &error)) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, error);
            return std::nullopt;
        }
    }
    return lists;
}

MailedStatementRun::MailedStatementRun(AppContext& ctx, const StatementOptions& options,
                                       QString folder, QString message,
                                       const StatementAddressLists& lists, Currency& totalBilled)
    : ctx_(ctx), options_(options), folder_(std::move(folder)), message_(std::move(message)),
      lists_(lists), batch_(ctx, totalBilled) {
    // Both due and credit categories are listed on an e-mailed statement.
    options_.balanceDue = true;
    // options_ is the run's own copy, so the choice the caller made for printed statements is
    // untouched.
    options_.creditBalance = true;
}

// The account's record must just have been read, as the name comes from the shared buffer. True
// means the run may go on, also for an account left out or skipped; only a failed write or finish
// gives false.
bool MailedStatementRun::prepare(QChar kind, int position, int number,
                                 const std::array<Currency, 21>& balances,
                                 const StatementAddressLine* address) {
    if (!address || !HasCheckedBalance(balances, options_.checked))
        return true;
    const QString name = kind == QLatin1Char('S') ? ctx_.state.files.StudentRec.Name
                                                  : ctx_.state.files.FamilyRec.Name;
    const std::optional<Currency> sum = ListBalance(ctx_, balances, options_.checked, name, false);
    if (!sum)
        return true;
    MailedStatementJob job;
    job.folder = folder_;
    job.account = {kind, position, *sum};
    job.number = number;
    job.layout.address = address->address;
    job.layout.message = message_;
    job.name = address->name;
    return batch_.add(options_, job) != MailedStatementOutcome::Failed;
}

bool MailedStatementRun::PrepareAll() {
    ProgramState& st = ctx_.state;
    FileState& f = st.files;
    // Entries start at index 1, so a table of size 201 holds 200 students; the smaller bound keeps
    // the loop inside it when count and table differ.
    const int studentCount = std::min<int>(f.StudentCount, int(f.StudentsByName.size()) - 1);
    for (int i = 1; i <= studentCount; ++i) {
        if (progress)
            progress(i);
        const int pos = f.StudentsByName[std::size_t(i)];
        if (pos < 1 || !GetStudent(st, pos))
            continue;
        // A copy, because BuildStatement reads into StudentRec again while prepare is still at
        // work on this student.
        const StudentRecord s = f.StudentRec;
        if (s.FamilyNumber != 0)
            continue;
        // On failure nothing is left to finish, since add has already dropped or finished the
        // queue.
        if (!prepare(QLatin1Char('S'), pos, s.Number, s.Balances, lists_.student(s.Number)))
            return false;
    }
    const int familyCount = std::min<int>(f.FamilyCount, int(f.FamiliesByName.size()) - 1);
    for (int i = 1; i <= familyCount; ++i) {
        // Families count on from the students: after 200 students the first family reports 201.
        if (progress)
            progress(f.StudentCount + i);
        const int pos = f.FamiliesByName[std::size_t(i)];
        if (pos < 1 || !GetFamily(st, pos))
            continue;
        const FamilyRecord fam = f.FamilyRec;
        if (!prepare(QLatin1Char('F'), pos, fam.Number, fam.Balances, lists_.family(fam.Number)))
            return false;
    }
    // The statements are listed and billed here in one go; before this, only a file name coming up
    // twice makes add finish early.
    return batch_.finish();
}

bool MailedStatementRun::PrepareClass(int classNumber) {
    ProgramState& st = ctx_.state;
    FileState& f = st.files;
    QList<int> families;
    std::unordered_set<int> met;
    const int studentCount = std::min<int>(f.StudentCount, int(f.StudentsByName.size()) - 1);
    for (int i = 1; i <= studentCount; ++i) {
        if (progress)
            progress(i);
        const int pos = f.StudentsByName[std::size_t(i)];
        if (pos < 1 || !GetStudent(st, pos))
            continue;
        const StudentRecord s = f.StudentRec;
        if (!EnrolledInClass(s, classNumber))
            continue;
        if (s.FamilyNumber != 0) {
            // A family is noted at its first member met in the class, so it gets one statement
            // however many are enrolled, in the order the families were met. That statement covers
            // the family's own balances, not just what belongs to this class.
            if (met.insert(s.FamilyNumber).second)
                families.append(s.FamilyNumber);
            continue;
        }
        if (!prepare(QLatin1Char('S'), pos, s.Number, s.Balances, lists_.student(s.Number)))
            return false;
    }
    for (int i = 0; i < families.size(); ++i) {
        if (progress)
            progress(f.StudentCount + i + 1);
        const int pos = FmRecordNum(ctx_, families[i]);
        if (pos < 1 || !GetFamily(st, pos))
            continue; // not on file: its message, and the family is left out
        const FamilyRecord fam = f.FamilyRec;
        if (!prepare(QLatin1Char('F'), pos, fam.Number, fam.Balances, lists_.family(fam.Number)))
            return false;
    }
    return batch_.finish();
}

} // namespace bv
