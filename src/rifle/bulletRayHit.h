#pragma once

#include <cstdint>

#include "platform/core/Component.h"

// Bullet-borne detector of a follow shot: while the kill-cam is on it looks
// ahead of the bullet along its own forward axis, once per physics step. It
// first needs a hit zone anywhere on the line (2000 units); then one within
// 30 units keeps the chase going and one within 5 units eases the slow motion
// to 0.5 for the strike. Anything else in the way detaches the follow camera
// and ends the kill-cam.
//
// A line ahead that clears also ends it: when no hit zone comes first on the
// bullet's line (kClearLineLength units: nothing at all, or something else
// in front) for kClearFor seconds of real time in a row, follow::followChk
// is lowered. The wait keeps a zone that leaves the line for a moment (a
// head bobbing at a stride) from ending a kill-cam that would still strike.
class bulletRayHit : public platform::ComponentOf<bulletRayHit> {
public:
    static constexpr float kClearLineLength = 2000.0f;
    static constexpr double kClearFor = 0.5;

    bool firstDetecte = false;
    bool runningDetect = false;
    bool hitTarget = false;

    void onStart() override;
    void onPhysicsStep() override;

private:
    // Real seconds the line ahead has been clear of hit zones, and the frame
    // last counted.
    double clearFor_ = 0.0;
    std::uint64_t clearCounted_ = 0;
};
