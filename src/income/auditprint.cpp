/*
 * Prints the income ledgers, the income grid as shown on the screen, and the audit report with its
 * summary page and optional deposit slip. The ledger and audit jobs read the transactions in one
 * pass and build their text lines before the print job starts, since the widest line decides the
 * text size and a failed read then leaves nothing half printed. Column heading, print tab and
 * horizontal adjustment travel through the shared ctx.state.print, so a job must set its heading
 * there before StartLedgerPage repeats it on a following page. PrintAuditReport asks the questions
 * and prepares the job, then PrintAudit prints the audit and the slip as two jobs through the same
 * PrintSupport.
 */
#include "income/auditprint.h"

#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "income/printedcents.h"
#include "income/transactions.h"
#include "platform/dialogs.h"

#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

QString right(const QString& text, int width) {
    return text.rightJustified(width); // wider values are printed whole
}

// The pattern decides the digits and the width only adds blanks on the left: 12.50 with "#,##0.00"
// in 8 gives three blanks and "12.50".
QString amount(Currency value, const char* pattern, int width) {
    return right(legacy::formatNumber(value, QLatin1String(pattern)), width);
}

QString money(Currency value, int width) {
    return right(CurrencyText(value), width);
}

using legacy::blanks;

// TransDate is a day number, not a calendar date, so it has to be converted before a pattern can
// be applied.
QString dateText(const TransactionRecord& t, const char* pattern) {
    return legacy::formatDate(legacy::dateFromDayNumber(t.TransDate), QLatin1String(pattern));
}

// A voided transaction prints blanks for its account and category.
QString printedLabel(const TransactionRecord& t, const AccountDescription& account) {
    return IsVoided(t) ? blanks(7) : legacy::padTo(account.label, 7);
}

// The last nine characters of the name are kept, not the first: a name of twelve loses its first
// three. The result fills nine columns either way, so what follows stays aligned.
QString printedCategory(const TransactionRecord& t, const QString& categoryName) {
    return IsVoided(t) ? blanks(9) : legacy::padTo(categoryName.right(9), 9);
}

// A category outside 0..30 gets the name at index 0 instead of reading past the names. The result
// is a reference into the caller's table, which must outlive its use.
const QString& categoryOf(const AuditCategoryNames& categories, const TransactionRecord& t) {
    return categories[t.Category >= 0 && t.Category <= 30 ? t.Category : 0];
}

QString numberText(int number) {
    return right(QString::number(number), 5);
}

// The room left on the page before a line.
double roomLeft(platform::PrintCanvas& c) {
    return c.pageHeight() - c.currentY();
}

// Only tells the user; the caller decides whether printing goes on.
void fontProblem(AppContext& ctx) {
    ctx.dialogs().beep();
    ctx.dialogs().message(QStringLiteral("Print Problem"),
                          QStringLiteral("The current font configuration is not valid."));
}

// The horizontal adjustment of the job while it prints; the closing line's
// column is set from it only for the end of the document.
class HorizontalAdjustKept {
public:
    // The destructor puts the adjustment back on each way out, early returns included, so a job
    // may overwrite HorizontalAdjust without changing the user's setting for later jobs.
    explicit HorizontalAdjustKept(ProgramState& state)
        : state_(state), kept_(state.print.HorizontalAdjust) {}
    ~HorizontalAdjustKept() { state_.print.HorizontalAdjust = kept_; }
    // The value from before the job, whatever the state holds by now. Columns computed from it do
    // not move when HorizontalAdjust is overwritten for a closing line.
    int value() const { return kept_; }

private:
    ProgramState& state_;
    int kept_;
};

} // namespace

// The audit flag is tested first and so wins over master; categoryName matters only when both are
// false. An audit page takes its title from print.ReportTitle in the state, not from the kind.
QString LedgerPageHeadingText(const ProgramState& state, const LedgerPageKind& kind, int page) {
    const QString studio = QStringLiteral("- Studio ") + QString::number(state.folders.CurrentLocation);
    if (kind.audit)
        return state.print.ReportTitle + QLatin1Char(' ') + studio + QStringLiteral(" - Page ") +
               QString::number(page);
    if (kind.master)
        return QStringLiteral("Master Income Ledger ") + studio + QStringLiteral(" - Page ") +
               QString::number(page);
    return kind.categoryName + QStringLiteral(" Income Ledger ") + studio +
           QStringLiteral(" - Page") + QString::number(page);
}

namespace {

// A ledger's heading at its print tab and its lines at 700 twips stay on the
// page at whatever size was chosen, the widest amounts included.
void fitLedger(platform::PrintCanvas& c, int printTab, const QString& heading,
               const QStringList& lines) {
    // The heading and the lines start at different places, so each is fitted from its own start:
    // the heading from its tab, the lines from 700 twips.
    FitColumnsToPage(c, LastColumn(printTab, {heading}));
    FitColumnsToPage(c, LastColumn(1, lines), 700);
}

} // namespace

// Begins a following page with its title and the current column heading. Without a canvas it does
// nothing.
void StartLedgerPage(AppContext& ctx, PrintSupport& print, const LedgerPageKind& kind) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return;
    // The page is turned before the title is built, because c->page() must already give the new
    // page's number.
    c->newPage();
    const QString heading = LedgerPageHeadingText(ctx.state, kind, c->page());
    // Bold is set before the title is measured, so that the centring uses the width it is really
    // printed in.
    c->setBold(true);
    // The top of the page moves 90 per step of the vertical adjustment: a setting of 2 gives 2 *
    // 90 + 365 = 545. The audit's summary page uses the same formula, so the titles sit at one
    // height.
    c->setCurrentY(ctx.state.print.VerticalAdjust * 90 + 365);
    c->setCurrentX(c->pageWidth() / 2 - c->textWidth(heading) / 2);
    c->print(heading);
    c->newLine();
    // Whatever heading the running job last stored is printed here; a job that left the previous
    // job's text in ColumnHeading would show the wrong columns from its second page on.
    print.PrintBoldLine(ctx.state.print.ColumnHeading);
}

// Net and tax stand in separate columns while the running total is the caller's and includes tax:
// an amount of 107.00 with 7.00 tax prints 100.00 and 7.00, and the total grows by 107.00. Values
// that fit their columns make a line of 104 characters, and a change of any width must be matched
// in the heading text of PrintIncomeLedger.
QString MasterLedgerLine(int number, const TransactionRecord& t, const AccountDescription& account,
                         const QString& categoryName, const QString& methodName, Currency running) {
    return numberText(number) + blanks(2) + legacy::padTo(dateText(t, "mmm-dd"), 6) + blanks(2) +
           printedLabel(t, account) + blanks(2) + printedCategory(t, categoryName) + blanks(2) +
           amount(t.Amount - t.Tax, "#,##0.00", 8) + blanks(2) + amount(t.Tax, "#0.00", 5) +
           blanks(3) + legacy::padTo(methodName, 7) + blanks(2) + legacy::padTo(t.Reference, 16) +
           blanks(2) + legacy::padTo(t.Memo, 12) + blanks(2) + amount(running, "###,##0.00", 10);
}

// Has no tax column, so the amount is printed with its tax included and agrees with the steps of
// the running total. The account label and category are printed for voided transactions too. The
// line is 95 characters when the values fit.
QString CategoryLedgerLine(int number, const TransactionRecord& t,
                           const AccountDescription& account, const QString& categoryName,
                           const QString& methodName, Currency running) {
    return numberText(number) + blanks(2) + legacy::padTo(dateText(t, "mmm-dd"), 6) + blanks(2) +
           legacy::padTo(account.label, 7) + blanks(2) + legacy::padTo(categoryName.right(9), 9) +
           blanks(2) + amount(t.Amount, "#,##0.00", 8) + blanks(1) +
           legacy::padTo(methodName, 7) + blanks(2) + legacy::padTo(t.Reference, 16) + blanks(2) +
           legacy::padTo(t.Memo, 12) + blanks(2) + amount(running, "###,##0.00", 10);
}

// Adds the account's short name to the ledger columns and prints the amount with tax. For a voided
// transaction the label and category are blank but the name stays. The line is 111 characters when
// the values fit, the longest of the three layouts.
QString AuditLine(int number, const TransactionRecord& t, const AccountDescription& account,
                  const QString& categoryName, const QString& methodName, Currency running) {
    return numberText(number) + blanks(2) + dateText(t, "MM/DD") + blanks(2) +
           printedLabel(t, account) + blanks(2) + legacy::padTo(account.shortName, 15) +
           blanks(2) + printedCategory(t, categoryName) + blanks(2) +
           amount(t.Amount, "#,##0.00", 8) + blanks(2) + legacy::padTo(methodName, 7) + blanks(1) +
           legacy::padTo(t.Reference, 16) + blanks(2) + legacy::padTo(t.Memo, 12) + blanks(2) +
           amount(running, "###,##0.00", 10);
}

// Transaction numbers count from 1 and both ends are included: with 3 transactions, 3 to 3 is
// valid and 3 to 4 is not. An empty file makes every range invalid, since last would have to be
// both at least 1 and at most 0.
bool PrintRangeValid(int first, int last, int count) {
    return first > 0 && last >= first && last <= count;
}

// Category 0 asks for the master ledger of all categories; any other value must be a valid index
// into the names. False means that the job was not prepared, the file was not read, or the print
// job did not start or end; the completion message is shown only on success.
bool PrintIncomeLedger(AppContext& ctx, const AuditCategoryNames& categories, int category,
                       int first, int last) {
    auto& p = ctx.state.print;
    if (p.PrintFontSize == 0 || p.PrintFontSize > 10)
        fontProblem(ctx); // printing goes on
    PrintSupport print(ctx);
    // Settled before the transactions are read, so a refusal here costs no pass through the file.
    if (!print.PrepareJob(IncomeLedgerPrintJob, QStringLiteral("Courier New"), 8))
        return false;
    const AccountNames names = AccountNames::Read(ctx.state);
    HorizontalAdjustKept adjust(ctx.state);
    const bool master = category == 0;
    const QString categoryName = master ? QString() : categories[category];
    // The lines first, so that the size that holds the widest is known.
    QStringList lines;
    {
        Currency running;
        // Used here only for the method text that TallyPaymentMethod returns; the sums it gathers
        // are not printed on a ledger.
        MethodTallies tallies;
        const bool read = ForEachTransaction(ctx, [&](int n, const TransactionRecord& t) {
            if (n < first || n > last)
                return;
            const QString method = tallies.TallyPaymentMethod(t);
            if (!master && t.Category != category)
                return;
            const AccountDescription account = DescribeTransactionAccount(names, t.AccountRef);
            // Only transactions that passed the range and category tests are added, so the total
            // starts from zero at the first printed line and is not the year's total.
            running += t.Amount;
            lines << (master ? MasterLedgerLine(n, t, account, categoryOf(categories, t), method,
                                                running)
                             : CategoryLedgerLine(n, t, account, categoryName, method, running));
        });
        if (!read)
            return false; // reported; nothing printed
    }
    platform::PrintCanvas* c = nullptr;
    if (master) {
        c = print.StartPrintJob(QStringLiteral("Master Income Ledger"));
        if (!c)
            return false;
        print.UsePrintFont();
        p.ColumnHeading = QStringLiteral("        No.  Date    S/F No.  Category     Amount    Tax"
                                         "   Method   Reference         Memo               Total");
        // The tab is relative to the user's adjustment: an adjustment of 2 puts the heading at 5.
        // It must be set before the fit and the heading, which both use it.
        p.PrintTab = adjust.value() + 3;
        fitLedger(*c, p.PrintTab, p.ColumnHeading, lines);
        c->setCurrentX(700);
        print.PrintBoldLine(p.ColumnHeading);
    } else {
        c = print.StartPrintJob(categoryName + QStringLiteral(" Income Ledger"));
        if (!c)
            return false;
        p.ColumnHeading = QStringLiteral("No.  Date  Stud/Fam  Category     Amount  Method  "
                                         "Reference         Memo               Total");
        if (p.PrintFontSize == 0) {
            fontProblem(ctx);
        } else {
            print.UsePrintFont();
            p.PrintTab = adjust.value() + 12;
            fitLedger(*c, p.PrintTab, p.ColumnHeading, lines);
            print.PrintBoldLine(p.ColumnHeading);
        }
    }
    const LedgerPageKind kind{false, master, categoryName};
    for (const QString& line : lines) {
        // Measured before the line is printed but tested after it, so the line always goes on the
        // current page and the next one gets the new page. With a text height of 180 the limit is
        // 540: a line that starts with 500 left is printed, then the page is turned.
        const double room = roomLeft(*c);
        c->setCurrentX(700);
        c->print(line);
        if (room < 3 * c->textHeight())
            StartLedgerPage(ctx, print, kind);
    }
    if (!print.EndPrintJob())
        return false;
    OperationCompleteMessage(ctx);
    return true;
}

// Prints the cells as given, without reading the transaction file. An empty categoryName means the
// master ledger, and only that title carries the range. False covers a Cancel as well as a print
// job that could not start or end.
bool PrintIncomeGridAsDisplayed(AppContext& ctx, const QString& categoryName,
                                const QString& rangeText, const QList<QStringList>& rows) {
    const QString crlf = ctx.state.CrLf;
    const Answer a = ctx.dialogs().message(MessageSpec{
        QStringLiteral("Print Ledger As Displayed") + rangeText,
        QStringLiteral("This will print the Income Ledger exactly as currently displayed on your "
                       "screen.") +
            crlf + crlf +
            QStringLiteral("Make certain that your printer is ON.  The printing will start as soon "
                           "as you click Ok."),
        Icon::None, Buttons::OKCancel});
    if (a == Answer::Cancel)
        return false;
    PrintSupport print(ctx);
    const QString title = categoryName.isEmpty()
                              ? QStringLiteral("Master Income Ledger as Displayed ") + rangeText
                              : categoryName + QStringLiteral(" Ledger as Displayed");
    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (!c)
        return false;
    c->setFontName(QStringLiteral("Courier New"));
    c->setFontSize(8);
    // The canvas turns the pages itself here, so the loop below needs no room test and following
    // pages carry no ledger heading.
    c->setAutoNewPage(true);
    QStringList lines;
    for (const QStringList& row : rows) {
        // The left margin is made of five blanks in the text, as the lines are printed from
        // position 0; it therefore counts in the width that is fitted.
        QString line = blanks(5);
        for (const QString& column : row)
            line += column + blanks(2);
        lines << line;
    }
    // The grid's columns are as wide as what they hold: rows wider than the
    // page print smaller, not cut off.
    FitColumnsToPage(*c, LastColumn(1, lines));
    for (const QString& line : lines) {
        c->setCurrentX(0);
        c->print(line);
    }
    if (!print.EndPrintJob())
        return false;
    OperationCompleteMessage(ctx);
    return true;
}

// Builds the text of the summary page: one row per category, the totals, the payment methods and
// the income total. The year-to-date and receivable columns and their footnote appear only when
// both pointers are given.
QStringList AuditSummaryLines(const AuditCategoryNames& categories, const AuditSums& sums,
                              const std::array<Currency, 31>* ytd,
                              const CategoryBalances* receivable) {
    QStringList lines;
    Currency netTotal, taxTotal;
    // Entry 0 is not listed. A category left out of the reports is skipped before the additions,
    // so it counts in neither the rows nor the totals below them.
    for (int n = 1; n <= 30; ++n) {
        if (CategoryLeftOutOfReports(categories[n]))
            continue;
        const PrintedNetAndTax row = PrintedCents(sums.net[n], sums.tax[n]);
        QString line = legacy::padTo(categories[n].right(9), 9) + blanks(5) + money(row.net, 9) +
                       blanks(7) + money(row.tax, 6) + blanks(6) + money(row.total(), 9);
        if (ytd && receivable)
            line += blanks(9) + money((*ytd)[n], 11) + blanks(9) +
                    money(n <= 20 ? (*receivable)[n] : Currency(), 11);
        lines << line;
        // The totals add the values of the printed rows, not the raw sums, so that the columns add
        // up on paper.
        netTotal += row.net;
        taxTotal += row.tax;
    }
    lines << QString();
    // The total columns are one wider than the rows' and the blanks one or more fewer, so both end
    // at the same place: 9+5+9 and 6+7+10 both give 23 for the amount, and tax and total end at 36
    // and 51.
    lines << QStringLiteral("Totals") + blanks(7) + money(netTotal, 10) + blanks(6) +
                 money(taxTotal, 7) + blanks(5) + money(netTotal + taxTotal, 10);
    lines << QString();
    // The order is that of the tally's payment method index; a label moved here would name another
    // method's sum.
    static const char* const labels[8] = {
        "Total Visa Charges         ", "Total MasterCard Charges   ", "Total Discover Charges     ",
        "Total Check Receipts       ", "Total Cash Receipts        ", "Total Auto CC Payments     ",
        "Total Amer Exp Charges     ", "Total EFT Payments         "};
    // Only methods with a sum above zero get a line; the total income below is taken from the
    // tallies as a whole.
    for (int m = 0; m < 8; ++m)
        if (sums.tallies.tally[m] > Currency())
            lines << QLatin1String(labels[m]) + money(sums.tallies.tally[m], 9);
    lines << QString();
    lines << QStringLiteral("Total Income              ") + money(sums.tallies.total(), 10);
    if (ytd && receivable) {
        lines << QString();
        lines << QStringLiteral("  * = as of Printout Date below - Receivable data includes Credit "
                                "Balances.");
    }
    return lines;
}

// Only checks and cash make up the deposit; the other payment methods are not in it. The empty
// string is the gap before the total.
QStringList DepositSlip::totalLines() const {
    return {QStringLiteral("Total Check Receipts =     ") + money(checks, 9),
            QStringLiteral("Total Cash Receipts =      ") + money(cash, 9), QString(),
            QStringLiteral("Total Deposit =            ") + money(checks + cash, 9)};
}

// The key is used only by daily and monthly audits; a special audit is named by its transaction
// range. The result also serves as the name of the print job and inside the summary heading.
QString AuditReportTitle(const AuditSelection& audit) {
    switch (audit.kind) {
    case AuditKind::Daily:
        return QStringLiteral("Daily Audit - ") + audit.key;
    case AuditKind::Monthly:
        return QStringLiteral("Monthly Audit - Month ") + audit.key;
    default:
        return QStringLiteral("Special Audit -- from Transaction No. ") +
               QString::number(audit.first) + QStringLiteral(" to ") + QString::number(audit.last);
    }
}

QString DepositSlipTitle(const AuditSelection& audit) {
    switch (audit.kind) {
    case AuditKind::Daily:
        return QStringLiteral("Daily Deposit Slip - ") + audit.key;
    case AuditKind::Monthly:
        return QStringLiteral("Monthly Deposit Slip - Month ") + audit.key;
    default:
        return QStringLiteral("Special Deposit Slip -- from Transaction No. ") +
               QString::number(audit.first);
    }
}

namespace {

// Holds its own copy of the record, so it stays usable after the read, and the account already
// looked up, which the audit lines and the deposit slip then share.
struct Selected {
    int number;
    TransactionRecord t;
    AccountDescription account;
};

DepositSlip BuildDepositSlip(const QList<Selected>& selected) {
    DepositSlip slip;
    MethodTallies tallies;
    QStringList keys; // the checks on the slip: trimmed reference and long name
    for (const Selected& s : selected) {
        const QString key = s.t.Reference.trimmed() + s.account.longName.trimmed();
        if (keys.contains(key))
            continue; // a check split over categories is listed once, with its whole total
        // Must come before the test for checks, because the cash total is taken from these tallies
        // after the loop.
        const QString method = tallies.TallyPaymentMethod(s.t);
        if (s.t.Method != Check)
            continue;
        slip.checks += s.t.TotalPaid;
        slip.checkLines << dateText(s.t, "MM/DD") + blanks(2) + legacy::padTo(s.account.longName, 23) +
                               blanks(2) + amount(s.t.TotalPaid, "#,##0.00", 8) + blanks(2) +
                               method + legacy::padTo(s.t.Reference, 16);
        // Kept in step with checkLines: the same index gives the transaction number of the printed
        // check.
        slip.checkNumbers << s.number;
        // Only checks are remembered, so cash payments with the same name and no reference do not
        // suppress one another.
        keys << key;
    }
    slip.cash = tallies.tally[Cash];
    return slip;
}

} // namespace

bool PrintAuditReport(AppContext& ctx, const AuditCategoryNames& categories,
                      const AuditSelection& audit) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    bool additional = false;
    // Only access level 2 is offered the extra columns; for others the question is not asked and
    // the report goes without them.
    if (st.access.AccessLevel == 2)
        additional =
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("Include Additional Data?"),
                QStringLiteral("The selected Audit Printout can include some additional "
                               "Year-to-Date income and receivable data that is not part of the "
                               "official audit of receipts.") +
                    crlf + crlf + QStringLiteral("Do you want to include that information?"),
                Icon::None, Buttons::YesNo, 2}) == Answer::Yes;
    const bool withSlip =
        ctx.dialogs().message(QStringLiteral("Daily Audit"),
                              QStringLiteral("Do you want to include a Deposit Slip?"), Icon::None,
                              Buttons::YesNo) == Answer::Yes;

    // One PrintSupport serves the audit and the slip, so the job is prepared once for both.
    PrintSupport print(ctx);
    if (!print.PrepareJob(AuditPrintJob, QStringLiteral("Courier New"), 8))
        return false;
    if (!PrintAudit(ctx, print, categories, audit, {additional, withSlip}))
        return false;
    OperationCompleteMessage(ctx);
    return true;
}

// The caller must have prepared the job on print. The completion message is left to the caller
// too. False can also come after the audit was printed, when the deposit slip's job fails.
bool PrintAudit(AppContext& ctx, PrintSupport& print, const AuditCategoryNames& categories,
                const AuditSelection& audit, const AuditPrintOptions& options) {
    ProgramState& st = ctx.state;
    const bool additional = options.additionalData;
    // One pass: the selected transactions, and the year to date of every category.
    const AccountNames names = AccountNames::Read(st);
    QList<Selected> selected;
    std::array<Currency, 31> ytd{};
    // The year to date takes in each transaction of the file with a category in 0..30, before the
    // selection is tested; adding it after the test would give only the audit's own sums.
    const bool read = ForEachTransaction(ctx, [&](int n, const TransactionRecord& t) {
        if (t.Category >= 0 && t.Category <= 30)
            ytd[t.Category] += t.Amount;
        if (AuditSelects(audit, n, t))
            selected.append({n, t, DescribeTransactionAccount(names, t.AccountRef)});
    });
    if (!read)
        return false;

    HorizontalAdjustKept adjust(st);
    // Columns start from the kept adjustment, so they stay put although HorizontalAdjust is
    // changed for the closing lines.
    auto column = [&](int n) { return print.columnX(adjust.value() + n); };
    // Every line of both pages first: the size that holds the widest is known
    // before anything is printed.
    AuditSums sums;
    QStringList lines;
    for (const Selected& s : selected) {
        // Gives the text for the line and at the same time gathers the method sums that the
        // summary prints, so it must run once per selected transaction.
        const QString method = sums.tallies.TallyPaymentMethod(s.t);
        sums.running += s.t.Amount;
        lines << AuditLine(s.number, s.t, s.account, categoryOf(categories, s.t), method,
                           sums.running);
        if (s.t.Category >= 0 && s.t.Category <= 30) {
            // Tax is taken out of the amount to get the net: 53.50 with 3.50 tax adds 3.50 here
            // and 50.00 to net. A category outside 0..30 has no slot and is left out of these
            // sums, though it is in the running total.
            sums.tax[s.t.Category] += s.t.Tax;
            sums.net[s.t.Category] += s.t.Amount - s.t.Tax;
        }
    }
    const QString title = AuditReportTitle(audit);
    const QStringList summaryHeading{
        QStringLiteral("Analysis and Summary of ") + title + QStringLiteral(" - Studio ") +
            QString::number(st.folders.CurrentLocation),
        additional ? QStringLiteral("Category         Amount          Tax          Total       "
                                    "     To Date*         Receivable*")
                   : QStringLiteral("Category         Amount          Tax          Total")};
    // Both pointers are given or both are null, matching the choice of the heading above.
    const QStringList summary =
        AuditSummaryLines(categories, sums, additional ? &ytd : nullptr,
                          additional ? &names.receivables : nullptr);

    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (!c)
        return false;
    auto& p = st.print;
    p.ColumnHeading = QStringLiteral("No.  Date  Stud/Fam  Name . . . . .   Category     Amount  "
                                     "Method  Reference         Memo               Total");
    // The chosen font has to be in place before the fit, which starts from its size.
    print.UsePrintFont();
    // The starts given to the fit, 10 for the heading, 8 for the lines and 12 for the summary,
    // must match the columns used for printing below; a start changed in one place only would let
    // text run off the page.
    p.PrintTab = adjust.value() + 10;
    // Memo and Total stay on the page at whatever size was chosen, the widest
    // amounts and the summary included.
    FitColumnsToPage(*c, {{p.PrintTab, {p.ColumnHeading}},
                          {adjust.value() + 8, lines},
                          {adjust.value() + 12, summaryHeading + summary}});
    print.PrintBoldLine(p.ColumnHeading);
    // Serves the slip's following pages as well as the audit's.
    const LedgerPageKind kind{true, false, QString()};

    for (const QString& line : lines) {
        const double room = roomLeft(*c);
        c->setCurrentX(column(8));
        c->print(line);
        if (room < 3 * c->textHeight())
            StartLedgerPage(ctx, print, kind);
    }

    // The summary page.
    c->newPage();
    c->setCurrentX(0);
    c->setBold(true);
    c->setCurrentY(p.VerticalAdjust * 90 + 365);
    for (const QString& line : summaryHeading) {
        c->setCurrentX(column(12));
        c->print(line);
        c->newLine();
    }
    c->setBold(false);
    for (const QString& line : summary) {
        if (!line.isEmpty())
            c->setCurrentX(column(12));
        c->print(line);
    }
    p.HorizontalAdjust = 6; // the closing line at column 16
    // The audit's job must end before the slip's can start; if it fails, no slip is printed.
    if (!print.EndPrintJob())
        return false;

    if (options.depositSlip) {
        const DepositSlip slip = BuildDepositSlip(selected);
        // Undoes the 6 set for the audit's closing line, so that the slip's job starts with the
        // user's own adjustment.
        p.HorizontalAdjust = adjust.value();
        // Replaces the canvas pointer, since the earlier one belonged to the job just ended.
        c = print.StartPrintJob(DepositSlipTitle(audit));
        if (!c)
            return false;
        // Replaces the audit's heading in the state, so that StartLedgerPage repeats the slip's
        // columns.
        p.ColumnHeading = QStringLiteral("            Date   Name . . .                 Amount  "
                                         "Reference");
        c->setFontName(QStringLiteral("Courier New"));
        // The slip has its own fixed size of 10 and does not use the chosen print font; the fit
        // below may still adjust it.
        c->setFontSize(10);
        p.PrintTab = adjust.value() + 12;
        FitColumnsToPage(*c, {{p.PrintTab, {p.ColumnHeading}},
                              {adjust.value() + 24, slip.checkLines},
                              {adjust.value() + 12, slip.totalLines()}});
        print.PrintBoldLine(p.ColumnHeading);
        for (const QString& line : slip.checkLines) {
            const double room = roomLeft(*c);
            c->setCurrentX(column(24));
            c->print(line);
            if (room < 3 * c->textHeight())
                StartLedgerPage(ctx, print, kind);
        }
        c->newLine();
        c->setBold(true);
        for (const QString& line : slip.totalLines()) {
            if (!line.isEmpty())
                c->setCurrentX(column(12));
            c->print(line);
        }
        p.HorizontalAdjust = 3; // the closing line at column 13
        c->setBold(false);
        // The job ends while the adjustment is still 3; the user's value comes back only
        // afterwards, when adjust is destroyed.
        return print.EndPrintJob();
    }
    return true;
}

} // namespace bv
