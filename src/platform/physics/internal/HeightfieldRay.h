#pragma once

// Ray against a heightfield, walking its cells from the ray's origin and
// stopping at the first front face met; private to this folder. Bullet's own
// heightfield ray walks every cell of the ray even after a hit.

#include <glm/glm.hpp>

#include "platform/physics/HeightfieldData.h"

namespace platform::physics {

class HeightfieldRay {
public:
    // toLocal maps world space to the field's local space (samples at
    // (column * spacing, height, row * spacing)).
    HeightfieldRay(const HeightfieldData& field, float minHeight, float maxHeight, const glm::mat4& toLocal)
        : field_(field), minHeight_(minHeight), maxHeight_(maxHeight), toLocal_(toLocal) {}

    // Nearest front-face hit of the ray (unit dir) within [0, maxDistance]:
    // distance and unit world normal.
    bool cast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
              glm::vec3& normal) const;

private:
    float height(int column, int row) const {
        return field_.heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(field_.columns) +
                              static_cast<std::size_t>(column)];
    }
    // Both triangles of a cell; nearest front-face hit in [t0, t1].
    bool cell(int c, int r, const glm::vec3& o, const glm::vec3& d, float t0, float t1, float& t,
              glm::vec3& n) const;

    const HeightfieldData& field_;
    float minHeight_;
    float maxHeight_;
    const glm::mat4& toLocal_;
};

}  // namespace platform::physics
