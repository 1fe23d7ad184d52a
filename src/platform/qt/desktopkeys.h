#pragma once

#include <QObject>
#include <Qt>

class QWidget;

namespace bv::platform {

// What the desktop does with a few keys before any window hears them, in
// every window of the program:
// - Enter on a focused push button presses it, as Space does (no window is a
//   dialog whose default button would take it);
// - an Alt+letter that no access key took types nothing into a text box;
// - Shift+F10, and the Menu key where the display sends no menu of its own,
//   ask the focused control for its context menu, as the right button does,
//   at its current line where it is a list;
// - Esc in an open list or menu closes it, never the window behind it.
class DesktopKeys : public QObject {
    Q_OBJECT
public:
    explicit DesktopKeys(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The focused control's context menu, asked for by the keys.
    void askMenu(QWidget* focused, Qt::KeyboardModifiers modifiers);

    bool sending_ = false;      // the context menu asked for is ours
    bool displayMenu_ = false;  // X sent the Menu key's context menu before the key
};

// Installs it on the running application (the programs and the tests do).
void UseDesktopKeys();

} // namespace bv::platform
