#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "hunt/HuntSpawnPoints.h"
#include "platform/nav/NavMeshSettings.h"
#include "scenes/hunt/HuntPalette.h"
#include "scenes/hunt/HuntWorldData.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform
namespace platform::render {
class MeshRenderer;
}
class Game_Controller;

namespace scenes {

// What HuntWorld::build made. Pointers are valid until the objects are
// removed; keep ObjectRef / Ref across frames.
struct HuntWorldHandles {
    // "Terrain": the heightfield collider (tag "scene") and the ground's chunks.
    platform::GameObject* terrain = nullptr;
    platform::GameObject* water = nullptr;        // "water", layer 4
    platform::GameObject* snowfalling = nullptr;  // "Snowfalling", off
    platform::GameObject* raining = nullptr;      // "Raining", off
    platform::GameObject* sun = nullptr;
    // "Targets_Root" and "Player_Root" with their children in order; null
    // when the build was asked not to make them.
    platform::GameObject* targetsRoot = nullptr;
    platform::GameObject* playerRoot = nullptr;
    std::vector<platform::GameObject*> spawnPoints;
    std::vector<platform::GameObject*> playerPositions;
    // On "Game_Controller"; null when the build was asked not to add it.
    Game_Controller* environment = nullptr;
    // Renderers of each mesh group, in MeshGroup order.
    std::array<std::vector<platform::render::MeshRenderer*>, kMeshGroupCount> groups;
    // The materials, sky and fog of each environment, in Environment order.
    std::array<EnvironmentLook, kEnvironmentCount> looks;
    // The player's eye at the first player position.
    glm::vec3 eye{0.0f};
    std::size_t colliders = 0;
};

// The hunt scene's world: terrain, water, scenery, weather, spawn points,
// player positions, the environment component and the navmesh.
//
//   auto data = HuntWorld::prepare(seed);        // any thread, pure
//   HuntWorldHandles w = HuntWorld::build(engine, *data);  // main thread
//
// Inside a scene's build (or an Engine::HookDeferral) the creation hooks run
// after the builder, in build order; build() holds its own deferral, so
// Game_Controller's creation hook always sees every field filled. The world
// is dressed as forest when built; Game_Controller then applies the chosen
// environment.
class HuntWorld {
public:
    static constexpr std::uint64_t kSeed = 7;
    // The first-person view's field of view unzoomed; narrower views see the
    // fog as magnified (RenderSettings::fogDistanceScale).
    static constexpr float kEyeFieldOfView = 60.0f;

    // Builds terrain, spawn layout, scenery and the navmesh, and the render
    // meshes when drawn (a process that draws nothing leaves them out: its
    // renderers then have no mesh). Touches no engine state; report, when
    // given, receives progress 0..1 on the calling thread.
    static std::shared_ptr<const HuntWorldData> prepare(std::uint64_t seed = kSeed,
                                                        const std::function<void(float)>& report = {},
                                                        bool drawn = true);

    struct BuildOptions {
        // Make "Targets_Root" and "Player_Root"; leave off when the level
        // set-up builder makes them from spawnPoses() / playerPoses().
        bool spawnRoots = true;
        // Add Game_Controller, wired to every group, material and weather object.
        bool environment = true;
        // Install the navmesh in the engine's navigation.
        bool navMesh = true;
    };
    static HuntWorldHandles build(platform::Engine& engine, const HuntWorldData& data,
                                  const BuildOptions& options);
    static HuntWorldHandles build(platform::Engine& engine, const HuntWorldData& data) {
        return build(engine, data, BuildOptions{});
    }

    // Terrain chunks are drawn at half and quarter resolution from these
    // distances (as a 60 degree view without fog sees them; see MeshLod).
    static constexpr std::array<float, 2> kTerrainLods{100.0f, 250.0f};

    // The spawn points and player positions in the level set-up's form.
    static std::vector<HuntSpawnPoints::Pose> spawnPoses(const HuntWorldData& data);
    static std::vector<HuntSpawnPoints::Pose> playerPoses(const HuntWorldData& data);

    // How the hunt's navmesh is built (the animals' agents fit it).
    static platform::nav::NavMeshSettings navMeshSettings();
    // "Terrain" lies on this layer; scenery colliders on layer 0.
    static constexpr int kTerrainLayer = 0;
    // The walkable ground less this border is in the navmesh.
    static constexpr float kNavBorder = 24.0f;
};

}  // namespace scenes
