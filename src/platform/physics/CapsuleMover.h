#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace platform::physics {

// Which sides of the capsule touched something during the last move.
enum MoverContact : std::uint8_t { kMoverNone = 0, kMoverSides = 1, kMoverAbove = 2, kMoverBelow = 4 };

// A character's upright capsule that moves only when told to, by move(), with
// collide-and-slide against every non-trigger collider except those on its own
// object and below it. It is also a collider: rays hit it and it enters
// triggers; bodies bump into it but never push it. It is never a trigger.
//
// The capsule stands on the object's Y axis (world up is assumed), height()
// tip to tip around centre(). move(displacement), in order:
//  1. if it starts overlapping something, it is pushed out first;
//  2. with a sideways part, it steps up by at most stepOffset;
//  3. it slides sideways along what it meets (at most a few bounces); a
//     surface steeper than slopeLimit is a wall it cannot climb;
//  4. it goes down by the step taken up plus the downward part of the
//     displacement (or up by the upward part, first), landing on what it meets.
// It keeps skinWidth away from surfaces. Only colliders on collisionLayers
// (every layer unless set) stop or push it. A displacement shorter than
// minMoveDistance does nothing (grounded state kept), and so does any move
// of a mover that is not enabled in the world. isGrounded() tells
// whether the last move ended standing on a surface no steeper than slopeLimit.
class CapsuleMover : public ComponentOf<CapsuleMover, Collider> {
public:
    Kind kind() const override { return Kind::Mover; }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset);
    // Degrees from horizontal.
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width);
    float minMoveDistance() const { return minMoveDistance_; }
    void setMinMoveDistance(float distance);
    // A layer mask, like a ray's.
    int collisionLayers() const { return collisionLayers_; }
    void setCollisionLayers(int layerMask) { collisionLayers_ = layerMask; }

    // Returns the MoverContact flags of this move.
    std::uint8_t move(const glm::vec3& displacement);
    bool isGrounded() const { return grounded_; }
    std::uint8_t collisionFlags() const { return flags_; }
    // Distance actually moved by the last move over the game step of its frame
    // (0 when time stands still).
    glm::vec3 velocity() const { return velocity_; }

protected:
    Bounds localBounds() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    int collisionLayers_ = ~0;
    bool grounded_ = false;
    std::uint8_t flags_ = kMoverNone;
    glm::vec3 velocity_{0.0f};
};

}  // namespace platform::physics
