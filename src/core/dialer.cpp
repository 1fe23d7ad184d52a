/*
 * Dials a phone number through a modem on a serial port and tells how it ended. DialNumber opens
 * the line, sends the filtered number as one command, gathers the reply in slices until it holds
 * OK, stop() says so or the line closes, then hangs up. It does not ask IsDialableNumber itself; a
 * caller wanting that check makes it first.
 */
#include "core/dialer.h"

#include "core/appcontext.h"
#include "platform/serial.h"

#include <QCoreApplication>

namespace bv {

namespace {
constexpr int kReadSliceMs = 50;
const QString kTitle = QStringLiteral("Brelvano Phone Dialer");
} // namespace

bool IsDialableNumber(const QString& number) {
    const QString trimmed = number.trimmed();
    // The empty test comes first because number[0] needs a character; the limit of 128 shuts out
    // non-ASCII digits, which isDigit accepts.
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
    // The semicolon keeps the modem in command mode after dialling, so OK comes without waiting
    // for a carrier; "555-1234x" is sent as ATDT555-1234; and a carriage return.
    return QByteArrayLiteral("ATDT") + DialingCharacters(number).toLatin1() + ";\r";
}

bool ModemAnsweredOk(const QByteArray& collected) {
    return collected.contains("OK");
}

DialResult DialNumber(AppContext& ctx, platform::SerialLine& line, int port, const QString& number,
                      PortErrorNumber errorNumber, const std::function<bool()>& stop) {
    if (!line.open(platform::SerialDeviceForPort(port))) {
        QString text = QStringLiteral("The COM PORT is not available. Change the CommPort property "
                                      "to another port.");
        if (errorNumber == PortErrorNumber::Shown)
            text = QStringLiteral("Error ") + QString::number(line.errorNumber()) + ctx.state.CrLf +
                   text;
        ctx.dialogs().message(ctx.state.profile.Word, text);
        return DialResult::PortUnavailable;
    }
    // Drops bytes received earlier, so that an old OK is not taken for this dial's answer.
    line.clearInput();
    // A failed write is passed over: the dial goes on to the hang-up.
    line.write(DialCommand(number));
    QByteArray collected;
    bool answered = false;
    while (!stop() && line.isOpen()) {
        // Appended, since "O" may end one slice and "K" begin the next.
        collected += line.read(kReadSliceMs);
        if (ModemAnsweredOk(collected)) {
            answered = true;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (answered) {
        ctx.dialogs().beep();
        ctx.dialogs().message(kTitle,
                              QStringLiteral("Pick up the phone and press <Enter> or click [OK]."));
    }
    HangUp(line);
    return answered ? DialResult::Answered : DialResult::Cancelled;
}

void HangUp(platform::SerialLine& line) {
    // A line closed during the dial loop makes the hang-up after it do nothing.
    if (!line.isOpen())
        return;
    line.write(HangUpCommand);
    line.close();
}

} // namespace bv
