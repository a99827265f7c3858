#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/WorldLink.h"

namespace platform::physics {

class PhysicsWorld;
struct BodyRecord;

// How addForce and addTorque change the motion:
//  Force          continuous, over the next physics step: dv = F / mass x step;
//  Acceleration   continuous, ignoring mass:           dv = F x step;
//  Impulse        at once:                             dv = F / mass;
//  VelocityChange at once, ignoring mass:              dv = F.
// Continuous forces are summed until the next physics step and then cleared.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A rigid body. Its colliders are those on its object and below it that have
// no nearer body (see Collider); its centre of mass is its object's origin.
// A dynamic body's pose drives its object: after each physics step the object
// takes the body's world position and rotation. Game code that moves the
// object moves the body there (velocity kept) before the next step or query.
// A kinematic body follows its object and pushes dynamic bodies, which never
// push it.
//
// Per physics step of length dt: gravity (when used) and forces change the
// velocity, then velocity *= max(0, 1 - drag x dt) (angular likewise with
// angularDrag), then the body moves by velocity x dt and contacts resolve.
// A body without colliders moves but touches nothing.
//
// Velocity and forces set while the body is not enabled: velocities are
// kept and apply when it is enabled; forces are dropped.
class PhysicsBody : public ComponentOf<PhysicsBody> {
public:
    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool kinematic);

    // Units per second, world space.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    // Kinematic bodies ignore forces and torques.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and, off the centre of mass, turns.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    // A body comes to rest after a while of low speed and wakes on a touch or a force.
    bool isSleeping() const;
    void wakeUp();
    bool inWorld() const { return link_.record != nullptr; }

    void onEnable() override;
    void onDisable() override;
    ~PhysicsBody() override;

private:
    friend class PhysicsWorld;
    friend struct WorldImpl;

    using Link = WorldLink<BodyRecord>;

    void rebuild();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    Link link_;
};

}  // namespace platform::physics
