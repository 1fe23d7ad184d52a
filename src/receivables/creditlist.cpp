/*
 * Presents an already built list of accounts in credit as titles, screen lines, a printout, a text
 * file and clipboard text. Category 0 stands for all categories throughout; another value names
 * the one category the list was built for. Credits are negative balances, and the totals pass
 * through creditTotalText, which turns the sign. The printout and the file show the total at
 * access level 2 only.
 */
#include "receivables/creditlist.h"

#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/categories.h"

namespace bv {

namespace {

// Indexes the names directly, so the category has to be a valid one. Trailing blanks are cut
// because the clipboard text continues after the title with " as of - ".
QString categoryName(int category, const ReceivableCategories& categories) {
    return legacy::rtrim(categories.names[std::size_t(category)]);
}

// The report's total says what the school owes: the credits (negative
// balances) added up, shown as a positive amount.
QString creditTotalText(const MasterARList& list) {
    // A list total of -125 is shown as 125.
    return CurrencyText(-list.total);
}

} // namespace

// Differs from CreditListTitle for category 0 alone, where it adds " - All Categories".
QString CreditReportTitle(int category, const ReceivableCategories& categories) {
    return category == 0 ? QStringLiteral("Accounts with A Credit Balance - All Categories")
                         : CreditListTitle(category, categories);
}

QString CreditListTitle(int category, const ReceivableCategories& categories) {
    QString title = QStringLiteral("Accounts with A Credit Balance");
    if (category != 0)
        title += QStringLiteral(" for ") + categoryName(category, categories);
    return title;
}

// For one category the account's total is shown as that category's balance, without a category
// number, so the list must have been built for the same category. Unlike the label's total, the
// amount keeps its sign.
QStringList CreditScreenLines(const MasterARList& list, int category) {
    if (category == 0)
        return MasterARScreenLines(list);
    QStringList lines;
    for (const auto* part : {&list.students, &list.families})
        for (const MasterARAccount& a : *part)
            lines << ARListLine(a.storedName, a.kind, a.number,
                                QStringLiteral("  ") +
                                    legacy::formatNumber(a.total, QStringLiteral("#,##0.00")) +
                                    QStringLiteral("; "));
    return lines;
}

// Does not look at the access level; a caller has to check it before showing the label.
QString CreditTotalLabel(const MasterARList& list, int category) {
    return (category == 0 ? QStringLiteral("Total Credit Balances Displayed = ")
                          : QStringLiteral("Total Credit Balances this Display = ")) +
           creditTotalText(list);
}

bool PrintCreditBalanceList(AppContext& ctx, PrintSupport& print, const MasterARList& list,
                            const ReceivableCategories& categories, int category,
                            bool blankLineBetween) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return false;
    const int h = ctx.state.print.HorizontalAdjust;
    // Goes to both the fitting and the printing below, so the lines measured are the lines
    // printed.
    const bool trimNames = category != 0;
    const QString total = QStringLiteral("Total Credit Balances for this printout is ") +
                          creditTotalText(list) + QLatin1Char('.');
    // The total takes part in the fitting only when it will be printed, so at other levels its
    // length cannot affect the layout.
    FitColumnsToPage(*c, {{h + 10, ARAccountsLines(list.students, categories, trimNames) +
                                       ARAccountsLines(list.families, categories, trimNames)},
                          {h + 10, ctx.state.access.AccessLevel == 2 ? QStringList{total}
                                                                      : QStringList{}},
                          {h + 16, {QStringLiteral("Student Accounts")}}});
    c->setBold(true);
    print.PrintAt(h + 16, QStringLiteral("Student Accounts"));
    c->setBold(false);
    PrintARAccounts(ctx, print, list.students, categories, blankLineBetween, 6, trimNames);
    c->setBold(true);
    c->newLine();
    print.PrintAt(h + 16, QStringLiteral("Family Accounts"));
    c->setBold(false);
    PrintARAccounts(ctx, print, list.families, categories, blankLineBetween, 5, trimNames);
    // The same test as in the fitting above; the two have to change together.
    if (ctx.state.access.AccessLevel == 2) {
        c->setBold(true);
        c->newLine();
        print.PrintAt(h + 10, total);
        c->setBold(false);
    }
    return print.EndPrintJob();
}

QString CreditFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("Credit Balance List.txt"));
}

// Takes no category, so the names are not trimmed here and the title is fixed. The bytes are
// returned, not saved.
QByteArray CreditFileBytes(AppContext& ctx, const MasterARList& list,
                           const ReceivableCategories& categories) {
    LegacyTextWriter out;
    WriteAtColumn(out, 10, QStringLiteral(" Master Credit Balance List"));
    WriteAtColumn(out, 10, QStringLiteral(" File created ") + legacy::shortDate(ctx.clock().today()));
    out.writeLine(QString());
    WriteARAccounts(out, list.students, categories);
    out.writeLine(QString());
    WriteAtColumn(out, 15, QStringLiteral("Family Accounts"));
    WriteARAccounts(out, list.families, categories);
    // Below level 2 the file ends after the family accounts, with neither the blank line nor the
    // total.
    if (ctx.state.access.AccessLevel == 2) {
        out.writeLine(QString());
        WriteAtColumn(out, 5, QStringLiteral("Total Credit Balances in this file is ") +
                                  creditTotalText(list) + QLatin1Char('.'));
    }
    return out.data();
}

// The date is the day the copy is made. The last line also gets its carriage return, and with no
// lines the text is just the title row.
QString CreditClipboardText(AppContext& ctx, const QString& title, const QStringList& lines) {
    QString text = title + QStringLiteral(" as of - ") + legacy::shortDate(ctx.clock().today()) +
                   QStringLiteral("\n\r");
    for (const QString& line : lines)
        text += line + QLatin1Char('\r');
    return text;
}

} // namespace bv
