#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/physics/RaycastHit.h"

namespace platform::physics {

struct WorldImpl;

// The engine's physics world; colliders and bodies add it to their engine
// (systemOrAdd) when first enabled. Queries: see Physics.
//
// One physics step (EngineSystem::physicsStep, after the physics-step hooks),
// in order:
//  1. sync: bodies and colliders whose object's transform version changed
//     since the last sync take their object's pose (and scale, and owner
//     body, re-read then);
//  2. the world advances by exactly the fixed step, in one step;
//  3. each dynamic body's object takes the body's pose;
//  4. trigger and collision contacts are gathered, then the hooks run
//     (enters, then exits, in the world's pair order). Hooks may enable,
//     disable or remove anything: each side is looked up again before its
//     hook, and one that is gone or disabled is skipped.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void beginFrame(Engine& engine) override;
    void physicsStep(Engine& engine, float fixedStep) override;

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* out,
                 int layerMask);
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask);

    bool terrainBelow(const glm::vec3& from, float maxDrop, float& y, int layerMask);

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);
    void syncTransforms();

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    // The backend behind the world, for this folder's own code.
    WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<WorldImpl> impl_;
};

}  // namespace platform::physics
