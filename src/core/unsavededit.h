#pragma once

#include "core/appcontext.h"

#include <QString>
#include <functional>

namespace bv {

// Before a window closes on an edit not saved (what: "Reminder", "note", ...): asks
// Yes, No or Cancel. True: the window closes now (No, or Yes and save returned
// true); false: it stays (Cancel, or a save that failed or closes the window itself).
bool SettleUnsavedEdit(AppContext& ctx, const QString& title, const QString& what,
                       const std::function<bool()>& save);

} // namespace bv
