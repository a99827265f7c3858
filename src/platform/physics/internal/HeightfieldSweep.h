#pragma once

// Convex sweeps against one heightfield, private to this folder. Bullet's
// own sweep runs its continuous convex cast on every triangle under the
// sweep's box. For an upright capsule this one rules out, exactly, the
// triangles it cannot reach before the closest hit found so far and works
// out the contact with the nearest itself: the fraction where the gap is
// Bullet's thousandth and the normal of the triangle's face, edge or corner
// met. A capsule touching a triangle at the start goes to Bullet's cast,
// which lets it move away. Other shapes get Bullet's cast on every triangle.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

namespace platform::physics {

class HeightfieldSweep {
public:
    // Sweeps shape from -> to (world poses) against the heightfield object,
    // reporting the closest hit into result as btCollisionWorld's
    // objectQuerySingle does; result must keep only a strictly closer hit.
    static void cast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     const btCollisionObject& field, btCollisionWorld::ConvexResultCallback& result,
                     float allowedPenetration);

    // Whether the capsule at pose may touch or overlap one of the field's
    // triangles: false only when an upright capsule stays clear of them all
    // by a margin, so that a contact test may leave the field out.
    static bool reaches(const btConvexShape& shape, const btTransform& pose, const btCollisionObject& field);

    // A cheap lower bound of firstContact: when the capsule's swept box
    // meets the triangle's and its segment comes within radius of the
    // triangle's plane.
    static float nearBound(const glm::vec3& start, const glm::vec3& move, float halfHeight, float radius,
                           const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    // Earliest t in [0, 1] at which an upright capsule (centre start + t x
    // move, segment half length halfHeight along +Y, radius) comes within
    // its radius of triangle a, b, c, or a value above 1 when it never does;
    // 0 when it starts there. Never later than the exact contact. normal,
    // when given, receives the unit direction from the triangle to the
    // capsule at the contact (zero for a contact at 0).
    static float firstContact(const glm::vec3& start, const glm::vec3& move, float halfHeight, float radius,
                              const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              glm::vec3* normal = nullptr);
};

}  // namespace platform::physics
