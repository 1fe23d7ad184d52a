#pragma once

#include "core/appcontext.h"
#include "core/data/postingjournal.h"
#include "core/files/layouts/transactionrecord.h"

#include <QString>
#include <functional>
#include <optional>

// TRANS.DAT, the income journal of the current year and location. The record
// number is the transaction number; records are appended or rewritten in
// place, never removed or moved.
namespace bv {

// Transaction numbers are 16-bit: a file holds at most this many.
inline constexpr int MaxTransactions = 32767;

QString TransFilePath(const ProgramState& state);

// Makes sure TRANS.DAT exists (created empty when missing) and sets
// TransactionCount to its whole records. A file whose length is not a whole
// number of records is reported once a run, however many windows and passes
// read it (it is then only read, never written); a file that cannot be opened
// is reported every time. False in both cases.
bool OpenTransFile(AppContext& ctx);
// The same before a posting the user asked for (a run, a restore point, a
// change of members): a file it may not write is said every time, so that no
// posting is refused without a word.
bool OpenTransFileToPost(AppContext& ctx);

// Transaction n (1..count); nullopt, reported, when it cannot be read.
std::optional<TransactionRecord> ReadTransaction(AppContext& ctx, int number);
// Every transaction in number order, the file read once: the pass of the
// ledgers, audits and reports. False, reported, when the file cannot be read.
bool ForEachTransaction(AppContext& ctx,
                        const std::function<void(int number, const TransactionRecord&)>& visit);
// Both writes are part of a posting (a payment, its change or void, a bulk run):
// the posting journals the bytes they replace and takes them back with the
// rest of the posting when a later write fails.
// Writes transaction n back in place (1..count). False, reported, on failure.
bool RewriteTransaction(AppContext& ctx, Posting& posting, int number,
                        const TransactionRecord& record);
// Appends a transaction after the last and raises TransactionCount (put back
// when the posting is undone). Returns its number; 0 when refused (file full
// or damaged) or failed, with a message.
int AppendTransaction(AppContext& ctx, Posting& posting, const TransactionRecord& record);
// The same to the file at path (TransFilePath), found once by a run that appends many.
int AppendTransaction(AppContext& ctx, Posting& posting, const TransactionRecord& record,
                      const QString& path);

} // namespace bv
