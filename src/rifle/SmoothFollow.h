#pragma once

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// The kill-cam's chase from behind, on the follow camera (disabled between
// shots; the kill-cam switches it on once the bullet flies on its own). Each
// late frame the camera stands `distance` behind and `height` above its
// target: the yaw and the height ease toward the target's by their damping
// times the game step, the horizontal place follows at once.
//
// Without a target it takes the object named "Behind" (the bullet's chase
// point); that target stays until the object is gone, and the next bullet's
// "Behind" is then found by name again.
class SmoothFollow : public platform::ComponentOf<SmoothFollow> {
public:
    platform::ObjectRef target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

    void onLateFrame() override;

    // Degrees from `from` toward `to` along the shorter arc, by t clamped to 0..1.
    static float lerpAngle(float from, float to, float t);
};
