#include "rifle/KillCam.h"

#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "rifle/SmoothFollow.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/follow.h"

using platform::GameObject;

namespace {
// A child of the bullet by number; never the follow camera riding on it.
GameObject* bulletChild(const Gun& gun, GameObject& bullet, std::size_t index) {
    if (index >= bullet.transform().childCount()) return nullptr;
    GameObject& child = bullet.transform().child(index).gameObject();
    const platform::render::Camera* fc = gun.followCam.get();
    return fc && &fc->gameObject() == &child ? nullptr : &child;
}

void slowMotion(float timeValue) {
    if (bulletDetector* detector = bulletDetector::instance.get()) detector->slowMotionNow(timeValue, 400.0f);
}

// The turn onto the bullet is held in the bullet's frame: riding along, the
// camera goes on looking at it. A turn toward the point where the bullet was
// would swing the camera round to face backward once the bullet has flown
// past that point.
void ride(Gun& gun, GameObject& bullet) {
    auto* fc = gun.followCam.get();
    if (!fc) return;
    platform::Transform& camera = fc->transform();
    camera.setParent(&bullet.transform(), true);
    const glm::quat from = camera.localRotation();
    camera.lookAt(bullet.transform().position());
    const glm::quat onto = camera.localRotation();
    camera.setLocalRotation(from);
    platform::tween::Tween::rotateTo(fc->gameObject(), onto, 0.01f, platform::tween::Easing::Linear, true);
}

void release(Gun& gun, GameObject&) {
    Gun::switchOnFlight(gun.bullet);
    slowMotion(0.004f);
}

void animateChild(Gun& gun, GameObject& bullet, std::size_t index) {
    if (GameObject* child = bulletChild(gun, bullet, index)) {
        if (auto* machine = child->getComponent<platform::anim::AnimatorController>())
            machine->setEnabled(true);
    }
}

void animateFirst(Gun& gun, GameObject& bullet) { animateChild(gun, bullet, 0); }

void animateSecond(Gun& gun, GameObject& bullet) { animateChild(gun, bullet, 1); }

void chase(Gun& gun, GameObject& bullet) {
    // Both children first: deactivating child 0 does not renumber them.
    GameObject* first = bulletChild(gun, bullet, 0);
    GameObject* second = bulletChild(gun, bullet, 1);
    if (first) first->setActive(false);
    if (second) second->setActive(false);
    if (auto* fc = gun.followCam.get()) {
        if (auto* chaser = fc->gameObject().getComponent<SmoothFollow>()) chaser->setEnabled(true);
    }
    slowMotion(0.1f);
}

void restoreDisplay(Gun& gun) {
    if (auto* glow = gun.fireGlow.get()) glow->stop();
    if (GameObject* shown = gun.firstGun.get()) shown->setActive(false);
    for (const platform::ObjectRef& part : gun.gunHideParts) {
        if (GameObject* p = part.get()) p->setActive(true);
    }
}

// The view is back with the player: what was left of the sequence happens at
// once. A bullet not yet released still flies; one still in the air flies on
// as a normal shot, in normal time, with the follow camera home (CamReset).
void finishSequence(Gun& gun) {
    gun.stopRoutine("GunParts");
    restoreDisplay(gun);
    if (gun.bullet) {
        Gun::switchOnFlight(gun.bullet);
        gun.CamReset();
    }
}

struct Step {
    void (*action)(Gun&, GameObject&);
    double wait;  // game seconds after the action
};

constexpr double kOpening = 0.0455;
constexpr Step kSteps[] = {
    {ride, 0.0001}, {release, 0.002}, {animateFirst, 0.008}, {animateSecond, 0.008}, {chase, 0.004},
};
}  // namespace

platform::Routine KillCam::GunParts(platform::Ref<Gun> gun) {
    co_await platform::wait(kOpening);
    for (const Step& step : kSteps) {
        Gun* g = gun.get();
        if (!g) co_return;
        GameObject* b = g->bullet.get();
        if (!b) break;
        step.action(*g, *b);
        co_await platform::wait(step.wait);
    }
    if (Gun* g = gun.get()) restoreDisplay(*g);
}

void KillCam::LateFrame(Gun& gun) {
    platform::render::Camera* fc = gun.followCam.get();
    if (gun.bullet && Gun::camDetachChk) {
        if (fc) fc->transform().setParent(nullptr, true);
        Gun::camDetachChk = false;
    }
    if (follow::followChk && gun.bullet) {
        if (!gun.tempChk || !fc) return;
        if (const platform::Transform* point = gun.bullet->transform().find("point2")) {
            platform::tween::Tween::moveTo(fc->gameObject(), point->position(), 0.1f);
            platform::Log::info("Pointtttttttt");
        }
        return;
    }
    platform::render::Camera* main = gun.NormalCamera.get();
    if (main && !main->enabled()) {
        main->setEnabled(true);
        if (auto* gc = gun.gunCam.get()) gc->setEnabled(true);
        finishSequence(gun);
    }
    if (fc) fc->setEnabled(false);
}

bool KillCam::Showing(const Gun& gun) {
    const platform::render::Camera* main = gun.NormalCamera.get();
    return follow::followChk && gun.bullet && main && !main->enabled();
}

void KillCam::Skip(Gun& gun) {
    if (!Showing(gun) || TimeManager::held()) return;
    if (BulletFlight* flight = gun.bullet->getComponent<BulletFlight>()) flight->finishFlight();
    follow::followChk = false;
}

void KillCam::CamReset(Gun& gun) {
    TimeManager::restoreNormal();
    platform::render::Camera* fc = gun.followCam.get();
    platform::render::Camera* main = gun.NormalCamera.get();
    if (fc && main) {
        fc->transform().setParent(&main->transform(), false);
        fc->transform().setLocalPosition(glm::vec3(-0.545f, 0.07f, -0.982f));
        fc->transform().setLocalEulerAngles(glm::vec3(0.0f, 27.055f, 0.0f));
    }
    if (fc) {
        if (auto* chaser = fc->gameObject().getComponent<SmoothFollow>()) chaser->setEnabled(false);
    }
    auto* aim = gun.simpleAim.get();
    auto* cross = gun.crossHairOwnUse.get();
    if (aim) aim->setEnabled(true);
    if (gun.Zooming) {
        if (cross) cross->setEnabled(true);
        if (aim) aim->setEnabled(false);
    }
}
