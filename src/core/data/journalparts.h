#pragma once

// What the posting journal (postingjournal.cpp) and its take-back
// (journaltakeback.cpp) share; not for other code.

#include "core/data/postingjournal.h"
#include "core/files/filesync.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace bv::journal {

QString systemError(int code);
QByteArray native(const QString& path);
// The length of a file; -1 when there is none.
qint64 sizeOf(const QString& path);
bool exists(const QString& path);
// Reads from offset up to length bytes (fewer at the end of the file).
bool readAt(int fd, qint64 offset, qint64 length, QByteArray& out, QString* reason);
QByteArray checksum(QByteArrayView line);
// A journal line: the fields, a tab and their checksum.
QByteArray journalLine(const QByteArray& body);
// Paths are written relative to the journal's folder.
QByteArray encodePath(const QString& folder, const QString& path);
bool removeIfThere(const QString& path, QString* reason);

bool isCurrentFolder(const AppContext& ctx, const QString& folder);
// Where a journal's postings wait, as a box says it.
QString placeOf(const AppContext& ctx, const QString& folder);
extern const QString DurableOperation;

// --- the take-back (journaltakeback.cpp) ---

// Puts the files back as the images say, last change first, unsynced: every
// file written is noted in written. A file already as its image says is not
// written (a file the posting never changed may be read-only). The first
// file that could not be put back, with the reason; empty when all were.
QString undoImages(const std::vector<Posting::Image>& images, PendingSyncs& written,
                   QString* reason);
// Appends the fingerprint of the files the images name to the journal at
// path, synced; with it, of each file the images found absent, all its bytes
// (a file the posting made is taken away only while it holds them).
bool HoldJournal(const QString& path, const QString& folder,
                 const std::vector<Posting::Image>& images, QString* reason);
// The box after a posting that could not be put back.
void reportNotPutBack(AppContext& ctx, const QString& path, const QString& reason,
                      const QString& folder);

} // namespace bv::journal
