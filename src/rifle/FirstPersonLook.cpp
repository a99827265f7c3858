/*
 * Turns the look and move input gathered during a frame into the rig's rotation, the head's tilt
 * and a step of movement. Look input adds up until the late-frame hook consumes it, while move,
 * jump and boost hold their last value. That hook applies the look first, then breath, kick and
 * drift, and moves last, so that walking follows the yaw of the same frame.
 */
#include "rifle/FirstPersonLook.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/render/Camera.h"

using platform::Time;
using platform::Transform;

namespace {
// Moves value toward target by at most step, never past it.
float approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}
}  // namespace

void FirstPersonLook::Aim(glm::vec2 lookInput) { pendingLook_ += lookInput; }

void FirstPersonLook::Move(glm::vec3 moveInput) { move_ = moveInput; }

void FirstPersonLook::HideGun(bool visible) {
    if (platform::render::Camera* c = gunCamera.get()) c->setEnabled(visible);
}

void FirstPersonLook::onStart() {
    if (!head) {
        if (auto* c = gameObject().getComponentInChildren<platform::render::Camera>())
            head = &c->gameObject();
    }
    const glm::vec3 e = transform().eulerAngles();
    yaw_ = e.y;
    for (float& p : noisePhase_) p = platform::Random::range(0.0f, 6.2831853f);
}

float FirstPersonLook::breathe(float dt) {
    // A winded player cannot hold the breath, so winded_ stays set until the air is back at 1.
    const bool holding = noise && breathTarget < 1.0f && !winded_;
    if (holding) {
        // With 4 s of air, a frame of 0.02 s costs 0.005. The lower bound on the divisor keeps a
        // setting of 0 from dividing by zero.
        air_ = std::max(air_ - dt / std::max(breathHoldSeconds, 1e-3f), 0.0f);
        if (air_ <= 0.0f) winded_ = true;
        return breathTarget;
    }
    air_ = std::min(air_ + dt / std::max(breathRecoverSeconds, 1e-3f), 1.0f);
    if (winded_ && air_ >= 1.0f) winded_ = false;
    return winded_ ? windedBreath : breathTarget;
}

void FirstPersonLook::onLateFrame() {
    const float dt = Time::deltaTime();

    const float oldYaw = yaw_;
    const float oldPitch = pitch_;
    yaw_ += pendingLook_.x * lookSpeed * sensitivityX;
    pitch_ = std::clamp(pitch_ - pendingLook_.y * lookSpeed * sensitivityY, minPitch, maxPitch);
    pendingLook_ = glm::vec2(0.0f);
    // Taken after the clamp, so pushing against a pitch limit reports no change.
    rotationChange_ = glm::vec3(pitch_ - oldPitch, yaw_ - oldYaw, 0.0f);

    // breathe spends or recovers air on each call, so it must run once per frame.
    breath = approach(breath, breathe(dt), breathEase * dt);
    kick = approach(kick, 0.0f, kickDecay * dt);
    for (int i = 0; i < 3; ++i)
        cameraRotationOffset[i] = approach(cameraRotationOffset[i], 0.0f, offsetDecay * dt);

    glm::vec2 drift(0.0f);
    if (noise) {
        // A winded player's aim also sways faster: the drift's clock runs with the breath.
        noiseClock_ += dt * noiseSpeed * std::max(breath, 1.0f);
        const double t = noiseClock_ * 6.2831853;
        drift.x =
            static_cast<float>(std::sin(t + noisePhase_[0]) * 0.6 + std::sin(t * 2.3 + noisePhase_[1]) * 0.4);
        drift.y = static_cast<float>(std::sin(t * 0.8 + noisePhase_[2]) * 0.6 +
                                     std::sin(t * 1.9 + noisePhase_[3]) * 0.4);
        // The sine weights 0.6 and 0.4 keep each axis within 1, so at the default settings a
        // winded drift reaches at most 0.35 * 2.5 = 0.875 degrees.
        drift *= noiseAmount * breath;
    }

    transform().setRotation(Transform::euler(glm::vec3(0.0f, yaw_, 0.0f)));
    if (platform::GameObject* h = head.get()) {
        h->transform().setLocalRotation(
            Transform::euler(glm::vec3(pitch_ - kick + drift.y, drift.x, 0.0f) + cameraRotationOffset));
    }

    const float speed = moveSpeed * (boost_ ? boostFactor : 1.0f);
    glm::vec3 flat(move_.x, 0.0f, move_.z);
    // Diagonal input (1, 1) has length 1.41 and is cut to 1; shorter input keeps its slower pace.
    if (glm::length(flat) > 1.0f) flat = glm::normalize(flat);
    const glm::vec3 walk = transform().rotation() * flat * speed;
    platform::physics::CapsuleMover* mover = getComponent<platform::physics::CapsuleMover>();
    if (!mover) {
        velocity_ = walk;
        transform().setPosition(transform().position() + velocity_ * dt);
        return;
    }
    // Resetting on the ground stops fall speed from building up; a jump still held on landing
    // starts another one.
    if (mover->isGrounded()) fall_ = jump_ ? jumpSpeed : 0.0f;
    fall_ -= gravity * dt;
    if (dt > 0.0f) mover->move((walk + glm::vec3(0.0f, fall_, 0.0f)) * dt);
    velocity_ = mover->velocity();
}
