#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Names one scene object slot of the engine's world. A slot is reused only
// with a new generation, so a stale handle never resolves to a newer object.
struct ObjectHandle {
    static constexpr std::uint32_t kInvalid = 0xffffffffu;

    std::uint32_t index = kInvalid;
    std::uint32_t generation = 0;

    bool isNull() const { return index == kInvalid; }
    std::uint64_t key() const { return (std::uint64_t{index} << 32) | generation; }
    bool operator==(const ObjectHandle&) const = default;
};

}  // namespace platform

template <>
struct std::hash<platform::ObjectHandle> {
    std::size_t operator()(const platform::ObjectHandle& h) const noexcept {
        return std::hash<std::uint64_t>{}(h.key());
    }
};
