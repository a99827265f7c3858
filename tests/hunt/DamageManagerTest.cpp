/*
 * Drives the damage code of hunted animals in the built hunt scene: a hit lowers hit points, and a
 * death counts a kill, checks the level's target and swaps the animal for a posed dead body. Tests
 * change the configuration, start the hunt and then hit animals directly. A hit with a zone code
 * counts the death inside the call, one without it waits for the next frame, and removals run on
 * timers, so many checks depend on how many frames have run. The pose copy is also tested alone on
 * a small hierarchy.
 */
#include <string>
#include <vector>

#include "HuntScene.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/LevelsContoller.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"

using platform::GameObject;

namespace {

class DamageTest : public HuntTest {
protected:
    // The scene's active objects named name.
    std::vector<GameObject*> named(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : engine().findAllWithTag("Untagged")) {
            if (o->name() == name) out.push_back(o);
        }
        return out;
    }
    std::size_t bodies() {
        std::size_t n = 0;
        // Sums over the configured template names, so with deadBodies at 2 it looks for DeadBody0
        // and DeadBody1. This relies on a placed body keeping its template's name.
        for (int j = 0; j < config.deadBodies; ++j) n += named("DeadBody" + std::to_string(j)).size();
        return n;
    }
};

// Brain zone: 40 x 3 = 120 on 100 hit points.
TEST_F(DamageTest, BrainHitKillsAtOnceAndPlacesTemplateTwoInThePose) {
    config.kills.assign(41, 2);
    startHunt(3);
    DamageManager* animal = animals().front();
    GameObject& living = animal->gameObject();
    // A turned body and a tilted head make the pose distinct, so a dead body left in its
    // template's pose would fail the checks below.
    living.transform().setEulerAngles({0, 90, 0});
    living.transform().find("Head")->setLocalEulerAngles({30, 0, 0});
    const glm::vec3 headPosition = living.transform().find("Head")->position();
    const glm::quat headRotation = living.transform().find("Head")->rotation();

    animal->ApplyDamage(40 * 3, {0, 0, 5}, 87.5f, 2);

    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_TRUE(animal->isDead);
    EXPECT_EQ(animal->distancedamage, 87.5f);
    // The flow controller checked the target (2): not reached yet.
    EXPECT_FALSE(GlobalScripts::timeOver);
    // The kill is already counted but the label still shows the old number; it reads 1/2 once
    // frames have run.
    EXPECT_EQ(ui().HuntedAnimal->text(), "0/2");
    EXPECT_FALSE(living.activeSelf());
    const std::vector<GameObject*> placed = named("DeadBody2");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(bodies(), 1u);
    const platform::Transform* head = placed[0]->transform().find("Head");
    EXPECT_LT(glm::distance(head->position(), headPosition), 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_GT(std::abs(glm::dot(head->rotation(), headRotation)), 0.9999f);
    EXPECT_LT(glm::distance(placed[0]->transform().position(), living.transform().position()), 1e-4f);

    // The living animal goes after 1 s, the body after 5 s.
    const platform::ObjectRef livingRef = living.ref(), bodyRef = placed[0]->ref();
    // The waits add up to 0.9, 1.1 and 5.1 s, on either side of the first limit and past the
    // second.
    seconds(0.9f);
    EXPECT_TRUE(livingRef);
    seconds(0.2f);
    EXPECT_FALSE(livingRef);
    EXPECT_TRUE(bodyRef);
    seconds(4.0f);
    EXPECT_FALSE(bodyRef);
    EXPECT_EQ(ui().HuntedAnimal->text(), "1/2");
}

TEST_F(DamageTest, SuffixOutOfRangeIsRetriedNextFrameWithOneKill) {
    // Two templates allow the suffixes 0 and 1, so suffix 2 has no body. The kill counts at once,
    // yet the animal stays in the scene until the next frame places a body, and the extra frames
    // check that the retry does not count again.
    config.deadBodies = 2;
    config.kills.assign(41, 5);
    startHunt(3);
    DamageManager* animal = animals().front();
    animal->ApplyDamage(120, {}, 10.0f, 2);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_TRUE(animal->gameObject().activeSelf());
    EXPECT_EQ(bodies(), 0u);

    frames(1);
    EXPECT_EQ(bodies(), 1u);
    EXPECT_FALSE(animal->gameObject().activeSelf());
    frames(5);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(bodies(), 1u);
}

TEST_F(DamageTest, TwoDeathsInOneFrameCountTwoAndCheckTheTargetTwice) {
    config.kills.assign(41, 1);
    startHunt(3);
    const std::vector<DamageManager*> all = animals();
    all[0]->ApplyDamage(100, {}, 10.0f, 0);
    all[1]->ApplyDamage(150, {}, 10.0f, 1);
    EXPECT_EQ(DamageManager::KilledAnimal, 2);
    // The target is 1, so the second kill goes past it; two ad requests show that each death ran
    // the check by itself.
    EXPECT_EQ(adRequests(), 2);
    EXPECT_EQ(bodies(), 2u);
}

TEST_F(DamageTest, DamageOnADeadAnimalChangesNothing) {
    config.deadBodies = 0;
    startHunt(3);
    DamageManager* animal = animals().front();
    animal->ApplyDamage(60, {}, 30.0f, 0);
    // 100 - 60 = 40, then 40 - 60 = -20: hit points are not held at zero. The later hits, through
    // either overload, must leave the distance at the 31 of the killing hit.
    EXPECT_EQ(animal->hp, 40);
    animal->ApplyDamage(60, {}, 31.0f, 0);
    EXPECT_EQ(animal->hp, -20);
    animal->ApplyDamage(60, {}, 99.0f, 0);
    animal->ApplyDamage(60, {}, 99.0f);
    EXPECT_EQ(animal->hp, -20);
    EXPECT_EQ(animal->distancedamage, 31.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

// Without the zone code the death comes from the frame hook.
TEST_F(DamageTest, DamageWithoutZoneCodeDiesInTheNextFrame) {
    startHunt(3);
    DamageManager* animal = animals().front();
    animal->ApplyDamage(100, {}, 10.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    frames(1);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(bodies(), 1u);
}

// An animal with no dead-body template is taken out of the scene once its
// kill is counted, instead of dying again every frame.
TEST_F(DamageTest, AnimalWithoutDeadBodyTemplateIsRemovedAfterItsKill) {
    config.deadBodies = 0;
    startHunt(3);
    GameObject* display = engine().createObject("ScoreDisplay");
    auto* scores = display->addComponent<RecordingScoreDisplay>();
    DamageManager* animal = animals().front();
    const platform::ObjectRef ref = animal->gameObject().ref();
    animal->ApplyDamage(100, {}, 42.0f, 2);
    EXPECT_FALSE(ref->activeSelf());
    // Half a second is enough for a repeated death to show up as a second report while the animal
    // still waits for its removal.
    frames(30);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    ASSERT_EQ(scores->reports.size(), 1u);
    seconds(1.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scores->reports.size(), 1u);
}

TEST_F(DamageTest, KillScoreGoesToTheScoreDisplayWhenThereIsOne) {
    startHunt(3);
    // The display joins after the hunt has started, so a reference gathered at scene load would
    // miss it.
    GameObject* display = engine().createObject("ScoreDisplay");
    auto* scores = display->addComponent<RecordingScoreDisplay>();
    std::vector<DamageManager*> all = animals();
    all[0]->Score = 12;
    all[1]->Score = 12;
    all[0]->ApplyDamage(100, {}, 64.0f, 2);
    all[1]->ApplyDamage(100, {}, 30.0f, 0);
    ASSERT_EQ(scores->reports.size(), 2u);
    // With the same Score of 12, suffix 2 reports 12 x 5 = 60 and suffix 0 reports 12 unchanged,
    // each with its own hit distance.
    EXPECT_EQ(scores->reports[0], std::make_pair(60, 64.0f));
    EXPECT_EQ(scores->reports[1], std::make_pair(12, 30.0f));
}

TEST(CopyTransformsRecurse, ChildrenWithoutANamesakeKeepTheirPose) {
    platform::Engine engine;
    GameObject* src = engine.createObject("Living");
    GameObject* srcLeg = engine.createObject("Leg", src);
    engine.createObject("Foot", srcLeg)->transform().setLocalPosition({0, -1, 0.5f});
    srcLeg->transform().setLocalPosition({1, 0, 0});
    src->transform().setPosition({5, 0, 5});
    GameObject* dst = engine.createObject("Dead");
    GameObject* leg = engine.createObject("Leg", dst);
    GameObject* foot = engine.createObject("Foot", leg);
    GameObject* tail = engine.createObject("Tail", dst);
    tail->transform().setLocalPosition({0, 0, -2});

    DamageManager::CopyTransformsRecurse(src->transform(), *dst);

    EXPECT_EQ(dst->transform().position(), glm::vec3(5, 0, 5));
    EXPECT_EQ(leg->transform().position(), glm::vec3(6, 0, 5));
    EXPECT_EQ(foot->transform().position(), glm::vec3(6, -1, 5.5f));
    // Tail has no match, so its local offset stays (0, 0, -2) and it merely follows the moved
    // root: 5 - 2 = 3 on z.
    EXPECT_EQ(tail->transform().position(), glm::vec3(5, 0, 3));
}

}  // namespace
