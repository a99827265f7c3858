/*
 * Progress is clamped to 0..1 and then mapped by the formula of the chosen curve, with no state
 * kept between calls.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform::tween {

float ease(Easing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Easing::InOutQuad:
            // Both halves meet at the middle: 2 * 0.25 and 1 - 2 * 0.25 are each 0.5. InOutCubic
            // joins in the same way, at 4 * 0.125.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Easing::InCubic:
            return t * t * t;
        case Easing::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Easing::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Easing::InOutSine:
            return 0.5f - 0.5f * std::cos(glm::pi<float>() * t);
        case Easing::OutExpo:
            // The power alone would end at 1 - 2^-10, about 0.999, so the end is set to exactly 1.
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Easing::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            // At t = 0, u is -1 and the terms cancel: 1 - c3 + c1 = 0. The curve peaks near 1.1 at
            // about t = 0.58, then falls back to 1.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace platform::tween
