/*
 * An application-wide event filter that remembers the last enabled window to become active and,
 * when a disabled one is activated, brings that window back from the event loop; it never swallows
 * an event.
 */
#include "platform/qt/windowstacking.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace bv::platform {

EnabledWindowInFront::EnabledWindowInFront(QObject* parent) : QObject(parent) {}

bool EnabledWindowInFront::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow())
        return false;
    if (w->isEnabled()) {
        lastEnabled_ = w;
        return false;
    }
    QWidget* front = lastEnabled_;
    // The remembered window may be gone, hidden or disabled itself by now; then another usable
    // window stands in, the last one found in Qt's list.
    if (!front || !front->isVisible() || !front->isEnabled()) {
        front = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != w && t->isVisible() && t->isEnabled() && t->isWindow())
                front = t;
    }
    if (!front)
        return false;
    // After the activation has been handled: raising inside it is undone by it.
    QPointer<QWidget> target = front;
    QTimer::singleShot(0, this, [target] {
        if (target && target->isVisible() && target->isEnabled()) {
            target->raise();
            target->activateWindow();
        }
    });
    return false;
}

void KeepEnabledWindowInFront() {
    auto* app = qApp;
    // A second call finds the first filter among the application's children and adds nothing.
    if (!app || app->findChild<EnabledWindowInFront*>())
        return;
    app->installEventFilter(new EnabledWindowInFront(app));
}

} // namespace bv::platform
