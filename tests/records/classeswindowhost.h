#pragma once

#include "core/windows/navigator.h"
#include "records/windows/frmClasses.h"

#include <QWidget>

namespace bv::test {

// The classes window opened as the main window opens it, for the windows it
// opens in turn; unloaded with the host.
struct ClassesWindowHost {
    Navigator& nav;
    QWidget mainWindow;

    ClassesWindowHost(Navigator& navigator, AppContext& ctx) : nav(navigator) {
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmClasses::registerWith(nav, ctx, {});
    }
    ~ClassesWindowHost() { nav.unload("frmClasses"); }
    frmClasses* open() {
        return qobject_cast<frmClasses*>(nav.open(&mainWindow, "frmClasses", "M"));
    }
};

} // namespace bv::test
