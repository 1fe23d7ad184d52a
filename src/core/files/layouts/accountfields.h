#pragma once

#include "core/values/currency.h"

#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// The account parts that student and family records share.

// Slot 0 = number of classes, slots 1..25 = class numbers (0 = empty).
using ClassEnrolment = std::array<int16_t, 26>;
// Index 0..20; categories 1..20 are used.
using CategoryBalances = std::array<Currency, 21>;
// One character each beside the balance: "+", "-", "P", "Z", "V".
using CategoryStatus = std::array<QString, 21>;

} // namespace bv
