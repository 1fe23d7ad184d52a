#pragma once

#include "support/typing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

namespace bv::test {

// A key pressed and let go on the display, as X sends it: to the window that
// has the keyboard (an open list's, which holds it while open), where Qt first
// looks for a window key (a shortcut) of the press and then hands the key to
// the focused control or the open list.
inline void KeyOnDisplay(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* popup = QApplication::activePopupWidget();
    QWindow* window = popup ? popup->windowHandle() : QGuiApplication::focusWindow();
    if (!window)
        return;
    const QString text = TextAsX(key, modifiers);
    QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
}

// The keys as they come with a screen reader's accessibility bus running:
// Qt's bridge to the bus takes every key press and release the display sends
// to a window, asks the bus whether a screen reader wants it, and when the
// bus answers posts a copy of it (without its time) to that window. The look
// for a window key before each press is not taken: it runs as the display
// sends the press, and Qt runs it again for the copy. passOn() is the bus
// answering for every key taken so far. Made after the desktop's keys are
// installed, it sees the keys first, as the bridge does.
class KeysByTheBus : public QObject {
public:
    KeysByTheBus() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeysByTheBus() override {
        QCoreApplication::instance()->removeEventFilter(this);
        passOn();
    }
    KeysByTheBus(const KeysByTheBus&) = delete;
    KeysByTheBus& operator=(const KeysByTheBus&) = delete;

    void passOn() {
        auto taken = std::exchange(taken_, {});
        for (auto& [window, key] : taken) {
            if (window)
                QCoreApplication::postEvent(window, key.release());
        }
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        taken_.emplace_back(QPointer<QObject>(watched),
                            std::make_unique<QKeyEvent>(
                                key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                key->isAutoRepeat(), key->count()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> taken_;
};

} // namespace bv::test
