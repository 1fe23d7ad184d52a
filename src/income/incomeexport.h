#pragma once

#include "core/appcontext.h"
#include "income/audits.h"

#include <QString>
#include <functional>
#include <optional>

// The master income ledger handed to other programs: the clipboard text with
// its heading row, and the tab-separated text file "Inc<n>.txt".
namespace bv {

// The clipboard export: the heading row, then every transaction, each row
// ending with a tab, a line feed and a carriage return. nullopt when
// TRANS.DAT could not be read (reported).
std::optional<QString> MasterLedgerClipboardText(AppContext& ctx,
                                                 const AuditCategoryNames& categories,
                                                 const std::function<void(int)>& progress = {});

// "Inc<n>.txt" in the year-and-location folder for the first number drawn
// (1..9000) whose file does not exist yet in any letter case: an earlier
// export is never replaced. Empty when no free name was found.
QString ChooseIncomeFileName(const QString& folder, const std::function<int()>& draw);
// A number from 1 to 9000 from a generator seeded from the clock.
int DrawIncomeFileNumber(AppContext& ctx);

// Transactions first..last as lines of the text file (CR LF, no heading),
// written whole to a temporary file and renamed. False, with the reason in
// `error`, when it could not be written; the file is then not there.
bool WriteIncomeTextFile(AppContext& ctx, const AuditCategoryNames& categories,
                         const QString& path, int first, int last, QString* error = nullptr,
                         const std::function<void(int)>& progress = {});

} // namespace bv
