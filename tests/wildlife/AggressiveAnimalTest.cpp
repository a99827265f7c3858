/*
 * Steps the dangerous animals through a running engine frame by frame and checks what they do to a
 * player. A shared fixture starts a hunt, lays flat navigable ground and builds players; fixtures
 * derived from it add a dog with a voice and jaws, or a loose pair of biting jaws that the test
 * moves by hand. Frames last 1/60 s, and the expected frame numbers and angles rest on that step.
 * Effects that are scheduled for later, such as the jaws' collider and the damage overlay, are
 * checked shortly before and shortly after they fall due.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../hunt/HuntScene.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "platform/ai/AnimalAI.h"
#include "platform/ai/AnimalRoster.h"
#include "platform/ai/AttackReceiver.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CapsuleMover.h"
#include "wildlife/AnimalAIDamage.h"
#include "wildlife/ChangeAi.h"
#include "wildlife/ChargerClaim.h"
#include "wildlife/DamageCharacter.h"
#include "wildlife/PrisonDogcontroller.h"
#include "wildlife/ShotAlarm.h"
#include "wildlife/damageGiver.h"

using platform::GameObject;
using platform::audio::AudioClip;
using platform::audio::AudioSource;

namespace {

// Counts how often its object was switched on.
class Shown : public platform::ComponentOf<Shown> {
public:
    // Rises only when the object goes from inactive to active, so a second request to show
    // something already on screen does not count.
    int times = 0;
    void onEnable() override { ++times; }
};

class AggressiveAnimals : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        startHunt(5);
        // 81 heights a side, spaced 1 apart, leave 80 gaps, so the flat ground runs from -40 to 40
        // in x and z. The chase that starts at z 20 stays well inside it.
        const int n = 81;
        const auto mesh = platform::nav::NavMeshBuilder::build(platform::nav::NavGeometry::fromHeights(
            {-40.0f, 0.0f, -40.0f}, n, n, 1.0f, std::vector<float>(static_cast<std::size_t>(n * n), 0.0f)));
        // A fatal failure in SetUp makes gtest skip the test body, so nothing runs on a broken
        // mesh.
        ASSERT_TRUE(mesh->valid());
        platform::nav::NavigationSystem::of(engine()).install(mesh);
    }

    // The origin is at the feet and the capsule's centre one unit above it, which is why the tests
    // move the jaws to y 1 to touch the player. With health false the player can still be touched
    // but has no health to lose.
    GameObject* player(const glm::vec3& at, bool health = true) {
        GameObject* o = engine().createObject("FPSPlayer");
        o->setTag("Player");
        o->transform().setPosition(at);
        auto* capsule = o->addComponent<platform::physics::CapsuleMover>();
        capsule->setCentre({0.0f, 1.0f, 0.0f});
        if (health) o->addComponent<DamageCharacter>();
        return o;
    }

    // A clip a thousandth of a second long: it sounds in the frame it starts only.
    static std::shared_ptr<AudioClip> blip(const char* name) {
        return AudioClip::create(name, 1000, std::vector<float>(1, 0.5f));
    }
};

// ---- ChangeAi -----------------------------------------------------------

struct SwapCase {
    // The player stands at the origin and the bear this far along z.
    float distance;
    bool swaps;
};

class Swap : public AggressiveAnimals, public ::testing::WithParamInterface<SwapCase> {};

// 25 must not swap while 24.99 must, which pins the comparison as strict. The hp differs on
// purpose, 130 on the model and 55 on the passive bear, so the check on the new bear can tell
// carried-over health from the model's own.
TEST_P(Swap, ThePassiveAnimalGivesWayStrictlyWithinTheDistance) {
    player({0, 0, 0});
    GameObject* model = engine().createTemplate("AngryBear");
    model->addComponent<DamageManager>()->hp = 130;
    GameObject* bear = engine().createObject("Bear");
    bear->transform().setPosition({0.0f, 0.0f, GetParam().distance});
    bear->transform().setEulerAngles({0, 40, 0});
    auto* agent = bear->addComponent<platform::nav::NavAgent>();
    // Off from the start, so that the cases without a swap can show it is left off.
    agent->setEnabled(false);
    bear->addComponent<DamageManager>()->hp = 55;
    auto* swap = bear->addComponent<ChangeAi>();
    swap->AggrasiveModel = model;
    // Reads as null once the bear is destroyed, which a raw pointer would not. After a swap the
    // pointers bear, agent and swap must not be used.
    const platform::ObjectRef passive(bear);
    EXPECT_FLOAT_EQ(swap->max_followdistance, 25.0f);
    frames(1);
    if (!GetParam().swaps) {
        // Ten more frames give a late swap time to show itself.
        frames(10);
        EXPECT_NE(passive.get(), nullptr);
        EXPECT_EQ(active("AngryBear"), nullptr);
        EXPECT_FALSE(agent->enabled());
        return;
    }
    // Swapped in the frame the player came near; the passive one gone at its end.
    EXPECT_EQ(passive.get(), nullptr);
    GameObject* angry = active("AngryBear");
    ASSERT_NE(angry, nullptr);
    EXPECT_NEAR(angry->transform().position().z, GetParam().distance, 1e-4f);
    EXPECT_NEAR(angry->transform().eulerAngles().y, 40.0f, 1e-3f);
    EXPECT_EQ(angry->getComponent<DamageManager>()->hp, 55) << "the wounds go with it";
    frames(5);
    // Counted by object name over the live components: a swap repeated in a later frame would give
    // two or more.
    int angryBears = 0;
    for (const DamageManager* d : engine().findObjectsOfType<DamageManager>()) {
        angryBears += d->gameObject().name() == "AngryBear";
    }
    EXPECT_EQ(angryBears, 1) << "the swap happens once";
}

INSTANTIATE_TEST_SUITE_P(Wildlife, Swap,
                         ::testing::Values(SwapCase{25.0f, false}, SwapCase{24.99f, true},
                                           SwapCase{30.0f, false}, SwapCase{3.0f, true}),
                         [](const ::testing::TestParamInfo<SwapCase>& item) {
                             // gtest names take only letters, digits and underscores, so scaling
                             // removes the decimal point: 25.0 becomes At2500. Two distances that
                             // agree to the hundredth would clash.
                             return "At" + std::to_string(static_cast<int>(item.param.distance * 100.0f));
                         });

// ---- PrisonDogcontroller --------------------------------------------------

class Dog : public AggressiveAnimals {
protected:
    // Gives the dog the parts its controller works with. The jaws are a child object 0.8 ahead of
    // it and their collider starts switched off, so a test can see an attack switch it on. Each
    // call overwrites agent and voice, which therefore belong to the last dog built.
    PrisonDogcontroller* dog(const glm::vec3& at, float punchRate) {
        GameObject* o = engine().createObject("Dog");
        o->transform().setPosition(at);
        agent = o->addComponent<platform::nav::NavAgent>();
        auto* animator = o->addComponent<platform::anim::AnimatorController>();
        animator->addFloat("speed");
        animator->addTrigger("Attack");
        voice = o->addComponent<AudioSource>();
        GameObject* jaws = engine().createObject("Jaws", o);
        jaws->transform().setLocalPosition({0, 1, 0.8f});
        jaws->setTag("Untagged");
        auto* collider = jaws->addComponent<platform::physics::CapsuleCollider>(0.3f, 1.0f);
        collider->setIsTrigger(true);
        collider->setEnabled(false);
        auto* c = o->addComponent<PrisonDogcontroller>();
        c->punchRate = punchRate;
        c->enemycol = collider;
        c->attacksound = blip("attack");
        // 500 samples at 1000 a second last half a second, so a bark heard well after that must be
        // looping.
        c->barksound = AudioClip::create("bark", 1000, std::vector<float>(500, 0.5f));
        return c;
    }
    // The attack sound is a blip: it sounds after the frame of an attack only.
    bool attacked() const {
        // Compares clip names, because the bark uses the same sound source and a playing source
        // alone would prove nothing.
        for (const auto& v : voice->voices()) {
            if (v.clip && v.clip->name() == "attack") return true;
        }
        return false;
    }
    // Steps count frames and returns the numbers, from 1, of those with an attack. The attack clip
    // is over before the next frame, so one attack is not counted twice.
    std::vector<int> attackFrames(int count) {
        std::vector<int> out;
        for (int f = 1; f <= count; ++f) {
            frames(1);
            if (attacked()) out.push_back(f);
        }
        return out;
    }

    platform::nav::NavAgent* agent = nullptr;
    AudioSource* voice = nullptr;
};

struct RateCase {
    float punchRate;
    std::vector<int> attacks;  // frames of the first 24 in reach
};

class DogRate : public Dog, public ::testing::WithParamInterface<RateCase> {};

// The player is 1.5 away, inside the reach of 2. The expected frames fit a timer that is compared
// before the frame's 1/60 s is added and restarts from zero after an attack, so frame k sees (k -
// 1) / 60. For 0.11 the first value past it is 7/60 = 0.117, in frame 8, and then every eighth
// frame. For 0.0 frame 1 sees 0, which is not past it, so every second frame attacks.
TEST_P(DogRate, InReachItAttacksWhenTheTimerHasGrownPastPunchRate) {
    player({0, 0, 0});
    PrisonDogcontroller* c = dog({0, 0, 1.5f}, GetParam().punchRate);
    EXPECT_FLOAT_EQ(c->navstopdistance, 2.0f);
    EXPECT_FLOAT_EQ(c->max_followdistance, 25.0f);
    EXPECT_EQ(attackFrames(24), GetParam().attacks);
}

// 0.29 is first passed by 18/60 = 0.3, in frame 19. The next attack would come in frame 38, beyond
// the 24 watched.
INSTANTIATE_TEST_SUITE_P(Wildlife, DogRate,
                         ::testing::Values(RateCase{0.0f, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
                                           RateCase{0.11f, {8, 16, 24}}, RateCase{0.29f, {19}}),
                         [](const ::testing::TestParamInfo<RateCase>& item) {
                             return "PunchRate" +
                                    std::to_string(static_cast<int>(item.param.punchRate * 100.0f));
                         });

struct ReturnCase {
    // Must stay below 8: at a punchRate of 0.11 the eighth frame in reach would already attack.
    int framesInReach;
    int attackFrameBack;  // the frame back in reach that attacks
};

class DogReturn : public Dog, public ::testing::WithParamInterface<ReturnCase> {};

// After 4 frames in reach the timer holds 4/60, so the fourth frame back sees 7/60 and attacks.
// After 7 frames it already holds 7/60 and the first frame back attacks. A timer cleared on
// leaving would give frame 8 in both cases.
TEST_P(DogReturn, LeavingReachKeepsTheTimer) {
    GameObject* hunter = player({0, 0, 0});
    PrisonDogcontroller* c = dog({0, 0, 1.5f}, 0.11f);
    agent->setSpeed(0.0f);  // it stays put while the player steps away
    EXPECT_TRUE(attackFrames(GetParam().framesInReach).empty());
    // Now 11.5 from the dog: out of reach but still within the follow distance of 25, so only the
    // speed of zero keeps the dog from closing in.
    hunter->transform().setPosition({0, 0, -10});
    EXPECT_TRUE(attackFrames(30).empty());
    EXPECT_FALSE(c->inReach());
    hunter->transform().setPosition({0, 0, 0});
    // Eight frames suffice even for a timer starting from zero, so an empty result would mean that
    // no attack came at all.
    const std::vector<int> back = attackFrames(8);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.front(), GetParam().attackFrameBack);
}

INSTANTIATE_TEST_SUITE_P(Wildlife, DogReturn, ::testing::Values(ReturnCase{4, 4}, ReturnCase{7, 1}),
                         [](const ::testing::TestParamInfo<ReturnCase>& item) {
                             return "After" + std::to_string(item.param.framesInReach) + "FramesInReach";
                         });

// The marks lie 0.05 s, or three frames, either side of the two switches at 0.5 s and 1.5 s. The
// last one, at 3.0 s, is far beyond the length of the bark clip, so it shows that the bark loops
// and the collider stays off.
TEST_F(Dog, AnAttackArmsTheColliderFromHalfASecondToASecondAndAHalfThenBarks) {
    GameObject* hunter = player({0, 0, 0});
    PrisonDogcontroller* c = dog({0, 0, 1.5f}, 0.0f);
    // With punchRate 0 the attack falls in frame 2, the last one stepped here, so the clock read
    // next is the time of the attack.
    ASSERT_EQ(attackFrames(2), std::vector<int>{2});
    const double attackAt = platform::Time::time();
    hunter->transform().setPosition({0, 0, -30});  // out of range: no further attack
    auto* collider = c->enemycol.get();
    struct Mark {
        double at;
        bool on;
        bool barking;
    };
    const Mark marks[] = {{0.45, false, false},
                          {0.55, true, false},
                          {1.45, true, false},
                          {1.55, false, true},
                          {3.0, false, true}};
    for (const Mark& m : marks) {
        // Time only moves forward in this loop, so the marks must be listed in rising order.
        ASSERT_TRUE(runUntil([&] { return platform::Time::time() - attackAt >= m.at; }));
        EXPECT_EQ(collider->enabled(), m.on) << m.at;
        EXPECT_EQ(voice->clip && voice->clip->name() == "bark" && voice->loop && voice->isPlaying(),
                  m.barking)
            << m.at;
    }
    EXPECT_FALSE(attacked());
}

// Setting dead stops the work done each frame but not the calls that the attack in frame 2 has
// already scheduled. Both halves are checked: position and rotation stay exactly equal, while the
// collider and the bark still follow their timetable.
TEST_F(Dog, ADeadDogNeverMovesTurnsOrAttacksButItsScheduledCallsRun) {
    GameObject* hunter = player({0, 0, 0});
    PrisonDogcontroller* c = dog({0, 0, 1.5f}, 0.0f);
    ASSERT_EQ(attackFrames(2), std::vector<int>{2});
    c->dead = true;
    // Six units to the side is out of reach but within follow distance, so a living dog would both
    // turn and run.
    hunter->transform().setPosition({6, 0, 1.5f});
    const glm::vec3 where = c->transform().position();
    const glm::quat facing = c->transform().rotation();
    // The attack before it stopped still switches the collider on, then off,
    // and brings the bark back.
    EXPECT_TRUE(attackFrames(60).empty());
    // 60 frames put this 1 s after the attack, between the switch on at 0.5 s and the switch off
    // at 1.5 s. The next 60 frames pass the second one.
    EXPECT_TRUE(c->enemycol->enabled());
    EXPECT_TRUE(attackFrames(60).empty());
    EXPECT_FALSE(c->enemycol->enabled());
    EXPECT_TRUE(voice->clip && voice->clip->name() == "bark" && voice->isPlaying());
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(c->transform().position(), where);
    EXPECT_EQ(c->transform().rotation(), facing);
}

struct TurnCase {
    // In degrees from +z towards +x, as the sine and cosine in the test place the player.
    float playerYaw;
    float yawAfterAFrame;
};

class DogTurn : public Dog, public ::testing::WithParamInterface<TurnCase> {};

// In reach it turns by frame time x 6 of the way, along the shorter arc.
TEST_P(DogTurn, ItTurnsTowardsThePlayerAlongTheShorterArc) {
    const float r = glm::radians(GetParam().playerYaw);
    // 1.5 away on the wanted bearing, which is within reach from the first frame.
    player({1.5f * std::sin(r), 0, 1.5f * std::cos(r)});
    PrisonDogcontroller* c = dog({0, 0, 0}, 100.0f);
    frames(1);
    // Comparing directions rather than angles avoids trouble at the wrap: -17 and 343 degrees are
    // the same vector.
    const glm::vec3 f = c->transform().forward();
    const float e = glm::radians(GetParam().yawAfterAFrame);
    EXPECT_NEAR(f.x, std::sin(e), 1e-3f);
    EXPECT_NEAR(f.z, std::cos(e), 1e-3f);
}

// One frame covers 6/60 = 0.1 of the way, so 170 gives 17. A player at 190 stands where one at
// -170 does, so the shorter arc is 170 the other way and the result is -17, not 19.
INSTANTIATE_TEST_SUITE_P(Wildlife, DogTurn,
                         ::testing::Values(TurnCase{170.0f, 17.0f}, TurnCase{-170.0f, -17.0f},
                                           TurnCase{90.0f, 9.0f}, TurnCase{190.0f, -17.0f}),
                         [](const ::testing::TestParamInfo<TurnCase>& item) {
                             const int yaw = static_cast<int>(item.param.playerYaw);
                             return "PlayerAt" + std::string(yaw < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(yaw));
                         });

TEST_F(Dog, ItChasesThePlayerWithinRangeAndStopsAtItsStoppingDistance) {
    player({0, 0, 0});
    PrisonDogcontroller* c = dog({0, 0, 20}, 0.5f);
    // At most 600 frames, or 10 s, to cover the 18 units between the start and the edge of reach.
    ASSERT_TRUE(runUntil([&] { return c->inReach(); }, 600));
    EXPECT_LE(glm::distance(c->transform().position(), glm::vec3(0.0f)), 2.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 2.0f);
}

// ---- damageGiver -----------------------------------------------------------

class Bite : public AggressiveAnimals {
protected:
    // Jaws without an animal, which the test moves into and out of contact itself. Unlike the
    // dog's, their collider is on from the start.
    GameObject* jaws(const glm::vec3& at) {
        GameObject* o = engine().createObject("Jaws");
        o->transform().setPosition(at);
        auto* collider = o->addComponent<platform::physics::CapsuleCollider>(0.3f, 1.0f);
        collider->setIsTrigger(true);
        giver = o->addComponent<damageGiver>();
        return o;
    }
    GameObject* overlay() { return ui().BloodImage.get(); }

    damageGiver* giver = nullptr;
};

// Each contact takes 10 health, but only the first starts the overlay's second. If the contact
// about 0.3 s later restarted it, the overlay would go at about 1.3 s, far outside the 0.04 s
// allowed.
TEST_F(Bite, TwoContactsWithinASecondShowTheOverlayOnceAndHideItASecondAfterTheFirst) {
    GameObject* hunter = player({0, 0, 0});
    GameObject* j = jaws({5, 1, 0});
    // Added while the overlay is hidden, so its count starts at zero.
    auto* shown = overlay()->addComponent<Shown>();
    frames(2);
    EXPECT_EQ(giver->DamageHealth, 10);
    EXPECT_EQ(giver->DamageImage.get(), overlay());
    EXPECT_FALSE(overlay()->activeSelf());

    j->transform().setPosition({0, 1, 0});
    ASSERT_TRUE(runUntil([&] { return overlay()->activeSelf(); }, 5));
    const double first = platform::Time::time();
    EXPECT_FLOAT_EQ(hunter->getComponent<DamageCharacter>()->currentHealth, 90.0f);
    // Taking the jaws away and bringing them back makes a second, separate contact, still inside
    // the first one's second.
    j->transform().setPosition({5, 1, 0});
    seconds(0.3f);
    j->transform().setPosition({0, 1, 0});
    ASSERT_TRUE(runUntil([&] { return hunter->getComponent<DamageCharacter>()->currentHealth < 90.0f; }, 5));
    EXPECT_FLOAT_EQ(hunter->getComponent<DamageCharacter>()->currentHealth, 80.0f);
    EXPECT_EQ(shown->times, 1);
    ASSERT_TRUE(runUntil([&] { return !overlay()->activeSelf(); }, 120));
    EXPECT_NEAR(platform::Time::time() - first, 1.0, 0.04);
}

// The deer has a collider and health but no Player tag, so contact must leave its 100 untouched.
// The player without DamageCharacter covers the opposite case: the overlay must appear although
// there is no health to take from.
TEST_F(Bite, OnlyThePlayerIsHurtAndAPlayerWithoutHealthOnlySeesTheOverlay) {
    GameObject* deer = engine().createObject("Deer");
    deer->transform().setPosition({0, 1, 0});
    deer->addComponent<platform::physics::BoxCollider>(glm::vec3(1.0f));
    deer->addComponent<DamageCharacter>();
    GameObject* j = jaws({5, 1, 0});
    frames(2);
    j->transform().setPosition({0, 1, 0});
    frames(5);
    EXPECT_FALSE(overlay()->activeSelf());
    EXPECT_FLOAT_EQ(deer->getComponent<DamageCharacter>()->currentHealth, 100.0f);

    GameObject* hunter = player({20, 0, 0}, false);
    j->transform().setPosition({20, 1, 0});
    ASSERT_TRUE(runUntil([&] { return overlay()->activeSelf(); }, 5));
    EXPECT_EQ(hunter->getComponent<DamageCharacter>(), nullptr);

    // Cleared first, so that only a message logged while the jaws are removed can satisfy the
    // check.
    platform::Log::clear();
    engine().destroy(j);
    frames(1);
    EXPECT_TRUE(platform::Log::contains("Script was destroyed"));
}

// player() adds no AttackReceiver, so one must have arrived by the end of the first frame. A
// strike of 25 leaves 75 of 100, and the overlay is looked at after 0.9 s and 1.1 s, either side
// of its one second.
TEST_F(Bite, AKitAnimalsStrikeHurtsThePlayerAndShowsTheOverlayForASecond) {
    GameObject* hunter = player({0, 0, 0});
    frames(1);
    platform::ai::AttackReceiver* receiver = hunter->getComponent<platform::ai::AttackReceiver>();
    ASSERT_NE(receiver, nullptr);
    receiver->receiveAttack(25.0f);
    EXPECT_FLOAT_EQ(hunter->getComponent<DamageCharacter>()->currentHealth, 75.0f);
    EXPECT_TRUE(overlay()->activeSelf());
    seconds(0.9f);
    EXPECT_TRUE(overlay()->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(overlay()->activeSelf());
}

// ---- the kit's news of shots, and its hurts --------------------------------

TEST_F(AggressiveAnimals, ABulletIsHeardWhereItIsFiredAndSeenWhereItStrikes) {
    GameObject* wall = engine().createObject("Wall");
    wall->transform().setPosition({0, 1, 30});
    wall->addComponent<platform::physics::BoxCollider>(glm::vec3(10.0f, 4.0f, 1.0f));
    auto kit = [&](const char* name, const glm::vec3& at) {
        GameObject* o = engine().createObject(name);
        o->transform().setPosition(at);
        auto* ai = o->addComponent<platform::ai::AnimalAI>();
        ai->settings.hearingRadius = 20.0f;
        ai->settings.sightRadius = 8.0f;
        return ai;
    };
    // From the muzzle NearGun is about 6 away, inside the hearing radius of 20, and ByWall about
    // 26, outside it. FarOff is more than 40 from both the muzzle and the wall, so neither event
    // may make it flee.
    auto* nearGun = kit("NearGun", {6, 0, 0});
    auto* byWall = kit("ByWall", {3, 0, 26});
    auto* farOff = kit("FarOff", {-30, 0, 60});
    GameObject* bulletTemplate = engine().createTemplate("Bullet");
    bulletTemplate->addComponent<ShotAlarm>();
    frames(1);
    const glm::vec3 muzzle(0, 1, 0);
    // No frame is stepped before the next two checks, so the shot must be heard while the bullet
    // is being instantiated.
    GameObject* bullet = engine().instantiate(*bulletTemplate, nullptr, &muzzle);
    EXPECT_EQ(nearGun->state(), platform::ai::AnimalState::Alert);
    EXPECT_EQ(byWall->state(), platform::ai::AnimalState::Graze);
    // It ends a step past the wall's face: the hit is seen at the face.
    bullet->transform().setPosition({0, 1, 38});
    // The strike is reported on removal, so the end position has to be set before this call. That
    // position is 12.4 from ByWall, beyond its sight of 8, while the wall's face is less than 5
    // away: its flight shows that the face was used.
    engine().destroy(bullet);
    frames(1);
    EXPECT_EQ(byWall->state(), platform::ai::AnimalState::Flee);
    EXPECT_NE(farOff->state(), platform::ai::AnimalState::Flee);
}

// No frame passes between switching the bear and counting, so the claim must be dropped and taken
// up again at once with the object's active state.
TEST_F(AggressiveAnimals, ABiterHoldsAChargersPlaceWhileItIsInTheScene) {
    GameObject* hunter = player({0, 0, 0});
    GameObject* bear = engine().createObject("Bear Aggressive");
    bear->addComponent<ChargerClaim>();
    frames(1);
    auto& roster = platform::ai::AnimalRoster::of(engine());
    EXPECT_EQ(roster.huntersOutsideTheKit(*hunter), 1);
    bear->setActive(false);
    EXPECT_EQ(roster.huntersOutsideTheKit(*hunter), 0);
    bear->setActive(true);
    EXPECT_EQ(roster.huntersOutsideTheKit(*hunter), 1);
}

// Only DamageManager's hp is lowered; the kit must pick the loss up by the next frame, 120 - 30 =
// 90 on both. The same wound then divides them by aggression: the shy one flees, while the bold
// one turns alert and takes the player as its target.
TEST_F(AggressiveAnimals, TheHitsAnAnimalTakesHurtItsKit) {
    player({0, 0, 0});
    auto animal = [&](const char* name, int aggression) {
        GameObject* o = engine().createObject(name);
        o->transform().setPosition({0, 0, 30});
        o->addComponent<DamageManager>()->hp = 120;
        auto* ai = o->addComponent<platform::ai::AnimalAI>();
        ai->settings.aggression = aggression;
        o->addComponent<AnimalAIDamage>();
        return ai;
    };
    platform::ai::AnimalAI* deer = animal("Deer", platform::ai::kShy);
    platform::ai::AnimalAI* bear = animal("Bear", platform::ai::kBold);
    frames(1);
    EXPECT_FLOAT_EQ(deer->settings.startingHealth, 120.0f);
    deer->getComponent<DamageManager>()->hp -= 30;
    bear->getComponent<DamageManager>()->hp -= 30;
    frames(1);
    EXPECT_FLOAT_EQ(deer->currentHealth(), 90.0f);
    EXPECT_EQ(deer->state(), platform::ai::AnimalState::Flee);
    EXPECT_FLOAT_EQ(bear->currentHealth(), 90.0f);
    EXPECT_EQ(bear->state(), platform::ai::AnimalState::Alert);
    EXPECT_EQ(bear->target(), active("FPSPlayer"));
}

}  // namespace
