#include "recital/recitalreports.h"

#include "core/values/legacy.h"

namespace bv::recital {

QStringList AllDancesListLines(const QString& caption, const QList<DanceRecord>& dances) {
    QStringList lines{caption + QLatin1Char(' '), QStringLiteral(" ")};
    for (int d = 1; d <= dances.size(); ++d)
        lines << QString(5, QLatin1Char(' ')) + QString::number(d) + QLatin1Char(' ') +
                     legacy::padTo(dances[d - 1].DanceName, 25);
    return lines;
}

} // namespace bv::recital
