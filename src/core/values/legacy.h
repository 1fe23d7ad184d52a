#pragma once

#include "core/values/currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The value rules of the stored data, in one place and one fixed English form:
// what is shown reads back to the same value on any machine.
namespace bv::legacy {

// --- numbers --------------------------------------------------------------
// The leading numeric text of a value as Val reads it: blanks skipped, an
// optional sign, digits with at most one point, an optional exponent; "&H"
// hex is not used by the system. Returns "" when there is none.
QString leadingNumberText(const QString& text);
// Val: the leading number of a text, 0 when there is none or it is beyond a double.
double Val(const QString& text);
// Whole-number conversion with halves to even (CInt, CLng, Integer assignment).
int64_t roundHalfEven(double value);
int16_t toInt16HalfEven(double value); // clamps to the 16-bit range
// Int(): the largest whole number not above the value.
int64_t intFloor(double value);

// Format patterns of the system: "###0.00", "#,##0.00", "00000", "00.00",
// "0.00", "#,##0", "0", "00", "000", and "$#,##0.00". Halves round away from
// zero on the exact decimal value, as Format does.
QString formatNumber(Currency value, const QString& pattern);
QString formatNumber(double value, const QString& pattern);

// n blanks (none for n below 1), as report lines and fixed-width fields are built.
QString blanks(int n);

// --- dates ----------------------------------------------------------------
// Day numbers: days since 30 Dec 1899, the fraction is the time of day.
double toDayNumber(const QDate& date);
double toDayNumber(const QDateTime& when);
QDate dateFromDayNumber(double day);
QDateTime dateTimeFromDayNumber(double day);
// A record's date field never set: day 0 (30 Dec 1899, at any time of day) or
// no day at all.
bool isNoDate(double day);
// Whether a date field's bytes could ever have been stored as a date: a finite
// day number within the range dates are read in, and 0 or at least a
// millisecond away from it. Bytes that were never a record fail this.
bool isStorableDayNumber(double day);

// Date patterns: "mm-dd-yy", "mm-dd-yyyy", "MM/DD/YYYY", "mm/dd/yyyy",
// "mm/dd/yy", "mmm dd yyyy", "mmmm d, yyyy", "dddd, mmm d, yyyy", "mmm d",
// "yyyy", "hh:mm AM/PM", "h:mm AM/PM". Month and day names in English.
QString formatDate(const QDate& date, const QString& pattern);
// The system's short date: m/d/yyyy.
QString shortDate(const QDate& date);
QString formatDateTime(const QDateTime& when, const QString& pattern);
// Reads a date in one of the fixed forms the system writes: m/d/yyyy, m-d-yyyy,
// with two-digit years (00-29 -> 20xx, 30-99 -> 19xx), "mmm d yyyy",
// "mmm d, yyyy", "mmmm d, yyyy" and "yyyy-mm-dd". Never the machine's locale.
std::optional<QDate> parseDate(const QString& text);
bool isDate(const QString& text);
// A date typed as exactly MM/DD/YYYY (ten characters), whatever the machine's settings.
std::optional<QDate> parseTenCharacterDate(const QString& text);

QString monthName(int month);      // "January"
QString monthShortName(int month); // "Jan"
QString dayName(int dayOfWeek);    // 1 = Monday .. 7 = Sunday -> "Monday"

// --- text -----------------------------------------------------------------
QString rtrim(const QString& text);
// Blank-padded to width and cut to it.
QString padTo(const QString& text, int width);

// Windows-1252, one byte a character, exact both ways (the five unassigned
// bytes map to the control characters of the same value).
QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);
// The same over n bytes or characters, for the record codec.
QString fromCp1252(const char* bytes, qsizetype n);
void toCp1252(const QChar* text, qsizetype n, char* out);
// A character Windows-1252 holds as itself (anything else would be stored as "?").
bool cp1252Holds(QChar c);
// The first character of a text Windows-1252 cannot hold (a pair of surrogates
// taken whole), or "" when it holds every one.
QString firstCharacterNotCp1252(const QString& text);

} // namespace bv::legacy
