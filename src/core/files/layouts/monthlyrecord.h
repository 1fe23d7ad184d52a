#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// One month of MonthlyRecord.dat; the record number is the month (1..12).
struct MonthlyRecord {
    static constexpr int Length = 8;

    int16_t ActiveStudents = 0;
    // Bytes 2..7: nothing reads them; kept as found so a rewrite changes only the count.
    QString Spare = QString(6, QChar(0));

    static MonthlyRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
