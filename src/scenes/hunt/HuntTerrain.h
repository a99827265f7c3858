#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/nav/NavGeometry.h"
#include "platform/physics/HeightfieldData.h"
#include "platform/render/Mesh.h"
#include "scenes/hunt/HuntNoise.h"

namespace scenes {

// The hunt's ground: a 512 x 512 unit heightfield of rolling hills closed in
// by high ground at the edges, a rocky rise with a flat top near the south
// edge (the vantage point, looking north over the valley) and a low basin
// holding the pond. World x and z run from -256 to 256; sample (column, row)
// lies at origin() + (column, height, row) * spacing.
//
// height() is the surface that is drawn and collided: each grid cell is the
// two triangles split along the diagonal from (column + 1, row) to
// (column, row + 1), the split the physics heightfield and the navmesh
// geometry use, so a ray, an agent and the eye all meet the same ground.
// Immutable once built; safe to share between threads.
class HuntTerrain {
public:
    static constexpr float kSize = 512.0f;
    static constexpr float kSpacing = 2.0f;
    static constexpr int kSamples = 257;
    // Render chunks per side (kChunks x kChunks meshes, culled one by one).
    static constexpr int kChunks = 8;
    static constexpr float kPlateauRadius = 9.0f;
    static constexpr float kRiseHeight = 24.0f;

    explicit HuntTerrain(std::uint64_t seed);

    static glm::vec3 origin() { return {-0.5f * kSize, 0.0f, -0.5f * kSize}; }

    float sample(int column, int row) const;
    // Surface height at world (x, z); outside the map, the nearest edge's.
    float height(float x, float z) const;
    glm::vec3 ground(float x, float z) const { return {x, height(x, z), z}; }
    // Upward unit normal of the facet under (x, z).
    glm::vec3 normal(float x, float z) const;
    bool contains(float x, float z, float margin = 0.0f) const;

    const std::shared_ptr<const platform::physics::HeightfieldData>& data() const { return data_; }

    // Centre of the plateau's top, on the ground.
    const glm::vec3& vantage() const { return vantage_; }
    const glm::vec2& basinCentre() const { return basin_; }
    float waterLevel() const { return waterLevel_; }
    // The water plane is a square of this half size around basinCentre().
    static constexpr float kWaterHalfSize = 42.0f;
    // Under the water plane's surface.
    bool inWater(float x, float z) const;
    // How wooded the land is here, about -1 (open meadow) to 1 (thick wood).
    float woodland(float x, float z) const;

    // True when every point of the segment a..b, but its last skipTail units,
    // lies at least clearance above the surface.
    bool clearSight(const glm::vec3& a, const glm::vec3& b, float clearance, float skipTail = 0.0f) const;

    // The drawn ground, in the terrain object's space (sample (0, 0) at its
    // origin), as perSide x perSide faceted meshes, row by row; each facet's
    // uv picks its palette cell (HuntPalette::Terrain) and its colour a light
    // shade. step > 1 (a divisor of a mesh's cells) gives the coarser
    // stand-ins drawn from afar: facets of step x step cells through every
    // step-th sample.
    std::vector<platform::render::MeshPtr> buildChunks(int step = 1, int perSide = kChunks) const;
    // Ground the animals may walk, in world space: every facet inside the map
    // less border, with none under or at the water's edge.
    platform::nav::NavGeometry navGeometry(float border) const;

private:
    float baseHeight(float x, float z) const;
    float shape(float x, float z) const;
    int facetCell(const glm::vec3& centre, const glm::vec3& normal) const;

    HuntNoise noise_;
    glm::vec3 vantage_{0.0f};
    glm::vec2 basin_{0.0f};
    float plateauHeight_ = 0.0f;
    float waterLevel_ = 0.0f;
    std::shared_ptr<const platform::physics::HeightfieldData> data_;
};

}  // namespace scenes
