/*
 * Decides which transactions an audit or ledger takes and turns each into the texts and sums the
 * screens, printouts and exports use. Category names and account names are read first and passed
 * in, so a pass over the transactions needs no further lookups in the student or family files. For
 * each transaction in the range, BuildIncomeGrid tallies the payment method, tests the selection,
 * describes the account and only then adds a row and the totals. The audit keys are compared as
 * text, so the key checks and the date format used by AuditSelects have to agree.
 */
#include "income/audits.h"

#include "core/data/transactionfile.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "income/nonstudent.h"
#include "income/transactions.h"

namespace bv {

namespace {

// Pads with zeros to five digits, so 123 becomes "00123"; a longer number keeps all its digits and
// makes the label wider.
QString fiveDigits(int number) {
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

// Empty for a transaction without a date (not 30 Dec 1899): it shows no date
// and falls in no day's or month's audit.
QString dateText(const TransactionRecord& t, const char* pattern) {
    if (legacy::isNoDate(t.TransDate))
        return QString();
    return legacy::formatDate(legacy::dateFromDayNumber(t.TransDate), QLatin1String(pattern));
}

} // namespace

// Slot 0 is never filled, so a transaction with category 0 shows an empty category name.
AuditCategoryNames ReadAuditCategoryNames(const ProgramState& state) {
    AuditCategoryNames names;
    const IncomeCategories income = ReadIncomeCategories(IncomeCategoryFilePath(state), 20);
    for (int n = 1; n <= IncomeCategories::Count; ++n)
        names[n] = income.names[n];
    const NonStudentCategories other =
        ReadNonStudentCategoriesOrStart(NonStudentCategoryFilePath(state));
    // These names carry their slot number in front: with a base of 20, n = 1 fills slot 21 with
    // "21 " and the name. The names of the first loop are taken as they are.
    for (int n = 1; n <= NonStudentCategories::Count; ++n)
        names[n + NonStudentCategoryBase] =
            QString::number(n + NonStudentCategoryBase) + QLatin1Char(' ') + other.names[n];
    return names;
}

// The dashes count anywhere in the name, not only at its start.
bool CategoryLeftOutOfReports(const QString& name) {
    return name.contains(QLatin1String("----"));
}

// A file that is not open or cannot be read is skipped without an error; its accounts are then
// described as unknown and add nothing to the receivables.
AccountNames AccountNames::Read(ProgramState& state) {
    AccountNames names;
    auto& files = state.files;
    if (files.StudentFile) {
        if (const auto students = files.StudentFile->getAll()) {
            for (const StudentRecord& s : *students) {
                names.addStudent(s.Number, s.Name);
                // A student with a family number is passed over here because the family loop below
                // adds that family's own balances.
                if (s.FamilyNumber <= 0)
                    for (int c = 1; c <= 20; ++c)
                        names.receivables[c] += s.Balances[c];
            }
        }
    }
    if (files.FamilyFile) {
        if (const auto families = files.FamilyFile->getAll()) {
            for (const FamilyRecord& f : *families) {
                names.addFamily(f.Number, f.Name);
                for (int c = 1; c <= 20; ++c)
                    names.receivables[c] += f.Balances[c];
            }
        }
    }
    return names;
}

// The pointer leads into the map, so it is good only while this AccountNames lives; null means the
// number is not in the file.
const QString* AccountNames::student(int number) const {
    const auto it = students_.find(number);
    return it == students_.end() ? nullptr : &it->second;
}

const QString* AccountNames::family(int number) const {
    const auto it = families_.find(number);
    return it == families_.end() ? nullptr : &it->second;
}

// The sign of the reference tells the kind of account: 0 is a non-student, 123 is student
// "S-00123" and -45 is family "F-00045". Known names are padded to fixed widths because the
// printed columns rely on them.
AccountDescription DescribeTransactionAccount(const AccountNames& names, int accountRef) {
    AccountDescription d;
    if (accountRef == 0) {
        d.label = QStringLiteral("NonStud");
        d.shortName = QString(15, QLatin1Char(' '));
        d.longName = QStringLiteral("NonStud") + QString(16, QLatin1Char(' '));
        return d;
    }
    const bool student = accountRef > 0;
    const int number = student ? accountRef : -accountRef;
    d.label = (student ? QStringLiteral("S-") : QStringLiteral("F-")) + fiveDigits(number);
    const QString* name = student ? names.student(number) : names.family(number);
    if (name) {
        d.shortName = legacy::padTo(*name, 15);
        d.longName = legacy::padTo(*name, 23);
    } else {
        d.shortName = QStringLiteral("UnKnown...");
        d.longName = student ? QStringLiteral("UnKnown...") + QString(13, QLatin1Char(' '))
                             : QString(15, QLatin1Char(' '));
    }
    return d;
}

// Looking up the name also adds the amount, so call this once per transaction; a second call would
// count it twice. The range test also guards the index into the eight tallies.
QString MethodTallies::TallyPaymentMethod(const TransactionRecord& t) {
    if (t.Method < 0 || t.Method > 7)
        return QString(7, QLatin1Char(' '));
    tally[t.Method] += t.Amount;
    return MethodAuditName(t.Method);
}

// Amounts with a method code outside 0..7 were never tallied and are missing from this sum.
Currency MethodTallies::total() const {
    Currency sum;
    for (const Currency& c : tally)
        sum += c;
    return sum;
}

bool AuditSelects(const AuditSelection& audit, int number, const TransactionRecord& t) {
    switch (audit.kind) {
    case AuditKind::Daily:
        // A transaction without a date gives an empty text, which cannot equal a ten-character
        // key.
        return dateText(t, "mm/dd/yyyy") == audit.key;
    case AuditKind::Monthly:
        // The first two characters are the month, so key "09" takes 09/14/2000 as well as
        // 09/03/2001.
        return dateText(t, "mm/dd/yyyy").left(2) == audit.key;
    case AuditKind::Special:
        return number >= audit.first && number <= audit.last;
    case AuditKind::None:
        break;
    }
    return false;
}

// Only the length is tested; the key is later matched as text against "mm/dd/yyyy".
AuditAnswer CheckDailyKey(const QString& answer) {
    if (answer.size() != 10)
        return {false, QStringLiteral("That is not a valid date format.")};
    return {true};
}

AuditAnswer CheckMonthlyKey(const QString& answer) {
    const double month = legacy::Val(answer);
    if (answer.size() != 2 || month < 1 || month > 12)
        return {false, QStringLiteral("That is not a valid month format.\r\n\r\nUse 01 thru 12.")};
    return {true};
}

// With `after` left at 0 this checks the first number; for the end it must be greater, so after 5
// the lowest whole number accepted is 6. A fraction is cut off once the checks have passed: "7.9"
// gives 7 when count is 8 or more.
AuditAnswer CheckSpecialNumber(const QString& answer, int count, int after) {
    const double value = legacy::Val(answer);
    if (value < 1 || value > count || value <= after)
        return {false, answer + QStringLiteral(" is not a valid transaction number.")};
    return {true, QString(), int(legacy::intFloor(value))};
}

// Integer arithmetic with a remainder of 3 as the tie: 303 gives q = 50, already even, so 50; 309
// gives q = 51, odd, so 52; 1000 leaves 4 and rounds up to 167.
int RangeSixth(int count) {
    const int q = count / 6, r = count % 6;
    return q + (r > 3 || (r == 3 && q % 2 == 1) ? 1 : 0);
}

// The last option ends at the count and so absorbs the rounding. For 1000 the sixth is 167 and
// option 5 runs from 836 to 1000; for 303 it is 50 and option 5 runs from 251 to 303.
std::pair<int, int> RangeOfSixth(int count, int k) {
    const int s = RangeSixth(count);
    return {k * s + 1, k == 5 ? count : (k + 1) * s};
}

QStringList RangeCaptions(int count) {
    QStringList captions;
    for (int k = 0; k < 6; ++k) {
        const auto [first, last] = RangeOfSixth(count, k);
        captions << QString::number(first) + QStringLiteral(" to ") + QString::number(last);
    }
    return captions;
}

// Both limits are strict: 300 transactions show no panel, and with 400 a special audit from 394
// shows none while one from 393 does.
bool RangePanelShown(int count, bool master, int specialFirst) {
    return count > 300 && (master || count - specialFirst > 6);
}

// The position in the array is the grid column, so the order matters. Amount includes the tax,
// hence the subtraction for the net column.
IncomeGridColumns IncomeGridRow(int number, const TransactionRecord& t,
                                const AccountDescription& account, const QString& categoryName,
                                const QString& methodName) {
    return {account.label,
            QString::number(number).rightJustified(5),
            dateText(t, "yyyy-mm-dd"),
            account.label,
            account.shortName,
            categoryName,
            CurrencyText(t.Amount - t.Tax),
            CurrencyText(t.Tax),
            methodName,
            CurrencyText(t.TotalPaid),
            legacy::padTo(t.Reference, 16),
            legacy::padTo(t.Memo, 12)};
}

// Unlike the grid row, this has no transaction number, and the method and the reference each get a
// leading blank inside their field.
QString IncomeExportFields(const TransactionRecord& t, const AccountDescription& account,
                           const QString& categoryName, const QString& methodName) {
    const QChar tab(QLatin1Char('\t'));
    return dateText(t, "yyyy-mm-dd") + tab + account.label + tab + account.shortName + tab +
           categoryName + tab + CurrencyText(t.Amount - t.Tax) + tab + CurrencyText(t.Tax) + tab +
           QLatin1Char(' ') + methodName + tab + CurrencyText(t.TotalPaid) + tab +
           QLatin1Char(' ') + legacy::padTo(t.Reference, 16) + tab + legacy::padTo(t.Memo, 12);
}

IncomeGrid BuildIncomeGrid(AppContext& ctx, const AuditCategoryNames& categories,
                           const IncomeGridRequest& request,
                           const std::function<void(int)>& progress) {
    IncomeGrid grid;
    const AccountNames names = AccountNames::Read(ctx.state);
    const AuditKind kind = request.audit.kind;
    grid.readable = ForEachTransaction(ctx, [&](int n, const TransactionRecord& t) {
        // The default request, 1 to 0, is an empty range and gives no rows.
        if (n < request.first || n > request.last)
            return;
        if (progress)
            progress(n);
        // Tallied before the selection is tested, so the tallies cover every transaction in the
        // range, while the total below covers the shown rows only.
        const QString method = grid.tallies.TallyPaymentMethod(t);
        bool shown = request.master;
        // A ledger category and an audit are alternatives: matching either one is enough to show
        // the row.
        if (!shown && request.ledgerCategory > 0)
            shown = t.Category == request.ledgerCategory;
        if (!shown && kind != AuditKind::None)
            shown = AuditSelects(request.audit, n, t);
        if (!shown)
            return;
        const AccountDescription account = DescribeTransactionAccount(names, t.AccountRef);
        // A category outside 0..30 falls back to slot 0, which keeps the index inside the array.
        const QString& category = categories[t.Category >= 0 && t.Category <= 30 ? t.Category : 0];
        grid.rows.append({n, IncomeGridRow(n, t, account, category, method)});
        grid.total += t.Amount;
        // Compared by prefix because the method name has a fixed width of seven. Other methods go
        // into the total only, so cash and checks need not add up to it.
        if (kind == AuditKind::Daily) {
            if (method.startsWith(QLatin1String("Cash")))
                grid.cash += t.Amount;
            else if (method.startsWith(QLatin1String("Check")))
                grid.checks += t.Amount;
        }
        if (request.clipboard && !request.master)
            grid.clipboardText +=
                IncomeExportFields(t, account, category, method) + QStringLiteral("\n\r");
    });
    return grid;
}

QString GridTotalText(Currency total) {
    return QStringLiteral("Total: ") + CurrencyText(total);
}

QString AuditLabel(const AuditSelection& audit) {
    switch (audit.kind) {
    case AuditKind::Daily:
        return QStringLiteral("Daily Audit\n") + audit.key;
    case AuditKind::Monthly:
        return QStringLiteral("Monthly Audit\n Month ") + audit.key;
    case AuditKind::Special:
        return QStringLiteral("Special Audit\nTrans ") + QString::number(audit.first) +
               QStringLiteral(" to ") + QString::number(audit.last);
    case AuditKind::None:
        break;
    }
    return QString();
}

QString DailyAuditTotalsText(const ProgramState& state, Currency cash, Currency checks) {
    return QStringLiteral("Total CASH =   ") + CurrencyText(cash) + state.CrLf + state.CrLf +
           QStringLiteral("Total CHECKS = ") + CurrencyText(checks);
}

} // namespace bv
