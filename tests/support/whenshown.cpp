/*
 * Drives modal dialogs from tests: a zero-interval timer, armed before the blocking exec(), keeps
 * firing inside that event loop until the named dialog is visible.
 */
#include "support/whenshown.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace bv::test {

void WhenShown(const QString& objectName, std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog && w->objectName() == objectName && w->isVisible()) {
                // Stopped before act runs: an event loop inside act would otherwise fire the timer
                // and call act again.
                timer->stop();
                timer->deleteLater();
                act(dialog);
                return;
            }
        }
    });
    timer->start();
}

void ClickButton(QDialog* dialog, const char* objectName) {
    auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(objectName));
    // Failure returns from this function only, so the caller carries on.
    ASSERT_NE(b, nullptr) << objectName;
    b->click();
}

} // namespace bv::test
