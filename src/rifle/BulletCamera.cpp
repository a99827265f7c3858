/*
 * Runs the bullet camera from fields that other code writes: setTarget and clearTarget switch the
 * scene's view and sound over and back, and the per-step and per-frame hooks do the rest. The
 * physics step refreshes the look-at point and the wanted position, the frame hook checks the
 * timers and eases the time scale, and the late frame moves the camera toward the wanted position.
 * The action timer and the slow-motion timer run independently, so time can still be easing after
 * the view has been handed back.
 */
#include "rifle/BulletCamera.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rifle/BulletCamPreset.h"
#include "rifle/TimeManager.h"

using platform::Time;
using platform::audio::AudioListener;
using platform::render::Camera;

platform::Ref<BulletCamPreset> BulletCamera::handOut() const {
    if (presets.empty()) return {};
    const int n = static_cast<int>(presets.size());
    // With three behaviours, indices 0 to 2 are used as they stand, while -1 or 3 leads to the
    // random draw instead of a read outside the list.
    if (randomPreset || presetIndex < 0 || presetIndex >= n)
        return presets[static_cast<std::size_t>(platform::Random::range(0, n))];
    return presets[static_cast<std::size_t>(presetIndex)];
}

BulletCamera* BulletCamera::sceneCamera() {
    platform::Engine* e = platform::Engine::currentOrNull();
    return e ? e->findObjectOfType<BulletCamera>() : nullptr;
}

bool BulletCamera::ownsTime() {
    platform::Engine* e = platform::Engine::currentOrNull();
    if (!e) return false;
    for (const BulletCamera* c : e->findObjectsOfType<BulletCamera>()) {
        if (c->isActiveAndEnabled() && c->easesTime()) return true;
    }
    return false;
}

// Starting from its own place gives moveCamera nothing to ease toward until a position is
// requested.
void BulletCamera::onCreate() { wanted_ = transform().position(); }

// Outside an action the camera and its listener are off.
void BulletCamera::onStart() {
    // An action begun before this hook runs keeps its camera and listener on.
    if (inAction) return;
    if (Camera* own = getComponent<Camera>()) own->setEnabled(false);
    if (AudioListener* ears = getComponent<AudioListener>()) ears->setEnabled(false);
}

void BulletCamera::setPosition(const glm::vec3& point, bool blend) {
    wanted_ = point;
    if (!blend) transform().setPosition(point);
}

void BulletCamera::setPositionDistance(const glm::vec3& point, bool blend) {
    // The offset is scaled together with the distance here, while follow mode adds it unscaled.
    // With offset (0, 1, 0), forward (0, 0, 1), length 5 and multiplier 2, the point shifts by (0,
    // 10, -10).
    setPosition(point + (cameraOffset - transform().forward()) * (length * lengthMultiplier), blend);
}

void BulletCamera::setTarget() {
    inAction = true;
    Camera* own = getComponent<Camera>();
    for (Camera* other : Camera::allCameras()) {
        if (other == own) continue;
        other->setEnabled(false);
        camerasOff_.emplace_back(other);
    }
    AudioListener* ears = getComponent<AudioListener>();
    // Without a listener of its own the camera leaves the others on, so the action does not mute
    // the scene.
    if (ears) {
        for (AudioListener* other : engine().findObjectsOfType<AudioListener>()) {
            // A listener that was already off is not remembered, so clearTarget will not switch it
            // on.
            if (other == ears || !other->enabled()) continue;
            other->setEnabled(false);
            listenersOff_.emplace_back(other);
        }
        ears->setEnabled(true);
    }
    if (own) own->setEnabled(true);
}

void BulletCamera::clearTarget() {
    inAction = false;
    following = false;
    lookAtObject = nullptr;
    detected = hitTarget = false;
    lookAtRoot = nullptr;
    if (Camera* own = getComponent<Camera>()) own->setEnabled(false);
    if (AudioListener* ears = getComponent<AudioListener>()) ears->setEnabled(false);
    // A camera destroyed during the action yields null and is skipped. Emptying both lists
    // afterwards keeps a second call from switching these cameras and listeners on again.
    for (const auto& c : camerasOff_) {
        if (Camera* camera = c.get()) camera->setEnabled(true);
    }
    for (const auto& l : listenersOff_) {
        if (AudioListener* listener = l.get()) listener->setEnabled(true);
    }
    camerasOff_.clear();
    listenersOff_.clear();
}

void BulletCamera::onPhysicsStep() {
    // The look-at point is refreshed first because the follow position builds on it. Once the
    // object is gone, the last point stays in use.
    if (const platform::GameObject* looked = lookAtObject.get()) lookAtPoint = looked->transform().position();
    if (following) wanted_ = cameraOffset + lookAtPoint - transform().forward() * (length * lengthMultiplier);
}

void BulletCamera::onFrame() {
    const double now = Time::realtimeSinceStartup();
    // Real time keeps slow motion from stretching the action: started at 10 s with a duration of 4
    // s, it ends on the first frame past 14 s.
    if (inAction && now > actionStart + static_cast<double>(actionDuration)) clearTarget();
    if (!easesTime()) return;
    easeTime();
    if (timeSetByBehaviour && now > slowMotionStart + static_cast<double>(slowMotionDuration)) {
        slowMotionTarget = 1.0f;
        // Cleared before restoreNormal, so that ownsTime no longer counts this camera when normal
        // time is restored.
        timeSetByBehaviour = false;
        // Slowed time is handed back rather than left with nobody to end it.
        if (leaveTimeToOthers) TimeManager::restoreNormal();
    }
}

// Each call halves the remaining gap: from 1 toward 0.2 the scale goes 0.6, 0.4, 0.3. At 0.6 the
// fixed step becomes 0.012 s, which keeps the number of physics steps per real second steady.
void BulletCamera::easeTime() {
    if (TimeManager::held()) return;
    const float scale = Time::timeScale();
    Time::setTimeScale(scale + (slowMotionTarget - scale) * 0.5f);
    Time::setFixedDeltaTime(TimeManager::kNormalFixedStep * Time::timeScale());
}

void BulletCamera::onLateFrame() { moveCamera(); }

void BulletCamera::moveCamera() {
    platform::Transform& self = transform();
    // With damping 8, a frame of 0.025 s covers a fifth of the way. The clamp makes frames of
    // 0.125 s or longer arrive exactly instead of overshooting.
    const float t = std::clamp(damping * Time::unscaledDeltaTime(), 0.0f, 1.0f);
    glm::vec3 place = self.position() + (wanted_ - self.position()) * t;
    if (collision) {
        const glm::vec3 away = place - lookAtPoint;
        const float reach = glm::length(away);
        platform::physics::RaycastHit hit;
        if (reach > collisionMargin &&
            platform::physics::Physics::raycast(lookAtPoint, away / reach, reach, hit)) {
            // An obstacle 2 units from the look-at point with a margin of 0.3 puts the camera 1.7
            // units away. The lower bound of 0 stops a very near obstacle from pushing it past the
            // look-at point to the other side.
            place = lookAtPoint + away / reach * std::max(hit.distance - collisionMargin, 0.0f);
        }
    }
    self.setPosition(place);
    self.lookAt(lookAtPoint);
}
