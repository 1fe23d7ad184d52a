#include "core/values/currency.h"

#include "core/values/legacy.h"

#include <algorithm>

namespace bv {

namespace {
// num/den rounded half to even, kept in 128 bits.
__int128 roundedQuotient(__int128 num, __int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r += den;
        q -= 1;
    }
    // now num = q*den + r with 0 <= r < den
    __int128 twice = r * 2;
    if (twice > den || (twice == den && (q % 2 != 0)))
        q += 1;
    return q;
}
} // namespace

int64_t divRoundHalfEven(__int128 num, __int128 den) {
    // No quotient for a zero divisor; one beyond 64 bits stops at the nearest end.
    if (den == 0)
        return 0;
    const __int128 q = roundedQuotient(num, den);
    if (q > INT64_MAX)
        return INT64_MAX;
    if (q < INT64_MIN)
        return INT64_MIN;
    return static_cast<int64_t>(q);
}

std::optional<ExactDecimal> ExactDecimal::parse(const QString& text, int maxDecimals) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        i = 1;
    }
    // The digits are gathered as text first: any number of them may be typed or
    // stored, and only what fits is ever computed with.
    QByteArray whole, fraction; // whole without its leading zeros
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point)
                fraction.append(char(c));
            else if (!whole.isEmpty() || c != '0')
                whole.append(char(c));
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // Twenty whole digits are beyond 64 bits whatever the decimals.
    if (whole.size() > 19)
        return std::nullopt;
    // At most maxDecimals decimals, fewer while the number would not fit in 64
    // bits; the rest round half to even on the exact digits, in one step.
    for (qsizetype keep = std::min<qsizetype>(fraction.size(), std::clamp(maxDecimals, 0, 18));
         keep >= 0; --keep) {
        __int128 num = 0;
        for (char d : whole)
            num = num * 10 + (d - '0');
        for (qsizetype k = 0; k < keep; ++k)
            num = num * 10 + (fraction[k] - '0');
        if (keep < fraction.size()) {
            const int first = fraction[keep] - '0';
            bool restNonZero = false;
            for (qsizetype k = keep + 1; k < fraction.size() && !restNonZero; ++k)
                restNonZero = fraction[k] != '0';
            if (first > 5 || (first == 5 && (restNonZero || num % 2 != 0)))
                num += 1;
        }
        if (num > INT64_MAX)
            continue;
        int64_t den = 1;
        for (qsizetype k = 0; k < keep; ++k)
            den *= 10;
        ExactDecimal d;
        d.num = static_cast<int64_t>(neg ? -num : num);
        d.den = den;
        return d;
    }
    return std::nullopt;
}

std::optional<Currency> Currency::parse(const QString& text) {
    // Rounded straight to the four places of the store from every digit given.
    auto d = ExactDecimal::parse(text, 4);
    if (!d)
        return std::nullopt;
    // An amount beyond the 64-bit store is no amount, never a wrapped one.
    int64_t raw = 0;
    if (__builtin_mul_overflow(d->num, Scale / d->den, &raw))
        return std::nullopt;
    return fromRaw(raw);
}

namespace {

// How far a text is a figure a money box takes.
enum class AmountShape { Whole, Started, None };

struct AmountScan {
    AmountShape shape = AmountShape::None;
    qsizetype wholeUpTo = 0; // the figure so far ends here (Started)
};

AmountScan ScanAmount(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    qsizetype i = begin;
    if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsFrom = i;
    int group = 0;         // digits since the start or the last comma
    bool commas = false;   // a comma seen: every later group holds three digits
    qsizetype lastWhole = digitsFrom; // end of the figure before an unfinished group
    bool digits = false;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= '0' && c <= '9') {
            ++group;
            digits = true;
            if (commas && group > 3)
                return {};
            if (!commas || group == 3)
                lastWhole = i + 1;
        } else if (c == ',') {
            // A comma closes a group of one to three digits, or of three after a comma.
            if (group == 0 || group > 3 || (commas && group != 3))
                return {};
            commas = true;
            group = 0;
        } else if (c == '.') {
            break;
        } else {
            return {};
        }
    }
    if (commas && group != 3) {
        // "1," or "1,50": only typing more digits can finish it.
        if (i < end)
            return {};
        return {AmountShape::Started, lastWhole};
    }
    if (i < end) { // the point and decimals to the cent (further ones only zeros)
        ++i;
        int decimals = 0;
        for (; i < end; ++i) {
            const char16_t c = text[i].unicode();
            if (c < '0' || c > '9' || (++decimals > 2 && c != '0'))
                return {};
            digits = true;
        }
    }
    if (!digits) // "", "-" or "." have yet to be typed into a figure
        return {AmountShape::Started, begin};
    return {AmountShape::Whole, end};
}

} // namespace

std::optional<Currency> Currency::parseAmount(const QString& text) {
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); }))
        return Currency();
    if (ScanAmount(text).shape != AmountShape::Whole)
        return std::nullopt;
    return parse(text);
}

std::optional<Currency> Currency::parseAmount(const QString& text, Currency shown) {
    if (text == shown.toPlain())
        return shown;
    return parseAmount(text);
}

std::optional<Currency> Currency::parseAmountTyped(const QString& text) {
    const AmountScan scan = ScanAmount(text);
    if (scan.shape == AmountShape::None)
        return std::nullopt;
    if (scan.shape == AmountShape::Whole)
        return parse(text);
    return parse(text.left(scan.wholeUpTo)).value_or(Currency());
}

int Currency::figuresPastCents(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype end = point + 1;
    while (end < text.size() && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9'))
        ++end;
    return std::max<int>(0, static_cast<int>(end - point - 1) - 2);
}

bool Currency::isAmountCharacter(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('+') || c == QLatin1Char(',') || c == QLatin1Char('.') ||
           c == QLatin1Char(' ');
}

Currency Currency::fromLeadingNumber(const QString& text) {
    return parse(legacy::leadingNumberText(text)).value_or(Currency());
}

Currency Currency::mulDiv(int64_t num, int64_t den) const {
    return fromRaw(divRoundHalfEven((__int128)raw_ * num, den));
}

Currency Currency::timesRate(const QString& rate) const {
    auto d = ExactDecimal::parse(rate);
    if (!d)
        return Currency();
    return mulDiv(d->num, d->den);
}

Currency Currency::divideByOnePlusRate(const QString& rate) const {
    auto d = ExactDecimal::parse(rate);
    // A rate of -100% would divide by zero: taken as no rate, like one that is no number.
    if (!d || (__int128)d->den + d->num == 0)
        return *this;
    // x / (1 + n/den) = x * den / (den + n)
    return fromRaw(divRoundHalfEven((__int128)raw_ * d->den, (__int128)d->den + d->num));
}

Currency Currency::roundToCents() const {
    // floor((x + 0.005) * 100) / 100 on the integer, in 128 bits so the ends cannot wrap
    const __int128 shifted = (__int128)raw_ + 50;
    __int128 q = shifted / 100;
    if (shifted % 100 != 0 && shifted < 0)
        q -= 1;
    return fromRaw(divRoundHalfEven(q * 100, 1));
}

Currency Currency::roundToCentsEven() const {
    return fromRaw(divRoundHalfEven((__int128)divRoundHalfEven(raw_, 100) * 100, 1));
}

QString Currency::toPlain() const {
    // The magnitude unsigned: the most negative amount has no positive twin.
    const uint64_t a = raw_ < 0 ? 0 - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
    QString s = QString::number(a / Scale);
    const uint64_t frac = a % Scale;
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return raw_ < 0 ? QLatin1Char('-') + s : s;
}

QString Currency::toFixed2() const {
    return legacy::formatNumber(*this, QStringLiteral("###0.00"));
}
QString Currency::toGrouped2() const {
    return legacy::formatNumber(*this, QStringLiteral("#,##0.00"));
}

} // namespace bv
