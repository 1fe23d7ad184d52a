#pragma once

#include "support/typing.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSpontaneKeyEvent>
#include <QString>
#include <QWindow>
#include <cstdint>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace bv::test {

// One of X's key events: a press or a release of a key, with its key code and
// X's time in milliseconds.
struct XKey {
    bool press;
    Qt::Key key;
    std::uint8_t code;
    std::uint32_t time;
    QString text;
};

// X's key events as Qt's X platform reads them when they come faster than the
// program takes them (two presses sent at once, a key held while the program
// is busy): it reads the whole batch first, the program's native filters
// seeing each event, and hands on the key events it made of them afterwards,
// in order, to the window with the keyboard, each press just after the look
// for a window key it makes of it. Each keeps its key code and time; a
// release with a press of the same key and time behind it, and that press,
// are marked repeats, as Qt marks them. With a screen reader's bus running
// (KeysByTheBus) the bus takes the key events as they come.
inline void KeyBatchAsX(const std::vector<XKey>& batch) {
    const auto markedRepeat = [&batch](std::size_t i) {
        const auto sameTimePress = [&](std::size_t release, std::size_t press) {
            return !batch[release].press && press < batch.size() && batch[press].press &&
                   batch[press].code == batch[release].code &&
                   batch[press].time == batch[release].time;
        };
        return batch[i].press ? i > 0 && sameTimePress(i - 1, i) : sameTimePress(i, i + 1);
    };
    const auto make = [&](QEvent::Type type, std::size_t i) {
        const XKey& x = batch[i];
        auto key = std::make_unique<QKeyEvent>(type, x.key, Qt::NoModifier, x.code, 0, 0, x.text,
                                               markedRepeat(i));
        key->setTimestamp(x.time);
        QSpontaneKeyEvent::setSpontaneous(key.get());
        return key;
    };
    for (const XKey& x : batch) {
        xcb_key_press_event_t event{};
        event.response_type = x.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        event.detail = x.code;
        event.time = x.time;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event,
                                                                &result);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (QWidget* target = KeyboardTarget(); target && batch[i].press) {
            const auto look = make(QEvent::ShortcutOverride, i);
            QApplication::instance()->notify(target, look.get());
        }
        QWidget* popup = QApplication::activePopupWidget();
        QWindow* window = popup ? popup->windowHandle() : QGuiApplication::focusWindow();
        if (!window)
            return;
        const auto key = make(batch[i].press ? QEvent::KeyPress : QEvent::KeyRelease, i);
        QApplication::instance()->notify(window, key.get());
    }
}

// Two presses of one key as X sends them at once (a scanner, a typing tool):
// press, release, press, release, the second press at the first release's
// time, `apart` milliseconds after the first.
inline std::vector<XKey> KeyPairAsX(Qt::Key key, std::uint8_t code, const QString& text,
                                    std::uint32_t time, std::uint32_t apart) {
    return {{true, key, code, time, text},
            {false, key, code, time + apart, text},
            {true, key, code, time + apart, text},
            {false, key, code, time + apart, text}};
}

} // namespace bv::test
