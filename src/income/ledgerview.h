#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The account ledger of the current student (CallerCode "S") or family
// ("F"): its charges and adjustments from the ledger file and its payments
// from TRANS.DAT, with the totals; and the two corrections made from it.
namespace bv {

// One grid row. Columns: key, date, category, charge, paid, total paid,
// method, reference, memo.
struct LedgerRow {
    bool payment = false;
    int number = 0; // entry or transaction number
    std::array<QString, 9> columns;
    QString printLine; // the row's own line of the print list
};

struct AccountLedgerView {
    QList<LedgerRow> rows; // charges in entry order, then payments in number order
    QStringList printLines; // sorted
    Currency totalCharges;
    Currency totalPayments;
    // False when the reading of charges was stopped at a damaged entry: the
    // total of charges is then not shown.
    bool chargesTotalShown = true;
    // Why the ledger file can not be used (the opener refuses it, or it can
    // not be read), or empty: its charges are then unknown, not none.
    QString chargesHeld;
    // Why the ledger file is not whole (it is read for showing only: nothing
    // is posted to it), or empty.
    QString chargesDamaged;
    QString chargesPath; // the ledger file read
    Currency balance() const { return totalCharges - totalPayments; }
};

// The totals as the window and the printouts show them: blank where the
// charges are not known whole (a ledger file that can not be used or is not
// whole, reading stopped at damage), never charges of 0.00 or a balance made
// from the payments alone.
QString ShownChargesText(const AccountLedgerView& view);
QString ShownBalanceText(const AccountLedgerView& view);

// What a window showing a ledger has said of its file while it is open: a
// ledger file that can not be used, or the damage question, is said once an
// opening, and the window's rebuilds go by the answer given.
struct LedgerFileSaid {
    bool said = false;
    bool showDamaged = false; // Yes to the damage question
};

// The 20 category names, as the first 20 lines of MONTHS.DAT hold them.
std::array<QString, 21> LedgerCategoryNames(const ProgramState& state);

// Reads the ledger (the ledger file is made empty when missing). Entries
// that can not be used (what the wholeness check finds in no ledger entry, a
// cut-off end, a date or total out of range) are damage: the damage question
// is asked at the first; Yes skips them, No stops reading the charges.
// opening: what was said of the file since the window opened (asked then,
// answered the same at its later rebuilds).
AccountLedgerView ReadAccountLedger(AppContext& ctx, const std::array<QString, 21>& names,
                                    LedgerFileSaid* opening = nullptr);

// The charges of an account's ledger file (ST<n>.DAT / FM<n>.DAT) added to
// the view, with the damage question above. A missing file is made empty,
// or with createMissing false read as empty and left missing. Without an
// opening, the damage question is asked every time and a file that can not
// be used is said once a run.
void ReadLedgerCharges(AppContext& ctx, bool family, int number,
                       const std::array<QString, 21>& names, AccountLedgerView& view,
                       bool createMissing, LedgerFileSaid* opening = nullptr);
// Transaction n of the account added to the view as a payment row.
void AddLedgerPayment(AccountLedgerView& view, int n, const TransactionRecord& t,
                      const std::array<QString, 21>& names);

// "yyyy-mm/dd"
QString LedgerDate(double dayNumber);
// "#,##0.00" right-aligned in 8.
QString LedgerAmount(Currency amount);

// --- Change Status ------------------------------------------------------------
// The category typed: its leading number rounded; 0 when not 1..20 or the
// category's name holds "---".
int StatusCategory(const QString& answer, const std::array<QString, 21>& names);
// "Balance Due", "Credit Balance", "Paid", "Zero", "Natural State", or "".
QString CategoryStatusText(const QString& status);
// The new status typed: "P", "Z", "V", "*", or "" for anything else.
QString StatusAnswer(const QString& answer);
// Sets category's status and balance in the record (P, Z, V at 0; "+"/"-" by
// the sign of an amount given with "*"). Writes only the record.
bool ChangeCategoryStatus(AppContext& ctx, int category, const QString& status, Currency balance);

// --- Delete All Charges -------------------------------------------------------
// The ledger file is removed; categories 0..20 become 0 "V"; each of the
// account's transactions is then taken from its category, which becomes "-";
// the record is saved. One posting. A ledger file that is not whole goes the
// same way (the way out of its damage), its bytes first kept beside it as
// <name>.damaged; one the opener refuses is kept as it is.
bool DeleteAllCharges(AppContext& ctx);

} // namespace bv
