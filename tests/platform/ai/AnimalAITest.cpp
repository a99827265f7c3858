/*
 * Runs a wandering animal on a flat navigation mesh and checks its states: grazing and walking
 * near home, fleeing when hurt, and death. The fixture installs the mesh before any animal is
 * spawned, and spawn shortens the timings so that many cycles fit into a test. Movement is judged
 * on the ground plane, by position from frame to frame.
 */
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ai/AnimalAI.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "support/EngineTest.h"

using platform::GameObject;
using platform::ai::AnimalAI;
using platform::ai::AnimalState;

namespace {

constexpr float kHalf = 20.0f;

class AnimalAITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Samples sit one unit apart with both edges included: 2 * 20 + 1 = 41 a side, covering
        // -20 to 20.
        const int n = static_cast<int>(2.0f * kHalf) + 1;
        const std::vector<float> flat(static_cast<std::size_t>(n * n), 0.0f);
        const auto mesh = platform::nav::NavMeshBuilder::build(
            platform::nav::NavGeometry::fromHeights({-kHalf, 0.0f, -kHalf}, n, n, 1.0f, flat));
        ASSERT_TRUE(mesh->valid());
        platform::nav::NavigationSystem::of(engine()).install(mesh);
    }

    // Pass false for agent to get an animal that can change state but has nothing to move it.
    AnimalAI* spawn(const glm::vec3& at, bool agent = true) {
        GameObject* o = engine().createObject("Deer");
        o->transform().setPosition(at);
        if (agent) o->addComponent<platform::nav::NavAgent>();
        auto* ai = o->addComponent<AnimalAI>();
        ai->settings.wanderRadius = 8.0f;
        ai->settings.minGrazeTime = 0.5f;
        ai->settings.maxGrazeTime = 1.5f;
        ai->settings.walkSpeed = 2.0f;
        ai->settings.fleeTime = 3.0f;
        return ai;
    }

    // Leaves out height, so a vertical offset from the mesh does not count as travel.
    static float flat(const glm::vec3& a, const glm::vec3& b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

TEST_F(AnimalAITest, ItGrazesAndWandersAroundItsHome) {
    AnimalAI* ai = spawn({3.0f, 0.0f, -2.0f});
    frames(1);
    EXPECT_EQ(ai->state(), AnimalState::Graze);
    EXPECT_EQ(ai->home(), glm::vec3(3.0f, 0.0f, -2.0f));

    int walks = 0;
    AnimalState last = ai->state();
    float farthest = 0.0f, travelled = 0.0f;
    glm::vec3 prev = ai->transform().position();
    for (int i = 0; i < 3600; ++i) {
        frames(1);
        const glm::vec3 p = ai->transform().position();
        farthest = std::max(farthest, flat(p, ai->home()));
        travelled += flat(p, prev);
        prev = p;
        // A walk counts when it ends, on the frame where Wander gives way to Graze.
        if (last == AnimalState::Wander && ai->state() == AnimalState::Graze) ++walks;
        ASSERT_NE(ai->state(), AnimalState::Flee);
        last = ai->state();
    }
    // Walks end by arriving, so grazing and walking alternate.
    EXPECT_GE(walks, 5);
    EXPECT_GT(travelled, 20.0f);
    // The radius is 8, so the slack allows up to 9 units from home.
    EXPECT_LE(farthest, ai->settings.wanderRadius + 1.0f);
}

TEST_F(AnimalAITest, AHurtAnimalRunsAwayFromTheShotThenGrazesAgain) {
    AnimalAI* ai = spawn({0.0f, 0.0f, 0.0f});
    frames(1);
    const glm::vec3 shooter(-3.0f, 0.0f, 0.0f);
    // The shot comes from negative x, so the flight must lead along positive x with little drift
    // in z. Health of 100 less 30 leaves 70.
    ai->takeDamage(30.0f, shooter);
    EXPECT_EQ(ai->state(), AnimalState::Flee);
    EXPECT_FLOAT_EQ(ai->currentHealth(), 70.0f);
    frames(120);
    const glm::vec3 p = ai->transform().position();
    // It started 3 units from the shooter, so passing 9 means it gained more than 6.
    EXPECT_GT(flat(p, shooter), 3.0f + 6.0f);
    EXPECT_GT(p.x, 6.0f);
    EXPECT_LT(std::abs(p.z), 1.0f);
    ASSERT_TRUE(runUntil([&] { return ai->state() != AnimalState::Flee; }, 120));
    EXPECT_EQ(ai->state(), AnimalState::Graze);
}

TEST_F(AnimalAITest, AtZeroHealthItDiesStandsStillAndIgnoresFurtherDamage) {
    AnimalAI* ai = spawn({0.0f, 0.0f, 0.0f});
    ai->settings.startingHealth = 50.0f;
    // Health follows the changed setting even before the first frame.
    EXPECT_FLOAT_EQ(ai->currentHealth(), 50.0f);
    frames(1);
    ai->takeDamage(20.0f, {5.0f, 0.0f, 0.0f});
    frames(30);
    // 50 - 20 leaves 30, so this second hit brings health to exactly zero, which already counts as
    // dead.
    ai->takeDamage(30.0f, {5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(ai->isDead());
    EXPECT_FLOAT_EQ(ai->currentHealth(), 0.0f);
    frames(60);  // coasts to a halt
    // Taken only after the halt; otherwise the last of the run would count as movement after
    // death.
    const glm::vec3 rest = ai->transform().position();
    ai->takeDamage(10.0f, {0.0f, 0.0f, 0.0f});
    frames(300);
    EXPECT_TRUE(ai->isDead());
    EXPECT_FLOAT_EQ(ai->currentHealth(), 0.0f);
    EXPECT_LT(flat(ai->transform().position(), rest), 1e-3f);
}

TEST_F(AnimalAITest, WithoutAnAgentItKeepsItsRhythmButStaysPut) {
    // With no agent a walk cannot end by arriving, yet both states must still turn up, and the
    // position must stay exactly equal.
    AnimalAI* ai = spawn({1.0f, 0.0f, 1.0f}, false);
    std::set<AnimalState> seen;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        seen.insert(ai->state());
    }
    EXPECT_TRUE(seen.count(AnimalState::Graze));
    EXPECT_TRUE(seen.count(AnimalState::Wander));
    EXPECT_EQ(ai->transform().position(), glm::vec3(1.0f, 0.0f, 1.0f));
    // More than the animal's full health in one hit: death does not depend on an agent.
    ai->takeDamage(200.0f, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(ai->isDead());
}

}  // namespace
