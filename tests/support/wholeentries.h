#pragma once

#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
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

} // namespace bv::test
