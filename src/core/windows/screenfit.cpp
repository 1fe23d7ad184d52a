#include "core/windows/screenfit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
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

int ShowColumnsWhole(QTreeWidget* grid) {
    const QHeaderView* header = grid->header();
    const int rows = grid->topLevelItemCount();
    int columns = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        int width = header->isHidden() ? 0 : header->sectionSizeHint(c);
        // The grids show a fixed-pitch face: a column's longest text is its widest.
        int longest = -1;
        qsizetype length = -1;
        for (int r = 0; r < rows; ++r) {
            if (const qsizetype n = grid->topLevelItem(r)->text(c).size(); n > length) {
                length = n;
                longest = r;
            }
        }
        if (longest >= 0)
            width = std::max(
                width, grid->sizeHintForIndex(grid->model()->index(longest, c)).width());
        grid->setColumnWidth(c, width);
        columns += width;
    }
    return columns;
}

void FitGridToColumns(QTreeWidget* grid, int leastWidth) {
    const int columns = ShowColumnsWhole(grid);
    if (grid->minimumWidth() == grid->maximumWidth())
        return; // a fixed width is kept
    const QWidget* window = grid->window();
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return;
    const int needed = columns + 2 * grid->frameWidth() +
                       grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // The grid's room: the screen's width less the window's frame and what stands on
    // either side of the grid (its left edge's distance from the window's, twice).
    const int around = 2 * grid->mapTo(window, QPoint(0, 0)).x();
    const int room = screen->availableGeometry().width() -
                     (window->frameGeometry().width() - window->width()) - around;
    grid->setMinimumWidth(std::max(leastWidth, std::min(needed, room)));
}

} // namespace bv
