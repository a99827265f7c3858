/*
 * Turns positions from successive looks into a smoothed closing speed for each animal, which
 * threatening() reads from the table the last observe() built.
 */
#include "app/ChargerWatch.h"

#include "platform/core/GameObject.h"

namespace {
// A glance over a few frames, not one frame's jitter.
constexpr float kSmoothing = 0.15f;
}  // namespace

void ChargerWatch::observe(const glm::vec3& eye, const std::vector<platform::GameObject*>& animals,
                           float dt) {
    std::unordered_map<std::uint64_t, Seen> now;
    for (platform::GameObject* animal : animals) {
        const std::uint64_t key = animal->handle().key();
        Seen s;
        s.distance = glm::distance(animal->transform().position(), eye);
        // A first look, or a dt of 0, leaves closing at 0 and avoids the division.
        if (auto it = seen_.find(key); it != seen_.end() && dt > 0.0f) {
            const Seen& before = it->second;
            // A steady approach at 5 units a second reads 0.75 after one update and passes 2.5 on
            // the fifth.
            s.closing = before.closing + ((before.distance - s.distance) / dt - before.closing) * kSmoothing;
        }
        now.emplace(key, s);
    }
    seen_.swap(now);
}

bool ChargerWatch::threatening(const platform::GameObject& animal) const {
    const auto it = seen_.find(animal.handle().key());
    return it != seen_.end() && (it->second.closing > kChargeSpeed || it->second.distance < kAtHand);
}
