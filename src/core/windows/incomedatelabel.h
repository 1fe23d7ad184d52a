#pragma once

#include "core/appcontext.h"

#include <QDate>
#include <QString>
#include <functional>

class QLabel;
class QObject;

namespace bv {

// The income date as the windows show it ("mmm dd yyyy").
QString incomeDateText(const QDate& date);
// True when no other date than today has been picked.
bool incomeDateIsToday(const AppContext& ctx);

// Runs update now and at every change of the income date, while owner lives.
// update gets the date and whether it is today.
void followIncomeDate(AppContext& ctx, QObject* owner,
                      std::function<void(const QDate& date, bool isToday)> update);

// The student and family windows' label: "Income Date = " and the date,
// emptied and hidden when the date is today.
void followIncomeDateOnRecordWindow(AppContext& ctx, QLabel* lblIncDate);
// The account ledger's and income categories' label: "Income Date", a line
// break and the date; empty when the date is today.
void followIncomeDateOnLedger(AppContext& ctx, QLabel* lblIncDate);

} // namespace bv
