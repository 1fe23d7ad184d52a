#pragma once

#include "core/files/layouts/accountfields.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// One contact of the names file, in NonStuds.DAT of the NonStud folder.
struct NonStudRecord {
    static constexpr int Length = 600;
    static constexpr int CarriedNumberCount = 16;
    static constexpr int CategorySlots = 21; // index 0 unused, 1..20 as in a student record
    static constexpr int EMailWidth = 52;

    int16_t Number = 0;
    QString Name;       // 30, last name first
    QString Address;    // 30
    QString City;       // 15
    QString State;      // 4
    QString PostalCode; // 10
    QString Guardian;   // 30
    QString HomePhone;  // 12
    QString WorkPhone;  // 12
    QString Phone3;     // 12
    double BirthDate = 0;
    QString Age;   // 2
    QString Grade; // 2
    double DateEntered = 0;
    int16_t FamilyNumber = 0;
    QString Codes;       // 4
    QString YearEntered; // 4
    QString Comments;    // 64
    std::array<int16_t, CarriedNumberCount> CarriedNumbers{};
    QString EMail; // EMailWidth
    CategoryBalances Balances{};
    CategoryStatus Statuses;
    QString Spare; // 76

    static NonStudRecord decode(const QByteArray& bytes);
    // Where a record's bytes hold a date field no date was ever stored as
    // (bytes that were never a contact); -1 when they may be one.
    static int unstorableDateAt(const QByteArray& bytes);
    // How many characters the record keeps of one of its text fields.
    static int textWidth(QString NonStudRecord::*field);
    QByteArray encode() const;
};

} // namespace bv
