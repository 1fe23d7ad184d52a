/*
 * Tests what a printout looks like on the three ways of printing: the canvas that records items,
 * the canvas that paints a PDF, and the printing services that hand canvases out. A canvas keeps a
 * current position in twips (1440 to the inch, 20 to the point); texts, lines and new pages move
 * it, so the order of calls decides where each text lands. The recorder is checked through its
 * item list. The painter is checked through its measurements and by reading the finished PDF back
 * with pdftotext, which must be installed. A PDF is read only after endDoc, because that call
 * finishes it.
 */
#include "platform/qt/qtprinting.h"
#include "support/fakeprinting.h"
#include "support/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using bv::platform::Orientation;
using bv::platform::PrintCanvas;
using bv::test::FakePrinting;
using bv::test::RecordingCanvas;
using Kind = bv::test::RecordingCanvas::Kind;

namespace {

// Returns what pdftotext writes to standard output, so callers pass "-" as the output file. The
// checks are EXPECT ones because gtest's ASSERT macros cannot be used in a function that returns a
// value; after a failure the caller still gets whatever text there was.
QString runPdfToText(const QStringList& args) {
    QProcess p;
    p.start("pdftotext", args);
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Walks one document through print, line and newPage, checking the position after each step and
// then the items they left behind. The later numbers follow from the earlier calls, so a changed
// step shifts the ones after it.
TEST(RecordingCanvas, RecordsTextAtTwipsAndMovesLikeALinePrinter) {
    RecordingCanvas canvas("Roster");
    canvas.setFontName("Courier New");
    canvas.setFontSize(10);
    canvas.setBold(true);
    canvas.setCurrentY(365);
    canvas.print("2024-25 * Main"); // 120 twips a character, 230 a line at 10 points
    EXPECT_EQ(canvas.currentX(), 0);
    EXPECT_EQ(canvas.currentY(), 595);
    canvas.setBold(false);
    canvas.setCurrentX(600);
    // With false the line stays open: x moves on by 4 characters of 120, from 600 to 1080, and y
    // stays at 595. The next print therefore continues right behind it.
    canvas.print("Name", false);
    EXPECT_EQ(canvas.currentX(), 1080);
    canvas.print(" 123");
    canvas.line(490, 830, 10850, 830, 2);
    EXPECT_EQ(canvas.currentX(), 10850); // a line leaves the position at its end
    EXPECT_EQ(canvas.currentY(), 830);
    canvas.newPage();
    EXPECT_EQ(canvas.currentY(), 0);
    canvas.setFontName("Arial");
    canvas.setFontSize(9);
    canvas.print("footer");
    canvas.endDoc();

    // Seven items: three texts and a line on page 1, the page break, the footer and the end of the
    // document. Font and position calls leave no item of their own; they show up in the items
    // printed after them.
    const auto& items = canvas.items();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].text, "2024-25 * Main");
    EXPECT_EQ(items[0].y, 365);
    EXPECT_TRUE(items[0].bold);
    EXPECT_EQ(items[1].text, "Name");
    EXPECT_EQ(items[1].x, 600);
    EXPECT_EQ(items[1].y, 595);
    EXPECT_FALSE(items[1].bold);
    EXPECT_EQ(items[2].text, " 123");
    EXPECT_EQ(items[2].x, 1080);
    EXPECT_EQ(items[3].kind, Kind::Line);
    EXPECT_EQ(items[3].width, 2);
    EXPECT_EQ(items[3].x2, 10850);
    EXPECT_EQ(items[4].kind, Kind::NewPage);
    EXPECT_EQ(items[5].page, 2);
    EXPECT_EQ(items[5].fontName, "Arial");
    EXPECT_EQ(items[5].fontSize, 9);
    EXPECT_EQ(items[6].kind, Kind::EndDoc);
    EXPECT_TRUE(canvas.ended());
    EXPECT_EQ(canvas.pageCount(), 2);
    // Texts at the same y are joined into one line, with x turned into columns: 600 / 120 gives
    // the five blanks before "Name", and " 123" follows directly because it began where "Name"
    // ended.
    EXPECT_EQ(canvas.pageLines(1), (QStringList{"2024-25 * Main", "     Name 123"}));
    EXPECT_EQ(canvas.texts(2), QStringList{"footer"});
}

// The defaults must be set before startDocument, since the new canvas is checked to start out with
// them.
TEST(FakePrinting, KeepsEachDocumentAfterTheCodeLetsGo) {
    FakePrinting printing;
    printing.setDefaultCopies(3);
    printing.setDefaultOrientation(Orientation::Landscape);
    {
        // The canvas goes out of scope at the end of this block, as it would in the code that
        // prints. The checks after it read the copy of the record that the fake can still reach.
        auto canvas = printing.startDocument("Statement");
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->copies(), 3);
        // Landscape turns the Letter page round: the 10.5 printable inches that are the height in
        // portrait become the width, 10.5 * 1440 = 15120.
        EXPECT_EQ(canvas->pageWidth(), 15120);
        canvas->print("S T A T E M E N T - 09-01-24");
        canvas->endDoc();
    }
    ASSERT_EQ(printing.documents().size(), 1u);
    EXPECT_EQ(printing.document(0).title(), "Statement");
    EXPECT_EQ(printing.document(0).texts(), QStringList{"S T A T E M E N T - 09-01-24"});
    EXPECT_TRUE(printing.document(0).ended());

    // Without a printer the caller gets a null canvas, and the list of documents does not grow.
    printing.setHasPrinter(false);
    EXPECT_EQ(printing.startDocument("Nothing"), nullptr);
    EXPECT_EQ(printing.documents().size(), 1u);
}

TEST(PainterCanvas, MeasuresInTwipsOfTheRealFont) {
    QTemporaryDir dir;
    auto canvas =
        bv::platform::QtPrinting::pdfCanvas("m", dir.filePath("m.pdf"), Orientation::Portrait);
    canvas->setFontName("Courier New");
    canvas->setFontSize(10);
    // Courier New and its metric twin are 0.6 em a character, 1.133 em a line.
    EXPECT_NEAR(canvas->textWidth("MMMMMMMMMM"), 1200, 12);
    EXPECT_NEAR(canvas->averageCharWidth(), 120, 2);
    EXPECT_NEAR(canvas->textHeight(), 226.6, 8);
    // Letter paper less a quarter inch on each side: 8 inches * 1440 = 11520 across and 10.5 *
    // 1440 = 15120 down.
    EXPECT_NEAR(canvas->pageWidth(), 11520, 1);
    EXPECT_NEAR(canvas->pageHeight(), 15120, 1);
    canvas->setOrientation(Orientation::Landscape);
    EXPECT_NEAR(canvas->pageWidth(), 15120, 1);
    canvas->setOrientation(Orientation::Portrait);

    // Takes the line height as measured rather than the nominal 226.6, so the position check below
    // can be as tight as 0.01.
    const double h = canvas->textHeight();
    canvas->setCurrentY(1000);
    canvas->print("abc", false);
    EXPECT_NEAR(canvas->currentX(), canvas->textWidth("abc"), 0.01);
    EXPECT_EQ(canvas->currentY(), 1000);
    canvas->print("d");
    EXPECT_EQ(canvas->currentX(), 0);
    EXPECT_NEAR(canvas->currentY(), 1000 + h, 0.01);
    canvas->endDoc();
}

// A PDF that could not be written says so at its end: a folder that is not
// there, or a disk with no room left (/dev/full under the file's name).
TEST(PainterCanvas, TheEndOfAPdfSaysWhetherItWasWritten) {
    QTemporaryDir dir;
    // The link gives the device a name inside the temporary folder. It can be opened like a file,
    // but writes to it fail for want of space, which is a different failure from a path that
    // cannot be opened.
    ASSERT_TRUE(QFile::link("/dev/full", dir.filePath("full.pdf")));
    const struct {
        const char* what;
        QString path;
        bool written;
    } cases[] = {{"a file", dir.filePath("report.pdf"), true},
                 {"a folder not there", dir.filePath("gone/report.pdf"), false},
                 {"a full disk", dir.filePath("full.pdf"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The canvas is used the same way in all three cases, even where the path cannot be
        // written; only the result of endDoc tells them apart.
        auto canvas = bv::platform::QtPrinting::pdfCanvas("Report", c.path, Orientation::Portrait);
        canvas->setFontName("Courier New");
        canvas->setFontSize(10);
        canvas->print("Class Roster");
        EXPECT_EQ(canvas->endDoc(), c.written);
    }
    // Ties the true result to a file that really holds the text.
    EXPECT_TRUE(runPdfToText({dir.filePath("report.pdf"), "-"}).contains("Class Roster"));
}

TEST(PainterCanvas, PdfHoldsTheTextsInOrderOnTheirPagesAtTheirPlaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    {
        auto canvas = bv::platform::QtPrinting::pdfCanvas("Report", path, Orientation::Portrait);
        canvas->setFontName("Courier New");
        canvas->setFontSize(10);
        canvas->setBold(true);
        canvas->setCurrentX(2880);
        canvas->setCurrentY(1440);
        canvas->print("Heading");
        canvas->setBold(false);
        // The heading's print has already ended its line, so this leaves an empty one. That is why
        // blank lines are skipped when the page is split up below.
        canvas->newLine();
        canvas->print("Alpha", false);
        // Moves only x, so "Beta" lands on the line that "Alpha" left open and the two come out as
        // one line of text.
        canvas->setCurrentX(4320);
        canvas->print("Beta");
        canvas->line(0, canvas->currentY(), 10000, canvas->currentY(), 2);
        canvas->newPage();
        EXPECT_EQ(canvas->page(), 2);
        canvas->print("Second page");
        canvas->endDoc();
    }
    ASSERT_TRUE(QFile::exists(path));

    // pdftotext ends each page with a form feed, so splitting on it gives one part per page and an
    // empty part at the end.
    const QStringList pages = runPdfToText({"-layout", path, "-"}).split('\f');
    ASSERT_GE(pages.size(), 2);
    const QStringList first = pages[0].split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(first.size(), 2) << pages[0].toStdString();
    EXPECT_EQ(first[0].trimmed(), "Heading");
    EXPECT_TRUE(QRegularExpression("^Alpha\\s+Beta$").match(first[1].trimmed()).hasMatch())
        << first[1].toStdString();
    EXPECT_EQ(pages[1].trimmed(), "Second page");
    if (pages.size() > 2) {
        EXPECT_TRUE(pages[2].trimmed().isEmpty()); // only the form feed after the last page
    }

    // The heading's box starts where it was put: 2 inches right and 1 inch down
    // from the printable area, whose corner is a quarter inch into the page.
    const QString boxes = runPdfToText({"-bbox", path, "-"});
    // With -bbox each word comes with its box in points, measured from the top left corner of the
    // paper and not of the printable area.
    const auto word =
        QRegularExpression("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Heading</word>")
            .match(boxes);
    ASSERT_TRUE(word.hasMatch()) << boxes.toStdString();
    // 2880 twips / 20 = 144 points, plus the 18 points of margin, gives 162 across; 1440 / 20 = 72
    // plus 18 gives 90 down.
    EXPECT_NEAR(word.captured(1).toDouble(), 18 + 144, 1.5);
    EXPECT_NEAR(word.captured(2).toDouble(), 18 + 72, 1.5);
}

// A printout on the printer is laid out on its queue's default paper: the
// page the report measures, and the page that comes out.
TEST(QtPrinting, APrintoutIsLaidOutOnTheQueuesDefaultPaper) {
    const struct {
        const char* name;
        QPageSize::PageSizeId paper;
        Orientation orientation;
        // The page in points * 20, less 720 twips for the two quarter-inch margins: A4 is 595 * 20
        // - 720 = 11180 wide and 842 * 20 - 720 = 16120 high.
        double width, height; // the printable area in twips
        QSizeF points;        // the page
    } cases[] = {
        {"Letter", QPageSize::Letter, Orientation::Portrait, 11520, 15120, {612, 792}},
        // A4 is 595 x 842 points.
        {"A4", QPageSize::A4, Orientation::Portrait, 11180, 16120, {595, 842}},
        {"A4 landscape", QPageSize::A4, Orientation::Landscape, 16120, 11180, {842, 595}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString(c.name) + ".pdf");
        bv::platform::QtPrinting printing(
            bv::platform::StandInQueue{"Office", QPageSize(c.paper), path});
        EXPECT_TRUE(printing.hasPrinter());
        EXPECT_EQ(printing.printerName(), "Office");
        printing.setDefaultOrientation(c.orientation);
        auto canvas = printing.startDocument("Class List");
        ASSERT_TRUE(canvas);
        EXPECT_NEAR(canvas->pageWidth(), c.width, 1);
        EXPECT_NEAR(canvas->pageHeight(), c.height, 1);
        canvas->print("Class List");
        canvas->endDoc();
        // Measures the paper itself, so a layout that has the right size but is put on the wrong
        // sheet also fails.
        const QSizeF page = bv::test::PdfPageSize(path);
        EXPECT_NEAR(page.width(), c.points.width(), 0.5);
        EXPECT_NEAR(page.height(), c.points.height(), 0.5);
    }
}

// Destroys the canvas before looking, so that neither killDoc nor the cleanup after it may leave a
// file behind.
TEST(PainterCanvas, KilledPdfLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("killed.pdf");
    auto canvas = bv::platform::QtPrinting::pdfCanvas("Killed", path, Orientation::Portrait);
    canvas->print("half a report");
    canvas->killDoc();
    canvas.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(FakePrinting, RealPdfModeWritesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("statement.pdf");
    FakePrinting printing;
    printing.setRealPdf(true);
    {
        auto canvas = printing.startPdf("Statement", path);
        canvas->print("Current Amount Due");
        canvas->endDoc();
    }
    // In this mode the output goes to the file and not to a recorder, so there is no document to
    // inspect; the fake notes only the path.
    EXPECT_TRUE(printing.documents().empty());
    EXPECT_EQ(printing.pdfPaths(), QStringList{path});
    EXPECT_EQ(runPdfToText({"-layout", path, "-"}).trimmed(), "Current Amount Due");
}

// Text the printer would cut off at the page's edge fails the test that
// printed it, on the recorder as on a real PDF page.
TEST(CanvasCheck, TextOutsideThePrintableAreaFailsTheTest) {
    // The edges are exact: "Total" is 5 * 120 = 600 wide, so from 10920 it ends at 11520 and
    // passes, while from 11040 it ends at 11640 and fails. Downwards, 14890 + 230 = 15120 still
    // fits and one twip more does not. Trailing blanks do not count, and a form that starts new
    // pages by itself may run past the bottom.
    const struct {
        const char* name;
        double x, y;
        const char* text;
        bool autoNewPage;
        bool outside;
    } cases[] = {
        {"inside", 0, 0, "Total", false, false},
        {"ends at the right edge", 11520 - 5 * 120, 0, "Total", false, false},
        {"past the right edge", 11520 - 4 * 120, 0, "Total", false, true},
        {"only its trailing blanks past it", 11520 - 5 * 120, 0, "Total   ", false, false},
        {"blanks alone", 11400, 0, "    ", false, false},
        {"last line of the page", 0, 15120 - 230, "Total", false, false},
        {"below the bottom", 0, 15120 - 229, "Total", false, true},
        {"below the bottom on a running form", 0, 15120 - 229, "Total", true, false},
        {"left of the page", -120, 0, "Total", false, true},
        {"above the page", 0, -230, "Total", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas("Daily Audit");
        canvas.setFontSize(10); // 120 twips a character, 230 a line
        canvas.setAutoNewPage(c.autoNewPage);
        canvas.setCurrentX(c.x);
        canvas.setCurrentY(c.y);
        if (c.outside) {
            // Passes only if the print raises exactly one non-fatal failure containing this text,
            // so the message has to name the document, the page and the text.
            EXPECT_NONFATAL_FAILURE(canvas.print(c.text),
                                    "\"Daily Audit\" page 1 prints \"Total\"");
        } else {
            canvas.print(c.text);
        }
        canvas.newLine(); // empty lines only move the position
    }

    // A real PDF page in the test build, with the real font's widths.
    QTemporaryDir dir;
    FakePrinting printing;
    printing.setRealPdf(true);
    auto pdf = printing.startPdf("Spreadsheet", dir.filePath("wide.pdf"));
    pdf->setFontName("Courier New");
    pdf->setFontSize(11);
    const QString row = QString(80, QLatin1Char('9'));
    pdf->print(row.left(70)); // 70 columns of 11 points fit 8 inches
    // At 11 points a character is 0.6 * 220 = 132 twips, so these 100 columns need 13200 of the
    // 11520 available. The print before it ended its line, so this one starts at the left edge
    // again.
    EXPECT_NONFATAL_FAILURE(pdf->print(row + row.left(20)), "outside the printable area");
    pdf->killDoc();
}
