/*
 * Decides whether a phone number can be dialled, builds the modem command and looks for the
 * modem's OK.
 */
#include "office/dialer.h"

namespace bv {

bool IsDialableNumber(const QString& number) {
    const QString trimmed = number.trimmed();
    // The first character is tested untrimmed, so a leading blank refuses the number.
    return !number.isEmpty() && number[0].isDigit() && number[0].unicode() < 128 &&
           trimmed != QLatin1String("--") && trimmed != QLatin1String("000-0000");
}

QString DialingCharacters(const QString& number) {
    static const QString kept = QStringLiteral(" -()*#,WPT");
    QString out;
    for (const QChar c : number)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || kept.contains(c))
            out += c;
    return out;
}

QByteArray DialCommand(const QString& number) {
    // Every kept character is ASCII, so toLatin1 loses none.
    return QByteArrayLiteral("ATDT") + DialingCharacters(number).toLatin1() + ";\r";
}

bool ModemAnsweredOk(const QByteArray& collected) {
    return collected.contains("OK");
}

} // namespace bv
