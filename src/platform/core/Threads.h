#pragma once

#include <functional>
#include <optional>
#include <thread>

namespace platform {

// Starting a thread can fail: a process limit or a low memory limit makes the
// system refuse it, and std::thread then throws. Callers that can do the work
// on their own thread instead start threads through here and get no thread
// back rather than an exception.
class Threads {
public:
    [[nodiscard]] static std::optional<std::thread> start(std::function<void()> work);
};

}  // namespace platform
