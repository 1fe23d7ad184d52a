#pragma once

#include "core/programstate.h"
#include "platform/services.h"

namespace bv {

class Navigator;

// What every window and operation is given: the shared state, the desktop
// services, and (for windows) the navigator that opens and returns between them.
struct AppContext {
    ProgramState& state;
    platform::Services services;
    Navigator* navigator = nullptr;

    platform::Dialogs& dialogs() const { return *services.dialogs; }
    platform::Clock& clock() const { return *services.clock; }
};

} // namespace bv
