#include "core/windows/entryboxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace bv {

void ShowEntryFocus(QLineEdit* box, bool focused) {
    SetBoxColours(box, focused ? QColor(255, 255, 192) : QColor(Qt::white),
                  focused ? QColor(Qt::red) : QColor(0, 100, 0));
}

void SetBoxColours(QLineEdit* box, const QColor& background, const QColor& text) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    box->setPalette(p);
}

std::function<bool(int)> EnterMovesOn() {
    return [](int code) {
        if (code != 13)
            return false;
        if (QWidget* w = QApplication::focusWidget()) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
        }
        return true;
    };
}

} // namespace bv
