#include "app/ChargerWatch.h"

#include "platform/GameObject.h"

platform::GameObject* ChargerWatch::pick(const glm::vec3& eye,
                                         const std::vector<platform::GameObject*>& animals, float dt) {
    std::unordered_map<std::uint64_t, Seen> now;
    platform::GameObject* nearest = nullptr;
    platform::GameObject* threat = nullptr;
    float nearestDistance = 1e30f, threatDistance = 1e30f;
    for (platform::GameObject* animal : animals) {
        const std::uint64_t key = animal->handle().key();
        Seen s;
        s.distance = glm::distance(animal->transform().position(), eye);
        if (auto it = seen_.find(key); it != seen_.end() && dt > 0.0f) {
            // A glance over a few frames, not one frame's jitter.
            s.closing =
                it->second.closing + ((it->second.distance - s.distance) / dt - it->second.closing) * 0.15f;
        }
        now.emplace(key, s);
        if (s.distance < nearestDistance) {
            nearestDistance = s.distance;
            nearest = animal;
        }
        if ((s.closing > kChargeSpeed || s.distance < kAtHand) && s.distance < threatDistance) {
            threatDistance = s.distance;
            threat = animal;
        }
    }
    seen_.swap(now);
    return threat ? threat : nearest;
}

bool ChargerWatch::threatening(const platform::GameObject& animal) const {
    const auto it = seen_.find(animal.handle().key());
    return it != seen_.end() && (it->second.closing > kChargeSpeed || it->second.distance < kAtHand);
}
