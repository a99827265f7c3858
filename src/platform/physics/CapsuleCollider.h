#pragma once

#include "platform/physics/Collider.h"

namespace platform::physics {

// A capsule around centre(): height() is the full length tip to tip along the
// local axis direction() (0 = X, 1 = Y, 2 = Z); a height below 2 x radius
// gives a sphere. Scale along the axis stretches the length; the largest of
// the two other scale axes widens the radius.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const glm::vec3& centre = glm::vec3(0.0f));

    Kind kind() const override { return Kind::Capsule; }
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    Bounds localBounds() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace platform::physics
