/*
 * Stores the capsule as non-negative lengths and an axis clamped to 0..2; a setter re-creates the
 * collider only when its value really changes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& centre)
    : radius_(std::abs(radius)), height_(std::abs(height)), direction_(std::clamp(direction, 0, 2)) {
    setCentre(centre);
}

void CapsuleCollider::setRadius(float radius) { setLength(radius_, radius); }

void CapsuleCollider::setHeight(float height) { setLength(height_, height); }

void CapsuleCollider::setDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

Bounds CapsuleCollider::localBounds() const {
    glm::vec3 e(radius_);
    // Radius 0.5 with height 2 reaches 1 along the axis; with height 0.6 it still reaches 0.5, the
    // sphere's radius.
    e[direction_] = std::max(radius_, height_ * 0.5f);
    return Bounds{centre(), e};
}

}  // namespace platform::physics
