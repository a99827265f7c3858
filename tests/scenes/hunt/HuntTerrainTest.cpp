/*
 * Holds three accounts of the same ground against each other: the height function, the triangles
 * drawn for it and the collider that physics rays meet. drawnHeight finds the drawn triangle under
 * a point by hand, and the first test compares it and a downward ray with terrain.height at fixed
 * and random points. The other tests check the collider's extent and the lie of the vantage, the
 * valley and the pond.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "HuntWorldFixture.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"
#include "scenes/hunt/WorldRandom.h"

using platform::physics::Physics;
using platform::physics::RaycastHit;
using scenes::HuntTerrain;

namespace {

// Height of the drawn ground at world (x, z): the chunk triangle under it.
std::optional<float> drawnHeight(const scenes::HuntWorldData& data, float x, float z) {
    // kSamples counts grid corners, so a side has one cell fewer; the chunks share those cells
    // evenly.
    constexpr int kPerChunk = (HuntTerrain::kSamples - 1) / HuntTerrain::kChunks;
    const glm::vec3 o = HuntTerrain::origin();
    const float fx = (x - o.x) / HuntTerrain::kSpacing, fz = (z - o.z) / HuntTerrain::kSpacing;
    // The cast drops the fraction, and the clamp puts a point on the far edge into the last cell
    // instead of one past it.
    const int c = std::min(static_cast<int>(fx), HuntTerrain::kSamples - 2);
    const int r = std::min(static_cast<int>(fz), HuntTerrain::kSamples - 2);
    const int chunk = (r / kPerChunk) * HuntTerrain::kChunks + c / kPerChunk;
    const auto& mesh = *data.terrainChunks[static_cast<std::size_t>(chunk)];
    // Cells run row by row inside the chunk, with two triangles of three indices each: half 1 of
    // cell 5 starts at index (5 * 2 + 1) * 3 = 33.
    const int cell = (r % kPerChunk) * kPerChunk + (c % kPerChunk);
    const glm::vec2 p(x - o.x, z - o.z);
    for (int half = 0; half < 2; ++half) {
        const std::size_t first = static_cast<std::size_t>(cell * 2 + half) * 3;
        const glm::vec3 a = mesh.positions[mesh.indices[first]], b = mesh.positions[mesh.indices[first + 1]],
                        d = mesh.positions[mesh.indices[first + 2]];
        // Barycentric coordinates of p in the triangle's plan view.
        const glm::vec2 v0(b.x - a.x, b.z - a.z), v1(d.x - a.x, d.z - a.z), v2(p.x - a.x, p.y - a.z);
        const float den = v0.x * v1.y - v1.x * v0.y;
        const float u = (v2.x * v1.y - v1.x * v2.y) / den;
        const float v = (v0.x * v2.y - v2.x * v0.y) / den;
        // The small tolerance keeps a point on a shared edge or diagonal from being lost to
        // rounding in both triangles.
        if (u >= -1e-4f && v >= -1e-4f && u + v <= 1.0f + 1e-4f)
            return a.y + u * (b.y - a.y) + v * (d.y - a.y);
    }
    return std::nullopt;
}

}  // namespace

TEST_F(HuntWorldTest, DownwardRaysMeetTheGroundWhereItIsDrawn) {
    const HuntTerrain& terrain = *data().terrain;
    std::vector<glm::vec2> points;
    // Places that matter, cell corners, edges and diagonals among them.
    const glm::vec3 vantage = terrain.vantage();
    points.push_back({vantage.x, vantage.z});
    points.push_back({data().layout.eye.x, data().layout.eye.z});
    points.push_back(terrain.basinCentre());
    points.push_back({0.0f, 0.0f});
    points.push_back({1.0f, 1.0f});                           // on a diagonal
    points.push_back({3.0f, 0.0f});                           // on a cell edge
    points.push_back({-255.5f, 255.5f});                      // in a corner cell
    points.push_back({vantage.x + 11.0f, vantage.z + 3.0f});  // the rise's rim
    // The fixed seed gives the same 600 points on every run, so a failure can be repeated.
    scenes::WorldRandom rng(5);
    for (int i = 0; i < 600; ++i) points.push_back({rng.range(-255.9f, 255.9f), rng.range(-255.9f, 255.9f)});

    for (const glm::vec2& p : points) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
        const float expected = terrain.height(p.x, p.y);
        const std::optional<float> drawn = drawnHeight(data(), p.x, p.y);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(*drawn, expected, 1e-3f);

        const auto hits = Physics::raycastAll({p.x, 500.0f, p.y}, {0.0f, -1.0f, 0.0f}, 1000.0f, kGameMask);
        // Trees, rocks or the hut may be hit above the ground, so the terrain is looked up among
        // all the hits.
        const auto ground = std::find_if(
            hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.object.get() == world.terrain; });
        ASSERT_NE(ground, hits.end());
        EXPECT_NEAR(ground->point.y, expected, 2e-3f);
        // Off the cell's edges and diagonal, where two facets meet, the facet's own normal.
        const glm::vec3 o = HuntTerrain::origin();
        const float u = std::fmod((p.x - o.x) / HuntTerrain::kSpacing, 1.0f);
        const float v = std::fmod((p.y - o.z) / HuntTerrain::kSpacing, 1.0f);
        // The five terms measure how near the point is to the cell's four sides and to its
        // diagonal u + v = 1. At (0.5, 0.5) the last is 0 and the normal is skipped; at (0.2, 0.3)
        // the least is 0.2 and it is compared.
        if (std::min({u, v, 1.0f - u, 1.0f - v, std::abs(u + v - 1.0f)}) > 1e-3f) {
            EXPECT_GT(glm::dot(ground->normal, terrain.normal(p.x, p.y)), 0.999f);
        }
        EXPECT_EQ(ground->object->tag(), "scene");
    }
}

TEST_F(HuntWorldTest, TheColliderCoversTheMapExactly) {
    auto* field = world.terrain->getComponent<platform::physics::HeightfieldCollider>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->data()->valid());
    EXPECT_EQ(field->data()->columns, HuntTerrain::kSamples);
    // One fewer cell than columns, times the spacing, must span the whole map.
    EXPECT_FLOAT_EQ(static_cast<float>(field->data()->columns - 1) * field->data()->spacing,
                    HuntTerrain::kSize);
    EXPECT_EQ(world.terrain->transform().position(), HuntTerrain::origin());
    // Just outside the map nothing is under a ray.
    const auto hits = Physics::raycastAll({256.5f, 500.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1000.0f, kGameMask);
    EXPECT_TRUE(std::none_of(hits.begin(), hits.end(),
                             [&](const RaycastHit& h) { return h.object.get() == world.terrain; }));
}

TEST(HuntTerrain, TheVantageIsAFlatRiseOverTheValley) {
    const HuntTerrain terrain(scenes::HuntWorld::kSeed);
    const glm::vec3 v = terrain.vantage();
    for (const glm::vec2 d :
         {glm::vec2(0, 0), glm::vec2(5, 0), glm::vec2(-5, 0), glm::vec2(0, 7), glm::vec2(0, -8)}) {
        // d.y is an offset in z, as the plan vectors hold (x, z).
        EXPECT_NEAR(terrain.height(v.x + d.x, v.z + d.y), v.y, 1e-4f);
    }
    // The valley in front lies well below, and the pond below that.
    EXPECT_GT(v.y - terrain.height(v.x, v.z + 80.0f), 15.0f);
    EXPECT_LT(terrain.waterLevel(), v.y - 20.0f);
    const glm::vec2 b = terrain.basinCentre();
    EXPECT_TRUE(terrain.inWater(b.x, b.y));
    // The water plane's edge is on dry ground all round.
    const float e = HuntTerrain::kWaterHalfSize;
    for (float s = -e; s <= e; s += 2.0f) {
        // One point on each side of the square, so a single pass of s walks all four edges.
        for (const glm::vec2 p : {glm::vec2(b.x + s, b.y - e), glm::vec2(b.x + s, b.y + e),
                                  glm::vec2(b.x - e, b.y + s), glm::vec2(b.x + e, b.y + s)}) {
            EXPECT_GT(terrain.height(p.x, p.y), terrain.waterLevel()) << p.x << ", " << p.y;
        }
    }
}
