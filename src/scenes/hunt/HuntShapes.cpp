/*
 * Builds the scenery's meshes from tubes, cones, spheres and boxes, with colours chosen per face
 * from its direction or place. Nothing here is drawn at random: variation comes from hashing
 * positions, so equal arguments give equal meshes. Most shapes stand on y = 0, but a rock is
 * centred on the origin and a beam is built directly between its two end points. The detail
 * argument indexes small tables of side counts, and the coarsest trees replace their separate
 * crown parts with one.
 */
#include "scenes/hunt/HuntShapes.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshFactory.h"
#include "scenes/hunt/HuntPalette.h"

namespace scenes {

using platform::render::Mesh;
using platform::render::MeshFactory;
using MeshPtr = platform::render::MeshPtr;

namespace {

// Each step can be undone (a shift and xor, or a multiplication by an odd number), so different
// inputs never give the same output. Unsigned overflow wraps by definition.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// 0..1 from a point, stable for equal points (shared corners move together).
float hash01(const glm::vec3& p, std::uint32_t salt) {
    const auto q = [](float v) {
        // Rounds to thousandths, so corners that differ by less than rounding noise hash alike:
        // 0.25 and 0.2504 both give 250. Going through a signed integer makes negative coordinates
        // wrap in a defined way.
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 1000.0f)));
    };
    const std::uint32_t h =
        mix(q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u ^ salt * 2654435761u);
    // Keeps 24 bits, which a float holds exactly, so both 0 and 1 can occur.
    return static_cast<float>(h & 0xFFFFFFu) / 16777215.0f;
}

// Paints the given mesh in place and returns the same pointer, so the mesh must not be null or
// shared with something that needs other colours.
MeshPtr painted(MeshPtr mesh, int c, float shade = 1.0f) {
    HuntPalette::paint(
        *mesh, [c](const glm::vec3&, const glm::vec3&) { return c; }, shade);
    return mesh;
}

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// Stone shading shared by rocks, cliffs and slabs: faces turned up take the
// cap (moss, snow), the rest a mix of three stone tones.
int stoneCell(const glm::vec3& centre, const glm::vec3& n) {
    // Takes faces tilted less than about 49 degrees from level.
    if (n.y > 0.65f) return cell::StoneCap;
    const float h = hash01(centre, 7u);
    // Splits the tones into 35 parts dark, 40 mid and 25 light, fixed by the face's centre.
    return h < 0.35f ? cell::StoneDark : (h < 0.75f ? cell::StoneMid : cell::StoneLight);
}

// Appends triangle a, b, c facing away from inside.
void addFacet(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& inside) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // A normal that points towards inside means the corners run the wrong way round; swapping two
    // of them turns both winding and normal. Callers can therefore list corners in either order.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    // The corners must span an area, since a zero normal cannot be normalised.
    n = glm::normalize(n);
    // Gives the facet three vertices of its own, so it is shaded flat with hard edges.
    for (const glm::vec3& p : {a, b, c}) {
        m.indices.push_back(static_cast<std::uint32_t>(m.positions.size()));
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
}

// A gable roof: ridge along X at height h above its base, eaves w by d.
MeshPtr gable(float w, float h, float d) {
    auto m = std::make_shared<Mesh>();
    const float x = 0.5f * w, z = 0.5f * d;
    // A point within the solid, from which addFacet tells outside from inside.
    const glm::vec3 inside(0.0f, 0.3f * h, 0.0f);
    const glm::vec3 l0(-x, 0, -z), l1(-x, 0, z), lt(-x, h, 0), r0(x, 0, -z), r1(x, 0, z), rt(x, h, 0);
    addFacet(*m, l0, lt, rt, inside);
    addFacet(*m, l0, rt, r0, inside);
    addFacet(*m, l1, lt, rt, inside);
    addFacet(*m, l1, rt, r1, inside);
    addFacet(*m, l0, l1, lt, inside);
    addFacet(*m, r0, r1, rt, inside);
    addFacet(*m, l0, l1, r1, inside);
    addFacet(*m, l0, r1, r0, inside);
    HuntPalette::paint(*m, [](const glm::vec3&, const glm::vec3& n) {
        // The end triangles take the wall's plaster; of the rest, shallow slopes get the top
        // colour, while steep ones and the underside get the plain roof colour.
        if (std::abs(n.x) > 0.9f) return cell::WallPlaster;
        return n.y > 0.5f ? cell::RoofTop : cell::Roof;
    });
    return m;
}

}  // namespace

MeshPtr HuntShapes::conifer(float height, int detail) {
    const float h = height;
    const float trunkR = std::max(0.18f, 0.045f * h);
    // Side counts by detail, from full to distant. The tables need an entry for each detail level,
    // as the index is not checked.
    static constexpr int kSides[] = {7, 5, 4, 4};
    static constexpr int kTrunkSides[] = {6, 4, 3, 3};
    const int sides = kSides[detail];
    std::vector<MeshFactory::Part> parts;
    // The trunk's ends are in the ground and in the crown.
    parts.push_back({painted(MeshFactory::tube(trunkR, 0.35f * h, kTrunkSides[detail]), cell::Trunk),
                     at({0.0f, 0.175f * h, 0.0f})});
    if (detail == kDetailDistant) {
        // One cone over the three tiers' outline.
        parts.push_back({painted(MeshFactory::cone(0.3f * h, 0.78f * h, sides), cell::ConiferMid),
                         at({0.0f, 0.2f * h, 0.0f})});
        return MeshFactory::merge(parts);
    }
    parts.push_back({painted(MeshFactory::cone(0.32f * h, 0.45f * h, sides), cell::ConiferLow),
                     at({0.0f, 0.2f * h, 0.0f})});
    parts.push_back({painted(MeshFactory::cone(0.25f * h, 0.4f * h, sides), cell::ConiferMid),
                     at({0.0f, 0.4f * h, 0.0f})});
    parts.push_back({painted(MeshFactory::cone(0.17f * h, 0.38f * h, sides), cell::ConiferTop),
                     at({0.0f, 0.6f * h, 0.0f})});
    return MeshFactory::merge(parts);
}

MeshPtr HuntShapes::broadleaf(float height, int detail) {
    const float h = height;
    const float trunkR = std::max(0.2f, 0.06f * h);
    // near is also true at full detail, so full has to be tested first below.
    const bool full = detail == kDetailFull, near = detail <= kDetailMid;
    static constexpr int kTrunkSides[] = {6, 4, 3, 3};
    std::vector<MeshFactory::Part> parts;
    parts.push_back({painted(MeshFactory::tube(trunkR, 0.55f * h, kTrunkSides[detail]), cell::Trunk),
                     at({0.0f, 0.275f * h, 0.0f})});
    if (detail == kDetailDistant) {
        // One crown round the three lumps.
        parts.push_back(
            {painted(MeshFactory::sphere(0.36f * h, 4, 3), cell::LeafLow), at({0.0f, 0.68f * h, 0.0f})});
        return MeshFactory::merge(parts);
    }
    parts.push_back(
        {painted(MeshFactory::sphere(0.3f * h, full ? 7 : (near ? 5 : 4), full ? 5 : (near ? 4 : 3)),
                 cell::LeafLow),
         at({0.0f, 0.62f * h, 0.0f})});
    parts.push_back({painted(MeshFactory::sphere(0.2f * h, full ? 6 : 4, full ? 4 : 3), cell::LeafTop),
                     at({0.14f * h, 0.8f * h, 0.08f * h})});
    parts.push_back({painted(MeshFactory::sphere(0.19f * h, full ? 6 : 4, full ? 4 : 3), cell::LeafTop),
                     at({-0.12f * h, 0.78f * h, -0.1f * h})});
    return MeshFactory::merge(parts);
}

MeshPtr HuntShapes::rock(std::uint64_t variant, int detail) {
    static constexpr int kSegments[] = {7, 5, 4, 4};
    static constexpr int kRings[] = {5, 4, 3, 3};
    MeshPtr m = MeshFactory::sphere(1.0f, kSegments[detail], kRings[detail]);
    // Gives each variant its own hash salt, such as 2 * 977 + 13 = 1967 for variant 2.
    const auto salt = static_cast<std::uint32_t>(variant * 977u + 13u);
    // Moves corners in or out along their direction to 0.78 to 1.12 of the radius. Vertices at one
    // position get one factor, so the surface does not tear at its seams.
    for (glm::vec3& p : m->positions) p *= 0.78f + 0.34f * hash01(p, salt);
    // The corners have moved, so the sphere's normals no longer fit; they must be renewed before
    // painting, which picks cells by normal.
    m->recalculateNormals();
    HuntPalette::paint(*m, stoneCell);
    return m;
}

MeshPtr HuntShapes::bush(int kind, int detail) {
    // There are no coarser bushes. Callers must expect null here and not merge or paint the
    // result.
    if (detail >= kDetailFar) return nullptr;
    const bool full = detail == kDetailFull;
    MeshPtr m;
    // Kind 1 is a tuft of four leaning cones; the other kinds are two flattened lumps.
    if (kind == 1) {
        std::vector<MeshFactory::Part> blades;
        for (int i = 0; i < 4; ++i) {
            // Steps of 1.7 radians spread the blades unevenly round the centre.
            const float a = static_cast<float>(i) * 1.7f;
            const glm::mat4 t =
                glm::rotate(at({0.18f * std::cos(a), 0.0f, 0.18f * std::sin(a)}), 0.25f * std::sin(a * 3.0f),
                            glm::vec3(std::sin(a), 0.0f, std::cos(a)));
            // Heights alternate between 0.8 and 0.95.
            blades.push_back(
                {MeshFactory::cone(0.16f, 0.8f + 0.15f * static_cast<float>(i % 2), full ? 4 : 3), t});
        }
        m = MeshFactory::merge(blades);
        // Painted after the merge, so c.y is the height within the whole tuft and the colours
        // change at one level, 0.35.
        HuntPalette::paint(*m, [](const glm::vec3& c, const glm::vec3&) {
            return c.y > 0.35f ? cell::BushLight : cell::BushDark;
        });
        return m;
    }
    // The lumps dip 0.1 and 0.05 below y = 0, which roots the bush in the ground: 0.32 - 0.6 * 0.7
    // is -0.1.
    m = MeshFactory::merge({
        {MeshFactory::sphere(0.6f, full ? 6 : 4, full ? 4 : 3),
         glm::scale(at({0.0f, 0.32f, 0.0f}), {1.0f, 0.7f, 1.0f})},
        {MeshFactory::sphere(0.4f, full ? 6 : 4, full ? 4 : 3),
         glm::scale(at({0.4f, 0.25f, 0.2f}), {1.0f, 0.75f, 1.0f})},
    });
    const bool flowers = kind == 2;
    HuntPalette::paint(*m, [flowers](const glm::vec3& c, const glm::vec3& n) {
        // About three in ten upward faces bloom. The salt differs from the one for the leaf tones,
        // so the two choices do not follow each other.
        if (flowers && n.y > 0.3f && hash01(c, 3u) < 0.3f) return cell::Flower;
        if (n.y > 0.6f) return cell::BushTop;
        return hash01(c, 5u) < 0.5f ? cell::BushDark : cell::BushLight;
    });
    return m;
}

MeshPtr HuntShapes::block(const glm::vec3& size, int sideCell, int capCell) {
    // Raised by half its height to stand on y = 0; the merge is what applies the transform to the
    // vertices.
    MeshPtr m = MeshFactory::merge({{MeshFactory::box(size), at({0.0f, 0.5f * size.y, 0.0f})}});
    HuntPalette::paint(*m,
                       [=](const glm::vec3&, const glm::vec3& n) { return n.y > 0.7f ? capCell : sideCell; });
    return m;
}

MeshPtr HuntShapes::beam(const glm::vec3& a, const glm::vec3& b, float thickness, int c, int capCell) {
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    // Two equal end points have no direction, so +Z stands in and the division by zero is avoided.
    const glm::vec3 dir = length > 1e-5f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
    glm::mat4 t = at(0.5f * (a + b));
    t = glm::rotate(t, std::atan2(dir.x, dir.z), glm::vec3(0.0f, 1.0f, 0.0f));
    // The box is long in Z: this pitches it, then the yaw above turns it. The sign is negative
    // because a positive turn about X takes +Z downwards. The clamp keeps rounding from pushing
    // asin out of its domain.
    t = glm::rotate(t, -std::asin(glm::clamp(dir.y, -1.0f, 1.0f)), glm::vec3(1.0f, 0.0f, 0.0f));
    MeshPtr m = MeshFactory::merge({{MeshFactory::box({thickness, thickness, length}), t}});
    // Judged by the turned normals, so on an upright beam the top end takes the cap colour.
    HuntPalette::paint(*m, [=](const glm::vec3&, const glm::vec3& n) { return n.y > 0.7f ? capCell : c; });
    return m;
}

MeshPtr HuntShapes::hut() {
    const glm::vec3 s = kHutSize;
    // The base slab's top is at 0.3, so walls of 2.4 run from there to 2.7.
    const float wallH = 2.4f, wallY = 0.3f + 0.5f * wallH, t = 0.22f;
    const float hx = 0.5f * s.x - 0.2f, hz = 0.5f * s.z - 0.2f;
    // The two front panels reach from 0.6 to hx on either side, leaving a doorway 1.2 wide under
    // the lintel. The roof takes the height that remains up to kHutSize.y, which must therefore
    // exceed 2.7.
    std::vector<MeshFactory::Part> parts = {
        {painted(MeshFactory::box({s.x, 0.4f, s.z}), cell::WallStone), at({0.0f, 0.1f, 0.0f})},
        {painted(MeshFactory::box({2.0f * hx, wallH, t}), cell::WallPlaster), at({0.0f, wallY, -hz})},
        {painted(MeshFactory::box({t, wallH, 2.0f * hz}), cell::WallPlaster), at({-hx, wallY, 0.0f})},
        {painted(MeshFactory::box({t, wallH, 2.0f * hz}), cell::WallPlaster), at({hx, wallY, 0.0f})},
        {painted(MeshFactory::box({hx - 0.6f, wallH, t}), cell::WallPlaster),
         at({-0.5f * (hx + 0.6f), wallY, hz})},
        {painted(MeshFactory::box({hx - 0.6f, wallH, t}), cell::WallPlaster),
         at({0.5f * (hx + 0.6f), wallY, hz})},
        {painted(MeshFactory::box({1.2f, 0.5f, t}), cell::Timber), at({0.0f, 0.3f + wallH - 0.25f, hz})},
        {gable(s.x + 0.5f, s.y - 0.3f - wallH, s.z + 0.6f), at({0.0f, 0.3f + wallH, 0.0f})},
    };
    for (const float x : {-hx, hx}) {
        for (const float z : {-hz, hz}) {
            // The corner posts start at y = 0 and end level with the wall tops.
            parts.push_back({painted(MeshFactory::box({0.3f, wallH + 0.3f, 0.3f}), cell::Timber),
                             at({x, 0.5f * (wallH + 0.3f), z})});
        }
    }
    return MeshFactory::merge(parts);
}

MeshPtr HuntShapes::sign() {
    MeshPtr board = MeshFactory::box({1.3f, 0.55f, 0.08f});
    HuntPalette::paint(*board, [](const glm::vec3&, const glm::vec3& n) {
        return std::abs(n.z) > 0.5f ? cell::BoardFace : cell::Board;
    });
    // The board is moved 0.1 to the front. Its back, at 0.06, lies just inside the post's face at
    // 0.07, so the two join without a gap.
    return MeshFactory::merge({
        {painted(MeshFactory::box({0.14f, 1.9f, 0.14f}), cell::Board), at({0.0f, 0.95f, 0.0f})},
        {board, at({0.0f, 1.55f, 0.1f})},
    });
}

// Copies the corners and indices, so later changes to the drawn mesh do not reach the collider.
std::shared_ptr<const platform::physics::CollisionMesh> HuntShapes::collisionOf(const Mesh& mesh) {
    auto c = std::make_shared<platform::physics::CollisionMesh>();
    c->vertices = mesh.positions;
    c->indices = mesh.indices;
    return c;
}

}  // namespace scenes
