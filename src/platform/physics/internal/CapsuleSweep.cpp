/*
 * Moves an unrotated capsule through the world in stages: out of overlaps, up, sideways with
 * sliding, then down to the ground. The position travels through the stages as a plain value, and
 * each advance relies on cast for the first contact. The mover's own collision object is placed
 * only while recovering from overlaps and at the end; the sweeps use just its shape. Heightfields
 * are swept by HeightfieldSweep and everything else by Bullet, with one callback collecting the
 * nearest hit of both.
 */
#include "platform/physics/internal/CapsuleSweep.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleMover.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/HeightfieldSweep.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {
namespace {

constexpr int kSlideBounces = 4;
constexpr int kRecoverRounds = 4;
constexpr float kTiny = 1e-5f;
// How far past a move, in skin widths, a sweep looks for what it would touch.
constexpr float kProbe = 4.0f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Sweeps leave the heightfields to HeightfieldSweep (withFields false).
bool proxyWanted(const CapsuleSweep& sweep, const btBroadphaseProxy* proxy, bool withFields) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == sweep.self().object.get()) return false;
    if (object->getUserIndex() == kColliderObject) {
        const auto* r = static_cast<const ColliderRecord*>(object->getUserPointer());
        return (withFields || !r->field) && sweep.wanted(r);
    }
    // One wanted child is enough to let a body through; the callbacks then test the child that was
    // actually hit.
    if (object->getUserIndex() == kBodyObject) {
        for (const ColliderRecord* r : static_cast<const BodyRecord*>(object->getUserPointer())->children) {
            if (sweep.wanted(r)) return true;
        }
    }
    return false;
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(const CapsuleSweep& s) : sweep(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyWanted(sweep, proxy, false); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if (!sweep.wanted(recordOf(r.m_hitCollisionObject, child)) ||
            r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit = true;
        return m_closestHitFraction;
    }
    const CapsuleSweep& sweep;
    btVector3 normal{0, 0, 0};
    bool hit = false;
};

// Heightfields take part only when HeightfieldSweep finds one of their
// triangles near (nearFields); the rest cannot report a penetration.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const CapsuleSweep& s, const std::vector<const ColliderRecord*>& near)
        : sweep(s), nearFields(near) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kColliderObject) {
            const auto* r = static_cast<const ColliderRecord*>(object->getUserPointer());
            if (r->field && std::find(nearFields.begin(), nearFields.end(), r) == nearFields.end())
                return false;
        }
        return proxyWanted(sweep, proxy, true);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool selfFirst = w0->getCollisionObject() == sweep.self().object.get();
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!sweep.wanted(recordOf(other, selfFirst ? index1 : index0))) return 0;
        // deepest starts at 0, so only real overlaps, with a negative distance, count, and the
        // worst one sets the push.
        if (cp.getDistance() < deepest) {
            deepest = cp.getDistance();
            // The normal on B points towards A: push the capsule along it.
            push = selfFirst ? toGlm(cp.m_normalWorldOnB) : -toGlm(cp.m_normalWorldOnB);
        }
        return 0;
    }
    const CapsuleSweep& sweep;
    const std::vector<const ColliderRecord*>& nearFields;
    float deepest = 0.0f;
    glm::vec3 push{0.0f};
};

}  // namespace

// The slope limit is kept as a cosine to compare with a unit normal's y: 45 degrees gives about
// 0.7071 - 0.0001 = 0.7070, the margin letting a slope right at the limit pass despite rounding.
// The skin is at least 1e-3, so a gap is kept even for a zero skinWidth.
CapsuleSweep::CapsuleSweep(WorldImpl& world, ColliderRecord& self, const CapsuleMover& mover)
    : world_(world),
      self_(self),
      mover_(mover),
      shape_(static_cast<const btConvexShape*>(self.shape.shape.get())),
      cosSlope_(std::cos(glm::radians(std::clamp(mover.slopeLimit(), 0.0f, 90.0f))) - 1e-4f),
      skin_(std::max(mover.skinWidth(), 1e-3f)) {}

bool CapsuleSweep::wanted(const ColliderRecord* r) const {
    // The null test must come first, since the callbacks pass recordOf's result in directly. Layer
    // 3 is tested as bit 1 << 3 = 8.
    return r && r != &self_ && r->role != ColliderRecord::Role::Trigger &&
           (mover_.collisionLayers() & (1 << r->collider->gameObject().layer())) != 0 &&
           !r->collider->transform().isChildOf(mover_.transform());
}

CapsuleSweep::Hit CapsuleSweep::cast(const glm::vec3& from, const glm::vec3& dir, float length) const {
    Hit h;
    if (!(length > kTiny)) return h;
    SweepCallback cb(*this);
    const btQuaternion level(0, 0, 0, 1);
    const btTransform start(level, toBt(from));
    const btTransform end(level, toBt(from + dir * length));
    // The heightfields first: the ground usually gives the closest hit, which
    // then spares the rest of the fields' triangles.
    btVector3 boxMin, boxMax;
    shape_->getAabb(btTransform::getIdentity(), boxMin, boxMax);
    btVector3 lo = start.getOrigin(), hi = start.getOrigin();
    lo.setMin(end.getOrigin());
    hi.setMax(end.getOrigin());
    lo += boxMin;
    hi += boxMax;
    // A field is swept only if its box meets the box around the whole sweep. The shared cb carries
    // the nearest fraction on into the Bullet sweep that follows.
    for (const ColliderRecord* f : world_.fields) {
        const btBroadphaseProxy* proxy = f->object ? f->object->getBroadphaseHandle() : nullptr;
        if (!proxy || !wanted(f) || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax))
            continue;
        if (cb.m_closestHitFraction == 0.0f) break;
        HeightfieldSweep::cast(*shape_, start, end, *f->object, cb, 0.0f);
    }
    world_.world.convexSweepTest(shape_, start, end, cb, 0.0f);
    if (!cb.hit) return h;
    h.hit = true;
    h.distance = cb.m_closestHitFraction * length;
    glm::vec3 n = toGlm(cb.normal);
    const float len = glm::length(n);
    n = len > 1e-6f ? n / len : -dir;
    h.normal = glm::dot(n, dir) > 0.0f ? -n : n;
    return h;
}

glm::vec3 CapsuleSweep::advance(const glm::vec3& from, const glm::vec3& dir, float planned, Hit& hit) const {
    // The sweep looks beyond planned because a surface just past the end may already be closer
    // than the skin. With skin 0.02 and a planned move of 1 it covers 1.08; a wall met head-on at
    // 1.01 stops the capsule at 0.99, one at 1.03 does not count.
    hit = cast(from, dir, planned + kProbe * skin_);
    if (!hit.hit) return from + dir * planned;
    // Stop short along the way so that the gap along the normal is skinWidth;
    // backing off along the normal instead would creep down slopes.
    const float back = std::min(skin_ / std::max(-glm::dot(dir, hit.normal), 1.0f / kProbe), kProbe * skin_);
    if (hit.distance - back > planned + kTiny) {
        hit.hit = false;
        return from + dir * planned;
    }
    // Clamped at 0, so a capsule already inside the skin stays put instead of moving backwards.
    hit.moved = std::clamp(hit.distance - back, 0.0f, planned);
    return from + dir * hit.moved;
}

// Each round places the object, since contactTest reads its pose, and resolves only the deepest
// overlap; the next round deals with what is left.
glm::vec3 CapsuleSweep::recover(glm::vec3 p) {
    for (int i = 0; i < kRecoverRounds; ++i) {
        placeObject(p);
        std::vector<const ColliderRecord*> near;
        const btTransform pose = self_.object->getWorldTransform();
        for (const ColliderRecord* f : world_.fields) {
            if (f->object && wanted(f) && HeightfieldSweep::reaches(*shape_, pose, *f->object))
                near.push_back(f);
        }
        PenetrationCallback cb(*this, near);
        world_.world.contactTest(self_.object.get(), cb);
        if (cb.deepest > -1e-4f) break;
        // Ends one skin clear of the surface: at 0.05 deep with skin 0.02 the push is 0.07.
        p += cb.push * (skin_ - cb.deepest);
    }
    return p;
}

void CapsuleSweep::placeObject(const glm::vec3& p) {
    self_.object->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), toBt(p)));
    world_.world.updateSingleAabb(self_.object.get());
}

std::uint8_t CapsuleSweep::side(const glm::vec3& n) const {
    if (walkable(n)) return kMoverBelow;
    // Normals within 60 degrees of straight down count as above; walls and slopes too steep to
    // walk on count as sides.
    return n.y < -0.5f ? kMoverAbove : kMoverSides;
}

CapsuleSweep::Result CapsuleSweep::move(const glm::vec3& start, const glm::vec3& displacement) {
    Result out;
    glm::vec3 p = recover(start);
    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const bool sideways = glm::length(horizontal) > kTiny;
    Hit h;

    if (displacement.y > 0.0f) {
        p = advance(p, kUp, displacement.y, h);
        if (h.hit && h.moved < displacement.y) out.flags |= kMoverAbove;
    }
    // Lifts the capsule over low obstacles before the sideways part; the downward sweep takes the
    // lift back. With stepOffset 0.3 and a step 0.2 high it rises 0.3 and sinks 0.1 onto the step.
    // Under a low ceiling only the height really gained is counted.
    float stepped = 0.0f;
    if (sideways && mover_.stepOffset() > 0.0f) {
        const glm::vec3 up = advance(p, kUp, mover_.stepOffset(), h);
        stepped = std::max(0.0f, up.y - p.y);
        p.y += stepped;
    }

    glm::vec3 remaining = horizontal;
    for (int i = 0; i < kSlideBounces; ++i) {
        const float len = glm::length(remaining);
        if (len < kTiny) break;
        const glm::vec3 dir = remaining / len;
        const glm::vec3 next = advance(p, dir, len, h);
        p = next;
        if (!h.hit) break;
        out.flags |= side(h.normal);
        // A hit can also mean that the whole length was covered and ends within the skin; nothing
        // is then left to slide.
        if (h.moved >= len) break;
        glm::vec3 rest = dir * (len - h.moved);
        glm::vec3 n = h.normal;
        if (!walkable(n) && n.y > 0.0f) {
            // Too steep to climb: slide along it as along a wall.
            n.y = 0.0f;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        // Removes the part going into the surface. On a walkable slope with normal (-0.6, 0.8, 0),
        // a rest of (1, 0, 0) becomes (0.64, 0.48, 0), which climbs it.
        rest -= n * glm::dot(rest, n);
        // In a corner the slide may turn back against the asked direction; stopping here avoids
        // bouncing between the walls.
        if (glm::dot(rest, horizontal) <= 0.0f) break;
        remaining = rest;
    }

    const float down = stepped + std::max(0.0f, -displacement.y);
    // Runs even when down is 0: advance still probes a few skins below, which is how a capsule
    // standing still is found grounded.
    p = advance(p, -kUp, down, h);
    if (h.hit) {
        out.flags |= side(h.normal);
        out.grounded = walkable(h.normal);
        if (!out.grounded && h.moved < down) {
            // Off a steep surface: slide down along it.
            glm::vec3 rest = -kUp * (down - h.moved);
            // With 1 left to fall and a normal of (0.8, 0.6, 0) this gives (0.48, -0.64, 0), a
            // slide of length 0.8.
            rest -= h.normal * glm::dot(rest, h.normal);
            const float len = glm::length(rest);
            if (len > kTiny) {
                p = advance(p, rest / len, len, h);
                if (h.hit && walkable(h.normal)) out.grounded = true;
            }
        }
    }
    placeObject(p);
    out.centre = p;
    return out;
}

}  // namespace platform::physics
