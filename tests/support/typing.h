#pragma once

#include "platform/qt/qtdialogs.h"
#include "support/fakeservices.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>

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

// The text X gives a key: Delete carries character 127, Ctrl+letter its
// control code (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24), Alt+letter or figure its own
// character, Space, Tab, Backspace and Esc theirs; other keys as the offscreen
// platform sends them, with none.
inline QString TextAsX(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        break;
    }
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key - Qt::Key_A + 1));
    if ((modifiers & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(modifiers & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a'));
    if ((modifiers & Qt::AltModifier) && key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(key));
    return {};
}

// Shift+Tab as X sends it (Backtab with Shift held, no text, other modifiers
// kept): X matches the window's shortcuts by the keys it maps that press to,
// Tab with the modifiers held or Backtab with Shift taken by it, never by
// Shift with Backtab; a press no shortcut takes comes to the box.
inline void BacktabAsX(QWidget* box, Qt::KeyboardModifiers modifiers) {
    modifiers |= Qt::ShiftModifier;
    if (qt_sendShortcutOverrideEvent(box, 0, Qt::Key_Tab, modifiers) ||
        qt_sendShortcutOverrideEvent(box, 0, Qt::Key_Backtab, modifiers & ~Qt::ShiftModifier))
        return;
    // Delivered as from the display: a key sent by the program would be
    // matched to the shortcuts again, by its own key.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Backtab, modifiers);
        QSpontaneKeyEvent::setSpontaneous(&key);
        QApplication::instance()->notify(box, &key);
    }
}

// Presses and releases a key in a box as X sends it, by way of the shortcuts
// a keyboard meets first (a window's menu keys). Backtab is Shift+Tab.
inline void KeyAsX(QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (key == Qt::Key_Backtab) {
        BacktabAsX(box, modifiers);
        return;
    }
    const QString text = TextAsX(key, modifiers);
    QTest::sendKeyEvent(QTest::Press, box, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, box, key, text, modifiers);
}

// Shows a window and gives it the keys, as a click on it would; false when it
// never became the active window.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Keys named as a person reads them ("Down Down Enter": Left, Right, Up, Down,
// Enter, Esc, Tab), each pressed in turn where the keys are, as X sends them.
inline void PressKeysAsX(const QString& names) {
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const Qt::Key key = name == QLatin1String("Left")    ? Qt::Key_Left
                            : name == QLatin1String("Right") ? Qt::Key_Right
                            : name == QLatin1String("Up")    ? Qt::Key_Up
                            : name == QLatin1String("Down")  ? Qt::Key_Down
                            : name == QLatin1String("Esc")   ? Qt::Key_Escape
                            : name == QLatin1String("Tab")   ? Qt::Key_Tab
                                                             : Qt::Key_Return;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "nothing has the keys for " << name.toStdString();
        KeyAsX(focus, key);
    }
}

// The keys stand on the option `chosen` of a row of options, and it alone is chosen.
template <typename Options> void ExpectKeysOnTheChosenOption(const Options& row, int chosen) {
    int i = 0;
    for (const QAbstractButton* option : row) {
        EXPECT_EQ(option->isChecked(), i == chosen) << "option " << i;
        if (i == chosen) {
            EXPECT_EQ(QApplication::focusWidget(), option) << "option " << i;
        }
        ++i;
    }
}

// The modifier keys in the order a keyboard presses them, each with its own key.
inline constexpr std::pair<Qt::KeyboardModifier, Qt::Key> ModifierKeys[] = {
    {Qt::ControlModifier, Qt::Key_Control},
    {Qt::AltModifier, Qt::Key_Alt},
    {Qt::ShiftModifier, Qt::Key_Shift}};

// A key held with modifiers as X sends it: the press of each modifier first,
// a key press of its own (Alt, Shift and Control pressed alone arrive so),
// then the key by way of the window's shortcuts, then the releases. Stops
// where a press has taken the box away.
inline void ChordAsX(QWidget* box, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QPointer<QWidget> target(box);
    Qt::KeyboardModifiers held;
    for (const auto& [modifier, own] : ModifierKeys) {
        if (!(modifiers & modifier) || !target)
            continue;
        QTest::sendKeyEvent(QTest::Press, target, own, QString(), held); // X: the state before
        held |= modifier;
    }
    if (target)
        KeyAsX(target, key, modifiers);
    for (const auto& [modifier, own] : ModifierKeys) {
        if ((modifiers & modifier) && target)
            QTest::sendKeyEvent(QTest::Release, target, own, QString(), held);
    }
}

// Whether a combo box's list shows (dropped) or not, given a moment to open or close.
inline bool ListShows(const QComboBox* combo, bool dropped = true) {
    return QTest::qWaitFor([&] { return combo->view()->isVisible() == dropped; }, 1000);
}

// Alt+Down in a box drops the combo box's list, Down `downs` times and Enter
// take a line of it, as X sends them; true when the list dropped and closed
// again on that line.
inline bool ChooseByAltDown(QWidget* box, QComboBox* combo, int downs) {
    ChordAsX(box, Qt::Key_Down, Qt::AltModifier);
    if (!ListShows(combo))
        return false;
    for (int i = 0; i < downs; ++i)
        KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
    KeyAsX(QApplication::focusWidget(), Qt::Key_Return);
    return ListShows(combo, false);
}

// What has the keyboard now, as X sends it keys: a grabber, an open list or
// menu, else the focused control, else the active window.
inline QWidget* KeyboardTarget() {
    if (QWidget* grabber = QWidget::keyboardGrabber())
        return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// A key held down with modifiers as X sends it: the modifiers pressed, the
// key pressed, then past the display's delay its repeats (each a release and
// a press marked as repeats, isAutoRepeat), then the key and the modifiers
// let go. Each goes to what has the keyboard at that moment, from the event
// loop as the display sends it: a box the first press opened is open when the
// repeats come, and takes them. afterRelease runs a moment after the key is
// up, in whatever box is open then (to look at it and answer it); the call
// returns after it.
inline void HoldKeyAsX(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                       int repeats = 6, std::function<void()> afterRelease = {}) {
    struct Held {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int repeats;
        std::function<void()> afterRelease;
        int step = 0;
        bool up = false;
    };
    const auto held = std::make_shared<Held>(
        Held{key, modifiers, TextAsX(key, modifiers), repeats, std::move(afterRelease)});
    const auto send = [held](bool press, bool repeat) {
        if (QWidget* target = KeyboardTarget())
            QTest::simulateEvent(target, press, held->key, held->modifiers, held->text, repeat);
    };
    // Each step sets the next going before its own keys: a box a key opens
    // runs the steps after it.
    const auto step = std::make_shared<std::function<void()>>();
    *step = [held, send, next = std::weak_ptr<std::function<void()>>(step)] {
        const int now = held->step++;
        if (const auto following = next.lock(); following && now < held->repeats + 1)
            QTimer::singleShot(now == 0 ? 250 : 30, qApp, *following);
        if (now == 0) {
            Qt::KeyboardModifiers down;
            for (const auto& [modifier, own] : ModifierKeys) {
                if (!(held->modifiers & modifier))
                    continue;
                if (QWidget* target = KeyboardTarget())
                    QTest::simulateEvent(target, true, own, down, QString(), false);
                down |= modifier;
            }
            send(true, false);
        } else if (now <= held->repeats) {
            send(false, true);
            send(true, true);
        } else {
            // After the release, even where the release itself opens a box.
            QTimer::singleShot(20, qApp, [held] {
                if (held->afterRelease)
                    held->afterRelease();
                held->up = true;
            });
            send(false, false);
            for (const auto& [modifier, own] : ModifierKeys) {
                QWidget* target = KeyboardTarget();
                if ((held->modifiers & modifier) && target)
                    QTest::simulateEvent(target, false, own, held->modifiers, QString(), false);
            }
        }
    };
    QTimer::singleShot(0, qApp, *step);
    EXPECT_TRUE(QTest::qWaitFor([held] { return held->up; }, 10000)) << "the key is still held";
}

// The Menu key on the focused control as X sends it: the context menu the
// display asks for (at the mouse pointer) first, then the key itself.
inline void MenuKeyAsX(QWidget* focused) {
    const QPoint pointer = QCursor::pos();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, focused->mapFromGlobal(pointer), pointer);
    QApplication::sendEvent(focused, &menu);
    KeyAsX(focused, Qt::Key_Menu);
}

// Sends a key press to a box as X delivers it where no shortcut of the window
// takes the key first (a window without a Copy item on Ctrl+C, say).
inline void KeyPressAsX(QWidget* box, Qt::Key key,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, TextAsX(key, modifiers));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, TextAsX(key, modifiers));
    QApplication::sendEvent(box, &release);
}

// Letters enough to overfill any one-line field of the records.
inline QString LettersPastAnyField() {
    QString letters;
    while (letters.size() < 70)
        letters += QStringLiteral("ABCDEFGHIJKLMNOP");
    return letters;
}

// The ways a person pastes into a box: Ctrl+V, Shift+Insert, Paste in the
// box's own menu (the window must be shown for the menu), and the middle
// button, which puts the selection where it is clicked.
enum class PasteWay { CtrlV, ShiftInsert, Menu, MiddleButton };

inline const char* PasteWayName(PasteWay way) {
    switch (way) {
    case PasteWay::CtrlV:
        return "Ctrl+V";
    case PasteWay::ShiftInsert:
        return "Shift+Insert";
    case PasteWay::Menu:
        return "the box's menu";
    case PasteWay::MiddleButton:
        return "the middle button";
    }
    return "";
}

// Puts a text on the clipboard and pastes it into a box the given way.
inline void PasteBy(PasteWay way, FakeClipboard& clipboard, QWidget* box, const QString& text) {
    clipboard.setText(text);
    if (way == PasteWay::CtrlV) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(box, &press);
        return;
    }
    if (way == PasteWay::ShiftInsert) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(box, &press);
        return;
    }
    if (way == PasteWay::MiddleButton) {
        clipboard.setSelectionText(text);
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::MiddleButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
        return;
    }
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        target = combo->lineEdit(); // the right button lands on its text box
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &menuEvent);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu || !menu->isVisible())
            continue;
        for (QAction* a : menu->actions()) {
            if (a->text().startsWith(QStringLiteral("&Paste"))) {
                a->setEnabled(true); // the system's clipboard is not the one pasted from
                a->trigger();
            }
        }
        menu->close();
    }
}

// What an input box's text field held as it opened: its text and what of it was selected.
struct OpenedInputBox {
    QString text;
    QString selected;
};

// Shows an input box as the program shows one and hands its text field to
// keys, which act on it as a person's keys would and close the box (Enter for
// OK, Esc for Cancel); what the field held as it opened goes to opened. A box
// the keys left open fails the test and is cancelled.
inline std::optional<QString> KeysInQtInputBox(const platform::Dialogs& installed,
                                               const platform::InputSpec& spec,
                                               const std::function<void(QLineEdit*)>& keys,
                                               OpenedInputBox* opened = nullptr) {
    platform::QtDialogs real;
    real.setInputWatcher(installed.inputWatcher());
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer.stop();
        if (auto* box = dialog->findChild<QLineEdit*>()) {
            if (opened)
                *opened = {box->text(), box->selectedText()};
            keys(box);
        }
        if (dialog->isVisible()) {
            ADD_FAILURE() << "The keys left the input box open";
            dialog->reject();
        }
    });
    timer.start(10);
    return real.input(spec);
}

// Shows an input box as the program shows one (the Qt box, its text field
// held by the watcher the program installed on its dialogs), lets fill act on
// its text field as a person would, and answers OK with what the box holds.
inline std::optional<QString> AnswerInQtInputBox(const platform::Dialogs& installed,
                                                 const platform::InputSpec& spec,
                                                 const std::function<void(QLineEdit*)>& fill) {
    return KeysInQtInputBox(installed, spec, [&](QLineEdit* box) {
        fill(box);
        if (auto* dialog = qobject_cast<QDialog*>(box->window()))
            dialog->accept();
    });
}

// Puts a text on the clipboard and pastes it into a box with Ctrl+V.
inline void PasteInto(FakeClipboard& clipboard, QWidget* box, const QString& text) {
    PasteBy(PasteWay::CtrlV, clipboard, box, text);
}

// From now on each input box the program opens is a real one: its text field
// emptied, its scripted reply put in by enter as a person would, and answered
// by OK with what the field then holds (Cancel stays Cancel).
inline void EnterEveryInputBoxReply(FakeDialogs& dialogs,
                                    std::function<void(QLineEdit*, const QString&)> enter) {
    dialogs.setInputHook([&dialogs, enter = std::move(enter)](
                             const platform::InputSpec& spec,
                             std::optional<QString> reply) -> std::optional<QString> {
        if (!reply)
            return reply;
        return AnswerInQtInputBox(dialogs, spec, [&](QLineEdit* line) {
            line->clear();
            enter(line, *reply);
        });
    });
}

// Each reply typed key by key.
inline void TypeEveryInputBoxReply(FakeDialogs& dialogs) {
    EnterEveryInputBoxReply(dialogs,
                            [](QLineEdit* line, const QString& reply) { TypeInto(line, reply); });
}

// Each reply pasted with Ctrl+V.
inline void PasteEveryInputBoxReply(FakeDialogs& dialogs, FakeClipboard& clipboard) {
    EnterEveryInputBoxReply(dialogs, [&clipboard](QLineEdit* line, const QString& reply) {
        PasteInto(clipboard, line, reply);
    });
}

// Types a text as X sends it, each character a press and release of its key
// (a capital with Shift) to what has the keyboard at that moment, by way of
// the window's shortcuts: where an open menu or the menu bar holds the keys,
// the characters go there. afterEach runs after each character (a screen
// reader's bus handing the keys on, say).
inline void TypeAsX(const QString& text, const std::function<void()>& afterEach = {}) {
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
            if (QWidget* target = KeyboardTarget())
                QTest::sendKeyEvent(action, target, key, QString(c), modifiers);
        }
        if (afterEach)
            afterEach();
    }
}

} // namespace bv::test
