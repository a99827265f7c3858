/*
 * Connects a collider to the physics world and computes its world box. onEnable() finds or adds
 * the world and registers the collider, onDisable() and the destructor take it out, and the
 * setters funnel through shapeChanged(), which removes and adds it again. link_ holds the world
 * and the record that exists while the collider is in it.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

// link_ is left out on purpose: a copy has no record until its own onEnable() runs.
Collider::Collider(const Collider& other)
    : Component(other), trigger_(other.trigger_), centre_(other.centre_) {}

Collider::~Collider() {
    if (link_.record && link_.world) link_.world->impl().removeCollider(*this);
}

void Collider::onEnable() {
    link_.world = &engine().systemOrAdd<PhysicsWorld>();
    link_.world->impl().addCollider(*this);
}

void Collider::onDisable() {
    if (link_.world) link_.world->impl().removeCollider(*this);
}

void Collider::shapeChanged() {
    // Tests the enabled state, not the record, so an enabled collider that had no valid shape so
    // far can still enter the world here.
    if (!link_.world || !isActiveAndEnabled()) return;
    link_.world->impl().removeCollider(*this);
    link_.world->impl().addCollider(*this);
}

void Collider::setLength(float& field, float value) {
    value = std::abs(value);
    if (value == field) return;
    field = value;
    shapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setCentre(const glm::vec3& centre) {
    if (centre == centre_) return;
    centre_ = centre;
    shapeChanged();
}

PhysicsBody* Collider::attachedBody() const {
    return link_.record && link_.record->body ? link_.record->body->component : nullptr;
}

Bounds Collider::bounds() const {
    const Bounds local = localBounds();
    const glm::mat4 m = transform().localToWorldMatrix();
    // Starts inside out, so the first corner replaces both limits.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the signs: i = 5 gives (+, -, +). All eight corners are
        // needed, as rotation can make any of them the outermost; a unit cube turned 45 degrees
        // about Y grows from 0.5 to about 0.707 in X and Z.
        const glm::vec3 corner =
            local.centre +
            local.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
        const glm::vec3 w(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace platform::physics
