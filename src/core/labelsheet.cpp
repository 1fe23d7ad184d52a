/*
 * Fills label stock top to bottom, column by column, measuring in twips. PlaceLabel opens the
 * document on first use, starts a page if one is due, advances the count and column, prints the
 * lines and then lets turnColumnOrPage prepare the next position. Between calls labelTop_ stays
 * one pitch above the next label, and labelsOnPage_ decides which column that label falls in.
 * Finish closes the document and reports the result.
 */
#include "core/labelsheet.h"

#include "core/messages.h"

#include <algorithm>
#include <cmath>

namespace bv {

namespace labelgeometry {

int LabelsPerPage(LabelKind kind) {
    switch (kind) {
    case LabelKind::OneByFour:
        return 20;
    case LabelKind::OneByTwoFiveEighths:
        return 30;
    case LabelKind::Continuous:
        break;
    }
    return ContinuousRun;
}

int ColumnBase(LabelKind kind, int labelsOnPage) {
    switch (kind) {
    case LabelKind::OneByFour:
        return labelsOnPage <= 10 ? 680 : 6380;
    case LabelKind::OneByTwoFiveEighths:
        return labelsOnPage <= 10 ? 305 : labelsOnPage <= 20 ? 4200 : 8200;
    case LabelKind::Continuous:
        break;
    }
    return 720;
}

// PlaceLabel adds a pitch before it prints, so this value lies above the first label. A
// VerticalAdjust of 2 gives 180 - 720 = -540, and the first label prints at 900.
int FirstRowTop(int verticalAdjust) {
    return verticalAdjust * VerticalStep - 720;
}

int LabelWidth(LabelKind kind) {
    switch (kind) {
    case LabelKind::OneByFour:
        return 4 * 1440;
    case LabelKind::OneByTwoFiveEighths:
        // Multiplying before dividing keeps the integer result exact: 2880 + 7200 / 8 = 3780.
        return 2 * 1440 + 5 * 1440 / 8;
    case LabelKind::Continuous:
        break;
    }
    return 0;
}

double LabelRoom(LabelKind kind, int labelsOnPage, double x, double pageWidth) {
    double room = pageWidth - x;
    // The columns of 2 5/8" labels stand wider apart than a label is wide.
    if (LabelWidth(kind) > 0)
        room = std::min(room, double(LabelWidth(kind)));
    const bool lastColumn = kind == LabelKind::Continuous ||
                            labelsOnPage > LabelsPerPage(kind) - 10;
    // The gap to the next column limits the 1" x 4" stock: 6380 - 680 = 5700, less than its 5760
    // width. For 2 5/8" labels the first gap is 3895, so the 3780 width decides instead. Adding 10
    // to the count finds the same row in the next column.
    if (!lastColumn)
        room = std::min(room, double(ColumnBase(kind, labelsOnPage + 10) -
                                     ColumnBase(kind, labelsOnPage)));
    return room;
}

} // namespace labelgeometry

void PrintLabelLine(platform::PrintCanvas& canvas, const QString& text, double x, double room) {
    const double size = canvas.fontSize();
    canvas.setCurrentX(x);
    // Passing pageWidth - room as the start makes the fit work to the label's room instead of the
    // whole page, while the text still prints at x.
    FitTextToPage(canvas, {text}, canvas.pageWidth() - room);
    canvas.print(text);
    canvas.setFontSize(size);
}

using namespace labelgeometry;

LabelSheet::LabelSheet(AppContext& ctx, LabelKind kind, QString title)
    : ctx_(ctx), print_(ctx), kind_(kind), title_(std::move(title)),
      labelTop_(FirstRowTop(ctx.state.print.VerticalAdjust)) {}

bool LabelSheet::begin() {
    if (begun_)
        return true;
    platform::PrintCanvas* c = print_.StartPrintDocument(title_);
    // begun_ stays false here, so the next PlaceLabel tries to open the document again.
    if (!c)
        return false;
    begun_ = true;
    const auto& p = ctx_.state.print;
    if (!p.PrintFontName.isEmpty()) {
        c->setFontName(p.PrintFontName);
        c->setFontSize(p.PrintFontSize);
    }
    // Continuous forms leave the page advance to the printer; a sheet never
    // spills onto the next sheet.
    c->setAutoNewPage(kind_ == LabelKind::Continuous);
    return true;
}

void LabelSheet::AdvanceLabelPosition() {
    // The count goes up first because ColumnBase is 1-based: label 11 must already select the
    // second column.
    ++labelsOnPage_;
    labelColumnX_ = ctx_.state.print.HorizontalAdjust * HorizontalStep +
                    ColumnBase(kind_, labelsOnPage_);
    if (kind_ == LabelKind::Continuous)
        canvas()->newLine();
}

bool LabelSheet::PlaceLabel(const std::vector<LabelLine>& lines) {
    if (!begin())
        return false;
    platform::PrintCanvas& c = *canvas();
    if (pageDue_) {
        c.newPage();
        c.setCurrentY(labelTop_);
        pageDue_ = false;
    }
    AdvanceLabelPosition();
    c.setCurrentY(labelTop_ + LabelPitch);
    // Reading the position back keeps labelTop_ in step with the canvas; the next label is
    // measured from it.
    labelTop_ = int(std::lround(c.currentY()));
    if (kind_ == LabelKind::Continuous && labelsOnPage_ == 1)
        runStartPage_ = c.page();

    const double room = LabelRoom(kind_, labelsOnPage_, labelColumnX_, c.pageWidth());
    for (const LabelLine& line : lines) {
        if (line.pointSize > 0)
            c.setFontSize(line.pointSize);
        if (line.text.isEmpty())
            c.print(line.text);
        else
            PrintLabelLine(c, line.text, labelColumnX_, room);
        if (line.sizeAfter > 0)
            c.setFontSize(line.sizeAfter);
    }
    // The last label of a 1" x 4" column is followed by no spacing line.
    if (!(kind_ == LabelKind::OneByFour && labelsOnPage_ == 10))
        c.print(QStringLiteral(" "));
    turnColumnOrPage();
    return true;
}

void LabelSheet::turnColumnOrPage() {
    const int firstRow = FirstRowTop(ctx_.state.print.VerticalAdjust);
    platform::PrintCanvas& c = *canvas();
    if (kind_ == LabelKind::Continuous) {
        if (labelsOnPage_ == ContinuousRun) {
            labelTop_ = firstRow;
            c.setCurrentY(labelTop_);
            labelsOnPage_ = 0;
            // Paper longer than the run: without a page of its own the next
            // label would land on the run's first one.
            if (c.page() == runStartPage_)
                pageDue_ = true;
        }
        return;
    }
    // The full page is tested before the column, since 20 and 30 are multiples of ten too and
    // would otherwise only turn the column.
    if (labelsOnPage_ == LabelsPerPage(kind_)) {
        labelTop_ = firstRow;
        labelsOnPage_ = 0;
        pageDue_ = true; // begun when the next label comes
    } else if (labelsOnPage_ % 10 == 0) {
        labelTop_ = firstRow;
    }
}

bool LabelSheet::Finish() {
    // With no document begun, EndDocument is skipped and the job counts as written, so the
    // completion message still appears.
    const bool written = !begun_ || print_.EndDocument();
    begun_ = false;
    if (written) // else said, naming the file
        OperationCompleteMessage(ctx_);
    return written;
}

} // namespace bv
