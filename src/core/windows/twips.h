#pragma once

#include <QRect>

namespace bv {

// Window sizes of the system are given in twips; the screen has 15 to a pixel at 96 dpi.
constexpr int twipsToPixels(int twips) {
    return (twips + 7) / 15;
}

// A control's place and size given in twips, in pixels.
inline QRect rectInTwips(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

} // namespace bv
