#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "rifle/BulletCamera.h"
#include "rifle/BulletFollower.h"
#include "rifle/Hit_Body.h"
#include "rifle/TimeManager.h"
#include "rifle/bulletDetector.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::Time;
using platform::render::Camera;

// A bullet camera with a BulletFollower, beside the player's main camera,
// with the scene's bulletDetector; an animal with one zone ahead.
class BulletCameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* head = engine().createObject("FPSCamera");
        head->setTag("MainCamera");
        main_ = head->addComponent<Camera>();
        GameObject* camObject = engine().createObject("BulletCamera");
        view_ = camObject->addComponent<Camera>();
        follower_ = camObject->addComponent<BulletFollower>();
        camera_ = camObject->addComponent<BulletCamera>();
        camera_->presets = {follower_};
        engine().createObject("bulletDetector")->addComponent<bulletDetector>();

        animal_ = engine().createObject("Deer");
        animal_->transform().setPosition(glm::vec3(0.0f, 0.0f, 30.0f));
        GameObject* zone = engine().createObject("Body", animal_);
        zone->transform().setLocalPosition(glm::vec3(0.0f, 1.6f, 0.0f));
        zone->addComponent<platform::physics::BoxCollider>(glm::vec3(1.0f));
        zone_ = zone->addComponent<Hit_Body>();
        bullet_ = newBullet(glm::vec3(0.0f, 1.6f, 0.0f));
        frames(1);
    }
    GameObject* newBullet(const glm::vec3& at) {
        GameObject* b = engine().createObject("Bullet");
        b->transform().setPosition(at);
        return b;
    }
    static double now() { return Time::realtimeSinceStartup(); }

    Camera* main_ = nullptr;
    Camera* view_ = nullptr;
    BulletFollower* follower_ = nullptr;
    BulletCamera* camera_ = nullptr;
    GameObject* animal_ = nullptr;
    Hit_Body* zone_ = nullptr;
    GameObject* bullet_ = nullptr;
};

// The first detection starts the chase once; the zone found ahead becomes
// what the camera looks at; after the hit a later detection changes nothing.
TEST_F(BulletCameraTest, TheChaseStartsOnceFollowsTheZoneAheadAndYieldsToTheHit) {
    EXPECT_FALSE(view_->enabled());
    follower_->Shoot(*bullet_);
    EXPECT_FALSE(camera_->inAction);
    EXPECT_EQ(camera_->lookAtObject.get(), bullet_);
    EXPECT_EQ(camera_->transform().position(), bullet_->transform().position());

    const glm::vec3 point(0.0f, 1.6f, 29.5f);
    follower_->FirstDetected(*bullet_, *zone_, point);
    const double started = now();
    EXPECT_TRUE(camera_->inAction);
    EXPECT_TRUE(view_->enabled());
    EXPECT_FALSE(main_->enabled());
    EXPECT_EQ(camera_->actionStart, started);
    EXPECT_EQ(camera_->actionDuration, 2.0f);
    EXPECT_TRUE(camera_->collision);
    EXPECT_TRUE(camera_->following);
    EXPECT_TRUE(camera_->timeSetByBehaviour);
    EXPECT_EQ(camera_->slowMotionTarget, 0.015f);
    EXPECT_EQ(camera_->slowMotionDuration, 10.0f);
    EXPECT_EQ(camera_->lengthMultiplier, 0.2f);
    EXPECT_EQ(camera_->cameraOffset, glm::vec3(1.0f, 0.0f, 0.0f));
    // Beside and behind the bullet, at once: nothing had been detected before.
    EXPECT_EQ(camera_->transform().position(), glm::vec3(1.0f, 1.6f, -1.0f));
    EXPECT_TRUE(camera_->detected);
    EXPECT_EQ(camera_->lookAtRoot.get(), animal_);

    frames(5);
    GameObject* second = newBullet(glm::vec3(5.0f, 1.6f, 0.0f));
    follower_->FirstDetected(*second, *zone_, point);
    EXPECT_EQ(camera_->actionStart, started) << "a camera in action restarted";
    EXPECT_EQ(camera_->lookAtObject.get(), bullet_);

    follower_->TargetDetected(*bullet_, *zone_, point);
    EXPECT_EQ(camera_->lookAtObject.get(), &zone_->gameObject());
    EXPECT_EQ(camera_->actionStart, now());

    follower_->TargetHited(*bullet_, *zone_, point);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_FALSE(camera_->lookAtObject);
    EXPECT_EQ(camera_->lookAtPoint, point);
    EXPECT_TRUE(camera_->hitTarget);
    EXPECT_EQ(camera_->hitPosition, point);
    EXPECT_EQ(camera_->slowMotionDuration, 1.6f);
    follower_->TargetDetected(*bullet_, *zone_, point);
    EXPECT_FALSE(camera_->lookAtObject) << "a detection took the camera off the hit";
}

// Without a bullet camera every hook of the follower does nothing.
TEST_F(BulletCameraTest, WithoutABulletCameraTheFollowerDoesNothing) {
    engine().destroy(&camera_->gameObject());
    GameObject* other = engine().createObject("Follower");
    BulletFollower* lone = other->addComponent<BulletFollower>();
    frames(1);
    ASSERT_FALSE(lone->ActionCam);
    const glm::vec3 point(0.0f, 1.6f, 29.5f);
    lone->Shoot(*bullet_);
    lone->FirstDetected(*bullet_, *zone_, point);
    lone->TargetDetected(*bullet_, *zone_, point);
    lone->TargetHited(*bullet_, *zone_, point);
    lone->OnBulletDestroy();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(main_->enabled());
}

// The time scale moves halfway to the target every frame with the fixed
// step following, never over a hold, and comes back to normal once the
// slow motion's real-time length has passed.
TEST_F(BulletCameraTest, SlowMotionEasesHalfwayEachFrameRespectsHoldsAndEndsInRealTime) {
    camera_->timeSetByBehaviour = true;
    camera_->slowMotionTarget = 0.1f;
    camera_->slowMotionDuration = 0.5f;
    camera_->slowMotionStart = now();
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.55f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.011f);
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.325f);
    // While it eases, the rifle's restore waits.
    EXPECT_TRUE(BulletCamera::ownsTime());
    TimeManager::restoreNormal();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.325f);

    for (const float hold : {0.0f, 0.0000001f}) {
        Time::setTimeScale(hold);
        frames(3);
        EXPECT_EQ(Time::timeScale(), hold);
    }
    Time::setTimeScale(1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.55f);

    ASSERT_TRUE(runUntil([&] { return !camera_->timeSetByBehaviour; }, 120));
    EXPECT_GT(now() - camera_->slowMotionStart, 0.5);
    EXPECT_LE(now() - camera_->slowMotionStart, 0.5 + 1.5 / 60.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(camera_->slowMotionTarget, 1.0f);
    EXPECT_FALSE(BulletCamera::ownsTime());

    // A camera that does not leave time to others eases toward its target always.
    camera_->leaveTimeToOthers = false;
    Time::setTimeScale(0.2f);
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
}

// An action gives the view back once its real-time length has passed.
TEST_F(BulletCameraTest, AnActionEndsAfterItsDurationInRealTime) {
    camera_->actionDuration = 0.25f;
    camera_->actionStart = now();
    camera_->detected = camera_->hitTarget = true;
    camera_->setTarget();
    Time::setTimeScale(0.01f);
    EXPECT_TRUE(view_->enabled());
    EXPECT_FALSE(main_->enabled());
    ASSERT_TRUE(runUntil([&] { return !camera_->inAction; }, 60));
    EXPECT_GT(now() - camera_->actionStart, 0.25);
    EXPECT_LE(now() - camera_->actionStart, 0.25 + 1.5 / 60.0);
    EXPECT_FALSE(view_->enabled());
    EXPECT_TRUE(main_->enabled());
    EXPECT_FALSE(camera_->detected);
    EXPECT_FALSE(camera_->hitTarget);
}

// In follow mode the camera stands length x multiplier behind what it looks
// at and looks at it; with collision on it stays in front of what stands
// between.
TEST_F(BulletCameraTest, FollowModeStandsBehindTheLookAtObjectAndCollisionKeepsItInFront) {
    camera_->lookAtObject = bullet_;
    camera_->following = true;
    camera_->lengthMultiplier = 0.4f;
    camera_->setPosition(glm::vec3(0.0f, 2.1f, -2.0f), false);
    camera_->transform().lookAt(bullet_->transform().position());
    camera_->setTarget();
    frames(120);
    const glm::vec3 look = bullet_->transform().position();
    const glm::vec3 at = camera_->transform().position();
    EXPECT_EQ(camera_->lookAtPoint, look);
    EXPECT_NEAR(glm::distance(camera_->transform().forward(), glm::normalize(look - at)), 0.0f, 1e-4f);
    const glm::vec3 forward = camera_->transform().forward();
    EXPECT_NEAR(glm::distance(camera_->wantedPosition(), look - forward * 2.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(at, camera_->wantedPosition()), 0.0f, 0.01f);

    GameObject* wall = engine().createObject("Wall");
    wall->transform().setPosition(glm::vec3(0.0f, 1.6f, -1.0f));
    wall->addComponent<platform::physics::BoxCollider>(glm::vec3(10.0f, 10.0f, 0.2f));
    camera_->collision = true;
    frames(60);
    EXPECT_GT(camera_->transform().position().z, -0.9f);
    EXPECT_LT(camera_->transform().position().z, -0.9f + camera_->collisionMargin);
}
