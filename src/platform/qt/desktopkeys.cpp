#include "platform/qt/desktopkeys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <utility>

namespace bv::platform {

namespace {

bool takesTyping(const QObject* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

Qt::KeyboardModifiers held(const QKeyEvent& key) {
    return key.modifiers() & ~Qt::KeypadModifier;
}

bool isEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           held(key) == Qt::NoModifier;
}

// Alt with a letter, a figure or a sign: a key meant for an access key.
bool isAltCharacter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers m = held(key);
    return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::MetaModifier)) &&
           !key.text().isEmpty() && key.text().at(0).isPrint();
}

bool asksContextMenu(const QKeyEvent& key) {
    return key.key() == Qt::Key_Menu ||
           (key.key() == Qt::Key_F10 && held(key) == Qt::ShiftModifier);
}

// Where a menu asked for by the keys belongs: a list's current line, a text
// box's caret, else the middle of the control.
QPoint menuPoint(QWidget* w) {
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->currentIndex().isValid()) {
        const QRect line = view->visualRect(view->currentIndex());
        if (line.isValid())
            return view->viewport()->mapTo(view, line.center());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    return w->rect().center();
}

} // namespace

DesktopKeys::DesktopKeys(QObject* parent) : QObject(parent) {}

void DesktopKeys::askMenu(QWidget* w, Qt::KeyboardModifiers modifiers) {
    const QPoint at = menuPoint(w);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at), modifiers);
    const QScopedValueRollback<bool> ours(sending_, true);
    QApplication::sendEvent(w, &menu);
}

bool DesktopKeys::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Esc closes an open list or menu and no more: taken by it, the window's
    // own Esc (close, cancel) does not act behind it.
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return false;
    }
    if (event->type() == QEvent::ContextMenu) {
        const auto* asked = static_cast<QContextMenuEvent*>(event);
        if (sending_ || asked->reason() != QContextMenuEvent::Keyboard)
            return false;
        // X asks for the Menu key's menu at the mouse pointer; it belongs where the keys are.
        displayMenu_ = true;
        askMenu(w, asked->modifiers());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // X sends the Menu key's menu just before the key itself; other keys clear it.
    const bool displayMenu = std::exchange(displayMenu_, false);
    if (asksContextMenu(*key)) {
        if (key->key() != Qt::Key_Menu || !displayMenu)
            askMenu(w, key->modifiers());
        return true;
    }
    if (isEnter(*key)) {
        auto* button = qobject_cast<QPushButton*>(w);
        if (button && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
        return false;
    }
    return isAltCharacter(*key) && takesTyping(w);
}

void UseDesktopKeys() {
    auto* app = qApp;
    if (!app || app->findChild<DesktopKeys*>())
        return;
    app->installEventFilter(new DesktopKeys(app));
}

} // namespace bv::platform
