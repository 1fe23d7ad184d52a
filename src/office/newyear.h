#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace bv {

// --- making a year -----------------------------------------------------------------------

// The year's folder built whole: a temporary folder in DataRoot with the five
// location folders and their starting category files, then renamed to the
// year in one step. False: nothing is left behind; failedPath names the file
// or folder that failed and error says why.
bool BuildYearFolder(const QString& dataRoot, const QString& year, QString* failedPath,
                     QString* error);

// "&Make the New Year" up to the listing of the year: the name asked and
// checked, the year built, listed and the settings saved with location 1.
// Made: the caller reopens the record windows and says so (NewYearMadeMessage).
enum class YearMaking { Nothing, Made, Failed };
struct MadeYear {
    YearMaking outcome = YearMaking::Nothing;
    QString name;
};
MadeYear MakeNewYear(AppContext& ctx);
void NewYearMadeMessage(AppContext& ctx, const QString& name);

// --- the years of a transfer -------------------------------------------------------------

struct TransferYears {
    QString from; // as listed
    QString to;
    QString oldFolder; // the current location's folder in each year
    QString newFolder;
};
// Asks the old and the new year ("transfer some files" / "transfer balances")
// and checks them; every refusal is said. nullopt when refused or left empty;
// refused is set when a refusal was shown (the window resets itself then).
std::optional<TransferYears> AskTransferYears(AppContext& ctx, const QString& what,
                                              bool* refused, QString* fromShown = nullptr);

// --- the data options --------------------------------------------------------------------

struct TransferChoices {
    bool keepTuition = false;
    bool skipTemporarilyDeleted = false;
    bool keepMeasurements = false;
    bool keepComments = false;
};
// A record as an option carries it into the new year (options 1, 4, 5, 6).
StudentRecord CarriedStudent(StudentRecord r, int option, const TransferChoices& choices);
FamilyRecord CarriedFamily(FamilyRecord r, int option, const TransferChoices& choices);

// One file an option writes: its path in the new year and its whole contents.
struct OptionFile {
    QString path;
    QByteArray contents;
};
// The files of option 1, 2, 3, 4, 6 or 7, read from the old year (option 5:
// OptionFiveFiles). Files the option copies are made empty in the old year
// first where the option says so. nullopt after a file could not be read,
// said naming it.
std::optional<QList<OptionFile>> OptionFiles(AppContext& ctx, const TransferYears& years,
                                             int option, const TransferChoices& choices);

// Option 5: the old student file's records in its own name order, and the
// new STUDENTS.DAT of the records accepted, in the order accepted.
struct OldStudents {
    QList<StudentRecord> records;   // record order
    std::vector<int> byName;        // positions 1..n in name order; element 0 unused
};
std::optional<OldStudents> ReadOldStudents(AppContext& ctx, const TransferYears& years);
QList<OptionFile> OptionFiveFiles(const TransferYears& years, const QList<StudentRecord>& accepted,
                                  const TransferChoices& choices);

// Puts an option's files in place together: a STUDENTS.DAT, FAMILY.DAT or
// CLASS.DAT that already holds records is replaced only after a question;
// then every file is replaced whole through one posting, so that a failure
// leaves the new year as it was before the option (said naming the option
// and the file).
enum class OptionWriting { Written, Declined, Failed };
OptionWriting PutOptionFiles(AppContext& ctx, int option, const QList<OptionFile>& files);

// The questions an option asks before its confirmation, each setting its
// choice; false when the user stopped (option 5's note cancelled).
bool AskOptionQuestions(AppContext& ctx, int option, const QString& fromYear,
                        TransferChoices& choices);
// The confirmation of an option, before its closing question.
QString OptionConfirmationText(int option, const TransferYears& years, int location,
                               const TransferChoices& choices);

// One option run whole: a beep, its questions, its confirmation, the work and
// "Option n transfer completed.". Stopped: the user declined (the run ends);
// Failed: a file could not be read or written (said).
enum class OptionRun { Done, Stopped, Failed };
struct OptionHooks {
    std::function<void()> beforeSelecting; // option 5, before its first student
};
OptionRun RunTransferOption(AppContext& ctx, const TransferYears& years, int option,
                            TransferChoices& choices, const OptionHooks& hooks = {});

// --- balances ----------------------------------------------------------------------------

struct AccountTotal {
    int number = 0;
    Currency total;
};
struct OldBalances {
    QList<AccountTotal> accounts; // students: total not zero; families: above zero
    QList<AccountTotal> inCredit; // families below zero: never carried, but named in the results
    QList<int> damaged;           // accounts whose total passes the range of Currency
    Currency sum;
};
// The totals of the old year's students (family false) or families: the exact
// sum of the 21 balances of each record.
std::optional<OldBalances> ReadOldBalances(AppContext& ctx, const TransferYears& years,
                                           bool family);
// The sum of the 21 balances; nullopt when it passes the range of Currency.
std::optional<Currency> BalanceTotal(const CategoryBalances& balances);

// Carries the listed totals into one category of the new year's records of the
// same numbers, each with its ledger's record 1, through one posting (a
// failure puts everything back and says so). Only a clean account is carried:
// its ledger in the new year is empty or holds only a "PrevBal Transfer" at
// record 1, and its only balance is that entry's amount in that entry's
// category. The others, and old accounts missing from the new year, are listed.
struct BalanceCarrying {
    bool ok = false;
    int carried = 0;
    QList<AccountTotal> notClean;
    QList<AccountTotal> notInNewYear;
};
BalanceCarrying CarryBalances(AppContext& ctx, const TransferYears& years, bool family,
                              int category, const OldBalances& old, const QDate& today);
// The text of "Transfer Results".
QString TransferResultsText(const BalanceCarrying& carrying, const OldBalances& old, bool family);
// "Transfer &Balances from the Old Year" after the years: the student phase,
// then the family phase, each with its questions and results.
void TransferBalances(AppContext& ctx, const TransferYears& years);

} // namespace bv
