/*
 * Reads, changes and voids single charges already in the ledger of the current student or family.
 * A caller reads entry n, tests the new values with ChangedChargeRefused and passes the same entry
 * to ChangeCharge or VoidCharge. Both describe their balance changes and ledger write as two
 * functions and leave the order and the undo to PostToAccountLedger.
 */
#include "income/chargechanges.h"

#include "core/data/accountledger.h"
#include "core/data/postingjournal.h"
#include "core/values/legacy.h"
#include "income/charges.h"

namespace bv {

namespace {

bool ValidCategory(int category) {
    return category >= 1 && category <= 20;
}

// An entry's own category: 0 (a deleted global charge) has a slot too.
bool StoredCategory(int category) {
    return category >= 0 && category <= 20;
}

} // namespace

std::optional<AccountLedgerEntry> ReadAccountLedgerEntry(const ProgramState& st, int n) {
    const bool family = ChargesFamily(st);
    const AccountLedgerFile ledger(
        st, family, family ? st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber);
    return ledger.read(n);
}

// The overflow test comes before the limit test because result is only meaningful when the sum
// fits. A balance of 8000 with an amount of 900 gives 8900 and passes; one cent more is refused.
bool ChangedChargeRefused(int newCategory, const QString& categoryLine, Currency balance,
                          Currency amount) {
    int64_t result = 0;
    return amount < Currency() || !ValidCategory(newCategory) ||
           categoryLine.mid(1).contains(QLatin1String("--")) ||
           __builtin_add_overflow(balance.raw(), amount.raw(), &result) ||
           Currency::fromRaw(result) > GreatestBalance || amount > GreatestCharge;
}

// The entry must be entry n as it now stands in the ledger, since its category and amount decide
// what is taken off.
bool ChangeCharge(AppContext& ctx, int n, const AccountLedgerEntry& entry, int newCategory,
                  Currency amount, const QString& memo, bool takeIncomeDate) {
    const int oldCategory = entry.Category;
    if (!StoredCategory(oldCategory) || !ValidCategory(newCategory))
        return false;
    AccountLedgerEntry changed = entry;
    if (takeIncomeDate)
        changed.EntryDate = legacy::toDayNumber(ctx.state.incomeDate());
    changed.Category = static_cast<int16_t>(newCategory);
    changed.Amount = amount;
    changed.Description = legacy::padTo(memo, 16);
    return PostToAccountLedger(
        ctx, QStringLiteral("the change of a charge to the account"),
        [&](auto& balances, auto& statuses) {
            // Taking off before adding also covers an unchanged category: a balance of 500 with a
            // charge going from 100 to 150 drops to 400, then rises to 550, and the second status
            // is the one that stays.
            balances[oldCategory] -= entry.Amount;
            statuses[oldCategory] = StatusAfterCharge(balances[oldCategory]);
            balances[newCategory] += amount;
            statuses[newCategory] = StatusAfterCharge(balances[newCategory]);
        },
        [&](Posting& posting, AccountLedgerFile& ledger) {
            return ledger.rewrite(posting, n, changed);
        });
}

// Entry numbers above n that a caller still holds point to the wrong entries after a successful
// void, so read them again.
bool VoidCharge(AppContext& ctx, int n, const AccountLedgerEntry& entry) {
    const int category = entry.Category;
    if (!StoredCategory(category))
        return false;
    return PostToAccountLedger(
        ctx, QStringLiteral("the void of a charge to the account"),
        [&](auto& balances, auto& statuses) {
            balances[category] -= entry.Amount;
            statuses[category] = StatusAfterCharge(balances[category]);
        },
        [&](Posting& posting, AccountLedgerFile& ledger) { return ledger.remove(posting, n); });
}

} // namespace bv
