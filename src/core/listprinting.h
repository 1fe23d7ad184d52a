#pragma once

#include "core/printsupport.h"

#include <QString>

namespace bv {

// The page heading and page break of the lists windows' printouts: each of
// their pages after the first starts with ReportTitle, " - Page " and the page
// number, then ColumnHeading in bold (not for ListMode "PB", nor for a title
// beginning "E-M"). This is the lists windows' own heading, not the print
// support's start-of-job heading.
class ListPrintout {
public:
    ListPrintout(AppContext& ctx, PrintSupport& print) : ctx_(ctx), print_(print) {}
    // Page titles keep only the first n characters of ReportTitle (0: all).
    void setTitleChars(int n) { titleChars_ = n; }

    // A new page with its heading; the bold state of the printer is kept.
    void PrintPageHeading(const QString& listMode);
    // The same without the column heading: the title line and an empty line.
    void PrintPageTitle();

    // Before a data line: the room left on the page, in twips.
    double RoomLeft() const;
    // After the line (and its optional empty line): a new page with its heading
    // when the room measured before it was less than k lines of the current
    // font. True when a page was started.
    bool BreakAfterLine(double roomBefore, int k, const QString& listMode);

private:
    AppContext& ctx_;
    PrintSupport& print_;
    int titleChars_ = 0;
};

} // namespace bv
