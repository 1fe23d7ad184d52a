#include "core/values/currency.h"
#include "core/values/legacy.h"
#include "support/longnumbers.h"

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

// Over-long numbers through every parser of amounts and numbers.
TEST(CurrencyLimits, OverLongNumbersRoundOrAreRefused) {
    for (const bv::test::LongNumber& n : bv::test::LongNumbers()) {
        SCOPED_TRACE(n.text.left(60).toStdString());
        const auto parsed = Currency::parse(n.text);
        ASSERT_EQ(parsed.has_value(), n.raw.has_value());
        if (n.raw) {
            EXPECT_EQ(parsed->raw(), *n.raw);
        }
        EXPECT_EQ(Currency::fromLeadingNumber(n.text).raw(), n.raw.value_or(0));
        const auto amount = Currency::parseAmount(n.text);
        ASSERT_EQ(amount.has_value(), n.amount.has_value());
        if (n.amount) {
            EXPECT_EQ(amount->raw(), *n.amount);
        }
        EXPECT_EQ(Currency::fromLeadingNumber(n.text + QStringLiteral(" dollars")).raw(),
                  n.raw.value_or(0));
        EXPECT_DOUBLE_EQ(bv::legacy::Val(n.text), n.val);
        // As a rate: an amount times it, and an amount divided by one plus it.
        const Currency hundred = Currency::fromUnits(100);
        if (const auto d = bv::ExactDecimal::parse(n.text)) {
            EXPECT_GT(d->den, 0);
            EXPECT_EQ(hundred.timesRate(n.text).raw(),
                      bv::divRoundHalfEven((__int128)hundred.raw() * d->num, d->den));
        } else {
            EXPECT_EQ(hundred.timesRate(n.text), Currency());
        }
        hundred.divideByOnePlusRate(n.text);
    }
}

// Damaged amounts at the ends of the store stop there instead of wrapping.
TEST(CurrencyLimits, ArithmeticAtTheEndsDoesNotWrap) {
    const Currency top = Currency::fromRaw(INT64_MAX);
    const Currency bottom = Currency::fromRaw(INT64_MIN);
    EXPECT_EQ((top + Currency::fromRaw(1)).raw(), INT64_MAX);
    EXPECT_EQ((bottom - Currency::fromRaw(1)).raw(), INT64_MIN);
    EXPECT_EQ((-bottom).raw(), INT64_MAX);
    Currency sum = top;
    sum += top;
    EXPECT_EQ(sum.raw(), INT64_MAX);
    sum = bottom;
    sum -= top;
    EXPECT_EQ(sum.raw(), INT64_MIN);
    EXPECT_EQ(top.roundToCents().raw(), 9223372036854775800);
    EXPECT_EQ(bottom.roundToCents().raw(), -9223372036854775800);
    EXPECT_EQ(top.roundToCentsEven().raw(), 9223372036854775800);
    EXPECT_EQ(bottom.toPlain(), "-922337203685477.5808");
    EXPECT_EQ(top.mulDiv(3, 0), Currency());
    EXPECT_EQ(top.mulDiv(3, 1).raw(), INT64_MAX);
    EXPECT_EQ(bottom.mulDiv(3, 1).raw(), INT64_MIN);
    EXPECT_EQ(Currency::fromUnits(50).divideByOnePlusRate("-1"), Currency::fromUnits(50));
    EXPECT_EQ(Currency::fromUnits(50).divideByOnePlusRate("-1.000"), Currency::fromUnits(50));
    EXPECT_EQ(Currency::fromUnits(50).divideByOnePlusRate("0.25"), Currency::fromUnits(40));
}
