/*
 * A widget that reports print on as if it were paper: printPiece records each text with its
 * position and font, and paintEvent redraws the whole record whenever the widget needs painting.
 * Positions are kept in twips and become pixels only when drawn.
 */
#include "records/windows/attendsurface.h"

#include <QFontMetricsF>
#include <QPainter>

namespace bv {

namespace {
// 1440 twips to the inch at 96 pixels to the inch.
constexpr double TwipsPerPixel = 15;
}

AttendSurface::AttendSurface(QWidget* parent) : QWidget(parent) {
    fontName_ = QStringLiteral("Courier New");
    fontSize_ = StartingFontSize;
}

QFont AttendSurface::currentFont() const {
    QFont f(fontName_);
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(fontSize_);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    return f;
}

QStringList AttendSurface::texts() const {
    QStringList out;
    for (const Piece& p : pieces_)
        out << p.text;
    return out;
}

// The font settings are kept; only the texts and the position are reset.
void AttendSurface::clear() {
    pieces_.clear();
    x_ = 0;
    y_ = 0;
    update();
}

double AttendSurface::textWidth(const QString& text) const {
    return QFontMetricsF(currentFont(), const_cast<AttendSurface*>(this)).horizontalAdvance(text) *
           TwipsPerPixel;
}

double AttendSurface::textHeight() const {
    return QFontMetricsF(currentFont(), const_cast<AttendSurface*>(this)).height() * TwipsPerPixel;
}

// The page is the widget's present size, so it changes when the window is resized.
double AttendSurface::pageWidth() const {
    return width() * TwipsPerPixel;
}

double AttendSurface::pageHeight() const {
    return height() * TwipsPerPixel;
}

// Nothing is drawn; only the current position moves to the end point.
void AttendSurface::line(double, double, double x2, double y2, int) {
    x_ = x2;
    y_ = y2;
}

void AttendSurface::box(double, double, double x2, double y2, int) {
    x_ = x2;
    y_ = y2;
}

void AttendSurface::printPiece(const QString& text) {
    if (!text.isEmpty()) {
        // The font is stored with the piece, so later font changes leave earlier texts as they
        // were.
        pieces_.push_back({x_, y_, text, currentFont()});
        update();
    }
}

void AttendSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Piece& p : pieces_) {
        painter.setFont(p.font);
        const QFontMetricsF m(p.font, this);
        // The stored y is the top of the text, while drawText expects the baseline, hence the
        // added ascent.
        painter.drawText(QPointF(p.x / TwipsPerPixel, p.y / TwipsPerPixel + m.ascent()), p.text);
    }
}

} // namespace bv
