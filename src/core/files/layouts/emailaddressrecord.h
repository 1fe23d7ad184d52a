#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// The two e-mail addresses of a student (StRD2.dat) or family (FmRD2.dat).
struct EMailAddressRecord {
    static constexpr int Length = 82;
    static constexpr int AddressWidth = 40;

    int16_t Number = 0;
    QString Address1; // AddressWidth, the main address
    QString Address2; // AddressWidth, receives a copy

    static EMailAddressRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
