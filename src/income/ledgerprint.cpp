/*
 * Lays out the account ledger as fixed-width text and prints it. The row functions bring a grid
 * row and a ticked row to the same columns, so that both stand under LedgerColumnHeading.
 * PrintLedgerDocument settles the left adjustment, lets PrintLedgerPages do the job and reports
 * completion; both share the print settings in the program state.
 */
#include "income/ledgerprint.h"

#include "core/messages.h"
#include "core/values/legacy.h"
#include "income/charges.h"

#include <algorithm>

namespace bv {

namespace {

using legacy::blanks;

// An amount column, or eight blanks where the row has none.
QString amountOrBlanks(const QString& amount) {
    // Eight is the least width LedgerAmount gives, so an empty amount keeps the later columns in
    // place.
    return amount.isEmpty() ? blanks(8) : amount;
}

} // namespace

QString LedgerReportTitle(const ProgramState& st, bool selected) {
    const bool family = ChargesFamily(st);
    // Number and name both come from the loaded record, so the account's record has to be loaded
    // before the title is made.
    const int number = family ? st.files.FamilyRec.Number : st.files.StudentRec.Number;
    const QString name = legacy::rtrim(family ? st.files.FamilyRec.Name : st.files.StudentRec.Name);
    return QString::number(number) + QLatin1Char(' ') + name +
           (selected ? QStringLiteral(" - Selected Account Ledger")
                     : QStringLiteral(" - Account Ledger"));
}

// The memo starts in column 74 for charges and payments alike, though their gaps differ. A charge,
// with paid and reference empty, has 10 and 17 blanks there; a payment has 8 + 1 and 16 + 2
// characters. Both make 27, but only while the two columns are empty together or filled together.
QString LedgerRowText(const std::array<QString, 9>& c) {
    const QString& paid = c[4];
    const QString& reference = c[7];
    return c[1].right(5) + blanks(2) + legacy::padTo(c[2], 12) + blanks(3) +
           amountOrBlanks(c[3]) + blanks(4) +
           (paid.isEmpty() ? blanks(10) : paid + blanks(1)) + amountOrBlanks(c[5]) + blanks(4) +
           (reference.isEmpty() ? blanks(17) : legacy::padTo(reference, 16) + blanks(2)) + c[8];
}

QString SelectedLedgerRowText(const QString& printLine) {
    // The print line opens with a date such as "2024-09/20"; skipping five characters drops
    // "2024-" and leaves "09/20", as in LedgerRowText.
    return printLine.mid(5, 100);
}

QString LedgerTotalsLine(const QString& charges, const QString& payments, const QString& balance) {
    return QStringLiteral("Total Charges = ") + charges + QStringLiteral("     Total Payments = ") +
           payments + QStringLiteral("     Current Balance = ") + balance;
}

bool PrintLedgerPages(AppContext& ctx, PrintSupport& print, const LedgerDocument& document) {
    auto& p = ctx.state.print;
    platform::PrintCanvas* c = print.StartPrintJob(document.title);
    if (!c)
        return false;
    print.UsePrintFont();
    // The heading carries its indent as blanks and is printed from column 1, which puts its first
    // letter in column HorizontalAdjust + 4, right above the rows.
    const QString heading = blanks(p.HorizontalAdjust + 3) + QLatin1String(LedgerColumnHeading);
    // A full memo at the chosen size can run past the paper's edge: the size
    // comes down until the widest line fits.
    FitColumnsToPage(*c, std::max({LastColumn(1, {heading}),
                                   LastColumn(p.HorizontalAdjust + 4, document.rows),
                                   LastColumn(p.HorizontalAdjust + 5, {document.totals}),
                                   LastColumn(6, {document.closing})}));
    p.PrintTab = 1;
    print.PrintBoldLine(heading);

    print.PrintContinuedRows(document.rows, p.HorizontalAdjust + 4, document.title, heading);
    if (!document.totals.isEmpty()) {
        c->newLine();
        c->setCurrentX(print.columnX(p.HorizontalAdjust + 5));
        c->print(document.totals);
    }
    if (!document.closing.isEmpty()) {
        c->newLine();
        c->setCurrentX(print.columnX(6));
        c->print(document.closing);
    }
    return print.EndPrintJob();
}

bool PrintLedgerDocument(AppContext& ctx, PrintSupport& print, const LedgerDocument& document) {
    auto& p = ctx.state.print;
    // At -3 the heading has no blanks in front and the rows start in column 1; a setting of -5
    // would put them left of the paper's first column. The raised value stays in the shared print
    // settings. PrintLedgerPages does not raise it itself.
    if (p.HorizontalAdjust < -3)
        p.HorizontalAdjust = -3;
    if (!PrintLedgerPages(ctx, print, document))
        return false;
    OperationCompleteMessage(ctx);
    return true;
}

} // namespace bv
