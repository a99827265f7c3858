/*
 * Starts a thread and turns the std::system_error of a refused start into an empty optional.
 */
#include "platform/core/Threads.h"

#include <system_error>

namespace platform {

std::optional<std::thread> Threads::start(std::function<void()> work) {
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace platform
