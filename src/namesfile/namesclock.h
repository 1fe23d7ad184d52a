#pragma once

#include <QString>
#include <QTime>

namespace bv {

// The time as the names-file windows show it: "3:05p", "12:00a".
inline QString ClockText(const QTime& t) {
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(h) + QLatin1Char(':') +
           QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) +
           (t.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p'));
}

} // namespace bv
