/*
 * Places the static dressing of a hunt map and returns it as data: meshes, copies, colliders and
 * boxes for the navmesh. The builder makes one Dresser and runs it once; its steps read the
 * terrain, draw from one random generator and in most cases ask the Keepout whether a spot is
 * free. Repeated things go out as copies that name a shape by index, while one-off parts go to the
 * Collector, which merges them by group and chunk after the last step. Because the steps share the
 * generator, adding, removing or moving a draw shifts what is placed after it.
 */
#include "scenes/hunt/HuntScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshFactory.h"
#include "scenes/hunt/HuntShapes.h"
#include "scenes/hunt/HuntSpawns.h"
#include "scenes/hunt/HuntTerrain.h"

namespace scenes {

using platform::render::MeshFactory;
using platform::render::MeshPtr;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRockVariants = 6;

// A positive angle turns +Z towards +X, as in pose, so a collider's rotation agrees with the
// matrix its mesh is placed by.
glm::quat yawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Closest distance between segments p1..q1 and p2..q2.
float segmentDistance(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    // a and e are squared lengths. A segment whose squared length is at most 1e-8 counts as a
    // point, which keeps the divisions below away from zero.
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= 1e-8f && e <= 1e-8f) return glm::length(r);
    if (a <= 1e-8f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-8f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Nearly parallel segments have no single closest pair, so s starts at 0 and t is
            // worked out from there.
            s = denom > 1e-8f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves 0..1 it is pinned to the nearer end of the second segment, and s must
            // then be solved again for that end, or the distance would come out too large.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::distance(p1 + d1 * s, p2 + d2 * t);
}

// Where nothing may stand: near a sight line or on a spawn point.
class Keepout {
public:
    // Keeps only a reference, so the layout must outlive this object.
    explicit Keepout(const HuntSpawnLayout& layout) : layout_(layout) {}

    // An upright object of radius at base, height tall, keeps clear of both.
    bool clear(const glm::vec3& base, float radius, float height) const {
        // The object is treated as its upright axis thickened by radius. The sight lines are
        // tested in full 3D, so a low thing may stand under a line that a tall one would cut.
        const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
        for (const glm::vec3& target : layout_.targets) {
            if (segmentDistance(layout_.eye, target, base, top) < radius + HuntSpawns::kSightClearance + 0.4f)
                return false;
        }
        for (const HuntPose& s : layout_.spawnPoints) {
            // Measured in plan only: height does not matter, and the gap is 2.5 units beyond the
            // object's own radius.
            if (glm::length(glm::vec2(s.position.x - base.x, s.position.z - base.z)) < radius + 2.5f)
                return false;
        }
        // The charge lane: down the rise the way the player faces.
        if (!layout_.playerPositions.empty()) {
            const HuntPose& stand = layout_.playerPositions.front();
            // Yaw 0 faces +Z and yaw 90 faces +X. Only the first player position has a lane.
            const glm::vec3 dir(std::sin(glm::radians(stand.yaw)), 0.0f, std::cos(glm::radians(stand.yaw)));
            const glm::vec3 from(stand.position.x, 0.0f, stand.position.z);
            // Both the lane and the object are flattened to y = 0, and the object is passed as a
            // segment of no length, which segmentDistance handles as a point.
            const glm::vec3 at(base.x, 0.0f, base.z);
            if (segmentDistance(from, from + dir * HuntSpawns::kChargeLaneLength, at, at) <
                radius + 0.5f * HuntSpawns::kChargeLaneWidth) {
                return false;
            }
        }
        return true;
    }

private:
    const HuntSpawnLayout& layout_;
};

// Collects the one-off parts per group and chunk of the map, then merges each.
class Collector {
public:
    void add(MeshGroup group, const MeshPtr& mesh, const glm::mat4& transform, float shade = 1.0f) {
        // Parts given in world space sort by where their mesh lies.
        const glm::vec3 p(transform * glm::vec4(mesh->bounds().center(), 1.0f));
        const auto chunk = [](float v) {
            // Shifts the coordinate so that the map's low edge becomes 0, then counts whole
            // chunks. The clamp puts parts that lie past an edge into the outermost chunk.
            return std::clamp(static_cast<int>((v + 0.5f * HuntTerrain::kSize) / HuntSceneryBuilder::kChunk),
                              0, static_cast<int>(HuntTerrain::kSize / HuntSceneryBuilder::kChunk) - 1);
        };
        // The chunk number is row * 16 + column, so row 2, column 3 gives 35. It stays unique only
        // while the map has at most 16 chunks a side.
        parts_[{static_cast<int>(group), chunk(p.z) * 16 + chunk(p.x)}].push_back(
            {mesh, transform, glm::vec4(shade, shade, shade, 1.0f)});
    }

    // Gives one piece per group and chunk that received a part, so no piece is empty. The map's
    // key order puts the pieces in group order, then chunk order.
    std::vector<HuntSceneryPiece> merge() const {
        std::vector<HuntSceneryPiece> out;
        for (const auto& [key, parts] : parts_) {
            const auto group = static_cast<MeshGroup>(key.first);
            out.push_back({group, HuntSceneryBuilder::groupName(group), MeshFactory::merge(parts)});
        }
        return out;
    }

private:
    std::map<std::pair<int, int>, std::vector<MeshFactory::Part>> parts_;
};

// Stand-in distances of a copy of unit size, by detail (HuntShapes): from
// where each stand-in's outline strays from the full shape's by about two
// pixels at 720 lines; a 0 has none; past the last the copy, down to a few
// pixels, is not drawn at all (0: always drawn). Trees are about 9 units
// tall, bushes and stones of about unit radius.
struct LodReach {
    float from[3];  // kDetailMid, kDetailFar, kDetailDistant
    float gone;
};
constexpr LodReach kConiferReach{{110.0f, 200.0f, 260.0f}, 0.0f};
// A broadleaf's lumps stand out of its one distant crown farther.
constexpr LodReach kBroadleafReach{{110.0f, 200.0f, 380.0f}, 0.0f};
// Has one coarser mesh, from 40 units. The zeros must stay as long as HuntShapes::bush returns
// null for the two coarser details.
constexpr LodReach kBushReach{{40.0f, 0.0f, 0.0f}, 200.0f};
constexpr LodReach kStoneReach{{35.0f, 80.0f, 0.0f}, 300.0f};

// A scenery shape and its stand-ins, made by make(detail).
template <class Make>
HuntSceneryShape shape(Make make, const LodReach& reach) {
    // The full mesh is the shape itself; coarser ones go into lods in rising distance, provided
    // the reach lists them that way.
    HuntSceneryShape out{make(HuntShapes::kDetailFull), {}};
    for (int d = HuntShapes::kDetailMid; d <= HuntShapes::kDetailDistant; ++d) {
        // Index 0 belongs to kDetailMid, so the detail constants must be consecutive and start
        // from 0 at kDetailFull.
        const float from = reach.from[d - 1];
        if (from > 0.0f) out.lods.push_back({make(d), from});
    }
    if (reach.gone > 0.0f) out.lods.push_back({nullptr, reach.gone});
    return out;
}

// Applies scale first, then yaw, then the move, so the scale acts along the object's own axes.
glm::mat4 pose(const glm::vec3& p, float yawDegrees, const glm::vec3& scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, scale);
}

// A closed box (centre, half sizes, turned by yaw) for the navmesh build.
void addObstacle(platform::nav::NavGeometry& g, const glm::vec3& centre, const glm::vec3& half,
                 float yawDegrees) {
    const glm::mat4 m = pose(centre, yawDegrees, half);
    // All boxes share one vertex list, so the face indices of this box must be offset by the
    // vertices already there.
    const auto base = static_cast<std::uint32_t>(g.vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign of x, y and z: corner 5 (binary 101) is (1, -1,
        // 1). kFaces depends on this numbering.
        const glm::vec3 c((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        g.vertices.push_back(glm::vec3(m * glm::vec4(c, 1.0f)));
    }
    // Faces wound so their normals point out (the top one up).
    static constexpr std::uint32_t kFaces[12][3] = {{2, 6, 3}, {3, 6, 7}, {0, 1, 4}, {1, 5, 4},
                                                    {0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                                    {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : kFaces) g.indices.insert(g.indices.end(), {base + f[0], base + f[1], base + f[2]});
}

// Holds the state of one dressing run: the shapes and collision meshes made up front, the parts
// waiting to be merged and the result being filled. It is used once, since run moves the result
// out.
class Dresser {
public:
    Dresser(const HuntTerrain& terrain, const HuntSpawnLayout& layout, WorldRandom rng)
        : terrain_(terrain), keepout_(layout), rng_(rng) {
        // From a distance one lumpy stone looks like another: the variants
        // share their stand-ins, so far stones of a group share their draws.
        const HuntSceneryShape common =
            shape([](int detail) { return HuntShapes::rock(0, detail); }, kStoneReach);
        for (int i = 0; i < kRockVariants; ++i) {
            HuntSceneryShape stone = common;
            if (i > 0) stone.mesh = HuntShapes::rock(static_cast<std::uint64_t>(i));
            rockShapes_[static_cast<std::size_t>(i)] = HuntShapes::collisionOf(*stone.mesh);
            out_.shapes.push_back(std::move(stone));
        }
    }

    // Call once. The merge has to follow the last step that adds parts, and the order of the steps
    // fixes which random numbers each one gets.
    HuntScenery run() {
        hut();
        ruinedWall();
        edgeCliffs();
        outcrops();
        dirtBanks();
        boulders();
        slabs();
        signs();
        trees();
        bushes();
        out_.pieces = parts_.merge();
        return std::move(out_);
    }

private:
    const glm::vec3& vantage() const { return terrain_.vantage(); }

    // Distance from the vantage in the rise's own measure (its back slope is stretched).
    float riseDistance(float x, float z) const {
        const float dx = x - vantage().x, dz = z - vantage().z;
        // Behind the vantage (negative dz) a distance counts half: 28 units straight back measure
        // 14, the same as 14 units to the front or side.
        return std::sqrt(dx * dx + (dz < 0.0f ? 0.25f * dz * dz : dz * dz));
    }

    bool wetOrShore(float x, float z) const {
        // The basin centre is a plan position, so its y is a world z. The square limits the height
        // test to the basin; low ground elsewhere does not count as shore.
        const glm::vec2 b = terrain_.basinCentre();
        return std::abs(x - b.x) <= HuntTerrain::kWaterHalfSize + 2.0f &&
               std::abs(z - b.y) <= HuntTerrain::kWaterHalfSize + 2.0f &&
               terrain_.height(x, z) < terrain_.waterLevel() + 0.9f;
    }

    // The lowest ground under a footprint of radius, so nothing floats on a slope.
    float footing(float x, float z, float radius) const {
        float h = terrain_.height(x, z);
        // Besides the centre, four points at radius along the world axes are sampled, and the
        // lowest of the five wins.
        for (const glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            h = std::min(h, terrain_.height(x + d.x * radius, z + d.y * radius));
        }
        return h;
    }

    void addCollider(HuntCollider c) { out_.colliders.push_back(std::move(c)); }

    // Stones are shapes 0 to kRockVariants - 1 (the constructor makes them first).
    void copy(MeshGroup group, std::size_t shape, const glm::vec3& at, float yaw, const glm::vec3& scale,
              float shade) {
        // shape is an index into out_.shapes and must have been added before the copy is used.
        out_.copies.push_back({group, static_cast<std::uint32_t>(shape), at, yaw, scale, shade});
    }

    // Shapes are only ever appended, so the returned index stays good for the rest of the run.
    std::size_t addShape(HuntSceneryShape s) {
        out_.shapes.push_back(std::move(s));
        return out_.shapes.size() - 1;
    }

    // Places a stone with its collider and, away from the map's edge, its navmesh box. at is the
    // middle of the stone, not its foot.
    void rock(MeshGroup group, const glm::vec3& at, float yaw, const glm::vec3& scale, const char* name) {
        // v indexes a table of kRockVariants entries, so this relies on the integer range leaving
        // out its upper end.
        const int v = rng_.range(0, kRockVariants);
        copy(group, static_cast<std::size_t>(v), at, yaw, scale, rng_.range(0.88f, 1.0f));
        HuntCollider c;
        c.shape = HuntCollider::Shape::Mesh;
        c.name = name;
        c.position = at;
        c.rotation = yawRotation(yaw);
        c.scale = scale;
        // Collider and copy must use the same v, yaw and scale, or hits would not match what is
        // drawn. Stones of a variant share one collision mesh.
        c.mesh = rockShapes_[static_cast<std::size_t>(v)];
        addCollider(std::move(c));
        // A stone's corners lie at 0.78 to 1.12 of its scale, and the box takes 0.8 as its half
        // size: scale 2 gives a half size of 1.6.
        if (terrain_.contains(at.x, at.z, 20.0f)) addObstacle(out_.obstacles, at, scale * 0.8f, yaw);
        ++out_.rocks;
    }

    // Places a one-off part with a box collider and a navmesh box. at is the foot of the part and
    // size its full extent, so both boxes are raised by half the height.
    void box(MeshGroup group, const MeshPtr& mesh, const glm::vec3& at, float yaw, const glm::vec3& size,
             const char* name) {
        parts_.add(group, mesh, pose(at, yaw), 1.0f);
        HuntCollider c;
        c.shape = HuntCollider::Shape::Box;
        c.name = name;
        c.position = at;
        c.rotation = yawRotation(yaw);
        c.size = size;
        c.centre = {0.0f, 0.5f * size.y, 0.0f};
        // Reads c.centre, so it has to run before c is moved into the collider list.
        addObstacle(out_.obstacles, at + c.centre, 0.5f * size, yaw);
        addCollider(std::move(c));
    }

    void hut() {
        const glm::vec3 v = vantage();
        // Set 4.6 units behind the vantage; at yaw 0 its door side (+Z) faces the vantage.
        box(MeshGroup::Wall, HuntShapes::hut(), {v.x, v.y, v.z - 4.6f}, 0.0f, HuntShapes::kHutSize, "Hut");

        // A rail fence round the back of the plateau.
        std::vector<glm::vec3> posts;
        // Angles run from +Z through +X, so 105 to 255 degrees covers the back only and gives 13
        // posts.
        for (float a = 105.0f; a <= 255.0f; a += 12.5f) {
            const float r = glm::radians(a);
            // The z radius is stretched to 8.3 * 2 * 0.9 = 14.94 to follow the longer back slope;
            // at 180 degrees that is 7.47 in the measure of riseDistance.
            const float x = v.x + 8.3f * std::sin(r), z = v.z + 8.3f * 2.0f * std::cos(r) * 0.9f;
            posts.push_back({x, terrain_.height(x, z), z});
        }
        const MeshPtr post = HuntShapes::block({0.16f, 1.15f, 0.16f}, cell::WoodDark, cell::WoodTop);
        for (std::size_t i = 0; i < posts.size(); ++i) {
            parts_.add(MeshGroup::Pipe, post, pose(posts[i] - glm::vec3(0, 0.1f, 0), 0.0f));
            // The first post has no neighbour to run rails from.
            if (i == 0) continue;
            for (const float y : {0.45f, 0.9f}) {
                parts_.add(MeshGroup::Pipe,
                           HuntShapes::beam(posts[i - 1] + glm::vec3(0, y, 0), posts[i] + glm::vec3(0, y, 0),
                                            0.09f, cell::WoodLight, cell::WoodTop),
                           glm::mat4(1.0f));
            }
        }

        // A wooden pipe from the hut to a trough, on trestles.
        const glm::vec3 from(v.x + 2.5f, v.y + 1.0f, v.z - 4.2f), to(v.x + 5.0f, v.y + 0.7f, v.z - 8.0f);
        parts_.add(MeshGroup::Pipe, HuntShapes::beam(from, to, 0.32f, cell::WoodLight, cell::WoodTop),
                   glm::mat4(1.0f));
        // Gives two trestles, at 0.3 and 0.65 of the pipe's length.
        for (float t = 0.3f; t < 1.0f; t += 0.35f) {
            const glm::vec3 p = glm::mix(from, to, t);
            // The foot goes 0.1 below the vantage height and the top ends 0.15 under the pipe's
            // axis, just inside its half thickness of 0.16, so no gap shows.
            parts_.add(MeshGroup::Pipe,
                       HuntShapes::beam({p.x, v.y - 0.1f, p.z}, p - glm::vec3(0, 0.15f, 0), 0.14f,
                                        cell::WoodDark, cell::WoodDark),
                       glm::mat4(1.0f));
        }
        box(MeshGroup::Pipe, HuntShapes::block({1.1f, 0.6f, 1.7f}, cell::WoodDark, cell::WoodTop),
            {to.x + 0.4f, v.y, to.z - 0.6f}, 30.0f, {1.1f, 0.6f, 1.7f}, "Trough");
    }

    void ruinedWall() {
        const glm::vec3 v = vantage();
        const glm::vec2 a(v.x - 13.0f, v.z + 3.0f), b(v.x - 19.0f, v.z - 8.0f);
        const glm::vec2 d = glm::normalize(b - a);
        // Turns the blocks' local Z along the wall, the axis on which they are 1.3 long; at a
        // spacing of 1.35 that leaves joints of 0.05.
        const float yaw = std::atan2(d.x, d.y) * 180.0f / kPi;
        // The ends are about 12.53 apart, which gives 9 whole steps and, with the loop including
        // both ends, 10 blocks.
        const int count = static_cast<int>(glm::distance(a, b) / 1.35f);
        for (int i = 0; i <= count; ++i) {
            const glm::vec2 p = a + d * (1.35f * static_cast<float>(i));
            // The height is drawn before the keepout test, so a skipped block uses up the same
            // random numbers as a placed one.
            const glm::vec3 size(0.6f, rng_.range(0.5f, 2.0f), 1.3f);
            // Sunk 0.25 below the lowest ground under the block, to hide its foot on a slope.
            const glm::vec3 at(p.x, footing(p.x, p.y, 0.8f) - 0.25f, p.y);
            if (!keepout_.clear(at, 0.8f, size.y)) continue;
            box(MeshGroup::Wall, HuntShapes::block(size, cell::WallStone, cell::WallCap), at, yaw, size,
                "RuinedWall");
        }
    }

    void edgeCliffs() {
        const float half = 0.5f * HuntTerrain::kSize;
        // Two rows, measured from the map's centre: tall stones at 244 every 14 units and lower
        // ones at 230 every 22.
        for (const float inset : {244.0f, 230.0f}) {
            const bool outer = inset > 240.0f;
            for (int side = 0; side < 4; ++side) {
                for (float s = -half; s < half; s += outer ? 14.0f : 22.0f) {
                    const float along = s + rng_.range(-3.0f, 3.0f);
                    const float across = inset + rng_.range(-3.0f, 3.0f);
                    // Sides 0 and 1 run along X at +Z and -Z, sides 2 and 3 along Z at +X and -X.
                    const float x = side < 2 ? along : (side == 2 ? across : -across);
                    const float z = side < 2 ? (side == 0 ? across : -across) : along;
                    const glm::vec3 scale = outer
                                                ? glm::vec3(rng_.range(7.0f, 12.0f), rng_.range(12.0f, 24.0f),
                                                            rng_.range(6.0f, 10.0f))
                                                : glm::vec3(rng_.range(4.0f, 7.0f), rng_.range(5.0f, 11.0f),
                                                            rng_.range(4.0f, 6.0f));
                    // Only the inner row gives way to sight lines, spawns and the charge lane; the
                    // outer row is placed without asking.
                    if (!outer && !keepout_.clear({x, terrain_.height(x, z), z}, scale.x, scale.y)) continue;
                    // A quarter turn on the X sides keeps the stone's X extent roughly along the
                    // edge.
                    const float yaw = (side < 2 ? 0.0f : 90.0f) + rng_.range(-20.0f, 20.0f);
                    rock(MeshGroup::Cliff, {x, footing(x, z, scale.x * 0.5f) - 0.2f * scale.y, z}, yaw, scale,
                         "Cliff");
                }
            }
        }
    }

    // A stone of about size s half sunk where it lands, unless it would block a sight line.
    void scatteredStone(MeshGroup group, float x, float z, float s, const char* name) {
        const glm::vec3 scale(s * rng_.range(0.9f, 1.5f), s * rng_.range(0.6f, 1.1f), s);
        // at is the stone's middle. With scale.y = 1 it lies 0.3 below the lowest ground, so about
        // 0.7 of the stone shows.
        const glm::vec3 at(x, footing(x, z, s) - 0.3f * scale.y, z);
        // A refused stone is dropped, not moved, so the counts in the calling loops are tries and
        // not totals.
        if (!keepout_.clear(at, std::max(scale.x, scale.z), 1.4f * scale.y)) return;
        rock(group, at, rng_.range(0.0f, 360.0f), scale, name);
    }

    void outcrops() {
        const glm::vec3 v = vantage();
        for (int i = 0; i < 110; ++i) {
            const float a = rng_.range(0.0f, 2.0f * kPi);
            const float d = rng_.range(12.0f, 48.0f);
            // Distances behind the vantage are doubled, the inverse of riseDistance: d = 20
            // straight back lands 40 units away and measures 20 again.
            const float x = v.x + std::sin(a) * d,
                        z = v.z + std::cos(a) * d * (std::cos(a) < 0.0f ? 2.0f : 1.0f);
            if (!terrain_.contains(x, z, 6.0f) || riseDistance(x, z) < HuntTerrain::kPlateauRadius + 2.0f)
                continue;
            scatteredStone(MeshGroup::Cliff, x, z, rng_.range(1.5f, 4.5f), "Outcrop");
        }
    }

    void dirtBanks() {
        const glm::vec2 b = terrain_.basinCentre();
        for (float a = 0.0f; a < 360.0f; a += 8.0f) {
            const float r = glm::radians(a + rng_.range(-3.0f, 3.0f));
            const float d = rng_.range(29.0f, 33.0f);
            const float x = b.x + std::sin(r) * d, z = b.y + std::cos(r) * d;
            const glm::vec3 scale(rng_.range(2.2f, 3.4f), rng_.range(0.45f, 0.75f), rng_.range(1.5f, 2.3f));
            // Banks are bare copies without collider or navmesh box, so bullets and agents are not
            // stopped by them.
            const glm::vec3 at(x, terrain_.height(x, z) - 0.15f, z);
            if (!keepout_.clear(at, scale.x, scale.y)) continue;
            // Drawn ahead of the call, because C++ does not fix the order in which a call's
            // arguments are evaluated and the variant is drawn there.
            const float shade = rng_.range(0.9f, 1.0f);
            copy(MeshGroup::DirtEdge, static_cast<std::size_t>(rng_.range(0, kRockVariants)), at, a + 90.0f,
                 scale, shade);
        }
        // The plateau's back and sides, behind the player.
        const glm::vec3 v = vantage();
        for (float a = 95.0f; a <= 265.0f; a += 9.0f) {
            const float r = glm::radians(a);
            // The half ellipse of 9.6 by 18.24 lies outside the fence's 8.3 by 14.94.
            const float x = v.x + 9.6f * std::sin(r), z = v.z + 9.6f * 2.0f * std::cos(r) * 0.95f;
            const glm::vec3 scale(rng_.range(1.4f, 2.2f), rng_.range(0.4f, 0.7f), rng_.range(1.0f, 1.5f));
            const float shade = rng_.range(0.9f, 1.0f);
            copy(MeshGroup::DirtEdge, static_cast<std::size_t>(rng_.range(0, kRockVariants)),
                 {x, terrain_.height(x, z) - 0.2f, z}, a + 90.0f, scale, shade);
        }
    }

    void boulders() {
        for (int i = 0; i < 140; ++i) {
            const float x = rng_.range(-225.0f, 225.0f), z = rng_.range(-225.0f, 225.0f);
            // Tested before the size is drawn, so a rejected spot costs only its two coordinates.
            if (wetOrShore(x, z) || riseDistance(x, z) < 14.0f) continue;
            scatteredStone(MeshGroup::TexFased, x, z, rng_.range(0.6f, 2.0f), "Boulder");
        }
    }

    void slabs() {
        for (int i = 0; i < 30; ++i) {
            const float x = rng_.range(-200.0f, 200.0f), z = rng_.range(-200.0f, 200.0f);
            if (wetOrShore(x, z) || riseDistance(x, z) < 14.0f) continue;
            const glm::vec3 size(rng_.range(1.0f, 1.8f), rng_.range(2.0f, 3.6f), rng_.range(0.35f, 0.6f));
            // A slab's origin is its foot, unlike a stone's, so a fixed 0.3 is enough to root it.
            const glm::vec3 at(x, footing(x, z, 1.0f) - 0.3f, z);
            if (!keepout_.clear(at, size.x, size.y)) continue;
            box(MeshGroup::TexFased, HuntShapes::block(size, cell::StoneMid, cell::StoneCap), at,
                rng_.range(0.0f, 360.0f), size, "StandingStone");
        }
    }

    void signs() {
        const glm::vec3 v = vantage();
        const MeshPtr sign = HuntShapes::sign();
        parts_.add(MeshGroup::TexFased, sign, pose({v.x - 5.5f, v.y, v.z + 3.0f}, 20.0f));
        // The second sign takes its height from the terrain and is left out if the spot is not
        // clear; the one by the vantage is placed regardless. Neither has a collider.
        const glm::vec3 valley = terrain_.ground(v.x + 20.0f, v.z + 60.0f);
        if (keepout_.clear(valley, 0.8f, 2.0f)) parts_.add(MeshGroup::TexFased, sign, pose(valley, -150.0f));
    }

    void trees() {
        constexpr float kConiferHeights[3] = {7.0f, 9.5f, 12.0f};
        constexpr float kBroadleafHeights[2] = {6.5f, 8.5f};
        std::array<std::size_t, 3> conifers;
        for (std::size_t i = 0; i < conifers.size(); ++i) {
            // The lambda captures i by reference, which holds because shape calls it before
            // returning.
            conifers[i] = addShape(shape(
                [&](int detail) { return HuntShapes::conifer(kConiferHeights[i], detail); }, kConiferReach));
        }
        std::array<std::size_t, 2> broadleaves;
        for (std::size_t i = 0; i < broadleaves.size(); ++i) {
            broadleaves[i] = addShape(
                shape([&](int detail) { return HuntShapes::broadleaf(kBroadleafHeights[i], detail); },
                      kBroadleafReach));
        }
        constexpr float kStep = 9.0f;
        for (float gz = -250.0f; gz < 250.0f; gz += kStep) {
            for (float gx = -250.0f; gx < 250.0f; gx += kStep) {
                // One candidate per 9 by 9 cell, at a random point inside it. This spreads the
                // trees without visible rows.
                const float x = gx + rng_.range(0.0f, kStep), z = gz + rng_.range(0.0f, kStep);
                const float roll = rng_.value();
                const float w = terrain_.woodland(x, z);
                // The chance of a tree rises from 0.05 in the open to 0.8 in dense woodland; w =
                // 0.225 is halfway along the ramp and gives 0.425.
                if (roll > 0.05f + 0.75f * glm::smoothstep(-0.1f, 0.55f, w)) continue;
                if (!terrain_.contains(x, z, 3.0f) || wetOrShore(x, z) || riseDistance(x, z) < 14.0f)
                    continue;
                // Skips ground steeper than about 39 degrees.
                if (terrain_.normal(x, z).y < 0.78f) continue;
                const float s = rng_.range(0.8f, 1.25f);
                // Above height 22 a tree is a conifer and the second draw is skipped; below it the
                // chance grows with woodland, to 0.8 at w = 1.
                const bool conifer = terrain_.height(x, z) > 22.0f || rng_.value() < 0.5f + 0.3f * w;
                const int v = conifer ? rng_.range(0, 3) : rng_.range(0, 2);
                const float h = (conifer ? kConiferHeights[v] : kBroadleafHeights[v]) * s;
                const float crown = (conifer ? 0.32f : 0.36f) * h;
                // Repeats the trunk radius of the mesh: h / s is the unscaled height the shape was
                // built with, and the result is then scaled like the copy. A conifer of 9.5 at s =
                // 1.2 gives 0.4275 * 1.2 = 0.513. Change it together with HuntShapes.
                const float trunk = std::max(0.18f, (conifer ? 0.045f : 0.06f) * h / s) * s;
                const glm::vec3 at(x, footing(x, z, trunk * 2.0f) - 0.1f, z);
                // The crown's radius is used from the foot up, so a tree keeps its whole width off
                // a sight line.
                if (!keepout_.clear(at, crown, h)) continue;
                const float yaw = rng_.range(0.0f, 360.0f);
                const std::size_t tree = conifer ? conifers[static_cast<std::size_t>(v)]
                                                 : broadleaves[static_cast<std::size_t>(v)];
                copy(MeshGroup::Tree, tree, at, yaw, glm::vec3(s), rng_.range(0.85f, 1.0f));
                HuntCollider c;
                c.shape = HuntCollider::Shape::Capsule;
                c.name = "TreeTrunk";
                c.position = at;
                c.radius = trunk;
                c.height = (conifer ? 0.55f : 0.6f) * h;
                c.centre = {0.0f, 0.5f * c.height, 0.0f};
                addCollider(std::move(c));
                if (terrain_.contains(x, z, 20.0f)) {
                    // The box reaches from 0.1 below the tree's foot to 3.1 above it and is 0.1
                    // wider than the trunk on each side.
                    addObstacle(out_.obstacles, at + glm::vec3(0, 1.5f, 0),
                                {trunk + 0.1f, 1.6f, trunk + 0.1f}, 0.0f);
                }
                ++out_.trees;
            }
        }
    }

    void bushes() {
        std::array<std::size_t, 3> kinds;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            kinds[i] = addShape(
                shape([&](int detail) { return HuntShapes::bush(static_cast<int>(i), detail); }, kBushReach));
        }
        constexpr float kStep = 6.5f;
        for (float gz = -248.0f; gz < 248.0f; gz += kStep) {
            for (float gx = -248.0f; gx < 248.0f; gx += kStep) {
                const float x = gx + rng_.range(0.0f, kStep), z = gz + rng_.range(0.0f, kStep);
                const float w = terrain_.woodland(x, z);
                // Bushes are likelier in woodland too, from 0.12 up to 0.42, but also turn up in
                // the open more often than trees.
                if (rng_.value() > 0.12f + 0.3f * glm::smoothstep(-0.3f, 0.6f, w)) continue;
                if (!terrain_.contains(x, z, 2.0f) || wetOrShore(x, z) || riseDistance(x, z) < 11.0f)
                    continue;
                if (terrain_.normal(x, z).y < 0.75f) continue;
                const float s = rng_.range(0.7f, 1.4f);
                const glm::vec3 at(x, terrain_.height(x, z) - 0.05f, z);
                if (!keepout_.clear(at, 0.7f * s, 1.1f * s)) continue;
                const float kind = rng_.value();
                // Half the bushes are kind 0, 35 in 100 kind 1 and the rest kind 2; a draw of 0.6
                // gives kind 1.
                const std::size_t k = kind < 0.5f ? 0 : (kind < 0.85f ? 1 : 2);
                const float shade = rng_.range(0.85f, 1.0f);
                // Bushes are copies only: they get no collider and no navmesh box.
                copy(MeshGroup::GroundBrush, kinds[k], at, rng_.range(0.0f, 360.0f), glm::vec3(s), shade);
                ++out_.bushes;
            }
        }
    }

    const HuntTerrain& terrain_;
    Keepout keepout_;
    WorldRandom rng_;
    std::array<std::shared_ptr<const platform::physics::CollisionMesh>, kRockVariants> rockShapes_;
    Collector parts_;
    HuntScenery out_;
};

}  // namespace

const char* HuntSceneryBuilder::groupName(MeshGroup group) {
    // The names stand in the numeric order of MeshGroup, which indexes them unchecked; a new group
    // needs its name at the same place.
    static constexpr const char* kNames[kMeshGroupCount] = {
        "Cliffs", "DirtEdges", "GroundBrush", "Trees", "WallsRoofs", "Pipes", "Terrain", "TexFased"};
    return kNames[static_cast<std::size_t>(group)];
}

HuntScenery HuntSceneryBuilder::build(const HuntTerrain& terrain, const HuntSpawnLayout& layout,
                                      WorldRandom rng) {
    // The Dresser lives only for this call, so the references it keeps to terrain and layout need
    // to last no longer.
    return Dresser(terrain, layout, rng).run();
}

}  // namespace scenes
