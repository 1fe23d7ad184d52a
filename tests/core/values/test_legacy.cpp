/*
 * Pins down the bv::legacy helpers that turn text, numbers, dates and Cp1252 bytes into one
 * another, by comparing results with fixed expected values. Number reading and number patterns run
 * from tables of cases; the rest call the helpers directly. The tests share no state, so each can
 * run alone and in any order. Several cover input at or past the end of a type's range, where the
 * result must be the nearest end or an invalid date.
 */
#include "core/values/legacy.h"

#include <gtest/gtest.h>

using namespace bv::legacy;

TEST(Legacy, ValReadsTheLeadingNumber) {
    // Blanks between digits are skipped, so "1 2 3" reads as 123, while a second point ends the
    // number. Text with no leading number gives 0, not an error.
    struct Case {
        const char* in;
        double out;
    } cases[] = {{"12abc", 12},  {"  -3.5 kg", -3.5}, {"abc", 0}, {"", 0},  {"1 2 3", 123},
                 {"1.2.3", 1.2}, {"2E3", 2000},       {"+7", 7},  {"--", 0}};
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.in)), c.out) << c.in;
}

TEST(Legacy, WholeNumbersRoundHalfToEven) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(toInt16HalfEven(40000), 32767);
}

TEST(Legacy, NumberPatterns) {
    // A 0 in the pattern forces a digit and # does not: 0.25 gives ".25" with "#.00". As a double,
    // 2.675 lies just below the tie, yet "2.68" is expected. A value that rounds to zero loses its
    // minus sign.
    struct Case {
        double v;
        const char* pattern;
        const char* out;
    } cases[] = {
        {5, "00000", "00005"},          {2.25, "00.00", "02.25"}, {1234.5, "#,##0.00", "1,234.50"},
        {0.5, "###0.00", "0.50"},       {2.675, "0.00", "2.68"},  {-12, "#,##0.00", "-12.00"},
        {1234567, "#,##0", "1,234,567"}, {0.05, "###0.00", "0.05"},  {-0.004, "0.00", "0.00"},
        {-1234.5, "$#,##0.00", "-$1,234.50"}, {0.25, "#.00", ".25"},  {7.5, "$0", "$8"},
        {3.0001, "0.0000", "3.0001"}};
    for (auto& c : cases)
        EXPECT_EQ(formatNumber(c.v, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.out))
            << c.v << " " << c.pattern;
}

TEST(Legacy, DatePatternsAreEnglishWhateverTheLocale) {
    QDate d(2026, 3, 5);
    EXPECT_EQ(formatDate(d, "mm-dd-yy"), "03-05-26");
    EXPECT_EQ(formatDate(d, "mm-dd-yyyy"), "03-05-2026");
    EXPECT_EQ(formatDate(d, "MM/DD/YYYY"), "03/05/2026");
    EXPECT_EQ(formatDate(d, "mmm dd yyyy"), "Mar 05 2026");
    EXPECT_EQ(formatDate(d, "dddd, mmm d, yyyy"), "Thursday, Mar 5, 2026");
    // The same "mm" that gives the month above gives the minutes after an "h".
    EXPECT_EQ(formatDateTime(QDateTime(d, QTime(14, 7)), "h:mm AM/PM"), "2:07 PM");
    EXPECT_EQ(formatDateTime(QDateTime(d, QTime(14, 7)), "h:nna/p"), "2:07p");
    EXPECT_EQ(formatDateTime(QDateTime(d, QTime(0, 30)), "h:nna/p"), "12:30a");
    EXPECT_EQ(formatDateTime(QDateTime(d, QTime(9, 5)), "h:nnA/P"), "9:05A");
}

TEST(Legacy, DatesParseOnlyInFixedForms) {
    EXPECT_EQ(parseDate("03/05/2026"), QDate(2026, 3, 5));
    EXPECT_EQ(parseDate("3-5-26"), QDate(2026, 3, 5));
    EXPECT_EQ(parseDate("Mar 05 2026"), QDate(2026, 3, 5));
    EXPECT_EQ(parseDate("March 5, 2026"), QDate(2026, 3, 5));
    // Two-digit years split between centuries: 26 is read as 2026, 99 as 1999.
    EXPECT_EQ(parseDate("12/31/99"), QDate(1999, 12, 31));
    EXPECT_FALSE(parseDate("13/01/2026"));
    EXPECT_FALSE(parseDate("02/30/2026"));
    EXPECT_FALSE(parseDate("05.03.2026"));
    EXPECT_FALSE(parseDate("--"));
}

TEST(Legacy, DayNumbersCountFromTheEpoch) {
    EXPECT_EQ(toDayNumber(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(toDayNumber(QDate(2000, 1, 1)), 36526.0);
    // The fraction is the time of day, so .75 (18:00) must not push the date to the next day.
    EXPECT_EQ(dateFromDayNumber(36526.75), QDate(2000, 1, 1));
    EXPECT_EQ(dateTimeFromDayNumber(36526.5).time(), QTime(12, 0));
    EXPECT_FALSE(dateFromDayNumber(1e300).isValid());
}

TEST(Legacy, Cp1252RoundTripsEveryByte) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    EXPECT_EQ(fromCp1252("\x80"), QString(QChar(0x20AC)));
    // The euro sign and the accented letter each become one byte; the Chinese character has none
    // in Cp1252 and becomes "?".
    EXPECT_EQ(toCp1252(QString::fromUtf8("\xE2\x82\xAC \xC3\xA9 \xE4\xB8\xAD")),
              QByteArray("\x80 \xE9 ?"));
}

TEST(Legacy, FormattingTheExtremesDoesNotOverflow) {
    EXPECT_EQ(formatNumber(bv::Currency::fromRaw(INT64_MAX), "0.00"), "922337203685477.58");
    // INT64_MIN has no positive counterpart in 64 bits, so its sign cannot be dropped by plain
    // negation.
    EXPECT_EQ(formatNumber(bv::Currency::fromRaw(INT64_MIN), "0.00"), "-922337203685477.58");
}

TEST(Legacy, HugeNumbersConvertToTheNearestEnd) {
    // Damaged files hold numbers like 1e40; each conversion stops at its range.
    const double huge[] = {1e40, 9.3e18, -1e40, -9.3e18};
    EXPECT_EQ(roundHalfEven(huge[0]), INT64_MAX);
    EXPECT_EQ(roundHalfEven(huge[1]), INT64_MAX);
    EXPECT_EQ(roundHalfEven(huge[2]), INT64_MIN);
    EXPECT_EQ(roundHalfEven(huge[3]), INT64_MIN);
    EXPECT_EQ(intFloor(huge[0]), INT64_MAX);
    EXPECT_EQ(intFloor(huge[2]), INT64_MIN);
    EXPECT_EQ(toInt16HalfEven(huge[0]), 32767);
    EXPECT_EQ(toInt16HalfEven(huge[2]), -32768);
    EXPECT_EQ(toInt16HalfEven(Val(QStringLiteral("1e40"))), 32767);
}
