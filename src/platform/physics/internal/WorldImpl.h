#pragma once

// Backend records of the physics world; private to this folder.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/HeightfieldData.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/ShapeFactory.h"

namespace platform::physics {

struct BodyRecord;

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// Broadphase groups: statics pair with bodies only; triggers with bodies and
// movers; movers with bodies and triggers (they slide by sweeps).
constexpr int kGroupBody = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupMover = btBroadphaseProxy::CharacterFilter;

struct ColliderRecord {
    enum class Role { Solid, Trigger, Mover };

    Collider* collider = nullptr;  // valid while registered
    std::uint32_t id = 0;
    std::size_t slot = 0;
    Role role = Role::Solid;
    BuiltShape shape;
    std::unique_ptr<btCollisionObject> object;  // when standing on its own
    BodyRecord* body = nullptr;                 // when part of a body's compound
    int childIndex = -1;
    unsigned long long version = 0;
    glm::vec3 scale{1.0f};  // world scale baked into the shape
    // Heightfields: their data and world-to-local matrix, for RayQuery's own walk.
    const HeightfieldData* field = nullptr;
    glm::mat4 toLocal{1.0f};

    bool accepts(int layerMask) const {
        return role != Role::Trigger && (layerMask & (1 << collider->gameObject().layer())) != 0;
    }
};

struct BodyRecord {
    PhysicsBody* component = nullptr;  // valid while registered
    std::size_t slot = 0;
    bool leaving = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> children;  // by compound child index
    unsigned long long version = 0;

    bool dynamic() const { return !component->isKinematic(); }
};

// The collider a hit or contact names: the object's own collider, or the
// compound child by index.
inline ColliderRecord* recordOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderObject)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodyRecord*>(object->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) childIndex = 0;
        return b->children[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    // Pools for a few hundred touching pairs (bodies and triggers are few):
    // past them Bullet allocates one by one. Its defaults of 4,096 hold
    // about 4 MB for the whole process.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    ShapeFactory shapes;
    ContactTracker contacts;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<ColliderRecord*> fields;  // heightfields in the world
    std::uint32_t nextId = 1;
    static inline const glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    glm::vec3 gravity = kDefaultGravity;
    // Queries sync when the epoch moved on since the last sync: it advances
    // at every frame start and after every physics step.
    std::uint64_t epoch = 1;
    std::uint64_t syncedEpoch = 0;
    // The engine of the colliders and bodies, and what follows each watched
    // transform (Transform::watch): a sync visits the subtrees of the moved
    // ones (Engine::takeMovedWatched) and nothing else.
    Engine* engine = nullptr;
    struct Followers {
        std::vector<BodyRecord*> bodies;
        std::vector<ColliderRecord*> colliders;
    };
    std::unordered_map<const Transform*, Followers> followed;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(PhysicsBody& b);
    void removeBody(PhysicsBody& b);

    void sync();
    void syncIfStale() {
        if (syncedEpoch != epoch) sync();
    }
    // Only the heightfields, for queries of the terrain alone.
    void syncFields();
    void step(float dt);
    void writeBack();
    // Re-adds a body after its colliders or settings changed.
    void refreshBody(BodyRecord& b);

    // World pose of a collider's shape origin and the shape's scale.
    static void shapePose(const Collider& c, glm::vec3& position, glm::quat& rotation, glm::vec3& scale);
    BodyRecord* owningBody(const Collider& c) const;

private:
    void follow(Transform& t, BodyRecord* b, ColliderRecord* c);
    void unfollow(Transform& t, BodyRecord* b, ColliderRecord* c);
    void gatherMoved(const Transform& t, std::vector<BodyRecord*>& movedBodies,
                     std::vector<ColliderRecord*>& colliders) const;
    void place(ColliderRecord& r);
    void standAlone(ColliderRecord& r);
    void dropObject(ColliderRecord& r);
    void attach(ColliderRecord& r, BodyRecord& b);
    void detach(ColliderRecord& r);
    void rebuildShape(ColliderRecord& r, const glm::vec3& scale);
    void syncCollider(ColliderRecord& r, unsigned long long version);
    void teleport(BodyRecord& b);
    bool anySleeping() const;
    void wakeAround(const btCollisionObject& o);
};

}  // namespace platform::physics
