#pragma once

#include "platform/canvasstate.h"

#include <QFont>
#include <QWidget>
#include <vector>

namespace bv {

// The attendance window's own surface, written as the paper is: text at a
// current position in twips, in the current font. It keeps what was printed
// until it is cleared.
class AttendSurface : public QWidget, public platform::CanvasState {
    Q_OBJECT
public:
    explicit AttendSurface(QWidget* parent = nullptr);
    // The size its text starts at; a report may take it down to fit a line.
    static constexpr double StartingFontSize = 9;

    struct Piece {
        double x = 0, y = 0;
        QString text;
        QFont font;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }
    // Every printed text, top to bottom as printed.
    QStringList texts() const;
    // Empties the surface; the position goes back to the top left.
    void clear();

    double textWidth(const QString& text) const override;
    double textHeight() const override;
    double pageWidth() const override;
    double pageHeight() const override;
    void line(double x1, double y1, double x2, double y2, int width = 1) override;
    void box(double x1, double y1, double x2, double y2, int width = 1) override;
    void newPage() override { clear(); }
    bool endDoc() override { return true; }
    void killDoc() override {}
    void setCopies(int) override {}
    int copies() const override { return 1; }
    void setOrientation(platform::Orientation) override {}
    platform::Orientation orientation() const override { return platform::Orientation::Portrait; }

protected:
    void printPiece(const QString& text) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QFont currentFont() const;

    std::vector<Piece> pieces_;
};

} // namespace bv
