// The take-back of a posting's journal: the files put back as its images
// say, after a failed posting, at a stop's next start, or before a posting
// in a folder whose journal was left there.

#include "core/data/journalparts.h"

#include "core/data/yearfolders.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/messagebox.h"
#include "core/settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv {

using Image = Posting::Image;

namespace journal {

// --- the take-back: files put back as a journal says -----------------------------

// Whether the file holds bytes at offset (and, with length >= 0, is that
// long): then putting it back writes nothing.
bool holdsAlready(const QString& path, qint64 offset, const QByteArray& bytes, qint64 length) {
    QString ignored;
    const int fd = OpenDataFile(path, O_RDONLY, &ignored);
    if (fd < 0)
        return false;
    struct stat st {};
    QByteArray now;
    const bool same = ::fstat(fd, &st) == 0 &&
                      (length < 0 || static_cast<qint64>(st.st_size) == length) &&
                      readAt(fd, offset, bytes.size(), now, &ignored) && now == bytes;
    ::close(fd);
    return same;
}

// Writes bytes over the file from offset on; length >= 0 cuts it there after.
bool writeBack(const QString& path, qint64 offset, const QByteArray& bytes, qint64 length,
               bool create, QString* reason) {
    const int fd = OpenDataFile(path, O_RDWR | (create ? O_CREAT : 0), reason);
    if (fd < 0)
        return false;
    bool ok = writeFullyAt(fd, offset, bytes, path, reason);
    if (ok && length >= 0 && ::ftruncate(fd, static_cast<off_t>(length)) != 0) {
        *reason = systemError(errno);
        ok = false;
    }
    ::close(fd);
    return ok;
}

// The file as its second name keeps it: renamed back over it when the second
// name is still the file's own (its inode), then the second name dropped (it
// may be the file itself still, when it was never replaced). No second name:
// the file was never replaced.
bool putKeptBack(const Image& im, QString* reason) {
    struct stat kept {};
    if (::lstat(native(im.kept).constData(), &kept) != 0) {
        if (errno == ENOENT)
            return true;
        *reason = systemError(errno);
        return false;
    }
    if (static_cast<qint64>(kept.st_ino) == im.inode) {
        if (std::rename(native(im.kept).constData(), native(im.path).constData()) != 0) {
            *reason = systemError(errno);
            return false;
        }
        NoteFileEvent(FileEventKind::Rename, im.path, -1, im.kept);
    }
    return removeIfThere(im.kept, reason);
}

// The file cut back to length.
bool cutBack(const QString& path, qint64 length, QString* reason) {
    const int fd = OpenDataFile(path, O_WRONLY, reason);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, static_cast<off_t>(length)) == 0;
    if (!ok)
        *reason = systemError(errno);
    ::close(fd);
    return ok;
}

QString undoImages(const std::vector<Image>& images, PendingSyncs& written, QString* reason) {
    RecordFile::noteOutsideWrite();
    QString failedPath;
    // Files already put back whole by a later image: a second name of theirs
    // holds bytes written in place after it was made, so it is only dropped.
    QSet<QString> putBackWhole;
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        const Image& im = *it;
        QString why;
        bool ok = true;
        // What is as the image says is left alone: a file the posting could
        // not write (read-only) was never changed, and is not written now.
        bool wrote = true;
        switch (im.kind) {
        case Image::Bytes:
            wrote = !im.bytes.isEmpty() && !holdsAlready(im.path, im.offset, im.bytes, -1);
            ok = !wrote || writeBack(im.path, im.offset, im.bytes, -1, false, &why);
            break;
        case Image::File:
            if (!im.existed) {
                wrote = exists(im.path);
                ok = removeIfThere(im.path, &why);
            } else {
                wrote = sizeOf(im.path) != im.length;
                ok = !wrote || cutBack(im.path, im.length, &why);
            }
            break;
        case Image::Contents:
            // In place: the journal stays until what is put back is on the
            // disk, so a stop here is put right at the next start.
            if (im.existed) {
                wrote = !holdsAlready(im.path, 0, im.bytes, im.bytes.size());
                ok = !wrote || writeBack(im.path, 0, im.bytes, im.bytes.size(), true, &why);
            } else {
                wrote = exists(im.path);
                ok = removeIfThere(im.path, &why);
            }
            putBackWhole.insert(im.path);
            break;
        case Image::Kept:
            ok = putBackWhole.contains(im.path) ? removeIfThere(im.kept, &why)
                                                : putKeptBack(im, &why);
            written.entry(im.path);
            break;
        }
        if (wrote && (im.kind == Image::Bytes || im.existed))
            written.data(im.path);
        if (wrote && (im.kind == Image::Contents || (im.kind == Image::File && !im.existed)))
            written.entry(im.path); // made again or removed
        if (!ok && failedPath.isEmpty()) {
            failedPath = im.path;
            *reason = why;
        }
    }
    return failedPath;
}

// The protected bytes of each file the images name as they are now: its
// length and a checksum of the regions kept (the whole file for a whole
// image), in the order the images first name the files.
std::vector<PostingJournalText::Held> fingerprintOf(const std::vector<Image>& given) {
    std::vector<PostingJournalText::Held> out;
    // A file kept under a second name: the file by its length, the second
    // name by all its bytes.
    std::vector<Image> images;
    for (const Image& im : given) {
        if (im.kind != Image::Kept) {
            images.push_back(im);
            continue;
        }
        Image file;
        file.path = im.path;
        images.push_back(file);
        Image kept;
        kept.kind = Image::Contents;
        kept.path = im.kept;
        images.push_back(kept);
    }
    QHash<QString, QList<const Image*>> byFile;
    QStringList order;
    for (const Image& im : images) {
        if (!byFile.contains(im.path))
            order << im.path;
        byFile[im.path].append(&im);
    }
    for (const QString& path : order) {
        PostingJournalText::Held h;
        h.path = path;
        QCryptographicHash sum(QCryptographicHash::Sha1);
        QString unopened;
        const int fd = OpenDataFile(path, O_RDONLY, &unopened);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
            h.exists = true;
            h.length = static_cast<qint64>(st.st_size);
            for (const Image* im : byFile.value(path)) {
                QByteArray bytes;
                QString ignored;
                if (im->kind == Image::Bytes)
                    readAt(fd, im->offset, im->bytes.size(), bytes, &ignored);
                else if (im->kind == Image::Contents)
                    readAt(fd, 0, h.length, bytes, &ignored);
                sum.addData(QByteArray::number(bytes.size()) + ':');
                sum.addData(bytes);
            }
        }
        if (fd >= 0)
            ::close(fd);
        h.sum = sum.result().toHex().left(16);
        out.push_back(h);
    }
    return out;
}

// The files the images found absent, by all their bytes: a file the posting
// made is taken away only while it holds what the posting left there.
std::vector<PostingJournalText::Held> madeFingerprintOf(const std::vector<Image>& images) {
    std::vector<Image> made;
    QSet<QString> seen;
    for (const Image& im : images) {
        if (im.kind != Image::File || im.existed || seen.contains(im.path))
            continue;
        seen.insert(im.path);
        Image whole;
        whole.kind = Image::Contents;
        whole.path = im.path;
        made.push_back(whole);
    }
    return fingerprintOf(made);
}

QByteArray heldLine(const QString& folder, const std::vector<PostingJournalText::Held>& held,
                    const char* kind = "H") {
    QByteArray body = kind;
    for (const auto& h : held)
        body += '\t' + encodePath(folder, h.path) + '\t' + (h.exists ? "1" : "0") + '\t' +
                QByteArray::number(h.length) + '\t' + h.sum;
    return journalLine(body);
}

// Appends the fingerprint of the files the images name to the journal at
// path, synced; with it, of each file the images found absent, all its bytes
// (a file the posting made is taken away only while it holds them).
bool HoldJournal(const QString& path, const QString& folder, const std::vector<Image>& images,
                 QString* reason) {
    const int fd = OpenDataFile(path, O_RDWR, reason);
    if (fd < 0)
        return false;
    struct stat st {};
    QByteArray all;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        *reason = systemError(errno);
    ok = ok && readAt(fd, 0, static_cast<qint64>(st.st_size), all, reason);
    // After the last whole line: a line cut short guarded no write.
    const qint64 end = all.lastIndexOf('\n') + 1;
    QByteArray line = heldLine(folder, fingerprintOf(images));
    if (const auto made = madeFingerprintOf(images); !made.empty())
        line += heldLine(folder, made, "M");
    ok = ok && writeFullyAt(fd, end, line, path, reason);
    if (ok && ::ftruncate(fd, static_cast<off_t>(end + line.size())) != 0) {
        *reason = systemError(errno);
        ok = false;
    }
    ok = ok && SyncFile(fd, path, false, reason);
    ::close(fd);
    return ok;
}

// A file or folder the system would not let be written: starting again
// changes nothing until it is made writable.
bool writeRefused(const QString& reason) {
    return reason == systemError(EACCES) || reason == systemError(EPERM) ||
           reason == systemError(EROFS) || IsDataFileRefusal(reason);
}

// What helps when a take-back could not write a file for reason.
QString whatHelps(const QString& reason) {
    if (!writeRefused(reason))
        return QString();
    return QStringLiteral("Make the file (and its folder) writable, or restore the data folder "
                          "from the latest backup.  ");
}

// Where the box after a failed take-back says the posting will be taken back.
QString whenTakenBack(const AppContext& ctx, const QString& folder, const QString& reason) {
    if (writeRefused(reason))
        return whatHelps(reason) +
               (isCurrentFolder(ctx, folder)
                    ? QStringLiteral("Brelvano takes the posting back at its next start.")
                    : QStringLiteral("Brelvano takes the posting back when the year and "
                                     "location of ") +
                          QDir::toNativeSeparators(folder) + QStringLiteral(" are next opened."));
    if (isCurrentFolder(ctx, folder))
        return QStringLiteral("Brelvano will take the posting back when it starts again.");
    return QStringLiteral("Brelvano will take the posting back when the year and location of ") +
           QDir::toNativeSeparators(folder) + QStringLiteral(" are opened again.");
}

void reportNotPutBack(AppContext& ctx, const QString& path, const QString& reason,
                      const QString& folder) {
    ctx.dialogs().message(MessageSpec{QStringLiteral("Data File Problem"),
                                      FileProblemText(QStringLiteral("put back"), path, reason) +
                                          CrLf + CrLf + whenTakenBack(ctx, folder, reason),
                                      Icon::Critical, Buttons::OK, 1, true});
}

} // namespace journal

using namespace journal;

// --- recovery ------------------------------------------------------------------------

namespace {

bool within(const QString& path, const QString& folder) {
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// The first file of the journal that is not inside its own year-and-location
// folder nor a file of the data folder itself (after links are followed).
QString outsideFile(const AppContext& ctx, const QString& folder, const PostingJournalText& j) {
    const QString own = RealPlace(folder);
    QString root = ctx.state.folders.DataRoot;
    if (root.isEmpty())
        root = QDir::cleanPath(folder + QStringLiteral("/../.."));
    root = RealPlace(root);
    auto inside = [&](const QString& path) {
        const QString real = RealPlace(path);
        return !real.isEmpty() &&
               (within(real, own) || (!root.isEmpty() && QFileInfo(real).path() == root));
    };
    for (const Image& im : j.images) {
        if (!inside(im.path))
            return im.path;
        if (im.kind == Image::Kept && !inside(im.kept))
            return im.kept;
    }
    for (const auto& h : j.held) {
        if (!inside(h.path))
            return h.path;
    }
    return QString();
}

// The file that is not as the journal's last fingerprint noted it; empty
// when all are (or there is no fingerprint).
QString changedSinceHeld(const PostingJournalText& j) {
    if (!j.hasHeld)
        return QString();
    const auto now = fingerprintOf(j.images);
    QHash<QString, const PostingJournalText::Held*> byPath;
    for (const auto& h : now)
        byPath.insert(h.path, &h);
    for (const auto& h : j.held) {
        const auto* n = byPath.value(h.path);
        if (!n || n->exists != h.exists || n->length != h.length || n->sum != h.sum)
            return h.path;
    }
    if (now.size() != j.held.size())
        return now.front().path;
    const auto made = madeFingerprintOf(j.images);
    for (const auto& h : j.made) {
        const auto it =
            std::find_if(made.begin(), made.end(), [&](const auto& n) { return n.path == h.path; });
        if (it == made.end() || it->exists != h.exists || it->length != h.length ||
            it->sum != h.sum)
            return h.path;
    }
    return QString();
}

// The first file of the journal (or the folder of one it removes) that the
// system will not let be written now, and why; empty when there is none.
std::pair<QString, QString> unwritableFile(const PostingJournalText& j) {
    QSet<QString> seen;
    for (const Image& im : j.images) {
        if (seen.contains(im.path))
            continue;
        seen.insert(im.path);
        QString reason;
        if (exists(im.path)) {
            const int fd = OpenDataFile(im.path, O_WRONLY, &reason);
            if (fd >= 0)
                ::close(fd);
            else if (writeRefused(reason))
                return {im.path, reason};
        }
        const QString folder = QFileInfo(im.path).absolutePath();
        if (!im.existed && exists(im.path) && ::access(native(folder).constData(), W_OK) != 0 &&
            writeRefused(reason = systemError(errno)))
            return {folder, reason};
    }
    return {};
}

// The journal of a folder read and checked: what it holds, or why it cannot
// be used (refusal not empty).
struct CheckedJournal {
    PostingJournalText text;
    QString refusal;
};

CheckedJournal checkJournal(const AppContext& ctx, const QString& folder, const QString& path) {
    CheckedJournal out;
    // Through the opener: what is no plain file (a named pipe) is not waited on.
    QString why;
    const std::optional<QByteArray> data = ReadDataFileBytes(path, &why);
    if (!data) {
        out.refusal = QStringLiteral("It cannot be read (") + why + QStringLiteral(").");
        return out;
    }
    out.text = ParsePostingJournal(folder, *data);
    if (!out.text.problem.isEmpty()) {
        out.refusal =
            QStringLiteral("Part of it cannot be read: ") + out.text.problem + QStringLiteral(".");
        return out;
    }
    const QString outside = outsideFile(ctx, folder, out.text);
    if (!outside.isEmpty()) {
        out.refusal = QStringLiteral("It names a file outside its year and location and the data "
                                     "folder:") +
                      CrLf + CrLf + QDir::toNativeSeparators(outside);
        return out;
    }
    const QString changed = changedSinceHeld(out.text);
    if (!changed.isEmpty())
        out.refusal = QStringLiteral("This file was changed after the posting was stopped, so "
                                     "taking the posting back would undo that change:") +
                      CrLf + CrLf + QDir::toNativeSeparators(changed);
    return out;
}

// A journal that cannot be used: kept, nothing changed, the user told why and what to do.
void refuseJournal(AppContext& ctx, const QString& folder, const QString& journal,
                   const CheckedJournal& checked) {
    QString text = QStringLiteral("Brelvano cannot take back the unfinished posting kept in") +
                   CrLf + CrLf + QDir::toNativeSeparators(journal) + CrLf + CrLf + checked.refusal;
    if (!checked.text.account.isEmpty())
        text += CrLf + CrLf + QStringLiteral("It was posting ") + checked.text.account +
                QStringLiteral(".");
    text += CrLf + CrLf + QStringLiteral("Nothing was changed.  No posting can be made in ") +
            placeOf(ctx, folder) +
            QStringLiteral(" until this is resolved: restore the data folder from the latest "
                           "backup, or ask your support person to look at the journal.");
    ctx.dialogs().message(MessageSpec{QStringLiteral("Posting Journal Problem"), text,
                                      Icon::Critical, Buttons::OK, 1, true});
}

// The journal left in folder, if any, taken back (see RecoverPostings).
// goingOn: the posting about to begin there, when one met the journal.
Flow recoverIn(AppContext& ctx, const QString& folder, const QString& goingOn = QString()) {
    const QString path = Posting::JournalPath(folder);
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return Flow::Continue;
    const CheckedJournal checked = checkJournal(ctx, folder, path);
    if (!checked.refusal.isEmpty()) {
        refuseJournal(ctx, folder, path, checked);
        return Flow::Continue;
    }
    const PostingJournalText& journal = checked.text;
    NoteFileEvent(FileEventKind::Begin, path);
    PendingSyncs written;
    QString reason;
    QString failedPath = undoImages(journal.images, written, &reason);
    QString operation = QStringLiteral("take back an unfinished posting in");
    if (failedPath.isEmpty()) {
        failedPath = written.makeDurable(&reason);
        operation = DurableOperation;
    }
    if (!failedPath.isEmpty()) {
        // Kept for the next try, with the files noted as they are now.
        QString why;
        const bool held = HoldJournal(path, folder, journal.images, &why);
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Data File Problem"),
            FileProblemText(operation, failedPath, reason) + CrLf + CrLf +
                (held ? QStringLiteral("No posting can be made in ") + placeOf(ctx, folder) +
                            QStringLiteral(" until it is taken back.  ") + whatHelps(reason) +
                            QStringLiteral("Brelvano tries again when it starts.")
                      : QStringLiteral("Free some space on the disk, then start Brelvano "
                                       "again.")),
            Icon::Critical, Buttons::OK, 1, true});
        return held ? Flow::Continue : Flow::EndProgram;
    }
    if (!removeIfThere(path, &reason)) {
        // Put back, but kept: noted as the files are now, so that it only
        // puts the same bytes back again.
        QString why;
        const bool held = HoldJournal(path, folder, journal.images, &why);
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Data File Problem"),
            FileProblemText(QStringLiteral("delete"), path, reason) + CrLf + CrLf +
                (held
                     ? QStringLiteral("The unfinished posting has been taken back, but no "
                                      "posting can be made in ") +
                           placeOf(ctx, folder) + QStringLiteral(" until this file can be deleted.")
                     : QStringLiteral("Free some space on the disk, then start Brelvano "
                                      "again.")),
            Icon::Critical, Buttons::OK, 1, true});
        return held ? Flow::Continue : Flow::EndProgram;
    }
    if (!SyncFolder(folder, &reason))
        ReportFileProblem(ctx, DurableOperation, folder, reason);
    const QString account =
        journal.account.isEmpty() ? QStringLiteral("an account") : journal.account;
    QString next = QStringLiteral("Please post it again.");
    if (!goingOn.isEmpty())
        next = goingOn == journal.account ? QStringLiteral("Brelvano now posts it again.")
                                          : next + QStringLiteral("  Brelvano now goes on with ") +
                                                goingOn + QStringLiteral(".");
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Posting Taken Back"),
        QStringLiteral("Brelvano was stopped while it was posting ") + account +
            QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("That posting has been taken back, so the ledger and the balances "
                           "agree.  ") +
            next,
        Icon::Exclamation, Buttons::OK, 1, true});
    return Flow::Continue;
}

// The same location of the other years: the balance transfer and the data
// options of this year write there.
QStringList yearEndFolders(const ProgramState& st) {
    QStringList out;
    const QString own = QDir::cleanPath(st.folders.YearStudioFolder);
    for (const QString& year : st.config.YearList) {
        if (year.isEmpty() || year.compare(st.folders.CurrentYear, Qt::CaseInsensitive) == 0 ||
            year.compare(PracticeYear, Qt::CaseInsensitive) == 0)
            continue;
        const QString folder = YearLocationFolderOf(st, year, st.folders.CurrentLocation);
        if (!folder.isEmpty() && QDir::cleanPath(folder) != own && !out.contains(folder))
            out << folder;
    }
    return out;
}

} // namespace

Flow RecoverPostings(AppContext& ctx) {
    if (recoverIn(ctx, ctx.state.folders.YearStudioFolder) == Flow::EndProgram)
        return Flow::EndProgram;
    // A year-end posting stopped here keeps its journal in the year it wrote.
    // Nothing of that year is in use: what could not be noted there is said,
    // and this year goes on.
    for (const QString& folder : yearEndFolders(ctx.state))
        recoverIn(ctx, folder);
    return Flow::Continue;
}

bool TakeBackBeforePosting(AppContext& ctx, const QString& folder, const QString& account) {
    const QString path = Posting::JournalPath(folder);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!isCurrentFolder(ctx, folder)) {
        // No file of that folder is open: taken back now, as at a start.
        recoverIn(ctx, folder, account);
        const QFileInfo after(path);
        return !after.exists() && !after.isSymLink();
    }
    // This year's files are in use: what the windows hold was read with the
    // posting in place, so it is taken back only at the next start. Left here,
    // it was refused or could not be put back then.
    const CheckedJournal checked = checkJournal(ctx, folder, path);
    if (!checked.refusal.isEmpty()) {
        refuseJournal(ctx, folder, path, checked);
        return false;
    }
    // A take-back that failed at the start: starting again helps only once
    // the file it could not write can be written.
    if (const auto [file, reason] = unwritableFile(checked.text); !file.isEmpty()) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Data File Problem"),
            FileProblemText(QStringLiteral("write"), file, reason) + CrLf + CrLf +
                QStringLiteral("An unfinished posting in ") + placeOf(ctx, folder) +
                QStringLiteral(" cannot be taken back while this file cannot be written, and no "
                               "posting can be made there until it is.  ") +
                whatHelps(reason) +
                QStringLiteral("Brelvano takes the posting back at its next start."),
            Icon::Critical, Buttons::OK, 1, true});
        return false;
    }
    ReportFileProblem(ctx, QStringLiteral("begin a posting beside the unfinished one in"), path,
                      QStringLiteral("Brelvano takes the unfinished posting back when it starts: "
                                     "start Brelvano again, then make this posting"));
    return false;
}

} // namespace bv
