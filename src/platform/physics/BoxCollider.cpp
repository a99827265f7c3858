/*
 * Keeps the box's lengths non-negative and reports half of them as extents: size (2, -4, 6) is
 * stored as (2, 4, 6) and reaches 1, 2 and 3 from the centre.
 */
#include "platform/physics/BoxCollider.h"

namespace platform::physics {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& centre) : size_(glm::abs(size)) {
    setCentre(centre);
}

void BoxCollider::setSize(const glm::vec3& size) {
    const glm::vec3 s = glm::abs(size);
    if (s == size_) return;
    size_ = s;
    shapeChanged();
}

Bounds BoxCollider::localBounds() const { return Bounds{centre(), size_ * 0.5f}; }

}  // namespace platform::physics
