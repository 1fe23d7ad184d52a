#include "core/windows/tabrows.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolTip>
#include <algorithm>

namespace bv {

namespace {

QStyleOptionTab tabOption(const QWidget* strip, const QString& text) {
    QStyleOptionTab opt;
    opt.initFrom(strip);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = text;
    return opt;
}

} // namespace

TabRows::TabRows(QWidget* parent) : QWidget(parent) {
    // As a tab bar: reached by Tab, not taken by a click.
    setFocusPolicy(Qt::TabFocus);
    // Its height follows its width: as many rows as the captions need there.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TabRows::addTab(const QString& text) {
    tabs_.push_back(Tab{text, QString()});
    if (current_ < 0)
        current_ = 0;
    relayout();
    updateGeometry();
    return count() - 1;
}

QString TabRows::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_[index].text : QString();
}

void TabRows::setTabToolTip(int index, const QString& tip) {
    if (index >= 0 && index < count())
        tabs_[index].tip = tip;
}

QString TabRows::tabToolTip(int index) const {
    return index >= 0 && index < count() ? tabs_[index].tip : QString();
}

void TabRows::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    relayout();
    emit currentChanged(index);
}

int TabRows::tabWidth(int index) const {
    const QStyleOptionTab opt = tabOption(this, tabText(index));
    const QSize text(fontMetrics().size(Qt::TextShowMnemonic, opt.text).width() +
                         style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this),
                     fontMetrics().height() +
                         style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, text, this).width();
}

int TabRows::tabHeight() const {
    const QStyleOptionTab opt = tabOption(this, QStringLiteral("Xg"));
    const QSize text(fontMetrics().horizontalAdvance(opt.text),
                     fontMetrics().height() +
                         style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, text, this).height();
}

// The tabs fill each row from the left in their order; a tab that would run
// past the width starts the next row. Where there is more than one row, each
// row is stretched to the full width, and the row of the current tab lies
// at the bottom, next to the page it shows (a current tab is drawn reaching
// down to its page, over whatever lies below it), the others above it in
// their order, as a strip of several rows shows them.
TabRows::Layout TabRows::layoutFor(int width) const {
    Layout out;
    out.rects.resize(count());
    out.row.resize(count());
    const int height = tabHeight();
    QVector<QVector<int>> rows;
    QVector<int> widths;
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        const int w = tabWidth(i);
        widths.push_back(w);
        if (rows.isEmpty() || (used > 0 && used + w > width)) {
            rows.push_back({});
            used = 0;
        }
        rows.back().push_back(i);
        used += w;
    }
    QVector<int> order; // the rows from the top
    int currentRow = -1;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].contains(current_))
            currentRow = r;
        else
            order.push_back(r);
    }
    if (currentRow >= 0)
        order.push_back(currentRow);
    for (int shown = 0; shown < order.size(); ++shown) {
        const int r = order[shown];
        const QVector<int>& row = rows[r];
        int rowWidth = 0;
        for (int i : row)
            rowWidth += widths[i];
        const int spare = rows.size() > 1 ? std::max(0, width - rowWidth) : 0;
        int x = 0;
        for (int k = 0; k < row.size(); ++k) {
            // The spare room shared out, the remainder to the first tabs.
            const int share = spare / row.size() + (k < spare % row.size() ? 1 : 0);
            const int w = widths[row[k]] + share;
            out.rects[row[k]] = QRect(x, shown * height, w, height);
            out.row[row[k]] = r;
            x += w;
        }
    }
    out.rows = static_cast<int>(rows.size());
    out.height = out.rows * height;
    return out;
}

void TabRows::relayout() {
    const int rows = layout_.rows;
    layout_ = layoutFor(width());
    // Another number of rows asks its layout for another height.
    if (layout_.rows != rows)
        updateGeometry();
    update();
}

QRect TabRows::tabRect(int index) const {
    return index >= 0 && index < count() ? layout_.rects[index] : QRect();
}

int TabRows::rowCount() const {
    return layout_.rows;
}

int TabRows::heightForWidth(int width) const {
    return std::max(layoutFor(width).height, tabHeight());
}

QSize TabRows::sizeHint() const {
    int all = 0;
    for (int i = 0; i < count(); ++i)
        all += tabWidth(i);
    return {all, std::max(layout_.height, tabHeight())};
}

QSize TabRows::minimumSizeHint() const {
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, tabWidth(i));
    return {widest, tabHeight()};
}

int TabRows::indexAt(const QPoint& pos) const {
    for (int i = 0; i < count(); ++i) {
        if (layout_.rects[i].contains(pos))
            return i;
    }
    return -1;
}

void TabRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TabRows::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        relayout();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

bool TabRows::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = indexAt(help->pos());
        if (i >= 0 && !tabs_[i].tip.isEmpty())
            QToolTip::showText(help->globalPos(), tabs_[i].tip, this, tabRect(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void TabRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int i = indexAt(event->position().toPoint());
    if (i < 0)
        return;
    emit tabBarClicked(i);
    setCurrentIndex(i);
}

void TabRows::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        setCurrentIndex(current_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setCurrentIndex(current_ + 1);
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(count() - 1);
        break;
    default:
        event->ignore();
        return;
    }
}

void TabRows::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    auto draw = [&](int i) {
        QStyleOptionTab opt = tabOption(this, tabs_[i].text);
        opt.rect = layout_.rects[i];
        const int row = layout_.row[i];
        const bool first = i == 0 || layout_.row[i - 1] != row;
        const bool last = i == count() - 1 || layout_.row[i + 1] != row;
        opt.position = first && last ? QStyleOptionTab::OnlyOneTab
                       : first       ? QStyleOptionTab::Beginning
                       : last        ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
        if (!first && i - 1 == current_)
            opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (!last && i + 1 == current_)
            opt.selectedPosition = QStyleOptionTab::NextIsSelected;
        if (i == current_) {
            opt.state |= QStyle::State_Selected;
            if (hasFocus())
                opt.state |= QStyle::State_HasFocus;
        } else {
            opt.state &= ~QStyle::State_HasFocus;
        }
        painter.drawControl(QStyle::CE_TabBarTab, opt);
    };
    // The current tab last, over its neighbours, as a tab bar draws it.
    for (int i = 0; i < count(); ++i) {
        if (i != current_)
            draw(i);
    }
    if (current_ >= 0 && current_ < count())
        draw(current_);
}

} // namespace bv
