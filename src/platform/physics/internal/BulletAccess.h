#pragma once

// The Bullet world behind a PhysicsWorld, for this folder's tests and the
// physics and rifle benchmarks, which compare the engine's queries with raw
// Bullet.

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

inline btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world) { return world.impl().world; }

// For each collision object of the world (by its world array index), the
// layer bit its collider answers ray queries with: 0 for triggers and for
// objects standing for no single collider (bodies of several).
inline std::vector<int> rayLayerBits(PhysicsWorld& world) {
    world.syncTransforms();
    const btCollisionObjectArray& objects = world.impl().world.getCollisionObjectArray();
    std::vector<int> bits(static_cast<std::size_t>(objects.size()), 0);
    for (int i = 0; i < objects.size(); ++i) {
        const ColliderRecord* r = objects[i]->getUserIndex() == kColliderObject
                                      ? static_cast<const ColliderRecord*>(objects[i]->getUserPointer())
                                      : nullptr;
        if (r && r->role != ColliderRecord::Role::Trigger)
            bits[static_cast<std::size_t>(i)] = 1 << r->collider->gameObject().layer();
    }
    return bits;
}

}  // namespace platform::physics
