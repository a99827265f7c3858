#pragma once

#include <cstdint>

namespace scenes {

// The hunt world's own random source (splitmix64): the world is a pure
// function of its seed, built off the main thread, so it never draws from the
// engine's shared source and never changes the game's random sequence.
class WorldRandom {
public:
    explicit WorldRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float value() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }
    // Uniform in [lo, hi); lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo));
    }
    // An independent stream for one part of the world, so that changing how
    // many numbers one part draws leaves the others as they were.
    WorldRandom fork(std::uint64_t salt) const {
        return WorldRandom(state_ ^ (salt * 0xD1B54A32D192ED03ull));
    }

private:
    std::uint64_t state_;
};

}  // namespace scenes
