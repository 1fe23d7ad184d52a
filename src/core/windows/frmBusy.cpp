/*
 * Shows a small window with a progress bar, an hourglass and a waiting text while long work holds
 * the event loop. showFor stores the caller's code, sets the range, takes the wait cursor and
 * paints at once; setProgress then moves the bar until the window is closed. The text is worked
 * out anew at each paint from the code and the hour. The wait cursor belongs to the whole
 * application, so cursorSet_ pairs each override with one restore, on hiding or at the latest on
 * destruction.
 */
#include "core/windows/frmBusy.h"

#include "core/windows/centring.h"
#include "core/windows/twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

namespace bv {

namespace {
const QColor kBackground(178, 210, 140);
constexpr int kPictureSize = 32;
} // namespace

frmBusy::frmBusy(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmBusy"));
    setWindowTitle(QStringLiteral("Brelvano is Working!"));
    setFixedSize(twipsToPixels(5700), twipsToPixels(1065));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    pbr = new QProgressBar(this);
    pbr->setObjectName(QStringLiteral("pbr"));
    pbr->setTextVisible(false);
    pbr->setRange(0, 100);
    pbr->setValue(0);
    const int barHeight = twipsToPixels(255);
    pbr->setGeometry(0, height() - barHeight, width(), barHeight);
}

frmBusy::~frmBusy() {
    // Needed for a window destroyed while still visible: by the time the base class hides it,
    // hideEvent of this class is no longer reached.
    releaseCursor();
}

BusyFactory frmBusy::factory(AppContext& ctx) {
    // The context is captured by reference, so it must outlive the factory and the windows made
    // from it.
    return [&ctx]() -> std::unique_ptr<BusyIndicator> { return std::make_unique<frmBusy>(ctx); };
}

void frmBusy::showFor(const QString& callerCode, int minimum, int maximum) {
    callerCode_ = callerCode;
    setRange(minimum, maximum);
    pbr->setValue(pbr->minimum());

    // Centred across, a little above the middle of the screen.
    centreOnScreen(this, 400);
    // Override cursors stack up, so a second showFor on a visible window must not push another
    // one; a single restore would leave it in place.
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    show();
    raise();
    // The work that follows holds the event loop: paint now so the window is seen.
    repaint();
}

void frmBusy::setRange(int minimum, int maximum) {
    // Reversed ends are put in order, so 100 and 0 become 0 to 100; the clamp in setProgress
    // depends on that order.
    if (maximum < minimum)
        std::swap(minimum, maximum);
    pbr->setRange(minimum, maximum);
}

void frmBusy::setProgress(int value) {
    // QProgressBar ignores a value outside its range; clamped, 120 on a bar up to 100 fills it
    // instead of leaving it where it stood.
    pbr->setValue(std::clamp(value, pbr->minimum(), pbr->maximum()));
}

QString frmBusy::busyTextFor(const QString& callerCode, int hour24) {
    if (callerCode == QLatin1String("CL"))
        return QStringLiteral("    Busy - Updating Your Class Database.");
    if (callerCode == QLatin1String("EM"))
        return QStringLiteral("    Sending Mail-Please Wait Until Done.");
    // Turns the hour to the 12-hour clock: 17 becomes 5, while 0 and 12 both become 12 and so fall
    // in the group from 10 up. Hours 7 to 9 reach the last text.
    int hour = hour24 % 12;
    if (hour == 0)
        hour = 12;
    if (hour >= 10)
        return QStringLiteral("        Much to do!  Your patience appreciated.");
    if (hour >= 4 && hour <= 6)
        return QStringLiteral("     Busy, busy, busy!  Thanks for waiting.");
    if (hour <= 3)
        return QStringLiteral("       Busy now!  Thanks for having patience.");
    return QStringLiteral("       Very hard at work!  Thanks for waiting.");
}

QString frmBusy::busyText() const {
    // With an empty code the shared CallerCode is read at every paint, so a later change of it
    // shows at the next one.
    const QString code = callerCode_.isEmpty() ? ctx_.state.handOver.CallerCode : callerCode_;
    const int hour =
        ctx_.services.clock ? ctx_.clock().now().time().hour() : QTime::currentTime().hour();
    return busyTextFor(code, hour);
}

void frmBusy::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The picture: a small hourglass at the left.
    const int left = 10;
    // Centres the picture in the space above the bar: with a height of 71 and a bar of 17, the top
    // is (71 - 17 - 32) / 2 = 11.
    const int top = (height() - pbr->height() - kPictureSize) / 2;
    const QRectF glass(left, top, kPictureSize * 0.7, kPictureSize);
    QPainterPath path;
    path.moveTo(glass.topLeft());
    path.lineTo(glass.topRight());
    // Passing through the centre twice makes the outline two triangles that meet at their tips.
    path.lineTo(glass.center());
    path.lineTo(glass.bottomRight());
    path.lineTo(glass.bottomLeft());
    path.lineTo(glass.center());
    path.closeSubpath();
    p.setPen(QPen(QColor(80, 60, 20), 2));
    p.setBrush(QColor(240, 225, 170));
    p.drawPath(path);
    QPolygonF sand;
    sand << QPointF(glass.center().x(), glass.center().y() + 2)
         << QPointF(glass.right() - 3, glass.bottom() - 1)
         << QPointF(glass.left() + 3, glass.bottom() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 150, 60));
    p.drawPolygon(sand);
    p.setPen(QPen(QColor(80, 60, 20), 3));
    p.drawLine(QPointF(glass.left() - 3, glass.top()), QPointF(glass.right() + 3, glass.top()));
    p.drawLine(QPointF(glass.left() - 3, glass.bottom()),
               QPointF(glass.right() + 3, glass.bottom()));

    // The text: centred across, a little above the middle.
    const QString text = busyText();
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    const int x = (width() - fm.horizontalAdvance(text)) / 2;
    const int y = height() / 2 - twipsToPixels(100);
    // drawText takes y as the baseline, so half the ascent is added to bring the letters' middle
    // near y.
    p.drawText(x, y + fm.ascent() / 2, text);
}

void frmBusy::hideEvent(QHideEvent* event) {
    releaseCursor();
    QWidget::hideEvent(event);
}

void frmBusy::releaseCursor() {
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

} // namespace bv
