#include "hunt/DamageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "rifle/BulletCamera.h"
#include "rifle/BulletFlight.h"
#include "rifle/BulletFollower.h"
#include "rifle/BulletTemplate.h"
#include "rifle/Gun.h"
#include "rifle/RifleWorld.h"
#include "rifle/bulletDetector.h"
#include "rifle/follow.h"

using platform::GameObject;
using platform::Time;

// Bullets given their behaviour by a scene's bullet camera, as the bullet
// calls it.
class BulletCamPresetTest : public RifleWorld {
protected:
    // A bullet camera handing out `follow`, with or without the scene's bulletDetector.
    void buildCamera(bool detector) {
        bulletTemplate_ = buildBulletTemplate(engine());
        GameObject* camObject = engine().createObject("BulletCamera");
        camObject->addComponent<platform::render::Camera>();
        preset_ = camObject->addComponent<follow>();
        camera_ = camObject->addComponent<BulletCamera>();
        camera_->presets = {preset_};
        if (detector) engine().createObject("bulletDetector")->addComponent<bulletDetector>();
        frames(1);
    }
    // A bullet at the eye line flying along +Z from the next frame.
    platform::ObjectRef fire() {
        const glm::vec3 from(0.0f, 1.6f, 0.0f);
        const glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
        GameObject* b = engine().instantiate(*bulletTemplate_, nullptr, &from, &facing);
        b->getComponent<BulletFlight>()->setEnabled(true);
        return platform::ObjectRef(b);
    }

    GameObject* bulletTemplate_ = nullptr;
    follow* preset_ = nullptr;
    BulletCamera* camera_ = nullptr;
};

// Detections mark the camera and name the animal; the hit marks the hit and
// its point, so the bullet's end leaves the camera's action alone.
TEST_F(BulletCamPresetTest, DetectionAndHitMarkTheCameraAndAHitKeepsItsAction) {
    buildCamera(true);
    Animal deer = buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    platform::ObjectRef bullet = fire();
    frames(1);
    EXPECT_TRUE(follow::followChk);
    EXPECT_TRUE(camera_->detected);
    EXPECT_EQ(camera_->lookAtRoot.get(), deer.root.get());
    EXPECT_FALSE(camera_->hitTarget);

    camera_->actionStart = Time::realtimeSinceStartup();
    camera_->actionDuration = 100.0f;
    camera_->setTarget();
    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 600));
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_TRUE(camera_->hitTarget);
    // One step's ray crosses the head and then the body: the point is the body's.
    EXPECT_NEAR(camera_->hitPosition.z, 60.0f - 0.8f, 0.01f);
    EXPECT_TRUE(camera_->inAction);
    EXPECT_FALSE(camera_->timeSetByBehaviour);
}

// A bullet that ends on anything but a zone ends the camera's action and
// eases time back to normal.
TEST_F(BulletCamPresetTest, ABulletEndingWithoutATargetEndsTheActionAndEasesTimeBack) {
    buildCamera(true);
    buildWall(40.0f, "scene");
    platform::ObjectRef bullet = fire();
    frames(1);
    camera_->actionStart = camera_->slowMotionStart = Time::realtimeSinceStartup();
    camera_->actionDuration = camera_->slowMotionDuration = 100.0f;
    camera_->setTarget();
    camera_->slowMotionTarget = 0.2f;
    Time::setTimeScale(0.2f);
    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 600));
    EXPECT_FALSE(camera_->inAction);
    EXPECT_FALSE(camera_->getComponent<platform::render::Camera>()->enabled());
    EXPECT_EQ(camera_->slowMotionTarget, 1.0f);
    EXPECT_TRUE(camera_->timeSetByBehaviour);
    frames(12);
    EXPECT_NEAR(Time::timeScale(), 1.0f, 1e-3f);
}

// Without the scene's bulletDetector the base writes no flags (follow still
// raises the kill-cam switch).
TEST_F(BulletCamPresetTest, WithoutADetectorTheBaseWritesNoFlags) {
    buildCamera(false);
    buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    platform::ObjectRef bullet = fire();
    frames(1);
    EXPECT_TRUE(follow::followChk);
    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 600));
    EXPECT_FALSE(camera_->detected);
    EXPECT_FALSE(camera_->lookAtRoot);
    EXPECT_FALSE(camera_->hitTarget);
}

// The rig's bullet camera with its BulletFollower, on a normal shot: the hit
// slows time to 0.5 at once and holds it there for 1.6 s of real time,
// although the bullet is gone and the rifle restores normal time whenever no
// bullet exists; then time is normal again.
TEST_F(BulletCamPresetTest, TheFollowersHitHoldsHalfTimeForOnePointSixRealSeconds) {
    RifleRig::Settings settings;
    settings.rifles = {RifleTraits{}};
    settings.touchRig = false;
    settings.bulletCamera = true;
    buildRig(settings);
    ASSERT_NE(rig_.bulletCamera, nullptr);
    buildAnimal({0.0f, 0.0f, 40.0f}, 1000);
    frames(20);
    rig_.simpleAim->color = glm::vec4(1, 0, 0, 1);
    gun().Shoot();
    ASSERT_FALSE(follow::followChk);
    platform::ObjectRef bullet = gun().bullet;
    ASSERT_TRUE(stepUntil([&] { return rig_.bulletCamera->inAction; }, 10));
    EXPECT_LT(Time::timeScale(), 0.5f) << "the chase slows time toward 0.015";

    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 20000));
    ASSERT_TRUE(rig_.bulletCamera->hitTarget);
    const double hitAt = rig_.bulletCamera->slowMotionStart;
    EXPECT_EQ(hitAt, Time::realtimeSinceStartup()) << "the hit frame";
    EXPECT_EQ(Time::timeScale(), 0.5f);
    auto* view = rig_.bulletCamera->getComponent<platform::render::Camera>();
    int frame = 0;
    while (Time::timeScale() == 0.5f && frame < 600) {
        EXPECT_EQ(Time::fixedDeltaTime(), 0.01f);
        EXPECT_TRUE(view->enabled());
        frames(1);
        ++frame;
    }
    const double held = Time::realtimeSinceStartup() - hitAt;
    EXPECT_GT(held, 1.6);
    EXPECT_LE(held, 1.6 + 1.5 / 60.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    // The action, 2 s from the hit, then gives the view back.
    ASSERT_TRUE(stepUntil([&] { return !view->enabled(); }, 60));
    EXPECT_GT(Time::realtimeSinceStartup() - hitAt, 2.0);
    EXPECT_TRUE(rig_.mainCamera->enabled());
    frames(30);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
