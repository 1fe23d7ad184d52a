#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace bv::test {

// The file at path taken away and a named pipe put in its place: what a
// program that opens it blindly would wait on for good.
inline void PutPipeInPlaceOf(const QString& path) {
    ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// Nothing may wait on a named pipe: should an open of it hang, the watch
// opens the pipe itself after a while (which lets the open go on and meet the
// end at once), again until it is stopped, and the test fails.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path)
        : name_(QFile::encodeName(path)), thread_([this] { watch(); }) {}
    ~PipeWatch() { stop(); }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    // Whether anything waited on the pipe.
    bool stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        woken_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return waited_;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!woken_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) {
            waited_ = true;
            const int fd = ::open(name_.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ::close(fd);
            }
        }
    }
    QByteArray name_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::atomic<bool> waited_{false};
    std::thread thread_;
};

} // namespace bv::test
