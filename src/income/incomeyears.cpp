/*
 * Adds up the transactions of one or more school years, for one location or all of them, into a
 * net and a tax table by category and calendar month, and prints the result as a spreadsheet from
 * January to December. RunIncomeSpreadsheet prepares the job and hands over to
 * PrintIncomeSpreadsheet, which gathers, rounds, fits and prints. A FolderReads record goes along
 * with the gathering, collects what could not be read, and ends up both on the page and with the
 * caller. The last functions check the years entered and return a refusal text.
 */
#include "income/incomeyears.h"

#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/audits.h"

#include <QDir>
#include <algorithm>

namespace bv {

// What is skipped here is not counted here; the counts on the printed page come from FolderReads.
void IncomeSheet::add(const TransactionRecord& t) {
    if (t.Category < 0 || t.Category > 30)
        return;
    // Tested before the conversion below, which needs a real day number.
    if (legacy::isNoDate(t.TransDate))
        return;
    const int month = legacy::dateFromDayNumber(t.TransDate).month();
    // Keeps the column index inside the table; Qt gives month 0 for an invalid date.
    if (month < 1 || month > 12)
        return;
    auto& taxCell = tax[std::size_t(t.Category)][std::size_t(month)];
    auto& netCell = net[std::size_t(t.Category)][std::size_t(month)];
    taxCell = taxCell + t.Tax;
    // The amount includes the tax: 53.50 with 3.50 tax adds 50.00 to net.
    netCell = netCell + (t.Amount - t.Tax);
}

// Row 0 can hold amounts, but the sums begin at category 1. The month is not checked and must lie
// in 1..12.
Currency IncomeSheet::monthNet(int month) const {
    Currency sum;
    for (std::size_t c = 1; c <= 30; ++c)
        sum = sum + net[c][std::size_t(month)];
    return sum;
}

Currency IncomeSheet::monthTax(int month) const {
    Currency sum;
    for (std::size_t c = 1; c <= 30; ++c)
        sum = sum + tax[c][std::size_t(month)];
    return sum;
}

Currency IncomeSheet::yearNet(int category) const {
    Currency sum;
    for (std::size_t m = 1; m <= 12; ++m)
        sum = sum + net[std::size_t(category)][m];
    return sum;
}

Currency IncomeSheet::yearTax(int category) const {
    Currency sum;
    for (std::size_t m = 1; m <= 12; ++m)
        sum = sum + tax[std::size_t(category)][m];
    return sum;
}

// Built from the category sums, yet equal to the twelve month sums added together, so the corner
// figure of the spreadsheet agrees with both its row and its column.
Currency IncomeSheet::grandNet() const {
    Currency sum;
    for (int c = 1; c <= 30; ++c)
        sum = sum + yearNet(c);
    return sum;
}

Currency IncomeSheet::grandTax() const {
    Currency sum;
    for (int c = 1; c <= 30; ++c)
        sum = sum + yearTax(c);
    return sum;
}

// Rounds a copy. Totals must be taken from this copy if they are to match the cells on the page.
IncomeSheet IncomeSheet::printed() const {
    IncomeSheet shown = *this;
    RoundToPrintedCents(shown.net, shown.tax);
    return shown;
}

IncomeSheet GatherIncomeSheet(const ProgramState& state, const IncomeSheetRequest& request,
                              FolderReads& reads) {
    IncomeSheet sheet;
    // With all studios and a LocationCount of 3, two years mean six folders; otherwise only the
    // current location is read for each year.
    const int first = request.allStudios ? 1 : state.folders.CurrentLocation;
    const int last = request.allStudios ? state.config.LocationCount : state.folders.CurrentLocation;
    for (int location = first; location <= last; ++location) {
        // Every entry is read as it comes, so a year listed twice would be added twice.
        // YearSlotsProblem refuses such a list. Without any years the sheet stays at zero.
        for (const QString& year : request.years) {
            const QString folder = ExistingYearLocationFolder(state, year, location, reads);
            ForEachYearTransaction(
                folder, reads,
                [&](const TransactionRecord& t) {
                    // An empty calendarYear takes every transaction. Otherwise the date decides
                    // and not the folder, since a school year running from September to August
                    // touches two calendar years.
                    return request.calendarYear.isEmpty() ||
                           TransactionYearText(t) == request.calendarYear;
                },
                [&](const TransactionRecord& t) { sheet.add(t); });
        }
    }
    return sheet;
}

QString SpreadsheetMonthHeader() {
    return QStringLiteral("       JAN       FEB       MAR       APRIL     MAY       JUNE     JULY  "
                          "     AUG       SEPT     OCT       NOV        DEC     TOTAL");
}

namespace {

// Pads on the left but never cuts, so a figure wider than its column shifts the rest of its line.
QString field(Currency amount, const char* pattern, int width) {
    return legacy::formatNumber(amount, QString::fromLatin1(pattern)).rightJustified(width);
}

const QString Rule = QStringLiteral("       ----       ---       ---       ---       ---       ---    "
                                    " -----     -----       ---      ----      ----       ---     "
                                    "-----");

} // namespace

QString SpreadsheetRowLine(const IncomeSheet& sheet, int category) {
    QString line = QStringLiteral(" ");
    for (std::size_t m = 1; m <= 12; ++m)
        line += QStringLiteral("  ") + field(sheet.net[std::size_t(category)][m], "#,##0.00", 8);
    return line + QLatin1Char(' ') + field(sheet.yearNet(category), "##,##0.00", 9);
}

// Each month takes ten positions, as in SpreadsheetRowLine, so the columns keep the same spacing.
// The array is indexed by month number and its element 0 is not read.
QString SpreadsheetTotalsLine(const std::array<Currency, 13>& months, Currency total) {
    QString line = QStringLiteral(" ");
    for (std::size_t m = 1; m <= 12; ++m)
        line += QLatin1Char(' ') + field(months[m], "##,##0.00", 9);
    return line + QLatin1Char(' ') + field(total, "###,##0.00", 10);
}

// The job must be prepared before printing starts. An empty result means either that the
// preparation failed or that the printing did; the caller can't tell which.
std::optional<FolderReads> RunIncomeSpreadsheet(AppContext& ctx,
                                                const SpreadsheetPrintout& printout,
                                                const IncomeSheetRequest& request) {
    PrintSupport print(ctx);
    if (!print.PrepareJob(printjob::CombinedIncomeReport, printout.suggestedFont,
                          printout.suggestedSize))
        return std::nullopt;
    return PrintIncomeSpreadsheet(ctx, print, printout.title, request);
}

std::optional<FolderReads> PrintIncomeSpreadsheet(AppContext& ctx, PrintSupport& print,
                                                  const QString& title,
                                                  const IncomeSheetRequest& request) {
    ProgramState& st = ctx.state;
    // Started before any folder is read, so without a canvas the gathering is not done at all.
    platform::PrintCanvas* canvas = print.StartPrintJob(title);
    if (!canvas)
        return std::nullopt;
    platform::PrintCanvas& c = *canvas;
    print.UsePrintFont();
    c.setBold(true);
    auto columnHeads = [&] {
        print.PrintAt(4, QStringLiteral("CAT"));
        print.PrintAt(4, SpreadsheetMonthHeader());
        c.newLine();
    };

    FolderReads reads;
    // Rounded before anything is summed, so all totals below add printed cells. The exact sheet is
    // not kept.
    const IncomeSheet sheet = GatherIncomeSheet(st, request, reads).printed();
    const AuditCategoryNames labels = ReadAuditCategoryNames(st);
    std::array<Currency, 13> netMonths{}, taxMonths{}, grossMonths{};
    for (int m = 1; m <= 12; ++m) {
        netMonths[std::size_t(m)] = sheet.monthNet(m);
        taxMonths[std::size_t(m)] = sheet.monthTax(m);
        grossMonths[std::size_t(m)] = sheet.monthGross(m);
    }
    // Twelve months across: a size too large for them comes down until they fit.
    QStringList rows{SpreadsheetTotalsLine(netMonths, sheet.grandNet())};
    for (int category = 1; category <= 30; ++category)
        if (!CategoryLeftOutOfReports(labels[std::size_t(category)]))
            rows << SpreadsheetRowLine(sheet, category);
    // Each group is measured from the column it is printed in further down: 4 for the heads, 5 and
    // 2 for the rule, 3 for the rows and net totals, 2 for the other totals. A column changed
    // there has to be changed here too.
    FitColumnsToPage(
        c, std::max({LastColumn(4, {SpreadsheetMonthHeader()}), LastColumn(5, {Rule}),
                     LastColumn(3, rows),
                     LastColumn(2, {SpreadsheetTotalsLine(taxMonths, sheet.grandTax()), Rule,
                                    SpreadsheetTotalsLine(grossMonths,
                                                          sheet.grandTax() + sheet.grandNet())})}));
    // Printed only after the fitting, so that the heads have the same size as the rows.
    columnHeads();

    auto space = [&] { return c.pageHeight() - c.currentY(); };
    auto newPage = [&] {
        c.newPage();
        c.setBold(true);
        c.setCurrentY(st.print.VerticalAdjust * 90 + 365);
        // Half of the width left over by the title: on a page 12000 wide, a title of 3000 starts
        // at 4500.
        c.setCurrentX((c.pageWidth() - c.textWidth(title)) / 2);
        c.print(title + QStringLiteral("- Studio ") +
                QString::number(st.folders.CurrentLocation) + QStringLiteral(" - Page ") +
                QString::number(c.page()));
        c.newLine();
        columnHeads();
    };
    for (int category = 1; category <= 30; ++category) {
        const QString& label = labels[std::size_t(category)];
        if (CategoryLeftOutOfReports(label))
            continue;
        // Taken before the label is printed, because printing uses up height.
        double left = space();
        print.PrintAt(3, label);
        if (left < 3 * c.textHeight()) {
            newPage();
            c.setBold(true);
        }
        // Measured again, since the label or a new page has moved the position.
        left = space();
        print.PrintAt(3, SpreadsheetRowLine(sheet, category));
        if (left < 3 * c.textHeight())
            newPage();
        c.setBold(true);
        c.newLine();
    }

    // Checked once before the closing sums, so that they don't start at the foot of a nearly full
    // page.
    if (space() < 7 * c.textHeight())
        newPage();
    c.setBold(true);
    print.PrintAt(5, Rule);
    print.PrintAt(1, QStringLiteral("S U B  T O T A L S"));
    print.PrintAt(3, SpreadsheetTotalsLine(netMonths, sheet.grandNet()));
    c.newLine();
    print.PrintAt(2, QStringLiteral("SALES TAX COLLECTED"));
    print.PrintAt(2, SpreadsheetTotalsLine(taxMonths, sheet.grandTax()));
    c.newLine();
    print.PrintAt(2, Rule);
    print.PrintAt(2, QStringLiteral("T O T A L S"));
    // Net plus tax, the same figure that was measured for the page width above.
    print.PrintAt(2, SpreadsheetTotalsLine(grossMonths, sheet.grandTax() + sheet.grandNet()));
    c.newLine();
    print.PrintAt(7, QStringLiteral("This report is for ") +
                         (request.allStudios ? QStringLiteral("all of your studios")
                                             : QStringLiteral("the current active studio")) +
                         QLatin1Char('.'));
    // What could not be read is said on the page too, so that the sums are not
    // taken for the whole school's.
    for (const QString& folder : reads.missingFolders)
        print.PrintAt(7, QStringLiteral("Not included (folder not found): ") + folder);
    for (const QString& file : reads.unreadableFiles)
        print.PrintAt(7, QStringLiteral("Not included (could not be read): ") + file);
    for (const QString& line : LeftOutLines(reads.noDate, reads.leftOut))
        print.PrintAt(7, line);
    // A job that fails to end gives an empty result, even though the folders were read; the notes
    // in reads are then lost to the caller.
    if (!print.EndPrintJob())
        return std::nullopt;
    return reads;
}

// --- the entries -------------------------------------------------------------------------

QString CalendarYearProblem(const ProgramState& state, const QString& whatYear) {
    // Val takes the number at the start of the text. Text without one gives 0, which the range
    // check refuses.
    const double year = legacy::Val(whatYear);
    if (year < 1994 || year > 2050)
        return QStringLiteral("That is not a valid calendar year.") + state.CrLf + state.CrLf +
               QStringLiteral("Use a year from 1994 thru 2050.");
    return QString();
}

// Looks at the first `years` slots only, or fewer when the list is shorter. An empty result means
// they are accepted.
std::optional<YearSlotsRefusal> YearSlotsProblem(const ProgramState& state,
                                                 const QStringList& yearSlots, int years) {
    // Every slot is checked on its own before any are compared. "0000-00" needs its own test
    // because it has the seven characters the length test asks for.
    for (int i = 0; i < years && i < yearSlots.size(); ++i) {
        if (yearSlots[i] == QLatin1String("0000-00"))
            return YearSlotsRefusal{QStringLiteral("You can't use Year 0000-00"), false};
        if (yearSlots[i].size() != 7)
            return YearSlotsRefusal{yearSlots[i] + QStringLiteral(" is not a valid year."), false};
    }
    // Starting j after i compares each pair once and no slot with itself: three slots give 0-1,
    // 0-2 and 1-2.
    for (int i = 0; i < years && i < yearSlots.size(); ++i)
        for (int j = i + 1; j < years && j < yearSlots.size(); ++j)
            if (yearSlots[i] == yearSlots[j])
                return YearSlotsRefusal{QStringLiteral("You have duplicate years.") + state.CrLf +
                                            QStringLiteral("Each year must be different."),
                                        true};
    return std::nullopt;
}

} // namespace bv
