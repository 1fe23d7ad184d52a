#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "income/otheryears.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <set>
#include <unordered_map>

// What one student or family paid in chosen categories during a calendar
// year, gathered from one or two year folders, shown on screen or printed as
// an official tax receipt. Only reads.
namespace bv {

class PrintSupport;

// The account categories as the receipts use them.
struct ReceiptCategories {
    std::array<QString, 21> names{};    // 1..20: characters 4..12 of each name line
    std::array<QString, 21> captions{}; // 1..20: the first 13 characters (the check boxes)
    std::array<bool, 21> tuition{};     // kind "T"
    std::array<bool, 21> inUse{};       // a name beginning with "--" is not
};
ReceiptCategories ReadReceiptCategories(const ProgramState& state);

// What a run collects: the calendar year (compared as text with the year of
// each transaction's date) and the checked categories.
struct ReceiptRequest {
    QString calendarYear;
    ReceiptCategories categories;
    std::array<bool, 21> checked{};
    QString returnLine1, returnLine2; // Address7.dat, 34 characters each
};

// The payments of the calendar year in one TRANS.DAT by account reference
// (student number, negated family number) and category 1..20; the file is read
// once for any number of accounts.
class YearPayments {
public:
    using Sums = std::array<Currency, 21>;
    void add(const TransactionRecord& t);
    const Sums* of(int accountRef) const;

private:
    std::unordered_map<int, Sums> sums_;
};
YearPayments ReadYearPayments(const QString& folder, const QString& calendarYear,
                              FolderReads& reads);

// One account's receipt.
struct ReceiptSums {
    Currency tuition;                  // every checked "T" category together
    std::array<Currency, 21> sums{};   // the other checked categories
    QList<int> listed;                 // checked, not tuition, sum above zero, in order
    Currency total;                    // tuition plus the listed sums
};
// The account's payments from each folder given (a folder counts once).
ReceiptSums CollectReceipt(const ReceiptRequest& request,
                           const QList<const YearPayments*>& folders, int accountRef);

// The folders of one operation, each TRANS.DAT read once: the current year's
// and, for two folders, Year 2's with the numbers its student or family file
// carries (an account not there gets nothing from it).
struct ReceiptFolders {
    YearPayments current;
    bool twoFolders = false;
    YearPayments second;
    std::set<int> secondNumbers;
    QString year2Read; // Year 2 when its folder was read, else empty
    FolderReads reads;
};
ReceiptFolders ReadReceiptFolders(const ProgramState& state, const ReceiptRequest& request,
                                  const QString& year2, bool families);
// A student's (family false) or family's receipt from the folders.
ReceiptSums CollectAccount(const ReceiptRequest& request, const ReceiptFolders& folders,
                           int number, bool family);

// The receipt's amounts: the currency format right-aligned in nine characters.
QString ReceiptAmount(Currency amount);

// The on-screen receipt, one list line each; `name` already first-name-first;
// `year2` the second year read, empty when only the current folder was.
QStringList ReceiptDisplayLines(const ReceiptRequest& request, const QString& name,
                                const ReceiptSums& sums, const QString& currentYear,
                                const QString& year2);

// --- the entries of the receipts window --------------------------------------------------

enum class ReceiptBox { None, HowManyYears, WhatYear, Year2 };
struct ReceiptEntries {
    QString year1, howManyYears, year2, whatYear;
    bool anyChecked = false;
};
struct ReceiptEntryProblem {
    QString text;
    ReceiptBox emptied = ReceiptBox::None;
};
// Checks 1 to 6, in order; the first that fails.
std::optional<ReceiptEntryProblem> CheckReceiptEntries(const ProgramState& state,
                                                       const ReceiptEntries& entries);
// Checks 8 and 9 (Year 2 against the year list and against Year 1).
std::optional<ReceiptEntryProblem> CheckReceiptYear2(const ProgramState& state,
                                                     const ReceiptEntries& entries);
// Check 3's refusal, also given by the two-folder items while one folder is chosen.
QString Year2MissingText(const ProgramState& state);
// The entries name more than one folder.
bool ReceiptTwoFolders(const QString& howManyYears);

// --- the official tax receipt ----------------------------------------------------------

struct ReceiptMember {
    QString name; // first-name-first
    double birthDate = 0;
};
struct OfficialReceipt {
    bool family = false;
    int number = 0;
    QString name;        // student: first-name-first; family: the trimmed mailing name
    QString guardian;    // as stored, 30
    double birthDate = 0;
    QString mailingName; // as stored, 35
    QList<ReceiptMember> members;
    ReceiptSums sums;
    bool twoFolders = false;   // gathered from two year folders
    bool compiledLine = false; // "(Compiled from Academic Years ...)"
};
QString OfficialReceiptTitle(const QString& calendarYear);
// "Student No. 57  -  Jo Smith", "Family No. 45  -  The Bakers".
QString OfficialReceiptHeading(const OfficialReceipt& receipt);

// The receipt's account from the current year's files, without disturbing the
// shared record buffers. A family's members are all found first: a member
// whose record is gone gives the two messages and nothing. Students and
// families not found give nothing, without a message (the caller has looked).
std::optional<OfficialReceipt> StudentReceiptAccount(AppContext& ctx, int position);
std::optional<OfficialReceipt> FamilyReceiptAccount(AppContext& ctx, int position);

// One receipt as its own document; `year2` the second year read, for the
// "Compiled from" line. False when nothing could be printed.
bool PrintOfficialReceipt(AppContext& ctx, PrintSupport& print, const ReceiptRequest& request,
                          const OfficialReceipt& receipt, const QString& year2);

// A receipt for every non-family student and then every family (in name
// order), or for one of the two; `year2` empty reads the current folder only.
// The busy window's bar counts the receipts printed. Stops when nothing can
// be printed or a family's member is gone; what was printed stays. The box of
// what was not read comes before the first receipt; the caller says the
// operation is complete when this is true, false when the run stopped (a
// receipt not printed or written, a member gone).
enum class ReceiptAccounts { StudentsAndFamilies, Students, Families };
bool PrintReceiptRun(AppContext& ctx, const ReceiptRequest& request, ReceiptAccounts accounts,
                     const QString& year2);
// The same run from folders the caller has read already (and said what was
// not read), so that a question before it can name only the years read.
bool PrintReceiptRun(AppContext& ctx, const ReceiptRequest& request, ReceiptAccounts accounts,
                     const ReceiptFolders& folders);

} // namespace bv
