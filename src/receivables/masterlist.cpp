/*
 * Gathers the student and family accounts that have non-zero balances in chosen income categories,
 * then renders them for the screen, the printer and a text file. One walk over the receivable
 * accounts fills a MasterARList; a filter handed to that walk decides which balances count, so the
 * full list and the credit-balance list share the same collecting and totalling. The renderings
 * work from the finished list and do not go back to the records. The printed and file forms take
 * their account lines from MasterARLines and add the grand total only at AccessLevel 2.
 */
#include "receivables/masterlist.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/categories.h"

namespace bv {

using legacy::padTo;

// Any option text that reads as a non-zero number turns the exclusion on, not just 1.
bool ExcludeCreditBalances(const ProgramState& state) {
    return legacy::Val(state.config.ConfigOptions[18]) != 0.0;
}

namespace {

// Pads on the left and never cuts: 42 becomes three blanks and "42", while a six-digit number
// stays whole and pushes the rest of its line one place right.
QString number5(int number) {
    return QString::number(number).rightJustified(5, QLatin1Char(' '));
}

// One account's entries; false when nothing of it is listed. keep(n, b) gives
// the amount of category n to list (0: none).
template <class R, class Keep>
bool collect(AppContext& ctx, MasterARList& list, const R& record, MasterARAccount& account,
             const Keep& keep, bool beepFirst) {
    // Balances are indexed by the category number itself, so slot 0 is not read here.
    for (int n = 1; n <= ReceivableCategoryCount; ++n) {
        const Currency b = keep(n, record.Balances[std::size_t(n)]);
        if (b.raw() == 0)
            continue;
        // Both sums are worked out before either is stored. An amount that fails in one is thus
        // left out of both totals and of the entries, which keeps the list total equal to the sum
        // of the entries listed.
        const auto listTotal = AddAmount(list.total, b);
        const auto accountTotal = AddAmount(account.total, b);
        if (!listTotal || !accountTotal) {
            SeriousDataProblem(ctx, record.Name, beepFirst);
            // Only this category is dropped; the account's remaining categories are still tried.
            continue;
        }
        list.total = *listTotal;
        account.total = *accountTotal;
        account.entries.append({n, b});
    }
    // The list total changes only when an entry is appended, so an account turned down here has
    // added nothing to it.
    return !account.entries.isEmpty();
}

template <class Keep>
void buildList(AppContext& ctx, MasterARList& list, const Keep& keep, bool beepFirst) {
    ProgramState& st = ctx.state;
    // The walk tells the kind of account, and the data is read from the matching shared record in
    // st.files. What the list needs is copied into account, since the list is used after the walk
    // has moved on.
    ForEachReceivableAccount(st, [&](const ReceivableAccount& a) {
        MasterARAccount account;
        account.kind = a.kind;
        if (a.kind == QLatin1Char('S')) {
            const StudentRecord& s = st.files.StudentRec;
            account.number = s.Number;
            account.storedName = s.Name;
            // The column widths come to 59 (5, 22, 4, 12 and 12 with four blanks between).
            // MasterARLines adds one more blank, so the first category starts where its indent of
            // 60 puts the following ones.
            account.header = number5(s.Number) + QLatin1Char(' ') + padTo(s.Name, 22) +
                             QLatin1Char(' ') + padTo(s.Codes, 4) + QLatin1Char(' ') +
                             padTo(s.Phone1, 12) + QLatin1Char(' ') + padTo(s.Phone2, 12);
            if (collect(ctx, list, s, account, keep, beepFirst))
                list.students.append(account);
        } else {
            const FamilyRecord& f = st.files.FamilyRec;
            account.number = f.Number;
            account.storedName = f.Name;
            // The name takes 27 places, the student layout's 22 for the name, one blank and 4 for
            // the codes, so the phone numbers line up in both kinds.
            account.header = number5(f.Number) + QLatin1Char(' ') + padTo(f.Name, 27) +
                             QLatin1Char(' ') + padTo(f.Phone1, 12) + QLatin1Char(' ') +
                             padTo(f.Phone2, 12);
            if (collect(ctx, list, f, account, keep, beepFirst))
                list.families.append(account);
        }
    });
}

} // namespace

MasterARList BuildMasterARList(AppContext& ctx, const CategoryChecks& checked, bool excludeCredits) {
    MasterARList list;
    list.checked = checked;
    list.excludeCredits = excludeCredits;
    buildList(
        ctx, list,
        [&](int n, Currency b) {
            // Credits are dropped per category, not per account: with 50.00 in one checked
            // category and -20.00 in another, the account is still listed, with a total of 50.00.
            if (!checked[std::size_t(n)] || (excludeCredits && b.raw() < 0))
                return Currency();
            return b;
        },
        false);
    return list;
}

MasterARList BuildCreditBalanceList(AppContext& ctx, int category) {
    MasterARList list;
    // Category 0 checks every category. The checks must be set before the walk, because the filter
    // below reads them from the list.
    for (int n = 1; n <= ReceivableCategoryCount; ++n)
        list.checked[std::size_t(n)] = category == 0 || n == category;
    buildList(
        ctx, list,
        [&](int n, Currency b) {
            return list.checked[std::size_t(n)] && b.raw() < 0 ? b : Currency();
        },
        true);
    return list;
}

// "1,234.56" fills the 8 places exactly; a longer amount is not cut and runs past the column.
QString ARAmountColumn(Currency amount) {
    return legacy::formatNumber(amount, QStringLiteral("#,##0.00"))
        .rightJustified(8, QLatin1Char(' '));
}

// Entries of 50.00 in category 1 and 1,200.00 in category 3 give " 1 50.00; 3 1,200.00; ", with
// the leading blank and the closing separator kept.
QString ARBalanceText(const QList<MasterAREntry>& entries) {
    QString text(1, QLatin1Char(' '));
    for (const MasterAREntry& e : entries)
        text += QString::number(e.category) + QLatin1Char(' ') +
                legacy::formatNumber(e.amount, QStringLiteral("#,##0.00")) + QStringLiteral("; ");
    return text;
}

// Gives one line per entry, the first carrying the header, and a total line only when there are
// two or more entries. PrintARAccounts relies on this order: balance lines first, total last.
QStringList MasterARLines(const MasterARAccount& account, const ReceivableCategories& categories,
                          bool trimNames) {
    QStringList lines;
    const QString indent(60, QLatin1Char(' '));
    for (const MasterAREntry& e : account.entries) {
        const QString& name = categories.names[std::size_t(e.category)];
        const QString rest = (trimNames ? legacy::rtrim(name) : padTo(name, 9)) +
                             QLatin1Char(' ') + ARAmountColumn(e.amount);
        lines << (lines.isEmpty() ? account.header + QLatin1Char(' ') + rest : indent + rest);
    }
    // The label is 10 characters, as long as a name padded to 9 and its blank, so the total stands
    // under the amounts when names are not trimmed.
    if (account.entries.size() > 1)
        lines << indent + QStringLiteral("    Total ") + ARAmountColumn(account.total);
    return lines;
}

QStringList MasterARScreenLines(const MasterARList& list) {
    QStringList lines;
    for (const auto* part : {&list.students, &list.families})
        for (const MasterARAccount& a : *part)
            lines << ARListLine(a.storedName, a.kind, a.number, ARBalanceText(a.entries));
    return lines;
}

QString MasterARTotalLabel(const MasterARList& list) {
    return QString::number(list.students.size() + list.families.size()) +
           QStringLiteral(" Accounts Owe a Total of ") + CurrencyText(list.total);
}

QString CreditNote(bool excludeCredits) {
    return excludeCredits ? QStringLiteral("Does not include Credit Balances")
                          : QStringLiteral("Includes Credit Balances");
}

// Each number brings its own leading blank, so categories 1 and 3 give " 1 3" and callers join it
// straight to their heading.
QString CheckedCategoryNumbers(const CategoryChecks& checked) {
    QString text;
    for (int n = 1; n <= ReceivableCategoryCount; ++n)
        if (checked[std::size_t(n)])
            text += QLatin1Char(' ') + QString::number(n);
    return text;
}

QStringList ARAccountsLines(const QList<MasterARAccount>& accounts,
                            const ReceivableCategories& categories, bool trimNames) {
    QStringList lines;
    for (const MasterARAccount& a : accounts)
        lines << MasterARLines(a, categories, trimNames);
    return lines;
}

void PrintARAccounts(AppContext& ctx, PrintSupport& print, const QList<MasterARAccount>& accounts,
                     const ReceivableCategories& categories, bool blankLineBetween,
                     int pagingLines, bool trimNames) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return;
    const int h = ctx.state.print.HorizontalAdjust;
    for (const MasterARAccount& a : accounts) {
        const QStringList lines = MasterARLines(a, categories, trimNames);
        const int balanceLines = int(a.entries.size());
        for (int i = 0; i < balanceLines; ++i) {
            // The room is taken before the blank line and the text use any of it, then handed to
            // the break check after the line is printed.
            const double room = ListRoomLeft(ctx, print);
            if (i == 0 && blankLineBetween)
                c->newLine();
            print.PrintAt(h + 10, lines[i]);
            ListBreakAfterLine(ctx, print, room, pagingLines);
        }
        // The total is printed outside the loop, so the page-break check runs only after balance
        // lines.
        if (balanceLines > 1) {
            print.PrintAt(h + 10, lines.last());
            c->newLine();
        }
    }
}

bool PrintMasterARList(AppContext& ctx, PrintSupport& print, const MasterARList& list,
                       const ReceivableCategories& categories, bool blankLineBetween) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return false;
    const int h = ctx.state.print.HorizontalAdjust;
    const QString family = QStringLiteral("Family Accounts");
    // Holds one or two lines: the categories line is always last, and the total, when the access
    // level allows it, is first. The size test further down relies on this.
    QStringList closing;
    if (ctx.state.access.AccessLevel == 2)
        closing << (list.excludeCredits ? QStringLiteral("Total Accounts Receivable excluding "
                                                         "Credit Balances for this printout is ")
                                        : QStringLiteral("Total Accounts Receivable for this "
                                                         "printout is ")) +
                       CurrencyText(list.total) + QLatin1Char('.');
    closing << QStringLiteral("Categories") + CheckedCategoryNumbers(list.checked);
    // The fit is made before the first line is printed and is given the account lines, the family
    // heading and the closing lines with their columns, so one setting serves the whole job.
    FitColumnsToPage(*c, {{h + 10, ARAccountsLines(list.students, categories) +
                                       ARAccountsLines(list.families, categories) + closing},
                          {h + 15, {family}}});
    PrintARAccounts(ctx, print, list.students, categories, blankLineBetween, 6);
    c->setBold(true);
    c->newLine();
    print.PrintAt(h + 15, family);
    c->setBold(false);
    PrintARAccounts(ctx, print, list.families, categories, blankLineBetween, 5);
    // Bold is switched on together with the total, so the categories line is bold only when a
    // total precedes it.
    if (closing.size() > 1) {
        c->setBold(true);
        c->newLine();
        print.PrintAt(h + 10, closing.first());
    }
    print.PrintAt(h + 10, closing.last());
    c->setBold(false);
    return print.EndPrintJob();
}

QString MasterARFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("MasterARList.txt"));
}

// Columns count from 1: column 10 puts 9 blanks before the text.
void WriteAtColumn(LegacyTextWriter& out, int column, const QString& text) {
    out.writeLine(QString(column - 1, QLatin1Char(' ')) + text);
}

// A blank line precedes each account, and another follows one that ends in a total line.
void WriteARAccounts(LegacyTextWriter& out, const QList<MasterARAccount>& accounts,
                     const ReceivableCategories& categories) {
    for (const MasterARAccount& a : accounts) {
        out.writeLine(QString());
        for (const QString& line : MasterARLines(a, categories))
            out.writeLine(QStringLiteral("    ") + line);
        if (a.entries.size() > 1)
            out.writeLine(QString());
    }
}

// Only builds the bytes; writing them to disk is left to the caller. The creation date comes from
// the context's clock.
QByteArray MasterARFileBytes(AppContext& ctx, const MasterARList& list,
                             const ReceivableCategories& categories) {
    LegacyTextWriter out;
    auto at = [&out](int column, const QString& text) { WriteAtColumn(out, column, text); };
    at(10, QStringLiteral(" Master Accounts Receivable List"));
    at(10, QStringLiteral(" File created ") + legacy::shortDate(ctx.clock().today()));
    out.writeLine(QString());
    WriteARAccounts(out, list.students, categories);
    out.writeLine(QString());
    at(10, QStringLiteral(" Family Accounts"));
    WriteARAccounts(out, list.families, categories);
    if (ctx.state.access.AccessLevel == 2) {
        out.writeLine(QString());
        at(5, (list.excludeCredits
                   ? QStringLiteral("Total Accounts Receivable excluding Credit Balances in this "
                                    "file is ")
                   : QStringLiteral("Total Accounts Receivable in this file is ")) +
                  CurrencyText(list.total) + QLatin1Char('.'));
    }
    at(5, QStringLiteral("Income Categories") + CheckedCategoryNumbers(list.checked));
    return out.data();
}

} // namespace bv
