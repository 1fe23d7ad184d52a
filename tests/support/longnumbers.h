#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace bv::test {

// Numbers far longer than any amount, as a damaged file or a paste holds them.
// Each parser rounds them or refuses them; none may overflow or divide by zero.
struct LongNumber {
    QString text;
    std::optional<int64_t> raw; // Currency::parse, in ten-thousandths; nullopt = refused
    double val;                 // legacy::Val
    // Currency::parseAmount, as a money box takes it: whole cents only
    std::optional<int64_t> amount = std::nullopt;
};

inline QList<LongNumber> LongNumbers() {
    const auto zeros = [](int n) { return QString(n, QLatin1Char('0')); };
    const auto nines = [](int n) { return QString(n, QLatin1Char('9')); };
    return {
        {QStringLiteral(".") + zeros(39), 0, 0.0, 0},
        {QStringLiteral("0.") + zeros(130) + QStringLiteral("1"), 0, 1e-131},
        {QStringLiteral("-.") + zeros(4000), 0, 0.0, 0},
        {QStringLiteral("1") + zeros(400), std::nullopt, 0.0},
        {QStringLiteral("-") + nines(30), std::nullopt, -1e30},
        {QStringLiteral("0.") + nines(200), 10000, 1.0},
        {QStringLiteral("12.345") + zeros(100) + QStringLiteral("1"), 123450, 12.345},
        {zeros(60) + QStringLiteral("12.5"), 125000, 12.5, 125000},
        {QStringLiteral("0.00005") + zeros(60) + QStringLiteral("1"), 1, 0.00005},
        {QStringLiteral("922337203685477.5807") + zeros(50), INT64_MAX, 922337203685477.5807},
        {QStringLiteral("1e400"), std::nullopt, 0.0},
    };
}

} // namespace bv::test
