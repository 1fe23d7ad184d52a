#pragma once

#include <functional>

class QColor;
class QLineEdit;

namespace bv {

// The posting windows' entry boxes: light yellow with red text while they
// have the focus, white again when left.
void ShowEntryFocus(QLineEdit* box, bool focused);
// A box's background and text colours.
void SetBoxColours(QLineEdit* box, const QColor& background, const QColor& text);

// A key-press handler: Enter (13) moves the focus on as Tab does and is not typed.
std::function<bool(int charCode)> EnterMovesOn();

} // namespace bv
