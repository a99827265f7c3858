#include "rifle/BulletCamPreset.h"

#include "platform/Engine.h"
#include "rifle/BulletCamera.h"
#include "rifle/bulletDetector.h"

void BulletCamPreset::Shoot(platform::GameObject&) {}

void BulletCamPreset::FirstDetected(platform::GameObject&, HitReceiver&, const glm::vec3&) {}

void BulletCamPreset::TargetDetected(platform::GameObject&, HitReceiver&, const glm::vec3&) {}

void BulletCamPreset::TargetHited(platform::GameObject&, HitReceiver&, const glm::vec3&) {}

void BulletCamPreset::OnBulletDestroy() {}

void BulletCamPreset::Initialize() {
    ActionCam = engine().findObjectOfType<BulletCamera>();
    cam = engine().findObjectOfType<bulletDetector>();
}

void BulletCamPreset::onStart() { Initialize(); }
