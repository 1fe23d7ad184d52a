#include "core/data/postingjournal.h"

#include "core/data/journalparts.h"
#include "core/data/yearfolders.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/filesync.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/paths.h"
#include "core/files/wholerecords.h"
#include "core/messagebox.h"
#include "core/settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace bv {

using Image = Posting::Image;

namespace journal {

const QByteArray JournalHeader = "BRELVANO POSTING";

// Set while a Posting writes: the watch of the tests lets those writes pass.
int postingWrites = 0;
int directWrites = 0;
// Postings and runs open now: one at a time.
int openPostings = 0;

struct PostingWriteScope {
    PostingWriteScope() { ++postingWrites; }
    ~PostingWriteScope() { --postingWrites; }
};

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The length of a file; -1 when there is none.
qint64 sizeOf(const QString& path) {
    struct stat s {};
    return ::stat(native(path).constData(), &s) == 0 ? static_cast<qint64>(s.st_size) : -1;
}

bool exists(const QString& path) {
    return sizeOf(path) >= 0;
}

// The second name a file replaced whole is kept under until its posting ends.
QString keptName(const QString& path) {
    return path + QStringLiteral(".KEPT");
}

// Reads from offset up to length bytes (fewer at the end of the file).
bool readAt(int fd, qint64 offset, qint64 length, QByteArray& out, QString* reason) {
    out.resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out.data() + done, static_cast<size_t>(length - done),
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = systemError(errno);
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    out.truncate(done);
    return true;
}

// Fills in what an image needs from the file as it is now: its length and
// existence, the bytes of a region (none past the end: the length undoes
// those), or the whole contents. A region is read through readFd when given
// (the file open already, for many regions of it). False with the reason
// when it cannot be read.
bool TakeImage(Image& im, qint64 length, QString* reason, int readFd = -1) {
    if (im.kind == Image::Bytes && readFd >= 0)
        return readAt(readFd, im.offset, length, im.bytes, reason);
    if (im.kind == Image::File) {
        struct stat s {};
        if ((readFd >= 0 ? ::fstat(readFd, &s) : ::stat(native(im.path).constData(), &s)) == 0) {
            im.existed = true;
            im.length = static_cast<qint64>(s.st_size);
            return true;
        }
        if (errno != ENOENT) {
            *reason = systemError(errno);
            return false;
        }
        im.existed = false;
        im.length = 0;
        return true;
    }
    const int fd = OpenDataFile(im.path, O_RDONLY, reason);
    if (fd < 0) {
        if (errno != ENOENT)
            return false;
        im.existed = false;
        im.bytes.clear();
        return true;
    }
    bool ok = true;
    if (im.kind == Image::Bytes) {
        ok = readAt(fd, im.offset, length, im.bytes, reason);
    } else {
        struct stat s {};
        im.existed = true;
        ok = ::fstat(fd, &s) == 0;
        if (!ok)
            *reason = systemError(errno);
        else
            ok = readAt(fd, 0, static_cast<qint64>(s.st_size), im.bytes, reason);
    }
    ::close(fd);
    return ok;
}

// Records of one file kept as one image for each run of neighbouring records
// (one read, one journal line each): only the records written are kept, so
// the images grow with the accounts a run reaches, never with the file. The
// file is opened once for all its runs; keepBytes is handed its descriptor
// (-1 when it could not be opened: each image then opens it and says why).
template <class KeepBytes>
void ForRecordSpans(const QString& path, QList<int> positions, int recordLength,
                    KeepBytes keepBytes) {
    positions.removeIf([](int n) { return n < 1; });
    if (positions.isEmpty())
        return;
    struct Reader {
        int fd;
        ~Reader() {
            if (fd >= 0)
                ::close(fd);
        }
    } reader{[&] {
        QString ignored;
        return OpenDataFile(path, O_RDONLY, &ignored);
    }()};
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    qsizetype first = 0;
    for (qsizetype i = 1; i <= positions.size(); ++i) {
        if (i < positions.size() && positions[i] == positions[i - 1] + 1)
            continue;
        const qint64 records = qint64(positions[i - 1]) - positions[first] + 1;
        keepBytes(qint64(positions[first] - 1) * recordLength, records * recordLength, reader.fd);
        first = i;
    }
}

} // namespace journal

using namespace journal;

// What a list of images puts back, by file: every byte (the file made or
// replaced), the bytes from a length on (cut away), and regions.
struct PostingCover {
    struct File {
        bool whole = false;
        qint64 tail = -1;
        std::map<qint64, qint64> regions; // start -> end, apart
    };
    QHash<QString, File> files;

    bool coversLength(const QString& path) const {
        const auto it = files.constFind(path);
        return it != files.cend() && (it->whole || it->tail >= 0);
    }
    bool coversWhole(const QString& path) const {
        const auto it = files.constFind(path);
        return it != files.cend() && it->whole;
    }
    bool coversRegion(const QString& path, qint64 from, qint64 to) const {
        const auto it = files.constFind(path);
        if (it == files.cend())
            return to <= from;
        if (it->whole)
            return true;
        if (it->tail >= 0 && to > it->tail)
            to = std::max(from, it->tail);
        if (to <= from)
            return true;
        auto r = it->regions.upper_bound(from);
        if (r == it->regions.begin())
            return false;
        --r;
        return r->first <= from && r->second >= to;
    }
    // Whether any byte of [from, to) of path is covered (a whole file covers all).
    bool touchesRegion(const QString& path, qint64 from, qint64 to) const {
        const auto it = files.constFind(path);
        if (it == files.cend() || to <= from)
            return false;
        if (it->whole)
            return true;
        auto r = it->regions.upper_bound(from);
        if (r != it->regions.end() && r->first < to)
            return true;
        return r != it->regions.begin() && std::prev(r)->second > from;
    }
    void add(const Image& im) {
        File& f = files[im.path];
        switch (im.kind) {
        case Image::File:
            if (!im.existed)
                f.whole = true;
            else if (f.tail < 0)
                f.tail = im.length;
            break;
        case Image::Contents:
        case Image::Kept:
            f.whole = true;
            break;
        case Image::Bytes: {
            qint64 from = im.offset;
            qint64 to = im.offset + im.bytes.size();
            if (to <= from)
                break;
            auto r = f.regions.upper_bound(from);
            if (r != f.regions.begin() && std::prev(r)->second >= from)
                --r;
            while (r != f.regions.end() && r->first <= to) {
                from = std::min(from, r->first);
                to = std::max(to, r->second);
                r = f.regions.erase(r);
            }
            f.regions.emplace(from, to);
            break;
        }
        }
    }
};

namespace journal {

// The handles a posting writes through, reused from write to write; the
// least recently used is closed when many are open (a run over thousands of
// ledger files). Each handle knows its file's length: only the posting writes
// the files it holds open, so appends need no stat of their own.
class OpenFiles {
public:
    explicit OpenFiles(PendingSyncs& written) : written_(written) {}
    ~OpenFiles() { closeAll(); }
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;

    // The descriptor of path for reading and writing, made when missing; -1
    // with the reason.
    int get(const QString& path, QString* reason) {
        auto it = open_.find(path);
        if (it != open_.end()) {
            it->used = ++clock_;
            return it->fd;
        }
        if (open_.size() >= Limit)
            closeOldest();
        int fd = OpenDataFile(path, O_RDWR, reason);
        if (fd < 0 && errno == ENOENT) {
            fd = OpenDataFile(path, O_RDWR | O_CREAT | O_EXCL, reason);
            if (fd >= 0)
                written_.entry(path);
        }
        if (fd < 0)
            return -1;
        struct stat s {};
        qint64 size = -1;
        if (::fstat(fd, &s) == 0) {
            written_.data(path, static_cast<uint64_t>(s.st_dev));
            size = static_cast<qint64>(s.st_size);
        } else {
            written_.data(path);
        }
        open_.insert(path, Entry{fd, ++clock_, size});
        return fd;
    }
    // Writes bytes at offset through the handle of path. False with the reason.
    bool write(const QString& path, qint64 offset, const QByteArray& bytes, QString* reason) {
        const int fd = get(path, reason);
        if (fd < 0)
            return false;
        const bool ok = writeFullyAt(fd, offset, bytes, path, reason);
        noteWrite(path, ok ? offset + bytes.size() : -1);
        return ok;
    }
    // path was written up to end through another handle; -1: by how much is not known.
    void noteWrite(const QString& path, qint64 end) {
        const auto it = open_.find(path);
        if (it == open_.end())
            return;
        it->size = end < 0 || it->size < 0 ? -1 : std::max(it->size, end);
    }
    // The length of path as its open handle knows it; -1 when it is not open
    // (or its length is not known).
    qint64 knownSize(const QString& path) const {
        const auto it = open_.constFind(path);
        return it == open_.cend() ? -1 : it->size;
    }
    // The length of path: through its handle when it is open.
    qint64 size(const QString& path) {
        const auto it = open_.find(path);
        if (it == open_.end())
            return sizeOf(path);
        struct stat s {};
        if (it->size < 0 && ::fstat(it->fd, &s) == 0)
            it->size = static_cast<qint64>(s.st_size);
        return it->size >= 0 ? it->size : sizeOf(path);
    }
    void close(const QString& path) {
        const auto it = open_.find(path);
        if (it == open_.end())
            return;
        ::close(it->fd);
        open_.erase(it);
    }
    void closeAll() {
        for (const Entry& e : std::as_const(open_))
            ::close(e.fd);
        open_.clear();
    }

private:
    static constexpr int Limit = 32;
    struct Entry {
        int fd = -1;
        quint64 used = 0;
        qint64 size = -1; // the file's length; -1 when not known
    };
    void closeOldest() {
        auto oldest = open_.begin();
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->used < oldest->used)
                oldest = it;
        }
        ::close(oldest->fd);
        open_.erase(oldest);
    }
    PendingSyncs& written_;
    QHash<QString, Entry> open_;
    quint64 clock_ = 0;
};

QByteArray checksum(QByteArrayView line) {
    return QCryptographicHash::hash(line, QCryptographicHash::Sha1).toHex().left(8);
}

// Paths are written relative to the journal's folder: the files of the year
// and location by name, the data folder's own and other years' through "../..".
QByteArray encodePath(const QString& folder, const QString& path) {
    return QDir(folder).relativeFilePath(path).toUtf8().toPercentEncoding();
}

QByteArray journalLine(const QByteArray& body) {
    return body + '\t' + checksum(body) + '\n';
}

QByteArray imageLine(const QString& folder, const Image& im) {
    QByteArray body;
    switch (im.kind) {
    case Image::File:
        body = "F\t" + encodePath(folder, im.path) + '\t' + (im.existed ? "1" : "0") + '\t' +
               QByteArray::number(im.length);
        break;
    case Image::Bytes:
        body = "B\t" + encodePath(folder, im.path) + '\t' + QByteArray::number(im.offset) + '\t' +
               im.bytes.toHex();
        break;
    case Image::Contents:
        body = "C\t" + encodePath(folder, im.path) + '\t' + (im.existed ? "1" : "0") + '\t' +
               im.bytes.toHex();
        break;
    case Image::Kept:
        body = "K\t" + encodePath(folder, im.path) + '\t' + QByteArray::number(im.length) +
               '\t' + QByteArray::number(im.inode);
        break;
    }
    return journalLine(body);
}

// The lines of many images appended to out as imageLine writes them, built
// in place: a run's images come to megabytes, and each copy of them counts.
class ImageLines {
public:
    explicit ImageLines(const QString& folder) : folder_(folder) {}
    void append(QByteArray& out, const Image& im) {
        if (im.kind != Image::Bytes) {
            out += imageLine(folder_, im);
            return;
        }
        static constexpr char digits[] = "0123456789abcdef";
        const QByteArray& path = pathOf(im.path);
        const qsizetype start = out.size();
        const QByteArray offset = QByteArray::number(im.offset);
        out += "B\t";
        out += path;
        out += '\t';
        out += offset;
        out += '\t';
        const qsizetype hex = out.size();
        out.resize(hex + 2 * im.bytes.size());
        char* to = out.data() + hex;
        for (char c : im.bytes) {
            const auto b = static_cast<unsigned char>(c);
            *to++ = digits[b >> 4];
            *to++ = digits[b & 15];
        }
        const QByteArray sum = checksum(QByteArrayView(out).sliced(start));
        out += '\t';
        out += sum;
        out += '\n';
    }

private:
    const QByteArray& pathOf(const QString& path) {
        auto it = paths_.find(path);
        if (it == paths_.end())
            it = paths_.insert(path, encodePath(folder_, path));
        return *it;
    }
    const QString& folder_;
    QHash<QString, QByteArray> paths_;
};

bool isHex(const QByteArray& text) {
    if (text.size() % 2 != 0)
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// A whole number of at least 0, as the journal writes it.
bool count(const QByteArray& text, qint64& out) {
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    out = text.toLongLong();
    return true;
}

// The record files keep 32-bit positions: no data file reaches 2 GB, so a
// length or an end of bytes past that is a damaged line, never a size to
// put a file back to.
constexpr qint64 LongestDataFile = std::numeric_limits<qint32>::max();

// A length or position within a data file, as the journal writes it.
bool position(const QByteArray& text, qint64& out) {
    return count(text, out) && out <= LongestDataFile;
}

// A path as the journal names it, relative to its folder (where it leads is
// checked before the journal is used).
bool pathOf(const QString& folder, const QByteArray& text, QString& out) {
    const QString relative = QString::fromUtf8(QByteArray::fromPercentEncoding(text));
    if (relative.isEmpty() || relative.contains(QChar(0)))
        return false;
    out = QDir::cleanPath(QDir(folder).filePath(relative));
    return true;
}


} // namespace journal

PostingJournalText ParsePostingJournal(const QString& folder, const QByteArray& data) {
    PostingJournalText out;
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) { // the last piece has no line end
        const QByteArray& line = lines[i];
        auto bad = [&] {
            out.problem = QStringLiteral("line %1 is damaged").arg(i + 1);
            out.images.clear();
            out.held.clear();
            out.made.clear();
            out.hasHeld = false;
            return out;
        };
        const int tab = line.lastIndexOf('\t');
        if (tab < 0 || checksum(line.left(tab)) != line.mid(tab + 1))
            return bad();
        const QList<QByteArray> f = line.left(tab).split('\t');
        if (i == 0) {
            if (f.size() != 2 || f[0] != JournalHeader)
                return bad();
            out.account = QString::fromUtf8(QByteArray::fromPercentEncoding(f[1]));
            continue;
        }
        if (f[0] == "H" || f[0] == "M") {
            if (f.size() % 4 != 1)
                return bad();
            std::vector<PostingJournalText::Held> held;
            for (int k = 1; k < f.size(); k += 4) {
                PostingJournalText::Held h;
                if (!pathOf(folder, f[k], h.path) || (f[k + 1] != "0" && f[k + 1] != "1") ||
                    !position(f[k + 2], h.length) || f[k + 3].size() != 16 || !isHex(f[k + 3]))
                    return bad();
                h.exists = f[k + 1] == "1";
                h.sum = f[k + 3];
                held.push_back(h);
            }
            if (f[0] == "M") {
                out.made = std::move(held);
                continue;
            }
            out.held = std::move(held);
            out.made.clear(); // the files made are noted after the fingerprint
            out.hasHeld = true;
            continue;
        }
        if (f.size() != 4)
            return bad();
        Image im;
        if (!pathOf(folder, f[1], im.path))
            return bad();
        if (f[0] == "F") {
            im.kind = Image::File;
            if ((f[2] != "0" && f[2] != "1") || !position(f[3], im.length))
                return bad();
            im.existed = f[2] == "1";
        } else if (f[0] == "B") {
            im.kind = Image::Bytes;
            if (!position(f[2], im.offset) || !isHex(f[3]) ||
                im.offset + f[3].size() / 2 > LongestDataFile)
                return bad();
            im.bytes = QByteArray::fromHex(f[3]);
        } else if (f[0] == "C") {
            im.kind = Image::Contents;
            if ((f[2] != "0" && f[2] != "1") || !isHex(f[3]))
                return bad();
            im.existed = f[2] == "1";
            im.bytes = QByteArray::fromHex(f[3]);
        } else if (f[0] == "K") {
            im.kind = Image::Kept;
            if (!position(f[2], im.length) || !count(f[3], im.inode))
                return bad();
            im.kept = keptName(im.path);
        } else {
            return bad();
        }
        out.images.push_back(im);
    }
    return out;
}

namespace journal {

bool removeIfThere(const QString& path, QString* reason) {
    const bool there = exists(path) || QFileInfo(path).isSymLink();
    if (!RemoveDataFile(path, reason))
        return false;
    if (there)
        NoteFileEvent(FileEventKind::Remove, path);
    return true;
}


bool isLedgerOrTransFile(const QString& name) {
    static const QRegularExpression ledger(QStringLiteral("^(ST|FM)\\d+\\.DAT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return ledger.match(name).hasMatch() || name.compare(QLatin1String("TRANS.DAT"),
                                                         Qt::CaseInsensitive) == 0;
}

// Whether a record write changes balances or statuses: the one record read,
// not the file.
template <class R> bool balancesChange(const RecordFile& file, int n, const QByteArray& record) {
    QFile f(file.path());
    if (!OpenDataFile(f, QIODevice::ReadOnly) || !f.seek(qint64(n - 1) * R::Length))
        return false;
    const QByteArray old = f.read(R::Length);
    if (old.size() < R::Length)
        return false; // a new record
    const R before = R::decode(old);
    const R after = R::decode(record);
    return before.Balances != after.Balances || before.Statuses != after.Statuses;
}


} // namespace journal

// --- the journal -------------------------------------------------------------------

// The journal file of one posting or run, and what goes with it: the images
// not yet in it, what it covers, the handles of the writes and the
// filesystems written to.
class PostingJournal {
public:
    PostingJournal(AppContext& ctx, const QString& folder, const QString& what)
        : ctx(ctx), folder(folder), path(Posting::JournalPath(folder)), what(what),
          files(written) {}
    ~PostingJournal() { closeJournal(); }

    void add(const Image& im) {
        cover.add(im);
        pending.push_back(im);
        if (ofRun && im.kind == Image::Bytes)
            keptBytes[im.path].emplace(im.offset, im.bytes);
    }

    // Bytes at offset of path were (or are about to be) written by one of
    // this journal's postings. Only a run's accounts ask (see unchangedBytes).
    void noteChange(const QString& path, qint64 offset, const QByteArray& bytes) {
        if (!ofRun)
            return;
        Image im;
        im.kind = Image::Bytes;
        im.path = path;
        im.offset = offset;
        im.bytes = bytes;
        changed.add(im);
    }
    // A file was replaced, removed or put back: what was kept no longer
    // tells what it holds.
    void noteChangeOfWholeFile(const QString& path) {
        if (!ofRun)
            return;
        Image im;
        im.kind = Image::Contents;
        im.path = path;
        changed.add(im);
    }

    // A region of path as a kept image holds it, when none of this journal's
    // postings has written it since: the bytes a read of the file would give,
    // without the read. False when that is not known.
    bool unchangedBytes(const QString& path, qint64 offset, qint64 length, QByteArray& out) const {
        if (changed.touchesRegion(path, offset, offset + length))
            return false;
        const auto file = keptBytes.constFind(path);
        if (file == keptBytes.cend())
            return false;
        auto it = file->upper_bound(offset);
        if (it == file->begin())
            return false;
        --it;
        if (it->first + it->second.size() < offset + length)
            return false;
        out = it->second.mid(offset - it->first, length);
        return true;
    }
    // The length of path as kept, when no write of this journal's postings
    // reached past it since; -1 when that is not known.
    qint64 unchangedLength(const QString& path) const {
        const auto it = cover.files.constFind(path);
        if (it == cover.files.cend() || it->whole || it->tail < 0 ||
            changed.touchesRegion(path, it->tail, std::numeric_limits<qint64>::max()))
            return -1;
        return it->tail;
    }

    // The pending images written to the journal and synced; the journal's
    // folder synced too when the journal was made. False with the reason, or
    // stopped when the test's fault stopped the program there.
    bool write(bool& stop, QString* reason) {
        if (pending.empty())
            return true;
        QByteArray data;
        if (!headerWritten)
            data += journalLine(JournalHeader + '\t' + what.toUtf8().toPercentEncoding());
        qsizetype size = data.size();
        for (const Image& im : pending)
            size += 2 * im.bytes.size() + 2 * im.path.size() + 64;
        data.reserve(size);
        ImageLines lines(folder);
        for (const Image& im : pending)
            lines.append(data, im);
        const bool making = fd < 0;
        if (making) {
            // Never another's: a journal there already refused the posting.
            fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                *reason = systemError(errno);
                return false;
            }
            NoteFileEvent(FileEventKind::Begin, path, fd);
        }
        touched = true;
        const WriteFault injected =
            ctx.postingWriteFault ? ctx.postingWriteFault(path) : WriteFault::None;
        if (injected != WriteFault::None) {
            QString ignored;
            writeFullyAt(fd, end, data.left(data.size() / 2), path, &ignored);
            SyncFile(fd, path, true, &ignored);
            if (injected == WriteFault::Stop) {
                stop = stopped = true;
                return false;
            }
            *reason = QStringLiteral("the disk refused the write");
            return false;
        }
        if (!writeFullyAt(fd, end, data, path, reason))
            return false;
        end += data.size();
        if (!SyncFile(fd, path, making, reason))
            return false;
        headerWritten = true;
        recorded.insert(recorded.end(), pending.begin(), pending.end());
        pending.clear();
        // The second names the journal now holds, made and on the disk (with
        // the journal's own entry) before any of their files is replaced.
        QSet<QString> folders;
        if (making)
            folders.insert(folder);
        for (const Image& im : std::exchange(toLink, {})) {
            QString why;
            if (keepUnder(im, &why)) {
                linked.push_back(im);
                folders.insert(QFileInfo(im.path).absolutePath());
            } else {
                notLinked.push_back(im); // a filesystem without hard links
            }
        }
        for (const QString& f : std::as_const(folders)) {
            if (!SyncFolder(f, reason))
                return false;
        }
        return true;
    }

    void closeJournal() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // The file's second name made (a leftover of an earlier stop, never the
    // file's own, dropped first). False with the reason.
    static bool keepUnder(const Image& im, QString* reason) {
        const QByteArray from = native(im.path);
        const QByteArray to = native(im.kept);
        int r = ::link(from.constData(), to.constData());
        if (r != 0 && errno == EEXIST && removeIfThere(im.kept, reason))
            r = ::link(from.constData(), to.constData());
        if (r != 0) {
            *reason = systemError(errno);
            return false;
        }
        NoteFileEvent(FileEventKind::Rename, im.kept, -1, im.path);
        return true;
    }

    // After the journal is gone: the second names are dropped. One left by a
    // stop here is dropped by the next posting that replaces its file.
    void dropKept() {
        for (const Image& im : recorded) {
            QString ignored;
            if (im.kind == Image::Kept)
                removeIfThere(im.kept, &ignored);
        }
    }

    // The program goes on with the journal kept (a take-back failed): the
    // files it names are noted as they are now, so that it is never applied
    // over changes made after this. False with the reason when the note
    // could not be made durable.
    bool hold(QString* reason) {
        kept = true;
        return HoldJournal(path, folder, recorded, reason);
    }

    // The journal removed (the test's fault asked first). stop when the fault
    // stopped the program there; false with the reason when it could not be.
    bool remove(bool& stop, QString* reason) {
        closeJournal();
        const WriteFault injected =
            ctx.postingWriteFault ? ctx.postingWriteFault(path) : WriteFault::None;
        if (injected == WriteFault::Stop) {
            stop = stopped = true;
            return false;
        }
        if (injected == WriteFault::Fail) {
            *reason = QString();
            return false;
        }
        return removeIfThere(path, reason);
    }

    AppContext& ctx;
    const QString folder;
    const QString path;
    const QString what;
    std::vector<Image> pending;  // not yet in the journal
    std::vector<Image> recorded; // in the journal, synced
    std::vector<Image> toLink;    // Kept images whose second name the next write makes
    std::vector<Image> notLinked; // ... and could not: their bytes are kept instead
    std::vector<Image> linked;    // files under a second name, maybe not replaced yet
    PostingCover cover;          // what pending and recorded put back
    bool ofRun = false;          // a PostingRun's: its accounts take their images from it
    QHash<QString, std::map<qint64, QByteArray>> keptBytes; // the Bytes images, by offset
    PostingCover changed;        // what the postings wrote, replaced, removed or put back
    PendingSyncs written;
    OpenFiles files;
    int fd = -1;
    qint64 end = 0;
    bool headerWritten = false;
    bool touched = false; // a write of the journal was begun: the file is ours
    bool stopped = false; // the test's fault stopped the program
    bool kept = false;    // something could not be put back: it stays for the next start
};

namespace journal {

bool isCurrentFolder(const AppContext& ctx, const QString& folder) {
    return QDir::cleanPath(folder) == QDir::cleanPath(ctx.state.folders.YearStudioFolder);
}

// Where a journal's postings wait, as a box says it: "this year and location",
// or the year and location of another folder.
QString placeOf(const AppContext& ctx, const QString& folder) {
    if (isCurrentFolder(ctx, folder))
        return QStringLiteral("this year and location");
    const QFileInfo fi(QDir::cleanPath(folder));
    const QString studio = fi.fileName();
    if (studio.size() == 7 && studio.startsWith(QLatin1String("STUDIO"), Qt::CaseInsensitive))
        return QStringLiteral("the year ") + fi.dir().dirName() + QStringLiteral(", location ") +
               studio.right(1);
    return QStringLiteral("the year and location of ") + QDir::toNativeSeparators(folder);
}


const QString DurableOperation = QStringLiteral("save to the disk the changes in");

// The journal is gone, so the posting stands, but the sync of its folder
// failed. Said as a recorded posting with a disk error, never as a failed
// write: a posting said to be lost would be posted a second time.
void reportRecorded(AppContext& ctx, const QString& what, const QString& folder,
                    const QString& reason) {
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Posting Recorded"),
        QStringLiteral("Brelvano has recorded ") + what + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("The disk then reported an error while it saved the changes in the "
                           "folder") +
            CrLf + CrLf + QDir::toNativeSeparators(folder) + CrLf + CrLf + QStringLiteral("(") +
            reason + QStringLiteral(")") + CrLf + CrLf +
            QStringLiteral("Do not post it again: the ledger and the balances hold it.  Should "
                           "Brelvano say at a later start that it took this posting back, post "
                           "it again then."),
        Icon::Exclamation, Buttons::OK, 1, true});
}

// The program goes on with j kept: the files it names are noted as they are
// now. When even that cannot be written the user is told to free space and
// start again; postings there wait for the journal meanwhile.
void holdKept(AppContext& ctx, PostingJournal& j) {
    QString why;
    if (j.hold(&why))
        return;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Data File Problem"),
        FileProblemText(QStringLiteral("note the state of the files named in"), j.path, why) +
            CrLf + CrLf +
            QStringLiteral("No posting can be made in ") + placeOf(ctx, j.folder) +
            QStringLiteral(" until the posting is taken back.  Free some space on the disk, "
                           "then start Brelvano again."),
        Icon::Critical, Buttons::OK, 1, true});
}

} // namespace journal

// --- Posting ---------------------------------------------------------------------

Posting::Posting(AppContext& ctx, QString account)
    : Posting(ctx, std::move(account), ctx.state.folders.YearStudioFolder) {}

Posting::Posting(AppContext& ctx, QString account, QString yearStudioFolder)
    : ctx_(ctx), account_(std::move(account)),
      own_(std::make_unique<PostingJournal>(ctx, yearStudioFolder, account_)),
      journal_(own_.get()), undoCover_(std::make_unique<PostingCover>()) {
    ++openPostings;
    if (openPostings > 1)
        fail(QStringLiteral("start a second posting while one is open with"), journal_->path,
             QStringLiteral("one posting at a time"));
    else if (!TakeBackBeforePosting(ctx_, yearStudioFolder, account_))
        failed_ = true; // said
}

Posting::Posting(PostingRun& run, QString account)
    : ctx_(run.ctx_), account_(std::move(account)), journal_(run.journal_.get()), inRun_(true),
      undoCover_(std::make_unique<PostingCover>()) {
    ++openPostings;
    if (run.failed_ || run.finished_) {
        failed_ = true; // the run said why
    } else if (run.current_) {
        fail(QStringLiteral("start a second posting while one is open with"), journal_->path,
             QStringLiteral("one posting at a time"));
    } else {
        run.current_ = this;
        run_ = &run;
    }
}

Posting::~Posting() {
    if (!committed_ && !failed_ && !stopped_)
        undo();
    if (run_)
        run_->current_ = nullptr;
    --openPostings;
}

QString Posting::JournalPath(const QString& yearStudioFolder) {
    return QDir(yearStudioFolder).filePath(QStringLiteral("POSTING.JNL"));
}

void Posting::keep(Need need, const QString& path, qint64 offset, qint64 length, int readFd) {
    if (failed_ || stopped_ || committed_)
        return;
    auto covered = [&](const PostingCover& c) {
        switch (need) {
        case Need::Length:
            return c.coversLength(path);
        case Need::Region:
            return c.coversRegion(path, offset, offset + length);
        case Need::Whole:
            return c.coversWhole(path);
        }
        return false;
    };
    const bool mine = !covered(*undoCover_);
    const bool journal = !covered(journal_->cover);
    if (!mine && !journal)
        return;
    Image im;
    im.kind = need == Need::Length ? Image::File
              : need == Need::Region ? Image::Bytes
                                     : Image::Contents;
    im.path = path;
    im.offset = offset;
    QString reason;
    // A run's account: what the run kept is what the file holds, as long as
    // no account has written it since (no stat or read of its own).
    const bool fromRun = inRun_ && !journal;
    qint64 known = need == Need::Length ? knownLength(path) : -1;
    if (need == Need::Length && known < 0 && fromRun)
        known = journal_->unchangedLength(path);
    if (known >= 0) {
        im.existed = true; // written through its handle, or as kept: its length needs no stat
        im.length = known;
    } else if (need == Need::Region && fromRun &&
               journal_->unchangedBytes(path, offset, length, im.bytes)) {
        // as the run kept it
    } else if (!TakeImage(im, length, &reason, readFd)) {
        fail(QStringLiteral("read"), path, reason);
        return;
    }
    if (mine) {
        undoCover_->add(im);
        undo_.push_back(im);
    }
    if (journal)
        journal_->add(im);
}

qint64 Posting::knownLength(const QString& path) const {
    return journal_->files.knownSize(path);
}

void Posting::keepFile(const QString& path) {
    keep(Need::Length, path);
}

void Posting::keepBytes(const QString& path, qint64 offset, qint64 length, int readFd) {
    keep(Need::Length, path, 0, 0, readFd);
    keep(Need::Region, path, offset, length, readFd);
}

void Posting::keepRecord(const QString& path, int recordLength, int n) {
    keepBytes(path, static_cast<qint64>(n - 1) * recordLength, recordLength);
}

void Posting::keepRecord(RecordFile& file, int n) {
    const qint64 length = file.recordLength();
    keepBytes(file.path(), (n - 1) * length, length, file.handle());
}

void Posting::keepForReplace(const QString& path, const QString& tempPath) {
    keepUnderSecondName(path);
    keep(Need::Whole, path);
    if (failed_ || stopped_ || committed_)
        return;
    if (!journal_->cover.coversWhole(tempPath)) {
        // A leftover of a stop goes first; the run's keep did this for it.
        journal_->files.close(tempPath);
        QString reason;
        if (!removeIfThere(tempPath, &reason)) {
            fail(QStringLiteral("delete"), tempPath, reason);
            return;
        }
        journal_->written.entry(tempPath);
    }
    keep(Need::Length, tempPath); // not there: taking the posting back deletes a half-written one
}

void Posting::keepForRemoval(const QString& path) {
    if (exists(path))
        keep(Need::Whole, path);
}

// A file to be replaced whole, in a posting of its own: kept under a second
// name (the journal notes the name, not the bytes) when nothing covers it yet.
// The name is made by the journal's next write; should the file be written in
// place before it is replaced, its bytes are kept then (see writeData).
void Posting::keepUnderSecondName(const QString& path) {
    struct stat s {};
    if (failed_ || stopped_ || committed_ || inRun_ || undoCover_->coversWhole(path) ||
        journal_->cover.coversWhole(path) || ::lstat(native(path).constData(), &s) != 0 ||
        !S_ISREG(s.st_mode))
        return; // missing, unreadable or a link: keep() takes its bytes or says what it is
    Image im;
    im.kind = Image::Kept;
    im.path = path;
    im.kept = keptName(path);
    im.length = static_cast<qint64>(s.st_size);
    im.inode = static_cast<qint64>(s.st_ino);
    undoCover_->add(im);
    undo_.push_back(im);
    journal_->add(im);
    journal_->toLink.push_back(im);
}

// The whole bytes of a file as they are now, in this posting's images and the
// journal's, whatever covers it already.
bool Posting::keepWholeBytes(const QString& path) {
    Image im;
    im.kind = Image::Contents;
    im.path = path;
    QString reason;
    if (!TakeImage(im, 0, &reason))
        return fail(QStringLiteral("read"), path, reason);
    undo_.push_back(im);
    journal_->add(im);
    return true;
}

void Posting::keepRecords(const QString& path, int recordLength, QList<int> positions) {
    ForRecordSpans(path, std::move(positions), recordLength,
                   [&](qint64 offset, qint64 length, int fd) {
                       keepBytes(path, offset, length, fd);
                   });
}

bool Posting::begin() {
    if (failed_ || stopped_ || committed_)
        return false;
    return flushJournal();
}

bool Posting::flushJournal() {
    bool stop = false;
    QString reason;
    if (journal_->write(stop, &reason)) {
        if (journal_->notLinked.empty())
            return true;
        for (const Image& im : std::exchange(journal_->notLinked, {})) {
            if (!keepWholeBytes(im.path))
                return false;
        }
        return flushJournal();
    }
    if (stop) {
        stopped_ = true;
        return false;
    }
    return fail(QStringLiteral("write"), journal_->path, reason);
}

bool Posting::writeData(const QString& path, qint64 offset, const QByteArray& bytes,
                        RecordFile* open) {
    if (!journal_->linked.empty()) {
        // A file under a second name not replaced yet would be written in
        // place under both (found by its inode, whatever the path's spelling):
        // its bytes are what puts it back.
        struct stat s {};
        auto& linked = journal_->linked;
        const auto it =
            ::stat(native(path).constData(), &s) != 0
                ? linked.end()
                : std::find_if(linked.begin(), linked.end(), [&](const Image& im) {
                      return im.inode == static_cast<qint64>(s.st_ino) &&
                             DeviceOf(im.kept) == static_cast<uint64_t>(s.st_dev);
                  });
        if (it != linked.end()) {
            const QString file = it->path;
            linked.erase(it);
            if (!keepWholeBytes(file) || !flushJournal())
                return false;
        }
    }
    wrote_ = true;
    RecordFile::noteOutsideWriteInPlace();
    journal_->noteChange(path, offset, bytes);
    const WriteFault injected =
        ctx_.postingWriteFault ? ctx_.postingWriteFault(path) : WriteFault::None;
    if (injected != WriteFault::None) {
        if (open)
            open->close();
        QString ignored;
        journal_->files.write(path, offset, bytes.left(bytes.size() / 2), &ignored);
        if (injected == WriteFault::Stop) {
            stopped_ = journal_->stopped = true;
            return false;
        }
        return fail(QStringLiteral("write"), path, QStringLiteral("the disk refused the write"));
    }
    if (open) {
        PostingWriteScope scope;
        const bool ok = open->write(static_cast<int>(offset / open->recordLength()) + 1, bytes);
        journal_->files.noteWrite(path, ok ? offset + bytes.size() : -1);
        if (!ok)
            return fail(QStringLiteral("write"), path, open->errorString());
        journal_->written.data(path);
        return true;
    }
    QString reason;
    if (!journal_->files.write(path, offset, bytes, &reason))
        return fail(QStringLiteral("write"), path, reason);
    return true;
}

bool Posting::put(const QString& path, int recordLength, int n, const QByteArray& record) {
    if (failed_ || stopped_ || committed_)
        return false;
    const qint64 size = std::max<qint64>(0, journal_->files.size(path));
    // A record file cut within a record is written no more (the gate).
    if (const QString cut = RecordLengthRefusal(path, size, recordLength); !cut.isEmpty())
        return fail(QStringLiteral("write record %1 of").arg(n), path, cut);
    const qint64 count = size / recordLength;
    if (n < 1 || n > count + 1 || record.size() != recordLength)
        return fail(QStringLiteral("write record %1 of").arg(n), path,
                    QStringLiteral("no such record"));
    keepRecord(path, recordLength, n);
    if (!begin())
        return false;
    return writeData(path, static_cast<qint64>(n - 1) * recordLength, record);
}

bool Posting::put(RecordFile& file, int n, const QByteArray& record) {
    if (failed_ || stopped_ || committed_)
        return false;
    if (!file.canWrite(n) || record.size() != file.recordLength())
        return fail(QStringLiteral("write record %1 of").arg(n), file.path(),
                    QStringLiteral("no such record"));
    keepRecord(file, n);
    if (!begin())
        return false;
    if (!openFiles_.contains(&file))
        openFiles_.append(&file);
    return writeData(file.path(), static_cast<qint64>(n - 1) * file.recordLength(), record,
                     &file);
}

int Posting::append(const QString& path, int recordLength, const QByteArray& records) {
    if (failed_ || stopped_ || committed_)
        return 0;
    // Through the gate the first time this posting (or its run) meets the
    // file: nothing is added to a record file that is not whole. Written by
    // it since, the file is as its own whole records left it.
    if (journal_->files.knownSize(path) < 0) {
        if (const QString refusal = RecordFileRefusal(path, recordLength); !refusal.isEmpty()) {
            fail(QStringLiteral("add to"), path, refusal);
            return 0;
        }
    }
    const qint64 size = std::max<qint64>(0, journal_->files.size(path));
    const qint64 offset = size / recordLength * recordLength;
    if (size > offset) // a partial record of a file of no known kind is overwritten
        keepBytes(path, offset, size - offset);
    keepFile(path);
    if (!begin() || !writeData(path, offset, records))
        return 0;
    return static_cast<int>(offset / recordLength) + 1;
}

bool Posting::replace(const QString& path, const QByteArray& contents, const QString& tempPath) {
    if (failed_ || stopped_ || committed_)
        return false;
    keepForReplace(path, tempPath);
    if (!begin())
        return false;
    if (!writeData(tempPath, 0, contents))
        return false;
    journal_->files.close(tempPath);
    journal_->files.close(path);
    RecordFile::noteOutsideWrite();
    journal_->noteChangeOfWholeFile(path);
    if (std::rename(native(tempPath).constData(), native(path).constData()) != 0) {
        QString reason = systemError(errno);
        QString ignored;
        removeIfThere(tempPath, &ignored);
        return fail(QStringLiteral("rename ") + QFileInfo(tempPath).fileName() +
                        QStringLiteral(" over"),
                    path, reason);
    }
    NoteFileEvent(FileEventKind::Rename, path, -1, tempPath);
    journal_->written.renamed(tempPath, path);
    return true;
}

bool Posting::remove(const QString& path) {
    if (failed_ || stopped_ || committed_)
        return false;
    if (!exists(path))
        return true;
    keep(Need::Whole, path);
    if (!begin())
        return false;
    wrote_ = true;
    const WriteFault injected =
        ctx_.postingWriteFault ? ctx_.postingWriteFault(path) : WriteFault::None;
    if (injected == WriteFault::Stop) {
        stopped_ = journal_->stopped = true;
        return false;
    }
    journal_->files.close(path);
    RecordFile::noteOutsideWrite();
    journal_->noteChangeOfWholeFile(path);
    QString reason;
    if (injected == WriteFault::Fail || !removeIfThere(path, &reason))
        return fail(QStringLiteral("delete"), path, reason);
    journal_->written.entry(path);
    return true;
}

bool Posting::commit() {
    if (failed_ || stopped_ || committed_)
        return false;
    if (inRun_) {
        // Durable with the rest of the run at its end.
        committed_ = true;
        undo_.clear();
        return true;
    }
    if (!finish())
        return false;
    committed_ = true;
    return true;
}

// Every file written made durable, then the journal removed and its folder
// synced: a constant number of syncs, whatever the number of files.
bool Posting::finish() {
    PostingJournal& j = *journal_;
    j.files.closeAll();
    if (!j.touched)
        return true;
    QString reason;
    const QString notDurable = j.written.makeDurable(&reason);
    if (!notDurable.isEmpty())
        return fail(DurableOperation, notDurable, reason);
    bool stop = false;
    if (!j.remove(stop, &reason)) {
        if (stop) {
            stopped_ = true;
            return false;
        }
        return fail(QStringLiteral("delete"), j.path, reason);
    }
    if (!SyncFolder(j.folder, &reason))
        reportRecorded(ctx_, account_, j.folder, reason);
    j.dropKept();
    return true;
}

bool Posting::fail(const QString& operation, const QString& path, const QString& detail) {
    if (failed_ || stopped_)
        return false;
    failed_ = true;
    undo();
    // Each posting refused says why, even of a file said before this run.
    SayFileProblem(ctx_, path,
                   MessageSpec{QStringLiteral("Data File Problem"),
                               FileProblemText(operation, path, detail) +
                                   (failureNote_ ? CrLf + CrLf + failureNote_() : QString()),
                               Icon::Critical, Buttons::OK, 1, true});
    return false;
}

void Posting::undo() {
    for (RecordFile* f : openFiles_)
        f->close(); // read afresh after the files are put back
    for (auto it = restorers_.rbegin(); it != restorers_.rend(); ++it)
        (*it)();
    PostingJournal& j = *journal_;
    j.files.closeAll(); // no handle of the posting outlives its undo
    if (!wrote_ && (inRun_ || !j.touched))
        return; // nothing written, and a journal found at the start is not ours
    for (const Image& im : undo_)
        j.noteChangeOfWholeFile(im.path);
    QString reason;
    QString failedPath = wrote_ ? undoImages(undo_, j.written, &reason) : QString();
    undo_.clear();
    if (inRun_) {
        // Made durable, and the journal removed, at the end of the run.
        if (!failedPath.isEmpty()) {
            j.kept = true;
            reportNotPutBack(ctx_, failedPath, reason, j.folder);
        }
        return;
    }
    if (failedPath.isEmpty())
        failedPath = j.written.makeDurable(&reason);
    if (failedPath.isEmpty()) {
        // What was put back is on the disk: should the removal be lost, the
        // journal would only put the same bytes back again.
        j.closeJournal();
        if (!removeIfThere(j.path, &reason)) {
            failedPath = j.path;
        } else {
            SyncFolder(j.folder, &reason);
            j.dropKept(); // made, but nothing written yet
        }
    }
    if (!failedPath.isEmpty()) {
        j.kept = true;
        reportNotPutBack(ctx_, failedPath, reason, j.folder);
        holdKept(ctx_, j);
    }
}

// --- runs ------------------------------------------------------------------------------

PostingRun::PostingRun(AppContext& ctx, QString what)
    : ctx_(ctx),
      journal_(std::make_unique<PostingJournal>(ctx, ctx.state.folders.YearStudioFolder, what)) {
    journal_->ofRun = true;
    ++openPostings;
    if (openPostings > 1) {
        failed_ = true;
        ReportFileProblem(ctx_, QStringLiteral("start a second posting while one is open with"),
                          journal_->path, QStringLiteral("one posting at a time"));
    } else if (!TakeBackBeforePosting(ctx_, journal_->folder, journal_->what)) {
        failed_ = true; // said
    }
}

PostingRun::~PostingRun() {
    finish();
    --openPostings;
}

void PostingRun::keep(int kind, const QString& path, qint64 offset, qint64 length, int readFd) {
    if (failed_ || finished_)
        return;
    const PostingCover& c = journal_->cover;
    const bool covered = kind == Posting::Image::File    ? c.coversLength(path)
                         : kind == Posting::Image::Bytes ? c.coversRegion(path, offset, offset + length)
                                                         : c.coversWhole(path);
    if (covered)
        return;
    Image im;
    im.kind = static_cast<Image::Kind>(kind);
    im.path = path;
    im.offset = offset;
    QString reason;
    if (!TakeImage(im, length, &reason, readFd)) {
        failed_ = true;
        SayFileProblem(ctx_, path,
                       MessageSpec{QStringLiteral("Data File Problem"),
                                   FileProblemText(QStringLiteral("read"), path, reason),
                                   Icon::Critical, Buttons::OK, 1, true});
        return;
    }
    journal_->add(im);
}

void PostingRun::keepFile(const QString& path) {
    keep(Image::File, path);
}

void PostingRun::keepForReplace(const QString& path, const QString& tempPath) {
    keep(Image::Contents, path);
    if (failed_ || finished_ || journal_->cover.coversWhole(tempPath))
        return;
    QString reason;
    if (!removeIfThere(tempPath, &reason)) { // a leftover of an earlier stop
        failed_ = true;
        ReportFileProblem(ctx_, QStringLiteral("delete"), tempPath, reason);
        return;
    }
    journal_->written.entry(tempPath);
    keep(Image::File, tempPath);
}

void PostingRun::keepRecords(const QString& path, int recordLength, QList<int> positions) {
    ForRecordSpans(path, std::move(positions), recordLength,
                   [&](qint64 offset, qint64 length, int fd) {
                       keep(Image::File, path);
                       keep(Image::Bytes, path, offset, length, fd);
                   });
}

bool PostingRun::finish() {
    if (finished_)
        return !failed_;
    finished_ = true;
    PostingJournal& j = *journal_;
    j.files.closeAll();
    if (failed_ || j.stopped || !j.touched)
        return !failed_ && !j.stopped;
    if (j.kept) { // an account could not be put back: the next start takes the run back
        failed_ = true;
        holdKept(ctx_, j);
        return false;
    }
    QString reason;
    const QString notDurable = j.written.makeDurable(&reason);
    if (!notDurable.isEmpty()) {
        takeBack(DurableOperation, notDurable, reason);
        return false;
    }
    bool stop = false;
    if (!j.remove(stop, &reason)) {
        if (!stop)
            takeBack(QStringLiteral("delete"), j.path, reason);
        failed_ = true;
        return false;
    }
    if (!SyncFolder(j.folder, &reason))
        reportRecorded(ctx_, j.what, j.folder, reason);
    j.dropKept();
    return true;
}

// The run could not be finished: every account it posted is taken back.
void PostingRun::takeBack(const QString& operation, const QString& path, const QString& detail) {
    failed_ = true;
    PostingJournal& j = *journal_;
    QString reason;
    QString failedPath = undoImages(j.recorded, j.written, &reason);
    if (failedPath.isEmpty())
        failedPath = j.written.makeDurable(&reason);
    if (failedPath.isEmpty()) {
        if (!removeIfThere(j.path, &reason))
            failedPath = j.path;
        else
            SyncFolder(j.folder, &reason);
    }
    QString text = FileProblemText(operation, path, detail);
    if (failureNote_)
        text += CrLf + CrLf + failureNote_();
    ctx_.dialogs().message(MessageSpec{QStringLiteral("Data File Problem"), text, Icon::Critical,
                                       Buttons::OK, 1, true});
    if (!failedPath.isEmpty()) {
        j.kept = true;
        reportNotPutBack(ctx_, failedPath, reason, j.folder);
        holdKept(ctx_, j);
    }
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
