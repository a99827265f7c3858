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

    // See Physics for the contract. Heightfields are walked cell by cell by
    // HeightfieldRay, which stops at the first face; a closest-hit ray then
    // only runs as far as that terrain hit. The rest of a long ray is cast as
    // overlapping segments, nearest first, each twice as long as the one
    // before, stopping at the first that hits: Bullet walks a whole ray
    // through its broadphase tree even after a hit, so a hit costs about
    // twice its distance rather than the full length.
    bool closest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 RaycastHit* out);
    std::vector<RaycastHit> all(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                int layerMask);

    // Straight down through the heightfields alone (see Physics::terrainBelow);
    // brings only the fields up to date, not the whole world.
    bool terrainBelow(const glm::vec3& from, float maxDrop, int layerMask, float& y);

    static constexpr float kFirstSegment = 50.0f;
    // Segments overlap by this, and the last one runs this far past the end,
    // so that a face right at a cut or at the end is not missed.
    static constexpr float kOverlap = 1e-3f;

private:
    WorldImpl& world_;
};

}  // namespace platform::physics
