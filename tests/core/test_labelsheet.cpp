/*
 * Prints address labels through LabelSheet and checks where each line lands, first on a recording
 * canvas in twips (1440 to the inch), then in real PDF files in points (20 twips each). A test
 * scripts the dialogs it expects, places labels one after another, calls Finish and then examines
 * the document. The document opens with the first label, so a page size can be set on the recorder
 * only after that label is placed. The fixture's state holds the font and the adjustments the
 * sheet prints with.
 */
#include "core/labelsheet.h"
#include "platform/qt/qtprinting.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/pdftext.h"

#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <map>

using namespace bv;
using namespace bv::test;
using namespace bv::labelgeometry;
using platform::Answer;
using Kind = RecordingCanvas::Kind;

namespace {

class LabelSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        state.print.PrintFontName = "Courier New";
        state.print.PrintFontSize = 10; // 230 twips a line on the recorder
    }

    // Labels 1..n, each four lines "A<n>" .. "D<n>".
    void printLabels(LabelKind kind, int n) {
        fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                    "Operation has been completed.");
        LabelSheet sheet(ctx, kind, "Labels");
        for (int i = 1; i <= n; ++i) {
            const QString k = QString::number(i);
            // A failed ASSERT returns from this helper only; the calling test carries on with
            // whatever was printed.
            ASSERT_TRUE(sheet.PlaceLabel({{"A" + k}, {"B" + k}, {"C" + k}, {"D" + k}}));
        }
        sheet.Finish();
    }

    SchoolFixture school;
    ProgramState state;
    FakeServices fakes;
    // Must stay below state and fakes: members are built in the order they are declared, and this
    // one is made from both.
    AppContext ctx{state, fakes.services()};
};

// Compares the whole text, so "A1" does not find "A11". Gives the first match in printing order,
// or null when the line was not printed.
const RecordingCanvas::Item* exact(const RecordingCanvas& doc, const QString& text) {
    for (const auto& i : doc.items())
        if (i.kind == Kind::Text && i.text == text)
            return &i;
    return nullptr;
}

// Where a label's first line is expected: twips from the page's corner, pages counted from 1.
struct Place {
    int label;
    double x, y;
    int page;
};

} // namespace

TEST_F(LabelSheetTest, LabelsLandByTheStockTable) {
    // One step of vertical adjustment moves a label 90 twips and one of horizontal 50. With -8 and
    // 2, label 1 of the one-by-four stock goes from (680, 720) to (780, 0). The cases with 20 and
    // 21 labels sit on either side of a full page: the twentieth must not start an empty page, the
    // next must start a new one.
    const struct {
        LabelKind kind;
        int labels;
        int vertical, horizontal;
        double pageHeight;
        std::vector<Place> places;
        int pages;
    } cases[] = {
        {LabelKind::OneByFour, 21, 0, 0, 15120,
         {{1, 680, 720, 1}, {2, 680, 2160, 1}, {10, 680, 13680, 1}, {11, 6380, 720, 1},
          {20, 6380, 13680, 1}, {21, 680, 720, 2}}, 2},
        {LabelKind::OneByFour, 20, 0, 0, 15120, {{20, 6380, 13680, 1}}, 1},
        {LabelKind::OneByTwoFiveEighths, 31, 0, 0, 15120,
         {{1, 305, 720, 1}, {11, 4200, 720, 1}, {21, 8200, 720, 1}, {30, 8200, 13680, 1},
          {31, 305, 720, 2}}, 2},
        // Continuous on 11-inch forms: label 11's last line runs onto the next
        // page by itself, and label 12 starts the run again there.
        {LabelKind::Continuous, 12, 0, 0, 15840,
         {{1, 720, 720, 1}, {11, 720, 15120, 1}, {12, 720, 720, 2}}, 2},
        // 12-inch forms: the run fits one page; label 12 gets a page of its own
        // instead of landing on label 1.
        {LabelKind::Continuous, 12, 0, 0, 17280,
         {{1, 720, 720, 1}, {11, 720, 15120, 1}, {12, 720, 720, 2}}, 2},
        {LabelKind::OneByFour, 11, -8, 2, 15120,
         {{1, 780, 0, 1}, {10, 780, 12960, 1}, {11, 6480, 0, 1}}, 1},
        {LabelKind::OneByTwoFiveEighths, 12, 3, -1, 15120,
         {{1, 255, 990, 1}, {12, 4150, 2430, 1}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SCOPED_TRACE(c.pageHeight);
        state.print.VerticalAdjust = c.vertical;
        state.print.HorizontalAdjust = c.horizontal;
        // The fake keeps the documents of the earlier cases, so each case is checked by the one
        // document it adds.
        const std::size_t before = fakes.printing.documents().size();
        fakes.dialogs.expectMessage("Brelvano Ok . . .");
        {
            LabelSheet sheet(ctx, c.kind, "Labels");
            ASSERT_TRUE(sheet.PlaceLabel({{"A1"}, {"B1"}, {"C1"}, {"D1"}}));
            // Done after label 1 because there is no document before it. The height decides
            // whether a continuous run overflows.
            fakes.printing.lastDocument().setPageSize(11520, c.pageHeight);
            for (int i = 2; i <= c.labels; ++i) {
                const QString k = QString::number(i);
                ASSERT_TRUE(sheet.PlaceLabel({{"A" + k}, {"B" + k}, {"C" + k}, {"D" + k}}));
            }
            sheet.Finish();
        }
        ASSERT_EQ(fakes.printing.documents().size(), before + 1);
        const RecordingCanvas& doc = fakes.printing.lastDocument();
        for (const Place& p : c.places) {
            SCOPED_TRACE(p.label);
            const RecordingCanvas::Item* first = exact(doc, "A" + QString::number(p.label));
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->x, p.x);
            // Heights are sums of line heights, so they get a small tolerance, while the left edge
            // is compared exactly.
            EXPECT_NEAR(first->y, p.y, 0.01);
            EXPECT_EQ(first->page, p.page);
            // Every line of the label starts at its left edge, one line below the last
            // (unless the form ran onto the next page).
            const RecordingCanvas::Item* second = exact(doc, "B" + QString::number(p.label));
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->x, p.x);
            EXPECT_NEAR(second->y, p.y + 230, 0.01);
            EXPECT_EQ(first->fontName, "Courier New");
        }
        EXPECT_EQ(doc.pageCount(), c.pages);
        EXPECT_TRUE(doc.ended());
    }
}

TEST_F(LabelSheetTest, ContinuousFormRunsOntoTheNextPageByItself) {
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    LabelSheet sheet(ctx, LabelKind::Continuous, "Labels");
    ASSERT_TRUE(sheet.PlaceLabel({{"A1"}}));
    fakes.printing.lastDocument().setPageSize(11520, 15840);
    // Only the fourth line carries the label's number, since that is the line looked up
    // afterwards.
    for (int i = 2; i <= 11; ++i)
        ASSERT_TRUE(sheet.PlaceLabel({{"A"}, {"B"}, {"C"}, {"D" + QString::number(i)}}));
    sheet.Finish();
    const RecordingCanvas& doc = fakes.printing.lastDocument();
    // Label 11 starts at 15120: its fourth line would end at 16040, past the
    // bottom, so it prints at the top of page 2, in its column.
    const RecordingCanvas::Item* d11 = exact(doc, "D11");
    ASSERT_NE(d11, nullptr);
    EXPECT_EQ(d11->page, 2);
    // The overflowing line starts at the very top of the page, not at the 720 twips where a
    // label's first line goes.
    EXPECT_EQ(d11->y, 0);
    EXPECT_EQ(d11->x, 720);
    EXPECT_EQ(exact(doc, "D10")->page, 1);
    // The overflow accounts for the only page break; finishing after label 11 adds none.
    EXPECT_EQ(doc.items(Kind::NewPage).size(), 1u);
}

// The spacing line is a single blank printed below a label's four lines. Twelve labels reach into
// the second column, which shows that the blank returns after the one left out.
TEST_F(LabelSheetTest, SpacingLineAfterEveryLabelButTheTenthOfAOneByFourColumn) {
    for (LabelKind kind : {LabelKind::OneByFour, LabelKind::OneByTwoFiveEighths}) {
        SCOPED_TRACE(int(kind));
        printLabels(kind, 12);
        const RecordingCanvas& doc = fakes.printing.lastDocument();
        std::vector<double> spacing;
        // Rounded so that the summed heights can be compared with whole numbers.
        for (const auto& i : doc.items(Kind::Text))
            if (i.text == " ")
                spacing.push_back(std::round(i.y));
        std::vector<double> expected;
        for (int n = 1; n <= 12; ++n) {
            if (kind == LabelKind::OneByFour && n == 10)
                continue;
            // The remainder restarts the height for each column: label 1 gives 720 + 0 + 920 =
            // 1640, label 10 gives 14600, and label 11 gives 1640 again.
            expected.push_back(720 + ((n - 1) % 10) * 1440 + 4 * 230);
        }
        EXPECT_EQ(spacing, expected);
    }
}

TEST_F(LabelSheetTest, EmptyLinesSetNoColumnAndASizedLineChangesTheSize) {
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    state.print.PrintFontSize = 12;
    LabelSheet sheet(ctx, LabelKind::OneByFour, "Labels");
    // The first line prints at size 10 and leaves size 12 for those after it. The empty third line
    // prints nothing but still takes up its height.
    ASSERT_TRUE(sheet.PlaceLabel({{"  ", 10, 12}, {"Amy Adams (AB)"}, {""}, {"City"}}));
    sheet.Finish();
    const auto texts = fakes.printing.lastDocument().items(Kind::Text);
    // The two blanks, the name, the city and the spacing line; the empty line leaves no item.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].fontSize, 10);
    EXPECT_EQ(texts[0].y, 720);
    EXPECT_EQ(texts[1].fontSize, 12);
    EXPECT_NEAR(texts[1].y, 720 + 230, 0.01); // the small line advances by its own height
    EXPECT_EQ(texts[2].text, "City");
    // One line of 230 at size 10, then the name and the empty line at 276 each: 720 + 230 + 552 =
    // 1502.
    EXPECT_NEAR(texts[2].y, 720 + 230 + 2 * 276, 0.01);
}

// Opening is put off until a label is placed, so finishing at once leaves nothing to print.
TEST_F(LabelSheetTest, AJobWithoutLabelsOpensNoDocument) {
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    LabelSheet sheet(ctx, LabelKind::OneByFour, "Labels");
    sheet.Finish();
    EXPECT_TRUE(fakes.printing.documents().empty());
}

// Answering No turns down the PDF offered in place of the printer. PlaceLabel then returns false,
// which tells the caller to stop placing labels.
TEST_F(LabelSheetTest, NoPrinterAndNoPdfStopsTheJob) {
    fakes.printing.setHasPrinter(false);
    fakes.dialogs.expectMessage("Printer Error", Answer::No);
    LabelSheet sheet(ctx, LabelKind::OneByFour, "Labels");
    EXPECT_FALSE(sheet.PlaceLabel({{"A"}}));
    EXPECT_TRUE(fakes.printing.documents().empty());
}

TEST_F(LabelSheetTest, PdfReadsBackInOrderWithTheColumnsAndPages) {
    fakes.printing.setHasPrinter(false);
    // A real file is needed here because an outside program, pdftotext, reads it back.
    fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    const QString pdf = out.filePath("labels.pdf");
    // Queued before printLabels adds the closing message, in the order the boxes appear.
    fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);
    printLabels(LabelKind::OneByFour, 21);
    ASSERT_TRUE(QFile::exists(pdf));

    auto run = [](const QStringList& args) {
        QProcess p;
        p.start("pdftotext", args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Row by row: label k of the left column beside label k + 10 of the right one.
    const QString text = run({"-layout", pdf, "-"});
    // The layout mode reads across the sheet, so the expected order is A1, A11, B1, B11 and so on,
    // then a form feed for the page end and label 21 by itself.
    QStringList order;
    for (int row = 1; row <= 10; ++row)
        for (const char* l : {"A", "B", "C", "D"})
            order << l + QString::number(row) << l + QString::number(row + 10);
    order << "\f";
    for (const char* l : {"A", "B", "C", "D"})
        order << l + QStringLiteral("21");
    // Each search starts where the last hit ended, so a word that is present but out of order
    // fails. The word boundaries keep "A1" from matching inside "A11".
    qsizetype at = 0;
    for (const QString& part : order) {
        const qsizetype found =
            part == "\f" ? text.indexOf(part, at)
                         : text.indexOf(QRegularExpression("\\b" + part + "\\b"), at);
        ASSERT_GE(found, 0) << part.toStdString() << "\n" << text.toStdString();
        at = found + part.size();
    }

    // Word boxes: page of each word and its top-left corner in points.
    const QString bbox = run({"-bbox", pdf, "-"});
    struct Box {
        int page;
        double x, y;
    };
    std::map<QString, Box> boxes;
    int page = 0;
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]+)</word>)re");
    // A page's opening tag comes before its words, so the counter already holds the right page
    // when a word is stored. No two labels share a word, so none overwrites another.
    for (const QString& l : bbox.split('\n')) {
        if (l.contains("<page "))
            ++page;
        const auto m = word.match(l);
        if (m.hasMatch())
            boxes[m.captured(3)] = {page, m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    // Indexing a map with a missing key would add a box of zeros, so the words are confirmed
    // first.
    ASSERT_TRUE(boxes.count("A1") && boxes.count("A11") && boxes.count("A20") &&
                boxes.count("A21"));
    // Label 11: one column right (5700 twips = 285 points) at label 1's height.
    EXPECT_EQ(boxes["A11"].page, 1);
    EXPECT_NEAR(boxes["A11"].x - boxes["A1"].x, 285, 1);
    EXPECT_NEAR(boxes["A11"].y, boxes["A1"].y, 0.5);
    // Twenty labels on page 1; label 21 on page 2 at label 1's place.
    EXPECT_EQ(boxes["A20"].page, 1);
    EXPECT_EQ(boxes["A21"].page, 2);
    EXPECT_NEAR(boxes["A21"].x, boxes["A1"].x, 0.5);
    EXPECT_NEAR(boxes["A21"].y, boxes["A1"].y, 0.5);
    EXPECT_EQ(page, 2);
}

// On a queue whose paper is Letter or A4 the page is that paper, and every
// label of both stocks lands on the same place of it: the stock's places are
// measured from the page's corner, whatever the paper around them.
TEST_F(LabelSheetTest, LabelsKeepTheStocksPlacesOnLetterAndOnA4) {
    QTemporaryDir out;
    const struct {
        const char* name;
        QPageSize::PageSizeId paper;
        QSizeF points;
    } papers[] = {{"Letter", QPageSize::Letter, {612, 792}}, {"A4", QPageSize::A4, {595, 842}}};
    for (LabelKind kind : {LabelKind::OneByFour, LabelKind::OneByTwoFiveEighths}) {
        // One label more than a page holds, 21 or 31, so that the second page is compared as well.
        const int labels = LabelsPerPage(kind) + 1;
        std::map<QString, std::map<QString, PdfWord>> placed; // by paper, by word
        for (const auto& paper : papers) {
            SCOPED_TRACE(paper.name);
            const QString pdf = out.filePath(QString("%1-%2.pdf").arg(int(kind)).arg(paper.name));
            // Declared before the sheet so that it outlives it. Only printing is swapped; the
            // dialogs still come from the fixture's fakes.
            platform::QtPrinting queue(
                platform::StandInQueue{"Office", QPageSize(paper.paper), pdf});
            platform::Services services = fakes.services();
            services.printing = &queue;
            AppContext onQueue{state, services};
            fakes.dialogs.expectMessage("Brelvano Ok . . .");
            LabelSheet sheet(onQueue, kind, "Labels");
            for (int i = 1; i <= labels; ++i) {
                const QString k = QString::number(i);
                ASSERT_TRUE(sheet.PlaceLabel({{"A" + k}, {"B" + k}}));
            }
            sheet.Finish();

            const QSizeF size = PdfPageSize(pdf);
            EXPECT_NEAR(size.width(), paper.points.width(), 0.5);
            EXPECT_NEAR(size.height(), paper.points.height(), 0.5);
            for (const PdfWord& word : PdfWords(pdf))
                placed[paper.name][word.text] = word;
            // Two different words a label, 42 or 62 in all; a lost word, or two read as one,
            // changes the count.
            ASSERT_EQ(placed[paper.name].size(), std::size_t(2 * labels));
        }
        // A label one inch below the last, the next column to the right.
        const PdfWord& first = placed["Letter"]["A1"];
        // One inch is 1440 twips, or 72 points.
        EXPECT_NEAR(placed["Letter"]["A2"].y - first.y, 72, 0.5);
        // Labels 1 and 11 head neighbouring columns. Dividing by 20 turns twips into points: 5700
        // becomes 285 for the one-by-four stock.
        EXPECT_NEAR(placed["Letter"]["A11"].x - first.x,
                    (ColumnBase(kind, 11) - ColumnBase(kind, 1)) / 20.0, 0.5);
        EXPECT_EQ(placed["Letter"]["A" + QString::number(labels)].page, 2);
        // The tolerance is tighter than above because the two papers are compared with each other,
        // not with a computed place.
        for (const auto& [text, letter] : placed["Letter"]) {
            SCOPED_TRACE(text.toStdString());
            const PdfWord& a4 = placed["A4"][text];
            EXPECT_EQ(a4.page, letter.page);
            EXPECT_NEAR(a4.x, letter.x, 0.1);
            EXPECT_NEAR(a4.y, letter.y, 0.1);
        }
    }
}

// A printed address reads back letter for letter, so a search of the PDF for
// the town finds it: the letters are not joined into ligatures.
TEST_F(LabelSheetTest, PdfTextHasNoLigatures) {
    // A face that joins "fi", "ff" and "ffi" unless told not to.
    const QString face = QStringLiteral("DejaVu Serif");
    // Another face put in its place might have no ligatures, and the test would then pass without
    // proving anything.
    if (!QFontDatabase::hasFamily(face))
        GTEST_SKIP() << "no " << face.toStdString() << " on this machine";
    state.print.PrintFontName = face;
    fakes.printing.setHasPrinter(false);
    fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    const QString pdf = out.filePath("label.pdf");
    fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .");
    {
        LabelSheet sheet(ctx, LabelKind::OneByFour, "Labels");
        // "Griffin" and "Office" contain "ffi" and "Springfield" contains "fi", the letters this
        // face would join.
        ASSERT_TRUE(sheet.PlaceLabel(
            {{""}, {"Amy Griffin"}, {"12 Office Way"}, {"Springfield IL  62701"}}));
        sheet.Finish();
    }
    fakes.dialogs.verifyAllUsed();
    const QString text = PdfText(pdf);
    for (const char* word : {"Griffin", "Office", "Springfield"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
    // The single characters for "ff", "fi" and "ffi"; one of them in the text would mean that
    // letters had been joined.
    for (char16_t ligature : {u'\uFB00', u'\uFB01', u'\uFB03'})
        EXPECT_FALSE(text.contains(QChar(ligature))) << text.toStdString();
}
