#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// The reminder window's date box and the main window's alarm clock. Dates and
// times are read only in the fixed English forms, never by the machine's settings.
namespace bv {

// What leaving the reminder's date box makes of its text.
struct ReminderDateLeave {
    enum class Kind {
        Shown,    // a date: shown again as "mmm dd yyyy"
        NotADate, // a beep; today's date takes its place
        TooShort, // 9 characters or fewer: the data-entry box, today, the focus back
        Untyped,  // a new reminder's empty box, a date nobody typed: today, nothing said
    };
    Kind kind;
    QString text; // what the box shows afterwards
};
// `adding`: the reminder is a new one, not yet saved.
ReminderDateLeave LeaveReminderDate(const QString& typed, const QDate& today, bool adding = false);
// "Dec 25 2026", the date form the window shows.
QString ReminderDateText(const QDate& date);

// The alarm answer: "14:05", "14:05:30", "2:05 PM", "2:05:30 pm". A date,
// alone or with a time, is not a time of day.
std::optional<QTime> ParseAlarmTime(const QString& answer);
// The alarm time as the label and the question show it: "2:05:00 PM".
QString AlarmTimeText(const QTime& time);
// " Alarm Time Set for 2:05:00 PM ".
QString AlarmSetText(const QTime& time);
// The tick rings a set alarm once the time of day has reached it.
bool AlarmDue(const QTime& alarm, const QTime& now);
// "* * *  Greetings!  It is now 2:05p.  * * *"
QString AlarmRingText(const QTime& now);

} // namespace bv
