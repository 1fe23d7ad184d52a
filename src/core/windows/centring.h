#pragma once

#include "core/windows/screenfit.h"
#include "core/windows/twips.h"
#include "platform/titlewidth.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace bv {

// A window's size as the system gives it, in twips.
inline void resizeInTwips(QWidget* window, int widthTwips, int heightTwips) {
    window->resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

// Widens a window whose caption would be cut short in its title bar: the caption in
// bold, as title bars draw it, beside the icon and the three title-bar buttons.
inline void widenForCaption(QWidget* window) {
    const int needed = platform::TitleWidth(*window, window->windowTitle());
    if (window->width() < needed) {
        window->resize(needed, window->height());
    }
}

// Centres a window's frame on the primary screen, raised by the given twips, and
// keeps it on the screen; a window too narrow for its caption is first widened
// for it.
inline void centreOnScreen(QWidget* window, int raiseTwips = 0) {
    widenForCaption(window);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize frame = window->frameSize().isValid() ? window->frameSize() : window->size();
        window->move(area.x() + (area.width() - frame.width()) / 2,
                     area.y() + (area.height() - frame.height()) / 2 - twipsToPixels(raiseTwips));
        KeepOnScreen(window);
    }
}

} // namespace bv
