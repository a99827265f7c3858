#pragma once

#include "rifle/BulletCamPreset.h"

// The cinematic chase of a bullet by the scene's bullet camera: on the first
// detection of a hit zone the camera takes the view beside and behind the
// bullet for 2 s of real time and slows time toward 0.015 for 10 s; the
// first zone found ahead during flight becomes what it looks at; the hit
// slows time to 0.5 at once for 1.6 s and frames the hit point. Every hook
// does nothing without a bullet camera.
class BulletFollower : public platform::ComponentOf<BulletFollower, BulletCamPreset> {
public:
    // Distance of the camera from the bullet, sideways and backwards.
    float ZoomMulti = 1.0f;

    void Shoot(platform::GameObject& bullet) override;
    void FirstDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point) override;
    void TargetDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point) override;
    void TargetHited(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point) override;

private:
    // The chase shared by both detections, looking at `looked`.
    void chase(BulletCamera& camera, platform::GameObject& bullet, const platform::GameObject& looked);
};
