#include "core/data/postingjournal.h"
#include "support/syncorder.h"

#include <QApplication>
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
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Posting data is written only through a posting's journal.
    bv::WatchPostingWrites([](const QString& problem) { ADD_FAILURE() << problem.toStdString(); });
    ::testing::UnitTest::GetInstance()->listeners().Append(new SyncOrderWatch);
    return RUN_ALL_TESTS();
}
