#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// How a transaction's money is spread over classes: slots 1..25 of a class
// number and an amount, shown and changed one slot at a time.
namespace bv {

inline constexpr Currency GreatestApportionAmount = Currency::fromUnits(9000);

// "Paid for: " names: 1..20 the last nine characters of MONTHS.DAT's names,
// 21..30 those of NSIC.DAT's; [0] empty.
std::array<QString, 31> ApportionCategoryNames(const ProgramState& state);

// The header labels lblLabel(0)..(6) of transaction number.
std::array<QString, 7> ApportionHeader(const ProgramState& state, int number,
                                       const TransactionRecord& record,
                                       const std::array<QString, 31>& names);

// Grid row of slot 1..25: the slot, the class right-aligned in 3 (blank for
// 0) and the amount "###,##0.00" right-aligned in 10.
QStringList ApportionGridRow(const TransactionRecord& record, int slot);

// A voided transaction (category 0) cannot be apportioned again.
bool IsVoidTransaction(const TransactionRecord& record);

// Next and previous with wrap-around over 1..count.
int NextTransactionNumber(int number, int count);
int PreviousTransactionNumber(int number, int count);

// The answer to "Find / Select A Transaction": the number to show, or the
// refusal shown through DataEntryProblem ("" with no number for an empty
// answer, which does nothing).
struct FoundTransaction {
    int number = 0;
    QString problem;
};
FoundTransaction FindTransactionNumber(const QString& answer, int count);

// The class box's value is a class, 1..ClassCount.
bool ValidApportionClass(const QString& text, int classCount);
// The amount box holds a figure in 0..9000.
bool ValidApportionAmount(const QString& text);
// The same while it is typed: a figure as far as it is whole lies in 0..9000.
bool ApportionAmountTyped(const QString& text);
inline const QString InvalidClassText = QStringLiteral("That is not a valid Class.");
QString InvalidAmountText(const ProgramState& state);

// Slot 1..25 of transaction number takes the class and the amount (an amount
// of 0 empties the slot, class 0); only bytes 66..325 of that record are
// written, flushed. The class (unless the amount is 0) and the amount are
// checked again and refused with their messages. record becomes what the
// file holds afterwards. False when refused or the write failed (reported,
// naming TRANS.DAT).
bool SaveApportionSlot(AppContext& ctx, int number, TransactionRecord& record, int slot,
                       const QString& classText, const QString& amountText);

} // namespace bv
