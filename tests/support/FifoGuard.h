#pragma once

// A FIFO for a reader that must never open one. Should the code under test block in open() on it, a
// writer opens it a few seconds later, which releases the reader: the test then fails instead of hanging.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoGuard {
public:
    explicit FifoGuard(const QString& path) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_) writer_ = std::thread([this] { Run(); });
    }
    ~FifoGuard() {
        done_ = true;
        if (writer_.joinable()) writer_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool Made() const { return made_; }
    // Someone held the FIFO open for reading.
    bool WasOpened() const { return opened_; }

private:
    void Run() {
        using namespace std::chrono_literals;
        constexpr auto kStep = 50ms;
        constexpr int kPatience = 60; // three seconds before the writer steps in
        for (int step = 0; !done_; ++step) {
            // Without a reader, a non-blocking open for writing fails, so nothing is released early.
            if (step >= kPatience) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) { // and again, for a reader that tries once more
                    opened_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(kStep);
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    std::thread writer_;
};
