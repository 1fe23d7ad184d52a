/*
 * Checks which stored phone numbers may be dialled, the exact bytes then sent to the modem, and
 * the device that a port number maps to.
 */
#include "office/dialer.h"
#include "platform/serial.h"

#include <gtest/gtest.h>

using namespace bv;

TEST(Dialer, WhichNumbersAreDialled) {
    struct Case {
        const char* number;
        bool dialled;
    };
    // A lone 0 passes but 000-0000 does not, so neither the first digit nor a zero value decides
    // alone.
    const Case cases[] = {
        {"555-1234    ", true}, {"5551234", true},  {" 555", false},    {"--", false},
        {"--          ", false}, {"000-0000    ", false}, {"", false}, {"Ask Mom", false},
        {"(555) 1234", false},  {"0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDialableNumber(QString::fromLatin1(c.number)), c.dialled) << c.number;
}

TEST(Dialer, OnlyDiallingCharactersReachTheModem) {
    struct Case {
        const char* number;
        const char* command;
    };
    // Characters outside the dialling set are dropped and the rest keep their order: 555;ATZ loses
    // ;, A and Z but keeps T.
    const Case cases[] = {
        {"555-1234    ", "ATDT555-1234    ;\r"}, // as stored, untrimmed
        {"555;ATZ", "ATDT555T;\r"},              // no second command
        {"9,555 (0)12*#", "ATDT9,555 (0)12*#;\r"},
        {"555\r\nATH0+++", "ATDT555T0;\r"}, // no line end, no escape
        {"1W2P3T4", "ATDT1W2P3T4;\r"},
        {"555\u00A01234", "ATDT5551234;\r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialCommand(QString::fromUtf8(c.number)), QByteArray(c.command)) << c.number;
    EXPECT_EQ(HangUpCommand, QByteArray("ATH\r"));
}

TEST(Dialer, PortDevices) {
    // Cleared first, because a value already in the environment would replace the default, ttyS3
    // for port 4.
    qunsetenv("BV81_COM4");
    EXPECT_EQ(platform::SerialDeviceForPort(4), "/dev/ttyS3");
    qputenv("BV81_COM4", "/dev/ttyUSB0");
    EXPECT_EQ(platform::SerialDeviceForPort(4), "/dev/ttyUSB0");
    EXPECT_EQ(platform::SerialDeviceForPort(1), "/dev/ttyS0");
    qunsetenv("BV81_COM4");
}
