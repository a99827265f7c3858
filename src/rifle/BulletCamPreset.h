#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class BulletCamera;
class HitReceiver;
class bulletDetector;

// Base of the bullet-camera behaviours: what a bullet tells the scene about
// its life. A bullet calls these on the behaviour its scene's bullet camera
// handed it (BulletFlight::actionPreset), in this order of slots:
//   Shoot once at creation; FirstDetected for each hit zone on the line at
//   start; TargetDetected once for the first hit zone ahead during flight;
//   TargetHited for each processed hit on a hit zone (never after a hit of
//   the start ray); OnBulletDestroy when a processed hit ends the bullet.
// The bullet and receiver arguments are valid for the call only.
//
// Base behaviour: the detection hooks mark the bullet camera as having
// detected a target and remember the animal (the receiver's RootObject);
// TargetHited marks the hit and its point; OnBulletDestroy of a bullet that
// hit no target ends the camera's action and eases time back to 1. The flags
// are written only while both the bullet camera (ActionCam) and the scene's
// bulletDetector (cam) are there.
class BulletCamPreset : public platform::ComponentOf<BulletCamPreset> {
public:
    platform::Ref<BulletCamera> ActionCam;
    platform::Ref<bulletDetector> cam;

    virtual void Shoot(platform::GameObject& bullet);
    virtual void FirstDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point);
    virtual void TargetDetected(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point);
    virtual void TargetHited(platform::GameObject& bullet, HitReceiver& receiver, const glm::vec3& point);
    virtual void OnBulletDestroy();

    // ActionCam = the scene's bullet camera, cam = the scene's bulletDetector.
    void Initialize();

    void onStart() override;

protected:
    // ActionCam when cam is set too, else null.
    BulletCamera* flagsCamera() const;

private:
    void noteDetection(const HitReceiver& receiver);
};
