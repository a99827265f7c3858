/*
 * Appends lines to a file from a worker thread and answers each through a future. Callers put a
 * line and its promise on a queue guarded by the mutex; the worker takes them in order, writes,
 * and fulfils the promise. If no thread could be started, the caller writes the line itself and
 * gets a future that is already answered.
 */
#include "platform/analytics/AnalyticsService.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform::analytics {

AnalyticsService::AnalyticsService(std::filesystem::path file) : path_(std::move(file)) {
    if (auto thread = Threads::start([this] { run(); })) {
        thread_ = std::move(*thread);
    } else {
        Log::error(
            "Analytics: no thread of its own could be started; events are written on the game's thread");
    }
}

AnalyticsService::~AnalyticsService() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A running worker closes the file itself when it ends, so only the threadless case closes it
    // here.
    if (thread_.joinable()) {
        thread_.join();
    } else if (file_) {
        std::fclose(file_);
    }
}

std::future<AnalyticsResult> AnalyticsService::append(std::string line) {
    Pending pending{std::move(line), {}};
    std::future<AnalyticsResult> result = pending.done.get_future();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            pending.done.set_value(AnalyticsResult::NotInitialized);
            return result;
        }
        // The mutex stays held during this write, so callers on different threads cannot mix their
        // lines or race on the file handle.
        if (!thread_.joinable()) {
            pending.done.set_value(write(pending.line));
            return result;
        }
        queue_.push_back(std::move(pending));
    }
    wake_.notify_all();
    return result;
}

AnalyticsResult AnalyticsService::write(const std::string& line) {
    // Opened on first need, and again after a failure: a folder that
    // appears or frees up later is written to then.
    if (!file_) file_ = std::fopen(path_.c_str(), "a");
    if (!file_) return AnalyticsResult::WriteFailed;
    // The flush is part of success: buffered text alone does not count, since the failure may only
    // show when it is handed to the system.
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                         std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (written) return AnalyticsResult::Ok;
    std::fclose(file_);
    file_ = nullptr;
    return AnalyticsResult::WriteFailed;
}

void AnalyticsService::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The test is on the queue, not the stop flag, so lines accepted before stopping are still
        // written and their futures answered.
        if (queue_.empty()) break;  // stopping, nothing left
        Pending pending = std::move(queue_.front());
        queue_.pop_front();
        // Released while writing, so a slow disk does not block callers adding lines.
        lock.unlock();
        pending.done.set_value(write(pending.line));
        lock.lock();
    }
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace platform::analytics
