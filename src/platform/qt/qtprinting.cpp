#include "platform/qt/qtprinting.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace bv::platform {

namespace {

constexpr double kTwipsPerInch = 1440.0;

QPageLayout::Orientation toQt(Orientation o) {
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A PDF file with pages of the paper and quarter-inch margins.
std::unique_ptr<QPrinter> pdfPrinter(const QString& title, const QString& path,
                                     const QPageSize& paper, Orientation orientation) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setDocName(title);
    printer->setCreator(QStringLiteral("Brelvano"));
    printer->setPageSize(paper);
    printer->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    printer->setPageOrientation(toQt(orientation));
    return printer;
}

// A PDF file written to its end: a full disk leaves it short of its trailer.
bool pdfWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16 || !f.seek(f.size() - 16))
        return false;
    return f.read(16).trimmed().endsWith("%%EOF");
}

QPrinterInfo chosenPrinter() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const auto all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty()) {
            info = all.front();
        }
    }
    return info;
}

} // namespace

PainterCanvas::PainterCanvas(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    copies_ = std::max(1, printer_->copyCount());
    orientation_ = printer_->pageLayout().orientation() == QPageLayout::Landscape
                       ? Orientation::Landscape
                       : Orientation::Portrait;
    pageOrientations_.push_back(orientation_);
}

PainterCanvas::~PainterCanvas() {
    endDoc();
}

QFont PainterCanvas::currentFont() const {
    QFont font(fontName_);
    font.setPointSizeF(fontSize_);
    font.setBold(bold_);
    font.setItalic(italic_);
    font.setUnderline(underline_);
    // Widths must add up piece by piece, as the reports place text by measuring it.
    font.setKerning(false);
    // No ligatures either, so the printed text reads back letter for letter
    // ("Springfield", not a joined "fi") when a PDF is searched or copied. A
    // letter spacing set to 100% changes no width but makes Qt shape without them.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}

double PainterCanvas::toDevice(double twips) const {
    return twips * printer_->resolution() / kTwipsPerInch;
}

double PainterCanvas::toTwips(double device) const {
    return device * kTwipsPerInch / printer_->resolution();
}

void PainterCanvas::printPiece(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    const QFont font = currentFont();
    const QFontMetricsF metrics(font, printer_.get());
    // The text's top is at the current Y, so its baseline is one ascent lower.
    const QPointF at(toDevice(x_), toDevice(y_) + metrics.ascent());
    ops_.push_back([font, at, text](QPainter& p) {
        p.setFont(font);
        p.setPen(QPen(Qt::black));
        p.drawText(at, text);
    });
}

double PainterCanvas::textWidth(const QString& text) const {
    const QFontMetricsF metrics(currentFont(), printer_.get());
    return toTwips(metrics.horizontalAdvance(text));
}

double PainterCanvas::textHeight() const {
    const QFontMetricsF metrics(currentFont(), printer_.get());
    return toTwips(metrics.height());
}

double PainterCanvas::averageCharWidth() const {
    const QFontMetricsF metrics(currentFont(), printer_.get());
    return toTwips(metrics.averageCharWidth());
}

double PainterCanvas::pageWidth() const {
    return toTwips(printer_->pageLayout().paintRectPixels(printer_->resolution()).width());
}

double PainterCanvas::pageHeight() const {
    return toTwips(printer_->pageLayout().paintRectPixels(printer_->resolution()).height());
}

void PainterCanvas::line(double x1, double y1, double x2, double y2, int width) {
    const QPen pen(Qt::black, std::max(1, width));
    const QLineF l(toDevice(x1), toDevice(y1), toDevice(x2), toDevice(y2));
    ops_.push_back([pen, l](QPainter& p) {
        p.setPen(pen);
        p.drawLine(l);
    });
    x_ = x2;
    y_ = y2;
}

void PainterCanvas::box(double x1, double y1, double x2, double y2, int width) {
    const QPen pen(Qt::black, std::max(1, width));
    const QRectF r =
        QRectF(QPointF(toDevice(x1), toDevice(y1)), QPointF(toDevice(x2), toDevice(y2)))
            .normalized();
    ops_.push_back([pen, r](QPainter& p) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    });
    x_ = x2;
    y_ = y2;
}

void PainterCanvas::newPage() {
    const std::size_t next = pageOrientations_.size();
    ops_.push_back([this, next](QPainter&) {
        printer_->setPageOrientation(toQt(pageOrientations_[next]));
        printer_->newPage();
    });
    pageOrientations_.push_back(orientation_);
    ++page_;
    x_ = 0;
    y_ = 0;
}

bool PainterCanvas::endDoc() {
    bool sent = true;
    if (!ops_.empty()) {
        printer_->setCopyCount(copies_);
        printer_->setPageOrientation(toQt(pageOrientations_.front()));
        QPainter painter;
        sent = painter.begin(printer_.get());
        if (sent) {
            for (const auto& op : ops_) {
                op(painter);
            }
            sent = painter.end();
        }
        // Qt's PDF writer does not say when the disk refused its bytes: the
        // file must be there and end as a PDF ends.
        if (sent && printer_->outputFormat() == QPrinter::PdfFormat)
            sent = pdfWhole(printer_->outputFileName());
    }
    reset();
    return sent;
}

void PainterCanvas::killDoc() {
    reset();
}

void PainterCanvas::reset() {
    ops_.clear();
    pageOrientations_.assign(1, orientation_);
    page_ = 1;
    x_ = 0;
    y_ = 0;
}

void PainterCanvas::setCopies(int copies) {
    if (copies >= 1) {
        copies_ = copies;
    }
}

void PainterCanvas::setOrientation(Orientation o) {
    // Applies to the page being printed, from its start.
    orientation_ = o;
    pageOrientations_.back() = o;
    printer_->setPageOrientation(toQt(o));
}

QtPrinting::QtPrinting(StandInQueue queue) : standIn_(std::move(queue)) {}

QtPrinting::QtPrinting() {
    const QPrinterInfo info = chosenPrinter();
    if (!info.isNull()) {
        QPrinter printer(info);
        orientation_ = printer.pageLayout().orientation() == QPageLayout::Landscape
                           ? Orientation::Landscape
                           : Orientation::Portrait;
        copies_ = std::max(1, printer.copyCount());
    }
}

bool QtPrinting::hasPrinter() const {
    return standIn_ || !chosenPrinter().isNull();
}

QString QtPrinting::printerName() const {
    return standIn_ ? standIn_->name : chosenPrinter().printerName();
}

QStringList QtPrinting::systemFontNames() {
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QStringList names;
    for (QString family : QFontDatabase::families()) {
        family.remove(foundry);
        if (!family.isEmpty() && !names.contains(family, Qt::CaseInsensitive))
            names << family;
    }
    return names;
}

QString QtPrinting::systemFontFor(const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QString();
    const QStringList installed = systemFontNames();
    auto listed = [&installed](const QString& family) {
        for (const QString& f : installed)
            if (f.compare(family, Qt::CaseInsensitive) == 0)
                return f;
        return QString();
    };
    if (QString own = listed(wanted); !own.isEmpty())
        return own;

    // fontconfig puts the families its rules make stand in for a name right
    // after it, bound as strongly as the name itself; the generic fallbacks
    // that any name ends in are bound weakly.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray utf8 = wanted.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString twin;
    FcChar8* family = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
        const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(family));
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        for (int i = 0;
             FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
             ++i) {
            if (value.type == FcTypeString && binding != FcValueBindingWeak &&
                matched.compare(QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)),
                                Qt::CaseInsensitive) == 0) {
                twin = listed(matched);
                break;
            }
        }
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return twin;
}

std::unique_ptr<PrintCanvas> QtPrinting::startDocument(const QString& title) {
    std::unique_ptr<QPrinter> printer;
    if (standIn_) {
        printer = pdfPrinter(title, standIn_->pdfFile, standIn_->paper, orientation_);
    } else {
        const QPrinterInfo info = chosenPrinter();
        if (info.isNull())
            return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setDocName(title);
        // Qt starts a printer on A4 whatever paper its queue is set to.
        const QPageSize paper = info.defaultPageSize();
        if (paper.isValid())
            printer->setPageSize(paper);
        printer->setPageOrientation(toQt(orientation_));
    }
    printer->setCopyCount(copies_);
    return std::make_unique<PainterCanvas>(std::move(printer));
}

std::unique_ptr<PrintCanvas> QtPrinting::startPdf(const QString& title, const QString& path) {
    return pdfCanvas(title, path, orientation_);
}

std::unique_ptr<PrintCanvas> QtPrinting::pdfCanvas(const QString& title, const QString& path,
                                                   Orientation orientation) {
    return std::make_unique<PainterCanvas>(
        pdfPrinter(title, path, QPageSize(QPageSize::Letter), orientation));
}

} // namespace bv::platform
