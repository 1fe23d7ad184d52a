/*
 * Dials a phone number through a modem on a serial line and hangs up once the modem has answered
 * or the user cancels. DialButton_Click gets the number from chosenNumber, tests it and calls
 * dial, which opens the line, sends the command, waits in waitForOk and ends with hangUp. Message
 * boxes and the waiting loop let other events run, so the window can be deleted in the middle of a
 * call; a QPointer is tested before members are used again. Cancel and Quit reach the loop through
 * cancelled_.
 */
#include "office/windows/frmDialer.h"

#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "office/dialer.h"
#include "records/studentfields.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace bv {

namespace {
// Passed to each read in waitForOk. Clicks are handled between two reads, so a larger value could
// make Cancel slower to respond.
constexpr int kReadSliceMs = 50;
} // namespace

void frmDialer::registerWith(Navigator& navigator, AppContext& ctx,
                             std::shared_ptr<platform::SerialLine> line) {
    // The lambda holds ctx by reference, so the context must outlive the registration.
    navigator.registerWindow(QStringLiteral("frmDialer"),
                             [&ctx, line] { return new frmDialer(ctx, line.get()); });
}

void frmDialer::Form_Load() {
    const ProgramState& st = ctx_.state;
    port_ = int(legacy::Val(st.config.ConfigOptions[12]));
    const QString& labels = st.config.ConfigOptions[13];
    optPhone1->setText(PhoneLabelCaption(labels, 0));
    optPhone2->setText(PhoneLabelCaption(labels, 1));
    optPhone3->setText(PhoneLabelCaption(labels, 2));
}

std::optional<QString> frmDialer::chosenNumber() {
    const ProgramState& st = ctx_.state;
    // Any caller code other than "S" uses the family record.
    const bool student = st.handOver.CallerCode == QLatin1String("S");
    const auto& s = st.files.StudentRec;
    const auto& f = st.files.FamilyRec;
    if (optPhone1->isChecked())
        return student ? s.Phone1 : f.Phone1;
    if (optPhone2->isChecked())
        return student ? s.Phone2 : f.Phone2;
    if (optPhone3->isChecked())
        return student ? s.Phone3 : f.Phone3;
    const auto answer = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Brelvano Phone Dialer"),
        QStringLiteral("Enter below the phone number that you want Brelvano to dial for you.")});
    // An empty typed answer ends the dial silently. An empty stored phone field is returned as it
    // is and meets the IsDialableNumber test instead.
    if (!answer || answer->isEmpty())
        return std::nullopt;
    return answer->left(AnotherNumberLength);
}

void frmDialer::restoreButtons() {
    DialButton->setEnabled(true);
    QuitButton->setEnabled(true);
    CancelButton->setEnabled(false);
}

void frmDialer::DialButton_Click() {
    DialButton->setEnabled(false);
    // A disabled Quit button also makes reject and closeEvent refuse, until restoreButtons or
    // Cancel enables it again.
    QuitButton->setEnabled(false);
    CancelButton->setEnabled(true);
    QPointer<frmDialer> self(this);
    const auto number = chosenNumber();
    if (!self)
        return;
    if (!number) {
        restoreButtons();
        return;
    }
    if (!IsDialableNumber(*number)) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Brelvano Phone Dialer"),
                               QStringLiteral("That does not appear to be a valid telephone number."));
        if (self)
            restoreButtons();
        return;
    }
    const QString before = Status->text();
    Status->setText(QStringLiteral("Dialing - ") + number->trimmed());
    dial(*number);
    if (!self)
        return;
    restoreButtons();
    Status->setText(before);
}

void frmDialer::dial(const QString& number) {
    platform::SerialLine* line = line_;
    if (!line)
        return;
    if (!line->open(platform::SerialDeviceForPort(port_))) {
        ctx_.dialogs().message(ctx_.state.profile.Word,
                               QStringLiteral("Error ") + QString::number(line->errorNumber()) +
                                   ctx_.state.CrLf +
                                   QStringLiteral("The COM PORT is not available. Change the "
                                                  "CommPort property to another port."));
        return;
    }
    // Drops bytes left from earlier, so that an old "OK" is not taken for the answer to this
    // command.
    line->clearInput();
    // A failed write is passed over: the dial goes on to the hang-up.
    line->write(DialCommand(number));
    QPointer<frmDialer> self(this);
    const bool answered = waitForOk();
    if (!self)
        return;
    if (answered) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Brelvano Phone Dialer"),
                               QStringLiteral("Pick up the phone and press <Enter> or click [OK]."));
        if (!self)
            return;
    }
    // Cleared after the wait, so that a cancelled dial does not end the next one at once.
    cancelled_ = false;
    hangUp();
}

bool frmDialer::waitForOk() {
    platform::SerialLine* line = line_;
    QPointer<frmDialer> self(this);
    QByteArray collected;
    // No time limit: the wait ends with the modem's "OK" or with Cancel.
    while (self && !cancelled_ && line->isOpen()) {
        // The answer may arrive in pieces, so the bytes are gathered: "O" in one read and "K" in
        // the next still count as "OK".
        collected += line->read(kReadSliceMs);
        if (ModemAnsweredOk(collected))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return false;
}

void frmDialer::hangUp() {
    platform::SerialLine* line = line_;
    if (!line || !line->isOpen())
        return;
    // The command must go out before the line is closed. A second call finds the line closed and
    // does nothing.
    line->write(HangUpCommand);
    line->close();
}

void frmDialer::CancelButton_Click() {
    // Only sets the flag; waitForOk sees it on its next round and dial then hangs up.
    cancelled_ = true;
    CancelButton->setEnabled(false);
    DialButton->setEnabled(true);
    QuitButton->setEnabled(true);
}

void frmDialer::QuitButton_Click() {
    // Unloading can close the window and so lead back here through closeEvent; the flag stops a
    // second run.
    if (leaving_)
        return;
    leaving_ = true;
    cancelled_ = true;
    hangUp();
    hide();
    if (Navigator* nav = ctx_.navigator) {
        nav->enableCaller(ctx_.state.handOver.CallerCode == QLatin1String("S") ? QStringLiteral("S")
                                                                               : QStringLiteral("F"));
        nav->unload(QStringLiteral("frmDialer"));
    } else {
        deleteLater();
    }
}

// Esc answers the "Esc" button while it is enabled.
void frmDialer::reject() {
    // QDialog::reject is not called, as it would hide the window without hanging up or enabling
    // the caller.
    if (QuitButton->isEnabled())
        QuitButton_Click();
}

void frmDialer::closeEvent(QCloseEvent* event) {
    // Once leaving_ is set, the close is let through even if the button is disabled.
    if (!leaving_ && !QuitButton->isEnabled()) {
        event->ignore();
        return;
    }
    QuitButton_Click();
    event->accept();
}

} // namespace bv
