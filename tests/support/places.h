#pragma once

#include <QMap>
#include <QRect>
#include <QString>
#include <initializer_list>

class QLineEdit;
class QRadioButton;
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

// The payment windows: each option clicked in turn moves nothing in the
// window; then the total and the reference are typed as a user does (each
// box entered, filled and left for `next`).
void ExpectOptionsMoveNothing(QWidget* window, std::initializer_list<QRadioButton*> options);
void TypeTotalAndReference(QLineEdit* total, QLineEdit* reference, QLineEdit* next);
// A locked box draws with the style's disabled colours, not as an open one.
void ExpectLooksLocked(QLineEdit* box);

} // namespace bv::test
