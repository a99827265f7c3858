/*
 * Eases yaw and height toward the target while keeping a fixed horizontal distance behind it. No
 * smoothing state is stored: each late frame starts from the transform the last one left.
 */
#include "rifle/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

float SmoothFollow::lerpAngle(float from, float to, float t) {
    // Brings the difference into -180..180: from 350 to 10 gives -340, then 20, so halfway is 360.
    // The result is not wrapped back below 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

void SmoothFollow::onLateFrame() {
    platform::GameObject* followed = target.get();
    if (!followed) {
        platform::Log::info("targetfinding");
        followed = engine().find("Behind");
        if (!followed) return;
        target = followed;
    }
    const platform::Transform& t = followed->transform();
    const glm::vec3 at = t.position();
    const float wantedYaw = t.eulerAngles().y;
    const float wantedHeight = at.y + height;

    platform::Transform& self = transform();
    const float step = platform::Time::deltaTime();
    const float yaw = lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * step);
    const float currentHeight =
        self.position().y + (wantedHeight - self.position().y) * std::clamp(heightDamping * step, 0.0f, 1.0f);

    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 place = at - turn * glm::vec3(0.0f, 0.0f, 1.0f) * distance;
    place.y = currentHeight;
    self.setPosition(place);
    // Must come after setPosition, as the direction depends on the new place.
    self.lookAt(at);
}
