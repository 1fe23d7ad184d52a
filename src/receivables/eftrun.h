#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/printsupport.h"
#include "core/values/currency.h"
#include "income/categories.h"
#include "platform/printcanvas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The bulk EFT posting: every EFT account of this year and location pays the
// whole balance of each chosen category, one transaction per category
// ("Auto EFT", method 7), and one debit line per account for their sum.
namespace bv {

class Posting;
class PostingRun;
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

// A student's class slots as PayWholeBalances apportions over them.
std::vector<int> StudentClassesOf(const StudentRecord& student);
// A family's classes gathered from its members: [0] their count, then each
// class slot above 0 of member 1, member 2, ...
std::vector<int> FamilyClassesOf(AppContext& ctx, const FamilyRecord& family);

// How a bulk run (EFT or card) pays a category.
struct AutoPayment {
    QString reference;
    int16_t method = 0;
    const IncomeCategories* categories = nullptr; // rates and kinds
    bool apportion = false;                       // option slot 1 is 1
    QString transFile;                            // TransFilePath, found once for the run
};
// The whole balance of each category paid through the posting: one
// transaction each, dated the income date, with the tax split (stored amount
// = payment) and, for a tuition category when asked, the payment apportioned
// over classes; the balance becomes 0, the status "Z" (variable) or "P".
// accountRef is the student number or the family number negated; classesOf
// gives the account's classes, asked only when a payment is apportioned (a
// family's are read from its members' records). The sum of the stored
// amounts; nullopt when a write failed (the posting is undone).
std::optional<Currency> PayWholeBalances(AppContext& ctx, Posting& posting, const AutoPayment& how,
                                         int accountRef, std::array<Currency, 21>& balances,
                                         std::array<QString, 21>& statuses,
                                         const std::vector<int>& categories,
                                         const std::function<std::vector<int>()>& classesOf);

// The confirmation's lines on the date a bulk run's transactions carry: the
// income date. The system's own "today" line when it is today; otherwise the
// day named as the income date, not today, and that the day's file (the
// upload or CC Transaction File) still carries today's date, as its name does.
QStringList RunDateLines(const QString& kind, const QString& dayFile, const QDate& incomeDate,
                         const QDate& today);

// The walk of a bulk run: students first, then families, each in the order
// of the list, each record read from the open file into a record of its
// own; a temporarily deleted student is passed over, as is a number not on
// file (after the lookup's message when lookupMessages). progress is told
// the list position (from 1). False when a record could not be read
// (reported) or a call returned false.
struct AutoPayAccount {
    bool family = false;
    int number = 0;
};
// The records of a walk's accounts read ahead, by position, by the check of
// which may pay. Those that may pay are kept decoded, each handed to the walk
// once: met again, an account is read afresh, as the run may have written it.
// Those that cannot pay are named, and the walk passes them over unread at
// every meeting: a call writes only its own account's record. Good only until
// the run's first record write.
struct AutoPayRecords {
    std::unordered_map<int, StudentRecord> students;
    std::unordered_map<int, FamilyRecord> families;
    std::unordered_set<int> studentsThatCannotPay;
    std::unordered_set<int> familiesThatCannotPay;
    // The number lists were read afresh by the check: the run changes no
    // account's number, so its keep and walk look positions up in them.
    bool numbersRead = false;
};
// readAhead: records already read (taken from it); the others are read here.
// An account it names as one that cannot pay is passed over without a call
// (a run's call would find nothing due).
bool WalkAutoPayAccounts(AppContext& ctx, const std::vector<AutoPayAccount>& accounts,
                         bool lookupMessages, const std::function<void(int)>& progress,
                         const std::function<bool(int, int, const StudentRecord&)>& student,
                         const std::function<bool(int, int, const FamilyRecord&)>& family,
                         AutoPayRecords* readAhead = nullptr);
// The accounts of a walk whose records, as they are now, may pay (asked of
// each record read ahead, decoded only as far as decodeAccount goes: the
// number, codes, balances, statuses and flags); one that cannot be read is
// counted in. A run keeps
// the before-images of only these: an account that pays after all keeps its
// own record when it is posted, at the cost of a sync. The records read are
// left in readAhead for the walk.
std::vector<AutoPayAccount> AccountsThatMayPay(
    AppContext& ctx, const std::vector<AutoPayAccount>& accounts,
    const std::function<bool(const StudentRecord&)>& student,
    const std::function<bool(const FamilyRecord&)>& family, AutoPayRecords* readAhead = nullptr);
// Before a bulk run's first write: the records of every account on its list
// and the length of TRANS.DAT kept in the run's journal, in one synced write.
void KeepAutoPayAccounts(AppContext& ctx, PostingRun& run,
                         const std::vector<AutoPayAccount>& accounts,
                         const AutoPayRecords* readAhead = nullptr);
// One journal for a bulk run: every account's before-images first
// (KeepAutoPayAccounts), the accounts posted one by one, all made durable at
// the end. False when the run cannot begin (said). Should the run be taken
// back, its box says so of all `reached` accounts of the kind ("card", "EFT").
bool BeginAutoPayRun(AppContext& ctx, PostingRun& run, const QString& kind, const int& reached,
                     const std::vector<AutoPayAccount>& accounts,
                     const AutoPayRecords* readAhead = nullptr);

struct EftRunResult {
    bool ok = true; // false: stopped by a failure (reported; that account untouched)
    int count = 0;  // accounts posted
    Currency total;
    QStringList reportLines; // unsorted
};

// The run over EFTRec.dat: students first, then families, each account whole
// through one posting of the run (its transactions, its record, its upload,
// copy and day-log lines) or not at all. A failure undoes that account and
// stops the run, the box naming the file and how many were posted. The
// upload reminder is set when any account was posted. The run's writes reach
// the disk together at its end; should that fail, every account is taken
// back (ok false, count 0). progress is told the record number of the entry
// being looked at.
EftRunResult PostEftRun(AppContext& ctx, const EftRunSpec& spec, const QDate& day,
                        const std::function<void(int)>& progress = {});

// The body every EFT printout shares: the document started with its title,
// the font set (the job's chosen font, or the given one), ColumnHeading =
// indent blanks and heading printed in bold, then the lines sorted (so in
// name order) from print column HorizontalAdjust + column under the
// page-break rule. The font steps down until the heading, the lines and the
// closing lines the caller prints after them all end on the page. nullptr
// when nothing can be printed.
platform::PrintCanvas* PrintEftLines(AppContext& ctx, PrintSupport& print, const QString& title,
                                     int indent, const QString& heading, QStringList lines,
                                     int column, const QList<ColumnLines>& closing,
                                     const QString& fontName = QString(), double fontSize = 0);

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
