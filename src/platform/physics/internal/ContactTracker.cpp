/*
 * Turns Bullet's contact points into enter and exit events between pairs of colliders, and
 * delivers them. gather builds the set of pairs touching now and compares it with touching_, the
 * set left by its last call: new pairs enter, missing ones exit. dispatch then works from the
 * returned list alone, so hooks that change the world do not disturb the gathering.
 */
#include "platform/physics/internal/ContactTracker.h"

#include <algorithm>

#include "platform/core/Contact.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {
namespace {

glm::vec3 velocityAt(const ColliderRecord& r, const btVector3& point) {
    if (!r.body) return glm::vec3(0.0f);
    const btRigidBody& b = *r.body->body;
    // Includes spin, which is why the offset is taken from the centre of mass. A collider without
    // a body counts as still.
    return toGlm(b.getVelocityInLocalPoint(point - b.getCenterOfMassPosition()));
}

void notify(const ContactTracker::Event& e, const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
            float sign) {
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
    Contact k;
    k.self = ObjectRef(&self->gameObject());
    k.other = ObjectRef(&other->gameObject());
    k.point = e.point;
    k.normal = e.normal * sign;
    k.relativeVelocity = e.relativeVelocity * sign;
    ObjectRef bodyObject;
    if (PhysicsBody* body = self->attachedBody()) {
        if (&body->gameObject() != &self->gameObject()) bodyObject = ObjectRef(&body->gameObject());
    }
    // The collider's own object is told first, then its body's object if that is another one. Each
    // is looked up just before its call, as the first hook may have removed the second.
    for (const ObjectRef& receiver : {k.self, bodyObject}) {
        GameObject* o = receiver.get();
        if (!o) continue;
        if (e.trigger) {
            e.enter ? o->notifyTriggerEnter(k) : o->notifyTriggerExit(k);
        } else {
            e.enter ? o->notifyCollisionEnter(k) : o->notifyCollisionExit(k);
        }
    }
}

}  // namespace

std::vector<ContactTracker::Event> ContactTracker::gather(btDispatcher& dispatcher) {
    std::unordered_map<std::uint64_t, Pair> now;
    std::vector<Event> events;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            ColliderRecord* ra = recordOf(manifold->getBody0(), pt.m_index0);
            ColliderRecord* rb = recordOf(manifold->getBody1(), pt.m_index1);
            if (!ra || !rb || ra == rb) continue;
            const bool trigger =
                ra->role == ColliderRecord::Role::Trigger || rb->role == ColliderRecord::Role::Trigger;
            if (trigger) {
                // With trigger set, equal roles mean two triggers, which do not report each other.
                if (ra->role == rb->role) continue;
            } else if (!(ra->body && ra->body->dynamic()) && !(rb->body && rb->body->dynamic())) {
                continue;
            }
            // Ordering by id gives a pair one key whichever way round Bullet lists it: ids 5 and 2
            // become (2 << 32) | 5.
            if (ra->id > rb->id) std::swap(ra, rb);
            const std::uint64_t key = (std::uint64_t{ra->id} << 32) | rb->id;
            if (now.count(key)) continue;
            const bool known = touching_.count(key) != 0;
            // A new pair must really touch, but a known one lasts while Bullet keeps a contact
            // point for it, so a gap of 0.01 there does not end it.
            if (!known && pt.getDistance() > 0.0f) continue;
            now.emplace(
                key, Pair{Ref<Collider>(ra->collider), Ref<Collider>(rb->collider), ra->id, rb->id, trigger});
            if (known) continue;
            // ra and rb may have been swapped, so find which Bullet body a is; the point must lie
            // on b and the normal point towards a.
            const bool aIsBody0 = recordOf(manifold->getBody0(), pt.m_index0) == ra;
            const btVector3 onB = aIsBody0 ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            const btVector3 towardsA = aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            Event e;
            e.trigger = trigger;
            e.enter = true;
            e.a = Ref<Collider>(ra->collider);
            e.b = Ref<Collider>(rb->collider);
            e.point = toGlm(onB);
            e.normal = toGlm(towardsA);
            e.relativeVelocity = velocityAt(*ra, onB) - velocityAt(*rb, onB);
            events.push_back(std::move(e));
        }
    }
    for (const auto& [key, pair] : touching_) {
        if (now.count(key)) continue;
        Event e;
        e.trigger = pair.trigger;
        e.enter = false;
        e.a = pair.a;
        e.b = pair.b;
        events.push_back(std::move(e));
    }
    // Replaced only now, since both loops above read touching_ as the previous state.
    touching_.swap(now);
    return events;
}

void ContactTracker::forget(std::uint32_t colliderId) {
    // With the pair dropped here, a later gather reports no exit for it.
    std::erase_if(touching_, [&](const auto& entry) {
        return entry.second.idA == colliderId || entry.second.idB == colliderId;
    });
}

void ContactTracker::dispatch(const std::vector<Event>& events) {
    for (const Event& e : events) {
        notify(e, e.a, e.b, 1.0f);
        notify(e, e.b, e.a, -1.0f);
    }
}

}  // namespace platform::physics
