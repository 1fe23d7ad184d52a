/*
 * Shows a transaction's apportionment slots as text, checks what is typed into them and saves one
 * slot at a time. The display functions only format a decoded record. SaveApportionSlot repeats
 * the entry checks, reads the stored record afresh, puts the slots' bytes into it and writes it
 * through a Posting. The caller's record is then decoded again from the bytes that count, so the
 * display follows the file and not the attempt.
 */
#include "income/apportionment.h"

#include "core/data/postingjournal.h"
#include "core/data/transactionfile.h"
#include "core/files/recordfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "income/categories.h"

namespace bv {

namespace {

// The slots' bytes in a transaction record: classes then amounts.
constexpr int SlotsOffset = 66;
// The block ends at byte 66 + 260 - 1 = 325. SaveApportionSlot copies it as one piece, so both
// constants must follow the layout that TransactionRecord encodes.
constexpr int SlotsLength = 260;

// The last nine characters of a name of `width` (MONTHS.DAT's 12 with the
// number in front, NSIC.DAT's bare 9).
QString lastNine(const QString& name, int width) {
    // Padding comes first so that the nine are counted from the end of the field and not of the
    // text: "1. Tuition" padded to 12 gives "Tuition", while its own last nine would be ".
    // Tuition".
    return legacy::padTo(name, width).right(9).trimmed();
}

} // namespace

std::array<QString, 31> ApportionCategoryNames(const ProgramState& st) {
    std::array<QString, 31> names;
    const IncomeCategories income = ReadIncomeCategories(IncomeCategoryFilePath(st), 20);
    for (int n = 1; n <= IncomeCategories::Count; ++n)
        names[n] = lastNine(income.names[n], 12);
    const NonStudentCategories other = ReadNonStudentCategories(NonStudentCategoryFilePath(st));
    for (int n = 1; n <= NonStudentCategories::Count; ++n)
        names[20 + n] = lastNine(other.names[n], 9);
    return names;
}

std::array<QString, 7> ApportionHeader(const ProgramState& st, int number,
                                       const TransactionRecord& t,
                                       const std::array<QString, 31>& names) {
    QString account = QStringLiteral(" 0");
    // The sign tells the kind of account and is not shown: 12 reads "S-12", -12 reads "F-12".
    if (t.AccountRef > 0)
        account = QStringLiteral("S-") + QString::number(t.AccountRef);
    else if (t.AccountRef < 0)
        account = QStringLiteral("F-") + QString::number(-int(t.AccountRef));
    // The range test below keeps a void (0) or a stray category from indexing names wrongly; its
    // label stays empty.
    const int category = t.Category;
    return {QStringLiteral("Transaction No. ") + QString::number(number),
            QStringLiteral("Student/Family ") + account,
            QStringLiteral(" Date: ") +
                legacy::formatDate(legacy::dateFromDayNumber(t.TransDate), st.config.DateFormat),
            QStringLiteral("Memo: ") + t.Memo,
            QStringLiteral(" Total Paid: ") + CurrencyText(t.TotalPaid),
            QStringLiteral("Paid for: ") +
                (category >= 1 && category <= 30 ? names[category] : QString()),
            QStringLiteral(" Amount: ") + CurrencyText(t.Amount).rightJustified(9)};
}

QStringList ApportionGridRow(const TransactionRecord& t, int slot) {
    const int cls = t.ApportionClass[slot];
    return {QString::number(slot), (cls == 0 ? QString() : QString::number(cls)).rightJustified(3),
            legacy::formatNumber(t.ApportionAmount[slot], QStringLiteral("#,##0.00"))
                .rightJustified(10)};
}

bool IsVoidTransaction(const TransactionRecord& t) {
    return t.Category == 0;
}

// A number already past the end also wraps to 1. Both functions expect at least one transaction:
// with a count of 0 this one gives 1, and the previous of 1 is 0.
int NextTransactionNumber(int number, int count) {
    return number >= count ? 1 : number + 1;
}

int PreviousTransactionNumber(int number, int count) {
    return number <= 1 ? count : number - 1;
}

FoundTransaction FindTransactionNumber(const QString& answer, int count) {
    if (answer.isEmpty())
        return {};
    const double value = legacy::Val(answer);
    // The range is tested before rounding, which keeps the cast to int within bounds and refuses
    // 0.9 instead of rounding it up to 1.
    if (value > 32000 || value < 1)
        return {0, QStringLiteral("That is not a valid transaction number.")};
    // Halves go to the even number: 2.5 finds transaction 2 and 3.5 finds 4.
    const auto number = static_cast<int>(legacy::roundHalfEven(value));
    if (number < 1 || number > count)
        return {0, QStringLiteral("That is not a valid transaction.")};
    return {number, QString()};
}

// A fraction passes, as 2.5 does with 3 classes; SaveApportionSlot rounds it to 2. Both bounds are
// whole numbers, so rounding cannot leave the range.
bool ValidApportionClass(const QString& text, int classCount) {
    const double value = legacy::Val(text);
    return value >= 1 && value <= classCount;
}

namespace {
bool InApportionRange(std::optional<Currency> amount) {
    return amount && *amount >= Currency() && *amount <= GreatestApportionAmount;
}
} // namespace

bool ValidApportionAmount(const QString& text) {
    return InApportionRange(Currency::parseAmount(text));
}

bool ApportionAmountTyped(const QString& text) {
    return InApportionRange(Currency::parseAmountTyped(text));
}

QString InvalidAmountText(const ProgramState& st) {
    return QStringLiteral("That is not a valid amount.") + st.CrLf +
           QStringLiteral("Must be between 0 and 9000.");
}

bool SaveApportionSlot(AppContext& ctx, int number, TransactionRecord& record, int slot,
                       const QString& classText, const QString& amountText) {
    ProgramState& st = ctx.state;
    if (slot < 1 || slot >= TransactionRecord::ApportionSlots)
        return false;
    // Text that does not parse counts as 0 here, so the amount must be checked before the class: a
    // zero amount skips the class check.
    const Currency amount = Currency::parseAmount(amountText).value_or(Currency());
    if (!ValidApportionAmount(amountText)) {
        DataEntryProblem(ctx, InvalidAmountText(st));
        return false;
    }
    if (!amount.isZero() && !ValidApportionClass(classText, st.files.ClassCount)) {
        DataEntryProblem(ctx, InvalidClassText);
        return false;
    }
    const QString path = TransFilePath(st);
    std::optional<QByteArray> stored;
    {
        // The inner scope ends this RecordFile before the posting writes to the same path.
        RecordFile file(path, TransactionRecord::Length);
        if (file.openReadOnly())
            stored = file.read(number);
    }
    Posting posting(ctx,
                    QStringLiteral("the apportionment of transaction ") + QString::number(number));
    // A short record is refused too, because the slots are replaced by byte position in a full
    // one.
    if (!stored || stored->size() != TransactionRecord::Length) {
        posting.fail(QStringLiteral("read transaction ") + QString::number(number) +
                         QStringLiteral(" of"),
                     path, QStringLiteral("there is no such transaction"));
        return false;
    }
    // Works on a copy, so the caller's record is untouched if the write fails and is set only at
    // the end. The returns above leave it as it was.
    TransactionRecord changed = record;
    changed.ApportionClass[slot] =
        amount.isZero() ? int16_t(0) : legacy::toInt16HalfEven(legacy::Val(classText));
    changed.ApportionAmount[slot] = amount.isZero() ? Currency() : amount;
    // Bytes outside the slots come from the file, but all the slots come from the caller's record,
    // not just the changed one. That record must therefore be the current one of this transaction
    // number.
    QByteArray bytes = *stored;
    bytes.replace(SlotsOffset, SlotsLength, changed.encode().mid(SlotsOffset, SlotsLength));
    const bool written =
        posting.put(path, TransactionRecord::Length, number, bytes) && posting.commit();
    record = TransactionRecord::decode(written ? bytes : *stored);
    return written;
}

} // namespace bv
