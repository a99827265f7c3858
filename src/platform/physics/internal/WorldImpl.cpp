/*
 * Mirrors the scene's colliders and physics bodies into a Bullet world and copies simulated poses
 * back. A collider's record is either a child of its owning body's compound shape or has a
 * collision object of its own; place chooses, and the record must be taken out of its old spot
 * first. A step pushes moved transforms into Bullet, simulates, then writes the poses of active
 * dynamic bodies to their transforms. Records keep the transform version they last saw, which is
 * how a later sync tells a move made elsewhere from one the simulation made.
 */
#include "platform/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/internal/BulletConvert.h"

namespace platform::physics {
namespace {

btTransform objectPose(const Transform& t) { return toBt(t.position(), t.rotation()); }

// Bullet damps by v *= (1 - c)^dt; this c gives v *= max(0, 1 - drag x dt).
btScalar dampingFor(float drag, float dt) {
    // A dt of zero would also divide by zero below.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const double keep = std::max(0.0, 1.0 - static_cast<double>(drag) * dt);
    // For drag 2 and dt 0.1, keep is 0.8 and c is 1 - 0.8^10, about 0.89; Bullet's (1 - c)^0.1
    // then gives back 0.8. Once drag x dt reaches 1, c is 1 and the body stops within the step.
    return static_cast<btScalar>(1.0 - std::pow(keep, 1.0 / dt));
}

// Removes in constant time by moving the last record into the gap, so order is not kept and the
// moved record's slot must be updated. The removed record is destroyed here.
template <class T>
void swapRemove(std::vector<std::unique_ptr<T>>& v, std::size_t slot) {
    if (slot + 1 != v.size()) {
        v[slot] = std::move(v.back());
        v[slot]->slot = slot;
    }
    v.pop_back();
}

// Wakes the sleeping bodies around an object, so that none is left resting
// on something that moved away or left.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Standalone solids are also marked ISLAND_SLEEPING, so the user index has to tell bodies
        // apart from them.
        if (o->getUserIndex() == kBodyObject && o->getActivationState() == ISLAND_SLEEPING) o->activate(true);
        return true;
    }
};

}  // namespace

bool WorldImpl::anySleeping() const {
    for (const auto& b : bodies) {
        if (b->body->getActivationState() == ISLAND_SLEEPING) return true;
    }
    return false;
}

void WorldImpl::wakeAround(const btCollisionObject& o) {
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    // Statics move every frame when they ride animated bones; the broadphase
    // query is only worth it when there is a body to wake.
    if (!proxy || !anySleeping()) return;
    // The query box is widened a little so that bodies that merely touch the object are found too.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    WakeCallback cb;
    broadphase.aabbTest(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, cb);
}

WorldImpl::WorldImpl() {
    world.setGravity(toBt(gravity));
    // Static colliders never move by themselves; their bounds are refreshed
    // when their object moves (see sync).
    world.setForceUpdateAllAabbs(false);
}

// Colliders go first, so that removeBody has no children left to place again.
WorldImpl::~WorldImpl() {
    // Components normally leave first; whatever is left goes here.
    while (!colliders.empty()) removeCollider(*colliders.back()->collider);
    while (!bodies.empty()) removeBody(*bodies.back()->component);
}

// Once a record exists its localOrigin is used, since a heightfield's shape is centred elsewhere
// than the collider. A mover gets the identity rotation, which keeps its capsule upright however
// the object turns.
void WorldImpl::shapePose(const Collider& c, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) {
    const Transform& t = c.transform();
    const ColliderRecord* r = c.link_.record;
    position = t.transformPoint(r ? r->shape.localOrigin : c.centre());
    rotation = c.kind() == Collider::Kind::Mover ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : t.rotation();
    scale = t.lossyScale();
}

// Finds the nearest body on the collider's own object or above it. Triggers, movers, heightfields
// and meshes get null and so stand alone.
BodyRecord* WorldImpl::owningBody(const Collider& c) const {
    if (c.isTrigger()) return nullptr;
    const Collider::Kind k = c.kind();
    if (k != Collider::Kind::Box && k != Collider::Kind::Sphere && k != Collider::Kind::Capsule)
        return nullptr;
    // Most worlds have few bodies or none: look for their objects among the
    // ancestors before asking each ancestor for its components.
    if (bodies.empty()) return nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const bool holds = std::any_of(bodies.begin(), bodies.end(),
                                       [&](const auto& b) { return &b->component->transform() == t; });
        if (!holds) continue;
        for (PhysicsBody* b : t->gameObject().getComponents<PhysicsBody>()) {
            BodyRecord* r = b->link_.record;
            // A body component without a record is not in this world, and one that is leaving must
            // not gain colliders; the search goes on upwards.
            if (r && !r->leaving) return r;
        }
    }
    return nullptr;
}

void WorldImpl::addCollider(Collider& c) {
    if (c.link_.record) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    r->id = nextId++;
    r->role = c.kind() == Collider::Kind::Mover ? ColliderRecord::Role::Mover
              : c.isTrigger()                   ? ColliderRecord::Role::Trigger
                                                : ColliderRecord::Role::Solid;
    r->scale = c.transform().lossyScale();
    r->shape = shapes.build(c, r->scale);
    // Without a shape the record is simply dropped and the link stays null, so a later call can
    // try again.
    if (!r->shape) return;
    r->version = c.transform().version();
    r->slot = colliders.size();
    // The link must be set before place runs, because shapePose reads the shape's origin through
    // it.
    c.link_.record = r.get();
    ColliderRecord& ref = *r;
    colliders.push_back(std::move(r));
    engine = &c.engine();
    follow(c.transform(), nullptr, &ref);
    place(ref);
}

// Each call adds one watch, which unfollow takes back, so the two must be paired per record.
// Bodies and colliders on the same transform share one entry.
void WorldImpl::follow(Transform& t, BodyRecord* b, ColliderRecord* c) {
    Followers& f = followed[&t];
    if (b) f.bodies.push_back(b);
    if (c) f.colliders.push_back(c);
    t.watch();
}

void WorldImpl::unfollow(Transform& t, BodyRecord* b, ColliderRecord* c) {
    auto it = followed.find(&t);
    if (it == followed.end()) return;
    std::erase(it->second.bodies, b);
    std::erase(it->second.colliders, c);
    if (it->second.bodies.empty() && it->second.colliders.empty()) followed.erase(it);
    t.unwatch();
}

void WorldImpl::gatherMoved(const Transform& t, std::vector<BodyRecord*>& movedBodies,
                            std::vector<ColliderRecord*>& moved) const {
    // Cuts off branches without followed transforms. The count has to include t itself, or a
    // followed leaf would be skipped.
    if (t.watchedBelow() == 0) return;
    if (auto it = followed.find(&t); it != followed.end()) {
        const unsigned long long v = t.version();
        for (BodyRecord* b : it->second.bodies) {
            if (b->version != v) movedBodies.push_back(b);
        }
        for (ColliderRecord* r : it->second.colliders) {
            if (r->version != v) moved.push_back(r);
        }
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) gatherMoved(t.child(i), movedBodies, moved);
}

// The record is read right up to swapRemove, which destroys it and so must come last.
void WorldImpl::removeCollider(Collider& c) {
    ColliderRecord* r = c.link_.record;
    if (!r) return;
    contacts.forget(r->id);
    if (BodyRecord* b = r->body) {
        detach(*r);
        refreshBody(*b);
    } else {
        dropObject(*r);
    }
    c.link_.record = nullptr;
    unfollow(c.transform(), nullptr, r);
    swapRemove(colliders, r->slot);
}

// Expects a record that is neither attached to a body nor has an object of its own.
void WorldImpl::place(ColliderRecord& r) {
    if (BodyRecord* b = owningBody(*r.collider)) {
        attach(r, *b);
        refreshBody(*b);
    } else {
        standAlone(r);
    }
}

void WorldImpl::standAlone(ColliderRecord& r) {
    glm::vec3 p, s;
    glm::quat q;
    shapePose(*r.collider, p, q, s);
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.shape.get());
    o.setUserIndex(kColliderObject);
    o.setUserPointer(&r);
    o.setWorldTransform(toBt(p, q));
    // Bullet pairs two objects only if each one's group is in the other's mask. Solids therefore
    // meet bodies alone, while triggers and movers meet bodies and each other.
    int group = kGroupStatic;
    int mask = kGroupBody;
    switch (r.role) {
        case ColliderRecord::Role::Solid:
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Bullet skips a pair when both sides are inactive, so a sleeping body resting on this
            // solid costs no contact tests.
            o.setActivationState(ISLAND_SLEEPING);
            break;
        case ColliderRecord::Role::Trigger:
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Kept awake so that it notices resting bodies it is moved onto.
            o.forceActivationState(DISABLE_DEACTIVATION);
            group = kGroupTrigger;
            mask = kGroupBody | kGroupMover;
            break;
        case ColliderRecord::Role::Mover:
            o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
            group = kGroupMover;
            mask = kGroupBody | kGroupTrigger;
            break;
    }
    world.addCollisionObject(&o, group, mask);
    if (r.collider->kind() == Collider::Kind::Heightfield) {
        // The cast relies on build storing the height data itself in keep for this kind. The
        // matrix is a copy, which syncCollider renews when the object moves.
        r.field = static_cast<const HeightfieldData*>(r.shape.keep.get());
        r.toLocal = r.collider->transform().worldToLocalMatrix();
        fields.push_back(&r);
    }
}

void WorldImpl::dropObject(ColliderRecord& r) {
    if (!r.object) return;
    if (r.field) {
        std::erase(fields, &r);
        r.field = nullptr;
    }
    // Must come before the removal, as wakeAround reads the object's broadphase bounds.
    if (r.role == ColliderRecord::Role::Solid) wakeAround(*r.object);
    world.removeCollisionObject(r.object.get());
    r.object.reset();
}

// The child pose is relative to the body: with no rotation, a body at x = 10 and a shape at x = 12
// give 2. The compound holds a bare pointer to the shape, so the record must be detached before
// its shape is replaced. Callers run refreshBody afterwards to update mass and filters.
void WorldImpl::attach(ColliderRecord& r, BodyRecord& b) {
    glm::vec3 p, s;
    glm::quat q;
    shapePose(*r.collider, p, q, s);
    const btTransform local = objectPose(b.component->transform()).inverseTimes(toBt(p, q));
    b.compound->addChildShape(local, r.shape.shape.get());
    r.childIndex = static_cast<int>(b.children.size());
    r.body = &b;
    b.children.push_back(&r);
}

void WorldImpl::detach(ColliderRecord& r) {
    BodyRecord& b = *r.body;
    const auto i = static_cast<std::size_t>(r.childIndex);
    // Bullet moves the last child into the freed index; so do we.
    b.compound->removeChildShapeByIndex(r.childIndex);
    b.children[i] = b.children.back();
    b.children[i]->childIndex = static_cast<int>(i);
    b.children.pop_back();
    r.body = nullptr;
    // Set after the swap above, which writes an index into this same record when it was the last
    // child.
    r.childIndex = -1;
}

// Takes the body out of the world and adds it again, so that Bullet picks up its new mass, flags
// and collision filter together. A leaving body is left alone, or it would be added back during
// its own removal.
void WorldImpl::refreshBody(BodyRecord& b) {
    if (b.leaving) return;
    btRigidBody& body = *b.body;
    const PhysicsBody& pb = *b.component;
    if (body.isInWorld()) world.removeRigidBody(&body);
    // Removing a child by index does not shrink the compound's bounds.
    b.compound->recalculateLocalAabb();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (pb.isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        const float mass = pb.mass();
        if (b.children.empty()) {
            // With no shape to measure, this is the inertia of a solid cube of side 1: mass 6
            // gives 1 about each axis.
            inertia.setValue(mass / 6.0f, mass / 6.0f, mass / 6.0f);
        } else {
            b.compound->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        // A body that was kinematic is pinned awake, and only a forced change lifts that and lets
        // it sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    body.setFlags(pb.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                  : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A body without colliders still moves, but its mask of 0 keeps it from touching anything.
    world.addRigidBody(&body, kGroupBody, b.children.empty() ? 0 : btBroadphaseProxy::AllFilter);
    // The flag only stops the world from assigning its gravity on adding; a value from before
    // would stay in the body, so it is cleared here.
    if (!pb.useGravity() || pb.isKinematic()) body.setGravity(btVector3(0, 0, 0));
}

void WorldImpl::addBody(PhysicsBody& pb) {
    if (pb.link_.record) return;
    auto b = std::make_unique<BodyRecord>();
    b->component = &pb;
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    // There is no motion state, so the pose lives in the body alone and writeBack reads it there.
    // Inertia starts at zero and is set by refreshBody at the end, once the children are known.
    btRigidBody::btRigidBodyConstructionInfo info(pb.mass(), nullptr, b->compound.get());
    b->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b->body;
    body.setUserIndex(kBodyObject);
    body.setUserPointer(b.get());
    const btTransform pose = objectPose(pb.transform());
    body.setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from this pose, so leaving it at the origin
    // would give a false speed in the first step.
    body.setInterpolationWorldTransform(pose);
    // These are the values removeBody stored, so a body that leaves and returns keeps its motion.
    body.setLinearVelocity(toBt(pb.velocity_));
    body.setAngularVelocity(toBt(pb.angularVelocity_));
    b->version = pb.transform().version();
    b->slot = bodies.size();
    pb.link_.record = b.get();
    BodyRecord& ref = *b;
    bodies.push_back(std::move(b));
    engine = &pb.engine();
    follow(pb.transform(), &ref, nullptr);
    // Claim the colliders below that now have this as their nearest body.
    for (Collider* c : pb.gameObject().getComponentsInChildren<Collider>()) {
        ColliderRecord* r = c->link_.record;
        // Passes over colliders without a record and those that belong to a nearer body or stand
        // alone by kind.
        if (!r || owningBody(*c) != &ref) continue;
        if (BodyRecord* old = r->body) {
            detach(*r);
            refreshBody(*old);
        } else {
            dropObject(*r);
        }
        attach(*r, ref);
    }
    refreshBody(ref);
}

void WorldImpl::removeBody(PhysicsBody& pb) {
    BodyRecord* b = pb.link_.record;
    if (!b) return;
    b->leaving = true;
    // A copy, because detach edits the body's own list while this loop runs.
    const std::vector<ColliderRecord*> children = b->children;
    for (ColliderRecord* r : children) {
        contacts.forget(r->id);
        detach(*r);
    }
    if (b->body->isInWorld()) {
        wakeAround(*b->body);
        world.removeRigidBody(b->body.get());
    }
    pb.velocity_ = toGlm(b->body->getLinearVelocity());
    pb.angularVelocity_ = toGlm(b->body->getAngularVelocity());
    pb.link_.record = nullptr;
    unfollow(pb.transform(), b, nullptr);
    swapRemove(bodies, b->slot);
    // Done once the body is gone, so each collider goes to the next body above or stands alone.
    for (ColliderRecord* r : children) place(*r);
}

// Assigning frees the old shape, so the record must be out of both compound and world by now.
void WorldImpl::rebuildShape(ColliderRecord& r, const glm::vec3& scale) {
    r.scale = scale;
    r.shape = shapes.build(*r.collider, scale);
}

void WorldImpl::teleport(BodyRecord& b) {
    btRigidBody& body = *b.body;
    const btTransform pose = objectPose(b.component->transform());
    body.setWorldTransform(pose);
    // A kinematic body's velocity comes from its last two poses.
    if (b.dynamic()) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    if (body.isInWorld()) world.updateSingleAabb(&body);
}

// A new scale or owner means taking the collider out and placing it again; otherwise only its pose
// is updated, in the compound or on its own object.
void WorldImpl::syncCollider(ColliderRecord& r, unsigned long long version) {
    r.version = version;
    Collider& c = *r.collider;
    const glm::vec3 scale = c.transform().lossyScale();
    BodyRecord* want = owningBody(c);
    if (scale != r.scale || want != r.body) {
        BodyRecord* old = r.body;
        if (old) {
            detach(r);
            refreshBody(*old);
        } else {
            dropObject(r);
        }
        // A mere change of owner keeps the shape, which saves rebuilding it.
        if (scale != r.scale) rebuildShape(r, scale);
        place(r);
        return;
    }
    glm::vec3 p, s;
    glm::quat q;
    shapePose(c, p, q, s);
    if (BodyRecord* b = r.body) {
        const btTransform local = objectPose(b->component->transform()).inverseTimes(toBt(p, q));
        // The pose is relative, so a collider that moved together with its body gets the same
        // value again. The last argument recalculates the compound's bounds.
        b->compound->updateChildTransform(r.childIndex, local, true);
        if (b->body->isInWorld()) world.updateSingleAabb(b->body.get());
    } else {
        const bool solid = r.role == ColliderRecord::Role::Solid;
        if (solid) wakeAround(*r.object);
        r.object->setWorldTransform(toBt(p, q));
        world.updateSingleAabb(r.object.get());
        // The first call woke bodies around the old place; this one, after the bounds are updated,
        // wakes those around the new.
        if (solid) wakeAround(*r.object);
        if (r.field) r.toLocal = c.transform().worldToLocalMatrix();
    }
}

void WorldImpl::sync() {
    syncedEpoch = epoch;
    // The engine is only known once a collider or body has been added; before that there is
    // nothing to sync.
    if (!engine) return;
    // Bodies first, as their colliders sit on them. Records only move
    // (swap-remove) when a collider leaves, which needs game code; none runs
    // here.
    std::vector<BodyRecord*> movedBodies;
    std::vector<ColliderRecord*> movedColliders;
    for (const Transform* t : engine->takeMovedWatched()) gatherMoved(*t, movedBodies, movedColliders);
    for (BodyRecord* b : movedBodies) {
        const unsigned long long v = b->component->transform().version();
        if (v == b->version) continue;  // gathered twice (moved with an ancestor)
        b->version = v;
        teleport(*b);
    }
    for (ColliderRecord* r : movedColliders) {
        const unsigned long long v = r->collider->transform().version();
        if (v != r->version) syncCollider(*r, v);
    }
}

void WorldImpl::syncFields() {
    for (ColliderRecord* f : fields) {
        const unsigned long long v = f->collider->transform().version();
        if (v != f->version) syncCollider(*f, v);
    }
}

void WorldImpl::step(float dt) {
    sync();
    for (const auto& b : bodies) {
        if (!b->dynamic()) continue;
        // Set anew for each step, because the value depends on dt as well as on drag.
        b->body->setDamping(dampingFor(b->component->drag(), dt),
                            dampingFor(b->component->angularDrag(), dt));
    }
    // With 0 as the substep limit Bullet advances once by dt itself instead of in fixed slices.
    world.stepSimulation(dt, 0, dt);
    writeBack();
    // Leaves syncedEpoch behind, marking the last sync as older than this step.
    ++epoch;
}

void WorldImpl::writeBack() {
    for (const auto& b : bodies) {
        // Kinematic bodies are driven by their transforms, and sleeping ones have not moved.
        if (!b->dynamic() || !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = b->component->transform();
        t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
        b->version = t.version();
        // Attached colliders moved with the body, so their versions are brought level as well;
        // otherwise the next sync would handle each as moved. Standalone colliders below the body
        // keep their old version and are moved by that sync.
        for (ColliderRecord* r : b->children) r->version = r->collider->transform().version();
    }
}

}  // namespace platform::physics
