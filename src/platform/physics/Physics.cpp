/*
 * Static entry points that forward to the PhysicsWorld of the current engine, looked up afresh on
 * each call. Queries never create a world: without one they report no hit and leave their out
 * parameters untouched. Only setGravity() adds it when missing.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {
namespace {

// The result may be null, for want of an engine or of a world in it, so callers must test it.
PhysicsWorld* currentWorld() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<PhysicsWorld>() : nullptr;
}

}  // namespace

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
                      int layerMask) {
    PhysicsWorld* w = currentWorld();
    return w && w->raycast(origin, direction, maxDistance, &out, layerMask);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
    PhysicsWorld* w = currentWorld();
    // The null result pointer asks only whether something is hit.
    return w && w->raycast(origin, direction, maxDistance, nullptr, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask) {
    PhysicsWorld* w = currentWorld();
    return w ? w->raycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

bool Physics::terrainBelow(const glm::vec3& from, float maxDrop, float& y, int layerMask) {
    PhysicsWorld* w = currentWorld();
    return w && w->terrainBelow(from, maxDrop, y, layerMask);
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = currentWorld();
    // With no world to ask, reports the default.
    return w ? w->gravity() : WorldImpl::kDefaultGravity;
}

void Physics::setGravity(const glm::vec3& g) {
    // Adding the world here gives the value a place to stay even before the first collider or body
    // is enabled. Without an engine the call has no effect.
    if (Engine* e = Engine::currentOrNull()) e->systemOrAdd<PhysicsWorld>().setGravity(g);
}

void Physics::syncTransforms() {
    if (PhysicsWorld* w = currentWorld()) w->syncTransforms();
}

}  // namespace platform::physics
