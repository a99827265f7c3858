/*
 * Gives the hunt's scenery its colours per environment through small palette textures. make()
 * turns each mesh group's colour list into a material and adds the matching fog and sky. paint()
 * points each triangle of a mesh at one palette cell and leaves the colour itself to the material.
 * The two sides agree only through the cell numbers and cellUv, so a change to the cell count or
 * order touches both the tables and the painted meshes.
 */
#include "scenes/hunt/HuntPalette.h"

#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace scenes {

using platform::render::Material;
using platform::render::MaterialPtr;
using platform::render::SkyColors;
using platform::render::Texture;

namespace {

// One opaque palette colour in bytes; the alpha of 255 is added when the texture is written.
struct Rgb {
    std::uint8_t r, g, b;
};

// Cells a palette leaves out repeat its first colour.
using Palette = std::vector<Rgb>;

// [environment][group], environments in Snow, Forest, Jungle order.
const Palette kPalettes[kEnvironmentCount][kMeshGroupCount] = {
    {
        // Snow
        {{96, 100, 110}, {124, 128, 138}, {150, 154, 164}, {240, 244, 250}},
        {{110, 96, 86}, {134, 122, 112}, {160, 150, 142}, {236, 240, 246}},
        {{70, 92, 78}, {200, 210, 220}, {242, 246, 250}, {230, 236, 244}},
        {{88, 70, 58}, {46, 74, 62}, {226, 234, 240}, {244, 248, 252}, {140, 132, 124}, {236, 240, 246}},
        {{128, 128, 134}, {196, 192, 186}, {96, 72, 56}, {150, 150, 158}, {244, 246, 250}, {240, 244, 250}},
        {{90, 72, 60}, {124, 102, 84}, {240, 244, 248}},
        {{234, 238, 244},
         {224, 230, 238},
         {244, 246, 250},
         {112, 116, 126},
         {196, 204, 214},
         {206, 214, 226},
         {150, 154, 162},
         {182, 178, 176}},
        {{104, 108, 118}, {130, 134, 144}, {156, 160, 170}, {240, 244, 250}, {104, 80, 62}, {232, 232, 228}},
    },
    {
        // Forest: a temperate wood in autumn, evergreens among golden
        // broadleaves, under a warm haze.
        {{96, 90, 84}, {122, 114, 104}, {146, 138, 126}, {110, 124, 70}},
        {{98, 74, 50}, {120, 92, 62}, {140, 110, 76}, {118, 128, 62}},
        {{70, 100, 46}, {112, 122, 52}, {150, 128, 54}, {206, 96, 40}},
        {{96, 68, 46}, {40, 84, 50}, {52, 100, 56}, {66, 116, 62}, {186, 112, 38}, {222, 170, 56}},
        {{132, 124, 112}, {188, 174, 146}, {110, 78, 50}, {128, 70, 50}, {146, 84, 58}, {112, 130, 78}},
        {{96, 66, 42}, {132, 96, 62}, {150, 114, 76}},
        {{102, 136, 60},
         {150, 150, 72},
         {170, 150, 86},
         {124, 116, 102},
         {150, 132, 96},
         {120, 112, 58},
         {150, 140, 122},
         {140, 108, 74}},
        {{104, 98, 90}, {130, 122, 112}, {156, 148, 136}, {110, 130, 76}, {120, 86, 54}, {214, 196, 150}},
    },
    {
        // Jungle: deep, saturated greens, red earth, mossy stone, bright
        // flowers; the pond is a drained mud flat.
        {{74, 76, 62}, {94, 96, 76}, {116, 114, 90}, {46, 118, 42}},
        {{124, 68, 40}, {146, 84, 50}, {164, 100, 60}, {44, 120, 42}},
        {{18, 84, 34}, {36, 118, 40}, {66, 152, 46}, {230, 52, 112}},
        {{78, 56, 38}, {16, 70, 38}, {22, 94, 44}, {36, 120, 50}, {30, 108, 34}, {96, 178, 40}},
        {{116, 112, 90}, {168, 152, 112}, {96, 64, 38}, {112, 92, 50}, {140, 118, 64}, {56, 124, 46}},
        {{80, 56, 34}, {116, 84, 50}, {92, 126, 56}},
        {{42, 116, 42},
         {62, 138, 48},
         {94, 148, 50},
         {88, 84, 70},
         {84, 66, 44},
         {30, 90, 36},
         {110, 100, 80},
         {156, 86, 52}},
        {{90, 88, 72}, {112, 108, 88}, {136, 130, 106}, {52, 124, 46}, {104, 72, 42}, {196, 170, 120}},
    },
};

// Materials by [environment][group], exactly as the environment names them.
constexpr std::string_view kNames[kEnvironmentCount][kMeshGroupCount] = {
    {"SnowCliff", "SnowDirtEdge", "SnowGroudBrush", "SnowTrees", "SnowWallRoof", "SnowPiper", "SnowTerrain",
     "SnowTexFased"},
    {"ForestCliff", "ForestDirtEdge", "ForestGroudBrush", "ForestTrees", "ForestWallRoof", "ForestPiper",
     "ForestTerrain", "ForestTexFased"},
    {"JungleCliff", "JungleEdge", "JungleGroudBrush", "JungleTrees", "JungleWallRoof", "JunglePiper",
     "JungleTerrain", "JungleTexFased"},
};

// Indexed by Environment, like kPalettes, kNames and kSkies. A new environment needs an entry at
// the same place in all four.
constexpr std::string_view kSkyNames[kEnvironmentCount] = {"SnowSky", "ForestSky", "JungleSky"};

// The skies' tops; each horizon and the ground below it take the
// environment's fog colour, so far ground fades into the sky (make()).
// Snow: a bright overcast; forest: a warm haze under blue; jungle: a humid
// haze under a teal sky. The haze holds some way above the horizon.
struct Sky {
    glm::vec3 top;
    float curve;
};
const Sky kSkies[kEnvironmentCount] = {
    {{0.80f, 0.83f, 0.88f}, 0.8f},
    {{0.42f, 0.60f, 0.86f}, 0.9f},
    {{0.30f, 0.58f, 0.66f}, 0.9f},
};

// Maps byte values to the 0 to 1 range with full alpha: 152 becomes about 0.596.
glm::vec4 rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

// Writes a texture kCount wide and one pixel high, one RGBA pixel per cell. The palette must hold
// at least one colour, since palette[0] fills the cells it leaves out: a list of four colours
// gives cells 4 to 7 the first one.
std::shared_ptr<Texture> paletteTexture(const Palette& palette) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(cell::kCount) * 4);
    for (int c = 0; c < cell::kCount; ++c) {
        const Rgb& p =
            static_cast<std::size_t>(c) < palette.size() ? palette[static_cast<std::size_t>(c)] : palette[0];
        pixels.insert(pixels.end(), {p.r, p.g, p.b, 255});
    }
    auto t = std::make_shared<Texture>(cell::kCount, 1, std::move(pixels));
    // Without repeat or smoothing, a lookup returns one cell's flat colour and does not blend in
    // its neighbour's.
    t->repeat = false;
    t->smooth = false;
    return t;
}

}  // namespace

// Both enums are used directly as table indices, so the order of their enumerators must stay that
// of the tables. The view points at static text and stays valid.
std::string_view HuntPalette::materialName(Environment env, MeshGroup group) {
    return kNames[static_cast<std::size_t>(env)][static_cast<std::size_t>(group)];
}

std::string_view HuntPalette::skyName(Environment env) { return kSkyNames[static_cast<std::size_t>(env)]; }

// Creates new materials and textures on every call, so a caller that switches back and forth may
// want to keep the result. The fog colour has to be settled before the sky, which copies it.
EnvironmentLook HuntPalette::make(Environment env) {
    const auto e = static_cast<std::size_t>(env);
    EnvironmentLook look;
    for (std::size_t g = 0; g < kMeshGroupCount; ++g) {
        MaterialPtr m = Material::make(std::string(kNames[e][g]));
        m->texture = paletteTexture(kPalettes[e][g]);
        look.materials[g] = std::move(m);
    }
    // Forest and Jungle share one fog, warmer in colour and thinner than the snow's.
    if (env == Environment::Snow) {
        look.fogColor = rgb(152, 152, 152);
        look.fogDensity = 0.013f;
    } else {
        look.fogColor = rgb(198, 164, 89);
        look.fogDensity = 0.008f;
    }
    SkyColors sky;
    sky.top = kSkies[e].top;
    // Horizon and bottom take the fog's red, green and blue without its alpha, so that distant
    // ground and sky meet in one colour.
    sky.horizon = glm::vec3(look.fogColor);
    sky.bottom = glm::vec3(look.fogColor);
    sky.curve = kSkies[e].curve;
    look.sky = Material::makeSky(std::string(kSkyNames[e]), sky);
    return look;
}

MaterialPtr HuntPalette::makeWater() {
    MaterialPtr m = Material::make("Water", {0.30f, 0.50f, 0.58f, 0.72f});
    // The colour's alpha of 0.72 shows only with transparent blending.
    m->blend = platform::render::BlendMode::Transparent;
    return m;
}

// The half step aims at the middle of the cell, away from its borders: of 8 cells, cell 0 is at
// 0.0625, cell 3 at 0.4375 and cell 7 at 0.9375. The texture is one pixel high, hence 0.5.
glm::vec2 HuntPalette::cellUv(int c) { return {(static_cast<float>(c) + 0.5f) / cell::kCount, 0.5f}; }

// Replaces all uvs and vertex colours of the mesh. Triangles must not share vertices: a shared one
// would keep the uv of the last triangle that used it, and the others would smear across cells.
// cellOf should return a cell from 0 to kCount - 1.
void HuntPalette::paint(platform::render::Mesh& mesh, const CellFn& cellOf, float shade) {
    mesh.uvs.resize(mesh.positions.size());
    mesh.colors.assign(mesh.positions.size(), glm::vec4(shade, shade, shade, 1.0f));
    // Adding 2 before comparing skips an incomplete last triangle and handles an empty index list,
    // where subtracting from the unsigned size would wrap.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
        // The order of the three indices decides which way the normal points, so the winding
        // affects which cell cellOf picks.
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle with almost no area has no usable direction; it counts as facing up, which
        // avoids dividing by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec2 uv = cellUv(cellOf((a + b + c) / 3.0f, n));
        for (int k = 0; k < 3; ++k) mesh.uvs[mesh.indices[t + static_cast<std::size_t>(k)]] = uv;
    }
    // Called after the last write, so that the mesh is flagged with its new uvs and colours in
    // place.
    mesh.markChanged();
}

}  // namespace scenes
