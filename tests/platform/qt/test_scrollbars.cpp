#include "platform/qt/scrollbars.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Mean lightness of the scroll bar's middle column between two fractions of its height.
double lightness(const QImage& image, double from, double to) {
    const int x = image.width() / 2;
    double sum = 0;
    int n = 0;
    for (int y = int(image.height() * from); y < int(image.height() * to); ++y, ++n)
        sum += QColor(image.pixel(x, y)).lightnessF();
    return n ? sum / n : 0;
}

} // namespace

// A list showing its first rows shows its thumb at the top, darker than the
// track, and at the bottom once it is scrolled to its last rows.
TEST(ScrollBarStyle, TheThumbIsTheDarkBlockWhereTheListIsScrolled) {
    bv::platform::ScrollBarStyle style(QStringLiteral("fusion"));
    QListWidget list;
    for (int i = 0; i < 20; ++i)
        list.addItem(QStringLiteral("row %1").arg(i));
    list.resize(200, 200);
    QScrollBar* bar = list.verticalScrollBar();
    bar->setStyle(&style);
    list.show();
    QCoreApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0);

    bar->setValue(bar->minimum());
    QImage atTop = bar->grab().toImage();
    EXPECT_LT(lightness(atTop, 0.15, 0.35), lightness(atTop, 0.65, 0.85));

    bar->setValue(bar->maximum());
    QImage atBottom = bar->grab().toImage();
    EXPECT_GT(lightness(atBottom, 0.15, 0.35), lightness(atBottom, 0.65, 0.85));
}
