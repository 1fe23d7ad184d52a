/*
 * Drives the phone dialer window by clicking its buttons, then checks the bytes sent down the
 * serial line, the boxes shown and the state of the buttons. The line is either a fake that
 * records its traffic or the Qt serial line, joined in two tests to a modem played over a
 * pseudo-terminal pair. The dial runs inside the click on DialButton, so expected boxes, typed
 * answers and cancel hooks must be set up before that click. BV81_COM3 belongs to the whole
 * process, so the fixture clears it at both ends of its life.
 */
#include "core/windows/navigator.h"
#include "core/windows/frmDialer.h"
#include "office/windows/officedialer.h"
#include "platform/qt/qtserial.h"
#include "support/fakeserial.h"
#include "support/schoolenv.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using platform::Answer;

namespace {

struct DialerWindow : test::SchoolEnv {
    QWidget student;
    Navigator nav{state};
    // Must stay declared before serial, which is bound to *fake when the members are initialized.
    std::shared_ptr<test::FakeSerial> fake = std::make_shared<test::FakeSerial>();
    test::FakeSerial& serial = *fake;

    // real: the Qt serial line instead of the fake.
    explicit DialerWindow(bool real = false) {
        ctx.navigator = &nav;
        nav.registerWindow("frmSRD", [this] { return &student; });
        nav.setCallerWindow("S", "frmSRD");
        if (real)
            RegisterOfficeDialer(nav, ctx, std::make_shared<platform::QtSerialLine>());
        else
            RegisterOfficeDialer(nav, ctx, fake);
        // Port 3: the tests below expect /dev/ttyS2 for it, or the device named in BV81_COM3.
        state.config.ConfigOptions[12] = "3";
        // Three labels in columns of ten characters; the captions keep the padding, as in "Home
        // ".
        state.config.ConfigOptions[13] = "Home      Work      Cell      ";
        // The one stored number of the three that can be dialed. Its trailing blanks are sent to
        // the modem too.
        state.files.StudentRec.Phone1 = "555-1234    ";
        state.files.StudentRec.Phone2 = " 555        ";
        state.files.StudentRec.Phone3 = "--          ";
        state.profile.Word = "Brelvano";
        qunsetenv("BV81_COM3");
    }
    ~DialerWindow() {
        qunsetenv("BV81_COM3"); // a device a test named must not reach the next test
        nav.unload("frmDialer");
        // A deferred delete otherwise waits for an event loop. Flushing it here destroys such
        // windows while nav and student, still whole during the destructor body, exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmDialer* open() {
        return qobject_cast<frmDialer*>(nav.open(&student, "frmDialer", "S"));
    }
};

// A modem on the other end of a pseudo-terminal pair made by socat: it answers
// "OK" to a dial command unless told to keep quiet.
class PtyModem {
public:
    // Each early return leaves ready_ false, which makes the test skip instead of fail.
    PtyModem() {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            return;
        modemLink_ = dir_.filePath("modem");
        appLink_ = dir_.filePath("app");
        // Raw mode with echo off passes bytes unchanged, so the carriage returns arrive as sent
        // and neither side reads back its own output.
        socat_.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + modemLink_,
                               "pty,raw,echo=0,link=" + appLink_});
        // socat says so on its error output once both ends exist.
        QByteArray said;
        // Gives up when socat stays silent for ten seconds; the link check that follows then
        // decides.
        while (!said.contains("starting data transfer loop") && socat_.waitForReadyRead(10000))
            said += socat_.readAllStandardError();
        if (!QFileInfo::exists(appLink_))
            return;
        port_.setPortName(QFileInfo(modemLink_).symLinkTarget());
        if (!port_.open(QIODevice::ReadWrite))
            return;
        // The modem lives in the same thread as the dialer, so it can answer during a dial only if
        // the dialer lets Qt events run while it waits.
        QObject::connect(&port_, &QSerialPort::readyRead, [this] {
            received_ += port_.readAll();
            // A command may arrive in pieces, so the test is on all bytes so far. The hang-up
            // "ATH\r" also passes it, as ATDT is still in the buffer; answered_ keeps the reply to
            // a single OK.
            if (answer_ && received_.contains("ATDT") && received_.endsWith('\r') && !answered_) {
                answered_ = true;
                port_.write("\r\nOK\r\n");
            }
            if (onDial && received_.contains("ATDT") && received_.endsWith('\r'))
                onDial();
        });
        ready_ = true;
    }
    ~PtyModem() {
        port_.close();
        socat_.kill();
        socat_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }
    QString appDevice() const { return appLink_; }
    void keepQuiet() { answer_ = false; }
    // Everything the modem was sent, once it has stopped arriving.
    QByteArray received() {
        // Returns after 300 ms of silence. The readyRead handler may take the bytes first, but
        // readAll removes what it returns, so nothing is counted twice.
        while (port_.waitForReadyRead(300))
            received_ += port_.readAll();
        return received_;
    }
    std::function<void()> onDial;

private:
    // Declared first, so destroyed last, after the port and the process that use the links inside
    // it.
    QTemporaryDir dir_;
    QString modemLink_, appLink_;
    QProcess socat_;
    QSerialPort port_;
    QByteArray received_;
    bool answer_ = true;
    bool answered_ = false;
    bool ready_ = false;
};

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a loop it ends the whole test.
#define NEED_MODEM(modem)                                                                  \
    if (!(modem).ready())                                                                  \
    GTEST_SKIP() << "socat is not installed: the pseudo-terminal modem cannot be made"

} // namespace

TEST(DialerWindow, CaptionsAndLabels) {
    DialerWindow e;
    frmDialer* w = e.open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Brelvano Phone Dialer");
    EXPECT_EQ(w->optPhone1->text(), "Home      ");
    EXPECT_EQ(w->optPhone3->text(), "Cell      ");
    EXPECT_TRUE(w->optPhone1->isChecked());
    EXPECT_FALSE(w->CancelButton->isEnabled());
    // The calling window is disabled while the dialer is open, and Quit gives it back.
    EXPECT_FALSE(e.student.isEnabled());
    w->QuitButton->click();
    EXPECT_TRUE(e.student.isEnabled());
    EXPECT_TRUE(e.serial.opened().isEmpty());
}

TEST(DialerWindow, RefusedNumbersDialNothing) {
    struct Case {
        QRadioButton* frmDialer::*option;
        // With optAnotherNumber, nullopt means the input box was cancelled; with a stored number
        // no input box is expected.
        std::optional<QString> typed; // "Another Number"
        bool box;
    };
    const Case cases[] = {
        {&frmDialer::optPhone2, std::nullopt, true}, // " 555": begins with a blank
        {&frmDialer::optPhone3, std::nullopt, true}, // "--"
        {&frmDialer::optAnotherNumber, QString("000-0000"), true},
        {&frmDialer::optAnotherNumber, QString(""), false}, // nothing typed
        {&frmDialer::optAnotherNumber, std::nullopt, false}, // Cancel
    };
    for (const Case& c : cases) {
        DialerWindow e;
        frmDialer* w = e.open();
        (w->*c.option)->setChecked(true);
        if (c.option == &frmDialer::optAnotherNumber)
            e.fakes.dialogs.expectInput("Brelvano Phone Dialer", c.typed,
                                        "Enter below the phone number that you want Brelvano to "
                                        "dial for you.");
        if (c.box)
            e.fakes.dialogs.expectMessage("Brelvano Phone Dialer", Answer::OK,
                                          "That does not appear to be a valid telephone number.");
        w->DialButton->click();
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(e.serial.opened().isEmpty());
        EXPECT_TRUE(w->DialButton->isEnabled());
        EXPECT_TRUE(w->QuitButton->isEnabled());
        EXPECT_FALSE(w->CancelButton->isEnabled());
    }
}

TEST(DialerWindow, APortThatCannotBeOpened) {
    DialerWindow e(true);
    // Set after the fixture is built, because its constructor clears the variable.
    qputenv("BV81_COM3", "/nonexistent/ttyBV");
    frmDialer* w = e.open();
    e.fakes.dialogs.expectMessage("Brelvano", Answer::OK,
                                  "Error 8002\r\nThe COM PORT is not available. Change the "
                                  "CommPort property to another port.");
    w->DialButton->click();
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->DialButton->isEnabled());
    EXPECT_EQ(w->Status->text(), "");
}

// Through the fake line: Cancel while waiting hangs up with no box.
TEST(DialerWindow, CancelWhileWaitingHangsUp) {
    DialerWindow e;
    frmDialer* w = e.open();
    // Clicks Cancel from within the dialer's own wait, at the third read, so the test needs no
    // timer.
    e.serial.onRead = [w](int reads) {
        if (reads == 3)
            w->CancelButton->click();
    };
    w->DialButton->click();
    EXPECT_EQ(e.serial.opened(), QStringList{"/dev/ttyS2"});
    EXPECT_EQ(e.serial.written(), QByteArray("ATDT555-1234    ;\rATH\r"));
    EXPECT_EQ(e.serial.closes(), 1);
    EXPECT_TRUE(e.fakes.dialogs.shown().empty());
    EXPECT_TRUE(w->DialButton->isEnabled());
    EXPECT_FALSE(w->CancelButton->isEnabled());
}

TEST(DialerWindow, ThePtyModemGetsTheDialAndTheHangUp) {
    struct Case {
        QRadioButton* frmDialer::*option;
        std::optional<QString> typed;
        QByteArray sent;
    };
    // The cut to 30 characters comes before letters are dropped: "1-800-555-0199 ext " is 19
    // characters, leaving room for 11 of the 14 digits, and then "ext" goes. Dropping first would
    // have kept all 14. In "555;ATZ" the semicolon, A and Z go but T stays, so the typed text
    // cannot end the dial command early.
    const Case cases[] = {
        {&frmDialer::optPhone1, std::nullopt, "ATDT555-1234    ;\rATH\r"},
        {&frmDialer::optAnotherNumber, QString("1-800-555-0199 ext 12345678901234"),
         "ATDT1-800-555-0199  12345678901;\rATH\r"}, // 30 characters kept
        {&frmDialer::optAnotherNumber, QString("555;ATZ"), "ATDT555T;\rATH\r"},
    };
    for (const Case& c : cases) {
        // Declared before the fixture so that the modem's end outlives the dialer window.
        PtyModem modem;
        NEED_MODEM(modem);
        DialerWindow e(true);
        qputenv("BV81_COM3", modem.appDevice().toLocal8Bit());
        frmDialer* w = e.open();
        (w->*c.option)->setChecked(true);
        if (c.typed)
            e.fakes.dialogs.expectInput("Brelvano Phone Dialer", c.typed);
        e.fakes.dialogs.expectMessage("Brelvano Phone Dialer", Answer::OK,
                                      "Pick up the phone and press <Enter> or click [OK].");
        w->DialButton->click();
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(modem.received(), c.sent);
        EXPECT_TRUE(w->DialButton->isEnabled());
    }
}

TEST(DialerWindow, CancelAgainstThePtyModem) {
    PtyModem modem;
    NEED_MODEM(modem);
    // Without an OK the dialer stays waiting, which leaves Cancel as the way out and no box to
    // expect.
    modem.keepQuiet();
    DialerWindow e(true);
    qputenv("BV81_COM3", modem.appDevice().toLocal8Bit());
    frmDialer* w = e.open();
    // Runs during the click on DialButton, once the full dial command has reached the modem.
    modem.onDial = [w] { w->CancelButton->click(); };
    w->DialButton->click();
    EXPECT_EQ(modem.received(), QByteArray("ATDT555-1234    ;\rATH\r"));
    EXPECT_TRUE(e.fakes.dialogs.shown().empty());
}
