#pragma once

#include "platform/canvasstate.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace bv::platform {

// One document drawn with a QPainter on a QPrinter: the system printer or a
// PDF file. Text is placed with its top at the current Y. The pages are kept
// until endDoc() (or the destructor) sends them to the device in one go, so
// killDoc() can withdraw a document completely (Qt cannot abort a job once it
// has reached the print system) and copies may be set at any time before the
// end. Output after endDoc() makes a new document on the same printer (a PDF
// file is written anew).
class PainterCanvas : public CanvasState {
public:
    explicit PainterCanvas(std::unique_ptr<QPrinter> printer);
    ~PainterCanvas() override; // ends a document still open

    double textWidth(const QString& text) const override;
    double textHeight() const override;
    double averageCharWidth() const override;
    double pageWidth() const override;
    double pageHeight() const override;

    void line(double x1, double y1, double x2, double y2, int width = 1) override;
    void box(double x1, double y1, double x2, double y2, int width = 1) override;

    void newPage() override;
    bool endDoc() override;
    void killDoc() override;

    void setCopies(int copies) override;
    int copies() const override { return copies_; }
    // The orientation of the page being printed and the pages after it.
    void setOrientation(Orientation o) override;
    Orientation orientation() const override { return orientation_; }

    QPrinter& printer() { return *printer_; }

protected:
    void printPiece(const QString& text) override;

private:
    QFont currentFont() const;
    void reset();
    double toDevice(double twips) const;
    double toTwips(double device) const;

    std::unique_ptr<QPrinter> printer_;
    std::vector<std::function<void(QPainter&)>> ops_;
    std::vector<Orientation> pageOrientations_; // one for each page so far
    int copies_ = 1;
    Orientation orientation_ = Orientation::Portrait;
};

// A print queue put in the place of the system's: each document on it is
// written to a PDF file on the queue's default paper, with the quarter-inch
// margins of the PDF files below. For seeing what a queue's paper does to a
// printout without a print system.
struct StandInQueue {
    QString name;
    QPageSize paper;
    QString pdfFile;
};

// The system's default printer (the first one when none is the default) and
// PDF files. A printout on the printer is laid out on the default paper of its
// queue, with the printable area the queue gives that paper. PDF files asked
// for without a printer have US Letter pages with quarter-inch margins, like
// the printable area of a common office printer.
class QtPrinting : public Printing {
public:
    QtPrinting();
    explicit QtPrinting(StandInQueue queue);

    bool hasPrinter() const override;
    QString printerName() const override;
    // Linux printers take the desktop's fonts, so this is the font database's list.
    QStringList fontNames() const override { return systemFontNames(); }
    QString fontFor(const QString& name) const override { return systemFontFor(name); }
    // nullptr when there is no printer.
    std::unique_ptr<PrintCanvas> startDocument(const QString& title) override;
    std::unique_ptr<PrintCanvas> startPdf(const QString& title, const QString& path) override;
    int defaultCopies() const override { return copies_; }
    Orientation defaultOrientation() const override { return orientation_; }
    void setDefaultCopies(int copies) override { copies_ = copies; }
    void setDefaultOrientation(Orientation o) override { orientation_ = o; }

    // The installed font families by their plain names: the "[foundry]" that
    // the font database adds to a family installed from several foundries (the
    // same face as OpenType and as Type 1) is left off and the family listed once.
    static QStringList systemFontNames();
    // fontFor() on the installed fonts, by fontconfig's matching.
    static QString systemFontFor(const QString& name);

    // The PDF canvas on its own, without looking for a printer.
    static std::unique_ptr<PrintCanvas> pdfCanvas(const QString& title, const QString& path,
                                                  Orientation orientation);

private:
    std::optional<StandInQueue> standIn_;
    int copies_ = 1;
    Orientation orientation_ = Orientation::Portrait;
};

} // namespace bv::platform
