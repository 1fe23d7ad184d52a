/*
 * Checks dialling from the bottom up: which stored numbers count as dialable, what text goes to
 * the modem, which device a COM port maps to, and finally a whole call through a scripted serial
 * line. The last test relies on the rules the earlier ones pin down, so a fault in the command
 * text or the port mapping shows there too. Port devices can be overridden through the
 * environment, so the tests clear the variable they depend on before they look.
 */
#include "core/dialer.h"
#include "platform/serial.h"
#include "support/fakeserial.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

using namespace bv;

// Trailing blanks do not matter but a leading one refuses the number. A lone "0" is dialled
// although "000-0000" is not.
TEST(Dialer, WhichNumbersAreDialled) {
    struct Case {
        const char* number;
        bool dialled;
    };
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
    // Letters are judged one by one, not as words: of "ATZ" only the T survives, so "555;ATZ"
    // becomes "555T". The semicolon before the line end is the command's own, since one inside the
    // number is dropped.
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
    // A value left in the environment would hide the default, where port n is ttyS(n-1).
    qunsetenv("BV81_COM4");
    EXPECT_EQ(platform::SerialDeviceForPort(4), "/dev/ttyS3");
    qputenv("BV81_COM4", "/dev/ttyUSB0");
    EXPECT_EQ(platform::SerialDeviceForPort(4), "/dev/ttyUSB0");
    EXPECT_EQ(platform::SerialDeviceForPort(1), "/dev/ttyS0");
    qunsetenv("BV81_COM4");
}

// The one dial both programs' dialers run, through the fake line.
TEST(Dialer, DialNumberThroughTheLine) {
    struct Case {
        const char* name;
        QList<QByteArray> answers; // the modem's reads, in order
        int failOpen;              // 0: the port opens
        PortErrorNumber style;
        DialResult result;
        QByteArray written;
        QString message; // the one box shown, empty for none
        QString title;
    };
    const QString pickUp = "Pick up the phone and press <Enter> or click [OK].";
    const QString port = "The COM PORT is not available. Change the CommPort property to another port.";
    // In the first case the "OK" is split over two reads, so it is found only if the reads are
    // joined. In the second neither the empty read nor "ERROR" ends the call; the third read makes
    // the count 3, above the 2 answers, and that cancels it.
    const Case cases[] = {
        {"OK in pieces", {"ATDT", "555\r\nO", "K\r\n"}, 0, PortErrorNumber::Shown,
         DialResult::Answered, "ATDT555-1234 ;\rATH\r", pickUp, "Brelvano Phone Dialer"},
        {"cancelled", {"", "ERROR"}, 0, PortErrorNumber::Shown, DialResult::Cancelled,
         "ATDT555-1234 ;\rATH\r", "", ""},
        {"port with its number", {}, 8002, PortErrorNumber::Shown, DialResult::PortUnavailable, "",
         "Error 8002\r\n" + port, "BVW"},
        {"port alone", {}, 8005, PortErrorNumber::Left, DialResult::PortUnavailable, "", port,
         "BVW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SchoolEnv e;
        e.state.profile.Word = "BVW";
        test::FakeSerial line;
        for (const QByteArray& a : c.answers)
            line.answer(a);
        if (c.failOpen)
            line.failOpen(c.failOpen);
        if (!c.message.isEmpty())
            e.fakes.dialogs.expectMessage(c.title, platform::Answer::OK, c.message);
        // Cancel comes after the modem's last answer has been read.
        const auto stop = [&] { return line.reads() > int(c.answers.size()); };
        qunsetenv("BV81_COM2");
        EXPECT_EQ(DialNumber(e.ctx, line, 2, "555-1234 ", c.style, stop), c.result);
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.fakes.dialogs.shown().size(), c.message.isEmpty() ? 0u : 1u);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(e.fakes.dialogs.shown().front().text, c.message);
        }
        // A failed open is recorded too, so this holds for each case.
        EXPECT_EQ(line.opened(), QStringList{"/dev/ttyS1"});
        // The hang-up follows an answered and a cancelled call alike; with no port nothing is
        // written.
        EXPECT_EQ(line.written(), c.written);
        EXPECT_FALSE(line.isOpen());
        EXPECT_EQ(e.fakes.dialogs.beeps(), c.result == DialResult::Answered ? 1 : 0);
    }
}
