#include "core/data/postingjournal.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with one QApplication on the offscreen platform,
// so windows, printing and the clipboard work on a machine with no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Posting data is written only through a posting's journal.
    bv::WatchPostingWrites([](const QString& problem) { ADD_FAILURE() << problem.toStdString(); });
    return RUN_ALL_TESTS();
}
