/*
 * Turns a collider and its world scale into a Bullet shape, plus the offset at which that shape
 * sits in the object's local space. The scale is first made positive and non-zero; the branch for
 * the collider's kind then works it into the shape's dimensions or local scaling. Heightfield and
 * mesh data is read in place rather than copied, so the result also carries a shared owner of it.
 * Colliders with the same mesh share one search tree through a cache of weak pointers, and each
 * gets a thin scaled wrapper around it.
 */
#include "platform/physics/internal/ShapeFactory.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/BulletConvert.h"

namespace platform::physics {
namespace {

constexpr float kMinSize = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

// fullHeight includes the round caps, while Bullet wants the cylinder between them: radius 0.5 and
// height 2 give a cylinder of 1. A height under twice the radius ends as a sphere, with a cylinder
// of 0.
std::unique_ptr<btCollisionShape> capsule(int axis, float radius, float fullHeight) {
    radius = std::max(radius, kMinSize);
    const float cylinder = std::max(0.0f, fullHeight - 2.0f * radius);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace

// The array points into the mesh's buffers and the shape points at the array, so a tree must stay
// at one address. Members are destroyed in reverse order: shape, array, then mesh.
struct ShapeFactory::MeshTree {
    explicit MeshTree(std::shared_ptr<const CollisionMesh> m) : mesh(std::move(m)) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mesh->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(part, PHY_INTEGER);
        shape = std::make_unique<btBvhTriangleMeshShape>(&array, true);
    }
    std::shared_ptr<const CollisionMesh> mesh;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

std::shared_ptr<ShapeFactory::MeshTree> ShapeFactory::treeFor(
    const std::shared_ptr<const CollisionMesh>& mesh) {
    // A live tree holds its mesh, so its address cannot name another mesh.
    auto it = trees_.find(mesh.get());
    // The map does not keep trees alive, so a found entry may be dead; lock then gives null and a
    // new tree is built.
    if (it != trees_.end()) {
        if (auto tree = it->second.lock()) return tree;
    }
    std::erase_if(trees_, [](const auto& entry) { return entry.second.expired(); });
    auto tree = std::make_shared<MeshTree>(mesh);
    trees_[mesh.get()] = tree;
    return tree;
}

BuiltShape ShapeFactory::build(const Collider& c, const glm::vec3& scaleIn) {
    // Mirroring is dropped: a scale of (-2, 1, 0) becomes (2, 1, 0.0001).
    const glm::vec3 s = glm::max(glm::abs(scaleIn), glm::vec3(kMinSize));
    BuiltShape out;
    out.localOrigin = c.centre();
    switch (c.kind()) {
        case Collider::Kind::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            const glm::vec3 half = glm::max(glm::abs(box.size()) * s * 0.5f, glm::vec3(kMinSize));
            auto shape = std::make_unique<btBoxShape>(toBt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            // Bullet takes the margin out of the box's own size, so a thin box needs a smaller
            // one: a smallest half extent of 0.1 gives 0.025, while 1.0 keeps 0.04.
            shape->setMargin(std::min(kDefaultMargin, 0.25f * smallest));
            out.shape = std::move(shape);
            break;
        }
        case Collider::Kind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            // A sphere cannot be stretched, so the largest axis wins: radius 1 at scale (1, 3, 2)
            // becomes 3.
            out.shape = std::make_unique<btSphereShape>(
                std::max(kMinSize, sphere.radius() * std::max({s.x, s.y, s.z})));
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.direction();
            const float along = s[axis];
            // The modulo picks the two axes across the capsule: for axis 1 these are 2 and 0. The
            // direction indexes the scale, so it must be 0, 1 or 2.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            out.shape = capsule(axis, cap.radius() * across, cap.height() * along);
            break;
        }
        case Collider::Kind::Mover: {
            const auto& mover = static_cast<const CapsuleMover&>(c);
            out.shape = capsule(1, mover.radius() * std::max(s.x, s.z), mover.height() * s.y);
            break;
        }
        case Collider::Kind::Heightfield: {
            const auto& field = static_cast<const HeightfieldCollider&>(c);
            const auto& data = field.data();
            if (!data || !data->valid()) break;
            float lo = field.minHeight();
            float hi = field.maxHeight();
            // Gives a flat field some thickness. Both sides move by the same amount, so the middle
            // height used for localOrigin stays put.
            if (hi - lo < 1e-3f) {
                lo -= 5e-4f;
                hi += 5e-4f;
            }
            // Bullet centres the field on its bounds; the collider's sample
            // (0, 0) sits at the object's origin, so the shape is offset.
            auto shape = std::make_unique<btHeightfieldTerrainShape>(data->columns, data->rows,
                                                                     data->heights.data(), lo, hi, 1, false);
            // Bullet places samples one unit apart, so the spacing goes into the horizontal scale.
            shape->setLocalScaling(btVector3(data->spacing * s.x, s.y, data->spacing * s.z));
            shape->buildAccelerator();
            out.localOrigin =
                glm::vec3(0.5f * static_cast<float>(data->columns - 1) * data->spacing, 0.5f * (lo + hi),
                          0.5f * static_cast<float>(data->rows - 1) * data->spacing);
            out.keep = data;
            out.shape = std::move(shape);
            break;
        }
        case Collider::Kind::Mesh: {
            const auto& meshCollider = static_cast<const MeshCollider&>(c);
            const auto& mesh = meshCollider.mesh();
            if (!mesh || !mesh->valid()) break;
            auto tree = treeFor(mesh);
            out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), toBt(s));
            // Holding the tree also holds its mesh, and keeps the cache entry usable for the next
            // collider.
            out.keep = tree;
            break;
        }
    }
    return out;
}

}  // namespace platform::physics
