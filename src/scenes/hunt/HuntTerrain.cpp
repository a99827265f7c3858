/*
 * Turns noise into a fixed grid of ground heights and answers questions about that ground. The
 * constructor sets the plateau and water levels from baseHeight, then runs shape once per grid
 * point, so shape depends on both levels being set. Height, normal, water, sight, mesh and
 * navigation queries then read the grid, while woodland and part of facetCell go back to the
 * noise. The grid lookups and both geometry builders split a cell along the same diagonal, so
 * finest drawn ground, computed height and navigation triangles agree; a change to one split must
 * be made in all.
 */
#include "scenes/hunt/HuntTerrain.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "scenes/hunt/HuntPalette.h"

namespace scenes {

using platform::render::Mesh;
using platform::render::MeshPtr;

namespace {

// Both points hold world x and z, so their y member is a z coordinate.
constexpr glm::vec2 kVantage{0.0f, -186.0f};
constexpr glm::vec2 kBasin{-62.0f, -55.0f};
constexpr float kHalf = 0.5f * HuntTerrain::kSize;

// A light grey shade per facet, from its cell and half: the same facet always
// gets the same shade.
float facetShade(int column, int row, int half) {
    // Each input has its own multiplier, so swapping column and row, or taking the other half of a
    // cell, gives a different hash. The unsigned products wrap, which is well defined.
    std::uint32_t h = static_cast<std::uint32_t>(column) * 73856093u ^
                      static_cast<std::uint32_t>(row) * 19349663u ^
                      static_cast<std::uint32_t>(half) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits are scaled to 0.9 to 1.0, so a facet is darkened by a tenth at most. The
    // shifts above fold high bits down into the ones read here.
    return 0.9f + 0.1f * static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

}  // namespace

HuntTerrain::HuntTerrain(std::uint64_t seed) : noise_(seed) {
    basin_ = kBasin;
    // Measured from the ground before the rise is added. It must come before the sampling loop,
    // because shape lifts the ground towards this height.
    plateauHeight_ = baseHeight(kVantage.x, kVantage.y) + kRiseHeight;
    // The surface lies 3.2 below the uncarved ground at the basin's centre. shape digs 7.5 there,
    // which leaves about 4.3 of depth wherever the rise does not reach.
    waterLevel_ = baseHeight(kBasin.x, kBasin.y) - 3.2f;
    vantage_ = {kVantage.x, plateauHeight_, kVantage.y};

    auto data = std::make_shared<platform::physics::HeightfieldData>();
    data->columns = kSamples;
    data->rows = kSamples;
    data->spacing = kSpacing;
    data->heights.resize(static_cast<std::size_t>(kSamples) * kSamples);
    const glm::vec3 o = origin();
    for (int r = 0; r < kSamples; ++r) {
        for (int c = 0; c < kSamples; ++c) {
            // Row by row, with the column running fastest; sample relies on this layout.
            data->heights[static_cast<std::size_t>(r) * kSamples + static_cast<std::size_t>(c)] =
                shape(o.x + static_cast<float>(c) * kSpacing, o.z + static_cast<float>(r) * kSpacing);
        }
    }
    // The grid is stored only once it is full, so nothing called by the loop above may use sample,
    // height or normal.
    data_ = std::move(data);
}

// The ground before the rise and the basin are worked in. It needs nothing but the noise, which is
// why the constructor can call it before the levels exist.
float HuntTerrain::baseHeight(float x, float z) const {
    float h = 4.0f + 5.0f * noise_.fbm(x * 0.009f, z * 0.009f, 4) +
              1.3f * noise_.fbm(x * 0.04f, z * 0.04f, 3, 11.0f);
    // High ground closes the map in on every side, lower behind the rise so
    // the rise stays the high point of its end of the map.
    const float d = std::max(std::abs(x), std::abs(z));
    const float dx = (x - kVantage.x) / 90.0f;
    // A bell across x, 1 straight behind the rise and about 0.37 at 90 to either side. The cut at
    // z = 0 hardly shows: the high ground there starts at 165 from the middle, where the bell is
    // already down to about 0.03.
    const float behindRise = z < 0.0f ? std::exp(-dx * dx) : 0.0f;
    // No lift up to 165 from the middle, full lift from 240. Straight behind the rise the lift is
    // cut to 55 percent.
    h += glm::smoothstep(165.0f, 240.0f, d) * (1.0f - 0.45f * behindRise) *
         (34.0f + 10.0f * noise_.fbm(x * 0.015f, z * 0.015f, 3, 23.0f));
    return h;
}

// The steps build on one another: the rise lifts the base, rock roughens its slope, the top is
// levelled over both, then the basin is dug and its lip restored.
float HuntTerrain::shape(float x, float z) const {
    float h = baseHeight(x, z);

    // The rise: a flat top whose rim drops steeply and then eases into the
    // valley (a concave profile, so the eye on the rim sees down the whole
    // slope), with a long back slope that runs out into the high ground of
    // the south edge. Its surface lifts the ground where that is lower and
    // fades out at its foot.
    const float dx = x - kVantage.x;
    const float dz = z - kVantage.y;
    // Distance behind the rise counts half, so ground 20 behind the vantage is treated like ground
    // 10 in front, and the back slope is twice as long.
    const float r = std::sqrt(dx * dx + (dz < 0.0f ? 0.25f * dz * dz : dz * dz));
    const float t = std::clamp((r - kPlateauRadius) / 40.0f, 0.0f, 1.0f);
    // Squaring makes the drop steep at first: halfway down, at t = 0.5, fall is 0.25 and three
    // quarters of the height is already lost.
    const float fall = (1.0f - t) * (1.0f - t);
    const float rise = plateauHeight_ - kRiseHeight * (1.0f - fall);
    // Only ever raises the ground. With the rise at 10 and the ground at 6, t = 0.85 gives half
    // weight and a height of 8; at t = 1 nothing is added, so the foot leaves no step.
    h += std::max(0.0f, rise - h) * (1.0f - glm::smoothstep(0.7f, 1.0f, t));
    const float rock = std::min(noise_.ridge(x * 0.06f, z * 0.06f, 3, 37.0f), 1.6f);
    // The product is zero on the top and at the foot and peaks at 0.25 when half the height is
    // lost. With the cap of 1.6 the rock adds at most 2.4.
    h += 6.0f * rock * fall * (1.0f - fall);
    // Its top is flat, so the player stands level.
    h = glm::mix(h, plateauHeight_, 1.0f - glm::smoothstep(kPlateauRadius - 0.5f, kPlateauRadius + 1.0f, r));

    // The basin, and a dry lip around it so the water plane's edge stays under ground.
    const float rb = glm::length(glm::vec2(x, z) - kBasin);
    // Full depth within 6 of the centre, fading to nothing at 34.
    h -= 7.5f * (1.0f - glm::smoothstep(6.0f, 34.0f, rb));
    const float lip = glm::smoothstep(26.0f, 32.0f, rb) * (1.0f - glm::smoothstep(60.0f, 66.0f, rb));
    // Comes after the digging, which overlaps the lip between 26 and 34 and would otherwise cut it
    // down again. At full weight, from 32 to 60, the ground is at least 1 above the water; higher
    // ground is left alone.
    h = glm::mix(h, std::max(h, waterLevel_ + 1.0f), lip);
    return h;
}

// Out-of-range indices give the nearest edge point, so the ground carries on level past the map's
// border.
float HuntTerrain::sample(int column, int row) const {
    column = std::clamp(column, 0, kSamples - 1);
    row = std::clamp(row, 0, kSamples - 1);
    return data_->heights[static_cast<std::size_t>(row) * kSamples + static_cast<std::size_t>(column)];
}

float HuntTerrain::height(float x, float z) const {
    const glm::vec3 o = origin();
    const float fx = std::clamp((x - o.x) / kSpacing, 0.0f, static_cast<float>(kSamples - 1));
    const float fz = std::clamp((z - o.z) / kSpacing, 0.0f, static_cast<float>(kSamples - 1));
    // Stops one short of the last point so that c + 1 exists. On the far edge u becomes 1 instead,
    // which still gives the edge height.
    const int c = std::min(static_cast<int>(fx), kSamples - 2);
    const int r = std::min(static_cast<int>(fz), kSamples - 2);
    const float u = fx - static_cast<float>(c);
    const float v = fz - static_cast<float>(r);
    const float h00 = sample(c, r), h10 = sample(c + 1, r), h01 = sample(c, r + 1),
                h11 = sample(c + 1, r + 1);
    // Each half is a flat triangle, not a bilinear patch. With corners h00 = 0, h10 = 1, h01 = 2
    // and h11 = 5, the point u = v = 0.75 is in the upper half and gives 5 - 0.75 - 1 = 3.25. On
    // the diagonal both formulas give the same height.
    if (u + v <= 1.0f) return h00 + u * (h10 - h00) + v * (h01 - h00);
    return h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

// The normal of the flat triangle under the point, so it jumps at facet edges instead of blending.
glm::vec3 HuntTerrain::normal(float x, float z) const {
    const glm::vec3 o = origin();
    const float fx = std::clamp((x - o.x) / kSpacing, 0.0f, static_cast<float>(kSamples - 1));
    const float fz = std::clamp((z - o.z) / kSpacing, 0.0f, static_cast<float>(kSamples - 1));
    const int c = std::min(static_cast<int>(fx), kSamples - 2);
    const int r = std::min(static_cast<int>(fz), kSamples - 2);
    const bool lower = (fx - static_cast<float>(c)) + (fz - static_cast<float>(r)) <= 1.0f;
    const float s = kSpacing;
    glm::vec3 n;
    if (lower) {
        const float h00 = sample(c, r);
        // The edge along z comes first in the cross product, which makes y equal to s squared and
        // the normal point up. The other half keeps the same order.
        n = glm::cross(glm::vec3(0.0f, sample(c, r + 1) - h00, s),
                       glm::vec3(s, sample(c + 1, r) - h00, 0.0f));
    } else {
        const float h10 = sample(c + 1, r);
        n = glm::cross(glm::vec3(-s, sample(c, r + 1) - h10, s),
                       glm::vec3(0.0f, sample(c + 1, r + 1) - h10, s));
    }
    return glm::normalize(n);
}

// The map is centred on the origin; margin shrinks the accepted square on every side.
bool HuntTerrain::contains(float x, float z, float margin) const {
    return std::abs(x) <= kHalf - margin && std::abs(z) <= kHalf - margin;
}

// Ground below the water level counts as wet only inside the water's square, so a low hollow
// elsewhere stays dry.
bool HuntTerrain::inWater(float x, float z) const {
    return std::abs(x - basin_.x) <= kWaterHalfSize && std::abs(z - basin_.y) <= kWaterHalfSize &&
           height(x, z) < waterLevel_;
}

float HuntTerrain::woodland(float x, float z) const {
    return std::clamp(1.7f * noise_.fbm(x * 0.011f, z * 0.011f, 3, 83.0f), -1.0f, 1.0f);
}

// Walks from a to b in steps of 0.5 and fails at the first point less than clearance above the
// ground. The last skipTail is not tested; if it exceeds the whole length, the sight counts as
// clear.
bool HuntTerrain::clearSight(const glm::vec3& a, const glm::vec3& b, float clearance, float skipTail) const {
    const float length = glm::distance(a, b);
    // Points this close have no usable direction, and the division below would break down.
    if (length <= 1e-4f) return true;
    const glm::vec3 dir = (b - a) / length;
    const float end = length - skipTail;
    for (float t = 0.0f; t <= end; t += 0.5f) {
        const glm::vec3 p = a + dir * t;
        if (p.y < height(p.x, p.z) + clearance) return false;
    }
    return true;
}

// The first match wins, so the order matters: shore beats steepness, and steepness beats path and
// plants. The limits on n.y are slopes of about 44 degrees for rock and 31 for scree. The centre
// must be in world coordinates.
int HuntTerrain::facetCell(const glm::vec3& centre, const glm::vec3& n) const {
    const float x = centre.x, z = centre.z;
    if (std::abs(x - basin_.x) <= kWaterHalfSize && std::abs(z - basin_.y) <= kWaterHalfSize &&
        centre.y < waterLevel_ + 0.8f)
        return cell::Shore;
    if (n.y < 0.72f) return cell::Rock;
    if (n.y < 0.86f) return cell::Scree;
    if (glm::length(glm::vec2(x - vantage_.x, z - vantage_.z)) < kPlateauRadius - 1.5f) return cell::Path;
    if (woodland(x, z) > 0.18f) return cell::WoodFloor;
    if (centre.y > 24.0f) return cell::HighGrass;
    return noise_.fbm(x * 0.03f, z * 0.03f, 2, 61.0f) > 0.1f ? cell::Meadow : cell::Grass;
}

// Returns the chunks row by row, x fastest. perSide should divide the cell count and step the
// cells per chunk; otherwise a strip at the far edges is left out or facets run over into the next
// chunk.
std::vector<MeshPtr> HuntTerrain::buildChunks(int step, int perSide) const {
    constexpr int kCells = kSamples - 1;
    const int perChunk = kCells / perSide;
    const glm::vec3 o = origin();
    std::vector<MeshPtr> chunks;
    chunks.reserve(static_cast<std::size_t>(perSide) * static_cast<std::size_t>(perSide));
    for (int cz = 0; cz < perSide; ++cz) {
        for (int cx = 0; cx < perSide; ++cx) {
            auto m = std::make_shared<Mesh>();
            m->name = "TerrainChunk";
            // Two triangles of three vertices per coarse cell; skirts come on top of this.
            const std::size_t verts =
                static_cast<std::size_t>(perChunk / step) * static_cast<std::size_t>(perChunk / step) * 6;
            m->positions.reserve(verts);
            m->normals.reserve(verts);
            m->colors.reserve(verts);
            m->uvs.reserve(verts);
            m->indices.reserve(verts);
            auto put = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float shade,
                           int paint) {
                // Facets share no vertices, because each has its own normal, shade and palette
                // cell. The corner order used below makes this normal point up.
                const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
                const glm::vec2 uv =
                    HuntPalette::cellUv(paint >= 0 ? paint : facetCell((a + b + c) / 3.0f + o, n));
                const glm::vec4 col(shade * (0.94f + 0.06f * n.y), shade * (0.94f + 0.06f * n.y),
                                    shade * (0.94f + 0.06f * n.y), 1.0f);
                for (const glm::vec3* p : {&a, &b, &c}) {
                    m->indices.push_back(static_cast<std::uint32_t>(m->positions.size()));
                    m->positions.push_back(*p);
                    m->normals.push_back(n);
                    m->colors.push_back(col);
                    m->uvs.push_back(uv);
                }
            };
            auto at = [&](int c, int r) {
                // Measured from the map's corner, not the chunk's, so all chunks take the same
                // placement. This is also why o is added before facetCell is asked.
                return glm::vec3(static_cast<float>(c) * kSpacing, sample(c, r),
                                 static_cast<float>(r) * kSpacing);
            };
            // A coarse facet takes the cell most of the fine facets it covers
            // have, and their mean shade, so that far ground keeps the
            // near one's patchwork.
            auto blend = [&](int c, int r, int half, float& shade) {
                if (step == 1) {
                    shade = facetShade(c, r, half);
                    // Tells put to work out the cell from the facet itself.
                    return -1;
                }
                int votes[cell::kCount] = {};
                float sum = 0.0f;
                int n = 0;
                for (int b = 0; b < step; ++b) {
                    for (int a = 0; a < step; ++a) {
                        for (int fine = 0; fine < 2; ++fine) {
                            // Fine facets on the near side of the coarse diagonal belong to half 0.
                            const int side = a + b < step - 1 ? 0 : (a + b > step - 1 ? 1 : fine);
                            if (side != half) continue;
                            const glm::vec3 q00 = at(c + a, r + b), q10 = at(c + a + 1, r + b),
                                            q01 = at(c + a, r + b + 1), q11 = at(c + a + 1, r + b + 1);
                            const glm::vec3 f0 = fine == 0 ? q00 : q10, f1 = q01, f2 = fine == 0 ? q10 : q11;
                            const glm::vec3 fn = glm::normalize(glm::cross(f1 - f0, f2 - f0));
                            ++votes[facetCell((f0 + f1 + f2) / 3.0f + o, fn)];
                            sum += facetShade(c + a, r + b, fine);
                            ++n;
                        }
                    }
                }
                shade = n ? sum / float(n) : 1.0f;
                // On a tie the cell with the lowest number wins.
                return static_cast<int>(std::max_element(std::begin(votes), std::end(votes)) -
                                        std::begin(votes));
            };
            for (int r = cz * perChunk; r < (cz + 1) * perChunk; r += step) {
                for (int c = cx * perChunk; c < (cx + 1) * perChunk; c += step) {
                    const glm::vec3 p00 = at(c, r), p10 = at(c + step, r), p01 = at(c, r + step),
                                    p11 = at(c + step, r + step);
                    float shade = 1.0f;
                    const int first = blend(c, r, 0, shade);
                    put(p00, p01, p10, shade, first);
                    const int second = blend(c, r, 1, shade);
                    put(p10, p01, p11, shade, second);
                }
            }
            if (step > 1) {
                // A coarse chunk's edge cuts across the finer one beside it:
                // a skirt hangs from it, lit as level ground, so that no sky
                // shows through the seam. It faces out of the chunk: finer
                // ground is nearer the eye, so seams are seen from outside.
                // The map's own edges have nothing beside them.
                const glm::vec3 up(0.0f, 1.0f, 0.0f);
                // Two coarse cells deep, so the skirt grows with the gap a coarser edge can leave.
                const glm::vec3 down(0.0f, -2.0f * static_cast<float>(step) * kSpacing, 0.0f);
                const glm::vec3 centre = at(cx * perChunk + perChunk / 2, cz * perChunk + perChunk / 2);
                auto hang = [&](glm::vec3 a, glm::vec3 b) {
                    const glm::vec3 outward = (a + b) * 0.5f - centre;
                    // The wall is wound a, b, down, so swapping the ends turns it round. The ends
                    // are copies, so the caller's points stay as they were.
                    if (glm::dot(glm::cross(b - a, down), outward) < 0.0f) std::swap(a, b);
                    // With a level normal the skirt takes the cell of flat ground there, not rock
                    // or scree.
                    const glm::vec2 uv = HuntPalette::cellUv(facetCell((a + b) * 0.5f + o, up));
                    for (const glm::vec3& p : {a, b, b + down, a, b + down, a + down}) {
                        m->indices.push_back(static_cast<std::uint32_t>(m->positions.size()));
                        m->positions.push_back(p);
                        m->normals.push_back(up);
                        m->colors.push_back(glm::vec4(1.0f));
                        m->uvs.push_back(uv);
                    }
                };
                const int c0 = cx * perChunk, c1 = c0 + perChunk, r0 = cz * perChunk, r1 = r0 + perChunk;
                for (int i = 0; i < perChunk; i += step) {
                    if (r0 > 0) hang(at(c0 + i, r0), at(c0 + i + step, r0));
                    if (r1 < kCells) hang(at(c0 + i, r1), at(c0 + i + step, r1));
                    if (c0 > 0) hang(at(c0, r0 + i), at(c0, r0 + i + step));
                    if (c1 < kCells) hang(at(c1, r0 + i), at(c1, r0 + i + step));
                }
            }
            m->markChanged();
            chunks.push_back(std::move(m));
        }
    }
    return chunks;
}

// Triangles in world coordinates for the dry ground at least border inside the map's edge.
platform::nav::NavGeometry HuntTerrain::navGeometry(float border) const {
    platform::nav::NavGeometry g;
    const glm::vec3 o = origin();
    // Rounded up to whole cells, so the kept area never reaches into the border.
    const int lo = static_cast<int>(std::ceil(border / kSpacing));
    const int hi = kSamples - 1 - lo;
    // A border that leaves less than one cell gives empty geometry.
    if (hi - lo < 1) return g;
    const int span = hi - lo + 1;
    g.vertices.reserve(static_cast<std::size_t>(span) * static_cast<std::size_t>(span));
    for (int r = lo; r <= hi; ++r) {
        for (int c = lo; c <= hi; ++c) {
            g.vertices.push_back(o + glm::vec3(static_cast<float>(c) * kSpacing, sample(c, r),
                                               static_cast<float>(r) * kSpacing));
        }
    }
    auto wet = [&](const glm::vec3& p) {
        // Reaches 0.3 above the surface, so the walkable ground ends a little before the
        // waterline.
        return std::abs(p.x - basin_.x) <= kWaterHalfSize && std::abs(p.z - basin_.y) <= kWaterHalfSize &&
               p.y < waterLevel_ + 0.3f;
    };
    g.indices.reserve(static_cast<std::size_t>(span - 1) * static_cast<std::size_t>(span - 1) * 6);
    for (int r = 0; r + 1 < span; ++r) {
        for (int c = 0; c + 1 < span; ++c) {
            // Wet vertices stay in the list, since this index assumes a full grid of span by span
            // points.
            const auto i = static_cast<std::uint32_t>(r * span + c);
            const auto down = i + static_cast<std::uint32_t>(span);
            const std::uint32_t tris[2][3] = {{i, down, i + 1}, {i + 1, down, down + 1}};
            for (const auto& t : tris) {
                // One wet corner is enough to drop a triangle, so none reaches into the water from
                // the bank.
                if (wet(g.vertices[t[0]]) || wet(g.vertices[t[1]]) || wet(g.vertices[t[2]])) continue;
                g.indices.insert(g.indices.end(), {t[0], t[1], t[2]});
            }
        }
    }
    return g;
}

}  // namespace scenes
