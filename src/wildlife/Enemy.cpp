/*
 * Wanders by a countdown that picks a random point and a state. Each frame goes through a fixed
 * order: decide, probe the ground, turn, build moveDirection, move, then add gravity.
 * moveDirection lasts from frame to frame, which makes a runner change course gradually. The
 * ground probe feeds only the gravity step, so what gravity adds in one frame first moves the
 * animal in the next.
 */
#include "wildlife/Enemy.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

// Negative is down. The fall travels in moveDirection, so Speed multiplies it as well as the run.
constexpr float kGravity = -90.0f;
constexpr float kTurnRate = 5.0f;
constexpr float kFade = 0.3f;

// Zero for a (nearly) zero vector instead of NaNs.
glm::vec3 normalisedOrZero(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

// Rotation whose forward (+Z) is dir (unit), up kept as near world up as it goes.
glm::quat lookRotation(const glm::vec3& dir) {
    // Yaw 0 looks along +Z, and a dir of (1, 0, 0) gives atan2(1, 0), 90 degrees. The clamp keeps
    // asin from returning NaN when rounding pushes dir.y just past 1.
    const float yaw = std::atan2(dir.x, dir.z);
    const float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f));
    return platform::Transform::euler(glm::degrees(glm::vec3(pitch, yaw, 0.0f)));
}

// Normalised linear interpolation along the shorter arc.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
    // q and -q are the same rotation; flipping one when the dot product is negative keeps the
    // blend from going the long way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

platform::anim::ClipPlayer* clipsOf(const platform::ObjectRef& object) {
    platform::GameObject* o = object.get();
    return o ? o->getComponent<platform::anim::ClipPlayer>() : nullptr;
}

}  // namespace

void Enemy::onStart() {
    if (!Myself) Myself = objectRef();
    characterController = getComponent<platform::physics::CapsuleMover>();
    if (platform::anim::ClipPlayer* clips = clipsOf(Myself)) clips->playQueued(IdlePose);
}

void Enemy::onFrame() {
    using platform::Random;
    const float dt = platform::Time::deltaTime();
    platform::Transform& t = transform();

    if (timethink > 0.0f) {
        timethink -= platform::Time::timeScale();
    } else {
        const int x = Random::range(-200, 200);
        const int z = Random::range(-200, 200);
        targetPosition = glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z));
        timethink = static_cast<float>(Random::range(100, 500));
        // The upper bound is left out, so this gives 0 or 1, the two states handled below.
        state = Random::range(0, 2);
    }

    isGrounded = GroundChecking();

    const glm::vec3 position = t.position();
    // Levelled with the animal on each frame, so the direction to the target is horizontal and the
    // turn adds no pitch.
    targetPosition.y = position.y;

    const glm::vec3 toTarget = normalisedOrZero(targetPosition - position);
    // Standing on the target leaves the heading as it is.
    if (toTarget != glm::vec3(0.0f)) {
        // At a dt of 0.02 the factor is 0.1, a tenth of the remaining turn; the clamp prevents
        // overshoot on long frames.
        t.setRotation(nlerp(t.rotation(), lookRotation(toTarget), std::clamp(dt * kTurnRate, 0.0f, 1.0f)));
    }

    platform::anim::ClipPlayer* clips = clipsOf(Myself);
    if (state == 0) {
        if (clips) clips->crossFade(RunPose, kFade);
        const float blend = std::clamp(dt * Slip, 0.0f, 1.0f);
        moveDirection += (toTarget - moveDirection) * blend;
    } else if (state == 1) {
        if (clips) clips->crossFade(IdlePose, kFade);
        moveDirection = glm::vec3(0.0f);
    }

    // Set after the state branches, since the blend and the idle reset both change y and would
    // weaken or cancel the fall.
    moveDirection.y = fallvelocity;
    if (platform::physics::CapsuleMover* mover = characterController.get())
        mover->move(moveDirection * Speed * dt);

    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

bool Enemy::GroundChecking() {
    const auto* collider = getComponent<platform::physics::Collider>();
    if (!collider) return false;
    const platform::physics::CapsuleMover* mover = characterController.get();
    if (mover && mover->isGrounded()) return true;
    return platform::physics::Physics::raycast(collider->bounds().centre, glm::vec3(0.0f, -1.0f, 0.0f),
                                               DistanceToGround + 0.1f,
                                               platform::physics::Physics::kAllLayers);
}
