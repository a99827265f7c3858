#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/nav/NavGeometry.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/render/Mesh.h"
#include "scenes/hunt/HuntPalette.h"
#include "scenes/hunt/WorldRandom.h"

namespace scenes {

class HuntTerrain;
struct HuntSpawnLayout;

// One merged scenery mesh of one group, in world space, and its stand-ins
// for the far views (HuntWorld::kLodDistances): the same mesh where its parts
// have none, null where nothing of it shows that far.
struct HuntSceneryPiece {
    MeshGroup group = MeshGroup::Cliff;
    std::string name;
    platform::render::MeshPtr mesh;
    std::array<platform::render::MeshPtr, 2> lods;
};

// A static collider tagged "scene" (bullets end on it), on its own object.
struct HuntCollider {
    enum class Shape { Capsule, Box, Mesh };
    Shape shape = Shape::Box;
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};          // box
    float radius = 0.0f;           // capsule
    float height = 0.0f;           // capsule
    std::shared_ptr<const platform::physics::CollisionMesh> mesh;  // mesh
};

struct HuntScenery {
    std::vector<HuntSceneryPiece> pieces;
    std::vector<HuntCollider> colliders;
    // Closed boxes round trunks, rocks and walls that agents walk around.
    platform::nav::NavGeometry obstacles;
    std::size_t trees = 0;
    std::size_t rocks = 0;
    std::size_t bushes = 0;
};

// Dresses the terrain: cliffs along the edges and on the rise, dirt banks
// round the pond and the plateau, ground brush, woods of conifers and
// broadleaf trees, the hut and a ruined wall by the vantage point, a fence and
// a wooden pipe, standing slabs, boulders and signs. Nothing is placed in the
// water, on a sight line from the eye to a spawn point or on a spawn point.
// Each group is merged into meshes of kChunk x kChunk units, so the whole
// dressing costs a few dozen draws.
class HuntSceneryBuilder {
public:
    static constexpr float kChunk = 128.0f;
    static HuntScenery build(const HuntTerrain& terrain, const HuntSpawnLayout& layout, WorldRandom rng);
};

}  // namespace scenes
