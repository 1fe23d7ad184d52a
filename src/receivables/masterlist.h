#pragma once

#include "core/appcontext.h"
#include "core/printsupport.h"
#include "receivables/receivables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The master receivables list: every account with a balance in the checked
// categories, students first, then families, one line per category. The same
// walk feeds the screen list, the printout and the text file.
namespace bv {

class LegacyTextWriter;

struct MasterAREntry {
    int category = 0;
    Currency amount;
};

struct MasterARAccount {
    QChar kind; // 'S' or 'F'
    int number = 0;
    QString storedName;
    QString header; // 59 characters: number, name, (code,) phones
    QList<MasterAREntry> entries;
    Currency total;
};

struct MasterARList {
    QList<MasterARAccount> students; // non-family students in name order
    QList<MasterARAccount> families; // families in name order
    Currency total;                  // every listed amount
    CategoryChecks checked{};
    bool excludeCredits = false; // option slot 18 not 0
};

// Option slot 18 not 0: credit balances count as 0 and are left out.
bool ExcludeCreditBalances(const ProgramState& state);

// Reads every student and family record once. An amount that would overflow
// a total is reported naming the account (no beep) and left out.
MasterARList BuildMasterARList(AppContext& ctx, const CategoryChecks& checked, bool excludeCredits);
// The accounts the school owes: every balance below 0 in the twenty categories
// (category 0) or in the one given, in the same order. An overflowing amount
// is reported after a beep and left out.
MasterARList BuildCreditBalanceList(AppContext& ctx, int category);

// "#,##0.00" right-aligned in 8 characters (a longer amount kept whole).
QString ARAmountColumn(Currency amount);
// The screen list's balance text: a blank, then "<n> <#,##0.00>; " per category.
QString ARBalanceText(const QList<MasterAREntry>& entries);
// The account's balance lines and, with more than one, its total line;
// trimNames: the category names without their trailing blanks.
QStringList MasterARLines(const MasterARAccount& account, const ReceivableCategories& categories,
                          bool trimNames = false);
// The screen lines of the listed accounts.
QStringList MasterARScreenLines(const MasterARList& list);
// "<count> Accounts Owe a Total of <amount>".
QString MasterARTotalLabel(const MasterARList& list);
// "Does not include Credit Balances" or "Includes Credit Balances".
QString CreditNote(bool excludeCredits);
// " 1 3 5": a blank and the number of each checked category.
QString CheckedCategoryNumbers(const CategoryChecks& checked);

// Every line PrintARAccounts prints for the accounts.
QStringList ARAccountsLines(const QList<MasterARAccount>& accounts,
                            const ReceivableCategories& categories, bool trimNames = false);
// The accounts' lines at print column HorizontalAdjust + 10 with the paging
// rule (pagingLines line heights), an empty line first when asked for, and an
// empty line after a total line.
void PrintARAccounts(AppContext& ctx, PrintSupport& print, const QList<MasterARAccount>& accounts,
                     const ReceivableCategories& categories, bool blankLineBetween,
                     int pagingLines, bool trimNames = false);
// A line of the lists' text files starting at a column (1 = the first).
// The accounts' lines of a text file: an empty line before each account, the
// lines at column 5, an empty line after a total line.
void WriteAtColumn(LegacyTextWriter& out, int column, const QString& text);
void WriteARAccounts(LegacyTextWriter& out, const QList<MasterARAccount>& accounts,
                     const ReceivableCategories& categories);

// The printout on a started job (ReportTitle set, the print font in use):
// the paging rule of the lists, the family heading, the total at level 2 and
// the categories line, then the footer. False when it was not printed or
// written (said).
bool PrintMasterARList(AppContext& ctx, PrintSupport& print, const MasterARList& list,
                       const ReceivableCategories& categories, bool blankLineBetween);

// "MasterARList.txt" as its bytes (CR LF lines).
QByteArray MasterARFileBytes(AppContext& ctx, const MasterARList& list,
                             const ReceivableCategories& categories);
QString MasterARFilePath(const ProgramState& state);

} // namespace bv
