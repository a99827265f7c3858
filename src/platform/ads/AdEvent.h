#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::ads {

// An event of an ad that the game subscribes handlers to. Every subscription
// adds one more handler (subscribing twice runs the handler twice). Raised on
// the network's thread; subscribing from another thread at the same time is
// safe, and handlers run outside the lock.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent& operator+=(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back(std::move(handler));
        return *this;
    }

    void raise(const Args&... args) const {
        std::vector<Handler> now;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            now = handlers_;
        }
        for (const Handler& h : now) h(args...);
    }

    std::size_t handlerCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace platform::ads
