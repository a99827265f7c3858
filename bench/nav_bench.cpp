// Navigation on the hunt-sized map: the navmesh build of 512 x 512 units of
// gently hilly terrain, and one crowd update with 50 agents on it, both as
// wanderers that pick a new destination on arrival and as chasers that
// refresh their destination every frame. The crowd figures are the whole
// update (steering plus transform sync); Detour's own crowd update is
// measured inside the same updates for comparison.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"

namespace {

using platform::nav::NavAgent;
using platform::nav::NavigationSystem;

// Builds one navmesh over noise hills and runs two crowds on it in turn, each in its own engine. A
// component beside each agent picks its destinations, the navigation system moves the agents, and
// crowdRun reads that system's timings after every measured frame. terrainHeight is the one source
// of height, for the mesh's grid as well as for starting points and goals, so a change to it moves
// them all together.
constexpr float kMapSize = 512.0f;
constexpr float kSpacing = 2.0f;
constexpr int kAgents = 50;

float terrainHeight(float x, float z) {
    return 10.0f * stb_perlin_fbm_noise3(x * 0.008f, 0.0f, z * 0.008f, 2.0f, 0.5f, 4);
}

platform::nav::NavGeometry terrain() {
    // One more sample than cells: 512 / 2 = 256 cells need 257 samples a side to reach the far
    // edge.
    const int n = static_cast<int>(kMapSize / kSpacing) + 1;
    std::vector<float> heights;
    heights.reserve(static_cast<std::size_t>(n) * n);
    for (int r = 0; r < n; ++r) {
        // Row by row, with x running fastest and z given by the row.
        for (int c = 0; c < n; ++c) heights.push_back(terrainHeight(c * kSpacing, r * kSpacing));
    }
    return platform::nav::NavGeometry::fromHeights({0.0f, 0.0f, 0.0f}, n, n, kSpacing, heights);
}

glm::vec3 randomPoint(float lo, float hi) {
    // x is drawn before z, so a given seed yields the same points on each run.
    const float x = platform::Random::range(lo, hi);
    const float z = platform::Random::range(lo, hi);
    return {x, terrainHeight(x, z), z};
}

// Wanderers head for a point 20 to 60 units away and pick another on arrival.
struct Wanderer : platform::ComponentOf<Wanderer> {
    void onFrame() override {
        NavAgent* a = getComponent<NavAgent>();
        // Keeps the present goal while its path is pending or the agent is still farther off than
        // its stopping distance. An agent without a path, as on its first frame, falls through and
        // gets a goal at once.
        if (a->hasPath() && (a->pathPending() || a->remainingDistance() > a->stoppingDistance())) return;
        const glm::vec2 d = platform::Random::insideUnitCircle();
        // A vector of almost no length cannot be normalized without dividing by about zero, so
        // such a draw heads along +x instead.
        const glm::vec2 dir = glm::length(d) > 1e-3f ? glm::normalize(d) : glm::vec2(1.0f, 0.0f);
        const glm::vec3 p = transform().position();
        const float reach = platform::Random::range(20.0f, 60.0f);
        // Goals stay 10 units inside the map, which can cut a trip below the drawn reach: from x =
        // 495 straight along +x with reach 40, 535 is clamped to 502, only 7 units away.
        const float x = std::clamp(p.x + dir.x * reach, 10.0f, kMapSize - 10.0f);
        const float z = std::clamp(p.z + dir.y * reach, 10.0f, kMapSize - 10.0f);
        a->setDestination({x, terrainHeight(x, z), z});
    }
};

// Chasers go for the player every frame, as the aggressive animals do.
struct Chaser : platform::ComponentOf<Chaser> {
    // Must be set before the first frame, as onFrame dereferences it unchecked; the setup does so
    // right after adding the component.
    platform::ObjectRef player;
    void onFrame() override {
        NavAgent* a = getComponent<NavAgent>();
        a->setStoppingDistance(2.0f);
        a->setDestination(player->transform().position());
    }
};

// Moves the chasers' target round a circle of radius 15 about the map's centre, at 1.5 units per
// second, or one lap in about 63 seconds. The target stays between 241 and 271 on both axes,
// inside the square where the chasers start.
struct Circler : platform::ComponentOf<Circler> {
    void onFrame() override {
        const float t = static_cast<float>(platform::Time::time()) * 0.1f;
        const float x = 256.0f + 15.0f * std::cos(t);
        const float z = 256.0f + 15.0f * std::sin(t);
        transform().setPosition({x, terrainHeight(x, z), z});
    }
};

// Times are per update, in milliseconds. The two medians are taken separately, so they may come
// from different frames.
struct Figures {
    double totalMs = 0.0;
    double crowdMs = 0.0;
    double totalP95Ms = 0.0;
    double meanSpeed = 0.0;  // over agents and measured frames, to show they move
};

// Takes a copy because sorting would disturb the caller's order. The input must not be empty; for
// 1200 values it returns index 600, the upper of the middle two.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Multiplies before dividing, since 95 / 100 in integers would be 0. For 1200 samples the
    // index is 1140, which leaves 59 values above it in the order.
    return v[v.size() * 95 / 100];
}

template <class Setup>
Figures crowdRun(const std::shared_ptr<const platform::nav::NavMeshData>& mesh, Setup setup) {
    // Seeded again for each run, so that the chasers' starting points do not depend on how many
    // numbers the wanderers drew.
    platform::Random::seed(7);
    platform::Engine engine;
    NavigationSystem& nav = NavigationSystem::of(engine);
    nav.install(mesh);
    // Runs after the mesh is installed and before the first frame, and must create at least one
    // agent, because the mean speed divides by their number.
    setup(engine);
    for (int i = 0; i < 120; ++i) engine.runFrame();  // paths found, agents up to speed
    const std::vector<NavAgent*> agents = engine.findObjectsOfType<NavAgent>();
    std::vector<double> total;
    std::vector<double> crowd;
    double speedSum = 0.0;
    for (int i = 0; i < 1200; ++i) {
        engine.runFrame();
        // Read from the system's own record and not timed around runFrame, which also runs the
        // components that choose destinations.
        total.push_back(nav.lastUpdate().totalMilliseconds);
        crowd.push_back(nav.lastUpdate().crowdMilliseconds);
        for (const NavAgent* a : agents) speedSum += glm::length(a->velocity());
    }
    // The 1200 must match the loop count above.
    const double meanSpeed = speedSum / (1200.0 * static_cast<double>(agents.size()));
    return {median(total), median(crowd), percentile95(total), meanSpeed};
}

}  // namespace

int main() {
    platform::Log::setEcho(false);
    const platform::nav::NavGeometry geometry = terrain();

    // Default build settings (0.3 unit cells), on every core up to 8.
    platform::nav::NavMeshSettings settings;
    std::vector<double> builds;
    std::shared_ptr<const platform::nav::NavMeshData> mesh;
    for (int i = 0; i < 3; ++i) {
        auto built = platform::nav::NavMeshBuilder::build(geometry, settings);
        if (!built->valid()) {
            std::fprintf(stderr, "navmesh build failed: %s\n", built->error().c_str());
            return 1;
        }
        builds.push_back(built->buildSeconds() * 1e3);
        // The last of the three builds serves both crowd runs.
        mesh = built;
    }
    // Only the time of this build is used; the crowds run on the mesh built above.
    settings.threads = 1;
    const double serialBuildMs =
        platform::nav::NavMeshBuilder::build(geometry, settings)->buildSeconds() * 1e3;
    std::printf("navmesh: %zu triangles, %d tiles, %d polygons, %u hardware threads\n",
                geometry.triangleCount(), mesh->tileCount(), mesh->polygonCount(),
                std::thread::hardware_concurrency());

    const Figures wander = crowdRun(mesh, [](platform::Engine& engine) {
        for (int i = 0; i < kAgents; ++i) {
            platform::GameObject* o = engine.createObject("Wanderer");
            o->transform().setPosition(randomPoint(40.0f, kMapSize - 40.0f));
            o->addComponent<NavAgent>();
            o->addComponent<Wanderer>();
        }
    });
    const Figures chase = crowdRun(mesh, [](platform::Engine& engine) {
        platform::GameObject* player = engine.createObject("Player");
        player->addComponent<Circler>();
        for (int i = 0; i < kAgents; ++i) {
            platform::GameObject* o = engine.createObject("Chaser");
            // A 60 unit square about the map's centre packs the chasers far more tightly than the
            // wanderers, who start anywhere from 40 to 472.
            o->transform().setPosition(randomPoint(226.0f, 286.0f));
            o->addComponent<NavAgent>();
            o->addComponent<Chaser>()->player = player;
        }
    });

    std::printf("agents: wanderers' mean speed %.2f, chasers' %.2f units/s\n", wander.meanSpeed,
                chase.meanSpeed);
    std::printf("figure: navmesh_build_ms %.1f ms\n", median(builds));
    std::printf("figure: navmesh_build_one_thread_ms %.1f ms\n", serialBuildMs);
    std::printf("figure: crowd_update_50_agents %.3f ms\n", wander.totalMs);
    std::printf("figure: crowd_update_50_agents_p95 %.3f ms\n", wander.totalP95Ms);
    std::printf("figure: detour_crowd_update_50_agents %.3f ms\n", wander.crowdMs);
    // A ratio of the two medians; 1.0 would mean no time beyond Detour's own update.
    std::printf("figure: crowd_update_overhead_ratio %.3f\n", wander.totalMs / wander.crowdMs);
    std::printf("figure: crowd_update_50_chasers %.3f ms\n", chase.totalMs);
    std::printf("figure: detour_crowd_update_50_chasers %.3f ms\n", chase.crowdMs);
    return 0;
}
