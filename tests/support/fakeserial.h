#pragma once

#include "platform/serial.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

namespace bv::test {

// A modem that is not there: records what is opened and written, and answers
// each read from a script. onRead runs at every read (a test presses Cancel
// while the window waits for the modem).
class FakeSerial : public platform::SerialLine {
public:
    bool open(const QString& device) override {
        opened_ << device;
        open_ = openResult_;
        return open_;
    }
    bool isOpen() const override { return open_; }
    void clearInput() override { ++clears_; }
    bool write(const QByteArray& bytes) override {
        written_ += bytes;
        return open_;
    }
    QByteArray read(int) override {
        ++reads_;
        if (onRead)
            onRead(reads_);
        return answers_.isEmpty() ? QByteArray() : answers_.takeFirst();
    }
    void close() override {
        open_ = false;
        ++closes_;
    }
    int errorNumber() const override { return open_ ? 0 : errorNumber_; }

    // The next open fails with this number.
    void failOpen(int number) {
        openResult_ = false;
        errorNumber_ = number;
    }
    void answer(const QByteArray& chunk) { answers_ << chunk; }
    std::function<void(int readCount)> onRead;

    const QStringList& opened() const { return opened_; }
    const QByteArray& written() const { return written_; }
    int closes() const { return closes_; }
    int reads() const { return reads_; }

private:
    bool openResult_ = true;
    int errorNumber_ = 0;
    bool open_ = false;
    QStringList opened_;
    QByteArray written_;
    QList<QByteArray> answers_;
    int clears_ = 0;
    int closes_ = 0;
    int reads_ = 0;
};

} // namespace bv::test
