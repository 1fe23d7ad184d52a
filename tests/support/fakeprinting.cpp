/*
 * Keeps the drawing of each recorded document in a RecordingCanvas that documents_ owns, while the
 * code under test gets only a forwarding handle. Printer jobs and recorded PDFs both go through
 * record(), which applies the current default copies and orientation and appends the canvas. A
 * test can therefore still read a canvas after its handle is destroyed. With real PDFs switched
 * on, startPdf() bypasses that path and returns the Qt canvas itself.
 */
#include "support/fakeprinting.h"

#include "platform/qt/qtprinting.h"

namespace bv::test {

namespace {

// What the code under test owns: a handle onto a canvas the fake keeps.
class CanvasHandle : public platform::PrintCanvas {
public:
    // The handle borrows the canvas and must not outlive the FakePrinting that owns it. Destroying
    // the handle leaves the recording untouched.
    explicit CanvasHandle(RecordingCanvas& canvas) : c_(canvas) {}

    void setFontName(const QString& name) override { c_.setFontName(name); }
    QString fontName() const override { return c_.fontName(); }
    void setFontSize(double points) override { c_.setFontSize(points); }
    double fontSize() const override { return c_.fontSize(); }
    void setBold(bool bold) override { c_.setBold(bold); }
    bool bold() const override { return c_.bold(); }
    void setItalic(bool italic) override { c_.setItalic(italic); }
    void setUnderline(bool underline) override { c_.setUnderline(underline); }
    void setCurrentX(double twips) override { c_.setCurrentX(twips); }
    void setCurrentY(double twips) override { c_.setCurrentY(twips); }
    double currentX() const override { return c_.currentX(); }
    double currentY() const override { return c_.currentY(); }
    void print(const QString& text, bool newline = true) override { c_.print(text, newline); }
    double textWidth(const QString& text) const override { return c_.textWidth(text); }
    double textHeight() const override { return c_.textHeight(); }
    double averageCharWidth() const override { return c_.averageCharWidth(); }
    double pageWidth() const override { return c_.pageWidth(); }
    double pageHeight() const override { return c_.pageHeight(); }
    void line(double x1, double y1, double x2, double y2, int width = 1) override {
        c_.line(x1, y1, x2, y2, width);
    }
    void box(double x1, double y1, double x2, double y2, int width = 1) override {
        c_.box(x1, y1, x2, y2, width);
    }
    void newPage() override { c_.newPage(); }
    void setAutoNewPage(bool on) override { c_.setAutoNewPage(on); }
    bool autoNewPage() const override { return c_.autoNewPage(); }
    bool endDoc() override { return c_.endDoc(); }
    void killDoc() override { c_.killDoc(); }
    int page() const override { return c_.page(); }
    void setCopies(int copies) override { c_.setCopies(copies); }
    int copies() const override { return c_.copies(); }
    void setOrientation(platform::Orientation o) override { c_.setOrientation(o); }
    platform::Orientation orientation() const override { return c_.orientation(); }

private:
    RecordingCanvas& c_;
};

} // namespace

QStringList FakePrinting::fontNames() const {
    return systemFonts_ ? platform::QtPrinting::systemFontNames() : fontNames_;
}

QString FakePrinting::fontFor(const QString& name) const {
    if (systemFonts_)
        return platform::QtPrinting::systemFontFor(name);
    // A name that is neither listed nor given a twin yields an empty string, since value() falls
    // back to a default QString. A listed name wins over its twin.
    return fontNames_.contains(name) ? name : twins_.value(name);
}

std::unique_ptr<platform::PrintCanvas> FakePrinting::record(const QString& title) {
    auto canvas = std::make_unique<RecordingCanvas>(title);
    // Defaults are copied in at the start, so changing them later affects only documents started
    // afterwards.
    canvas->setCopies(copies_);
    canvas->setOrientation(orientation_);
    documents_.push_back(std::move(canvas));
    // The reference stays valid as documents_ grows: the vector moves its unique_ptrs, not the
    // canvases they point to.
    return std::make_unique<CanvasHandle>(*documents_.back());
}

std::unique_ptr<platform::PrintCanvas> FakePrinting::startDocument(const QString& title) {
    if (!hasPrinter_) {
        return nullptr;
    }
    return record(title);
}

std::unique_ptr<platform::PrintCanvas> FakePrinting::startPdf(const QString& title,
                                                              const QString& path) {
    // The path is noted before the branch, so both kinds of PDF are listed. Printer jobs add no
    // path and real PDFs add no document, so an index into pdfPaths() need not match one into
    // documents().
    pdfPaths_ << path;
    if (realPdf_) {
        auto canvas = platform::QtPrinting::pdfCanvas(title, path, orientation_);
        // Real fonts on a real page are held to the printable area as well.
        if (auto* state = dynamic_cast<platform::CanvasState*>(canvas.get()))
            FailWhenOutside(*state, title);
        return canvas;
    }
    auto handle = record(title);
    // This must directly follow record(), which has just made this PDF's canvas the last one.
    documents_.back()->setPdfPath(path);
    return handle;
}

} // namespace bv::test
