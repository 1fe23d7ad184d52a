#include "core/data/postingjournal.h"

#include "core/files/fileproblem.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/messagebox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace bv {

namespace {

const QByteArray JournalHeader = "BRELVANO POSTING";

// Set while a Posting writes: the watch of the tests lets those writes pass.
int postingWrites = 0;
int directWrites = 0;
int openPostings = 0;

struct PostingWriteScope {
    PostingWriteScope() { ++postingWrites; }
    ~PostingWriteScope() { --postingWrites; }
};

// Data and journal writes reach the disk before the next step begins.
bool flushToDisk(QFile& f) {
    return f.flush() && ::fsync(f.handle()) == 0;
}

QByteArray checksum(const QByteArray& line) {
    return QCryptographicHash::hash(line, QCryptographicHash::Sha1).toHex().left(8);
}

QByteArray encodePath(const QString& folder, const QString& path) {
    const QString rel = path.startsWith(folder + QLatin1Char('/'))
                            ? path.mid(folder.size() + 1)
                            : QFileInfo(path).absoluteFilePath();
    return rel.toUtf8().toPercentEncoding();
}

QString decodePath(const QString& folder, const QByteArray& text) {
    return QDir(folder).filePath(QString::fromUtf8(QByteArray::fromPercentEncoding(text)));
}

QByteArray journalLine(const QByteArray& body) {
    return body + '\t' + checksum(body) + '\n';
}

QByteArray imageLine(const QString& folder, const Posting::Image& im) {
    QByteArray body;
    switch (im.kind) {
    case Posting::Image::File:
        body = "F\t" + encodePath(folder, im.path) + '\t' + (im.existed ? "1" : "0") + '\t' +
               QByteArray::number(im.length);
        break;
    case Posting::Image::Bytes:
        body = "B\t" + encodePath(folder, im.path) + '\t' + QByteArray::number(im.offset) + '\t' +
               im.bytes.toHex();
        break;
    case Posting::Image::Contents:
        body = "C\t" + encodePath(folder, im.path) + '\t' + (im.existed ? "1" : "0") + '\t' +
               im.bytes.toHex();
        break;
    }
    return journalLine(body);
}

// The journal as far as it was written whole: a line cut short by a stop
// guarded a write that never began.
struct ReadJournal {
    QString account;
    std::vector<Posting::Image> images;
};
ReadJournal readJournal(const QString& folder, const QByteArray& data) {
    ReadJournal out;
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) { // the last piece has no line end
        const QByteArray& line = lines[i];
        const int tab = line.lastIndexOf('\t');
        if (tab < 0 || checksum(line.left(tab)) != line.mid(tab + 1))
            break;
        const QList<QByteArray> f = line.left(tab).split('\t');
        if (i == 0) {
            if (f.size() != 2 || f[0] != JournalHeader)
                break;
            out.account = QString::fromUtf8(QByteArray::fromPercentEncoding(f[1]));
            continue;
        }
        if (f.size() != 4)
            break;
        Posting::Image im;
        im.path = decodePath(folder, f[1]);
        if (f[0] == "F") {
            im.kind = Posting::Image::File;
            im.existed = f[2] == "1";
            im.length = f[3].toLongLong();
        } else if (f[0] == "B") {
            im.kind = Posting::Image::Bytes;
            im.offset = f[2].toLongLong();
            im.bytes = QByteArray::fromHex(f[3]);
        } else if (f[0] == "C") {
            im.kind = Posting::Image::Contents;
            im.existed = f[2] == "1";
            im.bytes = QByteArray::fromHex(f[3]);
        } else {
            break;
        }
        out.images.push_back(im);
    }
    return out;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Puts the files back as the images say, last change first. The first file
// that could not be put back, empty when all were.
QString undoImages(const std::vector<Posting::Image>& images) {
    RecordFile::noteOutsideWrite();
    QString failedPath;
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        const Posting::Image& im = *it;
        bool ok = true;
        switch (im.kind) {
        case Posting::Image::Bytes: {
            QFile f(im.path);
            ok = f.open(QIODevice::ReadWrite) && f.seek(im.offset) &&
                 f.write(im.bytes) == im.bytes.size() && flushToDisk(f);
            break;
        }
        case Posting::Image::File:
            if (!im.existed) {
                ok = !QFileInfo::exists(im.path) || QFile::remove(im.path);
            } else {
                QFile f(im.path);
                ok = f.open(QIODevice::ReadWrite) && f.resize(im.length) && flushToDisk(f);
            }
            break;
        case Posting::Image::Contents:
            if (!im.existed) {
                ok = !QFileInfo::exists(im.path) || QFile::remove(im.path);
            } else {
                const QString temp = im.path + QStringLiteral(".undo");
                QFile f(temp);
                ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                     f.write(im.bytes) == im.bytes.size() && flushToDisk(f);
                f.close();
                ok = ok && renameOver(temp, im.path);
                if (!ok)
                    QFile::remove(temp);
            }
            break;
        }
        if (!ok && failedPath.isEmpty())
            failedPath = im.path;
    }
    return failedPath;
}

bool isLedgerOrTransFile(const QString& name) {
    static const QRegularExpression ledger(QStringLiteral("^(ST|FM)\\d+\\.DAT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return ledger.match(name).hasMatch() || name.compare(QLatin1String("TRANS.DAT"),
                                                         Qt::CaseInsensitive) == 0;
}

template <class R> bool balancesChange(const RecordFile& file, int n, const QByteArray& record) {
    const QList<QByteArray> old = RecordFile::readAll(file.path(), R::Length);
    if (n > old.size())
        return false; // a new record
    const R before = R::decode(old[n - 1]);
    const R after = R::decode(record);
    return before.Balances != after.Balances || before.Statuses != after.Statuses;
}

} // namespace

// --- Posting ---------------------------------------------------------------------

Posting::Posting(AppContext& ctx, QString account)
    : ctx_(ctx), account_(std::move(account)), folder_(ctx.state.folders.YearStudioFolder),
      journal_(JournalPath(folder_)) {
    ++openPostings;
    if (openPostings > 1)
        fail(QStringLiteral("start a second posting while one is open with"), journal_,
             QStringLiteral("one posting at a time"));
    else if (QFileInfo::exists(journal_))
        fail(QStringLiteral("begin a posting beside the unfinished one in"), journal_,
             QStringLiteral("start Brelvano again so that the unfinished posting is taken back"));
}

Posting::~Posting() {
    if (!committed_ && !failed_ && !stopped_)
        undo();
    --openPostings;
}

QString Posting::JournalPath(const QString& yearStudioFolder) {
    return QDir(yearStudioFolder).filePath(QStringLiteral("POSTING.JNL"));
}

WriteFault Posting::fault(const QString& path) {
    return ctx_.postingWriteFault ? ctx_.postingWriteFault(path) : WriteFault::None;
}

void Posting::keepFile(const QString& path) {
    if (keptFiles_.contains(path))
        return;
    keptFiles_.insert(path);
    Image im;
    im.kind = Image::File;
    im.path = path;
    const QFileInfo info(path);
    im.existed = info.exists();
    im.length = im.existed ? info.size() : 0;
    pending_.push_back(im);
}

void Posting::keepBytes(const QString& path, qint64 offset, qint64 length) {
    keepFile(path);
    const QString key = path + QLatin1Char('@') + QString::number(offset) + QLatin1Char('+') +
                        QString::number(length);
    if (keptBytes_.contains(key))
        return;
    keptBytes_.insert(key);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || offset >= f.size())
        return; // nothing there yet: the length undoes it
    f.seek(offset);
    Image im;
    im.kind = Image::Bytes;
    im.path = path;
    im.offset = offset;
    im.bytes = f.read(length);
    pending_.push_back(im);
}

void Posting::keepRecord(const QString& path, int recordLength, int n) {
    keepBytes(path, static_cast<qint64>(n - 1) * recordLength, recordLength);
}

bool Posting::begin(const QString& path) {
    Q_UNUSED(path);
    if (failed_ || stopped_ || committed_)
        return false;
    return flushJournal();
}

bool Posting::flushJournal() {
    if (pending_.empty())
        return true;
    QByteArray data;
    if (!journalWritten_)
        data += journalLine(JournalHeader + '\t' + account_.toUtf8().toPercentEncoding());
    for (const Image& im : pending_)
        data += imageLine(folder_, im);
    QFile f(journal_);
    journalTouched_ = true;
    const WriteFault injected = fault(journal_);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok && injected != WriteFault::None) {
        f.write(data.left(data.size() / 2));
        flushToDisk(f);
        if (injected == WriteFault::Stop) {
            stopped_ = true;
            return false;
        }
        return fail(QStringLiteral("write"), journal_, QStringLiteral("the disk refused the write"));
    }
    ok = ok && f.write(data) == data.size() && flushToDisk(f);
    if (!ok)
        return fail(QStringLiteral("write"), journal_, f.errorString());
    journalWritten_ = true;
    recorded_.insert(recorded_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return true;
}

bool Posting::writeData(const QString& path, qint64 offset, const QByteArray& bytes,
                        RecordFile* open) {
    const WriteFault injected = fault(path);
    if (injected != WriteFault::None) {
        RecordFile::noteOutsideWrite();
        QFile f(path);
        if (open)
            open->close();
        if (f.open(QIODevice::ReadWrite) && f.seek(offset)) {
            f.write(bytes.left(bytes.size() / 2));
            flushToDisk(f);
        }
        if (injected == WriteFault::Stop) {
            stopped_ = true;
            return false;
        }
        return fail(QStringLiteral("write"), path, QStringLiteral("the disk refused the write"));
    }
    PostingWriteScope scope;
    RecordFile::noteOutsideWrite();
    if (open) {
        if (!open->write(static_cast<int>(offset / open->recordLength()) + 1, bytes))
            return fail(QStringLiteral("write"), path, open->errorString());
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(offset) || f.write(bytes) != bytes.size() ||
        !flushToDisk(f))
        return fail(QStringLiteral("write"), path, f.errorString());
    return true;
}

bool Posting::put(const QString& path, int recordLength, int n, const QByteArray& record) {
    const qint64 count = QFileInfo(path).size() / recordLength;
    if (n < 1 || n > count + 1 || record.size() != recordLength)
        return fail(QStringLiteral("write record %1 of").arg(n), path,
                    QStringLiteral("no such record"));
    keepRecord(path, recordLength, n);
    if (!begin(path))
        return false;
    return writeData(path, static_cast<qint64>(n - 1) * recordLength, record);
}

bool Posting::put(RecordFile& file, int n, const QByteArray& record) {
    if (n < 1 || n > file.count() + 1 || record.size() != file.recordLength())
        return fail(QStringLiteral("write record %1 of").arg(n), file.path(),
                    QStringLiteral("no such record"));
    keepRecord(file.path(), file.recordLength(), n);
    if (!begin(file.path()))
        return false;
    if (!openFiles_.contains(&file))
        openFiles_.append(&file);
    return writeData(file.path(), static_cast<qint64>(n - 1) * file.recordLength(), record,
                     &file);
}

int Posting::append(const QString& path, int recordLength, const QByteArray& records) {
    const qint64 size = QFileInfo(path).size();
    const qint64 offset = size / recordLength * recordLength;
    if (size > offset) // a partial record at the end is overwritten
        keepBytes(path, offset, size - offset);
    keepFile(path);
    if (!begin(path) || !writeData(path, offset, records))
        return 0;
    return static_cast<int>(offset / recordLength) + 1;
}

bool Posting::replace(const QString& path, const QByteArray& contents, const QString& tempPath) {
    Image im;
    im.kind = Image::Contents;
    im.path = path;
    QFile old(path);
    im.existed = old.exists();
    if (im.existed) {
        if (!old.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("read"), path, old.errorString());
        im.bytes = old.readAll();
    }
    pending_.push_back(im);
    QFile::remove(tempPath);
    keepFile(tempPath); // not there: taking the posting back deletes a half-written one
    if (!begin(path))
        return false;
    if (!writeData(tempPath, 0, contents)) {
        QFile::remove(tempPath);
        return false;
    }
    RecordFile::noteOutsideWrite();
    if (!renameOver(tempPath, path)) {
        QFile::remove(tempPath);
        return fail(QStringLiteral("rename ") + QFileInfo(tempPath).fileName() +
                        QStringLiteral(" over"),
                    path, QString());
    }
    return true;
}

bool Posting::remove(const QString& path) {
    Image im;
    im.kind = Image::Contents;
    im.path = path;
    QFile old(path);
    im.existed = old.exists();
    if (!im.existed)
        return !failed_;
    if (!old.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("read"), path, old.errorString());
    im.bytes = old.readAll();
    old.close();
    pending_.push_back(im);
    if (!begin(path))
        return false;
    const WriteFault injected = fault(path);
    if (injected == WriteFault::Stop) {
        stopped_ = true;
        return false;
    }
    RecordFile::noteOutsideWrite();
    if (injected == WriteFault::Fail || !QFile::remove(path))
        return fail(QStringLiteral("delete"), path, QString());
    return true;
}

bool Posting::commit() {
    if (failed_ || stopped_ || committed_)
        return false;
    if (journalWritten_) {
        const WriteFault injected = fault(journal_);
        if (injected == WriteFault::Stop) {
            stopped_ = true;
            return false;
        }
        if (injected == WriteFault::Fail || !QFile::remove(journal_))
            return fail(QStringLiteral("delete"), journal_, QString());
    }
    committed_ = true;
    return true;
}

bool Posting::fail(const QString& operation, const QString& path, const QString& detail) {
    if (failed_ || stopped_)
        return false;
    failed_ = true;
    undo();
    if (!failureNote_) {
        ReportFileProblem(ctx_, operation, path, detail);
        return false;
    }
    ctx_.dialogs().message(MessageSpec{QStringLiteral("Data File Problem"),
                                       FileProblemText(operation, path, detail) + CrLf + CrLf +
                                           failureNote_(),
                                       Icon::Critical, Buttons::OK, 1, true});
    return false;
}

void Posting::undo() {
    for (RecordFile* f : openFiles_)
        f->close(); // read afresh after the files are put back
    for (auto it = restorers_.rbegin(); it != restorers_.rend(); ++it)
        (*it)();
    if (!journalTouched_)
        return; // nothing written, and a journal found at the start is not ours
    const QString failedPath = undoImages(recorded_);
    if (!failedPath.isEmpty() || (QFileInfo::exists(journal_) && !QFile::remove(journal_))) {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Data File Problem"),
            FileProblemText(QStringLiteral("put back"),
                            failedPath.isEmpty() ? journal_ : failedPath, QString()) +
                CrLf + CrLf +
                QStringLiteral("Brelvano will take the posting back when it starts again."),
            Icon::Critical, Buttons::OK, 1, true});
    }
}

// --- recovery ------------------------------------------------------------------------

Flow RecoverPostings(AppContext& ctx) {
    const QString folder = ctx.state.folders.YearStudioFolder;
    const QString path = Posting::JournalPath(folder);
    QFile f(path);
    if (!f.exists())
        return Flow::Continue;
    if (!f.open(QIODevice::ReadOnly)) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, f.errorString());
        return Flow::EndProgram;
    }
    const ReadJournal journal = readJournal(folder, f.readAll());
    f.close();
    const QString failedPath = undoImages(journal.images);
    if (!failedPath.isEmpty()) {
        ReportFileProblem(ctx, QStringLiteral("take back an unfinished posting in"), failedPath);
        return Flow::EndProgram;
    }
    if (!QFile::remove(path)) {
        ReportFileProblem(ctx, QStringLiteral("delete"), path);
        return Flow::EndProgram;
    }
    const QString account =
        journal.account.isEmpty() ? QStringLiteral("an account") : journal.account;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Posting Taken Back"),
        QStringLiteral("Brelvano was stopped while it was posting ") + account +
            QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("That posting has been taken back, so the ledger and the balances "
                           "agree.  Please post it again."),
        Icon::Exclamation, Buttons::OK, 1, true});
    return Flow::Continue;
}

// --- the watch of the tests ------------------------------------------------------------

void WatchPostingWrites(std::function<void(const QString& problem)> report) {
    if (!report) {
        RecordFile::setWriteWatch({});
        return;
    }
    RecordFile::setWriteWatch([report](const RecordFile& file, int n, const QByteArray& record) {
        if (postingWrites > 0 || directWrites > 0)
            return;
        const QString name = QFileInfo(file.path()).fileName();
        bool posting = isLedgerOrTransFile(name);
        if (!posting && name.compare(QLatin1String("STUDENTS.DAT"), Qt::CaseInsensitive) == 0)
            posting = balancesChange<StudentRecord>(file, n, record);
        if (!posting && name.compare(QLatin1String("FAMILY.DAT"), Qt::CaseInsensitive) == 0)
            posting = balancesChange<FamilyRecord>(file, n, record);
        if (posting)
            report(QStringLiteral("record %1 of %2 written outside a posting").arg(n).arg(name));
    });
}

DirectPostingWrites::DirectPostingWrites() {
    ++directWrites;
}
DirectPostingWrites::~DirectPostingWrites() {
    --directWrites;
}

} // namespace bv
