#pragma once

#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"

#include <QDate>
#include <QString>

// The money rules of a transaction: how a payment splits into net and tax,
// and what a voided transaction holds.
namespace bv {

// A payment p in a category taxed at rate r (a decimal fraction, "0.07"):
// net = p / (1 + r) rounded half to even at four places, tax = p - net, and
// the stored amount is p itself, so that a void gives back exactly what the
// payment took from the balance. With r not above 0: amount p, tax 0.
struct TaxSplit {
    Currency net;
    Currency tax;
    Currency amount; // what the transaction stores; always the amount paid
};
TaxSplit SplitTax(Currency paid, const QString& rate);

// What the payment window shows after saving: " Amount: $93.46 + Tax: $6.54";
// empty when the category is not taxed.
QString TaxSplitText(const TaxSplit& split, const QString& rate);

// Payment method codes.
enum PaymentMethod : int16_t {
    Visa = 0,
    MasterCard = 1,
    Discover = 2,
    Check = 3,
    Cash = 4,
    AutoCreditCard = 5,
    AmericanExpress = 6,
    Eft = 7,
};
// The ten-character names of the account ledger and the seven-character names
// of the audits; empty for an unknown code.
QString MethodLedgerName(int method);
QString MethodAuditName(int method);

// The memo of a voided payment: "Void S-45", "Void F-12" (family numbers are
// stored negated), or "Void" for non-student income (account 0).
QString VoidMemo(int accountRef);
// Turns a transaction into its void form: date, method and apportionment stay;
// account, category, total paid, amount and tax become 0; the reference
// becomes "Void " and the day of voiding as mm/dd/yyyy; the memo is `memo`.
void MakeVoid(TransactionRecord& record, const QDate& today, const QString& memo);

} // namespace bv
