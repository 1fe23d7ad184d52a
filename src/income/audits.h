#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/accountfields.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>

// The audits and income ledgers: which transactions an audit or a ledger
// takes, how each one is described, the grid's rows and the sums over them.
// TRANS.DAT, STUDENTS.DAT and FAMILY.DAT are only read here.
namespace bv {

// Category names 0..30: 1..20 from MONTHS.DAT, 21..30 from NSIC.DAT ("21 "
// and the name), 0 empty (a voided transaction).
using AuditCategoryNames = std::array<QString, 31>;
AuditCategoryNames ReadAuditCategoryNames(const ProgramState& state);
// Reports leave out a category whose name contains "----".
bool CategoryLeftOutOfReports(const QString& name);

// The names of every student and family by number (the first record of a
// number), read once per display or printout rather than looked up per
// transaction; with the receivables of the accounts that carry their own.
class AccountNames {
public:
    // Reads the open student and family files; unreadable files give no names.
    static AccountNames Read(ProgramState& state);
    void addStudent(int number, const QString& name) { students_.emplace(number, name); }
    void addFamily(int number, const QString& name) { families_.emplace(number, name); }
    const QString* student(int number) const;
    const QString* family(int number) const;
    // Per category 1..20: the balances of every student outside a family and
    // of every family, temporarily deleted ones included.
    CategoryBalances receivables{};

private:
    std::unordered_map<int, QString> students_;
    std::unordered_map<int, QString> families_;
};

// The account of a transaction as screens, printouts and exports show it.
struct AccountDescription {
    QString label;     // 7: "S-00123", "F-00045", "NonStud"
    QString shortName; // 15
    QString longName;  // 23
};
AccountDescription DescribeTransactionAccount(const AccountNames& names, int accountRef);

// The amounts of the shown or printed transactions by payment method (codes
// 0..7; any other code is not tallied).
struct MethodTallies {
    std::array<Currency, 8> tally{};
    // The method's 7-character name (blank for an unknown code); its amount
    // (tax included) is added to its tally.
    QString TallyPaymentMethod(const TransactionRecord& t);
    Currency total() const;
    void clear() { tally = {}; }
};

// A voided transaction belongs to no category.
inline bool IsVoided(const TransactionRecord& t) {
    return t.Category == 0;
}

enum class AuditKind { None, Daily, Monthly, Special };
struct AuditSelection {
    AuditKind kind = AuditKind::None;
    QString key; // daily: the date as typed (mm/dd/yyyy); monthly: the month "09"
    int first = 0, last = 0; // special: the transaction numbers
};
// Daily: the date as "mm/dd/yyyy" is the key; monthly: its first two
// characters are the key (any year); special: first <= number <= last.
bool AuditSelects(const AuditSelection& audit, int number, const TransactionRecord& t);
// What the answers to the audit prompts mean; an empty optional ends the audit
// without a word, a refusal names its message.
struct AuditAnswer {
    bool ok = false;
    QString refusal{}; // the DataEntryProblem text
    int value = 0;   // a special audit's number
};
AuditAnswer CheckDailyKey(const QString& answer);   // exactly 10 characters
AuditAnswer CheckMonthlyKey(const QString& answer); // 2 characters, 01..12
// A special audit's number: 1..count, and above `after` for the end.
AuditAnswer CheckSpecialNumber(const QString& answer, int count, int after = 0);

// The display range sixths of a long file: S = count / 6 rounded half to even.
int RangeSixth(int count);
// Option k (0..5): k x S + 1 to (k + 1) x S, the last running to the count.
std::pair<int, int> RangeOfSixth(int count, int k);
// "1 to 200", ... for the six options.
QStringList RangeCaptions(int count);
// The panel is offered above 300 transactions for the master ledger, or when
// the count exceeds the first of the special range by more than 6.
bool RangePanelShown(int count, bool master, int specialFirst);

// One grid row: the hidden account label, the number (5, right-aligned), the
// date "yyyy-mm-dd", the label, the short name, the category name, the amount
// less tax, the tax, the method, the total paid, the reference and the memo.
using IncomeGridColumns = std::array<QString, 12>;
IncomeGridColumns IncomeGridRow(int number, const TransactionRecord& t,
                                const AccountDescription& account, const QString& categoryName,
                                const QString& methodName);

// The ten tab-separated fields every income export writes for a transaction.
QString IncomeExportFields(const TransactionRecord& t, const AccountDescription& account,
                           const QString& categoryName, const QString& methodName);

// What a display shows.
struct IncomeGridRequest {
    bool master = false;        // every transaction of the range
    int ledgerCategory = 0;     // a category ledger on screen (1..30)
    AuditSelection audit;       // an audit on screen
    int first = 1, last = 0;    // the display range
    bool clipboard = false;     // audit or category rows go to the clipboard too
};
struct IncomeGridRowData {
    int number = 0;
    IncomeGridColumns columns;
};
struct IncomeGrid {
    QList<IncomeGridRowData> rows;
    Currency total;        // lblTotal: the amounts, tax included
    Currency cash, checks; // a daily audit's
    MethodTallies tallies; // every transaction read
    QString clipboardText; // the rows for the clipboard, LF CR after each
    bool readable = true;  // false: TRANS.DAT could not be read (reported)
};
// progress(n) for each transaction read.
IncomeGrid BuildIncomeGrid(AppContext& ctx, const AuditCategoryNames& categories,
                           const IncomeGridRequest& request,
                           const std::function<void(int)>& progress = {});

// "Total: $1,234.50".
QString GridTotalText(Currency total);
// "Daily Audit\n<key>", "Monthly Audit\n Month <key>", "Special Audit\nTrans <a> to <b>".
QString AuditLabel(const AuditSelection& audit);
// The daily audit's closing box: "Total CASH =   $..", empty line, "Total CHECKS = $..".
QString DailyAuditTotalsText(const ProgramState& state, Currency cash, Currency checks);

} // namespace bv
