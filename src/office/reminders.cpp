/*
 * Turns typed text into a date or an alarm time, and both back into the fixed English text the
 * user sees. Nothing is kept between calls: today's date and the current time come in as
 * arguments, and the caller holds the results.
 */
#include "office/reminders.h"

#include "core/values/legacy.h"

#include <QRegularExpression>

namespace bv {

QString ReminderDateText(const QDate& date) {
    return legacy::formatDate(date, QStringLiteral("mmm dd yyyy"));
}

ReminderDateLeave LeaveReminderDate(const QString& typed, const QDate& today, bool adding) {
    if (adding && typed.isEmpty())
        return {ReminderDateLeave::Kind::Untyped, ReminderDateText(today)};
    // The length is tested before the parse, so "1/2/2026" with its 8 characters ends here,
    // whatever date it may mean.
    if (typed.size() <= 9)
        return {ReminderDateLeave::Kind::TooShort, ReminderDateText(today)};
    if (const auto d = legacy::parseDate(typed))
        return {ReminderDateLeave::Kind::Shown, ReminderDateText(*d)};
    return {ReminderDateLeave::Kind::NotADate, ReminderDateText(today)};
}

std::optional<QTime> ParseAlarmTime(const QString& answer) {
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\s*([AaPp])\\.?[Mm]?\\.?)?$"));
    const auto m = form.match(answer.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 % 12 is 0, so 12:05 AM becomes 0:05 and 12:05 PM stays 12:05, while 2:05 PM becomes
        // 14:05.
        hour = hour % 12 + (half == QLatin1String("P") ? 12 : 0);
    }
    // The pattern checks only the number of digits; 24:00 or 10:75 passes it and is turned down
    // here as an invalid QTime.
    const QTime t(hour, minute, second);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QString AlarmTimeText(const QTime& time) {
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString AlarmSetText(const QTime& time) {
    return QStringLiteral(" Alarm Time Set for ") + AlarmTimeText(time) + QLatin1Char(' ');
}

bool AlarmDue(const QTime& alarm, const QTime& now) {
    // An invalid time means that no alarm is set. The answer stays true until midnight, so the
    // caller must clear the alarm to stop it ringing.
    return alarm.isValid() && now >= alarm;
}

QString AlarmRingText(const QTime& now) {
    const int h12 = now.hour() % 12 == 0 ? 12 : now.hour() % 12;
    return QStringLiteral("* * *  Greetings!  It is now %1:%2%3.  * * *")
        .arg(h12)
        .arg(now.minute(), 2, 10, QLatin1Char('0'))
        .arg(now.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'));
}

} // namespace bv
