#include <array>

#include "hunt/DamageManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "rifle/BulletFlight.h"
#include "rifle/Gun.h"
#include "rifle/RifleWorld.h"
#include "rifle/SmoothFollow.h"
#include "rifle/TimeManager.h"
#include "rifle/follow.h"

using platform::Time;

namespace {
// Looks at the rifle rig in the late-frame pass, after the rifle's own
// late-frame hook (it is created after the rig).
class ViewProbe : public platform::ComponentOf<ViewProbe> {
public:
    platform::Ref<platform::render::Camera> main;
    bool mainOn = false;
    float timeScale = 0.0f;
    float fixedStep = 0.0f;
    void onLateFrame() override {
        mainOn = main && main->enabled();
        timeScale = Time::timeScale();
        fixedStep = Time::fixedDeltaTime();
    }
};
}  // namespace

class KillCamTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        buildSingleRifleRig();
        probe_ = engine().createObject("ViewProbe")->addComponent<ViewProbe>();
        probe_->main = rig_.mainCamera;
    }
    // Fires once the aim ray has turned the marker green.
    void followShot() {
        ASSERT_TRUE(stepUntil(
            [&] { return rig_.simpleAim->color == glm::vec4(0, 1, 0, 1) && frameCount() > 15; }, 60));
        gun().Shoot();
        ASSERT_TRUE(follow::followChk);
        ASSERT_FALSE(rig_.mainCamera->enabled());
        ASSERT_TRUE(rig_.followCamera->enabled());
    }
    static std::uint64_t frameCount() { return Time::frameCount(); }
    ViewProbe* probe_ = nullptr;
};

TEST_F(KillCamTest, AFollowShotThatKillsGivesTheViewBackAtNormalTimeOnTheNextLateFrame) {
    buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    followShot();
    platform::ObjectRef bullet = gun().bullet;
    // The kill-cam slows time at once and releases the bullet in slow motion.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    ASSERT_TRUE(
        stepUntil([&] { return bullet.get() && bullet->getComponent<BulletFlight>()->enabled(); }, 600));
    EXPECT_TRUE(rig_.followCamera->transform().isChildOf(bullet->transform()));

    // The chase from behind starts while the bullet still flies.
    ASSERT_TRUE(stepUntil([&] { return rig_.smoothFollow->enabled() || !bullet; }, 20000));
    EXPECT_TRUE(bullet) << "the bullet struck before the chase began";

    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 20000));
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    // The bullet ended at the end of the frame of the hit: time and the follow
    // camera are reset, the switch is cleared.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(follow::followChk);
    // Home behind the left shoulder, the chase off, ready for the next kill-cam.
    EXPECT_TRUE(rig_.followCamera->transform().parent() == &rig_.mainCamera->transform());
    EXPECT_NEAR(
        glm::distance(rig_.followCamera->transform().localPosition(), glm::vec3(-0.545f, 0.07f, -0.982f)),
        0.0f, 1e-6f);
    EXPECT_NEAR(
        glm::distance(rig_.followCamera->transform().localEulerAngles(), glm::vec3(0.0f, 27.055f, 0.0f)),
        0.0f, 1e-3f);
    EXPECT_FALSE(rig_.smoothFollow->enabled());
    EXPECT_FALSE(probe_->mainOn) << "the hit frame still showed the kill-cam";

    frames(1);
    EXPECT_TRUE(probe_->mainOn);
    EXPECT_EQ(probe_->timeScale, 1.0f);
    EXPECT_EQ(probe_->fixedStep, 0.02f);
    EXPECT_TRUE(rig_.gunCamera->enabled());
    EXPECT_FALSE(rig_.followCamera->enabled());
    EXPECT_TRUE(rig_.simpleAim->enabled());
    EXPECT_FALSE(rig_.firstGun->activeSelf());
    EXPECT_TRUE(gun().transform().find("Model")->gameObject().activeSelf());
}

// Fired through the scope, the kill-cam hands the view back to the scope:
// its crosshair shows again and the plain aim marker stays hidden.
TEST_F(KillCamTest, AZoomedFollowShotGivesTheViewBackToTheScope) {
    buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    frames(2);
    rig_.zoomSlider->setValue(1.0f);
    ASSERT_TRUE(gun().Zooming);
    ASSERT_TRUE(rig_.crossHair->enabled());
    // The scope's aim drifts; held breath steadies it for the shot.
    input().pressKey(platform::input::Key::LeftShift);
    frames(60);
    followShot();
    EXPECT_FALSE(rig_.crossHair->enabled()) << "hidden while the kill-cam runs";
    platform::ObjectRef bullet = gun().bullet;
    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 20000));
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    frames(1);
    ASSERT_TRUE(probe_->mainOn);
    EXPECT_TRUE(gun().Zooming);
    EXPECT_TRUE(rig_.crossHair->enabled());
    EXPECT_FALSE(rig_.simpleAim->enabled());
}

// The line ahead clears when the animal walks off it: after half a second
// of real time with no hit zone first on the line (well within a second) the
// view comes back, and the bullet flies on as a normal shot in normal time.
// An animal that leaves the line for less than that is still followed.
TEST_F(KillCamTest, ALineThatStaysClearForHalfASecondOfRealTimeGivesTheViewBack) {
    struct Case {
        const char* what;
        int framesAway;  // real frames of 1/60 s off the line; 0: for good
        bool followed;
    };
    const Case cases[] = {{"walks off", 0, false}, {"steps off for a moment", 15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animal deer = buildAnimal({0.0f, 0.0f, 60.0f}, 30);
        platform::GameObject* wall = buildWall(150.0f, "scene");
        followShot();
        platform::ObjectRef bullet = gun().bullet;
        ASSERT_TRUE(
            stepUntil([&] { return bullet.get() && bullet->transform().position().z > 10.0f; }, 20000));
        deer.root->transform().setPosition(glm::vec3(30.0f, 0.0f, 60.0f));
        const double away = Time::realtimeSinceStartup();
        if (c.followed) {
            frames(c.framesAway);
            deer.root->transform().setPosition(glm::vec3(0.0f, 0.0f, 60.0f));
            ASSERT_TRUE(stepUntil([&] { return !bullet; }, 20000));
            EXPECT_FALSE(probe_->mainOn) << "the kill-cam rode the bullet to the strike";
            EXPECT_EQ(DamageManager::KilledAnimal, 1);
        } else {
            ASSERT_TRUE(stepUntil([&] { return probe_->mainOn; }, 20000));
            const double back = Time::realtimeSinceStartup() - away;
            EXPECT_GE(back, 0.5);
            EXPECT_LT(back, 1.0);
            EXPECT_TRUE(bullet) << "the view came back while the bullet still flies";
            EXPECT_FALSE(follow::followChk);
            EXPECT_FALSE(rig_.followCamera->enabled());
            EXPECT_FALSE(rig_.firstGun->activeSelf());
            EXPECT_EQ(Time::timeScale(), 1.0f);
            EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
            ASSERT_TRUE(stepUntil([&] { return !bullet; }, 60))
                << "the bullet reached the wall at full speed";
            EXPECT_EQ(deer.health->hp, 30);
        }
        frames(1);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(probe_->mainOn);
        engine().destroy(deer.root.get());
        engine().destroy(wall);
        DamageManager::KilledAnimal = 0;
        ASSERT_TRUE(stepUntil([&] { return gun().gunState == 0 && gun().AmmoIn == 1; }, 300))
            << "bolt cycled";
    }
}

// The end of a bullet the kill-cam does not follow (here the second bullet of
// a two-bullet shot, released at once, striking first) leaves the kill-cam
// on; the end of the followed bullet gives the view back.
TEST_F(KillCamTest, AnotherBulletsEndLeavesTheKillCamOn) {
    Animal deer = buildAnimal({0.0f, 0.0f, 60.0f}, 1000);
    gun().BulletNum = 2;
    followShot();
    platform::ObjectRef followed = gun().bullet;
    std::vector<BulletFlight*> flights = engine().findObjectsOfType<BulletFlight>();
    ASSERT_EQ(flights.size(), 2u);
    platform::ObjectRef other(
        &(&flights[0]->gameObject() == followed.get() ? flights[1] : flights[0])->gameObject());
    ASSERT_TRUE(stepUntil([&] { return !other; }, 20000));
    EXPECT_LT(deer.health->hp, 1000) << "the other bullet struck";
    ASSERT_TRUE(followed);
    frames(1);
    EXPECT_FALSE(probe_->mainOn);
    EXPECT_TRUE(follow::followChk);
    EXPECT_LT(Time::timeScale(), 1.0f);
    ASSERT_TRUE(stepUntil([&] { return !followed; }, 20000));
    frames(1);
    EXPECT_TRUE(probe_->mainOn);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

namespace {
// The kill-cam's steps as the late-frame pass sees them: the game time,
// game step and time scale of the frame in which each step first showed.
class StepProbe : public platform::ComponentOf<StepProbe> {
public:
    struct Seen {
        bool done = false;
        double time = 0.0;
        float step = 0.0f;
        float scale = 0.0f;
    };
    platform::Ref<Gun> gun;
    platform::ObjectRef bullet;
    platform::Ref<SmoothFollow> chase;
    // While the bullet exists: 1 riding, 2 flying, 3 and 4 the children's
    // state machines, 5 the chase with both children hidden, 6 the display
    // rifle hidden again.
    std::array<Seen, 7> seen{};

    void onLateFrame() override {
        Gun* g = gun.get();
        if (!g) return;
        platform::GameObject* b = bullet.get();
        if (!b) return;
        note(1, g->followCam->transform().isChildOf(b->transform()));
        note(2, b->getComponent<BulletFlight>()->enabled());
        note(3, machine(*b, 0)->enabled());
        note(4, machine(*b, 1)->enabled());
        note(5, chase->enabled() && !child(*b, 0).activeSelf() && !child(*b, 1).activeSelf());
        note(6, !g->firstGun->activeSelf());
    }

private:
    static platform::GameObject& child(platform::GameObject& b, std::size_t i) {
        return b.transform().child(i).gameObject();
    }
    static platform::anim::AnimatorController* machine(platform::GameObject& b, std::size_t i) {
        return child(b, i).getComponent<platform::anim::AnimatorController>();
    }
    void note(std::size_t step, bool now) {
        if (!now || seen[step].done) return;
        seen[step] = {true, Time::time(), Time::deltaTime(), Time::timeScale()};
    }
};
}  // namespace

// A follow shot at an animal far enough for the whole kill-cam to run.
class KillCamStepsTest : public KillCamTest {
protected:
    void SetUp() override {
        KillCamTest::SetUp();
        buildAnimal({0.0f, 0.0f, 250.0f});
        steps = engine().createObject("StepProbe")->addComponent<StepProbe>();
        steps->gun = &gun();
        steps->chase = rig_.smoothFollow;
    }
    void watchedShot() {
        followShot();
        steps->bullet = gun().bullet;
    }
    StepProbe* steps = nullptr;
};

// Each step runs in the first frame whose game time covers the wait before
// it, however the time scale moves meanwhile.
TEST_F(KillCamStepsTest, TheStepsRunAfterTheirWaitsInGameTime) {
    watchedShot();
    const double shotAt = Time::time();
    ASSERT_TRUE(stepUntil([&] { return steps->seen[6].done; }, 20000));
    ASSERT_TRUE(gun().bullet) << "the bullet struck during the kill-cam";

    const double waits[] = {0.0455, 0.0001, 0.002, 0.008, 0.008, 0.004};
    double before = shotAt;
    for (std::size_t k = 1; k <= 6; ++k) {
        const StepProbe::Seen& s = steps->seen[k];
        ASSERT_TRUE(s.done) << "step " << k;
        const double due = before + waits[k - 1];
        EXPECT_GE(s.time, due - 1e-9) << "step " << k << " ran early";
        EXPECT_LT(s.time - s.step, due) << "step " << k << " ran a frame late";
        before = s.time;
    }
    EXPECT_FLOAT_EQ(steps->seen[2].scale, 0.004f);
    EXPECT_FLOAT_EQ(steps->seen[5].scale, 0.1f);
    EXPECT_TRUE(gun().transform().find("Model")->gameObject().activeSelf());
    // The chase keeps its distance from the bullet's "Behind" point and looks at it.
    frames(1);
    const glm::vec3 behind = gun().bullet->transform().find("Behind")->position();
    const glm::vec3 at = rig_.followCamera->transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(behind.x - at.x, behind.z - at.z)), rig_.smoothFollow->distance, 1e-3f);
    EXPECT_NEAR(glm::distance(rig_.followCamera->transform().forward(), glm::normalize(behind - at)), 0.0f,
                1e-4f);
}

// A bullet gone while the routine waits ends the sequence with the view's
// hand-back: the display rifle and the hidden parts come back at once, and
// nothing of the later steps runs. The bullet strikes a wall that steps
// into its way right after the step named by the parameter.
class KillCamGoneTest : public KillCamStepsTest, public ::testing::WithParamInterface<int> {};

TEST_P(KillCamGoneTest, ABulletGoneDuringAWaitJumpsToTheLastStep) {
    const int goneAfter = GetParam();
    watchedShot();
    ASSERT_TRUE(stepUntil([&] { return steps->seen[static_cast<std::size_t>(goneAfter)].done; }, 20000));
    rig_.timeManager->slowDownFactor = 0.0f;
    buildWall(gun().bullet->transform().position().z + 0.3f, "scene");
    ASSERT_TRUE(stepUntil([&] { return !gun().bullet; }, 10));
    // The view comes back in the next frame, and the sequence ends with it,
    // long before its next step would be due.
    frames(1);
    EXPECT_FALSE(rig_.firstGun->activeSelf());
    EXPECT_TRUE(gun().transform().find("Model")->gameObject().activeSelf());
    EXPECT_TRUE(rig_.followCamera->transform().parent() == &rig_.mainCamera->transform());
    // No later step: no slow motion of the kill-cam, no chase.
    EXPECT_EQ(rig_.timeManager->slowDownFactor, 0.0f);
    EXPECT_FALSE(rig_.smoothFollow->enabled());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(probe_->mainOn);
    frames(10);
    EXPECT_EQ(rig_.timeManager->slowDownFactor, 0.0f);
    EXPECT_FALSE(rig_.smoothFollow->enabled());
}

INSTANTIATE_TEST_SUITE_P(Steps, KillCamGoneTest, ::testing::Values(2, 3, 4));

// With tempChk set the follow camera glides toward the bullet's "point2"
// every late frame of the kill-cam; the bullet's end clears the flag.
TEST_F(KillCamTest, TempChkGlidesTheFollowCameraTowardPoint2) {
    buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    followShot();
    platform::ObjectRef bullet = gun().bullet;
    gun().tempChk = true;
    frames(3);
    EXPECT_EQ(platform::Log::count("Pointtttttttt"), 3u);
    EXPECT_TRUE(platform::tween::Tween::isTweening(rig_.followCamera->gameObject()));
    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 20000));
    EXPECT_FALSE(gun().tempChk);
    const std::size_t logged = platform::Log::count("Pointtttttttt");
    frames(3);
    EXPECT_EQ(platform::Log::count("Pointtttttttt"), logged);
}
