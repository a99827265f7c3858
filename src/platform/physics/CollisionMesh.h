#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform::physics {

// A triangle soup in its collider's local space, three indices per
// triangle. A triangle's front face is the side its normal
// cross(b - a, c - a) points to (counter-clockwise seen from the front).
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    // At least one triangle, and every index names a vertex.
    bool valid() const {
        if (indices.size() < 3 || indices.size() % 3 != 0) return false;
        for (std::uint32_t i : indices) {
            if (i >= vertices.size()) return false;
        }
        return true;
    }
};

}  // namespace platform::physics
