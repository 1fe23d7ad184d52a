#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <Qt>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class QKeyEvent;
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
    // when the window took it and it is not typed.
    std::function<bool(int charCode)> keyPress = {};
    std::function<void()> click = {}; // the left button, for controls without a click of their own
    std::function<void()> dblClick = {};
    std::function<void()> rightClick = {};
    std::function<void()> change = {}; // a text box's text, a combo box's typed text
};

// The one way a window hears the system's control events. It watches the
// controls attached to it and calls their handlers, with one rule for what
// counts as entering and leaving a field and the window's menu keys taken
// before a control's own.
class ControlEvents : public QObject {
    Q_OBJECT
public:
    explicit ControlEvents(QWidget* window);

    void attach(QWidget* control, ControlHandlers handlers);
    // A control array: make(i) gives the handlers of controls[i].
    template <class W, std::size_t N>
    void attach(const std::array<W*, N>& controls,
                const std::function<ControlHandlers(int index)>& make) {
        for (std::size_t i = 0; i < N; ++i)
            attach(controls[i], make(static_cast<int>(i)));
    }

    // The control that counts as entered (its leave has not run), or null.
    QWidget* entered() const { return entered_; }
    // The window showed other data: no control is in hand any more.
    void forgetEntered() { entered_ = nullptr; }

    // The focus leaving or entering a control for one of these reasons is the
    // window losing or regaining the active state (to a box, a menu or another
    // window), not a move between fields.
    static bool IsWindowActivation(Qt::FocusReason reason);
    // The character code of a key, or -1 for a key that types nothing.
    static int CharCode(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QPointer<QWidget> widget;
        ControlHandlers handlers;
    };
    Control* find(QObject* watched);
    void enter(Control& control);
    void leave(Control& control);
    bool isMenuKey(const QKeyEvent& key) const;

    QWidget* window_;
    std::vector<Control> controls_;
    QHash<QObject*, std::size_t> byObject_;
    QPointer<QWidget> entered_;
    QPointer<QWidget> clicked_;
};

} // namespace bv
