#pragma once

#include <QColor>
#include <QTableWidget>

class QKeyEvent;
class QMouseEvent;

namespace bv::platform {

// The grid of the attendance and measurement windows: a table whose row 0 and
// column 0 are fixed heading cells (shown like headers, never selected or
// edited). Rows and columns are counted with the fixed ones, and cells are
// addressed by (row, column) from 0. Widths are in twips of the screen.
// With no fixed column it is the lists' report view: row 0 holds the column
// headings, a click on one sorts the rows below by that column's text.
// The fixed row stays at the top when the grid is scrolled down, and the fixed
// column at the left when it is scrolled right.
class GridControl : public QTableWidget {
    Q_OBJECT
public:
    explicit GridControl(QWidget* parent = nullptr);
    ~GridControl() override;

    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    void setRows(int rows); // at least the fixed row
    void setCols(int cols); // at least the fixed column
    // 1 (the default) or 0 fixed columns.
    void setFixedCols(int fixedCols);
    // Rows 1 and on in ascending order of the column's text (not case-sensitive);
    // equal texts keep their order.
    void sortRows(int col);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Appends a row; tab characters separate the texts of its cells from column 0.
    void addRow(const QString& tabSeparated = QString());

    // The current cell.
    using QTableWidget::row;
    int row() const { return currentRow(); }
    int col() const { return currentColumn(); }
    QString text() const;
    void setText(const QString& text);
    // The current cell's rectangle in this widget's coordinates.
    QRect currentCellRect() const;

    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    // The width in pixels the window last gave the column (setColWidth): a column
    // widened to show its texts whole is never made narrower than that.
    int givenWidth(int col) const;

    void setGridBackground(const QColor& color);
    void setCellBackground(int row, int col, const QColor& color);
    QColor cellBackground(int row, int col) const;

    bool isFixed(int row, int col) const { return row == 0 || col < fixedCols_; }

    // A point on the frozen row or column is on the fixed cell shown there.
    QModelIndex indexAt(const QPoint& point) const override;
    // Brings a cell into view clear of the frozen row and column.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // Handlers may accept() the event to keep the grid from handling the key.
    void keyPress(QKeyEvent* event);
    void leaveCell(int row, int col);
    void enterCell(int row, int col);
    void scrolled();
    // A heading cell of row 0 clicked.
    void headingClicked(int col);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QTableWidgetItem* cell(int row, int col);
    void styleFixedCells();
    // Width of the frozen column and height of the frozen row, in pixels.
    int frozenWidth() const;
    int frozenHeight() const;
    // The views laid over the scrolling cells that show the fixed ones.
    void placeFrozenViews();
    void copySizes();
    // The mouse event moved by how far a press scrolled its cell out from under the frozen parts.
    bool forwardShifted(QMouseEvent* event);

    int fixedCols_ = 1;
    QList<int> givenWidths_;
    QTableView* frozenRow_ = nullptr;
    QTableView* frozenCol_ = nullptr;
    QTableView* frozenCorner_ = nullptr;
    QPoint pressShift_;
};

} // namespace bv::platform
