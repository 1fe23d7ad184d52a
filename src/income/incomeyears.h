#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "income/otheryears.h"
#include "income/printedcents.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The school's income by category (1..30) and calendar month, gathered over
// chosen year folders and locations, printed as a spreadsheet: for one
// calendar year (the tax year) or, without the year filter, for whole year
// folders added together. Only reads.
namespace bv {

class PrintSupport;

// Tables of 31 categories by 13 months (0 unused in both).
struct IncomeSheet {
    CategoryMonthTable tax{};
    CategoryMonthTable net{}; // Amount less Tax

    void add(const TransactionRecord& t);
    Currency gross(int category, int month) const {
        return tax[std::size_t(category)][std::size_t(month)] +
               net[std::size_t(category)][std::size_t(month)];
    }
    // Over categories 1..30.
    Currency monthNet(int month) const;
    Currency monthTax(int month) const;
    Currency monthGross(int month) const { return monthNet(month) + monthTax(month); }
    // Over months 1..12.
    Currency yearNet(int category) const;
    Currency yearTax(int category) const;
    Currency grandNet() const;
    Currency grandTax() const;
    // The figures as the spreadsheet prints them: every cell to the cent, so
    // every sum above adds printed figures.
    IncomeSheet printed() const;
};

struct IncomeSheetRequest {
    QString calendarYear;  // empty: every transaction, whatever its date's year
    QStringList years;     // the year folders, in slot order
    bool allStudios = false;
};
// Each chosen folder's TRANS.DAT read once per location (the current one, or
// 1..LocationCount).
IncomeSheet GatherIncomeSheet(const ProgramState& state, const IncomeSheetRequest& request,
                              FolderReads& reads);

// The month header line of the spreadsheet.
QString SpreadsheetMonthHeader();
// The amounts line of a category row, and the three total rows' lines.
QString SpreadsheetRowLine(const IncomeSheet& sheet, int category);
QString SpreadsheetTotalsLine(const std::array<Currency, 13>& months, Currency total);

// The whole printout: the copies and font questions (print job 58), the
// title, the rows with their page breaks, the totals and the closing line,
// which names what could not be read. What was not read comes back for the
// caller to tell; nullopt when cancelled or when nothing could be printed
// or written.
struct SpreadsheetPrintout {
    QString title;           // ReportTitle
    QString suggestedFont;   // "Courier New  or  Condensed", "Courier New"
    double suggestedSize = 8;
};
std::optional<FolderReads> RunIncomeSpreadsheet(AppContext& ctx,
                                                const SpreadsheetPrintout& printout,
                                                const IncomeSheetRequest& request);
// The printout alone, once the questions are answered.
std::optional<FolderReads> PrintIncomeSpreadsheet(AppContext& ctx, PrintSupport& print,
                                                  const QString& title,
                                                  const IncomeSheetRequest& request);

// --- the entries of the report windows -------------------------------------------------

// The calendar year: "" when acceptable, else the refusal's text.
QString CalendarYearProblem(const ProgramState& state, const QString& whatYear);
// The year slots 1..years: "0000-00" or not seven characters, then two slots
// alike (only the slots in use take part).
struct YearSlotsRefusal {
    QString text;
    bool duplicates = false; // every box goes back to its index, not only those in use
};
std::optional<YearSlotsRefusal> YearSlotsProblem(const ProgramState& state,
                                                 const QStringList& yearSlots, int years);

} // namespace bv
