#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "income/categories.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// One payment on the current student's (CallerCode "S") or family's account,
// spread over its categories: each allocation is one transaction of TRANS.DAT
// and lowers that category's balance in the record.
namespace bv {

class Posting;

// The TOTAL box takes 0.01 to 8000; above 700 it is confirmed once.
inline constexpr Currency LeastPayment = Currency::fromCents(1);
inline constexpr Currency GreatestPayment = Currency::fromUnits(8000);
inline constexpr Currency LargePayment = Currency::fromUnits(700);

// The account's 30-character name, blanks cut, first name first.
QString PayerName(const ProgramState& state);

// How a posting names the account should it be taken back: what, " of ",
// the payer's name and "(student 57)" or "(family 45)".
QString PostingAccountName(const ProgramState& state, const QString& what);

// The highest category 1..20 whose name holds "LATE FEE"; 0 when none does.
int LateFeeCategory(const IncomeCategories& categories);

// The TOTAL box's value: the amount it holds; nullopt when that is no
// figure or below 0.01 or above 8000 (the box is then emptied).
std::optional<Currency> PaymentTotal(const QString& text);
// The same of a box filled with a saved total: while it reads as it was
// filled, it holds that total exactly.
std::optional<Currency> PaymentTotal(const QString& text, Currency shown);
// The same while the total is typed: the figure as far as it is whole ("1,5"
// on the way to "1,500" is 1, "0" or "." on the way to "0.50" is 0, what is
// no figure yet 0; the box's leave refuses what is no total then); nullopt
// above 8000, which the box refuses at once.
std::optional<Currency> PaymentTotalTyped(const QString& text);

// The category of a list line is not in use ("--" after its first character).
bool CategoryNotInUse(const QString& categoryLine);

// The Pay Assist's offer: the first category 1..20 whose balance equals the
// total exactly, when the total is above 0; 0 when none does.
int MatchingCategory(const std::array<Currency, 21>& balances, Currency total);

// The status letter a payment leaves on a balance: "+" above 0, "-" below;
// at 0 "Z" for the LATE FEE category and "" for the others (the user is asked
// whether the category is paid: "P" or "Z").
QString StatusAfterPayment(Currency balance, bool lateFee);

// The account's class count for the equal split: StudentSchedule[0] or
// FamilyClasses[0].
int AccountClassCount(const ProgramState& state);
// Spreads amount equally over the account's classes into slots 1..25: a
// student's slot takes the class in the same slot of StudentSchedule (an
// empty slot gets 0), a family's slot that holds a class in FamilyClasses
// takes it. Each share is amount / count to four places, not corrected to add
// up. Nothing is filled when there are no classes.
void ApportionEqually(TransactionRecord& record, const ProgramState& state, Currency amount);
// The same over an account's own slots: classes[0] the class count, then a
// student's schedule slots or a family's gathered classes.
void ApportionOverClasses(TransactionRecord& record, bool family, const std::vector<int>& classes,
                          Currency amount);
// Slots 1..25 emptied after an allocation is written.
void ClearApportionment(TransactionRecord& record);

// One allocation of the payment in progress (reference, total, memo and
// method as the window set them): dated the income date, for the account,
// the category, the tax split of amount at the category's rate; "EFT" as
// the reference makes the method 7.
TransactionRecord AllocationRecord(const ProgramState& state, TransactionRecord payment,
                                   int category, Currency amount, const QString& rate);

// Records one allocation through one posting: the category's balance goes
// down by paid and takes status, the transaction is appended to TRANS.DAT,
// then the record is saved; then alsoWrite (a card or EFT line) joins the
// same posting. The transaction's number; 0 when it failed (every file, the
// balances and TransactionCount as before, the failure reported).
int PostAllocation(AppContext& ctx, const TransactionRecord& record, Currency paid,
                   const QString& status, const std::function<bool(Posting&)>& alsoWrite = {});

// A saved allocation as the change window leaves it.
struct PaymentChange {
    int category = 0;    // the new category, 1..20
    Currency amount;     // the new amount, above 0
    QString reference;   // the reference box
    Currency total;      // the total box
    QString memo;        // the memo box
    bool redate = false; // the transaction takes the income date
};

// Changes transaction number of the current account, read as asRead: the
// former category's balance goes back up by the stored amount, the new
// category's goes down by the new amount; both take "+", "-" or "Z" by their
// sign (the new one first); the transaction gets the tax split of the new
// amount at rate, the account, the boxes' texts and, when asked, the income
// date; its method and apportionment stay. The transaction is rewritten, then
// the record saved, through one posting. False when it failed (reported; the
// files and the balances as before) or the transaction is not the account's.
bool ChangePayment(AppContext& ctx, int number, const TransactionRecord& asRead,
                   const PaymentChange& change, const QString& rate);

// Voids transaction number of the current account: the category's balance
// goes up by the stored amount, its status by the sign ("Z" at 0), and the
// transaction takes the void form dated today; then the record is saved. One
// posting; false when it failed or the transaction is not the account's.
bool VoidPayment(AppContext& ctx, int number);

} // namespace bv
