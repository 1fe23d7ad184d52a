#pragma once

#include "core/windows/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace bv {

// Centres a window's frame on the primary screen, raised by the given twips.
inline void centreOnScreen(QWidget* window, int raiseTwips = 0) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize frame = window->frameSize();
        window->move(area.x() + (area.width() - frame.width()) / 2,
                     area.y() + (area.height() - frame.height()) / 2 - twipsToPixels(raiseTwips));
    }
}

} // namespace bv
