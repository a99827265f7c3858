/*
 * Answers ray queries by joining two sources: Bullet's ray test for ordinary colliders and
 * HeightfieldRay for terrain, which objectWanted keeps out of Bullet's test. Each query checks its
 * input and syncs the world before it casts. In closest and all, Bullet's results pass through
 * callbacks that apply the layer mask and drop colliders the ray starts in, and makeHit turns the
 * remaining records into RaycastHit values. closest and terrainBelow keep the nearest hit, while
 * all gathers one per collider and sorts them by distance.
 */
#include "platform/physics/internal/RayQuery.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/GameObject.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/HeightfieldRay.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {
namespace {

// Triangles are hit from the front only, and convex shapes use Bullet's GJK cast in place of its
// faster, approximate default.
constexpr unsigned kRayFlags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Broadphase filter. The user index tells which record type the user pointer holds, so it must be
// tested before each cast. A body passes if any child accepts the mask; the child really hit is
// checked later, in wanted.
bool objectWanted(const btBroadphaseProxy* proxy, int mask) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderObject) {
        // Heightfields are walked by HeightfieldRay instead.
        const auto* r = static_cast<const ColliderRecord*>(object->getUserPointer());
        return !r->field && r->accepts(mask);
    }
    if (object->getUserIndex() == kBodyObject) {
        for (const ColliderRecord* r : static_cast<const BodyRecord*>(object->getUserPointer())->children) {
            if (r->accepts(mask)) return true;
        }
    }
    return false;
}

// Bullet puts the index of a compound's child in m_triangleIndex; a result without shape info
// counts as child 0.
int hitChild(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
}

ColliderRecord* hitRecord(const btCollisionWorld::LocalRayResult& r) {
    return recordOf(r.m_collisionObject, hitChild(r));
}

// Whether p lies strictly inside the box, sphere or capsule that a ray hit
// (the body's compound child it names, for a body). Bullet's convex ray
// test reports a shape the ray starts in for some directions and not for
// others; rays never report it.
bool startsInside(const btCollisionWorld::LocalRayResult& r, const btVector3& p) {
    const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
    btTransform pose = r.m_collisionObject->getWorldTransform();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const int child = hitChild(r);
        if (child < 0 || child >= compound->getNumChildShapes()) return false;
        // The child's transform is relative to the body, so the product takes p straight into the
        // child's own space.
        pose = pose * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    const btVector3 local = pose.invXform(p);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return btFabs(local.x()) < half.x() && btFabs(local.y()) < half.y() &&
                   btFabs(local.z()) < half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
            return local.length2() < radius * radius;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const int axis = capsule->getUpAxis();
            // Offset from the capsule's inner segment: with half height 1 and radius 0.5, a point
            // 1.3 up the axis clamps to 1, leaving 0.3, and 0.09 < 0.25 puts it inside.
            btVector3 offAxis = local;
            offAxis[axis] -= btClamped(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
            return offAxis.length2() < capsule->getRadius() * capsule->getRadius();
        }
        default:
            return false;
    }
}

// Unit world normal, flipped if needed to point against the ray. A zero or NaN length falls back
// to -dir, so there is no division by it.
glm::vec3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool inWorld, const glm::vec3& dir) {
    btVector3 n = inWorld ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    glm::vec3 g = toGlm(n);
    const float len = glm::length(g);
    if (!(len > 1e-12f)) return -dir;
    g /= len;
    return glm::dot(g, dir) > 0.0f ? -g : g;
}

// What both callbacks share: the layer mask, and the origin of the whole ray
// (not of the segment cast), so that the collider it starts in is left out.
struct MaskedCallback : btCollisionWorld::RayResultCallback {
    MaskedCallback(int m, const glm::vec3& o, const glm::vec3& d) : mask(m), origin(toBt(o)), dir(d) {
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return objectWanted(proxy, mask); }
    // The collider of a result the mask takes and the ray does not start in, or null.
    ColliderRecord* wanted(btCollisionWorld::LocalRayResult& r) const {
        ColliderRecord* rec = hitRecord(r);
        return rec && rec->accepts(mask) && !startsInside(r, origin) ? rec : nullptr;
    }
    int mask;
    btVector3 origin;
    glm::vec3 dir;
};

struct ClosestCallback : MaskedCallback {
    using MaskedCallback::MaskedCallback;
    // A rejected result returns the fraction unchanged, so Bullet goes on to colliders behind the
    // ignored one. An accepted result shortens the ray for later tests; one at an equal fraction
    // replaces the hit held so far.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        ColliderRecord* rec = wanted(r);
        if (!rec) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = rec;
        normal = worldNormal(r, normalInWorldSpace, dir);
        return m_closestHitFraction;
    }
    ColliderRecord* hit = nullptr;
    glm::vec3 normal{0.0f};
};

// One unmerged hit; fraction is of the length cast, overlap included, not a distance.
struct RawHit {
    ColliderRecord* record;
    float fraction;
    glm::vec3 normal;
};

struct AllCallback : MaskedCallback {
    using MaskedCallback::MaskedCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (ColliderRecord* rec = wanted(r)) {
            hits.push_back(
                {rec, static_cast<float>(r.m_hitFraction), worldNormal(r, normalInWorldSpace, dir)});
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;  // stays 1: keep walking the whole ray
    }
    std::vector<RawHit> hits;
};

// Direction made unit and length capped; false for a ray that hits nothing.
bool prepare(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance, glm::vec3& dir) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN. An infinite maxDistance passes and is capped below.
    if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
    // maxDistance is in world units whatever the direction's length: (0, 0, 5) with maxDistance 10
    // reaches 10, not 50.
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

struct FieldHit {
    const ColliderRecord* record = nullptr;
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// r must be a heightfield's record, as the downcast is unchecked, and r.toLocal must be current,
// so callers sync first. h.record stays null on a miss.
FieldHit castField(const ColliderRecord& r, const glm::vec3& origin, const glm::vec3& dir, float length) {
    FieldHit h;
    const auto& collider = static_cast<const HeightfieldCollider&>(*r.collider);
    if (HeightfieldRay(*r.field, collider.minHeight(), collider.maxHeight(), r.toLocal)
            .cast(origin, dir, length, h.distance, h.normal)) {
        h.record = &r;
    }
    return h;
}

}  // namespace

bool RayQuery::closest(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                       RaycastHit* out) {
    glm::vec3 dir;
    if (!prepare(origin, direction, maxDistance, dir)) return false;
    world_.syncIfStale();
    // Terrain first: its nearest hit also shortens the ray for the rest.
    FieldHit ground;
    for (const ColliderRecord* f : world_.fields) {
        if (!f->accepts(layerMask)) continue;
        const FieldHit h =
            castField(*f, origin, dir, (ground.record ? ground.distance : maxDistance) + kOverlap);
        if (h.record) ground = h;
    }
    if (ground.record) maxDistance = std::min(maxDistance, ground.distance);
    // The ray is cast in pieces that double in length, so a near hit ends the search before the
    // far pieces are tested.
    float start = 0.0f;
    float segment = kFirstSegment;
    for (;;) {
        // A short remainder joins the segment before it.
        const bool last = start + 1.5f * segment >= maxDistance;
        // With a first segment of 10, a ray of 14 is cast whole, as 15 >= 14; one of 40 is cast as
        // 0 to 10 and 10 to 40, as 10 + 30 >= 40.
        const float stop = last ? maxDistance : start + segment;
        // Reaching past stop makes neighbouring segments overlap, so a surface right at a joint is
        // not lost to rounding.
        const float end = stop + kOverlap;
        ClosestCallback cb(layerMask, origin, dir);
        world_.world.rayTest(toBt(origin + dir * start), toBt(origin + dir * end), cb);
        if (cb.hit) {
            // The fraction counts from this segment's start: start 10, end 30 and fraction 0.25
            // give 15.
            const float distance = start + cb.m_closestHitFraction * (end - start);
            // Segments run outwards, so nothing later can beat terrain nearer than this hit; a tie
            // goes to the collider.
            if (ground.record && ground.distance < distance) break;
            if (out) *out = makeHit(*cb.hit, origin, dir, distance, cb.normal);
            return true;
        }
        if (last) break;
        start = stop;
        segment *= 2.0f;
    }
    if (!ground.record) return false;
    if (out) *out = makeHit(*ground.record, origin, dir, ground.distance, ground.normal);
    return true;
}

// Casts straight down on the fields alone, so only they are synced. down has length 1, which makes
// the hit distance the drop itself: from.y 12 and nearest 3.5 give y 8.5. y is left untouched when
// nothing is found.
bool RayQuery::terrainBelow(const glm::vec3& from, float maxDrop, int layerMask, float& y) {
    if (!(maxDrop > 0.0f) || !std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(from.z)) {
        return false;
    }
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    bool found = false;
    float nearest = maxDrop;
    world_.syncFields();
    for (const ColliderRecord* f : world_.fields) {
        if (!f->accepts(layerMask)) continue;
        // The ray is cut to the nearest hit so far, so later fields can only raise the result or
        // match it.
        const FieldHit h = castField(*f, from, down, nearest);
        if (h.record && h.distance <= nearest) {
            nearest = h.distance;
            found = true;
        }
    }
    if (found) y = from.y - nearest;
    return found;
}

std::vector<RaycastHit> RayQuery::all(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      int layerMask) {
    std::vector<RaycastHit> out;
    glm::vec3 dir;
    if (!prepare(origin, direction, maxDistance, dir)) return out;
    world_.syncIfStale();
    const float end = maxDistance + kOverlap;
    AllCallback cb(layerMask, origin, dir);
    world_.world.rayTest(toBt(origin), toBt(origin + dir * end), cb);
    // Bullet reports hits unordered, and a surface several times (one per
    // triangle, twice on a shared edge): keep each collider's nearest.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) {
        return a.record->id != b.record->id ? a.record->id < b.record->id : a.fraction < b.fraction;
    });
    // unique keeps the first of each run, which the sort made the nearest: fractions 0.4, 0.4 and
    // 0.7 of one collider leave a single 0.4.
    cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end(),
                              [](const RawHit& a, const RawHit& b) { return a.record == b.record; }),
                  cb.hits.end());
    // Terrain, walked on its own, has one nearest hit per field.
    for (ColliderRecord* f : world_.fields) {
        if (!f->accepts(layerMask)) continue;
        const FieldHit h = castField(*f, origin, dir, end);
        // Divided by end to match the scale of Bullet's fractions; the last loop multiplies it
        // back.
        if (h.record) cb.hits.push_back({f, h.distance / end, h.normal});
    }
    // Nearest first; the id settles ties, so the order does not depend on how the hits were
    // gathered.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.record->id < b.record->id;
    });
    out.reserve(cb.hits.size());
    for (const RawHit& h : cb.hits)
        out.push_back(makeHit(*h.record, origin, dir, h.fraction * end, h.normal));
    return out;
}

}  // namespace platform::physics
