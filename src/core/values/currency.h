#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace bv {

// Money as the stored data keeps it: a 64-bit count of ten-thousandths.
// Every operation is exact or rounds half to even on the integer; no double.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    static constexpr Currency fromCents(int64_t cents) { return fromRaw(cents * 100); }
    static constexpr Currency fromUnits(int64_t units) { return fromRaw(units * Scale); }

    // Exact decimal parse of "-1234.5678", "1,234.50", " 12 "; nothing else accepted.
    static std::optional<Currency> parse(const QString& text);
    // What a money box holds: a figure, blanks around it allowed, with an
    // optional sign, thousands commas only in their places ("1,500.00",
    // "12,345"), at most one point and a whole number of cents ("3.004" is
    // refused, "3.000" is 3), so that what is shown, checked and stored is one
    // number to the cent. A blank box is 0.
    // Anything else (letters, a misplaced comma, two points, a line break, a
    // tab, a third decimal) is no amount: nullopt.
    static std::optional<Currency> parseAmount(const QString& text);
    // The same for a box filled with a stored amount: while it still reads as
    // toPlain() wrote it, it holds that amount exactly, whatever its decimals.
    static std::optional<Currency> parseAmount(const QString& text, Currency shown);
    // A box tested on every keystroke: the figure as far as it is typed, so
    // that "1," or "1,50" on the way to "1,500.00" read as 1 until the group
    // is whole; nullopt when no more typing can make the text a figure.
    static std::optional<Currency> parseAmountTyped(const QString& text);
    // The figures of a money box's decimals past the cent: "12.345" has 1,
    // "12.3" and "12" none. Only the figures right after the point count.
    static int figuresPastCents(const QString& text);
    // Whether a money box's amount can hold the character anywhere: a figure,
    // a sign, a thousands comma, the point or a blank; a letter it cannot.
    static bool isAmountCharacter(QChar c);
    // The leading number of a text, as the system's Val reads it, kept exact
    // to four places (further digits are rounded half to even). Non-numbers give 0.
    static Currency fromLeadingNumber(const QString& text);

    constexpr int64_t raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    // a + b exactly; nullopt when the sum passes the range (a damaged amount).
    static constexpr std::optional<Currency> addChecked(Currency a, Currency b) {
        int64_t out = 0;
        if (__builtin_add_overflow(a.raw_, b.raw_, &out))
            return std::nullopt;
        return fromRaw(out);
    }

    // Sums of damaged amounts stop at the ends of the store instead of wrapping.
    constexpr Currency operator+(Currency o) const { return fromRaw(saturatedAdd(raw_, o.raw_)); }
    constexpr Currency operator-(Currency o) const { return fromRaw(saturatedSub(raw_, o.raw_)); }
    constexpr Currency operator-() const { return fromRaw(saturatedSub(0, raw_)); }
    constexpr Currency& operator+=(Currency o) {
        raw_ = saturatedAdd(raw_, o.raw_);
        return *this;
    }
    constexpr Currency& operator-=(Currency o) {
        raw_ = saturatedSub(raw_, o.raw_);
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

    // A product beyond the 64-bit range (a damaged rate) stops at the nearest end.
    Currency times(int64_t n) const {
        int64_t out;
        if (__builtin_mul_overflow(raw_, n, &out))
            out = (raw_ < 0) != (n < 0) ? INT64_MIN : INT64_MAX;
        return fromRaw(out);
    }
    // this * num / den, rounded half to even at four places (0 for den 0).
    Currency mulDiv(int64_t num, int64_t den) const;
    // Multiply by a decimal rate given as text ("0.07", "7.5") read exactly.
    Currency timesRate(const QString& rate) const;
    // Divide by (1 + rate), rounded half to even at four places.
    Currency divideByOnePlusRate(const QString& rate) const;

    // Rounded to whole cents, half away from zero on the positive side and
    // toward zero on the negative side, as the system's rounding adds half a
    // cent and truncates toward minus infinity: 2.345 -> 2.35, -2.345 -> -2.34.
    Currency roundToCents() const;
    // Rounded to whole cents half to even (Format and CCur-style rounding).
    Currency roundToCentsEven() const;

    // Plain text with four decimals trimmed: "12.5", "-3", "0.0001".
    QString toPlain() const;
    // "###0.00" and "#,##0.00".
    QString toFixed2() const;
    QString toGrouped2() const;
    double toDouble() const { return static_cast<double>(raw_) / Scale; }

private:
    static constexpr int64_t saturatedAdd(int64_t a, int64_t b) {
        int64_t out = 0;
        if (__builtin_add_overflow(a, b, &out))
            return b < 0 ? INT64_MIN : INT64_MAX;
        return out;
    }
    static constexpr int64_t saturatedSub(int64_t a, int64_t b) {
        int64_t out = 0;
        if (__builtin_sub_overflow(a, b, &out))
            return b < 0 ? INT64_MAX : INT64_MIN;
        return out;
    }

    int64_t raw_ = 0;
};

// Reads a decimal text as num/den with den a power of ten: exact up to
// maxDecimals places (fewer where 64 bits need it), further digits rounded half
// to even. Any number of digits may be given; a whole part beyond 64 bits is no number.
struct ExactDecimal {
    int64_t num = 0;
    int64_t den = 1;
    static std::optional<ExactDecimal> parse(const QString& text, int maxDecimals = 12);
};

// Rounds num/den to the nearest integer, ties to even; beyond 64 bits it stops
// at the nearest end, and a zero divisor gives 0.
int64_t divRoundHalfEven(__int128 num, __int128 den);

} // namespace bv
