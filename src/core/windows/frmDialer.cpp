/*
 * Dials a stored or typed phone number over the serial line and keeps the buttons in step with the
 * call. Dialing swaps the enabled buttons, checks the number and hands DialNumber a test that
 * reads cancelled_; Cancel and Esc stop the call through that flag. The window may be destroyed
 * while a prompt or the call is running, so DialButton_Click checks its guarded pointer before
 * touching members again.
 */
#include "core/windows/frmDialer.h"

#include "core/values/legacy.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace bv {

void frmDialer::Form_Load() {
    port_ = int(legacy::Val(ctx_.state.config.ConfigOptions[12]));
    optPhone1->setText(setup_.captions[0]);
    optPhone2->setText(setup_.captions[1]);
    optPhone3->setText(setup_.captions[2]);
}

std::optional<QString> frmDialer::chosenNumber() {
    if (optPhone1->isChecked())
        return setup_.phone(0);
    if (optPhone2->isChecked())
        return setup_.phone(1);
    if (optPhone3->isChecked())
        return setup_.phone(2);
    // Reached when none of the three stored phones is checked. An empty stored phone is still
    // returned as a number and fails the later check, whereas an empty answer here ends the
    // attempt without a message.
    const auto answer = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Brelvano Phone Dialer"),
        QStringLiteral("Enter below the phone number that you want Brelvano to dial for you."), QString()});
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
    // Without a line nothing is dialed, and the status text is simply put back.
    if (line_)
        DialNumber(ctx_, *line_, port_, *number, setup_.portErrorNumber,
                   [&self] { return !self || self->cancelled_; });
    if (!self)
        return;
    // Cleared only after the call has ended, so that the next one does not start out cancelled.
    cancelled_ = false;
    restoreButtons();
    Status->setText(before);
}

void frmDialer::CancelButton_Click() {
    cancelled_ = true;
    CancelButton->setEnabled(false);
    DialButton->setEnabled(true);
    QuitButton->setEnabled(true);
}

void frmDialer::QuitButton_Click() {
    // closeEvent also comes through here; the flag keeps the hang-up and the closed callback from
    // running twice.
    if (leaving_)
        return;
    leaving_ = true;
    cancelled_ = true;
    if (line_)
        HangUp(*line_);
    hide();
    if (setup_.closed)
        setup_.closed();
    else
        deleteLater();
}

// Esc answers the "Esc" button while it is enabled.
void frmDialer::reject() {
    if (QuitButton->isEnabled())
        QuitButton_Click();
}

void frmDialer::closeEvent(QCloseEvent* event) {
    if (!leaving_ && !QuitButton->isEnabled()) {
        event->ignore();
        return;
    }
    QuitButton_Click();
    event->accept();
}

} // namespace bv
