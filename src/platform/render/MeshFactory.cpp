/*
 * Builds mesh data on the CPU. Solid and round shapes are gathered as indexed geometry in a
 * Builder, which turns each triangle outward, and then pass through faceted, which gives each
 * triangle its own vertices and face normal; the round ones differ only in the profile they hand
 * to revolve. Ground takes another path: heightfield writes faceted triangles directly, and plane
 * and heightfieldChunks are built on it. merge and flatShared work on finished meshes instead, the
 * first joining several and the second sharing corners again. No state is kept between calls.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace platform::render {
namespace {

// Indexed geometry before faceting; triangles are oriented outward from
// `inside` (convex shapes) or upward.
struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Positions and uvs grow together, so the returned index fits both. Equal points are not
    // joined.
    std::uint32_t vertex(const glm::vec3& p, const glm::vec2& uv) {
        positions.push_back(p);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // The winding given by the caller does not matter: the cross product is compared with outward
    // and two corners are swapped when it points the other way. For (0,0,0), (1,0,0), (0,0,1) it
    // is (0,-1,0), so with outward +Y the triangle is stored as a, c, b.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // n is twice the area long and the test is on its square, so triangles with a cross
        // product shorter than 1e-7 are dropped. The limit is absolute and does not scale with the
        // shape.
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate (poles, zero-height cells)
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Takes the direction from inside to the triangle's centre as outward. This holds only while
    // inside lies behind the plane of the face, which is why the shape has to be convex as seen
    // from that point.
    void triangleFrom(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& inside) {
        const glm::vec3 centroid = (positions[a] + positions[b] + positions[c]) / 3.0f;
        triangle(a, b, c, centroid - inside);
    }
    // Corners come in grid order, a and b on one row, c and d on the next, and not around the rim.
    // The split runs along b-c, and each half finds its own winding.
    void quadFrom(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& inside) {
        triangleFrom(a, b, c, inside);
        triangleFrom(b, d, c, inside);
    }
    MeshPtr finish(const glm::vec4& color, const char* name) const {
        Mesh m;
        m.name = name;
        m.positions = positions;
        m.uvs = uvs;
        m.indices = indices;
        // One colour per position keeps the arrays parallel. Vertices that no triangle uses, such
        // as those of dropped ones, vanish in faceted because it follows the indices.
        m.colors.assign(positions.size(), color);
        MeshPtr out = MeshFactory::faceted(m);
        out->name = name;
        return out;
    }
};

int atLeast(int v, int lo) { return v < lo ? lo : v; }

// Rings of a surface of revolution about Y: profile points (radius, y),
// top to bottom; a zero radius is a pole.
MeshPtr revolve(const std::vector<glm::vec2>& profile, int segments, const glm::vec3& inside,
                const glm::vec4& color, const char* name) {
    Builder b;
    const int rings = static_cast<int>(profile.size());
    std::vector<std::uint32_t> grid;
    for (int r = 0; r < rings; ++r) {
        // The last column repeats the first at a full turn, so that u ends at 1 and does not run
        // back to 0 across the final cell: 12 segments make 13 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            const float theta = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec2 pr = profile[r];
            // Angle 0 points along +Z. v follows the index of the profile point, not the distance
            // along the profile, and dividing by rings - 1 means a profile needs at least two
            // points.
            grid.push_back(b.vertex({std::sin(theta) * pr.x, pr.y, std::cos(theta) * pr.x},
                                    {float(s) / float(segments), float(r) / float(rings - 1)}));
        }
    }
    const int row = segments + 1;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // At a pole the whole ring falls on one point. On the cylinder's top cap a and b
            // coincide, so the first half of the quad has no area and is dropped, leaving one
            // triangle per segment.
            b.quadFrom(grid[r * row + s], grid[r * row + s + 1], grid[(r + 1) * row + s],
                       grid[(r + 1) * row + s + 1], inside);
        }
    }
    return b.finish(color, name);
}

}  // namespace

MeshPtr MeshFactory::box(const glm::vec3& size, const glm::vec4& color) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // The two axes that span the face: for axis 1 (Y) u is 2 (Z) and v is 0 (X).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::uint32_t corner[4];
            // Bit 0 of k picks the side along u and bit 1 the side along v, which yields the grid
            // order that quadFrom expects. Each face has its own four vertices because its uvs run
            // over 0..1 separately.
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = float(sign) * h[axis];
                p[u] = (k & 1) ? h[u] : -h[u];
                p[v] = (k & 2) ? h[v] : -h[v];
                corner[k] = b.vertex(p, {(k & 1) ? 1.0f : 0.0f, (k & 2) ? 1.0f : 0.0f});
            }
            b.quadFrom(corner[0], corner[1], corner[2], corner[3], glm::vec3(0.0f));
        }
    }
    return b.finish(color, "Box");
}

MeshPtr MeshFactory::sphere(float radius, int segments, int rings, const glm::vec4& color) {
    segments = atLeast(segments, 3);
    rings = atLeast(rings, 2);
    std::vector<glm::vec2> profile;
    // rings counts the bands between profile points, so there is one point more: 2 rings give the
    // top pole, the equator and the bottom pole.
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * float(r) / float(rings);
        profile.push_back({std::sin(phi) * radius, std::cos(phi) * radius});
    }
    return revolve(profile, segments, glm::vec3(0.0f), color, "Sphere");
}

MeshPtr MeshFactory::cylinder(float radius, float height, int segments, const glm::vec4& color) {
    const float h = height * 0.5f;
    // The three spans of the profile are the top cap, the wall and the bottom cap. With four
    // points the wall covers v from 1/3 to 2/3.
    return revolve({{0.0f, h}, {radius, h}, {radius, -h}, {0.0f, -h}}, atLeast(segments, 3), glm::vec3(0.0f),
                   color, "Cylinder");
}

MeshPtr MeshFactory::tube(float radius, float height, int segments, const glm::vec4& color) {
    const float h = height * 0.5f;
    // Two points with no pole leave just the wall, facing away from the axis.
    return revolve({{radius, h}, {radius, -h}}, atLeast(segments, 3), glm::vec3(0.0f), color, "Tube");
}

MeshPtr MeshFactory::cone(float radius, float height, int segments, const glm::vec4& color) {
    // The inside point must be above the base. From the origin, which lies in the base plane, the
    // direction to a base triangle would be at right angles to its normal, and the sign test could
    // not orient it.
    return revolve({{0.0f, height}, {radius, 0.0f}, {0.0f, 0.0f}}, atLeast(segments, 3),
                   {0.0f, height * 0.25f, 0.0f}, color, "Cone");
}

MeshPtr MeshFactory::capsule(float radius, float height, int segments, const glm::vec4& color) {
    segments = atLeast(segments, 4);
    // Half the length of the straight part. A height below twice the radius gives 0, and the
    // result is a sphere of the full radius, taller than asked. The defaults give 2 * 0.5 - 0.5 =
    // 0.5, so y runs from 1 to -1.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    // A quarter turn gets a quarter of the segments, so facets are about as tall as they are wide
    // in angle: 12 segments give 3 rings of 30 degrees.
    const int capRings = std::max(2, segments / 4);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float phi = glm::half_pi<float>() * float(r) / float(capRings);
        profile.push_back({std::sin(phi) * radius, half + std::cos(phi) * radius});
    }
    // Starts with a second equator at -half; the cells between the two equators form the wall.
    // When half is 0 they have no height and Builder drops them.
    for (int r = 0; r <= capRings; ++r) {
        const float phi = glm::half_pi<float>() * float(r) / float(capRings);
        profile.push_back({std::cos(phi) * radius, -half - std::sin(phi) * radius});
    }
    return revolve(profile, segments, glm::vec3(0.0f), color, "Capsule");
}

MeshPtr MeshFactory::plane(const glm::vec2& size, int cellsX, int cellsZ, const glm::vec4& color) {
    MeshPtr m = heightfield(size, cellsX, cellsZ, [](float, float) { return 0.0f; },
                            [color](const glm::vec3&, const glm::vec3&) { return color; });
    m->name = "Plane";
    return m;
}

MeshPtr MeshFactory::heightfield(const glm::vec2& size, int cellsX, int cellsZ, const HeightFn& height,
                                 const ColorFn& color) {
    cellsX = atLeast(cellsX, 1);
    cellsZ = atLeast(cellsZ, 1);
    std::vector<glm::vec3> grid;
    grid.reserve(std::size_t(cellsX + 1) * std::size_t(cellsZ + 1));
    // Heights are sampled once per grid point and shared by the cells around it, so neighbouring
    // facets meet exactly. With size.x 10 and 4 cells, x takes -5, -2.5, 0, 2.5 and 5.
    for (int j = 0; j <= cellsZ; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            const float x = (float(i) / float(cellsX) - 0.5f) * size.x;
            const float z = (float(j) / float(cellsZ) - 0.5f) * size.y;
            grid.push_back({x, height ? height(x, z) : 0.0f, z});
        }
    }
    auto m = std::make_shared<Mesh>();
    m->name = "Heightfield";
    const std::size_t tris = std::size_t(cellsX) * std::size_t(cellsZ) * 2;
    m->positions.reserve(tris * 3);
    m->normals.reserve(tris * 3);
    m->colors.reserve(tris * 3);
    m->uvs.reserve(tris * 3);
    // Appends one facet with three vertices of its own. The callers below order the corners so
    // that, with positive sizes, the cross product points to +Y. color is asked once per facet,
    // with its centre and unit normal.
    auto put = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec4 col = color ? color((a + b + c) / 3.0f, n) : glm::vec4(1.0f);
        for (const glm::vec3* p : {&a, &b, &c}) {
            m->indices.push_back(static_cast<std::uint32_t>(m->positions.size()));
            m->positions.push_back(*p);
            m->normals.push_back(n);
            m->colors.push_back(col);
            // uvs come from the position over the whole grid, so size must not be zero on either
            // axis.
            m->uvs.push_back({p->x / size.x + 0.5f, p->z / size.y + 0.5f});
        }
    };
    const int row = cellsX + 1;
    for (int j = 0; j < cellsZ; ++j) {
        for (int i = 0; i < cellsX; ++i) {
            const glm::vec3& p00 = grid[j * row + i];
            const glm::vec3& p10 = grid[j * row + i + 1];
            const glm::vec3& p01 = grid[(j + 1) * row + i];
            const glm::vec3& p11 = grid[(j + 1) * row + i + 1];
            // Every cell splits along the diagonal from (i+1, j) to (i, j+1),
            // as the physics heightfield and the navmesh do, so the ground
            // drawn is the ground that rays and movers touch.
            put(p00, p01, p10);
            put(p10, p01, p11);
        }
    }
    m->markChanged();
    return m;
}

std::vector<MeshFactory::Chunk> MeshFactory::heightfieldChunks(const glm::vec2& size, int cellsX, int cellsZ,
                                                             int chunksX, int chunksZ, const HeightFn& height,
                                                             const ColorFn& color) {
    // No more chunks than cells, so that each chunk gets at least one.
    chunksX = std::clamp(chunksX, 1, atLeast(cellsX, 1));
    chunksZ = std::clamp(chunksZ, 1, atLeast(cellsZ, 1));
    const glm::vec2 cell = size / glm::vec2(float(atLeast(cellsX, 1)), float(atLeast(cellsZ, 1)));
    std::vector<Chunk> out;
    for (int cj = 0; cj < chunksZ; ++cj) {
        // Whole cells per chunk; the first chunks take the remainder.
        const int z0 = cellsZ * cj / chunksZ, z1 = cellsZ * (cj + 1) / chunksZ;
        for (int ci = 0; ci < chunksX; ++ci) {
            // Integer division spreads the remainder: 10 cells in 4 chunks start at 0, 2, 5 and 7
            // and are 2, 3, 2 and 3 wide. A chunk ends by the same formula that starts the next,
            // so no cell is lost or doubled.
            const int x0 = cellsX * ci / chunksX, x1 = cellsX * (ci + 1) / chunksX;
            const glm::vec2 sub(float(x1 - x0) * cell.x, float(z1 - z0) * cell.y);
            // The chunk's centre in the space of the whole ground. For size 8 with 4 cells in 2
            // chunks, the offsets are -4 + 0 + 2 = -2 and -4 + 4 + 2 = 2. y stays 0 because
            // heights are not shifted.
            const glm::vec3 offset(-size.x * 0.5f + (float(x0) * cell.x + sub.x * 0.5f), 0.0f,
                                   -size.y * 0.5f + (float(z0) * cell.y + sub.y * 0.5f));
            // Moves chunk coordinates back to the whole ground before sampling, so both sides of a
            // border ask for the same place. Holding height by reference works because heightfield
            // calls the function before it returns and does not keep it.
            const HeightFn local = [&height, offset](float x, float z) {
                return height ? height(x + offset.x, z + offset.z) : 0.0f;
            };
            ColorFn tint;
            // tint stays empty without a color, so that heightfield falls back to white; a wrapper
            // would count as set and then call an empty function.
            if (color) tint = [&color, offset](const glm::vec3& c, const glm::vec3& n) { return color(c + offset, n); };
            MeshPtr m = heightfield(sub, x1 - x0, z1 - z0, local, tint);
            // heightfield has spread the uvs over the chunk alone; they are redone here to span
            // the whole ground.
            for (std::size_t i = 0; i < m->positions.size(); ++i) {
                const glm::vec3 world = m->positions[i] + offset;
                m->uvs[i] = {world.x / size.x + 0.5f, world.z / size.y + 0.5f};
            }
            out.push_back({m, offset});
        }
    }
    return out;
}

MeshPtr MeshFactory::merge(const std::vector<Part>& parts) {
    auto out = std::make_shared<Mesh>();
    out->name = "Merged";
    // Sized once: merged scenery is most of a world's meshes, and grown
    // arrays would keep up to twice their size.
    std::size_t vertices = 0, indices = 0;
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        vertices += part.mesh->positions.size();
        indices += part.mesh->indices.size();
    }
    out->positions.reserve(vertices);
    out->normals.reserve(vertices);
    out->colors.reserve(vertices);
    out->uvs.reserve(vertices);
    out->indices.reserve(indices);
    // Triangles are gathered per slot first, since parts of one slot may be scattered through the
    // list while a submesh is one continuous range. The map's order also puts the highest slot
    // last.
    std::map<int, std::vector<std::uint32_t>> bySlot;
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        // Vertices are appended part after part, so the part's indices are shifted by the count
        // before it.
        const auto base = static_cast<std::uint32_t>(out->positions.size());
        // The inverse transpose keeps normals at right angles to their surface under uneven scale:
        // with x doubled, a normal along (1,1,0) turns to (0.5,1,0) before it is normalised.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(part.transform));
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            out->positions.push_back(glm::vec3(part.transform * glm::vec4(m.positions[i], 1.0f)));
            const glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
            const glm::vec3 tn = normalMatrix * n;
            const float len = glm::length(tn);
            out->normals.push_back(len > 1e-12f ? tn / len : glm::vec3(0.0f, 1.0f, 0.0f));
            out->colors.push_back((i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f)) * part.tint);
            out->uvs.push_back(i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f));
        }
        // A mirroring transform turns the winding over; keep fronts outward.
        const bool flip = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        // A part goes whole into one slot, whatever submeshes its own mesh has. Negative slots
        // count as 0.
        std::vector<std::uint32_t>& dst = bySlot[std::max(part.materialSlot, 0)];
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            dst.push_back(base + m.indices[t]);
            dst.push_back(base + m.indices[t + (flip ? 2 : 1)]);
            dst.push_back(base + m.indices[t + (flip ? 1 : 2)]);
        }
    }
    // Slots run up to the highest one used: with 0 and 2 in use there are three submeshes, the
    // middle one with no indices, so that submesh numbers still equal material slots.
    const int slots = bySlot.empty() ? 0 : bySlot.rbegin()->first + 1;
    for (int s = 0; s < slots; ++s) {
        Submesh sub{static_cast<std::uint32_t>(out->indices.size()), 0};
        auto it = bySlot.find(s);
        if (it != bySlot.end()) {
            out->indices.insert(out->indices.end(), it->second.begin(), it->second.end());
            sub.indexCount = static_cast<std::uint32_t>(it->second.size());
        }
        out->submeshes.push_back(sub);
    }
    // With slot 0 alone the range would cover the whole index array, so the list is left empty.
    if (slots == 1) out->submeshes.clear();
    out->markChanged();
    return out;
}

MeshPtr MeshFactory::flatShared(const MeshPtr& mesh) {
    // These cases hand back the same pointer, not a copy, so a caller must not take the result for
    // a mesh of its own.
    if (!mesh || mesh->flatShaded || mesh->indices.empty() || !mesh->valid()) return mesh;
    const Mesh& m = *mesh;
    // Compares exactly, without tolerance; an array the mesh does not have counts as equal.
    const auto sameLook = [&](std::uint32_t a, std::uint32_t b) {
        return (m.normals.empty() || m.normals[a] == m.normals[b]) && (m.colors.empty() || m.colors[a] == m.colors[b]) &&
               (m.uvs.empty() || m.uvs[a] == m.uvs[b]);
    };
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        if (!sameLook(m.indices[t], m.indices[t + 1]) || !sameLook(m.indices[t], m.indices[t + 2])) return mesh;
    }
    auto out = std::make_shared<Mesh>();
    out->name = m.name;
    // The ranges can be copied as they are, since each index below is written at the place it had
    // in the source.
    out->submeshes = m.submeshes;
    out->flatShaded = true;
    const std::size_t triangles = m.indices.size() / 3;
    out->positions.reserve(triangles + triangles / 8);
    out->normals.reserve(m.normals.empty() ? 0 : triangles + triangles / 8);
    out->colors.reserve(m.colors.empty() ? 0 : triangles + triangles / 8);
    out->uvs.reserve(m.uvs.empty() ? 0 : triangles + triangles / 8);
    out->indices.resize(m.indices.size());
    const auto add = [&](std::uint32_t from) {
        out->positions.push_back(m.positions[from]);
        if (!m.normals.empty()) out->normals.push_back(m.normals[from]);
        if (!m.colors.empty()) out->colors.push_back(m.colors[from]);
        if (!m.uvs.empty()) out->uvs.push_back(m.uvs[from]);
        return static_cast<std::uint32_t>(out->positions.size() - 1);
    };
    // Every triangle's last corner is its own, carrying its look; the other
    // corners take any vertex already at their position.
    // Vertices by the bits of their position (a shared corner is one made
    // the same way), in an open-addressed table: the meshes are large.
    struct Slot {
        std::uint32_t key[3];
        std::uint32_t vertex;
    };
    constexpr std::uint32_t kFree = UINT32_MAX;
    std::size_t capacity = 16;
    while (capacity < 2 * triangles) capacity *= 2;
    std::vector<Slot> table(capacity, Slot{{0, 0, 0}, kFree});
    const auto slotOf = [&](const glm::vec3& p) -> Slot& {
        std::uint32_t k[3];
        // The key is the raw bits, so 0.0 and -0.0 count as different places. That costs an extra
        // vertex but does not change the shape.
        std::memcpy(k, &p, sizeof k);
        std::size_t i = ((std::size_t{k[0]} * 73856093u) ^ (std::size_t{k[1]} * 19349663u) ^
                         (std::size_t{k[2]} * 83492791u)) & (capacity - 1);
        while (table[i].vertex != kFree && std::memcmp(table[i].key, k, sizeof k) != 0) i = (i + 1) & (capacity - 1);
        // Claims the slot by its key only. The caller has to set vertex before the next lookup, or
        // the slot still counts as free and its key may be overwritten.
        if (table[i].vertex == kFree) std::memcpy(table[i].key, k, sizeof k);
        return table[i];
    };
    // This pass has to finish first, so that the next can reuse the last corner of any triangle.
    // Two triangles A B C and B D C get two vertices at C here, then one each for A, B and D: five
    // instead of six.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t own = add(m.indices[t + 2]);
        out->indices[t + 2] = own;
        Slot& slot = slotOf(m.positions[m.indices[t + 2]]);
        // The first vertex at a position stays the one that others share.
        if (slot.vertex == kFree) slot.vertex = own;
    }
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        for (std::size_t k = 0; k < 2; ++k) {
            const std::uint32_t from = m.indices[t + k];
            Slot& slot = slotOf(m.positions[from]);
            if (slot.vertex == kFree) slot.vertex = add(from);
            out->indices[t + k] = slot.vertex;
        }
    }
    out->markChanged();
    return out;
}

MeshPtr MeshFactory::faceted(const Mesh& mesh) {
    auto out = std::make_shared<Mesh>();
    out->name = mesh.name;
    // Leaves out an unfinished last triangle: 8 indices give 6.
    const std::size_t n = mesh.indices.size() - mesh.indices.size() % 3;
    out->positions.reserve(n);
    out->normals.reserve(n);
    out->colors.reserve(n);
    out->uvs.reserve(n);
    for (std::size_t t = 0; t < n; t += 3) {
        const std::uint32_t idx[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (idx[0] >= mesh.positions.size() || idx[1] >= mesh.positions.size() || idx[2] >= mesh.positions.size())
            continue;
        const glm::vec3& a = mesh.positions[idx[0]];
        glm::vec3 fn = glm::cross(mesh.positions[idx[1]] - a, mesh.positions[idx[2]] - a);
        const float len = glm::length(fn);
        // A triangle without area gets an upward normal, as dividing by its length would not give
        // a usable one.
        fn = len > 1e-12f ? fn / len : glm::vec3(0.0f, 1.0f, 0.0f);
        for (std::uint32_t i : idx) {
            // Taken before the position is added, so the indices simply count 0, 1, 2 and on.
            out->indices.push_back(static_cast<std::uint32_t>(out->positions.size()));
            out->positions.push_back(mesh.positions[i]);
            out->normals.push_back(fn);
            out->colors.push_back(i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f));
            out->uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f));
        }
    }
    // Submesh ranges keep their positions: faceting keeps triangle order.
    out->submeshes = mesh.submeshes;
    out->markChanged();
    return out;
}

}  // namespace platform::render
