#pragma once

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace platform::physics {

// Static scenery: a triangle mesh, offset by centre() in its object's local
// space. The mesh is shared by template copies and, in the world, every
// collider of one mesh shares one search tree. Rays hit front faces only.
// Without a valid mesh the collider is not in the world.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh) { setMesh(std::move(mesh)); }

    Kind kind() const override { return Kind::Mesh; }
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }

protected:
    Bounds localBounds() const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    Bounds local_;
};

}  // namespace platform::physics
