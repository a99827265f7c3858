#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::render {

// Axis-aligned box in the mesh's own space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    // The box after transform, as an axis-aligned box again.
    Bounds transformed(const glm::mat4& transform) const;
};

// A range of indices drawn with one material of a renderer.
struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Triangle mesh kept on the CPU and shared between renderers through
// MeshPtr. normals, colors and uvs are either empty or one per position
// (missing colours read white, missing normals up, missing uvs zero).
// Triangles are lists of three indices; the front face is the one whose
// cross(b - a, c - a) points out. A mesh with no submesh is one submesh of all
// indices. After editing the arrays call markChanged() so that bounds are
// recomputed and the renderer uploads the new data.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;
    // Each triangle's last vertex carries the triangle's normal, colour and
    // uv for the whole triangle; its other vertices stand for their position
    // only (MeshFactory::flatShared). Faceted meshes so share corners.
    bool flatShaded = false;
    // Set by an owner that never reads the arrays back (static world
    // meshes): once a GPU renderer has uploaded the mesh it calls
    // releaseArrays(). Not copied with the mesh.
    bool releaseAfterUpload = false;

    void markChanged();
    // Area-weighted normals from the triangles.
    void recalculateNormals();

    const Bounds& bounds() const { return bounds_; }
    std::size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    Submesh submesh(std::size_t i) const;
    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indexCount() / 3; }
    // indices.size(), or what it was when the arrays were released.
    std::size_t indexCount() const { return released_ ? releasedIndices_ : indices.size(); }
    // Empties every array to spare its memory, keeping what drawing and
    // culling read: bounds, version, submeshes and indexCount(). An edit
    // must refill every array before markChanged().
    void releaseArrays();
    bool released() const { return released_; }
    // A released mesh whose only copy, on a GPU, has gone with its renderer:
    // it can no longer be drawn (a new window needs a freshly made mesh).
    bool lost() const { return lost_; }
    // Called by a renderer freeing its copy of a released mesh.
    void markLost() const { lost_ = released_; }
    // Every attribute array sized right, index count a multiple of 3, every
    // index and submesh in range.
    bool valid() const;

    // Unique per mesh object, and a counter bumped by markChanged().
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    Bounds bounds_;
    bool released_ = false;
    mutable bool lost_ = false;
    std::size_t releasedIndices_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace platform::render
