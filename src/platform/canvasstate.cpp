#include "platform/canvasstate.h"

namespace bv::platform {

void CanvasState::setFontSize(double points) {
    if (points > 0) {
        fontSize_ = points;
    }
}

void CanvasState::print(const QString& text, bool newline) {
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    const QStringList parts = clean.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Half a twip of slack: positions are sums of line heights.
        if (autoNewPage_ && y_ + textHeight() > pageHeight() + 0.5) {
            const double x = x_;
            newPage();
            x_ = x;
        }
        printPiece(parts[i]);
        const bool last = i == parts.size() - 1;
        if (last && !newline) {
            x_ += textWidth(parts[i]);
        } else {
            x_ = 0;
            y_ += textHeight();
        }
    }
}

} // namespace bv::platform
