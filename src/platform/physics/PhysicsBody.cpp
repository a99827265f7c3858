/*
 * Ties a component to a Bullet rigid body. onEnable() finds or adds the world and registers the
 * body, onDisable() and the destructor remove it, and link_.record tells whether a Bullet body
 * exists in between. Mass, gravity use and kinematic state take effect through rebuild(), while
 * velocities, forces and torques go straight to Bullet and wake the body. Without a record, or on
 * a kinematic body, forces and torques are dropped and velocities are merely stored.
 */
#include "platform/physics/PhysicsBody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletConvert.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics {

PhysicsBody::~PhysicsBody() {
    if (link_.record && link_.world) link_.world->impl().removeBody(*this);
}

void PhysicsBody::onEnable() {
    link_.world = &engine().systemOrAdd<PhysicsWorld>();
    link_.world->impl().addBody(*this);
}

void PhysicsBody::onDisable() {
    if (link_.world) link_.world->impl().removeBody(*this);
}

void PhysicsBody::rebuild() {
    // Outside the world there is nothing to refresh; the changed field is simply kept.
    if (link_.record) link_.world->impl().refreshBody(*link_.record);
}

void PhysicsBody::setMass(float mass) {
    // Stays above zero because Bullet treats a mass of zero as a body that cannot move.
    mass_ = std::max(mass, 1e-7f);
    rebuild();
}

void PhysicsBody::setDrag(float drag) { drag_ = std::max(0.0f, drag); }
void PhysicsBody::setAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void PhysicsBody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    rebuild();
}

void PhysicsBody::setIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    rebuild();
}

glm::vec3 PhysicsBody::velocity() const {
    // Steps change the velocity inside Bullet, so its value counts while a record exists; the
    // field serves a body outside the world.
    return link_.record ? toGlm(link_.record->body->getLinearVelocity()) : velocity_;
}

void PhysicsBody::setVelocity(const glm::vec3& v) {
    // Stored before the test, so a velocity set while disabled is still there when the body is
    // enabled.
    velocity_ = v;
    if (!link_.record || kinematic_) return;
    link_.record->body->setLinearVelocity(toBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, and a sleeping one is not moved.
    link_.record->body->activate(true);
}

glm::vec3 PhysicsBody::angularVelocity() const {
    return link_.record ? toGlm(link_.record->body->getAngularVelocity()) : angularVelocity_;
}

void PhysicsBody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (!link_.record || kinematic_) return;
    link_.record->body->setAngularVelocity(toBt(w));
    link_.record->body->activate(true);
}

void PhysicsBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!link_.record || kinematic_) return;
    btRigidBody& b = *link_.record->body;
    b.activate(true);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides the force by the mass, so multiplying first cancels it: mass 2 and
            // acceleration 3 give force 6 and again 3 x step.
            b.applyCentralForce(toBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + toBt(force));
            break;
    }
}

void PhysicsBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!link_.record || kinematic_) return;
    btRigidBody& b = *link_.record->body;
    b.activate(true);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(toBt(torque));
            break;
        case ForceMode::Acceleration:
            // Adds one fixed step's worth directly, so the inertia plays no part: 10 at a step of
            // 0.02 adds 0.2 radians per second.
            b.setAngularVelocity(b.getAngularVelocity() + toBt(torque * Time::fixedDeltaTime()));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(toBt(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + toBt(torque));
            break;
    }
}

void PhysicsBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (!link_.record || kinematic_) return;
    btRigidBody& b = *link_.record->body;
    b.activate(true);
    // Bullet expects the point as a world-axis offset from the centre of mass; at the centre
    // itself the offset is zero and nothing turns.
    const btVector3 rel = toBt(position) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(toBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(toBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(toBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass makes the linear change equal to force for any mass, while the turn
            // still depends on rel and the inertia.
            b.applyImpulse(toBt(force * mass_), rel);
            break;
    }
}

bool PhysicsBody::isSleeping() const {
    // A body outside the world counts as awake.
    return link_.record && link_.record->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::wakeUp() {
    if (link_.record) link_.record->body->activate(true);
}

}  // namespace platform::physics
