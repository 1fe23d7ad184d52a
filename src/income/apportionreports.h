#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/printsupport.h"
#include "core/values/currency.h"
#include "income/categories.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The class income reports made from the class distributions of the income
// transactions: one class by calendar month or by tuition category, and every
// class by month of the school year (printed and written to
// ApportionMaster.txt). A voided transaction adds nothing: its payment was
// taken back although it keeps its distribution.
namespace bv {

inline constexpr int MasterApportionPrintJob = printjob::ApportionmentReports[0]; // 55
inline constexpr int ClassApportionPrintJob = printjob::ApportionmentReports[1];  // 56

// The class number, a blank, its day (4), time (14), description (14) with a
// blank after it, and teacher (18).
QString ApportionClassLine(int number, const ClassRecord& c);

// The answer to "Report for What Class?": the class 1..classCount, or 0 (with
// a beep for a number above the count).
struct ReportClassAnswer {
    int number = 0;
    bool beep = false;
};
ReportClassAnswer CheckReportClass(const std::optional<QString>& answer, int classCount);
// The answer to "Any Specific Month?": 1..12, 13 for all months, 0 for anything else.
int CheckReportMonth(const std::optional<QString>& answer);

// One class's income: by calendar month 1..12, and by category 1..20 for the
// month asked (13: all months).
struct ClassIncome {
    std::array<Currency, 13> byMonth{};
    std::array<Currency, 21> byCategory{};
};
// TRANS.DAT read once. False (reported) when it cannot be read.
bool SumClassIncome(AppContext& ctx, int classNumber, int month, ClassIncome& income);

// A class report: the list's lines, the lines also printed (each after 12
// blanks) and the total line printed after an empty line.
struct ClassIncomeReport {
    QStringList list;
    QStringList printed;
    QString totalLine;
};
ClassIncomeReport ClassIncomeByMonthReport(const ClassIncome& income, const QString& classLine);
// Only categories of kind "T" are listed and totalled.
ClassIncomeReport ClassIncomeByCategoryReport(const ClassIncome& income,
                                              const IncomeCategories& categories,
                                              const QString& classLine, int month);
// The report printed once copies and font are settled (job 56), then
// "Operation has been completed.". False when nothing could be printed.
bool PrintClassIncomeReport(AppContext& ctx, PrintSupport& print, const QString& title,
                            const QString& classLine, const ClassIncomeReport& report);

// The school-year position of a month: September 1 .. August 12.
int SchoolMonthPosition(int month);
// Per class 1..classCount ([0] unused): [1..12] the month positions in printed
// cents, [0] their total.
using MasterApportionment = QList<std::array<Currency, 13>>;
// TRANS.DAT read once; slots holding 0 or a class above the count are passed over.
bool SumMasterApportionment(AppContext& ctx, int classCount, MasterApportionment& sums);

// " 5 Mon  9:00A-10:15 ..." (the number after a blank).
QString MasterClassLine(int number, const ClassRecord& c);
// A blank, per month two blanks and "#,##0.00" in 8, a blank and the total in 9.
QString MasterAmountLine(const std::array<Currency, 13>& sums);
// The grid row: the class in 3, the twelve months and the total, "##,##0.00" in 9.
QStringList MasterGridRow(int number, const std::array<Currency, 13>& sums);

extern const QString MasterFileMonthHeading;  // "MAR", "APR", ...
extern const QString MasterPrintMonthHeading; // "MARCH", "APRIL", ...

// ApportionMaster.txt: the title, the month heading ending LF CR CR LF, then
// per class its line from column 4 and its amounts from column 2 and a tab.
QByteArray ApportionMasterFileBytes(const QList<ClassRecord>& classes,
                                    const MasterApportionment& sums);
QString ApportionMasterPath(const ProgramState& state);

// The master list printed once copies and font are settled (job 55): the
// heading, each class's two lines 400 twips apart, a new page headed
// " CLASS INCOME DISTRIBUTION MASTER LIST - Page n" past 14,400 twips.
bool PrintMasterApportionment(AppContext& ctx, PrintSupport& print,
                              const QList<ClassRecord>& classes, const MasterApportionment& sums);

} // namespace bv
