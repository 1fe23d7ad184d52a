#pragma once

class QTreeWidget;
class QWidget;

namespace bv {

// Keeps a window on its screen: no larger than the screen's free area (less the
// frame the window manager draws round it), and moved in where its frame would run
// past an edge. A window within the screen is left where it is.
void KeepOnScreen(QWidget* window);

// Makes each shown column of a report-view grid as wide as its heading and its
// widest cell; returns the width of them all.
int ShowColumnsWhole(QTreeWidget* grid);

// Lets a report-view grid show its columns whole where the screen has the room:
// each shown column as wide as its heading and its widest cell, and the grid as
// wide as all of them together (never narrower than leastWidth pixels), so far as
// its window can widen on the screen; the window widens through its layout. Past
// that the grid scrolls sideways. A grid with a fixed width keeps it.
void FitGridToColumns(QTreeWidget* grid, int leastWidth);

} // namespace bv
