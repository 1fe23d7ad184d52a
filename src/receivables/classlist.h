#pragma once

#include "core/appcontext.h"
#include "core/printsupport.h"
#include "receivables/masterlist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The receivables of a class: the students enrolled in it who owe something
// in the checked categories. A family is shown once per run, through the
// first of its members met; later members show their own balances.
namespace bv {

struct ClassARAccount {
    QChar kind;           // 'F': the family's balances, 'S': the student's own
    int studentNumber = 0;
    QString storedName;   // the student's name
    QString header;       // 54 characters: "S-"/"F-" number, name, code, phone 1
    QList<MasterAREntry> entries;
    Currency total;
};

struct ClassARList {
    int classNumber = 0;
    QString description; // " 3 Mon  3:00P- 4:00  Tap 2 ..." (number, day, time, description, teacher)
    QList<ClassARAccount> accounts; // with at least one balance, in name order
    Currency total;
};

// " 3 " + day (4), time (14), description (14) and a blank, teacher (18): the
// class as the printed and filed lists name it. A class not on file gets its number alone.
QString ClassARDescription(const QList<ClassRecord>& classes, int classNumber);

// The lists of the given classes in their order, from one walk of the
// students in name order and the family records each read once. A member whose
// family is not on file gets the family lookup's message and is left out; an
// amount that would overflow a total is reported naming the account and left
// out. Credit balances are always listed.
QList<ClassARList> BuildClassARLists(AppContext& ctx, const QList<int>& classNumbers,
                                     const CategoryChecks& checked);

// The screen balance text: a blank, then "<n> <#,##0.00 in 8>; " per category.
QString ClassARBalanceText(const QList<MasterAREntry>& entries);
// The list lines of the accounts (" S-" and the student number, whoever's balances).
QStringList ClassARScreenLines(const ClassARList& list);
// "<count> Accounts in Class <n> Owe a Total of <amount>".
QString ClassARDoneText(const ClassARList& list);
// The balance lines of an account and, with more than one, its total line
// (the total line without the four columns the lists set it further in).
QStringList ClassARLines(const ClassARAccount& account, const ReceivableCategories& categories);

// One class's printout on a started job: its accounts with the paging rule, the
// class total and the categories line, then the footer. False when it was
// not printed or written (said).
bool PrintClassARList(AppContext& ctx, PrintSupport& print, const ClassARList& list,
                      const ReceivableCategories& categories, const CategoryChecks& checked,
                      bool blankLineBetween);

// Each list as its own document of one series, titled "AR List - Class " and
// the description; false when there was nothing to print on or a list was not
// printed or written (already said).
bool PrintClassARLists(AppContext& ctx, PrintSupport& print, const QList<ClassARList>& lists,
                       const ReceivableCategories& categories, const CategoryChecks& checked,
                       bool blankLineBetween);

// "AR List - Class <n>.txt" as its bytes (CR LF lines).
QByteArray ClassARFileBytes(AppContext& ctx, const ClassARList& list,
                            const ReceivableCategories& categories, const CategoryChecks& checked);
QString ClassARFilePath(const ProgramState& state, int classNumber);

} // namespace bv
