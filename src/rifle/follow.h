#pragma once

#include "rifle/BulletCamPreset.h"

// The behaviour that keeps the kill-cam on while a hit zone lies ahead.
// followChk is the kill-cam switch: the rifle sets it from the aim marker at
// each shot, the detection hooks here raise it, the bullet-borne detectors
// lower it when the line ahead clears, and every bullet's end clears it.
class follow : public platform::ComponentOf<follow, BulletCamPreset> {
public:
    static bool followChk;

    void FirstDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point) override;
    void TargetDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point) override;

    static void resetStatics();
};
