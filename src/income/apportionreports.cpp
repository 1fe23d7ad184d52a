/*
 * Sums the money apportioned to classes and lays it out as lists, grid rows, a text file and
 * printed pages. A single pass over the transactions feeds either the sums of one class, by month
 * and by category, or a master table with a row for each class. Amounts are put through
 * PrintedCents before they are totalled, so that a total agrees with the rows above it. The line
 * builders are shared between outputs, so a change of width in one moves columns in several
 * places.
 */
#include "income/apportionreports.h"

#include "core/data/transactionfile.h"
#include "core/files/textfiles.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/incomeanalysis.h"
#include "income/printedcents.h"
#include "records/classlists.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bv {

namespace {

using legacy::blanks;

QString grouped(Currency value, int width) {
    return ReportAmount(value, width);
}

// Each transaction that brought money in (not a void) with its month, TRANS.DAT read once.
bool ForEachIncomeOfMonth(AppContext& ctx,
                          const std::function<void(const TransactionRecord&, int month)>& visit) {
    // A failed open ends the pass only when no transactions are counted; otherwise the reading
    // goes on and its own result is returned.
    if (!OpenTransFile(ctx) && ctx.state.files.TransactionCount == 0)
        return false;
    return ForEachTransaction(ctx, [&](int, const TransactionRecord& t) {
        const int m = TransactionMonth(t);
        if (t.Category != 0 && m != 0)
            visit(t, m);
    });
}

QString classFields(const ClassRecord& c) {
    return legacy::padTo(c.Day, 4) + legacy::padTo(c.Time, 14) + ClassColumn(c.Description, 14) +
           legacy::padTo(c.Teacher, 18);
}

QString totalLine(Currency total) {
    return blanks(17) + QStringLiteral("Total") + blanks(6) + CurrencyText(total).rightJustified(10);
}

// The whole number an answer holds; nullopt for none or a fraction.
std::optional<int> wholeNumber(const QString& answer) {
    const double value = legacy::Val(answer);
    // Written as a negated comparison so that NaN is refused as well. The limit of 1e9 keeps the
    // cast to int in range.
    if (!(std::fabs(value) < 1e9) || value != std::floor(value))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

QString ApportionClassLine(int number, const ClassRecord& c) {
    return QString::number(number) + QLatin1Char(' ') + classFields(c);
}

// Only a whole number above classCount sets the second field. With 12 classes "12" gives {12,
// false}, "13" gives {0, true}, and "12.5", "0" or a blank answer give the default.
ReportClassAnswer CheckReportClass(const std::optional<QString>& answer, int classCount) {
    if (!answer || answer->trimmed().isEmpty())
        return {};
    const auto n = wholeNumber(*answer);
    if (!n || *n < 1)
        return {};
    if (*n > classCount)
        return {0, true};
    return {*n, false};
}

int CheckReportMonth(const std::optional<QString>& answer) {
    if (!answer || answer->trimmed().isEmpty())
        return 0;
    // 13 stands for all months, as in SumClassIncome; 0 means no usable answer.
    const auto n = wholeNumber(*answer);
    return n && *n >= 1 && *n <= 13 ? *n : 0;
}

// Adds to what income already holds, so it must come in cleared. byMonth takes every month and
// every category that is not void, while byCategory takes only categories 1 to 20 in the chosen
// month. With month 3, a May payment of 40.00 in category 5 adds to byMonth[5] and not to
// byCategory[5]. A class named in two slots of a transaction gets both amounts.
bool SumClassIncome(AppContext& ctx, int classNumber, int month, ClassIncome& income) {
    return ForEachIncomeOfMonth(ctx, [&](const TransactionRecord& t, int m) {
        const bool inCategory =
            t.Category >= 1 && t.Category <= 20 && (month == 13 || month == m);
        for (int slot = 1; slot < TransactionRecord::ApportionSlots; ++slot) {
            if (t.ApportionClass[slot] != classNumber)
                continue;
            income.byMonth[m] += t.ApportionAmount[slot];
            if (inCategory)
                income.byCategory[t.Category] += t.ApportionAmount[slot];
        }
    });
}

ClassIncomeReport ClassIncomeByMonthReport(const ClassIncome& income, const QString& classLine) {
    ClassIncomeReport r;
    r.list << blanks(6) + QStringLiteral("Class Income Apportionment Report by Month") << blanks(2);
    Currency total;
    for (int m = 1; m <= 12; ++m) {
        // The total adds the rows as printed: if 10.004 prints as 10.00, two such rows total
        // 20.00, not 20.008.
        const Currency row = PrintedCents(income.byMonth[m]);
        r.printed << blanks(17) + AnalysisMonthName(m) + blanks(2) +
                         CurrencyText(row).rightJustified(10);
        total += row;
    }
    r.totalLine = totalLine(total);
    r.list << r.printed << blanks(1) << r.totalLine << blanks(2) << blanks(1) + classLine;
    return r;
}

ClassIncomeReport ClassIncomeByCategoryReport(const ClassIncome& income,
                                              const IncomeCategories& categories,
                                              const QString& classLine, int month) {
    ClassIncomeReport r;
    r.list << blanks(1) + QStringLiteral("Class Income Apportionment Report by Income Category")
           << blanks(2);
    Currency total;
    for (int n = 1; n <= IncomeCategories::Count; ++n) {
        // A category of another kind is left out of the total as well as the rows, so this total
        // can be lower than that of the report by month.
        if (categories.kinds[n].trimmed() != QLatin1String("T"))
            continue;
        const Currency row = PrintedCents(income.byCategory[n]);
        r.printed << blanks(15) + legacy::padTo(categories.names[n], 12) + blanks(2) +
                         CurrencyText(row).rightJustified(10);
        total += row;
    }
    r.totalLine = totalLine(total);
    r.list << r.printed << blanks(1) << r.totalLine << blanks(2) << blanks(1) + classLine
           << QStringLiteral(" Income Received During ") +
                  (month == 13 ? QStringLiteral("All Months") : AnalysisMonthName(month));
    return r;
}

bool PrintClassIncomeReport(AppContext& ctx, PrintSupport& print, const QString& title,
                            const QString& classLine, const ClassIncomeReport& report) {
    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (!c)
        return false;
    ctx.state.print.PrintTab = 1;
    print.PrintBoldLine(blanks(5) + classLine);
    print.UsePrintFont();
    // Only the rows and the total go to paper; the titles and closing lines in report.list are not
    // printed.
    for (const QString& line : report.printed)
        print.PrintAt(1, blanks(12) + line);
    c->newLine();
    print.PrintAt(1, blanks(12) + report.totalLine);
    // The completion message waits for the job to end well; a failed job returns without it.
    if (!print.EndPrintJob())
        return false;
    OperationCompleteMessage(ctx);
    return true;
}

// Puts the months in school order: September (9) becomes 1, December 4, January (1) becomes 5 and
// August (8) becomes 12. Position 0 stays free for the total.
int SchoolMonthPosition(int month) {
    return month >= 9 ? month - 8 : month + 4;
}

bool SumMasterApportionment(AppContext& ctx, int classCount, MasterApportionment& sums) {
    // One row more than there are classes, so that a class number is its own index; row 0 stays
    // zero and the outputs start at 1.
    sums = MasterApportionment(classCount + 1);
    const bool read = ForEachIncomeOfMonth(ctx, [&](const TransactionRecord& t, int m) {
        const int position = SchoolMonthPosition(m);
        for (int slot = 1; slot < TransactionRecord::ApportionSlots; ++slot) {
            const int cls = t.ApportionClass[slot];
            // Passes over empty slots (class 0) and keeps a class number beyond the present count
            // from indexing outside sums.
            if (cls < 1 || cls > classCount)
                continue;
            sums[cls][position] += t.ApportionAmount[slot];
        }
    });
    // Each month as the list prints it, and the class's total the sum of those.
    for (auto& months : sums) {
        months[0] = Currency();
        for (int p = 1; p <= 12; ++p) {
            months[p] = PrintedCents(months[p]);
            months[0] += months[p];
        }
    }
    // The rounding and totals are done even when the read failed, so the caller must go by this
    // result before using the sums.
    return read;
}

QString MasterClassLine(int number, const ClassRecord& c) {
    return QLatin1Char(' ') + ApportionClassLine(number, c);
}

// While the amounts fit their widths, September ends at character 1 + 2 + 8 = 11 and each later
// month 10 further on. The file puts one more blank in front, which brings it to 12, under the
// last letter of SEPT in the heading.
QString MasterAmountLine(const std::array<Currency, 13>& sums) {
    QString line = blanks(1);
    for (int p = 1; p <= 12; ++p)
        line += blanks(2) + grouped(sums[p], 8);
    return line + blanks(1) + grouped(sums[0], 9);
}

QStringList MasterGridRow(int number, const std::array<Currency, 13>& sums) {
    QStringList row{QString::number(number).rightJustified(3)};
    for (int p = 1; p <= 12; ++p)
        row << grouped(sums[p], 9);
    row << grouped(sums[0], 9);
    return row;
}

const QString MasterFileMonthHeading = QStringLiteral(
    "        SEPT       OCT       NOV       DEC       JAN       FEB       MAR       APR       MAY"
    "       JUN       JUL       AUG     TOTAL");
// The longer month names take up blanks in front of them, so each still ends in the same column as
// in the file's heading.
const QString MasterPrintMonthHeading = QStringLiteral(
    "        SEPT       OCT       NOV       DEC       JAN       FEB     MARCH     APRIL       MAY"
    "      JUNE      JULY       AUG     TOTAL");

namespace {
const QString MasterTitle = QStringLiteral("Class Income Distribution Master List");
}

QByteArray ApportionMasterFileBytes(const QList<ClassRecord>& classes,
                                    const MasterApportionment& sums) {
    LegacyTextWriter file;
    file.writeLine(MasterTitle);
    file.writeLine(MasterFileMonthHeading + QStringLiteral("\n\r"));
    // A class number beyond the list still gets its two lines, with a blank class record, so its
    // amounts are not lost.
    for (int n = 1; n < sums.size(); ++n) {
        const ClassRecord c = n <= classes.size() ? classes[n - 1] : ClassRecord{};
        file.writeLine(blanks(3) + MasterClassLine(n, c));
        file.writeLine(blanks(1) + MasterAmountLine(sums[n]) + QLatin1Char('\t'));
    }
    return file.data();
}

QString ApportionMasterPath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("ApportionMaster.txt"));
}

bool PrintMasterApportionment(AppContext& ctx, PrintSupport& print,
                              const QList<ClassRecord>& classes, const MasterApportionment& sums) {
    // The user's vertical shift is added to the starting height of each page, but not to the
    // page's lower limit of 14400.
    const int top = ctx.state.print.VerticalAdjust * 90;
    platform::PrintCanvas* c = print.StartPrintJob(MasterTitle);
    if (!c)
        return false;
    print.UsePrintFont();
    // Twelve months across: a size too large for them comes down until they fit.
    QStringList classLines, amountLines;
    for (int n = 1; n < sums.size(); ++n) {
        classLines << MasterClassLine(n, n <= classes.size() ? classes[n - 1] : ClassRecord{});
        amountLines << MasterAmountLine(sums[n]);
    }
    // The columns 1, 84, 4 and 2 are those the lines are printed at further down, and must change
    // with them. "Page 99" leaves room for a page number of two digits. The font is set before
    // this, since the fitting starts from it, and line heights are measured after it.
    FitColumnsToPage(*c, std::max({LastColumn(1, {MasterPrintMonthHeading}),
                                   LastColumn(84, {QStringLiteral(" CLASS INCOME DISTRIBUTION "
                                                                  "MASTER LIST - Page 99")}),
                                   LastColumn(4, classLines), LastColumn(2, amountLines)}));
    const auto monthHeading = [&] {
        c->setCurrentX(0);
        c->print(MasterPrintMonthHeading);
        c->newLine();
    };
    c->setCurrentY(top + 1500);
    double y = c->currentY();
    monthHeading();
    // A class takes two lines; a font larger than the suggested one needs more than 400 twips.
    const double step = std::max(400.0, 2 * c->textHeight());
    for (int n = 1; n < sums.size(); ++n) {
        // y moves on before the class is printed. With no shift and a step of 400 the first class
        // stands at 1900 and the 32nd at 14300; the 33rd would come to 14700 and opens a new page.
        y += step;
        if (y > 14400) {
            c->newPage();
            c->setCurrentX(0);
            c->setCurrentY(top + 365);
            print.PrintAt(84, QStringLiteral(" CLASS INCOME DISTRIBUTION MASTER LIST - Page ") +
                                  QString::number(c->page()));
            c->newLine();
            c->newLine();
            monthHeading();
            // Below the month heading, whose empty line after it the class may take.
            y = std::max(top + 1200.0, c->currentY() - c->textHeight());
        }
        // The height is set afresh for each class, so the line breaks of the one before do not add
        // up down the page.
        c->setCurrentY(y);
        const ClassRecord cls = n <= classes.size() ? classes[n - 1] : ClassRecord{};
        print.PrintAt(4, MasterClassLine(n, cls));
        print.PrintAt(2, MasterAmountLine(sums[n]));
    }
    // Unlike PrintClassIncomeReport, this shows no completion message; the caller learns the
    // outcome only from the result.
    return print.EndPrintJob();
}

} // namespace bv
