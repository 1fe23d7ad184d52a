#pragma once

#include "core/appcontext.h"

namespace bv {

// Gives the rules code its windows: the busy window, the print font window and
// the help window, each run through the context's dialogs; and holds the text
// field of every input box the dialogs open as the program's own boxes are held.
void installDialogWindows(AppContext& ctx);

} // namespace bv
