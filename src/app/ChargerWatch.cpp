#include "app/ChargerWatch.h"

#include "platform/GameObject.h"

namespace {
// A glance over a few frames, not one frame's jitter.
constexpr float kSmoothing = 0.15f;
}  // namespace

platform::GameObject* ChargerWatch::pick(const glm::vec3& eye,
                                         const std::vector<platform::GameObject*>& animals, float dt) {
    std::unordered_map<std::uint64_t, Seen> now;
    platform::GameObject* nearest = nullptr;
    platform::GameObject* still = nullptr;
    platform::GameObject* threat = nullptr;
    float nearestDistance = 1e30f, stillDistance = 1e30f, threatDistance = 1e30f;
    for (platform::GameObject* animal : animals) {
        const std::uint64_t key = animal->handle().key();
        Seen s;
        s.position = animal->transform().position();
        s.distance = glm::distance(s.position, eye);
        if (auto it = seen_.find(key); it != seen_.end() && dt > 0.0f) {
            const Seen& before = it->second;
            const glm::vec2 moved(s.position.x - before.position.x, s.position.z - before.position.z);
            s.closing = before.closing + ((before.distance - s.distance) / dt - before.closing) * kSmoothing;
            s.speed = before.speed + (glm::length(moved) / dt - before.speed) * kSmoothing;
        }
        now.emplace(key, s);
        if (s.distance < nearestDistance) {
            nearestDistance = s.distance;
            nearest = animal;
        }
        if (s.speed <= kRunSpeed && s.distance < stillDistance) {
            stillDistance = s.distance;
            still = animal;
        }
        if ((s.closing > kChargeSpeed || s.distance < kAtHand) && s.distance < threatDistance) {
            threatDistance = s.distance;
            threat = animal;
        }
    }
    seen_.swap(now);
    if (threat) return threat;
    return still ? still : nearest;
}

bool ChargerWatch::threatening(const platform::GameObject& animal) const {
    const auto it = seen_.find(animal.handle().key());
    return it != seen_.end() && (it->second.closing > kChargeSpeed || it->second.distance < kAtHand);
}

bool ChargerWatch::running(const platform::GameObject& animal) const {
    const auto it = seen_.find(animal.handle().key());
    return it != seen_.end() && it->second.speed > kRunSpeed;
}
