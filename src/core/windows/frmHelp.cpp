/*
 * Shows one topic of a help file, given as a range of line numbers, in a small modal window that
 * closes at nearly any key or click. showTopic puts the range, title and top position into
 * ctx.state.help, and the constructor and topicLines read them from there, so that state has to be
 * filled before the window is built. Keys pressed in the list or on the picture are sent through
 * eventFilter to keyPressEvent, which either scrolls or closes.
 */
#include "core/windows/frmHelp.h"

#include "core/files/datafileopener.h"
#include "core/files/paths.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/anykey.h"
#include "core/windows/twips.h"
#include "platform/qt/scrollbars.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace bv {

namespace {

// The picture: a small lamp, drawn here.
QPixmap lampPicture() {
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 100, 20), 1.5));
    p.setBrush(QColor(255, 230, 90));
    p.drawEllipse(QRectF(7, 2, 18, 18));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(11, 20, 10, 8));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(21, 26));
    return pix;
}

// Additions to some help lines, by line number.
QString lineWithAdditions(const ProgramState& s, int n, const QString& text) {
    // n counts the lines of the help file from 1. Adding or removing a line in that file moves the
    // ones after it, and these numbers then have to move too. topicLines leaves this step out for
    // the names-file program.
    switch (n) {
    case 438:
    case 440:
    case 460:
    case 462:
        return text + s.folders.CurrentYear + QLatin1Char('.');
    case 453:
    case 475:
        return text + YearAndStudioText(s) + QLatin1Char('.');
    case 579:
        return text + s.handOver.HandOverText;
    case 1621:
        // The addition depends on the title as well as the line, so the same line under another
        // title is shown unchanged.
        if (s.help.HelpTitle == QLatin1String("Class Rosters"))
            return text + (legacy::Val(s.config.ConfigOptions[6]) == 1
                               ? QStringLiteral("Your current configuration is Chronological.")
                               : QStringLiteral("Your current configuration is Numerical."));
        return text;
    default:
        return text;
    }
}

} // namespace

frmHelp::frmHelp(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmHelp"));
    const bool names = ctx.state.profile.namesFile();
    setWindowTitle(names ? QStringLiteral("\"Kellory\" Help, Version 8")
                         : QStringLiteral("Brelvano Version 8.1 Help"));
    setModal(true);

    const HelpState& h = ctx.state.help;
    // The two import helps of the office program are wider.
    const bool wide = !names && (h.HelpFirstLine == 2747 || h.HelpFirstLine == 3223);
    const int width = twipsToPixels(wide ? 6750 : 6090);
    const int listWidth = twipsToPixels(wide ? 6435 : 5790);
    // Kept in the window because showEvent needs it later, when the window is placed.
    topTwips_ = h.HelpTopTwips;

    Label1 = new QLabel(QStringLiteral("Brelvano Help Window"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(h.HelpTitle, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    if (h.HelpTitle.startsWith(QLatin1String("About to Post to ")))
        Label2->setToolTip(QStringLiteral(" See Page 6-9 For A Discussion Of Balance Status "));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(lampPicture());
    Image1->setToolTip(QStringLiteral(
        " Press Any Key To Close This Help Window or Click Here To Turn Off The Light "));
    Image1->installEventFilter(this);

    lstHelp = new QListWidget(this);
    lstHelp->setObjectName(QStringLiteral("lstHelp"));
    lstHelp->setFixedWidth(listWidth);
    // A help line longer than the list wraps rather than running off its edge.
    lstHelp->setWordWrap(true);
    lstHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstHelp->setResizeMode(QListView::Adjust);
    lstHelp->addItems(topicLines(ctx.state, helpFilePath(ctx.state)));
    // The list would use key presses to move its own selection; the filter takes them first and
    // hands them to keyPressEvent.
    lstHelp->installEventFilter(this);
    lstHelp->viewport()->installEventFilter(this);
    connect(lstHelp, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(Label1);
    titles->addWidget(Label2);
    top->addWidget(Image1);
    top->addLayout(titles, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstHelp, 0, Qt::AlignHCenter);
    setFixedWidth(width);
}

QString frmHelp::helpFilePath(const ProgramState& state) {
    if (state.profile.namesFile())
        return resolvePath(state.folders.DataRoot, QStringLiteral("NonStud/NonHelp8.txt"));
    return resolveCase(state.folders.DataRoot, QStringLiteral("BV81Help.txt"));
}

QStringList frmHelp::topicLines(const ProgramState& s, const QString& helpFile) {
    // Lines are numbered from 1 and read as lines[n - 1], so a first line of 0 or less is raised
    // to 1 to stay within the list.
    const int first = std::max(1, s.help.HelpFirstLine);
    const int last = s.help.HelpLastLine;
    QStringList out{QStringLiteral(" ")};

    const bool names = s.profile.namesFile();
    const QString fileName = QFileInfo(helpFile).fileName();
    // Through the opener: what is no plain file (a named pipe) is not waited on.
    QFile file(helpFile);
    if (!OpenDataFile(file, QIODevice::ReadOnly)) {
        out << QStringLiteral("The help file ") + fileName + QStringLiteral(" could not be read.")
            << QStringLiteral(" ");
        return out;
    }
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        // Strips both kinds of line ending. An empty line still goes into the list as an empty
        // string, or the numbering of the lines after it would be off.
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        lines << legacy::fromCp1252(raw);
    }
    const int before = out.size();
    auto add = [&](int from, int to) {
        // Both ends are included, and a range that runs past the end of the file is cut there
        // without an error.
        for (int n = from; n <= to && n <= lines.size(); ++n)
            out << (names ? lines[n - 1] : lineWithAdditions(s, n, lines[n - 1]));
    };
    add(first, last);
    if (!names && last == 684) // this topic goes on further down the file
        add(1539, 1550);
    // Nothing was added: the range starts beyond the end of the file or ends before it starts. The
    // notice then takes the place of the text, and the trimming below keeps it, since it leaves at
    // least one entry after the opening blank.
    if (out.size() == before)
        out << QStringLiteral("This help topic is not in the help file ") + fileName +
                   QLatin1Char('.');
    // Topics are padded with empty lines: the list ends at the last line of text.
    while (out.size() > before + 1 && out.constLast().trimmed().isEmpty())
        out.removeLast();
    out << QStringLiteral(" ");
    return out;
}

void frmHelp::showTopic(AppContext& ctx, int firstLine, int lastLine, const QString& title,
                        int topTwips) {
    // The state is filled before the window is constructed, as the constructor takes the title,
    // the lines, the width and the top from it.
    HelpState& h = ctx.state.help;
    h.HelpFirstLine = firstLine;
    h.HelpLastLine = lastLine;
    h.HelpTitle = title;
    h.HelpTopTwips = topTwips;
    frmHelp w(ctx);
    ctx.dialogs().execModal(&w);
    // Only the top position is cleared, as 0 means centred; the lines and the title stay as they
    // were set.
    h.HelpTopTwips = 0;
}

void frmHelp::showTopic(AppContext& ctx, const HelpTopic& topic, int topTwips) {
    showTopic(ctx, topic.first, topic.last, TitleText(topic), topTwips);
}

void frmHelp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred top to bottom, a little left of the middle across; or at the caller's top.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // On an area 1040 high from y 0, a frame 440 high starts at 300 when topTwips_ is 0 or
        // less; otherwise the top is counted down from the area's upper edge. The move follows the
        // base class's showEvent, which may place the window itself.
        const QRect area = screen->availableGeometry();
        const QSize frame = frameSize();
        const int x = area.x() + (area.width() - frame.width()) / 2 - twipsToPixels(10);
        const int y = topTwips_ > 0 ? area.y() + twipsToPixels(topTwips_)
                                    : area.y() + (area.height() - frame.height()) / 2;
        move(x, y);
    }
}

bool frmHelp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Returning true keeps the press from the widget it was meant for, so a key is not handled
        // twice.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The keys that move through a text read on down the topic; a modifier's own
// press waits for its key; any other key closes the window.
void frmHelp::keyPressEvent(QKeyEvent* event) {
    // The base class is not called, so Return and Escape have no special handling and go through
    // the same tests as other keys. The text keys are tested first, so they scroll even if the
    // second test would also take them.
    event->accept();
    if (MovesThroughText(*event))
        moveThrough(event->key());
    else if (ClosesAtAnyKey(*event))
        accept();
}

void frmHelp::moveThrough(int key) {
    // The lines wrap: nothing lies to the left or right.
    platform::ScrollByTextKey(lstHelp->verticalScrollBar(), key);
}

// Also reached by a click on Label1 or Label2, because plain labels pass mouse presses on to their
// parent.
void frmHelp::mousePressEvent(QMouseEvent*) {
    accept();
}

} // namespace bv
