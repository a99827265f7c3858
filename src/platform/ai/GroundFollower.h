#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace platform::ai {

// Keeps an agent-driven object's feet on the terrain: its NavAgent (on the
// same object, found at start) then writes only x and z, and after the
// agent's move each frame the object takes the height of the terrain straight
// below it (physics::Physics::terrainBelow), which follows the ground more
// closely than the navmesh's detail surface. Meant for objects that their
// navmesh keeps off everything but the terrain; where no terrain lies below,
// the height is left as it is.
class GroundFollower : public ComponentOf<GroundFollower> {
public:
    // The heightfields that count as ground.
    int groundLayers = physics::Physics::kAllLayers;

    void onStart() override;
    void onLateFrame() override;

private:
    glm::vec2 last_{1e30f};
};

}  // namespace platform::ai
