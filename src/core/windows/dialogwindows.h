#pragma once

#include "core/appcontext.h"

namespace bv {

// Gives the rules code its windows: the busy window, the print font window and
// the help window, each run through the context's dialogs.
void installDialogWindows(AppContext& ctx);

} // namespace bv
