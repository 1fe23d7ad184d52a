#pragma once

#include "core/files/keptbytes.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// One income transaction of TRANS.DAT; the record number is the transaction number.
struct TransactionRecord {
    static constexpr int Length = 330;
    static constexpr int ApportionSlots = 26; // slot 0 unused, 1..25 classes

    double TransDate = 0;
    int16_t AccountRef = 0; // student number, negated family number, or 0
    QString Reference;      // 16
    Currency TotalPaid;
    int16_t Category = 0; // 1..20 income, 21..30 non-student, 0 void
    Currency Amount;      // tax included
    Currency Tax;
    QString Memo;       // 12
    int16_t Method = 0; // payment method code
    std::array<int16_t, ApportionSlots> ApportionClass{};
    std::array<Currency, ApportionSlots> ApportionAmount{};
    // Nothing sets it: new records hold zero bytes, converted ones keep what they had.
    QString Spare = QString(4, QChar(0));
    // Reference or memo bytes read as blanks (zero bytes), kept while unchanged.
    codec::KeptBytes keptBytes;

    static TransactionRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
