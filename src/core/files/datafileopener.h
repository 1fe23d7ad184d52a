#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <optional>

class QFile;

namespace bv {

// Every data file is opened here. A file named inside the data folder whose
// real place (its links followed) is outside it, a symbolic link leading out
// of the folder, is neither read nor written: writing through it would change
// a file of the user's that the program does not own. The data folder itself
// may be a link, or lie inside a linked folder: only where a file leads from
// it counts. Paths outside the data folder (the program folder) pass as they are.

// The data folder of the run; set where the program takes it from its settings.
void SetDataFolder(const QString& folder);

// Where path really is: its links followed, also where it (or some of its
// folders) is not there yet, or is a link to a file not made yet; empty when
// that cannot be told (a loop of links, a folder that cannot be read).
QString RealPlace(const QString& path);

// Why path may not be opened as a data file; empty when it may: a link
// leading out of the data folder, or a name that is not a plain file (see
// NotAPlainFile).
QString DataFileRefusal(const QString& path);
// Whether a reason given for a failed open is that refusal.
bool IsDataFileRefusal(const QString& reason);
// Whether a data file is there and may be read, asked of its name alone
// (nothing is opened): false with the reason as an open for reading would
// give it, errno ENOENT (and no reason) when nothing is there; size: its length.
bool DataFileReadable(const QString& path, QString* reason, qint64* size = nullptr);
// What a name is when it is no plain file, asked of the name alone so that
// nothing waits on it (a named pipe with no writer would hold the open for
// good): "it is a folder, not a file", "it is a named pipe, not a file", "it
// is a device, not a file", "it is a link to <where>, which is not there".
// Empty for a plain file (its links followed) and for nothing at all.
QString NotAPlainFile(const QString& path);
// Whether a reason is one of those.
bool IsNotAPlainFile(const QString& reason);

// open(2) of a data file through the check; -1 with the reason when it is
// refused or fails. size, when given, is the length of the file opened.
int OpenDataFile(const QString& path, int flags, QString* reason, int mode = 0666,
                 qint64* size = nullptr);
// QFile::open of a data file through the check; false with the reason.
bool OpenDataFile(QFile& file, QIODevice::OpenMode mode, QString* reason = nullptr,
                  qint64* size = nullptr);
// A data file's bytes read through the opener with one open, unchecked
// (ReadDataFile checks them too); nullopt with the reason (a refusal of the
// opener, or the system's).
std::optional<QByteArray> ReadDataFileBytes(const QString& path, QString* reason = nullptr);
// The whole of a data file already opened through the opener, read from its
// start with positional reads (the descriptor's place is left as it was);
// size: its length as known, read on to the end should it have grown.
std::optional<QByteArray> ReadOpenDataFile(int fd, qint64 size, QString* reason = nullptr);

// Deletes a data file (a link: the link, never what it leads to); true when
// it is gone or was never there, else false with the reason.
bool RemoveDataFile(const QString& path, QString* reason);

// Why the system will not let files be written in a folder (read-only
// media, no rights: its own words); empty when it will.
QString FolderWriteRefusal(const QString& folder);

// Tests: while one lives, every open of path (reading too) fails with the
// system's reason for code (EACCES: a file of mode 000, which the tests,
// running as root, could read all the same).
class DataFileRefusesOpening {
public:
    DataFileRefusesOpening(const QString& path, int code);
    ~DataFileRefusesOpening();
    DataFileRefusesOpening(const DataFileRefusesOpening&) = delete;
    DataFileRefusesOpening& operator=(const DataFileRefusesOpening&) = delete;
};

// Tests: while one lives, every open of path for writing (and its removal,
// or, of a folder, writing in it) fails with the
// system's reason for code (EACCES: a read-only file), as the disk would.
class DataFileRefusesWrites {
public:
    DataFileRefusesWrites(const QString& path, int code);
    ~DataFileRefusesWrites();
    DataFileRefusesWrites(const DataFileRefusesWrites&) = delete;
    DataFileRefusesWrites& operator=(const DataFileRefusesWrites&) = delete;
};

} // namespace bv
