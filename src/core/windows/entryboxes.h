#pragma once

#include "core/windows/controlevents.h"

#include <functional>

class QLineEdit;

namespace bv {

// The posting windows' entry boxes: light yellow with red text while they
// have the focus, white again when left.
void ShowEntryFocus(QLineEdit* box, bool focused);

// A key-press handler: Enter (13) moves the focus on as Tab does and is not typed.
std::function<bool(int charCode)> EnterMovesOn();

// The handlers of a posting window's entry box: the window's own, with the
// focus colours around its GotFocus and LostFocus, and Enter moving on unless
// it has a key-press handler of its own.
ControlHandlers EntryBox(QLineEdit* box, ControlHandlers own = {});

} // namespace bv
