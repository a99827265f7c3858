#pragma once

// Builds the Bullet shape of a collider at a world scale; private to this folder.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/physics/CollisionMesh.h"

namespace platform::physics {

class Collider;

struct BuiltShape {
    std::shared_ptr<const void> keep;  // data the shape reads; outlives it
    std::unique_ptr<btCollisionShape> shape;
    // Where the shape's origin sits in the object's unscaled local space.
    glm::vec3 localOrigin{0.0f};

    explicit operator bool() const { return shape != nullptr; }
};

class ShapeFactory {
public:
    // No shape for a heightfield or mesh without valid data.
    BuiltShape build(const Collider& c, const glm::vec3& scale);

private:
    struct MeshTree;
    std::shared_ptr<MeshTree> treeFor(const std::shared_ptr<const CollisionMesh>& mesh);

    // One search tree per mesh while any collider uses it.
    std::unordered_map<const CollisionMesh*, std::weak_ptr<MeshTree>> trees_;
};

}  // namespace platform::physics
