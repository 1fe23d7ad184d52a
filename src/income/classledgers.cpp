/*
 * Gathers the accounts behind a class's students and prints a current account ledger for each.
 * PrintClassLedgers drives the work: it takes the accounts in name order, groups the payments of
 * the transaction file once for the whole run, then builds and prints one ledger at a time. The
 * family flag kept with each account decides which charges are read and under which sign its
 * payments are found. CheckLedgerClass turns typed text into a class number and is not called by
 * the printing itself.
 */
#include "income/classledgers.h"

#include "core/busyindicator.h"
#include "core/data/familylookup.h"
#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "income/ledgerprint.h"
#include "records/classdata.h"
#include "records/studentlist.h"

#include <cmath>

namespace bv {

QString LedgerClassLine(int number, const ClassRecord& c) {
    return QStringLiteral("Class ") + QString::number(number).rightJustified(3) +
           QLatin1Char(' ') + legacy::padTo(c.Description, 14) + QLatin1Char(' ') +
           legacy::padTo(c.Day, 4) + QLatin1Char(' ') + legacy::padTo(c.Time, 14);
}

QList<ClassLedgerAccount> ClassLedgerAccounts(AppContext& ctx, int classNumber) {
    QList<ClassLedgerAccount> accounts;
    auto& files = ctx.state.files;
    if (!files.StudentFile)
        return accounts;
    const auto students = files.StudentFile->getAll();
    if (!students)
        return accounts;
    QStringList names;
    names.reserve(students->size());
    for (const StudentRecord& s : *students)
        names << legacy::padTo(s.Name, 30);
    // The result is used from index 1 and its entries are 1-based positions, hence the loop's
    // start and the "- 1" when a student is fetched.
    const std::vector<int> byName = PositionsByName(names);
    // Filled for the first student who needs it and then reused, so the whole family list is read
    // at most once.
    std::optional<QList<FamilyRecord>> families;
    BuildFamilyNumbers(ctx.state); // positions as the family file holds them now
    for (std::size_t i = 1; i < byName.size(); ++i) {
        const StudentRecord& s = (*students)[byName[i] - 1];
        bool holds = false;
        // Slot 0 is not looked at. The search stops at the first match, so a class entered in two
        // slots lists the student once.
        for (int slot = 1; slot <= 25 && !holds; ++slot)
            holds = s.Classes[std::size_t(slot)] == classNumber;
        if (!holds)
            continue;
        if (s.FamilyNumber <= 0) {
            accounts.append({false, s.Number, s.Name});
            continue;
        }
        const int position = FmRecordNum(ctx, s.FamilyNumber);
        if (position < 1)
            continue; // told; another family's ledger is never printed in its place
        if (!families && files.FamilyFile)
            families = files.FamilyFile->getAll();
        // The position comes from the lookup and the list from a separate read, so it is checked
        // against the list before it serves as an index.
        if (!families || position > families->size())
            continue;
        const FamilyRecord& f = (*families)[position - 1];
        accounts.append({true, f.Number, f.Name});
    }
    return accounts;
}

PaymentsByAccount CollectPaymentsByAccount(AppContext& ctx) {
    PaymentsByAccount payments;
    if (!OpenTransFile(ctx) && ctx.state.files.TransactionCount == 0)
        return payments;
    ForEachTransaction(ctx, [&](int n, const TransactionRecord& t) {
        if (t.AccountRef != 0)
            payments[t.AccountRef].append({n, t});
    });
    return payments;
}

AccountLedgerView ClassLedgerOf(AppContext& ctx, const ClassLedgerAccount& account,
                                const std::array<QString, 21>& names,
                                const PaymentsByAccount& payments) {
    AccountLedgerView view;
    ReadLedgerCharges(ctx, account.family, account.number, names, view, false);
    // The sign keeps student and family numbers apart in one hash: family 108 is looked up as
    // -108, student 108 as 108. An account without payments is not found and keeps its charges
    // alone.
    const auto found = payments.constFind(account.family ? -account.number : account.number);
    if (found != payments.cend())
        for (const auto& [n, t] : *found)
            AddLedgerPayment(view, n, t, names);
    // Charges went in first and payments after them; sorting by the text of the lines mixes the
    // two, so what a line begins with decides its place.
    view.printLines.sort();
    return view;
}

QString ClassLedgerTitle(const ClassLedgerAccount& account) {
    return QString::number(account.number) + QLatin1Char(' ') + legacy::rtrim(account.name) +
           QStringLiteral(" - Current Account Ledger");
}

int CheckLedgerClass(AppContext& ctx, const QString& typed) {
    const double value = legacy::Val(typed);
    // The bound is tested before rounding, so a huge entry becomes 0 and is refused. Halves go to
    // the even number: "2.5" gives 2, "0.5" gives 0 and is refused.
    const int64_t number = std::fabs(value) < 1e9 ? legacy::roundHalfEven(value) : 0;
    const int count = LoadClassCount(ctx.state);
    if (number < 1 || number > count) {
        DataEntryProblem(ctx, QStringLiteral("That does not appear to be a valid Class Number."));
        return 0;
    }
    return static_cast<int>(number);
}

int PrintClassLedgers(AppContext& ctx, int classNumber) {
    const QList<ClassRecord> classes = ReadClasses(ctx.state);
    const ClassRecord cls =
        classNumber >= 1 && classNumber <= classes.size() ? classes[classNumber - 1] : ClassRecord{};
    const QString classLine = LedgerClassLine(classNumber, cls);
    const std::array<QString, 21> names = LedgerCategoryNames(ctx.state);
    const QList<ClassLedgerAccount> accounts = ClassLedgerAccounts(ctx, classNumber);
    int printed = 0;
    if (!accounts.isEmpty()) {
        const PaymentsByAccount payments = CollectPaymentsByAccount(ctx);
        BusyGuard busy(ctx.busy);
        busy.setRange(0, int(accounts.size()));
        PrintSupport print(ctx);
        print.BeginDocumentSeries();
        for (const ClassLedgerAccount& account : accounts) {
            const AccountLedgerView view = ClassLedgerOf(ctx, account, names, payments);
            LedgerDocument document;
            document.title = ClassLedgerTitle(account);
            for (const QString& line : view.printLines)
                document.rows << SelectedLedgerRowText(line);
            document.totals = LedgerTotalsLine(ShownChargesText(view),
                                               CurrencyText(view.totalPayments),
                                               ShownBalanceText(view));
            document.closing = classLine;
            // Later accounts are not tried and the completion box is not shown; the -1 replaces
            // the count even when earlier ledgers were printed.
            if (!PrintLedgerPages(ctx, print, document))
                return -1;
            busy.setProgress(++printed);
        }
    }
    OperationCompleteMessage(ctx);
    return printed;
}

} // namespace bv
