/*
 * Hands each key press to the Calculator held by the window and then copies its readout to the
 * label, so the arithmetic and its state stay outside the window. Escape and a click on the
 * background close it.
 */
#include "office/windows/frmCalc.h"

#include "core/windows/navigator.h"

#include <QLabel>
#include <QPushButton>

namespace bv {

void frmCalc::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmCalc"), [&ctx] {
        auto* w = new frmCalc(ctx);
        // Each opening starts afresh.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}

void frmCalc::showReadout(Calculator::Result result) {
    // A division by zero is reported first; the label is refreshed after the message, as it is for
    // other results.
    if (result == Calculator::Result::DivideByZero)
        ctx_.dialogs().message(QStringLiteral("Calculator"), QStringLiteral("Can't divide by zero"),
                               platform::Icon::Exclamation);
    Readout->setText(calc_.readout());
}

void frmCalc::Number_Click(int index) {
    calc_.Number(index);
    showReadout();
}

void frmCalc::Operator_Click(int index) {
    // The button's caption is itself the operator, so index 2 hands on "X" and a changed caption
    // would change the calculation.
    showReadout(calc_.Operator(Operator[std::size_t(index)]->text()));
}

void frmCalc::Cancel_Click() {
    calc_.Cancel();
    showReadout();
}

void frmCalc::CancelEntry_Click() {
    calc_.CancelEntry();
    showReadout();
}

void frmCalc::Decimal_Click() {
    calc_.Decimal();
    showReadout();
}

void frmCalc::Percent_Click() {
    calc_.Percent();
    showReadout();
}

void frmCalc::cmdEsc_Click() {
    close();
}

// A click on the window's background closes it.
void frmCalc::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    close();
}

} // namespace bv
