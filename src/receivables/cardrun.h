#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"
#include "income/categories.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The bulk card posting: every account on the automatic card payment list
// pays the whole balance of one category ("Auto Credit Card", method 5), one
// charge line per account in the day's card batch file and its masked copy.
namespace bv {

class PrintSupport;

struct CardRunSpec {
    int category = 0;
    QString name; // the list line's characters 4 to 12, trimmed
    IncomeCategories categoryFile;
    bool apportion = false; // option slot 1 is 1
};
// The run of the category of a list row (0-based) and its line.
CardRunSpec CardRunSpecFor(AppContext& ctx, int row, const QString& line);

struct CardRunResult {
    bool ok = true; // false: stopped by a failure (reported; that account untouched)
    int count = 0;  // accounts posted
    Currency total;
    std::array<Currency, 4> brands{}; // Visa, MasterCard, American Express, Discover
    QStringList byCard;               // report lines, unsorted
    QStringList byName;
};

// The run over the card file: the heading line into the batch file and the
// copy, then students and then families in file order. An account is charged
// when it is marked on the list, its category's balance is above 0 and (a
// student) it is not temporarily deleted. Each account is whole through one
// posting of the run (transaction, record, batch and copy lines) or not at
// all; a failure undoes that account and stops the run, the box naming the
// file and how many were posted. The upload reminder is set to the day. The
// run's writes reach the disk together at its end; should that fail, every
// account is taken back (ok false, count 0). progress is told the card
// record being looked at.
CardRunResult PostCardRun(AppContext& ctx, const CardRunSpec& spec, const QString& cardFile,
                          const QDate& day, const std::function<void(int)>& progress = {});

// The two reports of a run (by card number, then by name), each ended by the
// totals of the card kinds and of the run. The font was chosen before the run.
bool PrintCardRunReports(AppContext& ctx, PrintSupport& print, const CardRunSpec& spec,
                         const CardRunResult& result, const QDate& day);

} // namespace bv
