/*
 * Converts vectors, rotations and poses between GLM and Bullet, component by component.
 */
#pragma once

// The one place where GLM and Bullet values meet.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::physics {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// Bullet's constructor takes w last and GLM's takes it first, so the identity glm::quat(1, 0, 0,
// 0) becomes btQuaternion(0, 0, 0, 1).
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

}  // namespace platform::physics
