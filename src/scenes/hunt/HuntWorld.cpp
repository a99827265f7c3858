/*
 * Makes the hunt world in two stages: one computes plain data from a seed, the other turns that
 * data into engine objects. In the first, terrain feeds the spawn layout, both feed the scenery,
 * and terrain and obstacles together feed the navmesh. The second only reads the data, dresses
 * everything in forest materials and collects renderers by mesh group in the handles. Those
 * groups, with the materials of every environment, are then wired into Game_Controller, which is
 * why it is added after the ground, scenery, water and weather.
 */
#include "scenes/hunt/HuntWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "hunt/Game_Controller.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/hunt/HuntWeather.h"

using platform::Engine;
using platform::GameObject;
using platform::render::MeshPtr;
using platform::render::MeshRenderer;
using platform::render::RenderSettings;

namespace scenes {

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock never runs backwards, so a change of the system time cannot spoil a timing.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The water sits on the layer the aim and bullet rays skip.
constexpr int kWaterLayer = 4;
// Goes on the terrain and on each scenery collider; the water does not carry it.
constexpr const char* kSceneTag = "scene";

glm::quat yawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Keeps the order, so pose i here and the object numbered i from posesUnder come from the same
// entry.
std::vector<HuntSpawnPoints::Pose> poses(const std::vector<HuntPose>& from) {
    std::vector<HuntSpawnPoints::Pose> out;
    out.reserve(from.size());
    for (const HuntPose& p : from) out.push_back({p.position, yawRotation(p.yaw)});
    return out;
}

// Names count from 0 in list order, as in "SpawnPoint0", "SpawnPoint1". Objects are appended to
// out, which is not cleared first, so pass an empty list if its indices are to match the names.
GameObject* posesUnder(Engine& engine, const char* rootName, const char* prefix,
                       const std::vector<HuntPose>& from, std::vector<GameObject*>& out) {
    GameObject* root = engine.createObject(rootName);
    for (std::size_t i = 0; i < from.size(); ++i) {
        GameObject* o = engine.createObject(prefix + std::to_string(i), root);
        o->transform().setPositionAndRotation(from[i].position, yawRotation(from[i].yaw));
        out.push_back(o);
    }
    return root;
}

// The scale is set locally while position and rotation are not, so the parent should stay
// unscaled, as "SceneColliders" is. Which fields of the collider count depends on its shape: a
// capsule reads radius, height and centre, a box size and centre, a mesh only the mesh.
void addCollider(Engine& engine, GameObject& parent, const HuntCollider& c) {
    GameObject* o = engine.createObject(c.name, &parent);
    o->setTag(kSceneTag);
    o->transform().setPositionAndRotation(c.position, c.rotation);
    o->transform().setLocalScale(c.scale);
    switch (c.shape) {
        case HuntCollider::Shape::Capsule:
            o->addComponent<platform::physics::CapsuleCollider>(c.radius, c.height, 1, c.centre);
            break;
        case HuntCollider::Shape::Box:
            o->addComponent<platform::physics::BoxCollider>(c.size, c.centre);
            break;
        case HuntCollider::Shape::Mesh:
            o->addComponent<platform::physics::MeshCollider>(c.mesh);
            break;
    }
}

// The environment component, wired to every group, material, sky and weather object.
Game_Controller* addEnvironment(Engine& engine, const HuntWorldHandles& w) {
    // Copies pointers out of the handles as they stand now. A renderer added to a group after this
    // call would not reach the component and would keep its forest material.
    GameObject* o = engine.createObject("Game_Controller");
    auto* gc = o->addComponent<Game_Controller>();
    gc->Snowfalling = w.snowfalling;
    gc->Raining = w.raining;
    gc->water = w.water;

    const auto& snow = w.looks[static_cast<std::size_t>(Environment::Snow)].materials;
    const auto& forest = w.looks[static_cast<std::size_t>(Environment::Forest)].materials;
    const auto& jungle = w.looks[static_cast<std::size_t>(Environment::Jungle)].materials;
    // Wires one mesh group: its material from each environment and all its renderers. The three
    // material arguments have the same type, so the compiler will not catch a swap; the order is
    // snow, forest, jungle.
    auto set = [&](MeshGroup g, platform::render::MaterialPtr& s, platform::render::MaterialPtr& f,
                   platform::render::MaterialPtr& j, Game_Controller::Renderers& renderers) {
        const auto i = static_cast<std::size_t>(g);
        s = snow[i];
        f = forest[i];
        j = jungle[i];
        for (MeshRenderer* r : w.groups[i]) renderers.emplace_back(r);
    };
    set(MeshGroup::Cliff, gc->SnowCliff, gc->ForestCliff, gc->JungleCliff, gc->CliffMesh);
    set(MeshGroup::DirtEdge, gc->SnowDirtEdge, gc->ForestDirtEdge, gc->JungleEdge, gc->DirtEdgeMesh);
    set(MeshGroup::GroundBrush, gc->SnowGroudBrush, gc->ForestGroudBrush, gc->JungleGroudBrush,
        gc->GroundBrushMesh);
    set(MeshGroup::Tree, gc->SnowTrees, gc->ForestTrees, gc->JungleTrees, gc->TreeMesh);
    set(MeshGroup::Wall, gc->SnowWallRoof, gc->ForestWallRoof, gc->JungleWallRoof, gc->WallMesh);
    set(MeshGroup::Pipe, gc->SnowPiper, gc->ForestPiper, gc->JunglePiper, gc->PipeMesh);
    set(MeshGroup::Terrain, gc->SnowTerrain, gc->ForestTerrain, gc->JungleTerrain, gc->TerrainMesh);
    set(MeshGroup::TexFased, gc->SnowTexFased, gc->ForestTexFased, gc->JungleTexFased, gc->TexFasedMesh);
    // Pushed in Environment order, so a sky's index is the environment's number.
    for (const EnvironmentLook& look : w.looks) gc->skyboxes.push_back(look.sky);
    return gc;
}

}  // namespace

platform::nav::NavMeshSettings HuntWorld::navMeshSettings() {
    platform::nav::NavMeshSettings s;
    s.agentRadius = 0.6f;
    s.agentHeight = 2.0f;
    // Steep enough for the rise's face, so that a charging animal can come up
    // it to the vantage point: Recast counts a cell a ledge when its
    // neighbours' floors differ by more than the climb, so with half-unit
    // cells a climb of 1.2 lets slopes of some 50 degrees through.
    s.agentMaxClimb = 1.2f;
    // Above the 50 degrees or so that the climb lets through, so the climb is what limits the
    // slopes.
    s.agentMaxSlope = 60.0f;
    // Half-unit cells: the ground is 2-unit facets, so finer voxels add build
    // time and nothing an animal would notice.
    s.cellSize = 0.5f;
    // In steps of 0.2 the climb of 1.2 is 6 steps and the agent's height of 2.0 is 10.
    s.cellHeight = 0.2f;
    s.minRegionArea = 8.0f;
    s.detailSampleDistance = 3.0f;
    s.detailSampleMaxError = 0.4f;
    return s;
}

// The stages must run in this order, since each reads what earlier ones stored. Progress is
// reported at fixed marks up to 0.4, and the navmesh build fills the rest.
std::shared_ptr<const HuntWorldData> HuntWorld::prepare(std::uint64_t seed,
                                                        const std::function<void(float)>& report,
                                                        bool drawn) {
    const auto say = [&](float f) {
        if (report) report(f);
    };
    const Clock::time_point start = Clock::now();
    auto data = std::make_shared<HuntWorldData>();
    data->seed = seed;
    const WorldRandom rng(seed);

    Clock::time_point t = Clock::now();
    data->terrain = std::make_shared<const HuntTerrain>(seed);
    data->timings.terrainMs = millisecondsSince(t);
    say(0.1f);

    t = Clock::now();
    // fork() leaves rng itself unchanged, so each stream depends only on the seed and its salt.
    // Giving another salt here, or sharing one between stages, would change the world a seed
    // yields.
    data->layout = HuntSpawns::place(*data->terrain, rng.fork(1));
    data->timings.spawnsMs = millisecondsSince(t);
    say(0.15f);

    t = Clock::now();
    data->scenery = HuntSceneryBuilder::build(*data->terrain, data->layout, rng.fork(2));
    data->timings.sceneryMs = millisecondsSince(t);
    say(0.3f);

    t = Clock::now();
    data->drawn = drawn;
    // The scenery builder makes its meshes either way, so they are dropped here. Colliders and
    // obstacles stay, and a process that draws nothing gets the same physics shapes and navmesh
    // input. The lists keep their lengths; only the mesh pointers become null.
    if (!drawn) {
        for (HuntSceneryPiece& piece : data->scenery.pieces) piece.mesh = nullptr;
        for (HuntSceneryShape& shape : data->scenery.shapes) {
            shape.mesh = nullptr;
            for (platform::render::MeshLod& lod : shape.lods) lod.mesh = nullptr;
        }
    }
    if (drawn) {
        data->terrainChunks = data->terrain->buildChunks();
        // The order must match kTerrainLods, as build() pairs the two by index: step 2 from 100
        // units, step 4 from 250. A chunk spans 256 / 8 = 32 cells a side, so these have 16 and 8
        // facet cells a side.
        data->terrainLods = {data->terrain->buildChunks(2), data->terrain->buildChunks(4)};  // kTerrainLods
        // Each 2 x 2 chunks at the coarsest as one: one draw where all four
        // would be that coarse, with skirts round the four alone.
        data->terrainBlocks = data->terrain->buildChunks(4, HuntTerrain::kChunks / 2);
    }
    // The ground and scenery are only ever drawn: faceted, they share their
    // corners (a third of the vertices to shade), and their arrays may live
    // on the GPU alone once uploaded. A mesh used twice stays one mesh.
    // (Each original is held until the end, so that no address is reused.)
    std::map<const platform::render::Mesh*, std::pair<MeshPtr, MeshPtr>> converted;
    // Swaps a mesh for its shared-corner form. The first call for a mesh converts it and later
    // calls find the result by the original's address, so two pieces with one mesh still share one
    // afterwards. Meshes referenced by the scenery's colliders are not swapped here, so physics
    // does not come to depend on arrays that may be released after upload.
    const auto drawnOnly = [&converted](MeshPtr& mesh) {
        if (!mesh) return;
        auto& [original, shared] = converted[mesh.get()];
        if (!shared) {
            original = mesh;
            shared = platform::render::MeshFactory::flatShared(mesh);
            if (shared) shared->releaseAfterUpload = true;
        }
        mesh = shared;
    };
    // Without drawing, the terrain lists are empty and the scenery meshes null, so these passes
    // change nothing.
    for (MeshPtr& chunk : data->terrainChunks) drawnOnly(chunk);
    for (auto& lods : data->terrainLods) std::for_each(lods.begin(), lods.end(), drawnOnly);
    std::for_each(data->terrainBlocks.begin(), data->terrainBlocks.end(), drawnOnly);
    for (HuntSceneryPiece& piece : data->scenery.pieces) drawnOnly(piece.mesh);
    for (HuntSceneryShape& shape : data->scenery.shapes) {
        drawnOnly(shape.mesh);
        for (platform::render::MeshLod& lod : shape.lods) drawnOnly(lod.mesh);
    }
    const float waterSize = 2.0f * HuntTerrain::kWaterHalfSize;
    if (drawn) data->waterMesh = platform::render::MeshFactory::plane({waterSize, waterSize}, 1, 1);
    data->timings.meshesMs = millisecondsSince(t);
    say(0.4f);

    t = Clock::now();
    // A border of 24 leaves ground from -232 to 232 on both axes. Obstacles have to be appended
    // before the build, because the navmesh is made from this one geometry.
    platform::nav::NavGeometry ground = data->terrain->navGeometry(kNavBorder);
    ground.append(data->scenery.obstacles);
    // The builder's own progress is mapped onto the last 60 percent: its 0.5 is reported as 0.4 +
    // 0.3 = 0.7.
    data->navMesh = platform::nav::NavMeshBuilder::build(ground, navMeshSettings(),
                                                         [&](float f) { say(0.4f + 0.6f * f); });
    data->timings.navMeshMs = millisecondsSince(t);
    data->timings.totalMs = millisecondsSince(start);
    say(1.0f);
    return data;
}

HuntWorldHandles HuntWorld::build(Engine& engine, const HuntWorldData& data, const BuildOptions& options) {
    // Has to come before the first object is created, and lasts until the function returns, so no
    // creation hook runs on a half-built world.
    Engine::HookDeferral defer(engine);
    HuntWorldHandles w;
    w.eye = data.layout.eye;
    // All environments are made now, though only forest is applied, because Game_Controller needs
    // the materials of each to switch between them.
    for (std::size_t e = 0; e < kEnvironmentCount; ++e)
        w.looks[e] = HuntPalette::make(static_cast<Environment>(e));
    const EnvironmentLook& built = w.looks[static_cast<std::size_t>(Environment::Forest)];

    // The scene's own look: forest. Fog falls off with the square of the
    // distance things look to be at: through a scope that magnifies m times
    // a surface d away is as hazy as one d / m away is to the eye, so the
    // lens shows what the player zoomed in on instead of a wall of fog.
    RenderSettings::setFogMode(platform::render::FogMode::ExponentialSquared);
    RenderSettings::setFogReferenceFieldOfView(kEyeFieldOfView);
    RenderSettings::setFog(true);
    RenderSettings::setFogDensity(built.fogDensity);
    RenderSettings::setFogColor(built.fogColor);
    RenderSettings::setSkybox(built.sky);
    RenderSettings::setAmbientLight({0.46f, 0.47f, 0.50f});

    w.sun = engine.createObject("Directional Light");
    w.sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    w.sun->addComponent<platform::render::Light>()->setColor({1.0f, 0.95f, 0.86f});

    const HuntTerrain& terrain = *data.terrain;
    w.terrain = engine.createObject("Terrain");
    w.terrain->setTag(kSceneTag);
    w.terrain->setLayer(kTerrainLayer);
    // Puts sample (0, 0) at the map's corner, (-256, 0, -256). The chunk and block objects below
    // get no transform of their own, as their meshes are already in this object's space.
    w.terrain->transform().setPosition(HuntTerrain::origin());
    w.terrain->addComponent<platform::physics::HeightfieldCollider>()->setData(terrain.data());
    auto& terrainGroup = w.groups[static_cast<std::size_t>(MeshGroup::Terrain)];
    const platform::render::MaterialPtr& ground =
        built.materials[static_cast<std::size_t>(MeshGroup::Terrain)];
    // From where all four chunks of a block would be at their coarsest, the
    // block's merged stand-in is drawn for them.
    const float blockFrom = kTerrainLods.back();
    // Blocks come before chunks because each chunk is given its block's renderer. The list stays
    // empty for a world prepared without meshes, and the chunk loop, which tests for that, then
    // has nothing to visit either.
    std::vector<MeshRenderer*> blocks;
    for (const MeshPtr& mesh : data.terrainBlocks) {
        auto* r = engine.createObject("TerrainBlock", w.terrain)->addComponent<MeshRenderer>(mesh, ground);
        r->setDrawRange(blockFrom, std::numeric_limits<float>::infinity());
        blocks.push_back(r);
        terrainGroup.push_back(r);
    }
    for (std::size_t i = 0; i < data.terrainChunks.size(); ++i) {
        GameObject* o = engine.createObject("TerrainChunk", w.terrain);
        auto* r = o->addComponent<MeshRenderer>(data.terrainChunks[i], ground);
        // Guards the indexing below: the distances and the mesh lists are read with the same k.
        if (data.terrainLods.size() == kTerrainLods.size()) {
            std::vector<platform::render::MeshLod> lods;
            for (std::size_t k = 0; k < kTerrainLods.size(); ++k)
                lods.push_back({data.terrainLods[k][i], kTerrainLods[k]});
            r->setLods(std::move(lods));
        }
        if (!blocks.empty()) {
            const int row = static_cast<int>(i) / HuntTerrain::kChunks,
                      column = static_cast<int>(i) % HuntTerrain::kChunks;
            // Halving row and column finds the 2 x 2 block. Chunk 29 is row 3, column 5, so its
            // block is row 1, column 2, which is 1 * 4 + 2 = 6 in the row by row list.
            const int blockIndex = (row / 2) * (HuntTerrain::kChunks / 2) + column / 2;
            const MeshRenderer* block = blocks[static_cast<std::size_t>(blockIndex)];
            // The chunk's range ends where the block's begins, at 250, so the two do not both
            // cover the same ground. All four chunks of a block name the same renderer.
            r->setDrawRange(0.0f, blockFrom, block);
        }
        terrainGroup.push_back(r);
    }

    GameObject* scenery = engine.createObject("Scenery");
    // Pieces get no transform, so their vertices must already be in world space. Copies, below,
    // share a shape's mesh and are placed one by one.
    for (const HuntSceneryPiece& piece : data.scenery.pieces) {
        const auto g = static_cast<std::size_t>(piece.group);
        GameObject* o = engine.createObject(piece.name, scenery);
        w.groups[g].push_back(o->addComponent<MeshRenderer>(piece.mesh, built.materials[g]));
    }
    for (const HuntSceneryCopy& copy : data.scenery.copies) {
        const auto g = static_cast<std::size_t>(copy.group);
        const HuntSceneryShape& shape = data.scenery.shapes[copy.shape];
        GameObject* o = engine.createObject(HuntSceneryBuilder::groupName(copy.group), scenery);
        o->transform().setPositionAndRotation(copy.position, yawRotation(copy.yaw));
        o->transform().setLocalScale(copy.scale);
        auto* r = o->addComponent<MeshRenderer>(shape.mesh, built.materials[g]);
        // The same factor on red, green and blue varies brightness from copy to copy without
        // shifting the hue, and lets them share one material.
        r->setTint({copy.shade, copy.shade, copy.shade, 1.0f});
        const float size = std::max({copy.scale.x, copy.scale.y, copy.scale.z});
        // Copied because the shape belongs to the shared, read-only data. A larger copy looks its
        // size from farther off, so its switch distances grow with its largest scale: at scale (1,
        // 2, 1) a switch at 50 units moves to 100.
        std::vector<platform::render::MeshLod> lods = shape.lods;
        for (platform::render::MeshLod& lod : lods) lod.distance *= size;
        r->setLods(std::move(lods));
        w.groups[g].push_back(r);
    }
    GameObject* colliders = engine.createObject("SceneColliders");
    for (const HuntCollider& c : data.scenery.colliders) addCollider(engine, *colliders, c);
    // The extra one is the terrain's heightfield.
    w.colliders = data.scenery.colliders.size() + 1;

    w.water = engine.createObject("water");
    w.water->setLayer(kWaterLayer);
    // The basin's centre is a 2D point on the ground, so its y is the world's z.
    w.water->transform().setPosition(
        {terrain.basinCentre().x, terrain.waterLevel(), terrain.basinCentre().y});
    w.water->addComponent<MeshRenderer>(data.waterMesh, HuntPalette::makeWater())->setCastShadows(false);

    // Weather faces the way the first player position looks, or along yaw 0 when the layout has
    // none.
    const float yaw = data.layout.playerPositions.empty() ? 0.0f : data.layout.playerPositions.front().yaw;
    w.snowfalling = HuntWeather::snowfall(engine, w.eye, yaw);
    w.raining = HuntWeather::rain(engine, w.eye, yaw);

    // When skipped, both roots stay null and both lists in the handles stay empty.
    if (options.spawnRoots) {
        w.targetsRoot =
            posesUnder(engine, "Targets_Root", "SpawnPoint", data.layout.spawnPoints, w.spawnPoints);
        w.playerRoot = posesUnder(engine, "Player_Root", "PlayerPosition", data.layout.playerPositions,
                                  w.playerPositions);
    }
    // Must follow everything that fills the groups, the water and the weather, since their
    // pointers are copied here.
    if (options.environment) w.environment = addEnvironment(engine, w);
    if (options.navMesh) platform::nav::NavigationSystem::of(engine).install(data.navMesh);
    return w;
}

std::vector<HuntSpawnPoints::Pose> HuntWorld::spawnPoses(const HuntWorldData& data) {
    return poses(data.layout.spawnPoints);
}

std::vector<HuntSpawnPoints::Pose> HuntWorld::playerPoses(const HuntWorldData& data) {
    return poses(data.layout.playerPositions);
}

}  // namespace scenes
