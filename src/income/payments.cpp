/*
 * Checks the amounts and categories of account payments, spreads payments over classes, and posts,
 * changes and voids them. The account is always the current one in the program state, with
 * ChargesFamily deciding between family and student. AllocationRecord builds the transaction and
 * PostAllocation appends it, while ChangePayment and VoidPayment share RewriteAccountPayment. In
 * each case the balances and statuses change in memory first, then the transaction and the account
 * record are written within one Posting. The old values are registered with it beforehand, so that
 * a failed posting can be undone as a whole.
 */
#include "income/payments.h"

#include "core/data/accountrecord.h"
#include "core/data/lookups.h"
#include "core/data/postingjournal.h"
#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "income/charges.h"
#include "income/transactions.h"

#include <functional>

namespace bv {

namespace {

// Families and students share one number field, told apart by the sign: family 12 is -12, student
// 12 is 12.
int AccountRef(const ProgramState& st) {
    return ChargesFamily(st) ? -st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber;
}

// A payment of the shown account that the change window may change or void.
bool IsAccountPayment(AppContext& ctx, const TransactionRecord& record) {
    // Reference 0 is refused first: non-student transactions carry it, and it would equal the
    // account's own reference if the current number were 0. The category limits also keep out
    // category 0 and the non-student categories 21 to 30.
    if (record.AccountRef != 0 && record.AccountRef == AccountRef(ctx.state) &&
        record.Category >= 1 && record.Category <= 20)
        return true;
    DataEntryProblem(ctx, QStringLiteral("NOT A PAYMENT FOR THIS ACCOUNT"));
    return false;
}

} // namespace

QString PostingAccountName(const ProgramState& st, const QString& what) {
    const bool family = ChargesFamily(st);
    // The arg() calls act only on the bracketed literal, not on the whole sum, so a percent sign
    // in the payer's name is not taken for a place marker.
    return what + QStringLiteral(" of ") + PayerName(st) +
           QStringLiteral(" (%1 %2)")
               .arg(family ? QStringLiteral("family") : QStringLiteral("student"))
               .arg(family ? st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber);
}

QString PayerName(const ProgramState& state) {
    return FirstNameFirst(
        legacy::rtrim(ChargesFamily(state) ? state.files.FamilyRec.Name : state.files.StudentRec.Name));
}

int LateFeeCategory(const IncomeCategories& categories) {
    int found = 0;
    // The search runs on after a match, so the last one wins: names at 4 and 9 that both hold the
    // text give 9. The result is 0 when there is none, and the match depends on capital letters.
    for (int n = 1; n <= IncomeCategories::Count; ++n)
        if (categories.names[n].contains(QLatin1String("LATE FEE")))
            found = n;
    return found;
}

namespace {
std::optional<Currency> InPaymentRange(std::optional<Currency> value) {
    // Both limits are themselves allowed. Text that is no amount and an amount out of range give
    // the same nullopt, so a caller can not tell them apart.
    if (!value || *value > GreatestPayment || *value < LeastPayment)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<Currency> PaymentTotal(const QString& text) {
    return InPaymentRange(Currency::parseAmount(text));
}

std::optional<Currency> PaymentTotal(const QString& text, Currency shown) {
    return InPaymentRange(Currency::parseAmount(text, shown));
}

std::optional<Currency> PaymentTotalTyped(const QString& text) {
    // Text that can not be read counts as zero here, so nullopt has one meaning: the amount is
    // above GreatestPayment.
    const Currency value = Currency::parseAmountTyped(text).value_or(Currency());
    if (value > GreatestPayment)
        return std::nullopt;
    return value;
}

bool CategoryNotInUse(const QString& categoryLine) {
    // The first character is skipped, so a dash there does not count towards the pair: "---" is
    // not in use, "--A" is. A single dash within a name does not matter.
    return categoryLine.mid(1).contains(QLatin1String("--"));
}

int MatchingCategory(const std::array<Currency, 21>& balances, Currency total) {
    // Without this a total of zero would match the first category that has nothing owing.
    if (total <= Currency())
        return 0;
    // The lowest number wins among equal balances: 50.00 owing in both 3 and 7 gives 3.
    for (int n = 1; n <= 20; ++n)
        if (balances[n] == total)
            return n;
    return 0;
}

QString StatusAfterPayment(Currency balance, bool lateFee) {
    if (balance > Currency())
        return QStringLiteral("+");
    if (balance < Currency())
        return QStringLiteral("-");
    // The late fee matters only at exactly zero: 40.00 owing and 40.00 paid gives "Z" for a late
    // fee and an empty status for other categories.
    return lateFee ? QStringLiteral("Z") : QString();
}

int AccountClassCount(const ProgramState& state) {
    if (!ChargesFamily(state))
        return state.student.StudentSchedule[0];
    // Slot 0 of a class list holds the count and the classes follow from slot 1. The family list
    // can be empty, so it is tested before slot 0 is read.
    return state.family.FamilyClasses.empty() ? 0 : state.family.FamilyClasses[0];
}

void ApportionEqually(TransactionRecord& record, const ProgramState& state, Currency amount) {
    if (ChargesFamily(state)) {
        ApportionOverClasses(record, true, state.family.FamilyClasses, amount);
        return;
    }
    const auto& schedule = state.student.StudentSchedule;
    // The schedule is copied into a vector so that students and families go through the same
    // routine.
    ApportionOverClasses(record, false, std::vector<int>(schedule.begin(), schedule.end()), amount);
}

void ApportionOverClasses(TransactionRecord& record, bool family, const std::vector<int>& classes,
                          Currency amount) {
    const int count = classes.empty() ? 0 : classes[0];
    // With no classes the record stays as it was, and the division below never meets a count of
    // zero.
    if (count <= 0)
        return;
    // 100.00 over 4 classes gives each 25.00. The divisor is the count in slot 0, not the number
    // of slots filled below.
    const Currency share = amount.mulDiv(1, count);
    for (int slot = 1; slot < TransactionRecord::ApportionSlots; ++slot) {
        // Slots past the end of the list read as class 0, so a short list is never read beyond its
        // end.
        const int cls = slot < static_cast<int>(classes.size()) ? classes[slot] : 0;
        // A family slot without a class is left as it stands, while a student slot without one is
        // set to zero. Earlier entries of a family record therefore survive this loop unless
        // ClearApportionment ran first.
        if (family) {
            if (cls > 0) {
                record.ApportionClass[slot] = static_cast<int16_t>(cls);
                record.ApportionAmount[slot] = share;
            }
        } else {
            record.ApportionClass[slot] = static_cast<int16_t>(cls);
            record.ApportionAmount[slot] = cls != 0 ? share : Currency();
        }
    }
}

void ClearApportionment(TransactionRecord& record) {
    for (int slot = 1; slot < TransactionRecord::ApportionSlots; ++slot) {
        record.ApportionClass[slot] = 0;
        record.ApportionAmount[slot] = Currency();
    }
}

TransactionRecord AllocationRecord(const ProgramState& state, TransactionRecord payment,
                                   int category, Currency amount, const QString& rate) {
    payment.TransDate = legacy::toDayNumber(state.incomeDate());
    payment.AccountRef = static_cast<int16_t>(AccountRef(state));
    const TaxSplit split = SplitTax(amount, rate);
    payment.Amount = split.amount;
    payment.Tax = split.tax;
    // Only this exact reference sets the method; with others the method passed in stays.
    if (payment.Reference == QLatin1String("EFT"))
        payment.Method = Eft;
    payment.Category = static_cast<int16_t>(category);
    return payment;
}

int PostAllocation(AppContext& ctx, const TransactionRecord& record, Currency paid,
                   const QString& status, const std::function<bool(Posting&)>& alsoWrite) {
    ProgramState& st = ctx.state;
    const bool family = ChargesFamily(st);
    auto& balances = family ? st.family.FamilyBalances : st.student.StudentBalances;
    auto& statuses = family ? st.family.FamilyStatuses : st.student.StudentStatuses;
    const int category = record.Category;
    // Refused before the posting is opened and before the category is used as an index, so nothing
    // has changed yet.
    if (category < 1 || category > 20)
        return 0;

    Posting posting(ctx, PostingAccountName(st, QStringLiteral("a payment to the account")));
    // The old values are handed over before the lines below change them; registered later, an undo
    // would bring back the new ones.
    posting.restoreOnUndo(balances);
    posting.restoreOnUndo(statuses);
    posting.restoreOnUndo(st.RecordChanged);
    // The balance is what is owed, so a payment lowers it: 120.00 less 50.00 leaves 70.00, and
    // paying more than is owed takes it below zero.
    balances[category] -= paid;
    statuses[category] = status;
    KeepAccountRecord(ctx, posting, family); // in the journal before the first write
    st.RecordChanged = -1;
    const int number = AppendTransaction(ctx, posting, record);
    // The order counts, since the first failure stops the rest: transaction, account record, the
    // caller's extra write if one was given, and commit() last. The extra write thus belongs to
    // the same posting, and its failure fails the payment.
    if (number == 0 || !SavePostedBalances(ctx, posting, family) ||
        (alsoWrite && !alsoWrite(posting)) || !posting.commit())
        return 0;
    return number;
}

namespace {

using Balances = std::array<Currency, 21>;
using Statuses = std::array<QString, 21>;

// A change or void of a payment of the shown account: move() changes the
// balances and statuses in memory; then one posting, which keeps the
// transaction's bytes and the record's ahead of any write, rewrites the
// transaction and saves the record.
bool RewriteAccountPayment(AppContext& ctx, int number, const TransactionRecord& record,
                           const QString& what,
                           const std::function<void(Balances&, Statuses&)>& move) {
    ProgramState& st = ctx.state;
    const bool family = ChargesFamily(st);
    auto& balances = family ? st.family.FamilyBalances : st.student.StudentBalances;
    auto& statuses = family ? st.family.FamilyStatuses : st.student.StudentStatuses;
    Posting posting(ctx, PostingAccountName(st, what));
    posting.restoreOnUndo(balances);
    posting.restoreOnUndo(statuses);
    posting.restoreOnUndo(st.RecordChanged);
    // Has to run after the old values are registered and before SavePostedBalances, which saves
    // the account with the moved balances.
    move(balances, statuses);
    posting.keepRecord(TransFilePath(st), TransactionRecord::Length, number);
    KeepAccountRecord(ctx, posting, family);
    st.RecordChanged = -1;
    return RewriteTransaction(ctx, posting, number, record) &&
           SavePostedBalances(ctx, posting, family) && posting.commit();
}

} // namespace

bool ChangePayment(AppContext& ctx, int number, const TransactionRecord& asRead,
                   const PaymentChange& change, const QString& rate) {
    const ProgramState& st = ctx.state;
    // A payment of another account is told to the user by IsAccountPayment; a new category outside
    // 1 to 20 just returns false.
    if (!IsAccountPayment(ctx, asRead) || change.category < 1 || change.category > 20)
        return false;
    const int former = asRead.Category;
    TransactionRecord record = asRead;
    const TaxSplit split = SplitTax(change.amount, rate);
    record.Amount = split.amount;
    record.Tax = split.tax;
    if (change.redate)
        record.TransDate = legacy::toDayNumber(st.incomeDate());
    record.AccountRef = static_cast<int16_t>(AccountRef(st));
    record.Reference = change.reference;
    record.TotalPaid = change.total;
    record.Category = static_cast<int16_t>(change.category);
    record.Memo = change.memo;
    return RewriteAccountPayment(
        ctx, number, record, QStringLiteral("the change of a payment to the account"),
        [&](Balances& balances, Statuses& statuses) {
            // The old payment is taken back before the new one is applied, which also works within
            // one category: a balance of 30.00, an old amount of 50.00 and a new one of 40.00 give
            // 30 + 50 - 40 = 40.00.
            balances[former] += asRead.Amount;
            balances[change.category] -= change.amount;
            // Both statuses are worked out after both moves. If the two categories are the same,
            // each line sees the final balance and sets the same status.
            statuses[change.category] = StatusAfterCharge(balances[change.category]);
            statuses[former] = StatusAfterCharge(balances[former]);
        });
}

bool VoidPayment(AppContext& ctx, int number) {
    auto read = ReadTransaction(ctx, number);
    if (!read || !IsAccountPayment(ctx, *read))
        return false;
    const TransactionRecord& asRead = *read;
    // MakeVoid works on this copy. The values as read are still needed below, to find the category
    // and the amount to give back.
    TransactionRecord record = asRead;
    MakeVoid(record, ctx.clock().today(), VoidMemo(record.AccountRef));
    return RewriteAccountPayment(ctx, number, record,
                                 QStringLiteral("the void of a payment to the account"),
                                 [&](Balances& balances, Statuses& statuses) {
                                     const int category = asRead.Category;
                                     // Voiding makes the amount owed again: a balance of 0.00 and
                                     // a voided amount of 20.00 give 20.00, and the status follows
                                     // from that new balance.
                                     balances[category] += asRead.Amount;
                                     statuses[category] = StatusAfterCharge(balances[category]);
                                 });
}

} // namespace bv
