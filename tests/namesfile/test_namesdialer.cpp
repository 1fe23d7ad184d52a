/*
 * Drives the phone dialer as a user does, from the picture on the record window to the bytes on a
 * fake serial line. The environment writes one contact, opens the names file and shows the record
 * window; a click on the picture then gives the dialer. Answers to message boxes and from the
 * modem are queued before the Dial button is clicked, because that click runs the whole call
 * before it returns. The tests then compare the bytes sent, the boxes shown and the state of the
 * buttons and windows.
 */
#include "core/windows/frmDialer.h"
#include "core/windows/twips.h"
#include "namesfile/contacts.h"
#include "namesfile/windows/frmSRD.h"
#include "namesenv.h"
#include "support/fakeserial.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;

namespace {

const QString Title = "Brelvano Phone Dialer";
const QString Refusal = "That does not appear to be a valid telephone number.";
const QString PickUp = "Pick up the phone and press <Enter> or click [OK].";

// The record window showing one contact, its dialer on port 2 through the fake line.
struct DialerEnv : NamesEnv {
    test::FakeSerial serial;
    std::unique_ptr<names::frmSRD> w;

    // The port setting and the fake line have to be in place before the window is built on nc, and
    // the contact has to be written before OpenNamesFile reads it. Clearing the variable keeps a
    // setting of the machine out of the test.
    explicit DialerEnv(const NonStudRecord& shown = contact(10, "Smith, Jo")) {
        qunsetenv("BV81_COM2");
        state.config.ConfigOptions[12] = "2";
        nc.serial = &serial;
        writeContacts({shown});
        OpenNamesFile(nc);
        w = std::make_unique<names::frmSRD>(nc);
        w->Form_Load();
        w->show();
    }
    // The window goes first, while the serial line and the rest of the environment still exist.
    // Widgets given to deleteLater die only when their event is delivered, so the events are sent
    // here and not left to the next test.
    ~DialerEnv() {
        w.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The phone picture clicked.
    frmDialer* open() {
        QTest::mouseClick(w->Image3, Qt::LeftButton);
        return w->dialer();
    }
};

// The numbers go in exactly as given, padding included, because the tests compare what is sent
// with the stored text.
NonStudRecord withPhones(const QString& home, const QString& work, const QString& third) {
    NonStudRecord r = contact(10, "Smith, Jo");
    r.HomePhone = home;
    r.WorkPhone = work;
    r.Phone3 = third;
    return r;
}

} // namespace

// The picture opens the dialer over the disabled record window, placed and
// captioned as the names file's own.
TEST(NamesDialer, PhonePictureOpensTheDialer) {
    DialerEnv e;
    // mouseClick delivers its events before it returns, so the dialer is already there without a
    // wait.
    frmDialer* d = e.open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(e.w->isEnabled());
    EXPECT_EQ(d->windowTitle(), Title);
    EXPECT_EQ(d->optPhone1->text(), "Phone 1");
    EXPECT_EQ(d->optPhone2->text(), "Phone 2");
    EXPECT_EQ(d->optPhone3->text(), "Phone 3");
    EXPECT_TRUE(d->optPhone1->isChecked());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The height is a fixed distance of 3900 twips from the top of the usable screen, while the
    // dialer is centred sideways; 2 pixels are left for rounding.
    EXPECT_EQ(d->pos().y(), screen.y() + twipsToPixels(3900));
    EXPECT_NEAR(d->frameGeometry().center().x(), screen.center().x(), 2);
}

// Each phone of the shown contact, as stored, is dialled or refused.
TEST(NamesDialer, WhatEachNumberSendsOrShows) {
    struct Case {
        const char* stored;
        QByteArray sent; // empty: refused
    };
    // The padding of the field is sent too: "555-0101" with its four spaces stands between ATDT
    // and the semicolon. Zeros are refused with or without a leading space, and so are the "--"
    // placeholder, a blank field and a number in this bracketed form.
    const Case cases[] = {
        {"555-0101    ", "ATDT555-0101    ;\rATH\r"},
        {"--          ", ""},
        {" 000-0000   ", ""},
        {"000-0000    ", ""},
        {"(555)0101   ", ""},
        {"            ", ""},
    };
    // Pointers to members let one loop choose the option button that belongs to the phone field
    // under test.
    QRadioButton* frmDialer::*options[] = {&frmDialer::optPhone1, &frmDialer::optPhone2,
                                           &frmDialer::optPhone3};
    for (const Case& c : cases) {
        for (int phone = 0; phone < 3; ++phone) {
            SCOPED_TRACE(QString("%1 as phone %2").arg(c.stored).arg(phone + 1).toStdString());
            const QString number = QString::fromLatin1(c.stored);
            // The two other phones hold "--", which is refused, so a number taken from the wrong
            // field would show the refusal and send nothing.
            DialerEnv e(withPhones(phone == 0 ? number : "--", phone == 1 ? number : "--",
                                   phone == 2 ? number : "--"));
            frmDialer* d = e.open();
            ASSERT_NE(d, nullptr);
            (d->*options[phone])->setChecked(true);
            QString statusWhileDialling;
            // The status line is empty again when the click returns, so its text has to be caught
            // while the dialer is reading from the line.
            e.serial.onRead = [&](int) { statusWhileDialling = d->Status->text(); };
            e.serial.answer("\r\nOK\r\n");
            // A refused number shows one box and a dialled one shows another; both come with a
            // single beep.
            e.fakes.dialogs.expectMessage(Title, Answer::OK, c.sent.isEmpty() ? Refusal : PickUp);
            d->DialButton->click();
            e.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(e.serial.written(), c.sent);
            EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
            if (!c.sent.isEmpty()) {
                // Port 2 of the configuration is the device /dev/ttyS1, as serial devices count
                // from 0. A refused number does not open the port at all.
                EXPECT_EQ(e.serial.opened(), QStringList{"/dev/ttyS1"});
                EXPECT_EQ(statusWhileDialling, "Dialing - " + number.trimmed());
                EXPECT_FALSE(e.serial.isOpen());
            } else {
                EXPECT_TRUE(e.serial.opened().isEmpty());
            }
            EXPECT_EQ(d->Status->text(), "");
            EXPECT_TRUE(d->DialButton->isEnabled());
            EXPECT_TRUE(d->QuitButton->isEnabled());
            EXPECT_FALSE(d->CancelButton->isEnabled());
        }
    }
}

TEST(NamesDialer, AnotherNumber) {
    struct Case {
        std::optional<QString> typed; // nullopt: Cancel
        QByteArray sent;
    };
    // A typed number is sent as typed, without the padding a stored one has. Cancel and an empty
    // answer both end the call quietly.
    const Case cases[] = {
        {QString("555 0199"), "ATDT555 0199;\rATH\r"},
        {std::nullopt, ""},
        {QString(""), ""},
    };
    for (const Case& c : cases) {
        DialerEnv e;
        frmDialer* d = e.open();
        d->optAnotherNumber->setChecked(true);
        e.fakes.dialogs.expectInput(Title, c.typed,
                                    "Enter below the phone number that you want Brelvano to "
                                    "dial for you.");
        e.serial.answer("OK");
        if (!c.sent.isEmpty())
            e.fakes.dialogs.expectMessage(Title, Answer::OK, PickUp);
        d->DialButton->click();
        e.fakes.dialogs.verifyAllUsed();
        // Counting the boxes shows that an empty answer brings no refusal: the input box alone
        // makes 1, and the prompt to pick up the phone makes 2.
        EXPECT_EQ(e.fakes.dialogs.shown().size(), c.sent.isEmpty() ? 1u : 2u);
        EXPECT_EQ(e.serial.written(), c.sent);
        EXPECT_TRUE(d->DialButton->isEnabled());
        EXPECT_FALSE(d->CancelButton->isEnabled());
    }
}

// The names file's port message has no error number; nothing is sent.
TEST(NamesDialer, PortUnavailable) {
    DialerEnv e;
    e.serial.failOpen(8002);
    frmDialer* d = e.open();
    e.fakes.dialogs.expectMessage(
        "BVW", Answer::OK,
        "The COM PORT is not available. Change the CommPort property to another port.");
    d->DialButton->click();
    e.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(e.fakes.dialogs.shown().size(), 1u);
    // The whole text is compared here, so an added error number such as the 8002 above would fail
    // the test.
    EXPECT_EQ(e.fakes.dialogs.shown()[0].text,
              "The COM PORT is not available. Change the CommPort property to another port.");
    EXPECT_TRUE(e.serial.written().isEmpty());
    EXPECT_TRUE(d->DialButton->isEnabled());
    // The dialer is still open after the failure, so the record window behind it stays disabled.
    EXPECT_FALSE(e.w->isEnabled());
}

// Cancel while the modem is silent, then Esc with the port still open: one
// hang-up, the port closed, the record window live again and the dialer gone.
TEST(NamesDialer, EscHangsUpAndGivesBackTheRecordWindow) {
    DialerEnv e;
    frmDialer* d = e.open();
    // The keys are pressed from inside the third read, while the Dial click below is still
    // running. Cancel alone leaves the port open for the moment; Esc closes it at once, before
    // control goes back to the dialling code.
    e.serial.onRead = [&](int reads) {
        if (reads != 3)
            return;
        d->CancelButton->click();
        EXPECT_TRUE(e.serial.isOpen());
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(e.serial.isOpen());
        EXPECT_TRUE(e.w->isEnabled());
    };
    d->DialButton->click();
    // One ATH in the bytes and one close show that the interrupted call, on its way out, does not
    // hang up or close the port a second time.
    EXPECT_EQ(e.serial.written(), QByteArray("ATDT555-0101    ;\rATH\r"));
    EXPECT_EQ(e.serial.closes(), 1);
    EXPECT_TRUE(e.fakes.dialogs.shown().empty());
    EXPECT_TRUE(e.w->isEnabled());
    // The dialer cannot be destroyed while its own click is still on the stack. Its deletion is
    // posted, and dialer() gives null once that event has been delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(e.w->dialer(), nullptr);
    // The picture opens a fresh dialer.
    EXPECT_NE(e.open(), nullptr);
}
