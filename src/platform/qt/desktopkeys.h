#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <Qt>
#include <deque>
#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace bv::platform {

class Dialogs;

// What the desktop does with a few keys before any window hears them, in
// every window of the program:
// - Enter on a focused push button presses it, as Space does (no window is a
//   dialog whose default button would take it);
// - a held key acts once: its repeats press no button, answer no box and run
//   no window key (Enter, Esc, Space on a button, an access key or any other
//   shortcut, a letter that answers a message box);
// - in a row of options an arrow moves the focus to the option it reaches,
//   then chooses it (the one it stands on when it reaches no other), and
//   Enter chooses the focused option as a click does;
// - a letter or a figure typed where nothing takes it (on a button, say) beeps;
// - an Alt+letter that no access key took types nothing into a text box, nor
//   into a grid's cell (whichever window's grid: one rule for all);
// - Shift+F10, and the Menu key where the display sends no menu of its own,
//   ask the focused control for its context menu, as the right button does,
//   at its current line where it is a list;
// - Esc in an open list or menu closes it, never the window behind it, also
//   where a screen reader's bus passes the keys on;
// - Esc in a menu of a window's menu bar closes the menu and gives the keys
//   back to the control that had them: what is typed next goes there, never
//   to the menu bar (where a letter would open a menu and run its item);
//   nor does Alt pressed and let go alone hand the keys to the menu bar, nor
//   an Alt+letter of a greyed menu title (it beeps);
// - a question that a menu's opening raised (MenuOpening) closes the menu as
//   it comes up; the menu opened by the keys opens again after it, unless the
//   window took the keys for a control or the title is greyed now (its keys
//   go back to the control that had them). An item that ran never opens its
//   menu again, whatever boxes it raised: the keys stay where the window put
//   them, as after a click on the item. The keys never stay with a menu bar
//   showing no menu;
// - F10 opens the window's first menu, its first item highlighted and no
//   submenu out, as its access key does; F10 again, while a menu of the bar
//   is open, closes it and gives the keys back. In a window with no menu to
//   open, F10 beeps.
class DesktopKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit DesktopKeys(QObject* parent = nullptr);
    ~DesktopKeys() override;

    // The beep of a key typed where nothing takes it: the program's (null:
    // the desktop's own). Gives back the one it replaces.
    Dialogs* beepThrough(Dialogs* dialogs);

    // X's own key events, seen before Qt makes its key events of them: Qt marks
    // a held key's repeat (isAutoRepeat) only when the repeat's press is
    // already waiting behind its release, and marks a second press sent at
    // once so too; a key event passed on later (as the accessibility bus
    // passes them) keeps no time. X's events tell every repeat: a release and
    // a press of one key at one time, the repeat delay or interval after the
    // press before (a press and release sent at once come within a few
    // milliseconds of each other and are two presses).
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The focused control's context menu, asked for by the keys.
    void askMenu(QWidget* focused, Qt::KeyboardModifiers modifiers);
    // A press of a key held down, as X repeats it: each press judged by X's
    // record of that press (its key code and time), not by a later one of the
    // same key, which X may have sent before Qt hands on this one.
    bool isRepeat(const QKeyEvent& key);
    // Esc in a menu of the menu bar; true when it was taken.
    bool closeBarMenu(QWidget* menu, QKeyEvent* esc);
    // F10: the window's first menu opens; a beep where there is none to open.
    void openFirstMenu(QWidget* focused);
    // F10 in an open menu of the bar: every menu closes and the keys go back.
    bool closeBarMenus();
    // Opens a menu of the bar as its access key does: the bar takes the keys
    // from the control that had them, as the toolkit's own Alt does, and the
    // menu opens with its first item highlighted.
    void openByKeys(QMenuBar* bar, QAction* title);
    // What the menu bar's keys meet as events pass: a menu of the bar shown
    // or hidden, a question shown or done, a window active again.
    void followBarMenus(QObject* watched, QEvent* event);
    // The keys handed to a menu bar: the control that had them is where they go back.
    void followFocus(QWidget* old, QWidget* now);
    // After a question that closed a menu the keys opened.
    void settleAskedMenu();
    // After a question: a bar left holding the keys with no menu shown gives
    // them back to the control that had them; after its menu closed, unless
    // the arrows moved on to a title that runs at once (menuClosed).
    void settleBar(QMenuBar* bar, bool menuClosed = false);
    // A key for a bar that holds the keys with a title highlighted and no menu
    // shown: Enter or Space runs the title's command or opens its menu, Esc
    // or F10 gives the keys back. True when it was such a key.
    bool barKey(QMenuBar* bar, QKeyEvent* key);
    // The bar holding the keys with a title highlighted lets them go.
    void leaveBar(QMenuBar* bar);
    // The bar holding the keys with no menu shown hands them back to the
    // control that had them before it, or to none.
    void giveKeysBack(QMenuBar* bar);
    // Sends a key press on its way now, as it goes without this filter, to see
    // what it did; true when something took it.
    bool deliver(QWidget* receiver, QKeyEvent* key);
    void beep();

    QPointer<QAction> arrowedOnto_; // a title with no menu the arrows reached from a menu
    bool sending_ = false;      // the context menu asked for is ours
    bool displayMenu_ = false;  // X sent the Menu key's context menu before the key
    bool repeat_ = false;       // the key press under way is a repeat
    // A screen reader's accessibility bus takes the display's key presses and
    // posts them to their window again once no screen reader wants them; Qt
    // then looks for a window key (a shortcut) a second time. The press under
    // way is such a copy.
    bool passedOn_ = false;
    QKeyEvent* delivering_ = nullptr;
    Dialogs* beeper_ = nullptr;
    // X's latest presses, oldest first: each with its key code and time,
    // whether it was a repeat, and whether its key event has come.
    struct NativePress {
        quint32 code;
        quint32 time;
        bool repeat;
        bool taken;
    };
    std::deque<NativePress> presses_;
    // X's record of a press of that key code: the first at that time (no
    // time: the first) whose key event has not come; take marks it come.
    std::deque<NativePress>::iterator nativePress(quint32 code, quint64 time, bool take);
    // By X's key code, its last press and release.
    struct KeyState {
        quint32 pressTime = 0;
        quint32 releaseTime = 0;
        bool pressed = false;
        bool released = false; // since the last press
    };
    QHash<quint32, KeyState> keys_;
    // The press on its way now: Qt hands one event to its window, its control
    // and the control's parents, and each judges it the same.
    struct UnderWay {
        const QKeyEvent* event = nullptr;
        int key = 0;
        quint64 time = 0;
        bool repeat = false;
    };
    UnderWay underWay_;
    // The X key code each key last came from: Qt leaves it out of the look
    // for a window key it makes before a press handed on late.
    QHash<int, quint32> codes_;
    // A menu of a menu bar.
    struct BarMenu {
        QPointer<QMenuBar> bar;
        QPointer<QAction> title;
    };
    // The control that had the keys as the bar took them, while it holds them;
    // and the control that had the keys last.
    QPointer<QWidget> keysBeforeBar_;
    QPointer<QWidget> lastControl_;
    bool byKeys_ = false; // the latest press was a key's, not the mouse's
    BarMenu asked_;  // closed by a question while the bar held the keys
    QPointer<QAction> reopened_; // opened again after a question, until the next press
};

// A menu's opening under way: what its window does as the menu comes up, or
// once it is up. A question it raises is the one the keys come back to the
// menu after; a question raised by anything else (an item that ran) is not.
class MenuOpening {
public:
    explicit MenuOpening(QMenu* menu);
    ~MenuOpening();
    MenuOpening(const MenuOpening&) = delete;
    MenuOpening& operator=(const MenuOpening&) = delete;
    // The menu whose opening is under way; null when none.
    static QMenu* current();
    // Connects run as menu's opening.
    static void connect(QMenu* menu, QObject* owner, std::function<void()> run);
    // run put off until the menu is up (what would take it down as it comes
    // up), still as the opening of the menu under way now.
    static std::function<void()> onceUp(QObject* owner, std::function<void()> run);

private:
    QPointer<QMenu> previous_;
};

// Installs it on the running application (the programs and the tests do).
void UseDesktopKeys();
// The installed one's beepThrough; null when none is installed.
Dialogs* BeepUnusedKeysThrough(Dialogs* dialogs);

} // namespace bv::platform
