#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace bv {

// The ten-minute rows of the weekly timetable, 8:00 AM to 11:50 PM.
inline constexpr int CalendarRows = 96;
// The first page holds rows 1..54 (8 AM to 4:50 PM), the second the rest.
inline constexpr int CalendarFirstPageRows = 54;

// CALENDAR.DAT of the data folder: 96 row keys ("080" .. "235") then 96 labels.
struct Calendar {
    QStringList keys;
    QStringList labels;
};
QString CalendarFilePath(const ProgramState& state);
// The keys and labels of CALENDAR.DAT; a missing file or one with fewer than
// 192 entries is said in a box naming the file, and nullopt then.
std::optional<Calendar> LoadCalendar(AppContext& ctx);

// The key of the end of a class time: "9:00A-10:15" gives "101", "6:15P-7:45"
// "194". An end at midnight or later gives "240" and above, past every row.
QString ClassTimeKey(const QString& time);

// The timetable of one studio: seven day columns of 96 cells of 12 characters.
using ScheduleColumn = std::array<QString, CalendarRows>;
using ScheduleGrid = std::array<ScheduleColumn, 7>;
// The cell under a class's teacher down to its end row.
QString ScheduleContinuationCell();
// studioKey: the room code of two characters ("1 ", "12"). Each class of that
// room is placed in its day's column from its start row: the description, the
// teacher, then continuation cells up to the first row whose key is at or after
// its end key. Classes of higher numbers overwrite earlier ones where they overlap.
ScheduleGrid BuildWeeklySchedule(const QList<ClassRecord>& classes, const Calendar& calendar,
                                 const QString& studioKey);
// The room code as the printout keys it: one blank added to a one-character code.
QString ScheduleStudioKey(const QString& roomCode);

// The printed timetable of the room in HandOverText, on two pages. MsgAnswer is
// left at 2 when the copies or font question was cancelled. False when nothing
// was printed.
bool PrintWeeklySchedule(AppContext& ctx, const Calendar& calendar);

} // namespace bv
