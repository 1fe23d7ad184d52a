#pragma once

#include "core/appcontext.h"
#include "core/printsupport.h"
#include "income/audits.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The printouts of the audits and income ledgers window: the master and
// category income ledgers for a range of transactions, the grid as displayed,
// and the audit with its summary and deposit slip. They read TRANS.DAT,
// STUDENTS.DAT and FAMILY.DAT and write nothing.
namespace bv {

inline constexpr int IncomeLedgerPrintJob = printjob::AuditsAndIncomeLedgers[1]; // 32
inline constexpr int AuditPrintJob = printjob::AuditsAndIncomeLedgers[2];        // 33

// What the heading of a later page names: an audit (ReportTitle), the master
// ledger, or the chosen category's ledger.
struct LedgerPageKind {
    bool audit = false;
    bool master = true;
    QString categoryName; // the 12-character name of a category ledger
};
// "<category> Income Ledger - Studio 1 - Page2" (no blank: as the system prints
// it), "Master Income Ledger - Studio 1 - Page 2", "<ReportTitle> - Studio 1 - Page 2".
QString LedgerPageHeadingText(const ProgramState& state, const LedgerPageKind& kind, int page);
// A new page headed by that text, centred and bold at the top margin, an empty
// line and the column heading in bold.
void StartLedgerPage(AppContext& ctx, PrintSupport& print, const LedgerPageKind& kind);

// The printed lines (from their first character).
QString MasterLedgerLine(int number, const TransactionRecord& t, const AccountDescription& account,
                         const QString& categoryName, const QString& methodName, Currency running);
QString CategoryLedgerLine(int number, const TransactionRecord& t,
                           const AccountDescription& account, const QString& categoryName,
                           const QString& methodName, Currency running);
QString AuditLine(int number, const TransactionRecord& t, const AccountDescription& account,
                  const QString& categoryName, const QString& methodName, Currency running);

// A printed range: 1 <= first <= last <= count.
bool PrintRangeValid(int first, int last, int count);

// The master ledger (category 0) or the ledger of one category, transactions
// first..last, after the copies and font questions (job 32); ends with
// "Operation has been completed.". False when nothing was printed.
bool PrintIncomeLedger(AppContext& ctx, const AuditCategoryNames& categories, int category,
                       int first, int last);

// The grid as displayed, after the OK/Cancel question: each row's eleven
// visible columns, each followed by two blanks, the first after five blanks,
// in Courier New 8 with the printer's own page breaks. `categoryName` empty:
// the master ledger, `rangeText` " - Trans. 1 to 200" or empty.
bool PrintIncomeGridAsDisplayed(AppContext& ctx, const QString& categoryName,
                                const QString& rangeText, const QList<QStringList>& rows);

// The sums an audit printout adds up: per category the net and the tax of the
// selected transactions, the method tallies and the running total.
struct AuditSums {
    std::array<Currency, 31> net{};
    std::array<Currency, 31> tax{};
    MethodTallies tallies;
    Currency running;
};
// The summary page's lines (from column 12) for the sums; `ytd` and
// `receivable` non-null with the additional data.
QStringList AuditSummaryLines(const AuditCategoryNames& categories, const AuditSums& sums,
                              const std::array<Currency, 31>* ytd,
                              const CategoryBalances* receivable);
// The deposit slip: the checks once per reference and account, and the totals.
struct DepositSlip {
    QStringList checkLines;    // from column 24
    QList<int> checkNumbers;   // the transaction of each line
    Currency checks, cash;
    QStringList totalLines() const; // from column 12, an empty line before "Total Deposit"
};

// "Daily Audit - 01/03/2001", "Monthly Audit - Month 09",
// "Special Audit -- from Transaction No. 5 to 6".
QString AuditReportTitle(const AuditSelection& audit);
QString DepositSlipTitle(const AuditSelection& audit);

// What the audit printout includes besides the audit and its summary.
struct AuditPrintOptions {
    bool additionalData = false; // year to date and receivables per category
    bool depositSlip = false;    // a second document
};
// The audit, its summary page and the slip, once copies and font are settled.
// False when nothing could be printed (no printer, TRANS.DAT unreadable) or a
// document was not printed or written.
bool PrintAudit(AppContext& ctx, PrintSupport& print, const AuditCategoryNames& categories,
                const AuditSelection& audit, const AuditPrintOptions& options);

// The printed audit with its questions (additional data at access level 2,
// the deposit slip), its summary page and, when asked for, the slip as a
// second document; "Operation has been completed." at the end. False when
// nothing was printed.
bool PrintAuditReport(AppContext& ctx, const AuditCategoryNames& categories,
                      const AuditSelection& audit);

} // namespace bv
