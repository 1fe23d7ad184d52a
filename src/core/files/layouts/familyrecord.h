#pragma once

#include "core/files/layouts/accountfields.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// One family of FAMILY.DAT: a household of up to five students billed as one account.
struct FamilyRecord {
    static constexpr int Length = 460;

    int16_t Number = 0;
    QString Name;        // 30, "Last, First"
    QString Address;     // 30
    QString City;        // 15
    QString State;       // 4
    QString PostalCode;  // 10
    QString MailingName; // 35
    QString Phone1;      // 12
    QString Phone2;      // 12
    QString Phone3;      // 12
    Currency Tuition;
    QString Misc;              // 60; first character "Z" = exempt from tuition recomputation
    int16_t MemberClasses = 0; // sum of the members' class counts
    double PrevStatementDate = 0;
    Currency PrevStatementAmount;
    // Slots 1..5 hold the member student numbers (0 = empty); 0 and 6 are written as 0.
    std::array<int16_t, 7> Members{};
    CategoryBalances Balances{};
    CategoryStatus Statuses;
    QString Flags; // 7; "1" in character 1 = card payment list, in 2 = temporarily deleted
    int16_t ClassMinutes = 0; // sum of the members' weekly class minutes

    static FamilyRecord decode(const QByteArray& bytes);
    // Only the account fields a bulk payment run checks (number, balances,
    // statuses, flags); the others are left empty.
    static FamilyRecord decodeAccount(const QByteArray& bytes);
    QByteArray encode() const;
    // Where a record's bytes hold a date field no date was ever stored as
    // (bytes that were never a family record); -1 when they may be one.
    static int unstorableDateAt(const QByteArray& bytes);
    // How many characters the record keeps of one of its text fields.
    static int textWidth(QString FamilyRecord::*field);
};

} // namespace bv
