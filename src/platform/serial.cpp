/*
 * Turns a port number into a device path; a variable set but empty counts as unset.
 */
#include "platform/serial.h"

#include <QtGlobal>

namespace bv::platform {

QString SerialDeviceForPort(int port) {
    const QString named = qEnvironmentVariable(QStringLiteral("BV81_COM%1").arg(port).toLatin1().constData());
    if (!named.isEmpty())
        return named;
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

} // namespace bv::platform
