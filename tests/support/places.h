#pragma once

#include <QMap>
#include <QRect>
#include <QString>

class QWidget;

namespace bv::test {

// Where a window and its named controls stand, with every pending layout
// settled first: the window's frame and each shown control's rectangle in
// the window's coordinates.
struct WindowPlaces {
    QRect window;
    QMap<QString, QRect> controls;
};
WindowPlaces PlacesOf(QWidget* window);

// The window kept its size and place, and every control shown both times
// kept its rectangle; `moving` names controls that the action may move.
void ExpectSamePlaces(const WindowPlaces& before, const WindowPlaces& after,
                      const QStringList& moving = {});

} // namespace bv::test
