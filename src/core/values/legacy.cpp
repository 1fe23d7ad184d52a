/*
 * Converts text, numbers and dates to and from Windows-1252 bytes, fixed-width text, leading
 * numbers, rounded integers, number patterns and day counts from 30 December 1899. The functions
 * share only constant tables and patterns, so they need no order of calls. Val rests on
 * leadingNumberText, both formatNumber forms meet in formatRaw on an integer of ten-thousandths (a
 * very large double aside), and formatDate goes through formatDateTime. Bad input comes back as a
 * neutral result such as 0, an empty text or nullopt, with no error reported.
 */
#include "core/values/legacy.h"

#include <algorithm>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace bv::legacy {

namespace {

// Indexed by byte minus 0x80. The five bytes without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for themselves, so that any byte decoded and encoded again comes back the same.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};

// Day 0 of the day numbers: 1 January 1900 is day 2, and earlier dates are negative.
const QDate kEpoch(1899, 12, 30);

} // namespace

namespace {
// Outside 0x80 to 0x9F the byte and the Unicode code point are the same number, so only that range
// needs the table.
QChar cp1252Char(unsigned char b) {
    return QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
}
} // namespace

QString fromCp1252(const char* bytes, qsizetype n) {
    if (n == 1) {
        // Shared, not allocated: an account record holds 21 one-letter statuses.
        static const std::array<QString, 256> single = [] {
            std::array<QString, 256> table;
            for (int b = 0; b < 256; ++b)
                table[static_cast<std::size_t>(b)] = QString(cp1252Char(static_cast<unsigned char>(b)));
            return table;
        }();
        // The cast comes first because char may be signed: 0xE9 would otherwise index below the
        // table.
        return single[static_cast<unsigned char>(bytes[0])];
    }
    // Written in place: a record decode makes tens of these.
    QString out(n, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = cp1252Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    return fromCp1252(bytes.constData(), bytes.size());
}

namespace {
// The byte of a character, or -1 when Windows-1252 has none for it.
int cp1252Byte(char16_t u) {
    // Code points 0x80 to 0x9F are left to the table search: U+0081 is found there, but U+0080 is
    // not, since byte 0x80 is the euro sign.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int k = 0; k < 32; ++k) {
        if (kCp1252High[k] == u)
            return 0x80 + k;
    }
    return -1;
}
} // namespace

void toCp1252(const QChar* text, qsizetype n, char* out) {
    for (qsizetype i = 0; i < n; ++i) {
        const int b = cp1252Byte(text[i].unicode());
        out[i] = static_cast<char>(b < 0 ? '?' : b);
    }
}

bool cp1252Holds(QChar c) {
    return cp1252Byte(c.unicode()) >= 0;
}

QString firstCharacterNotCp1252(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (cp1252Holds(text[i]))
            continue;
        // A surrogate pair is returned whole so that the character can be shown; half of it would
        // be unreadable. A lone surrogate is returned by itself.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() &&
                          text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    // Empty means every character has a byte, so toCp1252 would put in no replacement mark.
    return QString();
}

QByteArray toCp1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    toCp1252(text.constData(), text.size(), out.data());
    return out;
}

// NULs count as padding like blanks, in any mixture; tabs, line breaks and anything at the front
// stay.
QString rtrim(const QString& text) {
    int n = text.size();
    while (n > 0 && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QChar(0)))
        --n;
    return text.left(n);
}

// Cuts before it pads, so the result is width characters long for a width of 0 or more: at 5,
// "abc" gains two blanks and "abcdef" becomes "abcde".
QString padTo(const QString& text, int width) {
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// Gathers a cleaned copy that a number parser can take, and stops at the first character that
// cannot belong: " - 1 2.5E3x" gives "-12.5e3". A plus sign in front is dropped.
QString leadingNumberText(const QString& text) {
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    QString out;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        if (text[i] == QLatin1Char('-'))
            out += QLatin1Char('-');
        ++i;
        skipBlanks();
    }
    bool digits = false, point = false;
    for (; i < n; ++i) {
        QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            out += c;
            point = true;
        } else if (c == QLatin1Char(' ')) {
            continue; // Val ignores blanks inside the number
        } else {
            break;
        }
    }
    // A sign or point alone is no number; the empty text is how callers learn that.
    if (!digits)
        return QString();
    // optional exponent
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        // The exponent is read ahead into its own text and added only once it has a digit, so
        // "12e+" still gives "12".
        int j = i + 1;
        QString e = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            e += text[j++];
        bool ed = false;
        while (j < n && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) {
            e += text[j++];
            ed = true;
        }
        if (ed)
            out += e;
    }
    return out;
}

double Val(const QString& text) {
    QString t = leadingNumberText(text);
    if (t.isEmpty())
        return 0.0;
    // A number too large for a double is refused like no number, never infinity.
    const double v = t.toDouble();
    return std::isfinite(v) ? v : 0.0;
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN and infinity give 0.
int64_t roundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    // Beyond the 64-bit range the conversion itself would be undefined.
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::nearbyint(value)); // default mode: to nearest, ties even
}

// Clamped after rounding, since rounding can itself pass the end: 32767.5 rounds to 32768 and is
// held at 32767.
int16_t toInt16HalfEven(double value) {
    int64_t v = roundHalfEven(value);
    if (v > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(v);
}

// Goes toward minus infinity, not toward zero: -2.5 gives -3.
int64_t intFloor(double value) {
    if (!std::isfinite(value))
        return 0;
    // As a double this literal is 2^63, one more than an int64_t holds, so equality must be caught
    // as well.
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::floor(value));
}

namespace {

// Takes bare digits, since a sign would be counted as one. A comma follows a digit when the count
// still to come is a multiple of three: in "1234567" six follow the 1 and three follow the 4.
QString groupThousands(const QString& digits) {
    QString out;
    int n = digits.size();
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0)
            out += QLatin1Char(',');
    }
    return out;
}

// value is raw / 10^4; format it with the digits the pattern asks.
QString formatRaw(int64_t raw, const QString& pattern) {
    // Read in place and written once: runs format an amount or two per account.
    QStringView pat(pattern);
    const bool dollar = pat.startsWith(QLatin1Char('$'));
    // The dollar sign is taken off here and put back behind the minus, so a negative amount reads
    // "-$5.00".
    if (dollar)
        pat = pat.mid(1);
    const qsizetype dot = pat.indexOf(QLatin1Char('.'));
    const QStringView intPat = dot >= 0 ? pat.left(dot) : pat;
    const int decimals = dot >= 0 ? static_cast<int>(pat.size() - dot - 1) : 0;
    const bool group = intPat.contains(QLatin1Char(','));
    // The zeros before the point are the fewest whole digits shown: "#,##0" asks for one, "000"
    // for three.
    const int minInt = static_cast<int>(intPat.count(QLatin1Char('0')));

    // round to the decimals asked, half to even on the exact integer
    int64_t div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    // Format rounds halves away from zero (unlike CInt, which goes to even).
    __int128 mag = raw < 0 ? -static_cast<__int128>(raw) : static_cast<__int128>(raw);
    // Half the divisor added to the magnitude carries a tie outward: 2.345 is raw 23450, and with
    // two decimals (23450 + 50) / 100 is 235, shown as 2.35; -2.345 gives -2.35. The 128-bit
    // magnitude lets the most negative raw value be negated.
    auto a = static_cast<uint64_t>((mag + div / 2) / div);
    // The sign is decided after rounding, so -0.004 with two decimals shows "0.00" and not
    // "-0.00".
    bool neg = raw < 0 && a != 0;
    uint64_t p10 = 1;
    for (int i = 0; i < decimals; ++i)
        p10 *= 10;
    uint64_t ip = a / p10, fp = a % p10;
    QString is = QString::number(ip);
    // A pattern with no zero before the point, such as "#.00", shows 0.5 as ".50".
    if (ip == 0 && minInt == 0)
        is.clear();
    // Padding comes before grouping so that the added zeros get commas too: 5 under "0,000"
    // becomes "0,005".
    if (is.size() < minInt)
        is.prepend(QString(minInt - is.size(), QLatin1Char('0')));
    if (group)
        is = groupThousands(is);
    QString out;
    out.reserve(is.size() + decimals + 3);
    if (neg)
        out += QLatin1Char('-');
    if (dollar)
        out += QLatin1Char('$');
    out += is;
    if (decimals > 0) {
        const QString fraction = QString::number(fp);
        out += QLatin1Char('.');
        // Converting fp to text loses its leading zeros; 12.05 has fp 5, which needs one zero back
        // to read ".05".
        out += QString(decimals - fraction.size(), QLatin1Char('0'));
        out += fraction;
    }
    return out;
}

} // namespace

QString formatNumber(Currency value, const QString& pattern) {
    return formatRaw(value.raw(), pattern);
}

QString blanks(int n) {
    return QString(std::max(0, n), QLatin1Char(' '));
}

QString formatNumber(double value, const QString& pattern) {
    if (!std::isfinite(value))
        value = 0;
    // Take the double to its shortest exact decimal first, so that 2.675 formats
    // as the decimal it was typed as, not as its binary neighbour.
    auto c = Currency::parse(QString::number(value, 'f', 10));
    // The four-place store ends a little above 9.2e14, so larger values skip it.
    if (std::fabs(value) < 9.0e14 && c)
        return formatRaw(c->raw(), pattern);
    // Whole digits only here: the pattern's commas, dollar sign and decimals are not applied.
    return QString::number(value, 'f', 0);
}

// An invalid date gives 0, the same number as the epoch day, which is why isNoDate takes day 0 as
// no date.
double toDayNumber(const QDate& date) {
    if (!date.isValid())
        return 0.0;
    return static_cast<double>(kEpoch.daysTo(date));
}

// The time always counts forward from midnight, even before the epoch: 29 December 1899 at 18:00
// is -1 + 0.75 = -0.25. The floor in dateTimeFromDayNumber depends on this to get the same day
// back.
double toDayNumber(const QDateTime& when) {
    double d = toDayNumber(when.date());
    double frac = when.time().msecsSinceStartOfDay() / 86400000.0;
    return d + frac;
}

namespace {
// The day numbers read as dates, either side of 30 Dec 1899.
constexpr double kDayNumberRange = 3.0e6;
} // namespace

QDate dateFromDayNumber(double day) {
    // The range is checked before the cast, which would be undefined for a double beyond 64 bits.
    if (!std::isfinite(day) || std::fabs(day) > kDayNumberRange)
        return QDate();
    return kEpoch.addDays(static_cast<qint64>(std::floor(day)));
}

// Zero passes, but any other magnitude under 1e-9 of a day (0.0864 ms) is refused, as are NaN,
// infinity and days outside the range.
bool isStorableDayNumber(double day) {
    // A millisecond is 1/86,400,000 of a day: nothing smaller is a time of day.
    return std::isfinite(day) && std::fabs(day) <= kDayNumberRange &&
           (day == 0 || std::fabs(day) >= 1.0e-9);
}

// The whole of day 0 counts as no date, so 0.5, a noon without a day, does too; -0.25 has floor -1
// and is a date.
bool isNoDate(double day) {
    return !dateFromDayNumber(day).isValid() || std::floor(day) == 0;
}

QDateTime dateTimeFromDayNumber(double day) {
    QDate d = dateFromDayNumber(day);
    if (!d.isValid())
        return QDateTime();
    double frac = day - std::floor(day);
    int ms = static_cast<int>(std::llround(frac * 86400000.0));
    // Rounding the last half millisecond of a day gives 86,400,000, which is no valid QTime; it is
    // held at 23:59:59.999 so the date does not change.
    if (ms >= 86400000)
        ms = 86400000 - 1;
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(ms));
}

QString monthName(int month) {
    return (month >= 1 && month <= 12) ? QString::fromLatin1(kMonths[month - 1]) : QString();
}
QString monthShortName(int month) {
    return monthName(month).left(3);
}
// Counts from Monday as 1, like QDate::dayOfWeek, whose 0 for an invalid date gives an empty name.
QString dayName(int dayOfWeek) {
    return (dayOfWeek >= 1 && dayOfWeek <= 7) ? QString::fromLatin1(kDays[dayOfWeek - 1])
                                              : QString();
}

// Works through the pattern from left to right, taking one token or copying one character each
// round. For 5 March 2024 at 14:07, "m/d/yyyy h:mm AM/PM" gives "3/5/2024 2:07 PM". There is no
// quoting: a letter that begins a token is read as one even inside a word.
QString formatDateTime(const QDateTime& when, const QString& pattern) {
    // Tokens, longest first. Lower-case "mm" after "h" means minutes.
    const QDate d = when.date();
    const QTime t = when.time();
    QString out;
    int i = 0;
    const int n = pattern.size();
    // Tells whether an "m" means minutes: set by an hour token, kept across colons and cleared by
    // anything else.
    bool lastWasHour = false;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    auto starts = [&](const char* tok) {
        // Near the end mid returns fewer characters, which then simply fail to match.
        return pattern.mid(i, int(strlen(tok))).compare(QLatin1String(tok), Qt::CaseInsensitive) ==
               0;
    };
    while (i < n) {
        // Tested as a whole before the month tokens, or the M in it would print the month.
        if (starts("AM/PM")) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
        } else if (starts("a/p")) { // one letter, in the case the pattern writes it
            const QChar c = QLatin1Char(t.hour() < 12 ? 'a' : 'p');
            out += pattern[i].isUpper() ? c.toUpper() : c;
            i += 3;
        } else if (starts("dddd")) {
            out += dayName(d.dayOfWeek());
            i += 4;
        } else if (starts("ddd")) {
            out += dayName(d.dayOfWeek()).left(3);
            i += 3;
        } else if (starts("dd")) {
            out += two(d.day());
            i += 2;
        } else if (starts("d")) {
            out += QString::number(d.day());
            i += 1;
        } else if (starts("mmmm")) {
            out += monthName(d.month());
            i += 4;
        } else if (starts("mmm")) {
            out += monthShortName(d.month());
            i += 3;
        } else if (starts("mm") || starts("m")) {
            int len = starts("mm") ? 2 : 1;
            // The flag is cleared after use, so a second "mm" following the minutes is the month
            // again.
            int v = lastWasHour ? t.minute() : d.month();
            out += len == 2 ? two(v) : QString::number(v);
            i += len;
            lastWasHour = false;
            continue;
        } else if (starts("yyyy")) {
            out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (starts("yy")) {
            out += two(d.year() % 100);
            i += 2;
        } else if (starts("hh") || starts("h")) {
            int len = starts("hh") ? 2 : 1;
            int h = t.hour();
            // The marker is looked for in the whole pattern because it usually comes after the
            // hour. Hours 0 and 12 both show as 12, and 13 as 1.
            if (pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
                pattern.contains(QLatin1String("a/p"), Qt::CaseInsensitive)) {
                h = h % 12;
                if (h == 0)
                    h = 12;
            }
            out += len == 2 ? two(h) : QString::number(h);
            i += len;
            lastWasHour = true;
            continue;
        } else if (starts("nn")) {
            // Minutes wherever it stands, with no hour needed before it.
            out += two(t.minute());
            i += 2;
        } else if (starts("ss")) {
            out += two(t.second());
            i += 2;
        } else {
            out += pattern[i];
            ++i;
            if (pattern[i - 1] == QLatin1Char(':'))
                continue; // keep lastWasHour across "h:mm"
        }
        // A blank clears it as well: in "h mm" the "mm" is the month.
        lastWasHour = false;
    }
    return out;
}

QString shortDate(const QDate& date) {
    return date.toString(QStringLiteral("M/d/yyyy"));
}

QString formatDate(const QDate& date, const QString& pattern) {
    // Stopped here because formatDateTime does not check the date and would still print the
    // pattern's separators.
    if (!date.isValid())
        return QString();
    return formatDateTime(QDateTime(date, QTime(0, 0)), pattern);
}

namespace {

// Takes three letters or more that begin a month's full name, in any case: "Sept" gives 9, "Sepx"
// gives 0. Three letters are enough to tell the months apart.
int monthFromName(const QString& name) {
    if (name.size() < 3)
        return 0;
    for (int m = 1; m <= 12; ++m) {
        QString full = monthName(m);
        if (full.startsWith(name, Qt::CaseInsensitive) ||
            (name.size() >= 3 && full.left(3).compare(name.left(3), Qt::CaseInsensitive) == 0 &&
             full.startsWith(name.left(name.size()), Qt::CaseInsensitive)))
            return m;
    }
    return 0;
}

// One or two digits fall between 1930 and 2029: "29" is 2029, "30" is 1930. The length decides,
// not the value, so "0029" stays year 29.
int expandYear(const QString& y) {
    int v = y.toInt();
    if (y.size() <= 2)
        return v < 30 ? 2000 + v : 1900 + v;
    return v;
}

} // namespace

// Takes year-month-day with a four-digit year, month/day/year with slashes or hyphens, or an
// English month name with day and year. The month comes before the day, so "3/4/24" is 4 March
// 2024.
std::optional<QDate> parseDate(const QString& input) {
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{1,4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression named(
        QStringLiteral("^([A-Za-z]{3,9})\\.?\\s+(\\d{1,2}),?\\s+(\\d{2,4})$"));
    QRegularExpressionMatch m;
    QDate d;
    if ((m = iso.match(text)).hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if ((m = numeric.match(text)).hasMatch()) {
        // A three-digit year is refused, as it is neither a short year to expand nor a full one.
        if (m.captured(3).size() == 3)
            return std::nullopt;
        d = QDate(expandYear(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt());
    } else if ((m = named.match(text)).hasMatch()) {
        int month = monthFromName(m.captured(1));
        if (month == 0 || m.captured(3).size() == 3)
            return std::nullopt;
        d = QDate(expandYear(m.captured(3)), month, m.captured(2).toInt());
    }
    // Catches both a text that matched no form, which left d null, and a day the calendar lacks,
    // such as 2/30/2024.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool isDate(const QString& text) {
    return parseDate(text).has_value();
}

// Stricter than parseDate: the text is not trimmed and no year is expanded, so "1/2/2024" and
// "01/02/24" are refused while "01/02/2024" is 2 January.
std::optional<QDate> parseTenCharacterDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace bv::legacy
