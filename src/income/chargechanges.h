#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/values/currency.h"

#include <QString>
#include <optional>

// Changing or voiding one posted charge of the current student's (CallerCode
// "S") or family's ledger file, with the category balances of the record.
namespace bv {

// Entry n of the account's ledger file; nullopt when there is none.
std::optional<AccountLedgerEntry> ReadAccountLedgerEntry(const ProgramState& state, int n);

// Whether the changed charge must be refused: an amount below 0, no new
// category, a category not in use, the new category's current balance (which
// still holds the charge when the category is the same) plus the amount above
// 8900, or an amount above 8000. An amount of 0 is a void.
bool ChangedChargeRefused(int newCategory, const QString& categoryLine, Currency balance,
                          Currency amount);

// Rewrites entry n in place: the old category's balance loses the old amount,
// the new one gains the new amount, each status by its sign ("Z" at 0); the
// entry takes the new category, amount and memo (cut or padded to 16), and
// the income date when takeIncomeDate, else keeps its date. Then the record
// is saved. One posting; false when it failed (reported, all as before).
bool ChangeCharge(AppContext& ctx, int n, const AccountLedgerEntry& entry, int newCategory,
                  Currency amount, const QString& memo, bool takeIncomeDate);

// Removes entry n (the later entries move up by one) and takes its amount
// off its category's balance, status by the sign; then the record is saved.
bool VoidCharge(AppContext& ctx, int n, const AccountLedgerEntry& entry);

} // namespace bv
