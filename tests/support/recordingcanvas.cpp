/*
 * Turns print calls into a list of items, each stamped by make() with the document, page, position
 * and font in force at that moment. Text arrives through printPiece(), lines and boxes through
 * shape(), and the end of a page or document as a marker item stored before the counters move on.
 * The queries read that list back without changing it. Layout widths come from the font size
 * alone, while inkWidth() asks Qt for the width of a proportional face.
 */
#include "support/recordingcanvas.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace bv::test {

namespace {
constexpr double kTwipsPerPoint = 20;
}

RecordingCanvas::RecordingCanvas(QString title) : title_(std::move(title)) {
    // The parameter has been moved from by now, so the member is passed.
    FailWhenOutside(*this, title_);
}

// The watcher keeps a copy of the title but a plain pointer to the canvas, so the canvas must be
// alive whenever it runs. Font and page size are read at the failure, not when the watcher is set.
void FailWhenOutside(platform::CanvasState& canvas, const QString& title) {
    platform::CanvasState* c = &canvas;
    canvas.setOutsideWatcher([c, title](const QString& text, double x, double y, int page) {
        ADD_FAILURE() << "\"" << title.toStdString() << "\" page " << page << " prints \""
                      << text.toStdString() << "\" at x " << x << ", y " << y << " twips in "
                      << c->fontName().toStdString() << " " << c->fontSize()
                      << " pt: outside the printable area of " << c->pageWidth() << " x "
                      << c->pageHeight() << " twips (" << c->textWidth(text.trimmed())
                      << " wide as laid out, " << c->textHeight() << " high)";
    });
}

RecordingCanvas::Item RecordingCanvas::make(Kind kind) const {
    Item item;
    item.document = document_;
    item.page = page_;
    item.kind = kind;
    item.x = x_;
    item.y = y_;
    item.fontName = fontName_;
    item.fontSize = fontSize_;
    item.bold = bold_;
    item.italic = italic_;
    item.underline = underline_;
    return item;
}

void RecordingCanvas::printPiece(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    Item item = make(Kind::Text);
    item.text = text;
    items_.push_back(item);
}

// Counts UTF-16 units, so a character stored as a surrogate pair is two wide.
double RecordingCanvas::textWidth(const QString& text) const {
    return text.size() * averageCharWidth();
}

double RecordingCanvas::inkWidth(const QString& text) const {
    QFont font(fontName_);
    font.setPointSizeF(fontSize_);
    font.setBold(bold_);
    font.setItalic(italic_);
    font.setKerning(false);
    // Asks about the face Qt matched, which may differ from the one named.
    if (QFontInfo(font).fixedPitch())
        return textWidth(text);
    // Measured at 1200 dots an inch, as a printer does.
    static const QImage printerDots = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(47244);
        image.setDotsPerMeterY(47244);
        return image;
    }();
    // Dots to twips: an advance of 500 dots is 600 twips.
    return QFontMetricsF(font, &printerDots).horizontalAdvance(text) * 1440 / 1200;
}

double RecordingCanvas::textHeight() const {
    return fontSize_ * kTwipsPerPoint * kLineHeightEm;
}

double RecordingCanvas::averageCharWidth() const {
    return fontSize_ * kTwipsPerPoint * kCharWidthEm;
}

double RecordingCanvas::pageWidth() const {
    return orientation_ == platform::Orientation::Landscape ? height_ : width_;
}

double RecordingCanvas::pageHeight() const {
    return orientation_ == platform::Orientation::Landscape ? width_ : height_;
}

// Takes the upright measures; landscape swaps them on reading, so turning the page needs no new
// call.
void RecordingCanvas::setPageSize(double widthTwips, double heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
}

void RecordingCanvas::shape(Kind kind, double x1, double y1, double x2, double y2, int width) {
    Item item = make(kind);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.width = width;
    items_.push_back(item);
    x_ = x2;
    y_ = y2;
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2, int width) {
    shape(Kind::Line, x1, y1, x2, y2, width);
}

void RecordingCanvas::box(double x1, double y1, double x2, double y2, int width) {
    shape(Kind::Box, x1, y1, x2, y2, width);
}

void RecordingCanvas::newPage() {
    // The marker carries the number of the page it ends; pageCount() relies on that.
    items_.push_back(make(Kind::NewPage));
    ++page_;
    x_ = 0;
    y_ = 0;
}

bool RecordingCanvas::endDoc() {
    items_.push_back(make(Kind::EndDoc));
    ended_ = true;
    ++document_;
    page_ = 1;
    x_ = 0;
    y_ = 0;
    return true;
}

// Items already recorded stay, and the document and page numbers do not advance.
void RecordingCanvas::killDoc() {
    items_.push_back(make(Kind::KillDoc));
    killed_ = true;
}

std::vector<RecordingCanvas::Item> RecordingCanvas::items(Kind kind) const {
    std::vector<Item> out;
    std::copy_if(items_.begin(), items_.end(), std::back_inserter(out),
                 [kind](const Item& i) { return i.kind == kind; });
    return out;
}

// Pages are matched by number alone, so page 1 gives the first page of every document.
QStringList RecordingCanvas::texts(int page) const {
    QStringList out;
    for (const Item& i : items_) {
        if (i.kind == Kind::Text && (page == 0 || i.page == page)) {
            out << i.text;
        }
    }
    return out;
}

// The pointer looks into the item list, so recording anything more may leave it dangling.
const RecordingCanvas::Item* RecordingCanvas::findText(const QString& substring) const {
    for (const Item& i : items_) {
        if (i.kind == Kind::Text && i.text.contains(substring)) {
            return &i;
        }
    }
    return nullptr;
}

QStringList RecordingCanvas::pageLines(int page, int document) const {
    // Y positions are sums of line heights; round them so that equal lines meet.
    std::map<long long, std::vector<const Item*>> byY;
    for (const Item& i : items_) {
        if (i.kind == Kind::Text && i.page == page && i.document == document) {
            byY[std::llround(i.y)].push_back(&i);
        }
    }
    QStringList lines;
    // The map's order gives the lines from top to bottom; a height with no text gives no line.
    for (auto& [y, row] : byY) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Item* a, const Item* b) { return a->x < b->x; });
        QString line;
        for (const Item* i : row) {
            const double charWidth = i->fontSize * kTwipsPerPoint * kCharWidthEm;
            const auto column = static_cast<qsizetype>(std::llround(i->x / charWidth));
            // At 10 points x 1200 is column 10, so after a 5-character text 5 spaces are added. A
            // text starting before the line's end is appended directly, overwriting nothing.
            if (column > line.size()) {
                line += QString(column - line.size(), QLatin1Char(' '));
            }
            line += i->text;
        }
        lines << line;
    }
    return lines;
}

int RecordingCanvas::pageCount() const {
    int pages = 0;
    for (const Item& i : items_) {
        if (i.document == 1 && i.kind != Kind::EndDoc && i.kind != Kind::KillDoc) {
            // A text on page 1 followed by newPage() counts 2, though the second page is blank; a
            // document with no items counts 0.
            pages = std::max(pages, i.kind == Kind::NewPage ? i.page + 1 : i.page);
        }
    }
    return pages;
}

} // namespace bv::test
