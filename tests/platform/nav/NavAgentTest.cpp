/*
 * Runs navigation agents through whole simulated journeys and checks what they do frame by frame.
 * The usual order is to lay the ground, spawn an agent on it, give it a destination, and then
 * advance frames until the agent counts as settled or a frame budget runs out. Ground heights come
 * from the same function that shaped the mesh, so a position can be compared with the exact
 * surface. Two small components play the part of game code: one steers an agent by refreshing its
 * destination, the other moves a target by writing its transform.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavWorld.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace platform::nav;
using navtest::Ground;

namespace {

struct Trip {
    Ground ground;
    float stoppingDistance;
};

class AgentTrip : public NavWorld, public ::testing::WithParamInterface<Trip> {};

TEST_P(AgentTrip, ReachesTheDestinationOverTheGroundAndStopsWithinTheStoppingDistance) {
    const Trip trip = GetParam();
    // Has to come before any onGround call, which takes its height from the ground laid last.
    layGround(trip.ground);
    const float h = navtest::groundHalfSize(trip.ground);
    // The straight line between the two ends passes through the origin. On the hill (h = 20) it
    // runs from (-14, -4) to (14, 4), so the direct way leads over the top.
    NavAgent* agent = spawn("Deer", onGround(-0.7f * h, -0.2f * h));
    agent->setStoppingDistance(trip.stoppingDistance);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->setDestination(onGround(0.7f * h, 0.2f * h)));
    // Read back from the agent rather than recomputed, so the checks at the end measure against
    // the point the agent itself reports.
    const glm::vec3 goal = agent->destination();

    int frame = 0;
    // The predicate does double duty: each call checks height, speed and heading before it answers
    // whether the trip is over.
    const bool arrived = runUntil(
        [&] {
            const glm::vec3 p = agent->transform().position();
            const glm::vec3 v = agent->velocity();
            EXPECT_NEAR(p.y, navtest::groundHeight(trip.ground, p.x, p.z), 0.35f) << "frame " << frame;
            EXPECT_LE(glm::length(v), agent->speed() + 0.05f);
            // Once turned, the object faces where it goes.
            if (++frame > 90 && std::hypot(v.x, v.z) > 1.0f) {
                // Height is left out of the comparison. The speed test above keeps a near-zero
                // velocity out of normalize, and a dot product of 0.95 allows about 18 degrees
                // between heading and motion.
                const glm::vec3 f = agent->transform().forward();
                EXPECT_GT(glm::dot(glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(glm::vec2(v.x, v.z))),
                          0.95f)
                    << "frame " << frame;
            }
            return settled(*agent);
        },
        1800);
    ASSERT_TRUE(arrived) << "remaining " << agent->remainingDistance();

    const glm::vec3 rest = agent->transform().position();
    const float straight = glm::distance(rest, goal);
    EXPECT_LE(straight, trip.stoppingDistance + 0.05f);
    // Braking aims at the stopping distance, not at the destination itself.
    if (trip.stoppingDistance > 0.0f) {
        // With a stopping distance of 2 the agent has to rest between 1 and 2.05 units from the
        // goal.
        EXPECT_GT(straight, 0.5f * trip.stoppingDistance);
    }
    // Arrival has to last: 120 more frames may not shift the agent, and arriving clears neither
    // the path nor the destination.
    frames(120);
    EXPECT_LT(glm::distance(agent->transform().position(), rest), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), goal);
}

INSTANTIATE_TEST_SUITE_P(Nav, AgentTrip,
                         ::testing::Values(Trip{Ground::Flat, 0.0f}, Trip{Ground::Flat, 2.0f},
                                           Trip{Ground::Hill, 0.0f}, Trip{Ground::Hill, 2.0f}),
                         [](const auto& info) {
                             // Gives names such as HillStop2. The cast drops the fraction, so
                             // distances of 2.0 and 2.5 on the same ground would clash, and gtest
                             // needs unique names within a suite.
                             return navtest::groundName(info.param.ground) + "Stop" +
                                    std::to_string(static_cast<int>(info.param.stoppingDistance));
                         });

class AgentStep : public NavWorld, public ::testing::WithParamInterface<float> {};

TEST_P(AgentStep, OneUpdateMovesAnAgentByTheClampedStepAtMost) {
    layGround(Ground::Flat);
    NavAgent* agent = spawn("Runner", onGround(-9.0f, 0.0f));
    ASSERT_TRUE(agent->setDestination(onGround(9.0f, 0.0f)));
    frames(60);  // up to speed
    ASSERT_GT(glm::length(agent->velocity()), 0.9f * agent->speed());

    const float step = GetParam();
    const glm::vec3 before = agent->transform().position();
    // Calls the system directly instead of running a frame, so the agent gets exactly this step
    // between the two position readings.
    nav().animate(engine(), step);
    const float moved = glm::distance(agent->transform().position(), before);
    // Once the step exceeds maxStep, the allowed travel stops growing. The lower bound below makes
    // sure that a clamped step still moves the agent.
    const float reach = agent->speed() * std::min(step, nav().settings().maxStep);
    EXPECT_LE(moved, reach + 0.01f);
    EXPECT_GT(moved, 0.5f * reach);
}

INSTANTIATE_TEST_SUITE_P(Nav, AgentStep, ::testing::Values(1.0f / 60.0f, 1.0f / 3.0f, 10.0f));

TEST_F(NavWorld, AStillGameClockMovesNobody) {
    layGround(Ground::Flat);
    NavAgent* agent = spawn("Runner", onGround(-9.0f, 0.0f));
    ASSERT_TRUE(agent->setDestination(onGround(9.0f, 0.0f)));
    frames(30);
    const glm::vec3 before = agent->transform().position();
    // Set while the agent is already under way, so leftover velocity must not carry it on either;
    // the position has to stay exactly equal.
    Time::setTimeScale(0.0f);
    frames(30);
    EXPECT_EQ(agent->transform().position(), before);
}

TEST_F(NavWorld, AStoppedAgentHaltsKeepingItsPathAndResumes) {
    layGround(Ground::Flat);
    NavAgent* agent = spawn("Bear", onGround(-8.0f, -8.0f));
    ASSERT_TRUE(agent->setDestination(onGround(8.0f, 8.0f)));
    frames(60);
    agent->stop();
    EXPECT_TRUE(agent->isStopped());
    // The agent is given up to 60 frames to brake, and the position it must hold is recorded only
    // once it is at rest.
    ASSERT_TRUE(runUntil([&] { return glm::length(agent->velocity()) < 0.01f; }, 60));
    const glm::vec3 held = agent->transform().position();
    frames(60);
    EXPECT_LT(glm::distance(agent->transform().position(), held), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    // The whole trip is about 22.6 units long; having more than 5 left shows that the agent halted
    // on the way and did not simply arrive.
    EXPECT_GT(agent->remainingDistance(), 5.0f);

    // No new destination is given, so the agent has to finish on the path it kept.
    agent->resume();
    EXPECT_TRUE(runUntil([&] { return settled(*agent); }, 900));
}

// The chasing animal's pattern: destination refreshed every frame to a
// target that keeps moving.
class Chaser : public ComponentOf<Chaser> {
public:
    // Must be set before the first frame, because onFrame dereferences it without a check.
    ObjectRef target;
    int framesWithoutPath = 0;
    void onFrame() override {
        NavAgent* agent = getComponent<NavAgent>();
        agent->setStoppingDistance(2.0f);
        agent->setDestination(target->transform().position());
        // Looks right after the refresh, so it also catches a path dropped by setDestination
        // itself. The first 10 frames are left out to allow for the initial path.
        if (Time::frameCount() > 10 && !agent->hasPath()) ++framesWithoutPath;
    }
};

class Circler : public ComponentOf<Circler> {
public:
    void onFrame() override {
        const float a = static_cast<float>(Time::time()) * 0.2f;  // 1 unit/s on radius 5
        // The position follows from the clock alone, so no error builds up from frame to frame.
        // Height 0 fits the flat ground only.
        transform().setPosition({5.0f * std::cos(a), 0.0f, 5.0f * std::sin(a)});
    }
};

TEST_F(NavWorld, AChaserRefreshingItsDestinationEveryFrameKeepsUpWithAMovingTarget) {
    layGround(Ground::Flat);
    GameObject* player = engine().createObject("Player");
    player->addComponent<Circler>();
    NavAgent* dog = spawn("Dog", onGround(-8.0f, -8.0f));
    Chaser* chaser = dog->gameObject().addComponent<Chaser>();
    chaser->target = player;

    const auto gap = [&] {
        return glm::distance(dog->transform().position(), player->transform().position());
    };
    // Catching up comes first, so that the long approach does not count towards the worst gap. The
    // limit is the chaser's stopping distance of 2 plus 0.2.
    ASSERT_TRUE(runUntil([&] { return gap() <= 2.2f; }, 600));
    float worst = 0.0f;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        worst = std::max(worst, gap());
    }
    EXPECT_LT(worst, 3.0f);
    EXPECT_EQ(chaser->framesWithoutPath, 0);
}

TEST_F(NavWorld, AnObjectMovedByHandTakesItsAgentAlong) {
    layGround(Ground::Flat);
    NavAgent* agent = spawn("Fox", onGround(-8.0f, 0.0f));
    ASSERT_TRUE(agent->setDestination(onGround(8.0f, 0.0f)));
    frames(30);
    agent->transform().setPosition(onGround(4.0f, 6.0f));
    frames(1);
    // The agent may already move on within that one frame, hence a tolerance instead of the exact
    // spot.
    EXPECT_LT(glm::distance(agent->transform().position(), onGround(4.0f, 6.0f)), 0.2f);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(runUntil([&] { return settled(*agent); }, 900));
    EXPECT_LT(glm::distance(agent->transform().position(), onGround(8.0f, 0.0f)), 0.1f);

    // Carried off the mesh, it reports once and stays where it was put.
    Log::clear();
    // The flat ground ends at x = 10, so this is 30 units past its edge. The log is cleared first
    // so that a report repeated every frame would show up as extra entries.
    agent->transform().setPosition({40.0f, 0.0f, 0.0f});
    frames(30);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->transform().position(), glm::vec3(40.0f, 0.0f, 0.0f));
    EXPECT_EQ(Log::entries().size(), 1u);
}

}  // namespace

namespace {

// An agent whose owner keeps the height: it crosses the hill in x and z as
// any agent does while the object's height stays what the owner last set,
// and a move up or down by hand is no move of the agent.
TEST_F(NavWorld, AnAgentThatLeavesTheHeightToItsOwnerWritesOnlyXAndZ) {
    layGround(Ground::Hill);
    NavAgent* agent = spawn("Deer", onGround(-12.0f, 0.5f));
    agent->setUpdateHeight(false);
    frames(1);
    ASSERT_TRUE(agent->setDestination(onGround(12.0f, 0.5f)));
    const float held = 7.25f;
    float highest = -1e9f;  // farthest x reached
    for (int i = 0; i < 900 && !settled(*agent); ++i) {
        // Writes x and z back as the agent left them, so the height is the only change made by
        // hand. At 7.25 the object hangs over 4 units above the hill's top.
        agent->transform().setPosition(
            {agent->transform().position().x, held, agent->transform().position().z});
        frames(1);
        ASSERT_FLOAT_EQ(agent->transform().position().y, held) << i;
        highest = std::max(highest, agent->transform().position().x);
    }
    // The loop also ends when its 900 frames are used up, so arrival has to be checked again.
    EXPECT_TRUE(settled(*agent));
    EXPECT_GT(highest, 11.5f);
}

}  // namespace

namespace {

// A destination within the stopping distance holds the agent where it is,
// from the very frame it is given.
TEST_F(NavWorld, ADestinationWithinTheStoppingDistanceNeverSetsTheAgentOff) {
    layGround(Ground::Flat);
    NavAgent* agent = spawn("Dog", onGround(0.0f, 0.0f));
    agent->setStoppingDistance(2.0f);
    frames(1);
    const glm::vec3 start = agent->transform().position();
    // The point lies about 1.58 units away, inside the stopping distance of 2.
    ASSERT_TRUE(agent->setDestination(onGround(1.5f, 0.5f)));
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_LT(glm::length(agent->velocity()), 1e-4f) << i;
    }
    EXPECT_EQ(agent->transform().position(), start);
}

}  // namespace
