#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::physics {
class CapsuleMover;
}

// Self-contained wandering for animals without the AI kit. Every 100 to 499
// frames of normal speed it picks a point of the integer grid in [-200, 199] x [-200, 199],
// then either runs at it (state 0) or stands idle (state 1); in both states
// it turns towards it. It applies its own gravity through the capsule mover
// on the same object. There is no arrival test: a runner that reaches its
// target hovers around it until the next decision.
class Enemy : public platform::ComponentOf<Enemy> {
public:
    float GravityMult = 1.0f;
    // Per second: the move direction's blend factor towards the target is
    // clamp(dt x Slip, 0, 1).
    float Slip = 10.0f;
    // The object whose clip player shows RunPose / IdlePose; this object when unset.
    platform::ObjectRef Myself;
    float Speed = 3.0f;
    glm::vec3 targetPosition{0.0f};
    // Frames left until the next decision. Each frame takes the time scale
    // off it (1 at normal speed, 0.01 in a kill-cam's slow motion), so that a
    // decision spans the same game time whatever the speed: an animal does
    // not turn away from a bullet that takes hundreds of slowed frames.
    float timethink = 0.0f;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    // Extra reach of the downward ground ray.
    float DistanceToGround = 0.1f;

    void onStart() override;
    void onFrame() override;

    // Grounded when the capsule mover stands on something, else when a ray
    // from the centre of the object's collider bounds hits anything within
    // DistanceToGround + 0.1 straight down. Never without a collider.
    bool GroundChecking();

    // Read-only views of the private state, for inspection.
    float fallVelocity() const { return fallvelocity; }
    const glm::vec3& currentMoveDirection() const { return moveDirection; }
    int currentState() const { return state; }
    bool grounded() const { return isGrounded; }

private:
    // Never increases: gravity lowers it while airborne and nothing resets it.
    float fallvelocity = 0.0f;
    glm::vec3 moveDirection{0.0f};
    int state = 0;
    platform::Ref<platform::physics::CapsuleMover> characterController;
    bool isGrounded = false;
};
