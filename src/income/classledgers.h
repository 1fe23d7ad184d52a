#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "income/ledgerview.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <utility>

// The current account ledgers of every student of a class (a student in a
// family gets the family's ledger), printed one document each. Only reads.
namespace bv {

// "Class ", the number in 3, a blank, description (14), a blank, day (4), a blank, time (14).
QString LedgerClassLine(int number, const ClassRecord& c);

struct ClassLedgerAccount {
    bool family = false;
    int number = 0;
    QString name; // as stored
};
// The accounts of the students holding the class in slots 1..25, in name
// order (a family once for each of its members in the class). A student whose
// family is not on file gets FmRecordNum's message and is left out.
QList<ClassLedgerAccount> ClassLedgerAccounts(AppContext& ctx, int classNumber);

// Every transaction of an account, by its reference (student number, or the
// family number negated), in number order; TRANS.DAT read once. Account 0
// (non-student income and voids) is left out.
using PaymentsByAccount = QHash<int, QList<std::pair<int, TransactionRecord>>>;
PaymentsByAccount CollectPaymentsByAccount(AppContext& ctx);

// The account's ledger: the charges of its ledger file (a missing one reads
// as empty and is not made; damage asked about as in the ledger window) and
// its payments, the print lines sorted.
AccountLedgerView ClassLedgerOf(AppContext& ctx, const ClassLedgerAccount& account,
                                const std::array<QString, 21>& names,
                                const PaymentsByAccount& payments);

// "<number> <name> - Current Account Ledger"
QString ClassLedgerTitle(const ClassLedgerAccount& account);

// The check of the class typed: its number when it is a class of CLASS.DAT
// (ClassCount refreshed), else 0 after DataEntryProblem's
// "That does not appear to be a valid Class Number.".
int CheckLedgerClass(AppContext& ctx, const QString& typed);

// Prints the ledger of each account of the class, one document each, with the
// fonts and adjustments as they stand; then "Operation has been completed.".
// The number of ledgers printed; -1 when a document could not be started.
int PrintClassLedgers(AppContext& ctx, int classNumber);

} // namespace bv
