#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform::nav {

// Static walkable geometry of a scene: a triangle soup in world space, three
// indices per triangle. A triangle counts as ground when its normal
// cross(b - a, c - a) points up within the build's slope limit, i.e. its
// corners run counter-clockwise seen from above with +X right and -Z up the
// page; other triangles still block (walls, overhangs).
class NavGeometry {
public:
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    // A regular grid of heights: sample (column, row) lies at origin +
    // (column * spacing, heights[row * columns + column], row * spacing).
    // Fewer than 2 x 2 samples or a short heights vector give no triangles.
    static NavGeometry fromHeights(const glm::vec3& origin, int columns, int rows, float spacing,
                                   const std::vector<float>& heights);

    // Adds other's triangles after these ones.
    void append(const NavGeometry& other);
    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace platform::nav
