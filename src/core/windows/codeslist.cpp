/*
 * Shows lines in two columns by sizing the list: wrapping starts a new column where the height
 * runs out, so the height FillCodesList sets decides the break.
 */
#include "core/windows/codeslist.h"

#include <QListWidget>

namespace bv {

void SetUpCodesList(QListWidget* list) {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    list->setFont(fixed);
}

void FillCodesList(QListWidget* list, const QStringList& lines) {
    list->clear();
    list->addItems(lines);
    // Rounded up, so an odd line goes in the first column: 7 lines give 4 rows, filled 4 and 3.
    const int rows = (int(lines.size()) + 1) / 2;
    list->setFixedHeight(rows * list->sizeHintForRow(0) + 2 * list->frameWidth() + 2);
    list->setMinimumWidth(2 * list->sizeHintForColumn(0) + 2 * list->frameWidth() + 24);
}

} // namespace bv
