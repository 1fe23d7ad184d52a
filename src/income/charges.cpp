/*
 * Posts charges to the current student's or family's account and supplies the limits, status
 * letters and account choice that go with them. ChargesFamily decides which account the other
 * functions work on. PostCharge builds a ledger entry and hands it to PostToAccountLedger, which
 * ties balances, ledger file and account record into one posting.
 */
#include "income/charges.h"

#include "core/data/accountledger.h"
#include "core/data/accountrecord.h"
#include "core/values/legacy.h"
#include "core/data/lookups.h"
#include "core/data/postingjournal.h"
#include "income/payments.h"

namespace bv {

// Every code but "S" means the family, an empty one included.
bool ChargesFamily(const ProgramState& state) {
    return state.handOver.CallerCode != QLatin1String("S");
}

Currency AccountTuition(const ProgramState& state) {
    return ChargesFamily(state) ? state.files.FamilyRec.Tuition : state.files.StudentRec.Tuition;
}

const std::array<Currency, 21>& AccountBalances(const ProgramState& state) {
    return ChargesFamily(state) ? state.family.FamilyBalances : state.student.StudentBalances;
}

const std::array<QString, 21>& AccountStatuses(const ProgramState& state) {
    return ChargesFamily(state) ? state.family.FamilyStatuses : state.student.StudentStatuses;
}

// A kind without a positive leading number, such as "V", proposes nothing and leaves the amount to
// the user.
std::optional<Currency> ProposedCharge(const QString& kind, Currency tuition) {
    const QString k = kind.trimmed();
    if (k.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        return tuition;
    const Currency fixed = Currency::fromLeadingNumber(k);
    if (fixed > Currency())
        return fixed;
    return std::nullopt;
}

bool ChargeRefused(int category, const QString& categoryLine, Currency balance, Currency amount) {
    int64_t result = 0;
    return amount < LeastCharge || category < 1 || category > 20 ||
           categoryLine.mid(1).contains(QLatin1String("--")) ||
           __builtin_add_overflow(balance.raw(), amount.raw(), &result) ||
           Currency::fromRaw(result) > GreatestBalance || amount > GreatestCharge;
}

// The new letter replaces whatever status was there, so a category marked "V" or "P" shows its
// balance again after a charge.
QString StatusAfterCharge(Currency balance) {
    if (balance.isZero())
        return QStringLiteral("Z");
    return balance > Currency() ? QStringLiteral("+") : QStringLiteral("-");
}

bool PostToAccountLedger(
    AppContext& ctx, const QString& what,
    const std::function<void(std::array<Currency, 21>&, std::array<QString, 21>&)>& change,
    const std::function<bool(Posting&, AccountLedgerFile&)>& write) {
    ProgramState& st = ctx.state;
    const bool family = ChargesFamily(st);
    auto& balances = family ? st.family.FamilyBalances : st.student.StudentBalances;
    auto& statuses = family ? st.family.FamilyStatuses : st.student.StudentStatuses;
    const int number = family ? st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber;

    Posting posting(ctx, PostingAccountName(st, what));
    // The old values must be registered before change runs, or an undo would bring back the
    // altered ones.
    posting.restoreOnUndo(balances);
    posting.restoreOnUndo(statuses);
    posting.restoreOnUndo(st.RecordChanged);
    change(balances, statuses);
    KeepAccountRecord(ctx, posting, family); // in the journal before the first write
    AccountLedgerFile ledger(st, family, number);
    st.RecordChanged = -1;
    // The order is fixed by the short circuit: the record is saved only after the ledger write
    // succeeds, and commit is reached only when both have.
    return write(posting, ledger) && SavePostedBalances(ctx, posting, family) && posting.commit();
}

// The category is used as an array index without a check, so callers must have passed it through
// ChargeRefused first.
bool PostCharge(AppContext& ctx, int category, Currency amount, const QString& memo) {
    AccountLedgerEntry entry;
    entry.EntryDate = legacy::toDayNumber(ctx.state.incomeDate());
    entry.Category = static_cast<int16_t>(category);
    entry.Amount = amount;
    entry.Description = legacy::padTo(memo, 16);
    return PostToAccountLedger(
        ctx, QStringLiteral("a charge to the account"),
        [&](auto& balances, auto& statuses) {
            balances[category] += amount;
            statuses[category] = StatusAfterCharge(balances[category]);
        },
        [&](Posting& posting, AccountLedgerFile& ledger) {
            // Only an append result above 0 counts as written; anything else fails the posting.
            return ledger.append(posting, entry) > 0;
        });
}

} // namespace bv
