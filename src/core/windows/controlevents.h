#pragma once

#include "core/appcontext.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QShortcut;
class QWidget;

namespace bv {

// What a window does on the system's events of one control. Each is optional.
struct ControlHandlers {
    std::function<void()> gotFocus = {};
    std::function<void()> lostFocus = {};
    // A key as the system reports it before anything is typed (the Qt key and
    // its modifiers); true when the window took it.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> keyDown = {};
    // A typed character (13 Enter, 8 Backspace, 1 to 26 Ctrl+letter); true
    // when the window took it and it is not typed. Delete and the editing
    // shortcuts of a text box never come here: they do what they do in any box.
    std::function<bool(int charCode)> keyPress = {};
    // The left button, for controls without a click of their own; a label that
    // acts on it and is made a stop of the Tab key (TakeKeysAsClicks) takes
    // Enter and Space as a click.
    std::function<void()> click = {};
    std::function<void()> dblClick = {};
    // A list's choice of its highlighted line by the keyboard: Enter, and Space
    // in a list that holds one line selected at a time. Unset: the list's
    // dblClick, when it has one, so that a list the mouse chooses from by a
    // double-click is chosen from by the keys as well.
    std::function<void()> choose = {};
    // The right button; the Menu key and Shift+F10 on the focused control too,
    // where a list's handler acts on its current line.
    std::function<void()> rightClick = {};
    // A box that opens a list on a double-click: F4 and Alt+Down open it, and
    // Enter and Space too where the box takes no typing.
    std::function<void()> dropDown = {};
    std::function<void()> change = {}; // a text box's text, a combo box's typed text
    // A text box's own key rule, as a test of one character: a paste holding a
    // character it refuses is refused whole, with a box naming that character.
    // Unset: every character the files can hold.
    std::function<bool(QChar c)> takes = {};
    // A text box that says in its own words what does not fit: a paste past
    // its maximum length calls this (which says so) instead of the shared box.
    // Either way the box keeps what it held; typing stops at the box's length.
    std::function<void()> tooLong = {};
    // A box holding one value a paste must not alter (a figure, an address):
    // a paste is taken whole, blanks, tabs and line breaks at its ends
    // trimmed, and only when this takes it; anything else (a tab or a line
    // break inside it, a letter) refuses the whole paste. Nor is such a paste
    // ever cut: one that would not fit is refused too, by tooLong when given,
    // else with a box saying how long it may be.
    std::function<bool(const QString& text)> takesWhole = {};
    // A grid cell or a short box of codes, marks or digits, which takes a paste
    // only as its key rule takes the same characters typed: given the paste
    // (blanks, tabs and line breaks at its ends trimmed), the text typing it
    // would leave, or nothing when typing could not give it (a character the
    // rule refuses, a tab or a line break inside it); then the whole paste is
    // refused by refused. One longer than the box holds is refused too, by
    // tooLong when given, else with a box saying how long it may be.
    std::function<std::optional<QString>(const QString& text)> typedAs = {};
    // Says why a paste was refused (the box's own message); the box keeps what it held.
    std::function<void()> refused = {};
};

// The one way a window hears the system's control events. It watches the
// controls attached to it and calls their handlers, with one rule for what
// counts as entering and leaving a field and the window's menu keys taken
// before a control's own. A field's leave that moves the focus (back into
// the field it refuses, or on) leaves no field the focus only passed.
//
// The keys choose a list's line one way: a list they enter has no line chosen
// (its caret may stand on a line, shown so, but passing it chooses nothing);
// the arrows highlight a line, as a click does (from nothing highlighted the
// first Down highlights the line the caret stands on), and Space the line the
// caret stands on; a blank line or a heading is never highlighted by the keys,
// the arrows passing over it (the first Down to the first line below it that
// can be chosen); Enter or Space on the highlighted line chooses it as a double-click
// does, and Enter with no line highlighted chooses nothing (it goes on to a
// dialog's default button, or beeps). Every list of the window keeps these
// keys, attached or not, as it shows. A grid keeps its caret on a cell, where
// the typing goes.
//
// It also holds what comes into every text box of the window (attached or not,
// as the window shows) to what typing lets in: a paste, a drop or a middle-click
// loses its control characters (a tab, and a line break where the box has one
// line, becomes a blank) and is taken only when the box's key rule takes every
// character of it, else refused whole with a box, or, in a box of one value and
// in a cell, is taken whole as typing would take it or refused whole; one that
// would not fit the box is refused whole with a box,
// never cut, the box keeping what it held; a letter the files cannot hold,
// typed or pasted, is refused with a box naming it before any rule of the box.
// An editable combo box is held as its text box. A clipboard that holds
// nothing, or whose owner has left, pastes nothing.
//
// A button of the window pressed by its access key (Alt+S) takes the focus
// first, as a click does: the box in hand runs its leave (and keeps what was
// typed there) before the button acts; when that box keeps the focus (it
// refused what it holds), the button is not pressed.
class ControlEvents : public QObject {
    Q_OBJECT
public:
    ControlEvents(QWidget* window, AppContext& ctx);

    void attach(QWidget* control, ControlHandlers handlers);
    // A control array: make(i) gives the handlers of controls[i].
    template <class W, std::size_t N>
    void attach(const std::array<W*, N>& controls,
                const std::function<ControlHandlers(int index)>& make) {
        for (std::size_t i = 0; i < N; ++i)
            attach(controls[i], make(static_cast<int>(i)));
    }

    // A text box or a list with no events of its own, held as above (the
    // window's boxes and lists are held as it shows; this is for one watched
    // before that), by the paste rules of the handlers given.
    void hold(QWidget* box, ControlHandlers handlers = {});

    // What a paste puts into a box before the box's key rule: control and
    // invisible format characters removed, each tab and each line break one
    // blank, or a line break kept as a line feed where the box takes several lines.
    static QString PastedText(const QString& text, bool lineBreaks);

    // A window command (a menu item or its key, a button's access key, Esc or
    // the close box where they save) leaves the box in hand first, through its
    // leave rule as Tab would leave it; the focus stays where it was. False
    // when that box refused what it holds and kept the focus: the command
    // must not go on, as a click into another box would not move there.
    static bool LeaveBoxInHand(QWidget* window);
    // The box of a control array that holds the caret in its window, -1 when
    // none: after a command left it as above, still the box the user is in.
    template <class W, std::size_t N>
    static int CaretIn(const std::array<W*, N>& boxes) {
        for (std::size_t i = 0; i < N; ++i) {
            if (boxes[i] && boxes[i]->window()->focusWidget() == boxes[i])
                return static_cast<int>(i);
        }
        return -1;
    }
    // Esc's key of a window whose Esc saves: a command as above.
    void leaveBefore(QShortcut* escape);
    // The window's close box, where it saves: a command as above.
    void leaveBeforeClosing() { closeLeaves_ = true; }

    // The control that counts as entered (its leave has not run), or null.
    QWidget* entered() const { return entered_; }
    // The window showed other data: no control is in hand any more.
    void forgetEntered() { entered_ = nullptr; }

    // The focus leaving or entering a control for one of these reasons is the
    // window losing or regaining the active state (to a box, a menu or another
    // window), not a move between fields.
    static bool IsWindowActivation(Qt::FocusReason reason);
    // A label that acts on a click and holds the only way to what it does: the
    // Tab key stops at it, a frame shows it has the focus, and Enter and Space
    // click it (its right button being the Menu key's and Shift+F10's).
    static void TakeKeysAsClicks(QLabel* label);
    // A button that takes away what the boxes hold (a Cancel, an Esc): a box
    // left for it, by a click or by Tab, runs no leave rule, so that one
    // press of it does its work.
    static void LeavingForItChecksNothing(QAbstractButton* button);
    // The character code of a key, or -1 for a key that types nothing: Delete
    // and the editing shortcuts type nothing, whatever text the platform gives
    // them (X gives Delete character 127 and Ctrl+C character 3).
    static int CharCode(const QKeyEvent& key);
    // The line a list holds chosen, as a later Save takes it: its current line
    // while that line is highlighted (by a click, the arrows, Space, or the
    // program choosing it), else -1. A line the caret only stands on is none.
    static int ChosenLine(const QAbstractItemView* list);
    // A list line that stands over others as their heading: the keys pass
    // over it as over a blank line, never highlighting it; a click on it does
    // what it does.
    static void MarkHeadingLine(QListWidgetItem* line);
    // Delete (of the keypad too) and the shortcuts a text box answers itself:
    // copy, cut, paste, select all, undo and redo, in each of their forms.
    static bool IsEditingKey(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QPointer<QWidget> widget;
        ControlHandlers handlers;
        bool heldOnly = false; // a text box or list held without events of its own
    };
    Control* find(QObject* watched);
    void enter(Control& control);
    void leave(Control& control);
    // The control entered and not yet left, or null.
    Control* inHand();
    // The box in hand left as a move of the focus to `to` leaves it; false when
    // it took the focus back. A command's leave (to the window itself) puts the
    // focus back in the box, which is not entered again by that.
    bool leaveFor(QWidget* to, Qt::FocusReason reason);
    // The same by whichever of the window's adapters holds the box in hand.
    static bool leaveInHand(QWidget* window, QWidget* to, Qt::FocusReason reason);
    void holdAccessKeys();
    // A button's access key, a command's key or the close box, before it acts;
    // true when it must not act.
    bool commandHeld(QObject* watched, QEvent* event);
    bool isMenuKey(const QKeyEvent& key) const;
    void holdBoxesAndLists();
    // A typed or input-method text holding a letter the files cannot hold; says so.
    bool refusesLetter(const QString& text);
    // A paste into a box that takes it whole or not at all (a value, or what
    // typing would give); true once done.
    bool pasteWhole(std::size_t slot, QLineEdit* box, const QString& text);
    // Puts a pasted or dropped text into the box as typing would let it in.
    void paste(std::size_t slot, QWidget* box, const QString& text);
    // Enter or Space on a list choosing its highlighted line as a double-click
    // does, or Enter with none highlighted beeping; true once done.
    bool chooseByKey(std::size_t slot, const QKeyEvent& key);
    // Space on a list's current line selecting it as the list's kind of selection has
    // Space select, and no more; true once done.
    bool spaceSelects(std::size_t slot, const QKeyEvent& key);
    // An arrow, Home, End or a page key leaves the line it reaches highlighted,
    // also where it does not move (Up on the first line), the first Down from
    // nothing highlighted the line the caret stands on; a blank or heading
    // line passed over; true once done.
    bool arrowHighlights(std::size_t slot, QKeyEvent& key);
    // Enter or Space on a focused label that acts on a click; true once done.
    bool clickByKey(std::size_t slot, const QKeyEvent& key);
    // F4, Alt+Down, or Enter and Space in a box that takes no typing, opening its list; true once done.
    bool dropDownByKey(std::size_t slot, QWidget* box, const QKeyEvent& key);
    // Paste, copy and cut by their keys, through the program's clipboard; true once done.
    bool clipboardKey(std::size_t slot, QWidget* box, const QKeyEvent& key);
    bool textEvent(std::size_t slot, QWidget* watched, QWidget* box, QEvent* event);

    QWidget* window_;
    AppContext& ctx_;
    std::vector<Control> controls_;
    QHash<QObject*, std::size_t> byObject_;
    QPointer<QWidget> entered_;
    QPointer<QWidget> clicked_;
    QPointer<QWidget> takenBack_; // a box its leave took the focus back to, the window inactive
    bool closeLeaves_ = false;
    bool restoring_ = false; // the focus goes back to a box a command left
    bool leaving_ = false;   // a box's leave rule runs
};

// Holds what comes into a text box of a box the program does not build itself
// (an input box): a ControlEvents of the box's window holds it, with the
// handlers given (a figure box's, say).
void HoldTextBox(AppContext& ctx, QWidget* box, ControlHandlers handlers = {});

} // namespace bv
