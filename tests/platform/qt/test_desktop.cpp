/*
 * Tests the parts of the program that touch the desktop: opening links, waiting, the lock that
 * keeps a second copy from running, and the grid control. The fake shell and clock are checked
 * beside the real ones, so tests that rely on the fakes see the same rules. The lock and grid
 * tests depend on a running Qt event loop, because activation requests, clicks and key presses
 * arrive as events.
 */
#include "platform/qt/gridcontrol.h"
#include "platform/qt/singleinstance.h"
#include "platform/qt/systemservices.h"
#include "support/fakeservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using bv::platform::GridControl;
using bv::platform::SingleInstance;

TEST(QtShell, OpensOnlyWebLinks) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://www.example.com/classes", true},
        {"http://example.com", true},
        {"HTTP://EXAMPLE.COM/x?y=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(document.cookie)", false},
        {"ftp://example.com/file", false},
        {"mailto:office@example.com", false},
        {"http://", false},
        {"www.example.com", false},
        {"", false},
    };
    bv::platform::QtShell shell;
    bv::test::FakeShell fake;
    for (const Case& c : cases) {
        EXPECT_EQ(bv::platform::isWebLink(c.url), c.web) << c.url;
        EXPECT_EQ(fake.openUrl(c.url), c.web) << c.url;
        // The real shell is given refused addresses only; an accepted one would open a browser
        // during the test.
        if (!c.web) {
            EXPECT_FALSE(shell.openUrl(c.url)) << c.url; // refused before reaching the desktop
        }
    }
    // The fake records just the three accepted addresses.
    EXPECT_EQ(fake.urls().size(), 3);
}

TEST(SystemClock, WaitKeepsHandlingEvents) {
    bv::platform::SystemClock clock;
    bool fired = false;
    // This can fire only if wait() handles events while it waits; a plain sleep would leave fired
    // false.
    QTimer::singleShot(5, [&] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    clock.wait(60);
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_TRUE(fired);

    bv::test::FakeClock fake;
    const QDateTime start = fake.now();
    // The fake moves its own time forward by 1500 ms and adds that to its total.
    fake.wait(1500);
    EXPECT_EQ(fake.now(), start.addMSecs(1500));
    EXPECT_EQ(fake.totalWaited(), 1500);
}

// The lock file lives in the data folder; a copy that is refused learns who
// holds it and changes nothing in the file.
TEST(SingleInstance, SecondCopyIsRefusedAndBringsTheFirstForward) {
    using bv::platform::FolderLock;
    QTemporaryDir dir;
    // Held by pointer so that the first copy can be ended in the middle of the test.
    auto first = std::make_unique<SingleInstance>();
    ASSERT_EQ(first->tryLock(dir.path(), "BV81-S"), FolderLock::Result::Locked);
    // "/." names the same folder, so the copy that already holds the lock keeps it and is not
    // refused by itself.
    EXPECT_EQ(first->tryLock(dir.path() + "/.", "BV81-S"), FolderLock::Result::Locked); // kept
    int activations = 0;
    QObject::connect(first.get(), &SingleInstance::activationRequested, [&] { ++activations; });
    QFile lockFile(QDir(dir.path()).filePath("BV81-S.lock"));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    const QByteArray written = lockFile.readAll();
    // The file starts with the program's name and then the process number, each on its own line.
    // The refused copy reads its holder from these.
    EXPECT_TRUE(written.startsWith("BV81-S\n" + QByteArray::number(QCoreApplication::applicationPid()) +
                                   "\n"))
        << written.toStdString();

    SingleInstance second;
    EXPECT_EQ(second.tryLock(dir.path(), "BV81-S"), FolderLock::Result::Held);
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(second.lock().holder().program, "BV81-S");
    // Both copies live in this test process, so the holder's number is our own.
    EXPECT_EQ(second.lock().holder().process, QCoreApplication::applicationPid());
    EXPECT_TRUE(second.notifyRunning());
    QElapsedTimer timer;
    timer.start();
    // The request arrives through the event loop, so events are handled until it does, for at most
    // 5 seconds.
    while (activations == 0 && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(activations, 1);
    lockFile.seek(0);
    EXPECT_EQ(lockFile.readAll(), written);

    // The other program has a lock of its own.
    SingleInstance names;
    EXPECT_EQ(names.tryLock(dir.path(), "BV81-N"), FolderLock::Result::Locked);

    // Once the first copy is gone the next one runs, over the file it left.
    first.reset();
    // The file stays behind when its holder ends, so its presence alone does not mean that the
    // lock is held.
    EXPECT_TRUE(QFileInfo::exists(lockFile.fileName()));
    SingleInstance third;
    EXPECT_EQ(third.tryLock(dir.path(), "BV81-S"), FolderLock::Result::Locked);
}

TEST(GridControl, ReportViewSortsByTheClickedHeading) {
    GridControl grid;
    // Without fixed columns, column 0 is an ordinary column that can be selected and sorted.
    grid.setFixedCols(0);
    grid.setCols(2);
    grid.setTextMatrix(0, 0, "No.");
    grid.setTextMatrix(0, 1, "Name");
    for (const char* row : {"9\tbaker", "10\tAdams", "2\tcole", "10\tBlake"})
        grid.addRow(QString::fromLatin1(row));
    EXPECT_TRUE(grid.item(1, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(grid.isFixed(1, 0));
    EXPECT_TRUE(grid.isFixed(0, 1));

    QList<int> clicked;
    QObject::connect(&grid, &GridControl::headingClicked, [&](int c) { clicked << c; });
    grid.show();
    // The click position is taken from the laid-out cell, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(0, 1)).center());
    EXPECT_EQ(clicked, QList<int>{1});

    auto column = [&](int c) {
        QStringList out;
        for (int r = 1; r < grid.rows(); ++r)
            out << grid.textMatrix(r, c);
        return out;
    };
    grid.sortRows(1); // by text, without regard to case
    EXPECT_EQ(column(1), QStringList({"Adams", "baker", "Blake", "cole"}));
    // Sorts as text, so "10" comes before "2" and "9". Adams and Blake both have "10" and stay in
    // the order the sort by name gave them.
    grid.sortRows(0); // "10" before "9"; equal texts keep their order
    EXPECT_EQ(column(0), QStringList({"10", "10", "2", "9"}));
    EXPECT_EQ(column(1), QStringList({"Adams", "Blake", "cole", "baker"}));
    EXPECT_EQ(grid.textMatrix(0, 0), "No.");
}

TEST(GridControl, FixedRowAndColumnAndCellText) {
    GridControl grid;
    grid.setCols(4);
    grid.setTextMatrix(0, 1, "09/03");
    // Tabs separate the cells, starting at column 0. Cells that a row does not fill read as empty
    // text.
    grid.addRow("Dancer, Ann           12\tP\tA");
    grid.addRow();
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(1, 0), "Dancer, Ann           12");
    EXPECT_EQ(grid.textMatrix(1, 2), "A");
    EXPECT_EQ(grid.textMatrix(2, 3), "");
    EXPECT_EQ(grid.textMatrix(0, 1), "09/03");

    for (int c = 0; c < grid.cols(); ++c) {
        EXPECT_FALSE(grid.item(0, c)->flags() & Qt::ItemIsSelectable) << c;
    }
    for (int r = 0; r < grid.rows(); ++r) {
        EXPECT_FALSE(grid.item(r, 0)->flags() & Qt::ItemIsSelectable) << r;
    }

    grid.setColWidth(0, 3000);
    grid.setColWidth(1, 700);
    EXPECT_EQ(grid.colWidth(0), 3000);
    // A set width may come back slightly rounded, so up to 15 units of difference are allowed.
    EXPECT_NEAR(grid.colWidth(1), 700, 15);

    QStringList events;
    QObject::connect(&grid, &GridControl::leaveCell,
                     [&](int r, int c) { events << QString("leave %1,%2").arg(r).arg(c); });
    QObject::connect(&grid, &GridControl::enterCell,
                     [&](int r, int c) { events << QString("enter %1,%2").arg(r).arg(c); });
    // No cell was current before, so the first move reports an enter without a leave. The next
    // move reports the leave before the enter.
    grid.setCurrentCell(1, 1);
    grid.setText("AP");
    grid.setCurrentCell(2, 1);
    EXPECT_EQ(grid.textMatrix(1, 1), "AP");
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(events, (QStringList{"enter 1,1", "leave 1,1", "enter 2,1"}));

    // A key the window takes for itself does not move the grid.
    bool take = true;
    // The signal comes before the grid acts on the key, so a handler that accepts the event stops
    // the move.
    QObject::connect(&grid, &GridControl::keyPress, [&](QKeyEvent* e) {
        if (take) {
            e->accept();
        }
    });
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &up);
    EXPECT_EQ(grid.row(), 2);
    take = false;
    // A new event is used because the first one is already marked as accepted.
    QKeyEvent up2(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &up2);
    EXPECT_EQ(grid.row(), 1);
}
