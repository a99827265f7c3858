/*
 * Finds the nearest front-face hit of one world-space ray on a grid of height samples. cast moves
 * the ray into the field's local space, narrows its range against the field's bounding box with
 * slab, then steps through the cells in the order the ray enters them. For each one, cell discards
 * a ray passing wholly above or below the four corners and tries both halves with triangle. The
 * same parameter t runs through every step, and the first accepted hit ends the walk.
 */
#include "platform/physics/internal/HeightfieldRay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::physics {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Slack on the barycentric tests, so that rounding does not let a ray slip between two triangles
// along their shared edge.
constexpr float kEdge = 1e-6f;

// Moller-Trumbore, front faces only (normal cross(b - a, c - a) against d).
bool triangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
              const glm::vec3& c, float& t, glm::vec3& n) {
    const glm::vec3 e1 = b - a;
    const glm::vec3 e2 = c - a;
    const glm::vec3 normal = glm::cross(e1, e2);
    if (glm::dot(normal, d) >= 0.0f) return false;
    const glm::vec3 p = glm::cross(d, e2);
    // Equals minus dot(normal, d), so it is positive once the back-face test has passed; the check
    // below keeps tiny values out of the division.
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-20f) return false;
    const float inv = 1.0f / det;
    const glm::vec3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    if (u < -kEdge || u > 1.0f + kEdge) return false;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < -kEdge || u + v > 1.0f + kEdge) return false;
    t = glm::dot(e2, q) * inv;
    n = normal;
    return true;
}

// The ray's parameter range inside [lo, hi] on one axis.
bool slab(float o, float d, float lo, float hi, float& t0, float& t1) {
    // A ray parallel to the slab is inside it for the whole range or not at all; t0 and t1 stay as
    // they were.
    if (std::abs(d) < 1e-12f) return o >= lo && o <= hi;
    float a = (lo - o) / d;
    float b = (hi - o) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

}  // namespace

bool HeightfieldRay::cell(int c, int r, const glm::vec3& o, const glm::vec3& d, float t0, float t1, float& t,
                          glm::vec3& n) const {
    const float s = field_.spacing;
    const float h00 = height(c, r), h10 = height(c + 1, r), h01 = height(c, r + 1),
                h11 = height(c + 1, r + 1);
    // The ray above the whole cell, or below it (only back faces there): no hit.
    const float y0 = o.y + d.y * t0;
    const float y1 = o.y + d.y * t1;
    const float top = std::max({h00, h10, h01, h11});
    const float bottom = std::min({h00, h10, h01, h11});
    const float slack = 1e-4f * (1.0f + std::abs(top));
    if (std::min(y0, y1) > top + slack || std::max(y0, y1) < bottom - slack) return false;
    const float x0 = static_cast<float>(c) * s, x1 = x0 + s;
    const float z0 = static_cast<float>(r) * s, z1 = z0 + s;
    // Split along (c + 1, r)-(c, r + 1), as Bullet and NavGeometry do.
    const glm::vec3 a(x0, h00, z0), b(x0, h01, z1), e(x1, h10, z0), f(x1, h11, z1);
    bool found = false;
    float best = kInf;
    float th;
    glm::vec3 nh;
    // Both corner orders wind so that normals point to +Y: on a flat cell this one is (0, s * s,
    // 0).
    if (triangle(o, d, a, b, e, th, nh) && th < best) {
        best = th;
        n = nh;
        found = true;
    }
    if (triangle(o, d, e, b, f, th, nh) && th < best) {
        best = th;
        n = nh;
        found = true;
    }
    // A hit on the border of two cells may round to either side, hence the tolerance.
    const float tol = 1e-4f * (1.0f + std::abs(t1));
    if (!found || best < t0 - tol || best > t1 + tol) return false;
    t = best;
    return true;
}

bool HeightfieldRay::cast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& distance,
                          glm::vec3& normal) const {
    const glm::vec3 o(toLocal_ * glm::vec4(origin, 1.0f));
    const glm::vec3 d(toLocal_ * glm::vec4(dir, 0.0f));  // t stays a world distance
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(o[i]) || !std::isfinite(d[i])) return false;  // a field scaled to nothing
    }
    const float s = field_.spacing;
    const float spanX = static_cast<float>(field_.columns - 1) * s;
    const float spanZ = static_cast<float>(field_.rows - 1) * s;
    // Keeps a flat field from becoming a box of no thickness.
    const float pad = 1e-3f * (1.0f + std::abs(maxHeight_) + std::abs(minHeight_));
    float tStart = 0.0f;
    float tEnd = maxDistance;
    if (!slab(o.x, d.x, 0.0f, spanX, tStart, tEnd) || !slab(o.z, d.z, 0.0f, spanZ, tStart, tEnd) ||
        !slab(o.y, d.y, minHeight_ - pad, maxHeight_ + pad, tStart, tEnd)) {
        return false;
    }
    // Walk the cells the ray crosses, in order (grid units: cell = x / spacing).
    const glm::vec3 p = o + d * tStart;
    // A ray entering on the far border belongs to the last cell: with 5 columns of spacing 2, x =
    // 8 gives 4, clamped to 3. The field needs at least two columns and two rows.
    int c = std::clamp(static_cast<int>(std::floor(p.x / s)), 0, field_.columns - 2);
    int r = std::clamp(static_cast<int>(std::floor(p.z / s)), 0, field_.rows - 2);
    const int stepC = d.x > 0.0f ? 1 : -1;
    const int stepR = d.z > 0.0f ? 1 : -1;
    const float dcx = d.x / s;
    const float dcz = d.z / s;
    const float deltaC = std::abs(dcx) > 1e-12f ? std::abs(1.0f / dcx) : kInf;
    const float deltaR = std::abs(dcz) > 1e-12f ? std::abs(1.0f / dcz) : kInf;
    // Parameter of the first column line ahead. With spacing 2, d.x = 0.5 and p.x = 3, nextC is
    // tStart + (2 - 1.5) / 0.25 = tStart + 2, and deltaC is 4.
    float nextC =
        deltaC == kInf ? kInf : tStart + ((static_cast<float>(c + (stepC > 0 ? 1 : 0))) - p.x / s) / dcx;
    float nextR =
        deltaR == kInf ? kInf : tStart + ((static_cast<float>(r + (stepR > 0 ? 1 : 0))) - p.z / s) / dcz;
    float tCell = tStart;
    while (tCell <= tEnd) {
        const float tExit = std::min({nextC, nextR, tEnd});
        float t;
        glm::vec3 n;
        // cell accepts hits slightly outside its range, so the whole ray's limits are checked
        // again.
        if (cell(c, r, o, d, tCell, tExit, t, n) && t >= 0.0f && t <= maxDistance) {
            distance = t;
            // Normals go to world space by the inverse transpose.
            normal = glm::normalize(glm::transpose(glm::mat3(toLocal_)) * n);
            return true;
        }
        if (nextC < nextR) {
            c += stepC;
            tCell = nextC;
            nextC += deltaC;
            if (c < 0 || c > field_.columns - 2) break;
        } else {
            // Here nextC is infinite too: the ray runs along local y and crosses no other cell.
            if (nextR == kInf) break;
            r += stepR;
            tCell = nextR;
            nextR += deltaR;
            if (r < 0 || r > field_.rows - 2) break;
        }
    }
    return false;
}

}  // namespace platform::physics
