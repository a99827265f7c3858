#pragma once

#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"

namespace platform {

// What a contact hook is told about the other side of a trigger or collision.
struct Contact {
    ObjectRef other;  // the other collider's object
    ObjectRef self;   // this side's collider object (may be a child of the receiver)
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace platform
