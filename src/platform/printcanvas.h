#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace bv::platform {

enum class Orientation { Portrait = 1, Landscape = 2 };

// The line-printer model the reports are written for. Positions are twips
// (1440 to the inch) from the top-left of the printable page; text is printed
// with its top at the current Y. print() moves X right past the text when
// newline is false, and to X = 0 on the next line when it is true.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    virtual void setFontName(const QString& name) = 0;
    virtual QString fontName() const = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void setBold(bool bold) = 0;
    virtual bool bold() const = 0;
    virtual void setItalic(bool italic) = 0;
    virtual void setUnderline(bool underline) = 0;

    virtual void setCurrentX(double twips) = 0;
    virtual void setCurrentY(double twips) = 0;
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;

    // Print text at the current position; newline moves to the start of the next line.
    virtual void print(const QString& text, bool newline = true) = 0;
    // An empty line: Y moves down by one line of the current font.
    void newLine() { print(QString(), true); }

    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight() const = 0;
    // The width of one print column of the current font: its average character width.
    virtual double averageCharWidth() const { return textWidth(QStringLiteral("x")); }
    virtual double pageWidth() const = 0;  // printable width in twips
    virtual double pageHeight() const = 0; // printable height in twips

    // Lines from (x1,y1) to (x2,y2) in twips, with the pen width in pixels of the printer.
    // Both leave the current position at (x2,y2), as the printer's own line drawing does.
    virtual void line(double x1, double y1, double x2, double y2, int width = 1) = 0;
    virtual void box(double x1, double y1, double x2, double y2, int width = 1) = 0;

    // A new page starts with the current position at the top left.
    virtual void newPage() = 0;
    // As a line printer does by itself: a line that would pass the bottom of the
    // printable area starts a new page first and prints at its top, in the same
    // column. Off unless the document asks for it (most reports break their own pages).
    virtual void setAutoNewPage(bool on) = 0;
    virtual bool autoNewPage() const = 0;
    // The document goes to its printer or file. False when it could not be
    // sent or written there (nothing printed, or a file left unfinished).
    virtual bool endDoc() = 0;
    virtual void killDoc() = 0;
    virtual int page() const = 0;

    virtual void setCopies(int copies) = 0;
    virtual int copies() const = 0;
    virtual void setOrientation(Orientation o) = 0;
    virtual Orientation orientation() const = 0;
};

// Where printouts go: the system printer, a PDF file, or the test recorder.
class Printing {
public:
    virtual ~Printing() = default;
    virtual bool hasPrinter() const = 0;
    virtual QString printerName() const = 0;
    // The printer's fonts, each family once by its plain name.
    virtual QStringList fontNames() const = 0;
    // The font of fontNames() that text asked for in the named font prints in:
    // that font itself, or the family the system's font matching puts in its
    // place when it is made to stand in for it (a metric twin, as Liberation
    // Mono for Courier New). Empty when the name would fall back to some
    // unrelated face.
    virtual QString fontFor(const QString& name) const = 0;
    // A canvas for one document on the system printer.
    virtual std::unique_ptr<PrintCanvas> startDocument(const QString& title) = 0;
    // A canvas that writes a PDF file.
    virtual std::unique_ptr<PrintCanvas> startPdf(const QString& title, const QString& path) = 0;
    // Copies and orientation the printer's setup holds for the next document.
    virtual int defaultCopies() const = 0;
    virtual Orientation defaultOrientation() const = 0;
    virtual void setDefaultCopies(int copies) = 0;
    virtual void setDefaultOrientation(Orientation o) = 0;
};

} // namespace bv::platform
