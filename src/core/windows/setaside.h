#pragma once

#include <QPointer>
#include <QWidget>

namespace bv {

// A window set aside (disabled) while a step of its own runs in boxes or a
// window of their own. Disabling it would take the caret out of its box, as
// if the user had left it, and the window enabled again would give the keys
// to its first control. Set aside and taken back through these, the box is
// not left, as under a message box, and the keys go back to it.
// SetAside gives the control that had the caret.
inline QPointer<QWidget> SetAside(QWidget* window) {
    QPointer<QWidget> caret = window->focusWidget();
    if (caret && caret->hasFocus())
        window->setFocus(Qt::ActiveWindowFocusReason);
    window->setEnabled(false);
    return caret;
}

inline void TakeBack(QWidget* window, const QPointer<QWidget>& caret) {
    window->setEnabled(true);
    if (caret && caret->isEnabled() && caret->isVisible() && caret->window() == window)
        caret->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace bv
