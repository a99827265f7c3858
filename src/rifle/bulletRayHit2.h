#pragma once

#include "platform/core/Component.h"

// Bullet-borne detector: while the kill-cam is on, the first hit zone within
// 10 units ahead sets the slow motion to 0.05 (once); anything else in the
// way ends the kill-cam.
class bulletRayHit2 : public platform::ComponentOf<bulletRayHit2> {
public:
    bool hitTarget = false;

    void onPhysicsStep() override;
};
