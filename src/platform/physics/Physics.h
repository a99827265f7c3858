#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

namespace platform::physics {

// Queries on the physics world of the running engine (none: nothing is hit).
//
// Ray contract, for raycast and raycastAll alike:
//  - the ray runs from origin along direction (normalised here) for
//    maxDistance, capped at kMaxRayDistance; a zero direction, a length of 0
//    or less, or a non-finite input hit nothing;
//  - only colliders whose object's layer is in layerMask count, and never
//    triggers;
//  - a ray that starts inside a box, sphere, capsule or capsule mover does not
//    hit that collider, whichever way it points (it still hits others further
//    on): an eye inside its own body sees out of it; one that starts
//    outside hits it where it enters, however close to the surface it starts
//    (down to 0.1 mm);
//  - heightfields and meshes are hit on their front faces only;
//  - a surface lying exactly at maxDistance is hit.
// Queries see the colliders where they stood at the world's last sync:
// before every physics step, at the first query of each frame and of each
// physics step, and at syncTransforms().
class Physics {
public:
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = ~0;
    static constexpr float kMaxRayDistance = 100000.0f;

    // The nearest hit, into out; false (out untouched) when nothing is hit.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& out, int layerMask = kDefaultRaycastLayers);
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kMaxRayDistance, int layerMask = kDefaultRaycastLayers);
    // Every collider on the segment once (at its nearest hit), nearest first.
    static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kMaxRayDistance,
                                              int layerMask = kDefaultRaycastLayers);

    // The first heightfield surface straight below from, within maxDrop:
    // its height into y. Only heightfields (terrain) on layerMask count, so
    // it is a cheap way to keep something on the ground where the terrain is
    // all there is below it; false (y untouched) when no field lies there.
    static bool terrainBelow(const glm::vec3& from, float maxDrop, float& y, int layerMask = kAllLayers);

    // (0, -9.81, 0) unless set; applies to the running engine's world.
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    // Brings every collider and body to its object's current pose now.
    static void syncTransforms();
};

}  // namespace platform::physics
