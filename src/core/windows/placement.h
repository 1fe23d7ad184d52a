#pragma once

#include "core/windows/twips.h"

#include <QWidget>

namespace bv {

// A control's place in its parent, in twips.
inline void placeInTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

} // namespace bv
