#pragma once

#include <QProxyStyle>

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

} // namespace bv::platform
