#pragma once

#include "core/files/layouts/emailaddressrecord.h"

#include <QString>

namespace bv::test {

// A record of StRD2.dat: the student number and the two addresses.
inline EMailAddressRecord AddressRecord(int number, const QString& a1, const QString& a2 = QString()) {
    EMailAddressRecord r;
    r.Number = int16_t(number);
    r.Address1 = a1;
    r.Address2 = a2;
    return r;
}

} // namespace bv::test
