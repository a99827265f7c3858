/*
 * Checks how navigation agents get onto the navmesh, lose it and come back to it. The tests lay a
 * ground, spawn agents, give them destinations, run frames and then look at position, path state
 * and the log. An agent without a place on the mesh refuses orders and stays where it is. One that
 * is placed again, after reactivation, re-enabling or a new mesh, starts without its former path
 * and needs a new destination.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavWorld.h"
#include "platform/core/Log.h"

using namespace platform;
using namespace platform::nav;
using navtest::Ground;

namespace {

// Counts only lines of level Error. The tests pair it with the total number of entries, so that
// one expected line and no other is proven.
std::size_t errorLinesWith(const std::string& part) {
    std::size_t n = 0;
    for (const Log::Entry& e : Log::entries()) {
        if (e.level == Log::Level::Error && e.text.find(part) != std::string::npos) ++n;
    }
    return n;
}

// One start position and its outcome. Rows with onMesh false leave placed empty, and the test does
// not read it for them.
struct Placement {
    const char* name;
    glm::vec3 at;
    bool onMesh;
    glm::vec3 placed;  // where an agent on the mesh ends up
};

class AgentPlacement : public NavWorld, public ::testing::WithParamInterface<Placement> {};

TEST_P(AgentPlacement, AnAgentSnapsToTheNearestPolygonOrReportsOnce) {
    const Placement& c = GetParam();
    layGround(Ground::Flat);
    NavAgent* agent = spawn("Rhino", c.at);
    // Checked before any frame runs: the agent finds its place while it is spawned.
    EXPECT_EQ(agent->isOnNavMesh(), c.onMesh);
    frames(1);
    if (c.onMesh) {
        // The start of BesideTheEdge lies at x = 11 and is expected at 9.5, so along x anything
        // between 9.1 and 9.9 passes.
        EXPECT_LT(glm::distance(agent->transform().position(), c.placed), 0.4f);
        EXPECT_EQ(Log::entries().size(), 0u);
        EXPECT_TRUE(agent->setDestination({0.0f, 0.0f, 0.0f}));
        EXPECT_TRUE(runUntil([&] { return settled(*agent); }, 900));
        return;
    }
    EXPECT_FALSE(agent->setDestination({0.0f, 0.0f, 0.0f}));
    // 120 idle frames must add nothing to the log: the error comes once for the agent, not once a
    // frame, and the refused setDestination does not log either.
    frames(120);
    EXPECT_EQ(agent->transform().position(), c.at);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    ASSERT_EQ(Log::entries().size(), 1u);
    EXPECT_EQ(errorLinesWith("NavAgent on 'Rhino' is not on the navmesh"), 1u);

    // Warped onto the mesh it works as any other agent.
    EXPECT_FALSE(agent->warp({0.0f, 0.0f, 60.0f}));
    // The failed warp to z = 60 left the agent off the mesh; this one places it. The log still
    // holds a single line at the end, so neither warp reports anything.
    EXPECT_TRUE(agent->warp({-5.0f, 0.0f, -5.0f}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->setDestination({5.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(runUntil([&] { return settled(*agent); }, 900));
    EXPECT_EQ(Log::entries().size(), 1u);
}

// The rows bracket the reach of the search: 3 above the ground still snaps and 10 above does not,
// x = 11 snaps and x = 40 does not.
INSTANTIATE_TEST_SUITE_P(
    Nav, AgentPlacement,
    ::testing::Values(Placement{"AboveTheGround", {2.0f, 3.0f, 2.0f}, true, {2.0f, 0.0f, 2.0f}},
                      Placement{"BesideTheEdge", {11.0f, 0.0f, 1.0f}, true, {9.5f, 0.0f, 1.0f}},
                      Placement{"FarAway", {40.0f, 0.0f, 0.0f}, false, {}},
                      Placement{"HighAbove", {0.0f, 10.0f, 0.0f}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class BrokenMesh : public NavWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenMesh, LeavesAgentsIdleWithOneErrorLineUntilAGoodMeshComes) {
    const bool givenNothing = GetParam();
    NavAgent* early = spawn("Early", {1.0f, 0.0f, 1.0f});
    // The parameter picks the failure: true installs a null mesh, false installs the result of a
    // build from empty geometry. Each must give one line with its own text, so a failed build is
    // not reported a second time by the install.
    nav().install(givenNothing ? nullptr : NavMeshBuilder::build(NavGeometry{}));
    NavAgent* late = spawn("Late", {-1.0f, 0.0f, -1.0f});
    // One agent came before the failed install and one after it, yet there is one line in total:
    // with no mesh at all, agents do not each report that they are off it.
    ASSERT_EQ(Log::entries().size(), 1u);
    EXPECT_EQ(errorLinesWith(givenNothing ? "Navmesh install failed" : "Navmesh build failed"), 1u);

    for (NavAgent* a : {early, late}) {
        EXPECT_FALSE(a->isOnNavMesh());
        EXPECT_FALSE(a->setDestination({5.0f, 0.0f, 5.0f}));
        EXPECT_FALSE(a->warp({0.0f, 0.0f, 0.0f}));
        EXPECT_FALSE(a->hasPath());
        EXPECT_EQ(a->remainingDistance(), 0.0f);
    }
    frames(120);
    EXPECT_EQ(early->transform().position(), glm::vec3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(late->transform().position(), glm::vec3(-1.0f, 0.0f, -1.0f));
    EXPECT_EQ(Log::entries().size(), 1u);

    // Installing a good mesh places the waiting agents by itself; nothing is called on them in
    // between.
    layGround(Ground::Flat);
    EXPECT_TRUE(early->isOnNavMesh() && late->isOnNavMesh());
    EXPECT_TRUE(early->setDestination({5.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(late->setDestination({-5.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(runUntil([&] { return settled(*early) && settled(*late); }, 900));
}

INSTANTIATE_TEST_SUITE_P(Nav, BrokenMesh, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NoMesh" : "FailedBuild"; });

// Removes agents in every way the game can while the crowd is busy.
class Remover : public ComponentOf<Remover> {
public:
    // Addressed by fixed index, so the order of the list is part of the contract. Entry 3 is null
    // and is not used below.
    std::vector<ObjectRef> victims;
    void onFrame() override {
        const auto n = Time::frameCount();
        const auto victim = [&](std::size_t i) { return victims[i].get(); };
        // The steps compare for equality, so each runs once, in its own frame, while the other
        // agents are under way.
        if (n == 20) {
            // The object is destroyed in the same frame in which its agent got a new destination,
            // so a request just made must cope with losing its agent.
            victim(0)->getComponent<NavAgent>()->setDestination({-9.0f, 0.0f, 9.0f});
            engine().destroy(victim(0));
        }
        // Removes the component alone; its game object has to stay alive.
        if (n == 25) engine().destroy(victim(1)->getComponent<NavAgent>());
        if (n == 30) engine().destroy(victim(2));  // the parent of an agent
        if (n == 35) victim(4)->setActive(false);
        // Destroyed with a delay, so the agent goes on for a while before it disappears.
        if (n == 40) engine().destroy(victim(5), 0.5f);
        if (n == 45) victim(4)->setActive(true);
    }
};

TEST_F(NavWorld, RemovingAgentsWhileTheyMoveIsSafe) {
    layGround(Ground::Flat);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        // Ten agents in a row along x, from -8 to 6.4 in steps of 1.6, which all walk 16 units
        // along z.
        const float x = -8.0f + 1.6f * static_cast<float>(i);
        agents.push_back(spawn("Animal" + std::to_string(i), {x, 0.0f, -8.0f}));
    }
    GameObject* carrier = engine().createObject("Carrier");
    GameObject* rider = engine().createObject("Rider", carrier);
    rider->transform().setPosition({0.0f, 0.0f, 0.0f});
    NavAgent* ridden = rider->addComponent<NavAgent>();
    for (NavAgent* a : agents) a->setDestination(a->transform().position() + glm::vec3(0.0f, 0.0f, 16.0f));
    ridden->setDestination({0.0f, 0.0f, 8.0f});

    Remover* remover = engine().createObject("Remover")->addComponent<Remover>();
    // The null keeps the later entries at their index, so that entries 4 and 5 are Animal4 and
    // Animal5.
    remover->victims = {&agents[0]->gameObject(), &agents[1]->gameObject(), carrier, nullptr,
                        &agents[4]->gameObject(), &agents[5]->gameObject()};
    const ObjectRef keptObject = &agents[1]->gameObject();
    const std::size_t before = nav().agentCount();
    frames(200);

    // Four agents are gone: Animal0, the component of Animal1, the rider that went with its
    // carrier, and Animal5. Animal4 was switched off and on again, so it counts.
    EXPECT_EQ(nav().agentCount(), before - 4);
    EXPECT_TRUE(keptObject.alive());
    EXPECT_EQ(engine().find("Animal0"), nullptr);
    EXPECT_EQ(engine().find("Rider"), nullptr);
    EXPECT_EQ(engine().find("Animal5"), nullptr);
    // The re-activated agent was placed anew and has no path; the others go on.
    EXPECT_TRUE(agents[4]->isOnNavMesh());
    EXPECT_FALSE(agents[4]->hasPath());
    // The pointers at 0, 1 and 5 belong to destroyed agents and must not be read here; number 4
    // has no path left to finish.
    for (int i : {3, 6, 7, 8, 9}) {
        NavAgent* a = agents[static_cast<std::size_t>(i)];
        EXPECT_TRUE(runUntil([&] { return settled(*a); }, 900))
            << i << " " << a->remainingDistance() << " " << glm::length(a->velocity()) << " " << a->hasPath()
            << " " << a->pathPending() << " " << a->transform().position().x << ","
            << a->transform().position().z;
    }
}

TEST_F(NavWorld, ASceneLoadDropsTheMeshAndASurvivingAgentJoinsTheNextOne) {
    layGround(Ground::Flat);
    NavAgent* survivor = spawn("Survivor", {0.0f, 0.0f, 0.0f});
    // Only the survivor is marked, so the load takes the Local agent away and the count falls to
    // 1.
    engine().markSurvivesLoads(&survivor->gameObject());
    spawn("Local", {3.0f, 0.0f, 3.0f})->setDestination({-3.0f, 0.0f, -3.0f});
    survivor->setDestination({5.0f, 0.0f, 0.0f});
    frames(10);

    // The load function of this scene does nothing, so no new mesh arrives with it.
    engine().scenes().registerScene({"Empty", 1, [](Engine&, const std::shared_ptr<void>&) {}, {}});
    ASSERT_TRUE(engine().scenes().loadSceneNow("Empty"));
    EXPECT_FALSE(nav().hasNavMesh());
    EXPECT_EQ(nav().agentCount(), 1u);
    EXPECT_FALSE(survivor->isOnNavMesh());
    const glm::vec3 idle = survivor->transform().position();
    // The survivor had a destination when the mesh went away; it must stop there and not go on
    // along the old path.
    frames(30);
    EXPECT_EQ(survivor->transform().position(), idle);

    layGround(Ground::Hill);
    EXPECT_TRUE(survivor->isOnNavMesh());
    EXPECT_FALSE(survivor->hasPath());
    // The ground is no longer flat, so the target is taken from onGround instead of being written
    // with a height of 0.
    EXPECT_TRUE(survivor->setDestination(onGround(-10.0f, 0.0f)));
    EXPECT_TRUE(runUntil([&] { return settled(*survivor); }, 900));
}

TEST_F(NavWorld, ACopiedTemplateAgentStartsWhereItsCopyIsPlaced) {
    layGround(Ground::Flat);
    GameObject* wolf = engine().createTemplate("Wolf");
    NavAgent* original = wolf->addComponent<NavAgent>();
    original->setSpeed(6.0f);
    original->setStoppingDistance(1.5f);

    const glm::vec3 at[] = {{3.0f, 0.0f, 3.0f}, {-4.0f, 0.0f, 2.0f}};
    std::vector<NavAgent*> copies;
    for (const glm::vec3& p : at) {
        // glm takes w first, so this is the identity rotation.
        const glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
        copies.push_back(engine().instantiate(*wolf, nullptr, &p, &q)->getComponent<NavAgent>());
    }
    // The agent on the template stays off the mesh although the ground was laid before it; its
    // copies join when they are instantiated, with speed and stopping distance taken over.
    EXPECT_FALSE(original->isOnNavMesh());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_TRUE(copies[i]->isOnNavMesh());
        EXPECT_EQ(copies[i]->speed(), 6.0f);
        EXPECT_EQ(copies[i]->stoppingDistance(), 1.5f);
        EXPECT_LT(glm::distance(copies[i]->transform().position(), at[i]), 0.05f);
    }
    // One copy gets an order and the other none. The second must not move, which shows that copies
    // share no path.
    ASSERT_TRUE(copies[0]->setDestination({8.0f, 0.0f, 8.0f}));
    frames(60);
    EXPECT_GT(glm::distance(copies[0]->transform().position(), at[0]), 1.0f);
    EXPECT_LT(glm::distance(copies[1]->transform().position(), at[1]), 0.05f);
}

TEST_F(NavWorld, ADisabledAgentIsLeftAloneAndReEnablingPlacesItWithoutAPath) {
    layGround(Ground::Flat);
    NavAgent* agent = spawn("Stag", {-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->setDestination({6.0f, 0.0f, 0.0f}));
    frames(30);
    // Takes effect at once: the agent is off the mesh before another frame runs.
    agent->setEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    const glm::vec3 left = agent->transform().position();
    frames(60);
    EXPECT_EQ(agent->transform().position(), left);

    // The agent is placed where it was left, on its way to x = 6. It has no path, so 30 frames
    // later it is still there and does not resume the walk.
    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    frames(30);
    EXPECT_LT(glm::distance(agent->transform().position(), left), 0.05f);
}

}  // namespace
