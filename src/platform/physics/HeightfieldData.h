#pragma once

#include <vector>

namespace platform::physics {

// A regular grid of heights in the local space of its collider's object:
// sample (column, row) lies at (column * spacing, heights[row * columns +
// column], row * spacing), the same layout as nav::NavGeometry::fromHeights.
// Each cell is two triangles split along the diagonal from (column + 1, row)
// to (column, row + 1), as NavGeometry splits them; their front faces look up
// (+Y).
struct HeightfieldData {
    int columns = 0;
    int rows = 0;
    float spacing = 1.0f;
    std::vector<float> heights;

    // At least 2 x 2 samples, a positive spacing and columns x rows heights.
    bool valid() const {
        return columns >= 2 && rows >= 2 && spacing > 0.0f &&
               heights.size() >= static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    }
};

}  // namespace platform::physics
