/*
 * Adds transactions into a net table and a tax table by category and calendar month, turns them
 * into report lines and a printed spreadsheet, and separately totals the tuition in the student
 * and family records. BuildIncomeAnalysisTables feeds each stored transaction to add, which also
 * counts the ones it leaves out. The report functions then take a rounded copy through printed()
 * and derive every total from that copy, so the exact tables stay as they were. The print
 * functions expect a job whose copies and font are already settled, and they give up when no
 * canvas comes back.
 */
#include "income/incomeanalysis.h"

#include "core/data/transactionfile.h"
#include "core/data/transactionpass.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "income/otheryears.h"

#include <algorithm>

namespace bv {

namespace {

using legacy::blanks;

QString amount(Currency value, int width) {
    return ReportAmount(value, width);
}

// The label and the net column together take 25 characters: month lines have a label of 15 and a
// net width of 10, while category and total lines have 14 and 11. A change to one of the two must
// be matched in the other, or the tax and total columns no longer line up.
QString analysisLine(const QString& label, Currency net, Currency tax, int netWidth) {
    return label + amount(net, netWidth) + blanks(3) + amount(tax, 10) + blanks(3) +
           amount(net + tax, 11);
}

const QString TotalLabel = QStringLiteral("  TOTAL       ");

} // namespace

// The width is a minimum: rightJustified pads but does not cut, so a figure too long for its
// column keeps all its digits and pushes the rest of the line to the right.
QString ReportAmount(Currency value, int width) {
    return legacy::formatNumber(value, QStringLiteral("#,##0.00")).rightJustified(width);
}

const QString SpreadsheetMonthHeading = QStringLiteral(
    "      SEPT       OCT       NOV       DEC       JAN       FEB     MARCH     APRIL       MAY"
    "      JUNE      JULY       AUG     TOTAL");
const QString SpreadsheetRule = QStringLiteral(
    "       ----       ---       ---       ---       ---       ---     -----     -----       ---"
    "      ----      ----       ---     -----");

// Names are padded to nine so that the figures after them start in the same column. A month
// outside 1..12 gives an empty string instead of reading past the table.
QString AnalysisMonthName(int month) {
    static const char* const names[] = {"January  ", "February ", "March    ", "April    ",
                                        "May      ", "June     ", "July     ", "August   ",
                                        "September", "October  ", "November ", "December "};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

namespace {
// 0 stands for "no month". It can't clash with a real one, and column 0 of the tables stays
// unused.
int monthOf(double date) {
    return legacy::isNoDate(date) ? 0 : legacy::dateFromDayNumber(date).month();
}
} // namespace

int TransactionMonth(const TransactionRecord& t) {
    return monthOf(t.TransDate);
}

// The amount includes its tax: 107.00 with 7.00 tax adds 100.00 to net and 7.00 to tax, and the
// two together give the amount again. The date is tested first, so a transaction with neither a
// date nor a valid category is counted once, under noDate.
void IncomeAnalysis::add(double date, int category, Currency amount, Currency taxPart) {
    const int month = monthOf(date);
    if (month == 0) {
        ++noDate;
        return;
    }
    // Category 0 passes and is kept in row 0, which the sums over 1..30 don't touch.
    if (category < 0 || category > 30) {
        ++outsideCategories;
        return;
    }
    tax[category][month] += taxPart;
    net[category][month] += amount - taxPart;
}

void IncomeAnalysis::add(const TransactionRecord& t) {
    add(t.TransDate, t.Category, t.Amount, t.Tax);
}

// Goes through the same private add as the full record, so both kinds of transaction follow the
// same rules for leaving out.
void IncomeAnalysis::add(const StoredTransaction& t) {
    add(t.transDate(), t.category(), t.amount(), t.tax());
}

// The month is used as an index without a check, so it must lie in 1..12; the category sums below
// need a valid row in the same way.
Currency IncomeAnalysis::monthNet(int month) const {
    Currency sum;
    for (int c = 1; c <= 30; ++c)
        sum += net[c][month];
    return sum;
}

Currency IncomeAnalysis::monthTax(int month) const {
    Currency sum;
    for (int c = 1; c <= 30; ++c)
        sum += tax[c][month];
    return sum;
}

Currency IncomeAnalysis::categoryNet(int category) const {
    Currency sum;
    for (int m = 1; m <= 12; ++m)
        sum += net[category][m];
    return sum;
}

Currency IncomeAnalysis::categoryTax(int category) const {
    Currency sum;
    for (int m = 1; m <= 12; ++m)
        sum += tax[category][m];
    return sum;
}

// Adds the month sums. Summing the categories 1..30 would add the same cells in another order,
// which is why one total line can close both halves of the analysis.
Currency IncomeAnalysis::yearNet() const {
    Currency sum;
    for (int m = 1; m <= 12; ++m)
        sum += monthNet(m);
    return sum;
}

Currency IncomeAnalysis::yearTax() const {
    Currency sum;
    for (int m = 1; m <= 12; ++m)
        sum += monthTax(m);
    return sum;
}

// Net and tax are rounded together on a copy, and the counts of left-out transactions travel with
// it. Round before summing: totals made from the exact cells could differ from the sum of the
// printed ones.
IncomeAnalysis IncomeAnalysis::printed() const {
    IncomeAnalysis shown = *this;
    RoundToPrintedCents(shown.net, shown.tax);
    return shown;
}

// A failed open ends the run only when the transaction count is 0; otherwise the pass is still
// tried and its own result decides.
bool BuildIncomeAnalysisTables(AppContext& ctx, IncomeAnalysis& analysis) {
    if (!OpenTransFile(ctx) && ctx.state.files.TransactionCount == 0)
        return false;
    // Adds on top of what the caller's tables already hold, so a new run needs a fresh
    // IncomeAnalysis.
    return ForEachStoredTransaction(ctx,
                                    [&](int, const StoredTransaction& t) { analysis.add(t); });
}

QStringList IncomeAnalysisLines(const IncomeAnalysis& exact, const AuditCategoryNames& categories) {
    const IncomeAnalysis a = exact.printed();
    QStringList out;
    const QString totalLine = analysisLine(TotalLabel, a.yearNet(), a.yearTax(), 11);
    out << blanks(17) + QStringLiteral("Income Analysis by Month") << QString()
        << QStringLiteral("                   AMOUNT          TAX         TOTAL") << QString();
    for (int month : SchoolYearMonths)
        out << analysisLine(blanks(2) + AnalysisMonthName(month) + blanks(4), a.monthNet(month),
                            a.monthTax(month), 10);
    out << QString() << totalLine << QString() << QString()
        << blanks(16) + QStringLiteral("Income Analysis by Category") << QString();
    // Only the line of such a category is dropped. The total line comes from the whole table, so
    // amounts stored under it still count there.
    for (int c = 1; c <= 30; ++c) {
        if (CategoryLeftOutOfReports(categories[c]))
            continue;
        // Takes the last nine characters of the name and fills shorter ones with blanks, which
        // holds the label at 14 characters.
        out << analysisLine(blanks(2) + legacy::padTo(categories[c].right(9), 9) + blanks(3),
                            a.categoryNet(c), a.categoryTax(c), 11);
    }
    out << QString() << totalLine;
    const QStringList leftOut = LeftOutLines(a.noDate, a.outsideCategories);
    if (!leftOut.isEmpty())
        out << QString();
    for (const QString& line : leftOut)
        out << blanks(2) + line;
    return out;
}

bool PrintIncomeAnalysis(PrintSupport& print, const QStringList& lines) {
    platform::PrintCanvas* c = print.StartPrintJob(QStringLiteral("Income Analysis"));
    if (!c)
        return false;
    print.UsePrintFont();
    c->setAutoNewPage(true); // a large font may not hold the whole analysis on one page
    for (const QString& line : lines)
        print.PrintAt(1, blanks(11) + line);
    return print.EndPrintJob();
}

QString SpreadsheetCategoryLine(const IncomeAnalysis& a, int category) {
    QString line = blanks(1);
    for (int month : SchoolYearMonths)
        line += blanks(2) + amount(a.net[category][month], 8);
    return line + blanks(1) + amount(a.categoryNet(category), 9);
}

// One blank and nine characters take the same ten positions per month as the two blanks and eight
// characters of SpreadsheetCategoryLine, which leaves room for a longer figure. Index 0 of byMonth
// is not read.
QString SpreadsheetSumsLine(const std::array<Currency, 13>& byMonth, Currency year) {
    QString line = blanks(1);
    for (int month : SchoolYearMonths)
        line += blanks(1) + amount(byMonth[month], 9);
    return line + blanks(1) + amount(year, 10);
}

bool PrintIncomeSpreadsheet(AppContext& ctx, PrintSupport& print, const IncomeAnalysis& exact,
                            const AuditCategoryNames& categories) {
    const IncomeAnalysis a = exact.printed();
    auto& p = ctx.state.print;
    // The lowest start column used below is h + 2, so -1 puts those lines in column 1. The limited
    // value is written back to the shared print settings and stays there after this print.
    if (p.HorizontalAdjust < -1)
        p.HorizontalAdjust = -1;
    const int h = p.HorizontalAdjust;
    platform::PrintCanvas* c = print.StartPrintJob(QStringLiteral("Income Spreadsheet"));
    if (!c)
        return false;
    c->setBold(true);
    print.UsePrintFont();
    c->setBold(true);
    std::array<Currency, 13> net{}, tax{}, total{};
    for (int m = 1; m <= 12; ++m) {
        net[m] = a.monthNet(m);
        tax[m] = a.monthTax(m);
        total[m] = net[m] + tax[m];
    }
    // Twelve months across: a size too large for them comes down until they fit.
    QStringList categoryLines;
    for (int n = 1; n <= 30; ++n)
        if (!CategoryLeftOutOfReports(categories[n]))
            categoryLines << SpreadsheetCategoryLine(a, n);
    // The groups start in different columns, so each is measured from its own start and the
    // furthest right edge decides. This comes before the first printed line so that the heading
    // already has the fitted size. A start column changed below must be changed here too.
    FitColumnsToPage(
        *c, std::max({LastColumn(h + 4, {SpreadsheetMonthHeading}),
                      LastColumn(h + 3, categoryLines + QStringList{SpreadsheetRule,
                                                                   SpreadsheetSumsLine(net, a.yearNet())}),
                      LastColumn(h + 2, {SpreadsheetRule, SpreadsheetSumsLine(tax, a.yearTax()),
                                         SpreadsheetSumsLine(total, a.yearNet() + a.yearTax())})}));
    const auto heading = [&] {
        print.PrintAt(h + 4, QStringLiteral("CAT"));
        print.PrintAt(h + 4, SpreadsheetMonthHeading);
        c->newLine();
    };
    const auto room = [&] { return c->pageHeight() - c->currentY(); };
    // Only later pages get the title line. Their starting height follows the vertical adjustment:
    // 0 gives 365 and 2 gives 545.
    const auto newPage = [&] {
        c->newPage();
        c->setCurrentY(p.VerticalAdjust * 90 + 365);
        print.PrintAt(h + 4, QStringLiteral("Income Spreadsheet - Page ") + QString::number(c->page()));
        c->newLine();
        heading();
    };
    // Prints the line and starts a new page after it when, before it, less
    // than `lines` line heights were left.
    const auto printKeeping = [&](int column, const QString& text, int lines) {
        // Measured before printing, because the printed line itself uses up height.
        const bool short_ = room() < lines * c->textHeight();
        print.PrintAt(column, text);
        if (short_)
            newPage();
    };

    heading();
    for (int n = 1; n <= 30; ++n) {
        if (CategoryLeftOutOfReports(categories[n]))
            continue;
        printKeeping(h + 3, legacy::padTo(categories[n], 12), 4);
        printKeeping(h + 3, SpreadsheetCategoryLine(a, n), 4);
        c->newLine();
    }
    // The break comes before the sums here, so that they don't begin at the very foot of a page.
    if (room() < 8 * c->textHeight())
        newPage();
    print.PrintAt(h + 3, SpreadsheetRule);
    print.PrintAt(h + 2, QStringLiteral("S U B  T O T A L S"));
    print.PrintAt(h + 3, SpreadsheetSumsLine(net, a.yearNet()));
    c->newLine();
    print.PrintAt(h + 2, QStringLiteral("SALES TAX COLLECTED"));
    print.PrintAt(h + 2, SpreadsheetSumsLine(tax, a.yearTax()));
    c->newLine();
    print.PrintAt(h + 2, SpreadsheetRule);
    print.PrintAt(h + 2, QStringLiteral("T O T A L S"));
    print.PrintAt(h + 2, SpreadsheetSumsLine(total, a.yearNet() + a.yearTax()));
    c->newLine();
    for (const QString& line : LeftOutLines(a.noDate, a.outsideCategories))
        print.PrintAt(h + 7, line);
    return print.EndPrintJob();
}

// A file that is not open or can't be read adds nothing, and its sum stays at zero.
TuitionPotential SumTuitionPotential(ProgramState& state) {
    TuitionPotential sum;
    auto& files = state.files;
    if (files.StudentFile) {
        // Members of a family are passed over here because their family's tuition is added below.
        // The "t" is compared with case, so a code beginning with "T" is counted.
        if (const auto students = files.StudentFile->getAll())
            for (const StudentRecord& s : *students)
                if (s.FamilyNumber == 0 && !s.Codes.startsWith(QLatin1Char('t')))
                    sum.students += s.Tuition;
    }
    if (files.FamilyFile) {
        // The second character of Flags marks a temporarily deleted family. With fewer than two
        // characters mid gives an empty string, and the family is counted.
        if (const auto families = files.FamilyFile->getAll())
            for (const FamilyRecord& f : *families)
                if (f.Flags.mid(1, 1) != QLatin1String("1"))
                    sum.families += f.Tuition;
    }
    return sum;
}

// The grand total is added up here, since TuitionPotential holds only the two parts.
QString TuitionPotentialText(const ProgramState& state, const TuitionPotential& potential) {
    const QString crlf = state.CrLf;
    const auto sum = [](Currency value) { return CurrencyText(value).rightJustified(11); };
    return QStringLiteral("The total tuition in your active student registration records is:") +
           sum(potential.students) + crlf + crlf +
           QStringLiteral("The total tuition in your family registration records is:") +
           sum(potential.families) + crlf + crlf +
           QStringLiteral("The total tuition in all of your registration records is:") +
           sum(potential.students + potential.families) + crlf + crlf +
           QStringLiteral("(Above totals do NOT include temporarily deleted students/families.)");
}

} // namespace bv
