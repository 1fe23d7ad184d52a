#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace bv {

struct AppContext;
namespace platform {
class SerialLine;
}

// What the phone dialers send to the modem. Typed or stored text never reaches
// the modem as commands of its own: only dialling characters are kept.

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

enum class DialResult { PortUnavailable, Answered, Cancelled };

// How the port message reads: the office program puts "Error " and the
// error number on a line before it, the names file does not.
enum class PortErrorNumber { Shown, Left };

// One dial through the modem on communications port `port` at "9600,N,8,1":
// the dial command with the number as stored, then the modem's answer is
// collected, yielding to the event loop, until it holds "OK" (a beep and the
// pick-up box) or `stop` says the dial was cancelled; then the hang-up and the
// port closed. There is no time limit. A port that cannot be opened is
// reported and nothing is sent; other failures of the line are passed over.
DialResult DialNumber(AppContext& ctx, platform::SerialLine& line, int port, const QString& number,
                      PortErrorNumber errorNumber, const std::function<bool()>& stop);

// The hang-up command and the port closed, when the port is open.
void HangUp(platform::SerialLine& line);

} // namespace bv
