#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace platform::physics {

// A box of size() (full lengths along the object's local axes) around centre().
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& centre = glm::vec3(0.0f));

    Kind kind() const override { return Kind::Box; }
    const glm::vec3& size() const { return size_; }
    // Negative lengths count as their magnitude.
    void setSize(const glm::vec3& size);

protected:
    Bounds localBounds() const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace platform::physics
