#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

// The one seedable random source of the engine. Headless runs seed it from
// --seed so that a run repeats exactly.
class Random {
public:
    static void seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform real in [min, max].
    static float range(float min, float max);
    // Uniform real in [0, 1].
    static float value();
    static glm::quat rotation();
    static glm::vec3 insideUnitSphere();
    static glm::vec2 insideUnitCircle();
};

}  // namespace platform
