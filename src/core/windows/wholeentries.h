#pragma once

#include "core/windows/twips.h"

#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <initializer_list>

namespace bv {

// Places a picker list so that every entry shows whole (a class line with its
// teacher and count, say): as wide as its longest entry, at its usual left edge
// when that leaves room and further left when not; the window widens only for
// what still does not fit, never past the screen. Wider, a list that would reach
// over one of the controls given ends above it. Returns the list's left edge.
inline int PlaceListShowingWholeEntries(QWidget* window, QListWidget* list, const QRect& usual,
                                        std::initializer_list<const QWidget*> below = {}) {
    const int margin = twipsToPixels(240);
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int needed =
        std::max(usual.width(), list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar);
    int windowWidth = std::max(window->width(), needed + 2 * margin);
    if (const QScreen* screen = window->screen())
        windowWidth = std::min(windowWidth, screen->availableGeometry().width() -
                                                (window->frameGeometry().width() - window->width()));
    if (windowWidth > window->width())
        window->resize(windowWidth, window->height());
    const int left = std::max(margin, std::min(usual.left(), window->width() - margin - needed));
    QRect place(left, usual.top(), std::min(needed, window->width() - left), usual.height());
    for (const QWidget* control : below) {
        if (place.intersects(control->geometry()))
            place.setBottom(control->y() - twipsToPixels(60));
    }
    list->setGeometry(place);
    return left;
}

} // namespace bv
