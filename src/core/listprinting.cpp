/*
 * Prints text lists with their headings, page breaks and closing lines. PrintListLines sets the
 * tabs, font and size, prints the lines and has ListPrintout start a headed page when room runs
 * short. The tabs and the column heading go through the shared print state, where the page
 * headings read them again. A job must be open first; PrintEMailAddressList opens and ends its
 * own.
 */
#include "core/listprinting.h"

#include "core/messages.h"

#include <algorithm>

namespace bv {

void ListPrintout::PrintPageTitle() {
    platform::PrintCanvas* c = print_.canvas();
    if (!c)
        return;
    const PrintState& p = ctx_.state.print;
    const bool wasBold = c->bold();
    // The page must turn before c->page() is read, so the title carries the new page's number.
    c->newPage();
    // Bold is set before textWidth is taken, so the title is centred by the width it really prints
    // at.
    c->setBold(true);
    const QString title = titleChars_ > 0 ? p.ReportTitle.left(titleChars_) : p.ReportTitle;
    const QString text = title + QStringLiteral(" - Page ") + QString::number(c->page());
    c->setCurrentY(p.VerticalAdjust * 90 + 365);
    c->setCurrentX((c->pageWidth() - c->textWidth(text)) / 2);
    c->print(text);
    c->newLine();
    c->setBold(wasBold);
}

void ListPrintout::PrintPageHeading(const QString& listMode) {
    PrintPageTitle();
    platform::PrintCanvas* c = print_.canvas();
    if (!c)
        return;
    const PrintState& p = ctx_.state.print;
    if (listMode != QLatin1String("PB") && !p.ReportTitle.startsWith(QLatin1String("E-M"))) {
        const bool wasBold = c->bold();
        print_.PrintBoldLine(p.ColumnHeading);
        c->setBold(wasBold);
    }
}

double ListPrintout::RoomLeft() const {
    const platform::PrintCanvas* c = print_.canvas();
    return c ? c->pageHeight() - c->currentY() : 0;
}

bool ListPrintout::BreakAfterLine(double roomBefore, int k, const QString& listMode) {
    platform::PrintCanvas* c = print_.canvas();
    // The room was measured before the line printed, so the line itself counts towards k. With k =
    // 3 and a text height of 240, a line that started with less than 720 left is followed by a new
    // page.
    if (!c || roomBefore >= k * c->textHeight())
        return false;
    PrintPageHeading(listMode);
    return true;
}

void PrintListLines(AppContext& ctx, PrintSupport& print, const PrintedList& list) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return;
    PrintState& p = ctx.state.print;
    // The raised value is stored in the shared print state, so it outlasts this list.
    if (list.minimumAdjust != INT_MIN && p.HorizontalAdjust < list.minimumAdjust)
        p.HorizontalAdjust = list.minimumAdjust;
    // With a HorizontalAdjust of 2 and a headingTab of 5 the heading goes to 7; with fromAdjust
    // off it goes to 5.
    const int base = list.fromAdjust ? p.HorizontalAdjust : 0;
    p.PrintTab = base + list.headingTab;
    const int lineTab = base + list.lineTab;
    p.ColumnHeading = list.columnHeading;
    // The font must be chosen before the fit, since the widths depend on it.
    print.UsePrintFont();
    // A list wider than the page at the chosen size prints smaller, not cut off.
    FitColumnsToPage(*c, std::max({LastColumn(p.PrintTab, {list.columnHeading}),
                                   LastColumn(lineTab, list.leadLines),
                                   LastColumn(lineTab, list.lines),
                                   LastColumn(lineTab, list.closingLines)}));
    if (!list.columnHeading.isEmpty())
        print.PrintBoldLine(list.columnHeading);
    c->setBold(list.boldLines);
    for (const QString& line : list.leadLines)
        print.PrintAt(lineTab, line);
    ListPrintout pages(ctx, print);
    pages.setTitleChars(list.pageTitleChars);
    for (const QString& line : list.lines) {
        const double room = pages.RoomLeft();
        print.PrintAt(lineTab, line);
        if (list.blankAfterEach)
            c->newLine();
        // This also runs after the last data line, so closing lines can begin on a fresh page.
        pages.BreakAfterLine(room, list.breakFactor, list.pageListMode);
    }
    for (const QString& line : list.closingLines) {
        c->newLine();
        print.PrintAt(lineTab, line);
    }
    c->setBold(false);
}

QString SelectionLine(const CodeSelection& selection) {
    const QString w = selection.orChosen ? QStringLiteral(" or ") : QStringLiteral(" and ");
    const auto& c = selection.SelectedCodes;
    return QStringLiteral("(Selected List by Code: ") + c[0] + w + c[1] + w + c[2] + w + c[3] +
           QStringLiteral(".)");
}

void PrintEMailAddressList(AppContext& ctx, const QStringList& items) {
    PrintedList lines;
    // The tabs ignore HorizontalAdjust here; the left margin comes from the blanks put before each
    // item.
    lines.fromAdjust = false;
    lines.headingTab = 1;
    lines.lineTab = 1;
    const QString indent(ctx.state.print.PrintFontSize == 12 ? 9 : 13, QLatin1Char(' '));
    for (const QString& item : items)
        lines.lines << indent + item;
    PrintSupport print(ctx);
    if (!print.StartPrintJob(QStringLiteral("E-Mail Address List")))
        return;
    PrintListLines(ctx, print, lines);
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx);
}

} // namespace bv
