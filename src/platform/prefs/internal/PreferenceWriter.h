#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PreferenceFile.h"

namespace platform::prefs {

// The store's own thread: it takes the changes the game makes, in order, and
// writes them to the file, so that the game's thread never waits on the disk
// (a slow disk, a lock held by another program).
//
// Healthy, each change is its own committed transaction, written as soon as
// it is queued. When a write fails (disk full, file read-only, locked) the
// change is kept, the failure is logged once (later ones are counted), and
// saving is tried again with every new change and on a timer (kFirstRetry,
// doubling up to kLastRetry); the first success logs that progress is saved
// again. Every kWatchInterval, and before each write, it checks that the
// file at the path is still the one it writes: a store deleted or replaced
// while the game runs is written anew, whole, from the values it mirrors.
//
// When no thread can be started the writes happen on the caller's thread
// instead (logged once).
class PreferenceWriter {
public:
    static constexpr std::chrono::milliseconds kFirstRetry{500};
    static constexpr std::chrono::milliseconds kLastRetry{5000};
    static constexpr std::chrono::milliseconds kWatchInterval{2000};

    // `values`: what the file holds; `readOnlyReason`: why it cannot be
    // written yet, when it was opened for reading only.
    PreferenceWriter(std::unique_ptr<PreferenceFile> file, PrefValues values,
                     const std::string& readOnlyReason);
    // Writes what is queued (one more attempt when failing), then stops; a
    // loss is logged.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter&) = delete;
    PreferenceWriter& operator=(const PreferenceWriter&) = delete;

    void enqueue(std::string key, PrefValue value);
    // Waits until every change queued so far is in the file, or was tried
    // and failed, or the budget is spent. True when all are in the file.
    [[nodiscard]] bool flush(std::chrono::milliseconds budget);
    // Flushes, then runs a passive checkpoint on the writer's thread.
    void checkpoint(std::chrono::milliseconds budget);
    // Why changes cannot be saved at the moment; nothing while saving works.
    [[nodiscard]] std::optional<std::string> problem() const;
    int backgroundCheckpoints() const;
    const std::filesystem::path& path() const { return path_; }

private:
    void run();
    // Takes the queue, works on it without the mutex, publishes the outcome.
    void round(std::unique_lock<std::mutex>& lock, bool last);
    // Writer's side: everything done with one batch of changes.
    void work(const std::vector<PrefChange>& batch, bool checkpoint, bool last);
    // Opens the file anew; why it cannot be written, or "".
    [[nodiscard]] std::string reopen();
    void replaceFile(std::unique_ptr<PreferenceFile> file);
    // Records the outcome of an attempt: "" for success, else the reason.
    void settle(const std::string& failure);

    const std::filesystem::path path_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::vector<PrefChange> queue_;
    std::uint64_t queued_ = 0;  // changes ever queued
    std::uint64_t saved_ = 0;   // of these, the first saved_ are in the file
    std::uint64_t tried_ = 0;   // the first tried_ had at least one attempt
    std::uint64_t checkpointsAsked_ = 0;
    std::uint64_t checkpointsDone_ = 0;
    std::string problem_;
    bool stop_ = false;
    std::optional<std::thread> thread_;

    // Guards the file pointer against readers of its counters.
    mutable std::mutex fileMutex_;
    int checkpointsOfEarlierFiles_ = 0;

    // Writer's side.
    std::unique_ptr<PreferenceFile> file_;
    PrefValues mirror_;        // what the file is to hold
    PrefValues pending_;       // changes not yet in the file
    bool rewriteAll_ = false;  // the file may lack anything: write the whole mirror
    std::string reason_;       // of the failure under way, empty while healthy
    std::uint64_t failedAttempts_ = 0;
    std::chrono::milliseconds retryDelay_ = kFirstRetry;
    std::chrono::steady_clock::time_point nextRetry_{};
    std::chrono::steady_clock::time_point nextWatch_{};
};

}  // namespace platform::prefs
