#pragma once

#include "core/appcontext.h"
#include "core/printsupport.h"
#include "receivables/masterlist.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The accounts with a credit balance: every category, or the one asked for,
// on screen, on paper, on the clipboard or in "Credit Balance List.txt". The
// accounts come from BuildCreditBalanceList in the master list's order and layout.
namespace bv {

// The title of the report and of its clipboard copy: "... - All Categories"
// (category 0) or "... for " and the category's name without trailing blanks.
QString CreditReportTitle(int category, const ReceivableCategories& categories);
// The screen list's title: "Accounts with A Credit Balance" (with " for " and the name for one category).
QString CreditListTitle(int category, const ReceivableCategories& categories);
// The screen lines: the master list's balance text for every category; for
// one category a blank, a blank, the amount "#,##0.00" and "; ".
QStringList CreditScreenLines(const MasterARList& list, int category);
// The total label of the display (level 2 only).
QString CreditTotalLabel(const MasterARList& list, int category);

// The printout on a started job: "Student Accounts", the students, "Family
// Accounts", the families, the total at level 2, then the footer. False when
// it was not printed or written (said).
bool PrintCreditBalanceList(AppContext& ctx, PrintSupport& print, const MasterARList& list,
                            const ReceivableCategories& categories, int category,
                            bool blankLineBetween);

// "Credit Balance List.txt" of every category as its bytes (CR LF lines).
QByteArray CreditFileBytes(AppContext& ctx, const MasterARList& list,
                           const ReceivableCategories& categories);
QString CreditFilePath(const ProgramState& state);

// The clipboard copy: the title, " as of - " and the date, a line feed and a
// carriage return, then each line followed by a carriage return.
QString CreditClipboardText(AppContext& ctx, const QString& title, const QStringList& lines);

} // namespace bv
