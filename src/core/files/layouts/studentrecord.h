#pragma once

#include "core/files/layouts/accountfields.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// One student of STUDENTS.DAT. The record position is not the student number.
struct StudentRecord {
    static constexpr int Length = 600;
    // Where Classes starts in the record: passes that only need the enrolment read it there.
    static constexpr int ClassesOffset = 267;
    static constexpr int ClassMinutesOffset = 548;
    static constexpr int CodesOffset = 179; // the 4 bytes of Codes

    int16_t Number = 0;
    QString Name;       // 30, "Last, First"
    QString Address;    // 30
    QString City;       // 15
    QString State;      // 4
    QString PostalCode; // 10
    QString Guardian;   // 30
    QString Phone1;     // 12
    QString Phone2;     // 12
    QString Phone3;     // 12
    double BirthDate = 0;
    QString Age;   // 2, as text
    QString Grade; // 2
    Currency Tuition;
    int16_t FamilyNumber = 0; // 0 or less = not in a family
    QString Codes;            // 4; first letter "t" = temporarily deleted
    QString Year;             // 4, year of registration
    QString Misc;             // 64
    double PrevStatementDate = 0;
    Currency PrevStatementAmount;
    ClassEnrolment Classes{};
    // bust, waist, hips, inseam, outseam, girth, height, size, misc; 4 each
    std::array<QString, 9> Measurements;
    CategoryBalances Balances{};
    CategoryStatus Statuses;
    QString Flags; // 4; character 1 "1" = on the automatic card payment list
    int16_t ClassMinutes = 0;
    QString Spare; // 50

    static StudentRecord decode(const QByteArray& bytes);
    // Only the account fields a bulk payment run checks (number, codes,
    // balances, statuses, flags); the others are left empty.
    static StudentRecord decodeAccount(const QByteArray& bytes);
    // Fields read straight from a record image, for passes that need no more.
    static ClassEnrolment classesIn(const QByteArray& bytes);
    static int16_t classMinutesIn(const QByteArray& bytes);
    QByteArray encode() const;
    // Where a record's bytes hold a date field no date was ever stored as
    // (bytes that were never a student record); -1 when they may be one.
    static int unstorableDateAt(const QByteArray& bytes);
    // How many characters the record keeps of one of its text fields.
    static int textWidth(QString StudentRecord::*field);
};

} // namespace bv
