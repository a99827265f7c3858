#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalAttack.h"
#include "platform/ai/AttackReceiver.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::ai::AnimalAISettings;
using platform::ai::AnimalAttack;

namespace {

// The player's health as the kit sees it.
class Wounds : public platform::ComponentOf<Wounds>, public platform::ai::AttackReceiver {
public:
    std::vector<float> taken;
    void receiveAttack(float damage) override { taken.push_back(damage); }
};

enum class Routine { Running, Standing };

struct AttackCase {
    const char* name;
    Routine routine;
    bool animations;
    bool runAttack;
    int aggression;
    const char* targetTag;
    // Calls (1-based, 0.125 s each, interval 0.5 s, attack clip 0.25 s) that
    // strike within 20 calls, whether the target is hurt, and whether
    // "Attack Player" is written.
    std::vector<int> strikes;
    bool hurts;
    bool logs;
};

const AttackCase kCases[] = {
    // The running routine: the strike at the interval, the new cycle on the
    // next call, when the timer is past it.
    {"RunningHunter", Routine::Running, true, true, 3, "Player", {4, 9, 14, 19}, true, false},
    {"RunningWithoutAnimations", Routine::Running, false, false, 3, "Player", {4, 9, 14, 19}, true, false},
    // Standing without animations: strike and new cycle on the same call.
    {"StandingPlain", Routine::Standing, false, false, 3, "Player", {4, 8, 12, 16, 20}, true, false},
    // Standing with animations: the cycle lasts the interval plus the clip.
    {"StandingAnimated", Routine::Standing, true, false, 3, "Player", {4, 10, 16}, true, true},
    // With the run-attack option the standing routine only swings.
    {"StandingAnimatedRunAttack", Routine::Standing, true, true, 3, "Player", {4, 10, 16}, false, false},
    // Only aggression 3 harms the player.
    {"Bold", Routine::Standing, true, false, 2, "Player", {4, 10, 16}, false, false},
    {"Wary", Routine::Running, true, true, 1, "Player", {4, 9, 14, 19}, false, false},
    {"Shy", Routine::Standing, false, false, 0, "Player", {4, 8, 12, 16, 20}, false, false},
    // Prey loses kit health; the player's damage needs the player tag.
    {"Prey", Routine::Standing, false, false, 3, "Prey", {4, 8, 12, 16, 20}, true, false},
    {"PreyAnimated", Routine::Standing, true, false, 2, "Prey", {4, 10, 16}, true, false},
    {"Untagged", Routine::Running, true, false, 3, "Untagged", {4, 9, 14, 19}, false, false},
};

class AttackStep : public EngineTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackStep, StrikesOncePerCycleAndHurtsOnlyWhatItMay) {
    const AttackCase& c = GetParam();
    GameObject* attacker = engine().createObject("Rex");
    auto* clips = attacker->addComponent<platform::anim::ClipPlayer>();
    clips->addClip(platform::anim::AnimationClip("Bite", 0.25f, platform::anim::WrapMode::Once,
                                                 [](float, platform::anim::ClipPose&) {}));
    auto* voice = attacker->addComponent<platform::audio::AudioSource>();

    GameObject* target = engine().createObject("Target");
    target->setTag(c.targetTag);
    auto* wounds = target->addComponent<Wounds>();
    auto* prey = target->addComponent<platform::ai::AnimalAI>();
    prey->settings.startingHealth = 500.0f;
    frames(1);

    AnimalAISettings s;
    s.attackInterval = 0.5f;
    s.attackDamage = 7.0f;
    s.aggression = c.aggression;
    s.runAttack = c.runAttack;
    s.useAnimations = c.animations;
    s.attackClips = {"Bite"};
    s.attackAudio = platform::audio::AudioClip::create("bite", 1000, std::vector<float>(300, 0.1f));
    const AnimalAttack::Context context{s, *target, {0, 0, 0}, voice, c.animations ? clips : nullptr};

    AnimalAttack attack;
    // Every strike sounds: the calls after which the attack sound plays.
    std::vector<int> strikes;
    for (int call = 1; call <= 20; ++call) {
        c.routine == Routine::Running ? attack.running(0.125f, context) : attack.standing(0.125f, context);
        if (voice->isPlaying()) strikes.push_back(call);
        voice->stop();
    }
    EXPECT_EQ(strikes, c.strikes);

    const bool playerHurt = !wounds->taken.empty();
    const bool preyHurt = prey->currentHealth() < 500.0f;
    EXPECT_EQ(playerHurt || preyHurt, c.hurts);
    if (playerHurt) {
        EXPECT_EQ(wounds->taken, std::vector<float>(c.strikes.size(), 7.0f));
    }
    if (preyHurt) {
        EXPECT_FLOAT_EQ(prey->currentHealth(), 500.0f - 7.0f * static_cast<float>(c.strikes.size()));
    }
    EXPECT_EQ(platform::Log::contains("Attack Player"), c.logs);
}

INSTANTIATE_TEST_SUITE_P(Kit, AttackStep, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AttackCase>& item) {
                             return std::string(item.param.name);
                         });

using AttackSound = EngineTest;

TEST_F(AttackSound, TheOptionSilencesTheStrikeButNotTheDamage) {
    GameObject* attacker = engine().createObject("Lion");
    auto* voice = attacker->addComponent<platform::audio::AudioSource>();
    GameObject* target = engine().createObject("Player");
    target->setTag("Player");
    auto* wounds = target->addComponent<Wounds>();
    frames(1);
    for (const bool option : {true, false}) {
        AnimalAISettings s;
        s.aggression = 3;
        s.attackInterval = 0.25f;
        s.attackSound = option;
        s.attackAudio = platform::audio::AudioClip::create("roar", 1000, std::vector<float>(1000, 0.1f));
        AnimalAttack attack;
        for (int i = 0; i < 2; ++i) attack.running(0.125f, {s, *target, {}, voice, nullptr});
        EXPECT_EQ(voice->isPlaying(), option);
        voice->stop();
    }
    EXPECT_EQ(wounds->taken.size(), 2u);
}

}  // namespace
