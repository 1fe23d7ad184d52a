#pragma once

#include "core/appcontext.h"
#include "core/printsupport.h"
#include "receivables/statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <unordered_set>

// The statement runs: the message list, the run's choices and summary, and
// the walks over the accounts that print one statement each.
namespace bv {

// --- the statement messages (StatementMessage.txt in the data folder) ---------------------

inline constexpr int StatementMessageLimit = 130;
extern const std::array<const char*, 5> DefaultStatementMessages;

QString StatementMessageFilePath(const ProgramState& state);
// The messages in file order; a missing file is made empty. A file that
// cannot be read or made is reported (nothing listed).
QStringList ReadStatementMessages(AppContext& ctx);
// Appends the message as a quoted item; false after reporting a failure.
bool AppendStatementMessage(AppContext& ctx, const QString& message);
// The file made again with the five default messages only.
bool ResetStatementMessages(AppContext& ctx);
// A double quote would end the file's quoted item early: it becomes a single quote.
QString StoredMessageText(const QString& typed);

struct StatementMessageLines {
    QString line1;
    QString line2;
};
// The two printed lines of a message of at most 130 characters: 65 characters
// or fewer on one line; a longer one cut at its last blank at or before
// position 65, or after position 65 when there is none.
StatementMessageLines SplitStatementMessage(const QString& text);

// --- the run's settings ------------------------------------------------------------------

// Option slot 15: statements skip accounts with an e-mail address (11 or 21)
// or include them (10 or 20); other values say neither.
bool StatementsSkipEMail(const ProgramState& state);
bool StatementsIncludeEMail(const ProgramState& state);
inline const QString StatementSkipNote =
    QStringLiteral("(Brelvano will skip accounts with an E-Mail Address.)");

// What a run prints, as the options panel and the menus chose it.
struct StatementRunChoice {
    QString mode;                // "AS", "BC", "YS", "CL"
    bool students = false;       // chkBox(0)
    bool families = false;       // chkBox(1)
    bool creditBalance = false;  // chkBox(4)
    bool rangeOn = false;        // "From ... to ..." in force
    QString rangeFrom;
    QString rangeTo;
    QString code;                // mode "BC"
    int selectedClassNumber = 0; // SelectedClassNumber
};

// The "Ok to Print?" lines before a run.
QString StatementRunSummary(const ProgramState& state, const StatementRunChoice& choice,
                            const QString& skipNote);

// --- the run -----------------------------------------------------------------------------

// One run of statements on one print support: every account is billed at most
// once, and a statement that cannot be printed stops the run.
class StatementRun {
public:
    StatementRun(AppContext& ctx, PrintSupport& print, const StatementOptions& options,
                 Currency& totalBilled);

    // Called with the position in the run (students 1.., families after them).
    std::function<void(int)> progress;
    // The accounts skipped for their e-mail address (read once per run).
    void SkipEMailAccounts();

    // Non-family students (box 0) and families (box 1) by the choice.
    // False when the run was stopped.
    bool RunAccounts(const StatementRunChoice& choice);
    // The accounts of the classes, in the given order: a family member bills
    // the family once; a student outside a family is billed once.
    bool RunClasses(const QList<int>& classNumbers);
    // One account; Stopped when nothing could be printed.
    StatementOutcome Print(QChar kind, int position, Currency balance);

    int Printed() const { return printed_; }

private:
    // The sum of the checked balances and whether one was not zero; nullopt
    // after the data-problem box for a damaged amount.
    struct Qualifying {
        Currency balance;
        bool found = false;
    };
    std::optional<Qualifying> checkedBalances(const std::array<Currency, 21>& balances,
                                              const QString& name);
    // "Yes", "No" or "Cancel" (with a beep) to "Print A Statement for . . .".
    platform::Answer askYouSelect(const QString& name, Currency balance);

    AppContext& ctx_;
    PrintSupport& print_;
    const StatementOptions options_; // its own copy: the caller's may be a temporary
    Currency& totalBilled_;
    std::unordered_set<int> skipStudents_;
    std::unordered_set<int> skipFamilies_;
    int printed_ = 0;
};

// The account of a one-account statement, from its typed number.
struct OneStatementAccount {
    int position = 0;
    int number = 0;
    QString name;     // as stored
    Currency balance; // the checked categories' sum
    bool hasBalance = false; // a checked category is not 0
};
// The lookup's message when not on file, "This is a Family Student." for a
// family member, a damaged amount's box: nullopt. The record is in StudentRec
// or FamilyRec.
std::optional<OneStatementAccount> FindOneStatementAccount(AppContext& ctx,
                                                           const CategoryChecks& checked,
                                                           QChar kind, const QString& typedNumber);

// The one-account statement (modes "OS" and "OF") after its number was typed:
// the lookup's message when not on file, "This is a Family Student." for a
// family member, else the statement when a checked category has a balance.
void StatementForOneAccount(AppContext& ctx, PrintSupport& print, const StatementOptions& options,
                            QChar kind, const QString& typedNumber, Currency& totalBilled);

} // namespace bv
