#include "platform/qt/qtserial.h"

namespace bv::platform {

bool QtSerialLine::open(const QString& device) {
    if (port_.isOpen())
        port_.close();
    port_.setPortName(device);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (port_.open(QIODevice::ReadWrite)) {
        error_ = 0;
        return true;
    }
    switch (port_.error()) {
    case QSerialPort::DeviceNotFoundError:
        error_ = 8002;
        break;
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
        error_ = 8005;
        break;
    default:
        error_ = 8000;
        break;
    }
    return false;
}

void QtSerialLine::clearInput() {
    if (port_.isOpen())
        port_.clear(QSerialPort::Input);
}

bool QtSerialLine::write(const QByteArray& bytes) {
    if (!port_.isOpen() || port_.write(bytes) != bytes.size())
        return false;
    return port_.waitForBytesWritten(2000) || port_.bytesToWrite() == 0;
}

QByteArray QtSerialLine::read(int waitMs) {
    if (!port_.isOpen())
        return {};
    if (port_.bytesAvailable() == 0)
        port_.waitForReadyRead(waitMs);
    return port_.readAll();
}

void QtSerialLine::close() {
    if (port_.isOpen()) {
        port_.waitForBytesWritten(2000);
        port_.close();
    }
}

} // namespace bv::platform
