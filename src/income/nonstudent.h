#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "income/categories.h"

#include <QString>
#include <optional>

// Non-student income: money that belongs to no account, in ten categories of
// its own (NSIC.DAT). Each allocation is one transaction with account 0 and
// category 21..30; no balance is held for it.
namespace bv {

// Non-student category n (1..10) is transaction category n + 20.
inline constexpr int NonStudentCategoryBase = 20;

// NSIC.DAT as read; a missing file gives the starting categories (ten unused
// names, rates 0), so that naming one creates the file.
NonStudentCategories ReadNonStudentCategoriesOrStart(const QString& path);
// NSIC.DAT written whole (replaced atomically): the names as held, the rates
// as plain decimals.
bool WriteNonStudentCategories(const QString& path, const NonStudentCategories& categories,
                               QString* error = nullptr);

// Category n as the non-student income window lists it: the number, a blank,
// the 9-character name, two blanks and the rate as "7.000%". The payment
// windows list it with one blank in front.
QString NonStudentListLine(const NonStudentCategories& categories, int n);

// A category named and taxed as typed can be saved: a name that is not empty
// and holds nothing the file cannot keep, a rate from 0 to 99, a category
// chosen (1..10).
bool NonStudentEntryValid(int category, const QString& name, const QString& rate);
// The entry applied to category n: the name padded or cut to nine, the rate's
// leading number.
void ApplyNonStudentEntry(NonStudentCategories& categories, int n, const QString& name,
                          const QString& rate);

// One allocation of a non-student payment (reference, total, memo and method
// as the window set them; a changed payment as read with its new reference,
// total and memo): dated the income date, account 0, category n + 20, the
// tax split of amount at the rate.
TransactionRecord NonStudentAllocation(const ProgramState& state, TransactionRecord payment,
                                       int category, Currency amount, const QString& rate);

// Appends one allocation to TRANS.DAT. Its number; 0 when it failed (the file
// and TransactionCount as before, the failure reported).
int PostNonStudentAllocation(AppContext& ctx, const TransactionRecord& record);
// Writes a changed non-student payment back at its number. False, reported,
// when it failed (the record as it was).
bool RewriteNonStudentPayment(AppContext& ctx, int number, const TransactionRecord& record);
// Turns transaction number (as read) into the void form of a non-student
// payment: memo "Void", reference "Void " and today. False when it failed.
bool VoidNonStudentPayment(AppContext& ctx, int number, TransactionRecord record);

// What the number typed for a change or void names.
enum class NonStudentLookup {
    Nothing,       // empty answer or Cancel: nothing happens
    NotFound,      // "Can not find that income transaction."
    NotNonStudent, // "That is not a non-student income transaction."
    Unreadable,    // the transaction could not be read (reported)
    Found,
};
struct NonStudentTransaction {
    NonStudentLookup result = NonStudentLookup::Nothing;
    int number = 0; // the whole-number value typed, 0 when none fits a transaction number
};
// Checks the answer against TransactionCount and reads the transaction: only
// categories 21..30 are non-student payments.
NonStudentTransaction FindNonStudentTransaction(AppContext& ctx, const std::optional<QString>& answer);

} // namespace bv
