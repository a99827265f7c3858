/*
 * Casts rays through the Bullet world and turns what they meet into RaycastHit values, either the
 * nearest hit or one per collider. Both queries run prepare, then syncIfStale, then hand Bullet a
 * callback. The callback filters twice, per collision object before the narrow test and per
 * collider record at each hit. Fractions are relative to the length given to Bullet, so distances
 * are worked out from that length, overlap included.
 */
#include "platform/physics/RayQuery.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WorldImpl.h"

namespace platform::physics {
namespace {

// Triangles seen from behind are not reported, and convex shapes are tested with Bullet's GJK
// convex cast.
constexpr unsigned kRayFlags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Coarse filter on whole collision objects. A body can carry several colliders in one object, so
// it passes when one child accepts the mask; the child that was hit must still be checked in
// addSingleResult.
bool objectWanted(const btBroadphaseProxy* proxy, int mask) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderObject) {
        return static_cast<const ColliderRecord*>(object->getUserPointer())->accepts(mask);
    }
    if (object->getUserIndex() == kBodyObject) {
        for (const ColliderRecord* r : static_cast<const BodyRecord*>(object->getUserPointer())->children) {
            if (r->accepts(mask)) return true;
        }
    }
    return false;
}

// For a compound shape Bullet puts the child's index in m_triangleIndex; a hit without shape info
// counts as child 0.
ColliderRecord* hitRecord(const btCollisionWorld::LocalRayResult& r) {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    return recordOf(r.m_collisionObject, child);
}

glm::vec3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld, const glm::vec3& dir) {
    btVector3 n = inWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    glm::vec3 g = toGlm(n);
    const float len = glm::length(g);
    // Written as a negated test so that a NaN length also falls back to the reversed ray direction
    // instead of being divided by.
    if (!(len > 1e-12f)) return -dir;
    g /= len;
    return glm::dot(g, dir) > 0.0f ? -g : g;
}

struct ClosestCallback : btCollisionWorld::RayResultCallback {
    explicit ClosestCallback(int m, const glm::vec3& d) : mask(m), dir(d) { m_flags = kRayFlags; }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return objectWanted(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* rec = hitRecord(r);
        // A refused hit returns the fraction unchanged, so it neither shortens the ray nor hides a
        // wanted collider behind it.
        if (!rec || !rec->accepts(mask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = rec;
        normal = worldNormal(r, normalInWorldSpace, dir);
        return m_closestHitFraction;
    }
    int mask;
    glm::vec3 dir;
    ColliderRecord* hit = nullptr;
    glm::vec3 normal{0.0f};
};

struct RawHit {
    ColliderRecord* record;
    float fraction;
    glm::vec3 normal;
};

struct AllCallback : btCollisionWorld::RayResultCallback {
    explicit AllCallback(int m, const glm::vec3& d) : mask(m), dir(d) { m_flags = kRayFlags; }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return objectWanted(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* rec = hitRecord(r);
        if (rec && rec->accepts(mask)) {
            hits.push_back({rec, static_cast<float>(r.m_hitFraction), worldNormal(r, normalInWorldSpace, dir)});
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;  // stays 1: keep walking the whole ray
    }
    int mask;
    glm::vec3 dir;
    std::vector<RawHit> hits;
};

// Direction made unit and length capped; false for a ray that hits nothing.
bool prepare(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance, glm::vec3& dir) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const float len = glm::length(direction);
    // The negated comparisons reject NaN as well as zero or negative values. An infinite
    // maxDistance passes and is cut to kMaxRayDistance below.
    if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
    dir = direction / len;
    maxDistance = std::min(maxDistance, Physics::kMaxRayDistance);
    return true;
}

RaycastHit makeHit(const ColliderRecord& r, const glm::vec3& origin, const glm::vec3& dir, float distance,
                   const glm::vec3& normal) {
    RaycastHit h;
    h.distance = distance;
    h.point = origin + dir * distance;
    h.normal = normal;
    h.collider = Ref<Collider>(r.collider);
    h.object = ObjectRef(&r.collider->gameObject());
    if (r.body) h.body = Ref<PhysicsBody>(r.body->component);
    return h;
}

}  // namespace

bool RayQuery::closest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                       RaycastHit* out) {
    glm::vec3 dir;
    if (!prepare(origin, direction, maxDistance, dir)) return false;
    world_.syncIfStale();
    // With maxDistance 250 the segments are 0 to 100.001, 100 to 200.001 and 200 to 250.001.
    for (float start = 0.0f; start < maxDistance; start += kSegment) {
        const float end = std::min(maxDistance, start + kSegment) + kOverlap;
        const glm::vec3 from = origin + dir * start;
        ClosestCallback cb(layerMask, dir);
        world_.world.rayTest(toBt(from), toBt(origin + dir * end), cb);
        if (!cb.hit) continue;
        // A fraction of 0.5 in the second segment gives 100 + 0.5 * 100.001 = 150.0005. The
        // caller's out may be null and stays untouched on a miss.
        if (out) *out = makeHit(*cb.hit, origin, dir, start + cb.m_closestHitFraction * (end - start), cb.normal);
        return true;
    }
    return false;
}

std::vector<RaycastHit> RayQuery::all(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      int layerMask) {
    std::vector<RaycastHit> out;
    glm::vec3 dir;
    if (!prepare(origin, direction, maxDistance, dir)) return out;
    world_.syncIfStale();
    const float end = maxDistance + kOverlap;
    AllCallback cb(layerMask, dir);
    world_.world.rayTest(toBt(origin), toBt(origin + dir * end), cb);
    // Bullet reports hits unordered, and a surface several times (one per
    // triangle, twice on a shared edge): keep each collider's nearest.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) {
        return a.record->id != b.record->id ? a.record->id < b.record->id : a.fraction < b.fraction;
    });
    // Sorting by id, then fraction, puts each collider's nearest hit first in its run, and unique
    // keeps just that one. Hits on 7 at 0.4, 3 at 0.6 and 7 at 0.2 become 3 at 0.6 and 7 at 0.2.
    cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end(),
                              [](const RawHit& a, const RawHit& b) { return a.record == b.record; }),
                  cb.hits.end());
    // Back to order along the ray, nearest first; the id settles ties so that equal fractions come
    // out in a fixed order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.record->id < b.record->id;
    });
    out.reserve(cb.hits.size());
    for (const RawHit& h : cb.hits) out.push_back(makeHit(*h.record, origin, dir, h.fraction * end, h.normal));
    return out;
}

}  // namespace platform::physics
