#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// One remembered print font of LastFont.Dat. Both programs keep their jobs here.
struct PrintFontRecord {
    static constexpr int Length = 25;

    int16_t PrintJobId = 0; // negative: use the remembered font without asking
    QString FontName;       // 15
    float FontSize = 0;
    int16_t VerticalAdjust = 0;
    int16_t HorizontalAdjust = 0;

    static PrintFontRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
