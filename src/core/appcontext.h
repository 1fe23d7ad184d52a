#pragma once

#include "core/busyindicator.h"
#include "core/programstate.h"
#include "platform/dialogs.h"
#include "platform/services.h"

namespace bv {

class Navigator;

// What a test makes of one write of a posting: Fail writes half of it and
// fails; Stop writes half of it and leaves every file as a program stopped
// at that moment would.
enum class WriteFault { None, Fail, Stop };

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
    // Tests only: asked before each write of a posting (its journal, each data
    // file, the journal's removal).
    std::function<WriteFault(const QString& path)> postingWriteFault{};

    platform::Dialogs& dialogs() const { return *services.dialogs; }
    platform::Clock& clock() const { return *services.clock; }
};

} // namespace bv
