/*
 * Keeps a mesh's arrays, bounds and version in step. Edits end in markChanged(), which recomputes
 * the bounds and raises the version; recalculateNormals() and assignment call it themselves.
 * releaseArrays() drops the arrays but leaves the bounds and index count readable.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/internal/ResourceId.h"

namespace platform::render {

Bounds Bounds::transformed(const glm::mat4& m) const {
    // Arvo's method: the new extents are the absolute matrix times the old ones.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extents();
    glm::vec3 r(0.0f);
    // m[j][i] is column j, row i. A quarter turn about z turns extents (2, 1, 0) into (1, 2, 0).
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
    }
    return {c - r, c + r};
}

Mesh::Mesh() : id_(nextResourceId()) {}

// The copy is a separate resource with its own id, and its version starts at 1.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      uvs(other.uvs),
      indices(other.indices),
      submeshes(other.submeshes),
      flatShaded(other.flatShaded),
      id_(nextResourceId()),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        name = other.name;
        positions = other.positions;
        normals = other.normals;
        colors = other.colors;
        uvs = other.uvs;
        indices = other.indices;
        submeshes = other.submeshes;
        flatShaded = other.flatShaded;
        // The id stays, so the new contents are announced by the version alone.
        markChanged();
    }
    return *this;
}

void Mesh::markChanged() {
    ++version_;
    released_ = false;
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = {lo, hi};
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the triangle's area, so summing it unnormalized
        // weights large triangles more.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices with no usable triangle would divide by zero, so they point up.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    markChanged();
}

void Mesh::releaseArrays() {
    // Must come first: once released_ is set, indexCount() returns this stored value instead of
    // the array's size.
    releasedIndices_ = indexCount();
    released_ = true;
    std::vector<glm::vec3>().swap(positions);
    std::vector<glm::vec3>().swap(normals);
    std::vector<glm::vec4>().swap(colors);
    std::vector<glm::vec2>().swap(uvs);
    std::vector<std::uint32_t>().swap(indices);
}

Submesh Mesh::submesh(std::size_t i) const {
    if (submeshes.empty()) return {0, static_cast<std::uint32_t>(indexCount())};
    return i < submeshes.size() ? submeshes[i] : Submesh{};
}

bool Mesh::valid() const {
    const std::size_t n = positions.size();
    if ((!normals.empty() && normals.size() != n) || (!colors.empty() && colors.size() != n) ||
        (!uvs.empty() && uvs.size() != n) || indices.size() % 3 != 0) {
        return false;
    }
    if (std::any_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i >= n; })) return false;
    return std::all_of(submeshes.begin(), submeshes.end(), [this](const Submesh& s) {
        // Summed in 64 bits, as 4294967295 + 3 would wrap to 2 in 32 bits and pass the check.
        return s.indexCount % 3 == 0 && std::uint64_t(s.firstIndex) + s.indexCount <= indices.size();
    });
}

}  // namespace platform::render
