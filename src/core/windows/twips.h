#pragma once

namespace bv {

// Window sizes of the system are given in twips; the screen has 15 to a pixel at 96 dpi.
constexpr int twipsToPixels(int twips) {
    return (twips + 7) / 15;
}

} // namespace bv
