#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Hands work from service threads (ad networks) to the game's main thread.
// Any thread may post; the owner drains on the main thread, once a frame,
// and the work runs there in the order it was posted. After close() posts
// are dropped, so a service that answers late never reaches a component
// that is gone.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs what was posted before this call (work posted while draining
    // waits for the next drain); returns how many ran.
    std::size_t drain();
    // Drops what is waiting and refuses later posts.
    void close();
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    bool closed_ = false;
};

}  // namespace platform
