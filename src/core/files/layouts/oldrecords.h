#pragma once

#include "core/files/keptbytes.h"
#include "core/files/layouts/accountfields.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// Layouts of the older version's files, read once when a data folder is converted.
namespace bv {

// One student of the older STUDENT.DAT.
struct OldStudentRecord {
    static constexpr int Length = 530;

    int16_t Number = 0;
    QString Name;       // 30
    QString Address;    // 30
    QString City;       // 15
    QString State;      // 4
    QString PostalCode; // 10
    QString Guardian;   // 30
    QString Phone1;     // 12
    QString Phone2;     // 12
    QString Phone3;     // 12
    double BirthDate = 0;
    QString Age;   // 2
    QString Grade; // 2
    Currency Tuition;
    int16_t FamilyNumber = 0;
    QString Codes; // 4
    QString Year;  // 4
    QString Misc;  // 64
    double PrevStatementDate = 0;
    Currency PrevStatementAmount;
    std::array<int16_t, 16> Classes{};   // slot 0 = number of classes
    std::array<QString, 9> Measurements; // 4 each
    CategoryBalances Balances{};
    CategoryStatus Statuses;
    QString Flags; // 6

    static OldStudentRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

// One income transaction of the older 230-byte TRANS.DAT.
struct OldTransactionRecord {
    static constexpr int Length = 230;
    static constexpr int ApportionSlots = 16;

    double TransDate = 0;
    int16_t AccountRef = 0;
    QString Reference; // 16
    Currency TotalPaid;
    int16_t Category = 0;
    Currency Amount;
    Currency Tax;
    QString Memo; // 12
    int16_t Method = 0;
    std::array<int16_t, ApportionSlots> ApportionClass{};
    std::array<Currency, ApportionSlots> ApportionAmount{};
    QString Spare; // 4
    codec::KeptBytes keptBytes; // as in TransactionRecord

    static OldTransactionRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

// One contact of the older names file NonStud.Dat: the first 524 bytes are laid
// out as in the current names file, then a 6-character field.
struct OldNonStudRecord {
    static constexpr int Length = 530;

    int16_t Number = 0;
    QString Name;       // 30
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
    std::array<int16_t, 16> CarriedNumbers{};
    QString EMail; // 52
    CategoryBalances Balances{};
    CategoryStatus Statuses;
    QString Spare; // 6

    static OldNonStudRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
