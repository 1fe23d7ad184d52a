#include "core/windows/controlevents.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace bv {

ControlEvents::ControlEvents(QWidget* window) : QObject(window), window_(window) {}

void ControlEvents::attach(QWidget* control, ControlHandlers handlers) {
    if (!control)
        return;
    const std::size_t slot = controls_.size();
    controls_.push_back(Control{control, std::move(handlers)});
    const ControlHandlers& h = controls_.back().handlers;
    byObject_.insert(control, slot);
    control->installEventFilter(this);
    // A list or grid hears the mouse on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        byObject_.insert(area->viewport(), slot);
        area->viewport()->installEventFilter(this);
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
        // The typing happens in the combo box's own text box.
        byObject_.insert(combo->lineEdit(), slot);
        combo->lineEdit()->installEventFilter(this);
        if (h.change)
            connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                    [this, slot] { controls_[slot].handlers.change(); });
    } else if (edit && h.change) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, slot] { controls_[slot].handlers.change(); });
    }
}

bool ControlEvents::IsWindowActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

int ControlEvents::CharCode(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return -1; // they move the focus or leave the window; nothing is typed
    default:
        break;
    }
    if (!key.text().isEmpty())
        return key.text().at(0).unicode();
    // Some platforms give Ctrl+letter no text; the system types its control code.
    const bool control = key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (control && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return key.key() - Qt::Key_A + 1;
    return -1;
}

ControlEvents::Control* ControlEvents::find(QObject* watched) {
    const auto it = byObject_.constFind(watched);
    if (it == byObject_.constEnd())
        return nullptr;
    return &controls_[*it];
}

bool ControlEvents::isMenuKey(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    for (QAction* a : window_->findChildren<QAction*>()) {
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed)
            return true;
    }
    return false;
}

// A control counts as entered until its leave has run. Entering another while
// one still counts (the focus moved while the window was not active) leaves
// that one first.
void ControlEvents::enter(Control& control) {
    if (entered_ == control.widget)
        return;
    if (Control* previous = find(entered_)) {
        entered_ = nullptr;
        if (previous->handlers.lostFocus)
            previous->handlers.lostFocus();
    }
    entered_ = control.widget;
    if (control.handlers.gotFocus)
        control.handlers.gotFocus();
}

void ControlEvents::leave(Control& control) {
    if (entered_ == control.widget)
        entered_ = nullptr;
    if (control.handlers.lostFocus)
        control.handlers.lostFocus();
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
    Control* control = find(watched);
    if (!control || !control->widget)
        return QObject::eventFilter(watched, event);
    // Handlers may attach more controls; hold the slot, not the pointer.
    const std::size_t slot = static_cast<std::size_t>(control - controls_.data());
    auto handlers = [this, slot]() -> ControlHandlers& { return controls_[slot].handlers; };
    const bool tracksFocus = handlers().gotFocus || handlers().lostFocus;

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The window's menu keys (Ctrl+X, Ctrl+Z, ...) win over the control's own.
        if (isMenuKey(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusIn: {
        if (!tracksFocus)
            break;
        // A field clicked into counts as entered whatever the order in which
        // its window became active.
        const bool clickedInto = clicked_ == controls_[slot].widget;
        clicked_ = nullptr;
        if (clickedInto || !IsWindowActivation(static_cast<QFocusEvent*>(event)->reason()))
            enter(controls_[slot]);
        break;
    }
    case QEvent::FocusOut:
        if (tracksFocus && !IsWindowActivation(static_cast<QFocusEvent*>(event)->reason()))
            leave(controls_[slot]);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handlers().keyDown && handlers().keyDown(key->key(), key->modifiers()))
            return true;
        const int code = CharCode(*key);
        if (code >= 0 && handlers().keyPress && handlers().keyPress(code))
            return true;
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (handlers().dblClick) {
            handlers().dblClick();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && handlers().rightClick) {
            handlers().rightClick();
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            if (handlers().click) {
                handlers().click();
                return true;
            }
            // In a window not yet active the focus comes later, as an activation.
            if (tracksFocus && !controls_[slot].widget->hasFocus())
                clicked_ = controls_[slot].widget;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bv
