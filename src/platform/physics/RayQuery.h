#pragma once

// Ray casts over the Bullet world; private to this folder.

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

namespace platform::physics {

struct WorldImpl;

class RayQuery {
public:
    explicit RayQuery(WorldImpl& world) : world_(world) {}

    // See Physics for the contract. Long closest-hit rays are cast as
    // overlapping segments, nearest first, stopping at the first that hits:
    // Bullet walks a whole ray even after a hit.
    bool closest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 RaycastHit* out);
    std::vector<RaycastHit> all(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                int layerMask);

    static constexpr float kSegment = 100.0f;
    // Segments overlap by this, and the last one runs this far past the end,
    // so that a face right at a cut or at the end is not missed.
    static constexpr float kOverlap = 1e-3f;

private:
    WorldImpl& world_;
};

}  // namespace platform::physics
