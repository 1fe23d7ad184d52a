#pragma once

#include "core/appcontext.h"
#include "core/flow.h"
#include "core/files/recordfile.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace bv {

// One posting (a charge, payment, void, adjustment, family join, global run)
// changes several files. It opens a Posting, writes only through it and
// commits. Before the first write the Posting records in its journal file,
// flushed, what each file looked like (bytes it will overwrite, its length,
// whether it existed); then each write goes out flushed; commit removes the
// journal. A failed write, or leaving the scope without a commit, puts every
// file back as it was, restores the values handed to restoreOnUndo and says
// which file failed. A journal left by a program that was stopped is undone
// by RecoverPostings before the files of the year and location are used.
class Posting {
public:
    // account names the posting for the user should it be taken back, as in
    // "a charge to the account of Jo Smith (student 7)".
    Posting(AppContext& ctx, QString account);
    ~Posting();
    Posting(const Posting&) = delete;
    Posting& operator=(const Posting&) = delete;

    // Before-images recorded ahead of the writes; they reach the journal in
    // one flushed write just before the first write. Every write below also
    // records what it needs itself, so these only choose the moment.
    void keepFile(const QString& path); // existence and length
    void keepBytes(const QString& path, qint64 offset, qint64 length);
    void keepRecord(const QString& path, int recordLength, int n);

    // Writes record n (1..count+1) of a file of fixed-length records.
    bool put(const QString& path, int recordLength, int n, const QByteArray& record);
    // The same through a file the program keeps open (the student file).
    bool put(RecordFile& file, int n, const QByteArray& record);
    // Appends at count + 1, the count taken now (a partial record at the end
    // is overwritten). The new record's number; 0 when it failed.
    int append(const QString& path, int recordLength, const QByteArray& records);
    // Replaces a whole file: written to tempPath, flushed, renamed over path.
    bool replace(const QString& path, const QByteArray& contents, const QString& tempPath);
    // Deletes a file.
    bool remove(const QString& path);

    // A value in memory that the posting changes: put back when it is undone.
    template <class T> void restoreOnUndo(T& value) {
        restorers_.push_back([&value, saved = value]() mutable { value = saved; });
    }

    // Every write went out: the journal is removed. False when the posting
    // failed (and was undone) or the journal could not be removed (then the
    // posting is undone too).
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
    struct Image {
        enum Kind { File, Bytes, Contents } kind = File;
        QString path;
        bool existed = false; // File, Contents
        qint64 length = 0;    // File
        qint64 offset = 0;    // Bytes
        QByteArray bytes;     // Bytes, Contents
    };

private:
    bool begin(const QString& path);
    bool flushJournal();
    bool writeData(const QString& path, qint64 offset, const QByteArray& bytes,
                   RecordFile* open = nullptr);
    void undo();
    WriteFault fault(const QString& path);

    AppContext& ctx_;
    QString account_;
    QString folder_;
    QString journal_;
    std::vector<Image> pending_;  // not yet in the journal
    std::vector<Image> recorded_; // flushed to the journal
    QSet<QString> keptFiles_;
    QSet<QString> keptBytes_;
    QList<RecordFile*> openFiles_;
    std::vector<std::function<void()>> restorers_;
    std::function<QString()> failureNote_;
    bool journalTouched_ = false; // a journal write was begun
    bool journalWritten_ = false;
    bool failed_ = false;
    bool stopped_ = false;
    bool committed_ = false;
};

// Start-up and every switch of year or location, before the student and
// family files are opened: a journal left in the folder is undone and the
// user told which account's posting was taken back. EndProgram when it could
// not be undone (the journal is kept for the next start).
Flow RecoverPostings(AppContext& ctx);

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
