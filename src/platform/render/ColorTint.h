#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform::render {

// Full-screen colour tint of the camera on the same object, applied to that
// camera's viewport after it has drawn (later cameras draw over it untinted)
// while the component is enabled. Multiply scales every colour by
// mix(white, color, strength); Blend moves it toward color by strength.
// Thermal grades the view as a heat sensor would show it: each pixel's
// warmth (the Material::heat of the opaque surface there, and a little of
// its brightness; the sky reads coldest) is mapped onto a cold-to-hot scale
// that grows brighter with warmth (black, indigo, purple, red, orange,
// yellow, white), times color, over faint scan lines; strength mixes the
// graded picture with the plain one.
enum class TintMode { Multiply, Blend, Thermal };

class ColorTint : public ComponentOf<ColorTint> {
public:
    ColorTint() = default;
    ColorTint(const glm::vec3& color, float strength, TintMode mode = TintMode::Multiply)
        : color_(color), strength_(glm::clamp(strength, 0.0f, 1.0f)), mode_(mode) {}

    const glm::vec3& color() const { return color_; }
    void setColor(const glm::vec3& color) { color_ = color; }
    float strength() const { return strength_; }
    void setStrength(float s) { strength_ = glm::clamp(s, 0.0f, 1.0f); }
    TintMode mode() const { return mode_; }
    void setMode(TintMode mode) { mode_ = mode; }

private:
    glm::vec3 color_{0.55f, 0.75f, 1.0f};
    float strength_ = 1.0f;
    TintMode mode_ = TintMode::Multiply;
};

}  // namespace platform::render
