#pragma once

#include "core/appcontext.h"

#include <QString>
#include <functional>

namespace bv {

// A question whose No drops an edit not saved, in the window's own words and
// buttons (Yes/No or Yes/No/Cancel). Escape and the close box answer Cancel:
// the window stays with the edit as typed. True: the window goes on (No, or
// Yes and save returned true); false: it stays (Cancel, or a save that failed
// or closes the window itself).
bool SettleUnsavedEdit(AppContext& ctx, platform::MessageSpec question,
                       const std::function<bool()>& save);

// Before a window closes on an edit not saved (what: "Reminder", "note", ...):
// asks Yes, No or Cancel, answered as above.
bool SettleUnsavedEdit(AppContext& ctx, const QString& title, const QString& what,
                       const std::function<bool()>& save);

} // namespace bv
