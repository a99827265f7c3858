#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "platform/physics/internal/HeightfieldSweep.h"

using platform::physics::HeightfieldSweep;

namespace {

// Closest point of triangle a, b, c to p (Ericson's regions).
glm::vec3 closestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Distance from the upright segment centre +- halfHeight to the triangle, by
// golden-section search along the segment (the distance is convex along it).
float segmentDistance(const glm::vec3& centre, float halfHeight, const glm::vec3& a, const glm::vec3& b,
                      const glm::vec3& c) {
    const auto at = [&](float s) {
        const glm::vec3 p = centre + glm::vec3(0.0f, s, 0.0f);
        return glm::distance(p, closestOnTriangle(p, a, b, c));
    };
    float lo = -halfHeight, hi = halfHeight;
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) * 0.382f, m2 = lo + (hi - lo) * 0.618f;
        if (at(m1) < at(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return std::min({at(-halfHeight), at(halfHeight), at(0.5f * (lo + hi))});
}

}  // namespace

// Against a fine march along the sweep: the bound is never after the first
// contact, and the capsule is touching (within a small tolerance) at it; the
// cheap bound never after the exact one.
TEST(HeightfieldSweepTest, FirstContactMatchesAMarchAlongTheSweep) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0, misses = 0, starts = 0;
    for (int k = 0; k < 300; ++k) {
        // Ground-like triangles (some steep, some upside down) and capsules
        // moving across, down onto or past them.
        const glm::vec3 a(unit(rng) * 3, unit(rng), unit(rng) * 3);
        const glm::vec3 b = a + glm::vec3(2.0f + unit(rng), unit(rng) * 2, unit(rng));
        const glm::vec3 c = a + glm::vec3(unit(rng), unit(rng) * 2, 2.0f + unit(rng));
        const float radius = 0.2f + 1.5f * (unit(rng) + 1.0f);
        const float halfHeight = k % 5 == 0 ? 0.0f : 2.0f * (unit(rng) + 1.0f);
        const glm::vec3 start(unit(rng) * 5, 1.0f + halfHeight + radius + unit(rng) * 4, unit(rng) * 5);
        const glm::vec3 move(unit(rng) * 6, unit(rng) * 6 - 3.0f, unit(rng) * 6);

        const float bound = HeightfieldSweep::firstContact(start, move, halfHeight, radius, a, b, c);
        // The cheap bound never comes after the exact one.
        EXPECT_LE(HeightfieldSweep::nearBound(start, move, halfHeight, radius, a, b, c),
                  std::min(bound, 2.0f));
        constexpr int kSteps = 1000;
        float marched = 2.0f;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            if (segmentDistance(start + move * t, halfHeight, a, b, c) <= radius) {
                marched = t;
                break;
            }
        }
        SCOPED_TRACE(k);
        if (marched > 1.0f) {
            // Never touches; a bound inside the sweep must still be a touch.
            if (bound <= 1.0f) {
                EXPECT_LE(segmentDistance(start + move * bound, halfHeight, a, b, c), radius + 2e-3f);
            }
            ++misses;
            continue;
        }
        EXPECT_LE(bound, marched + 1e-6f);
        EXPECT_LE(segmentDistance(start + move * bound, halfHeight, a, b, c), radius + 2e-3f);
        ++(marched == 0.0f ? starts : hits);
    }
    // The cases cover contacts along the way, at the start and none.
    EXPECT_GT(hits, 25);
    EXPECT_GT(misses, 25);
    EXPECT_GT(starts, 3);
}

TEST(HeightfieldSweepTest, ParallelMoveJustAboveTheGroundNeverTouchesAndContactsFaceTheCapsule) {
    const glm::vec3 a(0, 0, 0), b(0, 0, 2), c(2, 0, 0);
    for (const float gap : {0.01f, 0.1f}) {
        const glm::vec3 start(0.5f, 1.0f + 0.5f + gap, 0.5f);  // bottom gap above the plane
        EXPECT_GT(HeightfieldSweep::firstContact(start, {3, 0, 1}, 1.0f, 0.5f, a, b, c), 1.0f) << gap;
        glm::vec3 normal(0.0f);
        EXPECT_NEAR(HeightfieldSweep::firstContact(start, {0, -1, 0}, 1.0f, 0.5f, a, b, c, &normal), gap,
                    1e-5f)
            << gap;
        EXPECT_NEAR(glm::distance(normal, glm::vec3(0, 1, 0)), 0.0f, 1e-5f) << gap;
        // Across the triangle's far corner (2, 0, 0) from beside it: the normal points from the corner.
        const glm::vec3 beside(3.0f, 0.25f, 0.0f);
        const float t = HeightfieldSweep::firstContact(beside, {-1, 0, 0}, 0.0f, 0.5f, a, b, c, &normal);
        EXPECT_NEAR(t, 1.0f - std::sqrt(0.25f - 0.0625f), 1e-4f);
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
        EXPECT_GT(normal.x, 0.8f);
    }
}
