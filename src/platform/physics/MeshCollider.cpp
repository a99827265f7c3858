/*
 * Shares a triangle mesh and measures the box around its vertices once, in setMesh(); a null or
 * empty mesh leaves the default box.
 */
#include "platform/physics/MeshCollider.h"

namespace platform::physics {

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    local_ = Bounds{};
    if (mesh_ && !mesh_->vertices.empty()) {
        glm::vec3 lo = mesh_->vertices.front();
        glm::vec3 hi = lo;
        for (const glm::vec3& v : mesh_->vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        local_ = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    shapeChanged();
}

// The centre is added here, not in the cached box, so setCentre() needs no new pass over the
// vertices.
Bounds MeshCollider::localBounds() const { return Bounds{local_.centre + centre(), local_.extents}; }

}  // namespace platform::physics
