/*
 * Fires the rifle in a physics world and checks where the bullets go, how the view kicks, and when
 * the kill-cam takes over. Each test starts from one rifle with the view turned and raised. Shoot
 * creates the bullets at once but leaves their flight component disabled for a short wait, so
 * direction is read straight after the shot and flight only after stepping frames. The colour of
 * the simple aim and an animal on the line lead to a follow shot.
 */
#include <cmath>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "rifle/BulletFlight.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"
#include "rifle/RifleWorld.h"
#include "rifle/follow.h"

using platform::GameObject;

class ShotTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        RifleRig::Settings settings;
        settings.rifles = {RifleTraits{}};
        settings.touchRig = false;
        // With a turn of 37 degrees and a raised view, the camera axis has parts along x, y and z,
        // so a shot along a world axis could not pass for a correct one.
        settings.yaw = 37.0f;
        buildRig(settings);
        rig_.look->Aim(glm::vec2(0.0f, 4.0f));  // 8 degrees up
        frames(15);
    }
    glm::vec3 cameraForward() const { return rig_.mainCamera->transform().forward(); }
    std::vector<BulletFlight*> bullets() const { return engine_->findObjectsOfType<BulletFlight>(); }
};

TEST_F(ShotTest, SpreadZeroLeavesAlongTheCameraAxisExactly) {
    const glm::vec3 axis = cameraForward();
    // The sine of 8 degrees is about 0.139, so this proves the view really was raised before the
    // shot.
    ASSERT_GT(axis.y, 0.1f);
    gun().Shoot();
    GameObject* b = gun().bullet.get();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform().forward(), axis);
    EXPECT_EQ(b->transform().position(), rig_.mainCamera->transform().position());
    ASSERT_TRUE(stepUntil([&] { return b->getComponent<BulletFlight>()->started(); }, 5));
    // Waiting for its flight the body has been through the physics world,
    // which keeps its pose to float rounding.
    EXPECT_NEAR(glm::distance(b->getComponent<BulletFlight>()->initialDirection, axis), 0.0f, 1e-6f);
}

// The shot hands the rifle's KickPower (10 degrees unless a rifle says
// otherwise) to the look controller: the view jumps up by it and settles back.
TEST_F(ShotTest, TheShotKicksTheViewUpByTheKickPower) {
    EXPECT_EQ(Gun{}.KickPower, 10.0f);
    // The forward vector has length 1, so its y is the sine of the pitch: 0.139 gives 8 degrees.
    const auto pitchUp = [&] { return glm::degrees(std::asin(cameraForward().y)); };
    const float before = pitchUp();
    gun().KickPower = 7.0f;
    gun().Shoot();
    ASSERT_TRUE(gun().bullet);
    EXPECT_EQ(rig_.look->kick, 7.0f);
    frames(1);
    // Less one frame of its decay.
    EXPECT_NEAR(pitchUp() - before, 7.0f - rig_.look->kickDecay / 60.0f, 0.05f);
    frames(120);
    EXPECT_NEAR(pitchUp(), before, 0.05f);
}

TEST_F(ShotTest, TheAimOffsetTurnsTheShotInThousandths) {
    gun().OffsetAdjust(glm::vec2(5.0f, -3.0f));
    const glm::vec3 axis = cameraForward();
    gun().Shoot();
    // The offset is added along the world axes, not the camera's, and the sum is normalised: 5
    // becomes 0.005 on x and -3 becomes -0.003 on y.
    const glm::vec3 expected = glm::normalize(axis + glm::vec3(0.005f, -0.003f, 0.0f));
    const glm::vec3 got = gun().bullet->transform().forward();
    EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-5f);
}

TEST_F(ShotTest, SpreadDeviatesEachAxisByWholeThousandthsWithinItsBound) {
    rig_.player->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // An Aim of 4 raised the view by 8 degrees, 2 per unit, so these amounts take back 37 degrees
    // of turn and 8 of pitch. The view must end up along +Z for the division by z below to work.
    rig_.look->Aim(glm::vec2(-37.0f / 2.0f, -4.0f));
    frames(1);
    ASSERT_NEAR(glm::distance(cameraForward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    gun().Spread = 3;
    gun().BulletNum = 40;
    gun().Shoot();
    std::set<int> seen;
    for (BulletFlight* f : bullets()) {
        const glm::vec3 d = f->transform().forward();
        // Dividing by z undoes the normalising: a direction built from (0.002, 0, 1) gives 2
        // again.
        const double x = d.x / d.z * 1000.0;
        const int whole = static_cast<int>(std::lround(x));
        EXPECT_NEAR(x, whole, 0.02);
        EXPECT_GE(whole, -3);
        // The upper bound is exclusive: a Spread of 3 yields the six values from -3 to 2.
        EXPECT_LE(whole, 2);
        seen.insert(whole);
    }
    EXPECT_EQ(bullets().size(), 40u);
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(ShotTest, ANormalShotFliesAHundredthOfASecondLaterWithoutTheFollowCamera) {
    rig_.simpleAim->color = glm::vec4(1, 0, 0, 1);
    const double shotAt = platform::Time::time();
    gun().Shoot();
    EXPECT_FALSE(follow::followChk);
    BulletFlight* flight = gun().bullet->getComponent<BulletFlight>();
    EXPECT_FALSE(flight->enabled());
    // One frame lasts 1/60 s, longer than the 0.01 s wait, so a few frames are enough here.
    ASSERT_TRUE(stepUntil([&] { return flight->enabled(); }, 5));
    EXPECT_GE(platform::Time::time() - shotAt, 0.01);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_FALSE(rig_.followCamera->enabled());
        EXPECT_TRUE(rig_.mainCamera->enabled());
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    }
}

TEST_F(ShotTest, OnlyTheFirstBulletOfAFollowShotHandsTheViewOver) {
    // An animal's head on the line, so that the kill-cam goes on.
    const glm::vec3 eye = rig_.mainCamera->transform().position();
    // The animal is turned to face -Z, so its head sits at root + (0, 1.6, -1.2). Subtracting that
    // offset puts the head exactly 60 units along the camera axis.
    buildAnimal(eye + cameraForward() * 60.0f - glm::vec3(0.0f, 1.6f, -1.2f));
    rig_.simpleAim->color = glm::vec4(0, 1, 0, 1);
    gun().BulletNum = 3;
    gun().Shoot();
    EXPECT_TRUE(follow::followChk);
    EXPECT_FALSE(rig_.mainCamera->enabled());
    EXPECT_FALSE(rig_.gunCamera->enabled());
    EXPECT_TRUE(rig_.followCamera->enabled());
    EXPECT_TRUE(rig_.firstGun->activeSelf());
    EXPECT_FALSE(rig_.simpleAim->enabled());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.01f);
    // The fixed step shrinks with the time scale: 0.02 x 0.01 = 0.0002. A frame now advances game
    // time by about 0.00017 s, so a wait of 0.01 s can take some 60 frames, hence the wider limit
    // below.
    EXPECT_FLOAT_EQ(platform::Time::fixedDeltaTime(), 0.0002f);
    const std::vector<BulletFlight*> all = bullets();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(gun().bullet.get(), &all[0]->gameObject()) << "the kill-cam follows the first bullet";
    // The others fly as after a normal shot, the first once the kill-cam releases it.
    ASSERT_TRUE(stepUntil([&] { return all[1]->enabled() && all[2]->enabled(); }, 200));
    EXPECT_FALSE(all[0]->enabled());
}
