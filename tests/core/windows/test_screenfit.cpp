#include "core/windows/screenfit.h"
#include "platform/qt/gridcontrol.h"
#include "support/wholeentries.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using namespace bv::test;

namespace {

enum class Outcome { Kept, Widened, Screen };

// A window 400 pixels wide holding one grid 20 pixels in from its left edge,
// placed there by the window or by a layout, with a heading and two rows whose
// longest text has `chars` letters.
struct GridWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QAbstractItemView* grid = nullptr;

    GridWindow(bool tree, bool inLayout, int chars) {
        const QString longest(chars, QLatin1Char('W'));
        if (tree) {
            auto* t = new QTreeWidget(window.get());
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
            g->addRow(QStringLiteral("1\t") + longest);
            g->addRow(QStringLiteral("2\tJo"));
            g->setColWidth(0, 900);
            g->setColWidth(1, 1500);
            grid = g;
        }
        window->resize(400, 300);
        if (inLayout) {
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(20, 10, 20, 10);
            layout->addWidget(grid);
        } else {
            grid->setGeometry(20, 10, 360, 280);
        }
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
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
    const struct {
        const char* name;
        bool tree;
        bool inLayout;
        int chars;
        Outcome outcome;
    } cases[] = {
        {"grid control, few letters", false, false, 5, Outcome::Kept},
        {"grid control, placed", false, false, 60, Outcome::Widened},
        {"grid control, in a layout", false, true, 60, Outcome::Widened},
        {"grid control, past the screen", false, false, 200, Outcome::Screen},
        {"report view, placed", true, false, 60, Outcome::Widened},
        {"report view, past the screen", true, true, 200, Outcome::Screen},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        GridWindow w(k.tree, k.inLayout, k.chars);
        const int centre = w.window->frameGeometry().center().x();
        FitGridToColumns(w.grid, 360);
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
            EXPECT_EQ(w.grid->width(), w.window->width() - 40);
            EXPECT_NEAR(frame.center().x(), centre, 1);
            ExpectWholeColumns(w.grid, w.window.get());
            break;
        case Outcome::Screen:
            EXPECT_EQ(frame.width(), screen.width());
            EXPECT_EQ(w.grid->width(), w.window->width() - 40);
            ExpectTextsFitColumns(w.grid);
            EXPECT_GT(w.grid->horizontalScrollBar()->maximum(), 0);
            break;
        }
    }
}
