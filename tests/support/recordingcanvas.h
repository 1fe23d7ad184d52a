#pragma once

#include "platform/canvasstate.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace bv::test {

// Makes a piece of visible text placed outside the canvas's printable area
// (past its right or bottom edge, or before its left or top) fail the test
// that printed it. Every recording canvas does so from the start.
void FailWhenOutside(platform::CanvasState& canvas, const QString& title);

// A printer that draws nothing and remembers every operation in order.
//
// Measurements are fixed so layouts are the same on every machine, whatever
// fonts are installed: every character, in any font, is 0.6 em wide (the
// advance of the Courier faces) and a line is 1.15 em high, bold or not. At
// 10 points that is 120 twips a character and 230 twips a line; in general
// textWidth = characters x size x 12 and textHeight = size x 23.
// The default page is the printable area of a Letter page with quarter-inch
// margins: 11520 x 15120 twips (swapped in landscape).
class RecordingCanvas : public platform::CanvasState {
public:
    enum class Kind { Text, Line, Box, NewPage, EndDoc, KillDoc };

    struct Item {
        int document = 1; // output after endDoc() belongs to the next document
        int page = 1;
        Kind kind = Kind::Text;
        double x = 0; // twips at the time; a line's or box's first corner
        double y = 0;
        double x2 = 0; // a line's or box's second corner
        double y2 = 0;
        int width = 0; // pen width of a line or box
        QString text;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    explicit RecordingCanvas(QString title = QString());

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

    void setCopies(int copies) override { copies_ = copies; }
    int copies() const override { return copies_; }
    void setOrientation(platform::Orientation o) override { orientation_ = o; }
    platform::Orientation orientation() const override { return orientation_; }

    // Set up and inspection.
    void setPageSize(double widthTwips, double heightTwips);
    const QString& title() const { return title_; }
    const QString& pdfPath() const { return pdfPath_; }
    void setPdfPath(const QString& path) { pdfPath_ = path; }
    const std::vector<Item>& items() const { return items_; }
    std::vector<Item> items(Kind kind) const;
    // Every printed text in order (page 0 = all pages).
    QStringList texts(int page = 0) const;
    // The first text item containing the substring, or nullptr.
    const Item* findText(const QString& substring) const;
    // The page laid out as lines of characters: text items with the same Y in
    // X order, each starting at column X / (character width of its size).
    // Handy for whole-line assertions on fixed-pitch reports.
    QStringList pageLines(int page, int document = 1) const;
    int pageCount() const; // pages of the first document, blank ones included
    bool ended() const { return ended_; }
    bool killed() const { return killed_; }

    static constexpr double kCharWidthEm = 0.6;
    static constexpr double kLineHeightEm = 1.15;

protected:
    // Empty texts are not recorded; they only move the position.
    void printPiece(const QString& text) override;
    // A proportional face is narrower on paper than the recorder's 0.6 em a
    // character: the outside check measures it in the installed face (the
    // metric twins give Arial's and Times New Roman's own widths).
    double inkWidth(const QString& text) const override;

private:
    Item make(Kind kind) const;
    // A line or a box, leaving the position at its second corner.
    void shape(Kind kind, double x1, double y1, double x2, double y2, int width);

    QString title_;
    QString pdfPath_;
    int document_ = 1;
    int copies_ = 1;
    platform::Orientation orientation_ = platform::Orientation::Portrait;
    double width_ = 11520;
    double height_ = 15120;
    bool ended_ = false;
    bool killed_ = false;
    std::vector<Item> items_;
};

} // namespace bv::test
