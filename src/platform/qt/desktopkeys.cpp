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
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <utility>
#include <xcb/xcb.h>

namespace bv::platform {

namespace {

// X repeats a held key no faster than a hundred times a second in any
// desktop's keyboard settings (its repeat delay is longer still).
constexpr quint32 FewestMsBetweenRepeats = 10;
// Enough presses to bridge a busy moment's batch of X's events: a key held
// ten seconds while the program is busy.
constexpr std::size_t PressesKept = 256;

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

// An option button of a row of options: only one of them is chosen at a time,
// kept so by its group, by the toolkit, or by its window (whose rows may also
// have none chosen, and which clears the others itself as one is clicked).
QAbstractButton* optionOf(QObject* o) {
    auto* b = qobject_cast<QAbstractButton*>(o);
    if (!b || !b->isCheckable())
        return nullptr;
    if (const QButtonGroup* group = b->group())
        return group->exclusive() ? b : nullptr;
    return b->autoExclusive() || qobject_cast<QRadioButton*>(b) ? b : nullptr;
}

// A row its window keeps to one choice: the toolkit's own arrows pass its
// options by as Tab does.
bool keptByItsWindow(const QAbstractButton* option) {
    return !option->group() && !option->autoExclusive();
}

bool sameRow(const QAbstractButton* a, const QAbstractButton* b) {
    if (a->group() || b->group())
        return a->group() == b->group();
    return a->parentWidget() == b->parentWidget();
}

// The option of the row an arrow reaches from `from`, as the desktop finds it:
// the nearest in the arrow's direction, one in line before one beside it;
// null when the arrow reaches none.
QAbstractButton* optionReached(QAbstractButton* from, int key) {
    const QList<QAbstractButton*> row =
        from->group()          ? from->group()->buttons()
        : from->parentWidget() ? from->parentWidget()->findChildren<QAbstractButton*>(
                                     Qt::FindDirectChildrenOnly)
                               : QList<QAbstractButton*>{};
    const QRect target(from->mapToGlobal(QPoint(0, 0)), from->size());
    const QPoint goal = target.center();
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;
    QAbstractButton* reached = nullptr;
    qint64 best = 0;
    for (QAbstractButton* b : row) {
        if (b == from || optionOf(b) != b || !sameRow(from, b) || !b->isEnabled() ||
            !b->isVisible() || b->window() != from->window())
            continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        const QPoint p = r.center();
        const int ahead = key == Qt::Key_Left    ? goal.x() - p.x()
                          : key == Qt::Key_Right ? p.x() - goal.x()
                          : key == Qt::Key_Up    ? goal.y() - p.y()
                                                 : p.y() - goal.y();
        if (ahead <= 0)
            continue;
        const bool inLine = upDown ? r.left() < target.right() && target.left() < r.right()
                                   : r.top() < target.bottom() && target.top() < r.bottom();
        const int dx = p.x() - goal.x();
        const int dy = p.y() - goal.y();
        const qint64 score = inLine ? (qint64(ahead) << 16) + (upDown ? qAbs(dx) : qAbs(dy))
                                    : (qint64(1) << 40) + qint64(dx) * dx + qint64(dy) * dy;
        if (!reached || score < best) {
            reached = b;
            best = score;
        }
    }
    return reached;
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

// A title of a menu bar that does what it says: shown, not greyed.
bool usable(const QAction* title) {
    return title && title->isVisible() && title->isEnabled() &&
           (!title->menu() || title->menu()->isEnabled());
}

// A title of the bar that runs a command of its own, no menu.
bool commandTitle(const QAction* title) {
    return title && !title->menu();
}

// The bar holds the keys with nothing dropped from it.
bool holdsKeysBare(const QMenuBar* bar) {
    return bar->window()->focusWidget() == bar && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

// The menu bar a menu drops from; null for any other menu.
QMenuBar* barOf(QObject* o) {
    auto* menu = qobject_cast<QMenu*>(o);
    auto* bar = menu ? qobject_cast<QMenuBar*>(menu->parentWidget()) : nullptr;
    return bar && bar->actions().contains(menu->menuAction()) ? bar : nullptr;
}

// The menu bar and its title that a menu, or a submenu of it, drops from.
std::pair<QMenuBar*, QAction*> titleOf(QMenu* menu) {
    for (QWidget* w = menu; w; w = w->parentWidget()) {
        auto* m = qobject_cast<QMenu*>(w);
        if (!m)
            break;
        if (QMenuBar* bar = barOf(m))
            return {bar, m->menuAction()};
    }
    return {nullptr, nullptr};
}

// The menu bar a window shows; null when it shows none.
QMenuBar* menuBarOf(const QWidget* window) {
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() == window && bar->isVisible())
            return bar;
    }
    return nullptr;
}

// A box that asks and waits for its answer, the window behind it blocked.
bool isQuestion(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    return w && w->isWindow() && w->isModal() && w->windowType() != Qt::Popup;
}

// Whether an access key of the bar opens one of its titles: no greyed title
// holds the keys with no menu shown. A key no title has goes on as it would.
bool opensATitle(const QMenuBar* bar, const QKeySequence& key) {
    bool greyed = false;
    for (QAction* title : bar->actions()) {
        if (QKeySequence::mnemonic(title->text()) != key)
            continue;
        if (usable(title))
            return true;
        greyed = true;
    }
    return !greyed;
}

} // namespace

DesktopKeys::DesktopKeys(QObject* parent) : QObject(parent) {
    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, &DesktopKeys::followFocus);
}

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
    KeyState& state = keys_[key->detail];
    if (type == XCB_KEY_RELEASE) {
        state.releaseTime = key->time;
        state.released = true;
        return false;
    }
    // X repeats a held key as a release and a press at one time, its repeat
    // delay after the press and its repeat interval after each repeat, never
    // faster than a hundred a second in any desktop's keyboard settings. Two
    // presses sent at once (press, release, press within a millisecond or
    // two) are two presses.
    const bool repeat = state.pressed && state.released && state.releaseTime == key->time &&
                        quint32(key->time - state.pressTime) >= FewestMsBetweenRepeats;
    state.pressTime = key->time;
    state.pressed = true;
    state.released = false;
    presses_.push_back({key->detail, key->time, repeat, false});
    if (presses_.size() > PressesKept)
        presses_.pop_front();
    return false;
}

bool DesktopKeys::isRepeat(const QKeyEvent& key) {
    const bool press = key.type() == QEvent::KeyPress;
    // The press on its way from its window to its control and the control's
    // parents; or the look for a window key Qt makes before a press handed
    // on late, with no key code, at the press's time.
    if (underWay_.event && underWay_.key == key.key() && underWay_.time == key.timestamp() &&
        (press ? &key == underWay_.event : key.nativeScanCode() == 0))
        return underWay_.repeat;
    quint32 code = key.nativeScanCode();
    if (code != 0)
        codes_[key.key()] = code;
    else if (!press && key.timestamp() == 0)
        code = codes_.value(key.key());
    bool repeat = key.isAutoRepeat();
    if (const auto found = nativePress(code, key.timestamp(), press); found != presses_.end())
        repeat = found->repeat;
    if (press)
        underWay_ = {&key, key.key(), key.timestamp(), repeat};
    return repeat;
}

std::deque<DesktopKeys::NativePress>::iterator DesktopKeys::nativePress(quint32 code, quint64 time,
                                                                        bool take) {
    const auto none = presses_.end();
    if (code == 0)
        return none;
    const auto matches = [&](const NativePress& p) {
        return p.code == code && (time == 0 || p.time == quint32(time));
    };
    // Qt hands on the key events of X's presses in turn, each press just
    // after the look for a window key it makes of it: the first of that time
    // whose press has not come. A press handed on late keeps no time; those
    // come in X's order.
    auto found = std::find_if(presses_.begin(), none,
                              [&](const NativePress& p) { return matches(p) && !p.taken; });
    if (found == none && time != 0) {
        const auto last = std::find_if(presses_.rbegin(), presses_.rend(), matches);
        found = last == presses_.rend() ? none : std::prev(last.base());
    }
    if (take && found != none) {
        // Presses of the key before it whose key event never came are done with too.
        for (auto p = presses_.begin(); p != std::next(found); ++p) {
            if (p->code == code)
                p->taken = true;
        }
    }
    return found;
}

bool DesktopKeys::closeBarMenu(QWidget* w, QKeyEvent* esc) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (!menu || menu != QApplication::activePopupWidget())
        return false;
    QMenuBar* bar = titleOf(menu).first;
    deliver(menu, esc);
    // Qt leaves the keys with the menu bar the menu came from, a title
    // highlighted: a letter there opens a menu, Space or Enter the highlighted
    // one. The bar's own Esc gives them back to the control that had them.
    // A submenu's Esc leaves its menu open, and the keys in it. (The bar's
    // window may not be active again yet, just after a question.)
    if (bar && bar->window()->focusWidget() == bar && !QApplication::activePopupWidget()) {
        // To the bar alone: an Esc it does not take never reaches its window.
        QKeyEvent barEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, esc->text());
        static_cast<QObject*>(bar)->event(&barEsc);
        if (bar->window()->focusWidget() == bar)
            giveKeysBack(bar);
    }
    esc->accept();
    return true;
}

void DesktopKeys::openFirstMenu(QWidget* focused) {
    if (QMenuBar* bar = menuBarOf(focused->window())) {
        for (QAction* title : bar->actions()) {
            if (usable(title) && title->menu()) {
                openByKeys(bar, title);
                return;
            }
        }
    }
    beep();
}

bool DesktopKeys::closeBarMenus() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !titleOf(menu).first)
        return false;
    // Each Esc closes one menu, a submenu first; the last gives the keys back.
    while (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        if (!closeBarMenu(open, &esc) || QApplication::activePopupWidget() == open)
            break;
    }
    return true;
}

void DesktopKeys::openByKeys(QMenuBar* bar, QAction* title) {
    if (QApplication::focusWidget() != bar) {
        keysBeforeBar_ = QApplication::focusWidget();
        // As X sends Alt: its press with the modifiers held before it, its
        // release with Alt held.
        QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        deliver(bar->window(), &altDown);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        deliver(bar->window(), &altUp);
    }
    bar->setActiveAction(title);
    QMenu* menu = title->menu();
    if (!menu->isVisible() || menu->activeAction())
        return;
    // Down highlights its first item as the access key does: a submenu there
    // stays in, where highlighting it by a call would bring it out. The keys
    // stay with the bar, as the access key leaves them.
    QWidget* keys = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    deliver(menu, &down);
    if (keys && QApplication::focusWidget() == menu)
        keys->setFocus(Qt::MenuBarFocusReason);
}

void DesktopKeys::followBarMenus(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
        // A person's press, but for the answer to a question: what follows
        // is asked for anew.
        if (event->spontaneous() && !QApplication::activeModalWidget())
            reopened_ = nullptr;
        // A press the accessibility bus passed on comes again, not spontaneous.
        if (event->type() == QEvent::MouseButtonPress)
            byKeys_ = byKeys_ && !event->spontaneous();
        else if (event != delivering_)
            byKeys_ = true;
        break;
    case QEvent::Show:
        if (barOf(watched)) {
            // The bar has the keys where they moved along it or were handed to it.
            if (QWidget* focus = QApplication::focusWidget();
                focus && !qobject_cast<QMenuBar*>(focus) && !qobject_cast<QMenu*>(focus))
                keysBeforeBar_ = focus;
        } else if (isQuestion(watched)) {
            // The question interrupts a menu's opening (it closes the menu
            // as it comes up, or comes up over it): the keys come back to
            // the menu they opened. A question of an item that ran does not
            // bring its menu back.
            QMenu* opening = MenuOpening::current();
            const auto [bar, title] = opening ? titleOf(opening) : std::pair<QMenuBar*, QAction*>{};
            if (bar && byKeys_ && !asked_.bar)
                asked_ = {bar, title};
        }
        break;
    case QEvent::Hide:
        // Qt leaves the keys with the bar after an item chosen by the keys
        // once they moved in its menu: they go back to the window.
        if (QMenuBar* bar = barOf(watched))
            QTimer::singleShot(0, bar, [this, bar] { settleBar(bar, true); });
        if (isQuestion(watched) && asked_.bar)
            QTimer::singleShot(0, this, [this] { settleAskedMenu(); });
        break;
    case QEvent::WindowActivate:
        // Settled as its window is active again; another window active
        // first took the user elsewhere.
        if (asked_.bar && watched == asked_.bar->window()) {
            QTimer::singleShot(0, this, [this] { settleAskedMenu(); });
        } else if (auto* w = qobject_cast<QWidget*>(watched);
                   w && w->isWindow() && w->windowType() != Qt::Popup && !isQuestion(w)) {
            asked_ = {};
            // Back from a box an item raised (a help window, a question),
            // the keys held by the bar go back to the window.
            if (QMenuBar* bar = menuBarOf(w))
                QTimer::singleShot(0, bar, [this, bar] { settleBar(bar); });
        }
        break;
    default:
        break;
    }
}

void DesktopKeys::settleAskedMenu() {
    if (!asked_.bar || QApplication::activeModalWidget())
        return; // a further question settles it as it ends
    QMenuBar* bar = asked_.bar;
    QWidget* window = bar->window();
    if (!bar->isVisible()) {
        asked_ = {};
        return;
    }
    if (!window->isActiveWindow())
        return; // as the window is active again
    const BarMenu asked = std::exchange(asked_, {});
    // A menu shows, or the window gave the keys to a control: they stay.
    if (QApplication::activePopupWidget() || window->focusWidget() != bar)
        return;
    giveKeysBack(bar);
    // The menu asked for opens as its key opened it, once: a menu whose
    // opening asks again stays closed.
    if (usable(asked.title) && asked.title->menu() && asked.title != reopened_) {
        reopened_ = asked.title;
        openByKeys(bar, asked.title);
    }
}

void DesktopKeys::followFocus(QWidget* old, QWidget* now) {
    const auto control = [](QWidget* w) {
        return w && !qobject_cast<QMenuBar*>(w) && !qobject_cast<QMenu*>(w) &&
               !isQuestion(w->window());
    };
    if (auto* bar = qobject_cast<QMenuBar*>(now)) {
        // Handed over from a control, or from nothing just after a question
        // closed: the control that had them before it.
        QWidget* from = control(old) ? old : lastControl_.data();
        keysBeforeBar_ = from && from->window() == bar->window() ? from : nullptr;
    } else if (control(now)) {
        lastControl_ = now;
        keysBeforeBar_ = nullptr;
    }
}

void DesktopKeys::settleBar(QMenuBar* bar, bool menuClosed) {
    if (!holdsKeysBare(bar))
        return;
    // The arrows went on from a menu to a title with no menu: it stays
    // highlighted with the keys, for Enter to run it, as on the desktop.
    QAction* at = bar->activeAction();
    if (commandTitle(at) && (menuClosed || at == arrowedOnto_)) {
        arrowedOnto_ = at;
        return;
    }
    giveKeysBack(bar);
}

void DesktopKeys::leaveBar(QMenuBar* bar) {
    // The bar's own Esc ends its keyboard mode, so that the next F10 or Alt
    // starts it afresh; the keys go back to the control that had them.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    static_cast<QObject*>(bar)->event(&esc);
    if (bar->activeAction())
        bar->setActiveAction(nullptr);
    if (bar->window()->focusWidget() == bar)
        giveKeysBack(bar);
    arrowedOnto_ = nullptr;
}

bool DesktopKeys::barKey(QMenuBar* bar, QKeyEvent* key) {
    QAction* title = bar->activeAction();
    if (!title || !holdsKeysBare(bar) || held(*key) != Qt::NoModifier)
        return false;
    const bool runs = isEnter(*key) || key->key() == Qt::Key_Space ||
                      (!commandTitle(title) && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F10) {
        leaveBar(bar);
    } else if (!runs) {
        return false;
    } else if (!usable(title)) {
        beep();
    } else if (!commandTitle(title)) {
        openByKeys(bar, title);
    } else {
        // As a click on the title: the keys are back with the window as it runs.
        leaveBar(bar);
        title->trigger();
    }
    key->accept();
    return true;
}

void DesktopKeys::giveKeysBack(QMenuBar* bar) {
    arrowedOnto_ = nullptr;
    // The bar may have taken them unseen, its window not active just then.
    QWidget* keys = keysBeforeBar_ ? keysBeforeBar_.data() : lastControl_.data();
    if (keys && keys->isVisible() && keys->isEnabled() && keys->window() == bar->window())
        keys->setFocus(Qt::MenuBarFocusReason);
    else // no control had the keys before the menu
        bar->clearFocus();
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
    followBarMenus(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        repeat_ = isRepeat(*key);
        // The look for a window key Qt makes again for a press the
        // accessibility bus passed on: it was made as the display sent the
        // press, and what it did then stands (an open list took Esc and
        // closed; the window's Esc behind it is no second answer).
        if (std::exchange(passedOn_, false) && !event->spontaneous()) {
            event->accept();
            return true;
        }
        // Alt pressed and let go alone would hand the keys to the menu bar,
        // with nothing shown: the next letter would open a menu and run its
        // item. They stay with the control; Alt with a letter opens a menu.
        if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta)
            return true;
        break;
    }
    case QEvent::Shortcut:
        // An access key, a window's key or a menu item's key held down acts once.
        if (repeat_)
            return true;
        // A greyed title's key would leave the keys with the bar, no menu shown.
        if (auto* bar = qobject_cast<QMenuBar*>(watched);
            bar && !opensATitle(bar, static_cast<QShortcutEvent*>(event)->key())) {
            beep();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        repeat_ = isRepeat(*static_cast<QKeyEvent*>(event));
        // A press comes to a window from the display, or posted there later by
        // the accessibility bus once no screen reader took it.
        if (qobject_cast<QWindow*>(watched))
            passedOn_ = !event->spontaneous();
        break;
    case QEvent::KeyRelease:
        underWay_ = {};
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
    // A bar holding the keys on a highlighted title takes them before the window's keys.
    if (auto* bar = qobject_cast<QMenuBar*>(w);
        bar && event->type() == QEvent::ShortcutOverride && bar->activeAction() &&
        holdsKeysBare(bar)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (held(*key) == Qt::NoModifier &&
            (isEnter(*key) || key->key() == Qt::Key_Space || key->key() == Qt::Key_Escape)) {
            event->accept();
            return false;
        }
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
    if (key->key() == Qt::Key_Escape && held(*key) == Qt::NoModifier && closeBarMenu(w, key))
        return true;
    if (auto* bar = qobject_cast<QMenuBar*>(w); bar && w == QApplication::focusWidget() && barKey(bar, key))
        return true;
    if (asksContextMenu(*key)) {
        if (key->key() != Qt::Key_Menu || !displayMenu)
            askMenu(w, key->modifiers());
        return true;
    }
    if (key->key() == Qt::Key_F10 && held(*key) == Qt::NoModifier) {
        // F10 again closes the bar's menus, as one Esc closes one.
        if (w == QApplication::activePopupWidget() && closeBarMenus()) {
            key->accept();
            return true;
        }
        if (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w->isWindow())) {
            openFirstMenu(w);
            key->accept();
            return true;
        }
    }
    if (isEnter(*key)) {
        auto* button = qobject_cast<QPushButton*>(w);
        if (button && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
        // Enter on an option chooses it as a click does; the window's own
        // Enter (moving on, say) follows where the choice left the keys there.
        if (QAbstractButton* option = optionOf(w);
            option && w == QApplication::focusWidget() && option->isEnabled() &&
            !option->isChecked()) {
            option->click();
            if (!option->hasFocus()) {
                key->accept();
                return true;
            }
        }
        return false;
    }
    if (isAltCharacter(*key))
        return takesTyping(w) || qobject_cast<GridControl*>(w);
    // What follows looks at the key where it arrives, the focused control,
    // not again as it goes on to the control's window.
    if (w != QApplication::focusWidget())
        return false;
    // In a row of options an arrow moves the focus to the option it reaches,
    // then chooses it, so that what the choice moves the focus to (a list
    // that goes with the option) keeps it: Qt chooses first, and only from a
    // chosen option (none is as a window opens). An arrow that reaches no
    // other option chooses the one it stands on.
    if (QAbstractButton* from = optionOf(w); from && isArrow(*key)) {
        QAbstractButton* to = optionReached(from, key->key());
        if (to) {
            const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up;
            to->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        } else if (from->isChecked()) {
            // Nothing new to choose: the key goes on to the window as it does
            // at the end of any row, the focus staying on the option.
            if (!keptByItsWindow(from))
                return false;
            key->ignore();
            return true;
        } else {
            to = from;
        }
        if (!to->isChecked())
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

namespace {
QPointer<QMenu> openingMenu;
} // namespace

MenuOpening::MenuOpening(QMenu* menu) : previous_(openingMenu) {
    openingMenu = menu;
}

MenuOpening::~MenuOpening() {
    openingMenu = previous_;
}

QMenu* MenuOpening::current() {
    return openingMenu;
}

void MenuOpening::connect(QMenu* menu, QObject* owner, std::function<void()> run) {
    QObject::connect(menu, &QMenu::aboutToShow, owner, [menu, run = std::move(run)] {
        const MenuOpening opening(menu);
        run();
    });
}

std::function<void()> MenuOpening::onceUp(QObject* owner, std::function<void()> run) {
    return [owner, run = std::move(run)] {
        QTimer::singleShot(0, owner, [menu = QPointer<QMenu>(current()), run] {
            const MenuOpening opening(menu);
            run();
        });
    };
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
