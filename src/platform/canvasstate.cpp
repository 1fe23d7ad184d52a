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
        checkInside(parts[i]);
        const double ink = inkStart();
        printPiece(parts[i]);
        const bool last = i == parts.size() - 1;
        if (last && !newline) {
            if (outsideWatcher_)
                inkX_ = ink + inkWidth(parts[i]);
            x_ += textWidth(parts[i]);
            continuedX_ = x_;
        } else {
            continuedX_ = -1;
            x_ = 0;
            y_ += textHeight();
        }
    }
}

double CanvasState::inkStart() const {
    return continuedX_ >= 0 && x_ == continuedX_ ? inkX_ : x_;
}

void CanvasState::checkInside(const QString& piece) const {
    if (!outsideWatcher_)
        return;
    // Blanks leave no mark: only the visible part of the piece counts.
    qsizetype end = piece.size();
    while (end > 0 && piece.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return;
    // Half a twip of slack, as for the automatic new page.
    constexpr double slack = 0.5;
    const double right = inkStart() + inkWidth(piece.left(end));
    const double bottom = y_ + textHeight();
    if (x_ < -slack || y_ < -slack || right > pageWidth() + slack ||
        bottom > pageHeight() + slack)
        outsideWatcher_(piece, x_, y_, page_);
}

} // namespace bv::platform
