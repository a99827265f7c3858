/*
 * Checks how a small state machine turns parameters into clips on a ClipPlayer. The fixture builds
 * the same three states for each test; a test sets parameters, runs frames of 0.1 s, and reads
 * both the controller's state and what the player is playing. Changes made between frames take
 * effect when the next frame runs, except enabling and disabling, which are seen at once in the
 * state's name.
 */
#include <string>

#include "AnimTestSupport.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"

using platform::GameObject;
using platform::Log;
using platform::anim::AnimatorController;
using platform::anim::ClipPlayer;
using platform::anim::WrapMode;
using Condition = platform::anim::AnimatorController::Condition;

namespace {

class ControllerTest : public AnimTest {
protected:
    // Idle <-> Run on "speed", Attack from any state on the trigger, back to
    // Idle once Attack has played through.
    AnimatorController* build(GameObject& on) {
        auto* c = on.addComponent<AnimatorController>();
        c->addFloat("speed");
        c->addTrigger("Attack");
        c->addState("Idle", still("Idle", {0, 0, 0}));
        c->addState("Run", still("Run", {1, 0, 0}));
        c->addState("Attack", ramp("Attack", 0.5f, WrapMode::Once));
        c->addTransition("Idle", "Run", 0.2f, {Condition::greater("speed", 0.1f)});
        c->addTransition("Run", "Idle", 0.2f, {Condition::less("speed", 0.1f)});
        c->addTransition(AnimatorController::kAnyState, "Attack", 0.0f, {Condition::trigger("Attack")});
        // No condition is given, so the exit time alone opens this transition: 1.0 is the end of
        // the clip in normalised time, 0.5 s or five frames in.
        c->addTransition("Attack", "Idle", 0.1f).exitTime = 1.0f;
        return c;
    }
};

TEST_F(ControllerTest, TransitionsFollowParametersTriggersAndExitTime) {
    AnimatorController* c = build(*model);
    EXPECT_EQ(c->currentState(), "Idle");
    frames(2);
    EXPECT_TRUE(player->isPlaying("Idle"));

    c->setFloat("speed", 1.0f);
    frames(1);
    EXPECT_EQ(c->currentState(), "Run");
    EXPECT_NEAR(player->weight("Run"), 0.5f, 1e-5f) << "fade of 0.2 s, one 0.1 s step in";
    frames(1);
    EXPECT_FALSE(player->isPlaying("Idle"));

    c->setTrigger("Attack");
    frames(1);
    EXPECT_EQ(c->currentState(), "Attack");
    EXPECT_FALSE(c->isTriggerSet("Attack")) << "consumed by the transition";
    // The frame that takes the transition also advances the new clip: 0.1 s of 0.5 s is 0.2. Three
    // more frames bring it to 0.8, still short of the exit time.
    EXPECT_NEAR(player->normalisedTime("Attack"), 0.2, 1e-5);
    frames(3);
    EXPECT_EQ(c->currentState(), "Attack");
    frames(1);  // the clip played through: back to Idle
    frames(1);
    EXPECT_EQ(c->currentState(), "Idle");
    EXPECT_TRUE(player->isPlaying("Idle"));
}

TEST_F(ControllerTest, TriggerWaitsForATransitionAndResetClearsIt) {
    AnimatorController* c = build(*model);
    c->setFloat("speed", 1.0f);
    frames(1);
    c->setTrigger("Attack");
    // Cleared before any frame has run, so no transition gets to see the trigger.
    c->resetTrigger("Attack");
    frames(2);
    EXPECT_EQ(c->currentState(), "Run");

    c->setEnabled(false);
    c->setTrigger("Attack");  // kept while disabled
    frames(3);
    EXPECT_FALSE(player->isPlaying("Run")) << "disabling stops the state's clip";
    EXPECT_EQ(c->getFloat("speed"), 1.0f);
    c->setEnabled(true);
    EXPECT_EQ(c->currentState(), "Idle") << "enabling enters the entry state";
    // The speed is still 1, so Idle to Run is open too, yet the kept trigger decides and the frame
    // ends in Attack.
    frames(1);
    EXPECT_EQ(c->currentState(), "Attack");
}

TEST_F(ControllerTest, UndeclaredParameterIsReportedOnceAndReadsZero) {
    AnimatorController* c = build(*model);
    // Two writes and the read below name the same unknown parameter but leave a single log entry.
    // Neither value is kept, so the read gives zero.
    c->setFloat("sped", 2.0f);
    c->setFloat("sped", 3.0f);
    c->setBool("speed", true);  // declared as a float
    EXPECT_EQ(c->getFloat("sped"), 0.0f);
    EXPECT_EQ(Log::count("AnimatorController on 'Model': parameter 'sped' does not exist"), 1u);
    EXPECT_EQ(Log::count("AnimatorController on 'Model': parameter 'speed' has another type"), 1u);
}

TEST_F(ControllerTest, DisabledInATemplateStartsWhenTheCopyEnablesIt) {
    GameObject* bullet = engine().createTemplate("Bullet");
    GameObject* trail = engine().createObject("Trail", bullet);
    // The clips move a child called Part, so the trail, which carries the controller, needs one of
    // its own.
    engine().createObject("Part", trail);
    build(*trail)->setEnabled(false);

    GameObject* copy = engine().instantiate(*bullet);
    GameObject* copyTrail = &copy->transform().child(0).gameObject();
    auto* controller = copyTrail->getComponent<AnimatorController>();
    frames(2);
    // A controller that has not yet been enabled has no state, not even the entry state.
    EXPECT_EQ(controller->currentState(), "");
    controller->setEnabled(true);
    controller->setTrigger("Attack");
    frames(2);
    auto* copyPlayer = copyTrail->getComponent<ClipPlayer>();
    ASSERT_NE(copyPlayer, nullptr) << "a clip player is added when missing";
    EXPECT_TRUE(copyPlayer->isPlaying("Attack"));
    EXPECT_EQ(trail->getComponent<ClipPlayer>(), nullptr) << "the template is untouched";
    engine().destroy(copy);
    frames(1);
}

}  // namespace
