/*
 * Builds and joins indexed triangle soups: fromHeights() lays out the samples row by row and puts
 * two triangles in each grid cell, and append() adds another soup with its indices shifted.
 */
#include "platform/nav/NavGeometry.h"

namespace platform::nav {

NavGeometry NavGeometry::fromHeights(const glm::vec3& origin, int columns, int rows, float spacing,
                                     const std::vector<float>& heights) {
    NavGeometry g;
    // The product is taken in size_t so that large grids do not overflow int. Surplus heights are
    // ignored.
    if (columns < 2 || rows < 2 ||
        heights.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return g;
    g.vertices.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The triangle loop below relies on this row-by-row order: sample (c, r) becomes
            // vertex r * columns + c.
            g.vertices.push_back(
                origin + glm::vec3(static_cast<float>(c) * spacing,
                                   heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                                           static_cast<std::size_t>(c)],
                                   static_cast<float>(r) * spacing));
        }
    }
    g.indices.reserve(static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1) * 6);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            // With 3 columns the first cell has i = 0 and down = 3, giving the triangles 0, 3, 1
            // and 1, 3, 4.
            const auto i = static_cast<std::uint32_t>(r * columns + c);
            const auto down = i + static_cast<std::uint32_t>(columns);
            // Both triangles wind so that cross(b - a, c - a) points up (+Y).
            g.indices.insert(g.indices.end(), {i, down, i + 1, i + 1, down, down + 1});
        }
    }
    return g;
}

void NavGeometry::append(const NavGeometry& other) {
    // Must be read before the vertices are inserted. Appended to 4 vertices, an index of 2 becomes
    // 6.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace platform::nav
