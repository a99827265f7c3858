#pragma once

#include "platform/Component.h"

// Bullet-borne detector of a follow shot: while the kill-cam is on it looks
// ahead of the bullet along its own forward axis, once per physics step. It
// first needs a hit zone anywhere on the line (2000 units); then one within
// 30 units keeps the chase going and one within 5 units eases the slow motion
// to 0.5 for the strike. Anything else in the way detaches the follow camera
// and ends the kill-cam.
class bulletRayHit : public platform::ComponentOf<bulletRayHit> {
public:
    bool firstDetecte = false;
    bool runningDetect = false;
    bool hitTarget = false;

    void onStart() override;
    void onPhysicsStep() override;
};
