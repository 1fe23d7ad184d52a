#pragma once

#include "platform/serial.h"

#include <QSerialPort>

namespace bv::platform {

class QtSerialLine : public SerialLine {
public:
    bool open(const QString& device) override;
    bool isOpen() const override { return port_.isOpen(); }
    void clearInput() override;
    bool write(const QByteArray& bytes) override;
    QByteArray read(int waitMs) override;
    void close() override;
    int errorNumber() const override { return error_; }

private:
    QSerialPort port_;
    int error_ = 0;
};

} // namespace bv::platform
