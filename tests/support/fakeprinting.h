#pragma once

#include "platform/printcanvas.h"
#include "support/recordingcanvas.h"

#include <QMap>
#include <memory>
#include <vector>

namespace bv::test {

// Hands out recording canvases and keeps each for inspection after the code
// under test has let go of its canvas. startPdf() records too unless
// setRealPdf(true), when it writes a real PDF file through the Qt canvas
// (its path is still listed in pdfPaths()).
class FakePrinting : public platform::Printing {
public:
    bool hasPrinter() const override { return hasPrinter_; }
    QString printerName() const override { return printerName_; }
    QStringList fontNames() const override;
    // The name itself when listed, else its twin set by setFontTwin().
    QString fontFor(const QString& name) const override;
    // nullptr when hasPrinter is false, as the real one.
    std::unique_ptr<platform::PrintCanvas> startDocument(const QString& title) override;
    std::unique_ptr<platform::PrintCanvas> startPdf(const QString& title,
                                                    const QString& path) override;
    int defaultCopies() const override { return copies_; }
    platform::Orientation defaultOrientation() const override { return orientation_; }
    void setDefaultCopies(int copies) override { copies_ = copies; }
    void setDefaultOrientation(platform::Orientation o) override { orientation_ = o; }

    void setHasPrinter(bool has) { hasPrinter_ = has; }
    void setPrinterName(const QString& name) { printerName_ = name; }
    void setFontNames(const QStringList& names) { fontNames_ = names; }
    void setFontTwin(const QString& name, const QString& twin) { twins_[name] = twin; }
    // The machine's own fonts and fontconfig's matching, as the real printer has them.
    void useSystemFonts() { systemFonts_ = true; }
    void setRealPdf(bool real) { realPdf_ = real; }

    // Every recorded document in the order started (printer and recorded PDFs).
    const std::vector<std::unique_ptr<RecordingCanvas>>& documents() const { return documents_; }
    RecordingCanvas& document(std::size_t index) const { return *documents_.at(index); }
    RecordingCanvas& lastDocument() const { return *documents_.back(); }
    const QStringList& pdfPaths() const { return pdfPaths_; }

private:
    std::unique_ptr<platform::PrintCanvas> record(const QString& title);

    bool hasPrinter_ = true;
    bool realPdf_ = false;
    bool systemFonts_ = false;
    QMap<QString, QString> twins_;
    QString printerName_ = QStringLiteral("Office Printer");
    QStringList fontNames_{QStringLiteral("Arial"), QStringLiteral("Courier"),
                           QStringLiteral("Courier New"), QStringLiteral("Times New Roman")};
    int copies_ = 1;
    platform::Orientation orientation_ = platform::Orientation::Portrait;
    std::vector<std::unique_ptr<RecordingCanvas>> documents_;
    QStringList pdfPaths_;
};

} // namespace bv::test
