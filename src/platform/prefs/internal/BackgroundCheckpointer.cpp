#include "platform/prefs/internal/BackgroundCheckpointer.h"

#include <string>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform::prefs {

BackgroundCheckpointer::BackgroundCheckpointer(sqlite3* writer, const std::filesystem::path& file,
                                               int frameThreshold)
    : writer_(writer), frameThreshold_(frameThreshold), nextRequestAt_(frameThreshold) {
    const std::string name = file.string();
    int rc = sqlite3_open_v2(name.c_str(), &reader_, SQLITE_OPEN_READWRITE, nullptr);
    // Reading the journal mode makes this connection attach to the log; a
    // checkpoint on a connection that has not read the file does nothing.
    if (rc == SQLITE_OK) rc = sqlite3_exec(reader_, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(reader_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::error("Preference store " + name + ": no background checkpoint (" +
                   std::string(reader_ ? sqlite3_errmsg(reader_) : sqlite3_errstr(rc)) +
                   "), checkpointing on commit");
        sqlite3_close_v2(reader_);
        reader_ = nullptr;
        sqlite3_wal_autocheckpoint(writer_, frameThreshold_);
        return;
    }
    auto thread = Threads::start([this] { run(); });
    if (!thread) {
        Log::error("Preference store " + name +
                   ": no background checkpoint (no thread could be started), "
                   "checkpointing on commit");
        sqlite3_close_v2(reader_);
        reader_ = nullptr;
        sqlite3_wal_autocheckpoint(writer_, frameThreshold_);
        return;
    }
    thread_ = std::move(*thread);
    // Replaces the automatic checkpoint, which is itself a commit hook.
    sqlite3_wal_hook(writer_, &BackgroundCheckpointer::onCommit, this);
}

BackgroundCheckpointer::~BackgroundCheckpointer() {
    if (!reader_) return;
    sqlite3_wal_hook(writer_, nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(reader_);
}

int BackgroundCheckpointer::onCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<BackgroundCheckpointer*>(self)->committed(frames);
    return SQLITE_OK;
}

void BackgroundCheckpointer::committed(int frames) {
    // Fewer frames than last time: the log was restarted from its start.
    if (frames < lastFrames_) nextRequestAt_ = frameThreshold_;
    lastFrames_ = frames;
    if (frames < nextRequestAt_) return;
    // While writes keep coming the log cannot restart, so ask again only
    // after another threshold of growth rather than on every commit.
    nextRequestAt_ = frames + frameThreshold_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void BackgroundCheckpointer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    bool retry = false;
    bool failing = false;
    for (;;) {
        if (retry) {
            wake_.wait_for(lock, kRetryDelay, [this] { return stop_ || requested_; });
        } else {
            wake_.wait(lock, [this] { return stop_ || requested_; });
        }
        if (stop_) return;
        requested_ = false;
        lock.unlock();
        int logFrames = 0;
        int copiedFrames = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(reader_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
        // A page whose newest frame is past the frames a passive checkpoint
        // may copy (a commit was under way) is not copied at all; for a store
        // of a page or two that means nothing moved. Only a checkpoint that
        // reached the end of the log lets the writer restart it, so try again
        // shortly until one does.
        retry = rc != SQLITE_OK || copiedFrames < logFrames;
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !failing) {
            Log::error(std::string("Preference store background checkpoint failed: ") +
                       sqlite3_errmsg(reader_));
        }
        failing = rc != SQLITE_OK && rc != SQLITE_BUSY;
        if (!retry) completed_.fetch_add(1, std::memory_order_acq_rel);
        lock.lock();
    }
}

}  // namespace platform::prefs
