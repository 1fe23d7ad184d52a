/*
 * Checks, works out and posts an adjustment to one category of the current account.
 * AdjustmentRefused comes first, as PrepareAdjustment indexes the balances by category without a
 * check of its own. PrepareAdjustment fixes the change and the resulting status, and
 * PostAdjustment applies both, so the balance must not move between the two calls or the status
 * may no longer match it.
 */
#include "income/adjustments.h"

#include "core/data/accountledger.h"
#include "core/data/postingjournal.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "income/charges.h"

namespace bv {

// The first character of the category line is skipped, so a "--" marks the category as not in use
// only from the second character on.
bool AdjustmentRefused(const QString& explanation, int category, const QString& categoryLine,
                       Currency amount) {
    return explanation.isEmpty() || amount.isZero() || amount > GreatestCharge || category < 1 ||
           category > 20 || categoryLine.mid(1).contains(QLatin1String("--"));
}

// The amount is not capped at the balance: 50 with an amount of 20 becomes 30, -50 becomes -30,
// but -10 becomes +10.
Currency AdjustmentChange(Currency balance, Currency amount) {
    return balance >= Currency() ? -amount : amount;
}

// The cut falls on the end of the explanation: 13 of its characters fit after "Adj", 10 after
// "AdjEFT".
QString AdjustmentDescription(const QString& explanation, bool eft) {
    return ((eft ? QStringLiteral("AdjEFT") : QStringLiteral("Adj")) + explanation).left(16);
}

std::optional<Adjustment> PrepareAdjustment(AppContext& ctx, int category, Currency amount,
                                            const QString& explanation) {
    const ProgramState& st = ctx.state;
    const Currency balance = AccountBalances(st)[category];
    Adjustment a;
    a.category = category;
    a.change = AdjustmentChange(balance, amount);
    int64_t result = 0;
    // Tested before the status is chosen, so the user is not asked about a balance that cannot be
    // held.
    if (__builtin_add_overflow(balance.raw(), a.change.raw(), &result))
        return std::nullopt;
    const Currency after = Currency::fromRaw(result);
    if (after > Currency())
        a.status = QStringLiteral("+");
    else if (after < Currency())
        a.status = QStringLiteral("-");
    else
        a.status = AskRecordCategoryPaid(ctx) == platform::Answer::Yes ? QStringLiteral("P")
                                                                        : QStringLiteral("Z");
    a.description = AdjustmentDescription(explanation, false);
    return a;
}

bool PostAdjustment(AppContext& ctx, const Adjustment& adjustment,
                    const std::function<bool(Posting&)>& alsoWrite) {
    const int category = adjustment.category;
    if (category < 1 || category > 20)
        return false;
    AccountLedgerEntry entry;
    entry.EntryDate = legacy::toDayNumber(ctx.state.incomeDate());
    entry.Category = static_cast<int16_t>(category);
    entry.Amount = adjustment.change;
    entry.Description = legacy::padTo(adjustment.description, 16);
    return PostToAccountLedger(
        ctx, QStringLiteral("an adjustment to the account"),
        [&](auto& balances, auto& statuses) {
            balances[category] += adjustment.change;
            statuses[category] = adjustment.status;
        },
        [&](Posting& posting, AccountLedgerFile& ledger) {
            // The extra lines are written only once the ledger entry is in, and a false from
            // either makes this step fail.
            return ledger.append(posting, entry) > 0 && (!alsoWrite || alsoWrite(posting));
        });
}

} // namespace bv
