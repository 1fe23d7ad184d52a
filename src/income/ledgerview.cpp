/*
 * Builds the ledger of the current student or family and makes the changes that replace its
 * balances. ReadAccountLedger joins two sources in one AccountLedgerView: the charges from the
 * account's own file, then the payments from the transactions file, picked out by a signed account
 * reference. Each entry becomes a grid row and a print line, and adds to a running total.
 * ChangeCategoryStatus and DeleteAllCharges work through a Posting, which is told the old
 * balances, statuses and RecordChanged before any of them is altered, and commit last.
 */
#include "income/ledgerview.h"

#include "core/data/accountledger.h"
#include "core/data/accountrecord.h"
#include "core/data/postingjournal.h"
#include "core/data/transactionfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/messagebox.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "income/charges.h"
#include "income/payments.h"
#include "income/transactions.h"

#include <QFileInfo>
#include <cmath>
#include <utility>

namespace bv {

namespace {
// Charges read from a file that is not whole are shown, never summed.
bool chargesKnown(const AccountLedgerView& view) {
    // One doubt is enough to withhold the total: the file could not be read, it was not whole, or
    // the user declined to see damaged charges.
    return view.chargesHeld.isEmpty() && view.chargesDamaged.isEmpty() && view.chargesTotalShown;
}
} // namespace

// An empty text stands for an unknown total, which is not the same as a total of zero. The balance
// depends on the charges and goes blank with them; totalCharges itself may still hold a partial
// sum.
QString ShownChargesText(const AccountLedgerView& view) {
    return chargesKnown(view) ? CurrencyText(view.totalCharges) : QString();
}

QString ShownBalanceText(const AccountLedgerView& view) {
    return chargesKnown(view) ? CurrencyText(view.balance()) : QString();
}

namespace {

struct Account {
    bool family;
    int number;
    // Students count up and families down: student 57 is 57 and family 57 is -57, so equal numbers
    // do not mix in the one AccountRef field.
    int ref; // in transactions
};

Account CurrentAccount(const ProgramState& st) {
    const bool family = ChargesFamily(st);
    const int number = family ? st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber;
    return {family, number, family ? -number : number};
}

// Day numbers a date can hold: 1 Jan 100 to 31 Dec 9999.
bool dateInRange(double day) {
    // The upper bound is exclusive because a day number can carry a fraction: 2958465.75 still
    // falls on 31 Dec 9999.
    return std::isfinite(day) && day >= -657434 && day < 2958466;
}

// Category 0 passes the damage check in ReadLedgerCharges but has no name, so it shows as blank.
QString categoryName(const std::array<QString, 21>& names, int category) {
    return category >= 1 && category <= 20 ? names[category] : QString();
}

bool askShowDamaged(AppContext& ctx, const Account& a) {
    const QString crlf = ctx.state.CrLf;
    const auto answer = ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Data File Problem"),
        QStringLiteral("Brelvano has detected serious corruption in the ") +
            (a.family ? QStringLiteral("Fm") : QStringLiteral("St")) + QString::number(a.number) +
            QStringLiteral(" charges data file.  Some or all of the charges may be damaged.") +
            crlf + crlf +
            QStringLiteral("Do you want Brelvano to try to display the charges in this ledger?  "
                           "Be aware that because of the corruption this may not be possible."),
        platform::Icon::Critical, platform::Buttons::YesNo, 1, true});
    if (answer != platform::Answer::Yes)
        return false;
    ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Data File Problem"),
        QStringLiteral(
            "Brelvano will check each posted charge.  It will then display the portion of the "
            "charges data file that it can.  Most probably, because of the corruption, some or "
            "all of the charges will make no sense.  If that is the case, you should write down "
            "the charges that you can decipher, then click the button to delete all charges.  "
            "That will clear the ledger.  You will then need to re-enter the charges for this "
            "account."),
        platform::Icon::Exclamation, platform::Buttons::OK, 1, true});
    return true;
}

// The answer to the damage question: asked, or as answered since the
// window opened.
bool showDamaged(AppContext& ctx, const Account& a, LedgerFileSaid* opening) {
    // The said flag is shared with the report of an unreadable file in ReadLedgerCharges. Without
    // an opening to remember the answer, the question is put at each call.
    if (opening && opening->said)
        return opening->showDamaged;
    const bool show = askShowDamaged(ctx, a);
    if (opening)
        *opening = LedgerFileSaid{true, show};
    return show;
}

} // namespace

std::array<QString, 21> LedgerCategoryNames(const ProgramState& state) {
    return ReadIncomeCategories(IncomeCategoryFilePath(state), 20).names;
}

// Day 45555 gives "2024-09/20". Year first and zeros in front make the order of the texts the
// order of the dates, which the sorting of the print lines rests on; LedgerRowText takes the last
// five characters as "mm/dd".
QString LedgerDate(double dayNumber) {
    const QDate d = legacy::dateFromDayNumber(dayNumber);
    return QStringLiteral("%1-%2/%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// 50 becomes "   50.00" and 1234.5 fills the eight places as "1,234.50". A longer amount such as
// "12,345.67" is not cut, so it pushes the rest of its line one place to the right.
QString LedgerAmount(Currency amount) {
    return legacy::formatNumber(amount, QStringLiteral("#,##0.00")).rightJustified(8);
}

void ReadLedgerCharges(AppContext& ctx, bool family, int number,
                       const std::array<QString, 21>& names, AccountLedgerView& view,
                       bool createMissing, LedgerFileSaid* opening) {
    const Account a{family, number, family ? -number : number};
    AccountLedgerFile ledger(ctx.state, a.family, a.number);
    view.chargesPath = ledger.path();
    const QFileInfo there(ledger.path());
    // A link whose target is gone does not count as existing, so it is asked about separately: it
    // goes on to the opener and is not passed over as a missing file.
    if (!createMissing && !there.exists() && !there.isSymLink())
        return;
    // A ledger the opener refuses, or that can not be read, shows no charge:
    // said once an opening of a window, else once a run.
    QString why;
    const bool whole = ledger.open(&why) >= 0;
    std::optional<QByteArray> bytes;
    // For a damaged file the read gets no place for its own reason, so why keeps the damage the
    // opener found, which chargesDamaged needs below.
    if (whole || IsDamageRefusal(why))
        bytes = ReadDataFileBytes(ledger.path(), whole ? &why : nullptr);
    if (!bytes) {
        if (!opening)
            ReportFileProblemOnce(ctx, QStringLiteral("open"), ledger.path(), why);
        else if (!std::exchange(opening->said, true))
            ReportFileProblemEveryTime(ctx, QStringLiteral("open"), ledger.path(), why);
        view.chargesHeld = why;
        view.chargesTotalShown = false;
        return;
    }
    // Not whole: read for showing, each entry the check finds in no ledger
    // entry (and a cut-off end) skipped as damage.
    if (!whole)
        view.chargesDamaged = why;
    const RecordShape shape = LedgerFileShape();
    const qsizetype length = AccountLedgerEntry::Length;
    // Rounded up so that a cut-off end counts as an entry: if an entry took 40 bytes, a file of
    // 100 would give three, the last one cut. An empty file gives none.
    const qsizetype entries = (bytes->size() + length - 1) / length;
    bool damageMet = false;
    for (qsizetype i = 0; i < entries; ++i) {
        const char* at = bytes->constData() + i * length;
        const bool cut = (i + 1) * length > bytes->size();
        const AccountLedgerEntry e =
            cut ? AccountLedgerEntry{} : AccountLedgerEntry::decode(QByteArray::fromRawData(at, length));
        int64_t total = 0;
        // The order matters: cut comes first so that NotARecord does not look past the end of the
        // bytes. The addition comes last, and a sum too large for 64 bits counts as damage,
        // leaving the running total untouched.
        const bool damaged = cut || NotARecord(at, shape) || e.Category < 0 || e.Category > 20 ||
                             !dateInRange(e.EntryDate) ||
                             __builtin_add_overflow(view.totalCharges.raw(), e.Amount.raw(),
                                                    &total);
        if (damaged) {
            // Asked at the first damaged entry only. A refusal ends the reading there; the rows
            // already added stay, but their total is withheld.
            if (!damageMet && !showDamaged(ctx, a, opening)) {
                view.chargesTotalShown = false;
                break;
            }
            damageMet = true;
            continue;
        }
        view.totalCharges = Currency::fromRaw(total);
        LedgerRow row;
        // The number is the entry's place in the file, so a skipped entry leaves a gap: with the
        // second of three damaged, the rows are 1 and 3.
        row.number = static_cast<int>(i) + 1;
        const QString date = LedgerDate(e.EntryDate);
        const QString name = categoryName(names, e.Category);
        const QString description = legacy::padTo(e.Description, 16);
        // Columns 4 to 7 belong to payments. LedgerRowText knows a charge by the empty paid and
        // reference columns.
        row.columns = {QString::number(row.number), date, name, LedgerAmount(e.Amount),
                       QString(), QString(), QString(), QString(), description};
        // 10 + 2 + 12 + 3 + 8 + 43 characters put the description in column 79, where the memo of
        // a payment's line also starts.
        row.printLine = date + QStringLiteral("  ") + legacy::padTo(name, 12) +
                        QString(3, QLatin1Char(' ')) + LedgerAmount(e.Amount) +
                        QString(43, QLatin1Char(' ')) + description;
        view.rows.append(row);
        view.printLines.append(row.printLine);
    }
}

void AddLedgerPayment(AccountLedgerView& view, int n, const TransactionRecord& t,
                      const std::array<QString, 21>& names) {
    LedgerRow row;
    row.payment = true;
    row.number = n;
    const QString date = LedgerDate(t.TransDate);
    const QString name = categoryName(names, t.Category);
    const QString reference = legacy::padTo(t.Reference, 16);
    const QString memo = legacy::padTo(t.Memo, 12);
    // The number here is the transaction's own, from another file than the charge numbers; the
    // mark in front keeps payment 3 apart from charge 3.
    row.columns = {QStringLiteral("\u00BB") + QString::number(n),
                   date,
                   name,
                   QString(),
                   LedgerAmount(t.Amount),
                   LedgerAmount(t.TotalPaid),
                   MethodLedgerName(t.Method),
                   reference,
                   memo};
    // The "-" stands where a charge's line has a blank. As a blank sorts before "-", a charge
    // comes ahead of a payment of the same date and category.
    row.printLine = date + QStringLiteral("  ") + legacy::padTo(name, 12) + QStringLiteral("-") +
                    QString(14, QLatin1Char(' ')) + LedgerAmount(t.Amount) + QStringLiteral(" ") +
                    LedgerAmount(t.TotalPaid) + QString(4, QLatin1Char(' ')) + reference +
                    QStringLiteral("  ") + memo;
    view.rows.append(row);
    view.printLines.append(row.printLine);
    view.totalPayments += t.Amount;
}

AccountLedgerView ReadAccountLedger(AppContext& ctx, const std::array<QString, 21>& names,
                                    LedgerFileSaid* opening) {
    ProgramState& st = ctx.state;
    const Account a = CurrentAccount(st);
    AccountLedgerView view;
    ReadLedgerCharges(ctx, a.family, a.number, names, view, true, opening);
    if (OpenTransFile(ctx) || st.files.TransactionCount > 0) {
        ForEachTransaction(ctx, [&](int n, const TransactionRecord& t) {
            // Reference 0 is shut out explicitly: with no account chosen a.ref is 0 too, and would
            // match each transaction that carries no account.
            if (t.AccountRef != 0 && t.AccountRef == a.ref)
                AddLedgerPayment(view, n, t, names);
        });
    }
    // Only the print lines are put in date order; the rows stay as read, charges before payments.
    // From here on an index into one list does not fit the other, and a row is tied to its line by
    // its printLine text.
    view.printLines.sort();
    return view;
}

int StatusCategory(const QString& answer, const std::array<QString, 21>& names) {
    const double value = legacy::Val(answer);
    // Written as a negated "less than" so that a value that is not a number is refused too, before
    // the conversion to an integer.
    if (!(std::fabs(value) < 1e6))
        return 0;
    // Halves go to the even neighbour: 2.5 picks category 2 and 3.5 picks 4, while 0.5 becomes 0
    // and is refused.
    const int64_t n = legacy::roundHalfEven(value);
    if (n < 1 || n > 20 || names[n].contains(QLatin1String("---")))
        return 0;
    return static_cast<int>(n);
}

// The comparison is exact, so a small "p" finds no text; StatusAnswer gives capitals.
QString CategoryStatusText(const QString& status) {
    if (status == QLatin1String("+"))
        return QStringLiteral("Balance Due");
    if (status == QLatin1String("-"))
        return QStringLiteral("Credit Balance");
    if (status == QLatin1String("P"))
        return QStringLiteral("Paid");
    if (status == QLatin1String("Z"))
        return QStringLiteral("Zero");
    if (status == QLatin1String("V"))
        return QStringLiteral("Natural State");
    return QString();
}

// "p" comes back as "P". "+" and "-" are refused although CategoryStatusText knows them, and "*"
// is let through although it has no text there.
QString StatusAnswer(const QString& answer) {
    const QString a = answer.toUpper();
    if (a == QLatin1String("P") || a == QLatin1String("Z") || a == QLatin1String("V") ||
        a == QLatin1String("*"))
        return a;
    return QString();
}

bool ChangeCategoryStatus(AppContext& ctx, int category, const QString& status, Currency balance) {
    ProgramState& st = ctx.state;
    const bool family = ChargesFamily(st);
    auto& balances = family ? st.family.FamilyBalances : st.student.StudentBalances;
    auto& statuses = family ? st.family.FamilyStatuses : st.student.StudentStatuses;
    if (category < 1 || category > 20)
        return false;
    Posting posting(ctx, PostingAccountName(st, QStringLiteral("a change of status in the account")));
    // Handed over before the assignments below, so that the values to go back to are the old ones.
    posting.restoreOnUndo(balances);
    posting.restoreOnUndo(statuses);
    posting.restoreOnUndo(st.RecordChanged);
    balances[category] = balance;
    statuses[category] = status;
    st.RecordChanged = -1;
    // The commit is reached only when the balances were saved; a failure of either gives false.
    return SavePostedBalances(ctx, posting, family) && posting.commit();
}

bool DeleteAllCharges(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const Account a = CurrentAccount(st);
    auto& balances = a.family ? st.family.FamilyBalances : st.student.StudentBalances;
    auto& statuses = a.family ? st.family.FamilyStatuses : st.student.StudentStatuses;

    // The payments that stay, read before anything changes.
    QList<std::pair<int, Currency>> payments;
    if (!OpenTransFile(ctx) && st.files.TransactionCount == 0)
        return false;
    // The new balances are built from these payments alone, so a walk that breaks off ends the
    // deletion while nothing has been changed.
    if (!ForEachTransaction(ctx, [&](int, const TransactionRecord& t) {
            if (t.AccountRef != 0 && t.AccountRef == a.ref)
                payments.append({t.Category, t.Amount});
        }))
        return false;

    Posting posting(ctx, PostingAccountName(st, QStringLiteral("the deletion of all charges from the account")));
    posting.restoreOnUndo(balances);
    posting.restoreOnUndo(statuses);
    posting.restoreOnUndo(st.RecordChanged);
    // Slot 0 is reset along with the twenty categories, since a charge or payment may carry
    // category 0.
    for (int n = 0; n <= 20; ++n) {
        balances[n] = Currency();
        statuses[n] = QStringLiteral("V");
    }
    for (const auto& [category, amount] : payments) {
        if (category < 0 || category > 20)
            continue;
        // With the charges gone, only credit is left: payments of 50.00 and 25.00 in category 3
        // give -75.00 and "-", shown as "Credit Balance". A category without payments stays at
        // zero and "V".
        balances[category] -= amount;
        statuses[category] = QStringLiteral("-");
    }
    KeepAccountRecord(ctx, posting, a.family);
    st.RecordChanged = -1;
    AccountLedgerFile ledger(st, a.family, a.number);
    // Made when missing, so that there is one to delete; one the opener
    // refuses (a link, no plain file) is kept as it is. One that is not whole
    // is this way out of its damage: its bytes are kept beside it first.
    QString why;
    if (ledger.open(&why) < 0) {
        QString copyRefused;
        // Damage lets the deletion go on only once a copy has been kept. If the copy fails, its
        // reason is reported where there is one; otherwise the opener's is.
        if (!IsDamageRefusal(why) || KeepDamagedCopy(ledger.path(), &copyRefused).isEmpty()) {
            ReportFileProblemEveryTime(ctx, QStringLiteral("delete the charges in"),
                                       ledger.path(), copyRefused.isEmpty() ? why : copyRefused);
            return false;
        }
    }
    // Each step runs only if the one before it succeeded, so the posting is not committed with the
    // charges removed but the balances unsaved.
    if (!ledger.removeAll(posting) || !SavePostedBalances(ctx, posting, a.family) ||
        !posting.commit())
        return false;
    ForgetFileProblem(st, ledger.path()); // made anew whole: its next damage is said again
    return true;
}

} // namespace bv
