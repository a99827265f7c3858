/*
 * Turns what a bullet reports into flags on the scene's bullet camera. Initialize looks up the
 * camera and the detector; the detection and hit hooks write through flagsCamera, so they do
 * nothing until both are found, while OnBulletDestroy needs the camera alone. A hit must be
 * reported before the bullet's end, because OnBulletDestroy reads hitTarget to decide whether the
 * action goes on.
 */
#include "rifle/BulletCamPreset.h"

#include "platform/core/Engine.h"
#include "rifle/BulletCamera.h"
#include "rifle/HitReceiver.h"
#include "rifle/bulletDetector.h"

// The base writes the bullet camera's flags only with a bulletDetector in the
// scene, and only when there is a bullet camera to write them to.
BulletCamera* BulletCamPreset::flagsCamera() const { return cam ? ActionCam.get() : nullptr; }

void BulletCamPreset::Shoot(platform::GameObject&) {}

void BulletCamPreset::FirstDetected(platform::GameObject&, HitReceiver& receiver, const glm::vec3&) {
    noteDetection(receiver);
}

void BulletCamPreset::TargetDetected(platform::GameObject&, HitReceiver& receiver, const glm::vec3&) {
    noteDetection(receiver);
}

void BulletCamPreset::TargetHited(platform::GameObject&, HitReceiver&, const glm::vec3& point) {
    if (BulletCamera* camera = flagsCamera()) {
        camera->hitTarget = true;
        camera->hitPosition = point;
    }
}

void BulletCamPreset::OnBulletDestroy() {
    BulletCamera* camera = ActionCam.get();
    if (!camera || camera->hitTarget) return;
    // clearTarget leaves the time fields alone, so the return to normal speed is requested
    // separately below.
    camera->clearTarget();
    camera->timeSetByBehaviour = true;
    camera->slowMotionTarget = 1.0f;
}

void BulletCamPreset::noteDetection(const HitReceiver& receiver) {
    if (BulletCamera* camera = flagsCamera()) {
        camera->detected = true;
        camera->lookAtRoot = receiver.RootObject;
    }
}

void BulletCamPreset::Initialize() {
    ActionCam = engine().findObjectOfType<BulletCamera>();
    cam = engine().findObjectOfType<bulletDetector>();
}

void BulletCamPreset::onStart() { Initialize(); }
