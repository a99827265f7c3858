#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/RegistrySlot.h"

namespace platform::render {

// A polyline drawn as a flat unlit ribbon of the given width facing the
// camera. Points are in world space, or in the object's space when
// useWorldSpace is off. Alpha below 1 blends.
class LineRenderer : public ComponentOf<LineRenderer> {
public:
    const std::vector<glm::vec3>& points() const { return points_; }
    void setPoints(std::vector<glm::vec3> points) { points_ = std::move(points); }
    void setPosition(std::size_t index, const glm::vec3& point);
    std::size_t positionCount() const { return points_.size(); }
    // Resizes the point list (new points at the origin).
    void setPositionCount(std::size_t count) { points_.resize(count, glm::vec3(0.0f)); }

    float width() const { return width_; }
    void setWidth(float width) { width_ = width < 0.0f ? 0.0f : width; }
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& color) { color_ = color; }
    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool world) { worldSpace_ = world; }

    // Points in world space.
    std::vector<glm::vec3> worldPoints() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    std::vector<glm::vec3> points_;
    float width_ = 0.05f;
    glm::vec4 color_{1.0f, 0.2f, 0.2f, 1.0f};
    bool worldSpace_ = true;
    RegistrySlot slot_;
};

}  // namespace platform::render
