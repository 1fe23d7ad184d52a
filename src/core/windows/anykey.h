#pragma once

class QKeyEvent;

namespace bv {

// The boxes that close at any key (the help window, the memo question) judge
// keys by these. Under X, Alt, Shift and Control pressed alone arrive as key
// presses of their own before the key they go with: such a press closes no
// box, which waits for the key the modifier goes with.
bool ClosesAtAnyKey(const QKeyEvent& key);

// The keys that move through a text: the arrows, Page Up, Page Down, Home, End.
bool MovesThroughText(const QKeyEvent& key);

} // namespace bv
