#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// One registration date of StRD.dat (students) or FmRD.dat (families), keyed by
// number; the first record with the number counts.
struct RegistrationDateRecord {
    static constexpr int Length = 60;

    int16_t Number = 0;
    double RegistrationDate = 0; // 10 or less = no date
    // The single address of the older version; new records leave it blank.
    QString OldEMail;                      // 40
    QString Spare = QString(10, QChar(0)); // zero bytes in new records

    static RegistrationDateRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
