/*
 * Moves an upright capsule on request: move() hands the centre's world position and the
 * displacement to CapsuleSweep, shifts the object by the outcome and keeps grounded state, flags
 * and velocity for the getters. Of the setters here, radius and height re-create the collider when
 * changed; the others just clamp and store.
 */
#include "platform/physics/CapsuleMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/CapsuleSweep.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

void CapsuleMover::setRadius(float radius) { setLength(radius_, radius); }

void CapsuleMover::setHeight(float height) { setLength(height_, height); }

void CapsuleMover::setStepOffset(float offset) { stepOffset_ = std::max(0.0f, offset); }
void CapsuleMover::setSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f); }
void CapsuleMover::setSkinWidth(float width) { skinWidth_ = std::max(0.0001f, width); }
void CapsuleMover::setMinMoveDistance(float distance) { minMoveDistance_ = std::max(0.0f, distance); }

std::uint8_t CapsuleMover::move(const glm::vec3& displacement) {
    PhysicsWorld* w = world();
    ColliderRecord* r = worldRecord();
    if (!w || !r) return kMoverNone;
    // The negated comparison also catches a NaN length and isfinite an infinite one; flags,
    // grounded state and velocity then stay those of the last completed move.
    if (!(glm::length(displacement) >= minMoveDistance_) || !std::isfinite(glm::length(displacement))) {
        return flags_;
    }
    WorldImpl& impl = w->impl();
    impl.syncIfStale();
    Transform& t = transform();
    const glm::vec3 objectStart = t.position();
    const glm::vec3 start = t.transformPoint(centre());
    const CapsuleSweep::Result result = CapsuleSweep(impl, *r, *this).move(start, displacement);
    // Applies the centre's shift, not its position, so the offset between origin and centre
    // survives.
    t.setPosition(objectStart + (result.centre - start));
    // Records the version this setPosition produced, because the world re-reads a pose only when
    // the version differs.
    r->version = t.version();
    grounded_ = result.grounded;
    flags_ = result.flags;
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? (result.centre - start) / dt : glm::vec3(0.0f);
    return flags_;
}

Bounds CapsuleMover::localBounds() const {
    return Bounds{centre(), glm::vec3(radius_, std::max(radius_, height_ * 0.5f), radius_)};
}

}  // namespace platform::physics
