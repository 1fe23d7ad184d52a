#pragma once

#include "core/appcontext.h"
#include "core/printsupport.h"

#include <QString>
#include <vector>

namespace bv {

// The three label stocks every label printout of both programs places on.
enum class LabelKind {
    Continuous = 0, // 15/16" continuous form: one column, the position starts again every 11
    OneByFour = 1,  // 1" x 4" sheets: two columns of ten
    OneByTwoFiveEighths = 2, // 1" x 2 5/8" sheets: three columns of ten
};

// Positions in twips from the top-left corner of the printable area.
namespace labelgeometry {
constexpr int LabelPitch = 1440;      // one inch from a label's top to the next
constexpr int VerticalStep = 90;      // one step of VerticalAdjust
constexpr int HorizontalStep = 50;    // one step of HorizontalAdjust
constexpr int ContinuousRun = 11;     // labels before the continuous position starts again
// Labels on one sheet (kinds 1 and 2), or in one run (continuous).
int LabelsPerPage(LabelKind kind);
// The column base of the n-th label of its page or run (1-based).
int ColumnBase(LabelKind kind, int labelsOnPage);
// What LabelTop holds at the start of a job, a column and a page: one pitch
// above the first label's top.
int FirstRowTop(int verticalAdjust);
// The width of one label of the stock (4" and 2 5/8"); 0 for the continuous
// form, whose width the stock does not say.
int LabelWidth(LabelKind kind);
// The room across a label at x twips: the label's own width, up to the next
// column's label, and never past the page's right edge.
double LabelRoom(LabelKind kind, int labelsOnPage, double x, double pageWidth);
} // namespace labelgeometry

// One line of a label at x twips: a line wider than the room prints smaller
// until it fits, and the size is back as it was for the next line.
void PrintLabelLine(platform::PrintCanvas& canvas, const QString& text, double x, double room);

// One line of a label: text printed at the label's left edge, or an empty
// line when the text is empty. pointSize > 0 prints the line at that size;
// sizeAfter > 0 is the size set once the line is printed.
struct LabelLine {
    QString text;
    double pointSize = 0;
    double sizeAfter = 0;
};

// One label job on one print-support document without heading or footer.
// The document is begun with the first label placed, so a job that places
// no label prints nothing, and a page is begun only when a label lands on it:
// a full sheet does not push a blank one through the printer.
//
//   LabelSheet sheet(ctx, LabelKind::OneByFour, "Labels");
//   for (...) if (!sheet.PlaceLabel(lines)) return;   // no printer and no PDF
//   sheet.Finish();                                   // ends it, "Operation has been completed."
class LabelSheet {
public:
    LabelSheet(AppContext& ctx, LabelKind kind, QString title);

    // The placing steps for one label: the position advances, the lines
    // print at the label's left edge, a spacing line follows (none after the
    // last label of a 1" x 4" column), and columns and pages turn by the stock.
    // False when the document could not be opened; nothing is printed then.
    bool PlaceLabel(const std::vector<LabelLine>& lines);
    // Ends the document when a label was placed, closes the busy window and
    // says the operation has been completed; not when the document could
    // not be printed or written (that is said instead: false).
    bool Finish();

    LabelKind kind() const { return kind_; }
    int LabelsOnPage() const { return labelsOnPage_; }
    int LabelColumnX() const { return labelColumnX_; }
    int LabelTop() const { return labelTop_; }
    // The canvas while the document is open, else nullptr.
    platform::PrintCanvas* canvas() const { return print_.canvas(); }

private:
    bool begin();
    void AdvanceLabelPosition();
    void turnColumnOrPage();

    AppContext& ctx_;
    PrintSupport print_;
    LabelKind kind_;
    QString title_;
    int labelsOnPage_ = 0;
    int labelColumnX_ = 0;
    int labelTop_ = 0;
    bool begun_ = false;
    bool pageDue_ = false; // the next label begins a new page
    int runStartPage_ = 0; // continuous: the page on which the run's first label went
};

} // namespace bv
