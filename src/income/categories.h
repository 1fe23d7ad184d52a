#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QString>
#include <QStringList>
#include <array>

namespace bv {

// MONTHS.DAT of a year and location: one item a line, 20 category names
// (" 3 COSTUMES "), 20 tax rates, 20 kinds ("T", "V" or a fixed amount).
struct IncomeCategories {
    static constexpr int Count = 20;
    std::array<QString, Count + 1> names; // 1..20, as stored
    std::array<QString, Count + 1> rates; // 1..20, exact decimal text ("0.07"); "0" = not taxed
    std::array<QString, Count + 1> kinds; // 1..20, as stored
    bool missing = false;                 // no file
    // What was wrong with the lines read, one entry each: "line 7 is missing", ...
    QStringList problems;
};

// NSIC.DAT: 10 non-student category names, then their 10 tax rates.
struct NonStudentCategories {
    static constexpr int Count = 10;
    std::array<QString, Count + 1> names; // 1..10
    std::array<QString, Count + 1> rates; // 1..10, exact decimal text
    bool missing = false;
    QStringList problems;
};

QString IncomeCategoryFilePath(const ProgramState& state);     // MONTHS.DAT
QString NonStudentCategoryFilePath(const ProgramState& state); // NSIC.DAT

// Reads the first `items` lines (names, then rates, then kinds). Nothing is
// ever written back from a read that found problems.
IncomeCategories ReadIncomeCategories(const QString& path, int items = 60);
NonStudentCategories ReadNonStudentCategories(const QString& path);

// A rate as the file holds it (".07", "0.07", "7E-02") as an exact decimal
// text for Currency::divideByOnePlusRate; "0" when it is no number.
QString RateText(const QString& stored);

// The category display lines of the account shown (CallerCode "S": the
// student's balances and statuses; "F": the family's). Line n is the name of
// category n, two blanks and a 9-character amount column: "    - 0 -" for
// status "V", "     Paid" for "P", else the balance in the currency format,
// which is added to the total.
struct CategoryLines {
    std::array<QString, IncomeCategories::Count + 1> lines; // 1..20
    Currency total;                                         // CategoryBalanceTotal
};
CategoryLines BuildCategoryLines(AppContext& ctx);

// The currency format: "$1,234.50", "-$20.25".
QString CurrencyText(Currency amount);

// The 9-character amount column: "$1,234.50" right-aligned. An amount that
// does not fit drops the "$", then the grouping, and is shown whole rather
// than cut when it still does not fit.
QString CategoryAmountColumn(Currency balance);

} // namespace bv

namespace bv {

// --- creating and changing a category ----------------------------------------------

// A rate typed or stored as the plain decimal the category files keep: "0.07", "7", "0".
QString PlainRate(const QString& text);
// A rate as the category lists show it: "7.000%" for 0.07.
QString RatePercentText(const QString& rate);
// A double quote or a control character: the quoted list files have no escape
// for them, and every later item would shift.
bool HasUnwritableCharacter(const QString& text);

// MONTHS.DAT written whole from the categories (replaced atomically).
bool WriteIncomeCategories(const QString& path, const IncomeCategories& categories,
                           QString* error = nullptr);

// Category n as the income categories window lists it: a blank, the name, two
// blanks, the rate as a percentage with three decimals, two blanks and the
// kind ("Tuition", "Variable", or the fixed amount in the currency format and
// " - Fixed"); a name with "%" in it lists the name, the rate and the kind as
// stored followed by "%".
QString IncomeCategoryListLine(const IncomeCategories& categories, int n);

// A kind typed "t" or "v" is kept as "T" or "V".
QString NormalizedKind(const QString& kind);
// A name of nine dashes takes a category out of use.
bool IsUnusedCategoryName(const QString& name);

// What saving a typed category meets, checked in this order.
enum class CategoryEntry {
    Ok,
    LateFeeTaxable,      // "LATE FEE can't be taxable."
    LateFeeNoAmount,     // "LATE FEE must have an amount."
    LateFeeUnreasonable, // "LATE FEE amount is unreasonable."
    LateFeePercent,      // Ok once the user confirms the percentage
    Refused,             // the general refusal and its help
};
CategoryEntry CheckCategoryEntry(int category, const QString& name, const QString& rate,
                                 const QString& kind);
// The LATE FEE check's message, empty for the others.
QString CategoryEntryProblem(CategoryEntry check);

// The entry applied to category n: the old first three characters and the
// name padded or cut to nine, the rate's leading number, the kind as typed
// (a fixed amount typed with thousands commas as its plain figure).
void ApplyCategoryEntry(IncomeCategories& categories, int n, const QString& name,
                        const QString& rate, const QString& kind);

} // namespace bv
