#include "platform/qt/scrollbars.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <utility>

namespace bv::platform {

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || bar->maximum <= bar->minimum ||
        !(bar->subControls & SC_ScrollBarSlider))
        return;
    const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    if (!thumb.isValid())
        return;
    const QPalette& palette = bar->palette;
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) &&
                         (bar->state & State_Sunken);
    painter->save();
    painter->setPen(palette.color(QPalette::Dark));
    painter->setBrush(pressed ? palette.color(QPalette::Dark) : palette.color(QPalette::Mid));
    painter->drawRect(thumb.adjusted(1, 1, -2, -2));
    painter->restore();
}

void UseClearScrollBars() {
    QApplication::setStyle(new ScrollBarStyle(QApplication::style()->name()));
}

bool ScrollByTextKey(QScrollBar* bar, int key) {
    static const std::pair<int, QAbstractSlider::SliderAction> actions[] = {
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto& [k, action] : actions) {
        if (k == key) {
            bar->triggerAction(action);
            return true;
        }
    }
    return false;
}

} // namespace bv::platform
