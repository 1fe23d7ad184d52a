#pragma once

#include <QByteArray>
#include <QString>

// What the phone dialer sends to the modem. Typed or stored text never reaches
// the modem as commands of its own: only dialling characters are kept.
namespace bv {

// A number the dialer refuses: not beginning with a digit, or "--" or
// "000-0000" after trimming blanks.
bool IsDialableNumber(const QString& number);
// The number as stored (untrimmed) with every character other than digits,
// blank, "-", "(", ")", "*", "#", "," and W, P, T removed.
QString DialingCharacters(const QString& number);
// "ATDT" + the number + ";" + carriage return.
QByteArray DialCommand(const QString& number);
inline const QByteArray HangUpCommand = QByteArrayLiteral("ATH\r");
// The modem's answer that the number was dialled.
bool ModemAnsweredOk(const QByteArray& collected);
// "Another Number" keeps at most this many characters.
inline constexpr int AnotherNumberLength = 30;

} // namespace bv
