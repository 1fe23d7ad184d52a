#pragma once

#include "core/appcontext.h"

#include <QDate>
#include <QString>

// The statement settings: due date, statement date, please-return line and
// previous-statement line. The return address is Address7.dat (core/data).
namespace bv {

// A typed date as the settings take it: in DateFormat when the text reads as
// a date, else the text itself.
QString FormatTypedDate(const ProgramState& state, const QString& typed);

// A typed due date or statement date is taken only when it has more than 9
// characters and reads as a date.
enum class TypedDate { Accepted, TooShort, NotADate };
TypedDate CheckTypedDate(const QString& typed);

// Today in DateFormat: the statement date when none is set.
QString TodayStatementDate(AppContext& ctx);
// The statement date as a date; today when the text is no date.
QDate StatementDay(AppContext& ctx);

// Slot 9 of BVWStud.ini and PleaseReturnOn; the file is saved at once.
// False when the save failed (already reported).
bool SetPleaseReturn(AppContext& ctx, bool on);

} // namespace bv
