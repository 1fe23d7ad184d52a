#pragma once

#include "core/appcontext.h"

#include <functional>

namespace bv {

class frmMainMenu;

// Every window of the office program, registered by name with the context's
// navigator. The program and its tests both build through this, so a menu item
// whose window the program does not register stays disabled in the tests too.
// endProgram runs when a window ends the program.
void RegisterOfficeWindows(AppContext& ctx, frmMainMenu& mainWindow,
                           std::function<void()> endProgram);

} // namespace bv
