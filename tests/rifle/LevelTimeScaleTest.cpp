#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/HuntPanels.h"
#include "hunt/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "rifle/FirstPersonLook.h"
#include "rifle/Gun.h"
#include "rifle/RifleWorld.h"
#include "rifle/TimeManager.h"
#include "rifle/follow.h"

using platform::Time;

// A whole level as the time scale sees it: the briefing holds game time, play
// runs at exactly 1 between shots, slow motion belongs to the kill-cam, and
// pause and the outcome panel hold game time whatever the rifle does.
class LevelTimeScaleTest : public RifleWorld {
protected:
    void SetUp() override {
        RifleWorld::SetUp();
        platform::Engine::HookDeferral deferral(engine());
        platform::GameObject* canvas = HuntPanels::canvas(engine());
        timer_ = HuntPanels::buildCountdown(engine(), *canvas);
        buildSingleRifleRig();
        HuntPanels::Options options;
        options.kills = std::vector<int>(41, 1);
        options.gunsModel = {&gun().gameObject()};
        flow_ = HuntPanels::build(engine(), *canvas, options);
    }

    // n frames in which the time scale never leaves `scale`.
    void holdsAt(float scale, int n, const char* phase) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            ASSERT_EQ(Time::timeScale(), scale) << phase << ", frame " << i;
        }
    }
    bool markerGreen() const { return rig_.simpleAim->color == glm::vec4(0, 1, 0, 1); }

    Timer* timer_ = nullptr;
    GamePlay_UI_Handler* flow_ = nullptr;
};

TEST_F(LevelTimeScaleTest, BriefingShotsPauseResumeAndSuccess) {
    // Briefing: the countdown's 1e-7 stands, and the rifle cannot fire.
    ASSERT_EQ(Time::timeScale(), Timer::kBriefingTimeScale);
    input().press("Fire1");
    holdsAt(Timer::kBriefingTimeScale, 120, "briefing");
    EXPECT_FALSE(gun().bullet);
    input().release("Fire1");

    flow_->OnObjectiveOk();
    holdsAt(1.0f, 30, "play");

    // A normal shot into empty country: play stays at exactly 1 throughout.
    rig_.simpleAim->color = glm::vec4(1, 0, 0, 1);
    gun().Shoot();
    ASSERT_TRUE(gun().bullet);
    holdsAt(1.0f, 60 * 4, "normal shot");
    EXPECT_FALSE(gun().bullet);

    // Pause with no bullet: held at 0 although the rifle restores 1 when no
    // bullet exists.
    flow_->OnTapPause();
    const double paused = Time::time();
    holdsAt(0.0f, 120, "pause");
    EXPECT_EQ(Time::time(), paused);
    flow_->OnTapResume();
    holdsAt(1.0f, 10, "resume");

    // The animal steps into the line of sight: a follow shot that kills.
    buildAnimal({0.0f, 0.0f, 70.0f}, 30);
    ASSERT_TRUE(stepUntil([&] { return markerGreen(); }, 10));
    gun().Shoot();
    ASSERT_TRUE(follow::followChk);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    platform::ObjectRef bullet = gun().bullet;
    ASSERT_TRUE(stepUntil([&] { return bullet->transform().position().z > 5.0f; }, 20000));
    const float slow = Time::timeScale();
    EXPECT_LT(slow, 0.5f);

    // Paused mid-flight: 0 holds, then the slow motion goes on where it was.
    flow_->OnTapPause();
    const glm::vec3 where = bullet->transform().position();
    holdsAt(0.0f, 120, "pause in slow motion");
    EXPECT_EQ(bullet->transform().position(), where);
    flow_->OnTapResume();
    frames(1);
    EXPECT_LT(Time::timeScale(), 0.5f);
    EXPECT_NEAR(Time::timeScale(), slow, 0.01f);

    ASSERT_TRUE(stepUntil([&] { return !bullet; }, 20000));
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);

    // Three seconds of play later the success panel holds time at 0 for good.
    const double killedAt = Time::time();
    ASSERT_TRUE(stepUntil([&] { return Time::timeScale() == 0.0f; }, 60 * 4));
    EXPECT_NEAR(Time::time() - killedAt, 3.0, 2.0 / 60.0);
    EXPECT_TRUE(flow_->successPanel->activeSelf());
    holdsAt(0.0f, 300, "success");
    EXPECT_FALSE(rig_.timeManager->slowMotion());
}

TEST_F(LevelTimeScaleTest, OutsideAShotSlowMotionEndsAtTheRiflesNextFrameAndPlayIsNeverClamped) {
    flow_->OnObjectiveOk();
    rig_.timeManager->slowDownLength = 400.0f;
    holdsAt(1.0f, 60, "no slow motion requested");
    rig_.timeManager->DoSlowotion(0.01f, 400.0f);
    // With no bullet about, the rifle ends the slow motion at its next frame.
    frames(1);
    EXPECT_FALSE(rig_.timeManager->slowMotion());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    holdsAt(1.0f, 60, "after");
}
