#pragma once

#include "platform/printcanvas.h"

#include <functional>

namespace bv::platform {

// What every canvas keeps the same way: the font, the current position and page, and
// print()'s walk through the lines of a text. Embedded line ends print as separate lines;
// each piece goes to printPiece() with the position at its start.
class CanvasState : public PrintCanvas {
public:
    void setFontName(const QString& name) override { fontName_ = name; }
    QString fontName() const override { return fontName_; }
    void setFontSize(double points) override;
    double fontSize() const override { return fontSize_; }
    void setBold(bool bold) override { bold_ = bold; }
    bool bold() const override { return bold_; }
    void setItalic(bool italic) override { italic_ = italic; }
    void setUnderline(bool underline) override { underline_ = underline; }

    void setCurrentX(double twips) override { x_ = twips; }
    void setCurrentY(double twips) override { y_ = twips; }
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }

    void print(const QString& text, bool newline = true) override;
    int page() const override { return page_; }
    void setAutoNewPage(bool on) override { autoNewPage_ = on; }
    bool autoNewPage() const override { return autoNewPage_; }

    // Told of every piece of visible text that print() places wholly or partly
    // outside the printable area, where the printer would cut it off. Tests
    // fail on it; a canvas without a watcher prints as told.
    using OutsideWatcher = std::function<void(const QString& text, double x, double y, int page)>;
    void setOutsideWatcher(OutsideWatcher watcher) { outsideWatcher_ = std::move(watcher); }

protected:
    // One line's piece of a printed text, possibly empty.
    virtual void printPiece(const QString& text) = 0;
    // How wide the piece comes out on paper, for the outside check.
    virtual double inkWidth(const QString& text) const { return textWidth(text); }

    QString fontName_ = QStringLiteral("Courier New");
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    double x_ = 0;
    double y_ = 0;
    int page_ = 1;
    bool autoNewPage_ = false;

private:
    void checkInside(const QString& piece) const;
    double inkStart() const;
    OutsideWatcher outsideWatcher_;
    // Where the ink of a line continued after print(text, false) really starts:
    // the position advances by textWidth(), which a canvas may measure wider
    // than the face prints. Valid while the position is still continuedX_.
    double continuedX_ = -1;
    double inkX_ = 0;
};

} // namespace bv::platform
