#include <array>

#include "hunt/DamageManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/AnimatorController.h"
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

TEST_F(KillCamTest, AFollowShotWhoseLineClearsGivesTheViewBackAndStaysSlowUntilTheBulletEnds) {
    Animal deer = buildAnimal({0.0f, 0.0f, 60.0f}, 30);
    buildWall(150.0f, "scene");
    followShot();
    platform::ObjectRef bullet = gun().bullet;
    ASSERT_TRUE(stepUntil([&] { return bullet.get() && bullet->transform().position().z > 10.0f; }, 20000));
    // The animal walks off the line.
    deer.root->transform().setPosition(glm::vec3(30.0f, 0.0f, 60.0f));

    ASSERT_TRUE(stepUntil([&] { return probe_->mainOn; }, 20000));
    EXPECT_TRUE(bullet) << "the view came back while the bullet still flies";
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(rig_.followCamera->enabled());
    int slowFrames = 0;
    while (bullet && slowFrames < 20000) {
        EXPECT_LT(Time::timeScale(), 1.0f);
        EXPECT_TRUE(probe_->mainOn);
        frames(1);
        ++slowFrames;
    }
    EXPECT_FALSE(bullet);
    EXPECT_GT(slowFrames, 10);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(deer.health->hp, 30);
    frames(1);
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

// A bullet gone while the routine waits sends it straight to its last step
// when the next one is due: the display rifle and the hidden parts come back,
// and nothing of the later steps runs. The bullet strikes a wall that steps
// into its way right after the step named by the parameter.
class KillCamGoneTest : public KillCamStepsTest, public ::testing::WithParamInterface<int> {};

TEST_P(KillCamGoneTest, ABulletGoneDuringAWaitJumpsToTheLastStep) {
    const int goneAfter = GetParam();
    watchedShot();
    ASSERT_TRUE(stepUntil([&] { return steps->seen[goneAfter].done; }, 20000));
    rig_.timeManager->slowDownFactor = 0.0f;
    buildWall(gun().bullet->transform().position().z + 0.3f, "scene");
    ASSERT_TRUE(stepUntil([&] { return !gun().bullet; }, 10));
    EXPECT_TRUE(rig_.firstGun->activeSelf()) << "restored before the step was due";

    ASSERT_TRUE(stepUntil([&] { return !rig_.firstGun->activeSelf(); }, 10));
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
