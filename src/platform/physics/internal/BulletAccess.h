#pragma once

// The Bullet world behind a PhysicsWorld, for this folder's tests and the
// physics benchmark, which compare the engine's queries with raw Bullet.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

inline btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world) {
    return world.impl().world;
}

}  // namespace platform::physics
