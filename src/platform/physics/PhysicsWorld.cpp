/*
 * Public face of the physics world: it owns the WorldImpl with all simulation state and forwards
 * to it. Each physicsStep() advances the simulation, then collects the contact events and runs
 * their hooks. Ray and terrain queries each build a short-lived RayQuery over the same state.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/RayQuery.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {}

// Defined here, where WorldImpl is a complete type, as the unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// A new epoch marks the last sync as stale, so the first query of the frame syncs again.
void PhysicsWorld::beginFrame(Engine&) { ++impl_->epoch; }

void PhysicsWorld::physicsStep(Engine&, float fixedStep) {
    impl_->step(fixedStep);
    // Gathered first, dispatched after: hooks may add or remove anything.
    const auto events = impl_->contacts.gather(impl_->dispatcher);
    ContactTracker::dispatch(events);
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* out, int layerMask) {
    return RayQuery(*impl_).closest(origin, direction, maxDistance, layerMask, out);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, int layerMask) {
    return RayQuery(*impl_).all(origin, direction, maxDistance, layerMask);
}

bool PhysicsWorld::terrainBelow(const glm::vec3& from, float maxDrop, float& y, int layerMask) {
    return RayQuery(*impl_).terrainBelow(from, maxDrop, layerMask, y);
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->gravity = g;
    // Bodies that do not use gravity keep theirs at zero (see refreshBody).
    impl_->world.setGravity(toBt(g));
    for (const auto& b : impl_->bodies) {
        if (b->dynamic() && b->component->useGravity()) {
            // Bullet keeps a gravity value per body, so each one that uses gravity gets the new
            // value.
            b->body->setGravity(toBt(g));
            // A body asleep on the floor would otherwise stay there even if gravity now pointed
            // up.
            b->body->activate(true);
        }
    }
}

// Syncs at once, without the staleness test, so poses changed after this frame's first query are
// picked up too.
void PhysicsWorld::syncTransforms() { impl_->sync(); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

}  // namespace platform::physics
