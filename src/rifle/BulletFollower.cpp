/*
 * Drives the bullet camera through one shot by writing its fields: what it looks at, where it
 * stands, how long the action lasts and how slow time runs. Shoot readies the camera, the two
 * detection hooks share chase, and the hit hook replaces the chase's settings with its own. The
 * detection and hit hooks hand on to BulletCamPreset last, after the camera has been set up.
 */
#include "rifle/BulletFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "rifle/BulletCamera.h"
#include "rifle/HitReceiver.h"
#include "rifle/TimeManager.h"

using platform::Time;

namespace {
constexpr float kActionSeconds = 2.0f;
constexpr float kChaseTimeScale = 0.015f;
constexpr float kChaseSlowSeconds = 10.0f;
constexpr float kChaseLength = 0.2f;
constexpr float kHitTimeScale = 0.5f;
constexpr float kHitSlowSeconds = 1.6f;

void startAction(BulletCamera& camera) {
    camera.actionDuration = kActionSeconds;
    // Stamped in real time because the chase slows game time: at 0.015, 2 s of game time would
    // last about 133 s.
    camera.actionStart = Time::realtimeSinceStartup();
    camera.collision = true;
    camera.setTarget();
}

void slowTime(BulletCamera& camera, float target, float seconds) {
    camera.timeSetByBehaviour = true;
    camera.slowMotionTarget = target;
    camera.slowMotionDuration = seconds;
    camera.slowMotionStart = Time::realtimeSinceStartup();
}
}  // namespace

void BulletFollower::Shoot(platform::GameObject& bullet) {
    BulletCamera* camera = ActionCam.get();
    if (!camera) return;
    // Clearing inAction lets FirstDetected start a chase for the new bullet.
    camera->inAction = false;
    camera->lookAtObject = &bullet;
    camera->setPosition(bullet.transform().position(), false);
}

void BulletFollower::chase(BulletCamera& camera, platform::GameObject& bullet,
                           const platform::GameObject& looked) {
    camera.lookAtObject = &looked;
    camera.following = true;
    startAction(camera);
    slowTime(camera, kChaseTimeScale, kChaseSlowSeconds);
    camera.lengthMultiplier = kChaseLength;
    const platform::Transform& t = bullet.transform();
    // Right and backward by ZoomMulti each: with 1 the camera stands about 1.41 units away,
    // diagonally behind the bullet.
    camera.setPosition(t.position() + t.right() * ZoomMulti - t.forward() * ZoomMulti, camera.detected);
    camera.cameraOffset = glm::vec3(1.0f, 0.0f, 0.0f);
}

// A camera already in action is not restarted.
void BulletFollower::FirstDetected(platform::GameObject& bullet, HitReceiver& receiver,
                                   const glm::vec3& point) {
    BulletCamera* camera = ActionCam.get();
    if (!camera) return;
    if (!camera->inAction) chase(*camera, bullet, bullet);
    BulletCamPreset::FirstDetected(bullet, receiver, point);
}

// The chase again, now looking at the zone ahead, unless a hit is being shown.
void BulletFollower::TargetDetected(platform::GameObject& bullet, HitReceiver& receiver,
                                    const glm::vec3& point) {
    BulletCamera* camera = ActionCam.get();
    if (!camera) return;
    if (!camera->hitTarget) chase(*camera, bullet, receiver.gameObject());
    BulletCamPreset::TargetDetected(bullet, receiver, point);
}

void BulletFollower::TargetHited(platform::GameObject& bullet, HitReceiver& receiver,
                                 const glm::vec3& point) {
    BulletCamera* camera = ActionCam.get();
    if (!camera) return;
    startAction(*camera);
    // A chase may have left the bullet or a zone here; the hit is framed by lookAtPoint instead.
    camera->lookAtObject = nullptr;
    slowTime(*camera, kHitTimeScale, kHitSlowSeconds);
    if (!TimeManager::held()) {
        Time::setTimeScale(kHitTimeScale);
        // The physics step shrinks with the time scale, so the number of steps per real second
        // stays as at normal speed.
        Time::setFixedDeltaTime(TimeManager::kNormalFixedStep * kHitTimeScale);
    }
    camera->following = true;
    camera->lookAtPoint = point;
    camera->setPositionDistance(point, true);
    BulletCamPreset::TargetHited(bullet, receiver, point);
}
