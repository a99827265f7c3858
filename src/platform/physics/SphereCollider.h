#pragma once

#include "platform/physics/Collider.h"

namespace platform::physics {

// A sphere around centre(). Under a non-uniform scale its radius grows with
// the largest scale axis.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& centre = glm::vec3(0.0f));

    Kind kind() const override { return Kind::Sphere; }
    float radius() const { return radius_; }
    void setRadius(float radius);

    Bounds bounds() const override;

protected:
    Bounds localBounds() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform::physics
