#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform::prefs {

// Keeps the write-ahead log of a store short without stalling its writer.
//
// It replaces the writer connection's automatic checkpoint with a commit hook:
// once the log has grown by `frameThreshold` frames since the last request,
// the hook wakes a thread that runs a passive checkpoint on its own
// connection. A passive checkpoint never waits for, or blocks, the writer, so
// its fsyncs stay off the writer's thread. The thread repeats the checkpoint
// every kRetryDelay until one reaches the end of the log; the writer's next
// commit then restarts the log from its beginning. During a long burst of
// writes the log grows instead, and is cut back after the burst.
//
// If the second connection cannot be opened or no thread can be started,
// the writer falls back to SQLite's own automatic checkpoint (logged).
class BackgroundCheckpointer {
public:
    static constexpr int kDefaultFrameThreshold = 1000;
    static constexpr std::chrono::milliseconds kRetryDelay{20};

    BackgroundCheckpointer(sqlite3* writer, const std::filesystem::path& file,
                           int frameThreshold = kDefaultFrameThreshold);
    // Stops and joins the thread and unhooks the writer; the writer connection
    // must still be open.
    ~BackgroundCheckpointer();
    BackgroundCheckpointer(const BackgroundCheckpointer&) = delete;
    BackgroundCheckpointer& operator=(const BackgroundCheckpointer&) = delete;

    // Checkpoints by the thread so far that copied the whole log.
    int completed() const { return completed_.load(std::memory_order_acquire); }

private:
    static int onCommit(void* self, sqlite3* db, const char* schema, int frames);
    void committed(int frames);
    void run();

    sqlite3* writer_;
    sqlite3* reader_ = nullptr;
    const int frameThreshold_;
    // Writer thread only (the commit hook runs inside the writer's step).
    int lastFrames_ = 0;
    int nextRequestAt_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    std::atomic<int> completed_{0};
    std::thread thread_;
};

}  // namespace platform::prefs
