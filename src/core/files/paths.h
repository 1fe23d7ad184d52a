#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QFileDevice;

namespace bv {

// File and folder names in the data and program folders are matched ignoring
// letter case: the existing entry's spelling wins, a new one gets the given spelling.
QString resolveCase(const QString& folder, const QString& name);
// The same for several names of one folder, in their order, with at most one
// reading of the folder. knownMissing: the caller found none of them spelled
// as given, so they are not asked about again.
QStringList resolveCases(const QString& folder, const QStringList& names,
                         bool knownMissing = false);
// Joins a folder and a relative path of several parts, resolving case at each step.
QString resolvePath(const QString& folder, const QString& relative);
bool pathExists(const QString& path);
bool folderExists(const QString& path);

// Writes a whole file through a temporary file, flushed and renamed over the old one,
// so that a crash leaves the old file or the new one, never half of each. Any
// failed write or flush cancels the rename: the old file stays as it was.
// ownerOnly: created readable by the owner only (passwords, card, bank, mail settings).
bool replaceFileAtomically(const QString& path, const QByteArray& data, bool ownerOnly = false,
                           QString* error = nullptr);
// The same, and the file's folder synced after the rename: a small file whose
// old bytes must never come back after a power cut (the numbers file, the
// password file) is on the disk, entry and all, when this returns true.
// replaced: the new file took the old one's place, also when the sync of its
// folder then failed (false returned: it may not outlive a power cut).
bool replaceFileDurably(const QString& path, const QByteArray& data, bool ownerOnly = false,
                        QString* error = nullptr, bool* replaced = nullptr);

class PendingSyncs;

// Whole files replaced in one pass, each as replaceFileAtomically replaces one
// but made durable together: write() puts the bytes in a temporary file
// beside the file (its name and ".tmp"), written whole but not synced;
// commit() makes every temporary file durable at once, with a few syncs
// whatever their number, then renames each over its file in the order
// written. A crash leaves each file old or new, never half of each. The
// temporary files not committed are removed with the batch.
class WholeFileBatch {
public:
    WholeFileBatch() = default;
    ~WholeFileBatch();
    WholeFileBatch(const WholeFileBatch&) = delete;
    WholeFileBatch& operator=(const WholeFileBatch&) = delete;

    // False, with the system's reason, when the temporary file could not be
    // written whole: it is removed, and the file stays as it was.
    bool write(const QString& path, const QByteArray& data, QString* error = nullptr);
    // How many files took their new bytes, counted from the first written;
    // each one's new entry is noted in renamed, for the sync of its folder.
    // Fewer than were written when a sync or a rename failed: failedPath and
    // error say which file and why, and the temporary files of that one and
    // of the later ones are removed.
    int commit(PendingSyncs& renamed, QString* failedPath, QString* error);
    // Every temporary file removed; the files stay as they were.
    void discard();

private:
    struct Item {
        QString path;
        QString temp;
    };
    std::vector<Item> items_;
};

// Writes all of data at the open file's position. Every write of the file layer
// goes through here. A short write is taken up again, so that a failure carries
// the system's own reason ("No space left on device"), never "Unknown error".
bool writeFully(QFileDevice& file, const QByteArray& data, QString* error = nullptr);
// The same at a position of an open descriptor (pwrite): nothing is held in a
// buffer of the program, so nothing can reach the file after the call returns.
// path names the file in the test log. Under DiskFullAfter only the bytes past
// the file's end need room, as on a real disk.
bool writeFullyAt(int fd, qint64 offset, const QByteArray& data, const QString& path,
                  QString* error = nullptr);

// Copies a plain file whole, replacing the target: written through writeFully,
// flushed to the disc and its size checked against the source; the copy is
// readable by the owner only. A failure leaves no target behind and names the
// system's reason.
bool copyFileWhole(const QString& from, const QString& to, QString* error = nullptr);

// Appends data to a file, cutting the file back to its old length when the
// write fails, so that no partial line is left behind.
bool appendToFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// Files holding card or bank numbers (the card file, EFTRec.dat, the
// processor upload files and their copies) are the owner's alone: whichever
// code opens one first makes it so, since a file copied in or left by an
// older version may carry wider rights. Nothing for a path that is not a plain
// file (a link is left alone, its target is not ours to change).
void KeepOwnerOnly(const QString& path);

// The school's data is for the office account alone: both programs call this
// first, so every file and folder they make is readable by the owner only.
void UsePrivateFileMask();

// For tests: while one lives, writes through writeFully fail as on a full disk
// once the given number of further bytes has been written.
class DiskFullAfter {
public:
    explicit DiskFullAfter(qint64 bytes);
    ~DiskFullAfter();
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    qint64 previous_;
};

} // namespace bv
