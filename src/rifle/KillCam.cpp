#include "rifle/KillCam.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "rifle/Gun.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "rifle/follow.h"

using platform::GameObject;

namespace {
void restoreDisplay(Gun& gun) {
    if (auto* glow = gun.fireGlow.get()) glow->stop();
    if (GameObject* shown = gun.firstGun.get()) shown->setActive(false);
    for (const platform::ObjectRef& part : gun.gunHideParts) {
        if (GameObject* p = part.get()) p->setActive(true);
    }
}
}  // namespace

platform::Routine KillCam::GunParts(platform::Ref<Gun> gun) {
    co_await platform::wait(0.0455);
    Gun* g = gun.get();
    if (!g) co_return;
    if (GameObject* b = g->bullet.get()) {
        if (auto* fc = g->followCam.get()) {
            platform::tween::Tween::lookAt(fc->gameObject(), b->transform().position(), 0.01f);
            fc->transform().setParent(&b->transform(), true);
        }
        co_await platform::wait(0.0001);
    }
    if (!(g = gun.get())) co_return;
    if (g->bullet) {
        Gun::switchOnFlight(g->bullet);
        if (bulletDetector* detector = bulletDetector::instance.get()) detector->slowMotionNow(0.004f, 400.0f);
        co_await platform::wait(0.002);
    }
    if ((g = gun.get())) restoreDisplay(*g);
}

void KillCam::LateFrame(Gun& gun) {
    platform::render::Camera* fc = gun.followCam.get();
    if (gun.bullet && Gun::camDetachChk) {
        if (fc) fc->transform().setParent(nullptr, true);
        Gun::camDetachChk = false;
    }
    if (follow::followChk && gun.bullet) return;
    platform::render::Camera* main = gun.NormalCamera.get();
    if (main && !main->enabled()) {
        main->setEnabled(true);
        if (auto* gc = gun.gunCam.get()) gc->setEnabled(true);
    }
    if (fc) fc->setEnabled(false);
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
    auto* aim = gun.simpleAim.get();
    auto* cross = gun.crossHairOwnUse.get();
    if (aim) aim->setEnabled(true);
    if (gun.Zooming) {
        if (cross) cross->setEnabled(true);
        if (aim) aim->setEnabled(false);
    }
}
