/*
 * Holds a sphere's radius and derives its world and local bounds from it.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform::physics {

SphereCollider::SphereCollider(float radius, const glm::vec3& centre) : radius_(std::abs(radius)) {
    setCentre(centre);
}

void SphereCollider::setRadius(float radius) { setLength(radius_, radius); }

Bounds SphereCollider::bounds() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    // Scale signs are dropped first, so radius 0.5 under scale (1, -3, 2) gives 1.5.
    const float r = radius_ * std::max({s.x, s.y, s.z});
    return Bounds{transform().transformPoint(centre()), glm::vec3(r)};
}

Bounds SphereCollider::localBounds() const { return Bounds{centre(), glm::vec3(radius_)}; }

}  // namespace platform::physics
