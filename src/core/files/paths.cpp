/*
 * Writes, copies, replaces and appends to data files, and finds files whose names differ from the
 * asked spelling only in case. The writers go through writeFully, or writeFullyAt for a given
 * offset, which report a short write as a failure and share the simulated disk limit. Whole files
 * are replaced by way of a temporary file and a rename, one at a time or as a batch. A batch is
 * filled with write, then placed with commit; whatever is left over is deleted by discard.
 */
#include "core/files/paths.h"

#include "core/files/datafileopener.h"
#include "core/files/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bv {

namespace {
// Bytes the test seam lets through before the disk is full; -1 = no limit.
qint64 diskSpaceLeft = -1;

QString systemErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}
} // namespace

// Links are left alone because changing the rights would reach the file they point to.
void KeepOwnerOnly(const QString& path) {
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return;
    // Qt reports the current user's rights beside the owner's. Without masking them out, a file
    // already at owner read and write would not compare equal and would be changed each time.
    const auto rights = info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                               QFileDevice::ExeUser);
    if (rights != ownerOnly)
        QFile::setPermissions(path, ownerOnly);
}

// The mask holds for the whole process and affects files created afterwards: one asked for with
// mode 0666 gets 0600.
void UsePrivateFileMask() {
    ::umask(S_IRWXG | S_IRWXO);
}

// Nested limits work as long as they end in reverse order, since each puts back the one it found.
DiskFullAfter::DiskFullAfter(qint64 bytes) : previous_(diskSpaceLeft) {
    diskSpaceLeft = bytes;
}
DiskFullAfter::~DiskFullAfter() {
    diskSpaceLeft = previous_;
}

// Keeps writing until all the data is out, since one write may take only part of it. On failure
// the bytes already written stay in the file, and the caller has to remove them or cut them off.
bool writeFully(QFileDevice& file, const QByteArray& data, QString* error) {
    qint64 done = 0;
    while (done < data.size()) {
        qint64 chunk = data.size() - done;
        // With 100 bytes to write and 60 left, the first pass writes 60; the second is cut to 0
        // bytes and fails with ENOSPC. Data that fits exactly passes.
        const bool limited = diskSpaceLeft >= 0 && chunk > diskSpaceLeft;
        if (limited)
            chunk = diskSpaceLeft;
        const qint64 n = chunk > 0 ? file.write(data.constData() + done, chunk) : 0;
        if (n > 0) {
            done += n;
            if (diskSpaceLeft >= 0)
                diskSpaceLeft -= n;
            continue;
        }
        // A partial write has changed the file too, so it is reported before failing.
        if (done > 0)
            NoteFileEvent(FileEventKind::Write, file.fileName(), file.handle());
        if (error) {
            if (limited)
                *error = systemErrorText(ENOSPC);
            else if (file.error() != QFileDevice::NoError)
                *error = file.errorString();
            else
                *error = systemErrorText(EIO);
        }
        return false;
    }
    NoteFileEvent(FileEventKind::Write, file.fileName(), file.handle());
    return true;
}

// Writes at a given offset without moving the descriptor's file position. As in writeFully, a
// failure may leave the first part of the data written.
bool writeFullyAt(int fd, qint64 offset, const QByteArray& data, const QString& path,
                  QString* error) {
    // The seam's full disk refuses only bytes that need new room: those past
    // the file's end. Bytes written over bytes already there pass. Without
    // the seam the length is not needed: no stat per write.
    struct stat st {};
    qint64 size = diskSpaceLeft >= 0 && ::fstat(fd, &st) == 0 ? static_cast<qint64>(st.st_size) : 0;
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 at = offset + done;
        qint64 chunk = data.size() - done;
        bool limited = false;
        if (diskSpaceLeft >= 0) {
            // With a size of 100, 5 bytes left and 30 bytes to write at 90, the room is 10 + 5 =
            // 15. After that write the file has grown by 5, nothing is left, and the next pass
            // fails at 105.
            const qint64 room = std::max<qint64>(0, size - at) + diskSpaceLeft;
            if (chunk > room) {
                chunk = room;
                limited = true;
            }
        }
        const ssize_t n = chunk > 0 ? ::pwrite(fd, data.constData() + done,
                                               static_cast<size_t>(chunk), static_cast<off_t>(at))
                                    : 0;
        if (n > 0) {
            done += n;
            // Only bytes past both the old end and the start of this write use up space, so a gap
            // skipped beyond the end costs nothing.
            const qint64 grown = std::max<qint64>(0, at + n - std::max(size, at));
            if (diskSpaceLeft >= 0)
                diskSpaceLeft -= grown;
            size = std::max(size, at + n);
            continue;
        }
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // The code is saved before NoteFileEvent runs, as calls made there could change errno. A
        // write of 0 bytes sets no errno and counts as EIO.
        const int code = limited ? ENOSPC : n < 0 ? errno : EIO;
        if (done > 0)
            NoteFileEvent(FileEventKind::Write, path, fd);
        if (error)
            *error = systemErrorText(code);
        return false;
    }
    NoteFileEvent(FileEventKind::Write, path, fd);
    return true;
}

// An existing target is deleted before copying starts, so a copy that fails later leaves no file
// under that name, neither the old one nor a part of the new.
bool copyFileWhole(const QString& from, const QString& to, QString* error) {
    QFile in(from);
    if (!OpenDataFile(in, QIODevice::ReadOnly, error))
        return false;
    if (const QString refusal = DataFileRefusal(to); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QFile out(to);
    // Removing it makes the open below create a new file instead of truncating the existing one in
    // place.
    if (out.exists() && !out.remove()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    // The rights are narrowed before the first byte of data is written.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString failure;
    bool ok = true;
    constexpr qint64 chunk = 1 << 20;
    while (ok && !in.atEnd()) {
        const QByteArray data = in.read(chunk);
        // An empty read alone does not tell an error from the end of the file, so the error state
        // is checked as well.
        if (data.isEmpty() && in.error() != QFileDevice::NoError) {
            failure = in.errorString();
            ok = false;
        } else {
            ok = writeFully(out, data, &failure);
        }
    }
    if (ok && !out.flush()) {
        failure = out.errorString();
        ok = false;
    }
    if (ok && !SyncFile(out.handle(), to, true, &failure))
        ok = false;
    // Catches a source whose length no longer matches what was copied, for instance because it
    // changed meanwhile.
    if (ok && out.size() != in.size()) {
        failure = QStringLiteral("the copy holds %1 bytes of %2").arg(out.size()).arg(in.size());
        ok = false;
    }
    out.close();
    if (!ok) {
        out.remove();
        if (error)
            *error = failure;
    }
    return ok;
}

// A batch dropped without a commit leaves its targets as they were and deletes its temporary
// files.
WholeFileBatch::~WholeFileBatch() {
    discard();
}

// Only the temporary file is written here; the target changes in commit.
bool WholeFileBatch::write(const QString& path, const QByteArray& data, QString* error) {
    // The temporary file stands beside its target, because a rename cannot cross file systems.
    const QString temp = path + QStringLiteral(".tmp");
    if (const QString refusal = DataFileRefusal(path); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QFile f(temp);
    if (!OpenDataFile(f, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                      error))
        return false;
    QString failure;
    bool ok = writeFully(f, data, &failure);
    if (ok && !f.flush()) {
        failure = f.errorString();
        ok = false;
    }
    f.close();
    if (!ok) {
        f.remove();
        if (error)
            *error = failure;
        return false;
    }
    // Writing a path again has already replaced the contents of its temporary file. A second item
    // would make commit rename the same file twice, and the second rename would fail.
    const bool known =
        std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.path == path; });
    if (!known)
        items_.push_back({path, temp});
    return true;
}

// Returns how many files took their names. On a failure failedPath and error are written without a
// null check, so both must be given. The renames are only recorded in renamed; making them durable
// is left to the caller.
int WholeFileBatch::commit(PendingSyncs& renamed, QString* failedPath, QString* error) {
    // Every new file's bytes on the disk before any takes its name.
    PendingSyncs temps;
    for (const Item& i : items_)
        temps.data(i.temp);
    QString reason;
    const QString unsynced = temps.makeDurable(&reason);
    if (!unsynced.isEmpty()) {
        // The sync reports the temporary name, while the caller knows the file by its target.
        const auto it = std::find_if(items_.begin(), items_.end(),
                                     [&](const Item& i) { return i.temp == unsynced; });
        *failedPath = it != items_.end() ? it->path : unsynced;
        *error = reason;
        discard();
        return 0;
    }
    int placed = 0;
    for (const Item& i : items_) {
        // The rename replaces an existing target in one step. The first failure ends the loop, and
        // files placed before it keep their new contents.
        if (std::rename(QFile::encodeName(i.temp).constData(),
                        QFile::encodeName(i.path).constData()) != 0) {
            *failedPath = i.path;
            *error = systemErrorText(errno);
            break;
        }
        NoteFileEvent(FileEventKind::Rename, i.path, -1, i.temp);
        renamed.entry(i.path);
        ++placed;
    }
    // Placed items no longer have a temporary file. If the second of three fails, the first is
    // dropped here, discard deletes the other two temporary files, and 1 is returned.
    items_.erase(items_.begin(), items_.begin() + placed);
    discard();
    return placed;
}

void WholeFileBatch::discard() {
    for (const Item& i : items_)
        QFile::remove(i.temp);
    items_.clear();
}

bool appendToFile(const QString& path, const QByteArray& data, QString* error) {
    QFile f(path);
    if (!OpenDataFile(f, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, error))
        return false;
    // The old length is taken before writing so that a failed append can be cut back to it,
    // leaving no partial record at the end.
    const qint64 before = f.size();
    if (!writeFully(f, data, error)) {
        f.resize(before);
        return false;
    }
    return true;
}

// Returns one path for each name, in the order asked. An exact spelling that exists is taken at
// once, unless knownMissing skips that check and leaves every name to the listing.
QStringList resolveCases(const QString& folder, const QStringList& names, bool knownMissing) {
    QDir dir(folder);
    QStringList paths;
    struct Missing {
        qsizetype at;      // in paths
        QByteArray wanted; // as the file system spells it
        bool ascii;
        QString found;
    };
    const auto ascii = [](const char* text) {
        for (; *text; ++text)
            if (static_cast<unsigned char>(*text) >= 0x80)
                return false;
        return true;
    };
    std::vector<Missing> missing;
    for (const QString& name : names) {
        paths << dir.filePath(name);
        if (knownMissing || !QFileInfo::exists(paths.last())) {
            const QByteArray wanted = QFile::encodeName(name);
            missing.push_back({paths.size() - 1, wanted, ascii(wanted.constData()), QString()});
        }
    }
    // A year folder holds a ledger per account: its names are read in one
    // pass for all the names asked, neither sorted nor looked at one by one.
    DIR* listing = missing.empty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
    // With nothing to look for, or a folder that cannot be listed, the paths stay as asked.
    if (!listing)
        return paths;
    while (const dirent* entry = ::readdir(listing)) {
        const char* n = entry->d_name;
        if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0)
            continue;
        const bool entryAscii = ascii(n);
        for (Missing& m : missing) {
            QString e;
            // Bytes are compared directly only when both names are ASCII; others are decoded
            // first, so that Qt can fold the case of letters such as "É".
            if (m.ascii && entryAscii) {
                if (::strcasecmp(n, m.wanted.constData()) != 0)
                    continue;
                e = QString::fromLatin1(n);
            } else {
                e = QFile::decodeName(n);
                if (e.compare(names[m.at], Qt::CaseInsensitive) != 0)
                    continue;
            }
            // Of several spellings the first in name order, as a sorted listing gives it.
            if (m.found.isEmpty() || e < m.found)
                m.found = e;
        }
    }
    ::closedir(listing);
    for (const Missing& m : missing) {
        // A name without a match keeps the asked spelling, which is then the path for creating the
        // file.
        if (!m.found.isEmpty())
            paths[m.at] = dir.filePath(m.found);
    }
    return paths;
}

QString resolveCase(const QString& folder, const QString& name) {
    return resolveCases(folder, {name}).constFirst();
}

// Resolves one part at a time, because each folder's real spelling must be known before it can be
// listed. Backslashes count as separators, and empty parts are skipped, so a leading or doubled
// separator adds nothing.
QString resolvePath(const QString& folder, const QString& relative) {
    QString current = folder;
    const auto parts = QString(relative)
                           .replace(QLatin1Char('\\'), QLatin1Char('/'))
                           .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : parts)
        current = resolveCase(current, p);
    return current;
}

// A link whose target is gone counts as not existing.
bool pathExists(const QString& path) {
    return QFileInfo::exists(path);
}
bool folderExists(const QString& path) {
    return QFileInfo(path).isDir();
}

bool replaceFileAtomically(const QString& path, const QByteArray& data, bool ownerOnly,
                           QString* error) {
    // The new file takes the place of the old one's real file: through a link
    // leading out of the data folder that would be a file of the user's.
    if (const QString refusal = DataFileRefusal(path); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QSaveFile f(path);
    // Unbuffered: every byte reaches the system in writeFully, where a failure is seen.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Set while the file is still empty and under its temporary name, so the data does not appear
    // with wider rights.
    if (ownerOnly)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString failure;
    bool ok = writeFully(f, data, &failure);
    if (ok && (!f.flush() || f.error() != QFileDevice::NoError)) {
        failure = f.errorString();
        ok = false;
    }
    if (!ok) {
        // The old file stays; the temporary one is removed with f.
        f.cancelWriting();
        if (error)
            *error = failure;
        return false;
    }
    // The new contents take the name only here, after every byte was written and flushed.
    return CommitSaveFile(f, error);
}

// A false result can mean two things, which replaced tells apart: the old file is still there, or
// the new one is in place but syncing its folder failed.
bool replaceFileDurably(const QString& path, const QByteArray& data, bool ownerOnly,
                        QString* error, bool* replaced) {
    const bool placed = replaceFileAtomically(path, data, ownerOnly, error);
    if (replaced)
        *replaced = placed;
    return placed && SyncFolder(QFileInfo(path).absolutePath(), error);
}

} // namespace bv
