#include "core/listprinting.h"

namespace bv {

void ListPrintout::PrintPageTitle() {
    platform::PrintCanvas* c = print_.canvas();
    if (!c)
        return;
    const PrintState& p = ctx_.state.print;
    const bool wasBold = c->bold();
    c->newPage();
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
    if (!c || roomBefore >= k * c->textHeight())
        return false;
    PrintPageHeading(listMode);
    return true;
}

} // namespace bv
