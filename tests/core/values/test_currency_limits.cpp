#include "core/values/currency.h"

#include <gtest/gtest.h>
#include <optional>

using bv::Currency;

// Amounts typed or read from a file that do not fit the 64-bit store are no
// amount: never a crash, never a wrapped value that looks like money.
TEST(CurrencyLimits, AmountsBeyondTheStoreAreNoAmount) {
    const struct {
        const char* text;
        std::optional<int64_t> raw;
    } cases[] = {
        {"99999999999999999999", std::nullopt},   // 20 digits: more than 64 bits
        {"99999999999999999999.5", std::nullopt}, // the same with a decimal
        {"-99999999999999999999", std::nullopt},
        {"1844674407370955.17", std::nullopt},    // would wrap round to 0.0084
        {"18446744073709551716.5", std::nullopt}, // would read as 100
        {"123456789012345678901234.5", std::nullopt},
        {"0.12345678901234567891", 1235},
        {"922337203685477.5808", std::nullopt},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5807", -INT64_MAX},
        {"-922337203685477.58085", std::nullopt},
        {"8000.00", 80000000},
    };
    for (const auto& c : cases) {
        const auto parsed = Currency::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.raw.has_value()) << c.text;
        if (c.raw) {
            EXPECT_EQ(parsed->raw(), *c.raw) << c.text;
        }
    }
    EXPECT_EQ(Currency::fromLeadingNumber("99999999999999999999 dollars"), Currency());
    EXPECT_FALSE(bv::ExactDecimal::parse("99999999999999999999"));
}
