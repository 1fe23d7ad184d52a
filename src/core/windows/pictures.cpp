/*
 * Paints three pictures from code, each into a new pixmap of the size asked for. Places and nearly
 * all lengths are fractions of the picture's width and height, so a shape follows the size without
 * any image to scale. Each picture is built from back to front on one painter, and a later step
 * covers an earlier one, so the order of the drawing calls is part of the result. The stage passes
 * its painter to two helpers for the dancer and the curtains; no state outlives a call.
 */
#include "core/windows/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace bv {

namespace {

void drawCurtain(QPainter& p, const QRectF& r, bool left) {
    QLinearGradient g(r.topLeft(), r.topRight());
    const QColor deep(110, 10, 30), light(190, 40, 60);
    // Seven stops, dark at the even ones, give three light folds with both edges dark.
    for (int i = 0; i <= 6; ++i)
        g.setColorAt(i / 6.0, i % 2 ? light : deep);
    QPainterPath path;
    if (left) {
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        // The curtain is full width at the top and drawn back to 35% of it at the bottom; the
        // control point at mid-height bends the inner edge. The other branch is its mirror image.
        path.quadTo(QPointF(r.right() - r.width() * 0.15, r.center().y()),
                    QPointF(r.left() + r.width() * 0.35, r.bottom()));
        path.lineTo(r.bottomLeft());
    } else {
        path.moveTo(r.topRight());
        path.lineTo(r.topLeft());
        path.quadTo(QPointF(r.left() + r.width() * 0.15, r.center().y()),
                    QPointF(r.right() - r.width() * 0.35, r.bottom()));
        path.lineTo(r.bottomRight());
    }
    path.closeSubpath();
    p.fillPath(path, g);
}

// Every length is a fraction of h, measured up from the feet. The hands go higher than h: the neck
// is at 0.80 h and they end 0.26 h above it, at 1.06 h. The painter's pen and brush are changed
// and not put back.
void drawDancer(QPainter& p, const QPointF& feet, double h) {
    // A ballerina on pointe, arms raised: head, body, tutu, legs, arms.
    QPen pen(QColor(40, 30, 60), h * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QPointF hip(feet.x(), feet.y() - h * 0.45);
    const QPointF neck(feet.x(), feet.y() - h * 0.80);
    p.drawLine(feet, QPointF(feet.x(), hip.y()));                        // standing leg
    p.drawLine(hip, QPointF(feet.x() + h * 0.28, feet.y() - h * 0.30));  // raised leg
    p.drawLine(hip, neck);                                               // body
    p.drawLine(neck, QPointF(neck.x() - h * 0.16, neck.y() - h * 0.16)); // arms
    p.drawLine(neck, QPointF(neck.x() + h * 0.16, neck.y() - h * 0.16));
    p.drawLine(QPointF(neck.x() - h * 0.16, neck.y() - h * 0.16),
               QPointF(neck.x() - h * 0.04, neck.y() - h * 0.26));
    p.drawLine(QPointF(neck.x() + h * 0.16, neck.y() - h * 0.16),
               QPointF(neck.x() + h * 0.04, neck.y() - h * 0.26));
    p.setBrush(QColor(40, 30, 60));
    p.drawEllipse(QPointF(neck.x(), neck.y() - h * 0.08), h * 0.055, h * 0.055); // head
    QPainterPath tutu;
    tutu.moveTo(hip.x() - h * 0.22, hip.y() + h * 0.02);
    tutu.quadTo(hip.x(), hip.y() - h * 0.10, hip.x() + h * 0.22, hip.y() + h * 0.02);
    tutu.quadTo(hip.x(), hip.y() + h * 0.06, hip.x() - h * 0.22, hip.y() + h * 0.02);
    // Without a pen the tutu gets no dark outline; coming last, it covers the hip where the legs
    // and body meet.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 220));
    p.drawPath(tutu);
}

} // namespace

QPixmap stagePicture(const QSize& size) {
    QPixmap pm(size);
    pm.fill(QColor(20, 16, 40));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();

    // Floor and the spotlight's pool.
    QLinearGradient floor(0, h * 0.72, 0, h);
    floor.setColorAt(0, QColor(120, 80, 40));
    floor.setColorAt(1, QColor(60, 36, 18));
    p.fillRect(QRectF(0, h * 0.72, w, h * 0.28), floor);
    QRadialGradient spot(QPointF(w / 2, h * 0.82), w * 0.28);
    spot.setColorAt(0, QColor(255, 245, 200, 200));
    spot.setColorAt(1, QColor(255, 245, 200, 0));
    p.setBrush(spot);
    p.setPen(Qt::NoPen);
    // The gradient is a circle but the ellipse is flat, so the light fades out fully only towards
    // the sides. At 400 by 300 the ellipse reaches 112 across and 27 up, where the alpha is still
    // about 152 of 200.
    p.drawEllipse(QPointF(w / 2, h * 0.82), w * 0.28, h * 0.09);

    // The beam from above.
    QPainterPath beam;
    beam.moveTo(w * 0.47, 0);
    beam.lineTo(w * 0.53, 0);
    beam.lineTo(w * 0.70, h * 0.82);
    beam.lineTo(w * 0.30, h * 0.82);
    beam.closeSubpath();
    QLinearGradient beamColour(0, 0, 0, h * 0.82);
    beamColour.setColorAt(0, QColor(255, 250, 220, 20));
    beamColour.setColorAt(1, QColor(255, 250, 220, 70));
    p.fillPath(beam, beamColour);

    // The raised hands end at about 0.24 of the height (0.82 - 1.06 * 0.55), clear of the valance,
    // which ends at 0.10.
    drawDancer(p, QPointF(w / 2, h * 0.82), h * 0.55);

    drawCurtain(p, QRectF(0, 0, w * 0.24, h), true);
    drawCurtain(p, QRectF(w * 0.76, 0, w * 0.24, h), false);
    // The valance across the top.
    QLinearGradient valance(0, 0, 0, h * 0.12);
    valance.setColorAt(0, QColor(150, 20, 40));
    valance.setColorAt(1, QColor(90, 8, 24));
    p.fillRect(QRectF(0, 0, w, h * 0.10), valance);
    // The trim is 2 pixels thick at any picture size, unlike the other measures here.
    p.setPen(QPen(QColor(220, 180, 60), 2));
    p.drawLine(QPointF(0, h * 0.10), QPointF(w, h * 0.10));
    return pm;
}

QPixmap padlockPicture(const QSize& size, bool open) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QRectF body(w * 0.15, h * 0.45, w * 0.70, h * 0.50);
    // The shackle: lifted and turned aside when open.
    p.setPen(QPen(QColor(120, 120, 130), w * 0.10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const double lift = open ? h * 0.12 : 0;
    const QRectF shackle(w * 0.28, h * 0.08 - lift, w * 0.44, h * 0.60);
    // Qt counts arc angles in sixteenths of a degree, from three o'clock anticlockwise, so this is
    // the upper half of the ellipse. Its ends lie at the rectangle's middle, where the straight
    // legs begin.
    p.drawArc(shackle, 0, 180 * 16);
    p.drawLine(QPointF(shackle.left(), shackle.center().y()), QPointF(shackle.left(), body.top()));
    // An open lock has no right leg: the arc's right end hangs at 0.26 of the height, above the
    // body's top at 0.45.
    if (!open)
        p.drawLine(QPointF(shackle.right(), shackle.center().y()),
                   QPointF(shackle.right(), body.top()));
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0, open ? QColor(120, 200, 120) : QColor(230, 190, 70));
    g.setColorAt(1, open ? QColor(40, 120, 40) : QColor(160, 110, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // Painted after the shackle, so that the body hides the round ends of its legs.
    p.drawRoundedRect(body, w * 0.08, w * 0.08);
    p.setBrush(QColor(40, 30, 20));
    p.drawEllipse(QPointF(body.center().x(), body.center().y() - h * 0.04), w * 0.06, w * 0.06);
    p.drawRect(
        QRectF(body.center().x() - w * 0.025, body.center().y() - h * 0.04, w * 0.05, h * 0.14));
    return pm;
}

QPixmap familyPicture(const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    // Each figure: a head above rounded shoulders, standing on the bottom edge.
    const auto figure = [&](double cx, double height, const QColor& colour) {
        const double r = height * 0.17;
        const double top = h - height;
        p.setBrush(colour);
        p.drawEllipse(QPointF(cx, top + r), r, r);
        // The body starts 2.3 radii down, leaving a gap of 0.3 radius under the head, and takes
        // the rest of the height.
        const QRectF body(cx - r * 1.6, top + r * 2.3, r * 3.2, height - r * 2.3);
        p.drawRoundedRect(body, r * 1.2, r * 1.2);
    };
    figure(w * 0.28, h * 0.95, QColor(40, 80, 160));
    figure(w * 0.72, h * 0.88, QColor(170, 40, 90));
    // Drawn last to stand in front: in a 100 by 100 picture it spans about 34 to 66, over both
    // larger figures, which reach to 54 and from 48.
    figure(w * 0.50, h * 0.60, QColor(30, 130, 60));
    return pm;
}

} // namespace bv
