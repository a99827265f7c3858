#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/nav/NavGeometry.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/hunt/HuntPalette.h"
#include "scenes/hunt/WorldRandom.h"

namespace scenes {

class HuntTerrain;
struct HuntSpawnLayout;

// One merged scenery mesh of one group, in world space: the one-off parts
// of a chunk of the map (the hut, fences, walls, standing slabs, signs).
struct HuntSceneryPiece {
    MeshGroup group = MeshGroup::Cliff;
    std::string name;
    platform::render::MeshPtr mesh;
};

// A shape the scenery stands many copies of (a tree, a bush, a stone) and
// its coarser stand-ins, each from its distance for a copy of unit size (a
// copy's renderer scales them by its size; a null stand-in draws nothing).
// Copies of one shape share their draws.
struct HuntSceneryShape {
    platform::render::MeshPtr mesh;
    std::vector<platform::render::MeshLod> lods;
};

// One copy: its shape, where it stands (world space), turned by yaw degrees
// about the vertical and scaled (its largest scale multiplies the shape's
// stand-in distances), in a grey shade.
struct HuntSceneryCopy {
    MeshGroup group = MeshGroup::Cliff;
    std::uint32_t shape = 0;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    glm::vec3 scale{1.0f};
    float shade = 1.0f;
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
    glm::vec3 size{1.0f};                                          // box
    float radius = 0.0f;                                           // capsule
    float height = 0.0f;                                           // capsule
    std::shared_ptr<const platform::physics::CollisionMesh> mesh;  // mesh
};

struct HuntScenery {
    std::vector<HuntSceneryPiece> pieces;
    std::vector<HuntSceneryShape> shapes;
    std::vector<HuntSceneryCopy> copies;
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
// Trees, bushes and stones are copies of a few shapes, drawn together and
// each with the stand-in its distance calls for; the one-off parts of each
// group are merged into meshes of kChunk x kChunk units. The whole dressing
// costs a few dozen draws.
class HuntSceneryBuilder {
public:
    static constexpr float kChunk = 128.0f;
    // The name of a group's scenery objects ("Trees", "Cliffs"...).
    static const char* groupName(MeshGroup group);
    static HuntScenery build(const HuntTerrain& terrain, const HuntSpawnLayout& layout, WorldRandom rng);
};

}  // namespace scenes
