#include "core/windows/entryboxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace bv {

void ShowEntryFocus(QLineEdit* box, bool focused) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, focused ? QColor(255, 255, 192) : QColor(Qt::white));
    p.setColor(QPalette::Text, focused ? QColor(Qt::red) : QColor(0, 100, 0));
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

ControlHandlers EntryBox(QLineEdit* box, ControlHandlers own) {
    ControlHandlers h = std::move(own);
    h.gotFocus = [box, gotFocus = std::move(h.gotFocus)] {
        ShowEntryFocus(box, true);
        if (gotFocus)
            gotFocus();
    };
    h.lostFocus = [box, lostFocus = std::move(h.lostFocus)] {
        ShowEntryFocus(box, false);
        if (lostFocus)
            lostFocus();
    };
    if (!h.keyPress)
        h.keyPress = EnterMovesOn();
    return h;
}

} // namespace bv
