#pragma once

class QAbstractItemView;
class QLabel;
class QTableView;
class QTreeWidget;
class QWidget;

namespace bv {

namespace platform {
class GridControl;
}

// Keeps a window on its screen: no larger than the screen's free area (less the
// frame the window manager draws round it), and moved in where its frame would run
// past an edge. A window within the screen is left where it is.
void KeepOnScreen(QWidget* window);

// Makes a label as tall as its text needs at its width (a word-wrapped note
// in the font the screen has, which may take a line more than the twips allow);
// never shorter.
void GrowLabelToText(QLabel* label);
// Makes a one-line label as wide as its text in the screen's font; never narrower.
void WidenLabelToText(QLabel* label);

// Makes each shown column of a report-view grid as wide as its heading and its
// widest cell; returns the width of them all.
int ShowColumnsWhole(QTreeWidget* grid);
// The same for a grid control, whose row 0 holds the headings: each shown column
// as wide as its widest cell, heading included, and never narrower than the
// width the window gave it.
int ShowColumnsWhole(platform::GridControl* grid);

// The same for a table with its own heading row: each shown column as wide as
// its heading and its widest cell.
int ShowColumnsWhole(QTableView* grid);

// Lets a grid (a report view, a grid control or a table) show its columns whole where the
// screen has the room: each shown column as wide as its heading and its widest
// cell, and the grid as wide as all of them together (never narrower than
// leastWidth pixels), so far as its window can widen on the screen. A grid in a
// layout widens its window through the layout; a grid the window places itself
// keeps its left edge, and the window widens about its centre, on the screen, for
// what it lacks. Past that the grid scrolls sideways. A grid with a fixed width
// keeps it.
void FitGridToColumns(QAbstractItemView* grid, int leastWidth);

} // namespace bv
