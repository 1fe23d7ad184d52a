#pragma once

#include "core/programstate.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace bv {

struct AppContext;

// A window that can be made again on the record it showed (the student and
// family windows, which other windows reload when their files change).
class KeepsPlace {
public:
    // The record shown (its position in the window's file), 0 for none.
    virtual int shownPlace() const = 0;
    // Shows that record again; nothing when the window no longer has it.
    virtual void showPlace(int place) = 0;

protected:
    ~KeepsPlace() = default;
};

// Opening a window for someone and coming back, in one place:
// the opener sets the caller code, disables itself and shows the target;
// the target, on leaving, enables and shows the window its caller code names
// and runs that window's refresh (the student window shows its record again).
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(ProgramState& state, QObject* parent = nullptr);

    using Factory = std::function<QWidget*()>;
    // Windows are registered by their system name ("frmSRD") by the program
    // that links them, so that no window library depends on another's.
    void registerWindow(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const;
    QStringList registeredNames() const { return factories_.keys(); }
    // The window, created (hidden) on first use; nullptr when not registered.
    QWidget* window(const QString& name);
    // Drops a window so that the next use loads it afresh.
    void unload(const QString& name);
    // Unloads a registered window and loads it again, hidden (the record windows
    // after their files changed under them). With keepPlace the new window shows
    // the record the old one showed (the same files, only made again).
    void reloadHidden(const QString& name, bool keepPlace = false);

    // The window a caller code returns to: "M" main, "S" student, "F" family.
    void setCallerWindow(const QString& callerCode, const QString& windowName,
                         std::function<void()> refresh = {});

    // Sets CallerCode, disables the opener, shows the target. Returns the target.
    QWidget* open(QWidget* opener, const QString& target, const QString& callerCode);
    // The target leaves: the caller's window is enabled, shown and refreshed.
    void returnToCaller(const QString& callerCode);
    // A window opened by `opener` ("M", "S", "F") leaves for the window a caller
    // code names ("S", "F", anything else the main window): it is hidden, a
    // student or family window that opened it and is not where it goes is
    // enabled and hidden (none stays on screen disabled), CallerCode becomes
    // the target's, the target is returned to, and the window is unloaded.
    void leaveTo(const QString& windowName, const QString& opener, const QString& target);
    // Enables the window a caller code names and gives it the keyboard, without
    // showing or refreshing it (a modeless dialog handing back to its opener).
    bool enableCaller(const QString& callerCode);
    // Runs only the refresh registered for a caller code (the student window
    // shows its current entry again); false when none is registered.
    bool refreshCaller(const QString& callerCode);

private:
    struct CallerEntry {
        QString window;
        std::function<void()> refresh;
    };
    ProgramState& state_;
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<QWidget>> windows_;
    QHash<QString, CallerEntry> callers_;
};

// Registers window W by name; each opening makes it afresh from the program's
// context and runs its Form_Load.
template <class W>
void RegisterLoadedWindow(Navigator& navigator, AppContext& ctx, const QString& name) {
    navigator.registerWindow(name, [&ctx] {
        auto* w = new W(ctx);
        w->Form_Load();
        return w;
    });
}

} // namespace bv
