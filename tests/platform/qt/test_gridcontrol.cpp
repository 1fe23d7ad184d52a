#include "platform/qt/gridcontrol.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using bv::platform::GridControl;

namespace {

constexpr int kRows = 40;
constexpr int kCols = 30;

// A grid much larger than its small window: heading "h<c>" over each column,
// "name<r>" down the first one, "r<r>c<c>" in the cells. A taller heading row
// and a hidden column, as the measurement and lists windows have.
struct GridTest : ::testing::TestWithParam<int> {
    QWidget window;
    GridControl* grid = new GridControl(&window);

    void build(int fixedCols) {
        grid->setFixedCols(fixedCols);
        grid->setCols(kCols);
        grid->setColWidth(0, 1500);
        for (int c = 1; c < kCols; ++c) {
            grid->setTextMatrix(0, c, QStringLiteral("h%1").arg(c));
            grid->setColWidth(c, 750);
        }
        grid->setTextMatrix(0, 0, QStringLiteral("Name"));
        for (int r = 1; r < kRows; ++r) {
            QString row = QStringLiteral("name%1").arg(r);
            for (int c = 1; c < kCols; ++c)
                row += QStringLiteral("\tr%1c%2").arg(r).arg(c);
            grid->addRow(row);
        }
        grid->setRowHeight(0, 27);
        grid->setColumnHidden(4, true);
        grid->setGridBackground(QColor(0xFF, 0xFF, 0xC0));
        grid->setGeometry(0, 0, 300, 200);
        window.resize(300, 200);
        grid->setCurrentCell(1, 1);
        window.show();
        // Focus brings the current cell into view: it comes before any scrolling.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    }

    QTableView* frozen(const char* name) const { return grid->findChild<QTableView*>(name); }
    int frozenWidth() const { return GetParam() == 1 ? grid->columnWidth(0) : 0; }
    QRect area() const { return grid->viewport()->geometry(); }

    // The text drawn at a point of the grid: the topmost of the views laid over
    // it there, or else the scrolling cell under it.
    QString shownAt(QPoint p) const {
        for (const char* name : {"frozenCorner", "frozenColumn", "frozenRow"}) {
            const QTableView* view = frozen(name);
            if (view != nullptr && view->isVisible() && view->geometry().contains(p))
                return view->indexAt(view->viewport()->mapFrom(grid, p)).data().toString();
        }
        const QPoint v = grid->viewport()->mapFrom(grid, p);
        return grid->textMatrix(grid->rowAt(v.y()), grid->columnAt(v.x()));
    }
    // The row and column of the scrolling cells at a point of the grid.
    int rowAt(QPoint p) const { return grid->rowAt(grid->viewport()->mapFrom(grid, p).y()); }
    int colAt(QPoint p) const { return grid->columnAt(grid->viewport()->mapFrom(grid, p).x()); }

    // Each row's first cell beside the row's scrolling cells, each heading
    // over its column, and the corner where it was.
    void expectFixedCellsInPlace() {
        const QRect a = area();
        for (int y = a.top() + 30; y < a.bottom(); y += 17) {
            const QPoint left(a.left() + 3, y);
            SCOPED_TRACE(y);
            const QString expected = GetParam() == 1
                                         ? QStringLiteral("name%1").arg(rowAt(left))
                                         : grid->textMatrix(rowAt(left), colAt(left));
            EXPECT_EQ(shownAt(left), expected);
        }
        for (int x = a.left() + frozenWidth() + 3; x < a.right(); x += 23) {
            const QPoint top(x, a.top() + 3);
            SCOPED_TRACE(x);
            EXPECT_EQ(shownAt(top), grid->textMatrix(0, colAt(top)));
        }
        if (GetParam() == 1) {
            EXPECT_EQ(shownAt(a.topLeft() + QPoint(3, 3)), QStringLiteral("Name"));
        }
    }

    void expectCurrentCellClear() {
        const QRect cell = grid->currentCellRect();
        const QRect a = area();
        EXPECT_GE(cell.left(), a.left() + frozenWidth());
        EXPECT_GE(cell.top(), a.top() + grid->rowHeight(0));
        EXPECT_LE(cell.right(), a.right());
        EXPECT_LE(cell.bottom(), a.bottom());
        EXPECT_EQ(shownAt(cell.center()), grid->text());
    }

    void click(QPoint inGrid) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, grid->mapTo(&window, inGrid));
        QCoreApplication::processEvents();
    }
};

} // namespace

// Scrolled by its scroll bars to the far right and bottom and partway back,
// the grid keeps its headings at the top and, with a fixed column, each row's
// first cell at the left beside that row; without one the first column
// scrolls away with the rest.
TEST_P(GridTest, TheFixedRowAndColumnStayWhenScrolledByTheBars) {
    build(GetParam());
    EXPECT_EQ(frozen("frozenColumn")->isVisible(), GetParam() == 1);
    EXPECT_EQ(frozen("frozenRow")->geometry(),
              QRect(area().topLeft(), QSize(area().width(), 27)));
    EXPECT_EQ(frozen("frozenRow")->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    QScrollBar* across = grid->horizontalScrollBar();
    QScrollBar* down = grid->verticalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    ASSERT_GT(down->maximum(), 0);
    for (const auto& [x, y] : {std::pair{1.0, 1.0}, {0.37, 0.61}, {0.0, 0.5}}) {
        SCOPED_TRACE(x);
        across->setValue(int(across->maximum() * x));
        down->setValue(int(down->maximum() * y));
        QCoreApplication::processEvents();
        expectFixedCellsInPlace();
    }
    EXPECT_NE(rowAt(area().topLeft() + QPoint(3, 30)), 1);
}

// Moved by the keys right to the last column, down to the last row and back
// by the page keys and arrows, the current cell is scrolled into view clear
// of the frozen row and column, and these stay in place.
TEST_P(GridTest, KeysScrollTheCurrentCellClearOfTheFixedCells) {
    build(GetParam());
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    const struct {
        Qt::Key key;
        int times;
        int row, col;
    } moves[] = {// the hidden column is passed over
                 {Qt::Key_Right, kCols - 3, 1, kCols - 1},
                 {Qt::Key_Down, kRows - 2, kRows - 1, kCols - 1},
                 {Qt::Key_PageUp, 2, -1, kCols - 1},
                 {Qt::Key_Left, kCols - 3, -1, 1},
                 {Qt::Key_Up, 3, -1, 1},
                 {Qt::Key_PageDown, 1, -1, 1}};
    for (const auto& m : moves) {
        for (int i = 0; i < m.times; ++i) {
            SCOPED_TRACE(QStringLiteral("key %1 #%2").arg(m.key).arg(i).toStdString());
            QTest::keyClick(grid, m.key);
            QCoreApplication::processEvents();
            expectCurrentCellClear();
        }
        if (m.row >= 0) {
            EXPECT_EQ(grid->row(), m.row);
        }
        EXPECT_EQ(grid->col(), m.col);
        expectFixedCellsInPlace();
    }
    EXPECT_GT(grid->row(), 1);
    EXPECT_EQ(grid->horizontalScrollBar()->value(),
              grid->horizontalHeader()->sectionPosition(1) - frozenWidth());
}

// A click on a heading in the frozen row, scrolled right, is a click on that
// heading's column; one on a frozen name cell is a click on that cell, which
// is never selected.
TEST_P(GridTest, AClickOnAFrozenCellIsOnTheCellShownThere) {
    build(GetParam());
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum() / 2);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    QSignalSpy headings(grid, &GridControl::headingClicked);
    QSignalSpy cells(grid, &QTableWidget::cellClicked);

    const QPoint heading = area().topLeft() + QPoint(frozenWidth() + 60, 5);
    const int col = colAt(heading);
    ASSERT_GT(col, 5);
    click(heading);
    ASSERT_EQ(headings.count(), 1);
    EXPECT_EQ(headings[0][0].toInt(), col);
    EXPECT_EQ(cells[0][0].toInt(), 0);

    if (GetParam() == 1) {
        const QPoint name = area().topLeft() + QPoint(5, 80);
        const int row = rowAt(name);
        ASSERT_GT(row, 5);
        click(name);
        ASSERT_EQ(cells.count(), 2);
        EXPECT_EQ(cells[1][0].toInt(), row);
        EXPECT_EQ(cells[1][1].toInt(), 0);
        EXPECT_EQ(headings.count(), 1);
    }
    EXPECT_TRUE(grid->selectedItems().isEmpty());
    expectFixedCellsInPlace();
}

// A click on a cell partly under the frozen row and column brings it out from
// under them and is a click on that cell.
TEST_P(GridTest, AClickOnACellPartlyUnderTheFixedCellsBringsItOut) {
    build(GetParam());
    QHeaderView* across = grid->horizontalHeader();
    QHeaderView* down = grid->verticalHeader();
    grid->horizontalScrollBar()->setValue(across->sectionPosition(7) - frozenWidth() + 20);
    grid->verticalScrollBar()->setValue(down->sectionPosition(9) - grid->rowHeight(0) + 8);
    QCoreApplication::processEvents();
    QSignalSpy cells(grid, &QTableWidget::cellClicked);

    const QPoint p = area().topLeft() + QPoint(frozenWidth() + 5, grid->rowHeight(0) + 3);
    ASSERT_EQ(colAt(p), 7);
    ASSERT_EQ(rowAt(p), 9);
    click(p);
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells[0][0].toInt(), 9);
    EXPECT_EQ(cells[0][1].toInt(), 7);
    EXPECT_EQ(grid->row(), 9);
    EXPECT_EQ(grid->col(), 7);
    expectCurrentCellClear();
    expectFixedCellsInPlace();
}

// Tab moves to the next cell; the focus handed on because a box laid over the
// cells, or the grid itself, is hidden while it holds the focus moves none,
// and a box hidden over the cells gives the keys back to the grid.
TEST_P(GridTest, HidingWithTheFocusMovesNoCell) {
    build(GetParam());
    auto* box = new QLineEdit(grid);
    grid->setCurrentCell(3, 2);
    box->setGeometry(grid->currentCellRect());
    box->show();
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    box->hide();
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 2);
    // The keys are back with the grid, on the same cell.
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->col(), 3);
    ASSERT_TRUE(grid->hasFocus());
    grid->hide();
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 3);
}

INSTANTIATE_TEST_SUITE_P(FixedCols, GridTest, ::testing::Values(1, 0));
