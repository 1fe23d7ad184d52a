#pragma once

#include "core/printsupport.h"

#include "core/listrules.h"

#include <QString>
#include <QStringList>
#include <climits>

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

// A printed list of the lists windows: where its lines go and what heads them.
struct PrintedList {
    int minimumAdjust = INT_MIN; // INT_MIN: no minimum
    int headingTab = 0;          // PrintTab = HorizontalAdjust + headingTab
    int lineTab = 0;             // LineTab = HorizontalAdjust + lineTab
    bool fromAdjust = true;      // false: the tabs are print columns as they stand
    QString columnHeading;       // printed bold at PrintTab; empty: none
    bool boldLines = false;
    QStringList leadLines; // printed at LineTab before the data lines
    QStringList lines;
    bool blankAfterEach = false;
    int breakFactor = 3;
    QString pageListMode; // the ListMode of the continuation headings
    int pageTitleChars = 0; // continuation titles keep this many characters of ReportTitle; 0: all
    QStringList closingLines; // each after an empty line, at LineTab
};

// Prints the list on the open job: sets PrintTab, LineTab and ColumnHeading,
// the printer font, the heading, the lines with the page-break rule and the
// closing lines. The caller has started the job and ends it.
void PrintListLines(AppContext& ctx, PrintSupport& print, const PrintedList& list);

// "E-Mail Address List": the display's lines in their order, indented 13
// blanks (9 at 12 points), continuation pages without a column heading; then
// the job ends and "Operation complete". The font has been chosen.
void PrintEMailAddressList(AppContext& ctx, const QStringList& items);

// "(Selected List by Code: A or B or ...)" with the fillers as they stand.
QString SelectionLine(const CodeSelection& selection);

} // namespace bv
