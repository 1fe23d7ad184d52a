#include "core/values/currency.h"

#include "core/values/legacy.h"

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
    return static_cast<int64_t>(roundedQuotient(num, den));
}

std::optional<ExactDecimal> ExactDecimal::parse(const QString& text) {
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
    __int128 num = 0;
    __int128 den = 1;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (num > (__int128)1 << 100)
                return std::nullopt;
            num = num * 10 + (c.unicode() - '0');
            if (point)
                den *= 10;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // Keep within 64 bits by rounding away decimals beyond what fits; a whole
    // number too large for 64 bits is no number (dividing on would leave den 0).
    while (den > 1000000000000LL || num > INT64_MAX) {
        if (den == 1)
            return std::nullopt;
        num = roundedQuotient(num, 10); // may still be beyond 64 bits here
        den /= 10;
    }
    ExactDecimal d;
    d.num = static_cast<int64_t>(neg ? -num : num);
    d.den = static_cast<int64_t>(den);
    return d;
}

std::optional<Currency> Currency::parse(const QString& text) {
    auto d = ExactDecimal::parse(text);
    if (!d)
        return std::nullopt;
    // An amount beyond the 64-bit store is no amount, never a wrapped one.
    const __int128 scaled = (__int128)d->num * Scale;
    const __int128 whole = scaled / d->den; // toward zero; rounding moves it by one at most
    if (whole > INT64_MAX || whole < INT64_MIN ||
        ((whole == INT64_MAX || whole == INT64_MIN) && scaled % d->den != 0))
        return std::nullopt;
    return fromRaw(divRoundHalfEven(scaled, d->den));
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
    if (!d)
        return *this;
    // x / (1 + n/den) = x * den / (den + n)
    return fromRaw(divRoundHalfEven((__int128)raw_ * d->den, (__int128)d->den + d->num));
}

Currency Currency::roundToCents() const {
    // floor((x + 0.005) * 100) / 100 on the integer
    int64_t shifted = raw_ + 50;
    int64_t q = shifted / 100;
    if (shifted % 100 != 0 && shifted < 0)
        q -= 1;
    return fromRaw(q * 100);
}

Currency Currency::roundToCentsEven() const {
    return fromRaw(divRoundHalfEven(raw_, 100) * 100);
}

QString Currency::toPlain() const {
    int64_t a = raw_ < 0 ? -raw_ : raw_;
    QString s = QString::number(a / Scale);
    int64_t frac = a % Scale;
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
