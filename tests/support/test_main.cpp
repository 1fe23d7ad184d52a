#include "core/data/postingjournal.h"
#include "platform/qt/desktopkeys.h"
#include "support/syncorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every posting of every test, whatever its kind, has all it wrote on the
// disk before its journal is removed.
class SyncOrderWatch : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        log_ = std::make_unique<bv::FileEventLog>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        bv::test::SyncOrder order;
        for (const bv::FileEvent& e : log_->events())
            order.note(e);
        log_.reset();
        for (const QString& problem : order.problems())
            ADD_FAILURE() << problem.toStdString();
    }
    std::unique_ptr<bv::FileEventLog> log_;
};

} // namespace

// Every test program runs with one QApplication on the offscreen platform,
// so windows, printing and the clipboard work on a machine with no display.
// Its screen is the one the windows are made for: 1024 x 768 at 96 dots an inch.
int main(int argc, char** argv) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        platform = "offscreen";
    QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/bv-screen-XXXXXX.json"));
    if (platform == "offscreen" && screens.open()) {
        screens.write(R"({"synthesizedFonts": false, "windowFrameMargins": true, "screens": [
            {"name": "Screen", "x": 0, "y": 0, "width": 1024, "height": 768,
             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        platform += ":configfile=" + QFile::encodeName(screens.fileName());
    }
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    // The desktop's own keys, as the programs have them.
    bv::platform::UseDesktopKeys();
    ::testing::InitGoogleTest(&argc, argv);
    // Posting data is written only through a posting's journal.
    bv::WatchPostingWrites([](const QString& problem) { ADD_FAILURE() << problem.toStdString(); });
    ::testing::UnitTest::GetInstance()->listeners().Append(new SyncOrderWatch);
    return RUN_ALL_TESTS();
}
