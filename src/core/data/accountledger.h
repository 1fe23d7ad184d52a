#pragma once

#include "core/data/postingjournal.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/programstate.h"

#include <QList>
#include <QString>
#include <optional>

namespace bv {

// The ledger file of one account, ST<n>.DAT or FM<n>.DAT in the year-and-location
// folder: its 34-byte entries in the order of posting, no header. Reading goes
// straight to the file; every change goes through a Posting.
class AccountLedgerFile {
public:
    AccountLedgerFile(const ProgramState& state, bool family, int number);
    // The ledger at a path already found (a pass over many accounts looks the
    // folder's names up once).
    explicit AccountLedgerFile(QString path);

    const QString& path() const { return path_; }
    // ST<n>.TMP / FM<n>.TMP beside it, used while one entry is removed.
    const QString& tempPath() const { return temp_; }

    // Opening: a .TMP left by a removal that was stopped is dropped, a missing
    // file is created empty. The entry count (LedgerEntryCount); -1, with the
    // reason, when the file cannot be made or is refused by the data-file gate.
    int open(QString* reason = nullptr);
    // Whole entries in the file now; a cut-off entry at the end is not one.
    int count() const;
    std::optional<AccountLedgerEntry> read(int n) const;
    QList<AccountLedgerEntry> entries() const;

    // Entries are changed in a ledger that is whole only: one the gate holds
    // (not whole, a link, no plain file) fails the posting, said naming it.
    // Appends at count + 1. The entry's number, 0 when it failed.
    int append(Posting& posting, const AccountLedgerEntry& entry);
    // Appends several in order (a student's entries joining a family's file).
    bool append(Posting& posting, const QList<AccountLedgerEntry>& entries);
    // Rewrites entry n in place.
    bool rewrite(Posting& posting, int n, const AccountLedgerEntry& entry);
    // Removes entry n; the later entries move up by one. The others are
    // written to the .TMP file, flushed, and renamed over the ledger.
    bool remove(Posting& posting, int n);
    // Removes every entry: the file is deleted.
    bool removeAll(Posting& posting);

private:
    // Whether the gate holds the file: the posting then failed with the reason.
    bool held(Posting& posting, const QString& operation) const;

    QString path_;
    QString temp_;
};

} // namespace bv
