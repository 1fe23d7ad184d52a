#pragma once

#include <QProxyStyle>

class QScrollBar;

namespace bv::platform {

// The style's own thumb is lighter than its track, so a list showing its first
// rows reads as scrolled to the bottom. This draws the thumb as the darker block
// people know from other desktops; sizes and behaviour stay the style's.
class ScrollBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

// Installs it on the running application (the programs do; tests may).
void UseClearScrollBars();

// Moves the bar as the keys that move through a text do: Up, Down, Page Up,
// Page Down, Home and End. False (and the bar left as it is) for any other key.
bool ScrollByTextKey(QScrollBar* bar, int key);

} // namespace bv::platform
