#pragma once

#include <QByteArray>
#include <QString>

namespace bv::platform {

// A serial line to a modem, at 9600 baud, no parity, 8 data bits, 1 stop bit.
class SerialLine {
public:
    virtual ~SerialLine() = default;
    // False when the device cannot be opened; errorNumber() then says why.
    virtual bool open(const QString& device) = 0;
    virtual bool isOpen() const = 0;
    // Drops what arrived and was not read.
    virtual void clearInput() = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    // What arrived since the last read, waiting up to waitMs for something.
    virtual QByteArray read(int waitMs) = 0;
    virtual void close() = 0;
    // The number the system reports a port that cannot be opened with: 8002
    // no such port, 8005 the port is in use or not allowed, 8000 anything else.
    virtual int errorNumber() const = 0;
};

// The device of communications port n (1, 2, ...): the one the environment
// variable BV81_COM<n> names (a USB modem, a test's pseudo-terminal), else
// /dev/ttyS<n-1>.
QString SerialDeviceForPort(int port);

} // namespace bv::platform
