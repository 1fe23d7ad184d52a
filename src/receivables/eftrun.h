#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"
#include "income/categories.h"
#include "platform/printcanvas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The bulk EFT posting: every EFT account of this year and location pays the
// whole balance of each chosen category, one transaction per category
// ("Auto EFT", method 7), and one debit line per account for their sum.
namespace bv {

class PrintSupport;

struct EftRunSpec {
    std::vector<int> categories; // chosen, in list order
    QString selectedText;        // "; #" and each chosen list line, trimmed
    QString label;               // PostingLabel: the description of the lines
    IncomeCategories categoryFile;
    bool apportion = false; // option slot 1 is 1
};

// The chosen list rows (0-based) as a run: categories, their text and the label
// (the first chosen category's name, characters 4 to 12 of its line, trimmed).
EftRunSpec EftRunSpecFor(AppContext& ctx, const std::vector<int>& rows,
                         const std::array<QString, 21>& lines);

// A category's kind as the run reads it: "T", "V", or "F" for any other.
QString EftCategoryKind(const IncomeCategories& categories, int category);

struct EftRunResult {
    bool ok = true; // false: stopped by a failure (reported; that account untouched)
    int count = 0;  // accounts posted
    Currency total;
    QStringList reportLines; // unsorted
};

// The run over EFTRec.dat: students first, then families, each account whole
// through one posting (its transactions, its record, its upload, copy and
// day-log lines, each flushed) or not at all. A failure undoes that account
// and stops the run, the box naming the file and how many were posted. The
// upload reminder is set when any account was posted. progress is told the
// record number of the entry being looked at.
EftRunResult PostEftRun(AppContext& ctx, const EftRunSpec& spec, const QDate& day,
                        const std::function<void(int)>& progress = {});

// The body every EFT printout shares: the document started with its title,
// the font set (the job's chosen font, or the given one), ColumnHeading =
// indent blanks and heading printed in bold, then the lines sorted (so in
// name order) from print column HorizontalAdjust + column under the
// page-break rule. nullptr when nothing can be printed.
platform::PrintCanvas* PrintEftLines(AppContext& ctx, PrintSupport& print, const QString& title,
                                     int indent, const QString& heading, QStringList lines,
                                     int column, const QString& fontName = QString(),
                                     double fontSize = 0);

// The run's report: title, heading, the lines in name order under the
// page-break rule, the total line. The font was chosen before the run.
bool PrintEftRunReport(AppContext& ctx, PrintSupport& print, const EftRunSpec& spec,
                       const EftRunResult& result, const QDate& day);

// --- the daily report ------------------------------------------------------------------

// The day key of a typed date: mm-dd-yyyy or mm/dd/yyyy gives "mm-dd-yy";
// empty for anything else.
QString EftDayKey(const QString& typed);

struct EftDayReport {
    QStringList lines; // report lines, unsorted
    Currency debits;
    Currency credits;
};
// The day log of the key read into report lines and totals; nullopt when the
// log is missing or holds 4 bytes or less (nothing is created).
std::optional<EftDayReport> ReadEftDayLog(const ProgramState& state, const QString& dayKey);

// Prints it (title "EFT Transactions Posted " and the date typed).
bool PrintEftDayReport(AppContext& ctx, PrintSupport& print, const EftDayReport& report,
                       const QString& typed, const QString& dayKey);

} // namespace bv
