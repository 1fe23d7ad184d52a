#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/printsupport.h"
#include "core/values/currency.h"
#include "income/audits.h"
#include "income/printedcents.h"

#include <QString>
#include <QStringList>
#include <array>

// The year's income by month and category (the analysis and the printed
// spreadsheet) and the tuition the registration records could bring in.
// Everything here only reads.
namespace bv {

class StoredTransaction;

inline constexpr int IncomeAnalysisPrintJob = printjob::AuditsAndIncomeLedgers[3]; // 48
inline constexpr int IncomeSpreadsheetPrintJob = printjob::AuditsAndIncomeLedgers[0]; // 31

// "#,##0.00" right-aligned in width: the grouped patterns of the reports
// ("#,###,##0.00", "##,##0.00", ...) only differ in their width.
QString ReportAmount(Currency value, int width);

// "January  " .. "December ", nine characters; month 1..12.
QString AnalysisMonthName(int month);
// The months of a school year, September first.
inline constexpr std::array<int, 12> SchoolYearMonths{9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8};

// The calendar month 1..12 of a transaction's date; 0 when it holds no date.
int TransactionMonth(const TransactionRecord& t);

// Net (amount less tax) and tax per category 0..30 and month 1..12. The year
// of a date is not looked at.
struct IncomeAnalysis {
    CategoryMonthTable net{};
    CategoryMonthTable tax{};
    // The transactions left out, as the report's closing lines name them.
    int noDate = 0;
    int outsideCategories = 0;

    // A transaction without a date (it belongs to no month) or whose category
    // lies outside 0..30 is left out and counted.
    void add(const TransactionRecord& t);
    void add(const StoredTransaction& t);
    // Over categories 1..30.
    Currency monthNet(int month) const;
    Currency monthTax(int month) const;
    // Over the twelve months.
    Currency categoryNet(int category) const;
    Currency categoryTax(int category) const;
    Currency yearNet() const;
    Currency yearTax() const;
    // The figures as the reports print them: every cell to the cent, so
    // every sum above adds printed figures.
    IncomeAnalysis printed() const;

private:
    void add(double date, int category, Currency amount, Currency taxPart);
};

// Every transaction of TRANS.DAT, read once. False (reported) when the file
// cannot be read; what was read is kept.
bool BuildIncomeAnalysisTables(AppContext& ctx, IncomeAnalysis& analysis);

// The lines of lstAnalysis, in printed cents: by month from September to
// August with the total, then by category (names without "----") with the
// total again; last, when transactions were left out, an empty line and the
// lines naming them.
QStringList IncomeAnalysisLines(const IncomeAnalysis& analysis,
                                const AuditCategoryNames& categories);

// The analysis printed (job 48, copies and font settled): each line after 11 blanks.
bool PrintIncomeAnalysis(PrintSupport& print, const QStringList& lines);

// The spreadsheet's month heading and the rule line above the sums.
extern const QString SpreadsheetMonthHeading;
extern const QString SpreadsheetRule;
// A category's numbers line: a blank, then per month two blanks and the net
// ("#,##0.00" in 8), then a blank and the year ("##,##0.00" in 9).
QString SpreadsheetCategoryLine(const IncomeAnalysis& analysis, int category);
// A sums line: a blank, then per month a blank and the month's figure (in 9),
// then a blank and the year's (in 10).
QString SpreadsheetSumsLine(const std::array<Currency, 13>& byMonth, Currency year);

// The whole spreadsheet (job 31, copies and font settled) in printed cents,
// from its heading to the end of the document, in bold, with its own page
// breaks; later pages begin with "Income Spreadsheet - Page " and the number
// and the heading again.
bool PrintIncomeSpreadsheet(AppContext& ctx, PrintSupport& print, const IncomeAnalysis& analysis,
                            const AuditCategoryNames& categories);

// The tuition of the active records: students outside a family whose code
// does not begin with "t", and families not temporarily deleted.
struct TuitionPotential {
    Currency students;
    Currency families;
};
// Reads the open student and family files by position.
TuitionPotential SumTuitionPotential(ProgramState& state);
QString TuitionPotentialText(const ProgramState& state, const TuitionPotential& potential);

} // namespace bv
