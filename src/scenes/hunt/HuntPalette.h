#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace scenes {

// The eight mesh groups the environment dresses, in the order of
// Game_Controller's renderer arrays.
enum class MeshGroup { Cliff, DirtEdge, GroundBrush, Tree, Wall, Pipe, Terrain, TexFased };
inline constexpr std::size_t kMeshGroupCount = 8;

// In the order of Game_Controller's skyboxes.
enum class Environment { Snow, Forest, Jungle };
inline constexpr std::size_t kEnvironmentCount = 3;

// Palette cells. Every scenery mesh is vertex-coloured in light shades only
// and each facet's uv points at one cell of its group's palette texture; a
// group's material per environment carries that environment's palette, so
// swapping one material recolours the whole group (grass to snow, moss to
// jungle green) without touching a mesh.
namespace cell {
inline constexpr int kCount = 8;
// Terrain
inline constexpr int Grass = 0, Meadow = 1, HighGrass = 2, Rock = 3, Shore = 4, WoodFloor = 5, Scree = 6,
                     Path = 7;
// Trees
inline constexpr int Trunk = 0, ConiferLow = 1, ConiferMid = 2, ConiferTop = 3, LeafLow = 4, LeafTop = 5;
// Cliffs, dirt edges, faced rocks
inline constexpr int StoneDark = 0, StoneMid = 1, StoneLight = 2, StoneCap = 3;
// Ground brush
inline constexpr int BushDark = 0, BushLight = 1, BushTop = 2, Flower = 3;
// Walls and roofs
inline constexpr int WallStone = 0, WallPlaster = 1, Timber = 2, Roof = 3, RoofTop = 4, WallCap = 5;
// Pipes and fences
inline constexpr int WoodDark = 0, WoodLight = 1, WoodTop = 2;
// Faced boards
inline constexpr int Board = 4, BoardFace = 5;
}  // namespace cell

// One environment's look: its material per mesh group, its sky and its fog.
struct EnvironmentLook {
    std::array<platform::render::MaterialPtr, kMeshGroupCount> materials;
    platform::render::MaterialPtr sky;
    glm::vec4 fogColor{1.0f};
    float fogDensity = 0.0f;
};

class HuntPalette {
public:
    // The material names the environment expects, e.g. "SnowGroudBrush".
    static std::string_view materialName(Environment env, MeshGroup group);
    static std::string_view skyName(Environment env);
    // Fresh materials (palette textures included) for one environment.
    static EnvironmentLook make(Environment env);
    // The pond's translucent surface.
    static platform::render::MaterialPtr makeWater();

    // The uv that samples palette cell c.
    static glm::vec2 cellUv(int c);
    // Paints a faceted mesh: every triangle's three vertices get the cell
    // chosen from the triangle's centre and normal, and a grey shade.
    using CellFn = std::function<int(const glm::vec3& centre, const glm::vec3& normal)>;
    static void paint(platform::render::Mesh& mesh, const CellFn& cell, float shade = 1.0f);
};

}  // namespace scenes
