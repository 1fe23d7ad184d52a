#pragma once

#include <QByteArray>
#include <QString>

namespace bv {

// One dated note of Reminder.DAT; only the month and day of the date matter.
struct ReminderRecord {
    static constexpr int Length = 70;

    double Date = 0;
    QString Message; // 62

    static ReminderRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
