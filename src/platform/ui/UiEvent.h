#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform::ui {

// A list of handlers a widget calls in the order they were added. Copying a
// widget copies its handlers. A handler that adds listeners while the event
// runs does not see them called in that same run.
template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void addListener(Handler handler) { handlers_.push_back(std::move(handler)); }
    void removeAllListeners() { handlers_.clear(); }
    std::size_t listenerCount() const { return handlers_.size(); }

    void invoke(Args... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) {
            if (h) h(args...);
        }
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform::ui
