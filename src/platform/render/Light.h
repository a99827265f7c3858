#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/RegistrySlot.h"

namespace platform::render {

// A directional light shining along its object's forward. The renderer lights
// the scene with the first enabled light (in enable order); the ambient part
// comes from RenderSettings. With shadows on (quality) it casts the shadows.
class Light : public ComponentOf<Light> {
public:
    const glm::vec3& color() const { return color_; }
    void setColor(const glm::vec3& color) { color_ = color; }
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
    // Shadow darkness 0 (none) to 1 (only ambient in shadow).
    float shadowStrength() const { return shadowStrength_; }
    void setShadowStrength(float s) { shadowStrength_ = glm::clamp(s, 0.0f, 1.0f); }

    // Unit world direction the light travels in.
    glm::vec3 direction() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    glm::vec3 color_{1.0f, 0.96f, 0.88f};
    float intensity_ = 1.0f;
    float shadowStrength_ = 0.6f;
    RegistrySlot slot_;
};

}  // namespace platform::render
