/*
 * Shows the start-up splash, whose colours, wording and left-right arrangement follow the month
 * and whose greeting follows the hour. The constructor places the widgets at fixed positions given
 * in twips, then Form_Load reads the clock and applies the month's scheme over the defaults.
 * Afterwards setStep, setRange and setProgress change just the step caption and the bar.
 */
#include "office/windows/frmBusyStart.h"

#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

namespace bv {

namespace {

const QColor kBackground(178, 210, 140);
const QColor kLineColour(0, 100, 0);

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // A child widget does not paint its own Window colour unless this is on; the parent's would
    // show through.
    w->setAutoFillBackground(true);
}

// Takes its geometry in twips relative to the parent, which also owns the label.
QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
    return l;
}

// The splash picture: a dancer's outline on a round stage.
QPixmap dancerPicture(int size) {
    // Shapes scale with size while pen widths stay fixed. At size 100 the head spans 9 to 23 down,
    // the body 24 to 52, and the standing foot ends at 76, inside the stage's 62 to 96.
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined until filled; transparent lets the window's colour
    // show around the figure.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(235, 228, 179));
    p.setPen(QPen(QColor(128, 64, 0), 2));
    p.drawEllipse(QRectF(2, size * 0.62, size - 4, size * 0.34));
    p.setPen(QPen(QColor(128, 0, 64), 3, Qt::SolidLine, Qt::RoundCap));
    const double cx = size / 2.0;
    p.setBrush(QColor(128, 0, 64));
    p.drawEllipse(QPointF(cx, size * 0.16), size * 0.07, size * 0.07);
    p.drawLine(QPointF(cx, size * 0.24), QPointF(cx, size * 0.52));
    p.drawLine(QPointF(cx, size * 0.30), QPointF(cx - size * 0.22, size * 0.14));
    p.drawLine(QPointF(cx, size * 0.30), QPointF(cx + size * 0.22, size * 0.16));
    p.drawLine(QPointF(cx, size * 0.52), QPointF(cx - size * 0.05, size * 0.76));
    p.drawLine(QPointF(cx, size * 0.52), QPointF(cx + size * 0.28, size * 0.46));
    return pm;
}

} // namespace

// The customize hint drops the default title bar buttons, leaving a title without a close button.
frmBusyStart::frmBusyStart(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmBusyStart"));
    setFixedSize(twipsToPixels(6735), twipsToPixels(3060));
    setBackground(this, kBackground);

    // Label4 is the coloured panel behind the welcome text. It has the same rectangle as Label1
    // and must be created first to lie beneath it.
    Label4 = label(this, "Label4", 240, 120, 6255, 675);
    Label1 = label(this, "Label1", 240, 120, 6255, 675);
    Label1->setText(QStringLiteral("Welcome to Brelvano!"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSize(24);
    big.setBold(true);
    Label1->setFont(big);

    lblTodayIs = label(this, "lblTodayIs", 240, 870, 6255, 330);
    lblTodayIs->setAlignment(Qt::AlignCenter);
    QFont bold = lblTodayIs->font();
    bold.setBold(true);
    lblTodayIs->setFont(bold);

    Label2_1 = label(this, "Label2_1", 595, 1300, 2100, 900);
    Label2_1->setWordWrap(true);
    Label2_1->setFont(bold);

    Picture1 = label(this, "Picture1", 2775, 1260, 1000, 1000);
    Picture1->setPixmap(dancerPicture(twipsToPixels(1000)));
    Picture1->setAlignment(Qt::AlignCenter);

    Label3 = label(this, "Label3", 60, 2330, 2790, 330);

    // Positions and sizes here are twips, not pixels. The order matters: the last four entries are
    // the upright lines in the middle, which Form_Load picks out by index in October.
    const std::array<QRect, 11> lines{
        QRect(120, 60, 6495, 15),   QRect(120, 840, 6495, 15),  QRect(120, 1230, 6495, 15),
        QRect(120, 2280, 6495, 15), QRect(120, 60, 15, 2235),   QRect(6600, 60, 15, 2235),
        QRect(180, 100, 6375, 15),  QRect(3660, 1280, 15, 960), QRect(3720, 1280, 15, 960),
        QRect(4400, 1280, 15, 960), QRect(4460, 1280, 15, 960)};
    for (int i = 0; i < 11; ++i) {
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        const QRect& r = lines[i];
        f->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()),
                       std::max(1, twipsToPixels(r.width())),
                       std::max(1, twipsToPixels(r.height())));
        setBackground(f, kLineColour);
        Line[i] = f;
    }

    const int barHeight = twipsToPixels(300);
    pbr = new QProgressBar(this);
    pbr->setObjectName(QStringLiteral("pbr"));
    pbr->setTextVisible(false);
    // The bar fills the bottom 300 twips. It starts at 2760 of 3060, below Label3, which ends at
    // 2660.
    pbr->setGeometry(0, height() - barHeight, width(), barHeight);
    pbr->setRange(0, 1200);
    pbr->setValue(0);

    // Runs last because it moves and colours the widgets created above.
    Form_Load();
}

// Hour 0 falls in none of the ranges, so 00:30 gives "Greetings." while 11:59 is still morning and
// 12:00 is afternoon.
QString frmBusyStart::greetingForHour(int hour) {
    if (hour >= 18 && hour <= 23)
        return QStringLiteral("Good evening.");
    if (hour >= 1 && hour <= 11)
        return QStringLiteral("Good morning.");
    if (hour >= 12 && hour <= 17)
        return QStringLiteral("Good afternoon.");
    return QStringLiteral("Greetings.");
}

frmBusyStart::MonthScheme frmBusyStart::schemeForMonth(int month) {
    // These are January's colours, and those of a number without a case. An empty optional means
    // the window or panel keeps its default background.
    MonthScheme s{QColor(192, 0, 0), QColor(255, 21, 28), std::nullopt, std::nullopt, false};
    switch (month) {
    case 2:
        s.todayIs = s.label1 = QColor(77, 38, 0);
        s.background = QColor(203, 221, 237);
        break;
    case 3:
        s.todayIs = s.label1 = QColor(113, 66, 15);
        break;
    case 4:
        s.todayIs = s.label1 = QColor(192, 0, 192);
        break;
    case 5:
        s.todayIs = QColor(254, 78, 223);
        s.label1 = QColor(255, 128, 128);
        break;
    case 6:
        s.todayIs = s.label1 = QColor(192, 64, 0);
        break;
    case 7:
        s.todayIs = QColor(0, 0, 255);
        s.label1 = QColor(255, 128, 0);
        break;
    case 8:
        s.todayIs = QColor(15, 15, 253);
        s.label1 = QColor(0, 128, 128);
        s.label4Background = QColor(255, 255, 0);
        break;
    case 9:
        s.todayIs = s.label1 = QColor(77, 38, 0);
        break;
    case 10:
        s.todayIs = QColor(0, 0, 0);
        s.label1 = QColor(255, 128, 0);
        s.background = QColor(255, 192, 128);
        s.october = true;
        break;
    case 11:
        s.todayIs = QColor(255, 128, 0);
        s.label1 = QColor(192, 64, 0);
        break;
    case 12:
        s.todayIs = QColor(255, 21, 28);
        s.label1 = QColor(0, 192, 0);
        break;
    default:
        break;
    }
    return s;
}

// Date and greeting come from the same moment; at 14:05 the text ends in " - Good afternoon."
QString frmBusyStart::todayText(const QDateTime& now) {
    return legacy::formatDate(now.date(), QStringLiteral("dddd, mmm d, yyyy")) +
           QStringLiteral(" - ") + greetingForHour(now.time().hour());
}

void frmBusyStart::Form_Load() {
    // The clock is read once, so the month's scheme and the date shown cannot disagree around
    // midnight.
    const QDateTime now = ctx_.clock().now();
    const int month = now.date().month();

    setWindowTitle(QStringLiteral(" Starting Brelvano"));
    // The panel's default colour goes on before the scheme, so that August's yellow can replace
    // it.
    setBackground(Label4, QColor(235, 228, 179));
    setTextColour(Label4, Qt::black);
    centreOnScreen(this, 400);

    MonthScheme scheme = schemeForMonth(month);
    setTextColour(lblTodayIs, scheme.todayIs);
    setTextColour(Label1, scheme.label1);
    if (scheme.background)
        setBackground(this, *scheme.background);
    if (scheme.label4Background)
        setBackground(Label4, *scheme.label4Background);

    auto place = [this](QWidget* w, int leftTwips) {
        // The move comes first because the caption's new width is worked out from its new x. At
        // 3880 twips it gets 6735 - 3880 - 60 = 2795, and at 60 it gets 6615.
        w->move(twipsToPixels(leftTwips), w->y());
        // The step caption runs to the window's edge from either side.
        if (w == Label3)
            w->resize(width() - w->x() - twipsToPixels(60), w->height());
    };
    // Even months put the text on the left and the picture to its right; odd months swap the
    // sides. April has its text at 595, May at 4500.
    if (month % 2 == 0) {
        place(Label2_1, 595);
        place(Picture1, 2775);
        place(Label3, 60);
        Label2_1->setText(QStringLiteral("Busy! ") +
                          QStringLiteral("Checking your data files and configuration settings."));
    } else {
        place(Label2_1, 4500);
        place(Label3, 3880);
        place(Picture1, 585);
        Label2_1->setText(QStringLiteral("Very Busy! ") +
                          QStringLiteral("Checking your configuration settings and data files."));
    }
    lblTodayIs->setText(todayText(now));

    if (scheme.october) {
        // Indexes 7 to 10 are the four middle uprights, named Line8 to Line11; the frame lines
        // keep their green.
        for (int i = 7; i < 11; ++i)
            setBackground(Line[i], Qt::black);
        setTextColour(Label2_1, Qt::black);
        setTextColour(Label3, QColor(0, 64, 0));
    }
}

void frmBusyStart::setStep(const QString& caption) {
    // An empty caption leaves the previous step's text standing.
    if (!caption.isEmpty())
        Label3->setText(caption);
}

void frmBusyStart::setRange(int minimum, int maximum) {
    // Qt resets the bar if its current value lies outside the new range, so set the range before
    // reporting progress.
    pbr->setRange(minimum, maximum);
}

void frmBusyStart::setProgress(int value) {
    // QProgressBar ignores a value outside its range, which would leave the bar where it was.
    // Clamping makes 1500 in the starting range of 0 to 1200 show as full.
    pbr->setValue(std::clamp(value, pbr->minimum(), pbr->maximum()));
}

} // namespace bv
