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

// The 9-character amount column: "$1,234.50" right-aligned. An amount that
// does not fit drops the "$", then the grouping, and is shown whole rather
// than cut when it still does not fit.
QString CategoryAmountColumn(Currency balance);

} // namespace bv
