#pragma once

#include <glm/glm.hpp>

namespace platform::physics {

// An axis-aligned box in world space: centre and half sizes.
struct Bounds {
    glm::vec3 centre{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return centre - extents; }
    glm::vec3 max() const { return centre + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - centre);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace platform::physics
