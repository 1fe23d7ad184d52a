/*
 * Reads and changes one account's ledger, a bare run of fixed-length entries numbered from 1.
 * Nothing read is cached: counts and entries are taken from the disk by path on each call. Changes
 * are handed to the caller's Posting, and changing or removing a single entry first asks the
 * data-file gate through held().
 */
#include "core/data/accountledger.h"

#include "core/data/ledgerfile.h"
#include "core/files/datafileopener.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/wholerecords.h"

#include <QFile>
#include <QFileInfo>

namespace bv {

AccountLedgerFile::AccountLedgerFile(const ProgramState& state, bool family, int number)
    : path_(AccountLedgerFilePath(state, family, number)) {
    // The last four characters are taken to be the dot and extension, so ST12.DAT gives ST12.TMP;
    // resolveCase then looks that name up in the ledger's folder.
    QString temp = QFileInfo(path_).fileName();
    temp.chop(4);
    temp_ = resolveCase(QFileInfo(path_).path(), temp + QStringLiteral(".TMP"));
}

AccountLedgerFile::AccountLedgerFile(QString path) : path_(std::move(path)) {
    temp_ = path_;
    temp_.chop(4);
    temp_ += QStringLiteral(".TMP");
}

int AccountLedgerFile::open(QString* reason) {
    // This runs ahead of the gate, so a leftover .TMP goes even when the ledger itself is then
    // refused.
    if (QFileInfo::exists(temp_))
        QFile::remove(temp_);
    // Through the gate: a ledger cut within an entry or holding what no
    // posting writes, a link leading out of the data folder or no plain file
    // is neither shown, made nor posted to.
    if (const QString refusal = RecordFileRefusal(path_, AccountLedgerEntry::Length);
        !refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return -1;
    }
    // ReadWrite lets a missing file be created. The handle closes on return, since the other
    // methods work from the path.
    QFile f(path_);
    if (!OpenDataFile(f, QIODevice::ReadWrite, reason))
        return -1;
    return count();
}

int AccountLedgerFile::count() const {
    // Integer division drops a partial tail: 75 bytes at 34 each count as 2. A missing file has
    // size 0 and so counts as 0.
    return static_cast<int>(QFileInfo(path_).size() / AccountLedgerEntry::Length);
}

std::optional<AccountLedgerEntry> AccountLedgerFile::read(int n) const {
    RecordFile f(path_, AccountLedgerEntry::Length);
    if (!f.openReadOnly())
        return std::nullopt;
    auto b = f.read(n);
    if (!b)
        return std::nullopt;
    return AccountLedgerEntry::decode(*b);
}

QList<AccountLedgerEntry> AccountLedgerFile::entries() const {
    QList<AccountLedgerEntry> out;
    for (const QByteArray& b : RecordFile::readAll(path_, AccountLedgerEntry::Length))
        out.append(AccountLedgerEntry::decode(b));
    return out;
}

int AccountLedgerFile::append(Posting& posting, const AccountLedgerEntry& entry) {
    return posting.append(path_, AccountLedgerEntry::Length, entry.encode());
}

bool AccountLedgerFile::append(Posting& posting, const QList<AccountLedgerEntry>& entries) {
    // With nothing to write, the result only tells whether the posting is still good.
    if (entries.isEmpty())
        return !posting.failed();
    // The entries are joined first so that they go to the posting as one append.
    QByteArray bytes;
    for (const AccountLedgerEntry& e : entries)
        bytes += e.encode();
    return posting.append(path_, AccountLedgerEntry::Length, bytes) > 0;
}

bool AccountLedgerFile::held(Posting& posting, const QString& operation) const {
    const QString refusal = RecordFileRefusal(path_, AccountLedgerEntry::Length);
    // An empty refusal stops at the && and leaves the posting untouched; otherwise fail() records
    // the reason and its false is turned into true.
    return !refusal.isEmpty() && !posting.fail(operation, path_, refusal);
}

bool AccountLedgerFile::rewrite(Posting& posting, int n, const AccountLedgerEntry& entry) {
    if (held(posting, QStringLiteral("write entry %1 of").arg(n)))
        return false;
    if (n < 1 || n > count())
        return false;
    return posting.put(path_, AccountLedgerEntry::Length, n, entry.encode());
}

bool AccountLedgerFile::remove(Posting& posting, int n) {
    if (held(posting, QStringLiteral("remove entry %1 of").arg(n)))
        return false;
    const QList<QByteArray> all = RecordFile::readAll(path_, AccountLedgerEntry::Length);
    if (n < 1 || n > all.size())
        return false;
    QByteArray kept;
    // Entry n sits at index n - 1. Removing entry 2 of 3 skips index 1 and leaves 68 of 102 bytes,
    // with entry 3 now numbered 2.
    for (int i = 0; i < all.size(); ++i) {
        if (i != n - 1)
            kept += all[i];
    }
    return posting.replace(path_, kept, temp_);
}

bool AccountLedgerFile::removeAll(Posting& posting) {
    return posting.remove(path_);
}

} // namespace bv
