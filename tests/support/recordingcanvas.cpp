#include "support/recordingcanvas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace bv::test {

namespace {
constexpr double kTwipsPerPoint = 20;
}

RecordingCanvas::RecordingCanvas(QString title) : title_(std::move(title)) {}

void RecordingCanvas::setFontSize(double points) {
    if (points > 0) {
        fontSize_ = points;
    }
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

void RecordingCanvas::print(const QString& text, bool newline) {
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    const QStringList parts = clean.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty()) {
            Item item = make(Kind::Text);
            item.text = parts[i];
            items_.push_back(item);
        }
        const bool last = i == parts.size() - 1;
        if (last && !newline) {
            x_ += textWidth(parts[i]);
        } else {
            x_ = 0;
            y_ += textHeight();
        }
    }
}

double RecordingCanvas::textWidth(const QString& text) const {
    return text.size() * averageCharWidth();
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

void RecordingCanvas::setPageSize(double widthTwips, double heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2, int width) {
    Item item = make(Kind::Line);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.width = width;
    items_.push_back(item);
    x_ = x2;
    y_ = y2;
}

void RecordingCanvas::box(double x1, double y1, double x2, double y2, int width) {
    Item item = make(Kind::Box);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.width = width;
    items_.push_back(item);
    x_ = x2;
    y_ = y2;
}

void RecordingCanvas::newPage() {
    items_.push_back(make(Kind::NewPage));
    ++page_;
    x_ = 0;
    y_ = 0;
}

void RecordingCanvas::endDoc() {
    items_.push_back(make(Kind::EndDoc));
    ended_ = true;
    ++document_;
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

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

QStringList RecordingCanvas::texts(int page) const {
    QStringList out;
    for (const Item& i : items_) {
        if (i.kind == Kind::Text && (page == 0 || i.page == page)) {
            out << i.text;
        }
    }
    return out;
}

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
    for (auto& [y, row] : byY) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Item* a, const Item* b) { return a->x < b->x; });
        QString line;
        for (const Item* i : row) {
            const double charWidth = i->fontSize * kTwipsPerPoint * kCharWidthEm;
            const auto column = static_cast<qsizetype>(std::llround(i->x / charWidth));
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
            pages = std::max(pages, i.kind == Kind::NewPage ? i.page + 1 : i.page);
        }
    }
    return pages;
}

} // namespace bv::test
