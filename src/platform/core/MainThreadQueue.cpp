/*
 * Passes work between threads through one mutex-guarded vector.
 */
#include "platform/core/MainThreadQueue.h"

#include <utility>

namespace platform {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) work_.push_back(std::move(work));
}

std::size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole queue under the lock and runs it unlocked, so work may itself call
        // post().
        batch.swap(work_);
    }
    for (auto& w : batch) w();
    return batch.size();
}

void MainThreadQueue::close() {
    // Declared before the lock, so the dropped work is destroyed after the mutex is released.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    dropped.swap(work_);
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return work_.size();
}

}  // namespace platform
