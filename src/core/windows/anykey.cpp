/*
 * Judges a key press by its key code alone, looked up in two fixed lists; modifiers held with it
 * play no part.
 */
#include "core/windows/anykey.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>

namespace bv {

namespace {

// Modifiers, and the lock keys, which also change only what the next key types.
constexpr std::array<int, 13> ModifierKeys{
    Qt::Key_Shift,    Qt::Key_Control, Qt::Key_Alt,       Qt::Key_AltGr,   Qt::Key_Meta,
    Qt::Key_Super_L,  Qt::Key_Super_R, Qt::Key_Hyper_L,   Qt::Key_Hyper_R, Qt::Key_Mode_switch,
    Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock};

constexpr std::array<int, 8> MovingKeys{Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Left,
                                        Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown,
                                        Qt::Key_Home,  Qt::Key_End};

template <std::size_t N> bool isOneOf(const std::array<int, N>& keys, const QKeyEvent& key) {
    return std::find(keys.begin(), keys.end(), key.key()) != keys.end();
}

} // namespace

// Shift+A closes at the A, after the Shift pressed before it was passed over.
bool ClosesAtAnyKey(const QKeyEvent& key) {
    return !isOneOf(ModifierKeys, key);
}

// These keys also pass ClosesAtAnyKey, so a box that scrolls by them must ask this first.
bool MovesThroughText(const QKeyEvent& key) {
    return isOneOf(MovingKeys, key);
}

} // namespace bv
