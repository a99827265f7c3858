/*
 * Saves queued changes in rounds, normally on a thread of its own. enqueue() appends under mutex_;
 * run() sleeps until there is work or a timer is due; round() takes the whole queue, lets work()
 * use the disk with mutex_ released, then publishes the counters and problem_ that flush() and
 * checkpoint() wait on. Changes that failed stay in pending_, while mirror_ holds the full
 * contents for filling a new file. Without a thread the callers run round() themselves.
 */
#include "platform/prefs/internal/PreferenceWriter.h"

#include <algorithm>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform::prefs {

// path_ must be initialised before file_, which empties the pointer it reads; the order of the
// members' declarations decides that, not this list.
PreferenceWriter::PreferenceWriter(std::unique_ptr<PreferenceFile> file, PrefValues values,
                                   const std::string& readOnlyReason)
    : path_(file->path()), file_(std::move(file)), mirror_(std::move(values)) {
    const auto now = std::chrono::steady_clock::now();
    nextWatch_ = now + kWatchInterval;
    if (!readOnlyReason.empty()) settle(readOnlyReason);
    // problem_ is the copy of reason_ that other threads read under mutex_; set here, a read-only
    // file is reported before the first round.
    problem_ = reason_;
    thread_ = Threads::start([this] { run(); });
    if (!thread_) {
        Log::error("Preference store " + path_.string() +
                   ": no thread of its own could be started; saving on the game's thread");
    }
}

PreferenceWriter::~PreferenceWriter() {
    if (thread_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_->join();
    } else {
        std::unique_lock<std::mutex> lock(mutex_);
        round(lock, true);
    }
    if (reason_.empty()) return;
    // Counted by key, not by write: three failed writes to one key are one lost value.
    const std::size_t lost = rewriteAll_ ? mirror_.size() : pending_.size();
    if (lost > 0) {
        Log::error("Progress could not be saved to " + path_.string() + ": " + reason_ + "; " +
                   (lost == 1 ? std::string("1 value of this session is")
                              : std::to_string(lost) + " values of this session are") +
                   " not in it");
    }
}

void PreferenceWriter::enqueue(std::string key, PrefValue value) {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.emplace_back(std::move(key), std::move(value));
    ++queued_;
    if (!thread_) {
        round(lock, false);
        return;
    }
    lock.unlock();
    wake_.notify_one();
}

bool PreferenceWriter::flush(std::chrono::milliseconds budget) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Later writes do not prolong the wait. With queued_ at 7 it ends when saved_ reaches 7, or
    // when tried_ has reached 7 and a problem is known, which gives false before the budget is
    // used up.
    const std::uint64_t target = queued_;
    if (!thread_ && saved_ < target) round(lock, false);
    settled_.wait_for(lock, budget,
                      [&] { return saved_ >= target || (tried_ >= target && !problem_.empty()); });
    return saved_ >= target;
}

void PreferenceWriter::checkpoint(std::chrono::milliseconds budget) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t asked = ++checkpointsAsked_;
    if (!thread_) {
        round(lock, false);
        return;
    }
    wake_.notify_one();
    settled_.wait_for(lock, budget, [&] { return checkpointsDone_ >= asked; });
}

std::optional<std::string> PreferenceWriter::problem() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_.empty() ? std::nullopt : std::optional<std::string>(problem_);
}

int PreferenceWriter::backgroundCheckpoints() const {
    // Not mutex_: work() swaps file_ while that one is released, so replaceFile() and this reader
    // share fileMutex_.
    std::lock_guard<std::mutex> lock(fileMutex_);
    return checkpointsOfEarlierFiles_ + (file_ ? file_->backgroundCheckpoints() : 0);
}

void PreferenceWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const auto until = reason_.empty() ? nextWatch_ : std::min(nextRetry_, nextWatch_);
        // The condition is tested before sleeping, so a change or stop that arrived during the
        // last round is not missed.
        wake_.wait_until(lock, until,
                         [&] { return stop_ || !queue_.empty() || checkpointsAsked_ > checkpointsDone_; });
        const bool last = stop_;
        round(lock, last);
        if (last) return;
    }
}

void PreferenceWriter::round(std::unique_lock<std::mutex>& lock, bool last) {
    std::vector<PrefChange> batch;
    batch.swap(queue_);
    // Read under the same lock as the swap, so it covers just this batch. If queued_ is 3 here and
    // two writes arrive during work(), tried_ becomes 3, and a flush() waiting for 5 needs another
    // round.
    const std::uint64_t end = queued_;
    const std::uint64_t checkpoints = checkpointsAsked_;
    const bool checkpoint = checkpoints > checkpointsDone_;
    lock.unlock();
    work(batch, checkpoint, last);
    lock.lock();
    tried_ = std::max(tried_, end);
    if (pending_.empty() && !rewriteAll_ && reason_.empty()) saved_ = tried_;
    checkpointsDone_ = std::max(checkpointsDone_, checkpoints);
    problem_ = reason_;
    settled_.notify_all();
}

void PreferenceWriter::work(const std::vector<PrefChange>& batch, bool checkpoint, bool last) {
    const auto now = std::chrono::steady_clock::now();
    if (file_ && !file_->stillAtPath()) {
        Log::error("Preference store " + path_.string() + " was removed while the game ran; writing it anew");
        replaceFile(nullptr);
        rewriteAll_ = true;
    }
    // Done before any attempt to write: a full rewrite takes mirror_ alone, so the batch must
    // already be in it.
    for (const PrefChange& change : batch) mirror_.insert_or_assign(change.first, change.second);
    nextWatch_ = now + kWatchInterval;
    // While failing, an attempt is made for new changes, on the timer and at the end.
    const bool attempt = reason_.empty() || !batch.empty() || last || now >= nextRetry_;
    // No change is dropped here, since a batch that is not empty forces an attempt.
    if (!attempt) return;

    std::string failure;
    if (!file_ || !file_->writable()) failure = reopen();
    if (!file_ || !file_->writable()) {
        for (const PrefChange& change : batch) pending_.insert_or_assign(change.first, change.second);
        settle(failure);
        return;
    }
    int rc = SQLITE_OK;
    if (rewriteAll_ || !pending_.empty()) {
        // After a failure or a new file: what is missing, in one transaction.
        for (const PrefChange& change : batch) pending_.insert_or_assign(change.first, change.second);
        // Either map holds only the newest value of a key, so the order of writing does not
        // matter.
        const PrefValues& missing = rewriteAll_ ? mirror_ : pending_;
        rc = file_->write(std::vector<PrefChange>(missing.begin(), missing.end()));
        if (rc == SQLITE_OK) {
            pending_.clear();
            rewriteAll_ = false;
        }
    } else {
        // Healthy: every change its own transaction, in order.
        for (std::size_t i = 0; i < batch.size(); ++i) {
            rc = file_->write({batch[i]});
            if (rc == SQLITE_OK) continue;
            // Earlier changes are already committed. If the third of five fails, the last three
            // wait in pending_, a later value replacing an earlier one of the same key.
            for (std::size_t j = i; j < batch.size(); ++j)
                pending_.insert_or_assign(batch[j].first, batch[j].second);
            break;
        }
    }
    settle(rc == SQLITE_OK ? std::string() : PreferenceFile::reasonOf(rc));
    if (checkpoint) file_->checkpoint();
}

std::string PreferenceWriter::reopen() {
    replaceFile(nullptr);
    std::string why;
    auto opened = PreferenceFile::open(path_, &why);
    if (!opened) return "the file " + why;
    // Whatever the file holds now, the whole mirror goes in once it takes writes.
    rewriteAll_ = true;
    std::string readOnly = opened->readOnlyReason;
    replaceFile(std::move(opened->file));
    return readOnly;
}

void PreferenceWriter::replaceFile(std::unique_ptr<PreferenceFile> file) {
    std::lock_guard<std::mutex> lock(fileMutex_);
    // Added up before the old file goes, so the total never falls when a file is replaced.
    if (file_) checkpointsOfEarlierFiles_ += file_->backgroundCheckpoints();
    file_ = std::move(file);
}

void PreferenceWriter::settle(const std::string& failure) {
    if (failure.empty()) {
        if (!reason_.empty()) {
            Log::info("Progress is saved again to " + path_.string() + " (" +
                      std::to_string(failedAttempts_) + " attempts had failed)");
        }
        reason_.clear();
        failedAttempts_ = 0;
        retryDelay_ = kFirstRetry;
        return;
    }
    // Said once; later failures are only counted.
    if (reason_.empty()) {
        Log::error("Progress cannot be saved to " + path_.string() + ": " + failure +
                   "; the game plays on and keeps trying");
    }
    reason_ = failure;
    ++failedAttempts_;
    // Uses the delay before doubling it: after a success, failures in a row wait 1, 2, then 4
    // times kFirstRetry, up to kLastRetry. Attempts made for new changes lengthen it too.
    nextRetry_ = std::chrono::steady_clock::now() + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLastRetry);
}

}  // namespace platform::prefs
