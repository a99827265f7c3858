#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/WorldLink.h"

namespace platform::physics {

class PhysicsBody;
class PhysicsWorld;
struct ColliderRecord;

// Base of every collider: a shape placed at centre() in its object's local
// space. It follows the object's world pose and scale (parents included;
// re-read only when the transform's version changed) and takes the object's
// layer anew at every query.
//
// Ownership in the world, decided whenever the collider is enabled or its
// object moves in the hierarchy:
//  - a box, sphere or capsule under an enabled PhysicsBody (on its own object
//    or the nearest one up the parent chain) is part of that body: the body
//    moves it;
//  - every other collider stands on its own: static while its object stays
//    put, kinematic when game code moves the object. Heightfields and meshes
//    always stand on their own, and so do triggers and capsule movers.
//
// Triggers are never hit by ray casts and never push anything. Each time a
// body collider or a capsule mover starts to overlap a trigger, the trigger
// hook (onTriggerEnter) runs once on both colliders' objects, and on the
// body's object when that is another one; onTriggerExit when they part.
// A pair whose collider is disabled or removed ends without an exit hook.
//
// Collisions between a dynamic body's collider and any other non-trigger
// collider report onCollisionEnter / onCollisionExit the same way.
//
// Changing a shape parameter, the trigger flag or centre of an enabled
// collider re-creates it in the world (its overlaps start anew).
class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Heightfield, Mesh, Mover };

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    virtual Kind kind() const = 0;

    bool isTrigger() const { return trigger_; }
    void setIsTrigger(bool trigger);
    const glm::vec3& centre() const { return centre_; }
    void setCentre(const glm::vec3& centre);

    // World-space box around the shape at the object's current pose.
    virtual Bounds bounds() const;
    // The body this collider is part of while enabled, else nullptr.
    PhysicsBody* attachedBody() const;
    // True while the collider is enabled in the world.
    bool inWorld() const { return link_.record != nullptr; }

    // Derived classes that override these must call them.
    void onEnable() override;
    void onDisable() override;

protected:
    // Box around the shape in the object's local space (unscaled).
    virtual Bounds localBounds() const = 0;
    // Re-creates an enabled collider after a shape parameter changed.
    void shapeChanged();
    // Sets a length parameter to |value|; re-creates the collider when it changed.
    void setLength(float& field, float value);
    // The collider's place in the world while enabled, else nullptr.
    PhysicsWorld* world() const { return link_.record ? link_.world : nullptr; }
    ColliderRecord* worldRecord() const { return link_.record; }

private:
    friend class PhysicsWorld;
    friend struct WorldImpl;

    using Link = WorldLink<ColliderRecord>;

    bool trigger_ = false;
    glm::vec3 centre_{0.0f};
    Link link_;
};

}  // namespace platform::physics
