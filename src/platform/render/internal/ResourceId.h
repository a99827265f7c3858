#pragma once

#include <atomic>
#include <cstdint>

namespace platform::render {

// Ids of meshes, materials and textures: unique over the process (never 0),
// so that caches keyed by them never confuse two objects. Any thread.
inline std::uint64_t nextResourceId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

}  // namespace platform::render
