#pragma once

#include <Qt>

namespace bv {

// Whether a focus change counts as entering or leaving a field. Focus moving
// within the window does; the window losing or regaining the active state to a
// box, a menu or another window does not. A field clicked into counts as entered
// whatever the order in which its window became active.
inline bool CountsAsFieldFocus(Qt::FocusReason reason, bool clickedInto) {
    if (clickedInto)
        return true;
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

} // namespace bv
