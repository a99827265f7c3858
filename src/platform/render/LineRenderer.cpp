/*
 * Edits a line's points, converts them to world space and registers the line with RenderWorld
 * while enabled.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform::render {

void LineRenderer::setPosition(std::size_t index, const glm::vec3& point) {
    // Writing past the end fills the gap with origin points: index 3 in a one-point list leaves
    // points 1 and 2 at zero.
    if (index >= points_.size()) points_.resize(index + 1, glm::vec3(0.0f));
    points_[index] = point;
}

std::vector<glm::vec3> LineRenderer::worldPoints() const {
    if (worldSpace_) return points_;
    const glm::mat4 m = transform().localToWorldMatrix();
    std::vector<glm::vec3> out;
    out.reserve(points_.size());
    for (const glm::vec3& p : points_) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    return out;
}

void LineRenderer::onEnable() { engine().systemOrAdd<RenderWorld>().add(*this); }
void LineRenderer::onDisable() { engine().systemOrAdd<RenderWorld>().remove(*this); }

}  // namespace platform::render
