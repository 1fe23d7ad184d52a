#pragma once

#include "core/appcontext.h"
#include "core/flow.h"
#include "core/files/recordfile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace bv {

class PostingJournal;
class PostingRun;
struct PostingCover;

// One posting (a charge, payment, void, adjustment, family join, global run)
// changes several files. It opens a Posting, writes only through it and
// commits. Before a byte is overwritten, its before-image (the bytes, the
// file's length, whether the file existed) is on the disk in the journal file
// of the year-and-location folder; the writes themselves go out unsynced, and
// commit makes every file the posting wrote durable at once, then removes the
// journal. A failed write, or leaving the scope without a commit, puts every
// file back as it was, restores the values handed to restoreOnUndo and says
// which file failed. A journal left by a program that was stopped is undone
// by RecoverPostings before the files of the year and location are used.
class Posting {
public:
    // account names the posting for the user should it be taken back, as in
    // "a charge to the account of Jo Smith (student 7)".
    Posting(AppContext& ctx, QString account);
    // A posting to the files of another year-and-location folder (the new
    // year's balances): its journal is kept there. Left by a stop, it is taken
    // back by the next posting there, or at the start of a year of that location.
    Posting(AppContext& ctx, QString account, QString yearStudioFolder);
    // One account of a run (see PostingRun).
    Posting(PostingRun& run, QString account);
    ~Posting();
    Posting(const Posting&) = delete;
    Posting& operator=(const Posting&) = delete;

    // Before-images recorded ahead of the writes; they reach the journal in
    // one synced write just before the next write. Every write below also
    // records what it needs itself, so these only choose the moment: a
    // posting over many accounts keeps them all before its first write.
    void keepFile(const QString& path); // existence and length
    // readFd: the file open already, read through it (-1: opened here).
    void keepBytes(const QString& path, qint64 offset, qint64 length, int readFd = -1);
    void keepRecord(const QString& path, int recordLength, int n);
    // The same of a file the program keeps open, read through its handle.
    void keepRecord(RecordFile& file, int n);
    // Records of one file: one image for each run of neighbouring records.
    void keepRecords(const QString& path, int recordLength, QList<int> positions);
    // Ahead of replace(path, ..., tempPath): the whole file, and the
    // temporary file as not there (a leftover of a stop is removed first).
    void keepForReplace(const QString& path, const QString& tempPath);
    // Ahead of remove(path): its whole bytes.
    void keepForRemoval(const QString& path);

    // Writes record n (1..count+1) of a file of fixed-length records.
    bool put(const QString& path, int recordLength, int n, const QByteArray& record);
    // The same through a file the program keeps open (the student file).
    bool put(RecordFile& file, int n, const QByteArray& record);
    // Appends at count + 1, the count taken now (a partial record at the end
    // is overwritten). The new record's number; 0 when it failed.
    int append(const QString& path, int recordLength, const QByteArray& records);
    // Replaces a whole file: written to tempPath, renamed over path.
    bool replace(const QString& path, const QByteArray& contents, const QString& tempPath);
    // Deletes a file.
    bool remove(const QString& path);

    // The length of a file this posting (or its run) holds open, as its writes
    // left it; -1 when it holds no handle of it (ask the disk). A run's
    // appends to one file need no stat each.
    qint64 knownLength(const QString& path) const;

    // A value in memory that the posting changes: put back when it is undone.
    template <class T> void restoreOnUndo(T& value) {
        restorers_.push_back([&value, saved = value]() mutable { value = saved; });
    }

    // Every write went out: the files are made durable and the journal is
    // removed (in a run: at the end of the run). False when the posting
    // failed (and was undone) or could not be finished (then it is undone too).
    bool commit();
    bool failed() const { return failed_; }
    // A problem the caller met (a record it could not read): the posting is
    // undone and the problem reported naming the file. Always false.
    bool fail(const QString& operation, const QString& path, const QString& detail);
    // A run over many accounts: what is added to the failure's box, asked when
    // it shows (how many accounts were taken back).
    void setFailureNote(std::function<QString()> note) { failureNote_ = std::move(note); }

    // The journal file of a year-and-location folder.
    static QString JournalPath(const QString& yearStudioFolder);

    // One before-image of the journal.
    // Kept: a file replaced whole keeps its old bytes under a second name
    // (a hard link made just before the replacement), so that the journal
    // holds no copy of them; taking it back renames that name over the file.
    struct Image {
        enum Kind { File, Bytes, Contents, Kept } kind = File;
        QString path;
        bool existed = false; // File, Contents
        qint64 length = 0;    // File, Kept
        qint64 offset = 0;    // Bytes
        QByteArray bytes;     // Bytes, Contents
        QString kept;         // Kept: the second name
        qint64 inode = 0;     // Kept: the file's inode, to know the second name is its own
    };

private:
    enum class Need { Length, Region, Whole };
    void keep(Need need, const QString& path, qint64 offset = 0, qint64 length = 0,
              int readFd = -1);
    bool begin();
    bool flushJournal();
    void keepUnderSecondName(const QString& path);
    bool keepWholeBytes(const QString& path);
    bool writeData(const QString& path, qint64 offset, const QByteArray& bytes,
                   RecordFile* open = nullptr);
    bool finish();
    void undo();

    AppContext& ctx_;
    QString account_;
    std::unique_ptr<PostingJournal> own_;
    PostingJournal* journal_;
    bool inRun_ = false;
    PostingRun* run_ = nullptr; // while this is the run's account being posted
    std::vector<Image> undo_; // what this posting's writes replaced, in order
    std::unique_ptr<PostingCover> undoCover_;
    QList<RecordFile*> openFiles_;
    std::vector<std::function<void()>> restorers_;
    std::function<QString()> failureNote_;
    bool wrote_ = false; // a data write was begun
    bool failed_ = false;
    bool stopped_ = false;
    bool committed_ = false;
};

// Postings of one run over many accounts (the card and EFT runs), one account
// each, sharing one journal: each account is whole or as before when its
// posting fails, and the run's syncs do not grow with its accounts. The run
// keeps the before-images of every account it may reach before the first
// write; the accounts' writes go out unsynced and finish() makes them all
// durable at once. After a stop the whole run is taken back.
class PostingRun {
public:
    PostingRun(AppContext& ctx, QString what);
    ~PostingRun(); // finishes
    PostingRun(const PostingRun&) = delete;
    PostingRun& operator=(const PostingRun&) = delete;

    void keepFile(const QString& path);
    void keepRecords(const QString& path, int recordLength, QList<int> positions);
    // Ahead of an account's replace(path, ..., tempPath), as Posting's.
    void keepForReplace(const QString& path, const QString& tempPath);
    // Said with the file problem when the run cannot be finished and is taken back.
    void setFailureNote(std::function<QString()> note) { failureNote_ = std::move(note); }

    // The accounts posted are made durable and the journal removed. False,
    // after a box, when that failed: the whole run is then taken back.
    bool finish();
    // The run could not begin (an unfinished posting's journal is there) or
    // could not be finished.
    bool failed() const { return failed_; }

private:
    friend class Posting;
    void keep(int kind, const QString& path, qint64 offset = 0, qint64 length = 0,
              int readFd = -1);
    void takeBack(const QString& operation, const QString& path, const QString& detail);

    AppContext& ctx_;
    std::unique_ptr<PostingJournal> journal_;
    std::function<QString()> failureNote_;
    Posting* current_ = nullptr; // the account being posted
    bool failed_ = false;
    bool finished_ = false;
};

// Start-up and every switch of year or location, before the student and
// family files are opened: a journal left in the folder is undone and the
// user told which account's posting was taken back. A journal that cannot be
// used (unreadable, a damaged line, a file outside the data folder, files
// changed since it was held) is kept, changes nothing and is reported with
// what to do; postings there wait for it (Continue). A take-back that fails
// on the disk is noted in the journal and reported (Continue); EndProgram
// only when even that note cannot be written (the disk is full).
// The same location of the other years is looked at too, since the year-end
// postings of this year (the balance transfer, the data options) write there.
Flow RecoverPostings(AppContext& ctx);

// Before a posting begins in a folder: an unfinished posting's journal there
// is taken back first, with the checks and boxes of RecoverPostings. In the
// current year and location, whose files are in use, it is only checked: it
// waits for the next start. account names the posting about to begin. True
// when no journal is left; false when the posting cannot begin (said).
bool TakeBackBeforePosting(AppContext& ctx, const QString& yearStudioFolder,
                           const QString& account);

// A journal as read. Every whole line must be sound; only a last line cut
// short (no line end) is left out, the normal end of a journal whose program
// was stopped while writing it.
struct PostingJournalText {
    // A file as it was when the program went on with the journal kept: its
    // length and a checksum of the bytes the journal protects.
    struct Held {
        QString path;
        bool exists = false;
        qint64 length = 0;
        QByteArray sum;
    };
    QString account;
    std::vector<Posting::Image> images; // paths joined to the journal's folder
    std::vector<Held> held;             // the last fingerprint
    // Of the files the posting found absent: all their bytes as the posting
    // left them (journals held by older versions have none).
    std::vector<Held> made;
    bool hasHeld = false;
    QString problem; // why it cannot be used; empty when it can
};
PostingJournalText ParsePostingJournal(const QString& folder, const QByteArray& data);

// Tests: every write of posting data (an account ledger, TRANS.DAT, the
// balances and statuses of a student or family record) that does not go
// through an open Posting is passed to report. Empty stops watching.
void WatchPostingWrites(std::function<void(const QString& problem)> report);
// Tests: writes that set up a fixture, not a posting, pass unwatched.
class DirectPostingWrites {
public:
    DirectPostingWrites();
    ~DirectPostingWrites();
    DirectPostingWrites(const DirectPostingWrites&) = delete;
    DirectPostingWrites& operator=(const DirectPostingWrites&) = delete;
};

} // namespace bv
