#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <string>
#include <gtest/gtest.h>

namespace bv::test {

// Every entry of a shown list reads whole, without the sideways scroll bar,
// inside its window, and the window no larger than a 1024 x 768 screen.
inline void ExpectWholeEntries(const QListWidget* list, const QWidget* window) {
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
    EXPECT_GE(list->viewport()->width(), widest);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    const QRect inWindow(list->mapTo(window, QPoint(0, 0)), list->size());
    EXPECT_TRUE(window->rect().contains(inWindow));
    EXPECT_LE(window->frameGeometry().width(), 1024);
    EXPECT_LE(window->frameGeometry().height(), 768);
}

// Each shown column of a grid (a report view, a table, or a grid control whose
// row 0 holds the headings) is at least as wide as its heading and each of its
// texts need, and a table's grid line besides, which takes the column's last
// pixel; returns the width of them all.
inline int ExpectTextsFitColumns(const QAbstractItemView* grid) {
    const auto* tree = qobject_cast<const QTreeView*>(grid);
    const auto* table = qobject_cast<const QTableView*>(grid);
    EXPECT_TRUE(tree || table);
    if (!tree && !table)
        return 0;
    const QAbstractItemModel* model = grid->model();
    const QFontMetrics metrics(grid->font());
    const int gridLine = table && table->showGrid() ? 1 : 0;
    int columns = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (tree ? tree->isColumnHidden(c) : table->isColumnHidden(c))
            continue;
        const int width = tree ? tree->columnWidth(c) : table->columnWidth(c);
        SCOPED_TRACE("column " + std::to_string(c));
        if (tree) {
            EXPECT_GE(tree->header()->sectionSize(c), tree->header()->sectionSizeHint(c));
        }
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            EXPECT_GE(width, metrics.horizontalAdvance(text) + gridLine) << text.toStdString();
            EXPECT_GE(width, grid->sizeHintForIndex(index).width() + gridLine)
                << text.toStdString();
        }
        columns += width;
    }
    return columns;
}

// Every column of a shown grid reads whole: its heading and each of its cells fit
// its width, and all of them lie in the grid's view without the sideways scroll
// bar; the window stands inside its 1024 x 768 screen.
inline void ExpectWholeColumns(const QAbstractItemView* grid, const QWidget* window) {
    ASSERT_TRUE(grid->isVisible());
    const int columns = ExpectTextsFitColumns(grid);
    EXPECT_GE(grid->viewport()->width(), columns);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "+" << window->frameGeometry().width();
}

// A shown box holding `text` shows all of it: the text is narrower than the
// box inside its frame, and wherever the cursor stands, the left edge is before
// the first character and the right edge after the last.
inline void ExpectWholeText(QLineEdit* box, const QString& text) {
    SCOPED_TRACE(box->objectName().toStdString() + ": " + text.toStdString());
    ASSERT_TRUE(box->isVisible());
    box->setText(text);
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const QMargins margins = box->textMargins();
    EXPECT_GE(box->width() - 2 * frame - 2 * 2 - margins.left() - margins.right(),
              QFontMetrics(box->font()).horizontalAdvance(text));
    const QPoint left(0, box->height() / 2), right(box->width() - 1, box->height() / 2);
    for (const int cursor : {int(text.size()), 0}) {
        box->setCursorPosition(cursor);
        box->grab(); // the box scrolls its text as it paints
        EXPECT_EQ(box->cursorPositionAt(left), 0) << "cursor at " << cursor;
        EXPECT_EQ(box->cursorPositionAt(right), text.size()) << "cursor at " << cursor;
    }
}

// A record window's boxes each show a sample of their field's full width
// whole, and the window neither grows for it nor runs past a 1024-pixel screen.
template <std::size_t N>
void ExpectWholeFields(const QWidget* window, const std::array<QLineEdit*, N>& boxes,
                       const std::array<QString, N>& samples, const std::array<int, N>& widths) {
    const QSize size = window->size();
    for (std::size_t i = 0; i < N; ++i) {
        ASSERT_EQ(samples[i].size(), widths[i]) << i;
        ExpectWholeText(boxes[i], samples[i]);
    }
    EXPECT_EQ(window->size(), size);
    EXPECT_LE(window->frameGeometry().width(), 1024);
}

} // namespace bv::test
