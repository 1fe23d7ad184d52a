#pragma once

#include "support/fakeservices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace bv::test {

// Types a text into a box one key at a time, as a keyboard would send it.
inline void TypeInto(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Puts a text on the clipboard and pastes it into a box with Ctrl+V.
inline void PasteInto(FakeClipboard& clipboard, QWidget* box, const QString& text) {
    clipboard.setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(box, &press);
}

} // namespace bv::test
