/*
 * Checks generated meshes by their geometry alone, with no window or engine. Triangles are read as
 * runs of three indices, and their winding is compared with the stored normals and with a point
 * known to be inside. The shapes share one parameterised test, while heightfields, merging,
 * validation, array release and vertex sharing have their own.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/render/MeshFactory.h"

using namespace platform::render;

namespace {

struct ShapeCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    std::string name;
    // A function, so the mesh is built while the test runs and not when the cases are registered.
    std::function<MeshPtr()> make;
    glm::vec3 size;
    // Must lie strictly inside the solid: from a point on a face the dot product would be 0 and
    // the test would fail.
    glm::vec3 inside;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The normal as the winding gives it, counter-clockwise seen from outside. t is the place of the
// first corner in the index list, not the triangle's number. A triangle without area gives NaN,
// which fails the comparisons made with it.
glm::vec3 faceNormal(const Mesh& m, std::size_t t) {
    const glm::vec3& a = m.positions[m.indices[t]];
    return glm::normalize(glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a));
}

TEST_P(ShapeTest, IsValidFacetedOutwardAndOfItsSize) {
    const ShapeCase& c = GetParam();
    const MeshPtr mesh = c.make();
    ASSERT_TRUE(mesh->valid());
    ASSERT_GT(mesh->triangleCount(), 0u);
    // Each corner has a vertex of its own, which lets each face carry its own normal.
    EXPECT_EQ(mesh->vertexCount(), mesh->indices.size()) << "faceted: no shared vertices";
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const glm::vec3 n = faceNormal(*mesh, t);
        const glm::vec3 centroid =
            (mesh->positions[mesh->indices[t]] + mesh->positions[mesh->indices[t + 1]] +
             mesh->positions[mesh->indices[t + 2]]) /
            3.0f;
        // These solids are convex, so an outward face has the inside point behind it and the
        // product is positive. A flipped winding makes it negative.
        ASSERT_GT(glm::dot(n, centroid - c.inside), 0.0f) << "triangle " << t / 3 << " faces inward";
        for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(glm::dot(mesh->normals[mesh->indices[t + static_cast<std::size_t>(k)]], n), 1.0f,
                        1e-4f);
        }
    }
    const glm::vec3 extent = mesh->bounds().max - mesh->bounds().min;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(extent[i], c.size[i], 1e-4f) << "axis " << i;
}

// Sizes are full extents: radius 0.5 gives 1 across, and the capsule's height of 2 includes its
// caps. Round shapes use 8 or 12 sides, multiples of four, so corners can reach both ends of x and
// z; an odd count would fall short of the diameter.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return MeshFactory::box({1, 2, 3});
                  },
                  {1, 2, 3},
                  {0, 0, 0}},
        ShapeCase{"sphere", [] { return MeshFactory::sphere(0.5f, 12, 8); }, {1, 1, 1}, {0, 0, 0}},
        ShapeCase{"cylinder", [] { return MeshFactory::cylinder(0.5f, 2.0f, 8); }, {1, 2, 1}, {0, 0, 0}},
        ShapeCase{"cone", [] { return MeshFactory::cone(1.0f, 2.0f, 8); }, {2, 2, 2}, {0, 0.5f, 0}},
        ShapeCase{"capsule", [] { return MeshFactory::capsule(0.5f, 2.0f, 8); }, {1, 2, 1}, {0, 0, 0}}),
    [](const auto& item) { return item.param.name; });

TEST(MeshFactoryTest, HeightfieldFollowsItsFunctionFacesUpAndTakesFacetColours) {
    auto height = [](float x, float z) { return 0.1f * x + 0.05f * z * z; };
    // The colour function is given the facet's centre, so a facet has one colour even beside the
    // border at x = 0.
    const MeshPtr m =
        MeshFactory::heightfield({8, 4}, 8, 4, height, [](const glm::vec3& c, const glm::vec3&) {
            return c.x < 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
        });
    ASSERT_TRUE(m->valid());
    EXPECT_EQ(m->triangleCount(), 8u * 4u * 2u);
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        const glm::vec3& p = m->positions[i];
        ASSERT_NEAR(p.y, height(p.x, p.z), 1e-5f);
        ASSERT_GT(m->normals[i].y, 0.0f);
    }
    // Relies on each triangle's corners being three vertices in a row, since it does not go
    // through the indices. Cells are one unit wide, so no centre falls on x = 0 itself.
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        const float cx = (m->positions[t].x + m->positions[t + 1].x + m->positions[t + 2].x) / 3.0f;
        EXPECT_EQ(m->colors[t], cx < 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
    }
    // The ground is centred on the origin: 8 wide gives -4 to 4 in x, 4 deep gives -2 to 2 in z.
    EXPECT_NEAR(m->bounds().min.x, -4.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().max.z, 2.0f, 1e-5f);
}

// The split matters because x * z is not flat within a cell. The first cell has corner heights 2,
// 1, 0 and 0, so its middle is 0.5 high along the expected edge but 1 along the other diagonal.
TEST(MeshFactoryTest, HeightfieldSplitsEveryCellLikeThePhysicsTerrain) {
    // One unit cells from x = -2 and z = -1: every cell's two triangles share
    // the edge from (x+1, z) to (x, z+1), the split the physics heightfield
    // and the navmesh use, so the surface drawn is the one rays hit.
    const MeshPtr m = MeshFactory::heightfield({4, 2}, 4, 2, [](float x, float z) { return x * z; });
    ASSERT_EQ(m->triangleCount(), 16u);
    // Six vertices in a row make up one cell, two triangles of three.
    for (std::size_t t = 0; t < m->indices.size(); t += 6) {
        // Starts far above any corner and is lowered to the cell's smallest x and z.
        glm::vec2 lo(1e9f);
        for (std::size_t k = 0; k < 6; ++k)
            lo = glm::min(lo, glm::vec2(m->positions[t + k].x, m->positions[t + k].z));
        // Tells whether the triangle starting at the given offset has a corner there, seen from
        // above.
        const auto has = [&](std::size_t first, glm::vec2 corner) {
            for (std::size_t k = first; k < first + 3; ++k) {
                if (glm::distance(glm::vec2(m->positions[t + k].x, m->positions[t + k].z), corner) < 1e-4f)
                    return true;
            }
            return false;
        };
        for (std::size_t tri : {std::size_t{0}, std::size_t{3}}) {
            EXPECT_TRUE(has(tri, lo + glm::vec2(1, 0)) && has(tri, lo + glm::vec2(0, 1)))
                << "cell at " << lo.x << "," << lo.y;
        }
    }
}

TEST(MeshFactoryTest, HeightfieldChunksTileTheWholeGround) {
    auto height = [](float x, float z) { return std::sin(x * 0.3f) + 0.2f * z; };
    // Neither 10 cells in 3 columns nor 7 in 2 rows divides evenly, so chunks must differ in size.
    const auto chunks = MeshFactory::heightfieldChunks({30, 20}, 10, 7, 3, 2, height);
    ASSERT_EQ(chunks.size(), 6u);
    std::size_t triangles = 0;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& c : chunks) {
        ASSERT_TRUE(c.mesh->valid());
        triangles += c.mesh->triangleCount();
        for (const glm::vec3& p : c.mesh->positions) {
            // Chunk vertices are relative to the chunk's offset; only the sum can be compared with
            // the height function.
            const glm::vec3 w = p + c.offset;
            ASSERT_NEAR(w.y, height(w.x, w.z), 1e-4f);
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        EXPECT_NEAR(c.mesh->bounds().center().x, 0.0f, 1e-4f) << "each chunk sits around its offset";
    }
    // The total of 140 shows that no cell was dropped or doubled at the seams.
    EXPECT_EQ(triangles, 10u * 7u * 2u);
    EXPECT_NEAR(lo.x, -15.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 15.0f, 1e-4f);
    EXPECT_NEAR(lo.z, -10.0f, 1e-4f);
    EXPECT_NEAR(hi.z, 10.0f, 1e-4f);
}

TEST(MeshFactoryTest, MergeGroupsPartsBySlotPlacesThemAndKeepsMirroredPartsOutward) {
    const MeshPtr cube = MeshFactory::box(glm::vec3(1.0f));
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {10, 0, 0});
    // Negative scale on one axis reverses the winding, so merge has to turn these triangles round
    // or they would face inward.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
    // A part is a mesh, its placement, its colour and its slot. The part without a mesh is
    // skipped.
    const MeshPtr m =
        MeshFactory::merge({{cube, moved, {1, 0, 0, 1}, 2}, {nullptr}, {cube, mirrored, {1, 1, 1, 1}, 0}});
    ASSERT_TRUE(m->valid());
    // The highest slot used is 2, so there are three submeshes. Slot 1 stays as an empty one,
    // which keeps slot numbers and submesh numbers the same.
    ASSERT_EQ(m->submeshCount(), 3u);
    EXPECT_EQ(m->submesh(0).indexCount, cube->indices.size());
    EXPECT_EQ(m->submesh(1).indexCount, 0u);
    EXPECT_EQ(m->submesh(2).indexCount, cube->indices.size());
    EXPECT_NEAR(m->bounds().max.x, 10.5f, 1e-5f);
    for (std::size_t s : {0u, 2u}) {
        const Submesh sub = m->submesh(s);
        const glm::vec3 centre = s == 2 ? glm::vec3(10, 0, 0) : glm::vec3(0.0f);
        // firstIndex counts entries in the merged index list, so t goes to faceNormal unchanged.
        for (std::uint32_t t = sub.firstIndex; t < sub.firstIndex + sub.indexCount; t += 3) {
            const glm::vec3 n = faceNormal(*m, t);
            const glm::vec3 centroid = (m->positions[m->indices[t]] + m->positions[m->indices[t + 1]] +
                                        m->positions[m->indices[t + 2]]) /
                                       3.0f;
            ASSERT_GT(glm::dot(n, centroid - centre), 0.0f);
            ASSERT_GT(glm::dot(n, m->normals[m->indices[t]]), 0.99f);
        }
    }
    EXPECT_EQ(m->colors[m->indices[m->submesh(2).firstIndex]], glm::vec4(1, 0, 0, 1));
}

TEST(MeshFactoryTest, ValidRejectsBrokenMeshes) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    m.indices = {0, 1, 2};
    EXPECT_TRUE(m.valid());
    // Only vertices 0 to 2 exist.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.valid());
    // Two indices do not make a whole triangle.
    m.indices = {0, 1};
    EXPECT_FALSE(m.valid());
    // The indices are mended before the colours are broken, so each check meets one fault: here
    // one colour for three vertices.
    m.indices = {0, 1, 2};
    m.colors = {glm::vec4(1.0f)};
    EXPECT_FALSE(m.valid());
    m.colors.clear();
    // The range asks for six indices where there are three.
    m.submeshes = {{0, 6}};
    EXPECT_FALSE(m.valid());
}

// Released arrays leave what drawing and culling read; an edit takes them back.
TEST(MeshFactoryTest, ReleasedMeshKeepsItsCountsBoundsAndVersion) {
    // The only part is in slot 1, so submesh 0 is empty and submesh 1 starts the real range.
    const MeshPtr m =
        MeshFactory::merge({{MeshFactory::box({2, 2, 2}), glm::mat4(1.0f), glm::vec4(1.0f), 1}});
    const std::size_t indices = m->indices.size();
    const Bounds bounds = m->bounds();
    const auto version = m->version();
    const Submesh second = m->submesh(1);
    m->releaseArrays();
    EXPECT_TRUE(m->positions.empty() && m->indices.empty() && m->colors.empty());
    EXPECT_EQ(m->indexCount(), indices);
    EXPECT_EQ(m->triangleCount(), indices / 3);
    EXPECT_EQ(m->submesh(1).indexCount, second.indexCount);
    EXPECT_EQ(m->bounds().max, bounds.max);
    // Dropping the arrays is not an edit, so the version stays.
    EXPECT_EQ(m->version(), version);
    // Makes the mesh count from its arrays again. They are empty now, so the kept count gives way
    // to 0.
    m->markChanged();
    EXPECT_EQ(m->indexCount(), 0u);
}

// Shared corners draw the same triangles: each keeps its corners' places and
// its look on its last vertex; a mesh with mixed looks in a triangle stays.
TEST(MeshFactoryTest, FlatSharedKeepsEveryTriangleWithFewerVertices) {
    // Painted as scenery is: one palette cell per facet.
    const auto painted = [](MeshPtr m) {
        m->uvs.assign(m->vertexCount(), glm::vec2(0.25f, 0.75f));
        return m;
    };
    const MeshPtr faceted =
        MeshFactory::merge({{painted(MeshFactory::sphere(1.0f, 7, 5)), glm::mat4(1.0f), glm::vec4(0.5f), 0},
                            {painted(MeshFactory::box({1, 2, 3})), glm::mat4(1.0f), glm::vec4(1.0f), 1}});
    const MeshPtr shared = MeshFactory::flatShared(faceted);
    // Compares pointers: a new mesh was made, not the old one handed back.
    ASSERT_NE(shared, faceted);
    EXPECT_TRUE(shared->flatShaded && shared->valid());
    EXPECT_LT(shared->vertexCount(), faceted->vertexCount() / 2);
    ASSERT_EQ(shared->indices.size(), faceted->indices.size());
    EXPECT_EQ(shared->submesh(1).indexCount, faceted->submesh(1).indexCount);
    for (std::size_t i = 0; i < faceted->indices.size(); ++i) {
        const std::uint32_t was = faceted->indices[i], now = shared->indices[i];
        EXPECT_EQ(shared->positions[now], faceted->positions[was]);
        // Flat shading takes the look from a triangle's last corner. The first two may be shared
        // with other facets, so only their positions are compared.
        if (i % 3 == 2) {
            EXPECT_EQ(shared->normals[now], faceted->normals[was]);
            EXPECT_EQ(shared->colors[now], faceted->colors[was]);
        }
    }
    const MeshPtr blended = MeshFactory::box({1, 1, 1});
    blended->colors.assign(blended->vertexCount(), glm::vec4(1.0f));
    // One black corner in a white triangle: keeping only the last corner's look would lose the
    // blend, so the same mesh must come back.
    blended->colors[blended->indices[0]] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(MeshFactory::flatShared(blended), blended);
}

}  // namespace
