/*
 * Keeps the list of ten non-student categories and posts, changes and voids the payments made into
 * them. NonStudentAllocation builds a transaction for account 0, and PostNonStudentAllocation
 * appends it; no account balance moves with it. For a change or void, FindNonStudentTransaction
 * turns the typed answer into a transaction number and checks the category. The rewriting
 * functions do not repeat that check, so it has to come first. Each write runs in a Posting of its
 * own and counts as done only when commit() succeeds.
 */
#include "income/nonstudent.h"

#include "core/data/categoryfiles.h"
#include "core/data/postingjournal.h"
#include "core/data/transactionfile.h"
#include "core/files/paths.h"
#include "core/values/legacy.h"
#include "income/transactions.h"

#include <cmath>

namespace bv {

namespace {

const QString PostingName = QStringLiteral("a non-student payment");

} // namespace

NonStudentCategories ReadNonStudentCategoriesOrStart(const QString& path) {
    NonStudentCategories categories = ReadNonStudentCategories(path);
    if (categories.missing) {
        // Only a missing file gets the starting names; any other result of the reading goes to the
        // caller unchanged. Categories count from 1, so slot 0 is left alone.
        for (int n = 1; n <= NonStudentCategories::Count; ++n) {
            categories.names[n] = QStringLiteral("---------");
            categories.rates[n] = QStringLiteral("0");
        }
    }
    return categories;
}

bool WriteNonStudentCategories(const QString& path, const NonStudentCategories& categories,
                               QString* error) {
    // Eleven slots let each rate stand at its category number, 1 to 10.
    std::array<QString, 11> rates;
    for (int n = 1; n <= NonStudentCategories::Count; ++n)
        rates[n] = PlainRate(categories.rates[n]);
    return replaceFileAtomically(path, NonStudentCategoryFileText(categories.names, rates), false,
                                 error);
}

QString NonStudentListLine(const NonStudentCategories& categories, int n) {
    return QString::number(n) + QLatin1Char(' ') + legacy::padTo(categories.names[n], 9) +
           QStringLiteral("  ") + RatePercentText(categories.rates[n]);
}

bool NonStudentEntryValid(int category, const QString& name, const QString& rate) {
    if (category < 1 || category > NonStudentCategories::Count)
        return false;
    if (name.isEmpty() || HasUnwritableCharacter(name) || HasUnwritableCharacter(rate))
        return false;
    const double value = legacy::Val(rate);
    // Both ends are allowed: 0 and 99 pass, 99.5 does not.
    return value >= 0 && value <= 99;
}

void ApplyNonStudentEntry(NonStudentCategories& categories, int n, const QString& name,
                          const QString& rate) {
    categories.names[n] = legacy::padTo(name, 9);
    categories.rates[n] = PlainRate(rate);
}

TransactionRecord NonStudentAllocation(const ProgramState& state, TransactionRecord payment,
                                       int category, Currency amount, const QString& rate) {
    payment.TransDate = legacy::toDayNumber(state.incomeDate());
    payment.AccountRef = 0;
    // Category 3 of the list becomes transaction category 23, clear of the account categories 1 to
    // 20.
    payment.Category = static_cast<int16_t>(category + NonStudentCategoryBase);
    const TaxSplit split = SplitTax(amount, rate);
    payment.Amount = split.amount;
    payment.Tax = split.tax;
    return payment;
}

int PostNonStudentAllocation(AppContext& ctx, const TransactionRecord& record) {
    Posting posting(ctx, PostingName);
    const int number = AppendTransaction(ctx, posting, record);
    // A failed append returns before commit(), so the posting is never completed.
    if (number == 0 || !posting.commit())
        return 0;
    return number;
}

bool RewriteNonStudentPayment(AppContext& ctx, int number, const TransactionRecord& record) {
    Posting posting(ctx, PostingName);
    return RewriteTransaction(ctx, posting, number, record) && posting.commit();
}

bool VoidNonStudentPayment(AppContext& ctx, int number, TransactionRecord record) {
    // The record is a copy, so the caller's own stays as read.
    MakeVoid(record, ctx.clock().today(), VoidMemo(0));
    return RewriteNonStudentPayment(ctx, number, record);
}

NonStudentTransaction FindNonStudentTransaction(AppContext& ctx,
                                                const std::optional<QString>& answer) {
    NonStudentTransaction out;
    if (!answer || answer->isEmpty())
        return out;
    // Compared as a number, never wrapped into 16 bits ("70000").
    const double value = std::trunc(legacy::Val(*answer));
    const int count = ctx.state.files.TransactionCount;
    // The range is tested on the double, before the cast to int: 70000 cut to 16 bits would be
    // 4464 and could name a real transaction. "12.9" gives 12, and "0.5" gives 0, which is not
    // found.
    if (!(value >= 1 && value <= count)) {
        out.result = NonStudentLookup::NotFound;
        return out;
    }
    // Set before the reading, so Unreadable and NotNonStudent carry the number too.
    out.number = static_cast<int>(value);
    const auto record = ReadTransaction(ctx, out.number);
    if (!record) {
        out.result = NonStudentLookup::Unreadable;
        return out;
    }
    const int category = record->Category;
    out.result = category > NonStudentCategoryBase &&
                         category <= NonStudentCategoryBase + NonStudentCategories::Count
                     ? NonStudentLookup::Found
                     : NonStudentLookup::NotNonStudent;
    return out;
}

} // namespace bv
