#pragma once

#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace platform::physics {

// One ray-cast hit. The handles are weak: they read empty once the collider,
// body or object is removed.
struct RaycastHit {
    glm::vec3 point{0.0f};
    // Unit surface normal at point, facing the ray's origin side.
    glm::vec3 normal{0.0f};
    // From the ray's origin to point.
    float distance = 0.0f;
    Ref<Collider> collider;
    // The collider's object.
    ObjectRef object;
    // The body the collider is part of; empty for static and kinematic colliders.
    Ref<PhysicsBody> body;
};

}  // namespace platform::physics
