#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NavMeshData.h"
#include "platform/render/Mesh.h"
#include "scenes/hunt/HuntScenery.h"
#include "scenes/hunt/HuntSpawns.h"
#include "scenes/hunt/HuntTerrain.h"

namespace scenes {

// Everything of the hunt world that can be worked out without the scene
// graph: made by HuntWorld::prepare (off the main thread during an
// asynchronous load), read by HuntWorld::build. Immutable once made, so one
// copy may serve any number of builds.
struct HuntWorldData {
    struct Timings {
        double terrainMs = 0.0;
        double spawnsMs = 0.0;
        double sceneryMs = 0.0;
        double meshesMs = 0.0;
        double navMeshMs = 0.0;
        double totalMs = 0.0;
    };

    std::uint64_t seed = 0;
    // Made with its render meshes (HuntWorld::prepare): else every mesh below is null.
    bool drawn = true;
    std::shared_ptr<const HuntTerrain> terrain;
    // The ground's render chunks, in the terrain object's space.
    std::vector<platform::render::MeshPtr> terrainChunks;
    // Their stand-ins by HuntWorld::kTerrainLods, each list in chunk order.
    std::vector<std::vector<platform::render::MeshPtr>> terrainLods;
    // The coarsest stand-ins of each 2 x 2 chunks merged, blocks row by row.
    std::vector<platform::render::MeshPtr> terrainBlocks;
    platform::render::MeshPtr waterMesh;
    HuntSpawnLayout layout;
    HuntScenery scenery;
    // Never null; not valid() when the build failed (agents then stay idle).
    std::shared_ptr<const platform::nav::NavMeshData> navMesh;
    Timings timings;

    // Its GPU-only meshes went with a renderer that is gone (a window closed
    // in this process): a new window needs a fresh preparation.
    bool lostOnGpu() const {
        for (const auto& chunk : terrainChunks) {
            if (chunk && chunk->lost()) return true;
        }
        for (const auto& piece : scenery.pieces) {
            if (piece.mesh && piece.mesh->lost()) return true;
        }
        for (const auto& shape : scenery.shapes) {
            if (shape.mesh && shape.mesh->lost()) return true;
        }
        return false;
    }
};

}  // namespace scenes
