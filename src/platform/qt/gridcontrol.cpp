#include "platform/qt/gridcontrol.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace bv::platform {

namespace {
constexpr int kTwipsPerPixel = 15; // at the 96 dots an inch the windows are laid out for
}

GridControl::GridControl(QWidget* parent) : QTableWidget(1, 1, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    styleFixedCells();

    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int previousRow, int previousCol) {
                if (previousRow >= 0 && previousCol >= 0) {
                    emit leaveCell(previousRow, previousCol);
                }
                if (row >= 0 && col >= 0) {
                    emit enterCell(row, col);
                }
            });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (row == 0)
            emit headingClicked(col);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridControl::scrolled);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GridControl::scrolled);
}

QTableWidgetItem* GridControl::cell(int row, int col) {
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) {
        return nullptr;
    }
    QTableWidgetItem* it = item(row, col);
    if (it == nullptr) {
        it = new QTableWidgetItem;
        if (isFixed(row, col)) {
            it->setFlags(Qt::ItemIsEnabled);
            it->setBackground(palette().button());
            it->setForeground(palette().buttonText());
        } else {
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        setItem(row, col, it);
    }
    return it;
}

void GridControl::styleFixedCells() {
    for (int c = 0; c < columnCount(); ++c) {
        cell(0, c);
    }
    for (int r = 0; r < rowCount() && fixedCols_ > 0; ++r) {
        cell(r, 0);
    }
}

void GridControl::setFixedCols(int fixedCols) {
    fixedCols_ = std::clamp(fixedCols, 0, 1);
    for (int r = 1; r < rowCount(); ++r) {
        if (QTableWidgetItem* it = item(r, 0)) {
            if (fixedCols_ == 0) {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                it->setData(Qt::BackgroundRole, QVariant());
                it->setData(Qt::ForegroundRole, QVariant());
            }
        }
    }
    styleFixedCells();
}

void GridControl::sortRows(int col) {
    if (col < 0 || col >= columnCount() || rowCount() < 3) {
        return;
    }
    QList<QStringList> rows;
    for (int r = 1; r < rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < columnCount(); ++c) {
            texts << textMatrix(r, c);
        }
        rows << texts;
    }
    std::stable_sort(rows.begin(), rows.end(), [col](const QStringList& a, const QStringList& b) {
        return QString::compare(a[col], b[col], Qt::CaseInsensitive) < 0;
    });
    for (int r = 1; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            setTextMatrix(r, c, rows[r - 1][c]);
        }
    }
}

void GridControl::setRows(int rows) {
    setRowCount(std::max(1, rows));
    styleFixedCells();
}

void GridControl::setCols(int cols) {
    setColumnCount(std::max(1, cols));
    styleFixedCells();
}

QString GridControl::textMatrix(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void GridControl::setTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = cell(row, col)) {
        it->setText(text);
    }
}

void GridControl::addRow(const QString& tabSeparated) {
    const int row = rowCount();
    setRowCount(row + 1);
    styleFixedCells();
    if (tabSeparated.isEmpty()) {
        return;
    }
    const QStringList texts = tabSeparated.split(QLatin1Char('\t'));
    for (int c = 0; c < texts.size() && c < columnCount(); ++c) {
        setTextMatrix(row, c, texts[c]);
    }
}

QString GridControl::text() const {
    return textMatrix(currentRow(), currentColumn());
}

void GridControl::setText(const QString& text) {
    setTextMatrix(currentRow(), currentColumn(), text);
}

QRect GridControl::currentCellRect() const {
    const QRect r = visualRect(currentIndex());
    return r.translated(viewport()->geometry().topLeft());
}

int GridControl::colWidth(int col) const {
    return columnWidth(col) * kTwipsPerPixel;
}

void GridControl::setColWidth(int col, int twips) {
    setColumnWidth(col, std::max(0, twips / kTwipsPerPixel));
}

void GridControl::setGridBackground(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void GridControl::setCellBackground(int row, int col, const QColor& color) {
    if (QTableWidgetItem* it = cell(row, col)) {
        it->setBackground(color);
    }
}

QColor GridControl::cellBackground(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    if (it != nullptr && it->background().style() != Qt::NoBrush) {
        return it->background().color();
    }
    return palette().color(QPalette::Base);
}

void GridControl::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    emit keyPress(event);
    if (event->isAccepted()) {
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace bv::platform
