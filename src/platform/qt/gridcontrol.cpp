/*
 * Builds a table whose row 0, and optionally column 0, stay in place while the rest scrolls. The
 * grid scrolls as a whole, and three overlay views on the same model repaint the fixed cells on
 * top of it; sizes, scroll values and placement flow one way, from the grid's headers and scroll
 * bars to the overlays. The overlays let the mouse through, so hit testing, scrolling to a cell,
 * paging and presses all allow for the covered strip through frozenWidth and frozenHeight. Items
 * are made on demand by cell(), which also gives fixed cells their look.
 */
#include "platform/qt/gridcontrol.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace bv::platform {

namespace {
// An inch is 1440 twips, and 1440 / 96 = 15.
constexpr int kTwipsPerPixel = 15; // at the 96 dots an inch the windows are laid out for

// A view of the grid's own cells laid over it where the fixed cells stay put.
// It takes no mouse (the grid under it gets the clicks), no focus and no
// selection, and follows the grid's scrolling across (followsX) or down.
class FrozenView : public QTableView {
public:
    FrozenView(QTableView* grid, const QString& name, bool followsX, bool followsY)
        : QTableView(grid), grid_(grid), followsX_(followsX), followsY_(followsY) {
        setObjectName(name);
        // Sharing the model means text and colours need no copying; just section sizes and scroll
        // positions have to be kept in step.
        setModel(grid->model());
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setFrameShape(QFrame::NoFrame);
        // The hidden bars still hold a range and a value, and follow() scrolls the view through
        // them.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The grid's bars count pixels, so these must too, or a copied value would mean a number
        // of cells.
        setHorizontalScrollMode(ScrollPerPixel);
        setVerticalScrollMode(ScrollPerPixel);
        setSelectionMode(NoSelection);
        setEditTriggers(NoEditTriggers);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Scrolled as far as the grid along the direction it follows.
    void follow() {
        if (followsX_) {
            follow(grid_->horizontalScrollBar(), horizontalScrollBar());
        }
        if (followsY_) {
            follow(grid_->verticalScrollBar(), verticalScrollBar());
        }
    }

protected:
    // The base class works out scroll ranges from this view's own size, which differs from the
    // grid's, so the grid's ranges and values are put back afterwards.
    void updateGeometries() override {
        QTableView::updateGeometries();
        follow();
    }
    void paintEvent(QPaintEvent* event) override {
        // Drawn as the grid draws its cells, whatever the window set on it.
        setShowGrid(grid_->showGrid());
        setGridStyle(grid_->gridStyle());
        setWordWrap(grid_->wordWrap());
        setTextElideMode(grid_->textElideMode());
        QTableView::paintEvent(event);
    }

private:
    static void follow(const QScrollBar* from, QScrollBar* to) {
        // The range goes first because a scroll bar clamps its value: 250 set while the maximum is
        // still 100 would stay at 100.
        to->setRange(from->minimum(), from->maximum());
        to->setValue(from->value());
    }

    QTableView* grid_;
    bool followsX_;
    bool followsY_;
};

void copySection(const QHeaderView* from, QHeaderView* to, int section) {
    // The two headers can differ in count for a moment while rows or columns are being added or
    // removed.
    if (section < 0 || section >= from->count() || section >= to->count()) {
        return;
    }
    const bool hidden = from->isSectionHidden(section);
    if (to->isSectionHidden(section) != hidden) {
        to->setSectionHidden(section, hidden);
    }
    // A hidden section reports a size of 0, so its size is not copied; it is copied once the
    // section shows again.
    if (!hidden && to->sectionSize(section) != from->sectionSize(section)) {
        to->resizeSection(section, from->sectionSize(section));
    }
}

// The scroll value that shows the section from pos to pos + size within the
// extent, clear of the frozen part at its start.
int valueShowing(int value, int pos, int size, int frozen, int extent,
                 QAbstractItemView::ScrollHint hint) {
    // Positions count from the start of the whole content, frozen part included. With frozen 50
    // and extent 300, room is 250; centring a section at 400 of size 80 gives 400 - 50 - 85 = 265,
    // which puts it at 135 to 215 on screen. Results may fall outside the scroll range; the scroll
    // bar clamps them.
    const int room = extent - frozen;
    switch (hint) {
    case QAbstractItemView::PositionAtTop:
        return pos - frozen;
    case QAbstractItemView::PositionAtBottom:
        return pos + size - extent;
    case QAbstractItemView::PositionAtCenter:
        return pos - frozen - (room - size) / 2;
    default:
        // Hidden before the frozen edge, or too big to fit: its start is lined up with that edge.
        // With value 180, frozen 50 and a section at 100, 100 < 230 gives 50.
        if (pos < value + frozen || size > room) {
            return pos - frozen;
        }
        // Past the far end: scrolls just enough to show its end. With value 0 and extent 300, a
        // section at 400 of size 80 gives 180. Otherwise the value stays, so a cell in full view
        // causes no movement.
        if (pos + size > value + extent) {
            return pos + size - extent;
        }
        return value;
    }
}
} // namespace

GridControl::GridControl(QWidget* parent) : QTableWidget(1, 1, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // By pixels: by whole cells the first scrolling one would sit under the frozen column.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    // The order matters twice. Later children lie on top, so the corner covers the place where the
    // row and column views cross. The corner is also the one tested for null elsewhere, so once it
    // exists all three do.
    frozenRow_ = new FrozenView(this, QStringLiteral("frozenRow"), true, false);
    frozenCol_ = new FrozenView(this, QStringLiteral("frozenColumn"), false, true);
    frozenCorner_ = new FrozenView(this, QStringLiteral("frozenCorner"), false, false);
    styleFixedCells();

    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int previousRow, int previousCol) {
                // Indexes are negative when there is no cell on that side of the change. Moving
                // from (2,1) to (3,1) emits leaveCell(2,1) and then enterCell(3,1); the first cell
                // to become current emits enterCell alone.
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

    const auto follow = [this] {
        static_cast<FrozenView*>(frozenRow_)->follow();
        static_cast<FrozenView*>(frozenCol_)->follow();
    };
    // A change of range needs following as well as a change of value, since the overlays' bars
    // would otherwise clamp to an old maximum.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, follow);
        connect(bar, &QScrollBar::rangeChanged, this, follow);
    }
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // One resized section is copied to all three views, then they are placed again, since row
        // 0 or column 0 may be what changed and that sets the overlays' own size.
        connect(header, &QHeaderView::sectionResized, this, [this, header](int section) {
            const bool across = header == horizontalHeader();
            for (QTableView* view : {frozenRow_, frozenCol_, frozenCorner_}) {
                copySection(header, across ? view->horizontalHeader() : view->verticalHeader(),
                            section);
            }
            placeFrozenViews();
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] {
            copySizes();
            placeFrozenViews();
        });
    }
}

GridControl::~GridControl() {
    // The views over the fixed cells follow the grid as its model changes: they
    // stop following and go while the grid is whole, before its model goes with
    // its children.
    for (QObject* source : std::initializer_list<QObject*>{
             horizontalHeader(), verticalHeader(), horizontalScrollBar(), verticalScrollBar()})
        disconnect(source, nullptr, this, nullptr);
    // Each pointer is null before its view is deleted, and the corner goes first because
    // copySizes, placeFrozenViews and updateGeometries return early once it is null. Anything that
    // reaches them during the deletion then touches no dying view.
    delete std::exchange(frozenCorner_, nullptr);
    delete std::exchange(frozenCol_, nullptr);
    delete std::exchange(frozenRow_, nullptr);
}

int GridControl::frozenWidth() const {
    // Zero stands for "nothing covered" when the column is not fixed, does not exist or is hidden,
    // so callers can subtract it without a check of their own.
    return fixedCols_ > 0 && columnCount() > 0 && !isColumnHidden(0) ? columnWidth(0) : 0;
}

int GridControl::frozenHeight() const {
    // Unlike the column, row 0 has no setting: it is fixed whenever it exists and is not hidden.
    return rowCount() > 0 && !isRowHidden(0) ? rowHeight(0) : 0;
}

void GridControl::copySizes() {
    if (frozenCorner_ == nullptr) {
        return; // still being made
    }
    for (QTableView* view : {frozenRow_, frozenCol_, frozenCorner_}) {
        // The column view is hidden while no column is fixed, and it is the one that needs every
        // row, so the work is skipped. setFixedCols must therefore set fixedCols_ before it calls
        // this, to bring the sizes up to date.
        if (view == frozenCol_ && fixedCols_ == 0) {
            continue;
        }
        QHeaderView* across = view->horizontalHeader();
        QHeaderView* down = view->verticalHeader();
        // Setting a default size can resize sections, so the sizes of single sections are copied
        // after it.
        across->setMinimumSectionSize(horizontalHeader()->minimumSectionSize());
        across->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
        down->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
        down->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        for (int c = 0; c < columnCount(); ++c) {
            copySection(horizontalHeader(), across, c);
        }
        // Only the frozen column shows rows below the fixed one.
        const int rows = view == frozenCol_ ? rowCount() : std::min(rowCount(), 1);
        for (int r = 0; r < rows; ++r) {
            copySection(verticalHeader(), down, r);
        }
    }
}

void GridControl::placeFrozenViews() {
    if (frozenCorner_ == nullptr) {
        return;
    }
    // The overlays are children of the grid, not of its viewport, so they need the viewport's
    // place within the grid. For a 300 by 200 viewport, a 50 wide column and a 20 high row, the
    // row view is 300 by 20, the column view 50 by 200 and the corner 50 by 20.
    const QRect area = viewport()->geometry();
    const int width = std::min(frozenWidth(), area.width());
    const int height = std::min(frozenHeight(), area.height());
    frozenRow_->setGeometry(area.x(), area.y(), area.width(), height);
    frozenCol_->setGeometry(area.x(), area.y(), width, area.height());
    frozenCorner_->setGeometry(area.x(), area.y(), width, height);
    frozenCol_->setVisible(fixedCols_ > 0);
    frozenCorner_->setVisible(fixedCols_ > 0);
}

void GridControl::updateGeometries() {
    QTableWidget::updateGeometries();
    // The base class can ask for this while the constructor is still setting options, before the
    // overlays are made.
    if (frozenCorner_ == nullptr) {
        return;
    }
    copySizes();
    placeFrozenViews();
    static_cast<FrozenView*>(frozenRow_)->follow();
    static_cast<FrozenView*>(frozenCol_)->follow();
}

QModelIndex GridControl::indexAt(const QPoint& point) const {
    const QModelIndex index = QTableWidget::indexAt(point);
    if (!index.isValid()) {
        return index;
    }
    // The table finds the scrolled cell lying under the overlay, but the user sees the fixed one.
    // With a frozen width of 50, a point at x = 20 over row 4, column 3 becomes row 4, column 0.
    // Row and column are replaced separately, so a point in the corner gives (0, 0).
    const int row = point.y() < frozenHeight() ? 0 : index.row();
    const int col = point.x() < frozenWidth() ? 0 : index.column();
    return model()->index(row, col, rootIndex());
}

void GridControl::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model()) {
        return;
    }
    // A fixed cell is always in view along the direction it stays put.
    const int col = index.column();
    if (col >= fixedCols_ && !isColumnHidden(col)) {
        const QHeaderView* across = horizontalHeader();
        QScrollBar* bar = horizontalScrollBar();
        // The top and bottom hints speak of rows, so across they count as plain "make visible";
        // centring applies both ways.
        bar->setValue(valueShowing(bar->value(), across->sectionPosition(col),
                                   across->sectionSize(col), frozenWidth(), viewport()->width(),
                                   hint == PositionAtCenter ? hint : EnsureVisible));
    }
    const int row = index.row();
    if (row >= 1 && !isRowHidden(row)) {
        const QHeaderView* down = verticalHeader();
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(valueShowing(bar->value(), down->sectionPosition(row),
                                   down->sectionSize(row), frozenHeight(), viewport()->height(),
                                   hint));
    }
}

QModelIndex GridControl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A page is what shows below the frozen row.
    const QModelIndex current = currentIndex();
    const int page = viewport()->height() - frozenHeight();
    // Other cursor moves keep the table's behaviour, as does a grid too low to show anything below
    // the frozen row.
    if ((action != MovePageUp && action != MovePageDown) || !current.isValid() || page <= 0) {
        return QTableWidget::moveCursor(action, modifiers);
    }
    const QRect rect = visualRect(current);
    // rowAt takes positions outside the viewport too. With rows 20 high and 200 pixels below the
    // frozen row, Page Down from a row at 40 looks at 240, ten rows further on.
    int row = rowAt(action == MovePageDown ? rect.top() + page : rect.bottom() - page);
    // The page reaches past the end of the rows: take the last row that is not hidden going down,
    // or the first going up. The loop counts in visual order, so it converts to logical rows.
    if (row < 0) {
        const QHeaderView* down = verticalHeader();
        for (int v = action == MovePageDown ? down->count() - 1 : 0; v >= 0 && v < down->count();
             v += action == MovePageDown ? -1 : 1) {
            if (!down->isSectionHidden(down->logicalIndex(v))) {
                row = down->logicalIndex(v);
                break;
            }
        }
    }
    return row < 0 ? current : model()->index(row, current.column(), rootIndex());
}

// A press on a cell partly under the frozen row or column first scrolls it out
// from under them, so that its editor never covers the fixed cells; the rest of
// that click is moved with the cell.
void GridControl::mousePressEvent(QMouseEvent* event) {
    pressShift_ = QPoint();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !isFixed(index.row(), index.column())) {
        // The shift is measured from where the cell really went, as the scroll bar may stop short.
        // With a frozen width of 50, a cell at 30 moves to 50 and the shift is 20; a press at x =
        // 60 is passed on as 80, still 30 pixels into the cell.
        const QRect before = visualRect(index);
        if (before.left() < frozenWidth() || before.top() < frozenHeight()) {
            scrollTo(index);
            pressShift_ = visualRect(index).topLeft() - before.topLeft();
        }
    }
    if (!forwardShifted(event)) {
        QTableWidget::mousePressEvent(event);
    }
}

void GridControl::mouseMoveEvent(QMouseEvent* event) {
    if (!forwardShifted(event)) {
        QTableWidget::mouseMoveEvent(event);
    }
}

void GridControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!forwardShifted(event)) {
        QTableWidget::mouseReleaseEvent(event);
    }
    // Cleared after the release has been forwarded, so that the release still lands on the moved
    // cell while later moves go unshifted.
    pressShift_ = QPoint();
}

bool GridControl::forwardShifted(QMouseEvent* event) {
    if (pressShift_.isNull()) {
        return false;
    }
    // The position within the widget is the part that moves; scene and global positions keep
    // telling where the pointer really is.
    QMouseEvent shifted(event->type(), event->position() + pressShift_, event->scenePosition(),
                        event->globalPosition(), event->button(), event->buttons(),
                        event->modifiers(), event->pointingDevice());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The base class handlers are named outright: the grid's own would call forwardShifted
        // again and never end.
        QTableWidget::mousePressEvent(&shifted);
        break;
    case QEvent::MouseMove:
        QTableWidget::mouseMoveEvent(&shifted);
        break;
    default:
        QTableWidget::mouseReleaseEvent(&shifted);
        break;
    }
    // Qt looks at the original event to decide whether it goes on to the parent, so the copy's
    // answer is carried back.
    event->setAccepted(shifted.isAccepted());
    return true;
}

// Gives the item at a cell, making it if there is none; null outside the grid. The look is set at
// creation alone, so an existing item keeps the colours given to it. setItem hands ownership to
// the table.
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
        // Called for its effect: it makes the missing items, with the fixed look.
        cell(0, c);
    }
    for (int r = 0; r < rowCount() && fixedCols_ > 0; ++r) {
        cell(r, 0);
    }
}

void GridControl::setFixedCols(int fixedCols) {
    // At most one column can be fixed: 3 becomes 1 and -1 becomes 0.
    fixedCols_ = std::clamp(fixedCols, 0, 1);
    copySizes();
    placeFrozenViews();
    for (int r = 1; r < rowCount(); ++r) {
        if (QTableWidgetItem* it = item(r, 0)) {
            if (fixedCols_ == 0) {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                // Empty values remove the brushes instead of setting new ones, so the cell shows
                // the grid's own colours and cellBackground falls back to the palette. Row 0 is
                // left out of the loop because it stays fixed.
                it->setData(Qt::BackgroundRole, QVariant());
                it->setData(Qt::ForegroundRole, QVariant());
            }
        }
    }
    styleFixedCells();
}

void GridControl::sortRows(int col) {
    // With fewer than three rows there is at most one below the heading, so there is nothing to
    // order.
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
    // Texts compare as text, so "10" comes before "9". The sort is stable: rows equal in this
    // column keep their order, and sorting by name and then by town leaves the names in order
    // within each town.
    std::stable_sort(rows.begin(), rows.end(), [col](const QStringList& a, const QStringList& b) {
        return QString::compare(a[col], b[col], Qt::CaseInsensitive) < 0;
    });
    for (int r = 1; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            // Only texts are written back; colours, flags and the current cell stay at their
            // positions. The heading is not in the list, hence r - 1.
            setTextMatrix(r, c, rows[r - 1][c]);
        }
    }
}

void GridControl::setRows(int rows) {
    // The heading row always remains: setRows(0) leaves one row.
    setRowCount(std::max(1, rows));
    styleFixedCells();
}

void GridControl::setCols(int cols) {
    setColumnCount(std::max(1, cols));
    styleFixedCells();
}

QString GridControl::textMatrix(int row, int col) const {
    // Reads without making an item, so asking for an untouched cell leaves the grid as it was.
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
    // An empty text still adds its row, with blank cells.
    if (tabSeparated.isEmpty()) {
        return;
    }
    const QStringList texts = tabSeparated.split(QLatin1Char('\t'));
    // Surplus texts are dropped and missing ones leave blank cells: "a", "b", "c" in a grid of two
    // columns fills a and b. Column 0 takes the first text even when it is fixed.
    for (int c = 0; c < texts.size() && c < columnCount(); ++c) {
        setTextMatrix(row, c, texts[c]);
    }
}

QString GridControl::text() const {
    // With no current cell the indexes are -1: this gives an empty text, and setText does nothing.
    return textMatrix(currentRow(), currentColumn());
}

void GridControl::setText(const QString& text) {
    setTextMatrix(currentRow(), currentColumn(), text);
}

QRect GridControl::currentCellRect() const {
    const QModelIndex current = currentIndex();
    QRect r = visualRect(current);
    // A fixed cell shows where it stays put, whatever the scrolling.
    if (current.isValid() && current.row() == 0) {
        // visualRect follows the scrolling: scrolled down by 40, row 0 would be at -40, though its
        // overlay still shows it at 0.
        r.moveTop(verticalHeader()->sectionPosition(0));
    }
    if (current.isValid() && current.column() < fixedCols_) {
        r.moveLeft(horizontalHeader()->sectionPosition(0));
    }
    // From viewport coordinates to the grid's own, which a widget placed as a child of the grid
    // needs.
    return r.translated(viewport()->geometry().topLeft());
}

int GridControl::colWidth(int col) const {
    return columnWidth(col) * kTwipsPerPixel;
}

void GridControl::setColWidth(int col, int twips) {
    if (col < 0)
        return;
    // The division drops the remainder, so a width may read back smaller: 1000 twips become 66
    // pixels, which colWidth reports as 990. Negative widths become 0.
    const int pixels = std::max(0, twips / kTwipsPerPixel);
    if (col >= givenWidths_.size())
        givenWidths_.resize(col + 1);
    // Kept apart from the column's real width, which can change later by other means, and kept
    // even for a column the grid does not have yet.
    givenWidths_[col] = pixels;
    setColumnWidth(col, pixels);
}

int GridControl::givenWidth(int col) const {
    // In pixels, unlike colWidth. Zero means either that no width was given or that 0 was.
    return col >= 0 && col < givenWidths_.size() ? givenWidths_[col] : 0;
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
    // An item without a brush of its own shows the grid's background, so that is the colour given
    // back.
    if (it != nullptr && it->background().style() != Qt::NoBrush) {
        return it->background().color();
    }
    return palette().color(QPalette::Base);
}

// The focus handed on because the grid, or a box of a window laid over its
// cells, is being hidden with it: that is no Tab within the grid, and the
// current cell stays where it is (a Tab there would move it to the next cell
// behind the window's back, and what the window lays over it would follow).
// A box hidden over the cells hands the keys back to the grid, which is where
// they were working; the grid hidden itself hands them on.
bool GridControl::focusNextPrevChild(bool next) {
    // Goes past the table's own handling, which can take this for a Tab between cells, to the
    // plain passing on of focus.
    if (isHidden())
        return QAbstractScrollArea::focusNextPrevChild(next);
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus) && focus->isHidden()) {
        setFocus(Qt::OtherFocusReason);
        // True tells Qt that the focus has found its place, so it looks no further.
        return true;
    }
    return QTableWidget::focusNextPrevChild(next);
}

void GridControl::keyPressEvent(QKeyEvent* event) {
    // Key events arrive marked accepted. Clearing the mark first lets a listener's accept() show
    // that it took the key, in which case the table does not act on it; otherwise the table
    // handles the key as usual.
    event->ignore();
    emit keyPress(event);
    if (event->isAccepted()) {
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace bv::platform
