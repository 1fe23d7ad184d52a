#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace bv {

// One charge to the current student's account (CallerCode "S") or the current
// family's (anything else), as the charge window posts it.

// Limits: 0.01 to 8000 for one charge, 8900 for the resulting balance.
inline constexpr Currency LeastCharge = Currency::fromCents(1);
inline constexpr Currency GreatestCharge = Currency::fromUnits(8000);
inline constexpr Currency GreatestBalance = Currency::fromUnits(8900);

bool ChargesFamily(const ProgramState& state);
// The account's tuition (StudentRec or FamilyRec).
Currency AccountTuition(const ProgramState& state);
// The account's category balances and status letters, 1..20.
const std::array<Currency, 21>& AccountBalances(const ProgramState& state);
const std::array<QString, 21>& AccountStatuses(const ProgramState& state);

// The amount proposed when a category is chosen while the amount box holds no
// number: the account's tuition for a "T" category, the fixed amount of a
// category whose kind is a positive number; nullopt otherwise.
std::optional<Currency> ProposedCharge(const QString& kind, Currency tuition);

// Whether the charge must be refused: below 0.01, no category, a category not
// in use (its list line holds "--" after its first character), a resulting
// balance above 8900, or a charge above 8000.
bool ChargeRefused(int category, const QString& categoryLine, Currency balance, Currency amount);

// Posts the charge: the category's balance and status letter in memory, one
// entry appended to the account's ledger file (dated the income date, the
// memo cut or padded to 16 characters), then the record saved with its new
// balances, all through one posting. A failed write takes it all back and says
// which file failed. False then.
bool PostCharge(AppContext& ctx, int category, Currency amount, const QString& memo);

// The status letter a charge leaves: "Z" at exactly 0, "+" above, "-" below.
QString StatusAfterCharge(Currency balance);

class AccountLedgerFile;
class Posting;

// One posting to the current account: change moves its balances and status
// letters in memory, write writes its ledger file, then the record is saved.
// what names it should it be taken back ("a charge to the account"). A failed
// write takes back the files and the memory and says which file failed.
bool PostToAccountLedger(
    AppContext& ctx, const QString& what,
    const std::function<void(std::array<Currency, 21>& balances,
                             std::array<QString, 21>& statuses)>& change,
    const std::function<bool(Posting& posting, AccountLedgerFile& ledger)>& write);

} // namespace bv
