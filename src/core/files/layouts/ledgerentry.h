#pragma once

#include "core/files/keptbytes.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// One charge or adjustment in an account's ledger file (ST<n>.DAT / FM<n>.DAT).
struct AccountLedgerEntry {
    static constexpr int Length = 34;
    static constexpr int DescriptionWidth = 16;

    double EntryDate = 0;
    int16_t Category = 0; // 1..20
    Currency Amount;      // signed: charges positive, adjustments the change made
    QString Description;  // DescriptionWidth
    // Description bytes read as blanks (zero bytes), kept while unchanged.
    codec::KeptBytes keptBytes;

    static AccountLedgerEntry decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
