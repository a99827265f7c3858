#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Bullet-borne detector: while the kill-cam is on, a hit zone within 40 units
// ahead holds the slow motion at 0.01 (every physics step); anything else in
// the way ends the kill-cam.
class bulletRayHit1 : public platform::ComponentOf<bulletRayHit1> {
public:
    bool runningDetect = false;
    static platform::Ref<bulletRayHit1> instance;

    void onStart() override;
    void onPhysicsStep() override;

    static void resetStatics();
};
