#include "wildlife/ShotAlarm.h"

#include "platform/Engine.h"
#include "platform/ai/AnimalRoster.h"
#include "platform/physics/Physics.h"

namespace {
// A bullet ends within one physics step of what it struck: at most its speed
// times the step past it.
constexpr float kLastStretch = 20.0f;
}  // namespace

void ShotAlarm::onCreate() {
    muzzle_ = transform().position();
    platform::ai::AnimalRoster::of(engine()).shotFired(muzzle_);
}

void ShotAlarm::onDestroy() {
    glm::vec3 end = transform().position();
    const glm::vec3 way = end - muzzle_;
    const float length = glm::length(way);
    if (length > 1e-3f) {
        const glm::vec3 dir = way / length;
        const float back = std::min(kLastStretch, length);
        platform::physics::RaycastHit hit;
        if (platform::physics::Physics::raycast(end - dir * back, dir, back + 1.0f, hit)) end = hit.point;
    }
    platform::ai::AnimalRoster::of(engine()).shotLanded(end, muzzle_);
}
