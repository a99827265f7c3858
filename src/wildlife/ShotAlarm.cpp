/*
 * Reports a bullet's start and end to the kit's roster. The trail gathers recent positions at each
 * physics step, and onDestroy casts a ray along it to find the surface struck.
 */
#include "wildlife/ShotAlarm.h"

#include <algorithm>

#include "platform/ai/AnimalRoster.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

void ShotAlarm::onCreate() {
    muzzle_ = transform().position();
    trail_.fill(muzzle_);
    kept_ = 1;
    platform::ai::AnimalRoster::of(engine()).shotFired(muzzle_);
}

void ShotAlarm::onPhysicsStep() {
    std::rotate(trail_.begin(), trail_.begin() + 1, trail_.end());
    trail_.back() = transform().position();
    kept_ = std::min(kept_ + 1, static_cast<int>(trail_.size()));
}

void ShotAlarm::onDestroy() {
    glm::vec3 end = transform().position();
    // The kept_ newest entries sit at the back. After one step kept_ is 2, and index 4 - 2 = 2
    // still holds the muzzle.
    const glm::vec3 from = trail_[trail_.size() - static_cast<std::size_t>(kept_)];
    const glm::vec3 way = end - from;
    const float length = glm::length(way);
    platform::physics::RaycastHit hit;
    // The length test avoids dividing by almost zero, and the extra 1 looks slightly beyond the
    // end.
    if (length > 1e-3f && platform::physics::Physics::raycast(from, way / length, length + 1.0f, hit))
        end = hit.point;
    platform::ai::AnimalRoster::of(engine()).shotLanded(end, muzzle_);
}
