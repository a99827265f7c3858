#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

// Keeps its object at an offset from a target, after the frame's movement:
// the offset is in the target's own space (Self) or along the world axes
// (World); then the object looks at the target, or takes its rotation when
// lookAt is off. Nothing happens without a target.
class CameraFollowRotate : public platform::ComponentOf<CameraFollowRotate> {
public:
    enum class Space { Self, World };

    platform::ObjectRef target;
    glm::vec3 offsetPosition{0.0f};
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;

    void onLateFrame() override;
};
