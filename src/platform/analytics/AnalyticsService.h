#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "platform/analytics/AnalyticsResult.h"

namespace platform::analytics {

// The local analytics service: a thread of its own that owns the events
// file and appends each line it is handed, flushed at once. When the system
// refuses the thread, lines are written on the caller's thread instead.
class AnalyticsService {
public:
    explicit AnalyticsService(std::filesystem::path file);
    // Writes what is waiting, then stops.
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Any thread. The future holds Ok once line and a newline are in the
    // file, WriteFailed when they could not be written.
    std::future<AnalyticsResult> append(std::string line);

private:
    struct Pending {
        std::string line;
        std::promise<AnalyticsResult> done;
    };
    void run();
    AnalyticsResult write(const std::string& line);

    const std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::analytics
