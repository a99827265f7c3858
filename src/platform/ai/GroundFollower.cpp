#include "platform/ai/GroundFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"

namespace platform::ai {
namespace {

// The terrain is looked for from this far above the feet, and this far below.
constexpr float kReachUp = 50.0f;
constexpr float kReachDown = 100.0f;

}  // namespace

void GroundFollower::onStart() {
    if (auto* agent = getComponent<nav::NavAgent>()) agent->setUpdateHeight(false);
}

void GroundFollower::onLateFrame() {
    Transform& t = transform();
    const glm::vec3 p = t.position();
    // Standing still, it stands where it stood.
    if (p.x == last_.x && p.z == last_.y) return;
    last_ = {p.x, p.z};
    float y = 0.0f;
    if (physics::Physics::terrainBelow(p + glm::vec3(0.0f, kReachUp, 0.0f), kReachUp + kReachDown, y,
                                       groundLayers)) {
        t.setPosition({p.x, y, p.z});
    }
}

}  // namespace platform::ai
