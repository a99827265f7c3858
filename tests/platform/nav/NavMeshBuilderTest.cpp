/*
 * Builds navigation meshes from generated ground and from broken input, and checks the results
 * through the queries and agents that use them. A build returns a mesh object even when it fails,
 * so validity and error text are looked at before the mesh goes into a navigation system. Further
 * tests compare builds made with several workers, with one, and with new threads refused, which
 * must agree in tile and polygon counts. The last test follows a mesh through an asynchronous
 * scene load, from the background preparation to an agent walking on it.
 */
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NavTestMeshes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "support/ChildProcess.h"
#include "support/EngineTest.h"

using namespace platform;
using namespace platform::nav;
using navtest::Ground;

namespace {

class GroundBuild : public ::testing::TestWithParam<Ground> {};

TEST_P(GroundBuild, MeshCoversTheGroundAtItsHeight) {
    const Ground ground = GetParam();
    const auto mesh = NavMeshBuilder::build(navtest::geometry(ground));
    ASSERT_TRUE(mesh->valid()) << mesh->error();
    EXPECT_GT(mesh->polygonCount(), 0);
    EXPECT_GE(mesh->tileCount(), 1);

    NavigationSystem nav;
    nav.install(mesh);
    ASSERT_TRUE(nav.hasNavMesh());
    // Keeps the samples 1 unit inside the border and takes 9 along each axis: on the flat ground
    // from -9 to 9 in steps of 2.25.
    const float inner = navtest::groundHalfSize(ground) - 1.0f;
    for (float x = -inner; x <= inner; x += inner / 4.0f) {
        for (float z = -inner; z <= inner; z += inner / 4.0f) {
            const float h = navtest::groundHeight(ground, x, z);
            // On the hill's slope the closest point in space would lie a little to the side, yet x
            // and z must come back unchanged: the expected answer is the point straight below.
            const auto p = nav.nearestPoint({x, h + 1.0f, z});
            ASSERT_TRUE(p.has_value()) << x << ", " << z;
            EXPECT_NEAR(p->x, x, 1e-3f);
            EXPECT_NEAR(p->z, z, 1e-3f);
            EXPECT_NEAR(p->y, h, 0.3f) << x << ", " << z;
        }
    }
    // Beyond the ground and beyond the search box there is nothing.
    EXPECT_FALSE(nav.nearestPoint({0.0f, 0.0f, navtest::groundHalfSize(ground) + 5.0f}).has_value());
    // Here x and z are well inside the ground, so only the height of 50 can make the search come
    // back empty.
    EXPECT_FALSE(nav.nearestPoint({0.0f, 50.0f, 0.0f}).has_value());
}

INSTANTIATE_TEST_SUITE_P(Nav, GroundBuild, ::testing::Values(Ground::Flat, Ground::Hill),
                         [](const auto& item) { return navtest::groundName(item.param); });

struct BadInput {
    const char* name;
    NavGeometry geometry;
    NavMeshSettings settings;
    // Part of the expected error text, matched as a substring, so the wording around it may vary.
    const char* reason;
};

// Apart from the empty and the wall cases, each entry takes the good flat ground or its default
// settings and spoils one thing, so the expected reason can be traced to that change.
std::vector<BadInput> badInputs() {
    const NavGeometry flat = navtest::geometry(Ground::Flat);
    std::vector<BadInput> cases;
    cases.push_back({"Empty", {}, {}, "no triangles"});
    NavGeometry ragged = flat;
    ragged.indices.pop_back();
    cases.push_back({"RaggedIndices", ragged, {}, "multiple of 3"});
    NavGeometry pastEnd = flat;
    // The vertex count itself is the smallest index out of range, so a bounds check that is off by
    // one would let it through.
    pastEnd.indices[4] = static_cast<std::uint32_t>(pastEnd.vertices.size());
    cases.push_back({"IndexPastEnd", pastEnd, {}, "past the last vertex"});
    NavGeometry nan = flat;
    nan.vertices[3].y = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"NotFinite", nan, {}, "not finite"});
    NavGeometry wall;
    // A 10 x 10 square standing upright in the plane z = 0. Its triangles are well formed, but
    // their normals are horizontal, so the build has to fail on slope and not on bad data.
    wall.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    cases.push_back({"OnlyWalls", wall, {}, "nothing is walkable"});
    NavGeometry upsideDown = flat;
    // Swapping two corners reverses each triangle's winding and turns its normal downwards while
    // the vertices stay the same. Walkability therefore depends on the order of the indices.
    for (std::size_t i = 0; i < upsideDown.indices.size(); i += 3)
        std::swap(upsideDown.indices[i], upsideDown.indices[i + 1]);
    cases.push_back({"UpsideDown", upsideDown, {}, "nothing is walkable"});
    NavMeshSettings noCells;
    noCells.cellSize = 0.0f;
    cases.push_back({"ZeroCellSize", flat, noCells, "cell size"});
    return cases;
}

class BadBuild : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadBuild, FailsWithAReasonAndInstallsNothing) {
    const BadInput& in = GetParam();
    const auto mesh = NavMeshBuilder::build(in.geometry, in.settings);
    // Failure is reported inside the returned object, so callers may ask for valid() and error()
    // without a null check.
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->valid());
    EXPECT_NE(mesh->error().find(in.reason), std::string::npos) << mesh->error();

    // Cleared after the build, so the single entry expected below has to come from install.
    Log::clear();
    Log::setEcho(false);
    NavigationSystem nav;
    nav.install(mesh);
    EXPECT_FALSE(nav.hasNavMesh());
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}).has_value());
    ASSERT_EQ(Log::entries().size(), 1u);
    EXPECT_EQ(Log::entries()[0].level, Log::Level::Error);
    EXPECT_EQ(Log::entries()[0].text, "Navmesh build failed: " + mesh->error());
}

INSTANTIATE_TEST_SUITE_P(Nav, BadBuild, ::testing::ValuesIn(badInputs()),
                         [](const auto& item) { return std::string(item.param.name); });

TEST(NavMeshBuilder, WorkerCountDoesNotChangeTheMeshAndProgressIsReportedOnTheCaller) {
    NavMeshSettings settings;
    settings.tileSize = 16;  // the hill then spans dozens of tiles
    const NavGeometry hill = navtest::geometry(Ground::Hill);

    std::vector<float> reported;
    bool otherThread = false;
    const auto caller = std::this_thread::get_id();
    settings.threads = 4;
    // The callback changes the vector and the flag without a lock. That relies on the very rule
    // under test, that progress arrives on the thread that called build.
    const auto parallel = NavMeshBuilder::build(hill, settings, [&](float f) {
        reported.push_back(f);
        if (std::this_thread::get_id() != caller) otherThread = true;
    });
    settings.threads = 1;
    const auto serial = NavMeshBuilder::build(hill, settings);

    ASSERT_TRUE(parallel->valid() && serial->valid());
    EXPECT_GT(parallel->tileCount(), 16);
    // Equal counts stand for equal meshes here; the shapes of the polygons are not compared.
    EXPECT_EQ(parallel->tileCount(), serial->tileCount());
    EXPECT_EQ(parallel->polygonCount(), serial->polygonCount());
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(reported.empty());
    for (std::size_t i = 1; i < reported.size(); ++i) EXPECT_LE(reported[i - 1], reported[i]);
    EXPECT_GE(reported.front(), 0.0f);
    // Compared exactly, so the last report has to be 1 itself and not a sum of fractions that ends
    // close to it.
    EXPECT_EQ(reported.back(), 1.0f);
}

// A system that refuses every new thread (a low memory or process limit)
// gets the same mesh, built on the calling thread.
TEST(NavMeshBuilder, RefusedThreadsLeaveTheWholeBuildToTheCaller) {
    NavMeshSettings settings;
    settings.tileSize = 16;
    settings.threads = 1;
    const NavGeometry hill = navtest::geometry(Ground::Hill);
    // Built before the child process starts, while threads are still allowed, to give the child
    // something to compare with.
    const auto serial = NavMeshBuilder::build(hill, settings);
    ASSERT_TRUE(serial->valid());
    settings.threads = 4;
    // The child answers through its exit code: 0 for a matching mesh, 1 for a failed build, 2 for
    // different counts, and 10 if a thread could be started after all, in which case the run
    // proves nothing.
    const ChildProcess::Outcome outcome = ChildProcess::runWithoutThreads([&] {
        if (Threads::start([] {})) return 10;  // the limit did not hold
        const auto mesh = NavMeshBuilder::build(hill, settings);
        if (!mesh->valid()) return 1;
        return mesh->tileCount() == serial->tileCount() && mesh->polygonCount() == serial->polygonCount() ? 0
                                                                                                          : 2;
    });
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.describe();
}

class NavSceneLoad : public EngineTest {};

TEST_F(NavSceneLoad, MeshBuiltDuringAnAsynchronousLoadIsInstalledByTheSceneBuild) {
    const NavGeometry hill = navtest::geometry(Ground::Hill);
    engine().scenes().registerScene(
        SceneDefinition{"Hunt", 2,
                        [](Engine& e, const std::shared_ptr<void>& prepared) {
                            // The prepared object arrives as a void pointer, so this cast must
                            // name the type that the preparation function below returns. The mesh
                            // is installed before the agent is added, so the agent has ground from
                            // the start.
                            NavigationSystem::of(e).install(std::static_pointer_cast<NavMeshData>(prepared));
                            GameObject* animal = e.createObject("Animal");
                            animal->transform().setPosition({-10.0f, 0.0f, 0.0f});
                            animal->addComponent<NavAgent>();
                        },
                        [hill](const std::function<void(float)>& report) -> std::shared_ptr<void> {
                            // Works on the closure's own copy of the geometry, so the background
                            // thread does not depend on the test's local variable.
                            return NavMeshBuilder::build(hill, {}, report);
                        }});
    const auto load = engine().scenes().loadSceneAsync("Hunt");
    ASSERT_NE(load, nullptr);
    // The preparation runs on its own thread; frames go on meanwhile.
    ASSERT_TRUE(runUntil(
        [&] {
            // Without this pause the 10000 tries could be used up before the other thread has
            // finished building; with it they last at least 10 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return load->isDone();
        },
        10000));

    EXPECT_TRUE(NavigationSystem::of(engine()).hasNavMesh());
    NavAgent* agent = engine().find("Animal")->getComponent<NavAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, navtest::groundHeight(Ground::Hill, -10.0f, 0.0f), 0.3f);
    EXPECT_TRUE(agent->setDestination({10.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(runUntil([&] { return agent->transform().position().x > 9.0f; }, 600));
}

}  // namespace
