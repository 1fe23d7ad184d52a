#include "core/values/currency.h"

#include <gtest/gtest.h>
#include <optional>

using bv::Currency;

namespace {
Currency C(const char* s) {
    return *Currency::parse(QString::fromLatin1(s));
}
} // namespace

TEST(Currency, RoundToCentsHalvesGoUp) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"2.345", "2.35"}, {"-2.345", "-2.34"}, {"2.3449", "2.34"}, {"-2.3451", "-2.35"},
                 {"0.005", "0.01"}, {"-0.005", "0"},     {"10", "10"}};
    for (auto& c : cases)
        EXPECT_EQ(C(c.in).roundToCents(), C(c.out)) << c.in;
}

TEST(Currency, ParseIsExactAndRejectsJunk) {
    EXPECT_EQ(C("1,234.5678").raw(), 12345678);
    EXPECT_EQ(C("-0.0001").raw(), -1);
    EXPECT_EQ(C(" 12 ").raw(), 120000);
    EXPECT_FALSE(Currency::parse("12abc"));
    EXPECT_FALSE(Currency::parse(""));
    EXPECT_FALSE(Currency::parse("."));
    // a fifth decimal rounds half to even
    EXPECT_EQ(C("0.00005").raw(), 0);
    EXPECT_EQ(C("0.00015").raw(), 2);
}

TEST(Currency, LeadingNumberReadsAsValDoes) {
    EXPECT_EQ(Currency::fromLeadingNumber("125.50 per month"), C("125.5"));
    EXPECT_EQ(Currency::fromLeadingNumber("abc"), Currency());
    EXPECT_EQ(Currency::fromLeadingNumber("  -3.25x"), C("-3.25"));
}

TEST(Currency, RatesAreExact) {
    // 100.00 at 7 %: net 93.4579, tax is the rest
    Currency amount = C("100");
    Currency net = amount.divideByOnePlusRate("0.07");
    EXPECT_EQ(net, C("93.4579"));
    EXPECT_EQ(amount - net, C("6.5421"));
    EXPECT_EQ(C("107").divideByOnePlusRate("0.07"), C("100"));
    EXPECT_EQ(C("19.99").timesRate("0.0825"), C("1.6492")); // 1.649175 -> 1.6492
    EXPECT_EQ(C("0.5").mulDiv(1, 4), C("0.125"));
}

TEST(Currency, FormatsInTheFixedEnglishForm) {
    EXPECT_EQ(C("1234.5").toFixed2(), "1234.50");
    EXPECT_EQ(C("1234567.125").toGrouped2(), "1,234,567.13");
    EXPECT_EQ(C("-0.125").toFixed2(), "-0.13");
    EXPECT_EQ(C("-0.5").toGrouped2(), "-0.50");
    EXPECT_EQ(C("0").toFixed2(), "0.00");
    EXPECT_EQ(C("12.5").toPlain(), "12.5");
    EXPECT_EQ(C("-3").toPlain(), "-3");
}

TEST(Currency, ProductBeyondRangeStopsAtTheEnd) {
    const Currency big = Currency::fromRaw(INT64_MAX / 2 + 1);
    EXPECT_EQ(big.times(2), Currency::fromRaw(INT64_MAX));
    EXPECT_EQ(big.times(-3), Currency::fromRaw(INT64_MIN));
    EXPECT_EQ((-big).times(7), Currency::fromRaw(INT64_MIN));
    EXPECT_EQ(C("40.25").times(3), C("120.75"));
    EXPECT_EQ(C("-40.25").times(-3), C("120.75"));
}

namespace {

// A text and the amount a parser makes of it; nullopt: no amount.
struct AmountCase {
    const char* text;
    std::optional<const char*> value;
};

void ExpectAmounts(std::initializer_list<AmountCase> cases,
                   std::optional<Currency> (*parser)(const QString&)) {
    for (const AmountCase& c : cases) {
        const auto parsed = parser(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(*parsed, C(*c.value)) << c.text;
        }
    }
}

} // namespace

// What a money box takes: a figure with its thousands commas in their places
// is taken whole; anything else that is not a figure is no amount.
TEST(Currency, MoneyBoxesTakeFiguresWholeAndRefuseTheRest) {
    ExpectAmounts(
        {
            {"1,500.00", "1500"}, {"12,345", "12345"}, {"1,250.00", "1250"},
            {"1,234,567.8", "1234567.8"}, {"1500", "1500"}, {" 12.5 ", "12.5"},
            {"-1,250.50", "-1250.5"}, {".50", "0.5"}, {"7.", "7"}, {"+3", "3"}, {"", "0"},
            {"   ", "0"}, {"3.000", "3"}, {"1,500.", "1500"}, {"12abc", {}}, {"1,50", {}},
            {"1.2.3", {}}, {"3\n4", {}}, {"3\t4", {}}, {"\t", {}}, {"12\r", {}},
            {"1234,567", {}}, {",500", {}}, {"1,,500", {}}, {"1,500,00", {}}, {"1,5000", {}},
            {"3.004", {}}, {"0.004", {}}, {".", {}}, {"-", {}}, {"1 500", {}}, {"$5", {}},
            {"1e3", {}}, {"99999999999999999999", {}},
        },
        [](const QString& t) { return Currency::parseAmount(t); });
}

// A box tested on every keystroke lets a figure be typed through its commas,
// reading it as far as it is whole, and refuses what no typing can finish.
TEST(Currency, TypedAmountsReadAsFarAsTheyAreWhole) {
    ExpectAmounts({{"1", "1"}, {"1,", "1"}, {"1,5", "1"}, {"1,50", "1"}, {"1,500", "1500"},
                   {"1,500.0", "1500"}, {"12,345,6", "12345"}, {"-", "0"}, {".", "0"}, {"", "0"},
                   {"1,5.", {}}, {"12a", {}}, {"3\n", {}}, {"1.2.", {}}, {"1,5000", {}},
                   {"1.234", {}}},
                  &Currency::parseAmountTyped);
}
