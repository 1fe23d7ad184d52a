#include "platform/qt/desktopkeys.h"

#include "platform/dialogs.h"
#include "platform/qt/gridcontrol.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QWindow>
#include <utility>
#include <xcb/xcb.h>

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

// A box of several lines, where Enter types a line break.
bool takesLines(const QObject* w) {
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    const auto* text = qobject_cast<const QTextEdit*>(w);
    return text && !text->isReadOnly();
}

// A key whose repeats, the key held down, would press or answer something
// again: Enter (but where it types a line break), Esc, Space on a button, a
// letter or figure in a message box (which answers it by its buttons' letters).
bool actsOnce(const QWidget* w, const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return !takesLines(w);
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Space:
        return qobject_cast<const QAbstractButton*>(w);
    default:
        return qobject_cast<const QMessageBox*>(w->window()) && !key.text().isEmpty() &&
               key.text().at(0).isLetterOrNumber();
    }
}

// A letter, a figure or a sign typed with no Ctrl or Alt (Space clicks).
bool typesCharacter(const QKeyEvent& key) {
    return !key.text().isEmpty() && key.text().at(0).isPrint() &&
           key.text().at(0) != QLatin1Char(' ') &&
           !(held(key) & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool isArrow(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right || key.key() == Qt::Key_Up ||
            key.key() == Qt::Key_Down) &&
           held(key) == Qt::NoModifier;
}

// An option button of a row of options: only one of them is chosen at a time.
QAbstractButton* optionOf(QObject* o) {
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b || !b->isCheckable())
        return nullptr;
    if (const QButtonGroup* group = b->group())
        return group->exclusive() ? b : nullptr;
    return b->autoExclusive() ? b : nullptr;
}

bool sameRow(const QAbstractButton* a, const QAbstractButton* b) {
    if (a->group() || b->group())
        return a->group() == b->group();
    return a->parentWidget() == b->parentWidget();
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

DesktopKeys::~DesktopKeys() {
    if (auto* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

Dialogs* DesktopKeys::beepThrough(Dialogs* dialogs) {
    return std::exchange(beeper_, dialogs);
}

void DesktopKeys::beep() {
    if (beeper_)
        beeper_->beep();
    else
        QApplication::beep();
}

bool DesktopKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    if (type == XCB_KEY_RELEASE) {
        releasedCode_ = key->detail;
        releasedTime_ = key->time;
    } else {
        repeating_[key->detail] = key->detail == releasedCode_ && key->time == releasedTime_;
    }
    return false;
}

bool DesktopKeys::isRepeat(const QKeyEvent& key) {
    if (key.isAutoRepeat())
        return true;
    quint32 code = key.nativeScanCode();
    if (code != 0)
        codes_[key.key()] = code;
    else
        code = codes_.value(key.key());
    return code != 0 && repeating_.value(code);
}

bool DesktopKeys::deliver(QWidget* receiver, QKeyEvent* key) {
    const QScopedValueRollback<QKeyEvent*> ours(delivering_, key);
    key->setAccepted(true);
    QCoreApplication::instance()->notify(receiver, key);
    return key->isAccepted();
}

void DesktopKeys::askMenu(QWidget* w, Qt::KeyboardModifiers modifiers) {
    const QPoint at = menuPoint(w);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at), modifiers);
    const QScopedValueRollback<bool> ours(sending_, true);
    QApplication::sendEvent(w, &menu);
}

bool DesktopKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event == delivering_)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        repeat_ = isRepeat(*static_cast<QKeyEvent*>(event));
        // The look for a window key Qt makes again for a press the
        // accessibility bus passed on: it was made as the display sent the
        // press, and what it did then stands (an open list took Esc and
        // closed; the window's Esc behind it is no second answer).
        if (std::exchange(passedOn_, false) && !event->spontaneous()) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Shortcut:
        // An access key, a window's key or a menu item's key held down acts once.
        return repeat_;
    case QEvent::KeyPress:
        repeat_ = isRepeat(*static_cast<QKeyEvent*>(event));
        // A press comes to a window from the display, or posted there later by
        // the accessibility bus once no screen reader took it.
        if (qobject_cast<QWindow*>(watched))
            passedOn_ = !event->spontaneous();
        break;
    default:
        break;
    }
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
    auto* key = static_cast<QKeyEvent*>(event);
    // X sends the Menu key's menu just before the key itself; other keys clear it.
    const bool displayMenu = std::exchange(displayMenu_, false);
    if (repeat_ && actsOnce(w, *key))
        return true;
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
    if (isAltCharacter(*key))
        return takesTyping(w) || qobject_cast<GridControl*>(w);
    // What follows looks at the key where it arrives, the focused control,
    // not again as it goes on to the control's window.
    if (w != QApplication::focusWidget())
        return false;
    // Qt's arrows choose the option they reach only from a chosen one; from
    // an option not chosen (none is, as a window opens) they moved the focus alone.
    if (const QPointer<QAbstractButton> from = optionOf(w); from && isArrow(*key)) {
        deliver(w, key);
        QAbstractButton* to = optionOf(QApplication::focusWidget());
        if (from && to && to != from && sameRow(from, to) && !to->isChecked())
            to->click();
        key->accept();
        return true;
    }
    if (typesCharacter(*key) && !takesTyping(w)) {
        if (!deliver(w, key))
            beep();
        key->accept();
        return true;
    }
    return false;
}

void UseDesktopKeys() {
    auto* app = qApp;
    if (!app || app->findChild<DesktopKeys*>())
        return;
    auto* keys = new DesktopKeys(app);
    app->installEventFilter(keys);
    app->installNativeEventFilter(keys);
}

Dialogs* BeepUnusedKeysThrough(Dialogs* dialogs) {
    auto* keys = qApp ? qApp->findChild<DesktopKeys*>() : nullptr;
    return keys ? keys->beepThrough(dialogs) : nullptr;
}

} // namespace bv::platform
