#pragma once

#include "core/busyindicator.h"
#include "core/programstate.h"
#include "platform/dialogs.h"
#include "platform/services.h"

namespace bv {

class Navigator;

// What every window and operation is given: the shared state, the desktop
// services, and (for windows) the navigator that opens and returns between them.
struct AppContext {
    ProgramState& state;
    platform::Services services;
    Navigator* navigator = nullptr;
    // Makes the busy window (frmBusy); empty where no window can be shown.
    BusyFactory busy{};
    // Shows the print font window (frmFonts) modally; empty where no window can be shown.
    std::function<void()> fontWindow{};
    // Shows the help window (frmHelp) modally on the topic in state.help; empty where
    // no window can be shown.
    std::function<void()> helpWindow{};

    platform::Dialogs& dialogs() const { return *services.dialogs; }
    platform::Clock& clock() const { return *services.clock; }
};

} // namespace bv
