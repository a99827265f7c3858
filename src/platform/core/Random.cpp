#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 e(0x5eed);
    return e;
}

// Own mapping from raw bits rather than std::*_distribution, whose results
// differ between standard libraries: a seed must replay the same everywhere.
double unit() { return static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace

void Random::seed(std::uint64_t s) { engine().seed(s); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw unbiased.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = engine()();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit());
}

float Random::value() { return static_cast<float>(unit()); }

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::quat Random::rotation() {
    // Shoemake's uniform random unit quaternion.
    const float u1 = value(), u2 = value() * glm::two_pi<float>(), u3 = value() * glm::two_pi<float>();
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(glm::quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace platform
