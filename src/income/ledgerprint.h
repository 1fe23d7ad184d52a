#pragma once

#include "core/appcontext.h"
#include "core/printsupport.h"

#include <QString>
#include <QStringList>
#include <array>

// The account ledger as a document: the title, the column heading, one text a
// row and the totals line. Printed here; the e-mailed ledger is the same text.
namespace bv {

inline constexpr const char* LedgerColumnHeading =
    "Date    Category        Charge        Paid  TotalPd    Reference         Memo";

struct LedgerDocument {
    QString title;
    QStringList rows;  // from column 1
    QString totals;    // empty: no totals line
    QString closing{}; // after an empty line, from column 6; empty: none
};

// The account number, a blank, the name as stored (trailing blanks cut) and
// " - Account Ledger", or " - Selected Account Ledger" for the ticked rows.
QString LedgerReportTitle(const ProgramState& state, bool selected);

// A grid row of the entire ledger from its nine columns: "mm/dd", the
// category, the charge, the paid amount and total paid, the reference and the
// memo or description (column 74); the method is left out.
QString LedgerRowText(const std::array<QString, 9>& columns);

// A ticked row: its print-list line from the sixth character on, at most 100.
QString SelectedLedgerRowText(const QString& printLine);

// "Total Charges = ...     Total Payments = ...     Current Balance = ...",
// each total as the ledger window shows it.
QString LedgerTotalsLine(const QString& charges, const QString& payments, const QString& balance);

// One document of the ledger as it stands (fonts and adjustments as they
// are): the heading in bold, the rows with their " (cont)" pages, the totals
// and the closing line. False when nothing could be printed.
bool PrintLedgerPages(AppContext& ctx, PrintSupport& print, const LedgerDocument& document);

// Prints the document once copies and font are settled (print job 10):
// HorizontalAdjust raised to -3, the heading in bold, each row from column
// HorizontalAdjust + 4 with a new page headed by the title and " (cont)"
// when less than three rows' room is left, then the totals from column
// HorizontalAdjust + 5 and "Operation has been completed.". False when
// nothing could be printed.
bool PrintLedgerDocument(AppContext& ctx, PrintSupport& print, const LedgerDocument& document);

} // namespace bv
