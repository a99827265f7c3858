// The hunt world's build time: prepare (terrain, spawn layout, scenery
// meshes, navmesh; off the main thread during an asynchronous load) and build
// (objects, renderers, colliders entering the physics world, navmesh install;
// on the main thread), and what the world costs to draw from the vantage point. Raw stb_perlin over the
// same grid and a navmesh of the bare ground with the engine's default
// settings are measured in the same run for comparison.
#include <cstdio>
#include <vector>

#include <stb/stb_perlin.h>

#include "BenchTiming.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/RenderWorld.h"
#include "scenes/hunt/HuntWorld.h"

using scenes::HuntTerrain;
using scenes::HuntWorld;
using scenes::HuntWorldData;

namespace {

// Prepares the world data repeatedly and keeps the last result, which everything after it reads:
// the timed builds, the frame plan seen from the eye point and the bare-ground navmesh. Each timed
// build gets a fresh engine, and one more engine, outside the timing, serves to count draw calls
// and triangles. All values are gathered first and printed at the end.
constexpr int kRepeats = 5;

}  // namespace

int main() {
    platform::Log::setEcho(false);

    std::shared_ptr<const HuntWorldData> data;
    const double prepareMs =
        1e3 * medianSeconds(kRepeats, [&] { data = HuntWorld::prepare(HuntWorld::kSeed); });
    // These come from the last prepare alone, while prepareMs is a median over the repeats, so the
    // parts need not add up to it.
    const HuntWorldData::Timings& t = data->timings;

    double buildMs = 0.0;
    {
        std::vector<double> samples;
        for (int i = 0; i < kRepeats; ++i) {
            // A new engine for each sample keeps earlier worlds from piling up in it. Its
            // construction and destruction fall outside the timed lambda.
            platform::Engine engine;
            // With the physics world's first sync, where the colliders really enter it.
            samples.push_back(1e3 * medianSeconds(1, [&] {
                                  // Timed as a single pass, since a second one would build another
                                  // world into the same engine.
                                  HuntWorld::build(engine, *data);
                                  platform::physics::Physics::syncTransforms();
                              }));
        }
        std::sort(samples.begin(), samples.end());
        // With five samples this is index 2, the third smallest. An even count would give the
        // upper of the two middle values.
        buildMs = samples[samples.size() / 2];
    }

    std::size_t drawCalls = 0, triangles = 0, renderers = 0;
    {
        platform::Engine engine;
        const scenes::HuntWorldHandles w = HuntWorld::build(engine, *data);
        platform::GameObject* eye = engine.createObject("Eye");
        eye->transform().setPosition(w.eye);
        // Looks 8 degrees off level along the yaw of the first player position, so the layout must
        // hold at least one.
        eye->transform().setEulerAngles({8.0f, data->layout.playerPositions.front().yaw, 0.0f});
        eye->addComponent<platform::render::Camera>();
        platform::render::FramePlan plan;
        // The counts come from a plan for a 1280 by 720 view, not from a drawn frame.
        platform::render::FramePlan::build(engine.systemOrAdd<platform::render::RenderWorld>(), 1280, 720,
                                           false, plan);
        drawCalls = plan.drawCalls();
        triangles = plan.triangles;
        // Counts the world's mesh renderers whether or not the plan draws them.
        renderers = engine.systemOrAdd<platform::render::RenderWorld>().meshRenderers().size();
    }

    std::vector<float> raw(static_cast<std::size_t>(HuntTerrain::kSamples) * HuntTerrain::kSamples);
    const double rawNoiseMs =
        1e3 * medianSeconds(kRepeats, [&] {
            for (int r = 0; r < HuntTerrain::kSamples; ++r) {
                for (int c = 0; c < HuntTerrain::kSamples; ++c) {
                    // Rows run along z and columns along x; with 257 samples a side, row 1, column
                    // 2 lands at index 259. The fixed middle coordinate makes this a flat slice
                    // through 3D noise.
                    raw[static_cast<std::size_t>(r) * HuntTerrain::kSamples + static_cast<std::size_t>(c)] =
                        stb_perlin_fbm_noise3(static_cast<float>(c) * 0.018f, 0.37f,
                                              static_cast<float>(r) * 0.018f, 2.0f, 0.5f, 4);
                }
            }
        });
    // Extracted before the clock starts, so the figure holds the navmesh build alone.
    const platform::nav::NavGeometry ground = data->terrain->navGeometry(HuntWorld::kNavBorder);
    const double defaultNavMs =
        1e3 * medianSeconds(
                  1, [&] { platform::nav::NavMeshBuilder::build(ground, platform::nav::NavMeshSettings{}); });

    std::printf(
        "world: %zu spawn points, %zu trees, %zu rocks, %zu bushes, %zu colliders, %zu renderers, "
        "navmesh %d tiles %d polygons%s\n",
        data->layout.spawnPoints.size(), data->scenery.trees, data->scenery.rocks, data->scenery.bushes,
        data->scenery.colliders.size() + 1, renderers, data->navMesh->tileCount(),
        data->navMesh->polygonCount(), data->navMesh->valid() ? "" : " (failed)");
    // A sum of two medians, not the median of whole runs.
    std::printf("figure: hunt_world_build_ms %.1f ms\n", prepareMs + buildMs);
    std::printf("figure: hunt_world_prepare_ms %.1f ms\n", prepareMs);
    std::printf("figure: hunt_world_main_thread_build_ms %.1f ms\n", buildMs);
    std::printf("figure: hunt_world_prepare_terrain_ms %.1f ms\n", t.terrainMs);
    std::printf("figure: hunt_world_prepare_spawns_ms %.1f ms\n", t.spawnsMs);
    std::printf("figure: hunt_world_prepare_scenery_ms %.1f ms\n", t.sceneryMs);
    std::printf("figure: hunt_world_prepare_meshes_ms %.1f ms\n", t.meshesMs);
    std::printf("figure: hunt_world_prepare_navmesh_ms %.1f ms\n", t.navMeshMs);
    std::printf("figure: raw_stb_perlin_257x257_ms %.1f ms\n", rawNoiseMs);
    std::printf("figure: navmesh_bare_ground_default_settings_ms %.1f ms\n", defaultNavMs);
    std::printf("figure: hunt_world_draw_calls_from_vantage %zu\n", drawCalls);
    std::printf("figure: hunt_world_triangles_from_vantage %zu\n", triangles);
    return 0;
}
