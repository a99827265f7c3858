/*
 * Generates the test grounds from a formula, so that the mesh input and the heights the tests
 * expect come from the same source.
 */
#include "NavTestMeshes.h"

#include <cmath>
#include <vector>

namespace navtest {
namespace {

constexpr float kHillHeight = 3.0f;
constexpr float kHillSigma = 4.0f;

}  // namespace

float groundHeight(Ground g, float x, float z) {
    if (g == Ground::Flat) return 0.0f;
    // A Gaussian bump: 3 at the centre, about 1.82 at distance 4, and practically 0 at the border.
    return kHillHeight * std::exp(-(x * x + z * z) / (2.0f * kHillSigma * kHillSigma));
}

float groundHalfSize(Ground g) { return g == Ground::Flat ? 10.0f : 20.0f; }

std::string groundName(Ground g) { return g == Ground::Flat ? "Flat" : "Hill"; }

platform::nav::NavGeometry geometry(Ground g) {
    const float half = groundHalfSize(g);
    const float spacing = g == Ground::Flat ? 2.0f : 1.0f;
    // One more sample than intervals, to include the far edge: 11 per side when flat, 41 on the
    // hill.
    const int n = static_cast<int>(2.0f * half / spacing) + 1;
    std::vector<float> heights;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Row by row along z, with x changing fastest.
            heights.push_back(groundHeight(g, -half + static_cast<float>(c) * spacing,
                                           -half + static_cast<float>(r) * spacing));
        }
    }
    return platform::nav::NavGeometry::fromHeights({-half, 0.0f, -half}, n, n, spacing, heights);
}

}  // namespace navtest
