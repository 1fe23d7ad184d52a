#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/values/currency.h"
#include "income/categories.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace bv {

// Postings to many accounts at once: a global charge, the per-member charge to
// families, the late fee, taking back a global charge and the global
// adjustment. Each reads STUDENTS.DAT and FAMILY.DAT once and posts every
// account it selects through one posting: for each account the journal first
// holds the record and the ledger length, then the ledger is written and then
// the record. A failed write takes the whole run back (every account as before
// it) and the box says so; a run stopped half-way is taken back at the next
// start. Nothing is written to TRANS.DAT.

// What a run did: false when it failed and was taken back (the box was shown).
struct GlobalRunResult {
    bool ok = false;
    int count = 0; // postings, or accounts changed
};

// --- global charges ----------------------------------------------------------------

// The status boxes of "< Post To >": accounts whose status letter in the category
// is "V", "P", "+", "Z", "-" (boxes 2 to 6).
struct PostToBoxes {
    bool students = false; // NonFamily Student Accounts
    bool families = false; // Family Accounts
    std::array<bool, 5> statuses{};
    bool selects(const QString& status) const;
};

enum class GlobalChargeMode { All, Class, Code }; // "P", "PC", "PCode"

struct GlobalCharge {
    GlobalChargeMode mode = GlobalChargeMode::All;
    int category = 0;
    QString categoryName; // for the clipboard's header: the nine-character name, trimmed
    QString kind;         // "T", "V" or a fixed amount
    Currency amount;      // the amount asked for a variable category
    int classNumber = 0;
    QString code;        // one character, case as typed
    QString description; // cut or padded to 16
    PostToBoxes boxes;
    bool familyPostOnce = true; // families in a class: once, or once per member in the class
};

// The amount of the charge for an account of the given tuition: the tuition for
// "T", the fixed amount, or the amount asked for "V".
Currency GlobalChargeAmount(const GlobalCharge& charge, Currency tuition);

// The charge to every selected account, in file order: students not in a family
// and not temporarily deleted, then families not temporarily deleted; the list
// of postings goes to the clipboard at the end.
GlobalRunResult PostGlobalCharge(AppContext& ctx, const GlobalCharge& charge);

// Families only in a variable category, once per member: every family with
// members that the class or code chosen selects (temporarily deleted ones left
// out), when its status box is ticked, gets the amount once per member number
// found.
GlobalRunResult PostChargePerMember(AppContext& ctx, const GlobalCharge& charge);

// The header of the clipboard's list of postings.
QString GlobalChargeListHeader(AppContext& ctx, const QString& categoryName);

// --- the late fee ------------------------------------------------------------------------

struct LateFee {
    int category = 0; // the LATE FEE category
    bool percent = false;
    Currency value; // the amount, or the percentage (1.5 = 1.5 %)
};
// The last category whose name holds "LATE FEE"; nullopt when there is none.
std::optional<LateFee> FindLateFee(const IncomeCategories& categories);
// "10.00" or "1.50% of the amount due".
QString LateFeeText(const LateFee& fee);
// The fee on an amount due: the fixed fee, or the amount times the rate (the
// percentage / 100 kept to four decimals) rounded to cents, halves up.
Currency LateFeeOn(const LateFee& fee, Currency due);
// "(" + characters 3 to 12 of the category's list line, trimmed, + ")".
QString LateFeeDescription(const QString& listLine);

// The fee to the LATE FEE category of every account (students not in a family,
// then families) that owes in lateCategory; with skipOwing an account that
// already owes a late fee is passed over; one with a late-fee credit always is.
GlobalRunResult PostLateFee(AppContext& ctx, const LateFee& fee, int lateCategory,
                            const QString& lateCategoryLine, bool skipOwing);

// --- taking back a global charge ---------------------------------------------------------

enum class LedgerAccounts { Both, Students, Families };

// The date as typed: ten characters and a date. Empty when it is accepted,
// else the refusal ("You did not enter a correct date.", "... date format.").
QString GlobalChargeDateProblem(const QString& text);
// The category as typed: the refusal, empty when it is accepted.
QString GlobalChargeCategoryProblem(const QString& text, const IncomeCategories& categories,
                                    int* category);

// In the accounts that owe in the category, every entry of that category and
// date is emptied (amount 0, "Posting Error") and its amount taken off the
// balance. progress hears each account's place (0 to the accounts looked at).
GlobalRunResult DeleteGlobalCharge(AppContext& ctx, const QDate& date, int category,
                                   LedgerAccounts accounts,
                                   const std::function<void(int done, int total)>& progress = {});

// --- global adjustments -------------------------------------------------------------------

// 1 students not in a family, 2 families, 3 students not in a family in the
// class, 4 families with a member in the class.
enum class AdjustOperation { Students = 1, Families = 2, StudentsInClass = 3, FamiliesInClass = 4 };

// The answer to "Enter the amount of the adjustment.": 1 to 9000, else nullopt.
std::optional<Currency> AdjustmentAmount(const QString& answer);
// How much of a reason the ledger keeps after "Adj ": what the reason's box takes.
inline constexpr int AdjustmentReasonLength = AccountLedgerEntry::DescriptionWidth - 4;
// "Adj " and the first AdjustmentReasonLength characters of the reason.
QString AdjustmentDescription(const QString& reason);

// Lowers the category's balance by amount in every account of the operation
// that owes in it (temporarily deleted students are passed over).
GlobalRunResult PostGlobalAdjustment(AppContext& ctx, AdjustOperation operation, int classNumber,
                                     int category, Currency amount, const QString& reason);

// --- shared ------------------------------------------------------------------------------------

// A class number as typed (leading number, rounded): 0 when it is not 1 to classCount.
int ClassNumberAnswer(const QString& answer, int classCount);

} // namespace bv
