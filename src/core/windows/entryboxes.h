#pragma once

#include <QColor>
#include <functional>

class QLineEdit;

namespace bv {

// The posting windows' entry boxes: light yellow with red text while they
// have the focus, white again when left (dark green text unless told).
void ShowEntryFocus(QLineEdit* box, bool focused, const QColor& leftText = QColor(0, 100, 0));

// A key-press handler: Enter (13) moves the focus on as Tab does and is not typed.
std::function<bool(int charCode)> EnterMovesOn();

} // namespace bv
