#include "core/windows/screenfit.h"

#include "platform/qt/gridcontrol.h"

#include <QGuiApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace bv {

namespace {

const QScreen* ScreenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// A window not shown yet has no frame: it is kept on the screen again once shown,
// and again once active, when the window manager has framed it and the frame's
// size is known.
class KeepOnScreenWhenShown : public QObject {
public:
    explicit KeepOnScreenWhenShown(QWidget* window) : QObject(window) {
        setObjectName(QStringLiteral("KeepOnScreenWhenShown"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::WindowActivate) {
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window, [window] { KeepOnScreen(window); });
            if (type == QEvent::WindowActivate) {
                window->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }
};

} // namespace

void KeepOnScreen(QWidget* window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int frameWidth = frame.width() - window->width();
    const int frameHeight = frame.height() - window->height();
    const int width = std::min(window->width(), area.width() - frameWidth);
    const int height = std::min(window->height(), area.height() - frameHeight);
    if (width < window->width() || height < window->height())
        window->resize(width, height);
    const QSize outer = window->frameGeometry().size();
    const int x = std::clamp(frame.x(), area.left(),
                             std::max(area.left(), area.left() + area.width() - outer.width()));
    const int y = std::clamp(frame.y(), area.top(),
                             std::max(area.top(), area.top() + area.height() - outer.height()));
    if (x != frame.x() || y != frame.y())
        window->move(x, y);
    if (!window->isVisible() && !window->findChild<QObject*>(
                                    QStringLiteral("KeepOnScreenWhenShown"), Qt::FindDirectChildrenOnly))
        new KeepOnScreenWhenShown(window);
}

void GrowLabelToText(QLabel* label) {
    const int forWidth = label->heightForWidth(label->width());
    const int needed = forWidth > 0 ? forWidth : label->sizeHint().height();
    if (needed > label->height())
        label->resize(label->width(), needed);
}

void WidenLabelToText(QLabel* label) {
    const int needed = label->sizeHint().width();
    if (needed > label->width())
        label->resize(needed, label->height());
}

namespace {

// The widest size hint of a column's cells, or 0 when it has no rows. Only the
// cells whose text is about as wide as the widest are asked: the cell's own
// drawing may round a text a pixel wider than its width in the font.
int WidestCellHint(const QAbstractItemView* grid, int column) {
    const QAbstractItemModel* model = grid->model();
    const QFontMetrics metrics(grid->font());
    QList<int> widths(model->rowCount());
    int widest = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        widths[r] = metrics.horizontalAdvance(model->index(r, column).data().toString());
        widest = std::max(widest, widths[r]);
    }
    constexpr int kRounding = 4;
    int hint = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (widths[r] + kRounding >= widest)
            hint = std::max(hint, grid->sizeHintForIndex(model->index(r, column)).width());
    }
    return hint;
}

// Each shown column of a grid with a heading row as wide as its heading and its
// widest cell, and the grid line that takes the column's last pixel; the width
// of them all.
template <class Grid>
int HeadedColumnsWhole(Grid* grid, const QHeaderView* header, int gridLine) {
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int width = std::max(header->isHidden() ? 0 : header->sectionSizeHint(c),
                                   WidestCellHint(grid, c) + gridLine);
        grid->setColumnWidth(c, width);
        columns += width;
    }
    return columns;
}

bool LayoutHolds(const QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && LayoutHolds(item->layout(), widget)))
            return true;
    }
    return false;
}

bool InLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && LayoutHolds(parent->layout(), widget);
}

} // namespace

int ShowColumnsWhole(QTreeWidget* grid) {
    return HeadedColumnsWhole(grid, grid->header(), 0);
}

int ShowColumnsWhole(platform::GridControl* grid) {
    const int gridLine = grid->showGrid() ? 1 : 0;
    int columns = 0;
    for (int c = 0; c < grid->cols(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int width = std::max(grid->givenWidth(c), WidestCellHint(grid, c) + gridLine);
        grid->setColumnWidth(c, width);
        columns += width;
    }
    return columns;
}

int ShowColumnsWhole(QTableView* grid) {
    const QHeaderView* rows = grid->verticalHeader();
    return (rows->isHidden() ? 0 : rows->width()) +
           HeadedColumnsWhole(grid, grid->horizontalHeader(), grid->showGrid() ? 1 : 0);
}

void FitGridToColumns(QAbstractItemView* grid, int leastWidth) {
    int columns = 0;
    if (auto* tree = qobject_cast<QTreeWidget*>(grid))
        columns = ShowColumnsWhole(tree);
    else if (auto* table = qobject_cast<platform::GridControl*>(grid))
        columns = ShowColumnsWhole(table);
    else if (auto* view = qobject_cast<QTableView*>(grid))
        columns = ShowColumnsWhole(view);
    if (grid->minimumWidth() == grid->maximumWidth())
        return; // a fixed width is kept
    QWidget* window = grid->window();
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const int needed = columns + 2 * grid->frameWidth() +
                       grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // The window at its widest: the screen's width less the window's frame. The
    // grid's room: that, less what stands on either side of the grid (its left
    // edge's distance from the window's, twice).
    const int widest = screen->availableGeometry().width() -
                       (window->frameGeometry().width() - window->width());
    const int left = grid->mapTo(window, QPoint(0, 0)).x();
    const int width = std::max(leastWidth, std::min(needed, widest - 2 * left));
    const int before = window->width();
    if (InLayout(grid)) {
        // The window takes the room now, so that nothing grows it later under the
        // user's next click.
        grid->setMinimumWidth(width);
        grid->parentWidget()->layout()->activate();
        if (window->layout())
            window->layout()->activate();
    } else {
        const int windowWidth = std::min(widest, std::max(before, width + 2 * left));
        if (windowWidth > before)
            window->resize(windowWidth, window->height());
        grid->resize(width, grid->height());
    }
    // Wider about its centre, and on the screen.
    if (window->width() > before)
        window->move(window->x() - (window->width() - before) / 2, window->y());
    KeepOnScreen(window);
}

} // namespace bv
