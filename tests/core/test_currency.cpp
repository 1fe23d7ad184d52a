/*
 * Checks that rounding to cents moves an exact half upward, also below zero.
 */
#include "core/currency.h"

#include <gtest/gtest.h>

using bv::Currency;

TEST(Currency, RoundToCentsHalvesUp) {
    EXPECT_EQ(Currency::parse("2.345")->roundToCents(), *Currency::parse("2.35"));
    EXPECT_EQ(Currency::parse("-2.345")->roundToCents(), *Currency::parse("-2.34"));
}
