#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Ref.h"

namespace platform::render {
class Camera;
}

// The player's look controller, on the root of the player rig: turns the rig
// about the vertical with the horizontal look input and tilts `head` (the
// main camera's object) with the vertical one, and moves the rig on the
// ground plane with the movement input.
//
// Input arrives during frame hooks (Aim, Move, Jump, Boost, breathTarget);
// the view is applied in the late-frame hook, once all of a frame's input is
// in, so what a frame hook reads is the view of the previous frame.
class FirstPersonLook : public platform::ComponentOf<FirstPersonLook> {
public:
    // The rifle's multipliers on the look input.
    float sensitivityX = 1.0f;
    float sensitivityY = 1.0f;
    // Degrees per unit of look axis.
    float lookSpeed = 2.0f;
    float minPitch = -80.0f;
    float maxPitch = 80.0f;

    // Aim noise: a slow drift of up to noiseAmount degrees, times breath.
    bool noise = false;
    float noiseAmount = 0.35f;
    float noiseSpeed = 0.4f;
    // breath eases toward breathTarget by breathEase per second of game time.
    float breath = 1.0f;
    float breathTarget = 1.0f;
    float breathEase = 2.0f;
    // A held breath costs air. While the aim noise is on and the target is
    // below 1, the air lasts breathHoldSeconds; once it is gone the player is
    // winded: the drift swells to windedBreath and holding does nothing until
    // the air is full again. The air comes back in breathRecoverSeconds from
    // empty, whenever the breath is not held (and always while winded).
    float breathHoldSeconds = 4.0f;
    float breathRecoverSeconds = 3.0f;
    float windedBreath = 2.5f;

    // Degrees added to the upward look angle, decaying by kickDecay per second.
    float kick = 0.0f;
    float kickDecay = 8.0f;
    // Euler degrees added to the head's rotation, decaying by offsetDecay per second.
    glm::vec3 cameraRotationOffset{0.0f};
    float offsetDecay = 8.0f;

    // Units per second, times boostFactor while boosting.
    float moveSpeed = 3.0f;
    float boostFactor = 1.4f;
    // With a capsule mover on this object: falling and jumping, units per second.
    float gravity = 9.81f;
    float jumpSpeed = 4.0f;

    platform::ObjectRef head;
    platform::Ref<platform::render::Camera> gunCamera;

    void Aim(glm::vec2 lookInput);
    void Move(glm::vec3 moveInput);
    void Jump(bool held) { jump_ = held; }
    void Boost(bool held) { boost_ = held; }
    // Switches the gun-view camera on (true) or off (false).
    void HideGun(bool visible);

    // Change of the view rotation in the last applied frame (Euler degrees:
    // x pitch, y yaw).
    glm::vec3 viewRotationChange() const { return rotationChange_; }
    glm::vec3 moveInput() const { return move_; }
    glm::vec3 velocity() const { return velocity_; }
    bool jumping() const { return jump_; }
    // The air left for holding the breath, 1 full to 0 empty.
    float air() const { return air_; }
    bool winded() const { return winded_; }
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    void onStart() override;
    void onLateFrame() override;

private:
    // Spends or recovers air over dt; returns the breath value to ease toward.
    float breathe(float dt);

    glm::vec2 pendingLook_{0.0f};
    glm::vec3 move_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 rotationChange_{0.0f};
    bool jump_ = false;
    bool boost_ = false;
    float fall_ = 0.0f;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float air_ = 1.0f;
    bool winded_ = false;
    float noisePhase_[4] = {0, 0, 0, 0};
    double noiseClock_ = 0.0;
};
