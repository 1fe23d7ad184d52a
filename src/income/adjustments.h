#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QString>
#include <functional>
#include <optional>

// An adjustment to one category balance of the current student's (CallerCode
// "S") or family's account, with a mandatory explanation.
namespace bv {

class Posting;

// Whether it must be refused: no explanation, an amount of 0 or above 8000,
// no category, or a category not in use. Negative amounts have no limit.
bool AdjustmentRefused(const QString& explanation, int category, const QString& categoryLine,
                       Currency amount);

// The change the amount makes: it lowers a balance due (or a zero balance,
// into a credit) and raises a credit toward zero.
Currency AdjustmentChange(Currency balance, Currency amount);

// "Adj" (or "AdjEFT" when an EFT credit goes with it) and the explanation,
// cut to 16 characters.
QString AdjustmentDescription(const QString& explanation, bool eft);

struct Adjustment {
    int category = 0;
    Currency change;
    QString status;
    QString description;
};

// The adjustment the amount makes to the category: the change, and the status
// of the new balance ("+", "-"; at exactly 0 the user is asked whether the
// category is paid: "P" or "Z"). nullopt when the balance would overflow.
std::optional<Adjustment> PrepareAdjustment(AppContext& ctx, int category, Currency amount,
                                            const QString& explanation);

// Posts it: the category's balance and status in memory, one entry appended
// to the ledger file (dated the income date, the change as its amount), then
// the record saved. One posting; false when it failed (reported, all as before).
// alsoWrite (the EFT credit's lines) goes through the same posting, after the
// ledger entry.
bool PostAdjustment(AppContext& ctx, const Adjustment& adjustment,
                    const std::function<bool(Posting&)>& alsoWrite = {});

} // namespace bv
