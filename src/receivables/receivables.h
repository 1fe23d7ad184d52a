#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/printsupport.h"
#include "core/values/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// What every receivables list and statement shares: the categories that
// count, the accounts in their order, the balance rule, the list lines, the
// number lookups and the page breaks of the printed lists.
namespace bv {

inline constexpr int ReceivableCategoryCount = 20;
using CategoryChecks = std::array<bool, ReceivableCategoryCount + 1>; // 1..20

// The income categories as the receivables window reads them from MONTHS.DAT.
struct ReceivableCategories {
    std::array<QString, 21> names;    // CategoryNames: characters 4 to 12 of each line
    std::array<QString, 21> captions; // the check boxes' captions: the whole 13-character line
    std::array<QString, 21> kinds;    // CategoryKinds
    std::array<bool, 21> inUse{};     // a name beginning "--" is not in use
    bool readable = false;            // false: missing or damaged (already reported)
};
// A missing or damaged file is reported in the shared "Data File Problem" box;
// no category is then in use.
ReceivableCategories ReadReceivableCategories(AppContext& ctx);

// The class picker's lines (whole, without the sort key): number right-aligned
// in 3, blank, day (4), time (14), description (14) and teacher (first 15), each
// in its column with a blank after it, the enrolment count with a blank for its
// sign, "*" for a closed class. Deleted classes are left out; sortBySortKey
// orders them by sort key (option slot 6 = 1).
QStringList ARClassPickerLines(const QList<ClassRecord>& classes, bool sortBySortKey);
// The class number a picker line starts with.
int PickerClassNumber(const QString& line);

// An account of the receivables: a student outside any family, or a family.
struct ReceivableAccount {
    QChar kind; // 'S' or 'F'
    int position = 0; // record position in STUDENTS.DAT or FAMILY.DAT
};
// Students in name order without family members (their balances are the
// family's), then families in name order. Reads the student file.
QList<ReceivableAccount> ReceivableAccounts(ProgramState& state);
// The same walk with each record read once: fn finds it in StudentRec or
// FamilyRec.
void ForEachReceivableAccount(ProgramState& state,
                              const std::function<void(const ReceivableAccount&)>& fn);

// An account belongs in a list when a checked category has a balance (not 0),
// whatever the sum.
// One of the student's class slots 1..25 holds the class number.
bool EnrolledInClass(const StudentRecord& student, int classNumber);
bool HasCheckedBalance(const std::array<Currency, 21>& balances, const CategoryChecks& checked);
// The sum of the checked categories' balances; nullopt when the sum passes the
// range of Currency (a damaged amount).
std::optional<Currency> CheckedBalanceSum(const std::array<Currency, 21>& balances,
                                          const CategoryChecks& checked);
// The sum so far plus one amount; nullopt on overflow.
std::optional<Currency> AddAmount(Currency sum, Currency amount);

// "Serious Data Problem Detected" naming the account; the credit-balance
// reports beep first.
void SeriousDataProblem(AppContext& ctx, const QString& accountName, bool beepFirst);
// An account's balance for a list: the checked sum, or, when a damaged amount
// makes it overflow, the data-problem box naming the account and nullopt (the
// list leaves the amount out and goes on).
std::optional<Currency> ListBalance(AppContext& ctx, const std::array<Currency, 21>& balances,
                                    const CategoryChecks& checked, const QString& accountName,
                                    bool beepFirst);

// A line of the on-screen lists: name (first 20 characters), blank, "S" or
// "F", "-", the number as five digits, blank, then the balance text.
QString ARListLine(const QString& storedName, QChar kind, int number, const QString& balanceText);
// What a double-click reads of a list line: column 22 and columns 24 to 28.
struct ARListAccount {
    QChar kind;
    int number = 0;
};
ARListAccount ParseARListLine(const QString& line);

// The number lookups of the statements. Not found: the message and
// NumberNotFound 1 (FoundPosition is then the count + 1).
struct NumberLookup {
    int WantedNumber = 0;
    int FoundPosition = 0;
    int NumberNotFound = 0;
};
void LocateStudentNumber(AppContext& ctx, NumberLookup& lookup);
void LocateFamilyNumber(AppContext& ctx, NumberLookup& lookup);

// A new page of a printed list headed by ReportTitle, " - Page " and the page
// number, centred, and an empty line; the bold state is kept.
void NewListPage(AppContext& ctx, PrintSupport& print);
// Before each printed balance line: the room left on the page.
double ListRoomLeft(AppContext& ctx, PrintSupport& print);
// After the line: a new page when the room before it was less than `lines`
// line heights (6; 5 in the family part of the master and credit lists).
bool ListBreakAfterLine(AppContext& ctx, PrintSupport& print, double roomBefore, int lines);

} // namespace bv
