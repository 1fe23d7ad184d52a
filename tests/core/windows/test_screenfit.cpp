/*
 * Tests how windows get their width: from the columns of a grid they hold, or from their own
 * caption. GridWindow builds the same small window around one of three grid kinds,
 * FitGridToColumns() is run on it, and the resulting widths are compared with the expected
 * outcome. The second test does the like for centreOnScreen() and captions. Everything is measured
 * on real windows, so the results depend on the font and screen in use.
 */
#include "core/windows/centring.h"
#include "core/windows/screenfit.h"
#include "platform/qt/gridcontrol.h"
#include "platform/titlewidth.h"
#include "support/wholeentries.h"

#include <QApplication>
#include <QScreen>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using namespace bv::test;

namespace {

// What fitting should do: leave the window as it is, widen it until all columns show, or stop at
// the screen's width and scroll the rest.
enum class Outcome { Kept, Widened, Screen };
enum class Kind { ReportView, GridControl, Table };

// A window 400 pixels wide holding one grid 20 pixels in from its left edge,
// placed there by the window or by a layout, with a heading and two rows whose
// longest text has `chars` letters.
struct GridWindow {
    // Owns the window, and through it the grid, which is its child; the plain pointer below must
    // not be deleted or used after the window is gone.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QAbstractItemView* grid = nullptr;

    GridWindow(Kind kind, bool inLayout, int chars) {
        const QString longest(chars, QLatin1Char('W'));
        if (kind == Kind::Table) {
            auto* t = new QTableWidget(2, 2, window.get());
            t->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Name")});
            t->verticalHeader()->hide();
            t->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
            t->setItem(0, 1, new QTableWidgetItem(longest));
            t->setItem(1, 0, new QTableWidgetItem(QStringLiteral("2")));
            t->setItem(1, 1, new QTableWidgetItem(QStringLiteral("Jo")));
            grid = t;
        } else if (kind == Kind::ReportView) {
            auto* t = new QTreeWidget(window.get());
            // Without this the first column would be indented for the expand marks, and its width
            // would no longer be that of its text.
            t->setRootIsDecorated(false);
            t->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Name")});
            t->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("1"), longest}));
            t->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("2"), QStringLiteral("Jo")}));
            grid = t;
        } else {
            auto* g = new platform::GridControl(window.get());
            g->setFixedCols(0);
            g->setCols(2);
            g->setTextMatrix(0, 0, QStringLiteral("No."));
            g->setTextMatrix(0, 1, QStringLiteral("Name"));
            // A tab parts the cells of a row, so the long text lands in the second column.
            g->addRow(QStringLiteral("1\t") + longest);
            g->addRow(QStringLiteral("2\tJo"));
            g->setColWidth(0, 900);
            g->setColWidth(1, 1500);
            grid = g;
        }
        window->resize(400, 300);
        if (inLayout) {
            auto* layout = new QVBoxLayout(window.get());
            // These margins give the grid the same place as the fixed geometry below: 400 - 20 -
            // 20 = 360 wide and 300 - 10 - 10 = 280 high.
            layout->setContentsMargins(20, 10, 20, 10);
            layout->addWidget(grid);
        } else {
            grid->setGeometry(20, 10, 360, 280);
        }
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // 200 is half the window's width, so it starts about mid-screen with equal room to widen
        // on both sides.
        window->move(screen.center().x() - 200, 100);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

} // namespace

// A grid widens for its columns before it scrolls sideways: its window widens
// about its centre, on the screen; with more than the screen holds, the window
// takes the screen's width and only the rest scrolls; a grid whose columns need
// less keeps its own width.
TEST(ScreenFit, AGridUsesTheRoomOfItsWindowAndScreenBeforeItScrolls) {
    // The letter count drives the outcome: 5 letters fit in 360 pixels, 60 need more than that but
    // less than the screen, and 200 need more than the screen. A much narrower or wider test
    // screen would upset these cases.
    const struct {
        const char* name;
        Kind kind;
        bool inLayout;
        int chars;
        Outcome outcome;
    } cases[] = {
        {"grid control, few letters", Kind::GridControl, false, 5, Outcome::Kept},
        {"grid control, placed", Kind::GridControl, false, 60, Outcome::Widened},
        {"grid control, in a layout", Kind::GridControl, true, 60, Outcome::Widened},
        {"grid control, past the screen", Kind::GridControl, false, 200, Outcome::Screen},
        {"report view, placed", Kind::ReportView, false, 60, Outcome::Widened},
        {"report view, past the screen", Kind::ReportView, true, 200, Outcome::Screen},
        {"table, placed", Kind::Table, false, 60, Outcome::Widened},
        {"table, past the screen", Kind::Table, false, 200, Outcome::Screen},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        GridWindow w(k.kind, k.inLayout, k.chars);
        // Read before fitting, as widening moves the left edge and the old centre could not be
        // worked out afterwards.
        const int centre = w.window->frameGeometry().center().x();
        FitGridToColumns(w.grid, 360);
        // Lets pending resize and layout events take effect, so that the sizes read below are the
        // final ones.
        QApplication::processEvents();
        const QRect screen = w.window->screen()->availableGeometry();
        const QRect frame = w.window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "+" << frame.width();
        EXPECT_EQ(w.grid->mapTo(w.window.get(), QPoint(0, 0)).x(), 20);
        switch (k.outcome) {
        case Outcome::Kept:
            EXPECT_EQ(w.window->width(), 400);
            EXPECT_EQ(w.grid->width(), 360);
            ExpectWholeColumns(w.grid, w.window.get());
            break;
        case Outcome::Widened:
            EXPECT_GT(w.window->width(), 400);
            // The 20 pixel margins on both sides must survive: a window widened to 700 would hold
            // a grid of 660.
            EXPECT_EQ(w.grid->width(), w.window->width() - 40);
            // One pixel of play, since halving an odd width rounds.
            EXPECT_NEAR(frame.center().x(), centre, 1);
            ExpectWholeColumns(w.grid, w.window.get());
            break;
        case Outcome::Screen:
            // The frame is compared, not the window's inner width, because the borders must fit on
            // the screen too.
            EXPECT_EQ(frame.width(), screen.width());
            EXPECT_EQ(w.grid->width(), w.window->width() - 40);
            // Even when the grid has to scroll, no column may cut its text; a scroll bar maximum
            // above 0 shows that part of the columns lies out of view.
            ExpectTextsFitColumns(w.grid);
            EXPECT_GT(w.grid->horizontalScrollBar()->maximum(), 0);
            break;
        }
    }
}

// A window centred on the screen is first made wide enough for its caption,
// never narrower than the width it was given; it stands centred, on the screen.
TEST(ScreenFit, ACentredWindowShowsItsCaptionWhole) {
    // The long caption needs more than 280 pixels, so that window grows; "Cards" fits in 280, and
    // 900 is already enough for the long one, so those two keep their width.
    const struct {
        const char* caption;
        int width;
        bool widened;
    } cases[] = {
        {"Global Posting Credit Card Payments", 280, true},
        {"Cards", 280, false},
        {"Global Posting Credit Card Payments", 900, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.caption);
        QWidget window;
        window.setWindowTitle(QString::fromLatin1(k.caption));
        window.resize(k.width, 280);
        centreOnScreen(&window);
        const int needed = platform::TitleWidth(window, window.windowTitle());
        // A widened window gets exactly the width its caption needs, no more.
        EXPECT_EQ(window.width(), k.widened ? needed : k.width);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_NEAR(window.frameGeometry().center().x(), screen.center().x(), 1);
        EXPECT_TRUE(screen.contains(window.frameGeometry()));
    }
}
